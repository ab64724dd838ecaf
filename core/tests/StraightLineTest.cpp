#include "tavix/core/StraightLine.h"

#include "tavix/core/Errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace tavix {
namespace {

const std::string kDataDir = std::string(TAVIX_TEST_DATA_DIR) + "/straightline/";

std::vector<std::string> SplitCsv(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream ss(line);
    std::string field;
    while (std::getline(ss, field, ',')) {
        fields.push_back(field);
    }
    return fields;
}

// ---- The values the routines are documented with ------------------------------

TEST(StraightLine, DocumentedValues) {
    EXPECT_NEAR(WellboreStorageFromSlope(100, 1.2, 0.5), 10.0, 1e-12);
    EXPECT_NEAR(WellboreStorageFromSlope(100, 1.2, -0.5), 10.0, 1e-12);
    EXPECT_NEAR(SemilogKh0(100, 1.2, 2), 0.12726, 1e-15);
    EXPECT_NEAR(SemilogKh8(100, 1.2, 2), 0.0012726, 1e-17);
    EXPECT_NEAR(SemilogKh8(-7, 1.2, 2), 0.0012726, 1e-17);
    EXPECT_NEAR(SemilogKhHalfSlope(100, 1.2, 2), 2 * SemilogKh0(100, 1.2, 2), 1e-15);
    EXPECT_NEAR(WedgeKh90(100, 1.2, 2), 0.50904, 1e-15);
    EXPECT_NEAR(SkinPressureDrop(-2, 3), 5.2116, 1e-13);
    EXPECT_NEAR(SkinPressureDrop(2, -3), -5.2116, 1e-13);
    EXPECT_NEAR(FlowEfficiency1(30, 2, 20), 0.8, 1e-15);
    EXPECT_NEAR(SemilogIntersectionTime(2, 4, 10, 14), 0.01, 1e-17);
    EXPECT_NEAR(WedgeAngleFromSlopes(1, 4), 90.0, 1e-13);
    EXPECT_NEAR(OmegaFromSeparation(1, 0, 1), 0.1, 1e-16);
    // The skin factor of the rate-normalised form is the extended quotient 1/0.8686.
    EXPECT_NEAR(SemilogSkin5(1, 1, 1, 1, 1, 1, 1), (1 - 0.9077) * 1.15127791848952337, 1e-15);
}

TEST(StraightLine, WedgeFactorsAreMultiplesOfTheRadialOne) {
    const double radial = SemilogKh0(73, 1.3, 0.7);
    EXPECT_NEAR(WedgeKh30(73, 1.3, 0.7), 12 * radial, 1e-14);
    EXPECT_NEAR(WedgeKh60(73, 1.3, 0.7), 6 * radial, 1e-14);
    EXPECT_NEAR(WedgeKh90(73, 1.3, 0.7), 4 * radial, 1e-14);
    EXPECT_NEAR(WedgeKh120(73, 1.3, 0.7), 3 * radial, 1e-14);
}

TEST(StraightLine, ExtrapolationSwitchesTimeAt1500Hours) {
    // tp enters the logarithm below 1500 h; from 1500 h on the third argument does.
    const double below =
        SemilogPressureExtrapolation(0.5, 25, 3000, 1499.9, 0.04, 1.2, 0.2, 0.002, 1);
    const double at = SemilogPressureExtrapolation(0.5, 25, 3000, 1500, 0.04, 1.2, 0.2, 0.002, 1);
    const double lnTerm = std::log(3.6 * 0.04 / (1.2 * 0.2 * 0.002));
    EXPECT_NEAR(below, 25 - 0.5 / 2.3025 * (lnTerm + std::log(1499.9)), 1e-12);
    EXPECT_NEAR(at, 25 - 0.5 / 2.3025 * (lnTerm + std::log(3000.0)), 1e-12);
}

// ---- Every routine against an independent transcription ------------------------

using TFormula = std::function<double(const std::vector<double>&)>;

TWellDataRecord ReferenceWell() {
    // The record of make_formula_values.py.
    TWellDataRecord w;
    w.Ct() = 0.0021;
    w.q() = 43;
    w.phi() = 0.17;
    w.h() = 12.5;
    w.B() = 1.15;
    w.mu() = 2.3;
    w.rw() = 0.0889;
    w.L() = 640;
    return w;
}

std::map<std::string, TFormula> Formulas() {
    const TWellDataRecord w = ReferenceWell();
    using V = const std::vector<double>&;
    return {
        {"WellboreStorageFromSlope",
         [](V a) { return WellboreStorageFromSlope(a[0], a[1], a[2]); }},
        {"DimensionlessStorage",
         [](V a) { return DimensionlessStorage(a[0], a[1], a[2], a[3], a[4]); }},
        {"PermThicknessFromDerivative",
         [](V a) { return PermThicknessFromDerivative(a[0], a[1], a[2]); }},
        {"SemilogKh", [](V a) { return SemilogKh(a[0], a[1], a[2]); }},
        {"SemilogKh8", [](V a) { return SemilogKh8(a[0], a[1], a[2]); }},
        {"SemilogKhHalfSlope", [](V a) { return SemilogKhHalfSlope(a[0], a[1], a[2]); }},
        {"WedgeKh30", [](V a) { return WedgeKh30(a[0], a[1], a[2]); }},
        {"WedgeKh60", [](V a) { return WedgeKh60(a[0], a[1], a[2]); }},
        {"WedgeKh90", [](V a) { return WedgeKh90(a[0], a[1], a[2]); }},
        {"WedgeKh120", [](V a) { return WedgeKh120(a[0], a[1], a[2]); }},
        {"SemilogPermeability", [](V a) { return SemilogPermeability(a[0], a[1], a[2]); }},
        {"SemilogPermFromRecord", [w](V a) { return SemilogPermFromRecord(w, a[0]); }},
        {"HorizontalRadialPermMu", [w](V a) { return HorizontalRadialPerm(w, false, a[0]); }},
        {"HorizontalRadialPermNoMu", [w](V a) { return HorizontalRadialPerm(w, true, a[0]); }},
        {"SemilogSkin1",
         [](V a) { return SemilogSkin1(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]); }},
        {"SemilogSkin2",
         [](V a) { return SemilogSkin2(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]); }},
        {"SemilogSkin3",
         [](V a) { return SemilogSkin3(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]); }},
        {"SemilogSkin4",
         [](V a) { return SemilogSkin4(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]); }},
        {"SemilogSkin5",
         [](V a) { return SemilogSkin5(a[0], a[1], a[2], a[3], a[4], a[5], a[6]); }},
        {"HornerSkin",
         [](V a) { return HornerSkin(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]); }},
        {"SemilogSkinFromRecordMu",
         [w](V a) { return SemilogSkinFromRecord(w, true, a[0], a[1], a[2], a[3]); }},
        {"SemilogSkinFromRecordNoMu",
         [w](V a) { return SemilogSkinFromRecord(w, false, a[0], a[1], a[2], a[3]); }},
        {"HorizontalRadialSkin", [w](V a) { return HorizontalRadialSkin(w, a[0], a[1], a[2]); }},
        {"SkinPressureDrop", [](V a) { return SkinPressureDrop(a[0], a[1]); }},
        {"AnisotropySkin", [](V a) { return AnisotropySkin(a[0], a[1]); }},
        {"InvestigationRadius",
         [](V a) { return InvestigationRadius(a[0], a[1], a[2], a[3], a[4]); }},
        {"FlowEfficiency", [](V a) { return FlowEfficiency(a[0], a[1], a[2]); }},
        {"SemilogLineValue", [](V a) { return SemilogLineValue(a[0], a[1], a[2]); }},
        {"SemilogPressureAtTime",
         [](V a) {
             return SemilogPressureAtTime(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8],
                                          a[9], a[10], a[11]);
         }},
        {"SemilogLogTerm",
         [](V a) { return SemilogLogTerm(a[0], a[1], a[2], a[3], a[4], a[5], a[6]); }},
        {"SemilogPressureExtrapolation",
         [](V a) {
             return SemilogPressureExtrapolation(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7],
                                                 a[8]);
         }},
        {"SemilogIntersectionTime",
         [](V a) { return SemilogIntersectionTime(a[0], a[1], a[2], a[3]); }},
        {"WedgeAngleFromSlopes", [](V a) { return WedgeAngleFromSlopes(a[0], a[1]); }},
        {"FaultDistanceFromTime",
         [](V a) { return FaultDistanceFromTime(a[0], a[1], a[2], a[3], a[4]); }},
        {"DrainageAreaFromSlope",
         [](V a) { return DrainageAreaFromSlope(a[0], a[1], a[2], a[3], a[4], a[5]); }},
        {"PssSlopeTerm", [](V a) { return PssSlopeTerm(a[0], a[1], a[2], a[3]); }},
        {"RadiusFromArea", [](V a) { return RadiusFromArea(a[0], a[1], a[2]); }},
        {"ChannelWidthFromLinearSlope",
         [](V a) {
             return ChannelWidthFromLinearSlope(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
         }},
        {"CompositeRadiusFromTime",
         [](V a) { return CompositeRadiusFromTime(a[0], a[1], a[2], a[3], a[4]); }},
        {"HorizontalWellEffectiveRadius",
         [w](V a) { return HorizontalWellEffectiveRadius(w, a[0]); }},
        {"LogRwRatio", [w](V a) { return LogRwRatio(w, a[0]); }},
        {"FractureHalfLengthFromSlope",
         [w](V a) { return FractureHalfLengthFromSlope(w, a[0], a[1]); }},
        {"HorizontalLinearFlowLength",
         [w](V a) { return HorizontalLinearFlowLength(w, a[0], a[1]); }},
        {"FractureConductivityFromBilinearSlope",
         [w](V a) { return FractureConductivityFromBilinearSlope(w, a[0], a[1]); }},
        {"DimensionlessPressureFromRecord",
         [w](V a) { return DimensionlessPressureFromRecord(w, a[0], a[1]); }},
        {"SphericalKvFromSlope", [w](V a) { return SphericalKvFromSlope(w, a[0], a[1]); }},
        {"SphericalPermFromSlope", [w](V a) { return SphericalPermFromSlope(w, a[0]); }},
        {"LambdaFromTime", [w](V a) { return LambdaFromTime(w, a[0], a[1], a[2]); }},
        {"LambdaFromTransition", [](V a) { return LambdaFromTransition(a[0], a[1], a[2], a[3]); }},
        {"OmegaFromSeparation", [](V a) { return OmegaFromSeparation(a[0], a[1], a[2]); }},
        {"ProductQuotient", [](V a) { return ProductQuotient(a[0], a[1], a[2]); }},
        {"MultiplyValues", [](V a) { return MultiplyValues(a[0], a[1]); }},
        {"SubtractValues", [](V a) { return SubtractValues(a[0], a[1]); }},
        {"Diffusivity", [](V a) { return Diffusivity(a[0], a[1], a[2], a[3]); }},
        {"LayerRatio", [](V a) { return LayerRatio(a[0], a[1], a[2], a[3], a[4]); }},
        {"CompositeMobilityRatio",
         [](V a) { return CompositeMobilityRatio(a[0], a[1], a[2], a[3]); }},
    };
}

