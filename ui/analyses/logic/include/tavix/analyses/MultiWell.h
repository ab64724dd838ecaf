#pragma once
// The multi-well (interference) analyses: "多井分析" on the elapsed time and
// "干扰分析" on the equivalent time of a shut-in after the producing time tp. A
// neighbouring well adds a pressure drift that grows linearly with the elapsed
// time, so the log-log derivative of the tested well's late radial flow rises or
// falls along a straight line in time: X dp/dX = d + ml x, with x the elapsed
// time (or dt^2 / dte on the equivalent time, where the drift's derivative is
// ml dt^2 / dte). The Cartesian fit of the derivative over a late band gives the
// drift rate ml and the derivative level d; the drift is then taken out of
// every point of the period and the corrected pressure is fitted on the
// semi-log plot.
//
// Units are the internal ones (MPa, m3/d, h, m, mPa s, 1/MPa, um2); mD only on
// the notes. With q the rate change into the period, B, mu, h, phi Ct, rw and
// A the area of the well group:
//   Cartesian:  kh/mu = |0.000921 q B / d|           k = (kh/mu) mu / h
//               IPR   = 1 - 24 ml phi Ct h A / (B q)
//   correction: dp_c  = dp - ml dt, that is pc = P - ml dt for a period whose
//               pressure rises and pc = P + ml dt for one whose pressure falls
//               (with a pulse cycle: pc = P - ml dt); the first point's change
//               is dp_c[2]^2 / dp_c[3]
//   semi-log:   kh/mu = |0.002121 q B / m|           k = (kh/mu) mu / h
//               S     = 1.1513 ((b - p0) / m - lg(k / (phi mu Ct rw^2)) - 0.9077)
//               dps   = 0.8686 |m| S                 ri = 3.795 sqrt(k t / (phi mu Ct))
//               pfe   = b - m lg |31.62 ml exp(-IPR / 2) / ((1 - IPR) 4 pi d)|
//               Ef    = (pfe - p0 - dps) / (pfe - p0) for a rising period,
//                       (p0 - pfe - dps) / (p0 - pfe) for a falling one
// with m the slope per log cycle, b the line's pressure at 1 h (of the plotted
// abscissa, so the equivalent-time skin needs no tp term), p0 the pressure at
// the start of the period and t the time at the end of the band.
//
// A result that cannot be computed (no rate, missing well data, a zero slope) is
// not a number, shown "—" and never stored.

#include "tavix/analyses/BandSelection.h"
#include "tavix/core/ArrayTypes.h"
#include "tavix/core/StraightLineWellData.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tavix {

class TAbstractTavixFile;
struct TData;

// The chart, coordinate and method ids the results are filed under.
inline constexpr int MultiWellCartesianChart = 2;
inline constexpr int MultiWellSemilogChart = 8;
inline constexpr int MultiWellCartesianMethod = 91;
inline constexpr int MultiWellSemilogMethod = 92;

// One flow period as the windows use it; arrays from index 1 (element 0 is 0).
struct TMultiWellPeriod {
    int Count = 0;
    TaryDouble DT;            // elapsed time, h
    TaryDouble P;             // pressure (pseudo-pressure of a gas document), MPa
    TaryDouble X;             // log-log abscissa: DT, or the equivalent time
    TaryDouble Change;        // log-log ordinate |P - p0|
    TaryDouble Derivative;    // X dChange/dX
    TaryDouble SemilogX;      // the semi-log plot's abscissa
    double StartPressure = 0; // p0, at dt = 0
    bool WithProducingTime = false;
};

// The period of an analysis record (the document's coordinates: elapsed time, or
// equivalent time in the system with producing time).
TMultiWellPeriod MultiWellPeriod(const TData& record, double startPressure, bool withProducingTime);

// The Cartesian plot's abscissa (from 1): DT, or DT^2 / X with producing time.
TaryDouble MultiWellCartesianAbscissa(const TMultiWellPeriod& period);

// Whether the pressure of the period rises (a buildup or a falloff).
bool MultiWellPeriodRises(const TMultiWellPeriod& period);

