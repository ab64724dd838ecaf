// The mid-depth correction, fluid-level and gas-profile dialogs on a real
// document: what they compute, what they refuse, and that the document is
// written only on OK after a correction.
#include "tavix/ui/pressure/PressureDialogs.h"
#include "GuiTestSupport.h"
#include "TempDir.h"
#include "tavix/core/MessageText.h"
#include "tavix/document/DataManager.h"
#include "tavix/tools/DemoDocument.h"
#include "tavix/ui/charts/QCustomPlot.h"
#include "tavix/ui/common/NumberBox.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/pressure/GradientFrm.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace tavix::test {
namespace {

namespace fs = std::filesystem;

// A new document on a temporary folder.
struct TDocumentFixture {
    TDocumentFixture() {
        TestApplication();
        Session.CurrentState.CurrentLanguageName = "chinese";
        Session.CurrentState.CurrentUnitName = "StandUnit";
        Session.New(Temp / "well.tavix");
    }
    ~TDocumentFixture() { Session.Close(); }
    double Base(const char* code) {
        return Session.DataManager()->BaseData.BaseParams.FindByCode(code)->Value;
    }
    TTempDir Temp;
    TScopedTavixHome Home{Temp / "home"};
    TDocumentSession Session;
};

void Click(QWidget* parent, const char* name) {
    QTest::mouseClick(parent->findChild<QPushButton*>(name), Qt::LeftButton);
}

std::string Cell(QTableWidget* grid, int row) {
    return ToUtf8(grid->item(row, 0)->text());
}

} // namespace

TEST(TDepthPressCalcFrm, CorrectionStateAndBaseParametersOnlyAfterACorrection) {
    TDocumentFixture f;
    const double before = f.Base("8.2");
    TDepthCorrectionInput input;
    input.Times = {0.5, 1, 2};
    input.Pressures = {20.1, 20.3, 20.6};
    input.PressureTitle = "压力";
    input.PressureUnit = "MPa";
    auto dialog = std::make_unique<TDepthPressCalcFrm>(input, &f.Session);
    std::vector<std::string> told;
    dialog->Inform = [&](const std::string& t) { told.push_back(t); };
    // A new dialog starts at 0; "调用默认值" reads the shipped defaults.
    EXPECT_EQ(dialog->Edit("DgEdit")->value(), 0);
    Click(dialog.get(), "GetDefaultBtn");
    EXPECT_EQ(dialog->Edit("DgEdit")->value(), 100);
    EXPECT_EQ(dialog->Edit("DdEdit")->value(), 1200);
    EXPECT_EQ(dialog->Edit("CPGEdit")->value(), 0.00980665);

    dialog->Edit("DgEdit")->setValue(1000);
    EXPECT_EQ(dialog->Edit("D2Edit")->value(), 1000) << "the gauge depth is the second step's";
    dialog->Edit("DmEdit")->setValue(1050);
    dialog->Edit("CPGEdit")->setValue(0.0085);
    Click(dialog.get(), "Button2");
    EXPECT_EQ(Cell(dialog->Grid(), 5), "0.425000");
    EXPECT_EQ(Cell(dialog->Grid(), 3), "20.525000");
    // Each result row is titled with what it holds: the gradient first, the
    // range at the gauge and at the correction depth, the correction last.
    const char* titles[] = {"压力梯度",         "仪器深度低端压力", "仪器深度高端压力",
                            "校正深度低端压力", "校正深度高端压力", "压力校正值"};
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(dialog->Grid()->verticalHeaderItem(r)->text().toStdString(), titles[r])
            << "row " << r;
    }
    EXPECT_EQ(f.Base("8.2"), before) << "nothing written before OK";
    Click(dialog.get(), "OkBtn");
    ASSERT_TRUE(dialog->Result());
    EXPECT_DOUBLE_EQ(dialog->Result()->Pressures[0], 20.525);
    EXPECT_EQ(dialog->Result()->ResultKind, 7);
    EXPECT_DOUBLE_EQ(f.Base("8.2"), 0.425);
    EXPECT_DOUBLE_EQ(f.Base("8.9"), 20.525);
    const std::string state = dialog->Result()->StateJson;

    // The state restores the grid; OK without a correction writes nothing.
    f.Session.DataManager()->BaseData.BaseParams.FindByCode("8.2")->Value = 7;
    input.StateJson = state;
    dialog = std::make_unique<TDepthPressCalcFrm>(input, &f.Session);
    dialog->Inform = [&](const std::string& t) { told.push_back(t); };
    EXPECT_EQ(dialog->Edit("DmEdit")->value(), 1050);
    EXPECT_EQ(Cell(dialog->Grid(), 5), "0.425000");
    Click(dialog.get(), "OkBtn");
    EXPECT_EQ(f.Base("8.2"), 7);
    EXPECT_EQ(dialog->Result()->StateJson, state);

    // Two steps; a zero step is named.
    dialog->Edit("P1Edit")->setValue(10);
    dialog->Edit("D1Edit")->setValue(900);
    dialog->Edit("P2Edit")->setValue(10.85);
    dialog->Edit("D2Edit")->setValue(1000);
    Click(dialog.get(), "Button1");
    EXPECT_DOUBLE_EQ(dialog->Edit("GpfEdit")->value(), 0.0085);
    dialog->Edit("P1Edit")->setValue(0);
    told.clear();
    Click(dialog.get(), "Button1");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(GetMessageText("message171", "chinese")), std::string::npos);
}

