// The member table of the dual-porosity threshold-gradient well.

#include "tavix/families/common/Estimates.h"
#include "tavix/families/common/FractureRows.h"
#include "tavix/families/common/Media.h"
#include "tavix/families/model15/LowVelocity.h"
#include "tavix/families/model26/Models.h"

namespace tavix::model26 {

namespace {

using namespace families;

// In: CD, S, GD, omega, lambda. The well face's Bessel values from the
// member's Fennick object.
TKernelResult Well(double s, const TKernelCall& call) {
    const TPseudoSteadyDualPorosity medium{.Omega = call.In[3], .Lambda = call.In[4]};
    // The threshold's well term is shared with the low-velocity family; only the medium differs,
    // so omega = 1 or lambda's limit needs no branch here.
    return model15::LowVelocityMediumWellTerm(s, medium, call.In[0], call.In[1], call.In[2],
                                              call.Special);
}

// The domains reject bad input before a curve is computed: omega may be 1 but not 0, GD and lambda
// may be 0. S has no domain, so a negative skin passes this list.
constexpr TListEntry Head[] = {
    {.Code = "9.1", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CD"},
    {.Code = "17.2", .Default = 0.0, .Label = "S"},
    {.Code = "30.1", .Default = 1e-3, .Domain = TDomain::NonNegative, .Label = "GD"},
    {.Code = "20.4", .Default = 0.1, .Domain = TDomain::UpToOne, .Label = "omega"},
    {.Code = "20.5", .Default = 1e-5, .Domain = TDomain::NonNegative, .Label = "lambda"},
};
constexpr TListEntry Second[] = {{"17.5"}, {"17.4"}, {"17.3"}, {"17.13"}, {"17.1"}, {"17.2"},
                                 {"30.1"}, {"20.4"}, {"20.5"}, {"36.1"},  {"17.20"}};
// The order is what Well indexes: In[0] is CD, In[2] is GD, In[4] is lambda. Reordering the codes
// here without Well would swap parameters silently.
constexpr std::string_view Inputs[] = {"9.1", "17.2", "30.1", "20.4", "20.5"};

// C, S, the gradient, omega and lambda both ways; the storage law's values one way.
constexpr auto Copy = TConversion::Copy;
// The trailing true makes a rule one way: 21.1 = 0.4 reaches 9.14, but changing 9.14 to 0.9 and
// converting back leaves 21.1 at 0.4.
constexpr TConversionRule Rules[] = {{TConversion::Storage, "17.1", "9.1"},
                                     {Copy, "17.2", "17.2"},
                                     {TConversion::PressureGradient, "30.1", "30.1"},
                                     {Copy, "20.4", "20.4"},
                                     {Copy, "20.5", "20.5"},
                                     {Copy, "21.1", "9.14", true},
                                     {Copy, "21.2", "9.16", true}};
// Storage and radial flow.
constexpr int Segments[] = {1, 2};

constexpr TMemberSpec Root(std::string_view cls) {
    TMemberSpec spec{.ClassName = cls};
    spec.FluidKindPermeability = true;
    spec.Dimensionless.Parts[0] = Head;
    spec.Second.Parts[0] = Second;
    spec.Segments = Segments;
    spec.Conversion = Rules;
    // UsesFennick has to accompany Well, which hands call.Special on for its Bessel values.
    spec.Kernel = {.Laplace = &Well, .Inputs = Inputs, .UsesFennick = true};
    spec.Estimate = &EstimateRoot;
    return spec;
}

template <TStorageKind Kind>
constexpr TMemberSpec Amplitude(std::string_view cls) {
    // Starting from Root keeps kernel, inputs and conversions the same, so a twin with 9.14 = 0
    // reproduces TModel26.
    TMemberSpec spec = Root(cls);
    spec.Dimensionless.Parts[1] = AmplitudeDim;
    spec.FitKeys = AmplitudeKeys;
    spec.Storage = AmplitudeLaw<Kind>();
    spec.Invariants = {.ConstantStorageSibling = "TModel26", .Humps = true};
    return spec;
}

constexpr TMemberSpec Members[] = {
    Root("TModel26"),
    Amplitude<TStorageKind::F>("TModel26F"),
    Amplitude<TStorageKind::H>("TModel26H"),
};

} // namespace

// The span views a constant array of static lifetime, so it stays valid after the call.
std::span<const TMemberSpec> MemberTable() {
    return Members;
}

} // namespace tavix::model26
