#pragma once
// The presenters of the reserves windows and of the ten-method average-pressure
// window, without widgets:
// - TPressureSelectPresenter ("压力选择"): the semi-log line the straight-line
//   analysis fitted (the last calculated segment on the semi-log plot), the
//   permeability of that line and the elapsed time at its last point, and the
//   ten textbook average pressures read off it, one text line per ticked method.
// - TReservesPresenter: the buildup window ("储量计算_压力恢复", lg(Pf - Pws)
//   against dt) and the drawdown window ("储量计算_压力降落", the level of the
//   pressure derivative): the period, the band of the log-log plot, the check of
//   the static pressure and the saturation (asked for with "储量计算时参数输入"),
//   and the pore volume, area and reserves of the band.
// - MaterialBalanceRows: the result grid of "储量计算_物质平衡法".
//
// A calculation that lacks what it needs (no fitted line, no permeability, no
// compressibility, a band of fewer points than its fit needs) says which input is
// missing through a message key and computes nothing with it; nothing here writes
// 0 or an infinity in place of a value.

#include "tavix/analyses/AveragePressure.h"
#include "tavix/analyses/BandSelection.h"
#include "tavix/analyses/Reserves.h"
#include "tavix/core/ArrayTypes.h"

#include <array>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace tavix {

class TDocumentSession;
class TModel;
struct TData;

// ---- "压力选择" --------------------------------------------------------------

// The ten methods in the window's order, with the caption of each box and the
// separator written after it, and each method's stated accuracy.
//
// Every method reads the buildup's semi-log line at a time of its own; the
// average pressure is the line there only on the reservoir the method is made
// for (Condition). Its accuracy is then that of the time it reads: Accuracy
// log cycles, shown as Accuracy |m| in pressure. A time read within 2.3 % (the
// line's k, or the porosity, compressibility and area typed, within 2.3 %) is
// 0.01 cycle. On another reservoir the method reads the line at another time
// than the average pressure's and errs by m lg(t_method / t_average), beyond
// its accuracy: the water-drive methods on a closed boundary lie above its
// average pressure, as a boundary fed by water keeps more pressure.
struct TTenMethod {
    TAveragePressureMethod Method;
    const char* Box;       // object name of the check box
    const char* Caption;   // its Chinese caption
    const char* Separator; // written between the caption and the value
    bool NeedsPermeability;
    double Accuracy;       // log cycles of the time read, on its Condition
    const char* Condition; // message key: the reservoir and flow it is made for
};
// The stated accuracy of a method's value on a line of slope m (MPa).
inline double StatedAccuracy(const TTenMethod& method, double slope) {
    return method.Accuracy * (slope < 0 ? -slope : slope);
}
const std::array<TTenMethod, 10>& TenMethods();

// Whether the period is a build-up: its first pressure below its last (at least
// two points).
bool PeriodIsBuildup(const TData& period);

// The average pressure of a matched model with a closed outer boundary at the
// end of the period, from its material balance:
//   p_avg = pi - (B sum q dt) / (ct Vp),
// pi the pressure the record read at rest before the first flowing period (the
// reading at or before its start nearest to it), else the model's initial
// pressure ("17.20", MPa): the flowing pressures alone cannot tell pi from the
// skin (pi - m (pD + S) is the same curve for pi + m dS and S + dS), so a match
// of a drawdown may trade one for the other, and the reading at rest is what an
// engineer takes for pi. The cumulative withdrawal comes from
// the document's rate history (m3/d over h, times B: m3 at reservoir conditions)
// up to the period's last point, Vp the volume the boundary encloses: a closed
// circle pi re^2 h phi ("10.1" re), a closed rectangle (d1 + d3)(d2 + d4) h phi
// ("15.1" to "15.4", the first side facing the third).
struct TBalancePressure {
    double Value = std::numeric_limits<double>::quiet_NaN();      // MPa
    double Time = std::numeric_limits<double>::quiet_NaN();       // h on the test's clock
    double PoreVolume = std::numeric_limits<double>::quiet_NaN(); // m3
    double Withdrawn = std::numeric_limits<double>::quiet_NaN();  // m3 at reservoir conditions
    double Initial = std::numeric_limits<double>::quiet_NaN();    // pi taken, MPa
    bool InitialAtRest = false; // pi the record's reading at rest, not the model's
    // Empty when computed; else the message key of what is missing ("message4651"
    // no closed circle or rectangle, "message4652" no pi, h, phi, ct, B or rate
    // history).
    std::string Problem;
};
// The pore volume of a model with a closed circle or an all-closed rectangle
// (m3); NaN for any other model or a boundary without its size.
double ClosedBoundaryPoreVolume(const TModel& model, double h, double phi);
// sum q dt / 24 of a rate table (from 1: end time h, rate m3/d of each step) up
// to time (h).
double CumulativeVolume(const TTestDataRecord& rates, double time);
// The pressure the record read at rest when the first flowing period began: the
// latest reading of pressures (from 1: time h, MPa) at or before the start of the
// first period of periods (from 1: end time h, rate m3/d) whose rate is not 0;
// nothing when the record holds no reading by then.
std::optional<double> PressureAtRestBeforeFlow(const TTestDataRecord& pressures,
                                               const TTestDataRecord& periods);
