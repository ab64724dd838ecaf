// The slug-test plots on the slug model's own pressures (model "BAAAAAAAAA",
// which the model tests hold against an mpmath inversion): a line fitted on the
// late points of each plot gives back the storage's permeability, the skin and
// the reservoir pressure. Also the dialog's check of p0 and pi, the integral's
// start and the plots' point counts.

#include "tavix/analyses/SlugAnalysis.h"

#include "tavix/core/NumberFormat.h"
#include "tavix/core/Regression.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/model/Model.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/model/Units.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavix {
namespace {

// The reservoir, well and slug of the synthetic test (internal units).
constexpr double K = 0.05, H = 10, Mu = 1, Phi = 0.2, Ct = 1e-3, Rw = 0.1, Skin = 2;
constexpr double C = 0.01;         // m3/MPa
constexpr double P0 = 10, Pi = 30; // MPa
const double Pi2 = 2 * std::acos(-1.0);

struct TSlugRecord {
    int N = 0;
    TaryDouble P, DT;
};

// p = pi - (pi - p0) psD(tD) at 20 times per log cycle from 1e-4 h to 10 h.
TSlugRecord SlugRecord() {
    auto model = TModelFactory().CreateModel("BAAAAAAAAA");
    model->DimensionlessParams[0].Value = C / (Pi2 * Phi * Ct * H * Rw * Rw);
    model->DimensionlessParams[1].Value = Skin;
    const double timeFactor = 3.6 * K / (Phi * Mu * Ct * Rw * Rw);
    TSlugRecord r;
    r.P.assign(1, 0.0);
    r.DT.assign(1, 0.0);
    for (int i = 0; i <= 100; ++i) {
        const double t = std::pow(10.0, -4 + i / 20.0);
        r.DT.push_back(t);
        r.P.push_back(Pi - (Pi - P0) * model->DimensionlessPressure(timeFactor * t));
    }
    r.N = static_cast<int>(r.DT.size()) - 1;
    return r;
}

// The least-squares line through the plot's points whose time is in [t1, t2].
struct TLine {
    double Slope = 0, Intercept = 0, XLeft = 0;
};
TLine FitLate(const TSlugPlot& plot, const TSlugRecord& r, int shift, double t1, double t2) {
    TaryDouble x(1, 0.0), y(1, 0.0);
    for (int i = 1; i <= plot.Count; ++i) {
        const double t = r.DT[static_cast<size_t>(i + shift)];
        if (t >= t1 && t <= t2) {
            x.push_back(plot.X[static_cast<size_t>(i)]);
            y.push_back(plot.Y[static_cast<size_t>(i)]);
        }
    }
    TLine line;
    EXPECT_TRUE(FitStraightLine(x, y, 0, line.Slope, line.Intercept));
    line.XLeft = std::min(x[1], x.back()) * (1 - 1e-12);
    return line;
}

TEST(SlugAnalysis, PlotsGiveBackPermeabilitySkinAndPressure) {
    const TSlugRecord r = SlugRecord();
    const TSlugWell well{H, Mu, Phi, Ct, Rw};
    struct Case {
        int Plot;
        int Shift; // plot 3's point i is the period's point i + 1
        double From, To;
        bool HasSkin;
    };
    // Radial flow from about 60 CD / (tD / t) = 0.05 h; plots 1 and 2 read the
    // volume as if it had all flowed in at once, which holds a little later (from
    // about 1 h; from 0.3 h their skin is 0.05 and 0.1 low); plot 4 needs the 1/t
    // tail.
    const Case cases[] = {
        {1, 0, 1, 10, true}, {2, 0, 1, 10, true}, {3, 1, 0.3, 10, true}, {4, 0, 2, 10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("plot " + std::to_string(c.Plot));
        const TSlugPlot plot = SlugPlot(c.Plot, r.P, r.DT, r.N, P0, Pi);
        const TLine line = FitLate(plot, r, c.Shift, c.From, c.To);
        const TSlugResults res = SlugLineResults(c.Plot, line.Slope, line.Intercept, C, well, P0,
                                                 Pi, r.P, r.DT, r.N, line.XLeft);
        EXPECT_NEAR(res.Permeability, K, 0.01 * K);
        EXPECT_NEAR(res.Pressure, Pi, 0.01);
        if (c.HasSkin)
            EXPECT_NEAR(res.Skin, Skin, 0.05);
        else
            EXPECT_TRUE(std::isnan(res.Skin));
        EXPECT_EQ(SlugNote(c.Plot, res).find("S: ") != std::string::npos, c.HasSkin);
    }
}

// The note in the unit system's units: metric as it always was (C m^3/MPa,
// K in mD of 1000 per um2, pi MPa), field from the unit file's records, each
// against the textbook factors (1 m3 = 6.289811 bbl, 1 MPa = 145.0377 psi,
// 1 um2 = 1013.25 mD); S has no unit.
TEST(SlugAnalysis, NoteInEitherUnitSystem) {
    const TSlugResults r{0.3, 0.02, 1.5, 25};
    const auto Decimals = [](const char* code) { return ReadParamSymbol(code).Decimals; };
    EXPECT_EQ(SlugNote(1, r), "C: 0.3000  m^3/MPa\nK: " + FormatNumber(Decimals("17.3"), 20.0) +
                                  "  mD\nS: " + FormatNumber(Decimals("17.2"), 1.5) +
                                  "\npi: 25.0000  MPa");
    const std::string field = SlugNote(
        1, r,
        {UnitOf("17.1", "FieldUnit"), UnitOf("17.3", "FieldUnit"), UnitOf("32.2", "FieldUnit")});
    const auto number = [&](const std::string& key, const std::string& label) {
        const std::size_t at = field.find(key);
        EXPECT_NE(at, std::string::npos) << field;
        const std::size_t end = field.find("  " + label, at);
        EXPECT_NE(end, std::string::npos) << field;
        return std::stod(field.substr(at + key.size(), end - at - key.size()));
    };
    EXPECT_NEAR(number("C: ", "bbl/psi"), 0.3 * 6.289811 / 145.0377, 1e-4);
    EXPECT_NEAR(number("K: ", "mD"), 0.02 * 1013.25, 0.01);
    EXPECT_NEAR(number("pi: ", "psi"), 25 * 145.0377, 0.01);
    EXPECT_NE(field.find("S: " + FormatNumber(Decimals("17.2"), 1.5)), std::string::npos);
}

TEST(SlugAnalysis, IntegralStartAndPointCounts) {
    const TaryDouble P = {0, 12, 14, 15}, DT = {0, 1, 2, 4};
    // F starts at (0, p0), not at the unused element 0 of the arrays.
    const TaryDouble F = CumulativePressureIntegral(P, DT, 3, 10);
    EXPECT_DOUBLE_EQ(F[1], 0.5 * (12 + 10) * 1);
    EXPECT_DOUBLE_EQ(F[3], 11 + 13 + 29);
    EXPECT_EQ(SlugPlot(1, P, DT, 3, 10, 20).Count, 3);
    EXPECT_EQ(SlugPlot(2, P, DT, 3, 10, 20).Count, 3);
    EXPECT_EQ(SlugPlot(3, P, DT, 3, 10, 20).Count, 2);
    EXPECT_EQ(SlugPlot(4, P, DT, 3, 10, 20).Count, 3);
    EXPECT_EQ(SlugPlot(5, P, DT, 3, 10, 20).Count, 0);
    // A count beyond the arrays is cut to them.
    EXPECT_EQ(SlugPlot(4, P, DT, 9, 10, 20).Count, 3);
    // Plot 2 at point 2: (pi t - F) / (p - p0).
    EXPECT_DOUBLE_EQ(SlugPlot(2, P, DT, 3, 10, 20).Y[2], (20 * 2 - 24) / 4.0);
}

TEST(SlugAnalysis, ParameterCheck) {
    // pMin 12 and pMax 15: p0 must be non-zero and at most 12, pi above 15; the
    // first failure names its edit and nothing passes half-way.
    struct Case {
        double P0, Pi;
        const char* Key;
        bool P0Edit;
        double Limit;
    };
    const Case cases[] = {
        {0, 20, "message175", true, 0},     {12.5, 20, "message176", true, 12},
        {12, 0, "message178", false, 0},    {12, 15, "message179", false, 15},
        {12, 15.1, "", false, 0},           {8, 30, "", false, 0},
        {12.5, 15, "message176", true, 12}, // both wrong: p0 first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.P0) + " " + std::to_string(c.Pi));
        const TSlugParamCheck check = CheckSlugParams(c.P0, c.Pi, 12, 15);
        EXPECT_EQ(check.MessageKey, c.Key);
        EXPECT_EQ(check.InitialPressureEdit, c.P0Edit);
        EXPECT_EQ(check.Limit, c.Limit);
    }
}

} // namespace
} // namespace tavix
