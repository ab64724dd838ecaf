#pragma once
// Requests of the special tests: the three steps of the micro-injection
// (fracture pressure fall-off) analysis, sent as "MF_Process", and the thinning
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

// What the after-closure request returns ("Frac_Pressure_ACA_Lt_Rt").
struct TFracPressureACAResult {
    std::vector<double> Lt, Rt, p;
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
// "t" and "p" of the points later than tc (min), then "tc".
TJson FracPressureACAParams(const TMicroInjectionPoints& points, double tc);

// ---- Replies.
bool ReadFracPressureGReply(std::string_view answer, TFracPressureGResult& result,
                            std::string* error = nullptr);
bool ReadFracPressureGGcReply(std::string_view answer, TFracPressureGGcResult& result,
                              std::string* error = nullptr);
bool ReadFracPressureACAReply(std::string_view answer, TFracPressureACAResult& result,
                              std::string* error = nullptr);

// ---- Requests.
bool RunFracPressureG(TdmModel& dm, const TMicroInjectionPoints& points, double tp, double alpha,
                      TFracPressureGResult& result, std::string* error = nullptr);
// The closure time is result.tc.
bool RunFracPressureGGc(TdmModel& dm, const TMicroInjectionPoints& points,
                        const TFracPressureGResult& g, double Gc, double tp,
                        TFracPressureGGcResult& result, std::string* error = nullptr);
bool RunFracPressureACALtRt(TdmModel& dm, const TMicroInjectionPoints& points, double tc,
                            TFracPressureACAResult& result, std::string* error = nullptr);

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

// The thinned copy of a pressure record. On failure the result is empty (Count 0).
bool RunDataThinning(TdmModel& dm, const TTestDataRecord& pressures, const TTestDataRecord& periods,
                     int Filtration, TTestDataRecord& result, std::string* error = nullptr);

} // namespace tavix