struct TMultiWellCartesianFit {
    bool Fitted = false;
    std::string Problem; // message key when nothing was fitted
    int First = -1;      // series points of the band, from 0 (record points + 1)
    int Last = -1;
    double Slope = 0;                    // ml, MPa/h
    double Intercept = 0;                // d, MPa
    double MobilityThickness = 0;        // kh/mu, um2 m/(mPa s)
    double Permeability = 0;             // um2
    double InjectionProductionRatio = 0; // IPR
};

// The line through the derivative of series points first..last (both fitted).
// A band of fewer than two points: "message4531"; a zero or undefined slope:
// "message4532".
TMultiWellCartesianFit FitMultiWellCartesian(const TMultiWellPeriod& period,
                                             const TWellDataRecord& well, double area, int first,
                                             int last);

struct TMultiWellCorrection {
    bool Applied = false;
    std::string Problem;   // "message4530": fewer than three points
    double Rate = 0;       // a in pc = P + a dt
    TaryDouble Pressure;   // pc, from 1
    TaryDouble Change;     // |pc - pc0|, the first replaced by Change[2]^2 / Change[3]
    TaryDouble Derivative; // X dChange/dX of the corrected change
};

// Takes the drift of slope ml out of the period.
TMultiWellCorrection CorrectMultiWell(const TMultiWellPeriod& period, double cartesianSlope,
                                      double pulseCycle);

struct TMultiWellSemilogFit {
    bool Fitted = false;
    std::string Problem;
    int First = -1;
    int Last = -1;
    double Slope = 0;     // m, MPa per log cycle
    double Intercept = 0; // b: the corrected pressure at 1 h on the line
    double StartPressure = 0;
    double EndPressure = 0; // pL, the period's last pressure
    double EndTime = 0;     // abscissa of the band's last point, h
    double MobilityThickness = 0;
    double Permeability = 0;
    double Skin = 0;
    double SkinPressureDrop = 0;
    double FlowEfficiency = 0;
    double InvestigationRadius = 0;
    double ExtrapolatedPressure = 0; // pfe (a pressure also in a gas document)
};

// The semi-log line through the corrected pressure of series points first..last
// against lg X. The extrapolated pressure needs the Cartesian fit; with a pseudo-
// pressure table of points it is turned back into a pressure (after Ef).
TMultiWellSemilogFit FitMultiWellSemilog(const TMultiWellPeriod& period,
                                         const TMultiWellCorrection& correction,
                                         const TMultiWellCartesianFit& cartesian,
                                         const TWellDataRecord& well, int first, int last,
                                         const TMPDataRecord* pseudoPressure = nullptr);

// One result: its note label, code, value (internal units), the number shown and
// its unit text.
struct TMultiWellRow {
    std::string Label;
    std::string Code;
    double Value = 0;
    double Shown = 0; // k and kh/mu x 1000 (mD)
    int Decimals = 4;
    std::string Unit;
};

// The rows of each fit (the band's range codes included where the window stores
// them: "42.3"/"42.4" and "42.5"/"42.6" without producing time).
std::vector<TMultiWellRow> MultiWellCartesianRows(const TMultiWellCartesianFit& fit,
                                                  bool withProducingTime);
std::vector<TMultiWellRow> MultiWellSemilogRows(const TMultiWellSemilogFit& fit,
                                                bool withProducingTime);
// Every code a window files under a method, whether it has a value or not.
std::vector<std::string> MultiWellCodes(bool withProducingTime, int method);

// The notes on the plots: the title, then one line per row (not the range rows).
// Without producing time, wellCase 2 (one injector, one producer) leaves the IPR
// line out of the Cartesian note. Each value is shown in the unit system's unit
// with its label.
std::string MultiWellCartesianNote(const TMultiWellCartesianFit& fit, bool withProducingTime,
                                   int wellCase, const std::string& language,
                                   const std::string& unitSystem = "StandUnit");
std::string MultiWellSemilogNote(const TMultiWellSemilogFit& fit, bool withProducingTime,
                                 const std::string& language,
                                 const std::string& unitSystem = "StandUnit");

// Replaces the window's own codes of the method (chart, coordinates 0) by the rows
// that have a value; the rows of the other window under the same method stay.
void FileMultiWellResults(TAbstractTavixFile& file, const std::vector<TMultiWellRow>& rows,
                          bool withProducingTime, int method);

} // namespace tavix

