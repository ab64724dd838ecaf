// The partially penetrating wells in two-zone composites, through the factory:
// equal zones against the partially penetrating families' series, the whole
// layer open against the fully penetrating composite, the curves against their
// transcriptions, neutral changing storage, and the F-type constant-pressure
// circle under its own code.

#include "../../common/tests/PhysicsLimits.h"
#include "MemberChecks.h"
#include "tavix/families/ModelMPY4/Models.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/model/ModelTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace tavix;

namespace {

using test::Make;
using test::Set;

constexpr double LaplaceS[] = {1e-8, 1e-5, 1e-2, 1.0, 100.0};

// With zones of equal properties the member is the partially penetrating well of
// the homogeneous layer, with a skin above or below 0: the series of the
// partial-penetration families
// (TModel22 and its gas cap and bottom-water siblings, their depths below the
// top; TModel3712 and TModel3716 in circles, their heights above the base).
TEST(ModelMPY4, EqualZonesAreThePartialPenetrationSeries) {
    const double hD = 250.0, z1 = 60.0, b = 0.3;
    const struct {
        const char* Member;
        const char* Series;
        bool Heights; // the series' interval as heights above the base
    } cases[] = {{"TModelMPY41", "TModel22", false},   {"TModelMPY44", "TModel2218", false},
                 {"TModelMPY47", "TModel2212", false}, {"TModelMPY410", "TModel2206", false},
                 {"TModelMPY42", "TModel3712", true},  {"TModelMPY43", "TModel3716", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Member);
        auto member = Make(c.Member);
        auto series = Make(c.Series);
        ASSERT_TRUE(member && series);
        Set(*member, "9.1", 100.0);
        Set(*series, "17.1", 100.0);
        Set(*member, "51.1", z1);
        Set(*member, "51.2", z1 + b * hD);
        if (c.Heights) {
            Set(*series, "51.1", hD - z1 - b * hD);
            Set(*series, "51.2", hD - z1);
        } else {
            Set(*series, "51.1", z1);
            Set(*series, "51.2", z1 + b * hD);
        }
        for (TModel* m : {member.get(), series.get()}) {
            Set(*m, "51.3", b);
            if (TParam* re = test::FindEntry(*m, "9.8")) {
                re->Value = 1500.0;
            }
        }
        Set(*member, "50.9", 1.0);
        Set(*member, "25.6", 1.0);
        // A skin below 0 on the effective radius in both (the circle's radius the
        // physical one).
        for (const double skin : {1.2, -1.5}) {
            Set(*member, "17.2", skin);
            Set(*series, "17.2", skin);
            for (const double s : LaplaceS) {
                const double expected = series->LaplaceSolution(s);
                EXPECT_NEAR(member->LaplaceSolution(s), expected, 1e-8 * expected)
                    << "S " << skin << " s " << s;
            }
        }
    }
}

// Open over the whole layer between closed top and bottom, without storage and
// skin, the member is the fully penetrating two-zone composite.
TEST(ModelMPY4, FullPenetrationIsTheFullyPenetratingComposite) {
    for (const auto& [partial, full] : {std::pair{"TModelMPY41W", "TModelMPY34"},
                                        {"TModelMPY42W", "TModelMPY35"},
                                        {"TModelMPY43W", "TModelMPY36"}}) {
        SCOPED_TRACE(partial);
        auto p = Make(partial);
        auto f = Make(full);
        ASSERT_TRUE(p && f);
        Set(*p, "51.1", 0.0);
        Set(*p, "51.2", 200.0);
        Set(*p, "51.3", 1.0);
        for (TModel* m : {p.get(), f.get()}) {
            Set(*m, "17.2", 0.0);
            Set(*m, "18.4", 50.0);
            Set(*m, "50.9", 0.3);
            Set(*m, "25.6", 2.0);
            if (TParam* re = test::FindEntry(*m, "9.8")) {
                re->Value = 700.0;
            }
        }
        for (const double s : LaplaceS) {
            const double expected = f->LaplaceSolution(s);
            EXPECT_NEAR(p->LaplaceSolution(s), expected, 1e-9 * expected) << "s " << s;
        }
    }
}

// The wells between a closed top and bottom opened over the whole layer with
// their two zones alike, against the finite-radius well from its physics alone
// (tools/oracles/familylimits_mpy3.py), its skin a drop at the sandface:
// infinite (S 1.5) and at the centre of the closed and the constant-pressure
// circle of 1500 radii (S 0), without storage and with CD 100, the early/late
// twins at their neutral storage.
TEST(ModelMPY4, OpenOverTheLayerWithAlikeZonesAgainstTheWell) {
    test::ExpectPhysicsLimitsOfTable("physics_limits.csv", 60);
}

// The members' curves against their transcriptions (tools/oracles/multizone.py:
// the layer's modes summed one by one, each mode's two zones and circle written
// out in scaled complex Bessel functions, de Hoog's inversion): within 0.3 %.
TEST(ModelMPY4, CurvesAgainstTheirTranscriptions) {
    test::ExpectCurvesOfTable("member_curves.csv", 10u * 5u, 3e-3);
}

// A skin below 0 is the well of the effective radius rw e^-S without skin, the
// zones' and the circle's radii the physical ones: two zones, infinite and in a
// closed circle, against their transcription (tools/oracles/multizone.py, the
// well's radius e^-S), positive and rising.
TEST(ModelMPY4, NegativeSkinIsTheEffectiveWellRadius) {
    test::ExpectRisingCurvesOfTable("negative_skin.csv", 2u * 5u, 3e-3);
}

// The F and H members with their early storage equal to CD are their
// constant-storage siblings (the F and H members invert as the siblings do, with
// eight terms: the curves too).
TEST(ModelMPY4, NeutralChangingStorageIsTheConstantStorageMember) {
    for (const char* base : {"TModelMPY41", "TModelMPY45", "TModelMPY49", "TModelMPY412"}) {
        for (const char* suffix : {"F", "H"}) {
            test::ExpectNeutralEarlyLateTwin(base, std::string(base) + suffix);
        }
    }
}

// TModelMPY43F, F-type storage in the constant-pressure circle, answers to the
// code and identifier of its name; TModelMPY43 keeps its own code and
// TModelMPY42 its identifier. With its early storage equal to CD it is the
// constant-storage member of the same circle.
TEST(ModelMPY4, TheFTypeConstantPressureCircleHasItsOwnCode) {
    auto model = TModelFactory().CreateModel("AAAABEEKBAA");
    ASSERT_NE(model, nullptr);
    EXPECT_NE(dynamic_cast<TModelMPY43F*>(model.get()), nullptr);
    EXPECT_EQ(model->PythonModelId, "V_L_F_R_fA_A_A_A_fLQQOP___");
    auto owner = TModelFactory().CreateModel("AAAAAEEKBAA");
    ASSERT_NE(owner, nullptr);
    EXPECT_NE(dynamic_cast<TModelMPY43*>(owner.get()), nullptr);
    test::ExpectNeutralEarlyLateTwin("TModelMPY43", "TModelMPY43F");
}

// Its storage law changes the curve: the early unit slope follows the early
// storage "60.8", pD = tD/C early (the wellbore alone), not tD/CD, whether the
// early storage is above or below CD; the late steady pressure of the
// constant-pressure circle is the constant-storage member's.
TEST(ModelMPY4, TheFTypeConstantPressureCircleFollowsItsEarlyStorage) {
    for (const double early : {1e3, 10.0}) {
        SCOPED_TRACE(early);
        auto plain = Make("TModelMPY43");
        auto changing = Make("TModelMPY43F");
        ASSERT_TRUE(plain && changing);
        for (TModel* m : {plain.get(), changing.get()}) {
            Set(*m, "9.1", 100.0);
            Set(*m, "17.2", 0.0);
        }
        Set(*changing, "60.8", early);
        ASSERT_FALSE(changing->UsesStorageScaledTime());
        const double t = 1e-4 * std::min(early, 100.0);
        const double expected = t / early;
        EXPECT_NEAR(changing->DimensionlessPressure(t), expected, 0.02 * expected)
            << changing->Status;
        const double late = plain->DimensionlessPressure(1e9);
        EXPECT_NEAR(changing->DimensionlessPressure(1e9), late, 2e-3 * late);
    }
}

} // namespace
