// The matching dialog's widgets over the cheap model: a fit started, paused,
// resumed and stopped with the buttons, its values and intervals in the table,
// and a dialog closed during a fit stopping and waiting for its worker.

#include "AutoMatchTestSupport.h"
#include "GuiTestSupport.h"

#include "tavix/core/Derivative.h"
#include "tavix/core/IniFile.h"
#include "tavix/core/MessageText.h"
#include "tavix/ui/automatch/AutoMatchForm.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/common/WaitBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace tavix {
namespace {

struct TFormFixture : test::TApplicationUser {
    TFormFixture() {
        test::Add(Items, "17.3", "a", 0.5, 0.1, 10);
        test::Add(Items, "17.2", "b", 30, 0.1, 100);
        test::Add(Items, "17.20", "pi", 30, 1, 100);
        Form =
            std::make_unique<TAutoMatchFrm>(Model, Items, 0, [] { return test::CheapRequest(); });
        Form->findChild<QCheckBox*>("CheckBox1")->setChecked(true);
        Form->findChild<QCheckBox*>("chk2")->setChecked(false);
        Form->show();
    }
    QPushButton* Button(const char* name) { return Form->findChild<QPushButton*>(name); }
    bool WaitFor(const std::function<bool()>& condition) {
        return QTest::qWaitFor(condition, 20000);
    }
    std::string Caption() { return ToUtf8(Button("btnFitting")->text()); }
    // From now on the form's message boxes are answered OK, their texts kept.
    void AnswerMessages() {
        auto* timer = new QTimer(Form.get());
        timer->callOnTimeout([this] {
            if (auto* box = qobject_cast<Tzzmessagebox*>(QApplication::activeModalWidget())) {
                Messages.push_back(ToUtf8(box->Label()->text()));
                box->accept();
            }
        });
        timer->start(10);
    }
    std::vector<std::string> Messages;

