// The dialog's presenter on the cheap model of AutoMatchTestSupport.h.

#include "tavix/automatch/AutoMatchPresenter.h"
#include "tavix/automatch/FittedNote.h"

#include "AutoMatchTestSupport.h"

#include "tavix/core/NumberFormat.h"
#include "tavix/matching/Objective.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/model/Param.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace tavix {
namespace {

using test::Add;
using test::TItemsFitModel;

// The window's thread: the posted closures wait here until the test runs them.
struct TUiQueue {
    std::mutex Mutex;
    std::deque<std::function<void()>> Closures;

    TAutoMatchPresenter::TPost Post() {
        return [this](std::function<void()> f) {
            std::lock_guard lock(Mutex);
            Closures.push_back(std::move(f));
        };
    }
    void RunPending() {
        for (;;) {
            std::function<void()> f;
            {
                std::lock_guard lock(Mutex);
                if (Closures.empty()) {
                    return;
                }
                f = std::move(Closures.front());
                Closures.pop_front();
            }
            f();
        }
    }
    bool RunUntil(const std::function<bool()>& condition) {
        for (int i = 0; i < 20000 && !condition(); ++i) {
            RunPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        RunPending();
        return condition();
    }
};

struct TFixture {
    TParamItems Items;
    TItemsFitModel Model{Items};
    TUiQueue Ui;
    std::unique_ptr<TAutoMatchPresenter> Presenter;
    std::vector<TAutoMatchMessage> Messages;
    std::vector<TFitResult> Ends;

    TFixture() {
        Add(Items, "17.3", "a", 0.5, 0.1, 10);
        Add(Items, "17.2", "b", 30, 0.1, 100);
        Add(Items, "17.20", "pi", 30, 1, 100);
        Presenter = std::make_unique<TAutoMatchPresenter>(Model, Items, 0, Ui.Post());
        Presenter->Message = [this](const TAutoMatchMessage& m) { Messages.push_back(m); };
        Presenter->FitEnded = [this](const TFitResult& r) { Ends.push_back(r); };
    }