TEST(StraightLine, EveryRoutineAgainstReferenceTable) {
    const auto formulas = Formulas();
    std::ifstream in(kDataDir + "formula_values.csv");
    ASSERT_TRUE(in) << "missing formula_values.csv";
    std::string line;
    std::map<std::string, int> seen;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const auto fields = SplitCsv(line);
        ASSERT_GE(fields.size(), 3u) << line;
        const auto it = formulas.find(fields[0]);
        ASSERT_NE(it, formulas.end()) << "no routine for " << fields[0];
        const double expected = std::stod(fields[1]);
        std::vector<double> args;
        for (std::size_t i = 2; i < fields.size(); ++i) {
            args.push_back(std::stod(fields[i]));
        }
        const double got = it->second(args);
        EXPECT_NEAR(got, expected, 1e-12 * std::fabs(expected) + 1e-15) << line;
        ++seen[fields[0]];
    }
    // Every routine of the map has at least one reference row.
    for (const auto& [name, formula] : formulas) {
        EXPECT_GT(seen[name], 0) << name << " has no reference row";
    }
}

TEST(StraightLine, NumberedCopiesShareOneBody) {
    const double x = 57.3, y = 1.17, m = -0.83;
    for (const auto f : {SemilogKh0, SemilogKh1, SemilogKh2, SemilogKh3, SemilogKh4, SemilogKh5,
                         SemilogKh6, SemilogKh7}) {
        EXPECT_EQ(f(x, y, m), SemilogKh(x, y, m));
    }
    for (const auto f :
         {InvestigationRadius1, InvestigationRadius2, InvestigationRadius3, InvestigationRadius4}) {
        EXPECT_EQ(f(0.04, 1.3, 0.2, 0.002, 31), InvestigationRadius(0.04, 1.3, 0.2, 0.002, 31));
    }
    for (const auto f : {FlowEfficiency1, FlowEfficiency2, FlowEfficiency3, FlowEfficiency4}) {
        EXPECT_EQ(f(30, 2.5, 19), FlowEfficiency(30, 2.5, 19));
    }
    for (const auto f : {ProductQuotient2, ProductQuotient3}) {
        EXPECT_EQ(f(0.3, 1.9, 7), ProductQuotient(0.3, 1.9, 7));
    }
    EXPECT_EQ(WellboreStorageFromSlope2(41, 1.1, 0.3), WellboreStorageFromSlope(41, 1.1, 0.3));
    EXPECT_EQ(SemilogLineValue2(24, 0.6, 9), SemilogLineValue(24, 0.6, 9));
    EXPECT_EQ(SemilogSkin3(20, 24, 0.6, 0.03, 0.002, 1.4, 0.1, 0.15, -1e9),
              SemilogSkin2(20, 24, 0.6, 0.03, 0.002, 1.4, 0.1, 0.15));
}

