// The pressure-calculation window on a demonstration buildup: Hu's method at
// the start, a band of two clicks drawn with its line and note, the semi-log
// method after its settings dialog, "删除该段"; and the settings dialog's layout
// by method and its coupled checks.

#include "AnalysisWindowTest.h"
#include "GuiTestSupport.h"
#include "TempDir.h"

#include "tavix/core/DmMain.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/document/DataManager.h"
#include "tavix/tools/DemoDocument.h"
#include "tavix/ui/analyses/AnalysisWindows.h"
#include "tavix/ui/analyses/PressureCalculateForm.h"
#include "tavix/ui/analyses/ProfileForms.h"
#include "tavix/ui/charts/AnalysisCharts.h"
#include "tavix/ui/charts/ToolBands.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/common/WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace tavix {
namespace {

namespace fs = std::filesystem;

const fs::path ProgramData = fs::path(TAVIX_SOURCE_DIR) / "data";

struct TPressureFixture {
    TPressureFixture() {
        Main = std::make_unique<TdmMain>(test::TestProgramFolders(ProgramData, Folder.Path()));
        Session.CurrentState.CurrentLanguageName = "chinese";
        Session.CurrentState.CurrentUnitName = "StandUnit";
        WriteDemoDocument(Session, Folder.Path() / "buildup.tavix",
                          {.State = TDemoState::PeriodSelected, .Test = TDemoTest::Buildup});
    }
    ~TPressureFixture() { Session.Close(); }

    std::unique_ptr<TPressureCalculateFrm> Open() {
        TWindowRegistry registry;
        RegisterAnalysisWindows(registry);
        std::unique_ptr<QWidget> made =
            registry.Create("TPressureCalculateFrm", {nullptr, &Session, Main.get(), nullptr});
        std::unique_ptr<TPressureCalculateFrm> w(
            dynamic_cast<TPressureCalculateFrm*>(made.release()));
        EXPECT_NE(w, nullptr);
        w->ShowMessage = [this](const std::string& text) { Messages.push_back(text); };
        w->RunSettingsDialog = [this](TPressCalcParamsSettingFrm& dialog) {
            Dialogs.push_back(&dialog);
            if (OnDialog)
                OnDialog(dialog);
            Dialogs.pop_back();
            return true;
        };
        w->resize(1200, 500);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }

    static void ClickAt(TPressureCalculateFrm& w, double t) {
        test::ClickPlotAt(*w.YYCSDSTChart, t);
    }

    test::TApplicationUser App;
    test::TTempDir Folder;
    std::unique_ptr<TdmMain> Main;
    TDocumentSession Session;
    std::vector<std::string> Messages;
    std::vector<TPressCalcParamsSettingFrm*> Dialogs;
    std::function<void(TPressCalcParamsSettingFrm&)> OnDialog;
};

TEST(PressureCalculateWindow, HuBandThenSemilogAndDelete) {
    TPressureFixture f;
    auto w = f.Open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("压力计算"));
    EXPECT_EQ(w->Presenter()->MethodTag(), PressureMethodHu);
    EXPECT_TRUE(w->findChild<QAction*>("btnPressCalcHu")->isChecked());
    // The modified Muskat method is not offered as shipped.
    EXPECT_FALSE(w->findChild<QAction*>("btnPressCalcMM")->isVisible());
    EXPECT_EQ(w->XXTChart->xAxis->label(), QStringLiteral("(Pws-Pwf0)/Δt"));

    TPressureFixture::ClickAt(*w, 3);
    TPressureFixture::ClickAt(*w, 20);
    ASSERT_EQ(w->Presenter()->Band.State(), TBandSelection::TState::Complete);
    EXPECT_TRUE(w->YYCSDSTChart->ColorBand->Visible());
    EXPECT_EQ(w->XXTChart->FittedLines.Count(), 1);
    EXPECT_TRUE(w->XXTChart->ResultAnnotation->visible());
    EXPECT_TRUE(w->XXTChart->ResultAnnotation->text().contains("pr="));
    // The note follows the language.
    w->ApplyLanguage("english");
    EXPECT_TRUE(w->XXTChart->ResultAnnotation->text().contains("Extrapolated Formation Pressure"));
    EXPECT_EQ(w->findChild<QAction*>("btnPressCalcHu")->text(), QStringLiteral("Hu"));
    w->ApplyLanguage("chinese");

