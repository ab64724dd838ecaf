// The cave members' own factors and conversions (Models.h).

#include "tavix/core/StraightLineWellData.h"
#include "tavix/families/Model34/Models.h"

#include <cmath>
#include <limits>
#include <utility>

namespace tavix {

namespace {

// Marks a value that cannot be formed; it spreads through the arithmetic below, so a missing input
// shows up as NaN instead of a plausible number.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Gives a pointer into the list itself, so writing through it changes the member's parameter. A
// code the list lacks gives nullptr, which callers test because members carry different codes.
TParam* ListEntry(TParamItems& list, std::string_view code) {
    const int i = families::TMemberModel::IndexOfAddress(list, code);
    return i < 0 ? nullptr : &list[i];
}

} // namespace

// The base conversion runs first, and the term is then written over whatever it left under "38.3".
// With k = 1, q = -10, B = 1, h = 10, mu = 1 and rw = 0.1 the term is 7.36832 / 0.1 = 73.6832.
void TCaveDrilledBase::ToDimensionless(const TWellDataRecord& well) {
    TModel34Base::ToDimensionless(well);
    TParam* term = ListEntry(DimensionlessParams, "38.3");
    if (term != nullptr) {
        const double k = Params.Empty() ? NaN : Params[0].Value;
        term->Value = k * 0.736832 * std::abs(well.q()) * well.B() /
                      (well.h() * well.mu() * well.rw() * well.rw());
    }
}

// Neither tank factor reads the fit list, so changing a conductance or a volume leaves both scales
// where they were. A rate of 43.2 with B = 2 gives a factor of 1.
double TTankNetworkBase::PressureFactor(const TWellDataRecord& well) {
    return 86.4 / (std::abs(well.q()) * well.B());
}

double TTankNetworkBase::TimeFactor(const TWellDataRecord& well) {
    return 3.6 / well.Ct();
}

// The wellbore's storage (the first dimensionless entry, under "9.1" or
// "17.1") and the second storage "60.8": C/Ct and back.
void TTankNetworkBase::ToDimensionless(const TWellDataRecord& well) {
    TModel34Base::ToDimensionless(well);
    TParam* c = ListEntry(Params, "17.1");
    if (c != nullptr && !DimensionlessParams.Empty()) {
        DimensionlessParams[0].Value = c->Value / well.Ct();
    }
    TParam* second = ListEntry(Params, "21.5");
    TParam* secondD = ListEntry(DimensionlessParams, "60.8");
    if (second != nullptr && secondD != nullptr) {
        secondD->Value = second->Value / well.Ct();
    }
}

// Mirrors ToDimensionless entry by entry; a storage coded in only one of the two lists is left as
// the base conversion set it.
void TTankNetworkBase::FromDimensionless(const TWellDataRecord& well) {
    TModel34Base::FromDimensionless(well);
    TParam* c = ListEntry(Params, "17.1");
    if (c != nullptr && !DimensionlessParams.Empty()) {
        c->Value = DimensionlessParams[0].Value * well.Ct();
    }
    TParam* second = ListEntry(Params, "21.5");
    TParam* secondD = ListEntry(DimensionlessParams, "60.8");
    if (second != nullptr && secondD != nullptr) {
        second->Value = secondD->Value * well.Ct();
    }
}

// ---- Chains and the channel -----------------------------------------------------------

namespace {

// A fit code made dimensionless by rw^Power, under the dimensionless code To.
struct TScaled {
    // One From may stand in several rows with different To codes, as "44.4" does; a row acts only
    // when the member has both of its codes.
    std::string_view From, To;
    int Power;
};
// Powers follow the quantity: 3 for volumes, 2 for areas, 1 for lengths. With rw = 0.1 a volume of
// 2 becomes 2 / 0.001 = 2000.
constexpr TScaled ChainScales[] = {
    {"43.1", "43.1", 3},   {"43.2", "43.2", 3}, {"47.10", "47.10", 3}, {"47.11", "47.11", 3},
    {"47.14", "47.14", 3}, {"44.0", "44.0", 2}, {"44.1", "44.1", 2},   {"47.12", "47.12", 2},
    {"47.13", "47.13", 2}, {"44.4", "44.4", 1}, {"44.4", "27.3", 1},   {"49.7", "49.7", 1},
    {"47.9", "47.9", 1},   {"48.0", "48.0", 1}};

double FitValue(TParamItems& list, std::string_view code) {
    const TParam* p = ListEntry(list, code);
    return p != nullptr ? p->Value : NaN;
}

} // namespace

// The first fit code alone decides, so the permeability pair must stay at the head of the list. An
// empty list counts as one fracture, and callers guard that case themselves.
bool TChainBase::TwoFractures() const {
    return !Params.Empty() && (Params[0].Code == "47.32" || Params[0].Code == "47.19");
}

// Two fractures with k1 = 2, A1 = 3, k2 = 4, A2 = 1 give 6 + 4 = 10. The count check protects
// Params[1], and an absent area makes the result NaN.
double TChainBase::Transmissibility() {
    if (Params.Count() < 2) {
        return NaN;
    }
    if (!TwoFractures()) {
        return Params[0].Value * FitValue(Params, "44.0");
    }
    const bool channel = Params[0].Code == "47.19";
    return Params[0].Value * FitValue(Params, channel ? "47.12" : "44.0") +
           Params[1].Value * FitValue(Params, channel ? "47.13" : "44.1");
}

double TChainBase::PressureFactor(const TWellDataRecord& well) {
    return Transmissibility() * 86.4 / (std::abs(well.q()) * well.B() * well.mu() * well.rw());
}

// One fracture uses its permeability without the area, hence rw^2; with two, the sum already holds
// areas, and the further rw^2 cancels them.
double TChainBase::TimeFactor(const TWellDataRecord& well) {
    const double rw2 = well.rw() * well.rw();
    const double base = well.phi() * well.mu() * well.Ct() * rw2;
    if (!TwoFractures()) {
        return Params.Empty() ? NaN : 3.6 * Params[0].Value / base;
    }
    return 3.6 * Transmissibility() / (base * rw2);
}

void TChainBase::Convert(const TWellDataRecord& well, bool toDimensionless) {
    const double rw = well.rw();
    // This loop has to precede the storages: on the way back it restores the area "44.0" in
    // Params, which the one-fracture storage unit then reads.
    for (const TScaled& scaled : ChainScales) {
        TParam* fit = ListEntry(Params, scaled.From);
        TParam* dim = ListEntry(DimensionlessParams, scaled.To);
        if (fit == nullptr || dim == nullptr) {
            continue;
        }
        const double unit = std::pow(rw, scaled.Power);
        if (toDimensionless) {
            dim->Value = fit->Value / unit;
        } else {
            fit->Value = dim->Value * unit;
        }
    }
    // The storages: on phi Ct A rw with one fracture, on phi Ct rw^3 with two.
    const double unit =
        well.phi() * well.Ct() * (TwoFractures() ? rw * rw * rw : FitValue(Params, "44.0") * rw);
    // An empty target stands for the first dimensionless entry, taken by position and not by code.
    const std::pair<std::string_view, std::string_view> storages[] = {{"17.1", ""},
                                                                      {"21.5", "60.8"}};
    for (const auto& [from, to] : storages) {
        TParam* fit = ListEntry(Params, from);
        TParam* dim = to.empty() ? (DimensionlessParams.Empty() ? nullptr : &DimensionlessParams[0])
                                 : ListEntry(DimensionlessParams, to);
        if (fit == nullptr || dim == nullptr) {
            continue;
        }
        if (toDimensionless) {
            dim->Value = fit->Value / unit;
        } else {
            fit->Value = dim->Value * unit;
        }
    }
    // Kappa is derived from the fit values and has no way back here, so only the forward pass
    // writes it; the 6 and 4 above give 0.6.
    if (toDimensionless && TwoFractures()) {
        const bool channel = Params[0].Code == "47.19";
        TParam* kappa = ListEntry(DimensionlessParams, channel ? "17.3" : "44.7");
        if (kappa != nullptr) {
            kappa->Value =
                Params[0].Value * FitValue(Params, channel ? "47.12" : "44.0") / Transmissibility();
        }
    }
}

// Convert comes after the base conversion so that the chain's own scales are the ones that remain.
void TChainBase::ToDimensionless(const TWellDataRecord& well) {
    TModel34Base::ToDimensionless(well);
    Convert(well, true);
}

void TChainBase::FromDimensionless(const TWellDataRecord& well) {
    TModel34Base::FromDimensionless(well);
    Convert(well, false);
}

} // namespace tavix
