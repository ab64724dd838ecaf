// The members' own factors and conversions (Models.h). Each conversion back is
// the forward one undone step by step, so FromDimensionless after
// ToDimensionless gives every fit value back.

#include "tavix/families/ModelFDHS/Models.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace tavix {

namespace {

using families::TMemberModel;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Pi = std::numbers::pi;

TParam* Find(TParamItems& list, std::string_view code) {
    const int i = TMemberModel::IndexOfAddress(list, code);
    return i < 0 ? nullptr : &list[i];
}

double ValueOf(TParamItems& list, std::string_view code) {
    const TParam* p = Find(list, code);
    return p != nullptr ? p->Value : NaN;
}

struct TPair {
    std::string_view From, To;
};

// to = from / unit, or back.
void ScaleEach(TParamItems& from, TParamItems& to, std::span<const TPair> pairs, double unit,
               bool forward) {
    for (const TPair& pair : pairs) {
        TParam* a = Find(from, pair.From);
        TParam* b = Find(to, pair.To);
        if (a == nullptr || b == nullptr) {
            continue;
        }
        if (forward) {
            b->Value = a->Value / unit;
        } else {
            a->Value = b->Value * unit;
        }
    }
}

// Successive widths (the codes of `widths` the list `from` holds, in order) to
// positions (offset + the widths so far) x scale in `to`, under the width's own
// code or, where `to` lacks it, `outerCode`; and back, each width the position
// less the one before it.
void WidthsAndPositions(TParamItems& from, TParamItems& to,
                        std::span<const std::string_view> widths, std::string_view outerCode,
                        double offset, double scale, bool forward) {
    double before = offset; // the previous position, unscaled
    for (std::string_view code : widths) {
        TParam* width = Find(from, code);
        if (width == nullptr) {
            continue;
        }
        TParam* position = Find(to, code);
        if (position == nullptr && !outerCode.empty()) {
            position = Find(to, outerCode);
        }
        if (position == nullptr) {
            continue;
        }
        if (forward) {
            before += width->Value;
            position->Value = before * scale;
        } else {
            const double at = position->Value / scale;
            width->Value = at - before;
            before = at;
        }
    }
}

// ---- The vertical caves --------------------------------------------------------------------

constexpr TPair VerticalStorages[] = {
    {"5.12", "5.12"}, {"5.4", "5.4"}, {"5.23", "5.23"}, {"21.5", "60.8"}};
constexpr std::string_view VerticalLengths[] = {"5.14", "5.15", "5.18", "5.24", "5.25", "5.27"};

// V = pi phi Ct L^3 and the positions on L; L from the list it is converted from.
void ConvertVertical(TParamItems& fit, TParamItems& dim, const TWellDataRecord& well,
                     bool forward) {
    const double length = ValueOf(forward ? fit : dim, "5.10");
    const double volume = Pi * well.phi() * well.Ct() * length * length * length;
    ScaleEach(fit, dim, VerticalStorages, volume, forward);
    WidthsAndPositions(fit, dim, VerticalLengths, {}, 0.0, 1.0 / length, forward);
}

// ---- The radial caves -------------------------------------------------------------------------

constexpr std::string_view RadialWidths[] = {"5.19", "5.20", "5.21", "5.28", "5.29"};

// (rw + widths)/rw e^S, S from the list converted from.
void ConvertRadial(TParamItems& fit, TParamItems& dim, const TMemberModel& model,
                   const TWellDataRecord& well, bool forward) {
    const double skin = ValueOf(forward ? fit : dim, "5.9");
    const auto& codes = model.Spec().Boundary.Codes;
    WidthsAndPositions(fit, dim, RadialWidths, codes.empty() ? std::string_view{} : codes[0],
                       well.rw(), std::exp(skin) / well.rw(), forward);
}

} // namespace

double TVerticalCaveBase::PressureFactor(const TWellDataRecord& well) {
    const double k = Params.Empty() ? NaN : Params[0].Value;
    return k * ValueOf(Params, "5.10") / (0.003684 * std::abs(well.q()) * well.B() * well.mu());
}

void TVerticalCaveBase::ToDimensionless(const TWellDataRecord& well) {
    TModelFDHSBase::ToDimensionless(well);
    ConvertVertical(Params, DimensionlessParams, well, true);
}

void TVerticalCaveBase::FromDimensionless(const TWellDataRecord& well) {
    // The reference length first: the time factor of the storage time reads it.
    if (TParam* length = Find(Params, "5.10"); length != nullptr) {
        length->Value = ValueOf(DimensionlessParams, "5.10");
    }
    TModelFDHSBase::FromDimensionless(well);
    ConvertVertical(Params, DimensionlessParams, well, false);
}

