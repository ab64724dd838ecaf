// The reserves windows and the ten-method average pressure on synthetic tests of
// a well at the centre of a closed circular reservoir. The pressures come from
// the line-source solution of the closed circle written here (the eigenfunction
// series of the bounded cylinder, with the exponential integral before the
// boundary is felt), not from any code of the program:
//   pD(tD) = 2 tD/reD^2 + ln reD - 3/4 + 1/(2 reD^2)
//            - 2 sum_n exp(-an^2 tD/reD^2) J0(an/reD) / (an^2 J0(an)^2),
// an the zeros of J1. The reservoir's true average pressure after producing q
// for tp is its material balance pi - q B tp / (24 Ct Vp), Vp = pi re^2 h phi.

#include "GuiTestSupport.h"
#include "TempDir.h"

#include "tavix/core/DmMain.h"
#include "tavix/core/MessageText.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/DocumentState.h"
#include "tavix/model/FlowSegment.h"
#include "tavix/model/Model.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/model/Param.h"
#include "tavix/model/WellData.h"
#include "tavix/tools/DemoDocument.h"
#include "tavix/ui/analyses/AnalysisWindows.h"
#include "tavix/ui/analyses/ReservesForms.h"
#include "tavix/ui/charts/AnalysisCharts.h"
#include "tavix/ui/charts/ToolBands.h"
#include "tavix/ui/common/NumberBox.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/common/WindowRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <tuple>

namespace tavix {
namespace {

namespace fs = std::filesystem;

const fs::path ProgramData = fs::path(TAVIX_SOURCE_DIR) / "data";

// ---- The closed circle ------------------------------------------------------

struct TClosedCircle {
    double k = 0.05, phi = 0.2, mu = 1, ct = 1e-3, h = 10, B = 1.2, rw = 0.1;
    double q = 100, re = 300, skin = 2, pi = 30;
    double Area() const { return std::numbers::pi * re * re; }
    double PoreVolume() const { return Area() * h * phi; }
    // MPa per unit pD: q mu B / (2 pi k h) with q in m3/d, k in um2, MPa.
    double PressureUnit() const {
        return 1e3 / (86400 * 2 * std::numbers::pi) * q * mu * B / (k * h);
    }
    double TD(double t) const { return 3.6 * k * t / (phi * mu * ct * rw * rw); }
    double AveragePressure(double tp) const { return pi - q * B * tp / (24 * ct * PoreVolume()); }
};

// The first n zeros of J1 (McMahon's start, then Newton on J1' = J0 - J1/x).
std::vector<double> J1Zeros(int n) {
    std::vector<double> zeros;
    for (int i = 1; i <= n; ++i) {
        const double beta = (i + 0.25) * std::numbers::pi;
        double x = beta - 3 / (8 * beta);
        for (int it = 0; it < 50; ++it) {
            const double j1 = std::cyl_bessel_j(1.0, x);
            const double step = j1 / (std::cyl_bessel_j(0.0, x) - j1 / x);
            x -= step;
            if (std::fabs(step) < 1e-15 * x)
                break;
        }
        zeros.push_back(x);
    }
    return zeros;
}

double ClosedCirclePD(const TClosedCircle& c, double t) {
    static const std::vector<double> zeros = J1Zeros(200);
    const double tD = c.TD(t), reD = c.re / c.rw, x = tD / (reD * reD);
    // Before the boundary is felt the infinite line source (the images add less
    // than E1(25) = 5e-13 for x < 0.01).
    if (x < 0.01)
        return -0.5 * std::expint(-1 / (4 * tD));
    double sum = 0;
    for (double a : zeros) {
        const double term = std::exp(-a * a * x) * std::cyl_bessel_j(0.0, a / reD) /
                            (a * a * std::pow(std::cyl_bessel_j(0.0, a), 2));
        sum += term;
        if (term < 1e-18)
            break;
    }
    return 2 * x + std::log(reD) - 0.75 + 1 / (2 * reD * reD) - 2 * sum;
}

// Log-spaced samples from 1e-3 h to the length.
std::vector<double> Samples(double length, int n) {
    std::vector<double> t;
    for (int i = 0; i < n; ++i)
        t.push_back(1e-3 * std::pow(length / 1e-3, double(i) / (n - 1)));
    return t;
}

// A drawdown at q for tp, then a shut-in for 60 h (the selected period; Pf - Pws
// still 6e-5 MPa at its end, well above the stored pressures' rounding); or,
// with tp = 0, one drawdown of 300 h.
TDemoRecord ClosedCircleRecord(const TClosedCircle& c, double tp) {
    TDemoRecord r;
    const double u = c.PressureUnit();
    const auto flowing = [&](double t) { return c.pi - u * (ClosedCirclePD(c, t) + c.skin); };
    const auto shutIn = [&](double dt) {
        return c.pi - u * (ClosedCirclePD(c, tp + dt) - ClosedCirclePD(c, dt));
    };
    r.Times = {0, 0};
    r.Pressures = {0, c.pi};
    if (tp > 0) {
        r.RateTimes = {0, 0, tp, tp + 60};
        r.Rates = {0, 0, c.q, 0};
        r.RatePressures = {0, c.pi, flowing(tp), shutIn(60)};
        for (double t : Samples(tp, 60)) {
            r.Times.push_back(t);
            r.Pressures.push_back(flowing(t));
        }
        for (double dt : Samples(60, 240)) {
            r.Times.push_back(tp + dt);
            r.Pressures.push_back(shutIn(dt));
        }
        r.SelectedPeriod = 2;
        r.SelectedPeriodType = 2;
    } else {
        r.RateTimes = {0, 0, 300};
        r.Rates = {0, 0, c.q};
        r.RatePressures = {0, c.pi, flowing(300)};
        for (double t : Samples(300, 240)) {
            r.Times.push_back(t);
            r.Pressures.push_back(flowing(t));
        }
        r.SelectedPeriod = 1;
        r.SelectedPeriodType = 1;
    }
    return r;
}

constexpr double ProducingTime = 500; // h: the drawdown reaches pseudo-steady flow

struct TReservesFixture {
    // buildup: the closed-circle buildup after ProducingTime; else a drawdown.
    // staticPressure: the document's "2.8" (0: none yet).
    // modelCode: the model of TDemoState::ModelChosen (empty: the demo's own).
    TReservesFixture(bool buildup, double staticPressure,
                     TDemoState state = TDemoState::PeriodSelected, std::string modelCode = {}) {
        Main = std::make_unique<TdmMain>(test::TestProgramFolders(ProgramData, Folder.Path()));
        Session.CurrentState.CurrentLanguageName = "chinese";
        Session.CurrentState.CurrentUnitName = "StandUnit";
        Session.ModelFactory = [this](const std::string& code, const TModelCreation& m) {
            return Factory.CreateModel(code, m);
        };
        TDemoDocumentSpec spec{.State = state,
                               .Test = buildup ? TDemoTest::Buildup : TDemoTest::Drawdown};
        if (!modelCode.empty())
            spec.ModelCode = modelCode;
        TDemoReservoir& r = spec.Reservoir;
        r.Permeability = C.k, r.Thickness = C.h, r.Porosity = C.phi, r.Compressibility = C.ct;
        r.Viscosity = C.mu, r.VolumeFactor = C.B, r.WellRadius = C.rw, r.Skin = C.skin;
        r.Area = C.Area(), r.ShapeFactor = 31.62;
        r.ProducingTime = buildup ? ProducingTime : 300;
        // The static pressure the user enters for the reserves.
        r.InitialPressure = staticPressure;
        spec.Record = ClosedCircleRecord(C, buildup ? ProducingTime : 0);
        WriteDemoDocument(Session, Folder.Path() / "closed.tavix", spec);
        if (staticPressure == 0)
            Session.DataManager()->BaseData.BaseParams.FindByCode("2.8")->Value = 0;
    }
    ~TReservesFixture() { Session.Close(); }

