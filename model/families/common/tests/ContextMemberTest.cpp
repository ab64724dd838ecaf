// Members that read the document snapshot: what they read reaches the kernel,
// a malformed entry makes no model (unless the row reads none of it), a missing
// one is reported once and gives no value, and a refresh replaces the snapshot.

#include "ContextMembers.h"
#include "RecordingNotifier.h"

#include "tavix/core/ExpIntegral.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace tavix;

namespace {

TModelContext Layers(std::vector<TContextLayerRow> rows) {
    TModelContext c;
    c.LayerInfo_Oil = std::move(rows);
    return c;
}

TModelContext Wells(std::vector<TContextWellRow> rows) {
    TModelContext c;
    c.On_WellInfo = std::move(rows);
    TWellDataRecord well;
    well.rw() = 0.1;
    well.q() = 20;
    c.CurrentWellData = well;
    return c;
}

TEST(ContextMembers, TheWellTableReachesTheKernel) {
    // Line sources: 1/2 E1(1/(4 tD)) at the well, 1/2 (q_k/q) E1(r_k^2/(4 tD)) for
    // each offset well at r_k well radii (10 m and 8 m from a well of 0.1 m).
    auto model = test::MakeMember(
        test::WellsRow, test::ContextEntry,
        {.Context = Wells({{"W2", "6", "8", "20", "100"}, {"W3", "0", "-8", "-10", "50"}})});
    for (double tD : {1e2, 1e3, 1e4, 1e5, 1e6}) {
        SCOPED_TRACE(tD);
        const double expected = 0.5 * ExpIntegralE1(1.0 / (4.0 * tD)) +
                                0.5 * ExpIntegralE1(100.0 * 100.0 / (4.0 * tD)) -
                                0.25 * ExpIntegralE1(80.0 * 80.0 / (4.0 * tD));
        EXPECT_NEAR(model->DimensionlessPressure(tD), expected, 1e-4 * expected);
    }
}

TEST(ContextMembers, TwoLikeLayersDrawTheCurveOfOne) {
    auto one = test::MakeMember(test::LayersRow, test::ContextEntry,
                                {.Context = Layers({{"1", "10", "0.2", "1e-3", "5"}})});
    auto two = test::MakeMember(
        test::LayersRow, test::ContextEntry,
        {.Context = Layers({{"1", "4", "0.2", "1e-3", "2"}, {"2", "6", "0.2", "1e-3", "3"}})});
    auto unlike = test::MakeMember(
        test::LayersRow, test::ContextEntry,
        {.Context = Layers({{"1", "4", "0.05", "1e-3", "2"}, {"2", "6", "0.3", "1e-3", "3"}})});
    for (double tD : {1e3, 1e5}) {
        // The finite well's late-time line: (ln tD + 0.80907) / 2.
        const double line = 0.5 * (std::log(tD) + 0.80907);
        EXPECT_NEAR(one->DimensionlessPressure(tD), line, 1e-3 * line);
        EXPECT_NEAR(two->DimensionlessPressure(tD), one->DimensionlessPressure(tD), 1e-6);
        EXPECT_GT(std::abs(unlike->DimensionlessPressure(tD) - line), 1e-2);
    }
}

TEST(ContextMembers, AMalformedTableMakesNoModelOfARowThatReadsIt) {
    const TModelContext bad = Layers({{"1", "10", "0.2", "1e-3", "5"}, {"2", "x", "0.2", "", ""}});
    try {
        test::MakeMember(test::LayersRow, test::ContextEntry, {.Context = bad});
        ADD_FAILURE() << "a model was made";
    } catch (const EModelContextError& error) {
        EXPECT_STREQ(error.what(), "LayerInfo_Oil, row 2, field Yxhd: \"x\" is not a number");
    }
    // A row that reads no table ignores it.
    auto plain = test::MakeMember(test::PlainRow, test::ContextEntry, {.Context = bad});
    EXPECT_NEAR(plain->DimensionlessPressure(1e4), 0.5 * ExpIntegralE1(1.0 / 4e4), 1e-6);
}

TEST(ContextMembers, AMissingTableIsReportedOnceAndGivesNoValue) {
    test::TRepositoryData data;
    ResetContextReports();
    test::TRecordingNotifier notifier;
    for (int i = 0; i < 3; ++i) {
        auto model = test::MakeMember(test::WellsRow, test::ContextEntry,
                                      {.Language = "english", .Context = Wells({})});
        for (double tD : {1.0, 10.0, 100.0}) {
            EXPECT_TRUE(std::isnan(model->DimensionlessPressure(tD)));
            EXPECT_EQ(model->Status, "Enter the neighbour wells first!");
        }
    }
    EXPECT_EQ(notifier.Texts(), std::vector<std::string>{"Enter the neighbour wells first!"});
}

TEST(ContextMembers, ARefreshReplacesTheSnapshotAndAMalformedOneChangesNothing) {
    auto model = test::MakeMember(test::WellsRow, test::ContextEntry,
                                  {.Context = Wells({{"W2", "10", "0", "20", "0"}})});
    const double before = model->DimensionlessPressure(1e4);
    model->RefreshContext(Wells({{"W2", "10", "0", "40", "0"}}));
    const double after = model->DimensionlessPressure(1e4);
    EXPECT_NEAR(after - before, 0.5 * ExpIntegralE1(1e4 / 4e4), 1e-5);
    EXPECT_EQ(model->Context.On_WellInfo[0].Q_Pos, "40");
    EXPECT_THROW(model->RefreshContext(Wells({{"W2", "10", "", "40", "0"}})), EModelContextError);
    EXPECT_EQ(model->Context.On_WellInfo[0].Y_Pos, "0");
    EXPECT_EQ(model->DimensionlessPressure(1e4), after);
}

// The selector is the model's own field: the kernel reads the value set on the
// model, and a value that selects no response is refused.
families::TKernelResult SelectorKernel(double s, const families::TKernelCall& call) {
    return {(call.Context->ResponseSelector + 1.0) / (s * s)};
}

TEST(ContextMembers, TheResponseSelectorIsAFieldOfTheModel) {
    static constexpr families::TMemberSpec row{.ClassName = "TTestMember",
                                               .Dimensionless = {{test::ContextMemberList}},
                                               .Context = {.Entries = ceResponseSelector},
                                               .Kernel = {.Laplace = &SelectorKernel}};
    auto model = test::MakeMember(row, test::ContextEntry);
    EXPECT_NEAR(model->DimensionlessPressure(2.0), 2.0, 1e-3);
    model->SetResponseSelector(1);
    EXPECT_NEAR(model->DimensionlessPressure(2.0), 4.0, 1e-3);
    EXPECT_THROW(model->SetResponseSelector(2), EModelContextError);
    EXPECT_EQ(model->Context.ResponseSelector, 1);
    EXPECT_NEAR(model->DimensionlessPressure(2.0), 4.0, 1e-3);
}

} // namespace