// The same correction typed in field units (1 ft = 0.3048 m, 1 MPa = 145.0377
// psi, so 1 MPa/m = 44.2075 psi/ft): the boxes and the grid in ft, psi and
// psi/ft, the corrected pressures and the base parameters in MPa as before.
TEST(TDepthPressCalcFrm, CorrectionInFieldUnits) {
    TDocumentFixture f;
    TDepthCorrectionInput input;
    input.Times = {0.5, 1, 2};
    input.Pressures = {20.1, 20.3, 20.6};
    input.PressureTitle = "压力";
    input.PressureUnit = "MPa";
    TDepthPressCalcFrm dialog(input, &f.Session);
    dialog.Inform = [](const std::string& t) { ADD_FAILURE() << t; };
    dialog.ApplyUnitSystem("FieldUnit");
    dialog.Edit("DgEdit")->setValue(1000 / 0.3048);
    EXPECT_NEAR(dialog.Edit("D2Edit")->value(), 1000 / 0.3048, 1e-6);
    dialog.Edit("DmEdit")->setValue(1050 / 0.3048);
    dialog.Edit("CPGEdit")->setValue(0.0085 * 145.0377 * 0.3048);
    Click(&dialog, "Button2");
    EXPECT_NEAR(std::stod(Cell(dialog.Grid(), 5)), 0.425 * 145.0377, 1e-3);
    EXPECT_NEAR(std::stod(Cell(dialog.Grid(), 3)), 20.525 * 145.0377, 1e-2);
    EXPECT_NEAR(std::stod(Cell(dialog.Grid(), 0)), 0.0085 * 44.2075, 1e-5);
    Click(&dialog, "OkBtn");
    ASSERT_TRUE(dialog.Result());
    EXPECT_NEAR(dialog.Result()->Pressures[0], 20.525, 1e-5);
    EXPECT_NEAR(f.Base("8.2"), 0.425, 1e-5);
    // Back in metric units the same state, converted once.
    dialog.ApplyUnitSystem("StandUnit");
    EXPECT_NEAR(dialog.Edit("DmEdit")->value(), 1050, 1e-4); // the file's 3.28084 ft/m
    EXPECT_EQ(Cell(dialog.Grid(), 5), "0.425000");
}

TEST(TDepthPressCalcFrm, MalformedStateGivesANoticeAndTheDefaults) {
    TDocumentFixture f;
    TDepthCorrectionInput input;
    input.Pressures = {20};
    input.StateJson = R"({"Dg":"deep"})";
    TDepthPressCalcFrm dialog(input, &f.Session);
    std::vector<std::string> told;
    dialog.Inform = [&](const std::string& t) { told.push_back(t); };
    QApplication::processEvents();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].rfind(GetMessageText("message4585", "chinese"), 0), 0u);
    EXPECT_EQ(dialog.Edit("DgEdit")->value(), 0) << "an empty tool";
}

