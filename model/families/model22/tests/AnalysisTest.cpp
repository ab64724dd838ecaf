// The partially penetrating wells' straight-line estimates: the vertical
// permeability from the spherical-flow line of an independent drawdown, the
// number prompt when no radial line gives the horizontal permeability (asked
// again for a text that is not a number and for 0, cancel changes nothing), the
// radial lines' results and the root's start values.

#include "CsvRows.h"
#include "tavix/core/DmMain.h"
#include "tavix/core/Folders.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/Notifier.h"
#include "tavix/core/NumberPrompt.h"
#include "tavix/model/ModelFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace tavix;

namespace {

// The drawdown's well (tools/oracles/partial.py, SPHERICAL).
TWellDataRecord Well() {
    TWellDataRecord well;
    well.phi() = 0.2;
    well.mu() = 1.0;
    well.Ct() = 1e-3;
    well.h() = 632.4555320336759;
    well.q() = 20.0;
    well.B() = 1.2;
    well.rw() = 0.1;
    return well;
}

class TFakePrompt : public INumberPrompt {
public:
    explicit TFakePrompt(std::deque<std::optional<std::string>> answers)
        : Answers_(std::move(answers)) {}
    std::optional<std::string> AskText(std::string_view caption, std::string_view text,
                                       std::string_view initial) override {
        Captions.emplace_back(caption);
        Texts.emplace_back(text);
        Initials.emplace_back(initial);
        if (Answers_.empty()) {
            return std::nullopt;
        }
        auto answer = Answers_.front();
        Answers_.pop_front();
        return answer;
    }
    std::vector<std::string> Captions, Texts, Initials;

private:
    std::deque<std::optional<std::string>> Answers_;
};

class TRecorder : public INotifier {
public:
    bool ShowMessageBox(std::string_view, std::string_view text, TMessageKind) override {
        Texts.emplace_back(text);
        return true;
    }
    std::vector<std::string> Texts;
};

TFlowSegment& Segment(TModel& model, std::string_view id) {
    for (int i = 0; i < model.FlowSegments.Count(); ++i) {
        if (model.FlowSegments[i].SegmentId == id) {
            return model.FlowSegments[i];
        }
    }
    throw std::out_of_range(std::string(id));
}

TParam& Result(TFlowSegment& segment, std::string_view code) {
    TParam* p = segment.ResultParams->FindByCode(code);
    if (p == nullptr) {
        throw std::out_of_range(std::string(code));
    }
    return *p;
}

// The slope of dp against t^-1/2 through the drawdown's spherical flow.
double SphericalSlope() {
    const auto rows = test::ReadCsvRows("spherical_drawdown.csv");
    EXPECT_GE(rows.size(), 5u);
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& row : rows) {
        const double x = 1.0 / std::sqrt(std::stod(row[0]));
        const double y = std::stod(row[1]);
        n += 1;
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

std::unique_ptr<TModel> WithSphericalLine(const char* code, double radialK, double openK) {
    auto model = TModelFactory().CreateModel(code);
    EXPECT_NE(model, nullptr);
    TFlowSegment& spherical = Segment(*model, "21");
    spherical.Calced = true;
    Result(spherical, "17.15").Value = SphericalSlope();
    Result(Segment(*model, "2"), "17.3").Value = radialK;
    Result(Segment(*model, "19"), "31.3").Value = openK;
    return model;
}

// kh 0.05 um2 from the radial line; the drawdown's kv is 0.005 um2.
TEST(Model22Analysis, SphericalLineGivesTheVerticalPermeability) {
    // The partially penetrating wells of model32 share the estimate (a fracture in
    // dual porosity, one of varying height, two zones of different thickness).
    for (const char* code :
         {"AAAAAEAAAAA", "AAAAAEABAAD", "AAAAA1AAAA", "AAAAA5HAAA", "AAAAA5IAAA", "AAAAAFAAAA"}) {
        SCOPED_TRACE(code);
        TFakePrompt prompt({});
        TScopedNumberPrompt scoped(&prompt);
        auto model = WithSphericalLine(code, 0.05, 0.3);
        model->EstimateFromAnalysis(Well());
        TParam& kv = Result(Segment(*model, "21"), "31.2");
        EXPECT_NEAR(kv.Value, 0.005, 0.1 * 0.005);
        EXPECT_TRUE(kv.Selected);
        // The spherical permeability (kh^2 kv)^(1/3).
        EXPECT_NEAR(Result(Segment(*model, "21"), "31.4").Value, std::cbrt(0.05 * 0.05 * 0.005),
                    0.05 * std::cbrt(0.05 * 0.05 * 0.005));
        EXPECT_TRUE(prompt.Captions.empty()); // the radial line's k, nothing asked
    }
    // Without the radial line, the open interval's permeability.
    TFakePrompt prompt({});
    TScopedNumberPrompt scoped(&prompt);
    auto model = WithSphericalLine("AAAAAEAAAAA", 0.0, 0.05);
    model->EstimateFromAnalysis(Well());
    EXPECT_NEAR(Result(Segment(*model, "21"), "31.2").Value, 0.005, 0.1 * 0.005);
    EXPECT_TRUE(prompt.Captions.empty());
}

// No line gives kh: the prompt. A text that is not a number asks again, 0 is
// refused (and said) and asks again, cancel leaves the spherical results alone.
TEST(Model22Analysis, PromptedPermeability) {
    struct TCase {
        std::deque<std::optional<std::string>> Answers;
        std::size_t Asked;
        std::size_t Refusals;
        bool Computed;
    };
    for (const TCase& c :
         {TCase{{"0.05"}, 1, 0, true}, TCase{{"abc", "0", "0.05"}, 3, 1, true},
          TCase{{std::nullopt}, 1, 0, false}, TCase{{"-1", std::nullopt}, 2, 1, false}}) {
        SCOPED_TRACE(c.Asked);
        TFakePrompt prompt(c.Answers);
        TScopedNumberPrompt scopedPrompt(&prompt);
        TRecorder recorder;
        TScopedNotifier scopedNotifier(&recorder);
        auto model = WithSphericalLine("AAAAAEAAAAA", 0.0, 0.0);
        model->Params.FindByCode("60.16")->Value = 0.7;
        model->EstimateFromAnalysis(Well());
        EXPECT_EQ(prompt.Captions.size(), c.Asked);
        EXPECT_EQ(recorder.Texts.size(), c.Refusals);
        TParam& kv = Result(Segment(*model, "21"), "31.2");
        if (c.Computed) {
            EXPECT_NEAR(kv.Value, 0.005, 0.1 * 0.005);
            EXPECT_NEAR(model->Params.FindByCode("60.16")->Value, kv.Value, 1e-15);
        } else {
            EXPECT_EQ(kv.Value, 0.0);
            EXPECT_FALSE(kv.Selected);
            EXPECT_EQ(model->Params.FindByCode("60.16")->Value, 0.7);
        }
    }
}

// In field units the prompt asks mD (1 um2 = 1013.25 mD): it names the unit,
// offers 0.1 um2 in it, and 50.6625 mD is the 0.05 um2 of the metric case.
TEST(Model22Analysis, PromptedPermeabilityInFieldUnits) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavix-m22-XXXXXX").string();
    const std::filesystem::path dir = ::mkdtemp(pattern.data());
    const std::shared_ptr<void> removed(nullptr, [&](void*) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    });
    TdmMain dm(TFolders{CurrentProgramFolder(), dir / "config", dir / "data", dir / "run"});
    dm.UnitSystem = "FieldUnit";
    TFakePrompt prompt({"50.6625"});
    TScopedNumberPrompt scopedPrompt(&prompt);
    auto model = WithSphericalLine("AAAAAEAAAAA", 0.0, 0.0);
    model->EstimateFromAnalysis(Well());
    ASSERT_EQ(prompt.Texts.size(), 1u);
    EXPECT_NE(prompt.Texts[0].find("mD"), std::string::npos) << prompt.Texts[0];
    EXPECT_EQ(prompt.Texts[0].find("μm"), std::string::npos) << prompt.Texts[0];
    EXPECT_EQ(prompt.Initials[0], "101.325");
    EXPECT_NEAR(Result(Segment(*model, "21"), "31.2").Value, 0.005, 0.1 * 0.005);
}

