#pragma once
// The demonstration document of a match request (the JSON that tools/match
// reads, a case of the synthetic matching suite): its rates and record
// imported, its analysed period selected, its well's data.

#include "tavix/tools/DemoDocument.h"

#include <nlohmann/json.hpp>

namespace tavix {

TDemoDocumentSpec MatchRequestDocumentSpec(const nlohmann::json& request);

} // namespace tavix
