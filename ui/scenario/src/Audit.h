#pragma once
// The audit run, the step {"audit": {"known": [...]}}: every window the main
// window's command table reaches opened on the scenario's document, and in each
// the dialogs its push buttons open, every text each shows checked against the
// rules of AuditRules.h in the run's language and unit system, and every label
// for a box too small for its text. The step fails with every fault found (a
// fault of "known", {"window": CLASS, "contains": TEXT, "reason": WHY}, is
// listed and let pass) and says how many windows and dialogs it visited.

#include <QSet>
#include <QString>
#include <QStringList>

class QWidget;

namespace tavix {

class TScreenshotRun;
struct TScenarioStep;

// What the audit checks a text by: the labels of the unit system not chosen,
// the language, the Latin names a Chinese text may hold.
struct TAuditRules {
    QStringList OtherUnits;
    bool Chinese = true;
    QSet<QString> AllowedLatin;
    // For the run's language and unit system (the unit files of both systems).
    static TAuditRules ForRun(const std::string& language, const std::string& unitSystem);
};

// The faults of one window and its children shown now, each "CLASS: WHAT"
// (a unit of the other system, a text in the other language, an overlong
// number, a label cut by its box).
QStringList AuditWindow(QWidget& window, const TAuditRules& rules);

void StartAudit(TScreenshotRun& run, const TScenarioStep& step);

} // namespace tavix
