#pragma once
// Helpers of the document file tests: a dump of a database file as text (tables,
// columns, indexes, rows), a fake notifier, and building fixtures in older layouts
// directly with the engine.

#include "tavix/document/TinydbTavixFile.h"
#include "tavix/tinydb/Database.h"
#include "tavix/tinydb/Fields.h"
#include "tavix/tinydb/Table.h"

#include "../../core/tests/TempDir.h"

#include <sstream>
#include <string>
#include <vector>

namespace tavix::test {

struct TFakeNotifier : IDocumentFileNotifier {
    std::vector<std::string> Shown;
    void ShowMessageKey(const std::string& key, const std::string& suffix) override {
        Shown.push_back(key + suffix);
    }
    void ShowText(const std::string& text) override { Shown.push_back(text); }
};

inline const char* KindName(uint8_t t) {
    switch (t) {
    case tinydb::ftString:
        return "text";
    case tinydb::ftInteger:
        return "integer";
    case tinydb::ftBoolean:
        return "boolean";
    case tinydb::ftFloat:
        return "float";
    case tinydb::ftBlob:
        return "blob";
    case tinydb::ftMemo:
        return "memo";
    default:
        return "other";
    }
}

// The whole content of a database file as text; the file is opened read-only.
inline std::string DumpDatabase(const std::string& file) {
    tinydb::TTinySession session("dump-" + file);
    tinydb::TTinyDatabase db(&session);
    db.SetDatabaseName(file);
    db.SetFileName(file);
    db.SetReadOnly(true);
    db.Open();
    std::ostringstream out;
    for (const std::string& name : db.GetTableNames()) {
        tinydb::TTinyTable t(db);
        t.SetTableName(name);
        t.Open();
        out << "table " << name << "\n";
        for (const tinydb::TTinyFieldDef& f : t.FieldDefs())
            out << "  column " << f.Name << " " << KindName(f.DataType) << " " << f.Size << "\n";
        for (const tinydb::TTinyIndexDef& i : t.IndexDefs()) {
            out << "  index " << i.Name << " options " << int(i.Options) << " on";
            for (int32_t k : i.FieldIdxes)
                out << " " << t.FieldDefs().at(static_cast<size_t>(k)).Name;
            out << "\n";
        }
        for (t.First(); !t.Eof(); t.Next()) {
            out << "  row";
            for (int k = 0; k < t.FieldCount(); ++k) {
                tinydb::TField& f = t.Fields(k);
                if (f.IsBlob())
                    out << " |" << f.AsBytes().size() << " bytes";
                else
                    out << " |" << f.AsString();
            }
            out << "\n";
        }
        t.Close();
    }
    db.Close();
    return out.str();
}

// A table built with the engine directly, for fixtures in older layouts.
struct TOldColumn {
    const char* Name;
    uint8_t Type;
    int Size = 0;
};

inline void CreateOldTable(tinydb::TTinyDatabase& db, const std::string& name,
                           const std::vector<TOldColumn>& columns,
                           const std::vector<std::vector<tinydb::TVariant>>& rows) {
    std::vector<tinydb::TFieldItem> items;
    for (const TOldColumn& c : columns)
        items.push_back(tinydb::MakeFieldItem(c.Name, c.Type, c.Size));
    db.CreateTable(name, items);
    tinydb::TTinyTable t(db);
    t.SetTableName(name);
    t.Open();
    for (const auto& row : rows)
        t.AppendRecord(row);
    t.Close();
}

} // namespace tavix::test
