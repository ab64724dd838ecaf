// The cursor's master link, ranges and dataset events: a detail cursor follows
// its master (rows checked against the detail table filtered and sorted by
// hand), ranges on the active index, the refusal of a link in a circle, and the
// order in which every event fires.

#include "tavix/tinydb/Database.h"
#include "tavix/tinydb/Errors.h"
#include "tavix/tinydb/Table.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

using namespace tavix::tinydb;
using tavix::tinydb::test::ErrorOf;

namespace {

class LinkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Path = (Dir / "doc.tavix").string();
        TTinyDatabase::CreateDatabase(Path);
        Db.SetDatabaseName("doc");
        Db.SetFileName(Path);
        Db.SetKeepConnection(true);
        Db.Open();
    }
    void OpenOn(TTinyTable& t, const std::string& table) {
        t.SetDatabaseName("doc");
        t.SetTableName(table);
        t.Open();
    }
    tavix::test::TTempDir Dir;
    std::string Path;
    TTinyDatabase Db;
};

// (wjm, seq, name) of a detail row.
using TRow = std::tuple<std::string, int64_t, std::string>;

std::vector<TRow> Rows(TTinyTable& t) {
    std::vector<TRow> out;
    for (t.First(); !t.Eof(); t.Next())
        out.emplace_back(t.FieldByName("wjm").AsString(), t.FieldByName("seq").AsInteger(),
                         t.FieldByName("name").AsString());
    return out;
}

// The detail rows of one master key, filtered and ordered by hand.
std::vector<TRow> ByHand(std::vector<TRow> all, const std::string& wjm) {
    std::erase_if(all, [&](const TRow& r) { return std::get<0>(r) != wjm; });
    std::sort(all.begin(), all.end());
    return all;
}

} // namespace

TEST_F(LinkFixture, DetailFollowsItsMasterInIndexOrder) {
    Db.CreateTable("Wells", {MakeFieldItem("code", ftString, 10), MakeFieldItem("n", ftInteger)});
    Db.CreateIndex("Wells", "ByCode", tiPrimary | tiUnique, {"code"});
    Db.CreateTable("Tests", {MakeFieldItem("wjm", ftString, 10), MakeFieldItem("seq", ftInteger),
                             MakeFieldItem("name", ftString, 20)});
    Db.CreateIndex("Tests", "ByWell", tiPrimary | tiUnique, {"wjm", "seq"});

    TTinyTable master, detail;
    OpenOn(master, "Wells");
    // "A" and "AB" share a prefix: a key compared on the shorter length would
    // give well A the rows of AB. "E" has no tests; "Z" has tests but no well.
    for (const char* code : {"C", "A", "AB", "E", "B"})
        master.AppendRecord({std::string(code), int64_t(0)});
    OpenOn(detail, "Tests");
    std::vector<TRow> all;
    const char* wells[] = {"A", "AB", "B", "C", "Z"};
    uint32_t x = 12345;
    for (int i = 0; i < 60; ++i) {
        x = x * 1103515245u + 12345u;
        const std::string wjm = wells[(x >> 16) % 5];
        const int64_t seq = 100 - i; // appended against the index order
        const std::string name = "t" + std::to_string(i);
        detail.AppendRecord({wjm, seq, name});
        all.emplace_back(wjm, seq, name);
    }

    detail.SetMasterSource(&master);
    detail.SetMasterFields("code");
    ASSERT_TRUE(detail.RangeActive());
    std::vector<std::string> seen;
    for (master.First(); !master.Eof(); master.Next()) {
        const std::string code = master.FieldByName("code").AsString();
        seen.push_back(code);
        EXPECT_EQ(Rows(detail), ByHand(all, code)) << "well " << code;
        EXPECT_EQ(detail.RecordCount(), int(ByHand(all, code).size()));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "AB", "B", "C", "E"}));

    // Moves other than Next are followed too, and so is a change of the
    // master's key field.
    ASSERT_TRUE(master.Locate("code", std::string("C")));
    EXPECT_EQ(Rows(detail), ByHand(all, "C"));
    master.Edit();
    master.FieldByName("code").SetAsString("Z");
    master.Post();
    EXPECT_EQ(Rows(detail), ByHand(all, "Z"));

    // A row appended through the detail stays in it, at its place in the index.
    detail.AppendRecord({std::string("Z"), int64_t(-1), std::string("new")});
    all.emplace_back("Z", -1, "new");
    EXPECT_EQ(Rows(detail), ByHand(all, "Z"));

    // A filter on the detail applies within the master's rows, and switching it
    // off keeps the master's restriction.
    detail.SetFilter("seq > 60");
    detail.SetFiltered(true);
    auto filtered = ByHand(all, "Z");
    std::erase_if(filtered, [](const TRow& r) { return std::get<1>(r) <= 60; });
    EXPECT_EQ(Rows(detail), filtered);
    detail.SetFiltered(false);
    EXPECT_EQ(Rows(detail), ByHand(all, "Z"));

    // Reopening the detail while the master is open restricts it at once.
    detail.Close();
    detail.Open();
    EXPECT_EQ(Rows(detail), ByHand(all, "Z"));

    // Closing the master, or unlinking, shows every row again; a master with
    // no rows leaves the detail empty.
    master.Close();
    EXPECT_FALSE(detail.RangeActive());
    EXPECT_EQ(detail.RecordCount(), 61);
    master.Open();
    EXPECT_EQ(Rows(detail), ByHand(all, "A"));
    master.EmptyTable();
    EXPECT_EQ(detail.RecordCount(), 0);
    detail.SetMasterSource(nullptr);
    EXPECT_EQ(detail.RecordCount(), 61);
}