    template <class W>
    std::unique_ptr<W> Open(const char* name) {
        TWindowRegistry registry;
        RegisterAnalysisWindows(registry);
        std::unique_ptr<QWidget> made =
            registry.Create(name, {nullptr, &Session, Main.get(), nullptr});
        std::unique_ptr<W> w(dynamic_cast<W*>(made.release()));
        EXPECT_NE(w, nullptr);
        if (!w)
            return w;
        w->ShowMessage = [this](const std::string& text) { Messages.push_back(text); };
        // No modal dialog in these tests unless a test installs one.
        if constexpr (std::is_same_v<W, TReservesFrm>)
            w->AskParameters = [this] {
                Messages.push_back("parameters asked");
                return false;
            };
        if constexpr (std::is_same_v<W, TPressureSelectFrm>)
            w->AskRmdp = []() -> std::optional<double> { return std::nullopt; };
        w->resize(1200, 500);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }

    test::TApplicationUser App;
    test::TTempDir Folder;
    TModelFactory Factory;
    std::unique_ptr<TdmMain> Main;
    TDocumentSession Session;
    TClosedCircle C;
    std::vector<std::string> Messages;
};

void ClickAt(TReservesFrm& w, double t) {
    const QPoint at(static_cast<int>(w.LogLogChart->xAxis->coordToPixel(t)),
                    w.LogLogChart->axisRect()->center().y());
    QTest::mouseClick(w.LogLogChart, Qt::LeftButton, Qt::NoModifier, at);
}

// ---- Buildup ----------------------------------------------------------------

TEST(ReservesWindows, BuildupGivesThePoreVolumeOfTheClosedCircle) {
    const TClosedCircle c;
    TReservesFixture f(true, c.AveragePressure(ProducingTime));
    auto w = f.Open<TReservesFrm>("TCljs_Ylhf_YcFrm");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("储量计算_压力恢复 '压差曲线法'"));
    EXPECT_STREQ(w->SecondChart->ChartClassName(), "TBDSTChart_new");
    int asked = 0;
    w->AskParameters = [&asked] { return ++asked, false; };

    // A first click on the same point twice selects nothing.
    ClickAt(*w, 15);
    ClickAt(*w, 15);
    EXPECT_FALSE(w->Presenter()->Result().Fitted);
    // The pressure difference falls as the first mode of the circle from about
    // 15 h (the second mode is 3e-3 of it there) to 35 h (Pf - Pws 2e-3 MPa).
    ClickAt(*w, 35);
    EXPECT_EQ(asked, 0) << "Pf and So are known: no dialog";
    const TReserves& r = w->Presenter()->Result();
    ASSERT_TRUE(r.Fitted) << r.Problem;
    EXPECT_NEAR(r.PoreVolume / c.PoreVolume(), 1, 0.03) << r.PoreVolume << " m3";
    // A = Vp / (phi h), N = So Vp with the oil's So = 1.
    EXPECT_NEAR(r.Area / c.Area(), 1, 0.03);
    EXPECT_DOUBLE_EQ(r.Reserve, r.PoreVolume);
    EXPECT_TRUE(w->SecondChart->ResultAnnotation->visible());
    EXPECT_NE(w->SecondChart->ResultAnnotation->text().indexOf(QStringLiteral("Vp")), -1);
    // Each reserve with its conditions.
    for (const char* conditions : {"message7317", "message7318"})
        EXPECT_NE(w->SecondChart->ResultAnnotation->text().indexOf(
                      ToQString(GetMessageText(conditions, "chinese"))),
                  -1)
            << conditions;
    std::printf("buildup reserves: Vp %.6g m3, truth %.6g m3 (%+.3f %%)\n", r.PoreVolume,
                c.PoreVolume(), 100 * (r.PoreVolume / c.PoreVolume() - 1));

    // "删除" removes the band and the results; a new band may be chosen.
    w->DeleteBandClick();
    EXPECT_FALSE(w->Presenter()->Result().Fitted);
    EXPECT_FALSE(w->SecondChart->ResultAnnotation->visible());
    ClickAt(*w, 20);
    ClickAt(*w, 30);
    ASSERT_TRUE(w->Presenter()->Result().Fitted);

