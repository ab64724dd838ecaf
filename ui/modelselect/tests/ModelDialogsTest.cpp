// The parameter dialogs of the model selection window on a real document: what
// they store, what they refuse (with nothing stored), and the selection
// window's buttons that open them.

#include "tavix/ui/modelselect/ModelDialogs.h"

#include "GuiTestSupport.h"
#include "TempDir.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/TextFile.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/Model.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/modelselect/SelectionDialogs.h"
#include "tavix/tools/DemoDocument.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/modelselect/ModelSelectFrm.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace tavix {
namespace {

using namespace test;

// The plots' operations a model change runs, recorded with whether a model
// was current when each ran.
class TRecordingCharts : public IAnalysisCharts {
public:
    explicit TRecordingCharts(const TDocumentSession* session) : Session_(session) {}
    void ClearAnnotations() override { Note("annotations"); }
    void ClearFittedLines() override { Note("fitted lines"); }
    void DeactivateTools() override { Note("tools"); }
    void ResetFlowSegmentResults() override { Note("segment results"); }
    void FreeSegmentBands() override { Note("segment bands"); }
    void ClearModelCurves() override { Note("model curves"); }
    std::vector<std::string> Calls;

private:
    void Note(const char* what) {
        Calls.push_back(std::string(what) +
                        (Session_ && Session_->CurrentModel ? " (model)" : " (no model)"));
    }
    const TDocumentSession* Session_;
};

class TFakeMain : public IMainWindow {
public:
    bool SetCurrentModelByCode(const std::string&) override { return false; }
    void UpdateActions() override {}
    TAnalysisContext& Analysis() override { return Analysis_; }
    IAnalysisCharts& AnalysisCharts() const override { return Charts; }
    mutable TRecordingCharts Charts{nullptr};

private:
    TAnalysisContext Analysis_;
};

struct TDocumentFixture {
    TDocumentFixture() {
        Session.CurrentState.CurrentLanguageName = "chinese";
        Session.CurrentState.CurrentUnitName = "StandUnit";
        TDemoDocumentSpec spec;
        spec.State = TDemoState::ModelChosen;
        WriteDemoDocument(Session, Folder.Path() / "demo.tavix", spec);
        Session.CurrentModel = TModelFactory().CreateModel(spec.ModelCode);
    }
    ~TDocumentFixture() { Session.Close(); }
    TBaseDataManager& Base() { return Session.DataManager()->BaseData; }
    // Records the dialog's messages.
    void Watch(TModelDialogFrm& dialog) {
        dialog.ShowMessage = [this](const std::string& text) { Messages.push_back(text); };
    }
    TTempDir Folder;
    TApplicationUser App;
    TDocumentSession Session;
    TFakeMain Main;
    std::vector<std::string> Messages;
};

std::string Cell(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? ToUtf8(item->text()) : std::string("<none>");
}

// The entry form filled as a user would: name, k and h, the rest plausible.
std::function<void(TAddLayerFrm&)> EnterLayer(const char* name, const char* k, const char* h,
                                              const char* porosity = "0.2") {
    return [=](TAddLayerFrm& form) {
        using F = TLayerField;
        form.Box(F::Name)->setText(name);
        form.Box(F::Permeability)->setText(k);
        form.Box(F::Thickness)->setText(h);
        form.Box(F::Porosity)->setText(porosity);
        form.Box(F::Compressibility)->setText("0.001");
        form.Box(F::Viscosity)->setText("2");
        form.Box(F::Distance)->setText("5");
        form.OkButton()->click();
    };
}

TEST(LayerDialog, LayersEnteredSplitAndStored) {
    TDocumentFixture f;
    f.Main.Analysis().ConsiderLayerRates = true;
    f.Session.AnalysisParams.q() = -80;
    TFcCharactorInfoFrm dialog(f.Session, &f.Main, "chinese");
    f.Watch(dialog);
    for (const auto& [name, k] : {std::pair{"S1", "10"}, {"S2", "20"}, {"S3", "50"}}) {
        dialog.RunEntryForm = EnterLayer(name, k, "1");
        dialog.AddButton()->click();
    }
    ASSERT_EQ(dialog.Grid()->rowCount(), 3);
    ASSERT_TRUE(dialog.SplitButton()->isEnabled());
    dialog.SplitButton()->click();
    EXPECT_EQ(Cell(dialog.Grid(), 0, 6), "10.000");
    EXPECT_EQ(Cell(dialog.Grid(), 2, 6), "50.000");
    EXPECT_EQ(Cell(dialog.Grid(), 2, 0), "3");
    ASSERT_TRUE(dialog.Store());
    const TaryLayerInfo_Oil& table = f.Base().LayerInfoOil;
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[1].LayerName, "S2");
    EXPECT_EQ(table[1].Dcstl, "20");
    EXPECT_EQ(table[1].Czll, "20.000");
    EXPECT_EQ(table[1].LayerNo, "2");
    EXPECT_TRUE(f.Messages.empty());
    EXPECT_TRUE(f.Session.IsModified());
    EXPECT_NE(f.Session.CurrentModel, nullptr); // the first layers keep the model
}

