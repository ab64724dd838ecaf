// The dual-porosity family's numbers against independent references: mpmath's
// inversion of the Warren-Root kernel with storage and skin, the bounded wells
// from the reflection generator's images in the same medium
// (tools/oracles/dualporosity.py), the textbook transition valley and semilog
// lines, the homogeneous family in the limits omega = 1, lambda -> infinity and
// lambda = 0, and the boundaries' late asymptotes.

#include "CsvRows.h"
#include "MemberChecks.h"
#include "tavix/families/common/MemberModel.h"
#include "tavix/families/model3/Models.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/model/ModelTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>

using namespace tavix;

namespace {

using test::ReadCsvRows;

// tD dpD/dtD by a central difference in ln tD.
double LogDerivative(TModel& model, double t) {
    const double h = 0.05;
    return (model.DimensionlessPressure(t * std::exp(h)) -
            model.DimensionlessPressure(t * std::exp(-h))) /
           (2.0 * h);
}

std::unique_ptr<TModel> Make(std::string_view classOrCode) {
    const TModelTableEntry* entry = FindModelTableClass(classOrCode);
    const std::string code = entry != nullptr ? std::string(entry->Code) : std::string(classOrCode);
    auto model = TModelFactory().CreateModel(code);
    EXPECT_NE(model, nullptr) << classOrCode;
    return model;
}

void Set(TModel& model, std::string_view code, double value) {
    TParam* param = model.DimensionlessParams.FindByCode(code);
    ASSERT_NE(param, nullptr) << model.ModelCode << " " << code;
    param->Value = value;
}

// pD within 0.03 % of mpmath's Talbot inversion of the Warren-Root well with
// storage and skin, tD 0.1 to 1e8, omega 0.001 to 0.3, lambda 1e-8 to 1e-4, CD 0
// to 1e4, S -2 to 5. The root's twelve Stehfest terms follow the table to
// 8.5e-5; eight would miss the transition's dip by up to 1.1e-3.
TEST(Model3Oracle, RootAgainstMpmathInversion) {
    const auto rows = ReadCsvRows("root_inversion.csv");
    ASSERT_EQ(rows.size(), 50u);
    auto model = Make("TModel3");
    for (const auto& row : rows) {
        Set(*model, "9.1", std::stod(row[0]));
        Set(*model, "17.2", std::stod(row[1]));
        Set(*model, "19.2", std::stod(row[2]));
        Set(*model, "19.3", std::stod(row[3]));
        const double t = std::stod(row[4]);
        const double p = std::stod(row[5]);
        SCOPED_TRACE("CD " + row[0] + " S " + row[1] + " omega " + row[2] + " lambda " + row[3] +
                     " tD " + row[4]);
        EXPECT_NEAR(model->DimensionlessPressure(t), p, 3e-4 * std::abs(p));
    }
}

// The bounded members, computing and descriptors, with storage and a transition
// that overlap their boundaries, against the reflection generator's images in
// the Warren-Root medium inside storage and skin (the circles: the exact circle
// transcribed on its own), pD within 0.5 %.
TEST(Model3Oracle, BoundedMembersAgainstTheReflectionGenerator) {
    const auto rows = ReadCsvRows("member_curves.csv");
    ASSERT_EQ(rows.size(), 50u);
    for (const auto& row : rows) {
        auto model = Make(row[0]);
        std::istringstream values(row[1]);
        for (std::string pair; values >> pair;) {
            const auto eq = pair.find('=');
            Set(*model, pair.substr(0, eq), std::stod(pair.substr(eq + 1)));
        }
        const double t = std::stod(row[2]);
        const double p = std::stod(row[3]);
        SCOPED_TRACE(row[0] + " tD " + row[2]);
        EXPECT_NEAR(model->DimensionlessPressure(t), p, 5e-3 * std::abs(p));
    }
}

// omega 0.01, lambda 1e-6, no storage: the derivative's minimum within one grid
// step (ten points a decade) of lambda tD = omega ln(1/omega) at the textbook
// depth 1/2 (1 + omega^(1/(1 - omega)) - omega^(omega/(1 - omega))); the
// fracture and total-system semilog lines 1/2 ln(1/omega) apart.
TEST(Model3Oracle, TheTransitionValleyAndTheTwoSemilogLines) {
    const double omega = 0.01;
    const double lambda = 1e-6;
    auto model = Make("TModel3");
    Set(*model, "9.1", 0.0);
    Set(*model, "17.2", 0.0);
    Set(*model, "19.2", omega);
    Set(*model, "19.3", lambda);

    test::ExpectWarrenRootValley(*model, omega, lambda);

    // pD - 1/2 ln tD on each line: the fracture line early (lambda tD/omega small,
    // tD/omega large), the total-system line late.
    const double early = model->DimensionlessPressure(100.0) - 0.5 * std::log(100.0);
    const double late = model->DimensionlessPressure(1e9) - 0.5 * std::log(1e9);
    EXPECT_NEAR(early - late, 0.5 * std::log(1.0 / omega), 0.01 * 0.5 * std::log(1.0 / omega));
    EXPECT_NEAR(late, 0.5 * 0.80907, 5e-3);
}

// Each member and the homogeneous member of the same geometry (the circles and
// the closed channel of that family take their distances in effective radii:
// S = 0 there).
struct TTwin {
    const char* Dual;
    const char* Homogeneous;
};
constexpr TTwin Twins[] = {
    {"TModel3", "TModel1"},     {"TModel311", "TModel111"}, {"TModel312", "TModel112"},
    {"TModel321", "TModel121"}, {"TModel322", "TModel122"}, {"TModel323", "TModel123"},
    {"TModel331", "TModel131"}, {"TModel332", "TModel132"}, {"TModel333", "TModel133"},
    {"TModel334", "TModel134"}, {"TModel335", "TModel135"}, {"TModel336", "TModel136"},
    {"TModel341", "TModel141"}, {"TModel342", "TModel142"}, {"TModel343", "TModel143"},
    {"TModel351", "TModel151"}, {"TModel352", "TModel152"}, {"TModel353", "TModel153"},
    {"TModel361", "TModel161"}, {"TModel362", "TModel162"}, {"TModel371", "TModel171"},
    {"TModel372", "TModel172"}, {"TModel373", "TModel173"}, {"TModel381", "TModel181"},
    {"TModel382", "TModel182"}, {"TModel383", "TModel183"}, {"TModel391", "TModel191"},
    {"TModel392", "TModel192"}, {"TModel393", "TModel193"}, {"TModel394", "TModel194"},
    {"TModel395", "TModel195"}, {"TModel396", "TModel196"},
};

// The homogeneous twin with the member's storage, skin and distances (the
// rectangles' all equal, whatever sides face each other), its storage scaled.
void SetTwins(TModel& dual, TModel& homogeneous, double cdScale) {
    const bool effective = std::string_view(homogeneous.ModelCode) == "AAAAAAACAA" ||
                           std::string_view(homogeneous.ModelCode).starts_with("AAAAAAAK");
    const double skin = effective ? 0.0 : 1.0;
    Set(dual, "9.1", 100.0);
    Set(dual, "17.2", skin);
    Set(homogeneous, "9.1", 100.0 * cdScale);
    Set(homogeneous, "17.2", skin);
    const bool rectangle = std::string_view(dual.ModelCode).starts_with("AAAAAABJ");
    for (const auto& param : dual.DimensionlessParams) {
        if (param->Code.starts_with("9.") && param->Code != "9.1") {
            const double d = rectangle ? 150.0 : param->Value;
            param->Value = d;
            Set(homogeneous, param->Code, d);
        }
    }
    // The 120-degree wedges hold the well on the bisector, "9.4" from each side.
    const auto* member = dynamic_cast<const families::TMemberModel*>(&dual);
    if (member != nullptr && member->Spec().Boundary.Layout == families::OnTheBisector) {
        Set(homogeneous, "9.5", test::FindEntry(dual, "9.4")->Value);
    }
}

// omega = 1 (any lambda) and lambda -> infinity give the homogeneous member, and
// lambda = 0 the homogeneous member with storativity omega (pD(tD) of the
// homogeneous member at tD/omega with CD/omega), member by member.
TEST(Model3Oracle, TheLimitsGiveTheHomogeneousMemberOfTheSameGeometry) {
    struct TLimit {
        double Omega, Lambda;
    };
    for (const TTwin& twin : Twins) {
        for (const TLimit limit : {TLimit{1.0, 1e-5}, TLimit{0.2, 1e9}, TLimit{0.2, 0.0}}) {
            SCOPED_TRACE(std::string(twin.Dual) + " omega " + std::to_string(limit.Omega) +
                         " lambda " + std::to_string(limit.Lambda));
            auto dual = Make(twin.Dual);
            auto homogeneous = Make(twin.Homogeneous);
            const bool storativity = limit.Lambda == 0.0;
            const double scale = storativity ? limit.Omega : 1.0;
            Set(*dual, "19.2", limit.Omega);
            Set(*dual, "19.3", limit.Lambda);
            SetTwins(*dual, *homogeneous, 1.0 / scale);
            const bool sameTerms = dual->StehfestTermCount() == homogeneous->StehfestTermCount();
            // lambda 1e9 leaves f(s) = 1 - O(s/lambda): 1e-8 at the earliest time.
            const double tolerance = sameTerms ? 1e-6 : 3e-3;
            for (double t = 0.1; t <= 1e8; t *= 10.0) {
                const double p = homogeneous->DimensionlessPressure(t / scale);
                EXPECT_NEAR(dual->DimensionlessPressure(t), p, tolerance * std::max(1.0, p))
                    << "tD " << t;
            }
        }
    }
}

// Late asymptotes of the boundaries in the dual medium: a closed circle and a
// closed rectangle deplete with the derivative 2 pi tD/A (the whole pore volume,
// fractures and matrix); a circle at constant pressure levels at ln reD + S; a
// sealing fault doubles the derivative and the closed wedges level at
// 180/degrees (6, 3, 2, 1.5).
TEST(Model3Oracle, BoundariesReachTheirLateAsymptotes) {
    auto closed = Make("TModel361");
    Set(*closed, "9.8", 400.0);
    Set(*closed, "17.2", 2.0);
    const double circle = LogDerivative(*closed, 1e8);
    EXPECT_NEAR(circle, 2.0 * 1e8 / (400.0 * 400.0), 0.01 * circle);

    auto rectangle = Make("TModel391");
    const double area = (100.0 + 300.0) * (200.0 + 400.0);
    const double box = LogDerivative(*rectangle, 1e8);
    EXPECT_NEAR(box, 2.0 * std::numbers::pi * 1e8 / area, 0.01 * box);

    for (double skin : {-1.0, 0.0, 3.0}) {
        auto open = Make("TModel362");
        Set(*open, "9.8", 400.0);
        Set(*open, "17.2", skin);
        EXPECT_NEAR(open->DimensionlessPressure(1e8), std::log(400.0) + skin, 2e-3) << skin;
    }

    auto fault = Make("TModel311");
    EXPECT_NEAR(LogDerivative(*fault, 1e8), 1.0, 0.01);
    for (const auto& [cls, level] : {std::pair{"TModel341", 6.0}, std::pair{"TModel351", 3.0},
                                     std::pair{"TModel371", 2.0}, std::pair{"TModel381", 1.5}}) {
        auto wedge = Make(cls);
        Set(*wedge, "9.4", 50.0);
        Set(*wedge, "9.5", 80.0);
        EXPECT_NEAR(LogDerivative(*wedge, 1e8), level, 0.02 * level) << cls;
    }
}

// Bad input gives no value and says why; a sum never runs without a bound.
TEST(Model3Oracle, ValuesOutsideTheirDomainsGiveNoValue) {
    struct TCase {
        const char* Class;
        const char* Code;
        double Value;
        const char* Says;
    };
    for (const TCase& c :
         {TCase{"TModel3", "19.2", 0.0, "omega"}, TCase{"TModel3", "19.2", 1.5, "omega"},
          TCase{"TModel3F", "19.3", -1e-6, "lambda"}, TCase{"TModel321", "9.4", 0.0, "distance"},
          TCase{"TModel391H", "9.7", -5.0, "distance"}, TCase{"TModel361", "9.8", 1.0, "radius"},
          TCase{"TModel362H", "9.8", 0.5, "radius"}}) {
        auto model = Make(c.Class);
        Set(*model, c.Code, c.Value);
        EXPECT_TRUE(std::isnan(model->DimensionlessPressure(10.0))) << c.Class << " " << c.Code;
        EXPECT_TRUE(model->Status.starts_with("parameters out of range: ")) << model->Status;
        EXPECT_NE(model->Status.find(c.Says), std::string::npos) << model->Status;
    }
}

} // namespace