namespace tavix {

class TDocumentSession;

// The multi-well window without widgets: the current period in its coordinates
// (elapsed time, or the equivalent time with producing time), one band on the
// log-log points and the two stages of the analysis. In the Cartesian stage a
// new range of the band fits the late derivative; the window then asks whether
// to correct, and on yes (Correct) the drift is taken out, the band is cleared
// and the next range is fitted on the semi-log plot of the corrected pressure.
// Every fit files its results at once (only then: a repaint writes nothing) and
// writes [Muliti_IS_TP] IS_TP into the user's Additional_Info.ini. Without the
// producing time the ranges are filed as well, and a window opened again puts
// the stored analysis back (the Cartesian fit, the correction without asking,
// the semi-log fit), refitting and refiling it.
class TMultiWellPresenter {
public:
    enum class TStage { Cartesian, Semilog };

    // additionalInfo: the Additional_Info.ini the IS_TP flag goes to (empty:
    // none is written).
    TMultiWellPresenter(TDocumentSession& session, bool withProducingTime,
                        std::filesystem::path additionalInfo);

    bool WithProducingTime() const { return WithProducingTime_; }
    // Reads the current period; false when the document has none (fewer than
    // two points). Puts a stored analysis back.
    bool Load();
    const TMultiWellPeriod& Period() const { return Period_; }
    // The document is analysed on gas pseudo-pressure (its table has points).
    bool UsesPseudoPressure() const { return Pseudo_.Count > 0; }
    // The Cartesian plot's abscissa (from 1).
    const TaryDouble& CartesianX() const { return CartesianX_; }

    TBandSelection Band;
    TStage Stage() const { return Stage_; }
    const TMultiWellCartesianFit& Cartesian() const { return Cartesian_; }
    const TMultiWellCorrection& Correction() const { return Correction_; }
    const TMultiWellSemilogFit& Semilog() const { return Semilog_; }
    // The message key of the last range that gave no fit or correction, else empty.
    const std::string& Problem() const { return Problem_; }

    // The answer to the question after a Cartesian range: the drift is taken
    // out and the band cleared for the semi-log range. False (nothing changed)
    // without a Cartesian fit or for a period too short (Problem()).
    bool Correct();
    // "还原": no band, no fits, no correction; the window's stored results go.
    void Restore();

    // Without producing time: 1 injectors and producers, 2 one of each (the IPR
    // line is then left off the note).
    int WellCase = 1;
    // WellRecord.PulseCycle: set by the pulse-test window, 0 otherwise.
    double PulseCycle = 0;
    std::string CartesianNote(const std::string& language) const;
    std::string SemilogNote(const std::string& language) const;

    // The corrected pressure as text: one line per point of the document's
    // pressure record, time, four blanks and pressure, ended CR LF; the points of
    // the analysed period carry their corrected pressure (a pressure also in a
    // document analysed on pseudo-pressure). Empty before a correction.
    std::string CorrectedPressureText() const;

    // After each Cartesian fit (the window asks whether to correct).
    std::function<void()> OnCartesianFitted;
    // After every change of the fits, the correction or the band.
    std::function<void()> OnChanged;

private:
    // No band, fits or correction.
    void Clear();
    void RangeChanged(int first, int last);
    void File(const std::vector<TMultiWellRow>& rows, int method);
    void WriteTpFlag() const;
    double StoredValue(const char* code, int chart, int method) const;
    void Changed();

    TDocumentSession& Session_;
    bool WithProducingTime_;
    std::filesystem::path AdditionalInfo_;
    TMultiWellPeriod Period_;
    TaryDouble CartesianX_;
    TWellDataRecord Well_;
    TMPDataRecord Pseudo_; // the document's table when it is analysed on pseudo-pressure
    double Area_ = 0;
    TStage Stage_ = TStage::Cartesian;
    TMultiWellCartesianFit Cartesian_;
    TMultiWellCorrection Correction_;
    TMultiWellSemilogFit Semilog_;
    std::string Problem_;
    bool Restoring_ = false;
};

} // namespace tavix
