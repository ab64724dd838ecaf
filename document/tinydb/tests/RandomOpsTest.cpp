// Long seeded sequences of appends, modifications, deletions, emptying and
// reopening, compared after every step with a reference model kept in memory,
// and the whole file walked by the invariant checker along the way; the same
// in hold mode, where the file must stay as it was and the database's image
// (what a save writes) is checked instead, and reopening is a save.

#include "tavix/core/Encoding.h"
#include "tavix/tinydb/Check.h"
#include "tavix/tinydb/Errors.h"
#include "tavix/tinydb/FileIO.h"
#include "tavix/tinydb/TableIO.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <set>

using namespace tavix::tinydb;

namespace {

// Runs one random operation at a time against a real table and against a map of plain rows, and
// fails when the two disagree. The map is keyed by record number, so its nth entry is the row at
// position n of the table's physical list, and one position drawn at random names the same row on
// both sides. An operation goes to the table first and reaches the map only if the table accepted
// it. A failed ASSERT leaves only the helper it stands in, so the loops in the tests must look for
// a fatal failure after each step.
struct TRow {
    int32_t Seq = 0, Id = 0;
    std::string Name, Memo;
    double Val = 0;
    bool Flag = false;
};

// Reference collation, written out independently: GB18030 bytes, unsigned,
// ASCII letters folded when asked, shorter prefix first.
int RefCompareText(const std::string& a, const std::string& b, bool ci) {
    // The comparison works on the stored encoding, since byte order in UTF-8 can differ from byte
    // order in GB18030.
    std::string x = tavix::Utf8ToGb18030(a), y = tavix::Utf8ToGb18030(b);
    if (ci) {
        for (auto* s : {&x, &y})
            for (auto& c : *s)
                if (c >= 'a' && c <= 'z')
                    c = static_cast<char>(c - 32);
    }
    // Plain char may be signed: the byte 0xCA would then count as -54 and sort before the ASCII
    // letters.
    std::basic_string<unsigned char> ux(x.begin(), x.end()), uy(y.begin(), y.end());
    return ux < uy ? -1 : (uy < ux ? 1 : 0);
}

class TModelRun {
public:
    // Live ids are unique, so a range of 400 also caps the live rows at 400. The run that never
    // empties needs many more records and draws from 5000.
    TModelRun(const std::string& path, unsigned seed, bool allowEmpty = true, bool held = false)
        : Path_(path), Rng_(seed), AllowEmpty_(allowEmpty), IdRange_(allowEmpty ? 400 : 5000),
          Held_(held) {
        TTinyDBFileIO::CreateDatabase(path);
        // Taken before the table and its indexes exist, so in hold mode creating them must leave
        // the file untouched too.
        Pristine_ = tavix::tinydb::test::ReadAll(path);
        Db_.SetHold(held);
        Db_.Open(path);
        // The order of the fields is fixed by Fill and CheckContents, which address them by
        // number. The autoincrement field brings an index of its own, which becomes List(1); the
        // three created below follow as List(2) to List(4).
        Db_.CreateTable("R", {MakeFieldItem("seq", ftAutoInc), MakeFieldItem("id", ftInteger),
                              MakeFieldItem("name", ftString, 12), MakeFieldItem("val", ftFloat),
                              MakeFieldItem("memo", ftMemo), MakeFieldItem("flag", ftBoolean)});
        Db_.CreateIndex("R", "iid", tiUnique, {"id"});
        Db_.CreateIndex("R", "iname", tiCaseInsensitive, {"name"});
        Db_.CreateIndex("R", "inv", tiDescending, {"name", "val"});
        Table_.SetTableName("R");
        Table_.Open();
    }

    // The draw gives 45% appends, 25% modifications, 15% deletions, 3% reopenings and 1% emptying.
    // A draw of 89 to 99 changes nothing, and so does 88 when emptying is not allowed; the checks
    // still run.
    void Step(int i) {
        int op = Pick(100);
        if (op < 45)
            Append();
        else if (op < 70)
            Modify();
        else if (op < 85)
            Delete();
        else if (op < 88)
            Reopen();
        else if (op < 89 && AllowEmpty_)
            Empty();
        CheckLists();
        if (i % 25 == 0)
            CheckContents();
        if (i % 100 == 0)
            CheckFile();
    }

