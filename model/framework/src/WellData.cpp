#include "tavix/model/WellData.h"

#include "tavix/model/DocumentView.h"

#include <cmath>
#include <string_view>

namespace tavix {
namespace {

struct TBaseField {
    std::size_t Field;
    std::string_view Code;
};

// Fields copied from the base data when the base value is greater than 0.
constexpr TBaseField CopiedFields[] = {
    {wdB, "3.2"},
    {wdMu, "3.3"},
    {wdPhi, "2.2"},
    {wdH, "2.1"},
    {wdRw, "1.1"},
    {wdCt, "2.3"},
    {WellDataIndex::Area, "1.2"},
    {WellDataIndex::OilSaturation, "2.5"},
    {WellDataIndex::ShapeFactor, "2.11"},
    {wdInitialPressure, "2.8"},
    {wdTemperature, "2.9"},
    {WellDataIndex::WellborePressure, "7.6"},
    {wdHorizontalLength, "1.9"},
    {WellDataIndex::PhaseDivisor, "32.16"},
    {WellDataIndex::SolutionGor, "4.4"},
    {WellDataIndex::CondensateGasRatio, "6.9"},
    {wdCL, "2.14"},
    {wdCtv, "2.15"},
    {wdPhiv, "2.16"},
};

// The value at Row, or at Row - 1 when that is 0; absolute.
template <class F>
double PeriodValue(int row, F valueAt) {
    double value = std::fabs(valueAt(row));
    if (value == 0.0 || std::isnan(value)) {
        value = std::fabs(valueAt(row - 1));
    }
    return std::isnan(value) ? 0.0 : value;
}

} // namespace

void LoadBaseParamsIntoWellData(const IDocumentView* document, int currentPeriodIndex,
                                TWellDataRecord& well) {
    if (document == nullptr) {
        return;
    }
    for (const TBaseField& f : CopiedFields) {
        double value = document->BaseValueOf(f.Code);
        if (value > 0.0) {
            well[f.Field] = value;
        }
    }
    well[WellDataIndex::Constant12] = 1.2;
    double field20 = document->BaseValueOf("2.12");
    well[WellDataIndex::Field20] = field20 > 0.0 ? field20 : 0.1;

    if (currentPeriodIndex >= 1) {
        int row = currentPeriodIndex + 1;
        double waterCut = PeriodValue(row, [&](int r) { return document->RateHistoryWaterCut(r); });
        if (waterCut == 0.0) {
            waterCut = document->BaseValueOf("4.7");
        }
        well[WellDataIndex::WaterCut] = waterCut;
        well[WellDataIndex::GasOilRatio] =
            PeriodValue(row, [&](int r) { return document->RateHistoryGasOilRatio(r); });
    }

    if (well.q() == 0.0 || std::isnan(well.q())) {
        well.q() = DefaultWellDataRate;
    }
}

} // namespace tavix
