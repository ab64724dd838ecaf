// The fluid property form on real documents (tools/demo-document) with the fake
// runner: what it shows per fluid, the boxes and keys, the work on the worker
// with Stop, and the confirmation that writes the document in one step or not
// at all.

#include "FluidTestSupport.h"

#include "tavix/core/DefaultValues.h"
#include "tavix/core/DmMain.h"
#include "tavix/core/IniFile.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/Param.h"
#include "tavix/model/Units.h"
#include "tavix/tools/DemoDocument.h"
#include "tavix/ui/common/NumberBox.h"
#include "tavix/ui/common/WindowRegistry.h"
#include "tavix/ui/welldata/FluidPropertyFrm.h"
#include "tavix/ui/welldata/LayerFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <future>

namespace tavix {
namespace {

using namespace test;
namespace fs = std::filesystem;

// What the confirmation may change in a document.
struct TDocumentSnapshot {
    std::vector<double> Values;
    TaryInteger Flags;
    std::string LayerJson;
    bool Modified;
    bool operator==(const TDocumentSnapshot&) const = default;
};

struct TFormFixture {
    explicit TFormFixture(TDemoFluid fluid, int testWellType = 0) {
        Session.CurrentState.CurrentLanguageName = "chinese";
        Session.CurrentState.CurrentUnitName = "StandUnit";
        const fs::path file = Folder / "demo.tavix";
        WriteDemoDocument(Session, file, {.Fluid = fluid});
        Session.DataManager()->BaseData.TestInfos.TestWellType = testWellType;
        Form = std::make_unique<TWellInformationParamFrm>(&Session, &Pvt.Dm);
        Form->ShowMessage = [this](const TFormMessage& m) { Messages.push_back(m); };
        Form->AskQuestion = [](const std::string&) { return true; };
    }
    ~TFormFixture() {
        Form.reset();
        Session.Close();
    }
    TDataManager& Document() { return *Session.DataManager(); }
    TParam& Base(const char* code) { return *Document().BaseData.BaseParams.FindByCode(code); }
    TDocumentSnapshot Snapshot() {
        TDocumentSnapshot s;
        const TBaseDataManager& b = Document().BaseData;
        for (int i = 0; i < b.BaseParams.Count(); ++i) {
            s.Values.push_back(b.BaseParams[i].Value);
        }
        s.Flags = b.PVTCalcFlags;
        s.LayerJson = b.MultiphaseSettings.TMultJson;
        s.Modified = Session.IsModified();
        return s;
    }
    // Every request waits until the returned promise is set.
    std::shared_ptr<std::promise<void>> HoldRequests() {
        auto release = std::make_shared<std::promise<void>>();
        std::shared_future<void> released = release->get_future().share();
        Pvt.Runner.SetHandler([released](const TJson&) -> std::optional<TPythonReply> {
            released.wait();
            return TPythonReply{true, R"({"R": 1.5})", {}};
        });
        return release;
    }
    void WaitForFirstRequest() {
        while (Pvt.Runner.RequestCount() == 0) {
            QApplication::processEvents();
        }
    }
    void Type(TFluidField f, double v) {
        QDoubleSpinBox* edit = Form->Edit(f);
        edit->setValue(v); // as a user's edit: the state follows
    }