// Both radial lines: their five values into the result list, selected; the
// root takes kh, S and C as start values (in the fit list's own unit, the
// results'), widening its bounds; a member that is not the root leaves its fit
// list alone. No calculated line: nothing asked, nothing selected.
TEST(Model22Analysis, RadialLinesAndTheRootsStartValues) {
    for (const char* code : {"AAAAAEAAAAA", "AAAAAEAAAAC"}) {
        SCOPED_TRACE(code);
        TFakePrompt prompt({});
        TScopedNumberPrompt scoped(&prompt);
        auto model = TModelFactory().CreateModel(code);
        ASSERT_NE(model, nullptr);
        TFlowSegment& open = Segment(*model, "19");
        TFlowSegment& radial = Segment(*model, "2");
        TFlowSegment& storage = Segment(*model, "1");
        model->EstimateFromAnalysis(Well());
        EXPECT_TRUE(prompt.Captions.empty());
        for (int i = 0; i < model->ResultParams.Count(); ++i) {
            EXPECT_FALSE(model->ResultParams[i].Selected);
        }
        open.Calced = radial.Calced = storage.Calced = true;
        Result(open, "31.1").Value = 40.0;
        Result(open, "31.3").Value = 0.2;
        Result(radial, "17.5").Value = 12.0;
        Result(radial, "17.3").Value = 150.0;
        Result(radial, "17.2").Value = -1.5;
        Result(storage, "17.1").Value = 0.25;
        TParam& kh = *model->Params.FindByCode("60.15");
        kh.Value = 1.0;
        const double khMax = kh.MaxValue;
        model->EstimateFromAnalysis(Well());
        for (const auto& [c, v] :
             {std::pair{"31.1", 40.0}, std::pair{"31.3", 0.2}, std::pair{"17.5", 12.0},
              std::pair{"17.3", 150.0}, std::pair{"17.2", -1.5}}) {
            EXPECT_EQ(model->ResultParams.FindByCode(c)->Value, v) << c;
            EXPECT_TRUE(model->ResultParams.FindByCode(c)->Selected) << c;
        }
        const bool root = std::string(code) == "AAAAAEAAAAA";
        EXPECT_EQ(kh.Value, root ? 150.0 : 1.0);
        EXPECT_EQ(model->Params.FindByCode("17.2")->Value, root ? -1.5 : 0.0);
        EXPECT_EQ(model->Params.FindByCode("17.1")->Value, root ? 0.25 : 0.0);
        if (root && khMax < 150.0) {
            EXPECT_EQ(kh.MaxValue, 1500.0);
        }
    }
}

} // namespace
