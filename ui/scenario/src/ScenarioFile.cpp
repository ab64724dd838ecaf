// The run's command line and the scenario file: its steps become rows of the
// step table (Steps.h), its checks rows of the check table (Checks.h).

#include "Steps.h"

#include "tavix/ui/common/QtText.h"
#include "tavix/ui/scenario/ScenarioRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <nlohmann/json.hpp>

#include <cmath>

namespace tavix {
namespace {

using json = nlohmann::json;

// The screen a scenario names ("1366x768"); false when it names none.
bool ReadScreen(const json& root, TScreenshotOptions& options) {
    // A scenario without "screen" is accepted and leaves the size in the options as it was; false
    // means a "screen" that is there but cannot be used.
    if (!root.contains("screen")) {
        return true;
    }
    const QStringList size =
        root["screen"].is_string()
            ? QString::fromStdString(root["screen"].get<std::string>()).split(QLatin1Char('x'))
            : QStringList();
    bool okWidth = false, okHeight = false;
    // "1366x768" gives two parts; "1366" or a value that is no text leaves both flags false and is
    // refused below.
    if (size.size() == 2) {
        options.ScreenWidth = size[0].toInt(&okWidth);
        options.ScreenHeight = size[1].toInt(&okHeight);
    }
    return okWidth && okHeight && options.ScreenWidth >= 640 && options.ScreenHeight >= 480;
}

// One step of the file; why it is no step (empty: it is one).
std::string ReadStep(const json& step, const TStepReading& reading, TScenarioStep& s) {
    if (step.is_string()) {
        // Placeholders such as ${HOME} are replaced before TextStep picks the kind, so an '@' or
        // '=' in the expanded text counts too. The numbered label from LoadScenario is passed
        // through.
        s = TextStep(reading.Expand(step.get<std::string>()), s.Label);
        return s.Text.trimmed().isEmpty() ? "names nothing" : std::string();
    }
    if (!step.is_object() || step.empty()) {
        return "is neither a text nor an object";
    }
    // The first kind in table order whose name is a key of the object reads it. Kinds without a
    // Read function are passed over, so {"drag": ...} ends as no known step.
    for (const TStepKind& kind : StepKinds()) {
        if (kind.Read && step.contains(kind.Name)) {
            s.Kind = kind.Name;
            // Set before Read runs, because some readers change it: ReadCheck expands paths inside
            // it, ReadAudit replaces it with the inner object.
            s.Fields = step;
            return kind.Read(step, reading, s);
        }
    }
    return "is no known step";
}

} // namespace

TScenarioStep TextStep(const QString& text, const QString& label) {
    TScenarioStep step;
    step.Text = text;
    step.Label = label.isEmpty() ? QStringLiteral("step \"%1\"").arg(text) : label;
    // '@' is looked for before '=', and a name must stand before either sign: "plot@1,2:3,4" is a
    // drag, "unit=SI" a choice, "=SI" a command.
    step.Kind = text.indexOf('@') > 0 ? "drag" : text.indexOf('=') > 0 ? "choose" : "command";
    return step;
}

// "1,2:3,4" becomes {1, 2, 3, 4}: end e and coordinate k land at 2 * e + k. A missing or surplus
// part gives nullopt.
std::optional<std::array<double, 4>> ParseChartDrag(const QString& spec) {
    const QStringList ends = spec.split(':');
    if (ends.size() != 2) {
        return std::nullopt;
    }
    std::array<double, 4> v{};
    for (int e = 0; e < 2; ++e) {
        const QStringList xy = ends[e].split(',');
        if (xy.size() != 2) {
            return std::nullopt;
        }
        for (int k = 0; k < 2; ++k) {
            bool ok = false;
            v[static_cast<size_t>(2 * e + k)] = xy[k].trimmed().toDouble(&ok);
            if (!ok || !std::isfinite(v[static_cast<size_t>(2 * e + k)])) {
                return std::nullopt;
            }
        }
    }
    return v;
}

// Stops at the first problem with error set. The options may be partly filled by then, so a caller
// must drop them on false.
bool LoadScenario(const QString& file, TScreenshotOptions& options, std::string& error) {
    error.clear();
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        error = "cannot read the scenario " + ToUtf8(file);
        return false;
    }
    json root;
    try {
        root = json::parse(in.readAll().toStdString());
    } catch (const json::exception& e) {
        error = "the scenario " + ToUtf8(file) + " is no JSON: " + e.what();
        return false;
    }
    if (!root.is_object() || !root.contains("steps") || !root["steps"].is_array()) {
        error = "the scenario " + ToUtf8(file) + " has no list \"steps\"";
        return false;
    }
    options.Scenario = file;
    // Switches the steps to the strict rules in Steps.cpp, where a widget a user could not reach
    // fails the step.
    options.UserReach = true;
    // A language set by the caller wins, and the file's own is then not looked at.
    if (options.Language.empty()) {
        if (!root.contains("language") || !root["language"].is_string()) {
            error = "the scenario " + ToUtf8(file) + " names no language";
            return false;
        }
        options.Language = root["language"].get<std::string>();
    }
    if (!ReadScreen(root, options)) {
        error = "the scenario " + ToUtf8(file) + " names no screen WIDTHxHEIGHT";
        return false;
    }
    const TStepReading reading{QFileInfo(file).absolutePath(), options.OutDir};
    options.Steps.clear();
    int number = 0;
    for (const json& step : root["steps"]) {
        ++number;
        const std::string shown = step.is_string() ? step.get<std::string>() : step.dump();
        TScenarioStep s;
        // The label is set before ReadStep, which hands it on. The number is filled in first, so a
        // "%1" inside the step's text stays as written.
        s.Label = QStringLiteral("step %1 %2").arg(number).arg(QString::fromStdString(shown));
        if (const std::string why = ReadStep(step, reading, s); !why.empty()) {
            error = "step " + std::to_string(number) + " " + shown + ": " + why;
            return false;
        }
        options.Steps.push_back(std::move(s));
    }
    if (options.Steps.empty()) {
        error = "the scenario " + ToUtf8(file) + " has no steps";
        return false;
    }
    return true;
}

