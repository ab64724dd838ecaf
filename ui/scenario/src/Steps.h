#pragma once
// The step table: one row per kind of step, keyed by the name a scenario
// writes it with. Adding a kind is one function that acts it (and one that
// reads its object) and one row.

#include "tavix/ui/scenario/ScenarioRun.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace tavix {

// What a step's object is read with: the texts it may name folders in.
struct TStepReading {
    QString ScenarioDir;
    QString OutDir;
    // ${SCENARIO}, ${HOME} and ${OUT} put in.
    QString Expand(const std::string& text) const;
};

struct TStepKind {
    // The key that names the kind in a scenario's object ({"cell": ...}); the
    // kinds of a step written as a text ("command", "choose", "drag") are read
    // by TextStep and have no Read.
    const char* Name;
    // Why the object is no sound step of this kind (empty: it is); fills the
    // step's Text and Fields.
    std::string (*Read)(const nlohmann::json& object, const TStepReading& reading,
                        TScenarioStep& step);
    // Acts the step on the run: it fails the step or makes the next one due.
    void (*Act)(TScreenshotRun& run, const TScenarioStep& step);
};

const std::vector<TStepKind>& StepKinds();
const TStepKind* FindStepKind(const std::string& name);

} // namespace tavix