    // A home without program data of its own: the build's texts.
    test::TTempDir Home;
    test::TScopedTavixHome ScopedHome{Home.Path()};
    TParamItems Items;
    test::TItemsFitModel Model{Items};
    std::unique_ptr<TAutoMatchFrm> Form;
};

TEST(AutoMatchForm, FitPauseResumeStopWithTheButtons) {
    TFormFixture f;
    f.Model.DelayMs = 3;
    // The cheap model's record is one of pressure changes: the log-log residuals.
    auto* objective = f.Form->findChild<QComboBox*>("cmbObjective");
    objective->setCurrentIndex(objective->findData(static_cast<int>(TObjectiveKind::Textbook)));
    f.AnswerMessages();
    const std::string idle = GetMessageText("message84", "chinese");
    const std::string running = GetMessageText("message89", "chinese");
    EXPECT_EQ(f.Caption(), idle);
    EXPECT_FALSE(f.Button("btnStop")->isEnabled());

    // The third evaluation waits until the pause is pressed, and a later one
    // until the stop is, so that neither meets a fit that has already ended.
    f.Model.HoldAt = 3;
    QTest::mouseClick(f.Button("btnFitting"), Qt::LeftButton);
    EXPECT_EQ(f.Caption(), running);
    EXPECT_TRUE(f.Button("btnStop")->isEnabled());
    EXPECT_FALSE(f.Button("btnOk")->isEnabled());
    EXPECT_FALSE(f.Form->findChild<QTreeWidget*>("ParamListTree")->isEnabled());
    ASSERT_TRUE(f.WaitFor([&] { return f.Model.HeldCall == 3; }));

    QTest::mouseClick(f.Button("btnFitting"), Qt::LeftButton);
    EXPECT_EQ(f.Form->Presenter().State(), TAutoMatchState::Paused);
    EXPECT_EQ(f.Caption(), idle);
    f.Model.Release();
    // The pause takes hold at the next evaluation's start, however long the one
    // under way takes on a loaded machine: once the worker waits at the pause,
    // no further evaluation starts.
    ASSERT_TRUE(f.WaitFor([&] { return f.Form->Presenter().WorkerHeld(); }));
    const int held = f.Model.Calls;
    QTest::qWait(60);
    EXPECT_EQ(f.Model.Calls, held);

    f.Model.HoldAt = held + 3;
    QTest::mouseClick(f.Button("btnFitting"), Qt::LeftButton);
    EXPECT_EQ(f.Caption(), running);
    ASSERT_TRUE(f.WaitFor([&] { return f.Model.HeldCall == held + 3; }));
    QTest::mouseClick(f.Button("btnStop"), Qt::LeftButton);
    const int atStop = f.Model.Calls;
    f.Model.Release();
    ASSERT_TRUE(f.WaitFor([&] { return f.Form->Presenter().State() == TAutoMatchState::Idle; }));
    EXPECT_LE(f.Model.Calls - atStop, 1);
    EXPECT_EQ(f.Caption(), idle);
    EXPECT_TRUE(f.Button("btnOk")->isEnabled());
    EXPECT_EQ(f.Items[0].Value, 0.5); // a stopped fit applies nothing
    // It says it stopped, and the residual box shows the stopped fit's residual.
    ASSERT_TRUE(f.WaitFor([&] { return !f.Messages.empty(); }));
    EXPECT_EQ(f.Messages[0], GetMessageText(kFitStoppedKey, "chinese"));
    ASSERT_TRUE(f.Form->Presenter().Residual());
    EXPECT_NEAR(f.Form->findChild<QLineEdit*>("EdtCcz")->text().toDouble(),
                *f.Form->Presenter().Residual(), 5e-6 * *f.Form->Presenter().Residual());
}

TEST(AutoMatchForm, FittedValuesAndIntervalsReachTheTable) {
    TFormFixture f;
    // The analytic model's record is one of pressure changes: the log-log residuals.
    auto* objective = f.Form->findChild<QComboBox*>("cmbObjective");
    objective->setCurrentIndex(objective->findData(static_cast<int>(TObjectiveKind::Textbook)));
    QTest::mouseClick(f.Button("btnFitting"), Qt::LeftButton);
    ASSERT_TRUE(f.WaitFor([&] { return f.Form->Presenter().State() == TAutoMatchState::Idle; }));
    auto* table = f.Form->findChild<QTreeWidget*>("ParamListTree");
    ASSERT_EQ(table->topLevelItemCount(), 3);
    // The log-log curves do not determine pi: its row unticked, not to be
    // ticked, and the note says why.
    QTreeWidgetItem* pi = table->topLevelItem(2);
    EXPECT_EQ(pi->checkState(5), Qt::Unchecked);
    EXPECT_FALSE(pi->flags() & Qt::ItemIsUserCheckable);
    pi->setCheckState(5, Qt::Checked);
    EXPECT_EQ(table->topLevelItem(2)->checkState(5), Qt::Unchecked);
    EXPECT_EQ(ToUtf8(f.Form->findChild<QLabel*>("lblNotes")->text()),
              GetMessageText(kPiNotDeterminedKey, "chinese"));
    EXPECT_EQ(ToUtf8(table->topLevelItem(0)->text(ColMatch)), "2.1235");
    EXPECT_EQ(ToUtf8(table->topLevelItem(1)->text(ColMatch)), "3.0000");
    EXPECT_NE(ToUtf8(table->topLevelItem(0)->text(6)).find(" ~ "), std::string::npos);
    EXPECT_FALSE(f.Form->findChild<QLineEdit*>("EdtCcz")->text().isEmpty());
    QTest::mouseClick(f.Button("btnOk"), Qt::LeftButton);
    EXPECT_NEAR(f.Items[0].Value, 2.123456789, 1e-6);
    EXPECT_EQ(ToUtf8(table->topLevelItem(0)->text(ColInitial)), "2.1235");
}

// The progress line names the engine under way by its check box's caption in
// the chosen language: the engine's internal name ("lm") showed in both.
TEST(AutoMatchForm, TheProgressNamesTheEngineInTheChosenLanguage) {
    const std::pair<const char*, const char*> cases[] = {{"chinese", "迭代: "},
                                                         {"english", "Iteration: "}};
    for (const auto& [language, start] : cases) {
        SCOPED_TRACE(language);
        TFormFixture f;
        f.Form->ApplyLanguage(language);
        auto* objective = f.Form->findChild<QComboBox*>("cmbObjective");
        objective->setCurrentIndex(objective->findData(static_cast<int>(TObjectiveKind::Textbook)));
        QTest::mouseClick(f.Button("btnFitting"), Qt::LeftButton);
        ASSERT_TRUE(
            f.WaitFor([&] { return f.Form->Presenter().State() == TAutoMatchState::Idle; }));
        const std::string shown = ToUtf8(f.Form->findChild<QLabel*>("lblProgress")->text());
        EXPECT_EQ(shown.rfind(start, 0), 0u) << shown;
    }
}

// Start values taken from the lines drawn on the log-log plot say so under the
// table in the chosen language, and keep saying so when the language changes
// (which wrote the record's note over it).
TEST(AutoMatchForm, TheStartNoteNamesTheDiagnosticLinesInEachLanguage) {
    TFormFixture f;
    f.Form->EstimateStart();
    f.Form->SetStartNote("message5312");
    for (const char* language : {"english", "chinese", "english"}) {
        f.Form->ApplyLanguage(language);
        EXPECT_EQ(ToUtf8(f.Form->findChild<QLabel*>("lblStart")->text()),
                  GetMessageText("message5312", language))
            << language;
    }
}

// The objective box: the pressure history, the log-log groups, the specified
// forms and each form A to E on its own, in the chosen language. A form off the
// model's branch is refused before the fit with the message naming it; form A
// fits the cheap model.
TEST(AutoMatchForm, TheObjectiveBoxOffersEachFormAndRefusesOneOffItsBranch) {
    TFormFixture f;
    f.Form->ApplyLanguage("english");
    auto* objective = f.Form->findChild<QComboBox*>("cmbObjective");
    const std::pair<TObjectiveKind, const char*> items[] = {
        {TObjectiveKind::Pressure, "message4760"},      {TObjectiveKind::Textbook, "message4761"},
        {TObjectiveKind::Forms, "message4762"},         {TObjectiveKind::FormA, "message5060"},
        {TObjectiveKind::FormB, "message5061"},         {TObjectiveKind::FormC, "message5062"},
        {TObjectiveKind::FormD, "message5063"},         {TObjectiveKind::FormE, "message5064"},
        {TObjectiveKind::RobustPressure, "message5400"}};
    ASSERT_EQ(objective->count(), static_cast<int>(std::size(items)));
    for (int i = 0; i < objective->count(); ++i) {
        const auto& [kind, key] = items[static_cast<std::size_t>(i)];
        EXPECT_EQ(objective->itemData(i).toInt(), static_cast<int>(kind));
        EXPECT_EQ(ToUtf8(objective->itemText(i)), GetMessageText(key, "english"));
    }

    objective->setCurrentIndex(objective->findData(static_cast<int>(TObjectiveKind::FormB)));
    QString shown;
    QTimer::singleShot(0, [&shown] {
        if (auto* box = qobject_cast<Tzzmessagebox*>(QApplication::activeModalWidget())) {
            shown = box->Label()->text();
            box->reject();
        }
    });
    QTest::mouseClick(f.Button("btnFitting"), Qt::LeftButton);
    EXPECT_EQ(ToUtf8(shown), GetMessageText("message5065", "english"));
    EXPECT_NE(shown.indexOf(QStringLiteral("Form B")), -1);
    EXPECT_EQ(f.Form->Presenter().State(), TAutoMatchState::Idle);
    EXPECT_EQ(f.Model.Calls, 0);

    objective->setCurrentIndex(objective->findData(static_cast<int>(TObjectiveKind::FormA)));
    std::optional<TFitResult> ended;
    f.Form->FitFinished = [&ended](const TFitResult& r) { ended = r; };
    QTest::mouseClick(f.Button("btnFitting"), Qt::LeftButton);
    ASSERT_TRUE(f.WaitFor([&] { return ended.has_value(); }));
    EXPECT_EQ(ended->Form, TObjectiveForm::A);
    EXPECT_TRUE(ended->EndedNormally()) << ended->Message;
}

// A form chosen in the objective box, in both languages, on a record that is
// the cheap model's curve with a ripple of 5 % (so that no form meets it): the
// fit's objective at its end is the form's sum computed here on the same
// points, and the fitted point is where that sum is least (its gradient in a
// and b, by central differences and scaled by the values, vanishes to the
// fit's tolerance; it is above 1 at the point another form fits). R(x) =
// a ln(1 + b x) with both factors 1:
// - form B on the interference test: (lg Y - lg R(X))^2 over the points but
//   the last; on the slug test the same with 1 - R(X) (its model answers the
//   normalised pressure, 1 at the opening, and the record its change);
// - form A on an ordinary drawdown: over k = 2..n-1, (lg Dd - lg Dm)^2 +
//   (lg q - lg dP)^2, with q_k = |R(t_(k+1)) - R(t_1)|, dP_k = |p_(k+1) - p_1|
//   and the log derivatives over dT_k = t_(k+1) - t_1;
// - form D on the interference test: (lg Dd - lg Dm)^2 over every point, the
//   window derivatives over X of Y and of R(X) (the distance ratio 1);
// - form E on a threshold-gradient model: the same over dT of dP and of
//   R(dT), where both derivatives are positive.
TEST(AutoMatchForm, AFormChosenInTheBoxEndsOnItsOwnSumAtItsLeast) {
    const int points = 16;
    std::vector<double> t, y, p;
    for (int k = 0; k < points; ++k) {
        t.push_back(std::pow(10.0, k / 4.0));
        y.push_back(2.123456789 * std::log1p(3 * t.back()) * (1 + 0.05 * std::sin(1.7 * k)));
        p.push_back(40 - y.back());
    }
    const auto lg = [](double v) { return std::log10(std::abs(v)); };
    const auto formB = [&](bool slug, double a, double b) {
        double sum = 0;
        for (int i = 0; i + 1 < points; ++i) {
            const double r = a * std::log1p(b * t[static_cast<std::size_t>(i)]);
            const double e = lg(y[static_cast<std::size_t>(i)]) - lg(slug ? 1 - r : r);
            sum += e * e;
        }
        return sum;
    };
    const auto formA = [&](double a, double b) {
        const auto r = [&](int i) { return a * std::log1p(b * t[static_cast<std::size_t>(i)]); };
        TaryDouble dt(points, 0.0), dp(points, 0.0), q(points, 0.0);
        for (int k = 1; k <= points - 1; ++k) {
            const auto i = static_cast<std::size_t>(k);
            dt[i] = t[i] - t[0];
            dp[i] = std::abs(p[i] - p[0]);
            q[i] = std::abs(r(k) - r(0));
        }
        const TaryDouble dd = LogDerivative(points - 1, dt, dp);
        const TaryDouble dm = LogDerivative(points - 1, dt, q);
        double sum = 0;
        for (std::size_t k = 2; k <= static_cast<std::size_t>(points - 1); ++k) {
            const double e1 = lg(dd[k]) - lg(dm[k]), e2 = lg(q[k]) - lg(dp[k]);
            sum += e1 * e1 + e2 * e2;
        }
        return sum;
    };
    // Window derivatives over the points (1-based) on both sides: form D over
    // every point (the distance ratio 1), form E over dT where both are positive.
    const auto derivativeSum = [&](int n, const TaryDouble& x, const TaryDouble& data,
                                   const TaryDouble& model, bool positiveOnly) {
        const TaryDouble dd = WindowDerivative(n, x, data);
        const TaryDouble dm = WindowDerivative(n, x, model);
        double sum = 0;
        for (std::size_t i = 1; i <= static_cast<std::size_t>(n); ++i) {
            if (positiveOnly && !(dd[i] > 0 && dm[i] > 0))
                continue;
            const double e = lg(dd[i]) - lg(dm[i]);
            sum += e * e;
        }
        return sum;
    };
    const auto formD = [&](double a, double b) {
        TaryDouble x(points + 1, 0.0), data(points + 1, 0.0), model(points + 1, 0.0);
        for (std::size_t i = 1; i <= static_cast<std::size_t>(points); ++i) {
            x[i] = t[i - 1];
            data[i] = y[i - 1];
            model[i] = a * std::log1p(b * t[i - 1]);
        }
        return derivativeSum(points, x, data, model, false);
    };
    const auto formE = [&](double a, double b) {
        TaryDouble dt(points, 0.0), dp(points, 0.0), model(points, 0.0);
        for (std::size_t k = 1; k <= static_cast<std::size_t>(points - 1); ++k) {
            dt[k] = t[k] - t[0];
            dp[k] = std::abs(p[k] - p[0]);
            model[k] = a * std::log1p(b * dt[k]);
        }
        return derivativeSum(points - 1, dt, dp, model, true);
    };
    const struct {
        const char* Code;
        TObjectiveKind Kind;
        TObjectiveForm Form;
        std::function<double(double, double)> Sum;
    } cases[] = {
        {"BAAAAAAAAA", TObjectiveKind::FormB, TObjectiveForm::B,
         [&](double a, double b) { return formB(true, a, b); }},
        {"CAAAAAAAAA", TObjectiveKind::FormB, TObjectiveForm::B,
         [&](double a, double b) { return formB(false, a, b); }},
        {"AAAAAAAAAA", TObjectiveKind::FormA, TObjectiveForm::A, formA},
        {"CAAAAAAAAA", TObjectiveKind::FormD, TObjectiveForm::D, formD},
        {"AAABBAAAAA", TObjectiveKind::FormE, TObjectiveForm::E, formE},
    };
    for (const auto& c : cases)
        for (const char* language : {"chinese", "english"}) {
            SCOPED_TRACE(std::string(c.Code) + " " + language);
            test::TApplicationUser app;
            test::TTempDir home;
            test::TScopedTavixHome scopedHome{home.Path()};
            TParamItems items;
            test::Add(items, "17.3", "a", 1, 0.1, 10);
            test::Add(items, "17.2", "b", 10, 0.1, 100);
            test::Add(items, "17.20", "pi", 30, 1, 100);
            test::TItemsFitModel model{items};
            model.ModelCode = c.Code;
            TAutoMatchFrm form(model, items, 0, [&] {
                TFitRequest r = test::CheapRequest(points);
                r.Inputs.Data = SelectedPointRecord(r.MatchPoints, t, p, t, y);
                return r;
            });
            form.findChild<QCheckBox*>("CheckBox1")->setChecked(true);
            form.findChild<QCheckBox*>("chk2")->setChecked(false);
            form.ApplyLanguage(language);
            form.show();
            auto* objective = form.findChild<QComboBox*>("cmbObjective");
            objective->setCurrentIndex(objective->findData(static_cast<int>(c.Kind)));
            std::optional<TFitResult> ended;
            form.FitFinished = [&ended](const TFitResult& r) { ended = r; };
            QTest::mouseClick(form.findChild<QPushButton*>("btnFitting"), Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return ended.has_value(); }, 20000));
            ASSERT_TRUE(ended->EndedNormally()) << ended->Message;
            EXPECT_EQ(ended->Form, c.Form);
            ASSERT_EQ(ended->Values.size(), 2u);
            const double a = ended->Values[0], b = ended->Values[1];
            const double sum = c.Sum(a, b);
            ASSERT_GT(sum, 1e-4); // the ripple is not met
            EXPECT_NEAR(ended->Misfit, sum, 1e-9 * sum);
            const double ha = 1e-5 * a, hb = 1e-5 * b;
            const double ga = (c.Sum(a + ha, b) - c.Sum(a - ha, b)) / (2 * ha) * a;
            const double gb = (c.Sum(a, b + hb) - c.Sum(a, b - hb)) / (2 * hb) * b;
            EXPECT_LT(std::abs(ga), 1e-4) << a;
            EXPECT_LT(std::abs(gb), 1e-4) << b;
        }
}

