// The characteristic points over an accepted match: the estimate asks before it
// replaces the match, and a No leaves every value and bound of the model as it
// was; a dual-porosity model's estimates come with their warning.

#include "SeriesManagerTestSupport.h"

#include "tavix/core/MessageText.h"
#include "tavix/ui/common/MainWindowServices.h"
#include "tavix/ui/diagnosis/CharacterAnalyseForm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavix {
namespace {

// The main window's side as the window reads it: whether a match is accepted.
class TMatchedMain : public IMainWindow {
public:
    bool SetCurrentModelByCode(const std::string&) override { return false; }
    void UpdateActions() override {}
    TAnalysisContext& Analysis() override { return Analysis_; }

private:
    TAnalysisContext Analysis_;
};

class CharacterPointsOverMatch : public test::TSeriesManagerTest {
protected:
    void OpenBuildupWith(const std::string& code) {
        TDemoDocumentSpec spec;
        spec.State = TDemoState::ModelChosen;
        spec.Test = TDemoTest::Buildup;
        spec.ModelCode = code;
        Open(spec);
        UseCoordinate(1);
        Manager->LogLogChart()->xAxis->setRange(0.01, 100);
        const TData& r = Record();
        Manager->DrawActualLogLog(r.COORDDT, r.COORDDP, r.DPDT_DT);
    }
    static std::string Text(const char* key) { return GetMessageText(key, ActiveLanguage()); }
};

struct TSnapshot {
    std::vector<double> Values, Mins, Maxs;
    explicit TSnapshot(const TModel& model) {
        for (int i = 0; i < model.Params.Count(); ++i) {
            Values.push_back(model.Params[i].Value);
            Mins.push_back(model.Params[i].MinValue);
            Maxs.push_back(model.Params[i].MaxValue);
        }
    }
    bool operator==(const TSnapshot&) const = default;
};

TEST_F(CharacterPointsOverMatch, AskedFirstAndANoKeepsTheMatch) {
    OpenBuildupWith("AAAAAAAAAA");
    TModel& model = Model();
    // A match the user accepted, far from what the points give.
    model.Params.FindByCode("17.3")->Value = 0.5;
    model.Params.FindByCode("17.2")->Value = -1;
    model.Params.FindByCode("17.1")->Value = 3;
    const TSnapshot matched(model);
    TMatchedMain main;
    const TBaseSeries& d = *Manager->LogLogActualDerivative;
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        main.Analysis().MatchingResults = true;
        TCharacterAnalyseFrm w(*Manager);
        w.Main = &main;
        std::vector<std::string> asked;
        w.Ask = [&](const std::string& text) {
            asked.push_back(text);
            return yes;
        };
        w.ShowMessage = [](const std::string& text) { ADD_FAILURE() << text; };
        ASSERT_TRUE(w.PickPoint(1, 1));
        EXPECT_TRUE(asked.empty()); // one point gives no estimate yet
        ASSERT_TRUE(w.PickPoint(3, d.Count() - 5));
        ASSERT_EQ(asked, std::vector<std::string>{Text("message4602")});
        ASSERT_TRUE(model.DotResults[1].Selected);
        // The estimates are shown either way.
        EXPECT_NE(w.ResultText().find(Text("message4825")), std::string::npos);
        if (yes) {
            EXPECT_EQ(model.Params.FindByCode("17.3")->Value, model.DotResults[1].Value);
            EXPECT_EQ(model.Params.FindByCode("17.2")->Value, model.DotResults[2].Value);
            EXPECT_EQ(model.Params.FindByCode("17.1")->Value, model.DotResults[0].Value);
            EXPECT_FALSE(main.Analysis().MatchingResults);
        } else {
            EXPECT_TRUE(TSnapshot(model) == matched);
            EXPECT_TRUE(main.Analysis().MatchingResults);
        }
        w.close();
    }
}

// Without an accepted match (values typed since the document's stored one)
// nothing is asked and the points give the start values; a dual-porosity model's estimates carry
// the warning, a homogeneous model's do not.
TEST_F(CharacterPointsOverMatch, NoMatchNoQuestionAndTheDualPorosityWarning) {
    for (const char* code : {"AAAAAAAAAA", "AAAAAABAAA"}) {
        SCOPED_TRACE(code);
        OpenBuildupWith(code);
        TModel& model = Model();
        model.Params.FindByCode("17.3")->Value = 0.07;
        TMatchedMain main;
        TCharacterAnalyseFrm w(*Manager);
        w.Main = &main;
        w.Ask = [](const std::string& text) {
            ADD_FAILURE() << text;
            return false;
        };
        const TBaseSeries& d = *Manager->LogLogActualDerivative;
        ASSERT_TRUE(w.PickPoint(1, 1));
        ASSERT_TRUE(w.PickPoint(3, d.Count() - 5));
        EXPECT_EQ(model.Params.FindByCode("17.3")->Value, model.DotResults[1].Value);
        const bool dual = std::string(code) == "AAAAAABAAA";
        EXPECT_EQ(w.ResultText().find(Text("message4603")) != std::string::npos, dual);
        w.close();
    }
}

} // namespace
} // namespace tavix
