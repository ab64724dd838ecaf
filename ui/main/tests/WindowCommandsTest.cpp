// The window commands of the main window on demonstration documents: which
// command is enabled in which state of the document, what each checks before it
// opens its window, the step tool bars and the closing of the analysis window
// open before, the new-data question before the data commands, replacing the
// current model by code, and the outside programs.

#include "ProgramFixture.h"

#include "tavix/core/MessageText.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/Model.h"
#include "tavix/model/ModelTable.h"
#include "tavix/ui/main/WindowCommands.h"

#include "tavix/ui/main/AnalysisPlotsForm.h"
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QMdiArea>

#include <QMdiSubWindow>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>

namespace fs = std::filesystem;
using namespace tavix;
using test::TModalWatcher;
using test::TProgram;
using test::WriteDemo;

namespace {

fs::path Demo(TProgram& p, const std::string& name, TDemoState state,
              TDemoTest test = TDemoTest::Buildup) {
    return WriteDemo(p.Folder.Path() / "documents" / name, {.State = state, .Test = test});
}

// Opens a document in the window; the changes of the one open are dropped.
void Open(TProgram& p, const fs::path& file) {
    p.Session().SetModified(false);
    p.Window->OpenDocumentByName(QString::fromStdString(file.string()));
    ASSERT_EQ(p.Session().FileName(), file);
}

// The analysis windows open in the MDI area: the class a stub stands for, or the
// window's object name.
// The analysis windows open (the document's plots window is always there).
std::vector<std::string> OpenWindows(TProgram& p) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::vector<std::string> names;
    for (QMdiSubWindow* sub : p.Window->MdiArea()->subWindowList()) {
        if (sub->widget() == p.Window->AnalysisPlots())
            continue;
        auto* stub = dynamic_cast<TStubWindowFrm*>(sub->widget());
        names.push_back(stub ? stub->ClassName() : sub->widget()->objectName().toStdString());
    }
    return names;
}

// The step tool bars shown, left to right.
std::vector<std::string> ShownBars(TProgram& p) {
    // In reading order: row by row, left to right (a narrow window wraps them).
    std::vector<std::pair<std::pair<int, int>, std::string>> shown;
    for (QToolBar* bar : p.Window->ControlBar()->findChildren<QToolBar*>()) {
        if (!bar->isHidden()) {
            shown.push_back({{bar->y(), bar->x()}, bar->objectName().toStdString()});
        }
    }
    std::sort(shown.begin(), shown.end());
    std::vector<std::string> names;
    for (const auto& entry : shown) {
        names.push_back(entry.second);
    }
    return names;
}

using Names = std::vector<std::string>;

// A model-selection window as its library will register it: it asks the main
// window for a model and is accepted.
class TPickModelDialog : public QDialog {
public:
    TPickModelDialog(const TWindowContext& context, std::string code) {
        setProperty("answersItself", true);
        QTimer::singleShot(0, this, [this, context, code] {
            Answer = context.Main->SetCurrentModelByCode(code);
            accept();
        });
    }
    bool Answer = false;
};

// The new-data dialog with fixed choices.
class TBaseDataChangeDialog : public QDialog, public IBaseDataChangeDialog {
public:
    TBaseDataChangeDialog(bool keep, bool drop) : Keep_(keep), Drop_(drop) {
        setObjectName(QStringLiteral("frmBaseDataChange"));
    }
    bool KeepResults() const override { return Keep_; }
    bool DropPeriod() const override { return Drop_; }

private:
    bool Keep_, Drop_;
};

// Notes which chart operations the model change ran.
class TRecordingCharts : public IAnalysisCharts {
public:
    void ClearAnnotations() override { Calls.push_back("ClearAnnotations"); }
    void ClearFittedLines() override { Calls.push_back("ClearFittedLines"); }
    void DeactivateTools() override { Calls.push_back("DeactivateTools"); }
    void ResetFlowSegmentResults() override { Calls.push_back("ResetFlowSegmentResults"); }
    void FreeSegmentBands() override { Calls.push_back("FreeSegmentBands"); }
    void CreateSegmentBands(TModel& model) override {
        Calls.push_back("CreateSegmentBands " + model.ModelCode);
    }
    void ClearModelCurves() override { Calls.push_back("ClearModelCurves"); }
    void UpdateModelCurveVisibility() override { Calls.push_back("UpdateModelCurveVisibility"); }
    Names Calls;
};

// Records what it is asked to start.
class TFakeLauncher : public IProgramLauncher {
public:
    bool StartDetached(const fs::path& program, const std::vector<std::string>& arguments,
                       std::string& error) override {
        Started.push_back(program.string());
        Arguments = arguments;
        if (!Fail.empty()) {
            error = Fail;
            return false;
        }
        return true;
    }
    Names Started;
    Names Arguments;
    std::string Fail;
};

fs::path WriteScript(const fs::path& file, const std::string& body) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "#!/bin/sh\n" << body;
    fs::permissions(file, fs::perms::owner_all);
    return file;
}

} // namespace