    // The semi-log method: its dialog shows the method tree of an oil well.
    int nodes = 0;
    f.OnDialog = [&nodes](TPressCalcParamsSettingFrm& d) {
        EXPECT_FALSE(d.Panel1->isVisibleTo(&d));
        EXPECT_TRUE(d.Panel2->isVisibleTo(&d));
        nodes = d.ParamsTree->topLevelItemCount();
    };
    w->findChild<QAction*>("btnPressCalcPR")->trigger();
    EXPECT_EQ(nodes, 11);
    EXPECT_EQ(w->Panel2->currentWidget(), w->BDSTChart);
    EXPECT_EQ(w->Presenter()->Band.State(), TBandSelection::TState::None);
    TPressureFixture::ClickAt(*w, 1);
    TPressureFixture::ClickAt(*w, 10);
    EXPECT_TRUE(w->BDSTChart->ResultAnnotation->visible());
    EXPECT_TRUE(w->BDSTChart->ResultAnnotation->text().contains("Pr ="));
    EXPECT_TRUE(w->BDSTChart->ColorBand->Visible());
    // The settings went to the user's file.
    EXPECT_TRUE(fs::exists(f.Main->ConfigFileName()));

    w->N1Click();
    EXPECT_EQ(w->Presenter()->Band.State(), TBandSelection::TState::None);
    EXPECT_FALSE(w->BDSTChart->ResultAnnotation->visible());
    EXPECT_FALSE(w->BDSTChart->ColorBand->Visible());
    EXPECT_FALSE(w->YYCSDSTChart->ColorBand->Visible());
}

// In English every method's button, hint and chart title is English: none of
// them holds a Chinese character (the texts come from the language file).
TEST(PressureCalculateWindow, MethodTextsAndTitlesInEnglish) {
    TPressureFixture f;
    auto w = f.Open();
    w->ApplyLanguage("english");
    const auto chinese = [](const QString& text) {
        return std::any_of(text.begin(), text.end(), [](QChar c) {
            return (c.unicode() >= 0x3000 && c.unicode() <= 0x9FFF) ||
                   (c.unicode() >= 0xFF00 && c.unicode() <= 0xFFEF);
        });
    };
    const struct {
        int Tag;
        const char* Button;
        const char* Title;
    } methods[] = {
        {PressureMethodHu, "btnPressCalcHu", "Hu's method"},
        {PressureMethodHassanKabir, "btnPressCalcHK", "Hassan-Kabir method"},
        {PressureMethodKuchukRadial, "btnPressCalcKJ", "Kuchuk method (radial flow)"},
        {PressureMethodKuchukLinear, "btnPressCalcKX", "Kuchuk method (linear flow)"},
    };
    for (const auto& m : methods) {
        SCOPED_TRACE(m.Button);
        const QAction* button = w->findChild<QAction*>(m.Button);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(chinese(button->text())) << button->text().toStdString();
        EXPECT_FALSE(chinese(button->toolTip())) << button->toolTip().toStdString();
        w->ChooseMethod(m.Tag);
        EXPECT_EQ(w->XXTChart->TitleText(), QString::fromUtf8(m.Title));
    }
    const QAction* semilog = w->findChild<QAction*>("btnPressCalcPR");
    EXPECT_FALSE(chinese(semilog->text()) || chinese(semilog->toolTip()));
    // Back in Chinese the designed titles return.
    w->ApplyLanguage("chinese");
    w->ChooseMethod(PressureMethodHassanKabir);
    EXPECT_EQ(w->XXTChart->TitleText(), QStringLiteral("Hassan-Kabir法"));
}

