// The manual matching window's drag: the window ("图版拟合", TSimulateAnalyseFrm)
// on the series manager of a demonstration document (a drawdown or a buildup
// after one rate, the member chosen as the document's model), offscreen, its
// skin's (or another listed parameter's) best curve picked from a family of
// two, then the fine-tune spin button dragged through 40 values, each a redraw
// of the picked curve (its 100 points through the model's superposition over
// the record's rates, the derivative, the plot's replot) as the window does
// it. Prints "<member> <test>: F", F the frames a second (1 / the median
// redraw's processor time), and the median's milliseconds on stderr.
//
//   bench_window_drag [--test drawdown|buildup] [--param SYMBOL]
//                     [MEMBER[,FITCODE=VALUE...] ...]
//
// MEMBER a class name (default: the root TModel1 and the members the type-curve
// runner finds slowest) at its dimensionless defaults, its fit values from them
// through the document's well record; FITCODE=VALUE a fit value the
// dimensionless list does not give (internal units). SYMBOL is the listed
// parameter dragged (default S, the skin, or the first listed where there is
// none); a member that keeps its reservoir's values across changes of storage
// and skin redraws faster under S than under a parameter that changes its
// dimensionless geometry. Run through bench/run-drag.

#include "tavix/core/Folders.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/document/DataManager.h"
#include "tavix/lunder/EmbeddedPythonRunner.h"
#include "tavix/model/Coordinate.h"
#include "tavix/model/Model.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/model/ModelTable.h"
#include "tavix/tools/DemoDocument.h"
#include "tavix/ui/charts/ChartConfig.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/diagnosis/ManualMatchingForm.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace tavix;

double ProcessorSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? NAN : v[v.size() / 2];
}

struct TDragResult {
    double Processor = NAN; // s a redraw, median
    double Elapsed = NAN;
    std::string Problem;
};

