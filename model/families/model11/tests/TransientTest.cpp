// The transient dual-porosity family against independent references: mpmath's
// inversion of the textbook slab and sphere kernels with storage and skin, the
// bounded wells from the reflection generator's images in the same medium
// (tools/oracles/transient.py), the slab blocks' halved intermediate slope and
// the common late line, the homogeneous family at omega = 1, and the block
// shape read once from the document: its codes, names and identifiers, and a
// setting that names no shape.

#include "CsvRows.h"
#include "MemberChecks.h"
#include "tavix/core/Notifier.h"
#include "tavix/families/model11/Models.h"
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

double LogDerivative(TModel& model, double t) {
    const double h = 0.05;
    return (model.DimensionlessPressure(t * std::exp(h)) -
            model.DimensionlessPressure(t * std::exp(-h))) /
           (2.0 * h);
}

// Made with the block-shape setting: "1" spheres, "2" slabs.
std::unique_ptr<TModel> Make(std::string_view classOrCode, std::string_view shape) {
    const TModelTableEntry* entry = FindModelTableClass(classOrCode);
    const std::string code = entry != nullptr ? std::string(entry->Code) : std::string(classOrCode);
    TModelContext context;
    context.BlockShapeSetting = std::string(shape);
    auto model = TModelFactory().CreateModel(code, {.Context = context});
    EXPECT_NE(model, nullptr) << classOrCode;
    return model;
}

void Set(TModel& model, std::string_view code, double value) {
    TParam* param = model.DimensionlessParams.FindByCode(code);
    ASSERT_NE(param, nullptr) << model.ModelCode << " " << code;
    param->Value = value;
}

std::string ShapeOf(const std::string& name) {
    return name == "slab" || name == "2" ? "2" : "1";
}

// pD within 1e-4 of mpmath's Talbot inversion of the slab and sphere kernels
// with storage and skin, tD 0.1 to 1e8, omega 0.001 to 0.3, lambda 1e-8 to 1e-4,
// CD 0 to 1e4, S -2 to 5: the root computes with the medium of its block shape.
// Twelve Stehfest terms come within 3e-5 of these rows (eight missed them by
// 1.0e-3); their rounding is near 1e-9, so the bound holds on any processor.
TEST(Model11Oracle, RootAgainstMpmathInversionForBothBlockShapes) {
    const auto rows = ReadCsvRows("root_inversion.csv");
    ASSERT_EQ(rows.size(), 60u);
    for (const auto& row : rows) {
        auto model = Make("TModel11", ShapeOf(row[0]));
        Set(*model, "9.1", std::stod(row[1]));
        Set(*model, "17.2", std::stod(row[2]));
        Set(*model, "19.2", std::stod(row[3]));
        Set(*model, "19.3", std::stod(row[4]));
        const double t = std::stod(row[5]);
        const double p = std::stod(row[6]);
        SCOPED_TRACE(row[0] + " CD " + row[1] + " S " + row[2] + " omega " + row[3] + " lambda " +
                     row[4] + " tD " + row[5]);
        EXPECT_NEAR(model->DimensionlessPressure(t), p, 1e-4 * std::abs(p));
    }
}

// The bounded members of either shape, with storage and a transition that
// overlap their boundaries, against the reflection generator's images in the
// transient medium inside storage and skin (the circles: the exact circle; the
// 120-degree wedge at constant pressure and the 60-degree mixed wedge: the exact
// wedge's series), pD within 3e-4 (twelve Stehfest terms come within 1e-4,
// eight missed by 7e-4).
TEST(Model11Oracle, BoundedMembersAgainstTheReflectionGenerator) {
    const auto rows = ReadCsvRows("member_curves.csv");
    ASSERT_EQ(rows.size(), 110u);
    for (const auto& row : rows) {
        auto model = Make(row[0], row[1]);
        std::istringstream values(row[2]);
        for (std::string pair; values >> pair;) {
            const auto eq = pair.find('=');
            Set(*model, pair.substr(0, eq), std::stod(pair.substr(eq + 1)));
        }
        const double t = std::stod(row[3]);
        const double p = std::stod(row[4]);
        SCOPED_TRACE(row[0] + " shape " + row[1] + " tD " + row[3]);
        EXPECT_NEAR(model->DimensionlessPressure(t), p, 3e-4 * std::abs(p));
    }
}

