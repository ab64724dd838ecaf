// The cave family's construction, lists, factors and conversions, worked by
// hand, and the statuses of inputs outside a kernel's domain.

#include "ContractTest.h"
#include "MemberChecks.h"
#include "tavix/families/ModelFDHS/Models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace tavix;

namespace {

using namespace tavix::test;

std::string Joined(const TParamItems& list) {
    std::string text;
    for (const std::string& code : ParamCodes(list)) {
        text += (text.empty() ? "" : " ") + code;
    }
    return text;
}

double& Fit(TModel& model, std::string_view code) {
    TParam* p = model.Params.FindByCode(code);
    EXPECT_NE(p, nullptr) << code;
    static double none = 0.0;
    return p != nullptr ? p->Value : none;
}

double Dim(TModel& model, std::string_view code) {
    const TParam* p = FindEntry(model, code);
    EXPECT_NE(p, nullptr) << code;
    return p != nullptr ? p->Value : NAN;
}

// The three lists of one member of each shape, code by code, the result list
// and the flow segment.
TEST(ModelFDHSLists, EachShapesLists) {
    struct TCase {
        const char* Class;
        const char* Fit;
        const char* Dimensionless;
        const char* Second;
        int Results;
    };
    const TCase cases[] = {
        {"TModelFDHS1", "17.3 5.12 5.4 5.9 5.14 5.15 5.16 5.17 5.10 17.20",
         "5.12 5.4 5.9 5.14 5.15 5.16 5.17 5.10", "5.12 5.4 5.9 5.14 5.15 5.16 5.17 5.10", 1},
        {"TModelFDHS3F", "17.3 5.12 5.4 5.9 21.5 21.4 5.14 5.15 5.18 5.16 5.17 5.10 17.20",
         "5.12 5.4 5.9 60.8 60.9 5.14 5.15 5.18 5.16 5.17 5.10",
         "5.12 5.4 5.9 5.14 5.15 5.18 5.16 5.17 5.10", 1},
        {"TModelFDHS14H",
         "17.3 5.9 5.12 5.4 5.23 21.5 21.4 5.14 5.15 5.24 5.25 5.27 5.16 5.26 5.17 5.30 5.10 17.20",
         "5.9 5.12 5.4 5.23 60.8 60.9 5.14 5.15 5.24 5.25 5.27 5.16 5.26 5.17 5.30 5.10",
         "5.9 5.12 5.4 5.23 5.14 5.15 5.24 5.25 5.27 5.16 5.26 5.17 5.10", 1},
        {"TModelFDHS5", "17.3 5.12 5.4 5.9 5.19 5.20 5.21 5.16 5.17 17.20",
         "5.12 5.4 5.9 5.19 5.20 5.21 5.16 5.17", "5.12 5.4 5.9 5.19 5.20 5.21 5.16 5.17 5.22", 1},
        {"TModelFDHS6F", "17.3 5.12 5.4 5.9 21.5 21.4 5.19 5.20 5.16 5.17 17.20",
         "5.12 5.4 5.9 60.8 60.9 5.19 5.20 5.16 5.17", "5.12 5.4 5.9 5.19 5.20 5.16 5.17", 1},
        {"TModelFDHS11",
         "17.3 5.9 5.12 5.4 5.23 5.19 5.20 5.21 5.28 5.29 5.16 5.26 5.17 5.30 17.20",
         "5.9 5.12 5.4 5.23 5.19 5.20 5.21 5.28 5.10 5.16 5.26 5.17 5.30",
         "5.9 5.12 5.4 5.23 5.19 5.20 5.21 5.28 5.28 5.16 5.26 5.17 5.17", 1},
        {"TModelFDHS11F",
         "17.3 5.9 5.12 5.4 5.23 21.5 21.4 5.19 5.20 5.21 5.28 5.29 5.16 5.26 5.17 5.30 17.20",
         "5.9 5.12 5.4 5.23 60.8 60.9 5.19 5.20 5.21 5.28 5.29 5.16 5.26 5.17 5.30",
         "5.9 5.12 5.4 5.23 5.19 5.20 5.21 5.28 5.28 5.16 5.26 5.17 5.17", 1},
        {"TModelFDHS10", "17.3 5.9 5.12 5.4 5.23 5.19 5.20 5.21 5.28 5.16 5.26 5.17 5.30 17.20",
         "5.9 5.12 5.4 5.23 5.19 5.20 5.21 5.28 5.16 5.26 5.17 5.30",
         "5.9 5.12 5.4 5.23 5.19 5.20 5.21 5.28 5.16 5.26 5.17", 1},
        {"TModelFDHS7H", "47.31 17.2 17.1 21.5 21.4 37.32 58.2 47.29 47.30 17.20",
         "5.26 17.2 17.1 60.8 60.9 37.32 58.2 5.23 5.24", "", 0},
        {"TModelFDHS8", "47.21 47.22 17.2 17.1 47.23 47.25 47.26 17.20", "17.1 17.2 47.23 47.21",
         "", 0},
        {"TModelFDHS15", "17.25 60.25 60.26 60.27 60.28 60.29 60.30 60.31 60.32 60.33 17.20", "",
         "", 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Class);
        auto model = Make(c.Class);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(Joined(model->Params), c.Fit);
        EXPECT_EQ(Joined(model->DimensionlessParams), c.Dimensionless);
        EXPECT_EQ(Joined(model->SecondParams), c.Second);
        ASSERT_EQ(model->ResultParams.Count(), c.Results);
        if (c.Results > 0) {
            EXPECT_EQ(model->ResultParams[0].Code, "17.15");
        }
        ASSERT_EQ(model->FlowSegments.Count(), 1);
        EXPECT_EQ(model->FlowSegments[0].SegmentId, "1");
        EXPECT_EQ(model->CurveFamilyCount, 20);
        EXPECT_EQ(model->TimeGridCount, 100);
    }
}

// The gravity double cave: its identity and Python identifier, no request to
// the Python side when it is made, nothing to convert, and no value with the
// status that says the Python side computes it.
TEST(ModelFDHSLists, GravityDoubleCaveIsComputedOnThePythonSideOnly) {
    auto model = Make("A0AAAAVKAA");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->ModelCode, "A0AAAAVKAA");
    EXPECT_EQ(model->PythonModelId, "V___C_R_fA_A_fLQQV___3");
    EXPECT_EQ(model->ModelName, "考虑重力双洞窜流模型");
    for (const auto& p : model->Params) {
        EXPECT_EQ(p->Value, 0.0) << p->Code;
    }
    model->ToDimensionless(ContractWellData());
    EXPECT_TRUE(model->DimensionlessParams.Empty());
    EXPECT_TRUE(std::isnan(model->DimensionlessPressure(10.0)));
    EXPECT_EQ(model->Status, families::PythonSideOnlyStatus);
    EXPECT_TRUE(std::isnan(model->PressureFactor(ContractWellData())));
    // The display name of the radial constant-pressure cave without its doubled word.
    EXPECT_EQ(Make("TModelFDHS4")->ModelName, "径向单洞圆形定压模型");
}

