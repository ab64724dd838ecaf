/*
 * Runs the condensate inputs and the conversion against demo documents written into a temporary
 * folder. The first test carries eleven values from the shipped defaults through a user ini file
 * and then through the document. The second takes the flow periods and a pressure table from a
 * document and drives the conversion to four outcomes. Its calls depend on their order, because
 * the set added by one run is what makes the next report that it exists.
 */
#include "tavix/borehole/CondensateForm.h"

#include "TempDir.h"
#include "tavix/core/DefaultValues.h"
#include "tavix/core/MessageText.h"
#include "tavix/document/DataManager.h"
#include "tavix/tools/DemoDocument.h"

#include <gtest/gtest.h>

using namespace tavix;

TEST(CondensateForm, InputsDefaultsAndTheDocument) {
    test::TTempDir folder;
    TDocumentSession session;
    session.CurrentState.CurrentLanguageName = "chinese";
    session.CurrentState.CurrentUnitName = "StandUnit";
    WriteDemoDocument(session, folder / "condensate.tavix",
                      {.State = TDemoState::PeriodSelected, .Fluid = TDemoFluid::Condensate});
    TDataManager& doc = *session.DataManager();

    // The shipped defaults pass the zero check; a zero input is named.
    TDefaultValues defaults(
        folder / "user.ini",
        std::filesystem::path(TAVIX_SOURCE_DIR) / "data/Config/DefaultValue.ini", "chinese");
    TCondensateForm form;
    form.ReadDefaults(defaults);
    EXPECT_EQ(form.MissingText("chinese"), "");
    EXPECT_EQ(form.Values[0], 3000);
    // Zeroing two inputs gives one text of four messages: 158 opens it, 159 closes it, and the two
    // between them belong to the zeroed inputs.
    form.Values[0] = 0;
    form.Values[5] = 0;
    EXPECT_EQ(form.MissingText("chinese"), GetMessageText("message158", "chinese") +
                                               GetMessageText("message466", "chinese") +
                                               GetMessageText("message476", "chinese") +
                                               GetMessageText("message159", "chinese"));
    // 2500 differs from the shipped 3000, so finding 2500 again can't be the shipped default
    // showing through.
    form.Values[0] = 2500;
    form.Values[5] = 0.02;
    form.WriteDefaults(defaults);
    // A second object on the same two paths has to get the value from the file, not from the
    // memory of the first.
    TDefaultValues reread(folder / "user.ini",
                          std::filesystem::path(TAVIX_SOURCE_DIR) / "data/Config/DefaultValue.ini",
                          "chinese");
    EXPECT_EQ(reread.ReadFloat("NxqZsPressure", "H2", 0), 2500);

    // The document: read only when all eleven are set.
    TCondensateForm fromDoc;
    // The demo document doesn't hold the full set yet; after WriteDocument the same call succeeds
    // and the values match exactly, without a tolerance.
    EXPECT_FALSE(fromDoc.ReadDocument(doc));
    form.WriteDocument(doc);
    ASSERT_TRUE(fromDoc.ReadDocument(doc));
    EXPECT_EQ(fromDoc.Values, form.Values);
}

TEST(CondensateForm, TheBuildupConvertedIntoANewDataSet) {
    test::TTempDir folder;
    TDocumentSession session;
    session.CurrentState.CurrentLanguageName = "chinese";
    session.CurrentState.CurrentUnitName = "StandUnit";
    WriteDemoDocument(session, folder / "buildup.tavix",
                      {.State = TDemoState::PeriodSelected,
                       .Test = TDemoTest::Buildup,
                       .Fluid = TDemoFluid::Condensate});
    TDataManager& doc = *session.DataManager();
    // The drawdown and the shut-in after it, from the document's flow periods.
    const std::optional<TCondensatePeriods> periods = CondensatePeriodsOf(doc);
    // ASSERT, because the periods are dereferenced from here on.
    ASSERT_TRUE(periods);
    EXPECT_LT(periods->FlowStart, periods->ShutInStart);
    EXPECT_LT(periods->ShutInStart, periods->ShutInEnd);

    std::string pressure;
    for (int i = 0; i < doc.TestData.Count(); ++i) {
        // The empty() test keeps the first table with this code; later matches don't replace it.
        if (doc.TestData.GetItem(i).ParamCode == "32.2" && pressure.empty()) {
            pressure = doc.TestData.GetItem(i).TableName;
        }
    }
    ASSERT_FALSE(pressure.empty());
    TCondensateForm form;
    // Eleven inputs in the order of the dialog's rows: depth 3000 m, gas 1e5 m^3/d, oil 5 m^3/d,
    // down to the combined term 0.0001 K/m.
    form.Values = {3000, 1e5, 5, 0.65, 0.75, 0.015, 0.062, 20, 110, 0.1, 0.0001};
    // With the last argument true the run ends early. The same call with false is later answered
    // by Added, not Exists, so this one left no converted set.
    EXPECT_EQ(RunCondensateConversion(doc, pressure, form.Inputs(), *periods, true).Outcome,
              TCondensateOutcome::SetsLoaded);
    const int before = doc.TestData.Count();
    const TCondensateRun run =
        RunCondensateConversion(doc, pressure, form.Inputs(), *periods, false);
    ASSERT_EQ(run.Outcome, TCondensateOutcome::Added);
    EXPECT_EQ(doc.TestData.Count(), before + 1);
    const int added = doc.TestData.IndexOfTableName(run.TableName);
    // A table name that isn't found must stop the test here, before the index reaches GetItem.
    ASSERT_GE(added, 0);
    EXPECT_EQ(doc.TestData.GetItem(added).SourceFile, run.SourceName);
    EXPECT_EQ(run.SourceName.substr(run.SourceName.size() - 2), "^1");
    EXPECT_EQ(doc.TestData.GetItem(added).KindId, 9);
    // The curve is loaded from the document file before its count is compared with the run's own
    // times.
    doc.TestData.LoadData(*doc.DocumentFile, added);
    EXPECT_EQ(doc.TestData.GetItem(added).Data.Count, static_cast<int>(run.Result.Times.size()));
    EXPECT_GT(doc.TestData.GetItem(added).Data.Value[1], 0);
    // Again: the converted set is there already.
    EXPECT_EQ(RunCondensateConversion(doc, pressure, form.Inputs(), *periods, false).Outcome,
              TCondensateOutcome::Exists);
    // Periods the record does not reach.
    EXPECT_EQ(RunCondensateConversion(doc, pressure, form.Inputs(), {1e6, 2e6, 3e6}, false).Outcome,
              TCondensateOutcome::NoPeriods);
}
