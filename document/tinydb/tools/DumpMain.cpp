// tinydb-dump: prints a database file's tables, columns, indexes and rows as
// UTF-8 text, one row a line with the values separated by tabs.
//   tinydb-dump [--schema] [--check] FILE [TABLE ...]
// --schema leaves the rows out; --check adds the invariant checker's report.
// The file is opened read-only and never changed.

#include "tavix/tinydb/Check.h"
#include "tavix/tinydb/Database.h"
#include "tavix/tinydb/Errors.h"
#include "tavix/tinydb/Table.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

using namespace tavix::tinydb;

namespace {

const char* TypeName(uint8_t t) {
    switch (t) {
    case ftString:
        return "text";
    case ftSmallint:
        return "smallint";
    case ftInteger:
        return "integer";
    case ftWord:
        return "word";
    case ftBoolean:
        return "boolean";
    case ftFloat:
        return "float";
    case ftCurrency:
        return "currency";
    case ftDate:
        return "date";
    case ftTime:
        return "time";
    case ftDateTime:
        return "datetime";
    case ftAutoInc:
        return "autoinc";
    case ftBlob:
        return "blob";
    case ftMemo:
        return "memo";
    case ftGraphic:
        return "graphic";
    case ftFmtMemo:
        return "fmtmemo";
    case ftFixedChar:
        return "fixedchar";
    case ftLargeint:
        return "largeint";
    default:
        return "type";
    }
}

// Tabs, line breaks and backslashes escaped, so that a row stays one line.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string IndexOptionsText(TTDIndexOptions o) {
    std::string s;
    auto add = [&](const char* w) { s += (s.empty() ? "" : ",") + std::string(w); };
    if (o & tiPrimary)
        add("primary");
    if (o & tiUnique)
        add("unique");
    if (o & tiDescending)
        add("descending");
    if (o & tiCaseInsensitive)
        add("case-insensitive");
    return s.empty() ? "-" : s;
}

int Usage() {
    std::cerr << "usage: tinydb-dump [--schema] [--check] FILE [TABLE ...]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    bool schemaOnly = false, check = false;
    std::string file;
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--schema")
            schemaOnly = true;
        else if (a == "--check")
            check = true;
        else if (a == "-h" || a == "--help")
            return Usage();
        else if (file.empty())
            file = a;
        else
            only.push_back(a);
    }
    if (file.empty())
        return Usage();
    try {
        TTinyDatabase db;
        db.SetDatabaseName(file);
        db.SetReadOnly(true);
        db.SetKeepConnection(true);
        db.Open();
        std::cout << "database " << file << "\n";
        const std::string comment = db.GetComments();
        if (!comment.empty())
            std::cout << "comment " << Escape(comment) << "\n";
        for (const std::string& name : db.GetTableNames()) {
            if (!only.empty()) {
                bool wanted = false;
                for (const auto& o : only)
                    wanted = wanted || SameNameAscii(o, name);
                if (!wanted)
                    continue;
            }
            TTinyTable t(db);
            t.SetTableName(name);
            t.Open();
            std::cout << "\ntable " << name << " (" << t.RecordCount() << " rows)\n";
            for (const auto& f : t.FieldDefs()) {
                std::cout << "  column " << f.Name << " " << TypeName(f.DataType);
                if (IsTextFieldType(f.DataType))
                    std::cout << "(" << f.Size << ")";
                std::cout << "\n";
            }
            for (const auto& ix : t.IndexDefs()) {
                std::cout << "  index " << ix.Name << " " << IndexOptionsText(ix.Options) << " (";
                for (size_t k = 0; k < ix.FieldIdxes.size(); ++k)
                    std::cout << (k ? "," : "") << t.FieldDefs()[ix.FieldIdxes[k]].Name;
                std::cout << ")\n";
            }
            if (schemaOnly)
                continue;
            std::string header;
            for (int c = 0; c < t.FieldCount(); ++c)
                header += (c ? "\t" : "") + t.Fields(c).FieldName();
            std::cout << "  " << header << "\n";
            for (t.First(); !t.Eof(); t.Next()) {
                std::string line;
                for (int c = 0; c < t.FieldCount(); ++c) {
                    TField& f = t.Fields(c);
                    std::string v;
                    if (f.DataType() == ftBlob || f.DataType() == ftGraphic)
                        v = "<" + std::to_string(f.AsBytes().size()) + " bytes>";
                    else
                        v = Escape(f.AsString());
                    line += (c ? "\t" : "") + v;
                }
                std::cout << "  " << line << "\n";
            }
        }
        if (check) {
            TCheckReport r = CheckDatabaseFile(file);
            std::cout << "\ncheck " << (r.Ok() ? "sound" : "PROBLEMS") << ": " << r.FileSize
                      << " bytes, " << r.LiveBytes << " live, " << r.DeadBytes << " dead\n";
            if (!r.Ok())
                std::cout << r.Text() << "\n";
            return r.Ok() ? 0 : 1;
        }
    } catch (const std::exception& e) {
        std::cout.flush();
        std::cerr << "tinydb-dump: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
