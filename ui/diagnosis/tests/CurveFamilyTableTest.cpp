// Every class of the model table through the manual matching window's curve
// family and its drag, headless: the code the window's worker runs
// (ComputeCurveFamily over the series manager of a demonstration buildup after
// one rate), a family of two curves over the member's skin (or its first listed
// parameter) with the best-curve search over the measured points, then one step
// of the fine tune (the window's redraw of the picked curve). Each class either
// gives a curve and a best curve, or the window's message saying why (the
// model's reason, or where it gives none what the window saw); none ends the
// program. The classes whose model says nothing of its own are listed in the
// output. A few time points a curve keep the whole table within a few minutes;
// the table is cut into shards, one ctest entry each.

#include "SeriesManagerTestSupport.h"

#include "tavix/model/ModelTable.h"
#include "tavix/ui/charts/ModelCurves.h"
#include "tavix/ui/diagnosis/ManualMatchingForm.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tavix {
namespace {

constexpr int kShards = 6;
// A class's family is stopped (the wait box's Stop) after this long; a stopped
// family must keep what it drew and still end cleanly.
constexpr auto kBudget = std::chrono::seconds(20);

// What one class gave.
struct TOutcome {
    bool Curve = false; // a curve drawn, a best curve picked and dragged
    bool Stopped = false;
    std::string Reason;     // the window's message, or why the drag drew nothing
    bool ModelSaid = false; // the message holds the model's own reason
};

class CurveFamilyTable : public test::TSeriesManagerTest {
protected:
    void SetUp() override {
        TDemoDocumentSpec spec;
        spec.State = TDemoState::ModelChosen;
        spec.Test = TDemoTest::Buildup;
        spec.Samples = 8; // a few measured points for the search
        Open(spec);
        UseCoordinate(1);
        Well_ = Manager->CurveContext().Well;
        Reservoir_ = spec.Reservoir;
        // 0.01 h to 100 h, two points a decade (index 0 unused).
        Grid_ = {0};
        for (int k = -4; k <= 4; ++k)
            Grid_.push_back(std::pow(10.0, 0.5 * k));
    }

    // The member at its dimensionless defaults, its fit values from them
    // through the document's well record, the record's permeability and initial
    // pressure. A fit value on its bound (where the window draws nothing) is
    // moved inside: to 1 (internal units) where its range holds 1, else a
    // hundredth of its range in; the conversion is taken again after that, so
    // that a length the others are measured in (a half-length) is set first.
    std::unique_ptr<TModel> Member(const TModelTableEntry& entry) {
        const TCurrentState& s = Session.CurrentState;
        auto model = Factory.CreateModel(
            std::string(entry.Code),
            {.Document = &Document(),
             .Language = s.CurrentLanguageName,
             .UnitSystem = s.CurrentUnitName,
             .Context = TakeModelContext(Document(), s.PrepareToolBool, &Session.AnalysisParams)});
        if (!model)
            return model;
        const auto fresh = Factory.CreateModel(std::string(entry.Code), {});
        const auto inside = [&] {
            for (auto& param : model->Params)
                if (!(param->Value > param->MinValue && param->Value < param->MaxValue))
                    param->Value =
                        param->MinValue < 1.0 && param->MaxValue > 1.0
                            ? 1.0
                            : param->MinValue + 0.01 * (param->MaxValue - param->MinValue);
        };
        const auto record = [&] {
            for (const auto& [code, value] : {std::pair{"17.3", Reservoir_.Permeability},
                                              std::pair{"17.20", Reservoir_.InitialPressure}})
                if (TParam* param = model->Params.FindByCode(code))
                    param->Value = value;
        };
        record();
        inside();
        for (int i = 0; fresh && i < model->DimensionlessParams.Count() &&
                        i < fresh->DimensionlessParams.Count();
             ++i)
            model->DimensionlessParams[i].Value = fresh->DimensionlessParams[i].Value;
        model->FromDimensionless(Well_);
        record();
        inside();
        for (auto& param : model->Params)
            param->MatchValue = param->Value;
        return model;
    }