void TVerticalCaveBase::SecondToDimensionless(const TWellDataRecord& well) {
    TModelFDHSBase::SecondToDimensionless(well);
    ConvertVertical(SecondParams, DimensionlessParams, well, true);
}

void TVerticalCaveBase::SecondFromDimensionless(const TWellDataRecord& well) {
    TModelFDHSBase::SecondFromDimensionless(well);
    ConvertVertical(SecondParams, DimensionlessParams, well, false);
}

void TRadialCaveBase::ToDimensionless(const TWellDataRecord& well) {
    TModelFDHSBase::ToDimensionless(well);
    ConvertRadial(Params, DimensionlessParams, *this, well, true);
}

void TRadialCaveBase::FromDimensionless(const TWellDataRecord& well) {
    TModelFDHSBase::FromDimensionless(well);
    ConvertRadial(Params, DimensionlessParams, *this, well, false);
}

void TRadialCaveBase::SecondToDimensionless(const TWellDataRecord& well) {
    TModelFDHSBase::SecondToDimensionless(well);
    ConvertRadial(SecondParams, DimensionlessParams, *this, well, true);
}

void TRadialCaveBase::SecondFromDimensionless(const TWellDataRecord& well) {
    TModelFDHSBase::SecondFromDimensionless(well);
    ConvertRadial(SecondParams, DimensionlessParams, *this, well, false);
}

// ---- The cylindrical body -------------------------------------------------------------------

// 2 pi 86.4 lambda h/(|q| B): the base factor with the mobility for k/mu.
double TCylinderBodyBase::PressureFactor(const TWellDataRecord& well) {
    return ValueOf(Params, "47.30") * 2.0 * Pi * 86.4 * well.h() / (std::abs(well.q()) * well.B());
}

double TCylinderBodyBase::TimeFactor(const TWellDataRecord& well) {
    return 3.6 * ValueOf(Params, "47.30") / (well.rw() * well.rw() * well.phi() * well.Ct());
}

void TCylinderBodyBase::ToDimensionless(const TWellDataRecord& well) {
    TModelFDHSBase::ToDimensionless(well);
    if (TParam* height = Find(DimensionlessParams, "5.23"); height != nullptr) {
        height->Value = well.h() / well.rw();
    }
}

// ---- The pipe-shaped body -----------------------------------------------------------------------

namespace {

// rp = sqrt(A/(4 pi)) of the first region's area.
double ReferenceRadius(TParamItems& fit) {
    return std::sqrt(ValueOf(fit, "47.25") / (4.0 * Pi));
}

constexpr TPair PipeStorages[] = {{"17.1", "17.1"}, {"21.5", "60.8"}};
constexpr TPair PipeLengths[] = {{"47.23", "47.23"}};

} // namespace

double TPipeBodyBase::PressureFactor(const TWellDataRecord& well) {
    const double area = ValueOf(Params, "47.25");
    return 86.4 * ValueOf(Params, "47.21") * area /
           (std::abs(well.q()) * well.B() * ReferenceRadius(Params));
}

double TPipeBodyBase::TimeFactor(const TWellDataRecord& well) {
    const double rp = ReferenceRadius(Params);
    return 3.6 * ValueOf(Params, "47.21") / (rp * rp * well.phi() * well.Ct());
}

void TPipeBodyBase::ConvertStorages(const TWellDataRecord& well, bool toDimensionless) {
    const double rp = ReferenceRadius(Params);
    ScaleEach(Params, DimensionlessParams, PipeStorages,
              ValueOf(Params, "47.25") * well.phi() * well.Ct() * rp, toDimensionless);
    ScaleEach(Params, DimensionlessParams, PipeLengths, rp, toDimensionless);
}

void TPipeBodyBase::ToDimensionless(const TWellDataRecord& well) {
    TModelFDHSBase::ToDimensionless(well);
    ConvertStorages(well, true);
    // delta = (lambda2 A2)/(lambda1 A1) sqrt(lambda1/lambda2): the second
    // region's conductance over the first's (one way: four fit values).
    if (TParam* delta = Find(DimensionlessParams, "47.21"); delta != nullptr) {
        const double l1 = ValueOf(Params, "47.21");
        const double l2 = ValueOf(Params, "47.22");
        delta->Value =
            l2 * ValueOf(Params, "47.26") / (l1 * ValueOf(Params, "47.25")) * std::sqrt(l1 / l2);
    }
}

void TPipeBodyBase::FromDimensionless(const TWellDataRecord& well) {
    TModelFDHSBase::FromDimensionless(well);
    ConvertStorages(well, false);
}

} // namespace tavix