    // Kept by the document as the drawdown's are, under the build-up's method:
    // Vp and the surface N in 10^4 m3, the area in m2.
    const TReserves kept = w->Presenter()->Result();
    f.Session.Save();
    f.Session.Close();
    f.Session.Open(f.Folder.Path() / "closed.tavix");
    for (const auto& [code, value, truth] : std::vector<std::tuple<const char*, double, double>>{
             {"15.7", kept.PoreVolume / 1e4, c.PoreVolume() / 1e4},
             {"15.6", kept.SurfaceReserve / 1e4, NAN},
             {"15.5", kept.Area, c.Area()}}) {
        TParam stored(code);
        ASSERT_TRUE(LoadResultParam(*f.Session.DataManager()->DocumentFile, code, 0, 0,
                                    BuildupReservesMethodId, stored, "StandUnit"))
            << code;
        EXPECT_NEAR(stored.Value / value, 1, 1e-6) << code << " " << stored.Value << " " << value;
        if (std::isfinite(truth)) {
            EXPECT_NEAR(stored.Value / truth, 1, 0.03) << code;
        }
    }
}

TEST(ReservesWindows, TheParameterDialogAsksUntilPfAndSoAreSound) {
    const TClosedCircle c;
    TReservesFixture f(true, 0);
    auto w = f.Open<TReservesFrm>("TCljs_Ylhf_YcFrm");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->Presenter()->NeedsParameters());
    const double largest = w->Presenter()->LargestPressure();
    const double pbar = c.AveragePressure(ProducingTime);

    // Cancelled: no band, nothing stored.
    w->AskParameters = [] { return false; };
    ClickAt(*w, 15);
    EXPECT_EQ(w->Presenter()->Band.State(), TBandSelection::TState::None);

    // The real dialog: a Pf at the largest pressure is refused with message139,
    // then the average pressure is stored and the band begins.
    std::vector<std::string> dialogMessages;
    w->AskParameters = [&] {
        TPressParamInFrm dialog(*w->Presenter(), w.get());
        dialog.ShowMessage = [&](const std::string& t) { dialogMessages.push_back(t); };
        dialog.show();
        dialog.edt1->setValue(largest);
        dialog.edt2->setValue(0.8);
        dialog.btn1Click();
        EXPECT_EQ(dialog.result(), 0) << "refused: the dialog stays open";
        dialog.edt1->setValue(pbar);
        dialog.edt2->setValue(0);
        dialog.btn1Click();
        dialog.edt2->setValue(0.8);
        dialog.btn1Click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        return !w->Presenter()->NeedsParameters();
    };
    ClickAt(*w, 15);
    EXPECT_EQ(dialogMessages, (std::vector<std::string>{GetMessageText("message139", "chinese"),
                                                        GetMessageText("message376", "chinese")}));
    const TBaseDataManager& base = f.Session.DataManager()->BaseData;
    EXPECT_DOUBLE_EQ(base.BaseParams.FindByCode("2.8")->Value, pbar);
    EXPECT_DOUBLE_EQ(base.BaseParams.FindByCode("2.5")->Value, 0.8);
    EXPECT_TRUE(f.Session.IsModified());
    ClickAt(*w, 35);
    const TReserves& r = w->Presenter()->Result();
    ASSERT_TRUE(r.Fitted);
    EXPECT_NEAR(r.PoreVolume / c.PoreVolume(), 1, 0.03);
    EXPECT_NEAR(r.Reserve / r.PoreVolume, 0.8, 1e-12);
}

// ---- Drawdown ---------------------------------------------------------------

TEST(ReservesWindows, DrawdownGivesThePoreVolumeFromThePseudoSteadyDecline) {
    const TClosedCircle c;
    // Pf above the initial pressure, which the period starts from.
    TReservesFixture f(false, c.pi + 1);
    auto w = f.Open<TReservesFrm>("TCljs_yljlFrm");
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->SecondChart->ChartClassName(), "TPPDChart");
    // Pseudo-steady flow from tDA 0.1 (about 30 h): the band 100 h to 300 h.
    ClickAt(*w, 100);
    ClickAt(*w, 300);
    const TReserves& r = w->Presenter()->Result();
    ASSERT_TRUE(r.Fitted) << r.Problem;
    const double truth = c.q * c.B / (24 * c.ct * c.PoreVolume());
    EXPECT_NEAR(r.Level / truth, 1, 0.03) << "dp/dt " << r.Level;
    EXPECT_NEAR(r.PoreVolume / c.PoreVolume(), 1, 0.03) << r.PoreVolume << " m3";
    std::printf("drawdown reserves: Vp %.6g m3, truth %.6g m3 (%+.3f %%)\n", r.PoreVolume,
                c.PoreVolume(), 100 * (r.PoreVolume / c.PoreVolume() - 1));
}