// ---- Round trips through the flow regimes' own solutions ------------------------
// The pressure responses below are written in SI units from the published
// dimensionless solutions; the routines, which work in the internal units with
// field constants, must give back the parameters the response was built from.

constexpr double kUm2 = 1e-12;    // m2
constexpr double kMPa = 1e6;      // Pa
constexpr double kDay = 86400.0;  // s
constexpr double kHour = 3600.0;  // s
constexpr double kMilliPa = 1e-3; // Pa s
constexpr double kPerMPa = 1e-6;  // 1/Pa
constexpr double kPi = std::numbers::pi;

struct TReservoir {
    double k = 0.035;   // um2
    double h = 14;      // m
    double mu = 1.7;    // mPa s
    double phi = 0.18;  // fraction
    double Ct = 0.0024; // 1/MPa
    double rw = 0.1;    // m
    double B = 1.25;
    double q = 64; // m3/d

    double kSI() const { return k * kUm2; }
    double muSI() const { return mu * kMilliPa; }
    double CtSI() const { return Ct * kPerMPa; }
    double qSI() const { return q / kDay; }
    double eta() const { return kSI() / (phi * muSI() * CtSI()); } // m2/s
    // q mu B / (2 pi k h), the pressure unit of pD, in MPa.
    double PressureUnit() const { return qSI() * muSI() * B / (2 * kPi * kSI() * h) / kMPa; }

    TWellDataRecord Well() const {
        TWellDataRecord w;
        w.Ct() = Ct;
        w.q() = q;
        w.phi() = phi;
        w.h() = h;
        w.B() = B;
        w.mu() = mu;
        w.rw() = rw;
        return w;
    }
};