    TApplicationUser App;
    TTempDir Folder;
    TFakePvt Pvt;
    TDocumentSession Session;
    std::unique_ptr<TWellInformationParamFrm> Form;
    std::vector<TFormMessage> Messages;
};

TEST(FluidPropertyFrm, ShowsEachFluidAsItsKindAsks) {
    {
        TFormFixture f(TDemoFluid::Water);
        EXPECT_EQ(f.Form->FluidKind(), 1);
        EXPECT_TRUE(f.Form->Row(F::Bw)->isVisibleTo(f.Form.get()));
        EXPECT_FALSE(f.Form->Row(F::Bo)->isVisibleTo(f.Form.get()));
        EXPECT_EQ(f.Form->Edit(F::Bg)->value(), 0.003);
        EXPECT_EQ(f.Form->Edit(F::Ws)->value(), 30000);
        // Values show with significant digits, not six fixed decimals.
        EXPECT_EQ(f.Form->Edit(F::Bg)->text().toStdString(), "0.003");
        EXPECT_EQ(f.Form->Edit(F::Ws)->text().toStdString(), "30000");
    }
    {
        TFormFixture f(TDemoFluid::Condensate);
        EXPECT_EQ(f.Form->Caption(F::Pb)->text().toStdString(), "露点压力(Pd)");
        EXPECT_FALSE(f.Form->Box(B::Pb)->isVisibleTo(f.Form.get()));
        EXPECT_TRUE(f.Form->Edit(F::Pb)->isEnabled());
        EXPECT_TRUE(f.Form->Row(F::CGR)->isVisibleTo(f.Form.get()));
        EXPECT_NE(f.Form->Caption(F::Cg)->styleSheet().indexOf("red"), -1);
    }
    {
        TFormFixture f(TDemoFluid::Gas);
        EXPECT_TRUE(f.Form->findChild<QComboBox*>("GasCbx")->isVisibleTo(f.Form.get()));
        EXPECT_EQ(f.Form->Edit(F::Pc)->value(), 4.6);
    }
}

TEST(FluidPropertyFrm, BoxesRadiosAndKeysDriveTheState) {
    TFormFixture f(TDemoFluid::Gas);
    TWellInformationParamFrm& form = *f.Form;
    ASSERT_TRUE(form.Edit(F::Bg)->isEnabled()); // typed in the demonstration
    form.Box(B::Bg)->click();
    EXPECT_TRUE(form.State().IsChecked(B::Bg));
    EXPECT_FALSE(form.Edit(F::Bg)->isEnabled());
    // The related box frees Bg for the Ct calculation and shows its button.
    auto* related = form.findChild<QCheckBox*>("CaculateChb");
    related->click();
    EXPECT_TRUE(form.Edit(F::Bg)->isEnabled());
    EXPECT_FALSE(form.Edit(F::Ct)->isEnabled());
    EXPECT_TRUE(form.findChild<QPushButton*>("CalCompresBtn")->isVisibleTo(&form));
    // Wet gas disables the list of pure gases.
    form.findChild<QRadioButton*>("rbklwpm")->click();
    EXPECT_FALSE(form.State().DryGas);
    EXPECT_FALSE(form.findChild<QComboBox*>("GasCbx")->isEnabled());
    // A typed value reaches the state; Enter moves on and keeps the form open.
    form.show();
    QApplication::setActiveWindow(&form);
    form.Edit(F::h)->setFocus();
    form.Edit(F::h)->selectAll();
    QTest::keyClicks(form.Edit(F::h), "12.5");
    QTest::keyClick(form.Edit(F::h), Qt::Key_Return);
    EXPECT_EQ(form.State()[F::h], 12.5);
    EXPECT_TRUE(form.isVisible());
    EXPECT_NE(QApplication::focusWidget(), form.Edit(F::h));
    // The form's fields are number boxes: scientific notation is read as
    // typed, never cut to "1.450330"; a text that is no number is refused.
    TNumberBox::ShowRefusals = false;
    for (const auto& [typed, stored] : {std::pair{"1.4503e-3", 1.4503e-3},
                                        {"1.4503E-03", 1.4503e-3},
                                        {"abc", 1.4503e-3},
                                        {"0,0014503", 1.4503e-3}}) {
        form.Edit(F::Cf)->setFocus();
        form.Edit(F::Cf)->selectAll();
        QTest::keyClicks(form.Edit(F::Cf), QString::fromLatin1(typed));
        QTest::keyClick(form.Edit(F::Cf), Qt::Key_Return);
        EXPECT_EQ(form.State()[F::Cf], stored) << typed;
        EXPECT_EQ(form.Edit(F::Cf)->text().toStdString(), "0.0014503") << typed;
    }
    TNumberBox::ShowRefusals = true;
    form.hide();
}

TEST(FluidPropertyFrm, CalculationRunsOnTheWorkerAndKeepsFullPrecision) {
    TFormFixture f(TDemoFluid::Oil);
    f.Form->Box(B::Bo)->click();
    f.Form->Calculate();
    EXPECT_TRUE(f.Form->Busy());
    EXPECT_FALSE(f.Form->findChild<QWidget*>("InputsPnl")->isEnabled());
    f.Form->WaitIdle();
    EXPECT_EQ(f.Form->Edit(F::Bo)->value(), 1.23456);
    EXPECT_EQ(f.Form->State()[F::Bo], 1.23456);
    EXPECT_TRUE(f.Messages.empty());
    EXPECT_TRUE(f.Form->findChild<QWidget*>("InputsPnl")->isEnabled());
    // Nothing reached the document.
    EXPECT_EQ(f.Base("4.1").Value, 1.2);
}

TEST(FluidPropertyFrm, StopEndsTheCalculationBeforeTheNextRequest) {
    TFormFixture f(TDemoFluid::Oil);
    const auto release = f.HoldRequests();
    f.Form->Box(B::Bo)->click();
    const TFluidFormState before = f.Form->State();
    f.Form->Calculate();
    f.WaitForFirstRequest();
    f.Form->findChild<QPushButton*>("StopBtn")->click();
    release->set_value();
    f.Form->WaitIdle();
    EXPECT_EQ(f.Pvt.Runner.RequestCount(), 1u);
    EXPECT_EQ(f.Form->State().Values, before.Values);
    ASSERT_EQ(f.Messages.size(), 1u);
    EXPECT_EQ(f.Messages[0].Key, "message3414");
}

TEST(FluidPropertyFrm, ClosingWhileBusyStopsTheWorkFirst) {
    TFormFixture f(TDemoFluid::Oil);
    const auto release = f.HoldRequests();
    f.Form->show();
    f.Form->Box(B::Bo)->click();
    f.Form->Calculate();
    f.WaitForFirstRequest();
    f.Form->reject();
    EXPECT_TRUE(f.Form->isVisible()); // still working
    release->set_value();
    f.Form->WaitIdle();
    QApplication::processEvents();
    EXPECT_FALSE(f.Form->isVisible());
    EXPECT_EQ(f.Form->result(), QDialog::Rejected);
    EXPECT_EQ(f.Pvt.Runner.RequestCount(), 1u);
}

TEST(FluidPropertyFrm, ConfirmationWritesTheDocumentInOneStep) {
    TFormFixture f(TDemoFluid::Oil);
    f.Type(F::h, 12);
    f.Type(F::MuO, 2);
    f.Form->Box(B::Co)->click();
    f.Form->Confirm();
    f.Form->WaitIdle();
    EXPECT_TRUE(f.Messages.empty()) << f.Messages[0].Key << f.Messages[0].Extra;
    EXPECT_EQ(f.Form->result(), QDialog::Accepted);
    EXPECT_EQ(f.Base("2.1").Value, 12);
    EXPECT_EQ(f.Base("4.2").Value, 2);
    EXPECT_EQ(f.Base("3.2").Value, 1.2);        // Bo of an oil
    EXPECT_EQ(f.Base("3.3").Value, 1.51234567); // the answer of "Miut.Oil"
    EXPECT_EQ(f.Base("4.14").Value, 100);       // separator defaults stored
    EXPECT_EQ(f.Base("4.10").Value, 305.3722);
    EXPECT_EQ(f.Base("5.35").Value, 10000);
    EXPECT_EQ(f.Document().BaseData.PVTCalcFlags[1], 0); // Co calculated
    EXPECT_EQ(f.Document().BaseData.PVTCalcFlags[0], 1);
    EXPECT_TRUE(f.Session.IsModified());
    const TJson miut = f.Pvt.Sent().back();
    EXPECT_EQ(miut["IFModelID"], "Miut.Oil");
    EXPECT_EQ(miut["BasicPar"]["miuo"].get<double>(), 2.0);
}

// A value the calculations stored shows in the fields' format, seven digits,
// and stays whole: leaving the field untouched keeps it, OK stores it as it
// was; a text typed is taken as typed.
TEST(FluidPropertyFrm, StoredValuesShowSevenDigitsAndStayWhole) {
    TFormFixture f(TDemoFluid::Gas);
    const double stored = 0.1077140198;
    f.Form->State()[F::h] = stored;
    f.Form->State()[F::MuO] = 0.01127019062;
    f.Form->Refresh();
    auto* h = static_cast<TNumberBox*>(f.Form->Edit(F::h));
    EXPECT_EQ(h->Edit()->text(), QStringLiteral("0.107714"));
    EXPECT_EQ(static_cast<TNumberBox*>(f.Form->Edit(F::MuO))->Edit()->text(),
              QStringLiteral("0.01127019"));
    h->setFocus();
    EXPECT_TRUE(h->EndEdit());
    EXPECT_EQ(h->InternalValue(), stored);
    f.Form->Confirm();
    f.Form->WaitIdle();
    EXPECT_EQ(f.Base("2.1").Value, stored);

    TFormFixture typed(TDemoFluid::Gas);
    auto* box = static_cast<TNumberBox*>(typed.Form->Edit(F::h));
    box->Edit()->selectAll();
    QTest::keyClicks(box->Edit(), QStringLiteral("12.3456789"));
    EXPECT_TRUE(box->EndEdit());
    EXPECT_EQ(box->InternalValue(), 12.3456789);
}

// The multi-layer box shows the layers button; pressed, it opens the program's
// layer dialog (WellDataFluidDialogs), where a second layer of 10 m is added
// and confirmed: h becomes the 20 m total, and OK stores it with the layers'
// text of the document.
TEST(FluidPropertyFrm, TheLayersButtonWritesTheTotalThicknessAndTheLayersBack) {
    TFormFixture f(TDemoFluid::Oil);
    f.Form->SetDialogs(WellDataFluidDialogs(f.Session));
    f.Type(F::h, 10);
    auto* multi = f.Form->findChild<QCheckBox*>(QStringLiteral("chk2"));
    ASSERT_NE(multi, nullptr);
    if (!multi->isChecked())
        multi->click();
    auto* button = f.Form->findChild<QToolButton*>(QStringLiteral("btn3"));
    ASSERT_NE(button, nullptr);
    bool seen = false;
    QTimer::singleShot(0, [&seen] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* layers = qobject_cast<TfmLayer*>(w); layers && layers->isVisible()) {
                seen = true;
                layers->AddLayer();
                layers->Confirm();
            }
    });
    button->click();
    ASSERT_TRUE(seen);
    EXPECT_EQ(f.Form->State()[F::h], 20);
    EXPECT_NE(f.Form->State().LayerJson.find("Layer2"), std::string::npos)
        << f.Form->State().LayerJson;
    f.Form->Confirm();
    f.Form->WaitIdle();
    EXPECT_EQ(f.Base("2.1").Value, 20);
    EXPECT_EQ(f.Document().BaseData.MultiphaseSettings.TMultJson, f.Form->State().LayerJson);
}