// Each command's action, and each ribbon group and button with a rule, in the five
// states of a document: none open, New, data imported, a period selected (the
// well data entered), a model chosen.
TEST(WindowCommands, EveryCommandIsEnabledByTheDocumentsState) {
    TProgram p;
    p.Window->show();
    // "+" enabled, "-" disabled, in the order of the states above.
    const std::map<std::string, std::string> expected = {
        {"actWellInfo", "-++++"},
        {"actFluidProperty", "-++++"},
        {"actWellBore", "-++++"},
        {"actDataManage", "-++++"},
        {"actPreprocess", "--+++"},
        {"CalcPPTBtn", "--+++"},
        {"EditFlowData", "--+++"},
        {"EditDataBtn", "--+++"},
        {"SpeedButton10", "--+++"},
        {"SpdBtnDataFiltrate_S", "--+++"},
        {"spdbtnSmooth", "--+++"},
        {"actLinearAnalyse", "----+"},
        {"actShortAnalyse", "----+"},
        {"actShortAnalysetp", "----+"},
        // The period's data and the well data, no model; with tp more than two
        // coordinate systems: the shut-in's five.
        {"btnMultiWell", "---++"},
        {"actMultiWell", "---++"},
        {"actNormalMultiWellAnalyseWithouttp", "---++"},
        {"actNormalMultiWellAnalyseWithouttp1", "---++"},
        // The whole pressure and rate histories, without a model or well data.
        {"actNormalCharacterAnalyse", "--+++"},
        {"bsSkinSpeedButton4", "--+++"},
        {"actNormalDSLAnalyse", "-----"}, // the slug model only
        {"actAutoMatch", "----+"},
        {"SpeedButton19", "----+"},
        {"actSimulateManual", "----+"},
        {"actCharacterAnalyse", "----+"}, // a model chosen
        {"actProfileAnalyse", "---++"},
        {"mniN11", "---++"},
        {"actHistoryCompare", "---++"},
        {"actPressureCalculate", "---++"},
        {"actSpecialPressResumeCalc", "---++"},
        {"actSpecialPressDescentCalc", "---++"},
        {"actSpecialMatterBalanceCalc", "---++"},
        {"SpeedButton9", "---++"},
        {"btnSpecialPressCalcAnalyse", "---++"},
        {"MenuItem8", "---++"},
        {"N23", "---++"},
        {"actWellDesign", "----+"},
        {"actModelDiagnose", "---++"},
        {"actModelSelect", "---++"},
        {"actWzr", "---++"},
        {"actG", "---++"},
        {"actACA", "---++"},
        {"bsSkinSpeedButton6", "+++++"},
        {"actReportSetting", "-++++"},
        {"actBasicReport", "-++++"},
        {"actStandardReport", "-++++"},
        {"actReportExport", "-++++"},
        {"actReportPreview", "-++++"},
        {"actSemblorReport", "-++++"},
        {"actBrenholdReport", "-++++"},
        {"actPictureSetup", "+++++"},
        {"actDateSetup", "+++++"},
        {"SpeedButton15", "---++"},
        {"mniN6", "+++++"},
        {"MNIPressureError", "+++++"},
        // Ribbon groups and the interference button.
        {"DataPrePareMenu1", "-++++"},
        {"ModelZDMenu1", "---++"},
        {"CGFXMenu1", "--+++"},
        {"MNFXMenu1", "----+"},
        {"N271", "---++"},
        {"ReportMenu", "-++++"},
        {"WellDesignMenu1", "----+"},
        {"rgWZFX", "---++"},
        {"RedBtn1", "---++"},
        // The step bars' next-step buttons to the matching windows: with them.
        {"btnNextSimulateManual", "----+"},
        {"btnNextAutoMatch", "----+"},
        {"btnNextSimulation", "----+"},
    };
    const fs::path imported = Demo(p, "imported.tavix", TDemoState::Imported);
    const fs::path period = Demo(p, "period.tavix", TDemoState::PeriodSelected);
    const fs::path model = Demo(p, "model.tavix", TDemoState::ModelChosen);
    const std::vector<std::pair<std::string, std::function<void()>>> states = {
        {"no document", [] {}},
        {"New", [&] { ASSERT_TRUE(p.Window->Commands().New()); }},
        {"imported", [&] { Open(p, imported); }},
        {"period", [&] { Open(p, period); }},
        {"model", [&] { Open(p, model); }},
    };
    for (size_t i = 0; i < states.size(); ++i) {
        SCOPED_TRACE(states[i].first);
        states[i].second();
        std::set<std::string> checked;
        for (const TWindowCommand& command : WindowCommandTable()) {
            checked.insert(std::string(command.Name));
        }
        for (const TActionTarget& target : ActionTargets()) {
            checked.insert(std::string(target.Name));
        }
        checked.erase("ASDataExportBtn"); // its button comes with the analysis tool bar
        for (const std::string& name : checked) {
            ASSERT_TRUE(expected.count(name)) << name << " has no expected state";
            const QString object = QString::fromStdString(name);
            QObject* target = p.Window->findChild<QAction*>(object);
            if (!target) {
                target = p.Window->findChild<QGroupBox*>(object);
            }
            ASSERT_NE(target, nullptr) << name;
            const bool enabled = target->property("enabled").toBool();
            EXPECT_EQ(enabled, expected.at(name)[i] == '+') << name;
        }
    }
}