TEST(LayerDialog, RefusalsStoreNothing) {
    TDocumentFixture f;
    f.Main.Analysis().ConsiderLayerRates = true;
    f.Session.AnalysisParams.q() = -80;
    TFcCharactorInfoFrm dialog(f.Session, &f.Main, "english");
    f.Watch(dialog);
    // Cancel without any layer keeps the dialog open.
    EXPECT_FALSE(dialog.Cancel());
    EXPECT_EQ(f.Messages.back(), GetMessageText("message3749", "english"));
    // The entry form refuses a porosity of 1 and adds nothing.
    bool accepted = true;
    dialog.RunEntryForm = [&](TAddLayerFrm& form) {
        form.ShowMessage = [&f](const std::string& text) { f.Messages.push_back(text); };
        EnterLayer("S1", "10", "1", "1")(form);
        accepted = form.result() == QDialog::Accepted;
    };
    dialog.AddButton()->click();
    EXPECT_FALSE(accepted);
    EXPECT_EQ(f.Messages.back(), GetMessageText("message83", "english"));
    EXPECT_EQ(dialog.Grid()->rowCount(), 0);
    // A layer of permeability 0 stops the split; the rates stay.
    dialog.RunEntryForm = EnterLayer("S1", "10", "1");
    dialog.AddButton()->click();
    dialog.RunEntryForm = EnterLayer("S2", "0", "1");
    dialog.AddButton()->click();
    EXPECT_FALSE(dialog.SplitRates());
    EXPECT_EQ(f.Messages.back(), GetMessageText("message3747", "english") + "2");
    EXPECT_EQ(Cell(dialog.Grid(), 0, 6), "0");
}

