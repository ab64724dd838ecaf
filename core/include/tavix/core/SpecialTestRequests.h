#pragma once
// Requests of the special tests: the steps of the micro-injection (fracture
// pressure fall-off) analysis, sent as "MF_Process", and the thinning
// of a pressure record, sent as "Brinnet.WTM.start_Data_Thinning".
//
// Each step has a pure builder of its parameter object, a reader of its reply and
// a Run... function that sends the request through TdmModel. A Run... function
// that fails (no answer, an answer that is not an object, or a reply whose
// "messagecode" is not 0) returns False, leaves its result untouched and gives the
// reason in *error. A number missing from a reply, or null there, is NaN.

#include "tavix/core/ArrayTypes.h"
#include "tavix/core/PythonRequests.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

// The current flow period's points, as the document keeps them: arrays used from
// index 1 (element 0 unused).
struct TMicroInjectionPoints {
    std::span<const double> Times;     // absolute times, h
    std::span<const double> Pressures; // absolute pressures, MPa
    int Count = 0;                     // number of points
    double TimeBase = 0.0;             // start of pumping (the start of the period before), h
};

// What the G-function request returns ("MFModelID" "Frac_Pressure_G"). Arrays are
// indexed from 0 and have the length of their reply arrays.
struct TFracPressureGResult {
    std::vector<double> G, newG, newp_G, GdpdG, neg_GdpdG, De_GdpdG_G;
    std::vector<double> newst, newp_st, stdpdst, neg_stdpdst, De_stdpdst_st;
    double Gc = 0.0;    // closure G value proposed by the engine
    double pstar = 0.0; // MPa
};

// What the closure request returns ("Frac_Pressure_G_Gc").
struct TFracPressureGGcResult {
    double tc = 0.0;   // closure time, min
    double pz = 0.0;   // MPa
    double pC = 0.0;   // closure pressure, MPa
    double pISP = 0.0; // instantaneous shut-in pressure, MPa
};

// What the closure-from-time request returns ("Frac_Pressure_G_Tc"): the closure
// G value with the numbers of the closure request.
struct TFracPressureGTcResult : TFracPressureGGcResult {
    double Gc = 0.0;
};

// What the after-closure request returns ("Frac_Pressure_ACA_Lt_Rt").
struct TFracPressureACAResult {
    std::vector<double> Lt, Rt, p;
};

// What the fracture request ("Frac_Pressure_ACA") is sent: the closure found on the
// G-function plot, the injection inputs, the well's rock and fluid, and the slopes
// of the two after-closure lines.
struct TFracPressureACAInputs {
    double tc = 0.0;    // closure time, min
    double Gc = 0.0;    // closure G value
    double pstar = 0.0; // G-function slope, MPa
    double V = 0.0;     // pumped volume, m3
    double tp = 0.0;    // pumping time, min
    double h = 0.0;     // leak-off height, m
    double hf = 0.0;    // fracture height, m
    double n = 0.0;     // power-law index of the fluid
    double v = 0.0;     // Poisson's ratio
    double E = 0.0;     // Young's modulus, MPa
    double a = 0.0;     // drag-reduction coefficient of the fluid
    double ka = 0.0;    // leak-off coefficient
    double Ct = 0.0;    // total compressibility, 1/MPa
    double fai = 0.0;   // porosity
    double miu = 0.0;   // viscosity, mPa s
    double alpha = 0.0; // fracture growth exponent
    std::string fmodel; // "PKN", "KGD" or "Radial"
    double Lt_m = 0.0;  // slope of the linear-flow line, MPa per unit of Lt
    double Rt_m = 0.0;  // slope of the radial-flow line, MPa per unit of Rt
};

// What the fracture request returns.
struct TFracPressureACAFracture {
    double Lf = 0.0; // closed fracture length, m
    double wf = 0.0; // fracture width, m
    double Lk = 0.0; // permeability from the linear segment, mD
    double Rk = 0.0; // permeability from the radial segment, mD
};

// ---- Parameter objects ("BasicPar"). "t" holds the times in minutes from the
// time base, "p" the pressures, both from position 0. Throw ETavixError when
// Count does not fit the arrays.