TEST(StraightLine, RadialFlowCapacityAndDerivativePlateau) {
    const TReservoir r;
    // pD = (ln tD + 0.80907) / 2: the semi-log slope per log cycle is c ln(10) / 2,
    // the derivative plateau c / 2.
    const double c = r.PressureUnit();
    const double slope = c * std::log(10.0) / 2;
    const double kh_mu = r.k * r.h / r.mu;
    EXPECT_NEAR(SemilogKh1(r.q, r.B, slope), kh_mu, 3e-4 * kh_mu);
    EXPECT_NEAR(SemilogPermFromRecord(r.Well(), -slope), r.k, 3e-4 * r.k);
    EXPECT_NEAR(SemilogPermeability(r.q * r.B * r.mu, slope, r.h), r.k, 3e-4 * r.k);
    EXPECT_NEAR(PermThicknessFromDerivative(r.q, r.B, c / 2), kh_mu, 1e-4 * kh_mu);
    const double dp = 2.7;
    EXPECT_NEAR(DimensionlessPressureFromRecord(r.Well(), r.k, dp), dp / c, 2e-4 * dp / c);

    // A horizontal well's early radial flow in the vertical plane has L in place of h.
    TWellDataRecord w = r.Well();
    w.L() = 420;
    const double slopeL = slope * r.h / w.L();
    EXPECT_NEAR(HorizontalRadialPerm(w, false, slopeL), r.k, 3e-4 * r.k);
    EXPECT_NEAR(HorizontalRadialPerm(w, true, slopeL), r.k / r.mu, 3e-4 * r.k / r.mu);
}

TEST(StraightLine, StorageAndPseudoSteadyState) {
    const TReservoir r;
    // Pure storage: dp = q B t / (24 C) with t in hours, C in m3/MPa.
    const double C = 0.08;
    EXPECT_NEAR(WellboreStorageFromSlope(r.q, r.B, r.q * r.B / (24 * C)), C, 1e-15);
    const double CD = C / (2 * kPi * r.phi * r.Ct * r.h * r.rw * r.rw);
    EXPECT_NEAR(DimensionlessStorage(C, r.phi, r.Ct, r.h, r.rw), CD, 3e-4 * CD);
    // Closed drainage area A: dp/dt = q B / (24 phi Ct A h) per hour.
    const double A = 2.5e5;
    const double m = -r.q * r.B / (24 * r.phi * r.Ct * A * r.h);
    EXPECT_NEAR(DrainageAreaFromSlope(r.phi, r.Ct, m, r.h, r.q, r.B), A, 1e-9 * A);
    const double poreVolume = r.phi * A * r.h / 1e4; // 10^4 m3
    EXPECT_NEAR(PssSlopeTerm(r.Ct, m, r.q, r.B), poreVolume, 1e-9 * poreVolume);
    EXPECT_NEAR(RadiusFromArea(poreVolume, r.phi, r.h), std::sqrt(A / kPi), 1e-9);
}

TEST(StraightLine, LinearFlowToFractureAndInChannel) {
    const TReservoir r;
    // One-dimensional flow from a face of area a carrying the rate Q:
    // dp = Q mu / (k a) * 2 sqrt(eta t / pi). An infinite-conductivity fracture has
    // four faces of xf h, each taking a quarter of the rate; a channel of width W
    // has two cross-sections of W h, each taking half.
    const double xf = 45, W = 130;
    const double perSqrtHour = std::sqrt(kHour);
    const double flow = r.qSI() * r.B * r.muSI() / r.kSI();
    const double mFracture =
        flow / (4 * xf * r.h) * 2 * std::sqrt(r.eta() / kPi) * perSqrtHour / kMPa;
    const double mChannel =
        flow / (2 * W * r.h) * 2 * std::sqrt(r.eta() / kPi) * perSqrtHour / kMPa;
    EXPECT_NEAR(FractureHalfLengthFromSlope(r.Well(), mFracture, r.k), xf, 2e-4 * xf);
    EXPECT_NEAR(ChannelWidthFromLinearSlope(r.h, r.k, r.mu, r.phi, r.Ct, mChannel, r.q, r.B), W,
                2e-4 * W);
    EXPECT_NEAR(HorizontalLinearFlowLength(r.Well(), -mChannel, r.k), W, 2e-4 * W);
}

TEST(StraightLine, BilinearFlowGivesFractureConductivity) {
    const TReservoir r;
    // Bilinear flow: pD = pi / (Gamma(5/4) sqrt 2) / sqrt(FCD) * tDxf^(1/4), with
    // FCD = kf w / (k xf) and tDxf = eta t / xf^2; xf drops out of the slope.
    const double kfw = 0.9 * kUm2; // um2 m in SI: m3
    const double xf = 60;
    const double coefficient = kPi / (std::tgamma(1.25) * std::sqrt(2.0));
    const double FCD = kfw / (r.kSI() * xf);
    const double slopePerQuarterHour = r.PressureUnit() * coefficient / std::sqrt(FCD) *
                                       std::pow(r.eta() * kHour / (xf * xf), 0.25);
    EXPECT_NEAR(FractureConductivityFromBilinearSlope(r.Well(), slopePerQuarterHour, r.k), 0.9,
                2e-3 * 0.9);
}