TEST(LayerDialog, ANewLayerCountDropsTheModelAndRatesSurviveWithoutTheRateOption) {
    TDocumentFixture f;
    TLayerInfo_OilRecord layer;
    layer.LayerName = "S1";
    layer.Yxhd = "2";
    layer.Dcstl = "30";
    layer.Czll = "12.5";
    f.Base().LayerInfoOil = {layer, layer};
    ASSERT_NE(f.Session.CurrentModel, nullptr);
    {
        // Without the rate option the rate column shows 0, yet the stored rate stays.
        TFcCharactorInfoFrm dialog(f.Session, &f.Main, "chinese");
        EXPECT_EQ(Cell(dialog.Grid(), 0, 6), "0");
        EXPECT_FALSE(dialog.SplitButton()->isEnabled());
        ASSERT_TRUE(dialog.Store());
        EXPECT_EQ(f.Base().LayerInfoOil[0].Czll, "12.5");
        EXPECT_NE(f.Session.CurrentModel, nullptr); // same count: the model stays
    }
    // One layer fewer: the model goes with its whole analysis, the plots'
    // part while the model still stands; the stored results are emptied in
    // the open document only, and the file stays as it was until a save.
    const std::string file = f.Session.FileName().string();
    const std::string bytes = ReadFileBytes(file);
    TAbstractTavixFile& stored = *f.Session.DataManager()->DocumentFile;
    stored.WriteResultParam(true, "1.1", "k", "k", "12.5", "mD", 92, 0, 1);
    ASSERT_GT(stored.GetRecordCount("ParamInformationTable"), 0);
    f.Main.Charts = TRecordingCharts(&f.Session);
    f.Main.Analysis().MatchingResults = true;
    f.Session.SetModified(false);
    TFcCharactorInfoFrm dialog(f.Session, &f.Main, "chinese");
    dialog.AskDelete = [](const std::string&) { return true; };
    dialog.Grid()->selectRow(0);
    dialog.DeleteButton()->click();
    ASSERT_TRUE(dialog.Store());
    EXPECT_EQ(f.Base().LayerInfoOil.size(), 1u);
    EXPECT_EQ(f.Session.CurrentModel, nullptr);
    EXPECT_TRUE(f.Session.CurrentState.CurrenModelId.empty());
    EXPECT_FALSE(f.Main.Analysis().MatchingResults);
    EXPECT_TRUE(f.Session.IsModified());
    EXPECT_EQ(f.Main.Charts.Calls,
              (std::vector<std::string>{"annotations (model)", "fitted lines (model)",
                                        "tools (model)", "segment results (model)",
                                        "segment bands (model)", "model curves (model)"}));
    EXPECT_EQ(stored.GetRecordCount("ParamInformationTable"), 0);
    EXPECT_EQ(stored.GetRecordCount("ChartInformationTable"), 0);
    EXPECT_EQ(ReadFileBytes(file), bytes);

    // With no model current, lines and notes drawn since and results stored
    // since go all the same when the count changes again.
    stored.WriteResultParam(true, "1.1", "k", "k", "12.5", "mD", 8, 0, 1);
    f.Main.Charts.Calls.clear();
    TFcCharactorInfoFrm again(f.Session, &f.Main, "chinese");
    again.RunEntryForm = EnterLayer("S2", "10", "1");
    again.AddButton()->click();
    ASSERT_TRUE(again.Store());
    EXPECT_EQ(f.Base().LayerInfoOil.size(), 2u);
    EXPECT_EQ(f.Main.Charts.Calls,
              (std::vector<std::string>{"annotations (no model)", "fitted lines (no model)",
                                        "tools (no model)", "segment results (no model)"}));
    EXPECT_EQ(stored.GetRecordCount("ParamInformationTable"), 0);
    EXPECT_EQ(ReadFileBytes(file), bytes);
}

TEST(FractureDialogs, UnequalSpacingGridsBuiltCheckedAndStored) {
    TDocumentFixture f;
    TFractureIUESLFrm dialog(f.Base(), 'E', "chinese");
    f.Watch(dialog);
    // Count 0 is refused and changes nothing.
    dialog.CountBox()->setText("0");
    dialog.BuildGrids();
    EXPECT_EQ(f.Messages.back(), "裂缝条数大于0！");
    EXPECT_EQ(dialog.HalfLengthGrid()->rowCount(), 0);
    dialog.CountBox()->setText("4");
    dialog.BuildGrids();
    ASSERT_EQ(dialog.SpacingGrid()->rowCount(), 3);
    ASSERT_EQ(dialog.HalfLengthGrid()->rowCount(), 4);
    EXPECT_EQ(Cell(dialog.SpacingGrid(), 2, 1), "100");
    EXPECT_EQ(Cell(dialog.HalfLengthGrid(), 3, 1), "100");
    EXPECT_EQ(Cell(dialog.HalfLengthGrid(), 3, 2), "1");
    // A bad cell names its row and column as shown; nothing is stored.
    dialog.HalfLengthGrid()->item(2, 2)->setText("x");
    EXPECT_FALSE(dialog.Store());
    EXPECT_EQ(f.Messages.back(), "第3行第3列不是大于0的数字!");
    EXPECT_TRUE(f.Base().FractureHalfLengths.empty());
    EXPECT_EQ(f.Base().BaseParams.FindByCode("41.8")->Value, 0);
    dialog.HalfLengthGrid()->item(2, 2)->setText("2.5");
    dialog.HalfLengthGrid()->item(0, 1)->setText("80");
    ASSERT_TRUE(dialog.Store());
    EXPECT_EQ(f.Base().BaseParams.FindByCode("41.8")->Value, 4);
    EXPECT_EQ(f.Base().FractureSpacings, TaryDouble({100, 100, 100}));
    EXPECT_EQ(f.Base().FractureHalfLengths, TaryDouble({80, 100, 100, 100}));
    EXPECT_EQ(f.Base().FractureConductivities, TaryDouble({1, 1, 2.5, 1}));
    // Reopened: the stored rows.
    TFractureIUESLFrm again(f.Base(), 'E', "chinese");
    EXPECT_EQ(again.CountBox()->text(), "4");
    EXPECT_EQ(Cell(again.HalfLengthGrid(), 2, 2), "2.5");
}