// The H root at its defaults, either shape: pD within 0.3 % of the oracle
// package's inversion across the storage hump (eight Stehfest terms miss it by
// 0.6 %) and after it.
TEST(Model11Oracle, HRootFollowsItsStorageHump) {
    const auto rows = ReadCsvRows("h_root_hump.csv");
    ASSERT_EQ(rows.size(), 18u);
    for (const auto& row : rows) {
        auto model = Make("TModel11H", row[0]);
        ASSERT_TRUE(model);
        const double t = std::stod(row[1]);
        const double p = std::stod(row[2]);
        EXPECT_NEAR(model->DimensionlessPressure(t), p, 3e-3 * p)
            << "shape " << row[0] << " tD " << row[1];
    }
}

// omega 0.001, lambda 1e-7, no storage or skin. Slab blocks: between the
// fracture line and the total line the derivative lies at 1/4 (the semilog
// slope halved) for more than a decade. Both shapes reach the total-system line
// 1/2 (ln tD + 0.80907) late.
TEST(Model11Oracle, SlabsHalveTheIntermediateSlopeAndBothShapesReachTheSameLateLine) {
    auto slab = Make("TModel11", "2");
    auto sphere = Make("TModel11", "1");
    for (TModel* model : {slab.get(), sphere.get()}) {
        Set(*model, "9.1", 0.0);
        Set(*model, "17.2", 0.0);
        Set(*model, "19.2", 0.001);
        Set(*model, "19.3", 1e-7);
    }
    for (double t : {1e5, 3e5, 1e6, 3e6}) {
        EXPECT_NEAR(LogDerivative(*slab, t), 0.25, 0.005) << "tD " << t;
    }
    const double late = 1e11;
    const double line = 0.5 * (std::log(late) + 0.80907);
    EXPECT_NEAR(slab->DimensionlessPressure(late), line, 2e-3 * line);
    EXPECT_NEAR(sphere->DimensionlessPressure(late), line, 2e-3 * line);
}

// omega = 1 gives the homogeneous member of the same geometry, member by member,
// for both shapes (the closed channel and the circles of that family take their
// distances in effective radii: S = 0 there; the 120-degree wedges' well on the
// bisector).
TEST(Model11Oracle, OmegaOneGivesTheHomogeneousMemberOfTheSameGeometry) {
    const auto rows = model11::MemberTable();
    ASSERT_EQ(rows.size(), 32u);
    for (const std::string shape : {"1", "2"}) {
        for (const auto& row : rows) {
            std::string twin = "TModel1" + std::string(row.ClassName.substr(8));
            SCOPED_TRACE(std::string(row.ClassName) + " shape " + shape + " against " + twin);
            auto dual = Make(row.ClassName, shape);
            auto homogeneous = Make(twin, "");
            ASSERT_TRUE(dual && homogeneous);
            const std::string_view code = homogeneous->ModelCode;
            const double skin = code == "AAAAAAACAA" || code.starts_with("AAAAAAAK") ? 0.0 : 1.0;
            Set(*dual, "19.2", 1.0);
            for (TModel* model : {dual.get(), homogeneous.get()}) {
                Set(*model, "9.1", 100.0);
                Set(*model, "17.2", skin);
            }
            const bool rectangle = row.Boundary.Geometry == families::TGeometry::Rectangle;
            for (const auto& param : dual->DimensionlessParams) {
                if (param->Code.starts_with("9.") && param->Code != "9.1") {
                    param->Value = rectangle ? 150.0 : param->Value;
                    Set(*homogeneous, param->Code, param->Value);
                }
            }
            // The 120-degree wedges hold the well on the bisector, "9.4" from each side.
            if (row.Boundary.Layout == families::OnTheBisector) {
                Set(*homogeneous, "9.5", test::FindEntry(*dual, "9.4")->Value);
            }
            const bool sameTerms = dual->StehfestTermCount() == homogeneous->StehfestTermCount();
            for (double t = 0.1; t <= 1e8; t *= 10.0) {
                const double p = homogeneous->DimensionlessPressure(t);
                EXPECT_NEAR(dual->DimensionlessPressure(t), p,
                            (sameTerms ? 1e-6 : 3e-3) * std::max(1.0, p))
                    << "tD " << t;
            }
        }
    }
}

