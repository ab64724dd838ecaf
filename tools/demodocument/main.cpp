// demo-document: writes a demonstration document in a given state.
//
//   demo-document OUT.tavix [--state new|imported|period|model]
//                 [--test buildup|drawdown|two-rate|gas-buildup|oil-water] [--language zh|en]
//                 [--fluid KIND] [--model CODE] [--neighbours] [--relative-permeability]
//                 [--matched-lines] [--second-gauge]
//                 [--skin S] [--multi-well] [--record FILE]
//
// --record FILE takes the test's record from a text file in place of the
// line-source one (a synthetic test of another solution, such as
// tools/oracles/closed_circle.py writes): lines "rate T Q P" (each boundary of
// the flow periods from the first, h, with the rate of the period that ends
// there, m3/d, and the pressure, MPa), "sample T P" (h, MPa), "period K TYPE" (the
// selected period and its test kind) and "reservoir NAME VALUE" (permeability,
// thickness, porosity, compressibility, viscosity, volume-factor, well-radius,
// skin, initial-pressure, area, shape-factor, producing-time); "#" starts a
// comment.
//
// "gas-buildup" and "oil-water" are gauge files of independent simulations,
// received through the data reception with their own fluid (--fluid is not
// used for them); see DemoDocument.h.
//
// KIND is one of the ten fluid kinds of the base data, by number (0 to 9) or
// name (oil, water, gas, oil-gas, oil-water, oil-gas-water, coal-bed-gas,
// gas-water, condensate, condensate-water); "chinese" and "english" name the
// languages too.
//
// Default: the selected buildup period ("period", "buildup"), Chinese texts. The
// file is written through the document layer as the program writes documents;
// see tools/demodocument/include/tavix/tools/DemoDocument.h for the states.
// Exit status 0 with the file written, 2 for bad arguments, 1 when the document
// layer fails (its message on stderr).

#include "tavix/core/Notifier.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/document/DataManager.h"
#include "tavix/lunder/EmbeddedPythonRunner.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/tools/DemoDocument.h"

#include <cmath>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Messages of the document layer go to stderr: nobody answers a box here.
class TStderrNotifier : public tavix::INotifier {
public:
    bool ShowMessageBox(std::string_view caption, std::string_view text,
                        tavix::TMessageKind) override {
        std::cerr << "demo-document: " << caption << ": " << text << "\n";
        return true;
    }
};

int Usage(const std::string& problem) {
    std::cerr << "demo-document: " << problem << "\n"
              << "usage: demo-document OUT.tavix [--state new|imported|period|model] "
                 "[--test buildup|drawdown|two-rate|pulse|interference|micro-injection|"
                 "gas-buildup|oil-water] [--language "
                 "zh|en|chinese|english] "
                 "[--fluid KIND] [--model CODE] [--neighbours] [--relative-permeability] "
                 "[--matched-lines] [--second-gauge] [--gauge-series] "
                 "[--skin S] [--well-kind N] [--test-well-type N] [--report-data] [--results] "
                 "[--wellbore vertical|deviated]\n"
                 "KIND: a fluid kind's number 0 to 9 or its name: oil, water, gas, oil-gas, "
                 "oil-water, oil-gas-water, coal-bed-gas, gas-water, condensate, "
                 "condensate-water\n"
                 "[--samples N]: gauge samples per flow period; [--pictures]: with the model "
                 "state, stored chart pictures; [--short-term-band]: the short-term analysis's "
                 "band from 0.5 h to 2 h; [--pressure-bands]: the pressure calculation's bands; "
                 "[--slug-pressures]: the slug test's p0 and pi; "
                 "[--special-states]: the pulse or interference test analysed; "
                 "[--micro-injection-inputs]: with --test micro-injection, the injection "
                 "inputs computed and the after-closure segments picked; "
                 "[--multi-well]: neighbours drawing 150 m3/d and the multi-well "
                 "analysis's ranges stored; [--pressure-surveys]: a gradient survey with "
                 "its lines, fluid-level shots and a gas well's wellhead record; [--record FILE]: "
                 "the record of another solution (see the head of main.cpp)\n";
    return 2;
}

