// The finite-conductivity family's members against their textbook limits and
// against each other where their physics coincide.

#include "ContractTest.h"
#include "tavix/families/model12/Models.h"
#include "tavix/families/model13/Models.h"
#include "tavix/families/model14/Models.h"
#include "tavix/model/ModelFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <string>

using namespace tavix;

namespace {

double LogDerivative(TModel& model, double t) {
    const double h = 0.05;
    return (model.DimensionlessPressure(t * std::exp(h)) -
            model.DimensionlessPressure(t * std::exp(-h))) /
           (2.0 * h);
}

std::unique_ptr<TModel> Make(std::string_view className,
                             const std::map<std::string, double>& values) {
    const TModelTableEntry* entry = FindModelTableClass(className);
    EXPECT_NE(entry, nullptr) << className;
    auto model = TModelFactory().CreateModel(std::string(entry->Code));
    for (const auto& [code, value] : values) {
        TParam* param = model->DimensionlessParams.FindByCode(code);
        EXPECT_NE(param, nullptr) << className << " " << code;
        if (param != nullptr) {
            param->Value = value;
        }
    }
    return model;
}

void ExpectSameCurve(TModel& a, TModel& b, double relative) {
    for (double t = 1e-3; t <= 1e7; t *= 10.0) {
        const double p = b.DimensionlessPressure(t);
        EXPECT_NEAR(a.DimensionlessPressure(t), p, relative * std::abs(p))
            << a.ModelCode << " against " << b.ModelCode << " at tD " << t;
    }
}

// Early linear flow at FCD 1e4, the bilinear line 2.4505 tD^(1/4)/sqrt(FCD) at
// FCD 10 and 1, and the late pseudo-radial line's effective radius rw'/xf of
// the finite-conductivity correlation (0.43 at FCD 10; at FCD 1 the converged
// fracture gives 0.193, where the correlation's 0.5/(1 + pi/(2 FCD)) is 0.195
// and five segments a wing read 0.208).
TEST(Model12Members, RootAsymptotes) {
    auto high = Make("TModel12", {{"9.1", 0.0}, {"25.4", 0.0}, {"25.7", 1e4}});
    for (double t : {1e-4, 3e-4}) {
        EXPECT_NEAR(high->DimensionlessPressure(t), std::sqrt(std::numbers::pi * t),
                    0.01 * std::sqrt(std::numbers::pi * t));
    }
    const struct {
        double Fcd, Bilinear, Tolerance, EffectiveRadius;
    } cases[] = {{10.0, 0.1378, 0.01, 0.43}, {1.0, 0.4358, 0.02, 0.195}};
    for (const auto& c : cases) {
        auto model = Make("TModel12", {{"9.1", 0.0}, {"25.4", 0.0}, {"25.7", c.Fcd}});
        SCOPED_TRACE("FCD " + std::to_string(c.Fcd));
        EXPECT_NEAR(model->DimensionlessPressure(1e-3), c.Bilinear, c.Tolerance * c.Bilinear);
        const double t = 1e6;
        const double radius =
            std::exp(0.5 * (std::log(t) + 0.80907) - model->DimensionlessPressure(t));
        EXPECT_NEAR(radius, c.EffectiveRadius, 0.01);
    }
}

// The closed forms' early quarter slope: before the fracture's own linear flow
// ends and while the medium's blocks (dual porosity, adsorption) have not yet
// fed the fissures, the flow is bilinear with the fissures' storativity omega,
// pD = pi (tD / omega)^(1/4) / (Gamma(5/4) sqrt(2 CfD)) (the bilinear-flow
// solution, 2.4505 tD^(1/4) / sqrt(CfD) for omega 1), and t dpD/dt = pD / 4.
// The trilinear forms join it as sqrt(s) grows (their outer reservoir's linear
// flow, 1/(4 sqrt(omega s)) off at tD 1e-7). The adsorption members' omega
// from their Langmuir constants a and b, 1 / (1 + 0.005 X), X - 1 = 575 a b /
// (1 + a)^2: 0.7546 at the rows' a = b = 0.5.
TEST(Model12Members, ClosedFormsEarlyQuarterSlope) {
    const auto adsorption = [](double a, double b) {
        return 1.0 / (1.0 + 0.005 * (1.0 + 575.0 * a * b / ((1.0 + a) * (1.0 + a))));
    };
    const struct {
        const char* Member;
        std::map<std::string, double> Values;
        double CfD, Omega;
    } cases[] = {
        {"TModel1217", {{"25.3", 2.0}}, 2.0, 1.0},
        {"TModel1217", {{"25.3", 50.0}}, 50.0, 1.0},
        {"TModel1218", {{"25.3", 2.0}, {"19.2", 0.1}, {"19.3", 1e-6}}, 2.0, 0.1},
        {"TModel1218", {{"25.3", 10.0}, {"19.2", 0.01}, {"19.3", 1e-3}}, 10.0, 0.01},
        {"TModel1220", {{"25.3", 2.0}}, 2.0, adsorption(0.5, 0.5)},
        {"TModel1220", {{"25.3", 5.0}, {"39.4", 2.0}, {"39.5", 0.1}}, 5.0, adsorption(2.0, 0.1)},
        {"TModel1221", {{"25.3", 2.0}}, 2.0, adsorption(0.5, 0.5)},
        {"TModel1221", {{"25.3", 20.0}, {"39.4", 0.2}, {"39.5", 3.0}}, 20.0, adsorption(0.2, 3.0)},
    };
    const double level = std::numbers::pi / (std::tgamma(1.25) * std::sqrt(2.0));
    for (const auto& c : cases) {
        auto values = c.Values;
        values["9.1"] = 0.0;
        values["25.4"] = 0.0;
        auto model = Make(c.Member, values);
        for (double t : {1e-8, 1e-7}) {
            SCOPED_TRACE(std::string(c.Member) + " CfD " + std::to_string(c.CfD) + " omega " +
                         std::to_string(c.Omega) + " tD " + std::to_string(t));
            const double p = level * std::pow(t / c.Omega, 0.25) / std::sqrt(c.CfD);
            EXPECT_NEAR(model->DimensionlessPressure(t), p, 3e-3 * p);
            EXPECT_NEAR(LogDerivative(*model, t), 0.25 * p, 0.01 * p);
        }
    }
}

// The trilinear closed forms over the analysis range: with the fracture's own
// storage (eta) and little wellbore storage, the fracture's linear flow first
// (t dpD/dt = pD/2 at tD 1e-2 and 10), then bilinear flow to the end (pD/4 at
// tD 1e8, the formation beyond the fracture's strip feeding it linearly), never
// a pseudo-radial level; pD and t dpD/dt from mpmath's inversion of the kernels
// written out apart (tools/oracles/trilinear_regimes.py), within 0.5 %. Each
// medium and storage law: single porosity (pressure-sensitive, gamma 1e-5, and
// its H-type early/late storage), dual porosity with its F-type amplitude and
// adsorption.
TEST(Model12Members, TrilinearClosedFormsLinearThenBilinear) {
    const struct {
        const char* Member;
        std::map<std::string, double> Values;
        double Pressure[4], Derivative[4];
    } cases[] = {
        {"TModel1215",
         {{"9.1", 0.0}, {"25.4", 0.0}, {"25.6", 100.0}},
         {0.00354458, 0.111521, 12.6875, 173.505},
         {0.00177212, 0.0553749, 6.34029, 43.4241}},
        {"TModel1255",
         {{"9.1", 1.0}, {"25.6", 100.0}},
         {0.000136262, 0.0449249, 12.7585, 173.662},
         {8.47735e-05, 0.0765721, 6.3947, 43.4242}},
        {"TModel1216",
         {{"9.1", 0.0}, {"25.4", 0.0}, {"25.6", 1000.0}, {"19.3", 1e-3}},
         {0.00112099, 0.0354397, 2.8987, 173.104},
         {0.000560495, 0.0177129, 2.54716, 43.6246}},
        {"TModel1236",
         {{"9.1", 1.0}, {"25.6", 1000.0}},
         {0.00102678, 0.0353064, 2.89099, 173.204},
         {0.000557213, 0.0176953, 2.54436, 43.625}},
        {"TModel1221",
         {{"9.1", 0.0}, {"25.6", 100.0}},
         {0.00354474, 0.111584, 12.7451, 173.454},
         {0.00177225, 0.0554314, 6.36909, 43.3488}},
    };
    const double times[] = {1e-2, 10.0, 1e4, 1e8};
    for (const auto& c : cases) {
        auto model = Make(c.Member, c.Values);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(std::string(c.Member) + " tD " + std::to_string(times[i]));
            EXPECT_NEAR(model->DimensionlessPressure(times[i]), c.Pressure[i],
                        5e-3 * c.Pressure[i]);
            EXPECT_NEAR(LogDerivative(*model, times[i]), c.Derivative[i], 5e-3 * c.Derivative[i]);
        }
    }
}

