// model-curve: prints a model's dimensionless type curve as CSV.
//
//   model-curve MODEL [PARAMCODE=VALUE ...] [--tD T1,T2,...] [--exact]
//               [--context FILE] [--base CODE=VALUE ...] [BlockShape=1|2]
//
// MODEL is a model code or a class name; the model comes from the factory, made
// without a document (and without the Python side, but for the numerical models,
// whose curves the Python side's solvers give through the embedded interpreter,
// from the program data's Python modules), with the document snapshot of FILE (the
// JSON form of ModelContext.h) and the base values given by code, or an empty
// one; BlockShape=1 (spheres) or BlockShape=2 (slabs) is the snapshot's
// block-shape setting, standing over the file's. The snapshot is checked whole
// before the model is made: a malformed entry is refused with the message that
// names its table, row and field. PARAMCODE is a code of its dimensionless
// list ("9.1" CD, "17.2" S, the boundary's codes), "CODE#2" the second entry
// of a code the list holds twice; parameters not given keep the model's
// defaults; a code only its fit list holds sets that fit value (the
// permeability "17.3", whose time factor puts the high-velocity model's test
// data times on tD). Without --tD the times are the model's own type-curve grid.
// The times are tD: for the threshold-gradient models, whose
// DimensionlessPressure takes tD/CD, the tool divides by CD before it asks.
// Output: "tD,pD,dpD", dpD = tD dpD/dtD (central difference in ln tD), each from
// the model's DimensionlessPressure; ten significant digits, or with --exact
// seventeen, which read back as the same doubles.
//
// Exit status: 0 with the curve; 2 for bad input (a message on stderr); 1 when
// the model gives no value at one of the times (its parameters outside its
// domain, a series at its term bound, a member whose curve only the Python side
// computes): the model's status on stderr and no curve.

#include "tavix/core/PythonRequests.h"
#include "tavix/families/common/MemberModel.h"
#include "tavix/lunder/EmbeddedPythonRunner.h"
#include "tavix/tools/ToolSupport.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tavix::tools::ParseNumber;

int Fail(const std::string& message) {
    std::cerr << "model-curve: " << message << "\n";
    return 2;
}

// Bad input found by a step: main prints it and ends with status 2.
struct EBadInput {
    std::string Message;
};

[[noreturn]] void Refuse(std::string message) {
    throw EBadInput{std::move(message)};
}

// The command line after MODEL, the snapshot's options taken out.
struct TCommandLine {
    std::string ContextFile;
    std::optional<std::string> BlockShape;
    std::vector<std::string> Bases, Rest;
};

TCommandLine ReadCommandLine(int argc, char** argv) {
    TCommandLine c;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (constexpr std::string_view key = "BlockShape="; arg.starts_with(key)) {
            c.BlockShape = arg.substr(key.size());
            continue;
        }
        if (arg != "--context" && arg != "--base") {
            c.Rest.push_back(arg);
            continue;
        }
        if (i + 1 >= argc) {
            Refuse(arg + (arg == "--context" ? " needs a file" : " needs CODE=VALUE"));
        }
        (arg == "--context" ? c.ContextFile : c.Bases.emplace_back()) = argv[++i];
    }
    return c;
}

// The snapshot: the file's, the base values given by code over it, and the
// block-shape setting. A malformed entry raises EModelContextError.
tavix::TModelContext ReadSnapshot(const TCommandLine& c) {
    tavix::TModelContext context;
    if (!c.ContextFile.empty()) {
        std::ifstream file(c.ContextFile, std::ios::binary);
        if (!file) {
            Refuse("context file " + c.ContextFile + " cannot be read");
        }
        std::ostringstream text;
        text << file.rdbuf();
        context = tavix::ModelContextFromJson(text.str());
    }
    for (const std::string& base : c.Bases) {
        const std::size_t eq = base.find('=');
        const auto number =
            eq == std::string::npos ? std::nullopt : ParseNumber(base.substr(eq + 1));
        if (!number) {
            Refuse("--base \"" + base + "\" is not CODE=VALUE with a number");
        }
        context.SetBaseValue(base.substr(0, eq), *number);
    }
    if (c.BlockShape) {
        context.BlockShapeSetting = *c.BlockShape;
    }
    return context;
}

// The times of a --tD list: positive numbers separated by commas.
void ReadTimes(const std::string& list, std::vector<double>& times) {
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t comma = list.find(',', start);
        const std::string item =
            list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const auto t = ParseNumber(item);
        if (!t || *t <= 0.0) {
            Refuse("time \"" + item + "\" is not a positive number");
        }
        times.push_back(*t);
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
}

// PARAMCODE=VALUE: the dimensionless entry of the code, else its fit value.
void SetParameter(tavix::TModel& model, const std::string& arg) {
    const std::size_t eq = arg.find('=');
    if (eq == std::string::npos) {
        Refuse("argument \"" + arg + "\" is not PARAMCODE=VALUE");
    }
    const std::string code = arg.substr(0, eq);
    const int index =
        tavix::families::TMemberModel::IndexOfAddress(model.DimensionlessParams, code);
    tavix::TParam* param = index >= 0 ? &model.DimensionlessParams[index] : nullptr;
    if (param == nullptr) {
        // A fit value (the permeability the time factor of a model computed on
        // the test data's times reads).
        const int fit = tavix::families::TMemberModel::IndexOfAddress(model.Params, code);
        param = fit >= 0 ? &model.Params[fit] : nullptr;
    }
    if (param == nullptr) {
        std::string known;
        for (const auto& p : model.DimensionlessParams) {
            known += (known.empty() ? "" : ", ") + p->Code;
        }
        Refuse("model " + model.ModelCode + " has no dimensionless parameter \"" + code +
               "\" (it has " + known + ")");
    }
    const auto value = ParseNumber(arg.substr(eq + 1));
    if (!value) {
        Refuse("value of " + code + " \"" + arg.substr(eq + 1) + "\" is not a number");
    }
    param->Value = *value;
}