TBalancePressure MaterialBalancePressure(const TDocumentSession& session);
// The method the material-balance average pressure ("2.8") is filed under.
inline constexpr int BalancePressureMethodId = 87;
// The methods the drawdown window's, the material balance's and the build-up
// window's reserves are filed under: "15.7" Vp, "15.6" No (N / B at the
// surface), both 10^4 m3, and "15.5" the area (m2).
inline constexpr int DrawdownReservesMethodId = 88;
inline constexpr int BalanceReservesMethodId = 89;
inline constexpr int BuildupReservesMethodId = 97;
// The method the ten methods' average pressures are filed under, each under its
// method's code (AverageMethodCode).
inline constexpr int AverageMethodsMethodId = 98;
// The code of a method's average pressure: "37.12" to "37.19", the water well's
// Song I "37.16@w" and the water drive's Ke I "37.17@w".
const char* AverageMethodCode(TAveragePressureMethod method);

class TPressureSelectPresenter {
public:
    explicit TPressureSelectPresenter(TDocumentSession& session);

    // Reads the line and the well data again; false (Problem names what is
    // missing) when the model has no calculated semi-log segment, or
    // ("message4650") when the document's period is no build-up.
    bool Load();
    bool HasLine() const { return HasLine_; }
    std::string Problem; // message key; empty when the line and k are there

    double Slope() const { return In_.Slope; }
    double Intercept() const { return In_.Intercept; }
    double Permeability() const { return In_.Permeability; }
    double EndTime() const { return In_.EndTime; }
    const TSemilogInputs& Inputs() const { return In_; }

    // The material-balance average pressure of the current model (see
    // TBalancePressure); a computed one is filed in the document's results under
    // BalancePressureMethodId (document modified), an earlier one removed.
    TBalancePressure EvaluateBalance();
    // Its line for the window, the value in the unit system's pressure with its
    // unit and the time it holds at.
    std::string BalanceText(const TBalancePressure& b, const std::string& language) const;

    // One line of the memo.
    struct TLine {
        int Method = 0; // 0..9 in the window's order
        std::string Text;
        double Value = 0;                                           // NaN when not computed
        double Accuracy = std::numeric_limits<double>::quiet_NaN(); // MPa, StatedAccuracy
    };
    // The lines of the ticked methods. captions: the boxes' current captions
    // (the language's). askRmdp is called for the recovery-velocity method and
    // returns the build-up rate (MPa/h, as its prompt and help page name it), or
    // nothing when the user cancelled. Without the
    // line nothing is computed and Problem is set. A method whose input is missing
    // gets its caption with the missing input named, no value.
    std::vector<TLine> Evaluate(const std::array<bool, 10>& ticked,
                                const std::array<std::string, 10>& captions,
                                const std::function<std::optional<double>()>& askRmdp,
                                const std::string& language);

private:
    TDocumentSession& Session_;
    TSemilogInputs In_;
    bool HasLine_ = false;
};

// ---- The buildup and drawdown reserves windows -------------------------------

// What the parameter dialog "储量计算时参数输入" edits: the static pressure Pf
// ("2.8") and the saturation of the fluid ("2.5" So or "2.7" Sg).
struct TReserveParameters {
    double StaticPressure = 0;
    double Saturation = 0;
    int SaturationKind = -1; // 0 So, 1 Sg, -1 none (kinds 6 to 9)
};

class TReservesPresenter {
public:
    // buildup: the pressure-difference window; else the drawdown window.
    TReservesPresenter(TDocumentSession& session, bool buildup);