// The pseudo-critical temperature of a gas lies below the reservoir's range:
// the field shows the stored value (the calculations' value) and takes a
// typical lean gas's.
TEST(FluidPropertyFrm, ThePseudoCriticalTemperatureShowsWhatIsComputedWith) {
    TFormFixture f(TDemoFluid::Gas);
    f.Base("6.3").Value = -70;
    TWellInformationParamFrm form(&f.Session, &f.Pvt.Dm);
    EXPECT_EQ(form.Edit(F::Tc)->value(), -70);
    EXPECT_EQ(form.State()[F::Tc], -70);
    form.Edit(F::Tc)->setValue(-82.6); // methane's
    EXPECT_EQ(form.State()[F::Tc], -82.6);
    EXPECT_EQ(form.Edit(F::Tc)->value(), -82.6);
}

// An oil well's form takes OK without a reservoir pressure when nothing it
// computes needs one: the gas Bg box, ticked, is no reason to ask for it.
TEST(FluidPropertyFrm, AnOilWellIsAcceptedWithoutAGasPressure) {
    TFormFixture f(TDemoFluid::Oil);
    for (const B b : {B::Bo, B::Co, B::MuO, B::Cw}) {
        if (f.Form->Box(b)->isChecked()) {
            f.Form->Box(b)->click();
        }
    }
    if (!f.Form->Box(B::Bg)->isChecked()) {
        f.Form->Box(B::Bg)->click();
    }
    f.Type(F::pF, 0);
    f.Form->Confirm();
    f.Form->WaitIdle();
    EXPECT_TRUE(f.Messages.empty()) << f.Messages[0].Text("english");
    EXPECT_EQ(f.Form->result(), QDialog::Accepted);
    EXPECT_EQ(f.Base("2.8").Value, 0);     // not given
    EXPECT_EQ(f.Base("6.4").Value, 0.003); // the placeholder
}