    static TFitRequest Request(int points = 20) { return test::CheapRequest(points); }
    TAutoMatchState State() const { return Presenter->State(); }
};

TEST(AutoMatchPresenter, StartChecksRefuseBeforeAnythingStarts) {
    struct TCase {
        const char* Name;
        std::function<void(TFitRequest&, TFixture&)> Spoil;
        const char* Key;
        const char* Text;
    };
    const TCase cases[] = {
        {"no points", [](auto& r, auto&) { r.MatchPoints.clear(); }, "message90", ""},
        {"no engine", [](auto& r, auto&) { r.LevenbergMarquardt = false; }, "message91", ""},
        {"no count", [](auto& r, auto&) { r.IterationText = "  "; }, "message92", ""},
        {"lone minus", [](auto& r, auto&) { r.IterationText = "-"; }, "message4171", "-"},
        {"negative", [](auto& r, auto&) { r.IterationText = "-3"; }, "message4171", "-3"},
        {"zero", [](auto& r, auto&) { r.IterationText = "0"; }, "message4171", "0"},
        {"fraction", [](auto& r, auto&) { r.IterationText = "2.5"; }, "message4171", "2.5"},
        {"start outside bounds",
         [](auto&, auto& f) { f.Presenter->Table().Rows[1].Initial = "200"; }, "",
         "b (b) 的取值须满足 0.1 ≤ b ≤ 100；输入的 200 不在此范围内。"},
        {"crossed bounds", [](auto&, auto& f) { f.Presenter->Table().Rows[0].Min = "20"; }, "",
         "a (a) 的取值须满足 20 ≤ a ≤ 10；输入的 0.5000 不在此范围内。"},
        {"no fracture count",
         [](auto& r, auto& f) {
             f.Model.ModelCode = "ABAAABBAAA";
             r.FractureCount = 0.5;
         },
         "", "请先输入裂缝条数!"},
        {"nothing to fit",
         [](auto&, auto& f) {
             for (auto& row : f.Presenter->Table().Rows) {
                 row.Enabled = false;
             }
         },
         "message4172", ""},
        {"one point for two parameters", [](auto& r, auto&) { r = TFixture::Request(1); },
         "message4173", "1 < 2"},
        // A form chosen off its branch is refused by name, before any check of
        // the table; form A would fit this model.
        {"form B on a rate history", [](auto& r, auto&) { r.Objective = TObjectiveKind::FormB; },
         "message5065", ""},
        {"form E on a slug test",
         [](auto& r, auto& f) {
             f.Model.ModelCode = "BAAAAAAAAA";
             r.Objective = TObjectiveKind::FormE;
         },
         "message5068", ""},
        {"form C on an interference test",
         [](auto& r, auto& f) {
             f.Model.ModelCode = "CAAAAAAAAA";
             r.Objective = TObjectiveKind::FormC;
         },
         "message5066", ""},
        // Points without a positive pressure change do not count.
        {"points at zero",
         [](auto& r, auto&) {
             r.Inputs.Data = SelectedPointRecord(
                 r.MatchPoints, std::vector<double>(20, 1.0), std::vector<double>(20, 1.0),
                 std::vector<double>(20, 1.0), std::vector<double>(20, 0.0));
         },
         "message4173", "0 < 2"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TFixture f;
        TFitRequest request = TFixture::Request();
        c.Spoil(request, f);
        f.Presenter->Fit(request);
        EXPECT_EQ(f.State(), TAutoMatchState::Idle);
        EXPECT_FALSE(f.Presenter->WorkerAlive());
        ASSERT_EQ(f.Messages.size(), 1u);
        EXPECT_EQ(f.Messages[0].Key, c.Key);
        EXPECT_EQ(f.Messages[0].Text, c.Text);
        EXPECT_EQ(f.Model.Calls, 0);
        EXPECT_FALSE(f.Presenter->Close()); // nothing changed: no question
    }
}

TEST(AutoMatchPresenter, FitReachesTheTableWithIntervals) {
    TFixture f;
    std::vector<TAutoMatchState> states;
    f.Presenter->StateChanged = [&] { states.push_back(f.State()); };
    long lastEvaluations = 0;
    f.Presenter->ProgressChanged = [&](const TFitProgress& p) { lastEvaluations = p.Evaluations; };
    f.Presenter->Fit(TFixture::Request());
    EXPECT_FALSE(f.Presenter->Editable());
    EXPECT_FALSE(f.Presenter->EditCell(0, ColMin, "0.2").Accepted);
    ASSERT_TRUE(f.Ui.RunUntil([&] { return !f.Ends.empty(); }));
    EXPECT_EQ(states, (std::vector{TAutoMatchState::Running, TAutoMatchState::Idle}));
    EXPECT_GT(lastEvaluations, 0);

    const TFitResult& r = f.Ends[0];
    ASSERT_TRUE(r.EndedNormally()) << r.Message;
    EXPECT_NEAR(f.Items[0].Value, 2.123456789, 1e-6);
    EXPECT_NEAR(f.Items[1].Value, 3, 1e-5);
    EXPECT_EQ(f.Items[2].Value, 30);
    const auto& rows = f.Presenter->Table().Rows;
    EXPECT_EQ(rows[0].Match, "2.1235");
    EXPECT_EQ(rows[1].Match, "3.0000");
    EXPECT_FALSE(rows[0].Interval.empty());
    EXPECT_EQ(rows[2].Interval, ""); // pi is not fitted
    ASSERT_TRUE(f.Presenter->Residual());
    EXPECT_LT(*f.Presenter->Residual(), 1e-8);
    EXPECT_EQ(f.Presenter->FittedDecimalTexts().size(), 2u);

    // OK keeps the full fitted digits, not the four shown.
    const double fitted = f.Items[0].Value;
    EXPECT_TRUE(f.Presenter->Close()); // not accepted yet: ask first
    EXPECT_TRUE(f.Presenter->Accept());
    EXPECT_NEAR(f.Items[0].Value, fitted, 1e-14 * fitted); // 15 significant digits
    EXPECT_EQ(f.Presenter->Table().Rows[0].Initial, "2.1235");
    EXPECT_FALSE(f.Presenter->Close());

    // A changed bound empties the residual.
    EXPECT_TRUE(f.Presenter->EditCell(1, ColMax, "50").Accepted);
    EXPECT_FALSE(f.Presenter->Residual());
}

// Every engine starts at the start column ("Initial"), not at the matched
// column a user never filled (zeros, where the model has no usable point).
TEST(AutoMatchPresenter, EachEngineStartsFromTheStartColumn) {
    for (const int engine : {0, 1, 2}) {
        SCOPED_TRACE(engine);
        TFixture f;
        auto& rows = f.Presenter->Table().Rows;
        ASSERT_TRUE(f.Presenter->EditCell(0, ColInitial, "1.5").Accepted);
        ASSERT_TRUE(f.Presenter->EditCell(1, ColInitial, "4").Accepted);
        for (auto& row : rows) {
            row.Match = "0";
        }
        TFitRequest request = TFixture::Request();
        request.LevenbergMarquardt = engine == 0;
        request.ParticleSwarm = engine == 1;
        request.WideSearch = engine == 2;
        request.IterationText = "3";
        f.Presenter->Fit(request);
        ASSERT_TRUE(f.Ui.RunUntil([&] { return !f.Ends.empty(); }));
        ASSERT_GE(f.Model.FirstValues.size(), 2u);
        EXPECT_EQ(f.Model.FirstValues[0], 1.5);
        EXPECT_EQ(f.Model.FirstValues[1], 4);
    }
}

// Ticked together, the engines chain: the wide search from the start column,
// the swarm from its answer, Levenberg-Marquardt from the swarm's; each one's
// end is reported as it comes, and the best answer is kept, in the model and
// the table.
TEST(AutoMatchPresenter, TickedEnginesChainEachFromThePreviousAnswer) {
    TFixture f;
    ASSERT_TRUE(f.Presenter->EditCell(0, ColInitial, "1.5").Accepted);
    ASSERT_TRUE(f.Presenter->EditCell(1, ColInitial, "4").Accepted);
    std::vector<TEngineEnd> reported;
    f.Presenter->EngineEnded = [&](const TEngineEnd& e) { reported.push_back(e); };
    TFitRequest request = TFixture::Request();
    request.LevenbergMarquardt = request.ParticleSwarm = request.WideSearch = true;
    f.Presenter->Fit(request);
    ASSERT_TRUE(f.Ui.RunUntil([&] { return !f.Ends.empty(); }));
    const auto& ends = f.Presenter->EngineEnds();
    ASSERT_EQ(ends.size(), 3u);
    EXPECT_EQ(reported.size(), 3u);
    EXPECT_EQ(ends[0].Engine, TFitEngine::WideSearch);
    EXPECT_EQ(ends[1].Engine, TFitEngine::ParticleSwarm);
    EXPECT_EQ(ends[2].Engine, TFitEngine::LevenbergMarquardt);
    EXPECT_EQ(ends[0].Start, (std::vector<double>{1.5, 4}));
    EXPECT_EQ(ends[1].Start, ends[0].Values);
    EXPECT_EQ(ends[2].Start, ends[1].Values);
    // The kept answer is the lowest objective of the three, and the model's.
    const int kept = f.Presenter->KeptEngine();
    ASSERT_GE(kept, 0);
    for (const TEngineEnd& e : ends) {
        ASSERT_TRUE(e.End == TFitEnd::Converged || e.End == TFitEnd::Finished) << e.Message;
        EXPECT_LE(ends[static_cast<std::size_t>(kept)].Misfit, e.Misfit);
    }
    EXPECT_EQ(f.Items[0].Value, ends[static_cast<std::size_t>(kept)].Values[0]);
    EXPECT_EQ(f.Items[1].Value, ends[static_cast<std::size_t>(kept)].Values[1]);
    EXPECT_NEAR(f.Items[0].Value, 2.123456789, 1e-6);
    EXPECT_EQ(f.Ends[0].Misfit, ends[static_cast<std::size_t>(kept)].Misfit);
}

// A start the fit cannot improve on (the values the record was made with, on
// the pressure history of the cheap model's own curve): the start is kept as
// the answer and the window says so; a chain whose later engine finds nothing
// better than the answer before it has still improved on the start.
TEST(AutoMatchPresenter, AFitThatCannotImproveOnItsStartKeepsItAndSaysSo) {
    TFixture f;
    ASSERT_TRUE(f.Presenter->EditCell(0, ColInitial, "2.123456789").Accepted);
    ASSERT_TRUE(f.Presenter->EditCell(1, ColInitial, "3").Accepted);
    TFitRequest request = TFixture::Request();
    // The record's pressures: pi less the curve, pi held at its start.
    TFitData& d = request.Inputs.Data;
    for (int i = 1; i <= d.Count; ++i) {
        d.P[static_cast<std::size_t>(i)] = 30 - d.Y[static_cast<std::size_t>(i)];
    }
    f.Presenter->Table().Rows[2].Enabled = false;
    request.Objective = TObjectiveKind::Pressure;
    f.Presenter->Fit(request);
    ASSERT_TRUE(f.Ui.RunUntil([&] { return !f.Ends.empty(); }));
    ASSERT_TRUE(f.Ends[0].EndedNormally()) << f.Ends[0].Message;
    EXPECT_FALSE(f.Ends[0].ImprovedOnStart);
    EXPECT_EQ(f.Items[0].Value, 2.123456789);
    EXPECT_EQ(f.Items[1].Value, 3);
    EXPECT_TRUE(f.Presenter->StartKept());
    EXPECT_TRUE(f.Messages.empty()); // said beside the engines' lines, not in a box

    // Chained, the local refinement from the wide search's answer finds
    // nothing better than that answer: the chain still improved on the start.
    TFixture g;
    TFitRequest both = TFixture::Request();
    both.LevenbergMarquardt = both.WideSearch = true;
    g.Presenter->Fit(both);
    ASSERT_TRUE(g.Ui.RunUntil([&] { return !g.Ends.empty(); }));
    EXPECT_TRUE(g.Ends[0].ImprovedOnStart);
    EXPECT_FALSE(g.Presenter->StartKept());
}

// Which answer of a chain is kept: a lower objective of the same form; of
// different forms, the lower pressure misfit, else the later engine's.
TEST(AutoMatchPresenter, BetterAnswerComparesLikeWithLike) {
    const auto answer = [](TObjectiveForm form, double misfit, double pressure) {
        TFitResult r;
        r.Form = form;
        r.Misfit = misfit;
        r.PressureMisfit = pressure;
        return r;
    };
    const double none = std::nan("");
    using F = TObjectiveForm;
    const struct {
        TFitResult Candidate, Best;
        bool Better;
    } cases[] = {
        {answer(F::Pressure, 1, none), answer(F::Pressure, 2, none), true},
        {answer(F::Pressure, 2, none), answer(F::Pressure, 1, none), false},
        {answer(F::Pressure, 1, none), answer(F::Pressure, 1, none), false},
        {answer(F::C, 5, 0.1), answer(F::CFromTestTime, 1, 0.2), true},
        {answer(F::C, 1, 0.3), answer(F::CFromTestTime, 5, 0.2), false},
        {answer(F::B, 9, none), answer(F::C, 1, none), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BetterAnswer(c.Candidate, c.Best), c.Better);
    }
    EXPECT_EQ(ChainOrder(true, true, true),
              (std::vector{TFitEngine::WideSearch, TFitEngine::ParticleSwarm,
                           TFitEngine::LevenbergMarquardt}));
    EXPECT_EQ(ChainOrder(true, false, true),
              (std::vector{TFitEngine::WideSearch, TFitEngine::LevenbergMarquardt}));
}

// The selected points reach the fit in the order of their times, each once,
// whatever order a selection by bins or by clicks listed them in.
TEST(AutoMatchPresenter, SelectedPointsReachTheFitInTimeOrder) {
    const std::vector<double> t{1, 2, 3, 4, 5, 6, 7, 8};
    const std::vector<double> y{1, 1, 1, 1, 1, 1, 1, 1};
    const std::vector<int> picked{5, 0, 3, 3, 7, 1};
    const TFitData d = SelectedPointRecord(picked, t, t, t, y);
    ASSERT_EQ(d.Count, 5);
    EXPECT_EQ(std::vector<double>(d.X.begin() + 1, d.X.begin() + 6),
              (std::vector<double>{1, 2, 4, 6, 8}));
}

// Start values typed into the table outlive the window; a close asks only
// about what would be lost, and says a fit was running only when one was.
TEST(AutoMatchPresenter, TypedStartValuesAreKeptAndTheCloseQuestionFits) {
    TFixture f;
    ASSERT_TRUE(f.Presenter->EditCell(1, ColInitial, "42").Accepted);
    EXPECT_FALSE(f.Presenter->Close()) << "nothing to lose but the typed value, which is kept";
    f.Presenter->KeepStartValues();
    EXPECT_EQ(f.Items[1].Value, 42);
    EXPECT_EQ(f.Items[0].Value, 0.5) << "an untouched row stays";
    TAutoMatchPresenter again(f.Model, f.Items, 0, f.Ui.Post());
    EXPECT_EQ(again.Table().Rows[1].Initial, "42.0000") << "the window opens on it again";

    f.Presenter->Fit(TFixture::Request());
    ASSERT_TRUE(f.Ui.RunUntil([&] { return !f.Ends.empty(); }));
    EXPECT_TRUE(f.Presenter->Close());
    EXPECT_STREQ(f.Presenter->CloseQuestionKey(), "message4702") << "nothing runs";

    TFixture g;
    g.Model.DelayMs = 3;
    g.Presenter->Fit(TFixture::Request());
    ASSERT_TRUE(g.Ui.RunUntil([&] { return g.Presenter->Progress().Evaluations >= 1; }));
    g.Presenter->Close();
    EXPECT_STREQ(g.Presenter->CloseQuestionKey(), "message85");

    // A fit that ended on its own while its end was still on its way to the
    // window (the worker done, its end not yet handled) when the window
    // closed: its answer is a fit OK has not accepted, and the question says
    // so, not that a fit is running.
    TFixture h;
    h.Presenter->Fit(TFixture::Request());
    int calls = -1;
    for (int i = 0; i < 200 && calls != h.Model.Calls; ++i) {
        calls = h.Model.Calls;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(h.Presenter->WorkerAlive());
    EXPECT_TRUE(h.Presenter->Close());
    ASSERT_TRUE(h.Presenter->LastResult());
    EXPECT_NE(h.Presenter->LastResult()->End, TFitEnd::Stopped);
    EXPECT_STREQ(h.Presenter->CloseQuestionKey(), "message4702");
}

TEST(AutoMatchPresenter, PauseResumeAndStopWithinOneEvaluation) {
    TFixture f;
    f.Model.DelayMs = 3;
    // The residual an earlier fit left (a document's stored one): the stopped
    // fit must not show it beside its own best point.
    f.Presenter->ShowStoredResidual(123.0);
    f.Presenter->Fit(TFixture::Request());
    ASSERT_TRUE(f.Ui.RunUntil([&] { return f.Presenter->Progress().Evaluations >= 3; }));

    f.Presenter->Fit({}); // the fit button while running pauses
    EXPECT_EQ(f.State(), TAutoMatchState::Paused);
    // An evaluation begun before the pause ends first, however long it takes.
    ASSERT_TRUE(f.Ui.RunUntil([&] { return f.Presenter->WorkerHeld(); }));
    const int held = f.Model.Calls;
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(f.Model.Calls, held);

    f.Presenter->Fit({}); // and resumes
    EXPECT_EQ(f.State(), TAutoMatchState::Running);
    ASSERT_TRUE(f.Ui.RunUntil([&] { return f.Model.Calls > held + 2; }));

    f.Presenter->Stop();
    const int atStop = f.Model.Calls; // an evaluation already begun may finish
    EXPECT_EQ(f.State(), TAutoMatchState::Stopping);
    ASSERT_TRUE(f.Ui.RunUntil([&] { return f.State() == TAutoMatchState::Idle; }));
    EXPECT_LE(f.Model.Calls - atStop, 1);
    ASSERT_EQ(f.Ends.size(), 1u);
    EXPECT_EQ(f.Ends[0].End, TFitEnd::Stopped);

    // Nothing applied: the model is as before, the best point only shown.
    EXPECT_EQ(f.Items[0].Value, 0.5);
    EXPECT_EQ(f.Items[1].Value, 30);
    EXPECT_TRUE(f.Presenter->StoppedBestShown());
    const std::string shown = f.Presenter->Table().Rows[0].Match;
    EXPECT_NE(shown, "0.5000");
    // Said so, and the residual shown is the best point's: the objective
    // evaluated afresh there, under the weights the fit ended with.
    ASSERT_EQ(f.Messages.size(), 1u);
    EXPECT_EQ(f.Messages[0].Key, kFitStoppedKey);
    ASSERT_TRUE(f.Presenter->Residual());
    const double residual = *f.Presenter->Residual();
    // Accepting takes the best point shown.
    EXPECT_TRUE(f.Presenter->Accept());
    EXPECT_NEAR(f.Items[0].Value, std::stod(shown), 1e-4);

    const TFitResult& stopped = f.Ends[0];
    ASSERT_EQ(stopped.Values.size(), stopped.Fitted.size());
    const TFitRequest request = TFixture::Request(); // the objective keeps its inputs by reference
    TObjective objective(f.Model, request.Inputs, stopped.Fitted, stopped.Form, stopped.Weights);
    const double fresh = objective.Evaluate(stopped.Values).Sum;
    ASSERT_TRUE(std::isfinite(fresh));
    EXPECT_NEAR(residual, fresh, 1e-9 * fresh);
    // The presenter's own evaluation there agrees, the model's values left as
    // they were.
    f.Items[0].Value = std::stod(shown);
    const auto again = f.Presenter->ResidualOfMatchedValues();
    ASSERT_TRUE(again);
    EXPECT_NEAR(*again, residual, 1e-9 * residual);
    EXPECT_EQ(f.Items[0].Value, std::stod(shown));
}

// A chain stopped after it passed its best point: the wide search ends near the
// optimum, the particle swarm after it starts from random samples and is
// stopped within its first evaluations, its best far worse. The fit offers
// the wide search's answer, the best point it found: the matched column, the
// residual and OK are that answer's, never the stopped engine's.
TEST(AutoMatchPresenter, AStoppedChainOffersTheBestPointItFound) {
    TFitRequest request = TFixture::Request();
    request.LevenbergMarquardt = false;
    request.WideSearch = request.ParticleSwarm = true;
    // The model's calls up to the swarm's start, from a run of the same seed.
    int wideCalls = 0;
    {
        TFixture once;
        request.ParticleSwarm = false;
        once.Presenter->Fit(request);
        ASSERT_TRUE(once.Ui.RunUntil([&] { return once.State() == TAutoMatchState::Idle; }));
        wideCalls = once.Model.Calls;
        request.ParticleSwarm = true;
    }
    TFixture f;
    f.Model.SlowFrom = wideCalls + 1; // the swarm's evaluations, while the Stop comes
    f.Presenter->Fit(request);
    ASSERT_TRUE(f.Ui.RunUntil([&] { return f.Model.Calls > wideCalls + 10; }));
    f.Presenter->Stop();
    ASSERT_TRUE(f.Ui.RunUntil([&] { return f.State() == TAutoMatchState::Idle; }));
    const auto& ends = f.Presenter->EngineEnds();
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0].End, TFitEnd::Finished);
    EXPECT_EQ(ends[1].End, TFitEnd::Stopped);
    ASSERT_GT(ends[1].Misfit, 10 * ends[0].Misfit); // the stopped engine's best is far worse
    ASSERT_EQ(f.Ends.size(), 1u);
    EXPECT_EQ(f.Ends[0].End, TFitEnd::Stopped);
    EXPECT_EQ(f.Presenter->KeptEngine(), 0);
    ASSERT_TRUE(f.Presenter->Residual());
    EXPECT_EQ(*f.Presenter->Residual(), ends[0].Misfit);
    EXPECT_TRUE(f.Presenter->StoppedBestShown());
    ASSERT_FALSE(f.Messages.empty());
    EXPECT_EQ(f.Messages.back().Key, kFitStoppedKey);
    // OK takes the wide search's answer.
    EXPECT_TRUE(f.Presenter->Accept());
    EXPECT_NEAR(f.Items[0].Value, ends[0].Values[0], 1e-4 * std::abs(ends[0].Values[0]));
    EXPECT_NEAR(f.Items[1].Value, ends[0].Values[1], 1e-4 * std::abs(ends[0].Values[1]));
}

TEST(AutoMatchPresenter, ClosingDuringAFitStopsAndWaits) {
    TFixture f;
    f.Model.DelayMs = 3;
    f.Presenter->Fit(TFixture::Request());
    ASSERT_TRUE(f.Ui.RunUntil([&] { return f.Presenter->Progress().Evaluations >= 2; }));
    f.Presenter->Fit({});               // paused: closing ends it too
    EXPECT_FALSE(f.Presenter->Close()); // the stopped fit changed nothing: no question
    const int atClose = f.Model.Calls;
    EXPECT_FALSE(f.Presenter->WorkerAlive());
    EXPECT_EQ(f.State(), TAutoMatchState::Idle);
    EXPECT_EQ(f.Model.Calls, atClose); // the worker has ended
    EXPECT_EQ(f.Items[0].Value, 0.5);
    // The worker's closures still queued find the presenter gone.
    f.Presenter.reset();
    f.Ui.RunPending();
    EXPECT_EQ(f.Ends.size(), 1u);
}

TEST(AutoMatchPresenter, AFailedFitAppliesNothing) {
    TFixture f;
    f.Model.Throw = true;
    f.Presenter->Fit(TFixture::Request());
    ASSERT_TRUE(f.Ui.RunUntil([&] { return !f.Ends.empty(); }));
    EXPECT_EQ(f.Ends[0].End, TFitEnd::Failed);
    ASSERT_EQ(f.Messages.size(), 1u);
    EXPECT_FALSE(f.Messages[0].Text.empty());
    EXPECT_EQ(f.Items[0].Value, 0.5);
    EXPECT_EQ(f.Presenter->Table().Rows[0].Match, "0.5000");
    EXPECT_EQ(f.State(), TAutoMatchState::Idle);
}

TEST(AutoMatchPresenter, SmallRules) {
    // The Python method: GA over SLSQP over PSO.
    EXPECT_EQ(PythonMethodName(true, true, true), "GA");
    EXPECT_EQ(PythonMethodName(true, true, false), "SLSQP");
    EXPECT_EQ(PythonMethodName(false, true, false), "PSO");
    EXPECT_EQ(PythonMethodName(false, false, false), "");

    const TaryDouble rates{0, 30, 60};
    EXPECT_EQ(FittingRates("AAAAAAAAAA", 0, rates), rates);
    EXPECT_EQ(FittingRates("ABAAABBAAA", 3.9, rates), (TaryDouble{0, 10, 20}));
    EXPECT_FALSE(FittingRates("ABAAABBAAA", 0.9, rates));

    // Points with no positive pressure change are left out, the others taken in
    // the order of their times; DT and DP count from the first point kept,
    // shifted down one place.
    const std::vector<double> t{1, 2, 3, 4}, p{10, 11, 13, 16}, y{0.5, -1, 2, 3};
    const TFitData d = SelectedPointRecord(std::vector<int>{3, 1, 0, 2, 9}, t, p, t, y);
    ASSERT_EQ(d.Count, 3);
    EXPECT_EQ(d.T, (TaryDouble{0, 1, 3, 4}));
    EXPECT_EQ(d.DT.size(), 3u);
    EXPECT_EQ(d.DT[1], 2);
    EXPECT_EQ(d.DP[1], 3);
    EXPECT_EQ(d.DT[2], 3);
}

} // namespace
} // namespace tavix

