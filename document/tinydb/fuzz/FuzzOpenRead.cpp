#include "FuzzOpenRead.h"

#include "tavix/tinydb/Check.h"
#include "tavix/tinydb/Errors.h"
#include "tavix/tinydb/FileIO.h"
#include "tavix/tinydb/TableIO.h"

#include <memory>
#include <vector>

namespace tavix::tinydb {

int FuzzOpenRead(const uint8_t* data, size_t size) {
    auto bytes = std::make_shared<std::vector<uint8_t>>(data, data + size);
    (void)CheckDatabaseImage(*bytes); // the checker must survive any input too
    TTinyDBFileIO db;
    try {
        db.OpenMemory("fuzz", bytes);
        // The enciphered seeds of the corpus were written under this password;
        // a file under another one is read without its key (refused reads).
        (void)db.SetPassword("fuzz");
    } catch (const EDatabaseError&) {
        return 0;
    }
    std::vector<std::string> names;
    try {
        names = db.GetTableNames();
        (void)db.GetComments();
        (void)db.GetExtData();
    } catch (const EDatabaseError&) {
        return 0;
    }
    for (const auto& name : names) {
        TTinyTableIO table(db);
        table.SetTableName(name);
        try {
            table.Open();
            TFieldBuffers buffers = table.MakeFieldBuffers();
            for (int m = 0; m <= static_cast<int>(table.IndexDefs().size()); ++m) {
                const int count = static_cast<int>(table.List(m).size());
                for (int p = 0; p < count; ++p) {
                    table.ReadRecord(buffers, m, p);
                    for (int f = 0; f < buffers.Count(); ++f) {
                        try {
                            (void)buffers[f].Blob();
                            (void)FieldValueText(buffers[f]);
                        } catch (const EDatabaseError&) {
                        }
                    }
                }
            }
        } catch (const EDatabaseError&) {
            continue;
        }
        // Writes on a file that passed the checks must stay inside it.
        try {
            TFieldBuffers fresh = table.MakeFieldBuffers();
            table.AppendRecord(fresh);
        } catch (const EDatabaseError&) {
        }
        try {
            if (table.Active() && table.RecordCount() > 0) {
                TFieldBuffers b = table.MakeFieldBuffers();
                table.ReadRecord(b, 0, 0);
                for (int f = 0; f < b.Count(); ++f)
                    if (b[f].IsBlob())
                        b[f].SetBlob(std::vector<uint8_t>(100, 'x'));
                table.ModifyRecord(b, 0);
                table.DeleteRecord(0);
            }
        } catch (const EDatabaseError&) {
        }
    }
    return 0;
}

} // namespace tavix::tinydb