// A conductivity going to infinity approaches the infinite-conductivity
// fracture (model13, the uniform flux read at 0.732: 0.007 above the exact
// fracture late).
TEST(Model12Members, LargeConductivityApproachesTheInfiniteConductivityFracture) {
    auto finite = Make("TModel12", {{"9.1", 1.0}, {"25.4", 0.1}, {"25.7", 1e4}});
    auto infinite = Make("TModel13", {{"9.1", 1.0}, {"26.2", 0.1}});
    for (double t = 1e-2; t <= 1e7; t *= 10.0) {
        EXPECT_NEAR(finite->DimensionlessPressure(t), infinite->DimensionlessPressure(t), 0.012)
            << "tD " << t;
    }
}

// Members whose physics coincide give one curve: dual porosity with omega = 1
// and its single-porosity member; the pressure-sensitive members with gamma
// going to 0 and their base; the adsorption members and the dual-porosity ones at
// the omega of their a and b; the two-zone composite with M = eta = 1 and the
// uniform-flux root; the three-zone composite with equal outer zones and the
// two-zone one.
TEST(Model12Members, ReductionsToTheirBase) {
    const std::map<std::string, double> fracture = {
        {"9.1", 0.5}, {"25.4", 0.2}, {"25.3", 5.0}, {"25.6", 0.01}};
    auto single = Make("TModel1217", fracture);
    auto dual = Make("TModel1218", fracture);
    dual->DimensionlessParams.FindByCode("19.2")->Value = 1.0;
    ExpectSameCurve(*dual, *single, 1e-12);

    // Trilinear: the face skin's 2/pi of the dual-porosity form is its own convention.
    std::map<std::string, double> noFace = fracture;
    noFace["25.4"] = 0.0;
    auto trilinear = Make("TModel1215", noFace);
    auto trilinearDual = Make("TModel1216", noFace);
    trilinearDual->DimensionlessParams.FindByCode("19.2")->Value = 1.0;
    for (TModel* m : {trilinear.get(), trilinearDual.get()}) {
        m->DimensionlessParams.FindByCode("38.9")->Value = 0.0;
    }
    ExpectSameCurve(*trilinearDual, *trilinear, 1e-12);

    // gamma 0 (raised to 1e-5): the base within 1e-5 pD / 2.
    auto sensitive = Make("TModel1214", fracture);
    sensitive->DimensionlessParams.FindByCode("38.9")->Value = 0.0;
    for (double t = 1e-3; t <= 1e3; t *= 10.0) {
        const double p = single->DimensionlessPressure(t);
        EXPECT_NEAR(sensitive->DimensionlessPressure(t), p, 1e-5 * p * p) << "tD " << t;
    }

    auto adsorption = Make("TModel1220", {{"39.4", 1.0}, {"39.5", 1.0}});
    auto atOmega = Make("TModel1218", {{"19.2", 1.0 / (1.0 + 0.005 * 144.75)}});
    ExpectSameCurve(*adsorption, *atOmega, 1e-12);

    auto twoZones = Make("TModel1201", {{"9.1", 1.0}, {"25.4", 0.1}, {"50.9", 1.0}, {"25.6", 1.0}});
    auto uniform = Make("TModel14", {{"9.1", 1.0}, {"27.2", 0.1}});
    ExpectSameCurve(*twoZones, *uniform, 1e-9);

    auto composite = Make(
        "TModel1201", {{"9.1", 1.0}, {"25.4", 0.1}, {"50.9", 3.0}, {"25.6", 0.5}, {"18.4", 4.0}});
    auto threeZones = Make("TModel1202", {{"17.1", 1.0},
                                          {"25.1", 0.1},
                                          {"58.4", 4.0},
                                          {"58.5", 40.0},
                                          {"58.7", 3.0},
                                          {"58.8", 3.0},
                                          {"59.0", 0.5},
                                          {"59.1", 0.5}});
    ExpectSameCurve(*threeZones, *composite, 1e-9);
}

