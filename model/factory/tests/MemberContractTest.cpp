// The model contract over every created row of every built family, and the
// invariants each member's row declares: its late behaviour by boundary kind,
// its infinite sibling when its boundaries are moved far away, and its
// constant-storage sibling when its changing storage is made neutral; the rows
// whose matrix blocks are spheres or slabs, with each block shape. A class
// written by hand (the slug test) has its own family test.

#include "ContractTest.h"
#include "MemberMaking.h"
#include "tavix/families/common/MemberModel.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/model/ModelTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

using namespace tavix;
using namespace tavix::families;

namespace {

// tD dpD/dtD by a central difference in ln tD.
double LogDerivative(TModel& model, double t) {
    const double h = 0.05;
    return (model.DimensionlessPressure(t * std::exp(h)) -
            model.DimensionlessPressure(t * std::exp(-h))) /
           (2.0 * h);
}

std::unique_ptr<TModel> Make(std::string_view code, const std::string& shape) {
    return test::MakeMember(code, shape);
}

std::unique_ptr<TModel> MakeClass(std::string_view className, const std::string& shape) {
    return test::MakeMemberClass(className, shape);
}

// The sibling takes the member's values of the codes both lists hold, a code
// that stands more than once (a layer's) entry by entry.
void CopyShared(const TModel& from, TModel& to) {
    std::map<std::string, int> seen;
    for (const auto& param : to.DimensionlessParams) {
        const std::string address = AddressOf(param->Code, ++seen[param->Code]);
        const int at = TMemberModel::IndexOfAddress(from.DimensionlessParams, address);
        if (at >= 0) {
            param->Value = from.DimensionlessParams[at].Value;
        }
    }
}

// Whether two models invert alike: the same terms over a changing storage's
// change and away from it.
bool SameTerms(const TModel& a, const TModel& b) {
    const auto* x = dynamic_cast<const TMemberModel*>(&a);
    const auto* y = dynamic_cast<const TMemberModel*>(&b);
    if (x == nullptr || y == nullptr) {
        return a.StehfestTermCount() == b.StehfestTermCount();
    }
    return x->TermsOverChange() == y->TermsOverChange() &&
           x->TermsAwayFromChange() == y->TermsAwayFromChange();
}

void ExpectSame(TModel& member, TModel& sibling, double from, double tolerance) {
    for (double t = from; t <= 1e8; t *= 10.0) {
        const double p = sibling.DimensionlessPressure(t);
        EXPECT_NEAR(member.DimensionlessPressure(t), p, tolerance * std::max(1.0, std::abs(p)))
            << "tD " << t << " against " << sibling.ModelCode;
    }
}

void ExpectLateBehaviour(TMemberModel& model) {
    const TInvariants& late = model.Spec().Invariants;
    const double d7 = LogDerivative(model, 1e7);
    const double d8 = LogDerivative(model, 1e8);
    switch (late.Late) {
    case TLate::Radial:
        EXPECT_NEAR(d8, late.DerivativeLevel, 0.02 * late.DerivativeLevel) << "radial level";
        break;
    case TLate::UnitSlope:
        EXPECT_NEAR(d8 / d7, 10.0, 0.3) << "pseudo-steady unit slope";
        break;
    case TLate::LevelsOff:
        // Towards a steady state: small and falling (along the open arm of a U as
        // 1/sqrt(tD) only).
        EXPECT_LT(std::abs(d8), 0.05) << "pD levels off";
        // Falling, or at the steady state within the inversion's noise there
        // (the rounding of the kernel's values times the weights: the weights
        // of fourteen terms reach 1.7e8, twelve's 8e6, and leave up to 1.5e-6).
        EXPECT_LE(d8, std::max(d7, 0.0) + (model.StehfestTermCount() > 12 ? 5e-6 : 1e-6))
            << "pD levels off";
        break;
    case TLate::HalfSlope:
        EXPECT_NEAR(d8 / d7, std::sqrt(10.0), 0.1) << "linear flow's half slope";
        break;
    case TLate::Unchecked:
        break;
    }
}

// The contract and the row's invariants of a member made with that block-shape
// setting (its siblings made with it too).
void ExpectTheRowsInvariants(const TModelTableEntry& entry, const std::string& shape) {
    SCOPED_TRACE(std::string(entry.ClassName) + " block shape \"" + shape + "\"");
    std::unique_ptr<TModel> model = Make(entry.Code, shape);
    ASSERT_NE(model, nullptr);
    auto* member = dynamic_cast<TMemberModel*>(model.get());
    ASSERT_NE(member, nullptr);
    if (model->NumericalModel) {
        // Its curve comes from the Python side's solvers through the bridge the
        // model is made with (none here: the family's own test runs the contract
        // through the embedded interpreter).
        EXPECT_TRUE(std::isnan(model->DimensionlessPressure(1.0)));
        EXPECT_NE(model->Status.find("Python side"), std::string::npos) << model->Status;
        return;
    }
    if (!member->HasKernel()) {
        EXPECT_TRUE(std::isnan(model->DimensionlessPressure(1.0)));
        EXPECT_EQ(model->Status, member->NoKernelStatus());
        return;
    }
    const TMemberSpec& spec = member->Spec();
    test::TContractSettings settings;
    if (!spec.Invariants.EarlyStorage.empty()) {
        const int i =
            TMemberModel::IndexOfAddress(model->DimensionlessParams, spec.Invariants.EarlyStorage);
        ASSERT_GE(i, 0);
        settings.EarlyStorage = model->DimensionlessParams[i].Value;
    }
    if (spec.Invariants.Humps) {
        settings.MonotoneSlack = INFINITY;
    } else if (spec.Invariants.Late == TLate::LevelsOff && model->StehfestTermCount() == 8) {
        // Where a constant-pressure boundary ends the transient abruptly (a
        // face of the layer, a circle close by), the eight-term sum rings about
        // the steady state by up to about 5e-4 of pD: within its accuracy.
        settings.MonotoneSlack = 1e-3;
    }
    settings.StorageDominated = !spec.Invariants.NoStorage;
    model->Params[0].Value = 0.05; // a permeability for the time factor
    test::ExpectModelContract(*model, settings);
    ExpectLateBehaviour(*member);

    // Its boundaries far away: the infinite sibling.
    if (!spec.Invariants.InfiniteSibling.empty() && !spec.Boundary.Codes.empty()) {
        auto far = Make(entry.Code, shape);
        for (std::string_view code : spec.Boundary.Codes) {
            far->DimensionlessParams[TMemberModel::IndexOfAddress(far->DimensionlessParams, code)]
                .Value = 1e7;
        }
        auto sibling = MakeClass(spec.Invariants.InfiniteSibling, shape);
        ASSERT_NE(sibling, nullptr) << spec.Invariants.InfiniteSibling;
        CopyShared(*far, *sibling);
        // The kernels holding their boundaries use the polynomial Bessel
        // functions where the root uses K1/K0: they agree to about 1e-7 (the
        // twelve terms over a storage change magnify that to about 2e-5); a
        // member inverted with more terms than its sibling, to the fewer
        // terms' accuracy.
        const double same = far->StehfestTermCount() > 8 ? 1e-4 : 1e-6;
        ExpectSame(*far, *sibling, 1e-2, SameTerms(*far, *sibling) ? same : 2e-3);
    }
    // Its changing storage neutral: the constant-storage sibling.
    if (!spec.Invariants.ConstantStorageSibling.empty()) {
        const TNeutralSetting& neutral = spec.Storage.Neutral;
        auto twin = Make(entry.Code, shape);
        const int at = TMemberModel::IndexOfAddress(twin->DimensionlessParams, neutral.Code);
        ASSERT_GE(at, 0) << neutral.Code;
        const int from =
            neutral.CopyFrom.empty()
                ? -1
                : TMemberModel::IndexOfAddress(twin->DimensionlessParams, neutral.CopyFrom);
        twin->DimensionlessParams[at].Value =
            from >= 0 ? twin->DimensionlessParams[from].Value : neutral.Value;
        // A 120-degree wedge on the bisector is deaf to its second distance; its
        // sibling may hold the well by both.
        const TBoundarySpec& b = spec.Boundary;
        if (b.Geometry == TGeometry::Wedge && b.Layout == OnTheBisector) {
            auto& list = twin->DimensionlessParams;
            list[TMemberModel::IndexOfAddress(list, b.Codes[1])].Value =
                list[TMemberModel::IndexOfAddress(list, b.Codes[0])].Value;
        }
        auto sibling = MakeClass(spec.Invariants.ConstantStorageSibling, shape);
        ASSERT_NE(sibling, nullptr) << spec.Invariants.ConstantStorageSibling;
        CopyShared(*twin, *sibling);
        // A twin inverted with more terms than its sibling (a storage change
        // that eight terms do not follow), to the fewer terms' accuracy.
        ExpectSame(*twin, *sibling, 1e-2, SameTerms(*twin, *sibling) ? 1e-9 : 2e-3);
    }
}

TEST(MemberContract, EveryCreatedRowKeepsTheContractAndItsRowsInvariants) {
    std::map<std::string_view, int> members;
    int handWritten = 0;
    for (const TModelTableEntry& entry : ModelTable()) {
        if (ModelCreator(entry) == nullptr) {
            continue;
        }
        const std::unique_ptr<TModel> model = Make(entry.Code, "");
        ASSERT_NE(model, nullptr) << entry.ClassName;
        const auto* member = dynamic_cast<const TMemberModel*>(model.get());
        if (member == nullptr) {
            ++handWritten;
            continue;
        }
        ++members[entry.Family];
        if (member->ContextNeeds().Reads(ceBlockShape)) {
            ExpectTheRowsInvariants(entry, "1");
            ExpectTheRowsInvariants(entry, "2");
        } else {
            ExpectTheRowsInvariants(entry, "");
        }
    }
    // The homogeneous family's 43 members and the slug test; the two-zone
    // composite family's 32; the fractured-well families' 42, 9 and 15; the
    // dual-porosity families' 32 each (the transient H family's 31); the changing, leaky and
    // fracture storage families' 32 each; the double-permeability families' 32 each,
    // with one skin and with two; the threshold-gradient family's 43 and the high-velocity
    // model.
    EXPECT_EQ(members["model1"], 43);
    EXPECT_EQ(members["model2"], 32);
    EXPECT_EQ(members["model5"], 32);
    EXPECT_EQ(members["model6"], 32);
    EXPECT_EQ(members["model7"], 32);
    EXPECT_EQ(members["model8"], 32);
    EXPECT_EQ(members["model12"], 42);
    EXPECT_EQ(members["model13"], 9);
    EXPECT_EQ(members["model14"], 15);
    EXPECT_EQ(members["model3"], 32);
    EXPECT_EQ(members["model3F"], 32);
    EXPECT_EQ(members["model3H"], 32);
    EXPECT_EQ(members["model11"], 32);
    EXPECT_EQ(members["model11F"], 32);
    EXPECT_EQ(members["model11H"], 31);
    EXPECT_EQ(members["model10"], 32);
    EXPECT_EQ(members["model10F"], 32);
    EXPECT_EQ(members["model10H"], 32);
    EXPECT_EQ(members["model4"], 32);
    EXPECT_EQ(members["model4F"], 32);
    EXPECT_EQ(members["model4H"], 32);
    EXPECT_EQ(members["model15"], 44);
    EXPECT_EQ(members["model16"], 1);
    // The horizontal wells in a slab and the fractured horizontal wells.
    EXPECT_EQ(members["model24"], 61);
    EXPECT_EQ(members["Model34"], 73); // the fractured-vuggy rows built so far
    EXPECT_EQ(members["model21"], 23);
    // The pressure-sensitive rows and the four partially penetrating wells of
    // model32, the early-time and changing-pressure boundary rows built so far.
    EXPECT_EQ(members["model32"], 7);
    EXPECT_EQ(members["model33"], 2);
    EXPECT_EQ(members["model35"], 12);
    // The threshold-gradient fractured wells and composites, the composites with
    // changing storage, triple porosity.
    EXPECT_EQ(members["model29"], 21);
    EXPECT_EQ(members["model30"], 6);
    EXPECT_EQ(members["model31"], 3);
    // The partially penetrating wells, and the gas cap and bottom water reservoir.
    EXPECT_EQ(members["model22"], 53);
    EXPECT_EQ(members["model23"], 1);
    // The partially penetrating wells between parallel faults and in circles.
    EXPECT_EQ(members["model37"], 58);
    // The fracture-cave rows, with constant, F and H storage (the wave-flow
    // coupling's F and H members in ModelFD itself).
    EXPECT_EQ(members["ModelFD"], 19);
    // The cave bodies and chains; the linear composite with the numerical models.
    EXPECT_EQ(members["Model41"], 13);
    EXPECT_EQ(members["Model42"], 6);
    EXPECT_EQ(members["ModelFDF"], 10);
    EXPECT_EQ(members["ModelFDH"], 10);
    // The cave and reservoir-body family: 42 computing rows and the gravity
    // double cave, computed on the Python side.
    EXPECT_EQ(members["ModelFDHS"], 43);
    // The linear-composite fractured wells and the coal-bed methane wells.
    EXPECT_EQ(members["Model130"], 66);
    EXPECT_EQ(members["modelCBM"], 12);
    // The fractured-well descriptors of two zones and without storage.
    EXPECT_EQ(members["ModelMPY5"], 36);
    // The partially opened fractures: uniform flux, infinite conductivity with
    // changing or no storage, all three with constant storage.
    EXPECT_EQ(members["ModelMPY6"], 40);
    EXPECT_EQ(members["ModelMPY7"], 10);
    EXPECT_EQ(members["ModelPO"], 24);
    // The dual-branch wells; the multi-stage fractured wells (44, the three
    // masked by their suffix among them).
    EXPECT_EQ(members["model38"], 6);
    EXPECT_EQ(members["Model39"], 44);
    // The Python side's descriptors decoded from their identifiers (with the
    // rows nothing defines, triple porosity and the four-segment fracture in a
    // closed circle), and the interference models.
    EXPECT_EQ(members["ModelMPY"], 46);
    EXPECT_EQ(members["ModelMPY3"], 27);
    EXPECT_EQ(members["ModelMPY4"], 48);
    EXPECT_EQ(members["grsjmodel"], 2);
    EXPECT_EQ(handWritten, 1);
}

// A skin on a fracture's faces or a linear flow's plane face is a drop across
// faces that do not see the well's radius, and the skin at a zone's front or
// between two storages a resistance there: below 0 no effective radius stands for
// any of them, so the model refuses it by the entry (no kernel runs) and names the
// skin, where 0 gives a value.
TEST(MemberContract, AFaceOrFrontSkinBelowZeroIsOutOfRange) {
    const struct {
        std::string_view ClassName;
        std::string_view Skin;
    } cases[] = {
        {"TModel12", "25.4"},    // finite conductivity fracture
        {"TModel13", "26.2"},    // infinite conductivity fracture
        {"TModel14", "27.2"},    // uniform flux fracture
        {"TModel1202", "25.1"},  // the fracture in three radial zones
        {"TModelC1", "17.2"},    // linear-composite fracture shell
        {"TModel28", "17.2"},    // horizontal fracture
        {"TModel29", "25.4"},    // threshold-gradient fracture
        {"TModel2409", "17.2"},  // trilinear fracture of the horizontal wells
        {"TModelMPY61", "17.2"}, // partially opened fracture of the descriptors
        {"TModelMPY1", "17.2"},  // fracture in a closed circle
        {"TModel2116", "46.1"},  // the front of the heated zone
        {"TModelFDHS1", "5.9"},  // a vertical cave's plane face
        {"TModelFDHS8", "17.2"}, // the pipe-shaped body's face
        {"TModel4107", "17.2"},  // the chain's segment face
        {"TModel8", "17.2"},     // between the wellbore's and the fracture's storage
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ClassName));
        std::unique_ptr<TModel> model = MakeClass(c.ClassName, "");
        ASSERT_NE(model, nullptr);
        const int at = TMemberModel::IndexOfAddress(model->DimensionlessParams, c.Skin);
        ASSERT_GE(at, 0);
        model->DimensionlessParams[at].Value = 0.0;
        EXPECT_TRUE(std::isfinite(model->DimensionlessPressure(1.0))) << model->Status;
        model->DimensionlessParams[at].Value = -1.0;
        EXPECT_TRUE(std::isnan(model->DimensionlessPressure(1.0)));
        EXPECT_NE(model->Status.find("parameters out of range"), std::string::npos)
            << model->Status;
        EXPECT_NE(model->Status.find("(" + std::string(c.Skin) + ") = -1 is negative"),
                  std::string::npos)
            << model->Status;
    }
}

} // namespace
