// The basic well form's presenter on real documents (tools/demo-document): the
// values of a new document, the rules of the well type and the fluid pick, the
// lists of WellTypeSetting.ini, and "确定", which checks everything before it
// writes and then writes the document in one step, so that a refusal, a
// question answered No or Cancel leave the document exactly as it was.

#include "FluidTestSupport.h"

#include "tavix/core/DefaultValues.h"
#include "tavix/core/Folders.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/Model.h"
#include "tavix/model/Param.h"
#include "tavix/tools/DemoDocument.h"
#include "tavix/welldata/WellInfoModel.h"

#include <gtest/gtest.h>

namespace tavix {

// Found by argument-dependent look-up, so it sits in the refusal's own namespace.
void PrintTo(const TWellInfoRefusal& r, std::ostream* os) {
    *os << "{" << r.Key << ", " << r.Text << ", " << static_cast<int>(r.Focus) << "}";
}

namespace {

using namespace test;
namespace fs = std::filesystem;

// Everything "确定" may change.
struct TWellSnapshot {
    // One value per base parameter, in list order, so comparing two snapshots finds a change in
    // any parameter, not just those the form shows.
    std::vector<double> Values;
    TWellBaseInfoRecord Well;
    int Method = 0;
    bool MultiWell = false;
    MultiphaseFlowDataRecord Settings;
    TaryInteger Flags;
    bool Model = false;
    // Copied from the session's CurrenModelId, separately from the model object. Dropping a model
    // has to clear both, so they are recorded apart.
    std::string ModelCode;
    int CurrentPoints = 0;
    bool Modified = false;
    // The comparison is member by member and exact, doubles included: a value that was rounded and
    // written back counts as a change.
    bool operator==(const TWellSnapshot&) const = default;
};

// Stands in for a current model where a test needs one to exist. It has no curve family, so
// nothing can be calculated from it.
struct TStubModel : TModel {
    void DefineIdentity() override { ModelCode = "AAAAAAAAAA"; }
    void DefineCurveFamily() override {}
};

struct TWellDoc {
    // The document has to be written before Base() is used, because Base() goes through the
    // session's data manager. After that the constructor plants values whose loss or change a test
    // can recognise.
    explicit TWellDoc(TDemoState state = TDemoState::PeriodSelected, int testWellType = 0,
                      TDemoFluid fluid = TDemoFluid::Oil) {
        Session.CurrentState.CurrentLanguageName = "chinese";
        Session.CurrentState.CurrentUnitName = "StandUnit";
        WriteDemoDocument(Session, Folder / "well.tavix", {.State = state, .Fluid = fluid});
        Base().TestInfos.TestWellType = testWellType;
        Base().WellBaseInfo.WellName = "W1";
        MultiphaseFlowDataRecord& m = Base().MultiphaseSettings;
        // The three texts are non-empty so that a fluid pick emptying them can be seen, and so
        // that a document left alone can be told from one that was written.
        m.TXSQXJson = R"({"OilWater":{}})";
        m.TYLMGJson = R"({"Gamma":0.02})";
        m.TXFXXJson = R"({"VL":6})";
        // All 23 flags start at 1. A commit that resets the gas flags then shows as 0 in those
        // places while the others keep their 1.
        Base().PVTCalcFlags.assign(23, 1);
        Document().AnalysisData.CurrentData.Count = 3;
        // Comes last, after the direct writes above, so that a modified flag seen later comes from
        // what the test itself did.
        Session.SetModified(false);
    }
    ~TWellDoc() { Session.Close(); }
    TDataManager& Document() { return *Session.DataManager(); }
    TBaseDataManager& Base() { return Document().BaseData; }
    // The look-up result is dereferenced at once, so the code must exist in the parameter list.
    // At() reads the same list by position, for entries the tests address that way.
    double Value(const char* code) { return Base().BaseParams.FindByCode(code)->Value; }
    double At(int position) { return Base().BaseParams[position].Value; }
    TWellSnapshot Snapshot() {
        TWellSnapshot s;
        for (int i = 0; i < Base().BaseParams.Count(); ++i) {
            s.Values.push_back(At(i));
        }
        s.Well = Base().WellBaseInfo;
        s.Method = Base().TestInfos.LiquidAMethod;
        s.MultiWell = Base().TestInfos.IsMultiWellModel;
        s.Settings = Base().MultiphaseSettings;
        s.Flags = Base().PVTCalcFlags;
        // Records only whether a model exists. Replacing one model by another would not show here.
        s.Model = Session.CurrentModel != nullptr;
        s.ModelCode = Session.CurrentState.CurrenModelId;
        s.CurrentPoints = Document().AnalysisData.CurrentData.Count;
        s.Modified = Session.IsModified();
        return s;
    }
    // Builds a fresh form from the document at each call. Calling it again after a commit
    // therefore checks that the stored values are read back, not that the old form kept them.
    TWellInfoForm Form() { return LoadWellInfoForm(Base(), 0, 2); }

