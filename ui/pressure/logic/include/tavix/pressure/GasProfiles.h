#pragma once
// The gas well's depth profiles without widgets: the checks before a
// calculation, the call of GasPressureProfile with the document's series, and
// the grids and axis ranges of the three colour maps (depth by time).

#include "tavix/core/GasWell.h"
#include "tavix/core/StandardConditions.h"

#include <optional>
#include <string>
#include <vector>

namespace tavix {

class TAbstractTavixFile;

// The wellhead series of the test record (codes 32.2, 32.7, 32.6, 32.5), each
// with the times of its own table (h): a rate table need not share the gauge's.
struct TGasProfileSeries {
    std::vector<double> Pressure;                                                  // MPa
    std::vector<double> Temperature;                                               // ℃
    std::vector<double> GasRate;                                                   // m3/d
    std::vector<double> WaterRate;                                                 // m3/d
    std::vector<double> PressureTime, TemperatureTime, GasRateTime, WaterRateTime; // h
};

// The four series on the pressure's clock: one entry per pressure sample.
struct TJoinedGasSeries {
    std::vector<double> Time; // h
    std::vector<double> Pressure, Temperature, GasRate, WaterRate;
    // Pressure samples left out: outside the times of the temperatures or of a
    // rate table, where neither is known.
    size_t LeftOut = 0;
};
// Joins the series by time: for every pressure sample, the temperature at its
// time (linear between the temperature samples around it) and the rates in
// force then. A rate table is read as the rate history and its plot read
// rates: a row's rate holds from the row before up to its own time, so the rate
// in force at t is that of the first row at or after t. The series are taken
// in time order.
TJoinedGasSeries JoinGasProfileSeries(const TGasProfileSeries& series);

struct TGasProfileInputs {
    double Twf = 0;   // formation temperature at mid-depth, ℃
    double Hz = 0;    // mid-depth, m
    double H0 = 0;    // gauge depth, m
    double D = 0;     // tubing inner diameter, m
    double Gamma = 0; // gas relative density
    double YN2 = 0, YCO2 = 0, YH2S = 0;
    double Points = 0;            // number of depth points (its fraction is cut off)
    bool DryGas = true;           // the well window's "干气"
    TStandardConditions Standard; // of the gas rates (the document's)
};

// The series of the document's test tables of the four codes (the last table
// of a code wins), empty where a code has none.
TGasProfileSeries ReadGasProfileSeries(TAbstractTavixFile& file);

// The message key of the first failed check, in the dialog's order; nothing
// when the calculation may run.
std::optional<std::string> GasProfileRefusal(const TGasProfileSeries& series,
                                             const TGasProfileInputs& inputs);

// The profiles at the joined samples. The profile routine's condensate flag is
// set for a wet (condensate) gas, not for a dry one.
TGasPressureConRecord ComputeGasProfiles(const TJoinedGasSeries& series,
                                         const TGasProfileInputs& inputs);

enum class TProfileQuantity { Density, Pressure, Temperature };

// One quantity on the grid that the colour map draws: depths from point 1,
// samples from 1 (point 0 and sample 0 are not drawn), temperature in ℃.
struct TProfileGrid {
    std::vector<double> Depths;              // m, the x cells
    std::vector<std::vector<double>> Values; // [sample - 1][depth point - 1]
    double XMin = 0, XMax = 0;               // depth axis
    double VMin = 0, VMax = 0;               // value range
    double TMin = 1, TMax = 1;               // sample axis
};
// Nothing when the record holds no drawable sample.
std::optional<TProfileGrid> ProfileGrid(const TGasPressureConRecord& record,
                                        TProfileQuantity quantity);

} // namespace tavix
