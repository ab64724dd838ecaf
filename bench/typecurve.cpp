// A 100-point type curve of the homogeneous root model and of the closed
// rectangle, each through the model's own DimensionlessPressure at the points of
// its type-curve time grid (0.001 to 1e7). bench/run-typecurve measures a NumPy
// and SciPy reference of the same curves beside it. With --print-curves the
// program prints the two curves (tD, pD) and the Stehfest terms each inverts
// with instead, so that the runner can check that both sides compute the same
// numbers with the same terms.
//
// The family members' budgets: --member MEMBER[,CODE=VALUE...] (repeated) adds
// the benchmark "Member/<MEMBER...>" of that member's 100-point curve on its own
// type-curve grid, beside the root's; MEMBER is a model code or a class name,
// CODE=VALUE sets an entry of its dimensionless list ("CODE#2" the second of a
// repeated code), or a base value of its context ("41.8=10", ten fractures).
// --print-member MEMBER[,...] prints the member's model code, its dimensionless
// values (and the fracture count and spacings it reads) and its curve, for the
// runner's check against the member's high-precision inversion. A member that
// cannot be made, or a value that is not one of its entries, ends the program
// with a message and status 2.
// --context FILE makes every member with that document snapshot (the JSON form
// of tavix/model/ModelContext.h: layer table, offset wells, fracture lists ...),
// for the members that read one; a malformed one ends the program likewise.
// Without it the members that read fracture or branch data take the default
// document's: one fracture spacing of 100 m, branch middles 100 m from the
// junction (the fracture count is each member's "41.8=N").
// --all [--rounds N] [--sets FILE] [--table FILE] (bench/run-typecurve --all)
// times every built class's curve at its defaults and each member spec of the
// sets file, each drawn afresh, against 50 ms (200 ms a numerical member's,
// whose buildup is timed besides), printing "<member>: R" (R = budget / time),
// the slowest twenty, the numerical members' figures and the list under 1.0,
// and writing every member's figures to the table file (RunAll below).

#include "tavix/core/PythonRequests.h"
#include "tavix/families/Model42/Models.h"
#include "tavix/families/common/MemberModel.h"
#include "tavix/families/common/MemberSpec.h"
#include "tavix/families/model1/Models.h"
#include "tavix/lunder/EmbeddedPythonRunner.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/model/ModelTable.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace tavix;

std::unique_ptr<TModel> Root() {
    auto model = NewModel<TModel1>();
    model->DimensionlessParams[0].Value = 100.0; // CD
    model->DimensionlessParams[1].Value = 2.0;   // S
    return model;
}

// The closed rectangle; without storage (CD 0) in the default curves, whose
// reference adds the images in real time, which equals the images inside
// storage only where there is none.
std::unique_ptr<TModel> Rectangle(double cd = 0.0) {
    auto model = NewModel<TModel191>();
    model->DimensionlessParams[0].Value = cd;
    model->DimensionlessParams[1].Value = 2.0;
    const double distances[] = {100.0, 300.0, 200.0, 150.0};
    for (int i = 0; i < 4; ++i) {
        model->DimensionlessParams[2 + i].Value = distances[i];
    }
    return model;
}

// One 100-point curve on the model's type-curve grid, as a curve is drawn
// afresh: a numerical member asks its solver again, a member anchors its late
// line again and makes its table of Laplace values again. The sum of the values (NaN when one has
// none).
double OneCurve(TModel& model) {
    if (auto* numerical = dynamic_cast<TNumericalMember*>(&model); numerical != nullptr) {
        numerical->ForgetTables();
    }
    if (auto* member = dynamic_cast<families::TMemberModel*>(&model); member != nullptr) {
        member->ForgetLateLine();
        member->ForgetLaplaceTable();
    }
    double sum = 0.0;
    for (int i = 1; i <= model.TimeGridCount; ++i) {
        sum += model.DimensionlessPressure(model.TimeGrid[static_cast<std::size_t>(i)]);
    }
    return sum;
}