TEST(StraightLine, SphericalFlowGivesSphericalPermeability) {
    const TReservoir r;
    // Spherical flow to a small sphere: dp = q mu B / (4 pi ks rs) (1 - rs / sqrt(pi eta t)),
    // a line against t^-1/2 of slope -q mu B / (4 pi ks sqrt(pi eta)).
    const double ks = 0.012;
    const double etaS = ks * kUm2 / (r.phi * r.muSI() * r.CtSI());
    const double slope = -r.qSI() * r.muSI() * r.B / (4 * kPi * ks * kUm2 * std::sqrt(kPi * etaS)) /
                         std::sqrt(kHour) / kMPa;
    EXPECT_NEAR(SphericalPermFromSlope(r.Well(), slope), ks, 1e-4 * ks);
}

TEST(StraightLine, AnisotropySkinMatchesItsPublishedForm) {
    // s = ln(2 sqrt(I) / (1 + I)) with I = sqrt(kh / kv).
    for (const double ratio : {1.0, 4.0, 100.0, 0.25}) {
        const double I = std::sqrt(ratio);
        EXPECT_NEAR(AnisotropySkin(ratio, 1.0), std::log(2 * std::sqrt(I) / (1 + I)), 1e-4)
            << ratio;
    }
}

// ---- Synthetic well tests from the line-source solution --------------------------

struct TLineSourceData {
    std::map<std::string, double> params;
    std::map<std::string, std::vector<std::pair<double, double>>> series;
};

TLineSourceData ReadLineSource() {
    TLineSourceData d;
    std::ifstream in(kDataDir + "line_source.csv");
    EXPECT_TRUE(in) << "missing line_source.csv";
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("# ", 0) == 0) {
            const auto eq = line.find(" = ");
            if (eq != std::string::npos) {
                d.params[line.substr(2, eq - 2)] = std::stod(line.substr(eq + 3));
            }
            continue;
        }
        const auto f = SplitCsv(line);
        if (f.size() == 3 && f[0] != "series") {
            d.series[f[0]].emplace_back(std::stod(f[1]), std::stod(f[2]));
        }
    }
    return d;
}

struct TLine {
    double slope = 0;
    double intercept = 0;
};

// Least-squares line p = intercept + slope * lg(X(t)) over the points with t in
// [t1, t2].
TLine FitSemilog(const std::vector<std::pair<double, double>>& points, double t1, double t2,
                 const std::function<double(double)>& X) {
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& [t, p] : points) {
        if (t < t1 || t > t2) {
            continue;
        }
        const double x = std::log10(X(t));
        n += 1;
        sx += x;
        sy += p;
        sxx += x * x;
        sxy += x * p;
    }
    EXPECT_GE(n, 5) << "too few points in the fit window";
    TLine line;
    line.slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    line.intercept = (sy - line.slope * sx) / n;
    return line;
}

class StraightLineSynthetic : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = ReadLineSource();
        ASSERT_EQ(data_.series.size(), 3u);
    }
    double P(const char* name) { return data_.params.at(name); }
    // The mobility-thickness and permeability the radial segment takes from a slope.
    double PermeabilityFrom(double slope) {
        return ProductQuotient2(SemilogKh1(P("q"), P("B"), slope), P("mu"), P("h"));
    }
    TLineSourceData data_;
};

TEST_F(StraightLineSynthetic, DrawdownGivesBackPermeabilityAndSkin) {
    const TLine line = FitSemilog(data_.series["drawdown"], 0.1, 100, [](double t) { return t; });
    const double k = PermeabilityFrom(line.slope);
    EXPECT_NEAR(k, P("k"), 5e-4 * P("k"));
    const double S =
        SemilogSkin1(P("pi"), line.intercept, line.slope, k, P("Ct"), P("phi"), P("mu"), P("rw"));
    EXPECT_NEAR(S, P("S"), 0.002);
}

TEST_F(StraightLineSynthetic, HornerBuildupGivesBackPermeabilitySkinAndInitialPressure) {
    const double tp = P("tp");
    const TLine line =
        FitSemilog(data_.series["buildup"], 1, 30, [tp](double dt) { return dt / (tp + dt); });
    // An infinite reservoir: the line extrapolates to the initial pressure.
    EXPECT_NEAR(line.intercept, P("pi"), 1e-4);
    const double k = PermeabilityFrom(line.slope);
    EXPECT_NEAR(k, P("k"), 5e-4 * P("k"));
    const double S = HornerSkin(P("pwf_tp"), line.intercept, line.slope, k, P("Ct"), P("mu"),
                                P("rw"), P("phi"), tp);
    // Counting the producing-time correction twice (lg((tp + 1) / tp) on top of
    // lg(tp)) would read 1.1513 lg(49 / 48) = 0.010 too high here.
    EXPECT_NEAR(S, P("S"), 0.002);
    // The textbook form through the line's pressure at 1 h gives the same skin.
    const double p1h = line.intercept + line.slope * std::log10(1.0 / (tp + 1));
    const double textbook =
        1.1513 * ((p1h - P("pwf_tp")) / line.slope + std::log10((tp + 1) / tp) -
                  std::log10(k / (P("phi") * P("mu") * P("Ct") * P("rw") * P("rw"))) - 0.9077);
    EXPECT_NEAR(S, textbook, 1e-9);
}