namespace tavix {
namespace {

TEST(AutoMatchPresenter, ManualTuningAppliesTheTableAndWidensBounds) {
    TFixture f;
    int redraws = 0;
    f.Presenter->RedrawCurves = [&] { ++redraws; };
    auto& rows = f.Presenter->Table().Rows;

    // Only the last row changed: the last value counts as set by hand.
    ASSERT_TRUE(f.Presenter->EditCell(2, ColMatch, "35").Accepted);
    EXPECT_TRUE(f.Presenter->ManualTuning());
    EXPECT_TRUE(f.Presenter->LastParamHandSet());
    EXPECT_EQ(f.Presenter->HandSetLastValue(), 35.0);
    EXPECT_EQ(f.Items[2].Value, 35);
    EXPECT_EQ(redraws, 1);
    EXPECT_TRUE(f.Presenter->MatchedCurvesDrawn());
    EXPECT_TRUE(f.Presenter->Close()); // not accepted: ask first

    // An earlier row changed first: not by hand. The matched cell may lie outside
    // the bounds once typed (the bound cell followed it); the model's value does too
    // after a change of the bounds cell back, and tuning widens the bound again.
    ASSERT_TRUE(f.Presenter->EditCell(0, ColMatch, "12").Accepted);
    EXPECT_EQ(rows[0].Max, "12");
    rows[0].Max = "10.0000";
    EXPECT_TRUE(f.Presenter->ManualTuning());
    EXPECT_FALSE(f.Presenter->LastParamHandSet());
    EXPECT_EQ(f.Items[0].Value, 12);
    EXPECT_EQ(f.Items[0].MaxValue, 12);
    EXPECT_EQ(rows[0].Max, "12.0000");
}

// A gas document fits pi as a pseudo-pressure: its row shows and takes MPa
// through the document's table (here m = p^2 / 60, pseudo-pressure 3.75 at 15
// MPa), the other rows as stored; a hand-set pi reaches the curves in MPa; its
// bounds are pressures.
TEST(AutoMatchPresenter, ThePiRowIsOnThePressureScale) {
    TFixture f;
    f.Items[2].Value = f.Items[2].MatchValue = 3.75; // the pseudo-pressure of 15 MPa
    f.Presenter->SetPressureScale([](double m) { return std::sqrt(60 * m); },
                                  [](double p) { return p * p / 60; });
    auto& rows = f.Presenter->Table().Rows;
    EXPECT_EQ(rows[2].Match, "15.0000");
    EXPECT_EQ(rows[2].Initial, "15.0000");
    EXPECT_EQ(rows[1].Match, "30.0000"); // not a pressure of the scale
    ASSERT_TRUE(f.Presenter->EditCell(2, ColMatch, "24").Accepted);
    EXPECT_TRUE(f.Presenter->ManualTuning());
    EXPECT_TRUE(f.Presenter->LastParamHandSet());
    EXPECT_DOUBLE_EQ(f.Items[2].Value, 9.6); // stored on the fit's scale
    EXPECT_DOUBLE_EQ(*f.Presenter->HandSetLastValue(), 24.0);
    EXPECT_EQ(rows[2].Match, "24.0000");

    // The note of the fitted values shows it in MPa too.
    bool numbered = true;
    const TFittedNote note = FittedParametersNote(
        f.Items, "Fitted", "", false, false, numbered,
        [](const std::string& code, double v) { return code == "17.20" ? std::sqrt(60 * v) : v; });
    EXPECT_NE(note.Text.find("pi: 24.0000"), std::string::npos) << note.Text;

    // Its bounds are pressures, the parameter's own 1 - 100 MPa, not the
    // pressures of those numbers read as pseudo-pressures (7.7460 - 77.4597);
    // a pi typed above them widens them to its pressure.
    EXPECT_EQ(rows[2].Min, "1.0000");
    EXPECT_EQ(rows[2].Max, "100.0000");
    EXPECT_FALSE(f.Presenter->Table().BoundsChanged(f.Items));
    ASSERT_TRUE(f.Presenter->EditCell(2, ColMatch, "120").Accepted);
    EXPECT_TRUE(f.Presenter->ManualTuning());
    EXPECT_DOUBLE_EQ(f.Items[2].Value, 240.0);
    EXPECT_DOUBLE_EQ(f.Items[2].MaxValue, 120.0);
    EXPECT_EQ(rows[2].Max, "120");
    EXPECT_DOUBLE_EQ(f.Items[2].MinValue, 1.0);
}

TEST(FittedNote, ShownParametersAlignedAndRepeatsNumbered) {
    TParamItems items;
    Add(items, "1.1", "k", 0.5, 0.1, 10);
    Add(items, "1.2", "S", 1.5, -5, 20);
    Add(items, "1.2", "S", 2.5, -5, 20);
    Add(items, "7.1", "omega", 0.1, 0, 1); // the longest symbol, not shown
    items[3].Shown = false;
    items[0].UnitLabel = "mD";
    items[0].UnitFactor = 1000;
    bool numbered = false;
    const TFittedNote note = FittedParametersNote(items, "拟合参数", "均质", true, false, numbered);
    // k in a unit a thousand times the internal one: 4 decimals less 3.
    EXPECT_EQ(note.Text, "拟合参数\n均质\n    k: 500.0 mD\n    S: 1.5000 \n   S1: 2.5000");
    EXPECT_TRUE(note.ParamsChanged);
    EXPECT_TRUE(numbered);
    EXPECT_EQ(items[2].Name, "S1");

    // Again: nothing more is numbered; a Python model shows the stored values.
    const TFittedNote again = FittedParametersNote(items, "Fitted", "", false, true, numbered);
    EXPECT_EQ(again.Text, "Fitted\n    k: 0.5000 mD\n    S: 1.5000 \n   S1: 2.5000");
    EXPECT_FALSE(again.ParamsChanged);
}

} // namespace
} // namespace tavix

