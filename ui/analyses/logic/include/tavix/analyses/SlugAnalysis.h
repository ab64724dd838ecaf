#pragma once
// The slug-test analysis ("BAAAAAAAAA"): the parameter check of the dialog that
// takes the initial wellbore pressure p0 and the initial reservoir pressure pi,
// the four straight-line plots of the slug period and the wellbore storage C,
// permeability K, skin S and reservoir pressure pi read off a line fitted on one.
//
// The period's points are used from index 1: P the wellbore pressure (MPa) and
// DT the elapsed time (h) since the slug began, when the pressure was p0. The
// plots rest on the integral F(t) of the pressure over the period, started at
// (0, p0), and on I = pi t - F, the integral of pi - p, which is the pressure
// change of a drawdown at a constant rate with storage (the slug's flow rate is
// 24 C dp/dt). On a fitted line (slope m, intercept b), with
// R = lg(K / (phi mu Ct rw^2)):
//   plot 1  Y-X:             pi = m, K = 0.0221 C mu / (|b| h)
//   plot 2  I/(p-p0) - lg t: K = 0.05088 C mu / (|m| h), S = 1.1515 (b/m - R - 0.908)
//   plot 3  the same against the superposition time of the volume flowed in
//   plot 4  p - 1/t:         pi = b, K = 0.0221 C mu (pi - p0) / (|m| h), no S
// (0.05088 = 24 x 0.00212 and 0.0221 = 24 x 0.000921.) Units are the internal
// ones; K in um2 (mD x 1000 only on the note).

#include "tavix/core/ArrayTypes.h"
#include "tavix/model/ConfigFiles.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavix {

class TAbstractTavixFile;

// The dialog's check of p0 and pi against the period's pressures: p0 positive and
// not above the smallest non-zero pressure, pi above the largest. Both are
// checked before anything is stored. MessageKey is "" when both pass; otherwise
// the key of the first failure and which edit takes the focus.
struct TSlugParamCheck {
    std::string MessageKey;           // "message175" .. "message179"
    double Limit = 0;                 // the pressure the message names (MPa)
    bool InitialPressureEdit = false; // the focus goes to p0's edit (else pi's)
};
TSlugParamCheck CheckSlugParams(double p0, double pi, double pMin, double pMax);

struct TSlugPlot {
    int Count = 0;
    TaryDouble X, Y; // from index 1
};

// F over the period's points 1..n: F[0] = 0 at (0, p0), then trapezoids.
TaryDouble CumulativePressureIntegral(const TaryDouble& P, const TaryDouble& DT, int n, double p0);

// The four plots. Plot 3 has one point fewer than the period.
TSlugPlot SlugYXPlot(const TaryDouble& P, const TaryDouble& DT, int n, double p0);
TSlugPlot SlugIntegralPlot(const TaryDouble& P, const TaryDouble& DT, int n, double p0, double pi);
TSlugPlot SlugSuperpositionPlot(const TaryDouble& P, const TaryDouble& DT, int n, double p0,
                                double pi);
TSlugPlot SlugInverseTimePlot(const TaryDouble& P, const TaryDouble& DT, int n);
// Plot 1 to 4; an empty plot for any other number.
TSlugPlot SlugPlot(int plot, const TaryDouble& P, const TaryDouble& DT, int n, double p0,
                   double pi);

struct TSlugWell {
    double Thickness = 0;       // h, m
    double Viscosity = 0;       // mu, mPa s
    double Porosity = 0;        // phi
    double Compressibility = 0; // Ct, 1/MPa
    double WellRadius = 0;      // rw, m
};

struct TSlugResults {
    double Storage = 0;      // C, m3/MPa
    double Permeability = 0; // K, um2 (not a number: "—")
    double Skin = 0;         // not a number for plot 4
    double Pressure = 0;     // pi, MPa
};

// The results of a line (slope, intercept) fitted on plot 1 to 4 with the storage
// C. pi is the value the plot was drawn with for plots 2 and 3. For plot 1 the
// skin is read at the first point of the plot right of xLeft (the left edge of
// the picked points), or its last point when none lies there.
TSlugResults SlugLineResults(int plot, double slope, double intercept, double storage,
                             const TSlugWell& well, double p0, double pi, const TaryDouble& P,
                             const TaryDouble& DT, int n, double xLeft);

// The units the note shows C, K and pi in: none set, the metric note (C in
// m^3/MPa, K in mD, pi in MPa); a unit system's records of C, K and pi
// (ActiveUnitSystem: bbl/psi, mD, psi in field units) convert each once.
struct TSlugNoteUnits {
    std::optional<TParamUnitRecord> Storage, Permeability, Pressure;
};

// The note: C, K (mD), S (plots 1 to 3) and pi, one per line.
std::string SlugNote(int plot, const TSlugResults& results, const TSlugNoteUnits& units = {});

// The line a slug window fitted: the plot it was fitted on (1 to 4), its slope
// and intercept in the plot's values, and its results.
struct TSlugLine {
    int Plot = 0;
    double Slope = 0;
    double Intercept = 0;
    TSlugResults Results;
};

// The method the slug window files its line under (a later line's replacing an
// earlier one's): C "17.1", K "17.3", S "17.2" and pi "17.20" in the internal
// units, and what the window needs to draw the line again when the document is
// opened again: the plot "71.3", the slope "37.7" and the intercept "37.8". A
// value the line cannot give (plot 4's skin, a K that is not positive) is left
// out.
inline constexpr int SlugLineMethodId = 99;
std::vector<std::pair<std::string, double>> SlugLineValues(const TSlugLine& line);

// The line filed in a document, when one is: its plot, storage and pressure
// are read back (none of a plot outside 1 to 4, a storage that is not
// positive); a value left out reads as not a number (shown "—").
std::optional<TSlugLine> StoredSlugLine(TAbstractTavixFile& file);

} // namespace tavix