void Curve(benchmark::State& state, TModel& model) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(OneCurve(model));
    }
}

void TypeCurveRoot(benchmark::State& state) {
    auto model = Root();
    Curve(state, *model);
}
BENCHMARK(TypeCurveRoot);

void TypeCurveRectangle(benchmark::State& state) {
    auto model = Rectangle();
    Curve(state, *model);
}
BENCHMARK(TypeCurveRectangle);

// The snapshot of --context, checked whole when read; the default document's
// fracture and branch data without it.
TModelContext DefaultContext() {
    TModelContext context;
    context.FractureSpacings = {100.0};
    context.SetBaseValue("51.9", 100.0);
    context.SetBaseValue("52.0", 100.0);
    return context;
}
TModelContext gContext = DefaultContext();

// The numerical models' bridge: the embedded interpreter with the repository's
// modules (its stop marker and log in a private temporary folder), started when a
// numerical member is first made.
TdmModel* PythonBridge() {
    struct TBridge {
        std::filesystem::path Folder;
        std::unique_ptr<TEmbeddedPythonRunner> Runner;
        std::unique_ptr<TdmModel> Model;
        TBridge() {
            std::string pattern = (std::filesystem::temp_directory_path() / "tavix-bench-XXXXXX");
            Folder = ::mkdtemp(pattern.data());
            TPythonRunnerConfig config;
            config.ModuleRoots = {std::filesystem::path(TAVIX_SOURCE_DIR) / "Python" / "SolLibs"};
            config.StopFileName = Folder / "stop.txt";
            config.LogFileName = Folder / "log.txt";
            Runner = std::make_unique<TEmbeddedPythonRunner>(config);
            Model = std::make_unique<TdmModel>(*Runner, config.LogFileName);
            if (!Model->PythonLoaded()) {
                throw std::invalid_argument("the Python side does not start: " +
                                            Model->LoadError());
            }
        }
        ~TBridge() {
            Model.reset();
            std::error_code ec;
            std::filesystem::remove_all(Folder, ec);
        }
    };
    static TBridge bridge;
    return bridge.Model.get();
}

void ReadContext(const std::string& fileName) {
    std::ifstream file(fileName, std::ios::binary);
    if (!file) {
        throw std::invalid_argument("context file " + fileName + " cannot be read");
    }
    std::ostringstream text;
    text << file.rdbuf();
    gContext = ModelContextFromJson(text.str());
    ReadModelContext(gContext, EntriesHeldBy(gContext));
}

// The CODE=VALUE items of a member spec (MEMBER,CODE=VALUE,...).
std::vector<std::pair<std::string, double>> SpecItems(const std::string& spec) {
    std::vector<std::pair<std::string, double>> items;
    const std::size_t comma = spec.find(',');
    std::size_t start = comma;
    while (start != std::string::npos) {
        const std::size_t next = spec.find(',', start + 1);
        const std::string item = spec.substr(start + 1, next - start - 1);
        start = next;
        const std::size_t eq = item.find('=');
        char* end = nullptr;
        const double value =
            eq == std::string::npos ? 0.0 : std::strtod(item.c_str() + eq + 1, &end);
        if (eq == std::string::npos || end == item.c_str() + eq + 1 || *end != '\0') {
            throw std::invalid_argument("\"" + item + "\" is not CODE=VALUE");
        }
        items.emplace_back(item.substr(0, eq), value);
    }
    return items;
}

// The values the member's text (MEMBER,CODE=VALUE,...) gives its dimensionless entries.
void SetDimensionless(TModel& model, const std::vector<std::pair<std::string, double>>& items) {
    for (const auto& [code, value] : items) {
        const int index = families::TMemberModel::IndexOfAddress(model.DimensionlessParams, code);
        if (index >= 0) {
            model.DimensionlessParams[index].Value = value;
        }
    }
}