namespace tavix {
namespace {

// The Python road with a stand-in for the request: it waits on the worker until
// the test releases it or Stop deletes the marker, as the engine does.
struct TPythonFixture : TFixture {
    std::mutex Mutex;
    std::condition_variable Changed;
    bool Released = false, Stopped = false;
    std::string Method, IterationText;
    std::thread::id RunThread;

    TPythonFixture() {
        Presenter->Python = TPythonFitRoad{
            .Run =
                [this](const std::string& method, const std::string& text) {
                    std::unique_lock lock(Mutex);
                    Method = method;
                    IterationText = text;
                    RunThread = std::this_thread::get_id();
                    Changed.wait(lock, [this] { return Released || Stopped; });
                    if (Stopped) {
                        throw EPythonMatchReply(kPythonFitStoppedKey, "FitExitFlag -1");
                    }
                    TPythonMatchReply reply;
                    reply.Values = {2.1, 3.0};
                    reply.InitialPressure = 31;
                    reply.Objective = 0.25;
                    return reply;
                },
            .Stop =
                [this] {
                    std::lock_guard lock(Mutex);
                    Stopped = true;
                    Changed.notify_all();
                },
            .Intervals = nullptr,
        };
    }
    void Release() {
        std::lock_guard lock(Mutex);
        Released = true;
        Changed.notify_all();
    }
    static TFitRequest AllTicked() {
        TFitRequest r = Request();
        r.LevenbergMarquardt = r.ParticleSwarm = r.WideSearch = true;
        r.IterationText = "25";
        return r;
    }
};

TEST(AutoMatchPresenter, PythonRoadSendsGaOnTheWorkerAndAppliesItsReply) {
    TPythonFixture f;
    double valueSeen = 0;
    f.Presenter->Python->Intervals = [&](TFitControl&) {
        valueSeen = f.Items[0].Value; // the reply's value, at which they are computed
        return std::vector<TParameterInterval>{{true, 2.0, 2.2, 0.05}, {false}};
    };
    f.Presenter->Fit(TPythonFixture::AllTicked());
    EXPECT_EQ(f.State(), TAutoMatchState::Running);
    EXPECT_TRUE(f.Presenter->PythonRunning());
    f.Presenter->Fit({}); // no pause for a Python engine
    EXPECT_EQ(f.State(), TAutoMatchState::Running);
    f.Release();
    ASSERT_TRUE(f.Ui.RunUntil([&] { return f.State() == TAutoMatchState::Idle; }));
    EXPECT_EQ(f.Method, "GA");
    EXPECT_EQ(f.IterationText, "25");
    EXPECT_NE(f.RunThread, std::this_thread::get_id());
    EXPECT_EQ(f.Items[0].Value, 2.1);
    EXPECT_EQ(f.Items[1].Value, 3.0);
    EXPECT_EQ(f.Items[2].Value, 31);
    EXPECT_EQ(f.Presenter->Table().Rows[0].Match, "2.1000");
    EXPECT_EQ(valueSeen, 2.1);
    EXPECT_EQ(f.Presenter->Table().Rows[0].Interval, "2.0000 ~ 2.2000");
    EXPECT_EQ(f.Presenter->Table().Rows[1].Interval, f.Presenter->NotDeterminedText);
    EXPECT_EQ(f.Presenter->Table().Rows[2].Interval, ""); // the initial pressure
    EXPECT_EQ(f.Presenter->Residual(), 0.25);
    ASSERT_EQ(f.Ends.size(), 1u);
    EXPECT_TRUE(f.Ends[0].EndedNormally());
    EXPECT_TRUE(f.Presenter->LastPythonReply());
    EXPECT_TRUE(f.Messages.empty());
}

TEST(AutoMatchPresenter, PythonFitStoppedOrClosedAppliesNothing) {
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close ? "closed" : "stopped");
        TPythonFixture f;
        f.Presenter->Fit(TPythonFixture::AllTicked());
        ASSERT_TRUE(f.Ui.RunUntil([&] {
            std::lock_guard lock(f.Mutex);
            return !f.Method.empty();
        }));
        if (close) {
            EXPECT_FALSE(f.Presenter->Close()); // nothing changed: no question
            EXPECT_FALSE(f.Presenter->WorkerAlive());
        } else {
            f.Presenter->Stop();
            EXPECT_EQ(f.State(), TAutoMatchState::Stopping);
            ASSERT_TRUE(f.Ui.RunUntil([&] { return f.State() == TAutoMatchState::Idle; }));
        }
        EXPECT_EQ(f.State(), TAutoMatchState::Idle);
        EXPECT_EQ(f.Items[0].Value, 0.5);
        EXPECT_EQ(f.Items[1].Value, 30);
        EXPECT_FALSE(f.Presenter->Residual());
        ASSERT_EQ(f.Messages.size(), 1u);
        EXPECT_EQ(f.Messages[0].Key, kPythonFitStoppedKey);
        ASSERT_EQ(f.Ends.size(), 1u);
        EXPECT_EQ(f.Ends[0].End, TFitEnd::Stopped);
    }
}