TEST_F(StraightLineSynthetic, EquivalentTimeBuildupGivesBackSkin) {
    const double tp = P("tp");
    const TLine line =
        FitSemilog(data_.series["buildup"], 1, 30, [tp](double dt) { return tp * dt / (tp + dt); });
    const double k = PermeabilityFrom(line.slope);
    EXPECT_NEAR(k, P("k"), 5e-4 * P("k"));
    const double S2 = SemilogSkin2(P("pwf_tp"), line.intercept, line.slope, k, P("Ct"), P("mu"),
                                   P("rw"), P("phi"));
    const double S3 = SemilogSkin3(P("pwf_tp"), line.intercept, line.slope, k, P("Ct"), P("mu"),
                                   P("rw"), P("phi"), tp);
    EXPECT_NEAR(S2, P("S"), 0.002);
    EXPECT_EQ(S3, S2);
}

TEST_F(StraightLineSynthetic, FaultDistanceFromTheDoubledSlope) {
    const auto& points = data_.series["fault"];
    const auto identity = [](double t) { return t; };
    const TLine early = FitSemilog(points, 0.01, 0.3, identity);
    const TLine late = FitSemilog(points, 5000, 1e5, identity);
    EXPECT_NEAR(late.slope / early.slope, 2.0, 2e-3);
    // A single sealing fault is a wedge of 180 degrees.
    EXPECT_NEAR(WedgeAngleFromSlopes(early.slope, late.slope), 180, 0.4);
    const double k = PermeabilityFrom(early.slope);
    const double tx =
        SemilogIntersectionTime(early.slope, late.slope, early.intercept, late.intercept);
    const double L = FaultDistanceFromTime(k, P("mu"), tx, P("phi"), P("Ct"));
    EXPECT_NEAR(L, P("fault"), 5e-3 * P("fault"));
}

// ---- Multi-rate skin and the interporosity function ------------------------------

TEST(StraightLine, SuperpositionSkinSumsThePreviousRates) {
    TTestDataRecord rates;
    rates.Count = 3;
    rates.Time = {0, 10, 30, 50};
    rates.Value = {0, 100, 60, 80};
    const double base = SemilogSkin2(24, 20, 0.5, 0.03, 0.002, 1.4, 0.1, 0.15);
    // n = 1: no superposition term; the pressure difference enters as (p0 - b) / m.
    EXPECT_NEAR(SuperpositionSkin(rates, 1, 20, 24, 0.5, 0.03, 0.002, 1.4, 0.1, 0.15), base, 1e-12);
    // n = 3: terms i = 0, 1: lg(50 - 10) (100 - 0) / (80 - 60) + lg(50 - 30) (60 - 100) / 20.
    const double sum = std::log10(40.0) * 5 + std::log10(20.0) * -2;
    EXPECT_NEAR(SuperpositionSkin(rates, 3, 20, 24, 0.5, 0.03, 0.002, 1.4, 0.1, 0.15),
                base + 1.1513 * sum, 1e-12);
    // An index outside the history is refused instead of read.
    EXPECT_THROW(SuperpositionSkin(rates, 4, 20, 24, 0.5, 0.03, 0.002, 1.4, 0.1, 0.15),
                 ETavixError);
    EXPECT_THROW(SuperpositionSkin(rates, 0, 20, 24, 0.5, 0.03, 0.002, 1.4, 0.1, 0.15),
                 ETavixError);
    EXPECT_THROW(SuperpositionSkin(TTestDataRecord{}, 1, 20, 24, 0.5, 0.03, 0.002, 1.4, 0.1, 0.15),
                 ETavixError);
}

TEST(StraightLine, BadNumbersPassThroughUnchecked) {
    // No routine rejects its input: a zero divisor or the logarithm of zero gives
    // an infinity or NaN, which the callers unselect.
    EXPECT_TRUE(std::isinf(WellboreStorageFromSlope(100, 1.2, 0)));
    EXPECT_TRUE(std::isinf(SemilogKh0(100, 1.2, 0)));
    EXPECT_TRUE(std::isnan(SemilogSkin1(20, 24, 0.5, -0.03, 0.002, 0.15, 1.4, 0.1)));
    EXPECT_TRUE(std::isinf(FlowEfficiency1(20, 1, 20)));
    EXPECT_TRUE(std::isnan(FlowEfficiency1(20, 0, 20)));
}