// The vertical caves' conversions on the reference length: the cumulative
// positions, the factors with 0.003684 and L, the storage on pi phi Ct L^3, and
// the changing-storage time on the model's own TimeFactor (the permeability
// included, as in tD: 3.6 k tau/(phi mu Ct L^2)).
TEST(ModelFDHSConversions, VerticalCavesOnTheReferenceLength) {
    TWellDataRecord well = ContractWellData();
    well.phi() = 0.1;
    well.Ct() = 0.001;
    well.mu() = 2.0;
    well.B() = 1.2;
    well.q() = -5.0;
    auto single = Make("TModelFDHS3");
    Fit(*single, "5.10") = 10.0;
    Fit(*single, "5.14") = 20.0;
    Fit(*single, "5.15") = 5.0;
    Fit(*single, "5.18") = 30.0;
    single->ToDimensionless(well);
    EXPECT_DOUBLE_EQ(Dim(*single, "5.14"), 2.0);
    EXPECT_DOUBLE_EQ(Dim(*single, "5.15"), 2.5);
    EXPECT_DOUBLE_EQ(Dim(*single, "5.18"), 5.5);

    auto twin = Make("TModelFDHS9F");
    Fit(*twin, "17.3") = 10.0;
    Fit(*twin, "5.10") = 2.0;
    const double lengths[] = {1.0, 0.5, 3.0, 0.5, 5.0};
    const char* codes[] = {"5.14", "5.15", "5.24", "5.25", "5.27"};
    for (int i = 0; i < 5; ++i) {
        Fit(*twin, codes[i]) = lengths[i];
    }
    Fit(*twin, "5.12") = 0.05;
    Fit(*twin, "21.4") = 1.0;
    twin->ToDimensionless(well);
    const double positions[] = {0.5, 0.75, 2.25, 2.5, 5.0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(Dim(*twin, codes[i]), positions[i], 1e-15) << codes[i];
    }
    EXPECT_NEAR(twin->PressureFactor(well), 452.4068, 1e-4);
    EXPECT_NEAR(twin->TimeFactor(well), 45000.0, 1e-9);
    EXPECT_NEAR(Dim(*twin, "5.12"), 19.89437, 1e-5);
    EXPECT_NEAR(Dim(*twin, "60.9"), 45000.0, 1e-9); // 4500 without the permeability
    // Thickness and well radius play no part.
    TWellDataRecord other = well;
    other.h() = 77.0;
    other.rw() = 0.3;
    EXPECT_EQ(twin->PressureFactor(other), twin->PressureFactor(well));
    EXPECT_EQ(twin->TimeFactor(other), twin->TimeFactor(well));
}