// The line members: a sealing line doubles the derivative, a constant-pressure
// one levels the pressure off; moved far away, the root's curve.
TEST(Model12Members, LineMembers) {
    const std::map<std::string, double> values = {
        {"9.1", 0.0}, {"25.4", 0.0}, {"25.7", 10.0}, {"9.3", 10.0}};
    auto sealing = Make("TModel1211", values);
    auto open = Make("TModel1212", values);
    EXPECT_NEAR(LogDerivative(*sealing, 1e6), 1.0, 0.01);
    EXPECT_LT(std::abs(LogDerivative(*open, 1e6)), 1e-3);
}

// One length per member: the storage, the time factor and the conversions
// refer to the half-length where the fit list holds it (a round trip keeps C),
// the conductivity becomes kf wf / (k xf), a changing-storage time in hours the
// model's own tD, as tD = TimeFactor t.
TEST(Model12Members, OneLengthPerMember) {
    const TWellDataRecord well = test::ContractWellData();
    const double k = 0.05, xf = 40.0, c = 0.2;
    const struct {
        const char* Member;
        double Length;
    } cases[] = {{"TModel12F", xf},         {"TModel1217", xf},  {"TModel1235", xf},
                 {"TModel1218", well.rw()}, {"TModel1201F", xf}, {"TModel1219", xf}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.Member);
        auto model = Make(item.Member, {});
        model->Params[0].Value = k;
        model->Params.FindByCode("17.1")->Value = c;
        if (TParam* p = model->Params.FindByCode("25.2")) {
            p->Value = xf;
        }
        TParam* conductivity = model->Params.FindByCode("25.7");
        if (conductivity != nullptr) {
            conductivity->Value = 120.0;
        }
        TParam* hours = model->Params.FindByCode("21.4");
        if (hours != nullptr) {
            hours->Value = 0.5;
        }
        const double tf =
            3.6 * k / (well.phi() * well.mu() * well.Ct() * item.Length * item.Length);
        EXPECT_NEAR(model->TimeFactor(well), tf, 1e-12 * tf);
        model->ToDimensionless(well);
        const double cd = c / (2.0 * std::numbers::pi * well.phi() * well.Ct() * well.h() *
                               item.Length * item.Length);
        EXPECT_NEAR(model->DimensionlessParams[0].Value, cd, 1e-12 * cd);
        if (conductivity != nullptr) {
            EXPECT_NEAR(model->DimensionlessParams.FindByCode("25.7")->Value, 120.0 / (k * xf),
                        1e-12);
        }
        if (hours != nullptr) {
            EXPECT_NEAR(model->DimensionlessParams.FindByCode("60.9")->Value, 0.5 * tf, 1e-12 * tf);
        }
        model->Params.FindByCode("17.1")->Value = 0.0;
        model->FromDimensionless(well);
        EXPECT_NEAR(model->Params.FindByCode("17.1")->Value, c, 1e-12 * c);
    }
}

// Bad input gives no value and says why.
TEST(Model12Members, NoValueOutsideTheDomain) {
    const struct {
        const char* Member;
        const char* Code;
        double Value;
    } cases[] = {{"TModel12", "25.7", 0.0},    {"TModel1211", "9.3", 0.5},
                 {"TModel1217", "25.3", -1.0}, {"TModel1218", "19.2", 1.5},
                 {"TModel1201", "18.4", 0.5},  {"TModel1202", "58.5", 2.0}};
    for (const auto& c : cases) {
        auto model = Make(c.Member, {{c.Code, c.Value}});
        EXPECT_TRUE(std::isnan(model->DimensionlessPressure(1.0))) << c.Member;
        EXPECT_FALSE(model->Status.empty()) << c.Member;
    }
}

} // namespace
