// Chart-type ids, plot names, line-style codes, the semi-log conversion, the
// result rows of a parameter, the coordinate folder and the equal-decade axes.

#include "DocumentTestSupport.h"

#include "tavix/document/AnalysisDataManager.h"
#include "tavix/document/BaseDataManager.h"
#include "tavix/document/DocumentState.h"
#include "tavix/document/TinydbTavixFile.h"

#include <cmath>
#include <gtest/gtest.h>

namespace tavix::test {
namespace {

TEST(DocumentStateCharts, IdsNamesAndLineStyles) {
    EXPECT_EQ(GetChartTypeId("TCSQTChart"), 1);
    EXPECT_EQ(GetChartTypeId("tbdstchart"), 8);
    EXPECT_EQ(GetChartTypeId("TWYCSDSTChart"), 91);
    EXPECT_EQ(GetChartTypeId("TYYCSDSTChart"), 92);
    EXPECT_EQ(GetChartTypeId("TBDSTChart_new"), 0);
    EXPECT_EQ(GetChartClassByPlotName("sdst"), "TYYCSDSTChart");
    EXPECT_EQ(GetChartClassByPlotName("SXXLT"), "TSXXLChart");
    EXPECT_EQ(GetChartClassByPlotName("CSQT"), "");
    EXPECT_EQ(SeriesDotCode(TSeriesStyleKind::Points, 4, 4, 0), 404);
    EXPECT_EQ(SeriesDotCode(TSeriesStyleKind::Points, 12, 3, 0), 1203);
    EXPECT_EQ(SeriesDotCode(TSeriesStyleKind::Line, 4, 4, 2), 2);
    EXPECT_EQ(SeriesDotCode(TSeriesStyleKind::Other, 4, 4, 2), 1);
}

TEST(DocumentStateResults, MissingRowLeavesTheParameter) {
    TDocumentEnv env;
    testing_fake::FakeTavixFile file;
    TFileInformationRecord info;
    info.FileName = (env.Temp / "r.tavix").string();
    file.CreateDocument(info);
    TParam p("17.3");
    p.Value = 0.5;
    EXPECT_FALSE(LoadResultParam(file, "17.3", 91, 0, 3, p, ""));
    EXPECT_EQ(p.Value, 0.5);
    p.Value = 1.25e-9;
    p.Selected = true;
    SaveResultParam(file, p, 8, 1, 2);
    TParam q("17.3");
    EXPECT_FALSE(LoadResultParam(file, "17.3", 8, 1, 3, q, ""));
    ASSERT_TRUE(LoadResultParam(file, "17.3", 8, 1, 2, q, ""));
    EXPECT_EQ(q.Value, 1.25e-9);
    EXPECT_TRUE(q.Selected);
}

// A result saved while the field units are shown keeps the internal number with
// the internal unit's label; a row of an earlier version, a field label beside
// the metric number, opens with the number read as metric, labelled in the unit
// system shown. The base parameters are written the same way.
TEST(DocumentStateResults, SavedNumbersAndLabelsAreTheInternalOnes) {
    TDocumentEnv env;
    TTinydbTavixFile file;
    TFileInformationRecord info;
    info.FileName = (env.Temp / "units.tavix").string();
    file.CreateDocument(info);
    TParam k("17.3");
    k.SetUnitSystem("FieldUnit");
    ASSERT_EQ(k.UnitLabel, "mD");
    k.Value = 0.04997;
    k.Selected = true;
    SaveResultParam(file, k, 92, 1, 1);
    TResultParamRecord stored;
    ASSERT_TRUE(file.ReadResultParam("17.3", 92, 1, 1, stored));
    EXPECT_EQ(stored.ParamUnit, "µm²");
    EXPECT_DOUBLE_EQ(stored.ParamResult, 0.04997);

    // The row an earlier version wrote: 19.77 (m) labelled "ft".
    file.WriteResultParam(true, "2.1", "h", "h", "19.77", "ft", 92, 1, 1);
    for (const char* system : {"FieldUnit", "StandUnit", ""}) {
        TParam h("2.1");
        ASSERT_TRUE(LoadResultParam(file, "2.1", 92, 1, 1, h, system));
        EXPECT_DOUBLE_EQ(h.Value, 19.77) << system;
        EXPECT_EQ(h.UnitLabel, std::string(system) == "FieldUnit" ? "ft" : "m") << system;
    }

    TParamItems base;
    TParam& p = base.Add("2.8");
    p.SetUnitSystem("FieldUnit");
    p.Value = 25;
    TBaseDataManager::WriteParams(base, file);
    TParamRecord written;
    ASSERT_TRUE(file.ReadBaseParam(0, written));
    EXPECT_EQ(written.ParamUnit, "MPa");
    EXPECT_EQ(written.Value, 25);
}

// The results derived from an accepted match: the flow capacity k h and the radius
// of investigation (checked against the textbook's field-unit form, r = 0.029
// sqrt(k t / (phi mu ct)) ft with k in mD, t in h, mu in cP, ct in 1/psi; its
// constant has two digits, so 0.2 % apart is the same formula), kept when the
// document is saved; a well datum of 0 stores no value, never a 0.
TEST(DocumentStateResults, DerivedMatchResultsAreStoredAndKeptBySaving) {
    TDocumentEnv env;
    TTinydbTavixFile file;
    TFileInformationRecord info;
    info.FileName = (env.Temp / "r.tavix").string();
    file.CreateDocument(info);
    auto model = NewModel<TDocumentTestModel>(); // k 0.05 um2 = 50 mD
    TWellDataRecord well{};
    well.h() = 10;
    well.phi() = 0.2;
    well.mu() = 1.5;
    well.Ct() = 2e-3;
    SaveMatchDerivedResults(file, *model, well, 24, "english");
    SaveModelParamResults(file, model.get());

    TResultParamRecord kh, ri;
    ASSERT_TRUE(file.ReadResultParam(FlowCapacityCode, 91, 0, 3, kh));
    ASSERT_TRUE(file.ReadResultParam(RadiusOfInvestigationCode, 91, 0, 3, ri));
    EXPECT_DOUBLE_EQ(kh.ParamResult, 0.5); // um2 m
    EXPECT_EQ(kh.Symbol, "kh");
    EXPECT_EQ(ri.Symbol, "ri");
    const double psiPerMPa = 145.0377;
    const double feet = 0.029 * std::sqrt(50 * 24 / (0.2 * 1.5 * (2e-3 / psiPerMPa)));
    EXPECT_NEAR(ri.ParamResult, feet * 0.3048, feet * 0.3048 * 2e-3);

    // In a circle of 100 m the radius stops at the boundary (the formula gives
    // about 150 m here); a circle beyond the formula's radius leaves it.
    model->Params.Add("10.1").Value = 100;
    SaveMatchDerivedResults(file, *model, well, 24, "english");
    ASSERT_TRUE(file.ReadResultParam(RadiusOfInvestigationCode, 91, 0, 3, ri));
    EXPECT_DOUBLE_EQ(ri.ParamResult, 100);
    model->Params[model->Params.Count() - 1].Value = 1e5;
    SaveMatchDerivedResults(file, *model, well, 24, "english");
    ASSERT_TRUE(file.ReadResultParam(RadiusOfInvestigationCode, 91, 0, 3, ri));
    EXPECT_NEAR(ri.ParamResult, feet * 0.3048, feet * 0.3048 * 2e-3);

    well.h() = 0;
    well.Ct() = 0;
    SaveMatchDerivedResults(file, *model, well, 24, "english");
    ASSERT_TRUE(file.ReadResultParam(FlowCapacityCode, 91, 0, 3, kh));
    ASSERT_TRUE(file.ReadResultParam(RadiusOfInvestigationCode, 91, 0, 3, ri));
    EXPECT_TRUE(std::isnan(kh.ParamResult));
    EXPECT_TRUE(std::isnan(ri.ParamResult));
}

// A match at an observation point (the interference model's fit list holds rD)
// also gives the storativity phi Ct h at the observation well's distance: the
// model's time tD/rD^2 = 3.6 k t/(phi mu Ct (rD rw)^2) with the well data's
// phi Ct is the line source's 3.6 k t/((phi Ct)' mu r^2) at the true distance r,
// so (phi Ct)' = phi Ct (rD rw / r)^2. Without r no value; a model without rD
// has no such row, and a later match on one drops the row of an earlier one.
TEST(DocumentStateResults, AMatchAtAnObservationPointGivesTheStorativity) {
    TDocumentEnv env;
    TTinydbTavixFile file;
    TFileInformationRecord info;
    info.FileName = (env.Temp / "s.tavix").string();
    file.CreateDocument(info);
    auto model = NewModel<TDocumentTestModel>();
    model->Params.Add("9.3", "9.3@rD").Value = 1600;
    TWellDataRecord well{};
    well.h() = 10;
    well.phi() = 0.15;
    well.mu() = 1;
    well.Ct() = 3e-4;
    well.rw() = 0.1;
    // phi Ct h 4.5e-4 m/MPa at rD rw = 160 m, seen at 150 m: 4.5e-4 (160/150)^2.
    SaveMatchDerivedResults(file, *model, well, 24, "english", 150);
    SaveModelParamResults(file, model.get());
    TResultParamRecord s;
    ASSERT_TRUE(file.ReadResultParam(StorativityCode, 91, 0, 3, s));
    EXPECT_NEAR(s.ParamResult, 4.5e-4 * (160.0 / 150) * (160.0 / 150), 1e-15);
    EXPECT_EQ(s.Symbol, "φCth");
    SaveMatchDerivedResults(file, *model, well, 24, "english", 0);
    ASSERT_TRUE(file.ReadResultParam(StorativityCode, 91, 0, 3, s));
    EXPECT_TRUE(std::isnan(s.ParamResult));

    auto plain = NewModel<TDocumentTestModel>();
    file.DeleteResultParamsOfMethod(3);
    SaveMatchDerivedResults(file, *plain, well, 24, "english", 150);
    s = {};
    EXPECT_FALSE(file.ReadResultParam(StorativityCode, 91, 0, 3, s) && s.Id == StorativityCode);
    SaveMatchDerivedResults(file, *model, well, 24, "english", 150);
    SaveModelParamResults(file, plain.get());
    s = {};
    EXPECT_FALSE(file.ReadResultParam(StorativityCode, 91, 0, 3, s) && s.Id == StorativityCode);
}

TEST(DocumentStateConvert, SemilogValueByTestKind) {
    TWellDataRecord w{};
    w[wdH] = 10;
    w[wdMu] = 2;
    w[wdB] = 1.2;
    w[WellDataRateChange] = -50;
    // h mu / |0.002121 x B / dq| = 20 / (0.002121 * 0.5 * 1.2 / 50)
    const double expected = 20.0 / (0.002121 * 0.5 * 1.2 / 50.0);
    for (int kind = 1; kind <= 4; ++kind)
        EXPECT_DOUBLE_EQ(ConvertByTestKind(kind, 0.5, w), expected) << kind;
    EXPECT_TRUE(std::isnan(ConvertByTestKind(0, 0.5, w)));
    EXPECT_TRUE(std::isnan(ConvertByTestKind(5, 0.5, w)));
    EXPECT_TRUE(std::isnan(ConvertByTestKind(1, 0, w)));
    w[WellDataRateChange] = 0;
    EXPECT_TRUE(std::isnan(ConvertByTestKind(1, 0.5, w)));
}

TEST(DocumentStateAxes, EqualDecades) {
    // x 1..100 and y 10..20 on a square plot: bottom 10^-0.5..10^2.5, left three
    // decades centred on the y data.
    TAxisRange bottom, left;
    ASSERT_TRUE(ComputeEqualDecadeAxes(1, 100, 10, 20, 300, 300, bottom, left));
    EXPECT_DOUBLE_EQ(bottom.Minimum, std::pow(10.0, -0.5));
    EXPECT_DOUBLE_EQ(bottom.Maximum, std::pow(10.0, 2.5));
    const double centre = 0.5 * (1 + std::log10(20.0));
    EXPECT_NEAR(std::log10(left.Minimum), centre - 1.5, 1e-12);
    EXPECT_NEAR(std::log10(left.Maximum), centre + 1.5, 1e-12);

    // y spans more decades than the square allows: y gets the margins, x widens.
    ASSERT_TRUE(ComputeEqualDecadeAxes(1, 10, 1e-2, 1e4, 300, 300, bottom, left));
    EXPECT_NEAR(std::log10(left.Minimum), -2.5, 1e-12);
    EXPECT_NEAR(std::log10(left.Maximum), 4.5, 1e-12);
    EXPECT_NEAR(std::log10(bottom.Maximum) - std::log10(bottom.Minimum), 7, 1e-12);

    // No positive data or no length: nothing changes.
    TAxisRange keep{1, 2};
    EXPECT_FALSE(ComputeEqualDecadeAxes(-999, -999, 1, 10, 300, 300, keep, keep));
    EXPECT_FALSE(ComputeEqualDecadeAxes(1, 10, 1, 10, 0, 300, keep, keep));
    EXPECT_EQ(keep.Minimum, 1);

    double lo = 0, hi = 0;
    GetPositiveExtents({{0, -1, 5, 2}, {1e-200, 7}}, true, lo, hi);
    EXPECT_EQ(lo, 2);
    EXPECT_EQ(hi, 7);
    GetPositiveExtents({{0, -1}}, false, lo, hi);
    EXPECT_EQ(lo, -999);
    EXPECT_EQ(hi, -999);
}

TEST(DocumentStateFolders, CoordinateFolderFollowsTheAnalysisMethod) {
    TDocumentEnv env;
    TDataManager d(std::make_unique<testing_fake::FakeTavixFile>());
    d.BaseData.TestInfos.LiquidAMethod = 0;
    EXPECT_EQ(GetCoordinateFolderName(&d), "GasCoordinate");
    d.BaseData.TestInfos.LiquidAMethod = 1;
    EXPECT_EQ(GetCoordinateFolderName(&d), "Coordinate");
    EXPECT_EQ(GetCoordinateFolderName(nullptr), "Coordinate");
    // A code not listed for the pseudo-pressure conversion comes back unchanged.
    d.BaseData.TestInfos.LiquidAMethod = 0;
    d.BaseData.PseudoPressureTable = {2, {10, 20}, {100, 300}};
    EXPECT_EQ(FromPseudoPressureValue(&d.BaseData, "99.99", 200), 200);
    EXPECT_EQ(FromPseudoPressureValue(nullptr, "7.6", 200), 200);
}

// A picture whose bytes are no picture is left out with a message naming its chart.
TEST(DocumentStatePictures, PicturesThatAreNoPictureAreSkippedByName) {
    TDocumentEnv env;
    SetCurrentLanguageName("english");
    TTinydbTavixFile file;
    TFileInformationRecord info;
    info.FileName = (env.Temp / "p.tavix").string();
    file.CreateDocument(info);
    std::vector<uint8_t> emf(100, 0);
    emf[0] = 1;
    emf[40] = ' ';
    emf[41] = 'E';
    emf[42] = 'M';
    emf[43] = 'F';
    const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1};
    file.WriteChartPicture(png, 92, 1, 0, "TYYCSDSTChart", "log-log", "png");
    file.WriteChartPicture(emf, 8, 1, 0, "TBDSTChart", "semi-log", "");
    file.WriteChartPicture({'G', 'I', 'F', '8'}, 2, 1, 0, "TXXTChart", "Cartesian", "png");
    const TChartPictureList shown = ReadShowableChartPictures(file);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].ChartTitle, "log-log");
    EXPECT_EQ(shown[1].ChartTitle, "semi-log");
    ASSERT_EQ(env.Notifier.Texts().size(), 1u);
    EXPECT_EQ(env.Notifier.Texts()[0],
              "A stored chart picture is neither PNG nor EMF and was skipped: Cartesian "
              "(TXXTChart)");
    SetCurrentLanguageName("");
}