// The radial caves' radii: (rw + the widths so far)/rw e^S; a skin of ln 2
// doubles them.
TEST(ModelFDHSConversions, RadialCavesInEffectiveWellRadii) {
    TWellDataRecord well = ContractWellData();
    well.rw() = 0.1;
    for (const char* cls : {"TModelFDHS12", "TModelFDHS11"}) {
        auto model = Make(cls);
        const char* widths[] = {"5.19", "5.20", "5.21", "5.28", "5.29"};
        for (int i = 0; i < 5; ++i) {
            Fit(*model, widths[i]) = 10.0 * (i + 1);
        }
        for (double skin : {0.0, std::log(2.0)}) {
            Fit(*model, "5.9") = skin;
            model->ToDimensionless(well);
            const double scale = std::exp(skin);
            EXPECT_NEAR(Dim(*model, "5.19"), 101.0 * scale, 1e-12);
            EXPECT_NEAR(Dim(*model, "5.20"), 301.0 * scale, 1e-12);
            EXPECT_NEAR(Dim(*model, "5.21"), 601.0 * scale, 1e-12);
            EXPECT_NEAR(Dim(*model, "5.28"), 1001.0 * scale, 1e-12);
            // The outer radius under "5.10" in TModelFDHS11, "5.29" in the others.
            EXPECT_NEAR(Dim(*model, std::string(cls) == "TModelFDHS11" ? "5.10" : "5.29"),
                        1501.0 * scale, 1e-12);
        }
    }
}

// ToDimensionless then FromDimensionless gives every fit value back, in every
// computing member (the changing-storage values included); the second list's
// conversions by code likewise, and they never write the fit list.
TEST(ModelFDHSConversions, EveryConversionBackIsItsInverse) {
    const TWellDataRecord well = ContractWellData();
    int members = 0;
    for (const families::TMemberSpec& spec : ModelFDHS::MemberTable()) {
        if (spec.Kernel.Laplace == nullptr) {
            continue;
        }
        SCOPED_TRACE(std::string(spec.ClassName));
        auto model = Make(spec.ClassName);
        std::vector<double> values;
        for (int i = 0; i < model->Params.Count(); ++i) {
            model->Params[i].Value = 0.3 + 1.7 * i; // increasing widths, positive ratios
            values.push_back(model->Params[i].Value);
        }
        model->ToDimensionless(well);
        for (int i = 0; i < model->Params.Count(); ++i) {
            model->Params[i].Value = -1.0;
        }
        model->Params[0].Value = values[0]; // the permeability (and the factors' values)
        for (const char* kept : {"47.30", "47.21", "47.22", "47.25", "47.26"}) {
            if (TParam* p = model->Params.FindByCode(kept); p != nullptr) {
                p->Value = values[model->Params.IndexOfCode(kept)];
            }
        }
        model->FromDimensionless(well);
        for (int i = 0; i + 1 < model->Params.Count(); ++i) {
            EXPECT_NEAR(model->Params[i].Value, values[i], 1e-12 * values[i])
                << model->Params[i].Code;
        }
        for (int i = 0; i < model->SecondParams.Count(); ++i) {
            model->SecondParams[i].Value = 0.5 + 2.0 * i;
        }
        const std::vector<double> before = [&] {
            std::vector<double> v;
            for (const auto& p : model->SecondParams) {
                v.push_back(p->Value);
            }
            return v;
        }();
        model->SecondToDimensionless(well);
        model->SecondFromDimensionless(well);
        for (int i = 0; i < model->SecondParams.Count(); ++i) {
            EXPECT_NEAR(model->SecondParams[i].Value, before[i], 1e-12 * before[i])
                << "second " << model->SecondParams[i].Code;
        }
        // The second list's conversions leave the fit list alone.
        for (int i = 0; i + 1 < model->Params.Count(); ++i) {
            EXPECT_NEAR(model->Params[i].Value, values[i], 1e-12 * values[i])
                << "fit " << model->Params[i].Code << " after the second list's";
        }
        ++members;
    }
    EXPECT_EQ(members, 42);
}