// The record's start estimates follow the window: the sweeps run inside the
// bounds the table shows (the parameters keep their own), rank by the
// objective chosen, and are made again only while nothing was typed or fitted.
TEST(AutoMatchPresenter, StartEstimatesUseTheTablesBoundsAndTheChosenObjective) {
    TFixture f;
    TFitRequest r = TFixture::Request();
    // The cheap model's period as the second of a history at rest before it:
    // its rate change of 1 lets the record give an estimate of each value.
    r.Inputs.RateHistory.Count = 2;
    r.Inputs.RateHistory.Time = {0, 0, 1e6};
    r.Inputs.RateHistory.Value = {0, 0, 1};
    // b's bounds typed to exclude the 9.2 that the sweeps over the model's
    // own bounds end at.
    ASSERT_TRUE(f.Presenter->EditCell(1, ColMax, "60").Accepted);
    ASSERT_TRUE(f.Presenter->EditCell(1, ColMin, "20").Accepted);
    const TStartProposal proposal =
        f.Presenter->EstimateStart(r.Inputs, TObjectiveKind::Textbook, TFitEngine::WideSearch);
    ASSERT_TRUE(proposal.Valid) << proposal.Reason;
    EXPECT_TRUE(f.Presenter->StartsEstimated());
    // b's estimate lies inside the table's [20, 60], which the table keeps.
    EXPECT_GE(proposal.Values[1], 20);
    EXPECT_LE(proposal.Values[1], 60);
    EXPECT_EQ(CellNumber(f.Presenter->Table().Rows[1].Min), 20);
    EXPECT_EQ(CellNumber(f.Presenter->Table().Rows[1].Max), 60);
    EXPECT_EQ(f.Items[1].MinValue, 0.1);
    EXPECT_EQ(f.Items[1].MaxValue, 100);
    EXPECT_EQ(f.Items[1].Value, 30); // the model keeps its values
    EXPECT_EQ(f.Presenter->Table().Rows[1].Initial,
              FormatNumber(4, proposal.Values[1])); // shown in the start column
    // A form that does not apply proposes nothing and changes nothing.
    const std::string before = f.Presenter->Table().Rows[0].Initial;
    const TStartProposal refused =
        f.Presenter->EstimateStart(r.Inputs, TObjectiveKind::FormD, TFitEngine::WideSearch);
    EXPECT_FALSE(refused.Valid);
    EXPECT_EQ(refused.Reason, "form D is defined for the interference test only");
    EXPECT_EQ(f.Presenter->Table().Rows[0].Initial, before);
    // A typed start ends the estimates' hold on the start column.
    EXPECT_TRUE(f.Presenter->EditCell(0, ColInitial, "1.5").Accepted);
    EXPECT_FALSE(f.Presenter->StartsEstimated());
}

TEST(AutoMatchPresenter, PythonRoadRefusesWithoutAMethodOrACount) {
    const std::pair<std::function<void(TFitRequest&)>, std::string> cases[] = {
        {[](TFitRequest& r) { r.LevenbergMarquardt = r.ParticleSwarm = r.WideSearch = false; },
         kNoPythonMethodKey},
        {[](TFitRequest& r) { r.IterationText = "0"; }, "message4171"},
        {[](TFitRequest& r) { r.Objective = TObjectiveKind::FormA; }, kFormNotForPythonKey},
        {[](TFitRequest& r) { r.Objective = TObjectiveKind::RobustPressure; },
         kRobustNotForPythonKey},
    };
    for (const auto& [spoil, key] : cases) {
        TPythonFixture f;
        TFitRequest r = TPythonFixture::AllTicked();
        spoil(r);
        f.Presenter->Fit(r);
        EXPECT_FALSE(f.Presenter->WorkerAlive());
        ASSERT_EQ(f.Messages.size(), 1u);
        EXPECT_EQ(f.Messages[0].Key, key);
    }
}

} // namespace
} // namespace tavix