    // Reads the current period; false when the document has none (at least two
    // points).
    bool Load();
    bool IsBuildup() const { return Buildup_; }
    const TData& Record() const;
    int FluidKind() const;

    // The second plot's points: buildup dt and Pf - p sorted by dt; drawdown dt
    // and the derivative dp/dt (the PPD plot). From index 1.
    TaryDouble SecondX, SecondY;

    // The dialog's values as the document holds them; written back by Store.
    TReserveParameters Parameters() const;
    // Whether the dialog must ask before a band may be chosen (no Pf, no
    // saturation the fluid needs, or a Pf not above every pressure).
    bool NeedsParameters() const;
    // The period's largest pressure (MPa).
    double LargestPressure() const;
    // Checks the dialog's entries: a message key naming what is wrong
    // ("message236" no Pf, "message139" Pf not above the pressures, "message376"
    // no So, "message400" no Sg), empty when they may be stored.
    std::string CheckParameters(const TReserveParameters& p) const;
    // Writes Pf and the saturation into the base data (document modified).
    void StoreParameters(const TReserveParameters& p);

    // The log-log series' x values and the record point each came from.
    void SetBandPoints(std::vector<double> x, std::vector<int> recordPoints);
    TBandSelection Band;
    const TReserves& Result() const { return Result_; }
    // The record points (from 1) of the band; 0 none.
    int FirstRecordPoint() const { return First_; }
    int LastRecordPoint() const { return Last_; }
    // The result note: the slope or the pressure's rate of change, the area,
    // the pore volume and the reserve, in the unit system's units (the internal
    // units' own labels in "StandUnit").
    std::string Note(const std::string& language,
                     const std::string& unitSystem = "StandUnit") const;
    // After each fit or clearing (the window draws the line and the note).
    std::function<void()> OnChanged;

    // Drawdown: puts the record's pseudo-steady range (PseudoSteadyRange) on the
    // band, which fits it; false, with "message7300", when the record shows no
    // such range (the band is left as it was).
    bool UsePseudoSteadyRange();
    std::string Problem; // message key of the last refusal
    // The window's two grids, rows of name, value, unit (values in the unit
    // system's units; "—" where there is none): the inputs the reserves read
    // (q, B, Ct, phi, h, the saturation), and the results of the band (its
    // elapsed times, dp/dt and Vp of the derivative, m* and Vp of the line, A,
    // N at reservoir conditions and N / B at the surface).
    std::vector<std::array<std::string, 3>> InputRows(const std::string& language,
                                                      const std::string& unitSystem) const;
    std::vector<std::array<std::string, 3>> ResultRows(const std::string& language,
                                                       const std::string& unitSystem) const;

private:
    int RecordPoint(int point) const;
    // file: the drawdown's results written to the document too.
    void Refit(int first, int last, bool file = true);
    TReservesInputs Inputs() const;

    TDocumentSession& Session_;
    bool Buildup_;
    std::vector<int> RecordPoints_;
    // Buildup: the record points in the order of the sorted second plot.
    std::vector<int> SortedPoints_;
    TReserves Result_;
    int First_ = 0, Last_ = 0;
};

// ---- "储量计算_物质平衡法" ----------------------------------------------------

// The inputs of the window from the document: well radius, rate, volume factor,
// producing time, porosity, thickness and the fluid's saturation.
TReservesInputs MaterialBalanceInputs(const TDocumentSession& session, double& rw, double& tp);

// The grid after a calculation: six rows of three cells (header, phi_f, A, Vp
// in 10^4 m3, N = S Vp at reservoir conditions and N / B at the surface, both
// in 10^4 m3), values "%10.4f", "—" where a value is not defined.
// The values in the unit system's units of the area ("1.2"), the pore volume
// ("15.7") and the reserve ("15.6").
// The radius re ("10.1", m) of the current model when it is a closed circle;
// NaN for any other model.
double MatchedClosedRadius(const TDocumentSession& session);
// Files a computed balance in the document's results (BalanceReservesMethodId;
// document modified).
void FileMaterialBalance(TDocumentSession& session, const TMaterialBalance& r);

std::vector<std::array<std::string, 3>>
MaterialBalanceRows(const TMaterialBalance& r, const std::string& language,
                    const std::string& unitSystem = "StandUnit");

} // namespace tavix