// The command table at work on demonstration documents: refusals show their
// message and change nothing, an analysis command closes the analysis window
// open before and shows its step tool bars, a tool leaves it open, a window not
// built yet opens as its stub, and a registered window opens as itself.
TEST(WindowCommands, CommandsCheckFirstThenOpenTheirWindows) {
    TProgram p;
    TWindowRegistry windows;
    windows.Register("TModelSelectFrm", [](const TWindowContext& c) {
        return std::make_unique<TPickModelDialog>(c, "AAAAAAAAAA");
    });
    p.Window->SetWindowRegistry(windows);
    p.Window->show();
    TModalWatcher watcher;
    TAnalysisContext& analysis = p.Window->Analysis();

    Open(p, Demo(p, "buildup.tavix", TDemoState::PeriodSelected));
    EXPECT_EQ(p.Window->Ribbon()->currentIndex(), 2) << "a document with test data";
    EXPECT_FALSE(p.Window->ControlBar()->isVisible()) << "no step yet";

    // An analysis window not built yet: its stub, the diagnosis bars, its name.
    EXPECT_TRUE(p.Window->RunCommand("actModelDiagnose"));
    EXPECT_EQ(OpenWindows(p), Names{"TModelDiagnoseFrm"});
    EXPECT_EQ(ShownBars(p), (Names{"TlBrTool", "AnalyseTBar", "TlBrZbc", "ModelZDTbar"}));
    EXPECT_EQ(p.Window->StepToolBar("TlBrTool")->x(), 11);
    EXPECT_EQ(analysis.ActiveAnalysisWindowName, "ModelDiagnoseFrm");

    // A settings window runs modally and leaves the analysis window open.
    EXPECT_TRUE(p.Window->RunCommand("actPictureSetup"));
    EXPECT_EQ(watcher.Seen, Names{"TChartpropertyManage"});
    EXPECT_EQ(OpenWindows(p), Names{"TModelDiagnoseFrm"});

    // "G函数" before the injection segment: the message, then the injection window
    // in place of the diagnosis window; once the document's segment is analysed,
    // the G-function window.
    watcher.Seen.clear();
    EXPECT_TRUE(p.Window->RunCommand("actG"));
    EXPECT_EQ(watcher.Seen, Names{"请先完成注入段分析！"});
    EXPECT_EQ(OpenWindows(p), Names{"TInjectionSegmentFrm"});
    EXPECT_EQ(ShownBars(p), Names{"TlBrTool"});
    p.Session().DataManager()->BaseData.MicroInjectionParams.fBool = true; // computed
    EXPECT_TRUE(p.Window->RunCommand("actG"));
    EXPECT_EQ(OpenWindows(p), Names{"TGFunctionAnalysisFrm"});

    // The design needs a model: refused, the open window stays.
    watcher.Seen.clear();
    EXPECT_FALSE(p.Window->RunCommand("actWellDesign"));
    EXPECT_EQ(watcher.Seen, Names{"请选择模型！"});
    EXPECT_EQ(OpenWindows(p), Names{"TGFunctionAnalysisFrm"});

    // The registered model-selection window chooses a model through the main window.
    EXPECT_FALSE(p.Window->Action("actLinearAnalyse")->isEnabled());
    EXPECT_TRUE(p.Window->RunCommand("actModelSelect"));
    ASSERT_NE(p.Session().CurrentModel, nullptr);
    EXPECT_EQ(p.Session().CurrentModel->ModelCode, "AAAAAAAAAA");
    EXPECT_TRUE(p.Window->Action("actLinearAnalyse")->isEnabled());
    EXPECT_TRUE(p.Window->RunCommand("actWellDesign"));
    EXPECT_EQ(OpenWindows(p), Names{"TWellDesignFrm"});

    // The short-term analyses need the period's pressure to fall for test kind 1
    // and not to fall for the others: the buildup opens, as a drawdown it is refused.
    EXPECT_TRUE(p.Window->RunCommand("actShortAnalysetp"));
    EXPECT_EQ(OpenWindows(p), Names{"TShortAnalysistpFrm"});
    p.Session().CurrentState.CurrentPeriodType = 1;
    watcher.Seen.clear();
    EXPECT_FALSE(p.Window->RunCommand("actShortAnalyse"));
    EXPECT_EQ(watcher.Seen, Names{"当前时段不是恢复时段!"});
    EXPECT_EQ(OpenWindows(p), Names{"TShortAnalysistpFrm"});
    p.Session().CurrentState.CurrentPeriodType = 2;

    // A rate history that fails its check refuses the diagnosis.
    TTestDataRecord& rates = p.Session().DataManager()->AnalysisData.RateHistory;
    const double second = rates.Value[2];
    rates.Value[2] = 0;
    watcher.Seen.clear();
    EXPECT_FALSE(p.Window->RunCommand("actModelDiagnose"));
    EXPECT_EQ(watcher.Seen, Names{"产量历史第二个产量为零，请检查产量历史!"});
    EXPECT_EQ(OpenWindows(p), Names{"TShortAnalysistpFrm"});
    rates.Value[2] = second;

    // "压力计算" on a two-rate test: refused until the automatic match is done.
    Open(p, Demo(p, "two-rate.tavix", TDemoState::PeriodSelected, TDemoTest::TwoRate));
    watcher.Seen.clear();
    analysis.AutoMatchDoneFlag = false;
    EXPECT_FALSE(p.Window->RunCommand("actPressureCalculate"));
    EXPECT_EQ(watcher.Seen, Names{"针对二流量数据，地层压力计算时请先进行模拟分析！"});
    EXPECT_TRUE(OpenWindows(p).empty());
    analysis.AutoMatchDoneFlag = true;
    EXPECT_TRUE(p.Window->RunCommand("actPressureCalculate"));
    EXPECT_EQ(OpenWindows(p), Names{"TPressureCalculateFrm"});
    EXPECT_EQ(ShownBars(p), (Names{"TlBrTool", "PressureCalculateBar"}));
    EXPECT_EQ(p.Window->StepToolBar("PressureCalculateBar")->width(), 500);
    // The buildup's period has no rate: no match needed.
    Open(p, Demo(p, "buildup2.tavix", TDemoState::PeriodSelected));
    analysis.AutoMatchDoneFlag = false;
    EXPECT_TRUE(p.Window->RunCommand("actPressureCalculate"));

    // Data management clears the automatic-match flag and runs its window modally.
    watcher.Seen.clear();
    analysis.AutoMatchDoneFlag = true;
    EXPECT_TRUE(p.Window->RunCommand("actDataManage"));
    EXPECT_EQ(watcher.Seen, Names{"TTestDataManagerFrm"});
    EXPECT_FALSE(analysis.AutoMatchDoneFlag);
    EXPECT_TRUE(OpenWindows(p).empty()) << "it closed the analysis windows";
    // Accepted, the manager has handed the loaded data on: pre-processing opens.
    watcher.Accept = true;
    EXPECT_TRUE(p.Window->RunCommand("actDataManage"));
    EXPECT_EQ(OpenWindows(p), Names{"TDataEditChartEx"});
    watcher.Accept = false;

    // The model selection needs the well data.
    Open(p, Demo(p, "imported.tavix", TDemoState::Imported));
    watcher.Seen.clear();
    EXPECT_FALSE(p.Window->RunCommand("actModelSelect"));
    EXPECT_EQ(watcher.Seen, Names{"请先输入井、储层和流体的基础参数!"});

    // The reports refuse the scratch document by its file name, whatever the case
    // of its letters, but not a document in a folder of that name.
    const std::pair<fs::path, bool> reports[] = {
        {p.Folder.Path() / "documents" / "DEFAULT.TAVIX", false},
        {p.Folder.Path() / "documents" / "Default.tavix" / "A-1.tavix", true},
    };
    for (const auto& [file, allowed] : reports) {
        SCOPED_TRACE(file.string());
        WriteDemo(file, {.State = TDemoState::Imported});
        Open(p, file);
        watcher.Seen.clear();
        analysis.ReportKind = 5;
        EXPECT_EQ(p.Window->RunCommand("actStandardReport"), allowed);
        EXPECT_EQ(watcher.Seen, allowed ? Names{} : Names{"请先将文档另存为其他文件名!"});
        EXPECT_EQ(OpenWindows(p), allowed ? Names{"TS_ReportFrm"} : Names{});
        EXPECT_EQ(analysis.ReportKind, allowed ? 1 : 5);
    }
}

