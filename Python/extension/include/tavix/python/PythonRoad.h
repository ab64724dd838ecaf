#pragma once
// The program's own members on the Python road: what the stand-in model module
// answers for an identifier, computed by the model libraries themselves (one
// physics, one curve).
//
// An identifier with BasicPar "theta1" and "type" selects a created row of the
// model table (FindPythonModelRow); the road makes the row's model once, without
// the bounds request (a model made inside the Python road never calls it back),
// and answers the five functions from it:
//   - the information: the fit codes in the row's order ("17.20" left out), their
//     names, symbols, units (the internal ones) and the bounds and start values
//     the model holds without the Python side;
//   - the dimensionless values: the row's own conversion of x (the fit values in
//     the internal units) on a well made of BasicPar with rate 1, and the factors
//     C0t (TimeFactor), C0p (PressureFactor), C0q (1) and C0C (the storage unit);
//   - the member's whole Laplace-space response at every s (the Python road's one
//     function: the boundaries in Laplace space, nothing added after an inversion);
//   - the constraints: the margin of each dimensionless value inside its domain.
// A row without a kernel, or whose curve is not one Laplace-space function (a
// post-inversion transform), is not provided.

#include "tavix/families/common/MemberModel.h"
#include "tavix/model/Model.h"

#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tavix::python {

// No created row answers the identifier (with that theta1 and type).
class ENotFound : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// The row exists but the program computes no Laplace-space response for it.
class ENotProvided : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TRoadVariable {
    std::string Code;
    std::string Name;
    std::string Symbol;
    std::string Unit;
    double Lower = 0;
    double Upper = 0;
    double Start = 0;
};

struct TRoadFactors {
    double C0t = 0; // tD = C0t t (t in h)
    double C0p = 0; // pD = C0p dp (MPa), at a unit rate
    double C0q = 1; // qD = C0q q
    double C0C = 0; // CD = C0C C (m3/MPa)
};

class TRoadModel {
public:
    // The member an identifier selects (ENotFound, ENotProvided).
    // A member that reads the document snapshot is made with Context (BasicPar's
    // entries of the snapshot); a malformed one throws EModelContextError.
    static std::unique_ptr<TRoadModel> ForIdentifier(std::string_view id, int theta1, int type,
                                                     const TModelContext& context = {});
    // A created row by code (folded as the factory folds it) or class name, for
    // the tests and the bench (ENotFound); Laplace-space answers need a member
    // with a kernel (ENotProvided when asked).
    static std::unique_ptr<TRoadModel> ForRow(std::string_view codeOrClass,
                                              const TModelContext& context = {});

    const TModel& Model() const { return *Model_; }
    std::string_view ModelName() const;

    std::vector<TRoadVariable> Variables() const;
    // The dimensionless list's addresses ("CODE", "CODE#2") in its order.
    std::vector<std::string> DimensionlessCodes() const;

    // The row's conversion of x (fit values in the row's order, internal units) on
    // the well; the dimensionless values (in DimensionlessCodes' order) into xD.
    // std::invalid_argument for an x of another length.
    TRoadFactors Dimensionless(std::span<const double> x, const TWellDataRecord& well,
                               std::vector<double>& xD);
    // For each dimensionless entry with a domain, how far the value of x lies
    // inside it (negative: outside).
    std::vector<double> DomainMargins(std::span<const double> x, const TWellDataRecord& well);
    // The whole Laplace-space response at each s for the dimensionless values xD
    // (NaN where the program has no value; Status says why).
    void Laplace(std::span<const double> xD, std::span<const double> s, std::span<double> out);
    // The program's DimensionlessPressure at each tD (real time), for the tests
    // and the bench.
    void Curve(std::span<const double> xD, std::span<const double> tD, std::span<double> out);
    // How the program inverts at each tD (the terms over and away from a changing
    // storage's change and the share of the sum over it): the curve is
    // (1 - w) S_away + w S_over of the one Laplace-space function.
    std::vector<families::TMemberModel::TInversionShare> Inversion(std::span<const double> xD,
                                                                   std::span<const double> tD);
    // The changing-storage law's time-domain form (TMemberModel::StepTableTimes,
    // StorageLawFactor, StepPressureOver) for the dimensionless values xD.
    std::vector<double> StepTimes(std::span<const double> xD);
    std::vector<double> LawFactors(std::span<const double> xD, std::span<const double> s);
    std::vector<double> StepPressures(std::span<const double> xD, std::span<const double> table,
                                      std::span<const double> tD);
    // Why the last evaluation gave no value; empty when every point had one.
    const std::string& Status() const { return Status_; }

private:
    explicit TRoadModel(std::unique_ptr<TModel> model);
    families::TMemberModel& Member();
    void SetDimensionless(std::span<const double> xD);

    std::unique_ptr<TModel> Model_;
    std::string Status_;
};

// The well of BasicPar: porosity, viscosity (mPa s), compressibility (1/MPa),
// well radius (m), volume factor and thickness (m), at a unit rate.
TWellDataRecord RoadWell(double phi, double mu, double ct, double rw, double b, double h);

} // namespace tavix::python