// A member from "MEMBER[,CODE=VALUE...]": std::invalid_argument when it cannot be.
// "rectangle-laplace" is the closed rectangle with storage (CD 100, S 2) through
// its Laplace-space lattice and late-time forms, on a grid from tD 0.1 to 1e9.
// A CODE that is no entry of the member's dimensionless list but a base
// parameter ("41.8", the fracture count) sets that base value of the member's
// context (--context's, or an empty one).
std::unique_ptr<TModel> Member(const std::string& spec) {
    const std::string name = spec.substr(0, spec.find(','));
    const std::vector<std::pair<std::string, double>> items = SpecItems(spec);
    const TModelTableEntry* byClass = FindModelTableClass(name);
    const auto make = [&](const TModelContext& context) -> std::unique_ptr<TModel> {
        if (name == "rectangle-laplace") {
            auto model = Rectangle(100.0);
            model->BuildTimeGrid(0.1);
            return model;
        }
        const std::string code = byClass != nullptr ? std::string(byClass->Code) : name;
        const TModelTableEntry* entry = FindModelTableEntry(code);
        TdmModel* python = entry != nullptr && entry->Numerical ? PythonBridge() : nullptr;
        return TModelFactory().CreateModel(code, {.Python = python, .Context = context});
    };
    std::unique_ptr<TModel> model = make(gContext);
    if (model == nullptr) {
        throw std::invalid_argument("unknown member \"" + name + "\"");
    }
    TModelContext context = gContext;
    bool based = false;
    for (const auto& [code, value] : items) {
        if (families::TMemberModel::IndexOfAddress(model->DimensionlessParams, code) >= 0) {
            continue;
        }
        try {
            context.SetBaseValue(code, value);
            based = true;
        } catch (const std::out_of_range&) {
            throw std::invalid_argument(name + " has no dimensionless entry \"" + code + "\"");
        }
    }
    if (based) {
        model = make(context);
    }
    SetDimensionless(*model, items);
    return model;
}

void MemberCurve(benchmark::State& state, const std::string& spec) {
    auto model = Member(spec);
    Curve(state, *model);
}

// "terms,<name>,N" (the Stehfest terms the model inverts with), then the
// curve's "<name>,tD,pD" rows.
void Print(const char* name, TModel& model) {
    std::printf("terms,%s,%d\n", name, model.StehfestTermCount());
    for (int i = 1; i <= model.TimeGridCount; ++i) {
        const double t = model.TimeGrid[static_cast<std::size_t>(i)];
        std::printf("%s,%.17g,%.17g\n", name, t, model.DimensionlessPressure(t));
    }
}

} // namespace

// The member's code, its dimensionless values ("code value" lines) and curve.
void PrintMember(const std::string& spec) {
    auto model = Member(spec);
    std::printf("code,%s\n", model->ModelCode.c_str());
    // A code the list holds more than once by its address, "CODE#2" the second.
    std::map<std::string, int> seen;
    for (const auto& param : model->DimensionlessParams) {
        const std::string address = families::AddressOf(param->Code, ++seen[param->Code]);
        std::printf("value,%s,%.17g\n", address.c_str(), param->Value);
    }
    // The fracture data of a member that reads them, for its transcription.
    const auto* member = dynamic_cast<const families::TMemberModel*>(model.get());
    if (member != nullptr && member->Spec().Context.Reads(ceFractureCount)) {
        std::printf("value,41.8,%.17g\n", model->Context.BaseValueOf("41.8"));
    }
    if (member != nullptr && member->Spec().Context.Reads(ceFractureSpacings)) {
        for (std::size_t k = 0; k < model->Context.FractureSpacings.size(); ++k) {
            std::printf("value,FractureSpacings#%zu,%.17g\n", k + 1,
                        model->Context.FractureSpacings[k]);
        }
    }
    if (member != nullptr && member->Spec().Context.Reads(ceBranchLengths)) {
        for (const char* code : {"51.9", "52.0"}) {
            std::printf("value,%s,%.17g\n", code, model->Context.BaseValueOf(code));
        }
    }
    Print("curve", *model);
}

// ---- --all: every built member against the time a drag has -------------------------------