TEST(FractureDialogs, EqualSpacingRowsNamedByTheirNumber) {
    TDocumentFixture f;
    f.Base().FractureSpacings = {120};
    EXPECT_EQ(Cell(TFractureIESLFrm(f.Base(), "ABAAABAAAA", "chinese").Grid(), 0, 0), "裂缝");
    f.Base().FractureSpacings = {120, 90, 60};
    TFractureIESLFrm dialog(f.Base(), "ABAAABAAAA", "chinese");
    f.Watch(dialog);
    EXPECT_EQ(Cell(dialog.Grid(), 2, 0), "第3裂缝");
    EXPECT_EQ(Cell(dialog.Grid(), 2, 1), "60");
    // "间隔" for letter 6 "B": one spacing for all fractures.
    dialog.CountBox()->setText("5");
    dialog.BuildGrid();
    ASSERT_EQ(dialog.Grid()->rowCount(), 1);
    ASSERT_TRUE(dialog.Store());
    EXPECT_EQ(f.Base().FractureSpacings, TaryDouble({100}));
    EXPECT_EQ(f.Base().BaseParams.FindByCode("41.8")->Value, 5);
    dialog.CountBox()->setText("2.5");
    EXPECT_FALSE(dialog.Store());
    EXPECT_EQ(f.Messages.back(), "请输入正确的数字！");
}

TEST(BranchDialog, BoundsIncludedAndARefusalStoresNothing) {
    TDocumentFixture f;
    TShuangfenzhiParamFrm two(f.Base(), 2, "chinese");
    EXPECT_EQ(two.findChildren<QLineEdit*>().size(), 2);
    TShuangfenzhiParamFrm dialog(f.Base(), 3, "chinese");
    f.Watch(dialog);
    const TParam& first = f.Base().BaseParams[kBranchParamPositions[0]];
    dialog.Box(0)->setText(QString::number(first.MaxValue));
    dialog.Box(1)->setText(QString::number(first.MaxValue + 1));
    dialog.Box(2)->setText("300");
    EXPECT_FALSE(dialog.Store());
    EXPECT_EQ(f.Messages.back(), "0 < 第二分支长度： < 100000");
    EXPECT_EQ(first.Value, 0);
    dialog.Box(1)->setText(QString::number(first.MinValue));
    ASSERT_TRUE(dialog.Store());
    EXPECT_EQ(first.Value, first.MaxValue);
    EXPECT_EQ(f.Base().BaseParams[kBranchParamPositions[2]].Value, 300);
}

TEST(ThermalDialog, DesignValuesStoredAndShownAgain) {
    TDocumentFixture f;
    {
        TRcmxParamFrm dialog(f.Base(), "chinese");
        ASSERT_TRUE(dialog.Store());
    }
    EXPECT_EQ(f.Base().BaseParams.FindByCode("45.0")->Value, 800);
    EXPECT_EQ(f.Base().BaseParams.FindByCode("45.8")->Value, 2450);
    TRcmxParamFrm dialog(f.Base(), "chinese");
    f.Watch(dialog);
    dialog.Box(1)->setText("0.65");
    ASSERT_TRUE(dialog.Store());
    TRcmxParamFrm again(f.Base(), "chinese");
    f.Watch(again);
    EXPECT_EQ(again.Box(1)->text(), "0.65");
    again.Box(1)->setText("0.7");
    again.Box(3)->setText("0,8");
    EXPECT_FALSE(again.Store());
    EXPECT_EQ(f.Messages.back(), "请输入数字：静温梯度D：");
    EXPECT_EQ(f.Base().BaseParams.FindByCode("45.1")->Value, 0.65);
}