TEST(ReservesWindows, DrawdownComputesFromTheRecordWithItsInputsAndResultsShown) {
    // No click on a plot: the button takes the record's pseudo-steady range and
    // both the derivative's level (the Y function) and the pseudo-steady line
    // give the pore volume; the reserves are shown at reservoir and at surface
    // conditions, the inputs beside them, and the document keeps them.
    const TClosedCircle c;
    TReservesFixture f(false, c.pi + 1);
    f.Session.DataManager()->BaseData.BaseParams.FindByCode("2.5")->Value = 0.8;
    auto w = f.Open<TReservesFrm>("TCljs_yljlFrm");
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->Button1, nullptr);
    EXPECT_EQ(w->Button1->text(), QStringLiteral("从记录计算"));
    // The inputs are shown before anything is computed: q, B, Ct, phi, h, So.
    ASSERT_EQ(w->InputGrid->rowCount(), 7);
    const auto cell = [](QTableWidget* g, int row, int column) {
        return g->item(row, column) ? g->item(row, column)->text().toStdString() : std::string();
    };
    EXPECT_EQ(cell(w->InputGrid, 1, 0), GetMessageText("message7301", "chinese"));
    EXPECT_NEAR(std::stod(cell(w->InputGrid, 1, 1)), c.q, 1e-9);
    EXPECT_NEAR(std::stod(cell(w->InputGrid, 2, 1)), c.B, 1e-9);
    EXPECT_NEAR(std::stod(cell(w->InputGrid, 6, 1)), 0.8, 1e-9);
    EXPECT_EQ(w->ResultGrid->rowCount(), 1) << "only the header before a computation";

    w->Button1Click();
    EXPECT_TRUE(f.Messages.empty()) << f.Messages.front();
    const TReserves r = w->Presenter()->Result();
    ASSERT_TRUE(r.Fitted) << r.Problem;
    // The band starts once pseudo-steady flow holds (tDA above 0.1, about 30 h).
    const double start = w->Presenter()->Record().DT[size_t(w->Presenter()->FirstRecordPoint())];
    EXPECT_GT(start, 30);
    EXPECT_LT(start, 150);
    EXPECT_EQ(w->Presenter()->Band.State(), TBandSelection::TState::Complete);
    const double vp = c.PoreVolume();
    EXPECT_NEAR(r.PoreVolume / vp, 1, 0.02) << r.PoreVolume;
    EXPECT_NEAR(r.LinePoreVolume / vp, 1, 0.02) << r.LinePoreVolume;
    EXPECT_NEAR(r.Reserve / (0.8 * vp), 1, 0.02);
    EXPECT_NEAR(r.SurfaceReserve / (0.8 * vp / c.B), 1, 0.02);
    std::printf("drawdown from the record: %.4g..%.4g h, Vp %.6g (derivative) %.6g (line), "
                "truth %.6g m3\n",
                start, w->Presenter()->Record().DT[size_t(w->Presenter()->LastRecordPoint())],
                r.PoreVolume, r.LinePoreVolume, vp);
    // The result grid: the range, both rates and volumes, A, N and N / B in 10^4 m3.
    ASSERT_EQ(w->ResultGrid->rowCount(), 10);
    EXPECT_EQ(cell(w->ResultGrid, 8, 0), GetMessageText("message7314", "chinese"));
    EXPECT_NEAR(std::stod(cell(w->ResultGrid, 8, 1)), r.Reserve / 1e4, 1e-3);
    EXPECT_NEAR(std::stod(cell(w->ResultGrid, 9, 1)), r.SurfaceReserve / 1e4, 1e-3);
    EXPECT_NEAR(std::stod(cell(w->ResultGrid, 6, 1)), r.LinePoreVolume / 1e4, 1e-3);
    // In English and in field units the rows follow.
    f.Main->UnitSystem = "FieldUnit";
    w->ApplyLanguage("english");
    EXPECT_EQ(w->Button1->text(), QStringLiteral("Compute from the record"));
    EXPECT_EQ(cell(w->ResultGrid, 9, 0), GetMessageText("message7315", "english"));
    EXPECT_EQ(cell(w->InputGrid, 5, 2), "ft") << "the thickness in feet";
    EXPECT_NEAR(std::stod(cell(w->InputGrid, 5, 1)), c.h / 0.3048, 1e-3);
    f.Main->UnitSystem = "StandUnit";

    // Kept by the document: Vp and the surface N in 10^4 m3, the area in m2.
    f.Session.Save();
    f.Session.Close();
    f.Session.Open(f.Folder.Path() / "closed.tavix");
    for (const auto& [code, value] : std::vector<std::pair<const char*, double>>{
             {"15.7", r.PoreVolume / 1e4}, {"15.6", r.SurfaceReserve / 1e4}, {"15.5", r.Area}}) {
        TParam stored(code);
        ASSERT_TRUE(LoadResultParam(*f.Session.DataManager()->DocumentFile, code, 0, 0,
                                    DrawdownReservesMethodId, stored, "StandUnit"))
            << code;
        EXPECT_NEAR(stored.Value / value, 1, 1e-6) << code << " " << stored.Value << " " << value;
    }
}

TEST(ReservesWindows, DrawdownRefusesARecordWithoutPseudoSteadyFlow) {
    // The first 20 h of the drawdown are still transient: dp/dt keeps falling,
    // and the button says so, leaving no band.
    const TClosedCircle c;
    TReservesFixture f(false, c.pi + 1);
    TData& record = f.Session.DataManager()->AnalysisData.PeriodData;
    int n = 1;
    while (n < record.Count && record.DT[size_t(n) + 1] <= 20)
        ++n;
    record.Count = n;
    auto w = f.Open<TReservesFrm>("TCljs_yljlFrm");
    ASSERT_NE(w, nullptr);
    w->Button1Click();
    EXPECT_EQ(f.Messages, std::vector<std::string>{GetMessageText("message7300", "chinese")});
    EXPECT_FALSE(w->Presenter()->Result().Fitted);
    EXPECT_EQ(w->Presenter()->Band.State(), TBandSelection::TState::None);
}

// ---- Material balance ---------------------------------------------------------