// A window that will not close now (busy with its work, say).
class TBusyWindow : public TSingleDocumentFrm {
public:
    TBusyWindow() { setObjectName(QStringLiteral("BusyFrm")); }
    bool Busy = true;

protected:
    void closeEvent(QCloseEvent* event) override {
        if (Busy) {
            event->ignore();
        } else {
            TSingleDocumentFrm::closeEvent(event);
        }
    }
};

// No analysis window outlives the document it works on: New, Open and Close
// close them first, and stop while one stays open; so does an analysis command.
// An interference or pulse test is analysed at the observation well's distance:
// while the document lacks it the model group is disabled and a command that
// needs the well data names the distance; once it is stored the same command
// opens its window.
TEST(WindowCommands, ObservationTestsNeedTheDistanceToTheObservationWell) {
    TProgram p;
    TWindowRegistry windows;
    windows.Register("TModelSelectFrm", [](const TWindowContext& c) {
        return std::make_unique<TPickModelDialog>(c, "AAAAAAAAAA");
    });
    p.Window->SetWindowRegistry(windows);
    p.Window->show();
    TModalWatcher watcher;
    Open(p, Demo(p, "interference.tavix", TDemoState::PeriodSelected));
    TBaseDataManager& base = p.Session().DataManager()->BaseData;
    base.TestInfos.TestWellType = 2;
    base.BaseParams.FindByCode("1.22")->Value = 0;
    p.Window->UpdateActions();
    EXPECT_FALSE(p.Window->Action("actModelSelect")->isEnabled());
    EXPECT_FALSE(p.Window->RunCommand("actModelSelect"));
    EXPECT_EQ(watcher.Seen, Names{GetMessageText("message5041", "chinese")});
    EXPECT_EQ(p.Session().CurrentModel, nullptr);

    watcher.Seen.clear();
    base.BaseParams.FindByCode("1.22")->Value = 150;
    p.Window->UpdateActions();
    EXPECT_TRUE(p.Window->Action("actModelSelect")->isEnabled());
    EXPECT_TRUE(p.Window->RunCommand("actModelSelect"));
    EXPECT_TRUE(watcher.Seen.empty());
    EXPECT_NE(p.Session().CurrentModel, nullptr);
}