// The diagnostic lines of the log-log plot as start values: q 50 m3/d, B 1.2; a
// unit slope through (0.01 h, 0.2 MPa) is 20 MPa/h of storage, C = 60 / 480; the
// level 0.1 MPa is k h / mu = 0.000921 60 / 0.1 and, with mu 2 and h 10, k; the
// data along the semi-log line of that k with skin 3 give S = 3 back. A line of
// another slope reads as neither.
TEST(StraightLine, StartFromDiagnosticLines) {
    TWellDataRecord w;
    w.q() = 50;
    w.B() = 1.2;
    w.mu() = 2;
    w.h() = 10;
    w.phi() = 0.15;
    w.Ct() = 1.5e-3;
    w.rw() = 0.1;
    const double k = 0.000921 * 60 / 0.1 * 2 / 10;
    const double m = 0.1 * std::log(10.0);
    TaryDouble t{0}, dp{0};
    for (double x : {1.0, 3.0, 10.0, 30.0}) {
        t.push_back(x);
        dp.push_back(
            m * (std::log10(x) + std::log10(k / (0.15 * 2 * 1.5e-3 * 0.01)) + 0.9077 + 0.8686 * 3));
    }
    const std::vector<TDiagnosticLine> lines = {
        {0.01, 0.2, 1, 20}, {5, 0.1, 100, 0.1}, {0.1, 1, 10, 10 * std::sqrt(10.0)}};
    const TDiagnosticStart s = StartFromDiagnosticLines(lines, w, t, dp);
    EXPECT_NEAR(s.C, 60.0 / 480, 1e-12);
    EXPECT_NEAR(s.K, k, 1e-12);
    EXPECT_NEAR(s.S, 3 * 1.1513 * 0.8686, 1e-9); // 1.1513 x 0.8686 is 1 to 1e-5
    const TDiagnosticStart none = StartFromDiagnosticLines({lines[2]}, w, t, dp);
    EXPECT_TRUE(std::isnan(none.C) && std::isnan(none.K) && std::isnan(none.S));
}

// A unit slope late in a drawdown of a closed circle (re 300 m, h 10 m, phi
// 0.2: Vp = pi re^2 h phi) lies on the derivative of pseudo-steady flow, dp = q B
// t / (24 Ct Vp) + b, with the pressure change far above it: it gives the pore
// volume and the circle's radius back, and no storage (the line would read C =
// Vp Ct, a storage 1e4 times a well's). A unit slope on the pressure change
// itself stays storage.
TEST(StraightLine, LateUnitSlopeOfADrawdownIsPseudoSteadyFlow) {
    TWellDataRecord w;
    w.q() = 50;
    w.B() = 1.2;
    w.phi() = 0.2;
    w.h() = 10;
    w.Ct() = 1.5e-3;
    const double vp = std::numbers::pi * 300 * 300 * 10 * 0.2;
    const double a = 60 / (24 * 1.5e-3 * vp);
    TaryDouble t{0}, dp{0};
    for (double x = 20; x <= 400; x *= 1.2) {
        t.push_back(x);
        dp.push_back(a * x + 5.0);
    }
    const std::vector<TDiagnosticLine> late = {{100, a * 100, 300, a * 300}};
    const TDiagnosticStart drawdown = StartFromDiagnosticLines(late, w, t, dp, true);
    EXPECT_TRUE(std::isnan(drawdown.C));
    EXPECT_NEAR(drawdown.PoreVolume / vp, 1, 1e-9);
    EXPECT_NEAR(drawdown.Radius, 300, 1e-6);
    // Storage: the pressure change on the unit slope.
    TaryDouble early{0};
    for (size_t i = 1; i < t.size(); ++i) {
        early.push_back(a * t[i]);
    }
    const TDiagnosticStart storage = StartFromDiagnosticLines(late, w, t, early, true);
    EXPECT_NEAR(storage.C, 60 / (24 * a), 1e-9);
    EXPECT_TRUE(std::isnan(storage.PoreVolume));
}

// Radial flow on the log-log plot: a derivative at the line's level |m| / ln 10
// departs by nothing, with noise of +-5 % alternating still within 10 %; one that
// slopes (half a decade of a storage tail, falling from 1.3 to 0.9 of the level)
// or sits 20 % above the level does not. A derivative still rising through the
// points (a dual-porosity transition on its way to the total system's level,
// 0.47 to 0.71 of it) with the line fitted through them, its level their mean,
// departs by about its change: the halves of the points lie within 10 % of that
// level, which is why the line's own level cannot tell. A range off the array
// or a flat line gives infinity.
TEST(StraightLine, RadialFlowDeparture) {
    const double m = -0.46; // a drawdown's slope: the level is |m| / ln 10
    const double level = 0.46 / std::log(10.0);
    TaryDouble flat{0}, noisy{0}, tail{0}, off{0}, rising{0};
    double sum = 0;
    for (int i = 0; i < 20; ++i) {
        flat.push_back(level);
        noisy.push_back(level * (i % 2 == 0 ? 1.05 : 0.95));
        tail.push_back(level * (1.3 - 0.4 * i / 19.0));
        off.push_back(1.2 * level);
        rising.push_back(level * (0.47 + 0.24 * i / 19.0));
        sum += rising.back();
    }
    EXPECT_NEAR(RadialFlowDeparture(flat, 1, 20, m), 0, 1e-12);
    EXPECT_LE(RadialFlowDeparture(noisy, 1, 20, m), RadialFlowTolerance);
    EXPECT_GT(RadialFlowDeparture(tail, 1, 20, m), RadialFlowTolerance);
    EXPECT_NEAR(RadialFlowDeparture(off, 1, 20, m), 1 - 1 / 1.2, 1e-12);
    // The line through the rising points: its slope is their mean level's.
    const double through = -(sum / 20) * std::log(10.0);
    EXPECT_GT(RadialFlowDeparture(rising, 1, 20, through), 0.25);
    EXPECT_TRUE(std::isinf(RadialFlowDeparture(flat, 1, 21, m)));
    EXPECT_TRUE(std::isinf(RadialFlowDeparture(flat, 1, 20, 0)));
}

