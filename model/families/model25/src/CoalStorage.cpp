// The coal-bed members' conversions on the coal storage group.

#include "tavix/families/model25/Models.h"

#include "tavix/model/WellData.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace tavix::model25 {

double CoalStorageGroup(const TModelContext& context, double k, const TWellDataRecord& well) {
    if (context.BaseValues.empty()) {
        return NAN;
    }
    const double pc = context.BaseValueOf("6.2");
    // The temperature is held in degrees C; the group's ratio to the standard
    // temperature of the document's gas volumes takes it absolute.
    const double tc = context.BaseValueOf("6.3") + 273.15;
    const TStandardConditions& standard = context.Standard;
    const double bg = context.BaseValueOf("6.4");
    const double cg = context.BaseValueOf("6.6");
    const double z = context.BaseValueOf("6.7");
    if (!(pc > 0.0) || !(bg > 0.0)) {
        return NAN;
    }
    const double g = k * tc * z * well.h() * standard.Pressure /
                         (std::abs(well.q()) * 0.001842 * standard.TemperatureK() * bg * pc) +
                     well.phi() * well.mu() * cg;
    return g > 0.0 && std::isfinite(g) ? g : NAN;
}

std::optional<TContextMissing> MissingCoalGasData(const TModelContext& context) {
    if (!context.BaseValues.empty() && context.BaseValueOf("6.2") > 0.0 &&
        context.BaseValueOf("6.4") > 0.0) {
        return std::nullopt;
    }
    return TContextMissing{"message7945",
                           "the coal storage group needs the gas data: a critical pressure (6.2) "
                           "and a gas formation volume factor (6.4) above 0"};
}

} // namespace tavix::model25

namespace tavix {

namespace {

constexpr std::string_view NoGroupStatus =
    "no coal storage group: the gas data and the well record give no group above 0";

} // namespace

void TModel2522::DefineIdentity() {
    TComputingMember::DefineIdentity();
    if (const auto missing = model25::MissingCoalGasData(Context)) {
        ReportMissingContext(ModelCode, {*missing}, Language());
    }
}

double TModel2522::Group(const TWellDataRecord& well) {
    if (const auto missing = model25::MissingCoalGasData(Context)) {
        Status = MissingContextText(*missing, Language());
        return NAN;
    }
    const double g =
        Params.Empty() ? NAN : model25::CoalStorageGroup(Context, Params[0].Value, well);
    if (std::isnan(g)) {
        Status = std::string(NoGroupStatus);
    }
    return g;
}

double TModel2522::DimensionlessPressure(double tD) {
    // The curve in tD needs no gas data, but a time in hours turned into tD
    // without them is no number: say which data are missing, not that the
    // time is no number.
    if (!std::isfinite(tD)) {
        if (const auto missing = model25::MissingCoalGasData(Context)) {
            Status = MissingContextText(*missing, Language());
            return NAN;
        }
    }
    return TComputingMember::DimensionlessPressure(tD);
}

double TModel2522::TimeFactor(const TWellDataRecord& well) {
    const double g = Group(well);
    return std::isnan(g) ? NAN : 3.6 * Params[0].Value / (well.rw() * well.rw() * g);
}

void TModel2522::ToDimensionless(const TWellDataRecord& well) {
    TComputingMember::ToDimensionless(well);
    if (TParam* tau = DimensionlessParams.FindByCode("19.3"); tau != nullptr) {
        if (const TParam* rate = Params.FindByCode("19.3"); rate != nullptr) {
            tau->Value = 1.0 / rate->Value;
        }
    }
    const double g = Group(well);
    TParam* cd = DimensionlessParams.FindByCode("9.1");
    const TParam* c = Params.FindByCode("17.1");
    if (std::isnan(g) || cd == nullptr || c == nullptr) {
        return;
    }
    // G stands for phi mu Ct: the storage's phi Ct is G/mu.
    cd->Value =
        c->Value * well.mu() / (2.0 * std::numbers::pi * g * well.h() * well.rw() * well.rw());
}

void TModel2522::FromDimensionless(const TWellDataRecord& well) {
    TComputingMember::FromDimensionless(well);
    const double g = Group(well);
    const TParam* cd = DimensionlessParams.FindByCode("9.1");
    TParam* c = Params.FindByCode("17.1");
    if (std::isnan(g) || cd == nullptr || c == nullptr) {
        return;
    }
    c->Value =
        cd->Value * 2.0 * std::numbers::pi * g * well.h() * well.rw() * well.rw() / well.mu();
}

} // namespace tavix