    // The contents are compared on both sides of a reopen, so the second pass reads what was
    // really stored.
    void Finish() {
        CheckContents();
        CheckFile();
        Reopen();
        CheckContents();
    }
    int Errors() const { return ExpectedErrors_; }
    int LiveCount() const { return static_cast<int>(Live_.size()); }
    // Deleted records count here as well, because their numbers are not given out again before the
    // table is emptied.
    int32_t RecordTotal() const { return NextRec_; }

private:
    // Both bounds are inclusive, so n must be at least 1; Modify and Delete return early on an
    // empty table for that reason. All draws share one generator, so an added or removed call
    // changes the rest of the sequence for a seed.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(Rng_); }
    std::string RandomName() {
        // "alpha" and "Alpha" tie in the case-insensitive index but not in the descending one. The
        // longest name takes 6 bytes in GB18030, so the 12-byte field never cuts one and the model
        // needs no truncation rule.
        static const char* pool[] = {"alpha", "Alpha", "beta", "BETA", "gamma", "数据",
                                     "参数",  "delta", "",     "zeta", "a",     "数据表"};
        return pool[Pick(12)];
    }
    std::string RandomMemo() {
        // One memo in ten has 2000 to 2499 characters, the others 0 to 299, so modifications both
        // outgrow and shrink stored memos.
        int n = Pick(10) == 0 ? 2000 + Pick(500) : Pick(300);
        std::string s(static_cast<size_t>(n), 'm');
        for (auto& c : s)
            c = static_cast<char>('a' + Pick(26));
        return s;
    }
    double RandomVal() {
        static const double vals[] = {0.5, -1, 3.25, 1e10, -2.5e-3, 0};
        return vals[Pick(6)];
    }
    // Modify passes the row's own number so that it may keep its id. Append passes -1, which
    // matches no record, as numbers start at 0.
    bool IdTaken(int32_t id, int32_t exceptRec) const {
        for (const auto& [rec, row] : Live_)
            if (rec != exceptRec && row.Id == id)
                return true;
        return false;
    }
    void Fill(TFieldBuffers& b, const TRow& r) {
        b[0].SetInt(r.Seq);
        b[1].SetInt(r.Id);
        b[2].SetText(r.Name);
        b[3].SetFloat(r.Val);
        b[4].SetText(r.Memo);
        b[5].SetBool(r.Flag);
    }

    void Append() {
        TRow r;
        // Zero asks the table to assign the number. One append in five brings its own: with
        // Counter_ at 10 it lies in 1 to 15, so it may repeat a live number, fill a gap or jump
        // ahead.
        r.Seq = Pick(5) == 0 ? 1 + Pick(Counter_ + 5) : 0;
        r.Id = Pick(IdRange_);
        r.Name = RandomName();
        r.Val = RandomVal();
        r.Memo = RandomMemo();
        r.Flag = Pick(2) == 1;
        bool seqTaken = false;
        for (const auto& [rec, row] : Live_)
            seqTaken = seqTaken || (r.Seq != 0 && row.Seq == r.Seq);
        const bool expectError = seqTaken || IdTaken(r.Id, -1);
        auto b = Table_.MakeFieldBuffers();
        Fill(b, r);
        const auto sizeBefore = Db_.FileSize();
        try {
            Table_.AppendRecord(b);
            ASSERT_FALSE(expectError) << "append of a duplicate key was accepted";
        } catch (const EDatabaseError& e) {
            ASSERT_TRUE(expectError) << e.what();
            // Searching backwards from position 0 can match only at the start, so this tests for a
            // prefix.
            ASSERT_EQ(std::string(e.what()).rfind("Invalid unique field value '", 0), 0u);
            ASSERT_EQ(Db_.FileSize(), sizeBefore);
            ++ExpectedErrors_;
            return;
        }
        // Only an accepted append gets here, so a refused one must not use up a number. From a
        // counter of 10, an explicit 15 moves it to 15 and the next automatic number is 16, while
        // an explicit 4 leaves it at 10.
        if (r.Seq == 0)
            r.Seq = ++Counter_;
        else
            Counter_ = std::max(Counter_, r.Seq);
        ASSERT_EQ(b[0].AsInt(), r.Seq);
        Live_[NextRec_++] = r;
    }