TEST(WindowCommands, InWindowProfileNeedsTheEquivalentTimeSystem) {
    TProgram p;
    p.Window->show();
    TModalWatcher watcher;
    // A drawdown offers the elapsed time only: refused, said.
    Open(p, Demo(p, "drawdown.tavix", TDemoState::PeriodSelected, TDemoTest::Drawdown));
    EXPECT_FALSE(p.Window->RunCommand("mniN11"));
    EXPECT_EQ(watcher.Seen, Names{"请先建立径向剖面分析所需的坐标系!"});
    EXPECT_TRUE(OpenWindows(p).empty());
    // A buildup's shut-in, as the document stored it, offers all five.
    Open(p, Demo(p, "buildup.tavix", TDemoState::PeriodSelected));
    EXPECT_EQ(p.Session().DataManager()->Coordinates.Count(), 5);
    watcher.Seen.clear();
    EXPECT_TRUE(p.Window->RunCommand("mniN11"));
    EXPECT_TRUE(watcher.Seen.empty());
    EXPECT_EQ(OpenWindows(p), Names{"TPouMianAnalyseFrm"});
}

TEST(WindowCommands, DocumentCommandsCloseTheAnalysisWindowsFirst) {
    TProgram p;
    TWindowRegistry windows;
    TBusyWindow* busy = nullptr;
    windows.Register("TBusyFrm", [&](const TWindowContext&) {
        auto w = std::make_unique<TBusyWindow>();
        busy = w.get();
        return w;
    });
    p.Window->SetWindowRegistry(windows);
    p.Window->show();
    const fs::path period = Demo(p, "period.tavix", TDemoState::PeriodSelected);
    Open(p, period);
    ASSERT_TRUE(p.Window->RunCommand("actModelDiagnose"));
    EXPECT_TRUE(p.Window->ControlBar()->isVisible());

    ASSERT_TRUE(p.Window->Commands().New());
    EXPECT_TRUE(OpenWindows(p).empty());
    EXPECT_FALSE(p.Window->ControlBar()->isVisible()) << "step 0";

    Open(p, period);
    ASSERT_NE(p.Window->OpenWindow("TBusyFrm"), nullptr);
    EXPECT_FALSE(p.Window->RunCommand("actModelDiagnose")) << "no second analysis window";
    EXPECT_FALSE(p.Window->Commands().Close());
    EXPECT_EQ(p.Session().FileName(), period) << "the document stays with its window";
    EXPECT_EQ(OpenWindows(p), Names{"BusyFrm"});
    busy->Busy = false;
    EXPECT_TRUE(p.Window->Commands().Close());
    EXPECT_FALSE(p.Session().IsOpen());
    EXPECT_TRUE(OpenWindows(p).empty());
}

// A dialog that answers itself as soon as it shows, noting its name.
class TSelfAnswering : public QDialog {
public:
    TSelfAnswering(const char* name, Names& seen, std::function<bool()> answer)
        : Seen_(seen), Answer_(std::move(answer)) {
        setObjectName(QString::fromLatin1(name));
        setProperty("answersItself", true);
    }

protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        Seen_.push_back(objectName().toStdString());
        QTimer::singleShot(0, this, [this] { Answer_() ? accept() : reject(); });
    }

private:
    Names& Seen_;
    std::function<bool()> Answer_;
};

class TSelfAnsweringQuestion : public TSelfAnswering, public IBaseDataChangeDialog {
public:
    TSelfAnsweringQuestion(Names& seen, std::function<bool()> answer, bool keep, bool drop)
        : TSelfAnswering("frmBaseDataChange", seen, std::move(answer)), Keep_(keep), Drop_(drop) {}
    bool KeepResults() const override { return Keep_; }
    bool DropPeriod() const override { return Drop_; }

private:
    bool Keep_, Drop_;
};