TEST(AutoMatchForm, ClosingDuringAFitStopsAndWaits) {
    TFormFixture f;
    f.Model.DelayMs = 3;
    // From the third evaluation on each takes long enough that the fit is
    // still running when the window closes (a fit that ended on its own by
    // then would leave a fitted answer to ask about).
    f.Model.SlowFrom = 3;
    f.Model.SlowMs = 200;
    QTest::mouseClick(f.Button("btnFitting"), Qt::LeftButton);
    ASSERT_TRUE(f.WaitFor([&] { return f.Form->Presenter().Progress().Evaluations >= 2; }));
    EXPECT_TRUE(f.Form->close());
    EXPECT_FALSE(f.Form->Presenter().WorkerAlive());
    const int atClose = f.Model.Calls;
    f.Form.reset();
    QTest::qWait(20); // queued reports of the ended worker find no window
    EXPECT_EQ(f.Model.Calls, atClose);
    EXPECT_EQ(f.Items[0].Value, 0.5);
}

TEST(AutoMatchForm, TheWaitBoxStopEndsAFit) {
    TFormFixture f;
    f.Model.DelayMs = 3;
    f.AnswerMessages();
    EXPECT_FALSE(HasBusyStops());
    // The third evaluation waits until the wait box's stop is pressed: the fit
    // is still under way then, however loaded the machine (it once ended first).
    f.Model.HoldAt = 3;
    QTest::mouseClick(f.Button("btnFitting"), Qt::LeftButton);
    EXPECT_TRUE(HasBusyStops());
    EXPECT_TRUE(f.Form->property("WorkRunning").toBool());
    ASSERT_TRUE(f.WaitFor([&] { return f.Model.HeldCall == 3; }));
    StopBusyWorks();
    f.Model.Release();
    ASSERT_TRUE(f.WaitFor([&] { return f.Form->Presenter().State() == TAutoMatchState::Idle; }));
    EXPECT_FALSE(HasBusyStops());
    EXPECT_FALSE(f.Form->property("WorkRunning").toBool());
    EXPECT_EQ(f.Items[0].Value, 0.5);
}

TEST(AutoMatchForm, EveryTextIsInBothLanguageFiles) {
    TFormFixture f;
    const auto languages = std::filesystem::path(TAVIX_SOURCE_DIR) / "data" / "Config" / "language";
    for (const char* language : {"chinese", "english"}) {
        SCOPED_TRACE(language);
        const TIniFile ini(languages / (std::string(language) + ".ini"));
        std::set<std::string> keys = {"AutoMatchFrm.Caption"};
        test::CollectCaptionKeys(
            f.Form.get(),
            {"btnFitting", "lblProgress", "lblStart", "lblNotes", "lblEngines", "ResidualUnit"},
            keys);
        for (const std::string& key : keys) {
            EXPECT_TRUE(ini.ValueExists("AutoMatchFrm", key)) << key;
        }
        f.Form->ApplyLanguage(language);
        const bool english = std::string(language) == "english";
        auto* table = f.Form->findChild<QTreeWidget*>("ParamListTree");
        EXPECT_EQ(ToUtf8(table->headerItem()->text(0)), english ? "Param set" : "参数名称");
        EXPECT_EQ(ToUtf8(f.Button("btnFitting")->text()), GetMessageText("message84", language));
    }
}

} // namespace
} // namespace tavix