    void Modify() {
        if (Live_.empty())
            return;
        int pos = Pick(static_cast<int>(Live_.size()));
        auto it = std::next(Live_.begin(), pos);
        // Changes go into a copy, so a refused modification leaves the model row as it was.
        TRow r = it->second;
        auto b = Table_.MakeFieldBuffers();
        b.SetAllActive(false);
        // Change a random subset of the fields; the others stay inactive.
        if (Pick(2)) {
            r.Id = Pick(IdRange_);
            b[1].Active = true;
        }
        if (Pick(2)) {
            r.Name = RandomName();
            b[2].Active = true;
        }
        if (Pick(2)) {
            r.Val = RandomVal();
            b[3].Active = true;
        }
        if (Pick(2)) {
            r.Memo = RandomMemo();
            b[4].Active = true;
        }
        if (Pick(2)) {
            r.Flag = !r.Flag;
            b[5].Active = true;
        }
        // Inactive fields get the row's old values here. The sequence number is never made active,
        // and one time in 32 no field is.
        Fill(b, r);
        const bool expectError = IdTaken(r.Id, it->first);
        try {
            Table_.ModifyRecord(b, pos);
            ASSERT_FALSE(expectError);
        } catch (const EDatabaseError& e) {
            ASSERT_TRUE(expectError) << e.what();
            ++ExpectedErrors_;
            return;
        }
        it->second = r;
    }

    void Delete() {
        if (Live_.empty())
            return;
        int pos = Pick(static_cast<int>(Live_.size()));
        Table_.DeleteRecord(pos);
        // NextRec_ stays, so a gap remains: after deleting position 1 of records 0, 1 and 2,
        // position 1 means record 2.
        Live_.erase(std::next(Live_.begin(), pos));
    }

    void Empty() {
        Table_.EmptyTable();
        Live_.clear();
        NextRec_ = 0;
        Counter_ = 0;
    }

    void Reopen() {
        Table_.Close();
        if (Held_) {
            // A save: the image replaces the file, which is then held again.
            const std::string image = Path_ + ".image";
            // The image has to be written before Close, while the database still holds the
            // changes; closing must not write them to the file, as the next check confirms.
            Db_.WriteImage(image);
            Db_.Close();
            ASSERT_EQ(tavix::tinydb::test::ReadAll(Path_), Pristine_)
                << "the held file was written";
            std::filesystem::rename(image, Path_);
            Pristine_ = tavix::tinydb::test::ReadAll(Path_);
        } else {
            Db_.Close();
        }
        Db_.Open(Path_);
        Table_.Open();
    }

    void CheckLists() {
        const TRecordList& l0 = Table_.List(0);
        ASSERT_EQ(l0.size(), Live_.size());
        size_t i = 0;
        for (const auto& [rec, row] : Live_)
            ASSERT_EQ(l0[i++].RecIndex, rec);
    }