TEST(ReservesWindows, MaterialBalanceFromTheSupplyRadiusAndItsRefusals) {
    const TClosedCircle c;
    TReservesFixture f(true, c.AveragePressure(ProducingTime));
    auto w = f.Open<TCljs_WzphFrm>("TCljs_WzphFrm");
    ASSERT_NE(w, nullptr);
    const std::string zh = "chinese";
    struct TCase {
        double Radius;
        std::string Message; // empty: computed
    };
    for (const TCase& k : std::vector<TCase>{{0, GetMessageText("message4904", zh)},
                                             {0.1, GetMessageText("message4479", zh)},
                                             {0.05, GetMessageText("message4479", zh)},
                                             {c.re, ""}}) {
        SCOPED_TRACE(k.Radius);
        f.Messages.clear();
        w->Edit1->setValue(k.Radius);
        w->Button1Click();
        if (!k.Message.empty()) {
            EXPECT_EQ(f.Messages, std::vector<std::string>{k.Message});
            EXPECT_EQ(w->StringGrid->rowCount(), 0) << "nothing computed";
            EXPECT_FALSE(w->Result().Computed);
            continue;
        }
        EXPECT_TRUE(f.Messages.empty());
        ASSERT_EQ(w->StringGrid->rowCount(), 6);
        EXPECT_NEAR(w->Result().PoreVolume / c.PoreVolume(), 1, 1e-3);
        EXPECT_NEAR(w->StringGrid->item(3, 1)->text().toDouble() * 1e4 / c.PoreVolume(), 1, 1e-3);
        EXPECT_EQ(w->StringGrid->item(0, 0)->text(), QStringLiteral("参数"));
        std::printf("material balance: Vp %.6g m3, truth %.6g m3 (%+.3f %%)\n",
                    w->Result().PoreVolume, c.PoreVolume(),
                    100 * (w->Result().PoreVolume / c.PoreVolume() - 1));
    }
    // A negative or unreadable radius is refused by the field itself: the value
    // stays.
    TNumberBox::ShowRefusals = false;
    w->Edit1->setFocus();
    w->Edit1->Edit()->selectAll();
    QTest::keyClicks(w->Edit1->Edit(), "-5");
    QTest::keyClick(w->Edit1->Edit(), Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(w->Edit1->value(), c.re);
    // Return, which moves on to the button, ends the edit itself: the text is
    // refused or taken there and then, also where the focus change reaches no
    // field (a window that has not become the active one gets no focus events:
    // the field showed " 12 " and held the old radius, which the button used).
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QApplication::processEvents();
    struct TTyped {
        const char* Text;
        Qt::Key Key;
        double Then; // the field's value after the key
    };
    for (const TTyped& t : std::vector<TTyped>{{"-5", Qt::Key_Return, c.re},
                                               {" 12 ", Qt::Key_Return, 12},
                                               {"NaN", Qt::Key_Return, 12},
                                               {"250", Qt::Key_Enter, 250}}) {
        SCOPED_TRACE(t.Text);
        w->Edit1->setFocus();
        w->Edit1->Edit()->selectAll();
        QTest::keyClicks(w->Edit1->Edit(), t.Text);
        QTest::keyClick(w->Edit1->Edit(), t.Key);
        EXPECT_DOUBLE_EQ(w->Edit1->value(), t.Then);
        EXPECT_EQ(TNumberBox::ReadNumber(w->Edit1->Edit()->text(), w->Edit1->locale()), t.Then)
            << "the field shows the value it holds";
    }
    TNumberBox::ShowRefusals = true;
}

TEST(ReservesWindows, MaterialBalanceOffersTheMatchedRadiusAndLabelsItsReserves) {
    // A drawdown with the closed circle matched: the window offers the model's
    // re, asks nothing about the fracture porosity a drawdown cannot give (it
    // has no producing time), and shows N = So Vp at reservoir conditions with
    // Vp So / B at the surface beside it; the document keeps them.
    TReservesFixture f(false, 31, TDemoState::ModelChosen, "AAAAAAAKAA");
    const TClosedCircle& c = f.C;
    f.Session.CurrentModel->Params.FindByCode("10.1")->Value = c.re;
    f.Session.DataManager()->BaseData.BaseParams.FindByCode("2.5")->Value = 0.8;
    f.Session.AnalysisParams[wdTp] = 0;
    auto w = f.Open<TCljs_WzphFrm>("TCljs_WzphFrm");
    ASSERT_NE(w, nullptr);
    EXPECT_DOUBLE_EQ(w->Edit1->InternalValue(), c.re);
    EXPECT_TRUE(w->RadiusNote->isVisible());
    w->Button1Click();
    EXPECT_TRUE(f.Messages.empty()) << f.Messages.front();
    const TMaterialBalance r = w->Result();
    ASSERT_TRUE(r.Computed);
    EXPECT_TRUE(std::isnan(r.FracturePorosity));
    EXPECT_NEAR(r.PoreVolume / c.PoreVolume(), 1, 1e-3);
    EXPECT_NEAR(r.Reserve / (0.8 * c.PoreVolume()), 1, 1e-3);
    EXPECT_NEAR(r.SurfaceReserve / (0.8 * c.PoreVolume() / c.B), 1, 1e-3);
    for (const std::string language : {"chinese", "english"}) {
        w->ApplyLanguage(language);
        ASSERT_EQ(w->StringGrid->rowCount(), 6);
        EXPECT_EQ(w->StringGrid->item(4, 0)->text(),
                  ToQString(GetMessageText("message7314", language)));
        EXPECT_EQ(w->StringGrid->item(5, 0)->text(),
                  ToQString(GetMessageText("message7315", language)));
        EXPECT_NEAR(w->StringGrid->item(5, 1)->text().toDouble() * 1e4, r.SurfaceReserve, 1);
    }
    f.Session.Save();
    f.Session.Close();
    f.Session.Open(f.Folder.Path() / "closed.tavix");
    for (const auto& [code, value] : std::vector<std::pair<const char*, double>>{
             {"15.7", r.PoreVolume / 1e4}, {"15.6", r.SurfaceReserve / 1e4}, {"15.5", r.Area}}) {
        TParam stored(code);
        ASSERT_TRUE(LoadResultParam(*f.Session.DataManager()->DocumentFile, code, 0, 0,
                                    BalanceReservesMethodId, stored, "StandUnit"))
            << code;
        EXPECT_NEAR(stored.Value / value, 1, 1e-6) << code;
    }
}

// ---- The ten methods ---------------------------------------------------------

// The line the straight-line analysis leaves on the semi-log segment: here the
// least squares of the record's pressures against lg dt from lo to hi (h),
// fitted in the test, with the permeability of its slope.
struct TSemilogLine {
    double Slope = 0, Intercept = 0, Permeability = 0;
    int Points = 0, Last = -1;
    TFlowSegment* Segment = nullptr;
};

TSemilogLine SetSemilogLine(TReservesFixture& f, double lo, double hi) {
    const TClosedCircle& c = f.C;
    const TData& r = f.Session.DataManager()->AnalysisData.PeriodData;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    TSemilogLine l;
    int& n = l.Points;
    for (int i = 1; i <= r.Count; ++i) {
        if (r.DT[size_t(i)] < lo || r.DT[size_t(i)] > hi)
            continue;
        const double x = std::log10(r.DT[size_t(i)]), y = r.P[size_t(i)];
        sx += x, sy += y, sxx += x * x, sxy += x * y, ++n, l.Last = i;
    }
    if (n < 2)
        return l;
    l.Slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    l.Intercept = (sy - l.Slope * sx) / n;
    l.Permeability = 2.121e-3 * c.q * c.B * c.mu / (std::fabs(l.Slope) * c.h);
    TModel& model = *f.Session.CurrentModel;
    for (int i = 0; i < model.FlowSegments.Count() && !l.Segment; ++i)
        if (model.FlowSegments[i].ChartName == "BDST")
            l.Segment = &model.FlowSegments[i];
    if (!l.Segment)
        return l;
    TFlowSegment& line = *l.Segment;
    line.Calced = true;
    line.EndDotNum = l.Last - 1;
    (*line.ResultParams)[0].Value = l.Slope;
    (*line.ResultParams)[1].Value = l.Intercept;
    (*line.ResultParams)[TFlowSegment::IndexOfParam(*line.ResultParams, "17.3")].Value =
        l.Permeability;
    return l;
}

// The value of a memo line "caption: value unit".
double MemoValue(const QString& line) {
    return line.section(QLatin1Char(':'), -1).trimmed().section(QLatin1Char(' '), 0, 0).toDouble();
}

TEST(PressureSelectWindow, TenMethodsOnTheSemilogLineOfAClosedCircleBuildup) {
    const TClosedCircle c;
    const double pbar = c.AveragePressure(ProducingTime);
    TReservesFixture f(true, pbar, TDemoState::ModelChosen);

    // Without a fitted semi-log line nothing is computed and the line is named.
    {
        auto w = f.Open<TPressureSelectFrm>("TPressureSelectFrm");
        ASSERT_NE(w, nullptr);
        w->Button1Click();
        EXPECT_TRUE(w->Memo1->toPlainText().isEmpty());
        EXPECT_EQ(f.Messages, std::vector<std::string>{GetMessageText("message4891", "chinese")});
    }

    const TSemilogLine fitted = SetSemilogLine(f, 0.01, 0.2);
    ASSERT_GT(fitted.Points, 10);
    const double m = fitted.Slope, b = fitted.Intercept, k = fitted.Permeability;
    const int last = fitted.Last;
    const TData& r = f.Session.DataManager()->AnalysisData.PeriodData;
    TFlowSegment* line = fitted.Segment;
    ASSERT_NE(line, nullptr);

    auto w = f.Open<TPressureSelectFrm>("TPressureSelectFrm");
    ASSERT_NE(w, nullptr);
    int asked = 0;
    w->AskRmdp = [&asked]() -> std::optional<double> { return ++asked, 0.01; };
    f.Messages.clear();
    w->Button1Click();
    EXPECT_EQ(asked, 1);
    const QStringList lines = w->Memo1->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 10);

    // Each formula evaluated here from m, b, k and the well data.
    const double G = c.phi * c.mu * c.ct * c.Area(), CA = 31.62, A = c.Area();
    const double dte = r.DT[size_t(last)];
    const auto lg = [](double x) { return std::log10(x); };
    const double expected[10] = {
        m * lg(0.0145 * G / k) + b,
        m * lg(G / (CA * 3.6 * k)) + b,
        // The build-up rate is asked in MPa/h: 0.01 MPa/h is 0.24 MPa/d, the
        // rate at which the line's dp/dt = m / (ln 10 dt) meets it.
        m * lg(std::fabs(m / std::log(10.0) / 0.01)) + b,
        m * lg(G / (dte * 3.6 * CA * k)) + (m * lg(dte) + b),
        m * lg(1.1245 * G / (k * CA)) + b,
        m * lg(0.28112 * G / (k * CA)) + b,
        m * lg(16.67) + b + m * lg(std::fabs(m) * 7.3113924e-5 * A * c.h / c.q),
        // Ke I reads lg 50 - m for these wells and the constant family of the
        // water well's Song I for a water well (the mended forms of
        // AveragePressure.h, in both windows).
        m * lg(50) + b - m,
        m * lg(16.67) + b + m * lg(std::fabs(m) * 3.2733012e-4 * A * c.h / c.q),
        m * lg(0.0393 * G / k) + b,
    };
    const auto& methods = TenMethods();
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(methods[size_t(i)].Box);
        const QString text = lines[i];
        ASSERT_TRUE(text.startsWith(w->Methods[size_t(i)]->text() +
                                    QString::fromUtf8(methods[size_t(i)].Separator)))
            << text.toStdString();
        // Each value with its unit, its stated accuracy and the reservoir it is
        // made for.
        const QString accuracy =
            QStringLiteral(" MPa ± %1 MPa (%2)")
                .arg(std::fabs(m) * methods[size_t(i)].Accuracy, 0, 'f', 4)
                .arg(ToQString(GetMessageText(methods[size_t(i)].Condition, "chinese")));
        EXPECT_TRUE(text.endsWith(accuracy)) << text.toStdString();
        const double shown = MemoValue(text);
        // The memo shows four decimals.
        EXPECT_NEAR(shown, expected[i], 5.1e-5);
        std::printf("%-24s %.4f MPa, true average %.4f MPa (%+.4f)\n", methods[size_t(i)].Caption,
                    shown, pbar, shown - pbar);
    }
    // The methods that read the line at the time of the circle's average
    // pressure (tDA = 1/CA: constant volume with elastic drive, the single point
    // reaching the same time from the band's end, the extrapolated time with
    // elastic drive) give the material balance within 0.01 MPa of a 4.4 MPa
    // depletion; the semi-log line's own k is 0.3 % high.
    for (int i : {1, 3, 5})
        EXPECT_NEAR(MemoValue(lines[i]), pbar, 0.01) << i;

    // Cancelling the Rmdp prompt drops that method only; unticked methods ask
    // nothing and show nothing.
    w->AskRmdp = []() -> std::optional<double> { return std::nullopt; };
    for (size_t i = 3; i < 10; ++i)
        w->Methods[i]->setChecked(false);
    w->Button1Click();
    const QStringList three = w->Memo1->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(three.size(), 3);
    EXPECT_TRUE(
        three[2].endsWith(QString::fromStdString(GetMessageText("message4892", "chinese"))));

    // Without the permeability the methods that need it name it and compute nothing.
    (*line->ResultParams)[TFlowSegment::IndexOfParam(*line->ResultParams, "17.3")].Value = 0;
    for (size_t i = 0; i < 10; ++i)
        w->Methods[i]->setChecked(i == 0 || i == 7);
    w->Button1Click();
    const QStringList two = w->Memo1->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(two.size(), 2);
    EXPECT_TRUE(two[0].contains(QString::fromStdString(GetMessageText("message4893", "chinese"))))
        << two[0].toStdString();
    EXPECT_NEAR(MemoValue(two[1]), expected[7], 5.1e-5);
}