// Late asymptotes of the boundaries in the transient medium: a closed circle
// and a closed rectangle deplete with the derivative 2 pi tD/A; a circle at
// constant pressure levels at ln reD + S; a sealing fault doubles the
// derivative and the closed wedges level at 180/degrees.
TEST(Model11Oracle, BoundariesReachTheirLateAsymptotes) {
    for (const std::string shape : {"1", "2"}) {
        SCOPED_TRACE("shape " + shape);
        auto closed = Make("TModel1161", shape);
        Set(*closed, "9.8", 400.0);
        Set(*closed, "17.2", 2.0);
        const double circle = LogDerivative(*closed, 1e8);
        EXPECT_NEAR(circle, 2.0 * 1e8 / (400.0 * 400.0), 0.01 * circle);

        auto rectangle = Make("TModel1191", shape);
        const double area = (100.0 + 300.0) * (200.0 + 400.0);
        const double box = LogDerivative(*rectangle, 1e8);
        EXPECT_NEAR(box, 2.0 * std::numbers::pi * 1e8 / area, 0.01 * box);

        for (double skin : {-1.0, 0.0, 3.0}) {
            auto open = Make("TModel1162", shape);
            Set(*open, "9.8", 400.0);
            Set(*open, "17.2", skin);
            EXPECT_NEAR(open->DimensionlessPressure(1e8), std::log(400.0) + skin, 2e-3) << skin;
        }

        auto fault = Make("TModel1111", shape);
        EXPECT_NEAR(LogDerivative(*fault, 1e8), 1.0, 0.01);
        for (const auto& [cls, level] :
             {std::pair{"TModel1141", 6.0}, std::pair{"TModel1151", 3.0},
              std::pair{"TModel1171", 2.0}, std::pair{"TModel1181", 1.5}}) {
            auto wedge = Make(cls, shape);
            Set(*wedge, "9.4", 50.0);
            Set(*wedge, "9.5", 80.0);
            EXPECT_NEAR(LogDerivative(*wedge, 1e8), level, 0.02 * level) << cls;
        }
    }
}

TEST(Model11Oracle, ValuesOutsideTheirDomainsGiveNoValue) {
    struct TCase {
        const char* Class;
        const char* Code;
        double Value;
        const char* Says;
    };
    for (const TCase& c :
         {TCase{"TModel11", "19.2", 0.0, "omega"}, TCase{"TModel11", "19.2", 1.5, "omega"},
          TCase{"TModel11F", "19.3", -1e-6, "lambda"}, TCase{"TModel1121", "9.4", 0.0, "distance"},
          TCase{"TModel11H91", "9.7", -5.0, "distance"}, TCase{"TModel1161", "9.8", 1.0, "radius"},
          TCase{"TModel11H62", "9.8", 0.5, "radius"}}) {
        for (const char* shape : {"1", "2"}) {
            auto model = Make(c.Class, shape);
            Set(*model, c.Code, c.Value);
            EXPECT_TRUE(std::isnan(model->DimensionlessPressure(10.0))) << c.Class << " " << c.Code;
            EXPECT_TRUE(model->Status.starts_with("parameters out of range: ")) << model->Status;
            EXPECT_NE(model->Status.find(c.Says), std::string::npos) << model->Status;
        }
    }
}

// ---- The block shape ------------------------------------------------------------------------

using Codes = std::vector<std::string>;