// Reads a record file (see the head of this file) into spec; the problem, or
// empty when the file was read whole.
std::string ReadRecordFile(const std::string& file, tavix::TDemoDocumentSpec& spec) {
    std::ifstream in(file);
    if (!in)
        return "cannot read the record " + file;
    tavix::TDemoRecord r;
    r.RateTimes = {0};
    r.Rates = {0};
    r.RatePressures = {0};
    r.Times = {0};
    r.Pressures = {0};
    tavix::TDemoReservoir& w = spec.Reservoir;
    const std::map<std::string, double*> fields = {{"permeability", &w.Permeability},
                                                   {"thickness", &w.Thickness},
                                                   {"porosity", &w.Porosity},
                                                   {"compressibility", &w.Compressibility},
                                                   {"viscosity", &w.Viscosity},
                                                   {"volume-factor", &w.VolumeFactor},
                                                   {"well-radius", &w.WellRadius},
                                                   {"skin", &w.Skin},
                                                   {"initial-pressure", &w.InitialPressure},
                                                   {"area", &w.Area},
                                                   {"shape-factor", &w.ShapeFactor},
                                                   {"producing-time", &w.ProducingTime}};
    std::string line;
    int number = 0;
    constexpr int MostLines = 1000000;
    while (std::getline(in, line)) {
        if (++number > MostLines)
            return file + ": more than a million lines";
        const std::string where = file + ":" + std::to_string(number) + ": ";
        std::istringstream words(line.substr(0, line.find('#')));
        std::string kind;
        if (!(words >> kind))
            continue;
        double a = 0, b = 0, c = 0;
        std::string name;
        bool ok = false;
        if (kind == "rate") {
            ok = static_cast<bool>(words >> a >> b >> c);
            r.RateTimes.push_back(a), r.Rates.push_back(b), r.RatePressures.push_back(c);
        } else if (kind == "sample") {
            ok = static_cast<bool>(words >> a >> b);
            r.Times.push_back(a), r.Pressures.push_back(b);
        } else if (kind == "period") {
            ok = static_cast<bool>(words >> r.SelectedPeriod >> r.SelectedPeriodType);
        } else if (kind == "reservoir") {
            ok = static_cast<bool>(words >> name >> a) && fields.count(name);
            if (ok)
                *fields.at(name) = a;
        }
        if (!ok || !std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c))
            return where + "not a line of a record: " + line;
    }
    const int periods = static_cast<int>(r.RateTimes.size()) - 2;
    if (r.Times.size() < 3 || periods < 1 || r.SelectedPeriod < 1 || r.SelectedPeriod > periods)
        return file + ": the record needs two rate changes, samples and a period among them";
    spec.Record = r;
    return {};
}

} // namespace