// A flow regime's segment: the derivative on the regime's power law does not
// depart, nor with alternating gauge noise; one bending to slope 0.35 departs
// from linear flow by 30 %, bilinear flow's slope from linear flow's by 50 %;
// a time of 0, a range off the arrays or too few points give infinity.
TEST(StraightLine, FlowRegimeDeparture) {
    TaryDouble x{0}, half{0}, noisy{0}, bent{0}, quarter{0}, spherical{0};
    for (int i = 0; i < 24; ++i) {
        const double t = std::pow(10.0, -1 + 2.0 * i / 23.0); // 0.1 to 10 h
        x.push_back(t);
        half.push_back(0.3 * std::sqrt(t));
        noisy.push_back(0.3 * std::sqrt(t) * (i % 2 == 0 ? 1.04 : 0.96));
        bent.push_back(0.3 * std::pow(t, 0.35));
        quarter.push_back(0.3 * std::pow(t, 0.25));
        spherical.push_back(0.3 / std::sqrt(t));
    }
    EXPECT_NEAR(FlowRegimeDeparture(x, half, 1, 24, 0.5), 0, 1e-12);
    EXPECT_NEAR(FlowRegimeDeparture(x, quarter, 1, 24, 0.25), 0, 1e-12);
    EXPECT_NEAR(FlowRegimeDeparture(x, spherical, 1, 24, -0.5), 0, 1e-12);
    EXPECT_LE(FlowRegimeDeparture(x, noisy, 1, 24, 0.5), 0.05);
    EXPECT_NEAR(FlowRegimeDeparture(x, bent, 1, 24, 0.5), 0.3, 1e-12);
    EXPECT_GT(FlowRegimeDeparture(x, bent, 1, 24, 0.5), FlowRegimeTolerance);
    EXPECT_NEAR(FlowRegimeDeparture(x, quarter, 1, 24, 0.5), 0.5, 1e-12);
    EXPECT_NEAR(FlowRegimeDeparture(x, half, 1, 24, -0.5), 2, 1e-12);
    TaryDouble zero = x;
    zero[3] = 0;
    EXPECT_TRUE(std::isinf(FlowRegimeDeparture(zero, half, 1, 24, 0.5)));
    EXPECT_TRUE(std::isinf(FlowRegimeDeparture(x, half, 1, 25, 0.5)));
    EXPECT_TRUE(std::isinf(FlowRegimeDeparture(x, half, 3, 4, 0.5)));
}

// The transition of a dual-porosity reservoir with pseudo-steady interporosity
// flow read off the trough of the derivative: omega from the trough's depth
// under the radial-flow level, lambda from its time, against the trough of the
// exact line-source solution inverted with mpmath (make_dual_trough.py) from
// omega 0.005 to 0.3. The closed form is the Ei form of the transition, which
// holds to a fraction of a per cent there.
TEST(StraightLine, DualPorosityTrough) {
    std::ifstream in(kDataDir + "dual_trough.csv");
    ASSERT_TRUE(in) << "missing dual_trough.csv";
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || line[0] == 'o') {
            continue;
        }
        std::stringstream cells(line);
        double omega = 0, lambda = 0, ratio = 0, td = 0;
        char comma = 0;
        cells >> omega >> comma >> lambda >> comma >> ratio >> comma >> td;
        const double found = OmegaFromTroughRatio(ratio);
        EXPECT_NEAR(found / omega, 1, 0.005) << "omega " << omega;
        EXPECT_NEAR(LambdaFromTroughTime(found, td) / lambda, 1, 0.01) << "omega " << omega;
        ++rows;
    }
    EXPECT_EQ(rows, 5);
    for (double bad : {0.0, 1.0, -0.2, 1.5, std::nan("")}) {
        EXPECT_TRUE(std::isnan(OmegaFromTroughRatio(bad))) << bad;
    }
    EXPECT_TRUE(std::isnan(LambdaFromTroughTime(0.05, 0)));
}

// The trough of a derivative: the least mean of three neighbours inside the
// points, at the middle one's abscissa; none when the least lies at an end (a
// derivative still falling at the range's end) or the points are flat.
TEST(StraightLine, DerivativeTroughLiesInsideThePoints) {
    TaryDouble x{0}, valley{0}, falling{0}, flat{0};
    for (int i = 0; i < 21; ++i) {
        x.push_back(std::pow(10.0, -1 + i / 10.0));
        const double u = (i - 12) / 4.0;
        valley.push_back(0.1 + 0.4 * u * u / (1 + u * u));
        falling.push_back(1.0 - 0.04 * i);
        flat.push_back(0.5);
    }
    const TDerivativeTrough t = DerivativeTrough(x, valley, 1, 21);
    ASSERT_TRUE(t.Found);
    EXPECT_NEAR(t.X, x[13], 1e-12);
    EXPECT_LT(t.Level, 0.12);
    EXPECT_FALSE(DerivativeTrough(x, falling, 1, 21).Found);
    EXPECT_FALSE(DerivativeTrough(x, flat, 1, 21).Found);
    EXPECT_FALSE(DerivativeTrough(x, valley, 1, 22).Found);
}

} // namespace
} // namespace tavix