TEST(FluidPropertyFrm, ARefusalOrAFailedRequestLeavesTheDocumentAsItWas) {
    struct TCase {
        const char* Name;
        TDemoFluid Fluid;
        int TestWellType;
        std::function<void(TFormFixture&)> Change;
        std::string Key;
    };
    const std::vector<TCase> cases = {
        // Thickness and porosity pass and would be written before Cg is refused.
        {"gas: Cg 0 after h and φ changed", TDemoFluid::Gas, 0,
         [](TFormFixture& f) {
             f.Type(F::h, 33);
             f.Type(F::Phi, 0.15);
             f.Type(F::Cg, 0);
         },
         "message355"},
        {"oil: μo above its bound", TDemoFluid::Oil, 0,
         [](TFormFixture& f) {
             f.Type(F::h, 33);
             f.Type(F::MuO, 1e6);
         },
         ""},
        {"saturations above 1", TDemoFluid::Condensate, 0,
         [](TFormFixture& f) { f.Type(F::Sw, 0.2); }, "message340"},
        {"oil gravity 0 with every field valid", TDemoFluid::Water, 0,
         [](TFormFixture& f) {
             f.Type(F::h, 33);
             f.Type(F::Ro, 0);
         },
         "message3401"},
        {"test type 3: thickness 0", TDemoFluid::Oil, 3, [](TFormFixture& f) { f.Type(F::h, 0); },
         "message3408"},
        {"the liquid-viscosity request fails", TDemoFluid::Oil, 0,
         [](TFormFixture& f) {
             f.Type(F::h, 33);
             f.Pvt.Fail = "Miut.Oil";
         },
         "message3415"},
        {"gas: standard temperature above 40 °C", TDemoFluid::Gas, 0,
         [](TFormFixture& f) {
             f.Type(F::h, 33);
             f.Form->findChild<QDoubleSpinBox*>("StdTempEdt")->setValue(45);
         },
         "message5602"},
        {"gas: standard pressure below 0.09 MPa", TDemoFluid::Gas, 0,
         [](TFormFixture& f) { f.Form->findChild<QDoubleSpinBox*>("StdPressEdt")->setValue(0.05); },
         "message5603"},
        {"the Ct request fails", TDemoFluid::Gas, 0,
         [](TFormFixture& f) {
             f.Type(F::h, 33);
             f.Form->findChild<QCheckBox*>("CaculateChb")->click();
             f.Pvt.Fail = "Ct";
         },
         "message3415"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TFormFixture f(c.Fluid, c.TestWellType);
        const TDocumentSnapshot before = f.Snapshot();
        c.Change(f);
        f.Form->Confirm();
        f.Form->WaitIdle();
        EXPECT_EQ(f.Snapshot(), before);
        EXPECT_NE(f.Form->result(), QDialog::Accepted);
        ASSERT_EQ(f.Messages.size(), 1u);
        EXPECT_EQ(f.Messages[0].Key, c.Key) << f.Messages[0].Extra;
    }
}

// The gas panel shows the document's standard conditions, offers the metric
// and the field pair, and OK stores the pair chosen with the document; Bg is
// asked at it.
TEST(FluidPropertyFrm, StandardConditionsAreShownSetAndStored) {
    TFormFixture f(TDemoFluid::Gas);
    auto* temperature = f.Form->findChild<QDoubleSpinBox*>("StdTempEdt");
    auto* pressure = f.Form->findChild<QDoubleSpinBox*>("StdPressEdt");
    auto* preset = f.Form->findChild<QComboBox*>("StdCondCbx");
    ASSERT_TRUE(temperature && pressure && preset);
    EXPECT_EQ(temperature->value(), 20.0);
    EXPECT_EQ(pressure->value(), 0.101325);
    EXPECT_EQ(preset->currentIndex(), 0);
    preset->setCurrentIndex(1);
    Q_EMIT preset->activated(1);
    EXPECT_NEAR(temperature->value(), 15.5556, 1e-4); // 60 °F
    EXPECT_NEAR(pressure->value(), 0.1013254, 1e-7);  // 14.696 psia
    f.Form->Box(B::Bg)->setChecked(true);
    f.Form->Calculate();
    f.Form->WaitIdle();
    bool asked = false;
    for (const TJson& r : f.Pvt.Sent()) {
        if (r["IFModelID"] == "Gas_PVT.Bg") {
            EXPECT_NEAR(r["BasicPar"]["Tsc"].get<double>(), 288.7056, 1e-4);
            EXPECT_NEAR(r["BasicPar"]["Psc"].get<double>(), 0.1013254, 1e-7);
            asked = true;
        }
    }
    EXPECT_TRUE(asked);
    f.Form->Confirm();
    f.Form->WaitIdle();
    EXPECT_EQ(f.Form->result(), QDialog::Accepted) << (f.Messages.empty() ? "" : f.Messages[0].Key);
    EXPECT_EQ(f.Document().BaseData.TestInfos.Standard(), FieldStandardConditions);
}

// In field units the standard-conditions row shows and takes °F and psi: the
// default pair as 68 °F and 14.696 psi, the field pair as 60 °F and 14.696; a
// typed 59 °F is stored as 15 °C, and back in metric units the row shows the
// stored pair once converted (15 °C), not again.
TEST(FluidPropertyFrm, StandardConditionsRowInFieldUnits) {
    TFormFixture f(TDemoFluid::Gas);
    auto* temperature = f.Form->findChild<QDoubleSpinBox*>("StdTempEdt");
    auto* pressure = f.Form->findChild<QDoubleSpinBox*>("StdPressEdt");
    auto* preset = f.Form->findChild<QComboBox*>("StdCondCbx");
    auto* temperatureUnit = f.Form->findChild<QLabel*>("StdTempUnit");
    auto* pressureUnit = f.Form->findChild<QLabel*>("StdPressUnit");
    ASSERT_TRUE(temperature && pressure && preset && temperatureUnit && pressureUnit);
    f.Form->ApplyUnitSystem("FieldUnit");
    EXPECT_EQ(temperatureUnit->text(), QStringLiteral("°F"));
    EXPECT_EQ(pressureUnit->text(), QStringLiteral("psi"));
    EXPECT_NEAR(temperature->value(), 68.0, 1e-9); // 20 °C
    EXPECT_NEAR(pressure->value(), 14.6959, 1e-3); // 0.101325 MPa
    preset->setCurrentIndex(1);
    Q_EMIT preset->activated(1);
    EXPECT_NEAR(temperature->value(), 60.0, 1e-3);
    EXPECT_NEAR(pressure->value(), 14.696, 1e-3);
    temperature->setValue(59.0);
    f.Form->ApplyUnitSystem("StandUnit");
    EXPECT_EQ(temperatureUnit->text().toStdString(), UnitOf("2.9", "StandUnit").UnitLabel);
    EXPECT_NEAR(temperature->value(), 15.0, 1e-9);
    EXPECT_NEAR(pressure->value(), 0.1013254, 1e-7);
    f.Form->Confirm();
    f.Form->WaitIdle();
    EXPECT_EQ(f.Form->result(), QDialog::Accepted) << (f.Messages.empty() ? "" : f.Messages[0].Key);
    EXPECT_NEAR(f.Document().BaseData.TestInfos.Standard().Temperature, 15.0, 1e-9);
}

// The gas box in each language and unit system: the list of gases in the
// language, Bg (a ratio of volumes) as m³/m³ or as reservoir barrels per
// thousand standard cubic feet, and the offered standard conditions in the
// system's units. The factor of Bg follows from 1 bbl = 0.158987294928 m³ and
// 1 ft = 0.3048 m.
TEST(FluidPropertyFrm, TheGasBoxSpeaksTheLanguageAndTheUnitSystem) {
    const double bg = 0.0043; // m³/m³, typed in metric units
    const double rbPerMscf = bg * 1000.0 * std::pow(0.3048, 3) / 0.158987294928;
    struct Case {
        const char* Language;
        const char* Units;
        QStringList Gases;
        const char* BgUnit;
        double BgShown;
        QString Metric, Field;
    };
    const QString hydrocarbon = QStringLiteral("烃类气体");
    const Case cases[] = {
        {"chinese",
         "StandUnit",
         {hydrocarbon, "纯CO2", "纯N2"},
         "m³/m³",
         bg,
         QStringLiteral("20 ℃, 0.101325 MPa"),
         QStringLiteral("15.56 ℃, 0.101325 MPa")},
        {"chinese",
         "FieldUnit",
         {hydrocarbon, "纯CO2", "纯N2"},
         "rb/Mscf",
         rbPerMscf,
         QStringLiteral("68 °F, 14.6959 psia"),
         QStringLiteral("60 °F, 14.696 psia")},
        {"english",
         "StandUnit",
         {"Hydrocarbon", "Pure CO2", "Pure N2"},
         "m³/m³",
         bg,
         QStringLiteral("20 ℃, 0.101325 MPa"),
         QStringLiteral("15.56 ℃, 0.101325 MPa")},
        {"english",
         "FieldUnit",
         {"Hydrocarbon", "Pure CO2", "Pure N2"},
         "rb/Mscf",
         rbPerMscf,
         QStringLiteral("68 °F, 14.6959 psia"),
         QStringLiteral("60 °F, 14.696 psia")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Language) + " " + c.Units);
        TFormFixture f(TDemoFluid::Gas);
        f.Type(F::Bg, bg);
        f.Form->ApplyLanguage(c.Language);
        f.Form->ApplyUnitSystem(c.Units);
        auto* gases = f.Form->findChild<QComboBox*>("GasCbx");
        auto* preset = f.Form->findChild<QComboBox*>("StdCondCbx");
        auto* bgUnit = f.Form->findChild<QLabel*>("Gas_FVFEdtUnit");
        ASSERT_TRUE(gases && preset && bgUnit);
        QStringList shown;
        for (int i = 0; i < gases->count(); ++i) {
            shown << gases->itemText(i);
        }
        EXPECT_EQ(shown, c.Gases);
        EXPECT_EQ(bgUnit->text().toStdString(), c.BgUnit);
        EXPECT_NEAR(f.Form->Edit(F::Bg)->value(), c.BgShown, 1e-6 * c.BgShown);
        EXPECT_EQ(preset->itemText(0), c.Metric);
        EXPECT_EQ(preset->itemText(1), c.Field);
        // Nothing is converted twice: the state keeps the typed internal value.
        f.Form->ApplyUnitSystem("StandUnit");
        EXPECT_NEAR(f.Form->Edit(F::Bg)->value(), bg, 1e-12);
    }
}

