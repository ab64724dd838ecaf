// The two-skin families against independent references: the bounded members
// and circles from the oracle package (tools/oracles/twoskin.py: the two-layer
// well with its images mode by mode, the circles by mpmath at 30 digits), the
// homogeneous family wherever the layers act as one (kappa = omega), the
// circles' late asymptotes, and the images at tD whatever the skin.

#include "../../model10/tests/Model10Checks.h"
#include "CsvRows.h"
#include "tavix/families/model1/Models.h"
#include "tavix/families/model4/Models.h"

#include <sstream>
#include <string>

using namespace tavix;

namespace {

using test::Get;
using test::HomogeneousTwin;
using test::LogDerivative;
using test::Make;
using test::ReadCsvRows;
using test::Set;

void SetMedium(TModel& model, double cd, double skin, double omega, double kappa, double lambda) {
    Set(model, "9.1", cd);
    Set(model, "17.2", skin);
    Set(model, "49.5", omega);
    Set(model, "20.3", kappa);
    Set(model, "49.6", lambda);
}

bool Effective(const families::TMemberSpec& row) {
    for (const families::TConversionRule& rule : row.Conversion) {
        if (rule.Kind == families::TConversion::RadiusWithSkin) {
            return true;
        }
    }
    return false;
}

// Storage and cross-flow overlapping the boundaries (CD 1000, S 2, lambda
// 1e-6), a constant-pressure circle 300 well radii away, the early/late laws
// with their early storage below CD: within 3e-3 of the oracle's inversion.
TEST(Model4Oracle, MembersAgainstTheOraclePackage) {
    const auto rows = ReadCsvRows("member_curves.csv");
    ASSERT_EQ(rows.size(), 120u);
    for (const auto& row : rows) {
        auto model = Make(row[0]);
        ASSERT_TRUE(model);
        std::istringstream values(row[1]);
        for (std::string pair; values >> pair;) {
            const auto eq = pair.find('=');
            Set(*model, pair.substr(0, eq), std::stod(pair.substr(eq + 1)));
        }
        const double t = std::stod(row[2]);
        const double p = std::stod(row[3]);
        SCOPED_TRACE(model->ModelCode + " tD " + row[2]);
        EXPECT_NEAR(model->DimensionlessPressure(t), p, 3e-3 * std::abs(p));
    }
}

// The circles against mpmath's 30-digit inversion (their radius held in
// effective well radii, re e^S/rw); late, the closed circle's unit slope and the
// constant-pressure circle's level ln(re/rw) + S.
TEST(Model4Oracle, CirclesAgainstMpmathAndTheirLateAsymptotes) {
    const auto rows = ReadCsvRows("circles.csv");
    ASSERT_EQ(rows.size(), 12u);
    for (const auto& row : rows) {
        const bool closed = row[0] == "closed";
        auto model = Make(closed ? "TModel461" : "TModel462");
        const double skin = std::stod(row[2]);
        SetMedium(*model, std::stod(row[1]), skin, std::stod(row[3]), std::stod(row[4]),
                  std::stod(row[5]));
        Set(*model, closed ? "9.3" : "47.29", std::stod(row[6]) * std::exp(skin));
        const double t = std::stod(row[7]);
        const double p = std::stod(row[8]);
        SCOPED_TRACE(row[0] + " tD " + row[7]);
        EXPECT_NEAR(model->DimensionlessPressure(t), p, 1e-3 * std::abs(p));
    }
    for (double skin : {-1.0, 0.0, 3.0}) {
        auto closed = Make("TModel461");
        auto open = Make("TModel462");
        for (TModel* m : {closed.get(), open.get()}) {
            SetMedium(*m, 10.0, skin, 0.2, 0.6, 1e-2);
        }
        Set(*closed, "9.3", 100.0 * std::exp(skin));
        Set(*open, "47.29", 100.0 * std::exp(skin));
        // tD dp/dtD = 2 tD/re^2 once pseudo-steady.
        EXPECT_NEAR(LogDerivative(*closed, 1e6), 2e6 / 1e4, 2e-3 * 200.0) << skin;
        EXPECT_NEAR(open->DimensionlessPressure(1e6), std::log(100.0) + skin, 1e-4) << skin;
    }
}

// kappa = omega: one medium whatever lambda, so every member is the homogeneous
// family's member of its boundary, with storage, skin and distances alike.
TEST(Model4Oracle, KappaEqualToOmegaIsTheHomogeneousFamily) {
    int compared = 0;
    for (const families::TMemberSpec& row : model4::MemberTable()) {
        const families::TMemberSpec* twin = HomogeneousTwin(row);
        ASSERT_NE(twin, nullptr) << row.ClassName;
        SCOPED_TRACE(std::string(row.ClassName) + " against " + std::string(twin->ClassName));
        auto layered = Make(row.ClassName);
        auto single = Make(twin->ClassName);
        const double skin = 1.5;
        Set(*single, "9.1", 300.0);
        Set(*single, "17.2", skin);
        // Distances in effective well radii where a row holds them so (the
        // circles of both, the homogeneous closed channel).
        const double scale =
            (Effective(*twin) ? std::exp(skin) : 1.0) / (Effective(row) ? std::exp(skin) : 1.0);
        const bool facing = row.Boundary.Geometry == families::TGeometry::Rectangle &&
                            twin->Boundary.Layout != row.Boundary.Layout;
        // A 120-degree wedge on the bisector is the twin's wedge with both
        // distances the first.
        const bool bisector = row.Boundary.Geometry == families::TGeometry::Wedge &&
                              row.Boundary.Layout == families::OnTheBisector;
        const auto& codes = row.Boundary.Codes;
        for (std::size_t i = 0; i < codes.size(); ++i) {
            const std::size_t from = facing && (i == 1 || i == 2) ? 3 - i : bisector ? 0 : i;
            Set(*single, twin->Boundary.Codes[i], Get(*layered, codes[from]) * scale);
        }
        const bool sameTerms = layered->StehfestTermCount() == single->StehfestTermCount();
        for (double lambda : {1e-7, 1e-2, 1e3}) {
            SetMedium(*layered, 300.0, skin, 0.3, 0.3, lambda);
            for (double t : {1.0, 1e2, 1e4, 1e6}) {
                const double p = single->DimensionlessPressure(t);
                EXPECT_NEAR(layered->DimensionlessPressure(t), p, (sameTerms ? 1e-7 : 2e-3) * p)
                    << "lambda " << lambda << " tD " << t;
            }
        }
        ++compared;
    }
    EXPECT_EQ(compared, 32);
}

// A fault 100 well radii away acts at the same tD whatever the skin: nothing at
// tD 100 (its image, 200 away, arrives near tD 1e4), the same rise after, for
// S = -3, 0 and 5, within the 7 % by which a well of 20 well radii (S = -3)
// mirrors differently from a thin one (scaling the image time by e^2S would
// move the rise by 400 times in tD either way).
TEST(Model4Oracle, AFaultIsFeltAtTheSameTimeForEverySkin) {
    double reference[3] = {NAN, NAN, NAN};
    for (double skin : {0.0, -3.0, 5.0}) {
        SCOPED_TRACE("S " + std::to_string(skin));
        auto root = Make("TModel4");
        auto fault = Make("TModel411");
        for (TModel* m : {root.get(), fault.get()}) {
            SetMedium(*m, 0.0, skin, 0.1, 0.3, 1e-4);
        }
        Set(*fault, "9.3", 100.0);
        EXPECT_NEAR(fault->DimensionlessPressure(100.0), root->DimensionlessPressure(100.0), 1e-6);
        const double times[] = {1e4, 1e5, 1e6};
        for (int i = 0; i < 3; ++i) {
            const double rise =
                fault->DimensionlessPressure(times[i]) - root->DimensionlessPressure(times[i]);
            if (std::isnan(reference[i])) {
                reference[i] = rise;
                EXPECT_GT(rise, 0.05);
            } else {
                EXPECT_NEAR(rise, reference[i], 0.08 * reference[i]) << "tD " << times[i];
            }
        }
    }
}

} // namespace