// "选点回归": a drag across points of the Cartesian plot marks the same range as
// two clicks on their log-log points, with the same line and filed range; a
// release with no point picked says so and changes nothing.
TEST(PressureCalculateWindow, PointsPickedOnTheCartesianPlotMarkTheRange) {
    TPressureFixture f;
    auto w = f.Open();
    TBaseChart& chart = *w->XXTChart;
    const TBaseSeries& series = *chart.SeriesList().front();
    const auto pixel = [&chart](double x, double y) {
        return QPointF(chart.xAxis->coordToPixel(x), chart.yAxis->coordToPixel(y));
    };
    const auto drag = [&chart](QPointF from, QPointF to) {
        QTest::mousePress(&chart, Qt::LeftButton, Qt::NoModifier, from.toPoint());
        QMouseEvent move(QEvent::MouseMove, to, chart.mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&chart, &move);
        QTest::mouseRelease(&chart, Qt::LeftButton, Qt::NoModifier, to.toPoint());
    };
    // Hu's plot: x = dp/dt falls along the period; the points 20 to 40.
    const double xa = series.XValues()[20], xb = series.XValues()[40];
    const double lo = chart.yAxis->range().lower, hi = chart.yAxis->range().upper;

    // Nothing picked (an empty corner of the plot): "message244", no band.
    w->SelectDotsDrawBtn->trigger();
    ASSERT_TRUE(w->SelectDotsDrawBtn->isChecked());
    drag(pixel(chart.xAxis->range().upper * 0.999, hi * 0.9999 + lo * 0.0001),
         pixel(chart.xAxis->range().upper * 0.998, hi * 0.9998 + lo * 0.0002));
    EXPECT_EQ(f.Messages.back(), GetMessageText("message244", "chinese"));
    EXPECT_EQ(w->Presenter()->Band.State(), TBandSelection::TState::None);

    w->SelectDotsDrawBtn->trigger();
    const QPoint from = pixel(std::max(xa, xb) * 1.0001, hi).toPoint();
    const QPoint to = pixel(std::min(xa, xb) * 0.9999, lo).toPoint();
    drag(from, to);
    ASSERT_EQ(w->Presenter()->Band.State(), TBandSelection::TState::Complete);
    EXPECT_FALSE(w->SelectDotsDrawBtn->isChecked());
    const int first = w->Presenter()->Band.First(), last = w->Presenter()->Band.Last();
    const double slope = w->Presenter()->LineFit().Slope;
    // The band runs over the picked points' records, no more.
    const auto& points = w->Presenter()->LogLogRecordPoints;
    // (the area's edges lie within a pixel or two of points 20 and 40)
    EXPECT_NEAR(points[size_t(first)], series.SourceIndex(20), 3);
    EXPECT_NEAR(points[size_t(last)], series.SourceIndex(40), 3);
    EXPECT_TRUE(w->YYCSDSTChart->ColorBand->Visible());
    EXPECT_TRUE(chart.ResultAnnotation->visible());

    // Two clicks on the same points' log-log abscissas give the same range and line.
    w->N1Click();
    const TData& r = f.Session.DataManager()->AnalysisData.PeriodData;
    TPressureFixture::ClickAt(*w, r.COORDDT[size_t(points[size_t(first)])]);
    TPressureFixture::ClickAt(*w, r.COORDDT[size_t(points[size_t(last)])]);
    EXPECT_EQ(w->Presenter()->Band.First(), first);
    EXPECT_EQ(w->Presenter()->Band.Last(), last);
    EXPECT_DOUBLE_EQ(w->Presenter()->LineFit().Slope, slope);
}

// The line of a late band over the abscissas of Hassan-Kabir (b typed 10 h) and
// Kuchuk, fractions of one: the Cartesian plot shows the band's points and the
// line from X = 0, where it gives pr, across most of its width (its whole-number
// bounds had put them into the first hundredths of a plot from 0 to 1).
TEST(PressureCalculateWindow, TheCartesianPlotSpreadsALateBandOverItsWidth) {
    TPressureFixture f;
    auto w = f.Open();
    f.OnDialog = [](TPressCalcParamsSettingFrm& d) {
        d.ValueEdit->setText("10");
        d.Okbtn->click();
    };
    for (const char* button : {"btnPressCalcHK", "btnPressCalcKJ", "btnPressCalcKX"}) {
        SCOPED_TRACE(button);
        w->findChild<QAction*>(button)->trigger();
        TPressureFixture::ClickAt(*w, 3);
        TPressureFixture::ClickAt(*w, 20);
        const TPressureCalculatePresenter& p = *w->Presenter();
        ASSERT_EQ(p.Band.State(), TBandSelection::TState::Complete);
        const int first = p.LogLogRecordPoints[size_t(p.Band.First())];
        const int last = p.LogLogRecordPoints[size_t(p.Band.Last())];
        double xMax = 0;
        for (int i = first; i <= last; ++i)
            xMax = std::max(xMax, p.Cartesian().X[size_t(i)]);
        ASSERT_LT(xMax, 1.0);
        const QCPRange x = w->XXTChart->xAxis->range(), y = w->XXTChart->yAxis->range();
        EXPECT_EQ(x.lower, 0);
        EXPECT_GE(x.upper, xMax);
        EXPECT_LT(x.upper, 1.2 * xMax);
        EXPECT_TRUE(y.contains(p.LineFit().Extrapolated));
    }
    EXPECT_DOUBLE_EQ(w->Presenter()->Settings.bValue, 10);
}