TEST(FluidPropertyFrm, DefaultValuesGoToTheUsersFileOnly) {
    TFormFixture f(TDemoFluid::Oil);
    const fs::path user = UserDefaultValueFileName();
    const fs::path installed = InstalledDefaultValueFileName();
    ASSERT_TRUE(fs::exists(installed)) << installed;
    const std::string shipped = TIniFile(installed).Text();
    f.Type(F::h, 42);
    f.Form->findChild<QPushButton*>("SetDefaultBtn")->click();
    EXPECT_EQ(TIniFile(user).ReadFloat("TotalParams", "2.1", 0), 42);
    EXPECT_EQ(TIniFile(installed).Text(), shipped);
    f.Type(F::h, 5);
    f.Type(F::Bo, 9);
    f.Form->findChild<QPushButton*>("GetDefaultBtn")->click();
    EXPECT_EQ(f.Form->Edit(F::h)->value(), 42);   // the user's key
    EXPECT_EQ(f.Form->Edit(F::Bo)->value(), 1.2); // written too: the shown fields
    EXPECT_EQ(f.Form->Edit(F::So)->value(), 1);
    EXPECT_EQ(f.Form->Edit(F::pF)->value(), 35);
    fs::remove(user);
}

TEST(FluidPropertyFrm, EveryTextOfTheFormIsInBothLanguages) {
    TFormFixture f(TDemoFluid::Condensate);
    for (const char* language : {"chinese", "english"}) {
        const TIniFile texts(ActiveProgramFolder() / "Config" / "language" /
                             (std::string(language) + ".ini"));
        const std::string section = "WellInformationParamFrm";
        EXPECT_TRUE(texts.ValueExists(section, "WellInformationParamFrm.Caption"));
        for (QWidget* w : f.Form->findChildren<QWidget*>()) {
            const std::string name = w->objectName().toStdString();
            const bool captioned = qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w) ||
                                   qobject_cast<QRadioButton*>(w) ||
                                   qobject_cast<QPushButton*>(w) || qobject_cast<QGroupBox*>(w);
            const auto* label = qobject_cast<QLabel*>(w);
            if (!captioned || name.empty() ||
                (label && label->text().toStdString() == w->objectName().toStdString())) {
                continue;
            }
            // Unit labels in the internal units are the same in both languages.
            if (label && name.ends_with("Unit") && label->text() != QStringLiteral("小数")) {
                continue;
            }
            EXPECT_TRUE(texts.ValueExists(section, name + ".Caption")) << language << " " << name;
        }
    }
    f.Form->ApplyLanguage("english");
    EXPECT_EQ(f.Form->Caption(F::Pb)->text().toStdString(), "Dew-point pressure (Pd)");
    EXPECT_EQ(f.Form->findChild<QGroupBox*>("GroupBox2")->title().toStdString(),
              "Fluid property parameters");
    f.Form->ApplyLanguage("chinese");
}