// The selection window shows the dialogs' buttons for the models that need them.
TEST(ModelSelectDialogs, ButtonsFollowTheChoiceAndOpenTheirDialogs) {
    TDocumentFixture f;
    TModelSelectFrm form(TWindowContext{.Session = &f.Session, .Main = &f.Main});
    std::vector<std::string> messages;
    form.ShowMessage = [&messages](const std::string& text) { messages.push_back(text); };
    EXPECT_FALSE(form.LayersButton()->isVisibleTo(&form));
    EXPECT_FALSE(form.BranchesButton()->isVisibleTo(&form));
    form.ChooseLetter(3, "R"); // multilayer
    ASSERT_EQ(form.Code().substr(6, 1), "R");
    ASSERT_TRUE(form.LayersButton()->isVisibleTo(&form));
    form.LayerRatesBox()->setChecked(true);
    EXPECT_TRUE(f.Main.Analysis().ConsiderLayerRates);
    // Without layers OK refuses; the layers entered in the dialog pass that check.
    EXPECT_FALSE(form.Confirm());
    EXPECT_EQ(messages.back(), GetMessageText("message3741", "chinese"));
    std::string opened;
    form.RunDialog = [&opened](TModelDialogFrm& dialog) {
        opened = ToUtf8(dialog.objectName());
        auto& layers = dynamic_cast<TFcCharactorInfoFrm&>(dialog);
        layers.RunEntryForm = EnterLayer("S1", "10", "1");
        layers.AddButton()->click();
        ASSERT_TRUE(layers.Store());
    };
    form.LayersButton()->click();
    EXPECT_EQ(opened, "FcCharactorInfoFrm");
    EXPECT_EQ(f.Base().LayerInfoOil.size(), 1u);
    form.Confirm();
    // No second refusal for want of layers (the multilayer model may be made
    // without a word).
    EXPECT_EQ(
        std::count(messages.begin(), messages.end(), GetMessageText("message3741", "chinese")), 1);
}

// "扩展模型": the extension lists with their own choice, and the cave
// parameters of the cave models checked before anything is stored.
TEST(ModelSelectDialogs, ExtensionModeAndCaveParameters) {
    TDocumentFixture f;
    TModelSelectFrm form(TWindowContext{.Session = &f.Session, .Main = &f.Main});
    std::vector<std::string> messages;
    form.ShowMessage = [&messages](const std::string& text) { messages.push_back(text); };
    ASSERT_TRUE(form.ExtensionBox()->isEnabled());
    form.ChooseLetter(kOuterList, "J");
    const std::string standard = form.Code();
    form.ExtensionBox()->setChecked(true);
    ASSERT_EQ(form.Code().substr(0, 3), "A0A");
    EXPECT_FALSE(form.CavePanel()->isVisibleTo(&form));
    form.ChooseLetter(3, "V");
    ASSERT_EQ(form.Code().substr(6, 1), "V");
    ASSERT_TRUE(form.CavePanel()->isVisibleTo(&form));
    form.CaveBox(0)->setText("2");
    form.CaveBox(1)->clear();
    EXPECT_FALSE(form.Confirm());
    EXPECT_EQ(messages.back(), "请输入Ctv的值!");
    // The gravity double cave's family is built: the code passes to the main
    // window, which here refuses it, and the cave values are taken back.
    form.CaveBox(1)->setText("0.5");
    form.CaveBox(2)->setText("0.1");
    const std::size_t said = messages.size();
    EXPECT_FALSE(form.Confirm());
    EXPECT_EQ(form.Code(), "A0AAAAVKAA");
    EXPECT_EQ(messages.size(), said);
    EXPECT_EQ(f.Base().BaseParams.FindByCode("2.14")->Value, 0);
    // Back to the standard lists with their choice, and again to the cave model.
    const std::string extension = form.Code();
    form.ExtensionBox()->setChecked(false);
    EXPECT_EQ(form.Code(), standard);
    form.ExtensionBox()->setChecked(true);
    EXPECT_EQ(form.Code(), extension);
}

TEST(ModelSelectDialogs, NoExtensionModelsForCoalBedGas) {
    TDocumentFixture f;
    f.Base().WellBaseInfo.LiquidType = 6;
    TModelSelectFrm form(TWindowContext{.Session = &f.Session, .Main = &f.Main});
    EXPECT_FALSE(form.ExtensionBox()->isEnabled());
}

} // namespace
} // namespace tavix