// The modified Muskat method behind its hidden button: the box starts at the buildup's
// largest pressure, a typed Pavg is taken as typed (the slider only follows it)
// and the slider gives that pressure plus a tenth of an MPa a step.
TEST(PressureCalculateWindow, MuskatTakesTheTypedPavgAndTheSlidersSteps) {
    TPressureFixture f;
    auto w = f.Open();
    w->findChild<QAction*>("btnPressCalcMM")->trigger();
    const TPressureCalculatePresenter& p = *w->Presenter();
    ASSERT_EQ(p.MethodTag(), PressureMethodMuskat);
    const double pmax = p.LargestPressure();
    EXPECT_EQ(w->Epavg->text(), ToQString(FormatNumber(4, pmax)));
    EXPECT_FALSE(w->XXTChart->ResultAnnotation->visible()) << "choosing it files nothing";

    const QString text = QString::number(pmax + 0.2371, 'f', 4);
    const double typed = text.toDouble();
    // Typed as a user types it (setText alone is no edit of the user's).
    w->Epavg->selectAll();
    w->Epavg->insert(text);
    Q_EMIT w->Epavg->editingFinished();
    EXPECT_NEAR(p.MuskatPavg(), typed, 1e-9);
    EXPECT_EQ(w->TBPavg->value(), 2);
    EXPECT_TRUE(w->XXTChart->ResultAnnotation->text().contains(text));

    w->TBPavg->setValue(5);
    EXPECT_NEAR(p.MuskatPavg(), pmax + 0.5, 1e-9);
    EXPECT_EQ(w->Epavg->text(), ToQString(FormatNumber(4, pmax + 0.5)));
}

TEST(PressureCalculateWindow, SettingsDialogByMethod) {
    TPressureCalcSettings settings;
    settings.bValue = 0.7;
    {
        // Hassan-Kabir: the value panel with the opener's value while the stored
        // one is not to be used.
        TPressCalcParamsSettingFrm d(settings, PressureMethodHassanKabir, 1, "chinese");
        EXPECT_TRUE(d.Panel1->isVisibleTo(&d));
        EXPECT_FALSE(d.Panel2->isVisibleTo(&d));
        EXPECT_EQ(d.ValueEdit->text(), QStringLiteral("0.1000"));
        EXPECT_EQ(d.Label2->text(), QStringLiteral("h"));
        // The two checks go together.
        d.RmdpCbx->setChecked(true);
        EXPECT_TRUE(d.AutoCbx->isChecked());
        d.RmdpCbx->setChecked(false);
        EXPECT_FALSE(d.AutoCbx->isChecked());
        d.ValueEdit->setText("0.25");
        d.Okbtn->click();
        EXPECT_DOUBLE_EQ(settings.bValue, 0.25);
    }
    settings.AutoStartDefaults = true;
    TPressCalcParamsSettingFrm stored(settings, PressureMethodHassanKabir, 1, "chinese");
    EXPECT_EQ(stored.ValueEdit->text(), QStringLiteral("0.2500"));
    // A water well's tree has nine nodes.
    EXPECT_EQ(stored.ParamsTree->topLevelItemCount(), 9);
}

TEST(PressureCalculateWindow, TheSettingsDialogRefusesAValueThatIsNoPositiveNumber) {
    // A text that is no number, a 0 or a negative value is refused with the
    // field, the value and the range; the settings keep what they held.
    struct TCase {
        int Tag;
        const char* Text;
        const char* Field; // the field's words in Chinese and English
        const char* EnglishField;
    };
    const TCase cases[] = {
        {PressureMethodSemilog, "abc", "压力恢复速度 Rmdp", "Build-up rate Rmdp"},
        {PressureMethodSemilog, "-0.02", "压力恢复速度 Rmdp", "Build-up rate Rmdp"},
        {PressureMethodHassanKabir, "0", "请输入参数 b", "Enter the parameter b"},
        {PressureMethodMuskat, "-3", "请输入参数 Pavg", "Enter the parameter Pavg"},
    };
    for (const std::string language : {"chinese", "english"}) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(language + " " + c.Text);
            TPressureCalcSettings settings;
            settings.RmdpValue = 0.03, settings.bValue = 0.7, settings.PavgValue = 33;
            const TPressureCalcSettings before = settings;
            TPressCalcParamsSettingFrm d(settings, c.Tag, 0, language);
            std::vector<std::string> shown;
            d.ShowMessage = [&shown](const std::string& text) { shown.push_back(text); };
            d.ValueEdit->setText(QString::fromUtf8(c.Text));
            (c.Tag == PressureMethodSemilog ? d.OkBtn_1 : d.Okbtn)->click();
            ASSERT_EQ(shown.size(), 1u);
            const std::string& text = shown[0];
            EXPECT_NE(text.find(language == "english" ? c.EnglishField : c.Field),
                      std::string::npos)
                << text;
            EXPECT_NE(text.find(std::string("\"") + c.Text + "\""), std::string::npos) << text;
            EXPECT_NE(text.find(GetMessageText("message4654", language)), std::string::npos)
                << text;
            EXPECT_EQ(d.result(), 0) << "the dialog stays open";
            EXPECT_DOUBLE_EQ(settings.RmdpValue, before.RmdpValue);
            EXPECT_DOUBLE_EQ(settings.bValue, before.bValue);
            EXPECT_DOUBLE_EQ(settings.PavgValue, before.PavgValue);
        }
    }
}