// Long by design: a tool's main reading its options, one branch an option, each
// a line or two; the document itself is WriteDemoDocument's.
int main(int argc, char** argv) {
    using namespace tavix;
    TDemoDocumentSpec spec;
    std::string out;
    std::string language = "chinese";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--state" && hasValue) {
            auto state = DemoStateNamed(argv[++i]);
            if (!state) {
                return Usage(std::string("no state is named ") + argv[i]);
            }
            spec.State = *state;
        } else if (arg == "--pictures") {
            spec.ChartPictures = true;
        } else if (arg == "--samples" && hasValue) {
            char* end = nullptr;
            const long v = std::strtol(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0' || v < 2 || v > 100000) {
                return Usage(std::string("--samples takes a number from 2 to 100000, not ") +
                             argv[i]);
            }
            spec.Samples = static_cast<int>(v);
        } else if (arg == "--test" && hasValue) {
            auto test = DemoTestNamed(argv[++i]);
            if (!test) {
                return Usage(std::string("no test is named ") + argv[i]);
            }
            spec.Test = *test;
        } else if (arg == "--short-term-band") {
            spec.ShortTermBand = true;
        } else if (arg == "--pressure-bands") {
            spec.PressureBands = true;
        } else if (arg == "--multi-well") {
            spec.Reservoir.NeighbourRate = 150;
            spec.MultiWellRanges = true;
        } else if (arg == "--slug-pressures") {
            spec.SlugPressures = true;
        } else if (arg == "--micro-injection-inputs") {
            spec.MicroInjectionInputs = true;
        } else if (arg == "--second-gauge") {
            spec.SecondGauge = true;
        } else if (arg == "--gauge-series") {
            spec.GaugeSeries = true;
        } else if (arg == "--pressure-surveys") {
            spec.PressureSurveys = true;
        } else if (arg == "--matched-lines") {
            spec.MatchedLines = true;
        } else if (arg == "--model-defaults") {
            spec.ModelDefaults = true;
        } else if (arg == "--skin" && hasValue) {
            char* end = nullptr;
            spec.Reservoir.Skin = std::strtod(argv[++i], &end);
            if (end == argv[i] || *end != '\0' || !std::isfinite(spec.Reservoir.Skin)) {
                return Usage(std::string("no skin is ") + argv[i]);
            }
        } else if (arg == "--wellbore" && hasValue) {
            const std::string kind = argv[++i];
            if (kind != "vertical" && kind != "deviated") {
                return Usage("no wellbore is named " + kind);
            }
            spec.Wellbore = kind == "vertical" ? TDemoWellbore::Vertical : TDemoWellbore::Deviated;
        } else if (arg == "--neighbours") {
            spec.NeighbourWells = true;
        } else if (arg == "--relative-permeability") {
            spec.RelativePermeability = true;
        } else if (arg == "--report-data") {
            spec.ReportData = true;
        } else if (arg == "--results") {
            spec.StoredResults = true;
        } else if (arg == "--special-states") {
            spec.SpecialTestStates = true;
        } else if ((arg == "--well-kind" || arg == "--test-well-type") && hasValue) {
            char* end = nullptr;
            const long v = std::strtol(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0' || v < 0 || v > 99) {
                return Usage(arg + " takes a number from 0 to 99, not " + argv[i]);
            }
            (arg == "--well-kind" ? spec.WellKind : spec.TestWellType) = static_cast<int>(v);
        } else if (arg == "--fluid" && hasValue) {
            auto fluid = DemoFluidNamed(argv[++i]);
            if (!fluid) {
                return Usage(std::string("no fluid is named ") + argv[i]);
            }
            spec.Fluid = *fluid;
        } else if (arg == "--language" && hasValue) {
            language = argv[++i];
            if (language == "zh") {
                language = "chinese";
            } else if (language == "en") {
                language = "english";
            }
            if (language != "chinese" && language != "english") {
                return Usage("no language is named " + language);
            }
        } else if (arg == "--record" && hasValue) {
            const std::string problem = ReadRecordFile(argv[++i], spec);
            if (!problem.empty())
                return Usage(problem);
        } else if (arg == "--model" && hasValue) {
            spec.ModelCode = argv[++i]; // the model state's model; refused when no model has it
        } else if (arg.rfind("--", 0) == 0 || !out.empty()) {
            return Usage("unexpected argument " + arg);
        } else {
            out = arg;
        }
    }
    if (out.empty()) {
        return Usage("no output file");
    }
    TStderrNotifier notifier;
    TScopedNotifier scoped(&notifier);
    try {
        TModelFactory factory;
        TDocumentSession session;
        session.CurrentState.CurrentLanguageName = language;
        session.CurrentState.CurrentUnitName = "StandUnit";
        session.ModelFactory = [&factory](const std::string& code, const TModelCreation& m) {
            return factory.CreateModel(code, m);
        };
        // The gauge-file tests enter their fluids through the property module,
        // as the program does.
        std::unique_ptr<TEmbeddedPythonRunner> runner;
        std::unique_ptr<TdmModel> python;
        if (DemoGaugeFiles(spec.Test).first != "" && spec.State != TDemoState::New) {
            runner = std::make_unique<TEmbeddedPythonRunner>(DefaultPythonRunnerConfig());
            python = std::make_unique<TdmModel>(*runner);
            if (!python->PythonLoaded()) {
                std::cerr << "demo-document: the property module did not load: "
                          << python->LoadError() << "\n";
                return 1;
            }
            spec.Python = python.get();
        }
        WriteDemoDocument(session, out, spec);
    } catch (const std::exception& e) {
        std::cerr << "demo-document: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
