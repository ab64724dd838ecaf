// Writes the seed files of the fuzz corpus: usage MakeCorpus <corpus folder>.
#include "tavix/tinydb/FileIO.h"
#include "tavix/tinydb/TableIO.h"
#include <fstream>
#include <iterator>
using namespace tavix::tinydb;
static std::vector<uint8_t> Read(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
static void Write(const std::string& p, const std::vector<uint8_t>& b) {
    std::ofstream(p, std::ios::binary).write((const char*)b.data(), b.size());
}
// The rows file, written with the given compression and encryption (the
// enciphered ones under the password the fuzz target gives, "fuzz").
static void MakeRows(const std::string& tmp, const TCreateOptions& options) {
    TTinyDBFileIO::CreateDatabase(tmp, options);
    {
        TTinyDBFileIO db;
        db.Open(tmp);
        db.SetPassword(options.Password);
        db.SetComments("corpus");
        db.CreateTable("Rows", {MakeFieldItem("Id", ftAutoInc), MakeFieldItem("name", ftString, 8),
                                MakeFieldItem("v", ftFloat), MakeFieldItem("m", ftMemo),
                                MakeFieldItem("b", ftBlob), MakeFieldItem("f", ftBoolean),
                                MakeFieldItem("d", ftDate), MakeFieldItem("w", ftWord),
                                MakeFieldItem("l", ftLargeint), MakeFieldItem("t", ftDateTime)});
        db.CreateIndex("Rows", "iname", tiCaseInsensitive, {"name", "v"});
        db.CreateIndex("Rows", "iv", tiDescending | tiUnique, {"v"});
        db.CreateTable("Dropped", {MakeFieldItem("x", ftInteger)});
        db.CreateTable("Other",
                       {MakeFieldItem("s", ftFixedChar, 4), MakeFieldItem("n", ftSmallint)});
        db.DeleteTable("Dropped");
        TTinyTableIO t(db);
        t.SetTableName("Rows");
        t.Open();
        for (int i = 0; i < 12; ++i) {
            auto b = t.MakeFieldBuffers();
            b[1].SetText(i % 3 ? "数据" : "abc");
            b[2].SetFloat(i * 1.5);
            b[3].SetText(std::string(i * 10, 'm'));
            b[4].SetBlob(std::vector<uint8_t>(i * 7, uint8_t(i)));
            b[5].SetBool(i % 2);
            b[6].SetInt(730000 + i);
            b[9].SetFloat(6.3e13);
            t.AppendRecord(b);
        }
        t.DeleteRecord(3);
        auto b = t.MakeFieldBuffers();
        t.ReadRecord(b, 0, 0);
        b[3].SetText(std::string(200, 'z'));
        b[2].SetFloat(100);
        t.ModifyRecord(b, 0);
    }
}

int main(int, char** argv) {
    std::string out = argv[1];
    std::string tmp = "/tmp/tdbgen/x.tdb";
    TTinyDBFileIO::CreateDatabase(tmp);
    Write(out + "/empty.tdb", Read(tmp));
    {
        TTinyDBFileIO db;
        db.Open(tmp);
        db.CreateTable("One", {MakeFieldItem("x", ftInteger)});
    }
    Write(out + "/one_table.tdb", Read(tmp));
    struct {
        const char* file;
        bool compress, encrypt;
        const char* cipher;
    } coded[] = {{"rows_zlib.tdb", true, false, ""},
                 {"rows_blowfish.tdb", false, true, "Blowfish"},
                 {"rows_twofish_zlib.tdb", true, true, "Twofish"},
                 {"rows_gost_zlib.tdb", true, true, "Gost"}};
    for (const auto& c : coded) {
        TCreateOptions o;
        o.CompressBlob = c.compress;
        o.Encrypt = c.encrypt;
        o.EncryptAlgoName = c.cipher;
        o.Password = "fuzz";
        MakeRows(tmp, o);
        Write(out + "/" + c.file, Read(tmp));
    }
    MakeRows(tmp, {});
    Write(out + "/rows.tdb", Read(tmp));
    auto rows = Read(tmp);
    auto cut = rows;
    cut.resize(rows.size() - 5000);
    Write(out + "/rows_truncated.tdb", cut);
    Write(out + "/not_a_database.tdb", std::vector<uint8_t>{'T', 'i', 'n', 'y', 'D', 'X', 0});
    return 0;
}