TEST(TYmzsFrm, ChecksConvertsAndReportsRowsThatDoNotConverge) {
    TestApplication();
    TFluidLevelInput input{{600, 0, 700}, {2, 2, 2}, {}};
    TYmzsFrm dialog(input);
    std::vector<std::string> told;
    dialog.Inform = [&](const std::string& t) { told.push_back(t); };
    dialog.show();
    EXPECT_FALSE(dialog.Edit("Aa")->isEnabled()) << "aa is typed only with 输入 checked";
    EXPECT_EQ(dialog.Edit("Aa")->value(), 1.00363);

    dialog.Edit("Hp")->setValue(0);
    Click(&dialog, "btn1");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], GetMessageText("message4560", "chinese"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.Result());

    // Shut-in: a pump 120 km down leaves the shallow row without a root.
    dialog.SetMethod(2);
    EXPECT_FALSE(dialog.Edit("V0")->isVisible()) << "method 2 has no foam inputs";
    dialog.Edit("Hp")->setValue(120000);
    dialog.Edit("H")->setValue(120010);
    told.clear();
    TYmzsFrm deep(TFluidLevelInput{{119995, 0, 119990}, {2, 2, 2}, {}});
    deep.Inform = dialog.Inform;
    deep.SetMethod(2);
    deep.Edit("Hp")->setValue(120000);
    deep.Edit("H")->setValue(120010);
    Click(&deep, "btn1");
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0], NotConvergedText({2}, "chinese"));
    EXPECT_EQ(told[1], GetMessageText("message4577", "chinese"));
    ASSERT_TRUE(deep.Result());
    EXPECT_TRUE((*deep.Result())[0] && !(*deep.Result())[1] && (*deep.Result())[2]);

    // Method 4 needs no pump depth.
    TYmzsFrm foam(input);
    foam.Inform = [](const std::string&) {};
    foam.SetMethod(4);
    foam.Edit("Hp")->setValue(0);
    Click(&foam, "btn1");
    ASSERT_TRUE(foam.Result());
    EXPECT_TRUE((*foam.Result())[0]);
}

// The fluid-level conversion typed in field units gives the pressures of the
// metric run: depths in ft (1 ft = 0.3048 m), the foam group's temperature in
// °F, its gas volume in Mscf, the others shown from the same held values.
TEST(TYmzsFrm, FieldUnitsGiveTheMetricPressures) {
    TestApplication();
    const TFluidLevelInput input{{600, 0, 700}, {2, 2, 2}, {}};
    std::vector<std::optional<double>> runs[2];
    for (int field = 0; field < 2; ++field) {
        SCOPED_TRACE(field ? "FieldUnit" : "StandUnit");
        TYmzsFrm dialog(input);
        dialog.Inform = [](const std::string&) {};
        dialog.ApplyUnitSystem(field ? "FieldUnit" : "StandUnit");
        dialog.SetMethod(1);
        const double metre = field ? 1 / 0.3048 : 1;
        dialog.Edit("H")->setValue(1000 * metre);
        dialog.Edit("Hp")->setValue(800 * metre);
        if (field) {
            const double celsius = static_cast<TNumberBox*>(dialog.Edit("T"))->InternalValue();
            EXPECT_NEAR(dialog.Edit("T")->value(), celsius * 1.8 + 32, 1e-9);
        }
        Click(&dialog, "btn1");
        ASSERT_TRUE(dialog.Result());
        runs[field] = *dialog.Result();
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (std::size_t i = 0; i < runs[0].size(); ++i) {
        ASSERT_EQ(runs[0][i].has_value(), runs[1][i].has_value()) << i;
        if (runs[0][i]) {
            // The unit file's 3.28084 ft/m against 1/0.3048: 3e-8 of a depth.
            EXPECT_NEAR(*runs[1][i], *runs[0][i], 1e-6 * std::abs(*runs[0][i]) + 1e-9) << i;
        }
    }
}

TEST(TGasPressureConFrm, RefusesThenDrawsTheColourMaps) {
    TDocumentFixture f;
    TGasPressureConFrm dialog(&f.Session);
    std::vector<std::string> told;
    dialog.Inform = [&](const std::string& t) { told.push_back(t); };
    dialog.show();
    Click(&dialog, "CalCompresBtn");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], GetMessageText("message4579", "chinese")) << "a new document has none";

    // Four gauge samples an hour apart; the gas-rate table ends at the third.
    dialog.SetSeries({{20, 19.5, 19.2, 19},
                      {30, 31, 32, 33},
                      {5e4, 5e4, 6e4},
                      {1, 1, 1, 1},
                      {1, 2, 3, 4},
                      {1, 2, 3, 4},
                      {1, 2, 3},
                      {1, 2, 3, 4}});
    dialog.Edit("TwfEdt")->setValue(90);
    dialog.Edit("HzEdt")->setValue(3000);
    dialog.Edit("H0Edt")->setValue(1000);
    dialog.Edit("dEdt")->setValue(0.062);
    // The property form hands in its gas values by the properties.
    dialog.setProperty("GasGravity", 0.65);
    EXPECT_EQ(dialog.Edit("Gas_GravityEdt")->value(), 0.65);
    dialog.setProperty("DryGas", false);
    EXPECT_TRUE(dialog.findChild<QRadioButton*>("rbWet")->isChecked());
    dialog.setProperty("DryGas", true);
    EXPECT_TRUE(dialog.findChild<QRadioButton*>("rbDry")->isChecked());
    dialog.Edit("pointEdt")->setValue(1.6);
    told.clear();
    Click(&dialog, "CalCompresBtn");
    EXPECT_EQ(told, std::vector<std::string>{GetMessageText("message4584", "chinese")});
    dialog.Edit("pointEdt")->setValue(5);
    told.clear();
    Click(&dialog, "CalCompresBtn");
    ASSERT_EQ(told, std::vector<std::string>{GetMessageText("message4588", "chinese") + "3"})
        << "the sample after the last rate row has no rate, and no profile";
    ASSERT_TRUE(dialog.Record());
    EXPECT_EQ(dialog.Record()->Pressures.size(), 3u);
    EXPECT_EQ(ToUtf8(dialog.Choice()->currentText()), "密度");
    EXPECT_DOUBLE_EQ(dialog.Chart()->xAxis->range().lower, 1499.99);
    EXPECT_DOUBLE_EQ(dialog.Chart()->xAxis->range().upper, 3000.001);

    dialog.ShowQuantity(TProfileQuantity::Temperature);
    EXPECT_EQ(ToUtf8(dialog.Map()->colorScale()->axis()->label()), "T,C");
    // The mid-depth column (the last) takes the formation temperature, in ℃.
    EXPECT_NEAR(dialog.Map()->data()->cell(3, 0), 90, 1e-9);
    EXPECT_NEAR(dialog.Map()->dataRange().upper, 90.001, 1e-9);
}

