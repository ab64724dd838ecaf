#pragma once
// High-velocity flow: a vertical well with wellbore storage in an infinite
// homogeneous reservoir whose skin depends on the sandface rate X (in units of
// the well's rate): the skin's pressure drop is B X + A X^2, A + B = S, the
// total skin at the well's rate, A the non-Darcy share Dn of S + ln(CD)/2.
//
// The curve is computed in real time, not in Laplace space: the sandface rate is
// a step function on the nodes (the dimensionless times of the test data's
// points, through the model context: the first 51 each, the rest thinned),
// convolved with the line source
// (1/2) E1(1/(4 tD)); at each node the storage balance CD dp/dtD = 1 - X and the
// pressure from the reservoir side are made equal, a quadratic in X. Between
// nodes the pressure is interpolated in log time (straight on log-log axes),
// before the first one along the storage line from the origin; beyond the last
// node there is no value.
//
// Lists: the fit list is the model table's (k by fluid kind, S, C, "35.1" Dn);
// the dimensionless list "9.1" CD, "17.2" S, "35.1" Dn, "32.3" q (the well's
// rate, as the record holds it).
//
// Bad input: no test data, or test data whose times do not increase (among the
// first 51 points; later, a time earlier than the one before it), give no
// value; the user is told once through the notifier, never by a window from a
// worker thread. A quadratic without a real root gives no value with the node's
// time in the status.

#include "tavix/families/common/MemberModel.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavix {

namespace model16 {

std::span<const families::TMemberSpec> MemberTable();

// The wellbore pressure at each node (tD, increasing, above 0) for storage CD,
// total skin S and non-Darcy share Dn; Problem says why there is none (then the
// pressures are empty).
struct TNodeCurve {
    std::vector<double> Pressure;
    std::string Problem;
};
TNodeCurve HighVelocityNodes(std::span<const double> nodes, double cd, double skin, double dn);

// The quadratic skin's coefficients: A = Dn (S + ln(CD)/2), B = S - A.
struct TSkinCoefficients {
    double A = 0;
    double B = 0;
};
TSkinCoefficients SkinCoefficients(double cd, double skin, double dn);

} // namespace model16

class TModel16 : public families::TComputingMember {
public:
    TModel16();
    void DefineIdentity() override;
    double DimensionlessPressure(double tD) override;
    void ToDimensionless(const TWellDataRecord& well) override;

    // The test data's times (h) the nodes are made of: every one of the first 51
    // points, those at or before the start of the flow left out; beyond them the
    // record's times thinned to NodesPerDecade a decade, a time taken once it
    // passes the last node by a step of that grid, and the record's last time,
    // so that the curve reaches the end of a record of any length. Empty with
    // the reason in Problem when the first 51 do not increase, or a later time
    // is earlier than the one before it (a later repeated time is no node).
    static constexpr std::size_t FirstPoints = 51;
    static constexpr double NodesPerDecade = 50;
    struct TNodeTimes {
        std::vector<double> Hours;
        std::string Problem;
    };
    TNodeTimes NodeTimes() const;

private:
    // The node times, made on the first evaluation.
    const TNodeTimes& Hours();
    // The nodes (tD) and the wellbore pressure there for the time factor and
    // the dimensionless values they were made at: every time of a curve asks
    // for the same.
    struct TCurveMemo {
        bool Known = false;
        double Factor = 0, CD = 0, Skin = 0, Dn = 0;
        std::vector<double> Nodes, Pressure;
        std::string Problem; // no value at any time, and why
    };
    const TCurveMemo& Curve(double factor);
    std::optional<TNodeTimes> Hours_;
    TCurveMemo Memo_;
};

} // namespace tavix
