// The model factory over the model table: the look-up rules (folding of the third
// letter, whole-text comparison, masked and class-less codes), the registration
// faults the table mends, and the two-phase construction of what it creates.

#include "tavix/model/ModelFactory.h"
#include "tavix/model/DocumentView.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace tavix;

namespace {

// What the factory finds for a code: the class of the row, kNoRow when no row
// matches, kNoClass for a row recognised without a class.
constexpr std::string_view kNoRow = "(no row)";
constexpr std::string_view kNoClass = "(no class)";

struct TLookupCase {
    std::string Code;
    std::string_view Expected;
    const char* Why;
};

std::string_view Found(const std::string& code) {
    const TModelTableEntry* entry = TModelFactory::EntryForCode(code);
    if (entry == nullptr) {
        return kNoRow;
    }
    if (entry->Status == TModelTableStatus::NoClass) {
        return kNoClass;
    }
    return entry->ClassName;
}

TEST(ModelFactoryLookup, TheFactorysRulesAsATableOfCases) {
    const TLookupCase cases[] = {
        {"AAAAAAAAAA", "TModel1", "plain code"},
        {"AABAAAAAAA", "TModel1", "third letter B folds to A"},
        {"AAFAAAAAAA", "TModel1", "third letter F folds to A"},
        {"AAGAAAAAAA", "TModelCBM1", "third letter G is kept"},
        {"AABAAAJAAA", "TModelMPY26", "folds to AAAAAAJAAA"},
        {"AAAAAARAAA", "TModel9", "TModel9's own code"},
        {"ABAAAABACA", "TModel2414", "the first of two classes declaring it"},
        {"AAAABAXAAA", "TModel1751F", "F-type power-law member"},
        {"AAAACAXAAA", "TModel1751H", "its H-type twin"},
        {"AAAACAACDA（屏蔽）", "TModel124H", "masked code, full-width parentheses"},
        {"AAAAAAACCA(屏蔽)", "TModel123", "masked code, matched with its suffix"},
        {"AAAAAAACCA", kNoRow, "a masked code without its suffix"},
        {"AAAAAAACCA（屏蔽）", kNoRow, "the suffix with the other parentheses"},
        {"AAAAAAAHDA(未提供)", "TModel144", "not-provided suffix"},
        {"AAABFAEAAA", kNoClass, "recognised without a class"},
        {"AAABFAEKAA", kNoClass, "recognised without a class"},
        {"AAABFAEKBA", kNoClass, "recognised without a class"},
        {"AAAAAAAAAA ", kNoRow, "trailing blank"},
        {"aaaaaaaaaa", kNoRow, "lower case"},
        {"AAAAAAAAA", kNoRow, "one letter short"},
        {"AAAAAAAAAAA", kNoRow, "one letter long"},
        {"", kNoRow, "empty"},
        {"A", kNoRow, "shorter than three characters"},
        {"AB", kNoRow, "shorter than three characters"},
        {"AAAAAAADGA11", "TModel137", "digit suffix"},
        {"AAAABAKAAA121", "TModel31F", "thirteen characters"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Found(c.Code), c.Expected) << c.Code << ": " << c.Why;
    }
}

// Each class is registered under the code it declares; where the registration
// lists put a code against a class of another family or another storage kind,
// the code goes to the class that declares it, and a code no class declares
// creates nothing.
TEST(ModelFactoryLookup, MendedRegistrations) {
    const TLookupCase cases[] = {
        {"AAAABADDCA", "TModel4F33", "two-skin F-type U; the one-skin class had it"},
        {"AAAABADGAA", "TModel4F51", "two-skin F-type 60-degree wedge"},
        {"AAAACADDCA", "TModel4H33", "two-skin H-type U"},
        {"AAAACADGAA", "TModel4H51", "two-skin H-type 60-degree wedge"},
        {"AAAABAODCA", "Tmodel10F33", "one-skin F-type U, its own code"},
        {"AAAABAOGAA", "Tmodel10F51", "one-skin F-type 60-degree wedge"},
        {"AAAACAODCA", "Tmodel10H33", "one-skin H-type U"},
        {"AAAACAOGAA", "Tmodel10H51", "one-skin H-type 60-degree wedge"},
        {"AAAABABDDA", "TModel3F36", "F-type dual-porosity U"},
        {"AAAACABDDA", "TModel336H", "its H-type twin, once unreachable"},
        {"AAABBAAFAA", "TModel1542F", "F-type threshold-gradient 90-degree wedge"},
        {"AAABCAAFAA", "TModel1542H", "its H-type twin, not the F-type class"},
        {"AAABAAAAAA", "TModel4203", "its own code"},
        {"AAAAAAQAAA", kNoRow, "alias of a class that reports another code"},
        {"AAAAAEAKBAA", "TModel3716", "partial penetration, constant storage"},
        {"AAAAFEAKBAA", "TModelMPY315", "the no-storage member of the same reservoir"},
        {"AAAAFEEAAAD", "TModelMPY47W", "two-zone, no storage, gas cap"},
        {"AAAAFEAAAAD", "TModelMPY319", "homogeneous, no storage, gas cap"},
        {"AAAABBEKAA", "TModelMPY57F", "closed circle, as its identifier says"},
        {"AAAABBEKBA", "TModelMPY58F", "constant-pressure circle"},
        {"ABAACHAAAA（弃用）", "TModel3902", "the key its class declares"},
        {"ABAACHAAAA(弃用)", kNoRow, "the half-width spelling it never declared"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Found(c.Code), c.Expected) << c.Code << ": " << c.Why;
    }
}

// A class that declares a code another class already owns stays in the table
// but is not registered (nothing creates it): the owner keeps the code. Such a
// class is a true duplicate of its owner's physics.
TEST(ModelFactoryLookup, ShadowedClassesAreNotRegistered) {
    const struct {
        std::string_view ClassName;
        std::string_view Owner;
    } cases[] = {
        {"TModel2415", "TModel2414"},   {"TModel2413F", "TModel2405F"},
        {"TModel2413H", "TModel2405H"}, {"TModel2414F", "TModel2407F"},
        {"TModel2415H", "TModel2407H"}, {"TModel2416F", "TModel2404F"},
    };
    for (const auto& c : cases) {
        const TModelTableEntry* row = nullptr;
        for (const auto& entry : ModelTable()) {
            if (entry.ClassName == c.ClassName) {
                row = &entry;
            }
        }
        ASSERT_NE(row, nullptr) << c.ClassName;
        EXPECT_EQ(row->Status, TModelTableStatus::Shadowed) << c.ClassName;
        EXPECT_EQ(ModelCreator(*row), nullptr) << c.ClassName;
        const TModelTableEntry* owner = FindModelTableEntry(row->Code);
        ASSERT_NE(owner, nullptr) << c.ClassName;
        EXPECT_EQ(owner->ClassName, c.Owner) << c.ClassName;
    }
}

// The classes whose physics differs from the owner of the code they declared
// have codes of their own in the selection's scheme: letter 5 the storage (B
// F-type, C H-type), letter 8 the outer boundary (J the rectangle), and the
// owner keeps its code.
TEST(ModelFactoryLookup, ClassesOfTheirOwnPhysicsHaveTheirOwnCodes) {
    const struct {
        std::string_view Code;
        std::string_view ClassName;
        std::string_view Owner; // the class of the code the class declared
        std::string_view OwnerCode;
    } cases[] = {
        {"AAABBJANAA", "TModel3508", "TModel3502", "AAABAJANAA"},
        {"AAABCJANAA", "TModel3509", "TModel3502", "AAABAJANAA"},
        {"AAABBIANAA", "TModel3510", "TModel3503", "AAABAIANAA"},
        {"AAABCIANAA", "TModel3511", "TModel3503", "AAABAIANAA"},
        {"AAAJAHBJAA", "TModel3425", "TModel3424", "AAAJAHBDAA"},
        {"AAAABEEKBAA", "TModelMPY43F", "TModelMPY43", "AAAAAEEKBAA"},
    };
    const TModelFactory factory;
    for (const auto& c : cases) {
        EXPECT_EQ(Found(std::string(c.Code)), c.ClassName) << c.Code;
        EXPECT_EQ(Found(std::string(c.OwnerCode)), c.Owner) << c.OwnerCode;
        const auto model = factory.CreateModel(std::string(c.Code));
        ASSERT_NE(model, nullptr) << c.Code;
        EXPECT_EQ(model->ModelCode, c.Code);
    }
}

TEST(ModelFactoryCreate, CodesOfFamiliesNotBuiltYetCreateNothing) {
    const TModelFactory factory;
    // The Python-computed descriptors are not built yet.
    for (const char* code : {"AAGABAAAAA", "AAABFAEKAA", "", "AB", "ZZZZZZZZZZ"}) {
        EXPECT_EQ(factory.CreateModel(code), nullptr) << code;
    }
}

TEST(ModelFactoryCreate, TheCallersCodeIsNotChanged) {
    const TModelFactory factory;
    const std::string code = "AABAAAAAAA";
    std::string argument = code;
    (void)factory.CreateModel(argument);
    EXPECT_EQ(argument, code);
}

// A minimal model class: the construction sequence sets its identity.
class TFactoryTestModel : public TModel {
public:
    void DefineIdentity() override {
        ModelCode = "AAAAAAAAAA";
        ModelName = "test model";
    }
    void DefineCurveFamily() override {}
};

std::unique_ptr<TModel> ConstructOnly(const TModelCreation&) {
    return std::make_unique<TFactoryTestModel>();
}
std::unique_ptr<TModel> ConstructAndCreate(const TModelCreation& creation) {
    return NewModelFor<TFactoryTestModel>(creation);
}
std::unique_ptr<TModel> Throwing(const TModelCreation&) {
    throw std::runtime_error("constructor failed");
}

// The document the caller names, with its fluid kind.
class TFluidDocument : public IDocumentView {
public:
    int FluidKind() const override { return 3; }
    int AnalysisMethod() const override { return 1; }
    double BaseValue(int) const override { return 0.0; }
    double RateHistoryWaterCut(int) const override { return 0.0; }
    double RateHistoryGasOilRatio(int) const override { return 0.0; }
};

TEST(ModelFactoryCreate, RunsTheConstructionSequenceOnceForWhatTheCallerGives) {
    const TFluidDocument document;
    for (TModelCreateFunc create : {&ConstructOnly, &ConstructAndCreate}) {
        std::unique_ptr<TModel> model = CreateModelWith(create, {.Document = &document});
        ASSERT_NE(model, nullptr);
        EXPECT_TRUE(model->Created());
        EXPECT_EQ(model->ModelCode, "AAAAAAAAAA");
        EXPECT_EQ(model->ModelName, "test model");
        EXPECT_EQ(model->FluidKind, 3);
        EXPECT_EQ(model->AnalysisMethod, 1);
        // The last fit parameter is always the initial pressure.
        ASSERT_GT(model->Params.Count(), 0);
        EXPECT_EQ(model->Params[model->Params.Count() - 1].Code, "17.20");
    }
    // Through the table: the root made for the document.
    std::unique_ptr<TModel> root =
        TModelFactory().CreateModel("AAAAAAAAAA", {.Document = &document});
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->FluidKind, 3);
}

TEST(ModelFactoryCreate, ARowWithoutCreatorCreatesNothingAndErrorsPassThrough) {
    EXPECT_EQ(CreateModelWith(nullptr, {}), nullptr);
    EXPECT_THROW(CreateModelWith(&Throwing, {}), std::runtime_error);
    // An entry that is not a row of the table has no creator.
    const TModelTableEntry copy = *TModelFactory::EntryForCode("AAAAAAAAAA");
    EXPECT_EQ(ModelCreator(copy), nullptr);
    EXPECT_NE(ModelCreator(*TModelFactory::EntryForCode("AAAAAAAAAA")), nullptr);
}

} // namespace