// The well and fluid forms open at once over shown results; their OK asks the
// new-data question only when it changed what the results rest on, and its
// Cancel puts the data back. The data manager asks before it opens, and
// discards the results only after the question's OK.
TEST(WindowCommands, DataCommandsAskBeforeResultsAreDiscarded) {
    TProgram p;
    TWindowRegistry windows;
    Names seen;
    double thickness = 0; // what the form's OK types; 0: nothing
    bool answer = false, keep = true, drop = false;
    const auto form = [&](const char* name) {
        return [&, name](const TWindowContext&) {
            auto dialog = std::make_unique<TSelfAnswering>(name, seen, [&] {
                TDataManager& d = *p.Session().DataManager();
                d.BaseData.WellBaseInfo.WellName = "renamed"; // a text: no question
                if (thickness > 0) {
                    d.BaseData.BaseParams.FindByCode("2.1")->Value = thickness;
                }
                p.Session().SetModified(true);
                return true;
            });
            return dialog;
        };
    };
    windows.Register("TBaseDataInfoInputFrm", form("TBaseDataInfoInputFrm"));
    windows.Register("TWellInformationParamFrm", form("TWellInformationParamFrm"));
    windows.Register("TfrmBaseDataChange", [&](const TWindowContext&) {
        return std::make_unique<TSelfAnsweringQuestion>(
            seen, [&] { return answer; }, keep, drop);
    });
    p.Window->SetWindowRegistry(windows);
    p.Window->show();
    TModalWatcher watcher;
    Open(p, Demo(p, "model.tavix", TDemoState::ModelChosen));
    TModel& model = *p.Session().CurrentModel;
    ASSERT_GT(model.FlowSegments.Count(), 0);
    TParamItems& results = *model.FlowSegments[0].ResultParams;
    ASSERT_GT(results.Count(), 0);
    results[0].Value = 12.5;
    results[0].Selected = true; // a result shown
    TParam& h = *p.Session().DataManager()->BaseData.BaseParams.FindByCode("2.1");
    const double h0 = h.Value;
    p.Session().SetModified(false);

    // A change of a text only: the form, no question.
    EXPECT_TRUE(p.Window->RunCommand("actWellInfo"));
    EXPECT_EQ(seen, Names{"TBaseDataInfoInputFrm"});

    // The thickness changed, the question cancelled: the data as they were.
    for (const char* command : {"actFluidProperty", "actWellInfo"}) {
        seen.clear();
        thickness = 2 * h0;
        answer = false;
        p.Session().SetModified(false);
        EXPECT_TRUE(p.Window->RunCommand(command));
        EXPECT_EQ(seen, (Names{command == std::string("actWellInfo") ? "TBaseDataInfoInputFrm"
                                                                     : "TWellInformationParamFrm",
                               "frmBaseDataChange"}));
        EXPECT_EQ(h.Value, h0) << command;
        EXPECT_EQ(p.Session().DataManager()->BaseData.WellBaseInfo.WellName, "renamed");
        EXPECT_FALSE(p.Session().IsModified()) << command;
        EXPECT_TRUE(results[0].Selected);
        EXPECT_EQ(p.Session().CurrentModel.get(), &model);
        EXPECT_EQ(p.Session().CurrentState.CurrentPeriodId, 2);
    }
    // Confirmed with the question's choices: the model and results kept ...
    seen.clear();
    answer = true;
    EXPECT_TRUE(p.Window->RunCommand("actFluidProperty"));
    EXPECT_EQ(seen, (Names{"TWellInformationParamFrm", "frmBaseDataChange"}));
    EXPECT_EQ(h.Value, 2 * h0);
    EXPECT_TRUE(results[0].Selected);
    EXPECT_EQ(p.Session().CurrentState.CurrentPeriodId, 2);
    // ... or the period dropped.
    thickness = 3 * h0;
    drop = true;
    EXPECT_TRUE(p.Window->RunCommand("actWellInfo"));
    EXPECT_EQ(h.Value, 3 * h0);
    EXPECT_EQ(p.Session().CurrentState.CurrentPeriodId, -1);
    EXPECT_EQ(p.Session().DataManager()->AnalysisData.PeriodData.Count, 0);

    // The data manager asks first; OK without keeping them: no result stays
    // selected or keeps its value.
    seen.clear();
    keep = false;
    watcher.Accept = true;
    EXPECT_TRUE(p.Window->RunCommand("actDataManage"));
    EXPECT_EQ(seen, Names{"frmBaseDataChange"});
    EXPECT_EQ(watcher.Seen, Names{"TTestDataManagerFrm"});
    EXPECT_FALSE(results[0].Selected);
    EXPECT_EQ(results[0].Value, 0);
}

