// The analyses of the flow-segment kinds: what a straight line fitted on a
// segment's own plot (CalcResults) or drawn on the dimensional log-log plot
// (AnalyseLogLogLine) gives. The formulas are the straight-line routines of the
// core, called with the arguments in the order each result needs; the values are
// in the internal units (MPa, m3/d, h, m, mPa s, 1/MPa, um2).
//
// Every analysis first records the line (TFlowSegment::CalcResults: slope and
// intercept, only the slope selected, Calced) and then computes under the guard
// of RunGuarded: an error ends the computation, the results written before it
// keep their values, and the selection that a branch makes at its end is not
// applied. AnalyseLine then drops the selection of results that are 0 or
// undefined.

#include "tavix/core/Errors.h"
#include "tavix/core/StraightLine.h"
#include "tavix/core/TestDataTransform.h"
#include "tavix/model/FlowSegmentKinds.h"

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string>

namespace tavix {
namespace {

// Positions in the radial result list (TFlowSegment10 carries "18.3", "18.1"
// and "18.2" at the positions of "17.5", "17.3" and "17.4").
namespace Radial {
constexpr int PressureA = 2;         // "17.19" the period's first pressure
constexpr int PressureB = 3;         // "17.11" the period's last pressure
constexpr int LineIntercept = 4;     // "17.10"
constexpr int HornerIntercept = 5;   // "17.9"  p* of the Horner line
constexpr int MobilityThickness = 6; // "17.5"  k h / mu
constexpr int Permeability = 7;      // "17.3"  k
constexpr int Skin = 8;              // "17.2"
constexpr int SkinPressureDrop = 9;  // "17.12"
constexpr int FlowEfficiency = 10;   // "17.16"
constexpr int FlowCapacity = 11;     // "17.4"  k h
constexpr int Diffusivity = 12;      // "17.13"
constexpr int Investigation = 13;    // "17.17" radius of investigation
constexpr int LinePressure = 14;     // "17.8"  a pressure read off the line
constexpr int AveragePressure = 15;  // "17.7"  an average-pressure estimate
constexpr int TotalMobility = 16;    // "32.12"; "32.13" oil, "32.14" water, "32.15" gas follow
} // namespace Radial

// Positions of the base parameters the analyses read (the order of BaseParamCodes).
namespace Base {
constexpr int Area = 1;                 // "1.2"
constexpr int OilVolumeFactor = 33;     // "4.1"
constexpr int SolutionGor = 36;         // "4.4"
constexpr int ProducingGor = 37;        // "4.5"
constexpr int WaterCut = 39;            // "4.7"
constexpr int WaterVolumeFactor = 41;   // "5.1"
constexpr int GasVolumeFactor = 47;     // "6.4"
constexpr int ObservationDistance = 92; // "1.22"
} // namespace Base

// The semi-log factor of the phase mobilities (the plain radial one in every kind).
constexpr double SemilogFactor = 0.002121;

bool InRange(int value, int first, int last) {
    return value >= first && value <= last;
}

// The base values of the phase split of oil-water and oil-gas-water.
struct TPhaseBase {
    double WaterCut, ProducingGor, SolutionGor, Bo, Bw, Bg;
};

// The phase mobilities of a semi-log line, written from position First: total
// (from field 21), oil, water and gas.
void WritePhaseMobilities(TParamItems& results, int first, const TWellDataRecord& well,
                          double slope, const TPhaseBase& base) {
    const double q = well.q();
    const double h = well.h();
    const double qw = base.WaterCut * q;
    const double qo = q - qw;
    const double qg = (base.ProducingGor - base.SolutionGor) * qo;
    results[first].Value = SemilogPermeability(well[WellDataIndex::PhaseDivisor], slope, h);
    results[first + 1].Value = std::fabs(base.Bo * SemilogFactor * qo / (slope * h));
    results[first + 2].Value = std::fabs(base.Bw * SemilogFactor * qw / (slope * h));
    results[first + 3].Value = std::fabs(base.Bg * SemilogFactor * qg / (slope * h));
}

// Reads the base values of the phase split through Read (the segment's
// BaseValueAt, which throws without a document).
TPhaseBase ReadPhaseBase(const TFittedLine& line, double (*read)(const TFittedLine&, int)) {
    TPhaseBase base{};
    base.WaterCut = read(line, Base::WaterCut);
    base.ProducingGor = read(line, Base::ProducingGor);
    base.SolutionGor = read(line, Base::SolutionGor);
    base.Bo = read(line, Base::OilVolumeFactor);
    base.Bw = read(line, Base::WaterVolumeFactor);
    base.Bg = read(line, Base::GasVolumeFactor);
    return base;
}

} // namespace

// ---- Semi-log radial flow ----------------------------------------------------------

namespace {

// The (period type, coordinate system) pairs for which the semi-log radial
// analysis computes.
bool IsSemilogComputingPair(int periodType, int coordinateKind) {
    switch (periodType) {
    case 1:
        return coordinateKind == 1;
    case 2:
        // The superposition clocks of a buildup after one rate read as they do
        // after several (they are the Horner and Agarwal forms then).
        return InRange(coordinateKind, 1, 5);
    case 3:
        return coordinateKind == 1 || coordinateKind == 4 || coordinateKind == 5;
    case 4:
        return InRange(coordinateKind, 1, 5);
    default:
        return false;
    }
}

bool IsOneOf(int value, std::initializer_list<int> values) {
    for (int v : values) {
        if (v == value) {
            return true;
        }
    }
    return false;
}

// The radial results of a shut-in's semi-log line (a buildup or a fall-off) on
// any of its clocks: elapsed time, Horner time, equivalent time, superposition
// time and superposition equivalent time. With the clock's offset (lg X = lg dte
// + Offset, TShutInClock) the line's pressure at dte = 1 h is b + m Offset, which
// gives the skin against the pressure at shut-in, and the extrapolation to an
// infinite shut-in p* = b + m (Offset + LgProducing); p1h is the line at dt = 1 h
// on the plot's own clock. The slope m is signed (positive for a buildup, whose
// pressure rises with X); the permeability takes its magnitude.
struct TShutInLine {
    double Skin = 0, LineAtOneHourOfDte = 0, PStar = 0, P1h = 0;
    double Offset = 0;
};

// The reasons a radial line gives no permeability or skin: the rate history
// does not form the period's clock; the period is not read on this clock.
constexpr const char* kNoClockKey = "message5752";
constexpr const char* kNotOnThisClockKey = "message5753";

[[noreturn]] void RefuseClock(int periodType, int coordinateKind) {
    throw EFlowSegmentAnalysisError(
        kNotOnThisClockKey, "no radial analysis of test kind " + std::to_string(periodType) +
                                " on coordinate system " + std::to_string(coordinateKind));
}

// The clock's part of a shut-in's results for a line of permeability k; throws
// EFlowSegmentAnalysisError where the rate history gives no such clock.
TShutInLine ShutInLineResults(const TFittedLine& line, double k) {
    const TWellDataRecord& w = line.Well;
    const double m = line.Slope;
    const double b = line.Intercept;
    const int ck = line.CoordinateKind;
    const TTestDataRecord& rates = line.RateHistory;
    TShutInClock clock;
    double oneHour = 1.0;
    try {
        clock = ShutInClockOf(ck, w.tp(), rates.Time, rates.Value, rates.Count, line.PeriodIndex);
        oneHour =
            TimeFunctionAt(ck, 1.0, w.tp(), rates.Time, rates.Value, rates.Count, line.PeriodIndex);
    } catch (const std::invalid_argument& error) {
        throw EFlowSegmentAnalysisError(kNoClockKey, error.what());
    }
    TShutInLine r;
    r.Offset = clock.Offset;
    r.LineAtOneHourOfDte = b + m * clock.Offset;
    const double pwf = line.PressureA; // the pressure at shut-in
    r.Skin = 1.1513 * ((r.LineAtOneHourOfDte - pwf) / m -
                       std::log10(k / (w.Ct() * w.phi() * w.mu() * w.rw() * w.rw())) - 0.9077);
    r.PStar = b + m * (clock.Offset + clock.LgProducing);
    r.P1h = b + m * std::log10(oneHour);
    return r;
}

} // namespace

void TSemilogRadialSegment::CalcResults(const TFittedLine& line) {
    TFlowSegment::CalcResults(line);
    const int kind = KindInfo() != nullptr ? KindInfo()->ClassNumber : 0;
    RunGuarded([&] {
        const int pt = line.PeriodType;
        const int ck = line.CoordinateKind;
        const int fluid = FluidKindOf(line);

        // The time of the radius of investigation, read before anything is
        // written. Only the branches of the systems 1 to 3 compute the radius;
        // the others do not need the time.
        const bool computing = IsSemilogComputingPair(pt, ck);
        const double T = computing && InRange(ck, 1, 3) ? InvestigationTime(line, kind) : 0.0;

        // The rate-normalised plot of a gas or oil-gas radial-flow segment
        // carries no rate.
        const bool withoutRate = kind == 2 && ck == 5 && (fluid == 2 || fluid == 3);
        ClockOffset = 0;
        if (computing && (pt == 2 || pt == 4)) {
            CalcShutInOnAnyClock(line, withoutRate);
        } else if (computing) {
            CalcOnOwnClock(line, kind, withoutRate, T);
        }
        if (IsMultiphaseFluidKind(fluid)) {
            CalcPhaseMobilities(line, kind, computing);
        }
        if (!computing) {
            RefuseClock(pt, ck);
        }
    });
}

// The current flow period's duration for "2", the time at the last fitted
// point for the others.
double TSemilogRadialSegment::InvestigationTime(const TFittedLine& line, int kind) const {
    if (kind != 2) {
        return InvestigationTimeAtEndDot(line);
    }
    const TaryDouble& times = line.FlowPeriods.Time;
    const int i = line.PeriodIndex;
    if (i < 1 || static_cast<std::size_t>(i) + 1 >= times.size()) {
        throw ETavixError("flow period " + std::to_string(i) + " is not among the flow periods");
    }
    return times[static_cast<std::size_t>(i) + 1] - times[static_cast<std::size_t>(i)];
}

// A buildup or fall-off line on any of the shut-in clocks (TShutInLine).
void TSemilogRadialSegment::CalcShutInOnAnyClock(const TFittedLine& line, bool withoutRate) {
    const TWellDataRecord& w = line.Well;
    const double m = line.Slope;
    const double b = line.Intercept;
    const double pa = line.PressureA;
    const int ck = line.CoordinateKind;
    SetResult(Radial::PressureA, pa);
    SetResult(Radial::PressureB, line.PressureB);
    const double kh = withoutRate ? SemilogKh8(w.q(), w.B(), m) : SemilogKh1(w.q(), w.B(), m);
    SetResult(Radial::MobilityThickness, kh);
    const double k = ProductQuotient2(kh, w.mu(), w.h());
    SetResult(Radial::Permeability, k);
    const TShutInLine r = ShutInLineResults(line, k);
    ClockOffset = r.Offset;
    SetResult(Radial::LineIntercept, r.LineAtOneHourOfDte);
    if (ck == 2 || ck == 4) {
        SetResult(Radial::HornerIntercept, b);
    }
    SetResult(Radial::Skin, r.Skin);
    const double dps = ::tavix::SkinPressureDrop(m, r.Skin);
    SetResult(Radial::SkinPressureDrop, dps);
    SetResult(Radial::FlowCapacity, kh * w.mu());
    SetResult(Radial::Diffusivity, ::tavix::Diffusivity(k, w.mu(), w.phi(), w.Ct()));
    SetResult(Radial::Investigation,
              InvestigationRadius1(k, w.mu(), w.phi(), w.Ct(), InvestigationTimeAtEndDot(line)));
    SetResult(Radial::LinePressure, r.P1h);
    for (int position :
         {Radial::PressureB, Radial::MobilityThickness, Radial::Permeability, Radial::Skin,
          Radial::SkinPressureDrop, Radial::Investigation, Radial::LinePressure}) {
        SelectResult(position);
    }
    if (std::isfinite(r.PStar)) {
        SetResult(Radial::AveragePressure, r.PStar);
        SetResult(Radial::FlowEfficiency, FlowEfficiency1(r.PStar, dps, pa));
        SelectResult(Radial::AveragePressure);
    }
}

// A line on the clock the period type computes with: a drawdown's elapsed
// time, a buildup's Horner or equivalent time, and the superposition clocks.
void TSemilogRadialSegment::CalcOnOwnClock(const TFittedLine& line, int kind, bool withoutRate,
                                           double investigationTime) {
    const TWellDataRecord& w = line.Well;
    const double m = line.Slope;
    const double b = line.Intercept;
    const int pt = line.PeriodType;
    const int ck = line.CoordinateKind;
    const bool plotOfTime = InRange(ck, 1, 3); // the systems 1 to 3
    SetResult(Radial::PressureA, line.PressureA);
    SetResult(Radial::PressureB, line.PressureB);
    if (plotOfTime) {
        SetResult(Radial::LineIntercept, b);
    }
    if (ck == 2) {
        SetResult(Radial::HornerIntercept, b);
    }
    const double kh = withoutRate ? SemilogKh8(w.q(), w.B(), m) : SemilogKh1(w.q(), w.B(), m);
    SetResult(Radial::MobilityThickness, kh);
    const double k = ProductQuotient2(kh, w.mu(), w.h());
    SetResult(Radial::Permeability, k);

    const TOwnClockSkin skin = OwnClockSkin(line, kind, k);
    const double S = skin.Skin;
    if (plotOfTime && !(pt == 4 && ck == 1)) {
        const double dps = ::tavix::SkinPressureDrop(m, S);
        SetResult(Radial::SkinPressureDrop, dps);
        SetResult(Radial::FlowEfficiency, FlowEfficiency1(skin.EfficiencyA, dps, skin.EfficiencyC));
    }
    SetResult(Radial::FlowCapacity, kh * w.mu());
    if (plotOfTime) {
        SetResult(Radial::Diffusivity, ::tavix::Diffusivity(k, w.mu(), w.phi(), w.Ct()));
        SetResult(Radial::Investigation,
                  InvestigationRadius1(k, w.mu(), w.phi(), w.Ct(), investigationTime));
        if (skin.HasLinePressure) {
            SetResult(Radial::LinePressure,
                      ck == 1 ? SemilogLineValue(b, m, w.tp())
                              : SemilogPressureAtTime(b, m, w.B(), w.tp(), S, w.h(), w.q(), w.Ct(),
                                                      w.phi(), w.rw(), k, w.mu()));
        }
    }

    // The selection of the branch.
    for (int position :
         {Radial::PressureB, Radial::MobilityThickness, Radial::Permeability, Radial::Skin}) {
        SelectResult(position);
    }
    if (plotOfTime) {
        SelectResult(Radial::SkinPressureDrop);
        SelectResult(Radial::Investigation);
    }
    if (ck == 2) {
        SelectResult(Radial::HornerIntercept);
        SelectResult(Radial::AveragePressure);
    }
    if (skin.HasLinePressure) {
        SelectResult(Radial::LinePressure);
    }
}

// The branch's average pressure, skin and flow-efficiency pressures, by the
// period type and the clock; written as they are computed.
TSemilogRadialSegment::TOwnClockSkin TSemilogRadialSegment::OwnClockSkin(const TFittedLine& line,
                                                                         int kind, double k) {
    const TWellDataRecord& w = line.Well;
    const double m = line.Slope;
    const double b = line.Intercept;
    const double pa = line.PressureA;
    const double pb = line.PressureB;
    const int pt = line.PeriodType;
    const int ck = line.CoordinateKind;
    TOwnClockSkin r;
    double& S = r.Skin;
    auto logTerm = [&] {
        const double p7 = SemilogLogTerm(b, m, w.phi(), w.Ct(), w.mu(), w[WellDataIndex::Area], k);
        SetResult(Radial::AveragePressure, p7);
        return p7;
    };
    if (pt == 1 && ck == 1) {
        S = SemilogSkin1(pa, b, m, k, w.Ct(), w.phi(), w.mu(), w.rw());
        SetResult(Radial::Skin, S);
        r.EfficiencyA = pa;
        r.EfficiencyC = pb;
    } else if (pt == 2 && ck == 1) {
        r.EfficiencyA = logTerm();
        S = SemilogSkin2(pa, b, m, k, w.Ct(), w.mu(), w.rw(), w.phi());
        SetResult(Radial::Skin, S);
        r.EfficiencyC = pa;
        r.HasLinePressure = true;
    } else if (pt == 4 && ck == 1) {
        // Skin first, then the average pressure.
        S = SemilogSkin2(pa, b, m, k, w.Ct(), w.mu(), w.rw(), w.phi());
        SetResult(Radial::Skin, S);
        const double dps = ::tavix::SkinPressureDrop(m, S);
        SetResult(Radial::SkinPressureDrop, dps);
        const double p7 = logTerm();
        SetResult(Radial::FlowEfficiency, FlowEfficiency4(p7, dps, pa));
        r.HasLinePressure = true;
    } else if (ck == 2) { // (2, 2), (4, 2): Horner
        SetResult(Radial::AveragePressure,
                  SemilogPressureExtrapolation(m, pb, w[WellDataIndex::Field20], w.tp(), k, w.mu(),
                                               w.phi(), w.Ct(), w[WellDataIndex::ShapeFactor]));
        S = HornerSkin(pa, b, m, k, w.Ct(), w.mu(), w.rw(), w.phi(), w.tp());
        SetResult(Radial::Skin, S);
        r.EfficiencyA = pb;
        r.EfficiencyC = pa;
    } else if (ck == 3) { // (2, 3), (4, 3): equivalent time
        r.EfficiencyA = logTerm();
        S = SemilogSkin3(pa, b, m, k, w.Ct(), w.mu(), w.rw(), w.phi(), w.tp());
        SetResult(Radial::Skin, S);
        r.EfficiencyC = pa;
        r.HasLinePressure = true;
    } else if (pt == 3 && ck == 1) {
        // The fracture-system kinds take the skin against the period's last pressure.
        const double p = IsOneOf(kind, {11, 31, 32}) ? pb : pa;
        S = SemilogSkin2(p, b, m, k, w.Ct(), w.mu(), w.rw(), w.phi());
        SetResult(Radial::Skin, S);
        r.EfficiencyA = pa;
        r.EfficiencyC = b;
    } else if (pt == 3 && ck == 4) {
        S = SemilogSkin4(pa, m, b, k, w.Ct(), w.mu(), w.rw(), w.phi());
        SetResult(Radial::Skin, S);
    } else if (pt == 4 && ck == 4) {
        S = SuperpositionSkin(line.RateHistory, line.PeriodIndex, pa, b, m, k, w.Ct(), w.mu(),
                              w.rw(), w.phi());
        SetResult(Radial::Skin, S);
    } else { // (3, 5), (4, 5)
        S = SemilogSkin5(m, b, k, w.Ct(), w.mu(), w.rw(), w.phi());
        SetResult(Radial::Skin, S);
    }
    return r;
}

// Oil-water and oil-gas-water: the phase mobilities take the place of the
// mobility-thickness and the permeability. "2" and "29" select them only
// where the branch computed.
void TSemilogRadialSegment::CalcPhaseMobilities(const TFittedLine& line, int kind, bool computing) {
    WritePhaseMobilities(*ResultParams, Radial::TotalMobility, line.Well, line.Slope,
                         ReadPhaseBase(line, &TFlowSegment::BaseValueAt));
    if (computing || !IsOneOf(kind, {2, 29})) {
        SelectResult(Radial::MobilityThickness, false);
        SelectResult(Radial::Permeability, false);
        for (int i = 0; i < 4; ++i) {
            SelectResult(Radial::TotalMobility + i);
        }
    }
}

void TSemilogRadialSegment::AnalyseLogLogLine(const TFittedLine& line) {
    TFlowSegment::AnalyseLogLogLine(line);
    const int kind = KindInfo() != nullptr ? KindInfo()->ClassNumber : 0;
    if (!IsOneOf(kind, {2, 29, 13, 18})) {
        return;
    }
    RunGuarded([&] {
        if (IsMultiphaseFluidKind(FluidKindOf(line))) {
            return;
        }
        const TWellDataRecord& w = line.Well;
        // The line is the derivative plateau; its intercept is the plateau level.
        // The log-log plots show the pressure change itself on every clock (the
        // superposition ones too), so the rate stays in the flow capacity.
        const double kh = PermThicknessFromDerivative(w.q(), w.B(), line.Intercept);
        LineParams->GetItem(2).Value = kh;
        LineParams->GetItem(3).Value = ProductQuotient(kh, w.mu(), w.h());
        LineParams->GetItem(2).Selected = true;
        LineParams->GetItem(3).Selected = true;
    });
}

// ---- Radial flow bounded by faults and wedges -------------------------------------------

namespace {

// The mobility-thickness corrected for the boundary: a fault doubles the slope,
// a wedge of angle theta multiplies it by 360 / theta.
double BoundedMobilityThickness(int kind, const TWellDataRecord& w, double m,
                                const std::string& segmentId) {
    switch (kind) {
    case 3:
        return SemilogKhHalfSlope(w.q(), w.B(), m);
    case 4:
        return WedgeKh30(w.q(), w.B(), m);
    case 22:
        return WedgeKh60(w.q(), w.B(), m);
    case 23:
        return WedgeKh90(w.q(), w.B(), m);
    case 24:
        return WedgeKh120(w.q(), w.B(), m);
    default:
        throw ETavixError("no boundary factor for flow segment " + segmentId);
    }
}

} // namespace

void TBoundedRadialSegment::CalcResults(const TFittedLine& line) {
    TFlowSegment::CalcResults(line);
    const int kind = KindInfo() != nullptr ? KindInfo()->ClassNumber : 0;
    RunGuarded([&] {
        const TWellDataRecord& w = line.Well;
        const double m = line.Slope;
        const double b = line.Intercept;
        const double pa = line.PressureA;
        const double pb = line.PressureB;
        const int pt = line.PeriodType;
        const int ck = line.CoordinateKind;

        const bool computing =
            (ck == 1 && InRange(pt, 1, 4)) || ((ck == 2 || ck == 3) && (pt == 2 || pt == 4));
        if (computing) {
            SetResult(Radial::PressureA, pa);
            SetResult(Radial::PressureB, pb);
            SetResult(Radial::LineIntercept, b);
            if (ck == 2) {
                SetResult(Radial::HornerIntercept, b);
            }
            const double kh = BoundedMobilityThickness(kind, w, m, SegmentId);
            SetResult(Radial::MobilityThickness, kh);
            const double k = ProductQuotient2(kh, w.mu(), w.h());
            SetResult(Radial::Permeability, k);

            auto logTerm = [&] {
                const double p7 =
                    SemilogLogTerm(b, m, w.phi(), w.Ct(), w.mu(), w[WellDataIndex::Area], k);
                SetResult(Radial::AveragePressure, p7);
                return p7;
            };
            double S = 0;
            double effA = 0;
            double effC = 0;
            bool hasLinePressure = false;
            if (pt == 1 && ck == 1) {
                S = SemilogSkin1(pa, b, m, k, w.Ct(), w.phi(), w.mu(), w.rw());
                effA = pa;
                effC = pb;
            } else if (pt == 3 && ck == 1) {
                S = SemilogSkin2(pb, b, m, k, w.Ct(), w.mu(), w.rw(), w.phi());
                effA = pa;
                effC = b;
            } else if (ck == 1) { // (2, 1), (4, 1)
                effA = logTerm();
                S = SemilogSkin2(pa, b, m, k, w.Ct(), w.mu(), w.rw(), w.phi());
                effC = pa;
                hasLinePressure = true;
            } else if (ck == 2) { // (2, 2), (4, 2)
                SetResult(Radial::AveragePressure,
                          SemilogPressureExtrapolation(m, pb, w[WellDataIndex::Field20], w.tp(), k,
                                                       w.mu(), w.phi(), w.Ct(),
                                                       w[WellDataIndex::ShapeFactor]));
                S = HornerSkin(pa, b, m, k, w.Ct(), w.mu(), w.rw(), w.phi(), w.tp());
                effA = pb;
                effC = pa;
            } else { // (2, 3), (4, 3)
                effA = logTerm();
                S = pt == 2 ? SemilogSkin3(pa, b, m, k, w.Ct(), w.mu(), w.rw(), w.phi(), w.tp())
                            : HornerSkin(pa, b, m, k, w.Ct(), w.mu(), w.rw(), w.phi(), w.tp());
                effC = pa;
                hasLinePressure = true;
            }
            SetResult(Radial::Skin, S);
            const double dps = SkinPressureDrop(m, S);
            SetResult(Radial::SkinPressureDrop, dps);
            SetResult(Radial::FlowEfficiency, FlowEfficiency1(effA, dps, effC));
            SetResult(Radial::FlowCapacity, kh * w.mu());
            SetResult(Radial::Diffusivity, Diffusivity(k, w.mu(), w.phi(), w.Ct()));
            SetResult(Radial::Investigation, InvestigationRadius1(k, w.mu(), w.phi(), w.Ct(),
                                                                  InvestigationTimeAtEndDot(line)));
            if (hasLinePressure) {
                SetResult(Radial::LinePressure,
                          ck == 1 ? SemilogLineValue(b, m, w.tp())
                                  : SemilogPressureAtTime(b, m, w.B(), w.tp(), S, w.h(), w.q(),
                                                          w.Ct(), w.phi(), w.rw(), k, w.mu()));
            }

            for (int position : {Radial::PressureB, Radial::MobilityThickness, Radial::Permeability,
                                 Radial::Skin, Radial::SkinPressureDrop, Radial::Investigation}) {
                SelectResult(position);
            }
            if (ck == 2) {
                SelectResult(Radial::HornerIntercept);
                SelectResult(Radial::AveragePressure);
            } else if (hasLinePressure) {
                // The single fault's buildup on equivalent time after later periods
                // reports the average pressure instead of the line's pressure.
                const bool average = kind == 3 && pt == 4 && ck == 3;
                SelectResult(average ? Radial::AveragePressure : Radial::LinePressure);
            }
        }

        if (IsMultiphaseFluidKind(FluidKindOf(line))) {
            WritePhaseMobilities(*ResultParams, Radial::TotalMobility, w, m,
                                 ReadPhaseBase(line, &TFlowSegment::BaseValueAt));
            SelectResult(Radial::MobilityThickness, false);
            SelectResult(Radial::Permeability, false);
            for (int i = 0; i < 4; ++i) {
                SelectResult(Radial::TotalMobility + i);
            }
        }
        if (!computing) {
            RefuseClock(pt, ck);
        }
    });
}

// ---- Boundary-dominated flow ---------------------------------------------------------

void TBoundaryDominatedSegment::CalcResults(const TFittedLine& line) {
    TFlowSegment::CalcResults(line);
    RunGuarded([&] {
        const int pt = line.PeriodType;
        const int ck = line.CoordinateKind;
        const bool flowing = (pt == 1 || pt == 3) && ck == 1;
        const bool shutIn = (pt == 2 && InRange(ck, 1, 3)) || (pt == 4 && InRange(ck, 1, 5));
        if (!flowing && !shutIn) {
            return;
        }
        const TWellDataRecord& w = line.Well;
        const double m = line.Slope;
        SetResult(2, DrainageAreaFromSlope(w.phi(), w.Ct(), Result(0), w.h(), w.q(), w.B()));
        const double poreVolume = PssSlopeTerm(w.Ct(), m, w.q(), w.B()); // 10^4 m3
        SetResult(3, poreVolume);
        if (shutIn) {
            SetResult(5, RadiusFromArea(poreVolume, w.phi(), w.h()));
        }
        // The oil in place at stock-tank conditions, Vp So / Bo (10^4 m3): the
        // oil the pore volume holds, shrunk to the tank by the oil's volume
        // factor. No oil saturation known (0): no result.
        SetResult(4, MultiplyValues(w[WellDataIndex::OilSaturation], poreVolume) / w.B());
        SelectResult(2);
        SelectResult(3);
        SelectResult(4);
        if (shutIn) {
            SelectResult(5);
        }
    });
}

// ---- The kinds with analyses of their own ---------------------------------------------

void TFlowSegment1::CalcResults(const TFittedLine& line) {
    TFlowSegment::CalcResults(line);
    RunGuarded([&] {
        // The Cartesian slope of early storage, MPa/h.
        SetResult(2, WellboreStorageFromSlope2(line.Well.q(), line.Well.B(), line.Slope));
        SelectResult(2);
    });
}

void TFlowSegment1::AnalyseLogLogLine(const TFittedLine& line) {
    TFlowSegment::AnalyseLogLogLine(line);
    RunGuarded([&] {
        const TWellDataRecord& w = line.Well;
        // The unit-slope power law's coefficient is the pressure change at 1 h
        // (of the pressure change itself on every clock).
        const double C = WellboreStorageFromSlope(w.q(), w.B(), line.Intercept);
        LineParams->GetItem(2).Value = C;
        LineParams->GetItem(3).Value = DimensionlessStorage(C, w.phi(), w.Ct(), w.h(), w.rw());
        LineParams->GetItem(2).Selected = true;
        LineParams->GetItem(3).Selected = true;
    });
}

void TFlowSegment12::CalcResults(const TFittedLine& line) {
    TFlowSegment::CalcResults(line);
    RunGuarded([&] {
        // The transition level "19.1": the pressure of the line through the
        // transition's points at their centre (the mean pressure of the points,
        // which a least-squares line passes through), on the plot's own clock.
        const TaryDouble& x = line.SemilogTime;
        if (StartDotNum < 0 || EndDotNum < StartDotNum ||
            static_cast<std::size_t>(EndDotNum) + 1 >= x.size()) {
            throw ETavixError("the transition's points are not on its plot");
        }
        double sum = 0;
        for (int j = StartDotNum; j <= EndDotNum; ++j) {
            sum += std::log10(x[static_cast<std::size_t>(j) + 1]);
        }
        const double level = line.Intercept + line.Slope * sum / (EndDotNum - StartDotNum + 1);
        const int position = IndexOfParam(*ResultParams, "19.1");
        if (position < 0 || !std::isfinite(level)) {
            throw ETavixError("no transition level");
        }
        SetResult(position, level);
        SelectResult(position);
    });
}

void TFlowSegment12::AnalyseLogLogLine(const TFittedLine& line) {
    TFlowSegment::AnalyseLogLogLine(line);
    Trough = {};
    const int kind = line.CoordinateKind;
    TroughOnTime = kind == 1 || kind == 3 || kind == 5;
    if (StartDotNum >= 0 && EndDotNum > StartDotNum) {
        Trough = DerivativeTrough(line.LogLogTime, line.LogLogDerivative, StartDotNum + 1,
                                  EndDotNum + 1);
    }
}

void TFlowSegment14::CalcResults(const TFittedLine& line) {
    TFlowSegment::CalcResults(line);
    SetResult(0, line.Slope);
    SetResult(1, line.Intercept);
    // The period's start pressure: PressureA, but for a water well, whose
    // pressures come the other way round.
    const double start = FluidKindOf(line) == 1 ? line.PressureB : line.PressureA;
    InterceptChange = line.CoordinateKind == 5 ? line.Intercept : line.Intercept - start;
}

void TFlowSegment15::CalcResults(const TFittedLine& line) {
    TFlowSegment::CalcResults(line);
    SetResult(0, line.Slope);
    SetResult(1, line.Intercept);
}

void TFlowSegment19::CalcResults(const TFittedLine& line) {
    TFlowSegment::CalcResults(line);
    const double hp = line.PerforatedThickness;
    if (!(std::isfinite(hp) && hp > 0)) {
        throw ETavixError("the perforated thickness must be a number larger than 0, not " +
                          std::to_string(hp));
    }
    RunGuarded([&] {
        const int pt = line.PeriodType;
        const int ck = line.CoordinateKind;
        const bool computing =
            ((pt == 1 || pt == 3) && ck == 1) || ((pt == 2 || pt == 4) && InRange(ck, 1, 3));
        if (!computing) {
            return;
        }
        const TWellDataRecord& w = line.Well;
        const double kh = SemilogKh1(w.q(), w.B(), line.Slope); // of the perforated interval
        SetResult(2, kh);
        SetResult(3, ProductQuotient3(kh, w.mu(), hp));
        SelectResult(2);
        SelectResult(3);
    });
}

void TFlowSegment20::CalcResults(const TFittedLine& line) {
    TFlowSegment::CalcResults(line);
    RunGuarded([&] {
        const TWellDataRecord& w = line.Well;
        SetResult(2, 0.0039438 * w.q() * w.B() / (line.Slope * w.h()) *
                         std::sqrt(w.mu() / (w.phi() * w.Ct())));
        SelectResult(2);
    });
}

void TFlowSegment25::CalcResults(const TFittedLine& line) {
    TFlowSegment::CalcResults(line);
    // The second "17.19" (position 14) keeps the period's first pressure.
    SetResult(14, line.PressureA);
}

void TFlowSegment27::CalcResults(const TFittedLine& line) {
    TFlowSegment::CalcResults(line);
    RunGuarded([&] {
        const TWellDataRecord& w = line.Well;
        const double m = line.Slope;
        const double b = line.Intercept;
        const double re =
            std::sqrt(BaseValueAt(line, Base::Area) / std::numbers::pi_v<long double>);
        const double T = InvestigationTimeAtEndDot(line);
        if (IsMultiphaseFluidKind(FluidKindOf(line))) {
            const TPhaseBase base = ReadPhaseBase(line, &TFlowSegment::BaseValueAt);
            const double qw = base.WaterCut * w.q();
            const double qo = w.q() - qw;
            const double qg = (base.ProducingGor - base.SolutionGor) * qo;
            const double mobility = SemilogPermeability(w.q() * w.B(), m, w.h());
            SetResult(10, mobility);
            SetResult(11, std::fabs(base.Bo * (SemilogFactor * qo) / (m * w.h())));
            SetResult(12, std::fabs(base.Bw * (SemilogFactor * qw) / (m * w.h())));
            SetResult(13, std::fabs(base.Bg * (SemilogFactor * qg) / (m * w.h())));
            const double rwe = HorizontalWellEffectiveRadius(w, re);
            SetResult(4, rwe);
            const double S = SemilogSkinFromRecord(w, false, mobility, m, b, line.PressureA);
            SetResult(5, S);
            SetResult(6, LogRwRatio(w, rwe));
            SetResult(7, SkinPressureDrop(m, S));
            SetResult(8, InvestigationRadius1(mobility, 1, w.phi(), w.Ct(), T));
            SetResult(9, SemilogLineValue2(b, m, w.tp()));
            for (int position : {4, 6, 7, 8, 9, 10, 11, 12, 13}) {
                SelectResult(position);
            }
            return;
        }
        if (!InRange(line.PeriodType, 1, 4) || !InRange(line.CoordinateKind, 1, 5)) {
            return;
        }
        SetResult(2, line.PressureB);
        const double k = SemilogPermFromRecord(w, m);
        SetResult(3, k);
        const double rwe = HorizontalWellEffectiveRadius(w, re);
        SetResult(4, rwe);
        const double S = SemilogSkinFromRecord(w, true, k, m, b, line.PressureA);
        SetResult(5, S);
        SetResult(6, LogRwRatio(w, rwe));
        SetResult(7, SkinPressureDrop(m, S));
        SetResult(8, InvestigationRadius1(k, w.mu(), w.phi(), w.Ct(), T));
        SetResult(9, SemilogLineValue2(b, m, w.tp()));
        for (int position : {2, 3, 4, 6, 7, 8, 9}) {
            SelectResult(position);
        }
    });
}

void TFlowSegment30::CalcResults(const TFittedLine& line) {
    TFlowSegment::CalcResults(line);
    RunGuarded([&] {
        const TWellDataRecord& w = line.Well;
        const double r = BaseValueAt(line, Base::ObservationDistance); // to the active well, m
        const double m = line.Slope;
        const double kh = std::fabs(SemilogFactor * w.q() * w.B() / m);
        SetResult(2, kh);
        SetResult(3, kh * w.mu() / w.h());
        // The line-source intercept gives the storativity phi Ct h.
        SetResult(4, std::pow(10.0, 0.9077 - line.Intercept / m) * kh / (r * r));
        SelectResult(2);
        SelectResult(3);
        SelectResult(4);
    });
}

std::string SegmentLineRefusal(const TFlowSegment& segment, const TFittedLine& line, int first,
                               int last, bool pressureFalls) {
    if (last - first + 1 < 3) {
        return "message5301";
    }
    if (segment.SegmentId == "12") {
        return {};
    }
    const double m = line.Slope;
    if (!std::isfinite(m) || !(std::fabs(m) > 1e-12)) {
        return "message5302";
    }
    const bool radial = dynamic_cast<const TSemilogRadialSegment*>(&segment) != nullptr ||
                        dynamic_cast<const TBoundedRadialSegment*>(&segment) != nullptr;
    if (radial && segment.ChartName == "BDST" && (m < 0) != pressureFalls) {
        return "message5303";
    }
    return {};
}

} // namespace tavix