// The bodies' factors and storages: a well's early pressure in field units is
// q B t/(24 C) (the storage line), which holds only with the cylinder's storage
// on 2 pi phi Ct h rw^2 (on rw^3 it would be h/rw times too steep) and the
// pipe's pressure factor carrying B.
TEST(ModelFDHSConversions, BodiesStorageLineInFieldUnits) {
    TWellDataRecord well = ContractWellData();
    well.B() = 1.5;
    auto cylinder = Make("TModelFDHS7");
    Fit(*cylinder, "47.31") = 1.0;
    Fit(*cylinder, "17.1") = 0.5;
    Fit(*cylinder, "37.32") = 5.0;
    Fit(*cylinder, "58.2") = 4.0;
    Fit(*cylinder, "47.29") = 100.0;
    Fit(*cylinder, "47.30") = 0.05;
    auto pipe = Make("TModelFDHS8");
    Fit(*pipe, "47.21") = 0.05;
    Fit(*pipe, "47.22") = 0.1;
    Fit(*pipe, "17.1") = 0.5;
    Fit(*pipe, "47.23") = 20.0;
    Fit(*pipe, "47.25") = 50.0;
    Fit(*pipe, "47.26") = 80.0;
    for (TModel* model : {cylinder.get(), pipe.get()}) {
        SCOPED_TRACE(model->ModelCode);
        model->ToDimensionless(well);
        const double hours = 1e-4;
        const double tD = model->TimeFactor(well) * hours;
        const double dp = model->DimensionlessPressure(tD) / model->PressureFactor(well);
        const double line = std::abs(well.q()) * well.B() * hours / (24.0 * 0.5);
        EXPECT_NEAR(dp, line, 0.02 * line);
    }
    EXPECT_NEAR(Dim(*cylinder, "5.23"), well.h() / well.rw(), 1e-12);
    // delta = (lambda2 A2)/(lambda1 A1) sqrt(lambda1/lambda2).
    EXPECT_NEAR(Dim(*pipe, "47.21"), 0.1 * 80.0 / (0.05 * 50.0) * std::sqrt(0.5), 1e-12);
}

// Inputs outside a kernel's domain give no value and say why.
TEST(ModelFDHSLists, InputsOutsideTheDomainHaveNoValue) {
    struct TCase {
        const char* Class;
        const char* Values;
        const char* Says;
    };
    const TCase cases[] = {
        {"TModelFDHS1", "5.14=3 5.15=2", "far face before its near face"},
        {"TModelFDHS3", "5.15=4 5.18=3", "out of order"},
        {"TModelFDHS2", "5.15=4 5.18=4", "reaches the outer end"},
        {"TModelFDHS13F", "5.15=4 5.24=3", "out of order"},
        {"TModelFDHS14", "5.25=8 5.27=8", "reaches the outer end"},
        {"TModelFDHS1", "5.16=0", "mobility"},
        {"TModelFDHS9", "5.30=-1", "5.30"},
        {"TModelFDHS6", "5.19=0.8", "zone radius"},
        {"TModelFDHS5", "5.20=40", "far face before its near face"},
        {"TModelFDHS4", "5.21=60", "zone radius"},
        {"TModelFDHS12H", "5.29=120", "zone radius"},
        {"TModelFDHS10", "5.21=30", "zone radius"},
        {"TModelFDHS11", "5.10=0.5", "zone radius"},
        {"TModelFDHS7", "37.32=90", "outside the layer"},
        {"TModelFDHS7F", "5.26=0", "5.26"},
        {"TModelFDHS7H", "58.2=0", "58.2"},
        {"TModelFDHS7", "5.24=0.5", "reD"},
        {"TModelFDHS8", "47.21=0", "47.21"},
        {"TModelFDHS8F", "47.23=-1", "47.23"},
        {"TModelFDHS3H", "60.8=0", "60.8"},
        // A hair-thin interval in a body thicker than the time sum reaches: the
        // modes' sum at its bound.
        {"TModelFDHS7", "5.23=1e8 58.2=1e-3 37.32=5e7 5.24=1e9", "term bound"},
    };
    for (const TCase& c : cases) {
        auto model = Make(c.Class);
        SetAll(*model, ParseValues(c.Values));
        EXPECT_TRUE(std::isnan(model->DimensionlessPressure(100.0))) << c.Class << " " << c.Values;
        EXPECT_NE(model->Status.find(c.Says), std::string::npos)
            << c.Class << " " << c.Values << ": " << model->Status;
    }
}

} // namespace
