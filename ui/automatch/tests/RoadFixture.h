#pragma once
// The matching dialog on a real document file, made by tools/demo-document,
// as the main window opens it (the window registry, the session, the plots),
// and the document of a case of the synthetic matching suite.

#include "GuiTestSupport.h"

#include "tavix/core/DmMain.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/Model.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/tools/DemoDocument.h"
#include "tavix/tools/MatchRequestDocument.h"
#include "tavix/ui/automatch/AutoMatchDialog.h"
#include "tavix/ui/automatch/AutoMatchForm.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/common/MainWindowServices.h"
#include "tavix/ui/common/WindowRegistry.h"

#include <QPushButton>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <vector>

namespace tavix::test {

namespace fs = std::filesystem;

class TFakeMain : public IMainWindow {
public:
    explicit TFakeMain(TChartSeriesManager& charts) : Charts_(charts) {}
    bool SetCurrentModelByCode(const std::string&) override { return false; }
    void UpdateActions() override { ++Updates; }
    TAnalysisContext& Analysis() override { return Analysis_; }
    IAnalysisCharts& AnalysisCharts() const override { return Charts_; }
    int Updates = 0;

private:
    TChartSeriesManager& Charts_;
    TAnalysisContext Analysis_;
};

struct TRoadFixture {
    // The document written in the unit system `unit` ("StandUnit", "FieldUnit").
    explicit TRoadFixture(TDemoDocumentSpec spec = {.State = TDemoState::ModelChosen},
                          const std::string& unit = "StandUnit") {
        Dm = std::make_unique<TdmMain>(
            test::TestProgramFolders(fs::path(TAVIX_SOURCE_DIR) / "data", Folder.Path()));
        Session.CurrentState.CurrentLanguageName = "english";
        Session.CurrentState.CurrentUnitName = unit;
        Session.ModelFactory = [this](const std::string& code, const TModelCreation& c) {
            return Factory.CreateModel(code, c);
        };
        WriteDemoDocument(Session, File, spec);
    }

    // A new plots set and dialog over the session, as the main window opens it,
    // with the automatic simulation window's selected points.
    std::unique_ptr<TAutoMatchFrm> Open(std::vector<int> selected = {}) {
        Charts = std::make_unique<TChartSeriesManager>(Session);
        Main = std::make_unique<TFakeMain>(*Charts);
        Main->Analysis().SelectedMatchPoints = std::move(selected);
        TWindowRegistry registry;
        RegisterAutoMatchDialog(registry);
        std::unique_ptr<QWidget> made =
            registry.Create("TAutoMatchFrm", {nullptr, &Session, Dm.get(), Main.get()});
        std::unique_ptr<TAutoMatchFrm> form(dynamic_cast<TAutoMatchFrm*>(made.release()));
        EXPECT_NE(form, nullptr);
        return form;
    }

    TParam& Param(const char* code) { return *Session.CurrentModel->Params.FindByCode(code); }
    QPushButton* Button(TAutoMatchFrm& f, const char* name) {
        return f.findChild<QPushButton*>(name);
    }

    test::TApplicationUser App;
    test::TTempDir Folder;
    fs::path File = Folder.Path() / "buildup.tavix";
    std::unique_ptr<TdmMain> Dm;
    TModelFactory Factory;
    TDocumentSession Session;
    std::unique_ptr<TChartSeriesManager> Charts;
    std::unique_ptr<TFakeMain> Main;
};

// The document of a suite case's request (tools/matching/tests/suite).
inline TDemoDocumentSpec SuiteDocumentSpec(const nlohmann::json& request) {
    return MatchRequestDocumentSpec(request);
}

} // namespace tavix::test
