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
    explicit TRoadFixture(TDemoDocumentSpec spec = {.State = TDemoState::ModelChosen}) {
        Dm = std::make_unique<TdmMain>(
            test::TestProgramFolders(fs::path(TAVIX_SOURCE_DIR) / "data", Folder.Path()));
        Session.CurrentState.CurrentLanguageName = "english";
        Session.CurrentState.CurrentUnitName = "StandUnit";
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

// The document of a suite case's request (tools/matching/tests/suite): its
// rates and record imported, its analysed period selected, its well's data.
inline TDemoDocumentSpec SuiteDocumentSpec(const nlohmann::json& request) {
    TDemoRecord r;
    r.RateTimes = {0, 0};
    r.Rates = {0, 0};
    for (const auto& period : request["rate_periods"]) {
        r.RateTimes.push_back(period[0].get<double>());
        r.Rates.push_back(period[1].get<double>());
    }
    r.Times = {0};
    r.Pressures = {0};
    for (std::size_t i = 0; i < request["t"].size(); ++i) {
        r.Times.push_back(request["t"][i].get<double>());
        r.Pressures.push_back(request["p"][i].get<double>());
    }
    // The pressure at each rate change: the last sample at or before it.
    r.RatePressures.assign(r.RateTimes.size(), r.Pressures[1]);
    for (std::size_t k = 1; k < r.RateTimes.size(); ++k) {
        for (std::size_t i = 1; i < r.Times.size() && r.Times[i] <= r.RateTimes[k]; ++i) {
            r.RatePressures[k] = r.Pressures[i];
        }
    }
    // The analysed period, and whether its pressure rises (2) or falls (1).
    const int analysed = request["analysed_period"].get<int>();
    r.SelectedPeriod = analysed + 1;
    const double start = r.RateTimes[static_cast<std::size_t>(analysed) + 1];
    const double end = r.RateTimes[static_cast<std::size_t>(analysed) + 2];
    double first = 0, last = 0;
    bool seen = false;
    for (std::size_t i = 1; i < r.Times.size(); ++i) {
        if (r.Times[i] > start && r.Times[i] <= end) {
            first = seen ? first : r.Pressures[i];
            last = r.Pressures[i];
            seen = true;
        }
    }
    r.SelectedPeriodType = last > first ? 2 : 1;
    TDemoDocumentSpec spec{.State = TDemoState::PeriodSelected};
    const nlohmann::json& well = request["well"];
    spec.Reservoir.Porosity = well["phi"];
    spec.Reservoir.Compressibility = well["Ct"];
    spec.Reservoir.Viscosity = well["miu"];
    spec.Reservoir.VolumeFactor = well["B"];
    spec.Reservoir.WellRadius = well["rw"];
    spec.Reservoir.Thickness = well["h"];
    spec.Record = r;
    return spec;
}

} // namespace tavix::test