TEST(FluidPropertyFrm, TheProgramOpensTheFormForItsCommand) {
    TWindowRegistry windows;
    RegisterWellDataWindows(windows);
    TFormFixture f(TDemoFluid::Gas);
    const std::unique_ptr<QWidget> w =
        windows.Create("TWellInformationParamFrm", {nullptr, &f.Session, nullptr, nullptr});
    auto* form = dynamic_cast<TWellInformationParamFrm*>(w.get());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->FluidKind(), 2);
    // Its requests go through the program's bridge (here the fixture's).
    ASSERT_EQ(TdmModel::Instance(), &f.Pvt.Dm);
    form->Box(B::Zg)->click();
    form->Calculate();
    form->WaitIdle();
    EXPECT_EQ(form->State()[F::Zg], 0.912345678);
    EXPECT_GT(f.Pvt.Runner.RequestCount(), 0u);
}

// "气的压力折算" opens the registered profiles window on the document, handing it
// the form's gas relative density and dry-gas choice; without that window the
// button stays disabled.
TEST(FluidPropertyFrm, GasProfilesOpenThroughTheProgramsWindows) {
    TFormFixture f(TDemoFluid::Gas);
    TWindowRegistry bare;
    RegisterWellDataWindows(bare);
    const std::unique_ptr<QWidget> without =
        bare.Create("TWellInformationParamFrm", {nullptr, &f.Session, nullptr, nullptr});
    EXPECT_FALSE(without->findChild<QPushButton*>("GasPressureBtn")->isEnabled());

    TWindowRegistry windows;
    RegisterWellDataWindows(windows);
    TDocumentSession* opened = nullptr;
    QVariant gravity, dry;
    windows.Register("TGasPressureConFrm", [&](const TWindowContext& c) {
        opened = c.Session;
        auto dialog = std::make_unique<QDialog>(c.Parent);
        QTimer::singleShot(0, dialog.get(), [&gravity, &dry, d = dialog.get()] {
            gravity = d->property("GasGravity");
            dry = d->property("DryGas");
            d->reject();
        });
        return dialog;
    });
    const std::unique_ptr<QWidget> w =
        windows.Create("TWellInformationParamFrm", {nullptr, &f.Session, nullptr, nullptr});
    auto* form = dynamic_cast<TWellInformationParamFrm*>(w.get());
    ASSERT_NE(form, nullptr);
    form->Edit(F::Rg)->setValue(0.72);
    form->findChild<QRadioButton*>("rbklwpm")->click();
    QPushButton* button = form->findChild<QPushButton*>("GasPressureBtn");
    ASSERT_TRUE(button->isEnabled());
    button->click();
    EXPECT_EQ(opened, &f.Session);
    EXPECT_EQ(gravity.toDouble(), 0.72);
    ASSERT_TRUE(dry.isValid());
    EXPECT_FALSE(dry.toBool()) << "湿气 was chosen";
}