    // Declared before Session, so it is destroyed after it: members go in reverse order, and the
    // session is already closed and gone while the folder still exists.
    TTempDir Folder;
    TDocumentSession Session;
};

// The host of "确定": scripted answers, and what it was asked.
struct TRecordingHost : IWellInfoHost {
    // Each question is logged before its scripted answer is returned, so Asked holds the questions
    // in the order they came, even when the answer stops the confirmation.
    bool AskFluidProperties() override {
        Asked.push_back("message480");
        return FluidAnswer;
    }
    bool AskDropModel() override {
        Asked.push_back("message95");
        return DropAnswer;
    }
    // The fluid kind goes into the log text, so "properties 2" proves which kind the form was
    // opened for. The second argument is not recorded.
    std::optional<int> RunFluidProperties(int fluidKind, int) override {
        Asked.push_back("properties " + std::to_string(fluidKind));
        return PropertiesAnswer;
    }
    // Kept apart from Asked, so a test can require that nothing was refused without listing the
    // questions, and the other way round.
    void Refuse(const TWellInfoRefusal& refusal) override { Refusals.push_back(refusal); }
    void RefreshCharts() override { Asked.push_back("refresh"); }
    bool FluidAnswer = false;
    bool DropAnswer = true;
    // Empty unless a test sets it, which plays the user cancelling the properties form. Together
    // with the two defaults above, an unscripted host answers No to the fluid question and Yes to
    // dropping the model.
    std::optional<int> PropertiesAnswer;
    std::vector<std::string> Asked;
    std::vector<TWellInfoRefusal> Refusals;
};

// Puts the field's number in place of a translated caption. A range text such as "0.01 < field1 <
// 10" then shows which field's caption was asked for, whatever the language.
std::string Caption(TWellInfoField field) {
    return "field" + std::to_string(static_cast<int>(field));
}

TEST(WellInfoForm, NewDocumentValues) {
    struct TCase {
        int TestWellType;
        double Area, KvKh;
        bool AreaEnabled, WellTypeEnabled;
    };
    // Test types 0 and 1 start with an area of 70000 and both inputs enabled. Types 2 and 3 start
    // with area 0 and Kv/Kh 100, and both inputs are disabled.
    for (const TCase& c : {TCase{0, 70000, 0, true, true}, TCase{1, 70000, 0, true, true},
                           TCase{2, 0, 100, false, false}, TCase{3, 0, 100, false, false}}) {
        TWellDoc doc(TDemoState::New, c.TestWellType);
        const TWellInfoForm f = doc.Form();
        EXPECT_DOUBLE_EQ(f.Radius, 0.1) << c.TestWellType;
        EXPECT_DOUBLE_EQ(f.Area, c.Area) << c.TestWellType;
        EXPECT_DOUBLE_EQ(f.ShapeFactor, 31.62) << c.TestWellType;
        EXPECT_DOUBLE_EQ(f.KvKh, c.KvKh) << c.TestWellType;
        EXPECT_DOUBLE_EQ(f.ShapeValue, 0.1) << c.TestWellType;
        EXPECT_EQ(f.AreaEnabled, c.AreaEnabled) << c.TestWellType;
        EXPECT_EQ(f.WellTypeEnabled, c.WellTypeEnabled) << c.TestWellType;
        // Hidden for all four test types, even where the value behind it is 100: the row follows
        // the well type, not the value.
        EXPECT_FALSE(f.KvKhShown);
        // The interference and pulse tests ask for the observation distance.
        EXPECT_EQ(f.DistanceShown, !c.WellTypeEnabled) << c.TestWellType;
        EXPECT_DOUBLE_EQ(f.Distance, 0) << c.TestWellType;
    }
}

TEST(WellInfoForm, WellTypeAndFluidPickRules) {
    TWellDoc doc;
    TWellInfoForm f = doc.Form();
    for (int type = 0; type < 5; ++type) {
        SelectWellType(f, type, doc.Base());
        EXPECT_EQ(f.KvKhShown, type == 3) << type;
        EXPECT_EQ(f.AngleShown, type == 3) << type;
    }
    // fluid kind -> method; the texts are emptied only in the form.
    const std::vector<std::pair<int, int>> methods = {
        {0, 1}, {1, 1}, {3, 1}, {4, 1}, {5, 1}, {2, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {-1, -1}};
    // One form goes through all the picks, so each must set the method afresh: going from kind 5
    // to kind 2 changes it from 1 to 0, and kind -1 (no fluid) gives -1.
    for (const auto& [kind, method] : methods) {
        PickFluid(f, kind);
        EXPECT_EQ(f.Method, method) << kind;
        EXPECT_TRUE(f.RelPermJson.empty() && f.StressJson.empty() && f.AdsorptionJson.empty());
        // A pick only notes on the form that the gas flags are to be reset. The flags in the
        // document change when the form is confirmed.
        EXPECT_TRUE(f.ResetGasFlags);
    }
    // Kinds 2 and 4 have opposite methods, 0 and 1, and their buttons are opposite too: adsorption
    // for the first, relative permeability for the second.
    PickFluid(f, 2);
    EXPECT_TRUE(f.Buttons.Adsorption);
    EXPECT_FALSE(f.Buttons.RelPerm);
    PickFluid(f, 4);
    EXPECT_FALSE(f.Buttons.Adsorption);
    EXPECT_TRUE(f.Buttons.RelPerm);
    // After all those picks the document still has its own text, since PickFluid is given the form
    // and not the document.
    EXPECT_EQ(doc.Base().MultiphaseSettings.TXSQXJson, R"({"OilWater":{}})");

    CheckRadiusDefault(f);
    CheckAreaDefault(f);
    EXPECT_DOUBLE_EQ(f.Radius, 0.1);
    EXPECT_DOUBLE_EQ(f.Area, 70000);
}

TEST(WellInfoForm, ConfirmWritesTheEffectiveRadiusOfADeviatedWell) {
    struct TCase {
        int WellType;
        double Radius, KvKh, Angle, Effective, KvKhStored;
    };
    // The first expected radius equals 0.1 × (1 + √0.1) / (2 × √0.1) = 0.1316228 / 0.632456 =
    // 0.208114. In the second, Kv/Kh is 1, so the 37 degrees leave the radius at 0.1. In the third
    // the well is not deviated: its Kv/Kh and angle are ignored and 0.1234567 is merely rounded. A
    // KvKhStored of -1 means "1.22" must keep its earlier value.
    const TCase cases[] = {
        {3, 0.1, 0.1, 90, 0.208114, 0.1},
        {3, 0.1, 1, 37, 0.1, 1},
        {0, 0.1234567, 0.1, 90, 0.123457, -1},
    };
    for (const TCase& c : cases) {
        TWellDoc doc;
        const double kvkhBefore = doc.Value("1.22");
        TWellInfoForm f = doc.Form();
        SelectWellType(f, c.WellType, doc.Base());
        f.Radius = c.Radius;
        f.KvKh = c.KvKh;
        f.Angle = c.Angle;
        f.ShapeValue = 0.3;
        TRecordingHost host;
        ASSERT_EQ(ConfirmWellInfo(f, doc.Session, host, Caption), TWellInfoOutcome::Committed);
        EXPECT_TRUE(host.Refusals.empty());
        // Position 0 holds the effective radius after rounding, while position 149 keeps the
        // radius exactly as typed. Without the second, the typed value of a deviated well could
        // not be shown again.
        EXPECT_DOUBLE_EQ(doc.At(0), c.Effective) << c.WellType;
        EXPECT_DOUBLE_EQ(doc.At(149), c.Radius) << c.WellType;
        EXPECT_DOUBLE_EQ(doc.Value("1.22"), c.KvKhStored < 0 ? kvkhBefore : c.KvKhStored);
        EXPECT_DOUBLE_EQ(doc.Value("2.12"), 0.3);
        // The analysis gets the unrounded radius. In the first case that is about 0.20811388,
        // which differs from the stored 0.208114 by about 1e-7, so the tolerance of 1e-12 would
        // catch the rounded value being used.
        EXPECT_NEAR(doc.Session.AnalysisParams.rw(),
                    c.WellType == 3 ? EffectiveWellRadius(c.Radius, c.KvKh, c.Angle) : c.Radius,
                    1e-12);
        EXPECT_EQ(doc.Base().WellBaseInfo.WellType, c.WellType);
        EXPECT_EQ(doc.Document().AnalysisData.CurrentData.Count, 3);
        EXPECT_TRUE(doc.Session.IsModified());
        EXPECT_EQ(host.Asked, std::vector<std::string>{"refresh"});
    }
}

TEST(WellInfoForm, CancelAfterAFluidPickLeavesTheDocumentUnchanged) {
    TWellDoc doc;
    const TWellSnapshot before = doc.Snapshot();
    TWellInfoForm f = doc.Form();
    PickFluid(f, 2);
    SelectWellType(f, 3, doc.Base());
    f.WellName = "changed";
    // The form is closed with "取消": nothing runs, nothing was written.
    EXPECT_EQ(doc.Snapshot(), before);

    // "确定" with the fluid question answered Yes opens the properties form;
    // cancelled there, the document is still as it was (its gas flags too).
    TRecordingHost host;
    // PropertiesAnswer stays empty, so answering Yes leads into a properties form that is then
    // cancelled, and the confirmation has to stop there.
    host.FluidAnswer = true;
    EXPECT_EQ(ConfirmWellInfo(f, doc.Session, host, Caption), TWellInfoOutcome::Stopped);
    EXPECT_EQ(host.Asked, (std::vector<std::string>{"message480", "properties 2"}));
    EXPECT_EQ(doc.Snapshot(), before);

    // Answered No, "确定" goes on and writes the pick.
    host.FluidAnswer = false;
    host.Asked.clear();
    // Well type 3 was chosen above, and for it a Kv/Kh or an angle of 0 is refused. Both need
    // valid values before this confirmation can commit.
    f.KvKh = 0.5;
    f.Angle = 30;
    ASSERT_EQ(ConfirmWellInfo(f, doc.Session, host, Caption), TWellInfoOutcome::Committed);
    // Only the first entry is compared, because a commit also logs the chart refresh.
    EXPECT_EQ(host.Asked.front(), "message480");
    EXPECT_EQ(doc.Base().WellBaseInfo.LiquidType, 2);
    EXPECT_EQ(doc.Base().TestInfos.LiquidAMethod, 0);
    EXPECT_EQ(doc.Base().WellBaseInfo.WellName, "changed");
    EXPECT_EQ(doc.Base().MultiphaseSettings.TXSQXJson, "");
    EXPECT_EQ(doc.Base().MultiphaseSettings.TYLMGJson, "");
    // The reset touches the gas entries and not the whole array: flag 20 still has the 1 it was
    // given when the document was set up.
    EXPECT_EQ(doc.Base().PVTCalcFlags[CalcFlag::GasKind], 0);
    EXPECT_EQ(doc.Base().PVTCalcFlags[CalcFlag::GasList], 0);
    EXPECT_EQ(doc.Base().PVTCalcFlags[20], 1);
}

TEST(WellInfoForm, RefusalsWriteNothing) {
    using W = TWellInfoField;
    // In each row the refusal has either a message key or a ready text. Blank and zero entries
    // that have their own message use the key; values outside the range use a text with the limits
    // and the field's caption. The last part is the field that gets the focus.
    struct TCase {
        const char* What;
        int TestWellType, WellType;
        std::function<void(TWellInfoForm&)> Change;
        TWellInfoRefusal Refusal;
    };
    const TCase cases[] = {
        {"blank name",
         0,
         0,
         [](TWellInfoForm& f) { f.WellName = "  "; },
         {"message96", "", W::Name}},
        {"radius 0", 0, 0, [](TWellInfoForm& f) { f.Radius = 0; }, {"message97", "", W::Radius}},
        {"radius above",
         0,
         0,
         [](TWellInfoForm& f) { f.Radius = 11; },
         {"", "0.01 < field1 < 10", W::Radius}},
        // A valid radius before it is not written either.
        {"area below",
         0,
         0,
         [](TWellInfoForm& f) {
             f.Radius = 0.2;
             f.Area = -1;
         },
         {"", "0 < field2 < 10000000000", W::Area}},
        {"area of a probe test",
         2,
         0,
         [](TWellInfoForm& f) { f.Area = -5; },
         {"", "0 < field2 < 10000000000", W::Area}},
        {"CA above",
         0,
         0,
         [](TWellInfoForm& f) { f.ShapeFactor = 101; },
         {"", "0 < field3 < 100", W::ShapeFactor}},
        {"Kv/Kh 0",
         0,
         3,
         [](TWellInfoForm& f) {
             // The angle is valid here, so Kv/Kh is the one value left to refuse. The angle rows
             // below do the same with a valid Kv/Kh.
             f.KvKh = 0;
             f.Angle = 10;
         },
         {"message484", "", W::KvKh}},
        {"angle 0",
         0,
         3,
         [](TWellInfoForm& f) {
             f.KvKh = 0.5;
             f.Angle = 0;
         },
         {"message100", "", W::Angle}},
        {"angle above",
         0,
         3,
         [](TWellInfoForm& f) {
             f.KvKh = 0.5;
             f.Angle = 91;
         },
         {"", "0 < field5 < 90", W::Angle}},
        {"Kv/Kh 0 of a probe test",
         3,
         3,
         [](TWellInfoForm& f) {
             // A valid distance keeps the distance check out of the way. The same zero Kv/Kh gives
             // "message98" here but "message484" under test type 0.
             f.Distance = 200;
             f.KvKh = 0;
         },
         {"message98", "", W::KvKh}},
        // Every analysis of an interference or pulse test needs the distance.
        {"distance 0 of an interference test",
         2,
         0,
         [](TWellInfoForm& f) { f.Distance = 0; },
         {"message5040", "", W::Distance}},
        {"distance above",
         3,
         0,
         [](TWellInfoForm& f) { f.Distance = 2e5; },
         {"", "0 < field6 < 100000", W::Distance}},
    };
    for (const TCase& c : cases) {
        TWellDoc doc(TDemoState::PeriodSelected, c.TestWellType);
        TWellInfoForm f = doc.Form();
        SelectWellType(f, c.WellType, doc.Base());
        // Set before the row's own change, so that a missing area is not what gets refused, and so
        // that the two rows testing the area can still overwrite it.
        f.Area = 70000;
        c.Change(f);
        // Taken after the form has been loaded and edited, right before the confirmation, so the
        // comparison below covers the confirmation alone.
        const TWellSnapshot before = doc.Snapshot();
        TRecordingHost host;
        EXPECT_EQ(ConfirmWellInfo(f, doc.Session, host, Caption), TWellInfoOutcome::Stopped)
            << c.What;
        // Exactly one refusal is expected, with key, text and focus all matching: checking stops
        // at the first bad field instead of collecting several.
        EXPECT_EQ(host.Refusals, std::vector<TWellInfoRefusal>{c.Refusal}) << c.What;
        EXPECT_EQ(doc.Snapshot(), before) << c.What;
    }

    // A probe test does not check the angle.
    TWellDoc probe(TDemoState::PeriodSelected, 3);
    TWellInfoForm f = probe.Form();
    SelectWellType(f, 3, probe.Base());
    f.Area = 70000;
    f.KvKh = 0.4;
    f.Angle = 0;
    f.Distance = 150;
    TRecordingHost host;
    EXPECT_EQ(ConfirmWellInfo(f, probe.Session, host, Caption), TWellInfoOutcome::Committed);
    // The distance stays in "1.22"; the deviated well's Kv/Kh goes to "1.9".
    EXPECT_DOUBLE_EQ(probe.Value("1.22"), 150);
    // Where Kv/Kh is kept depends on the test type. For test type 0 a deviated well stores it in
    // "1.22"; here "1.22" is taken by the distance. Code reading "1.22" has to know the test type
    // first.
    EXPECT_DOUBLE_EQ(probe.Value("1.9"), 0.4);
    EXPECT_DOUBLE_EQ(probe.Form().Distance, 150);
    EXPECT_DOUBLE_EQ(probe.Form().KvKh, 0.4);
}

// Choosing the test type on the form shows the distance row at once for the
// interference and pulse tests (and takes the stored distance), keeps what was
// typed in the other fields, and hides the row again for the others.
TEST(WellInfoForm, ChoosingAnObservationTestAsksForTheDistance) {
    TWellDoc doc;
    // A value different from the form's usual 0, so that the distance shown later can be
    // recognised as the stored one.
    doc.Base().BaseParams.FindByCode("1.22")->Value = 320;
    TWellInfoForm f = doc.Form();
    ASSERT_FALSE(f.DistanceShown);
    f.Radius = 0.09;
    SelectTestType(f, 2, doc.Base());
    EXPECT_TRUE(f.DistanceShown);
    EXPECT_FALSE(f.AreaEnabled || f.WellTypeEnabled);
    EXPECT_DOUBLE_EQ(f.Distance, 320);
    EXPECT_DOUBLE_EQ(f.Radius, 0.09);
    f.Distance = 0;
    SelectTestType(f, 3, doc.Base());
    // Going from type 2 to 3 the row was already visible, so the stored 320 is not fetched again
    // over the typed 0.
    EXPECT_DOUBLE_EQ(f.Distance, 0) << "a distance typed on the form stays";
    SelectTestType(f, 0, doc.Base());
    EXPECT_FALSE(f.DistanceShown);
    EXPECT_TRUE(f.AreaEnabled && f.WellTypeEnabled);
}

TEST(WellInfoForm, CurrentModelIsDroppedOnlyWhenTheUserAgrees) {
    for (const bool agree : {false, true}) {
        TWellDoc doc;
        doc.Session.CurrentModel = std::make_unique<TStubModel>();
        doc.Session.CurrentState.CurrenModelId = "AAAAAAAAAA";
        const TWellSnapshot before = doc.Snapshot();
        TWellInfoForm f = doc.Form();
        // The same values again: no question.
        TRecordingHost same;
        // An unchanged form still commits and refreshes, but the model survives without a
        // question. This also checks that confirming alone does not count as a change.
        ASSERT_EQ(ConfirmWellInfo(f, doc.Session, same, Caption), TWellInfoOutcome::Committed);
        EXPECT_EQ(same.Asked, std::vector<std::string>{"refresh"});
        ASSERT_TRUE(doc.Session.CurrentModel);

        // Switching the multi-well setting is by itself enough to make the current model invalid
        // and bring up the question.
        f.MultiWell = !f.MultiWell;
        TRecordingHost host;
        host.DropAnswer = agree;
        const TWellInfoOutcome out = ConfirmWellInfo(f, doc.Session, host, Caption);
        EXPECT_EQ(host.Asked.front(), "message95");
        if (agree) {
            EXPECT_EQ(out, TWellInfoOutcome::Committed);
            EXPECT_FALSE(doc.Session.CurrentModel);
            EXPECT_EQ(doc.Session.CurrentState.CurrenModelId, "");
        } else {
            EXPECT_EQ(out, TWellInfoOutcome::Stopped);
            // Refusing to drop the model also puts the form's setting back to the document's, so a
            // further confirmation would not ask about the same change again.
            EXPECT_EQ(f.MultiWell, before.MultiWell);
            EXPECT_TRUE(doc.Session.CurrentModel);
        }
    }
    // A changed fluid kind asks too: a model of another fluid is no longer valid.
    TWellDoc doc;
    doc.Session.CurrentModel = std::make_unique<TStubModel>();
    TWellInfoForm f = doc.Form();
    PickFluid(f, 1);
    // Marks the picked fluid as already confirmed. Otherwise the fluid properties question would
    // come as well, and this test is about the model question alone.
    f.ConfirmedFluid = 1;
    TRecordingHost host;
    host.DropAnswer = false;
    const TWellSnapshot before = doc.Snapshot();
    EXPECT_EQ(ConfirmWellInfo(f, doc.Session, host, Caption), TWellInfoOutcome::Stopped);
    EXPECT_EQ(host.Asked, std::vector<std::string>{"message95"});
    // As with the multi-well setting, a No returns the form to the document's fluid, kind 0.
    EXPECT_EQ(f.FluidKind, 0);
    EXPECT_EQ(doc.Snapshot(), before);
}

TEST(WellInfoForm, MissingPropertiesOpenThePropertyFormFirst) {
    // A new document has no thickness, porosity or compressibility.
    TWellDoc doc(TDemoState::New);
    TWellInfoForm f = doc.Form();
    f.WellName = "W1";
    // With the picked and the confirmed kind equal there is no fluid question, so the properties
    // form opens because of the missing values and not because of a pick. The host cancels it,
    // which stops the confirmation.
    f.FluidKind = f.ConfirmedFluid = 0;
    const TWellSnapshot before = doc.Snapshot();
    TRecordingHost host;
    EXPECT_EQ(ConfirmWellInfo(f, doc.Session, host, Caption), TWellInfoOutcome::Stopped);
    EXPECT_EQ(host.Asked, std::vector<std::string>{"properties 0"});
    EXPECT_EQ(doc.Snapshot(), before);
}

TEST(WellInfoForm, DefaultValueFile) {
    TTempDir folder;
    TDefaultValues defaults(folder / "user.ini", folder / "installed.ini", "chinese");
    // No area is written, so that reading a missing key is covered too: it gives 0. The "1.22"
    // value is meant for the distance and is taken up only by test type 2.
    defaults.WriteFloats(DefaultValueSection, {{"1.1", 0.12}, {"1.9", 0.3}, {"1.22", 0.7}});
    for (const int testWellType : {0, 2}) {
        TWellInfoForm f;
        f.TestWellType = testWellType;
        // Both flags start as true so that it shows that reading the defaults clears them.
        f.RadiusDefault = f.AreaDefault = true;
        ReadWellInfoDefaults(f, defaults);
        EXPECT_DOUBLE_EQ(f.Radius, 0.12);
        EXPECT_DOUBLE_EQ(f.Area, 0); // a missing key
        EXPECT_DOUBLE_EQ(f.KvKh, 0.3);
        EXPECT_DOUBLE_EQ(f.Distance, testWellType == 2 ? 0.7 : 0);
        EXPECT_FALSE(f.RadiusDefault || f.AreaDefault);
        const auto written = WellInfoDefaultsToWrite(f);
        // The distance is written back only for the test type that uses it, as a sixth and last
        // entry. For test type 0 the list ends with "1.6", and the file's "1.22" is not
        // overwritten with a 0.
        EXPECT_EQ(written.size(), testWellType == 2 ? 6u : 5u);
        EXPECT_EQ(written.back().first, testWellType == 2 ? "1.22" : "1.6");
        EXPECT_DOUBLE_EQ(written.back().second, testWellType == 2 ? 0.7 : 0);
    }
}

TEST(WellInfoForm, TheChosenTestTypeIsStoredForTheModelSelection) {
    // Slug (1) and interference (2) tests take the model selection's test letter
    // from the stored type; the form shows the stored one and stores the choice.
    for (const int chosen : {1, 2, 0}) {
        // The stored type always differs from the chosen one (1 when 0 is chosen, otherwise 0), so
        // a commit that forgot to store the choice would fail.
        TWellDoc doc(TDemoState::PeriodSelected, chosen == 0 ? 1 : 0);
        TWellInfoForm f = doc.Form();
        EXPECT_EQ(f.TestWellType, chosen == 0 ? 1 : 0);
        SelectTestType(f, chosen, doc.Base());
        // Needed for type 2, where a distance of 0 is refused. The other two types commit with it
        // as well.
        f.Distance = 120;
        TRecordingHost host;
        ASSERT_EQ(ConfirmWellInfo(f, doc.Session, host, Caption), TWellInfoOutcome::Committed)
            << chosen;
        EXPECT_EQ(doc.Base().TestInfos.TestWellType, chosen);
        EXPECT_EQ(doc.Form().TestWellType, chosen);
    }
}

TEST(WellInfoForm, WellTypeListsInBothLanguages) {
    for (const char* language : {"chinese", "english"}) {
        const TWellTypeLists lists = ReadWellTypeLists(Folders().ProgramFolder, language);
        // The deviated type is used as an index into this list, so the list must be longer than
        // that number, not just as long.
        EXPECT_GT(lists.WellTypes.size(), static_cast<std::size_t>(DeviatedWellType)) << language;
        EXPECT_EQ(lists.FluidKinds.size(), static_cast<std::size_t>(FluidKindCount)) << language;
        EXPECT_EQ(lists.Methods.size(), 2u) << language;
        EXPECT_GE(lists.TestWellTypes.size(), 4u) << language;
    }
    // Kind 0 must be the first entry, since the fluid kind is the position in the list. The
    // Chinese text also checks that the file's characters are read correctly.
    EXPECT_EQ(ReadWellTypeLists(Folders().ProgramFolder, "chinese").FluidKinds[0], "油单相");
    // A language that is no plain folder name reads nothing.
    EXPECT_TRUE(ReadWellTypeLists(Folders().ProgramFolder, "../chinese").FluidKinds.empty());
}

} // namespace
} // namespace tavix
