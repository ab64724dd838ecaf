#include "tavix/wellbore/WellheadConversion.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <thread>

namespace tavix {

namespace {

constexpr double HalfPi = std::numbers::pi / 2.0;

// The leading rows of a flat table in which no value is -1.
Tary2Double ValidRows(const TaryDouble& flat, int width) {
    Tary2Double rows;
    for (TaryDouble& row : WellboreRows(flat, width)) {
        if (std::find(row.begin(), row.end(), -1.0) != row.end()) {
            break;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

TaryDouble LengthWeightedMeans(const TaryDouble& flat, int width) {
    const Tary2Double rows = ValidRows(flat, width);
    if (rows.empty() || !(rows.back()[0] > 0)) {
        return {};
    }
    const double last = rows.back()[0];
    TaryDouble means(static_cast<std::size_t>(width - 1), 0.0);
    double previous = 0.0;
    for (const TaryDouble& row : rows) {
        const double share = (row[0] - previous) / last;
        for (int c = 1; c < width; ++c) {
            means[static_cast<std::size_t>(c - 1)] += share * row[static_cast<std::size_t>(c)];
        }
        previous = row[0];
    }
    return means;
}

TSurveyTables SurveyTables(const TaryDouble& borehole, double midDepth) {
    // Columns of a survey row: measured depth, vertical depth, inclination.
    const Tary2Double stations = ValidRows(borehole, SurveyRowWidth);
    TSurveyTables t;
    if (stations.empty()) {
        // No survey: a vertical well (the interval's angle above the horizontal is
        // a right angle; 0 would be a horizontal pipe without any column).
        t.AngleTable = {0.0, HalfPi};
        t.DepthTable = {0.0, 0.0, midDepth};
        return t;
    }
    t.AngleTable = {0.0};
    t.DepthTable = {0.0, 0.0};
    double md0 = 0.0;
    double tvd0 = 0.0;
    for (const TaryDouble& s : stations) {
        const double dMd = s[0] - md0;
        const double dTvd = s[1] - tvd0;
        if (dTvd - dMd > 1e-6) {
            t.Excess = dTvd - dMd;
            return t;
        }
        const double ratio = dMd > 0 ? std::min(1.0, dTvd / dMd) : 1.0;
        t.AngleTable.push_back(HalfPi - std::acos(ratio));
        t.DepthTable.push_back(s[0]);
        md0 = s[0];
        tvd0 = s[1];
    }
    if (!(t.DepthTable.back() > midDepth)) {
        t.DepthTable.push_back(midDepth);
    }
    return t;
}

TConversionPlan PrepareConversion(std::string_view wellboreJson, const TConversionWellData& well,
                                  const TWaterDensitySource& waterDensity) {
    TConversionPlan plan;
    auto refuse = [&plan](TConversionRefusal why, double detail = 0.0) {
        plan.Refusal = why;
        plan.Detail = detail;
        return plan;
    };
    if (wellboreJson.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        return refuse(TConversionRefusal::NoConfiguration);
    }
    if (well.FluidKind == -1) {
        return refuse(TConversionRefusal::NoWellInformation);
    }
    if (well.FluidKind != 1 && well.FluidKind != 2 && well.FluidKind != 7) {
        return refuse(TConversionRefusal::FluidKindRefused);
    }
    TWellboreTraverseInput& in = plan.Input;
    const bool withGas = well.FluidKind == 7;
    in.GasKind = well.GasKind + 1;
    in.GasGravity = well.GasGravity;
    in.Standard = well.Standard;
    in.ThermalRadius = well.ThermalRadius;
    in.WaterSalinity = well.WaterSalinity;
    in.WaterWithGas = withGas;
    in.PseudoCriticalMethod = well.CompositionKnown ? TPseudoCriticalMethod::Composition
                                                    : TPseudoCriticalMethod::Standing;
    in.ZFactorMethod = TZFactorMethod::DAK;
    in.ViscosityMethod = TGasViscosityMethod::Lee;
    in.WaterCompressibilityMethod = 1;
    in.WaterVolumeFactorMethod = TWaterVolumeFactorMethod::McCain;
    in.WaterViscosityMethod = TWaterViscosityMethod::McCain;
    in.CompositionFractions.assign(1, 0.0);
    in.CompositionFractions.insert(in.CompositionFractions.end(), well.HydrocarbonFractions.begin(),
                                   well.HydrocarbonFractions.end());
    in.NitrogenFraction = well.NitrogenFraction;
    in.CarbonDioxideFraction = well.CarbonDioxideFraction;
    in.HydrogenSulfideFraction = well.HydrogenSulfideFraction;
    in.ComponentMolarMasses = well.ComponentMolarMasses;
    // A well at rest keeps the column of its own fluid (without static rates the
    // traverse would add no column at all for a point without flow).
    in.StaticGasRate = well.FluidKind == 1 ? 0.0 : 1.0;
    in.StaticWaterRate = well.FluidKind == 2 ? 0.0 : 1.0;
    in.ChokeDepth = 0.0;
    in.ChokeLiquidFactor = 1.0;
    in.EarthGradient = 0.0;
    in.HeatTransferTime = 86400.0;
    in.CoupledThermal = false;
    in.ThermalIterationLimit = 1000;
    double density = 0.0;
    try {
        density = waterDensity(withGas, well.WaterSalinity);
    } catch (const std::exception&) {
        density = 0.0;
    }
    if (!(density > 0) || !std::isfinite(density)) {
        return refuse(TConversionRefusal::WaterDensity);
    }
    in.StandardWaterDensity = density;

    const std::optional<TWellboreRecord> parsed = ParseWellboreJson(wellboreJson);
    if (!parsed) {
        return refuse(TConversionRefusal::BadConfiguration);
    }
    const TWellboreRecord& r = *parsed;
    in.FlowPath = static_cast<TFlowPath>(r.LTLJ + 1);
    in.PressureDropModel = static_cast<TPressureDropModel>(r.YJMX + 1);
    in.AdditionalPressureDrop = r.FJYJ;
    in.MidDepth = r.CCZS;
    if (r.CCZS <= 0) {
        return refuse(TConversionRefusal::MidDepthMissing);
    }
    if (r.Type == 0) {
        return refuse(TConversionRefusal::TemperatureTable);
    }
    if (r.JKWD >= r.JDWD) {
        return refuse(TConversionRefusal::TemperatureOrder);
    }
    in.WellheadTemperature = r.JKWD + 273.15;
    in.BottomholeTemperature = r.JDWD + 273.15;
    in.EarthSurfaceTemperature = in.WellheadTemperature;
    if (!(r.JTFD >= 1) || r.JTFD > 1e6) {
        return refuse(TConversionRefusal::NoSegments);
    }
    in.SegmentCount = static_cast<int>(r.JTFD);

    if (in.FlowPath != TFlowPath::Tubing) {
        // Casing rows: top, bottom, inner diameter, roughness; the means run from
        // the bottom depth on.
        TaryDouble casing;
        for (const TaryDouble& row : WellboreRows(r.Casing, CasingRowWidth)) {
            casing.insert(casing.end(), row.begin() + 1, row.end());
        }
        const TaryDouble means = LengthWeightedMeans(casing, 3);
        if (means.empty()) {
            return refuse(TConversionRefusal::NoCasing);
        }
        in.CasingInnerDiameter = 0.001 * means[0];
        in.CasingRoughness = 0.001 * means[1];
    }
    if (in.FlowPath != TFlowPath::Casing) {
        const TaryDouble means = LengthWeightedMeans(r.Tubing, TubingRowWidth);
        if (means.empty()) {
            return refuse(TConversionRefusal::NoTubing);
        }
        in.TubingInnerDiameter = 0.001 * means[0];
        in.TubingOuterDiameter = 0.001 * means[1];
        in.TubingRoughness = 0.001 * means[2];
    }
    TSurveyTables survey = SurveyTables(r.Borehole, r.CCZS);
    if (survey.Excess > 0) {
        return refuse(TConversionRefusal::VerticalAboveMeasured, survey.Excess);
    }
    in.AngleTable = std::move(survey.AngleTable);
    in.DepthTable = std::move(survey.DepthTable);
    in.Ready = true;
    return plan;
}

std::optional<std::vector<std::optional<double>>>
ConvertWellheadPoints(const TWellboreTraverseInput& input, TPressureKind kind,
                      const std::vector<TWellheadReading>& readings, std::atomic<bool>& stop,
                      std::atomic<int>& done, unsigned threads) {
    std::vector<std::optional<double>> results(readings.size());
    std::atomic<std::size_t> next{0};
    auto work = [&]() {
        TWellboreTraverseInput in = input;
        in.PressureKind = kind;
        for (std::size_t i = next++; i < readings.size() && !stop.load(); i = next++) {
            in.WellheadPressure = readings[i].Pressure;
            in.GasRate = readings[i].GasRate;
            in.WaterRate = readings[i].WaterRate;
            try {
                const double p = ConvertWellheadPressure(in).BottomholePressure;
                if (std::isfinite(p) && p > 0) {
                    results[i] = p;
                }
            } catch (const std::exception&) {
                // The point stays without a pressure; the caller lists it.
            }
            ++done;
        }
    };
    if (threads == 0) {
        threads = std::max(1u, std::thread::hardware_concurrency());
    }
    threads = static_cast<unsigned>(
        std::min<std::size_t>(threads, std::max<std::size_t>(1, readings.size())));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) {
        pool.emplace_back(work);
    }
    work();
    for (std::thread& t : pool) {
        t.join();
    }
    if (stop.load()) {
        return std::nullopt;
    }
    return results;
}

} // namespace tavix
