#pragma once
// The well spacing a fresh pulse or extremum window starts at, shared by both.

#include "tavix/document/DataManager.h"
#include "tavix/model/Model.h"

#include <cmath>
#include <string>

namespace tavix {

// The observation well's distance the document keeps (m); without one 200 m,
// with a notice (when none is pending) that says so.
inline void StartSpacing(const TDataManager* doc, double& spacing, std::string& notice) {
    const TParam* r = doc ? doc->BaseData.BaseParams.FindByCode("1.22") : nullptr;
    if (r && r->Value > 0 && std::isfinite(r->Value)) {
        spacing = r->Value;
        return;
    }
    spacing = 200;
    if (notice.empty()) {
        notice = "message4704";
    }
}

} // namespace tavix