// The curve's times (--tD, else the model's own grid) and digits, the
// parameters set on the model as they come.
struct TCurveRequest {
    std::vector<double> Times;
    bool Exact = false;
};

TCurveRequest ApplyArguments(tavix::TModel& model, const std::vector<std::string>& rest) {
    TCurveRequest r;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const std::string& arg = rest[i];
        if (arg == "--exact") {
            r.Exact = true;
        } else if (arg == "--tD") {
            if (i + 1 >= rest.size()) {
                Refuse("--tD needs a comma-separated list of times");
            }
            ReadTimes(rest[++i], r.Times);
        } else {
            SetParameter(model, arg);
        }
    }
    if (r.Times.empty()) {
        for (int i = 1; i <= model.TimeGridCount; ++i) {
            r.Times.push_back(model.TimeGrid[static_cast<std::size_t>(i)]);
        }
    }
    return r;
}

// The curve computed whole, then printed; 1 (and no curve) when the model
// gives no value at one of the times.
int PrintCurve(tavix::TModel& model, const TCurveRequest& request) {
    const double h = 0.05;
    // The threshold-gradient models take tD/CD.
    const double scale = model.UsesStorageScaledTime() && !model.DimensionlessParams.Empty()
                             ? 1.0 / model.DimensionlessParams[0].Value
                             : 1.0;
    std::vector<std::array<double, 3>> rows;
    for (double t : request.Times) {
        double values[3] = {};
        for (int k = 0; k < 3; ++k) {
            const double tD = k == 0 ? t : t * std::exp(k == 1 ? h : -h);
            values[k] = model.DimensionlessPressure(scale == 1.0 ? tD : tD * scale);
            if (std::isnan(values[k])) {
                std::cerr << "model-curve: model " << model.ModelCode
                          << " gives no value: " << model.Status << "\n";
                return 1;
            }
        }
        rows.push_back({t, values[0], (values[1] - values[2]) / (2.0 * h)});
    }
    std::printf("tD,pD,dpD\n");
    for (const auto& [t, p, dp] : rows) {
        if (request.Exact) {
            std::printf("%.17g,%.17g,%.17g\n", t, p, dp);
        } else {
            std::printf("%.10g,%.10g,%.10g\n", t, p, dp);
        }
    }
    return 0;
}

} // namespace

// The command line and the snapshot read and checked whole, the model made with
// them (again with the embedded interpreter's bridge for a numerical model), the
// arguments applied, and the curve printed.
int main(int argc, char** argv) {
    if (argc < 2) {
        return Fail("usage: model-curve MODEL [PARAMCODE=VALUE ...] [--tD T1,T2,...] [--exact] "
                    "[--context FILE] [--base CODE=VALUE ...] [BlockShape=1|2]");
    }
    tavix::tools::TQuietNotifier quiet;
    const tavix::TScopedNotifier scope(&quiet);
    try {
        // The snapshot first: the model is made with it. The base values given by
        // code stand over the file's.
        const TCommandLine line = ReadCommandLine(argc, argv);
        tavix::TModelContext context;
        try {
            context = ReadSnapshot(line);
        } catch (const tavix::EModelContextError& error) {
            return Fail(std::string("context: ") + error.what());
        }
        try {
            tavix::ReadModelContext(context, tavix::EntriesHeldBy(context));
        } catch (const tavix::EModelContextError& error) {
            return Fail(std::string("context: ") + error.what());
        }
        tavix::tools::TNamedModel named;
        // A numerical model's curve comes from the Python side's solvers: the model
        // is made again with the embedded interpreter's bridge.
        std::unique_ptr<tavix::TEmbeddedPythonRunner> runner;
        std::unique_ptr<tavix::TdmModel> bridge;
        try {
            named = tavix::tools::CreateNamedModel(argv[1], {.Context = context});
            if (named.Model && named.Model->NumericalModel) {
                runner = std::make_unique<tavix::TEmbeddedPythonRunner>(
                    tavix::DefaultPythonRunnerConfig());
                bridge = std::make_unique<tavix::TdmModel>(*runner);
                if (!bridge->PythonLoaded()) {
                    std::cerr << "model-curve: the Python side does not start: "
                              << bridge->LoadError() << "\n";
                    return 1;
                }
                named = tavix::tools::CreateNamedModel(
                    argv[1], {.Python = bridge.get(), .Context = context});
            }
        } catch (const tavix::EModelContextError& error) {
            return Fail(std::string("context: ") + error.what());
        }
        if (!named.Model) {
            return Fail(named.Error);
        }
        std::unique_ptr<tavix::TModel> model = std::move(named.Model);
        const TCurveRequest request = ApplyArguments(*model, line.Rest);
        return PrintCurve(*model, request);
    } catch (const EBadInput& bad) {
        return Fail(bad.Message);
    }
}