TEST(PressureSelectWindow, ABuildupAfterTheDrawdownAgainstTheMatchedModelsBalance) {
    // The closed circle's buildup after 500 h with its model matched: the
    // window's material balance of the model is the true average pressure, and
    // the methods made for a closed boundary (constant volume and extrapolated
    // time with elastic drive, the single point: all read the line at
    // tDA = 1/CA) meet it within 0.01 MPa of a 4.4 MPa depletion; the methods
    // made for a water drive read a later time and lie above it, as a
    // reservoir fed at its boundary would keep more pressure.
    const TClosedCircle c;
    const double pbar = c.AveragePressure(ProducingTime);
    TReservesFixture f(true, pbar, TDemoState::ModelChosen, "AAAAAAAKAA");
    TModel& model = *f.Session.CurrentModel;
    model.Params.FindByCode("10.1")->Value = c.re;
    model.Params.FindByCode("17.20")->Value = c.pi;
    SetSemilogLine(f, 0.01, 0.2);
    auto w = f.Open<TPressureSelectFrm>("TPressureSelectFrm");
    ASSERT_NE(w, nullptr);
    w->AskRmdp = []() -> std::optional<double> { return 0.01; };
    w->Button1Click();
    EXPECT_TRUE(f.Messages.empty()) << f.Messages.front();
    const double balance = w->property("PavgBalance").toDouble();
    EXPECT_NEAR(balance / pbar, 1, 1e-3) << balance;
    const QStringList lines = w->Memo1->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 10);
    // Each method's stated accuracy: a hundredth of a log cycle of the time it
    // reads, 0.01 m, m the true semi-log slope (1.1513 q mu B / (2 pi k h)).
    const double m = std::log(10.0) / 2 * c.PressureUnit();
    const auto& methods = TenMethods();
    // The methods made for a closed boundary after pseudo-steady flow meet
    // the balance within it.
    for (int i : {1, 3, 5}) {
        EXPECT_EQ(std::string(methods[size_t(i)].Condition), "message7542");
        EXPECT_NEAR(MemoValue(lines[i]), balance, methods[size_t(i)].Accuracy * m)
            << lines[i].toStdString();
    }
    // The others are made for another reservoir or flow and read the line at
    // another time t than the closed circle's tDA = 1/CA: each misses the
    // balance by m lg(t / t_avg), beyond its accuracy, and by that within it.
    // Their times from their own conditions, on the true reservoir: a water
    // drive's constant volume 0.0145 G/k, extrapolated time 1.1245 G/(k CA),
    // Ke I 0.0393 G/k; the recovery velocity where the line rises 0.24 MPa/d;
    // Song I's 2.585e-6 B mu A / k for phi Ct / B = 2.94e-4 1/MPa, its water
    // well's 4.477 times later; Ke I's 5 h.
    const double G = c.phi * c.mu * c.ct * c.Area(), CA = 31.62;
    const double average = G / (3.6 * CA * c.k);
    const double song = 16.67 * 7.3113924e-5 * 0.002121 * c.B * c.mu * c.Area() / c.k;
    const std::vector<std::pair<int, double>> times = {
        {0, 0.0145 * G / c.k},
        {2, m * 24 / std::log(10.0) / 0.24},
        {4, 1.1245 * G / (c.k * CA)},
        {6, song},
        {7, 5.0},
        {8, song * 3.2733012e-4 / 7.3113924e-5},
        {9, 0.0393 * G / c.k},
    };
    for (const auto& [i, t] : times) {
        SCOPED_TRACE(lines[i].toStdString());
        const double miss = m * std::log10(t / average);
        const double accuracy = methods[size_t(i)].Accuracy * m;
        EXPECT_NE(std::string(methods[size_t(i)].Condition), "message7542");
        EXPECT_GT(std::fabs(miss), 2 * accuracy);
        EXPECT_NEAR(MemoValue(lines[i]) - balance, miss, accuracy);
    }
    // The recovery velocity given the Rmdp its condition names, the line's rise
    // at the average pressure's time (m / (ln 10 t_avg) per hour), meets the
    // balance within its accuracy.
    w->AskRmdp = [&]() -> std::optional<double> { return m / (std::log(10.0) * average); };
    for (size_t i = 0; i < 10; ++i)
        w->Methods[i]->setChecked(i == 2);
    w->Button1Click();
    EXPECT_NEAR(MemoValue(w->Memo1->toPlainText()), balance, methods[2].Accuracy * m)
        << w->Memo1->toPlainText().toStdString();
}