// Each shape's codes, name and identifier: the computing members' permeability
// "17.25" for spheres and "17.3" for slabs (the changing-storage families' early
// storage "60.8"/"60.9" for spheres and "21.5"/"21.4" for slabs); the Python
// members' lists the same for both, their identifier the shape's of the pair.
TEST(Model11BlockShape, CodesNamesAndIdentifiersFollowTheShape) {
    struct TCase {
        const char* Class;
        const char* Shape;
        Codes Fit;
        const char* Name;
        const char* Id;
    };
    const TCase cases[] = {
        {"TModel11",
         "1",
         {"17.25", "17.2", "17.1", "60.17", "60.18", "17.20"},
         "双重孔隙储层不稳态单渗（球状）无限大模型",
         ""},
        {"TModel11",
         "2",
         {"17.3", "17.2", "17.1", "60.17", "60.18", "17.20"},
         "双重孔隙储层不稳态单渗（板状）无限大模型",
         ""},
        {"TModel11F",
         "2",
         {"17.3", "17.2", "17.1", "21.5", "21.4", "60.17", "60.18", "17.20"},
         "F变井储双重孔隙储层不稳态单渗（板状）无限大模型",
         ""},
        {"TModel11H23",
         "1",
         {"17.25", "17.2", "17.1", "60.8", "60.9", "60.17", "60.18", "13.1", "13.2", "17.20"},
         "H变井储双孔不稳态平行上边封闭下边定压储层",
         ""},
        {"TModel1111",
         "1",
         {"17.25", "17.2", "17.1", "60.17", "60.18", "11.1", "17.20"},
         "双重孔隙储层不稳态单渗（球状）直线封闭模型",
         "V___C_R_fA_H_fLQ___"},
        {"TModel1111",
         "2",
         {"17.25", "17.2", "17.1", "60.17", "60.18", "11.1", "17.20"},
         "双重孔隙储层不稳态单渗（板状）直线封闭模型",
         "V___C_R_fA_F_fLQ___"},
        {"TModel11F62",
         "2",
         {"17.25", "17.2", "17.1", "60.8", "60.9", "60.17", "60.18", "10.1", "17.20"},
         "F变井储双重孔隙储层不稳态单渗（板状）圆形定压模型",
         "V___F_R_fA_F_fLQQOP___"},
        {"TModel11H61",
         "1",
         {"17.25", "17.2", "17.1", "60.8", "60.9", "60.17", "60.18", "10.1", "17.20"},
         "H变井储双重孔隙储层不稳态单渗（球状）圆形封闭模型",
         "V___H_R_fA_H_fLQQOQ___"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Class) + " shape " + c.Shape);
        auto model = Make(c.Class, c.Shape);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(test::ParamCodes(model->Params), c.Fit);
        EXPECT_EQ(model->ModelName, c.Name);
        EXPECT_EQ(model->PythonModelId, c.Id);
    }
    // The H family has no 30-degree member with both sides at constant pressure.
    EXPECT_EQ(TModelFactory().CreateModel("AAAACACHBA"), nullptr);
}

// The two shapes give two curves.
TEST(Model11BlockShape, TheShapesComputeTheirOwnCurves) {
    auto sphere = Make("TModel1121", "1");
    auto slab = Make("TModel1121", "2");
    const double a = sphere->DimensionlessPressure(1e5);
    const double b = slab->DimensionlessPressure(1e5);
    EXPECT_GT(std::abs(a - b), 1e-3 * a);
}

class TRecordingNotifier : public INotifier {
public:
    bool ShowMessageBox(std::string_view, std::string_view text, TMessageKind) override {
        Texts.emplace_back(text);
        return true;
    }
    std::vector<std::string> Texts;
};

// A setting that names no shape (missing, "-1", garbled) is reported once and
// the model is the sphere model, with its whole fit list and a curve.
TEST(Model11BlockShape, ASettingThatNamesNoShapeIsReportedAndGivesSpheres) {
    TRecordingNotifier notifier;
    const TScopedNotifier scope(&notifier);
    ResetContextReports();
    auto reference = Make("TModel1161", "1");
    for (const char* setting : {"", "-1", "slabs"}) {
        auto model = Make("TModel1161", setting);
        ASSERT_NE(model, nullptr) << setting;
        EXPECT_EQ(test::ParamCodes(model->Params), test::ParamCodes(reference->Params));
        EXPECT_EQ(model->PythonModelId, "V___C_R_fA_H_fLQQOQ___");
        EXPECT_EQ(model->DimensionlessPressure(1e4), reference->DimensionlessPressure(1e4));
        EXPECT_TRUE(model->Status.empty()) << model->Status;
    }
    ASSERT_EQ(notifier.Texts.size(), 1u);
    // The message file's text where the data set is installed, else the plain one.
    const std::string& text = notifier.Texts[0];
    EXPECT_TRUE(text.find("球状") != std::string::npos ||
                text.find("spherical blocks are used") != std::string::npos)
        << text;
    ResetContextReports();
}

} // namespace