    void CheckContents() {
        // The same buffers serve all rows, so a memo left over from the previous row would show as
        // a mismatch.
        auto b = Table_.MakeFieldBuffers();
        size_t i = 0;
        for (const auto& [rec, row] : Live_) {
            Table_.ReadRecord(b, 0, static_cast<int>(i++));
            ASSERT_EQ(b[0].AsInt(), row.Seq);
            ASSERT_EQ(b[1].AsInt(), row.Id);
            ASSERT_EQ(b[2].AsText(), row.Name);
            ASSERT_EQ(b[3].AsFloat(), row.Val);
            ASSERT_EQ(b[4].AsText(), row.Memo);
            ASSERT_EQ(b[5].AsBool(), row.Flag);
        }
        // Every index list holds every live record once, in key order.
        for (int k = 0; k < 4; ++k) {
            // List(0) is the physical order, so index k is found at k + 1.
            const TRecordList& l = Table_.List(k + 1);
            ASSERT_EQ(l.size(), Live_.size()) << "index " << k;
            std::set<int32_t> recs;
            for (size_t p = 0; p < l.size(); ++p) {
                recs.insert(l[p].RecIndex);
                if (p == 0)
                    continue;
                // Comparing neighbours is enough to prove the whole order, and at() throws if a
                // pair names a record that is not live.
                const TRow& a = Live_.at(l[p - 1].RecIndex);
                const TRow& c = Live_.at(l[p].RecIndex);
                switch (k) {
                case 0:
                    ASSERT_LT(a.Seq, c.Seq);
                    break;
                case 1:
                    ASSERT_LT(a.Id, c.Id);
                    break;
                case 2:
                    ASSERT_LE(RefCompareText(a.Name, c.Name, true), 0);
                    break;
                case 3: {
                    // Descending covers the whole key, name first and value on a tie: beta with
                    // 3.25 must come before beta with 0.5.
                    int d = RefCompareText(a.Name, c.Name, false);
                    if (d == 0)
                        d = a.Val < c.Val ? -1 : (c.Val < a.Val ? 1 : 0);
                    ASSERT_GE(d, 0); // descending
                    break;
                }
                }
            }
            // With the size check above, this rules out a record listed twice in place of a
            // missing one.
            ASSERT_EQ(recs.size(), Live_.size());
        }
    }

    void CheckFile() {
        std::string checked = Path_;
        if (Held_) {
            ASSERT_EQ(tavix::tinydb::test::ReadAll(Path_), Pristine_)
                << "the held file was written";
            checked = Path_ + ".image";
            Db_.WriteImage(checked);
        }
        auto r = CheckDatabaseFile(checked);
        ASSERT_TRUE(r.Ok()) << r.Text();
        ASSERT_EQ(r.Tables.size(), 1u);
        ASSERT_EQ(r.Tables[0].LiveRecords, static_cast<int32_t>(Live_.size()));
        // The total includes deleted records, unlike the live count above.
        ASSERT_EQ(r.Tables[0].RecordTotal, NextRec_);
    }

    std::string Path_;
    std::mt19937 Rng_;
    bool AllowEmpty_;
    int IdRange_; // small ranges make duplicate keys frequent
    bool Held_;
    std::vector<uint8_t> Pristine_; // the file as the last save left it
    TTinyDBFileIO Db_;
    // Declared after Db_, which it refers to, so it is destroyed first.
    TTinyTableIO Table_{Db_};
    std::map<int32_t, TRow> Live_; // record number -> row
    int32_t NextRec_ = 0;
    // Highest sequence number accepted since the last emptying, hence never below a live one.
    int32_t Counter_ = 0;
    int ExpectedErrors_ = 0;
};

} // namespace

TEST(RandomOps, SequencesAgreeWithModelAndInvariantsHold) {
    for (const auto& [seed, held] : std::vector<std::pair<unsigned, bool>>{
             {1u, false}, {20261217u, false}, {777u, false}, {1u, true}, {4242u, true}}) {
        SCOPED_TRACE(held ? "hold mode" : "writing the file");
        // Declared before the run, so the directory outlives the open database.
        tavix::test::TTempDir dir;
        TModelRun run((dir / "r.tavix").string(), seed, true, held);
        for (int i = 1; i <= 2000; ++i) {
            run.Step(i);
            if (::testing::Test::HasFatalFailure())
                FAIL() << "seed " << seed << " step " << i;
        }
        run.Finish();
        ASSERT_FALSE(::testing::Test::HasFatalFailure()) << "seed " << seed;
        // The sequences did run into refused duplicates and kept records alive.
        EXPECT_GT(run.Errors(), 10) << "seed " << seed;
    }
}

TEST(RandomOps, LongRunAcrossSecondBlocks) {
    // Without emptying, the record numbers pass 1,024, so the record tab and every
    // index tab grow a second block under random operations.
    tavix::test::TTempDir dir;
    TModelRun run((dir / "r.tavix").string(), 99u, false);
    for (int i = 1; i <= 3500; ++i) {
        run.Step(i);
        if (::testing::Test::HasFatalFailure())
            FAIL() << "step " << i;
    }
    run.Finish();
    // About 1575 of the 3500 steps try an append; refused ones add no record.
    EXPECT_GT(run.RecordTotal(), 1100);
}