TEST(PressureSelectWindow, TheTenBuildupMethodsRefuseADrawdown) {
    // A drawdown of the closed circle with its falling semi-log line (the
    // infinite-acting flow from 0.5 h to 20 h): the ten methods read a
    // build-up's line and would give 2 to 6 MPa below the true average
    // pressure, shown as a success.
    TReservesFixture f(false, 31, TDemoState::ModelChosen);
    const TSemilogLine fitted = SetSemilogLine(f, 0.5, 20);
    ASSERT_NE(fitted.Segment, nullptr);
    ASSERT_LT(fitted.Slope, 0) << "a drawdown's line falls";
    auto w = f.Open<TPressureSelectFrm>("TPressureSelectFrm");
    ASSERT_NE(w, nullptr);
    int asked = 0;
    w->AskRmdp = [&asked]() -> std::optional<double> { return ++asked, 0.01; };
    for (const std::string language : {"chinese", "english"}) {
        SCOPED_TRACE(language);
        w->ApplyLanguage(language);
        f.Messages.clear();
        w->Button1Click();
        // The reason in the chosen language; no method computed, none asked for
        // its input.
        EXPECT_EQ(f.Messages, std::vector<std::string>{GetMessageText("message4650", language)});
        EXPECT_TRUE(w->Memo1->toPlainText().isEmpty()) << w->Memo1->toPlainText().toStdString();
        EXPECT_EQ(asked, 0);
        for (int i = 1; i <= 10; ++i)
            EXPECT_TRUE(std::isnan(w->property(("Pavg" + std::to_string(i)).c_str()).toDouble()))
                << i;
    }
    EXPECT_NE(GetMessageText("message4650", "chinese"), GetMessageText("message4650", "english"));
}

