#pragma once
// A model's Laplace-space pressure under another member's inversion, for the
// tests that compare a member with the model it becomes at a limit.

#include "tavix/model/LaplaceInversion.h"
#include "tavix/model/Model.h"

namespace tavix::test {

// Another model's Laplace-space pressure inverted with `terms` Stehfest terms
// at tD (its kernel's time base): where one family's member becomes another
// family's at a limit but the two invert with different terms (the
// homogeneous and dual-porosity families take fourteen, most others eight or
// twelve), the comparison of the two physics is the other's kernel under the
// member's own inversion.
inline double InvertedWithTerms(TModel& model, double tD, int terms) {
    return StehfestSum([&model](double s) { return model.LaplaceSolution(s); }, tD, terms);
}

} // namespace tavix::test