// Given no bridge, the form's requests go through the program's; only where
// the program has none does a request fail with its message, the form as it was.
TEST(FluidPropertyFrm, WithoutABridgeTheProgramsIsUsedAndWithoutOneARequestFails) {
    {
        TFormFixture f(TDemoFluid::Gas);
        TWellInformationParamFrm form(&f.Session, nullptr);
        form.Box(B::Zg)->click();
        form.Calculate();
        form.WaitIdle();
        EXPECT_EQ(form.State()[F::Zg], 0.912345678);
        EXPECT_GT(f.Pvt.Runner.RequestCount(), 0u);
    }
    ASSERT_EQ(TdmModel::Instance(), nullptr);
    TApplicationUser app;
    TTempDir folder;
    TDocumentSession session;
    session.CurrentState.CurrentLanguageName = "chinese";
    session.CurrentState.CurrentUnitName = "StandUnit";
    WriteDemoDocument(session, folder / "demo.tavix", {.Fluid = TDemoFluid::Gas});
    {
        TWellInformationParamFrm form(&session, nullptr);
        std::vector<TFormMessage> messages;
        form.ShowMessage = [&](const TFormMessage& m) { messages.push_back(m); };
        form.Box(B::Zg)->click();
        const TFluidFormState before = form.State();
        form.Calculate();
        form.WaitIdle();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].Key, "message3413");
        EXPECT_EQ(form.State().Values, before.Values);
        EXPECT_EQ(TdmModel::Instance(), nullptr); // its stand-in was never the program's
    }
    session.Close();
}

} // namespace
} // namespace tavix