// SetCurrentModelByCode: the new model is made first and becomes current only
// when there is one; the analysis of the old model is discarded only then.
TEST(WindowCommands, CurrentModelIsReplacedOnlyByAModel) {
    TProgram p;
    TRecordingCharts charts;
    p.Window->show();
    TModalWatcher watcher;
    Open(p, Demo(p, "period.tavix", TDemoState::PeriodSelected));
    // In place of the plots the program made for the document.
    p.Window->SetAnalysisCharts(&charts);
    TDocumentSession& s = p.Session();

    // No model yet: an unknown code gives none and says so.
    EXPECT_FALSE(p.Window->SetCurrentModelByCode("ZZZZZZZZZZ"));
    EXPECT_EQ(watcher.Seen, Names{"无法创建该模型! ZZZZZZZZZZ"});
    EXPECT_EQ(s.CurrentModel, nullptr);

    // A known code: the model, its bands, the code in the state, the document changed.
    EXPECT_TRUE(p.Window->SetCurrentModelByCode("AAAAAAAAAA"));
    ASSERT_NE(s.CurrentModel, nullptr);
    EXPECT_EQ(charts.Calls, (Names{"FreeSegmentBands", "CreateSegmentBands AAAAAAAAAA",
                                   "ClearModelCurves", "UpdateModelCurveVisibility"}));
    EXPECT_EQ(s.CurrentState.CurrenModelId, "AAAAAAAAAA");
    EXPECT_EQ(s.CurrentState.PrepareToolBool, "-1");
    EXPECT_TRUE(s.IsModified());
    EXPECT_TRUE(p.Window->Action("actAutoMatch")->isEnabled());
    const TModel* first = s.CurrentModel.get();

    // The same model (the third letter folded): nothing changes.
    charts.Calls.clear();
    EXPECT_TRUE(p.Window->SetCurrentModelByCode("AAXAAAAAAA"));
    EXPECT_EQ(s.CurrentModel.get(), first);
    EXPECT_TRUE(charts.Calls.empty());

    // An unknown code and a code whose family is not built yet (the table's
    // first, while there is one): reported, the model and its analysis stay.
    std::vector<std::pair<std::string, std::string>> missing = {
        {"ZZZZZZZZZZ", "无法创建该模型! ZZZZZZZZZZ"}};
    for (const TModelTableEntry& entry : ModelTable()) {
        if (!entry.ClassName.empty() && entry.Status == TModelTableStatus::Active && !entry.Built) {
            const std::string code(entry.Code);
            missing.emplace_back(code, "该模型所属的模型族尚未完成，无法创建该模型! " + code);
            break;
        }
    }
    for (const auto& [code, message] : missing) {
        watcher.Seen.clear();
        EXPECT_FALSE(p.Window->SetCurrentModelByCode(code)) << code;
        EXPECT_EQ(watcher.Seen, Names{message});
        EXPECT_EQ(s.CurrentModel.get(), first);
        EXPECT_EQ(s.CurrentState.CurrenModelId, "AAAAAAAAAA");
        EXPECT_TRUE(charts.Calls.empty()) << code;
    }

    // Another model: the old one's analysis goes first.
    EXPECT_TRUE(p.Window->SetCurrentModelByCode("AAAAAAABAA"));
    EXPECT_EQ(s.CurrentModel->ModelCode, "AAAAAAABAA");
    EXPECT_EQ(charts.Calls,
              (Names{"ClearAnnotations", "ClearFittedLines", "DeactivateTools",
                     "ResetFlowSegmentResults", "FreeSegmentBands", "CreateSegmentBands AAAAAAABAA",
                     "ClearModelCurves", "UpdateModelCurveVisibility"}));
}

// A transient dual-porosity model is made with the block shape the model
// selection leaves in the current state ("1" spheres, "2" slabs), made again when
// that shape changes, and its shape written back; any other model has none
// ("-1"), and a layered model's layer is left as it is.
TEST(WindowCommands, TransientDualPorosityModelFollowsTheBlockShape) {
    TProgram p;
    p.Window->show();
    Open(p, Demo(p, "period.tavix", TDemoState::PeriodSelected));
    TDocumentSession& s = p.Session();
    std::string code = "AAAAAACAAA";
    std::string shape = "2";
    TWindowRegistry windows;
    bool answer = false;
    // The model selection's part: the shape chosen, then the model asked for.
    windows.Register("TModelSelectFrm", [&](const TWindowContext& c) {
        auto dialog = std::make_unique<QDialog>();
        dialog->setProperty("answersItself", true);
        QTimer::singleShot(0, dialog.get(), [&, c, d = dialog.get()] {
            c.Session->CurrentState.PrepareToolBool = shape;
            answer = c.Main->SetCurrentModelByCode(code);
            d->accept();
        });
        return dialog;
    });
    p.Window->SetWindowRegistry(windows);

    ASSERT_TRUE(p.Window->RunCommand("actModelSelect"));
    EXPECT_TRUE(answer);
    const TModel* slabs = s.CurrentModel.get();
    ASSERT_NE(slabs, nullptr);
    EXPECT_EQ(slabs->Context.BlockShapeSetting, "2");
    EXPECT_NE(slabs->ModelName.find("（板状）"), std::string::npos) << slabs->ModelName;
    EXPECT_EQ(s.CurrentState.PrepareToolBool, "2");

    ASSERT_TRUE(p.Window->RunCommand("actModelSelect"));
    EXPECT_EQ(s.CurrentModel.get(), slabs) << "the same shape: nothing changes";

    shape = "1";
    ASSERT_TRUE(p.Window->RunCommand("actModelSelect"));
    ASSERT_NE(s.CurrentModel.get(), slabs);
    EXPECT_NE(s.CurrentModel->ModelName.find("（球状）"), std::string::npos);
    EXPECT_EQ(s.CurrentState.PrepareToolBool, "1");

    // A setting that names no shape (a document of an older program): the
    // model is made with spheres, and that is what the state then holds.
    shape = "-1";
    code = "AAAAAACBAA";
    ASSERT_TRUE(p.Window->RunCommand("actModelSelect"));
    EXPECT_EQ(s.CurrentModel->ModelCode, "AAAAAACBAA");
    EXPECT_EQ(s.CurrentState.PrepareToolBool, "1");

    // Any other model has no block shape; a layered model keeps its layer (0:
    // the whole well).
    shape = "2";
    code = "AAAAAARAAA";
    for (const char* name : {"S1", "S2"}) {
        TLayerInfo_OilRecord layer;
        layer.LayerName = name;
        layer.Yxhd = "5";
        layer.Kxd = "0.2";
        layer.Zhysxs = "0.001";
        layer.Dcstl = "10";
        layer.Czll = "0";
        s.DataManager()->BaseData.LayerInfoOil.push_back(layer);
    }
    ASSERT_TRUE(p.Window->RunCommand("actModelSelect"));
    EXPECT_EQ(s.CurrentModel->ModelCode, "AAAAAARAAA");
    EXPECT_EQ(s.CurrentModel->LayerIndex, 0);
    EXPECT_EQ(s.CurrentState.PrepareToolBool, "-1");
    s.CurrentState.PrepareToolBool = "2";
    EXPECT_TRUE(p.Window->SetCurrentModelByCode("AAAAAAABAA"));
    EXPECT_EQ(s.CurrentState.PrepareToolBool, "-1");
}