TEST_F(LinkFixture, MasterFieldsUnknownToTheMasterAreRefused) {
    Db.CreateTable("M", {MakeFieldItem("id", ftInteger)});
    Db.CreateTable("D", {MakeFieldItem("mid", ftInteger)});
    Db.CreateIndex("D", "ByMid", tiPrimary, {"mid"});
    TTinyTable master, detail;
    OpenOn(master, "M");
    OpenOn(detail, "D");
    detail.SetMasterSource(&master);
    detail.SetMasterFields("id");
    EXPECT_EQ(ErrorOf([&] { detail.SetMasterFields("nope"); }), "Field 'nope' not found");
    EXPECT_EQ(detail.MasterFields(), "id");
}

TEST_F(LinkFixture, CircularMasterLinksAreRefused) {
    TTinyTable a, b, c;
    EXPECT_EQ(ErrorOf([&] { a.SetMasterSource(&a); }), "Circular datalinks are not allowed");
    b.SetMasterSource(&a);
    c.SetMasterSource(&b);
    EXPECT_EQ(ErrorOf([&] { a.SetMasterSource(&b); }), "Circular datalinks are not allowed");
    EXPECT_EQ(ErrorOf([&] { a.SetMasterSource(&c); }), "Circular datalinks are not allowed");
    EXPECT_EQ(a.MasterSource(), nullptr);
    // Unlinking the middle breaks the circle, so the link is then allowed.
    c.SetMasterSource(nullptr);
    EXPECT_EQ(ErrorOf([&] { a.SetMasterSource(&c); }), "");
    EXPECT_EQ(a.MasterSource(), &c);
}

TEST_F(LinkFixture, MasterAndDetailMayBeDestroyedInEitherOrder) {
    Db.CreateTable("M", {MakeFieldItem("id", ftInteger)});
    Db.CreateTable("D", {MakeFieldItem("mid", ftInteger)});
    Db.CreateIndex("D", "ByMid", tiPrimary, {"mid"});
    TTinyTable detail;
    OpenOn(detail, "D");
    detail.AppendRecord({int64_t(1)});
    detail.AppendRecord({int64_t(2)});
    {
        TTinyTable master;
        OpenOn(master, "M");
        master.AppendRecord({int64_t(2)});
        detail.SetMasterSource(&master);
        detail.SetMasterFields("id");
        EXPECT_EQ(detail.RecordCount(), 1);
    }
    EXPECT_EQ(detail.MasterSource(), nullptr);
    EXPECT_EQ(detail.RecordCount(), 2);
    TTinyTable master;
    OpenOn(master, "M");
    {
        TTinyTable d2;
        d2.SetMasterSource(&master);
    }
    master.Next(); // the destroyed detail is no longer notified
}