namespace {

// The calling thread's processor time (s): the work done, which waiting for a
// processor on a loaded machine does not lengthen.
double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

// What a visit draws: the 100-point curve, or (a numerical member's second
// figure) the frame of a buildup after one rate, which asks its solver for the
// unit curve and for the history.
enum class TFrame { Curve, Buildup };

// The buildup's history in tD: a drawdown to tD 1e4, then shut in.
constexpr double BuildupStartD = 1e4;

// The frame of a buildup: the shut-in's 100 points on the member's grid, each
// its response to the two rates (the well record's rate, then none).
double BuildupFrame(TModel& model, const TWellDataRecord& well) {
    if (auto* numerical = dynamic_cast<TNumericalMember*>(&model); numerical != nullptr) {
        numerical->ForgetTables();
    }
    const double tf = model.TimeFactor(well);
    TTestDataRecord history;
    history.Count = 2;
    history.Time = {0.0, BuildupStartD / tf, 1e30};
    history.Value = {0.0, well.q(), 0.0};
    double sum = 0.0;
    for (int i = 1; i <= model.TimeGridCount; ++i) {
        const double x = BuildupStartD + model.TimeGrid[static_cast<std::size_t>(i)];
        sum += model.PressureResponse(1, 2, x, 4, history, history, well);
    }
    return sum;
}

struct TTimedMember {
    std::string Spec;
    double Budget = 0; // s
    bool Numerical = false;
    TFrame Frame = TFrame::Curve;
    std::unique_ptr<TModel> Model;
    std::vector<double> Each; // s a curve, one per round
    int Gaps = 0;             // points of the curve the member gives no value at
};

// The points of the member's 100-point curve without a finite value (drawn
// afresh), the first point's value, and what the member says of the first gap.
struct TGaps {
    int Missing = 0;
    bool FirstFinite = false;
    std::string Why;
};
TGaps MissingPoints(TModel& model) {
    OneCurve(model);
    TGaps gaps;
    for (int i = 1; i <= model.TimeGridCount; ++i) {
        const bool finite =
            std::isfinite(model.DimensionlessPressure(model.TimeGrid[static_cast<std::size_t>(i)]));
        gaps.FirstFinite = i == 1 ? finite : gaps.FirstFinite;
        if (!finite && gaps.Missing++ == 0) {
            gaps.Why = model.Status;
        }
    }
    return gaps;
}

// One frame as a drag of any value draws it, in a thread of its own: no memo
// an earlier curve left in a thread's tables of kernel values (the partially
// opened fractures' values by their inputs, a lattice's images, the gravity
// override's geometry) is read back, as none is when a value changes. The
// thread's processor time (s); a numerical member's solver, which the embedded
// interpreter runs on the asking thread, counts in it.
double FreshFrameSeconds(TTimedMember& m) {
    double seconds = 0.0;
    std::thread worker([&m, &seconds] {
        const double start = ThreadSeconds();
        if (m.Frame == TFrame::Buildup) {
            benchmark::DoNotOptimize(BuildupFrame(*m.Model, *gContext.CurrentWellData));
        } else {
            benchmark::DoNotOptimize(OneCurve(*m.Model));
        }
        seconds = ThreadSeconds() - start;
    });
    worker.join();
    return seconds;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// The member specs of a sets file: one a line, "#" to the end of a line a comment.
std::vector<std::string> ReadSets(const std::string& fileName) {
    std::ifstream file(fileName);
    if (!file) {
        throw std::invalid_argument("sets file " + fileName + " cannot be read");
    }
    std::vector<std::string> specs;
    std::string line;
    while (std::getline(file, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string spec;
        if (words >> spec) {
            specs.push_back(spec);
        }
    }
    return specs;
}

std::string Name(const TTimedMember& m) {
    return m.Frame == TFrame::Buildup ? m.Spec + " buildup" : m.Spec;
}

// Prints "<spec>: R" for every timed member, R = its budget / its curve's time
// (stderr: the time), and the members under 1.0.
void PrintRatios(const std::vector<const TTimedMember*>& members, const char* what) {
    std::vector<std::string> under;
    for (const TTimedMember* each : members) {
        const TTimedMember& m = *each;
        const double t = Median(m.Each);
        const double r = m.Budget / t;
        std::printf("%s: %.2f\n", Name(m).c_str(), r);
        std::fprintf(stderr, "%s: %.3f ms a curve\n", Name(m).c_str(), 1e3 * t);
        if (r < 1.0) {
            char text[64];
            std::snprintf(text, sizeof text, " (%.2f)", r);
            under.push_back(Name(m) + text);
        }
    }
    std::string list;
    for (const std::string& u : under) {
        list += (list.empty() ? "" : ", ") + u;
    }
    std::printf("under 1.0%s: %s\n", what, list.empty() ? "none" : list.c_str());
}

// The slowest members of a list with their times and budgets.
void PrintSlowest(std::vector<const TTimedMember*> members, std::size_t count, const char* what) {
    std::sort(members.begin(), members.end(), [](const TTimedMember* a, const TTimedMember* b) {
        return Median(a->Each) > Median(b->Each);
    });
    members.resize(std::min(count, members.size()));
    std::printf("slowest %zu%s (ms a curve, budget):\n", members.size(), what);
    for (const TTimedMember* m : members) {
        std::printf("  %-40s %9.3f ms (%g ms)\n", Name(*m).c_str(), 1e3 * Median(m->Each),
                    1e3 * m->Budget);
    }
}

// The table of every timed member: spec, kind, frame, budget and median (ms), R.
void WriteTable(const std::string& fileName, const std::vector<TTimedMember>& members) {
    std::ofstream out(fileName);
    if (!out) {
        throw std::invalid_argument("table file " + fileName + " cannot be written");
    }
    out << "member\tkind\tframe\tbudget_ms\tms\tR\n";
    for (const TTimedMember& m : members) {
        const double t = Median(m.Each);
        char line[512];
        std::snprintf(line, sizeof line, "%s\t%s\t%s\t%g\t%.4f\t%.3f\n", m.Spec.c_str(),
                      m.Numerical ? "numerical" : "analytical",
                      m.Frame == TFrame::Buildup ? "buildup" : "curve", 1e3 * m.Budget, 1e3 * t,
                      m.Budget / t);
        out << line;
    }
}

} // namespace

// Every built class of the model table at its defaults, and each member spec of
// the sets file (the slowest parameters the families' tests use): an analytical
// member's 100-point curve on a budget of 50 ms (a redraw at 20 frames a
// second), a numerical member's (whose solver runs on the Python side in time)
// on 200 ms (5 frames a second), with its buildup's frame besides. A class that
// makes no model or gives no value at a point of its grid (it needs document
// data the default snapshot lacks) is named on stderr and not timed. Each frame
// is drawn afresh in a thread of its own (FreshFrameSeconds) and timed in that
// thread's processor time, rounds times each, every round visiting the members
// in another random order (so that a change of the machine's load falls on all
// alike), a visit drawing as many frames as take about 3 ms; the median of the
// rounds counts. Prints the ratios, the slowest twenty classes, the numerical
// members' figures at their solver's resolution, and what lies under its
// budget; --table FILE writes every member's figures as a table; --class NAME
// times that class alone, at its defaults and at its lines of the sets file.
int RunAll(int rounds, const std::string& setsFile, const std::string& tableFile,
           const std::string& only) {
    std::vector<TTimedMember> members;
    std::set<std::string_view> seen;
    int skipped = 0;
    const auto add = [&](const std::string& spec, TFrame frame) {
        TTimedMember m{spec, 0.050, false, frame, nullptr, {}, 0};
        try {
            m.Model = Member(spec);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s: no model (%s)\n", spec.c_str(), error.what());
            ++skipped;
            return false;
        }
        m.Numerical = dynamic_cast<TNumericalMember*>(m.Model.get()) != nullptr;
        m.Budget = m.Numerical ? 0.200 : 0.050;
        // A member whose tD reads the permeability (the test data's times, the
        // neighbours' start hours) draws from its fit list through the snapshot's
        // well record, a fit value left at 0 taken as 1 (internal units) where
        // its range holds 1 or no range is set; a set's own dimensionless values
        // stand over those the fit list gives.
        // A member whose curve stops where its physics does (the stress-sensitive
        // well whose rate can no longer be held, its solver giving no pressure
        // from there on, its status saying so) is timed on the points it has:
        // a drag draws the same curve and its gap.
        if (const TGaps gaps = MissingPoints(*m.Model);
            gaps.Missing > 0 && gaps.FirstFinite && !gaps.Why.empty()) {
            std::fprintf(stderr, "%s: %d of %d points without a value (%s)\n", spec.c_str(),
                         gaps.Missing, m.Model->TimeGridCount, gaps.Why.c_str());
            m.Gaps = gaps.Missing;
        }
        if (m.Gaps == 0 && !std::isfinite(OneCurve(*m.Model)) && gContext.CurrentWellData) {
            for (auto& param : m.Model->Params) {
                const bool ranged = param->MaxValue > param->MinValue;
                if (param->Value == 0.0 &&
                    (!ranged || (param->MinValue < 1.0 && param->MaxValue > 1.0))) {
                    param->Value = 1.0;
                }
            }
            m.Model->ToDimensionless(*gContext.CurrentWellData);
            SetDimensionless(*m.Model, SpecItems(spec));
        }
        if (m.Gaps == 0 && !std::isfinite(OneCurve(*m.Model))) {
            std::fprintf(stderr, "%s: no curve at its defaults (%s)\n", spec.c_str(),
                         m.Model->Status.c_str());
            ++skipped;
            return false;
        }
        if (frame == TFrame::Buildup) {
            // the permeability the time factor reads, where the fit list holds 0
            if (!(m.Model->TimeFactor(*gContext.CurrentWellData) > 0.0)) {
                m.Model->Params[0].Value = 1.0;
            }
            if (!gContext.CurrentWellData ||
                !std::isfinite(BuildupFrame(*m.Model, *gContext.CurrentWellData))) {
                std::fprintf(stderr, "%s: no buildup (%s)\n", spec.c_str(),
                             m.Model->Status.c_str());
                ++skipped;
                return false;
            }
        }
        members.push_back(std::move(m));
        return true;
    };
    for (const TModelTableEntry& entry : ModelTable()) {
        if (entry.Built && !entry.ClassName.empty() && (only.empty() || entry.ClassName == only) &&
            seen.insert(entry.ClassName).second) {
            add(std::string(entry.ClassName), TFrame::Curve);
        }
    }
    const std::size_t classes = members.size();
    for (std::size_t i = 0; i < classes; ++i) {
        if (members[i].Numerical) {
            add(members[i].Spec, TFrame::Buildup);
        }
    }
    const std::size_t defaults = members.size();
    int failedSets = 0;
    if (!setsFile.empty()) {
        for (const std::string& spec : ReadSets(setsFile)) {
            if (!only.empty() && spec.substr(0, spec.find(',')) != only) {
                continue;
            }
            failedSets += add(spec, TFrame::Curve) ? 0 : 1;
        }
    }
    std::fprintf(stderr, "%zu members timed, %d without a curve\n", members.size(), skipped);
    std::vector<int> frames(members.size(), 1);
    for (std::size_t i = 0; i < members.size(); ++i) {
        const double one = std::max(FreshFrameSeconds(members[i]), 1e-7);
        frames[i] = std::clamp(static_cast<int>(std::ceil(0.003 / one)), 1, 2000);
    }
    std::vector<std::size_t> order(members.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::mt19937 random(20261228u);
    for (int round = 0; round < rounds; ++round) {
        std::shuffle(order.begin(), order.end(), random);
        for (const std::size_t i : order) {
            double total = 0.0;
            for (int k = 0; k < frames[i]; ++k) {
                total += FreshFrameSeconds(members[i]);
            }
            members[i].Each.push_back(total / frames[i]);
        }
    }
    if (!tableFile.empty()) {
        WriteTable(tableFile, members);
    }
    const auto range = [&members](std::size_t from, std::size_t to) {
        std::vector<const TTimedMember*> out;
        for (std::size_t i = from; i < to; ++i) {
            out.push_back(&members[i]);
        }
        return out;
    };
    PrintRatios(range(0, defaults), "");
    PrintSlowest(range(0, classes), 20, " classes at their defaults");
    std::printf("numerical members, their solver at %d nodes a decade (budget 200 ms a frame):\n",
                Model42::NodesPerDecade);
    for (std::size_t i = 0; i < defaults; ++i) {
        const TTimedMember& m = members[i];
        if (m.Numerical) {
            std::printf("  %-40s %9.3f ms (%.2f)\n", Name(m).c_str(), 1e3 * Median(m.Each),
                        m.Budget / Median(m.Each));
        }
    }
    std::string gapped;
    for (const TTimedMember& m : members) {
        if (m.Gaps > 0) {
            gapped += (gapped.empty() ? "" : ", ") + Name(m) + " (" + std::to_string(m.Gaps) +
                      " of " + std::to_string(m.Model->TimeGridCount) + ")";
        }
    }
    std::printf("timed on a curve with points the member gives no value at: %s\n",
                gapped.empty() ? "none" : gapped.c_str());
    if (!setsFile.empty()) {
        PrintRatios(range(defaults, members.size()), " at the tests' parameter sets");
        PrintSlowest(range(defaults, members.size()), 20, " parameter sets");
        if (failedSets > 0) {
            std::printf("sets without a curve: %d\n", failedSets);
            return 1;
        }
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--print-curves") == 0) {
        Print("root", *Root());
        Print("rectangle", *Rectangle());
        return 0;
    }
    try {
        // --context FILE: the arguments go, wherever they stand.
        std::vector<char*> kept;
        for (int i = 0; i < argc; ++i) {
            if (std::strcmp(argv[i], "--context") == 0 && i + 1 < argc) {
                ReadContext(argv[++i]);
                continue;
            }
            kept.push_back(argv[i]);
        }
        argc = static_cast<int>(kept.size());
        std::copy(kept.begin(), kept.end(), argv);
        if (argc > 2 && std::strcmp(argv[1], "--print-member") == 0) {
            PrintMember(argv[2]);
            return 0;
        }
        if (argc > 1 && std::strcmp(argv[1], "--all") == 0) {
            int rounds = 5;
            std::string sets;
            std::string table;
            std::string only;
            for (int i = 2; i + 1 < argc; i += 2) {
                if (std::strcmp(argv[i], "--rounds") == 0) {
                    rounds = std::max(1, std::atoi(argv[i + 1]));
                } else if (std::strcmp(argv[i], "--sets") == 0) {
                    sets = argv[i + 1];
                } else if (std::strcmp(argv[i], "--table") == 0) {
                    table = argv[i + 1];
                } else if (std::strcmp(argv[i], "--class") == 0) {
                    only = argv[i + 1];
                } else {
                    throw std::invalid_argument(std::string("--all: unknown option ") + argv[i]);
                }
            }
            return RunAll(rounds, sets, table, only);
        }
        // --member SPEC: a benchmark of that member; the arguments go, the rest
        // stays for Google Benchmark.
        std::vector<char*> rest;
        for (int i = 0; i < argc; ++i) {
            if (std::strcmp(argv[i], "--member") == 0 && i + 1 < argc) {
                const std::string spec = argv[++i];
                Member(spec); // refuses a bad member before anything is timed
                benchmark::RegisterBenchmark(("Member/" + spec).c_str(), MemberCurve, spec);
                continue;
            }
            rest.push_back(argv[i]);
        }
        argc = static_cast<int>(rest.size());
        std::copy(rest.begin(), rest.end(), argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_typecurve: %s\n", error.what());
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