// The demonstration document the pictures are taken on: the gradient tool
// opens its stored survey with the three lines under the English titles too,
// and the gas profiles read the wellhead record, imported last.
TEST(PressureWindows, DemoSurveysFeedTheTools) {
    TDocumentFixture f;
    WriteDemoDocument(f.Session, f.Temp / "surveys.tavix",
                      {.State = TDemoState::Imported, .PressureSurveys = true});
    const MTJsonRecord& states = f.Session.DataManager()->BaseData.MultiphaseSettings.MTLTDU;
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].First, "demo-gradient.txt");
    TfmLYTDU gradient;
    gradient.SetQuantities({"Pressure", "Temperature"}, {"MPa", "℃"});
    gradient.SetStateJson(states[0].Second);
    gradient.show();
    EXPECT_EQ(gradient.Table()->rowCount(), 13);
    for (TLineColour c : {Red, Green, Blue}) {
        EXPECT_TRUE(gradient.Lines().HasLine(c)) << c;
    }
    gradient.ShowPage(1);
    EXPECT_EQ(ToUtf8(gradient.ResultBox(0)->text()), "0.007800") << "the oil gradient, MPa/m";
    EXPECT_EQ(ToUtf8(gradient.ResultBox(2)->text()), "1000.000000") << "the gas-oil crossing, m";

    const TGasProfileSeries series = ReadGasProfileSeries(*f.Session.DataManager()->DocumentFile);
    ASSERT_EQ(series.Pressure.size(), 24u);
    EXPECT_EQ(series.Pressure[0], 14);
    EXPECT_EQ(series.Temperature[0], 28);
    EXPECT_EQ(series.WaterRate[0], 3);
    EXPECT_EQ(series.GasRate[0], 6e4);
}

TEST(PressureWindows, CaptionsInBothLanguages) {
    TDocumentFixture f;
    const fs::path data = fs::path(TAVIX_SOURCE_DIR) / "data";
    TfmLYTDU gradient;
    ExpectFormTextsInBothLanguages(&gradient, {"lblRows"}, data);
    TDepthPressCalcFrm depth(TDepthCorrectionInput{}, &f.Session);
    ExpectFormTextsInBothLanguages(&depth, {}, data);
    TYmzsFrm level(TFluidLevelInput{});
    ExpectFormTextsInBothLanguages(&level, {"lblRows"}, data);
    TGasPressureConFrm profiles(&f.Session);
    ExpectFormTextsInBothLanguages(&profiles, {}, data);
}

} // namespace tavix::test
