// The fracture-cave members against independent references: mpmath's inversion
// of each kernel's transcription with exact Bessel functions
// (tools/oracles/caves.py), the Laplace-space values the kernels are known by
// (computed with exact disc means), the late line-source and pseudo-steady
// asymptotes, the partially penetrating cave's spherical and radial flow, the M
// term, the H wrapping against exp(x^2) erfc(x), the lists and conversions, and
// the statuses of inputs outside a kernel's domain.

#include "../../common/tests/PhysicsLimits.h"
#include "ContractTest.h"
#include "MemberChecks.h"
#include "MemberInputChecks.h"
#include "tavix/families/ModelFD/Models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace tavix;

namespace {

using namespace tavix::test;

// Every geometry, with constant, F and H storage and with the M term, against
// mpmath's inversion of its transcription, pD within 0.3 % from tD 1 to 1e6
// (the eight-term inversion's accuracy through the transitions); the well in an
// infinite cave within 0.1 %.
TEST(ModelFDOracle, MembersAgainstMpmathInversion) {
    ExpectCurvesOfTable("member_curves.csv", 52, 3e-3);
    int rows = 0;
    for (const auto& row : ReadCsvRows("member_curves.csv")) {
        if (row[0] == "TModelFD2") {
            auto model = Make(row[0]);
            SetAll(*model, ParseValues(row[1]));
            const double p = std::stod(row[3]);
            EXPECT_NEAR(model->DimensionlessPressure(std::stod(row[2])), p, 1e-3 * p);
            ++rows;
        }
    }
    EXPECT_EQ(rows, 4);
}

// The well drilled into a cave without storage, infinite and in a closed
// circle of 2000 well radii (cave radius 20, S 0.5), against the physics in real
// time (tools/oracles/familylimits.py): the line source E1(r^2/4t)/2 averaged
// over the cave's disc in closed form, and in the circle by its Neumann modes;
// early the cave's storage 2 tD/rcD^2, late the line source, then the circle's
// pseudo-steady rise.
TEST(ModelFDOracle, CaveWellsAgainstTheDiscMeanOfTheLineSource) {
    test::ExpectPhysicsLimitsOfTable("physics_limits.csv", 36);
}

// The members with fractures and the wave-flow coupling at limits written from
// their physics (tools/oracles/familylimits_fd.py), CD 10, S 0.5, tD 1 to 1e7:
// the fracture's one-dimensional flow (L 50, P 2, D 0.5) into the rim of a
// cave of radius 20 that feeds the rock as a disc of uniform flux (its rim mean
// of K0 with exact Bessel functions), and with L 0 the well on the rim; the two
// caves' members with a second fracture that passes nothing (P2 0) are that
// chain. The wave-flow coupling with the wave off and no coupling, infinite and
// in circles of 2000 closed and at constant pressure, with its F and H rows at
// their constant storage: no cave (hD 0, CcD 0) is the finite-radius well, the
// cave over the whole height (hD 1, CcD 5, rcD 5) the face of radius rcD with
// the cave's storage.
TEST(ModelFDOracle, FracturesAndWaveCouplingAtTheirLimits) {
    test::ExpectPhysicsLimitsOfTable("fracture_limits.csv", 156);
}

// A skin below 0 is the well of the effective radius rw e^-S without skin: each
// member at S -1 and -2 (CD 0 and 100) is the same member at S 0 with that
// radius's values (every length on rw times e^S, the fractures' P on k rw too,
// the storages times e^2S, the wave's decay times e^-2S and its amplitude times
// e^(2S (1 - alpha)), M times e^-2S, the amplitude law's CphiD and alphaD as
// they are since its time is |CphiD| CD alphaD) at tD e^2S.
TEST(ModelFDOracle, NegativeSkinIsTheEffectiveRadius) {
    struct TCase {
        const char* Class;
        const char* Values;
        const char* Skin;
        const char* Storage;
        std::vector<std::string> Lengths;
        std::vector<std::string> Storages; // CD first
    };
    const TCase cases[] = {
        {"TModelFD2", "41.9=10", "17.2", "17.1", {"41.9"}, {"17.1"}},
        {"TModelFD1", "41.9=10 10.1=300", "17.2", "17.1", {"41.9", "10.1"}, {"17.1"}},
        {"TModelFD3",
         "54.6=20 54.7=60 45.0=100 41.9=3",
         "17.2",
         "17.1",
         {"54.6", "54.7", "45.0", "41.9"},
         {"17.1"}},
        {"TModelFD7F",
         "40.4=50 41.9=10 52.3=1 52.4=2 9.14=0.5 9.16=2",
         "17.2",
         "17.1",
         {"40.4", "41.9", "52.3"},
         {"17.1"}},
        {"TModelFD8",
         "40.4=50 41.9=10 52.3=1 52.4=2 46.5=1e-3",
         "17.2",
         "17.1",
         {"40.4", "41.9", "52.3"},
         {"17.1"}},
        {"TModelFD11",
         "5.4=10 5.8=0.5 5.5=0.5 5.13=5 5.10=20 5.7=1.5 5.6=0.2 5.8#2=0.1",
         "5.9",
         "5.3",
         {"5.13", "5.10"},
         {"5.3", "5.4"}},
    };
    for (const TCase& c : cases) {
        for (double skin : {-1.0, -2.0}) {
            for (double cd : {0.0, 100.0}) {
                SCOPED_TRACE(std::string(c.Class) + " S " + std::to_string(skin) + " CD " +
                             std::to_string(cd));
                std::map<std::string, double> values = ParseValues(c.Values);
                values[c.Storage] = cd;
                values[c.Skin] = skin;
                auto model = Make(c.Class);
                SetAll(*model, values);
                const double length = std::exp(skin);
                const double area = length * length;
                std::map<std::string, double> frame = values;
                frame[c.Skin] = 0.0;
                for (const std::string& code : c.Lengths) {
                    frame[code] *= length;
                }
                for (const std::string& code : c.Storages) {
                    frame[code] *= area;
                }
                if (frame.count("46.5") != 0) {
                    frame["46.5"] /= area;
                }
                if (frame.count("5.8#2") != 0) {
                    frame["5.8#2"] /= area;
                    frame["5.6"] *= std::pow(area, 1.0 - frame["5.7"]);
                }
                auto effective = Make(c.Class);
                SetAll(*effective, frame);
                for (double t : {1.0, 100.0, 1e4}) {
                    const double p = effective->DimensionlessPressure(t * area);
                    ASSERT_TRUE(std::isfinite(p) && p > 0.0) << t;
                    EXPECT_NEAR(model->DimensionlessPressure(t), p, 1e-9 * p) << t;
                }
            }
        }
    }
}

// The Laplace-space values of the radial cave systems (CD 0 and S 0 make pwD
// the reservoir term over s): the well in the cave, in the fracture, and in the
// first of two fractures, with exact disc means.
TEST(ModelFDOracle, RadialCaveSystemsAtKnownLaplaceValues) {
    struct TCase {
        const char* Class;
        const char* Values;
        double S;
        double Expected; // pwD(s)
        double Tolerance;
    };
    const char* fd5 = "17.1=100 17.2=2 40.4=50 41.9=10 55.0=20 52.3=1 52.4=1";
    const char* fd7 = "17.1=100 17.2=2 40.4=50 41.9=10 52.3=1 52.4=1";
    const char* fd9 = "17.1=100 17.2=0.5 40.4=50 40.5=80 41.9=20 55.0=30 52.3=2 54.8=3 52.4=0.5 "
                      "54.9=0.8";
    const char* fd9Bare = "17.1=0 17.2=0 40.4=50 40.5=80 41.9=20 55.0=30 52.3=2 54.8=3 52.4=0.5 "
                          "54.9=0.8";
    const TCase cases[] = {
        {"TModelFD5", fd5, 0.01, 73.405063, 1e-7},
        {"TModelFD5", fd5, 1.0, 0.0099507343, 1e-7},
        {"TModelFD6", fd5, 0.01, 83.405063, 1e-7}, // M = 1e-3 adds M/s^2
        {"TModelFD5", "17.1=0 17.2=0 52.3=0 41.9=10", 0.01, 0.7961855396 / 0.01, 1e-9},
        {"TModelFD7", fd7, 0.01, 92.307204, 1e-7},
        {"TModelFD7", fd7, 1.0, 3.0 / 301.0, 1e-9},
        {"TModelFD7", "17.1=0 17.2=0 40.4=50 41.9=10 52.3=1 52.4=1", 0.01, 999.91745, 1e-7},
        {"TModelFD7", "17.1=100 17.2=2 40.4=0 41.9=10 52.3=1 52.4=1", 0.01, 71.230403, 1e-7},
        {"TModelFD7F", fd7, 0.01, 115.38400, 1e-7}, // CphiD 0.5, alphaD 2 below
        {"TModelFD9", fd9, 0.01, 88.31726, 1e-6},
        {"TModelFD9", fd9, 1.0, 0.009917838, 1e-6},
        {"TModelFD9", fd9Bare, 1e-4, 25.47215 / 1e-4, 1e-6},
        {"TModelFD9", fd9Bare, 0.01, 705.9639, 1e-6},
    };
    for (const TCase& c : cases) {
        auto model = Make(c.Class);
        SetAll(*model, ParseValues(c.Values));
        if (FindEntry(*model, "46.5") != nullptr) {
            Set(*model, "46.5", 1e-3);
        }
        if (FindEntry(*model, "9.14") != nullptr) {
            Set(*model, "9.14", 0.5);
            Set(*model, "9.16", 2.0);
        }
        EXPECT_NEAR(model->LaplaceSolution(c.S), c.Expected, c.Tolerance * c.Expected)
            << c.Class << " at s " << c.S;
    }
}

// The well drilled into a cave, infinite: late pD = (ln(tD/rcD^2) + 0.80907)/2 + S
// + 1/2 with derivative 1/2 (the disc source's line-source limit); closed:
// the pseudo-steady slope 2/reD^2, and the infinite member's curve while the
// circle is not felt.
TEST(ModelFDOracle, CaveWellLateAsymptotes) {
    auto infinite = Make("TModelFD2");
    SetAll(*infinite, ParseValues("17.1=100 17.2=1.5 41.9=10"));
    for (double t : {1e6, 1e7, 1e8}) {
        EXPECT_NEAR(infinite->DimensionlessPressure(t),
                    0.5 * (std::log(t / 100.0) + 0.80907) + 1.5 + 0.5, 2e-3)
            << t;
        EXPECT_NEAR(LogDerivative(*infinite, t), 0.5, 2e-3) << t;
    }
    auto closed = Make("TModelFD1");
    SetAll(*closed, ParseValues("17.1=100 17.2=1.5 41.9=10 10.1=1000"));
    const double slope =
        (closed->DimensionlessPressure(2e8) - closed->DimensionlessPressure(1e8)) / 1e8;
    EXPECT_NEAR(slope, 2.0 / (1000.0 * 1000.0), 2e-3 * slope);
    for (double t = 1.0; t <= 1e3; t *= 10.0) {
        const double p = infinite->DimensionlessPressure(t);
        EXPECT_NEAR(closed->DimensionlessPressure(t), p, 1e-12 * p) << t;
    }
}

// The partially penetrating cave: a short cave in a thick layer shows spherical
// flow (the derivative falls as tD^-1/2) before the layer's radial flow
// (derivative 1/2).
TEST(ModelFDOracle, PartialCaveSphericalThenRadialFlow) {
    auto model = Make("TModelFD3");
    SetAll(*model, ParseValues("17.1=0 17.2=0 54.6=999 54.7=1001 45.0=2000 41.9=2"));
    const double d1 = LogDerivative(*model, 1e2);
    const double d2 = LogDerivative(*model, 1e4);
    EXPECT_NEAR(std::log10(d2 / d1) / 2.0, -0.5, 0.05) << d1 << " " << d2;
    auto thin = Make("TModelFD3");
    SetAll(*thin, ParseValues("17.1=10 17.2=1 54.6=20 54.7=30 45.0=100 41.9=10"));
    for (double t : {1e6, 1e8}) {
        EXPECT_NEAR(LogDerivative(*thin, t), 0.5, 5e-3) << t;
    }
}

// The M members are their plain twins plus M tD, with constant, F or H storage
// (the F and H factors multiply the M term too: compare at no amplitude).
TEST(ModelFDOracle, MMembersAddMTimesTd) {
    const std::pair<const char*, const char*> twins[] = {
        {"TModelFD4", "TModelFD3"},   {"TModelFD6", "TModelFD5"},   {"TModelFD8", "TModelFD7"},
        {"TModelFD10", "TModelFD9"},  {"TModelFD4F", "TModelFD3F"}, {"TModelFD6H", "TModelFD5H"},
        {"TModelFD8F", "TModelFD7F"}, {"TModelFD10H", "TModelFD9H"}};
    for (const auto& [withM, plain] : twins) {
        SCOPED_TRACE(withM);
        auto m = Make(withM);
        auto p = Make(plain);
        Set(*m, "46.5", 2e-4);
        if (FindEntry(*m, "9.14") != nullptr) {
            Set(*m, "9.14", 0.0);
            Set(*p, "9.14", 0.0);
        }
        for (double t = 1.0; t <= 1e7; t *= 100.0) {
            const double extra = m->DimensionlessPressure(t) - p->DimensionlessPressure(t);
            EXPECT_NEAR(extra, 2e-4 * t, 1e-9 * (1.0 + 2e-4 * t)) << "tD " << t;
        }
    }
}

// The H wrapping's factor 1 + CD CphiD s erfcx(T s/2), T = |CphiD| CD alphaD,
// with mpmath's exp(x^2) erfc(x) at x = 2, 10 and 100 (where a rational fit of
// erfc used as erfcx is 2.7e-5, 4.4 % and 30 % off).
TEST(ModelFDOracle, HWrappingIsTheAccurateErfcx) {
    auto h = Make("TModelFD2H");
    auto c = Make("TModelFD2");
    Set(*h, "9.14", 0.5);
    Set(*h, "9.16", 2.0); // T = 100 at CD 100
    const std::pair<double, double> points[] = {
        {0.04, 0.25539567631050574},  // erfcx(2)
        {0.2, 0.056140992743822585},  // erfcx(10)
        {2.0, 0.0056416137829894329}, // erfcx(100)
    };
    for (const auto& [s, erfcx] : points) {
        const double factor = 1.0 + 100.0 * 0.5 * s * erfcx;
        EXPECT_NEAR(h->LaplaceSolution(s), factor * c->LaplaceSolution(s),
                    1e-13 * factor * c->LaplaceSolution(s))
            << s;
    }
}

// The lists: the permeability's code by fluid kind with the first analysis
// method, the partially penetrating cave's kh and kv, the conversions and their
// inverse, hD from the well record through the anisotropy.
class TMethodDocument : public TFluidDocument {
public:
    TMethodDocument(int kind, int method) : TFluidDocument(kind), Method_(method) {}
    int AnalysisMethod() const override { return Method_; }

private:
    int Method_;
};

TEST(ModelFDLists, PermeabilityCodesByFluidKindAndMethod) {
    struct TCase {
        int Kind, Method;
        const char* First;
        const char* Second; // the partially penetrating cave's kv
    };
    const TCase cases[] = {{4, 0, "54.0", "54.1"},
                           {5, 0, "54.2", "54.3"},
                           {4, 1, "54.4", "54.5"},
                           {0, 0, "54.4", "54.5"},
                           {2, 0, "54.4", "54.5"}};
    for (const TCase& c : cases) {
        TMethodDocument document(c.Kind, c.Method);
        auto fd1 = TModelFactory().CreateModel("AAALAGAKAA", {.Document = &document});
        EXPECT_EQ(ParamCodes(fd1->Params),
                  (std::vector<std::string>{c.First, "17.2", "17.1", "41.9", "10.1", "17.20"}))
            << c.Kind << " " << c.Method;
        auto fd3 = TModelFactory().CreateModel("AAALBFAAAA", {.Document = &document});
        EXPECT_EQ(ParamCodes(fd3->Params),
                  (std::vector<std::string>{c.First, c.Second, "17.2", "17.1", "54.6", "54.7",
                                            "41.9", "21.1", "21.2", "17.20"}))
            << c.Kind << " " << c.Method;
    }
}

TEST(ModelFDLists, ConversionsAndTheirInverse) {
    TWellDataRecord well = ContractWellData();
    well.h() = 12.0;
    well.rw() = 0.1;
    // The partially penetrating cave, kh 8 kv: vertical lengths times 2, the
    // radius times 1/sqrt(2).
    auto fd4 = Make("TModelFD4H");
    const std::vector<double> fit = {0.08, 0.01, 1.5, 0.2, 3.0, 7.0, 2.0, 1e-3, -0.3, 40.0};
    for (std::size_t i = 0; i < fit.size(); ++i) {
        fd4->Params[static_cast<int>(i)].Value = fit[i];
    }
    fd4->ToDimensionless(well);
    const double cd = 0.2 / (2.0 * M_PI * well.phi() * well.Ct() * 12.0 * 0.01);
    const std::vector<std::pair<const char*, double>> expected = {
        {"17.1", cd},    {"17.2", 1.5},   {"54.6", 60.0},
        {"54.7", 140.0}, {"45.0", 240.0}, {"41.9", 20.0 / std::sqrt(2.0)},
        {"46.5", 1e-3},  {"9.14", -0.3},  {"9.16", 40.0}};
    for (const auto& [code, value] : expected) {
        EXPECT_NEAR(FindEntry(*fd4, code)->Value, value, 1e-12 * std::abs(value)) << code;
    }
    for (auto& p : fd4->Params) {
        p->Value = 0.0;
    }
    fd4->Params[0].Value = 0.08;
    fd4->Params[1].Value = 0.01;
    fd4->FromDimensionless(well);
    for (std::size_t i = 2; i < fit.size(); ++i) {
        EXPECT_NEAR(fd4->Params[static_cast<int>(i)].Value, fit[i], 1e-12 * std::abs(fit[i]))
            << fd4->Params[static_cast<int>(i)].Code;
    }
    // The two caves: lengths over rw, the coefficients copied, and back.
    auto fd10 = Make("TModelFD10F");
    for (int i = 0; i < fd10->Params.Count() - 1; ++i) {
        fd10->Params[i].Value = 0.5 + i;
    }
    fd10->ToDimensionless(well);
    EXPECT_NEAR(FindEntry(*fd10, "40.5")->Value, 4.5 / 0.1, 1e-12);
    EXPECT_EQ(FindEntry(*fd10, "54.9")->Value, 10.5);
    EXPECT_EQ(FindEntry(*fd10, "9.16")->Value, 13.5);
    for (int i = 1; i < fd10->Params.Count() - 1; ++i) {
        fd10->Params[i].Value = 0.0;
    }
    fd10->FromDimensionless(well);
    for (int i = 1; i < fd10->Params.Count() - 1; ++i) {
        EXPECT_NEAR(fd10->Params[i].Value, 0.5 + i, 1e-12 * (0.5 + i)) << fd10->Params[i].Code;
    }
}

// The changing storage's time alphaD is dimensionless, on the tD base: doubling
// k leaves the dimensionless list as it is and doubles the time factor, so the
// whole curve, the storage change included, comes at half the time.
TEST(ModelFDLists, StorageChangeFollowsThePermeability) {
    const TWellDataRecord well = ContractWellData();
    auto slow = Make("TModelFD2F");
    auto fast = Make("TModelFD2F");
    slow->Params[0].Value = 0.05;
    fast->Params[0].Value = 0.1;
    for (auto* model : {slow.get(), fast.get()}) {
        model->Params.FindByCode("21.1")->Value = -0.5;
        model->Params.FindByCode("21.2")->Value = 20.0;
        model->Params.FindByCode("41.9")->Value = 1.0;
        model->ToDimensionless(well);
    }
    EXPECT_EQ(FindEntry(*fast, "9.16")->Value, 20.0);
    const double tf = slow->TimeFactor(well);
    EXPECT_NEAR(fast->TimeFactor(well), 2.0 * tf, 1e-12 * tf);
    for (double hours : {1e-4, 1e-3, 1e-2, 0.1}) {
        EXPECT_DOUBLE_EQ(fast->DimensionlessPressure(fast->TimeFactor(well) * hours / 2.0),
                         slow->DimensionlessPressure(tf * hours))
            << hours;
    }
}

// Inputs outside a kernel's domain give no value and say why.
TEST(ModelFDLists, InputsOutsideTheDomainHaveNoValue) {
    const TNoValueCase cases[] = {
        {"TModelFD3", "54.6=30 54.7=30", "no height"},
        {"TModelFD3", "54.6=30 54.7=130", "outside the layer"},
        {"TModelFD3", "45.0=0", "hD"},
        {"TModelFD3", "45.0=1e4 54.7=5000 41.9=1e-3", "bound"},
        {"TModelFD1", "41.9=1", "rcD"},
        {"TModelFD1", "41.9=50 10.1=40", "reD"},
        {"TModelFD2H", "41.9=0.5", "rcD"},
        {"TModelFD5", "40.4=0", "LD"},
        {"TModelFD6", "52.4=0", "D"},
        {"TModelFD7", "52.3=0", "P"},
        {"TModelFD9", "40.5=0", "L2D"},
        {"TModelFD10F", "41.9=-1", "R1D"},
    };
    ExpectNoValueAndWhy(cases);
}

} // namespace
