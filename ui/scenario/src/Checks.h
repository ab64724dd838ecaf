#pragma once
// The check table: one row per kind of check, keyed by the name a scenario
// writes in "check", with the fields it needs and may have. Adding a kind is
// one function and one row.

#include "tavix/ui/scenario/ScenarioRun.h"

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

namespace tavix {

class TDataManager;

// What a check's function is handed: its fields, the run, the document.
struct TCheckContext {
    const nlohmann::json& Check;
    TScreenshotRun& Run;
    // The open document; only a check whose row reads the document is called
    // with one.
    TDataManager* Document;
    std::string Language;
    // The message of a check that cannot be evaluated (a fault of the scenario
    // or a state it did not expect), naming the check.
    QString Cannot(const QString& why) const;
};

struct TCheckKind {
    const char* Name;
    // The fields it needs (one of a group separated by '|'), and those it may have.
    std::vector<std::string> Needs;
    std::set<std::string> May;
    // Whether it reads the open document (without one it cannot be evaluated).
    bool ReadsDocument;
    // The empty text when the check holds, else what differed.
    QString (*Evaluate)(const TCheckContext& context);
};

const std::vector<TCheckKind>& CheckKinds();

// Why a check's object is malformed (no kind, a kind of no row, a field it
// needs missing, a field it does not have); empty when it is sound.
std::string CheckProblem(const nlohmann::json& check);

// The check now on the run (its row's function); the empty text when it holds.
QString EvaluateCheck(TScreenshotRun& run, const nlohmann::json& check);

} // namespace tavix
