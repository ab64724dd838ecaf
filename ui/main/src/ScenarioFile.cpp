// The scenario file: its steps become the steps of the screenshot road, its
// checks are kept as JSON for the run to evaluate (ScreenshotRun.h).

#include "tavix/ui/common/QtText.h"
#include "tavix/ui/main/ScreenshotRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <nlohmann/json.hpp>

#include <map>
#include <set>

namespace tavix {
namespace {

using json = nlohmann::json;

// The fields each check needs (one of a group separated by '|'), and those it may have.
struct TCheckShape {
    // Every entry is one group, met when at least one of its alternatives is present: "min|count"
    // accepts either field, or both together. An entry without a bar is simply a required field.
    std::vector<std::string> Needs;
    std::set<std::string> May;
};

// The table is built on the first call and shared afterwards. It settles only which fields may
// stand in a check; the type of a field's value is not tested against it, so a new kind or field
// has to be entered here before a scenario can use it.
const std::map<std::string, TCheckShape>& CheckShapes() {
    static const std::map<std::string, TCheckShape> shapes = {
        {"window", {{"class"}, {"open"}}},
        {"help", {{"page"}, {}}},
        {"enabled", {{"command"}, {"value"}}},
        {"message", {{"key|text"}, {}}},
        {"points", {{"plot", "min|count"}, {"graph"}}},
        {"dataset", {{"param"}, {"min", "source", "at", "value", "rel"}}},
        {"history",
         {{"pressure-min"}, {"pressure-max", "rates", "pressures", "rate-row", "rate", "rel"}}},
        {"analysis", {{"on"}, {}}},
        {"model", {{"code"}, {}}},
        {"param", {{"code", "value", "rel"}, {}}},
        {"result", {{"code", "value", "rel"}, {"segment"}}},
        {"matched-history", {{"within"}, {}}},
        {"matched-loglog", {{"rel"}, {"plot"}}},
        {"note", {{"plot", "param"}, {}}},
        {"notes", {{}, {}}},
        {"interference", {{"result", "value", "rel"}, {}}},
        {"value", {{"window", "name", "value", "rel"}, {}}},
        {"micro-injection", {{"quantity", "value", "rel"}, {}}},
        {"file", {{"path", "docx|pdf"}, {"keep"}}},
        {"document", {{}, {"open", "modified", "well", "file"}}},
        {"title", {{}, {}}},
    };
    return shapes;
}

// Plain text replacement, one placeholder after the other: with outDir "/tmp/run", "${OUT}/a.pdf"
// becomes "/tmp/run/a.pdf". A placeholder of another name stays in the text as written.
QString Expand(const std::string& text, const QString& scenarioDir, const QString& outDir) {
    QString s = QString::fromStdString(text);
    s.replace(QStringLiteral("${SCENARIO}"), scenarioDir);
    s.replace(QStringLiteral("${HOME}"), QDir::homePath());
    s.replace(QStringLiteral("${OUT}"), outDir);
    return s;
}

// Why a check object is malformed; empty when it is sound.
std::string CheckProblem(const json& step) {
    // The caller has already found the key "check"; indexing a const object with a missing key is
    // not allowed. The type is tested here because get<std::string>() would throw on a number, and
    // nothing around this call catches it.
    if (!step["check"].is_string()) {
        return "\"check\" names no kind of check";
    }
    const std::string kind = step["check"].get<std::string>();
    const auto shape = CheckShapes().find(kind);
    if (shape == CheckShapes().end()) {
        return "no check \"" + kind + "\"";
    }
    // Starts with the optional fields and grows by the needed ones below, so that the last loop
    // can refuse whatever is left over.
    std::set<std::string> known = shape->second.May;
    known.insert("check");
    for (const std::string& group : shape->second.Needs) {
        bool have = false;
        size_t from = 0;
        while (from <= group.size()) {
            // Without a further bar, find gives npos, which is cut to the group's length. For
            // "min|count": from 0, bar 3, field "min"; then from 4, bar 9, field "count"; then
            // from 10 ends the loop. Uncut, npos + 1 would wrap to 0 and the loop would never end.
            const size_t bar = std::min(group.find('|', from), group.size());
            const std::string field = group.substr(from, bar - from);
            // Recorded for every alternative, even once one has been found; leaving the loop early
            // would make the remaining ones count as unknown fields.
            known.insert(field);
            have = have || step.contains(field);
            from = bar + 1;
        }
        if (!have) {
            return "the check \"" + kind + "\" needs \"" + group + "\"";
        }
    }
    // A misspelt optional field is thus reported at load time instead of being silently ignored.
    for (const auto& [field, value] : step.items()) {
        if (!known.count(field)) {
            return "the check \"" + kind + "\" has no field \"" + field + "\"";
        }
    }
    return {};
}

} // namespace

// Returns false with the reason in error at the first problem. Options are filled along the way,
// so after a failure they may already hold the scenario's name, its language or some of its steps.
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
    // The order matters: indexing a root that is no object could throw, and the try block above
    // covers the parsing only.
    if (!root.is_object() || !root.contains("steps") || !root["steps"].is_array()) {
        error = "the scenario " + ToUtf8(file) + " has no list \"steps\"";
        return false;
    }
    // Absolute, so that ${SCENARIO} does not depend on the working directory.
    const QString dir = QFileInfo(file).absolutePath();
    options.Scenario = file;
    options.UserReach = true;
    // A language already set in the options wins; the scenario's own is then neither needed nor
    // looked at.
    if (options.Language.empty()) {
        if (!root.contains("language") || !root["language"].is_string()) {
            error = "the scenario " + ToUtf8(file) + " names no language";
            return false;
        }
        options.Language = root["language"].get<std::string>();
    }
    if (root.contains("screen")) {
        const QStringList size =
            root["screen"].is_string()
                ? QString::fromStdString(root["screen"].get<std::string>()).split(QLatin1Char('x'))
                : QStringList();
        // Both flags stay false when the value is no text or does not split into two parts, so
        // every malformed form ends in the one error below. "1280x800" passes; "640x400" is
        // refused for its height.
        bool okWidth = false, okHeight = false;
        if (size.size() == 2) {
            options.ScreenWidth = size[0].toInt(&okWidth);
            options.ScreenHeight = size[1].toInt(&okHeight);
        }
        if (!okWidth || !okHeight || options.ScreenWidth < 640 || options.ScreenHeight < 480) {
            error = "the scenario " + ToUtf8(file) + " names no screen WIDTHxHEIGHT";
            return false;
        }
    }
    options.Steps.clear();
    int number = 0;
    for (const json& step : root["steps"]) {
        ++number;
        TScreenshotOptions::TStep s;
        const std::string shown = step.is_string() ? step.get<std::string>() : step.dump();
        // The step's text is inserted last, so a "%1" inside it is not taken for a place to fill.
        s.Label = QStringLiteral("step %1 %2").arg(number).arg(QString::fromStdString(shown));
        const auto fail = [&](const std::string& why) {
            error = "step " + std::to_string(number) + " " + shown + ": " + why;
            return false;
        };
        // The first branch that fits decides. Steps with a single key test their whole shape in
        // the condition, so {"key": 5} falls through to "is no known step"; those with several
        // fields are recognised by their key and then report what they lack.
        if (step.is_string()) {
            s.Text = Expand(step.get<std::string>(), dir, options.OutDir);
            // Tested after the expansion, since a placeholder may have become empty.
            if (s.Text.trimmed().isEmpty()) {
                return fail("names nothing");
            }
        } else if (!step.is_object() || step.size() == 0) {
            return fail("is neither a text nor an object");
        } else if (step.contains("answer-file") && step.size() == 1 &&
                   step["answer-file"].is_string()) {
            s.AnswerFile = true;
            s.Text = Expand(step["answer-file"].get<std::string>(), dir, options.OutDir);
        } else if (step.contains("key") && step.size() == 1 && step["key"].is_string()) {
            s.Key = true;
            s.Text = QString::fromStdString(step["key"].get<std::string>());
            if (!KeyOfName(s.Text)) {
                return fail("names no key (Escape, Return, Enter, Tab)");
            }
        } else if (step.contains("kill") && step.size() == 1 && step["kill"] == true) {
            // Reached only for the literal true; {"kill": false} is no known step.
            s.Kill = true;
        } else if (step.contains("picture") && step.size() == 1 && step["picture"].is_string()) {
            // A picture step travels in the same field as the checks, as its whole JSON, with no
            // placeholder expanded.
            s.Check = step.dump();
        } else if (step.contains("double-click")) {
            // A missing "at" yields null, which the array test below refuses before anything is
            // indexed.
            const json& at = step.value("at", json());
            if (!step["double-click"].is_string() || step.size() != 2 || !at.is_array() ||
                at.size() != 2 || !at[0].is_number() || !at[1].is_number()) {
                return fail("a double click needs a plot and \"at\": [X, Y]");
            }
            s.DoubleClick = true;
            s.Text = QString::fromStdString(step["double-click"].get<std::string>());
            s.X = at[0].get<double>();
            s.Y = at[1].get<double>();
        } else if (step.contains("header")) {
            if (!step["header"].is_string() || step.size() != 2 || !step.contains("section") ||
                !step["section"].is_number_integer()) {
                return fail("a header click needs a table and \"section\": N");
            }
            s.HeaderClick = true;
            s.Text = QString::fromStdString(step["header"].get<std::string>());
            // X carries the section number here, not a position; the cell and tick steps likewise
            // put the row in X and the column in Y.
            s.X = step["section"].get<int>();
        } else if (step.contains("cell")) {
            if (!step["cell"].is_string() || step.size() != 4 || !step.contains("row") ||
                !step["row"].is_number_integer() || !step.contains("column") ||
                !step["column"].is_number_integer() || !step.contains("value") ||
                !step["value"].is_string()) {
                return fail("a cell needs a table, \"row\", \"column\" and a text \"value\"");
            }
            s.Cell = true;
            s.Text = QString::fromStdString(step["cell"].get<std::string>());
            s.X = step["row"].get<int>();
            s.Y = step["column"].get<int>();
            s.Value = QString::fromStdString(step["value"].get<std::string>());
        } else if (step.contains("tick")) {
            if (!step["tick"].is_string() || step.size() != 4 || !step.contains("row") ||
                !step["row"].is_number_integer() || !step.contains("column") ||
                !step["column"].is_number_integer() || !step.contains("checked") ||
                !step["checked"].is_boolean()) {
                return fail("a tick needs a table, \"row\", \"column\" and \"checked\": true or "
                            "false");
            }
            s.Tick = true;
            s.Text = QString::fromStdString(step["tick"].get<std::string>());
            s.X = step["row"].get<int>();
            s.Y = step["column"].get<int>();
            s.Ticked = step["checked"].get<bool>();
        } else if (step.contains("check")) {
            if (const std::string problem = CheckProblem(step); !problem.empty()) {
                return fail(problem);
            }
            // A copy, as the step itself is const. Only the fields "path" and "file" are expanded;
            // all others reach the run as written.
            json expanded = step;
            for (const char* field : {"path", "file"}) {
                if (expanded.contains(field) && expanded[field].is_string()) {
                    expanded[field] =
                        ToUtf8(Expand(expanded[field].get<std::string>(), dir, options.OutDir));
                }
            }
            s.Check = expanded.dump();
        } else {
            return fail("is no known step");
        }
        options.Steps.push_back(std::move(s));
    }
    // An empty list passes the array test above and is refused here.
    if (options.Steps.empty()) {
        error = "the scenario " + ToUtf8(file) + " has no steps";
        return false;
    }
    return true;
}

} // namespace tavix
