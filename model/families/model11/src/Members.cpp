// The member tables of the dual-porosity families with transient
// interporosity flow: model11 (constant storage), model11F and model11H (the
// same members with the F and H changing-storage laws). They are the
// pseudo-steady family's rows (model3::DualPorosityRows) with the transient
// medium, whose block shape the model reads from the document once.

#include "tavix/families/common/Media.h"
#include "tavix/families/model11/Models.h"
#include "tavix/families/model3/Models.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace tavix::model11 {

namespace {

using namespace families;

// The medium of the model's block shape (IdentifierVariant: 0 spheres, 1 slabs).
// In: CD, S, lambda, omega, ...
TTransientDualPorosity Medium(const TKernelCall& call) {
    return {.Omega = call.In[3],
            .Lambda = call.In[2],
            .Shape = call.IdentifierVariant == 1 ? TBlockShape::Slab : TBlockShape::Sphere};
}

// The well, its coupled images (in the same medium) inside storage and skin.
TKernelResult Well(double s, const TKernelCall& call) {
    const TTransientDualPorosity medium = Medium(call);
    if (call.Images != nullptr) {
        return BoundedWellTerm(s, medium, call.In[0], call.In[1], *call.Images);
    }
    return WellTerm(s, medium, call.In[0], call.In[1]);
}

// In: CD, S, lambda, omega, reD; the side's kind says closed or at constant pressure.
TKernelResult Circle(double s, const TKernelCall& call) {
    const TOuterBoundary outer = call.Spec.Boundary.Sides[0] == 'N'
                                     ? TOuterBoundary::Closed
                                     : TOuterBoundary::ConstantPressure;
    return CircleWellTerm(s, Medium(call), call.In[0], call.In[1], call.In[4], outer);
}

// A computing member's fit codes for slabs: the permeability, and the
// changing-storage families' early storage and its time in their dimensional form.
constexpr TCodeSwap SlabFit[] = {{"17.25", "17.3"}, {"60.8", "21.5"}, {"60.9", "21.4"}};

constexpr model3::TDualPorosityMedium Transient = {
    .Well = &Well,
    .Circle = &Circle,
    .Roots = {"TModel11", "TModel11F", "TModel11H"},
    .Context = {.Entries = ceBlockShape},
    .BlockShape = {.SlabFit = SlabFit, .SphereWord = "（球状）", .SlabWord = "（板状）"},
    .ChannelDescriptors = false,
    // Eight terms miss the slab blocks' transition in the closed circle by
    // 1.1e-3 of pD against a Talbot inversion at 30 digits, twelve by 6e-5;
    // the budget's fourteen hold the storage-to-radial transition at large
    // CD e^2S as well.
    .StehfestTerms = BudgetStehfestTerms,
};

constexpr model3::TDualPorosityNames ConstantNames = {
    "TModel11",   "TModel1111", "TModel1112", "TModel1121", "TModel1122", "TModel1123",
    "TModel1131", "TModel1132", "TModel1133", "TModel1134", "TModel1135", "TModel1136",
    "TModel1141", "TModel1142", "TModel1143", "TModel1151", "TModel1152", "TModel1153",
    "TModel1161", "TModel1162", "TModel1171", "TModel1172", "TModel1173", "TModel1181",
    "TModel1182", "TModel1183", "TModel1191", "TModel1192", "TModel1193", "TModel1194",
    "TModel1195", "TModel1196",
};
constexpr model3::TDualPorosityNames FNames = {
    "TModel11F",   "TModel11F11", "TModel11F12", "TModel11F21", "TModel11F22", "TModel11F23",
    "TModel11F31", "TModel11F32", "TModel11F33", "TModel11F34", "TModel11F35", "TModel11F36",
    "TModel11F41", "TModel11F42", "TModel11F43", "TModel11F51", "TModel11F52", "TModel11F53",
    "TModel11F61", "TModel11F62", "TModel11F71", "TModel11F72", "TModel11F73", "TModel11F81",
    "TModel11F82", "TModel11F83", "TModel11F91", "TModel11F92", "TModel11F93", "TModel11F94",
    "TModel11F95", "TModel11F96",
};
constexpr model3::TDualPorosityNames HNames = {
    "TModel11H",   "TModel11H11", "TModel11H12", "TModel11H21", "TModel11H22", "TModel11H23",
    "TModel11H31", "TModel11H32", "TModel11H33", "TModel11H34", "TModel11H35", "TModel11H36",
    "TModel11H41", "TModel11H42", "TModel11H43", "TModel11H51", "TModel11H52", "TModel11H53",
    "TModel11H61", "TModel11H62", "TModel11H71", "TModel11H72", "TModel11H73", "TModel11H81",
    "TModel11H82", "TModel11H83", "TModel11H91", "TModel11H92", "TModel11H93", "TModel11H94",
    "TModel11H95", "TModel11H96",
};

// The H family has no 30-degree member with both sides at constant pressure.
constexpr std::string_view MissingH = "TModel11H42";

std::vector<TMemberSpec> Rows(model3::TStore store, const model3::TDualPorosityNames& names) {
    const auto all = model3::DualPorosityRows(Transient, store, names, ConstantNames);
    std::vector<TMemberSpec> rows;
    std::copy_if(all.begin(), all.end(), std::back_inserter(rows),
                 [](const TMemberSpec& spec) { return spec.ClassName != MissingH; });
    return rows;
}

} // namespace

std::span<const TMemberSpec> MemberTable() {
    static const std::vector<TMemberSpec> rows = Rows(model3::TStore::Constant, ConstantNames);
    return rows;
}

std::span<const TMemberSpec> ChangingStorageTable(TStorageKind kind) {
    static const std::vector<TMemberSpec> f = Rows(model3::TStore::F, FNames);
    static const std::vector<TMemberSpec> h = Rows(model3::TStore::H, HNames);
    return kind == TStorageKind::F ? f : h;
}

} // namespace tavix::model11
