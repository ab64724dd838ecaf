/*
 * Collects the well data a conversion needs from the document, turns a refused plan into message
 * text, and runs the conversion of wellhead readings on a worker thread. The job starts its thread
 * on construction and shares its stop flag, progress counter and results with it; the results are
 * handed out after the thread has been joined.
 */
#include "tavix/borehole/ConversionRun.h"

#include "tavix/core/MessageText.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/core/PvtRequest.h"
#include "tavix/document/DataManager.h"

namespace tavix {

namespace {

double BaseValue(const TDataManager& doc, std::string_view code) {
    const TParam* p = doc.BaseData.BaseParams.FindByCode(code);
    return p ? p->Value : 0.0;
}

// A flag array too short for the entry reads as 0, the same as a flag that is not set.
int Flag(const TDataManager& doc, int entry) {
    const TaryInteger& flags = doc.BaseData.PVTCalcFlags;
    return entry < static_cast<int>(flags.size()) ? flags[static_cast<std::size_t>(entry)] : 0;
}

} // namespace

TConversionWellData ConversionWellData(const TDataManager& doc) {
    TConversionWellData w;
    w.FluidKind = doc.FluidKind();
    w.GasKind = Flag(doc, 19);
    w.CompositionKnown = Flag(doc, 20) != 0;
    w.GasGravity = BaseValue(doc, "6.1");
    w.Standard = doc.BaseData.TestInfos.Standard();
    w.ThermalRadius = BaseValue(doc, "1.1");
    w.WaterSalinity = BaseValue(doc, "5.35");
    // The document's composition: N2, CO2, H2S, then C1 ... C7+.
    const TGasComponents& y = doc.BaseData.GasComposition;
    w.NitrogenFraction = y[0];
    w.CarbonDioxideFraction = y[1];
    w.HydrogenSulfideFraction = y[2];
    for (std::size_t i = 0; i < w.HydrocarbonFractions.size(); ++i) {
        // The first three slots are taken above, so hydrocarbon i sits at i + 3.
        w.HydrocarbonFractions[i] = y[i + 3];
    }
    const TGasComponents& m = doc.BaseData.ComponentMolarMasses;
    w.ComponentMolarMasses.assign(m.begin(), m.end());
    return w;
}

TWaterDensitySource WaterDensityFrom(TdmModel& dm) {
    // The model is captured by reference and must outlive the returned function.
    return [&dm](bool withGas, double salinity) {
        return PvtWaterRw(dm, withGas ? "WaterWithGas" : "WaterWithoutGas", "Define", salinity);
    };
}

std::string ConversionRefusalKey(TConversionRefusal refusal) {
    using R = TConversionRefusal;
    switch (refusal) {
    case R::None:
        return "";
    case R::NoConfiguration:
        return "message4360";
    case R::NoWellInformation:
        return "message4361";
    case R::FluidKindRefused:
        return "message4362";
    case R::WaterDensity:
        return "message4363";
    case R::BadConfiguration:
        return "message4364";
    case R::MidDepthMissing:
        return "message4365";
    case R::TemperatureTable:
        return "message4366";
    case R::TemperatureOrder:
        return "message4367";
    case R::NoSegments:
        return "message4368";
    case R::NoCasing:
        return "message4369";
    case R::NoTubing:
        return "message4370";
    case R::VerticalAboveMeasured:
        return "message4371";
    }
    return "";
}

std::string ConversionRefusalText(const TConversionPlan& plan, std::string_view language) {
    std::string text = GetMessageText(ConversionRefusalKey(plan.Refusal), language);
    // This refusal alone carries a number, appended after the text.
    if (plan.Refusal == TConversionRefusal::VerticalAboveMeasured) {
        text += FormatFloatCompact("%.2f", plan.Detail);
    }
    return text;
}

TWellheadConversionJob::TWellheadConversionJob(TWellboreTraverseInput input, TPressureKind kind,
                                               std::vector<TWellheadReading> readings,
                                               unsigned threads)
    : Total_(static_cast<int>(readings.size())) {
    // The thread uses this object's members through the captured pointer, so the job must stay in
    // place while it runs. Total_ is already set, since the initialiser reads the size before the
    // readings are moved.
    Thread_ = std::thread(
        [this, input = std::move(input), kind, readings = std::move(readings), threads]() {
            Results_ = ConvertWellheadPoints(input, kind, readings, Stop_, Done_, threads);
            // Set last, so that a finished job already has its results stored.
            Finished_ = true;
        });
}

TWellheadConversionJob::~TWellheadConversionJob() {
    // The stop request comes before the join, so the destructor need not wait for all the
    // readings; without the join the thread would outlive the members it writes.
    Stop_ = true;
    if (Thread_.joinable()) {
        Thread_.join();
    }
}

std::optional<std::vector<std::optional<double>>> TWellheadConversionJob::Wait() {
    // Joining first makes it sound to read Results_. A second call finds nothing to join and
    // returns the same results.
    if (Thread_.joinable()) {
        Thread_.join();
    }
    return Results_;
}

} // namespace tavix