namespace tavix {
namespace {

using namespace test;

// The form's fields refuse an absurd value where it is typed and no message box
// takes the keys typed next: a porosity of 1.5 and a negative thickness, each
// followed at once by Tab and more typing; the refused field keeps its value
// and says its refusal at the field (the field, the value, the range), the
// next field gets the keys, and the form's state takes nothing refused.
TEST(FluidPropertyFrm, ARefusedFieldKeepsTheKeysTypedNext) {
    TFormFixture f(TDemoFluid::Oil);
    TWellInformationParamFrm& form = *f.Form;
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    struct TCase {
        F Field;
        const char* Typed;
        const char* Range;
    };
    for (const TCase& c : {TCase{F::Phi, "1.5", "1"}, TCase{F::h, "-5", "100000"}}) {
        SCOPED_TRACE(c.Typed);
        auto* field = static_cast<TNumberBox*>(form.Edit(c.Field));
        const double before = form.State()[c.Field];
        field->setFocus();
        field->Edit()->selectAll();
        QTest::keyClicks(field->Edit(), QString::fromLatin1(c.Typed));
        QTest::keyClick(field->Edit(), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no box takes the keys";
        QWidget* next = QApplication::focusWidget();
        ASSERT_NE(next, nullptr);
        auto* nextBox = qobject_cast<TNumberBox*>(next);
        ASSERT_NE(nextBox, nullptr) << "Tab moves on to the next number field";
        EXPECT_NE(nextBox, field);
        nextBox->Edit()->selectAll();
        QTest::keyClicks(next, QStringLiteral("0.25"));
        EXPECT_EQ(nextBox->Edit()->text(), QStringLiteral("0.25")) << "every key reached it";
        EXPECT_TRUE(field->IsRefused());
        EXPECT_EQ(form.State()[c.Field], before);
        const QString said = field->toolTip();
        EXPECT_TRUE(said.contains(QString::fromLatin1(c.Typed))) << said.toStdString();
        EXPECT_TRUE(said.contains(QString::fromLatin1(c.Range))) << said.toStdString();
    }
    form.hide();
}

} // namespace
} // namespace tavix