TEST(PressureSelectWindow, TheMatchedClosedCircleGivesTheMaterialBalancePressure) {
    // The drawdown of the closed circle with its model matched: the average
    // pressure at the period's end, 300 h at q, is the material balance
    // pi - q B t / (24 ct Vp), Vp = pi re^2 h phi, computed here; the ten
    // methods still refuse the drawdown. The flowing pressures cannot tell pi
    // from the skin: a match may land on pi 29.18 MPa with S 0.15 for the true
    // 30 MPa and 2 (the same curve), and the balance takes the record's reading
    // at rest before the flow for pi, not the model's.
    TReservesFixture f(false, 30, TDemoState::ModelChosen, "AAAAAAAKAA");
    const TClosedCircle& c = f.C;
    TModel& model = *f.Session.CurrentModel;
    ASSERT_NE(model.Params.FindByCode("10.1"), nullptr);
    model.Params.FindByCode("10.1")->Value = c.re;
    const double traded = c.pi - c.PressureUnit() * (c.skin - 0.15);
    model.Params.FindByCode("17.20")->Value = traded;
    SetSemilogLine(f, 0.5, 20);
    auto w = f.Open<TPressureSelectFrm>("TPressureSelectFrm");
    ASSERT_NE(w, nullptr);
    const double expected = c.pi - c.q * c.B * 300 / (24 * c.ct * c.PoreVolume());
    ASSERT_GT(c.pi - expected, 0.1) << "a depletion the check can see";
    for (const std::string language : {"chinese", "english"}) {
        SCOPED_TRACE(language);
        w->ApplyLanguage(language);
        f.Messages.clear();
        w->Button1Click();
        EXPECT_EQ(f.Messages, std::vector<std::string>{GetMessageText("message4650", language)});
        const double shown = w->property("PavgBalance").toDouble();
        EXPECT_NEAR(shown / expected, 1, 1e-3) << shown << " MPa, expected " << expected;
        const QString text = w->BalanceLabel->text();
        EXPECT_TRUE(text.startsWith(ToQString(GetMessageText("message4653", language))))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral(" MPa"))) << text.toStdString();
        EXPECT_NEAR(MemoValue(text), expected, 1e-4) << text.toStdString();
        EXPECT_TRUE(text.contains(ToQString(GetMessageText("message7540", language))))
            << text.toStdString();
    }
    // A field unit system shows psi.
    f.Session.CurrentState.CurrentUnitName = "FieldUnit";
    w->Button1Click();
    EXPECT_TRUE(w->BalanceLabel->text().endsWith(QStringLiteral(" psi")))
        << w->BalanceLabel->text().toStdString();
    EXPECT_NEAR(MemoValue(w->BalanceLabel->text()), expected * 145.0377, 0.01);
    f.Session.CurrentState.CurrentUnitName = "StandUnit";
    // Filed in the document's results, and read back from the saved file.
    f.Session.Save();
    f.Session.Close();
    f.Session.Open(f.Folder.Path() / "closed.tavix");
    TParam stored("2.8");
    ASSERT_TRUE(LoadResultParam(*f.Session.DataManager()->DocumentFile, "2.8", 0, 0,
                                BalancePressureMethodId, stored, "StandUnit"));
    EXPECT_NEAR(stored.Value / expected, 1, 1e-3);

    // A record without a reading before the flow: the matched model's pi, said.
    {
        TTestDataRecord& h = f.Session.DataManager()->AnalysisData.PressureHistory;
        for (int i = 1; i <= h.Count; ++i)
            if (h.Time[size_t(i)] <= 0)
                h.Value[size_t(i)] = NAN;
        w->Button1Click();
        const double fromModel = traded - c.q * c.B * 300 / (24 * c.ct * c.PoreVolume());
        EXPECT_NEAR(w->property("PavgBalance").toDouble(), fromModel, 1e-9);
        EXPECT_TRUE(
            w->BalanceLabel->text().contains(ToQString(GetMessageText("message7541", "english"))))
            << w->BalanceLabel->text().toStdString();
    }

    // A model without a closed boundary gives the reason and files nothing.
    ASSERT_NE(f.Session.CurrentModel, nullptr);
    f.Session.CurrentModel->ModelCode = "AAAAAAAAAA";
    w->Button1Click();
    EXPECT_TRUE(std::isnan(w->property("PavgBalance").toDouble()));
    EXPECT_TRUE(
        w->BalanceLabel->text().endsWith(ToQString(GetMessageText("message4651", "english"))))
        << w->BalanceLabel->text().toStdString();
    TParam none("2.8");
    EXPECT_FALSE(LoadResultParam(*f.Session.DataManager()->DocumentFile, "2.8", 0, 0,
                                 BalancePressureMethodId, none, "StandUnit"));
}

TEST(ReservesWindows, FormTextsInBothLanguages) {
    TReservesFixture f(true, 26);
    const std::set<std::string> runtime = {"PopupMenu", "DeleteBand"};
    for (const char* name : {"TCljs_Ylhf_YcFrm", "TCljs_yljlFrm"}) {
        auto w = f.Open<TReservesFrm>(name);
        test::ExpectFormTextsInBothLanguages(w.get(), runtime, ProgramData);
    }
    auto select = f.Open<TPressureSelectFrm>("TPressureSelectFrm");
    test::ExpectFormTextsInBothLanguages(select.get(), {"BalanceLabel"}, ProgramData);
    auto balance = f.Open<TCljs_WzphFrm>("TCljs_WzphFrm");
    test::ExpectFormTextsInBothLanguages(balance.get(), {"RadiusNote"}, ProgramData);
    TInputPavgFrm pavg;
    test::ExpectFormTextsInBothLanguages(&pavg, {}, ProgramData);
    auto w = f.Open<TReservesFrm>("TCljs_Ylhf_YcFrm");
    TPressParamInFrm params(*w->Presenter());
    test::ExpectFormTextsInBothLanguages(&params, {"lbl2"}, ProgramData);
}

} // namespace
} // namespace tavix
