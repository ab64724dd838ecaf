#pragma once
// The homogeneous two-zone linear composite (TModel42, and TModel4201 and 4202
// with F and H changing storage) and the numerical models of the fracture-cave
// units (TModel4203 low-velocity non-Darcy flow with its moving front, TModel4204
// and 4205 stress-sensitive in a closed and a constant-pressure circle).
//
// The composite: a well in the first zone at LD well radii from the straight
// boundary to the second, whose flux and diffusivity differ by one ratio M. Its
// sandface function is S + K0(u)/(u K1(u)) + I, u = sqrt(s), I the reflection
// integral over the boundary (LinearComposite.h),
// under the constant storage; the F and H members multiply that by the
// early/late law on "60.8", "60.9" (the changing-storage time "21.4" in hours on
// the time factor, like tD). LD at or below 0.5, where the integral diverges, and
// M not above 0 give no value.
//
// The numerical models keep their numerical-model flag and their identifiers, so
// that matching and design go to the Python side's numerical-model process. Their
// curves in the program come from the same solvers through the Python bridge
// (Gastrel's NumericalPwD, one request per parameter set): the model asks for pwD
// with a unit rate on a dense logarithmic grid that covers the times asked, keeps
// that table with the values it belongs to and reads other times from it by
// monotone interpolation in ln tD (within the solvers' own accuracy, about 2 % at
// the storage hump). PressureResponse asks the solver with the rate history
// (these models are nonlinear; one rate at the record's rate reads the unit
// table). Their factors and conversion are those of the numerical models'
// Dimensionless_Function with the well record's rate |q| as the reference rate:
// "C0t" = 3.6 k/(phi mu Ct rw^2), "C0p" = k h/(0.001842 |q| mu B) (k "17.25" in
// um2, the Python side reads mD), CD = C/(2 pi phi Ct h rw^2), S, gammaD = gamma/C0p
// and reD = re e^S/rw (4204, 4205) or lambdaD = lambda rw C0p (4203). A failed
// request, a model made without the bridge or a value the solver cannot give has
// no value and the reply's message as its status.

#include "tavix/families/common/MemberModel.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

class TdmModel;

namespace Model42 {

std::span<const families::TMemberSpec> MemberTable();

// The dense grid of the numerical models' tables: tD = 10^(k/NodesPerDecade) for
// whole k, from 10^-3 to 10^8, reaching a decade beyond a time asked outside them.
inline constexpr int NodesPerDecade = 20;
inline constexpr int LowestNode = -3 * NodesPerDecade;
inline constexpr int HighestNode = 8 * NodesPerDecade;
double GridNode(int k);

// The node times of a rate history in tD: the history's periods start at the
// times of starts (starts[0] = 0, increasing); in each period the offsets
// 10^(k/NodesPerDecade) from its start for k from `lowest` on that fall inside
// it, then its end (the next start); the last period's nodes reach `last`
// (from its start). rate[i] is the rate of every node of period i (the end
// node of a period included). The first period's nodes are those of the grid.
// A period of no length (its start not before the next) is left out, and a
// period shorter than the first offset holds its end node only.
struct TRateSchedule {
    std::vector<double> Times;
    std::vector<double> Rates;
    std::vector<std::size_t> PeriodStart; // index of each period's first node
};
TRateSchedule RateSchedule(std::span<const double> starts, std::span<const double> rates,
                           double last, int lowest = LowestNode);

} // namespace Model42

class TModel42Base : public families::TComputingMember {
protected:
    explicit TModel42Base(std::string_view className)
        : TComputingMember(Model42::MemberTable(), className) {}
};

// A numerical model: its identity, lists, factors and conversion from its row,
// its curves from the Python side's solvers.
class TNumericalMember : public families::TDescriptorMember {
public:
    void Create(const TModelCreation& creation = {}) override;
    double DimensionlessPressure(double tD) override;
    double PressureResponse(int coordinateNumber, int periodIndex, double x, int testKind,
                            const TTestDataRecord& history, const TTestDataRecord& period,
                            const TWellDataRecord& well) override;
    double LaplaceSolution(double s) override;

    // The bridge the model asks (the one it was made with, or none).
    void SetPythonBridge(TdmModel* bridge);
    // Drops the tables: the next value asks the solver again.
    void ForgetTables();
    // How many requests the model has sent (each one a solve).
    int RequestCount() const { return Requests_; }

    // One table: the values (and, for a history, the schedule) it belongs to,
    // the node times and pwD at them (NaN where the solver gave none).
    struct TTable {
        std::vector<double> Key;
        std::vector<double> Times;
        std::vector<double> Values;
        std::vector<std::size_t> PeriodStart;
        std::vector<double> LogElapsed; // ln of each node's time since its period's start
        int Lowest = 0;
    };

protected:
    explicit TNumericalMember(std::string_view className)
        : TDescriptorMember(Model42::MemberTable(), className) {}

private:
    // The dimensionless values the solver reads, by its names, in the row's order.
    std::vector<double> Values() const;
    // Asks the solver for pwD at the times for the rates; false with Status set.
    bool Solve(const std::vector<double>& times, const std::vector<double>& rates,
               std::vector<double>& values);
    // The table's value at tD (monotone cubic in ln tD of the time since the
    // period's start); NaN with Status where there is none.
    double Read(const TTable& table, double tD);

    TdmModel* Python_ = nullptr;
    TTable Unit_;
    TTable History_;
    int Requests_ = 0;
};

TAVIX_MEMBER_CLASS(TModel42, TModel42Base)
TAVIX_MEMBER_CLASS(TModel4201, TModel42Base)
TAVIX_MEMBER_CLASS(TModel4202, TModel42Base)
TAVIX_MEMBER_CLASS(TModel4203, TNumericalMember)
TAVIX_MEMBER_CLASS(TModel4204, TNumericalMember)
TAVIX_MEMBER_CLASS(TModel4205, TNumericalMember)

} // namespace tavix
