// Opening a document in the main window restores what it was saved with: a
// model code of the older scheme opens converted (and is saved so), the
// analysis window open at the save opens again, the model's matched values
// come back by code and symbol with the manual match preferred, a layered
// model gets its layer count. What cannot be restored is named in one box, the
// rest opens, and the file is not touched until the user saves.

#include "ProgramFixture.h"

#include "tavix/core/MessageText.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/DocumentState.h"
#include "tavix/model/Model.h"

#include <QMdiArea>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

namespace fs = std::filesystem;

namespace tavix {
namespace {

using test::TProgram;

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A demonstration document in the model state written without a model factory
// (the model code is stored as it is given), then changed by `edit` and saved.
fs::path WriteDocument(const fs::path& file, const std::string& modelCode,
                       const std::function<void(TDocumentSession&)>& edit = {}) {
    TDocumentSession session;
    session.CurrentState.CurrentLanguageName = "chinese";
    session.CurrentState.CurrentUnitName = "StandUnit";
    fs::create_directories(file.parent_path());
    TDemoDocumentSpec spec;
    spec.State = TDemoState::ModelChosen;
    spec.ModelCode = modelCode;
    WriteDemoDocument(session, file, spec);
    if (edit) {
        edit(session);
        session.SetModified(true);
        session.Save();
    }
    session.Close();
    return file;
}

// Opens the file in the program, noting every box shown.
std::vector<std::string> Open(TProgram& p, const fs::path& file) {
    test::TModalWatcher watcher;
    p.Window->OpenDocumentByName(QString::fromStdString(file.string()));
    QApplication::processEvents();
    return watcher.Seen;
}

// An old-scheme code, and the code the two-zone radial composite without
// storage had before its letters 4 and 5 were put in order: each opens on its
// model without a box and is saved under the present code.
TEST(DocumentLoad, OlderModelCodeOpensConvertedAndIsSavedSo) {
    const struct {
        const char* Old;
        const char* New;
        const char* PythonId; // the model the Python side computes, where it does
    } cases[] = {{"AAADAA5AAA", "AAADAAYAAA", ""},
                 {"AAAFAAEAAA", "AAAAFAEAAA", "V___N_R_fA_A_A_A_fLQQO____"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Old);
        TProgram p;
        const fs::path file = WriteDocument(p.Folder.Path() / "old.tavix", c.Old);
        const std::string before = Bytes(file);
        const std::vector<std::string> boxes = Open(p, file);
        EXPECT_TRUE(boxes.empty()) << boxes.front();
        ASSERT_TRUE(p.Session().CurrentModel);
        EXPECT_EQ(p.Session().CurrentModel->ModelCode, c.New);
        EXPECT_EQ(p.Session().CurrentModel->PythonModelId, c.PythonId);
        EXPECT_EQ(p.Session().CurrentState.CurrenModelId, c.New);
        EXPECT_FALSE(p.Session().IsModified());
        EXPECT_EQ(Bytes(file), before) << "opening writes nothing";

        p.Session().SetModified(true);
        ASSERT_TRUE(p.Window->Commands().Save());
        ASSERT_TRUE(p.Window->Commands().Close());
        TDocumentSession plain; // no factory: the stored code as it is
        plain.Open(file);
        EXPECT_EQ(plain.CurrentState.CurrenModelId, c.New);
    }
}

TEST(DocumentLoad, TheAnalysisWindowOpenAtTheSaveOpensAgain) {
    TProgram p;
    TWindowRegistry windows;
    for (const char* name : {"TModelDiagnoseFrm", "TSimulateAnalyseFrm"})
        windows.Register(
            name, [](const TWindowContext&) { return std::make_unique<TSingleDocumentFrm>(); });
    p.Window->SetWindowRegistry(windows);
    struct Case {
        const char* Command;
        const char* Window;
        int Method;
    };
    for (const Case c : {Case{"actModelDiagnose", "TModelDiagnoseFrm", 0},
                         Case{"actSimulateManual", "TSimulateAnalyseFrm", 3}}) {
        SCOPED_TRACE(c.Window);
        const fs::path file =
            WriteDocument(p.Folder.Path() / (std::string(c.Window) + ".tavix"), "AAAAAAAAAA");
        ASSERT_TRUE(Open(p, file).empty());
        ASSERT_TRUE(p.Window->RunCommand(c.Command));
        ASSERT_NE(p.Window->AnalysisWindowOfClass(c.Window), nullptr);
        EXPECT_EQ(p.Session().CurrentState.CurrentFrmName, c.Window);
        p.Session().SetModified(true);
        ASSERT_TRUE(p.Window->Commands().Save());
        ASSERT_TRUE(p.Window->Commands().Close());
        p.Window->Ribbon()->setCurrentIndex(0);

        const std::vector<std::string> boxes = Open(p, file);
        EXPECT_TRUE(boxes.empty()) << boxes.front();
        EXPECT_NE(p.Window->AnalysisWindowOfClass(c.Window), nullptr) << "reopened";
        EXPECT_EQ(p.Window->Ribbon()->currentIndex(), 2);
        EXPECT_EQ(p.Window->Analysis().CurrentAnalysisMethod, c.Method);
        EXPECT_FALSE(p.Session().IsModified());
        ASSERT_TRUE(p.Window->Commands().Close());
    }
}

TEST(DocumentLoad, MatchedValuesComeBackByCodeAndSymbolTheManualMatchFirst) {
    TProgram p;
    // k of the manual match (method 3) and of a semi-log line (method 1); a row
    // of another symbol under the same code takes nothing.
    const auto rows = [](bool manual) {
        return [manual](TDocumentSession& s) {
            TAbstractTavixFile& f = *s.DataManager()->DocumentFile;
            f.EmptyTable("ParamInformationTable");
            if (manual)
                f.WriteResultParam(true, "17.3", "k", "K", "0.0625", "", 91, 0, 3);
            f.WriteResultParam(true, "17.3", "k", "K", "0.03", "", 2, 0, 1);
            f.WriteResultParam(true, "17.3", "k", "K", "0.04", "", 8, 0, 1);
            f.WriteResultParam(true, "17.3", "kx", "Kx", "0.5", "", 91, 0, 3);
            f.WriteResultParam(true, "17.2", "S", "S", "3.5", "", 91, 0, 3);
        };
    };
    struct Case {
        bool Manual;
        double K, S;
    };
    // Without a manual k every method counts (the later row wins), but the
    // skin's manual row still makes it a method-3 match.
    for (const Case c : {Case{true, 0.0625, 3.5}, Case{false, -1, 3.5}}) {
        SCOPED_TRACE(c.Manual);
        const fs::path file = WriteDocument(p.Folder.Path() / (c.Manual ? "m3.tavix" : "m1.tavix"),
                                            "AAAAAAAAAA", rows(c.Manual));
        ASSERT_TRUE(Open(p, file).empty());
        TModel& model = *p.Session().CurrentModel;
        EXPECT_DOUBLE_EQ(model.Params.FindByCode("17.2")->Value, c.S);
        if (c.K > 0) {
            EXPECT_DOUBLE_EQ(model.Params.FindByCode("17.3")->Value, c.K);
            EXPECT_DOUBLE_EQ(model.Params.FindByCode("17.3")->MatchValue, c.K);
        }
        ASSERT_TRUE(p.Window->Commands().Close());
    }
    // No manual row at all: the last matching row of any method (in the
    // table's order).
    const fs::path file =
        WriteDocument(p.Folder.Path() / "lines.tavix", "AAAAAAAAAA", [](TDocumentSession& s) {
            TAbstractTavixFile& f = *s.DataManager()->DocumentFile;
            f.EmptyTable("ParamInformationTable");
            f.WriteResultParam(true, "17.3", "k", "K", "0.03", "", 2, 0, 1);
            f.WriteResultParam(true, "17.3", "k", "K", "0.04", "", 8, 0, 1);
        });
    ASSERT_TRUE(Open(p, file).empty());
    EXPECT_DOUBLE_EQ(p.Session().CurrentModel->Params.FindByCode("17.3")->Value, 0.04);
}

TEST(DocumentLoad, RepeatedSymbolsOfLayeredModelsAreNumbered) {
    EXPECT_TRUE(NumbersRepeatedSymbols("A0AAAAJOAA"));
    EXPECT_TRUE(NumbersRepeatedSymbols("AAAAAAGAAA"));
    EXPECT_FALSE(NumbersRepeatedSymbols("AAAAAACAAA"));
    TParamItems params;
    for (const auto& [code, symbol] :
         std::vector<std::pair<std::string, std::string>>{{"17.3", "k"},
                                                          {"17.3", "k"},
                                                          {"17.3", "k"},
                                                          {"17.2", "S"},
                                                          {"43.4", "λt"},
                                                          {"43.4", "λt"},
                                                          {"43.5", "ω12"},
                                                          {"43.5", "ω12"},
                                                          {"11.1", "re"},
                                                          {"11.1", "re"}}) {
        TParam& p = params.Add(code);
        p.Symbol = symbol;
    }
    NumberRepeatedSymbols(params);
    std::vector<std::string> symbols;
    for (int i = 0; i < params.Count(); ++i)
        symbols.push_back(params[i].Symbol);
    EXPECT_EQ(symbols, (std::vector<std::string>{"k", "k1", "k2", "S", "λt", "λt1", "ω12", "ω121",
                                                 "re", "re1"}));
}

// A stored coordinate index, analysis window or layer count that cannot be
// restored: the document opens with the rest, one box names what was left,
// and the file is unchanged.
TEST(DocumentLoad, WhatCannotBeRestoredIsNamedAndTheRestOpens) {
    struct Case {
        const char* Name;
        std::string Model;
        std::function<void(TDocumentSession&)> Edit;
        const char* Named;
    };
    const Case cases[] = {
        {"coordinate", "AAAAAAAAAA",
         [](TDocumentSession& s) { s.DataManager()->Coordinates.CurrentIndex = 9; }, "message4131"},
        {"window", "AAAAAAAAAA",
         [](TDocumentSession& s) { s.CurrentState.CurrentFrmName = "TNoSuchFrm"; }, "message4133"},
        {"block shape", "AAAAAACAAA",
         [](TDocumentSession& s) { s.CurrentState.PrepareToolBool = "abc"; }, "message4132"},
        // A code no rule converts to a model: the document opens without one.
        {"model", "ZZZZZZZZZZ", [](TDocumentSession&) {}, "message54"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TProgram p;
        const fs::path file =
            WriteDocument(p.Folder.Path() / (std::string(c.Name) + ".tavix"), c.Model, c.Edit);
        const std::string before = Bytes(file);
        const std::vector<std::string> boxes = Open(p, file);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(GetMessageText(c.Named, "chinese")), std::string::npos) << boxes[0];
        // The rest: the model (the one it names), the period and its plots.
        const bool model = std::string(c.Named) != "message54";
        EXPECT_EQ(p.Session().CurrentModel != nullptr, model);
        if (!model) {
            EXPECT_NE(boxes[0].find(c.Model), std::string::npos) << "the code is named";
        }
        EXPECT_GE(p.Session().CurrentState.CurrentPeriodId, 1);
        ASSERT_NE(p.Window->AnalysisPlots(), nullptr);
        EXPECT_GT(p.Session().DataManager()->AnalysisData.PeriodData.Count, 10);
        EXPECT_FALSE(p.Session().IsModified());
        EXPECT_EQ(Bytes(file), before);
    }
}

// A transient dual-porosity model opens with the block shape stored with the
// document; a document that stored none ("-1" or nothing, as older ones did)
// opens with spheres and without a word. Any other model has none.
TEST(DocumentLoad, TransientDualPorosityModelOpensWithItsStoredBlockShape) {
    struct Case {
        const char* Code;
        const char* Stored;
        const char* Word; // in the model's name; empty for a model without a shape
        const char* Setting;
    };
    const Case cases[] = {
        {"AAAAAACAAA", "2", "（板状）", "2"},  {"AAAAAACAAA", "1", "（球状）", "1"},
        {"AAAAAACKAA", "-1", "（球状）", "1"}, {"AAAAAACAAA", "", "（球状）", "1"},
        {"AAAAAABAAA", "2", "", "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Code) + " \"" + c.Stored + "\"");
        TProgram p;
        const fs::path file =
            WriteDocument(p.Folder.Path() / "shape.tavix", c.Code,
                          [&c](TDocumentSession& s) { s.CurrentState.PrepareToolBool = c.Stored; });
        EXPECT_TRUE(Open(p, file).empty());
        ASSERT_TRUE(p.Session().CurrentModel);
        const TModel& model = *p.Session().CurrentModel;
        EXPECT_EQ(model.Context.BlockShapeSetting, c.Setting);
        if (*c.Word) {
            EXPECT_NE(model.ModelName.find(c.Word), std::string::npos) << model.ModelName;
        }
        EXPECT_EQ(p.Session().CurrentState.PrepareToolBool, c.Setting);
        EXPECT_FALSE(p.Session().IsModified());
    }
}

// A layered document analysed with its layers' rates opens with the option
// "考虑流量" ticked again; one whose layers have no rate leaves it as it was.
TEST(DocumentLoad, LayerRatesAreConsideredAgainWhenTheLayersHaveThem) {
    for (const char* rate : {"20", "0"}) {
        SCOPED_TRACE(rate);
        TProgram p;
        const fs::path file = WriteDocument(
            p.Folder.Path() / "rates.tavix", "AAAAAAAAAA", [rate](TDocumentSession& s) {
                s.CurrentState.CurrenModelId = "AAAAAARAAA";
                s.CurrentState.PrepareToolBool = "2";
                TaryLayerInfo_Oil& layers = s.DataManager()->BaseData.LayerInfoOil;
                for (const char* name : {"S1", "S2"}) {
                    TLayerInfo_OilRecord layer;
                    layer.LayerName = name;
                    layer.Yxhd = "5";
                    layer.Kxd = "0.2";
                    layer.Zhysxs = "0.001";
                    layer.Dcstl = "10";
                    layer.Czll = rate;
                    layers.push_back(layer);
                }
            });
        ASSERT_TRUE(Open(p, file).empty());
        ASSERT_TRUE(p.Session().CurrentModel);
        EXPECT_EQ(p.Session().CurrentModel->ModelCode, "AAAAAARAAA");
        EXPECT_EQ(p.Window->Analysis().ConsiderLayerRates, std::string(rate) != "0");
    }
}

} // namespace
} // namespace tavix