    // The window's steps on the class: choose the parameter, a range around its
    // value, two curves, the best one, then one step of the fine tune.
    TOutcome Run(const TModelTableEntry& entry) {
        TOutcome out;
        try {
            Session.CurrentModel = Member(entry);
        } catch (const std::exception& error) {
            out.Reason = error.what(); // the model selection's refusal
            return out;
        }
        if (!Session.CurrentModel) {
            out.Reason = "the factory makes no model of the code";
            return out;
        }
        TManualMatching matching(*Session.CurrentModel);
        if (matching.Params().empty()) {
            out.Reason = "no listed parameter";
            return out;
        }
        int item = 0;
        for (std::size_t i = 0; i < matching.Params().size(); ++i)
            if (matching.Params()[i].Symbol == "S")
                item = static_cast<int>(i);
        matching.Count = 2;
        matching.Choose(item);
        const double shown = matching.Params()[static_cast<std::size_t>(item)].Shown;
        // From just below the value upwards: both curves at or above a value
        // the member takes (a skin of 0 stays non-negative), the value itself
        // strictly inside the range, as the boxes must be.
        const double width = std::max(0.5, 0.1 * std::abs(shown));
        EXPECT_EQ(matching.SetMin(shown - 5e-7), "");
        EXPECT_EQ(matching.SetMax(shown + width), "");
        EXPECT_TRUE(matching.FillValues());
        if (std::string refused = matching.ApplyBoxes(); !refused.empty()) {
            out.Reason = refused;
            return out;
        }

        // The worker with the wait box's Stop pressed after the budget.
        std::atomic<bool> stop{false};
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
        std::thread watchdog([&] {
            std::unique_lock lock(m);
            if (!cv.wait_for(lock, kBudget, [&] { return done; }))
                stop = true;
        });
        const TCurveFamily family = ComputeCurveFamily(matching, *Manager, Grid_, true, stop);
        {
            const std::lock_guard lock(m);
            done = true;
        }
        cv.notify_one();
        watchdog.join();
        if (family.Stopped) {
            out.Stopped = true;
            return out;
        }
        out.Reason = CurveFamilyRefusal(family, true, "chinese");
        if (!out.Reason.empty()) {
            // Whether the window's message carries the model's own reason.
            out.ModelSaid = !family.Problem.empty();
            return out;
        }
        // The drag: the picked curve redrawn a step on.
        const int k = family.Best.Best;
        matching.TakeBest(k);
        matching.FineTune(matching.Values()[static_cast<std::size_t>(k) - 1] + 0.05 * width);
        TaryDouble p, d;
        ComputeModelResponse(Manager->CurveContext(), Grid_, p, d, false);
        const bool drawn =
            std::any_of(p.begin() + 1, p.end(), [](double v) { return std::isfinite(v) && v > 0; });
        out.Curve = drawn;
        if (!drawn) {
            out.Reason = Session.CurrentModel->Status;
            out.ModelSaid = !out.Reason.empty();
        }
        return out;
    }

    void RunShard(int shard) {
        int index = 0, classes = 0, curves = 0;
        std::vector<std::string> stopped, silent;
        for (const TModelTableEntry& entry : ModelTable()) {
            if (entry.ClassName.empty() || !entry.Built || index++ % kShards != shard)
                continue;
            ++classes;
            const TOutcome out = Run(entry);
            if (out.Stopped) {
                stopped.emplace_back(entry.ClassName);
                continue;
            }
            curves += out.Curve;
            if (!out.Curve && !out.ModelSaid)
                silent.emplace_back(entry.ClassName);
            EXPECT_TRUE(out.Curve || !out.Reason.empty())
                << entry.ClassName << " (" << entry.Code
                << ") gives neither a curve nor a reason for none";
        }
        EXPECT_GT(classes, 200);
        // Most members draw at their defaults; a shard where few do has lost
        // its document or its window's path, not its members.
        EXPECT_GT(curves, classes * 4 / 5) << curves << " of " << classes;
        std::printf("%d of %d classes drew, picked and dragged a curve\n", curves, classes);
        for (const std::string& name : stopped)
            std::printf("%s: the family was stopped after the time budget\n", name.c_str());
        // The window said what it saw where the model said nothing of its own.
        for (const std::string& name : silent)
            std::printf("%s: no curve, and the model gives no reason\n", name.c_str());
    }

    TWellDataRecord Well_{};
    TDemoReservoir Reservoir_{};
    TaryDouble Grid_;
};

// One suite a shard: each its own ctest entry.
#define TAVIX_CURVE_FAMILY_SHARD(n)                                                                \
    class CurveFamilyTable##n : public CurveFamilyTable {};                                        \
    TEST_F(CurveFamilyTable##n, EveryClassDrawsOrSaysWhyNot) {                                     \
        RunShard(n);                                                                               \
    }

TAVIX_CURVE_FAMILY_SHARD(0)
TAVIX_CURVE_FAMILY_SHARD(1)
TAVIX_CURVE_FAMILY_SHARD(2)
TAVIX_CURVE_FAMILY_SHARD(3)
TAVIX_CURVE_FAMILY_SHARD(4)
TAVIX_CURVE_FAMILY_SHARD(5)

} // namespace
} // namespace tavix