// "t", "p", "tp" (pumping time, min), "alpha".
TJson FracPressureGParams(const TMicroInjectionPoints& points, double tp, double alpha);
// "t", "p", "G", "newG", "newp_G", "neg_GdpdG" (from the G-function result), "Gc",
// "tp", "pstar" (from the G-function result).
TJson FracPressureGGcParams(const TMicroInjectionPoints& points, const TFracPressureGResult& g,
                            double Gc, double tp);
// The same with "tc" (min) in place of "Gc".
TJson FracPressureGTcParams(const TMicroInjectionPoints& points, const TFracPressureGResult& g,
                            double tc, double tp);
// "t" and "p" of the points later than tc (min), then "tc".
TJson FracPressureACAParams(const TMicroInjectionPoints& points, double tc);
// The inputs under their keys, "fmodel" as text and the rest as numbers.
TJson FracPressureACAFractureParams(const TFracPressureACAInputs& inputs);

// ---- Replies.
bool ReadFracPressureGReply(std::string_view answer, TFracPressureGResult& result,
                            std::string* error = nullptr);
bool ReadFracPressureGGcReply(std::string_view answer, TFracPressureGGcResult& result,
                              std::string* error = nullptr);
bool ReadFracPressureGTcReply(std::string_view answer, TFracPressureGTcResult& result,
                              std::string* error = nullptr);
bool ReadFracPressureACAReply(std::string_view answer, TFracPressureACAResult& result,
                              std::string* error = nullptr);
bool ReadFracPressureACAFractureReply(std::string_view answer, TFracPressureACAFracture& result,
                                      std::string* error = nullptr);

// ---- Requests.
bool RunFracPressureG(TdmModel& dm, const TMicroInjectionPoints& points, double tp, double alpha,
                      TFracPressureGResult& result, std::string* error = nullptr);
// The closure time is result.tc.
bool RunFracPressureGGc(TdmModel& dm, const TMicroInjectionPoints& points,
                        const TFracPressureGResult& g, double Gc, double tp,
                        TFracPressureGGcResult& result, std::string* error = nullptr);
// The closure from a time tc (min): result.Gc, result.tc and the closure numbers.
bool RunFracPressureGTc(TdmModel& dm, const TMicroInjectionPoints& points,
                        const TFracPressureGResult& g, double tc, double tp,
                        TFracPressureGTcResult& result, std::string* error = nullptr);
bool RunFracPressureACALtRt(TdmModel& dm, const TMicroInjectionPoints& points, double tc,
                            TFracPressureACAResult& result, std::string* error = nullptr);
// The closed fracture and the permeabilities ("Frac_Pressure_ACA").
bool RunFracPressureACA(TdmModel& dm, const TFracPressureACAInputs& inputs,
                        TFracPressureACAFracture& result, std::string* error = nullptr);

// ---- Data thinning. Records are used from index 1 (element 0 unused): the
// pressures against time (h, MPa), and the flow-period boundary times (h) with
// their rates (m3/d).

// DataPar {"t", "p", "Flow_Period_Time", "Flow_Period_Rate"}, times measured from
// the first period boundary; FitPar {"Filtration"} (integer, points per log cycle).
// Throws ETavixError when the period record is empty or its rates are too few.
void DataThinningParams(const TTestDataRecord& pressures, const TTestDataRecord& periods,
                        int Filtration, TJson& DataPar, TJson& FitPar);

// Reads the reply's per-period "t" and "p" arrays into a record in absolute time
// (time origin = the first period boundary), periods in order. A point whose time
// or pressure is null is left out.
bool ReadDataThinningReply(std::string_view answer, double timeOrigin, TTestDataRecord& result,
                           std::string* error = nullptr);

// The points per log cycle the analysis plots are thinned to (a long history when
// a period is selected, the report's appendix thinned to the plotted points).
inline constexpr int PlotThinningPointsPerCycle = 100;

// The thinned copy of a pressure record. On failure the result is empty (Count 0).
bool RunDataThinning(TdmModel& dm, const TTestDataRecord& pressures, const TTestDataRecord& periods,
                     int Filtration, TTestDataRecord& result, std::string* error = nullptr);

} // namespace tavix
