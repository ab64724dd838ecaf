#pragma once
// The logic of the profile windows without widgets. The in-window profile
// analysis (TPouMianAnalyseFrm) turns the current flow period's derivative,
// taken in equivalent time, into the average permeability and mobility seen
// by the test against the radius of investigation, their local values, and
// through the oil-water relative-permeability table the remaining oil
// saturation. The profile window (TProfileAnalysisFrm) asks the module behind
// "MP" for its profiles; its request and reply are here too.
//
// Radial flow puts dp/d(ln t) on 9.21e-4 q mu B / (k h) (system units: m3/d,
// mPa.s, m, um2, MPa), so each point with a positive level D dt gives
//   k = 9.21e-4 |q| mu B / (h D dt),   r = 2.802 sqrt(k dt / (phi mu Ct)),
//   lambda = 9.21e-4 |q| B / (h D dt), r_lambda = 2.802 sqrt(lambda dt / (phi Ct)),
// and the local value inside the ring at r is r/2 dk/dr + k. The rate is
// taken as its size: the level's sign says nothing about the rock, and a
// negative permeability is no result. Points whose level is not positive
// carry no profile and are left out rather than drawn as zeros.

#include "tavix/core/ArrayTypes.h"
#include "tavix/core/PythonBridge.h"
#include "tavix/core/StraightLineWellData.h"
#include "tavix/document/TavixFile.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavix {

struct TData;
class TdmModel;

// Why no profile is drawn: a message key of MessageName.ini and the value it
// names (a parameter, a table row, the module's own words), joined after the
// text when not empty.
struct TProfileMessage {
    std::string Key;
    std::string Detail;
};

// The bracket of a value in a table column: the rows below and above it.
struct TTableBracket {
    double LowerX = 0, LowerY = 0, UpperX = 0, UpperY = 0;
};

// The bracket of x in the ascending column X (partner column Y, rows from 0,
// at least one): the upper row is the first with X >= x, the lower the last
// with X <= x; an exact hit gives the same row for both. A value beyond the
// table takes the end row for both, so the look-up never leaves the table.
// Tables of every size from one row are searched the same way.
TTableBracket FindTableBracket(double x, const TaryDouble& X, const TaryDouble& Y);

// The oil-water table as numbers sorted by Kro ascending, Sw carried along.
struct TKroTable {
    TaryDouble Kro, Sw;
};
// Reads the table's Kro and Sw texts; nullopt with message when it has fewer
// than two rows or a cell is not a number (Detail: the row, from 1).
std::optional<TKroTable> ReadKroTable(const TaryOilAndWater& table, TProfileMessage& message);
// Sw at relative permeability kr: linear between the bracket's rows.
double SaturationAt(const TKroTable& table, double kr);

// What the in-window analysis needs: the well record's q, mu, B, h, phi and
// Ct, the period's points (arrays from index 1) and the absolute permeability
// (um2; 0 counts as 1).
struct TProfileInputs {
    double q = 0, mu = 0, B = 0, h = 0, phi = 0, Ct = 0;
    int Count = 0;
    TaryDouble Time, Derivative; // COORDDT (h) and DP_DT (MPa/h), from index 1
    TaryOilAndWater Table;
    double AbsolutePermeability = 0.1;
};
TProfileInputs ProfileInputs(const TData& period, const TWellDataRecord& well,
                             const TaryOilAndWater& table, double absolutePermeability);

// The profiles, arrays from index 1 over Count points (the period's points
// with a positive level, in their order).
struct TInWindowProfiles {
    int Count = 0;
    TaryDouble Time, k, r, dkdr, kL, lambda, rLambda, dldr, lambdaL, kr, Sw, So;
    bool Empty() const { return Count == 0; }
};

// Computes the profiles into out; on bad input out is left empty and message
// says why (no positive level, h, mu, phi or Ct not above 0, a table of fewer
// than two rows or with a cell that is not a number).
bool ComputeInWindowProfiles(const TProfileInputs& in, TInWindowProfiles& out,
                             TProfileMessage& message);

// The profile window's reply: "rn", "k_i", "lambda_i", "p", from index 0.
struct TProfileReply {
    TaryDouble rn, k_i, lambda_i, p;
    bool Empty() const { return rn.empty(); }
};

// BasicPar of "MP" for the period (points 1..Count of COORDDT, P and DPDT_DT)
// and the well record, |q| sent.
TJson ProfileRequestPar(const TData& period, const TWellDataRecord& well);

// Sends "Profile_permeability" and reads the reply into reply: true on a
// success whose four arrays are numbers of one length; otherwise reply is left
// as it was and message holds "message4444" with the module's words.
bool RequestProfile(TdmModel& dm, const TJson& basicPar, TProfileReply& reply,
                    TProfileMessage& message);
bool ReadProfileReply(std::string_view answer, TProfileReply& reply, TProfileMessage& message);

} // namespace tavix