TEST(PressureCalculateWindow, TheSemilogDialogTakesRmdpThroughItsRowButton) {
    for (const auto& [fluid, recovery] : {std::pair{0, 5}, std::pair{1, 4}}) {
        SCOPED_TRACE(fluid);
        TPressureCalcSettings settings;
        settings.RmdpValue = 0.03;
        TPressCalcParamsSettingFrm d(settings, PressureMethodSemilog, fluid, "chinese");
        // The button sits on the pressure-recovery-velocity row alone.
        ASSERT_NE(d.EditorRmpdBtn, nullptr);
        for (int i = 0; i < d.ParamsTree->topLevelItemCount(); ++i) {
            QWidget* cell = d.ParamsTree->itemWidget(d.ParamsTree->topLevelItem(i), 0);
            EXPECT_EQ(cell != nullptr, i == recovery) << i;
        }
        EXPECT_TRUE(d.ParamsTree->itemWidget(d.ParamsTree->topLevelItem(recovery), 0)
                        ->isAncestorOf(d.EditorRmpdBtn));
        // The prompt: its caption, text and unit, the editor's value to start.
        QString caption, prompt, unit, start;
        d.RunValuePrompt = [&](TInputKFrm& k) {
            caption = k.windowTitle();
            prompt = k.PromptLbl->text();
            unit = k.Label1->text();
            start = k.KEdit->text();
            k.KEdit->setText("0.045");
            return true;
        };
        d.EditorRmpdBtn->click();
        EXPECT_EQ(caption, ToQString(GetMessageText("message233", "chinese")));
        EXPECT_EQ(prompt, ToQString(GetMessageText("message234", "chinese")));
        // The build-up rate per hour, as its help page gives it: the shipped
        // 0.01 MPa/d is 0.000416667 MPa/h.
        EXPECT_EQ(unit, QStringLiteral("MPa/h"));
        EXPECT_EQ(start, QStringLiteral("0.000416667")) << "the opener's value: no default in use";
        EXPECT_EQ(d.ValueEdit->text(), QStringLiteral("0.045"));
        // A cancelled prompt keeps the value.
        d.RunValuePrompt = [](TInputKFrm& k) {
            k.KEdit->setText("9");
            return false;
        };
        d.EditorRmpdBtn->click();
        EXPECT_EQ(d.ValueEdit->text(), QStringLiteral("0.045"));

        // "↓" shows the value panel with Rmdp, "↑" hides it again; the method
        // panel's box and the value panel's say one thing.
        EXPECT_FALSE(d.Panel1->isVisibleTo(&d));
        EXPECT_TRUE(d.Button1->isVisibleTo(&d));
        d.Button1->click();
        EXPECT_TRUE(d.Panel1->isVisibleTo(&d));
        EXPECT_FALSE(d.Okbtn->isVisibleTo(&d)) << "the method panel's OK confirms both";
        EXPECT_EQ(d.Button1->text(), QStringLiteral("↑"));
        d.Button1->click();
        EXPECT_FALSE(d.Panel1->isVisibleTo(&d));
        EXPECT_EQ(d.Button1->text(), QStringLiteral("↓"));
        d.CheckBox1->setChecked(true);
        EXPECT_TRUE(d.RmdpCbx->isChecked());
        EXPECT_TRUE(d.AutoCbx->isChecked());

        d.OkBtn_1->click();
        // 0.045 MPa/h kept per day.
        EXPECT_DOUBLE_EQ(settings.RmdpValue, 0.045 * 24);
        EXPECT_TRUE(settings.AutoSaveDefaults);
        EXPECT_TRUE(settings.AutoStartDefaults);
    }
    // The value-panel dialogs have no toggle.
    TPressureCalcSettings settings;
    TPressCalcParamsSettingFrm b(settings, PressureMethodHassanKabir, 0, "chinese");
    EXPECT_FALSE(b.Button1->isVisibleTo(&b));
}

} // namespace
} // namespace tavix