// nullopt with an empty error means that no such run was asked for; nullopt with an error means a
// bad command line.
std::optional<TScreenshotOptions> ParseScreenshotOptions(const std::vector<std::string>& args,
                                                         std::string& error) {
    error.clear();
    bool wanted = false;
    for (const std::string& arg : args) {
        wanted = wanted || arg == "--screenshot" || arg == "--scenario";
    }
    if (!wanted) {
        return std::nullopt;
    }
    TScreenshotOptions options;
    bool haveFile = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool takesValue = arg == "--screenshot" || arg == "--language" || arg == "--step" ||
                                arg == "--answer-file" || arg == "--scenario" || arg == "--out";
        // Checked once here so that the branches below can read args[++i] without running past the
        // end.
        if (takesValue && i + 1 >= args.size()) {
            error = arg + " needs a value";
            return std::nullopt;
        }
        if (arg == "--screenshot") {
            options.File = QString::fromLocal8Bit(args[++i].c_str());
            haveFile = true;
        } else if (arg == "--scenario") {
            options.Scenario = QString::fromLocal8Bit(args[++i].c_str());
        } else if (arg == "--out") {
            options.OutDir = QString::fromLocal8Bit(args[++i].c_str());
        } else if (arg == "--language") {
            options.Language = args[++i];
        } else if (arg == "--step") {
            // --step and --answer-file append to one list, so their order on the command line is
            // the order of the steps.
            options.Steps.push_back(TextStep(QString::fromLocal8Bit(args[++i].c_str())));
        } else if (arg == "--answer-file") {
            TScenarioStep step;
            // Built by hand because TextStep would take a path with '@' or '=' in it for a drag or
            // a choice.
            step.Kind = "answer-file";
            step.Text = QString::fromLocal8Bit(args[++i].c_str());
            step.Label = QStringLiteral("step \"%1\"").arg(step.Text);
            options.Steps.push_back(std::move(step));
        } else if (arg.rfind("--", 0) == 0) {
            error = "unknown option " + arg;
            return std::nullopt;
        } else if (options.Document.isEmpty()) {
            options.Document = QString::fromLocal8Bit(arg.c_str());
        } else {
            error = "more than one document: " + arg;
            return std::nullopt;
        }
    }
    if (!options.Scenario.isEmpty()) {
        if (haveFile || !options.Steps.empty()) {
            error = "--scenario takes its steps from its file, without --screenshot or --step";
            return std::nullopt;
        }
        // Must be settled before LoadScenario, which replaces ${OUT} while it reads the steps.
        if (options.OutDir.isEmpty()) {
            options.OutDir = QDir::currentPath();
        }
        if (!LoadScenario(options.Scenario, options, error)) {
            return std::nullopt;
        }
        return options;
    }
    if (!haveFile || options.File.isEmpty()) {
        error = "--screenshot needs a file";
        return std::nullopt;
    }
    // Checked here and not for a scenario, whose file can name the language itself.
    if (options.Language.empty()) {
        error = "--screenshot needs --language";
        return std::nullopt;
    }
    return options;
}

} // namespace tavix
