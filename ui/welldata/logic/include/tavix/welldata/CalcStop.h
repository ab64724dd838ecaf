#pragma once
// The stop of a curve calculation: the calculations of the well-data dialogs
// ask a stop function before every property request and end with this error
// when it answers true, leaving their outputs as they were.

#include "tavix/core/Errors.h"

#include <functional>

namespace tavix {

class ECalculationStopped : public ETavixError {
public:
    ECalculationStopped() : ETavixError("The calculation was stopped.") {}
};

// Throws ECalculationStopped when stop is set and answers true.
inline void CheckCalculationStop(const std::function<bool()>& stop) {
    if (stop && stop()) {
        throw ECalculationStopped();
    }
}

} // namespace tavix