// The direction of a period's pressure: up to ten samples compare the first and
// the last; more vote in ten steps.
TEST(DocumentStatePeriods, PressureFallsByTheVoteOfTenSteps) {
    TFlowHistoryRecord periods;
    periods.Time = {0, 0, 10, 20};
    auto pressures = [](std::vector<double> values) {
        TTestDataRecord r;
        r.Time = {0};
        r.Value = {0};
        for (size_t i = 0; i < values.size(); ++i) {
            r.Time.push_back(10 + static_cast<double>(i));
            r.Value.push_back(values[i]);
        }
        r.Count = static_cast<int>(values.size());
        return r;
    };
    struct TCase {
        std::vector<double> Values;
        bool Falling;
    };
    const TCase cases[] = {
        {{5, 4}, true},
        {{4, 5}, false},
        {{5, 6, 7, 8, 9, 10, 11, 12, 13, 4}, true}, // ten samples: first against last
        // 11 samples: steps of one sample from the second on, nine of them; five
        // falling steps make a fall, three do not (whatever the ends say).
        {{10, 9, 8, 7, 6, 5, 6, 7, 8, 9, 4}, true},
        {{10, 9, 8, 7, 8, 9, 10, 11, 12, 13, 0}, false},
        {{}, false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(IsPressureFalling(periods, 2, pressures(c.Values)), c.Falling) << c.Values.size();
    EXPECT_FALSE(IsPressureFalling(periods, 3, pressures({5, 4}))) << "no such period";
}

} // namespace
} // namespace tavix::test