// One member's drag on a fresh document in its own folder; a numerical member's
// curves come from the Python side through python (as in the program).
TDragResult Drag(const std::string& spec_, TDemoTest test, const std::string& symbol,
                 const std::filesystem::path& folder, TdmModel* python) {
    TDragResult result;
    // MEMBER[,FITCODE=VALUE...]
    const std::string member = spec_.substr(0, spec_.find(','));
    std::vector<std::pair<std::string, double>> values;
    for (std::size_t at = spec_.find(','); at != std::string::npos;) {
        const std::size_t next = spec_.find(',', at + 1);
        const std::string item = spec_.substr(at + 1, next - at - 1);
        const std::size_t eq = item.find('=');
        char* end = nullptr;
        const double v = eq == std::string::npos ? NAN : std::strtod(item.c_str() + eq + 1, &end);
        if (eq == std::string::npos || end == item.c_str() + eq + 1 || *end != '\0') {
            result.Problem = "\"" + item + "\" is not FITCODE=VALUE";
            return result;
        }
        values.emplace_back(item.substr(0, eq), v);
        at = next;
    }
    const TModelTableEntry* entry = FindModelTableClass(member);
    if (entry == nullptr) {
        result.Problem = "no such class";
        return result;
    }
    TModelFactory factory;
    TDocumentSession session;
    session.CurrentState.CurrentUnitName = "StandUnit";
    session.CurrentState.CurrentLanguageName = "chinese";
    session.ModelFactory = [&factory, python](const std::string& code, const TModelCreation& m) {
        TModelCreation creation = m;
        if (creation.Python == nullptr) {
            creation.Python = python;
        }
        return factory.CreateModel(code, creation);
    };
    TChartContext context;
    TDemoDocumentSpec spec;
    spec.State = TDemoState::ModelChosen;
    spec.Test = test;
    spec.ModelCode = std::string(entry->Code);
    spec.ModelDefaults = true;
    try {
        WriteDemoDocument(session, folder / "drag.tavix", spec);
    } catch (const std::exception& error) {
        result.Problem = error.what();
        return result;
    }
    if (!session.CurrentModel) {
        result.Problem = "no current model";
        return result;
    }
    auto manager = std::make_unique<TChartSeriesManager>(session, &context);
    for (TBaseChart* chart : manager->Charts()) {
        chart->resize(800, 600);
        chart->setViewport(QRect(0, 0, 800, 600));
    }
    TDataManager& d = *session.DataManager();
    d.Coordinates.Clear();
    auto coordinate = std::make_unique<TCoordinate>(1, "chinese", &d);
    coordinate->SetLanguage("chinese");
    coordinate->SetUnitSystem("StandUnit");
    d.Coordinates.Add(std::move(coordinate));
    d.Coordinates.CurrentIndex = 0;
    TAnalysisDataManager& a = d.AnalysisData;
    a.ExtractCurrentPeriod();
    a.ComputeDeltas();
    const TCurrentState& s = session.CurrentState;
    if (!a.ComputePeriodData(s.CurrentPeriodId, s.CurrentPeriodType, 1, session.AnalysisParams)) {
        result.Problem = "the period has no data";
        return result;
    }
    manager->LoadSeries(d.Coordinates.GetItem(0), "drag", a.PeriodData, "2024-05-06");
    // The member at its dimensionless defaults (a fresh one's), its fit values
    // from them through the document's well record, its permeability and
    // initial pressure the record's.
    {
        TModel& model = *session.CurrentModel;
        const auto fresh = factory.CreateModel(std::string(entry->Code), {});
        for (int i = 0; i < model.DimensionlessParams.Count() && fresh &&
                        i < fresh->DimensionlessParams.Count();
             ++i) {
            model.DimensionlessParams[i].Value = fresh->DimensionlessParams[i].Value;
        }
        model.FromDimensionless(manager->CurveContext().Well);
        for (const auto& [code, value] : {std::pair{"17.3", spec.Reservoir.Permeability},
                                          std::pair{"17.20", spec.Reservoir.InitialPressure}}) {
            if (TParam* param = model.Params.FindByCode(code)) {
                param->Value = value;
            }
        }
        // A fit value the dimensionless list does not give (the permeabilities
        // the time factor reads) and left on its bound, where the window would
        // not draw: the record's permeability where that is inside its bounds,
        // else a hundredth of its range inside.
        for (auto& param : model.Params) {
            if (!(param->Value > param->MinValue && param->Value < param->MaxValue)) {
                const double k = spec.Reservoir.Permeability;
                param->Value = k > param->MinValue && k < param->MaxValue
                                   ? k
                                   : param->MinValue + 0.01 * (param->MaxValue - param->MinValue);
            }
            param->MatchValue = param->Value;
        }
        for (const auto& [code, v] : values) {
            TParam* param = model.Params.FindByCode(code);
            if (param == nullptr) {
                result.Problem = "no fit value " + code;
                return result;
            }
            param->Value = param->MatchValue = v;
        }
    }
    manager->LogLogChart()->xAxis->setRange(0.01, 100);
    {
        TSimulateAnalyseFrm w(*manager);
        std::string message;
        w.ShowMessage = [&message](const std::string& text) { message = text; };
        w.AskKeep = [](const std::string&) { return false; };
        if (w.Matching() == nullptr || w.Matching()->Params().empty()) {
            result.Problem = "no listed parameter";
            return result;
        }
        int item = -1;
        const auto& params = w.Matching()->Params();
        for (std::size_t i = 0; i < params.size(); ++i) {
            if (params[i].Symbol == symbol) {
                item = static_cast<int>(i);
            }
        }
        if (item < 0 && symbol == "S" && !params.empty()) {
            item = 0; // a member without a skin: its first listed parameter
        }
        if (item < 0) {
            result.Problem = "no listed parameter " + symbol + "; listed:";
            for (const auto& p : params) {
                result.Problem += " " + p.Symbol;
            }
            return result;
        }
        w.ChooseParam(item);
        const double shown = params[static_cast<std::size_t>(item)].Shown;
        const double width = std::max(0.5, 0.1 * std::abs(shown));
        w.MinEdt->setText(QString::number(shown - width));
        Q_EMIT w.MinEdt->editingFinished();
        w.MaxEdt->setText(QString::number(shown + width));
        Q_EMIT w.MaxEdt->editingFinished();
        w.SeriesCountEdt->setValue(2);
        w.btnBest->click();
        if (w.Matching()->Selected < 1) {
            result.Problem = "no best curve" + (message.empty() ? "" : ": " + message);
            return result;
        }
        // The drag: the spin button moved a step at a time, up and back.
        const double start = w.SpinBtn->value();
        const double step = width / 40.0;
        std::vector<double> processor, elapsed;
        for (int k = 1; k <= 40; ++k) {
            const double v = start + step * (k <= 20 ? k : 40 - k);
            const double c0 = ProcessorSeconds();
            const auto w0 = std::chrono::steady_clock::now();
            w.SpinBtn->setValue(v);
            QCoreApplication::processEvents();
            processor.push_back(ProcessorSeconds() - c0);
            elapsed.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count());
        }
        if (w.PressureCurve(w.Matching()->Selected)->dataCount() < 90) {
            result.Problem = "the dragged curve has fewer than 90 points";
            return result;
        }
        result.Processor = Median(processor);
        result.Elapsed = Median(elapsed);
        w.close();
    }
    manager.reset();
    session.Close();
    return result;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::string pattern = (std::filesystem::temp_directory_path() / "tavix-drag-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("bench_window_drag: mkdtemp");
        return 2;
    }
    const std::filesystem::path home = pattern.c_str();
    ::setenv("TAVIX_HOME", (home / "home").c_str(), 1);
    ResetFolders();
    QApplication app(argc, argv);
    TDemoTest test = TDemoTest::Buildup;
    std::vector<std::string> members;
    std::string symbol = "S";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--param") == 0 && i + 1 < argc) {
            symbol = argv[++i];
            continue;
        }
        if (std::strcmp(argv[i], "--test") == 0 && i + 1 < argc) {
            const std::string kind = argv[++i];
            if (kind != "drawdown" && kind != "buildup") {
                std::fprintf(stderr, "bench_window_drag: --test drawdown or buildup\n");
                return 2;
            }
            test = kind == "drawdown" ? TDemoTest::Drawdown : TDemoTest::Buildup;
            continue;
        }
        members.emplace_back(argv[i]);
    }
    if (members.empty()) {
        // The partially opened fracture at its defaults' geometry in the 10 m
        // layer of the document's well: half-length 5 m, open from 2.5 m below
        // the top over half the layer, its zone's radius 25 m.
        members = {"TModel1", "TModel2107", "TModel253", "TModelPO5,25.2=5,60.13=2.5,60.4=25",
                   "TModel41"};
    }
    // The numerical members' curves are the Python side's solves: the embedded
    // interpreter started once when a member needs it.
    std::unique_ptr<TEmbeddedPythonRunner> runner;
    std::unique_ptr<TdmModel> python;
    for (const std::string& member : members) {
        const TModelTableEntry* entry = FindModelTableClass(member.substr(0, member.find(',')));
        if (entry != nullptr && entry->Numerical && !python) {
            runner = std::make_unique<TEmbeddedPythonRunner>(DefaultPythonRunnerConfig());
            python = std::make_unique<TdmModel>(*runner);
            if (!python->PythonLoaded()) {
                std::fprintf(stderr, "bench_window_drag: the Python side does not start: %s\n",
                             python->LoadError().c_str());
                python.reset();
            }
        }
    }
    // "buildup", or "buildup k" for a drag of another parameter than the skin.
    const std::string label = std::string(test == TDemoTest::Drawdown ? "drawdown" : "buildup") +
                              (symbol == "S" ? "" : " " + symbol);
    const char* kind = label.c_str();
    int status = 0;
    int n = 0;
    for (const std::string& member : members) {
        const std::filesystem::path folder = home / ("member" + std::to_string(++n));
        std::filesystem::create_directories(folder);
        ResetChartConfigCache();
        const TDragResult r = Drag(member, test, symbol, folder, python.get());
        if (!r.Problem.empty()) {
            std::fprintf(stderr, "%s %s: no drag (%s)\n", member.c_str(), kind, r.Problem.c_str());
            status = 1;
            continue;
        }
        std::printf("%s %s: %.1f\n", member.c_str(), kind, 1.0 / r.Processor);
        std::fprintf(stderr, "%s %s: %.2f ms a redraw (processor), %.2f ms elapsed\n",
                     member.c_str(), kind, 1e3 * r.Processor, 1e3 * r.Elapsed);
        std::fflush(stdout);
    }
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return status;
}