// The outside program of a command: started with its argument list from the
// configured path (blanks and all), hidden while it is absent, and a failure to
// start reported with the path.
TEST(WindowCommands, OutsideProgramsStartWithTheirArguments) {
    TProgram p;
    TFakeLauncher launcher;
    p.Window->SetProgramLauncher(&launcher);
    p.Window->show();
    TModalWatcher watcher;
    QAction* slug = p.Window->Action("actNormalDSLAnalyse");
    auto* button = p.Window->findChild<QToolButton*>(QStringLiteral("btn_actNormalDSLAnalyse"));
    ASSERT_NE(button, nullptr);

    // Not installed: the shipped place is empty, the command is not offered.
    p.Window->UpdateActions();
    EXPECT_FALSE(slug->isVisible());
    EXPECT_TRUE(button->isHidden());
    const fs::path shipped = test::ProgramData / "SlugFlow" / "SlugFlowAnalysis";
    EXPECT_TRUE(p.Window->RunCommand("actNormalDSLAnalyse"));
    EXPECT_TRUE(launcher.Started.empty());
    ASSERT_EQ(watcher.Seen.size(), 1u);
    EXPECT_EQ(watcher.Seen[0],
              "无法启动程序 " + shipped.string() + "，错误代码：程序文件不存在或不能执行");

    // Configured in a folder with blanks: offered, and started with the program
    // folder as its one argument.
    const fs::path program =
        WriteScript(p.Folder.Path() / "outside tools" / "slug flow", "exit 0\n");
    ASSERT_TRUE(
        WriteSetting(p.Main->ConfigFileName(), "OutsidePrograms", "SlugFlow", program.string()));
    p.Window->UpdateActions();
    EXPECT_TRUE(slug->isVisible());
    EXPECT_FALSE(button->isHidden());
    watcher.Seen.clear();
    EXPECT_TRUE(p.Window->RunCommand("actNormalDSLAnalyse"));
    EXPECT_TRUE(watcher.Seen.empty());
    EXPECT_EQ(launcher.Started, Names{program.string()});
    EXPECT_EQ(launcher.Arguments, Names{test::ProgramData.string()});

    // A program that does not start: its path and the reason.
    launcher.Fail = "Permission denied";
    EXPECT_TRUE(p.Window->RunCommand("actNormalDSLAnalyse"));
    EXPECT_EQ(watcher.Seen,
              Names{"无法启动程序 " + program.string() + "，错误代码：Permission denied"});

    // A file that cannot be run is absent too.
    fs::permissions(program, fs::perms::owner_read | fs::perms::owner_write);
    p.Window->UpdateActions();
    EXPECT_FALSE(slug->isVisible());
    EXPECT_TRUE(button->isHidden());
}

// The program's own launcher runs no shell: a path and an argument with blanks,
// quotes and a semicolon arrive as they are, one argument each.
TEST(WindowCommands, ProcessLauncherPassesArgumentsWhole) {
    test::TApplicationUser app;
    test::TTempDir folder;
    const fs::path out = folder.Path() / "args.txt";
    const fs::path program =
        WriteScript(folder.Path() / "my tools" / "show args",
                    "for a in \"$@\"; do echo \"[$a]\"; done > \"" + out.string() +
                        ".part\"\nmv \"" + out.string() + ".part\" \"" + out.string() + "\"\n");
    TProcessLauncher launcher;
    std::string error;
    ASSERT_TRUE(launcher.StartDetached(program, {"/opt/my data", "a;b 'c'"}, error)) << error;
    for (int i = 0; i < 200 && !fs::exists(out); ++i) {
        QThread::msleep(10);
    }
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "[/opt/my data]\n[a;b 'c']\n");

    EXPECT_FALSE(launcher.StartDetached(folder.Path() / "missing", {}, error));
    EXPECT_FALSE(error.empty());
}

// A document with a selected period opens on the analysis tab with its
// commands enabled, in both languages (tools/screenshot window-commands takes
// its pictures).
TEST(WindowCommands, PeriodDocumentOpensOnTheAnalysisCommands) {
    TProgram p;
    const fs::path document =
        WriteDemo(p.Folder.Path() / "A-1.tavix", {.State = TDemoState::PeriodSelected});
    p.Window->show();
    Open(p, document);
    for (const std::string language : {"chinese", "english"}) {
        p.Window->LanguageMenu_Click(language);
        ASSERT_EQ(p.Window->Ribbon()->currentIndex(), 2);
        EXPECT_TRUE(p.Window->Action("actModelDiagnose")->isEnabled());
        EXPECT_EQ(p.Window->Action("actModelDiagnose")->text().toStdString(),
                  language == "english" ? "Diagnosis" : "模型诊断");
    }
}