TEST_F(LinkFixture, RangesOnTheActiveIndex) {
    Db.CreateTable("P", {MakeFieldItem("id", ftInteger), MakeFieldItem("k", ftInteger),
                         MakeFieldItem("bm", ftString, 8)});
    Db.CreateIndex("P", "ById", tiPrimary | tiUnique, {"id"});
    Db.CreateIndex("P", "ByK", 0, {"k", "id"});
    TTinyTable t;
    OpenOn(t, "P");
    const std::vector<int64_t> ids = {10, 2, 8, 4, 6, 12, 14};
    for (int64_t id : ids)
        t.AppendRecord({id, id % 3, std::string(id % 4 ? "odd" : "even")});
    auto idsOf = [&] {
        std::vector<int64_t> out;
        for (t.First(); !t.Eof(); t.Next())
            out.push_back(t.FieldByName("id").AsInteger());
        return out;
    };
    auto byHand = [&](int64_t lo, int64_t hi) {
        std::vector<int64_t> out;
        for (int64_t id : ids)
            if (id >= lo && id <= hi)
                out.push_back(id);
        std::sort(out.begin(), out.end());
        return out;
    };
    struct TCase {
        int64_t lo, hi;
    };
    // Bounds between keys, on keys, outside all keys, and the wrong way round.
    for (TCase c :
         {TCase{3, 7}, TCase{4, 8}, TCase{-5, 100}, TCase{15, 20}, TCase{9, 5}, TCase{2, 2}}) {
        t.SetRange({c.lo}, {c.hi});
        EXPECT_TRUE(t.RangeActive());
        EXPECT_EQ(idsOf(), byHand(c.lo, c.hi)) << c.lo << ".." << c.hi;
    }

    // The key buffers: set field by field, read back while being edited, an
    // end key with nothing assigned leaves the range open upward.
    t.SetRangeStart();
    EXPECT_EQ(t.State(), TDataSetState::dsSetKey);
    t.FieldByName("id").SetAsInteger(7);
    EXPECT_EQ(t.FieldByName("id").AsInteger(), 7);
    t.SetRangeEnd();
    t.ApplyRange();
    EXPECT_EQ(t.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(idsOf(), byHand(7, 1000));
    t.EditRangeEnd();
    t.FieldByName("id").SetAsInteger(12);
    t.ApplyRange();
    EXPECT_EQ(idsOf(), byHand(7, 12));

    // A filter applies on top of the range and its removal keeps the range;
    // a refresh keeps both; a new row inside the range is seen after refresh.
    t.SetFilter("bm = 'even'");
    t.SetFiltered(true);
    EXPECT_EQ(idsOf(), (std::vector<int64_t>{8, 12}));
    t.SetFiltered(false);
    EXPECT_EQ(idsOf(), byHand(7, 12));
    TTinyTable other;
    OpenOn(other, "P");
    other.AppendRecord({int64_t(9), int64_t(0), std::string("odd")});
    other.AppendRecord({int64_t(30), int64_t(0), std::string("even")});
    t.Refresh();
    EXPECT_EQ(idsOf(), (std::vector<int64_t>{8, 9, 10, 12}));

    // A range on the leading field of a two-field index compares that field only.
    t.SetIndexName("ByK");
    EXPECT_FALSE(t.RangeActive()); // a range set by hand belongs to its index
    t.SetRange({int64_t(1)}, {int64_t(1)});
    std::vector<int64_t> k1;
    for (t.First(); !t.Eof(); t.Next()) {
        EXPECT_EQ(t.FieldByName("k").AsInteger(), 1);
        k1.push_back(t.FieldByName("id").AsInteger());
    }
    EXPECT_EQ(k1, (std::vector<int64_t>{4, 10})); // k = id mod 3, ordered by id within k

    t.CancelRange();
    EXPECT_FALSE(t.RangeActive());
    EXPECT_EQ(t.RecordCount(), 9);

    // Without an index there is nothing to range on.
    Db.CreateTable("Plain", {MakeFieldItem("id", ftInteger)});
    TTinyTable plain;
    OpenOn(plain, "Plain");
    EXPECT_EQ(ErrorOf([&] { plain.SetRange({int64_t(1)}, {int64_t(2)}); }),
              "No index currently active");
    plain.SetRangeStart();
    EXPECT_EQ(ErrorOf([&] { plain.ApplyRange(); }), "No index currently active");
    EXPECT_EQ(plain.State(), TDataSetState::dsBrowse);
}

TEST_F(LinkFixture, EveryEventFiresInItsOrder) {
    Db.CreateTable("P", {MakeFieldItem("id", ftInteger), MakeFieldItem("bm", ftString, 8)});
    Db.CreateIndex("P", "ById", tiPrimary | tiUnique, {"id"});
    TTinyTable t, other;
    OpenOn(t, "P");
    OpenOn(other, "P");

    std::vector<std::string> log;
    bool recording = false;
    TDataAction errorAction = TDataAction::daFail;
    auto note = [&](const char* name) {
        return [&, name](TTinyTable&) {
            if (recording)
                log.emplace_back(name);
        };
    };
    auto noteError = [&](const char* name) {
        return [&, name](TTinyTable& self, const EDatabaseError&, TDataAction& action) {
            if (recording)
                log.emplace_back(name);
            if (errorAction == TDataAction::daRetry) {
                // Mend the cause, then retry: a fresh key for the post.
                self.FieldByName("id").SetAsInteger(99);
            }
            action = errorAction;
        };
    };
    t.BeforeOpen = note("BeforeOpen");
    t.AfterOpen = note("AfterOpen");
    t.BeforeClose = note("BeforeClose");
    t.AfterClose = note("AfterClose");
    t.BeforeScroll = note("BeforeScroll");
    t.AfterScroll = note("AfterScroll");
    t.BeforeRefresh = note("BeforeRefresh");
    t.AfterRefresh = note("AfterRefresh");
    t.BeforeInsert = note("BeforeInsert");
    t.AfterInsert = note("AfterInsert");
    t.BeforeEdit = note("BeforeEdit");
    t.AfterEdit = note("AfterEdit");
    t.BeforePost = note("BeforePost");
    t.AfterPost = note("AfterPost");
    t.BeforeCancel = note("BeforeCancel");
    t.AfterCancel = note("AfterCancel");
    t.BeforeDelete = note("BeforeDelete");
    t.AfterDelete = note("AfterDelete");
    t.OnNewRecord = [&](TTinyTable& self) {
        if (recording)
            log.emplace_back("OnNewRecord");
        self.FieldByName("bm").SetAsString("fresh"); // a new row's own default
    };
    t.OnPostError = noteError("OnPostError");
    t.OnEditError = noteError("OnEditError");
    t.OnDeleteError = noteError("OnDeleteError");
    t.OnFilterProgress = [&](int percent) {
        if (recording)
            log.push_back("OnFilterProgress " + std::to_string(percent));
    };
    t.OnFilterRecord = [&](TTinyTable&) {
        if (recording)
            log.emplace_back("OnFilterRecord");
        return true;
    };

    using TSteps = std::function<void()>;
    auto nothing = [] {};
    auto appendDuplicate = [&] {
        t.Append();
        t.FieldByName("id").SetAsInteger(1);
    };
    auto dropSecondRowElsewhere = [&] {
        t.First();
        t.Next();
        ASSERT_TRUE(other.Locate("id", int64_t(2)));
        other.Delete();
    };
    struct TCase {
        const char* what;
        TSteps before; // brings the cursor to the case's state, unrecorded
        TSteps action;
        TDataAction onError;
        std::vector<std::string> expected;
        std::string error;
    };
    using V = std::vector<std::string>;
    const std::vector<TCase> cases = {
        {"open", [&] { t.Close(); }, [&] { t.Open(); }, TDataAction::daFail,
         V{"BeforeOpen", "AfterOpen", "AfterScroll"}, ""},
        {"close", nothing, [&] { t.Close(); }, TDataAction::daFail, V{"BeforeClose", "AfterClose"},
         ""},
        {"next", nothing, [&] { t.Next(); }, TDataAction::daFail, V{"BeforeScroll", "AfterScroll"},
         ""},
        {"locate", nothing, [&] { t.Locate("id", int64_t(3)); }, TDataAction::daFail,
         V{"BeforeScroll", "AfterScroll"}, ""},
        {"locate, not found", nothing, [&] { t.Locate("id", int64_t(77)); }, TDataAction::daFail,
         V{"BeforeScroll"}, ""},
        {"append", nothing, [&] { t.Append(); }, TDataAction::daFail,
         V{"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll"}, ""},
        {"post of a new row",
         [&] {
             t.Append();
             t.FieldByName("id").SetAsInteger(5);
         },
         [&] { t.Post(); }, TDataAction::daFail, V{"BeforePost", "AfterPost"}, ""},
        {"edit", nothing, [&] { t.Edit(); }, TDataAction::daFail, V{"BeforeEdit", "AfterEdit"}, ""},
        {"move while editing posts first", [&] { t.Edit(); }, [&] { t.Next(); },
         TDataAction::daFail, V{"BeforePost", "AfterPost", "BeforeScroll", "AfterScroll"}, ""},
        {"cancel of an edit", [&] { t.Edit(); }, [&] { t.Cancel(); }, TDataAction::daFail,
         V{"BeforeCancel", "AfterCancel"}, ""},
        {"cancel of an insert", [&] { t.Insert(); }, [&] { t.Cancel(); }, TDataAction::daFail,
         V{"BeforeCancel", "BeforeScroll", "AfterCancel", "AfterScroll"}, ""},
        {"delete", nothing, [&] { t.Delete(); }, TDataAction::daFail,
         V{"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}, ""},
        {"refresh", nothing, [&] { t.Refresh(); }, TDataAction::daFail,
         V{"BeforeRefresh", "AfterRefresh"}, ""},
        {"filter pass", nothing, [&] { t.SetFiltered(true); }, TDataAction::daFail,
         V{"OnFilterRecord", "OnFilterProgress 0", "OnFilterRecord", "OnFilterProgress 25",
           "OnFilterRecord", "OnFilterProgress 50", "OnFilterRecord", "OnFilterProgress 75",
           "BeforeScroll", "AfterScroll"},
         ""},
        {"post error raised", appendDuplicate, [&] { t.Post(); }, TDataAction::daFail,
         V{"BeforePost", "OnPostError"}, "Invalid unique field value '1'"},
        {"post error aborted", appendDuplicate, [&] { t.Post(); }, TDataAction::daAbort,
         V{"BeforePost", "OnPostError"}, ""},
        {"post error mended and retried", appendDuplicate, [&] { t.Post(); }, TDataAction::daRetry,
         V{"BeforePost", "OnPostError", "AfterPost"}, ""},
        {"edit of a row deleted elsewhere", dropSecondRowElsewhere, [&] { t.Edit(); },
         TDataAction::daFail, V{"BeforeEdit", "OnEditError"},
         "Table 'P' was changed through another table object and has been read again"},
        {"delete of a row deleted elsewhere", dropSecondRowElsewhere, [&] { t.Delete(); },
         TDataAction::daFail, V{"BeforeDelete", "BeforeScroll", "OnDeleteError"},
         "Table 'P' was changed through another table object and has been read again"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Four rows, id 1..4 (the new-row default "bm" set by OnNewRecord), at the first.
        t.Open();
        t.Cancel();
        t.SetFiltered(false);
        t.EmptyTable();
        for (int64_t id = 1; id <= 4; ++id)
            t.AppendRecord({id});
        other.Refresh();
        t.First();
        errorAction = c.onError;
        c.before();
        log.clear();
        recording = true;
        EXPECT_EQ(ErrorOf(c.action), c.error);
        recording = false;
        EXPECT_EQ(log, c.expected);
    }
    // An aborted post changed nothing and left the row in insert state; the
    // retried one posted the mended key; OnNewRecord's default was kept.
    EXPECT_EQ(t.State(), TDataSetState::dsBrowse);
    t.Cancel();
    t.Refresh();
    ASSERT_TRUE(t.Locate("id", int64_t(3)));
    EXPECT_EQ(t.FieldByName("bm").AsString(), "fresh");
}

TEST_F(LinkFixture, AbortedPostLeavesTheRowInInsertState) {
    Db.CreateTable("P", {MakeFieldItem("id", ftInteger)});
    Db.CreateIndex("P", "ById", tiPrimary | tiUnique, {"id"});
    TTinyTable t;
    OpenOn(t, "P");
    t.AppendRecord({int64_t(1)});
    t.OnPostError = [](TTinyTable&, const EDatabaseError&, TDataAction& a) {
        a = TDataAction::daAbort;
    };
    t.Append();
    t.FieldByName("id").SetAsInteger(1);
    t.Post();
    EXPECT_EQ(t.State(), TDataSetState::dsInsert);
    t.FieldByName("id").SetAsInteger(2);
    t.Post();
    EXPECT_EQ(t.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(t.RecordCount(), 2);
}
