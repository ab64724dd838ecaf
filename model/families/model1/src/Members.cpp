// The member table of the homogeneous family and the behaviour that both
// composing classes (TModel1 and THomogeneousDescriptor) take from it.

#include "tavix/core/ChangingStorage.h"
#include "tavix/families/model1/Kernels.h"
#include "tavix/families/model1/MemberBehaviour.h"
#include "tavix/families/model1/Models.h"
#include "tavix/model/FlowSegmentKinds.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

namespace tavix::model1 {

namespace {

using G = TGeometry;
using A = TAnalysisKind;
constexpr auto True = TDistanceScale::TrueRadius;
constexpr auto Effective = TDistanceScale::EffectiveRadius;

// clang-format off
// class, code, display name, Python model identifier, boundary, side kinds,
// wedge angle, changing storage, flow segment, estimate, distance scale,
// second list has the distances, second conversions convert them, rectangle
// pairs "15.1" with "15.2", wedge results.
//
// Side kinds follow the display names with the first distance code on the
// "upper" side, as the Python model identifiers have them (Q no-flow, P constant
// pressure): "C" members have the first side no-flow and the second at constant
// pressure, "D" members the reverse.
const TMemberInfo Members[] = {
    {"TModel1",    "AAAAAAAAAA", "均质无限大", "", G::Infinite, "", 0, 0, 0, A::Root, True, false, false, false, false},
    {"TModel111",  "AAAAAAABAA", "均质直线封闭", "", G::Line, "N", 0, 0, 3, A::Fault, True, true, true, false, false},
    {"TModel112",  "AAAAAAABBA", "均质直线定压", "", G::Line, "P", 0, 0, 3, A::Fault, True, true, true, false, false},
    {"TModel121",  "AAAAAAACAA", "均质平行全封闭储层", "", G::Strip, "NN", 0, 0, 5, A::Channel, Effective, true, true, false, false},
    {"TModel122",  "AAAAAAACBA", "均质平行全定压储层", "V___C_R_fA_A_fLP_P_", G::Strip, "PP", 0, 0, 5, A::Channel, True, true, true, false, false},
    {"TModel123",  "AAAAAAACCA(屏蔽)", "均质平行上边封闭下边定压储层", "V___C_R_fA_A_fLQ_P_", G::Strip, "NP", 0, 0, 5, A::Channel, True, true, true, false, false},
    {"TModel124",  "AAAAAAACDA（屏蔽）", "均质平行上边定压下边封闭储层", "V___C_R_fA_A_fLP_Q_", G::Strip, "PN", 0, 0, 5, A::Channel, True, true, true, false, false},
    {"TModel124F", "AAAABAACDA（屏蔽）", "F变井储均质平行上边定压下边封闭储层", "V___F_R_fA_A_fLP_Q_", G::Strip, "PN", 0, 'F', 1, A::None, True, false, false, false, false},
    {"TModel124H", "AAAACAACDA（屏蔽）", "H变井储均质平行上边定压下边封闭储层", "V___H_R_fA_A_fLP_Q_", G::Strip, "PN", 0, 'H', 1, A::None, True, false, false, false, false},
    {"TModel131",  "AAAAAAADAA", "均质U型全封闭断层", "V___C_R_fA_A_fLQQ_Q", G::U, "NNN", 0, 0, 6, A::U, True, true, true, false, false},
    {"TModel132",  "AAAAAAADBA", "均质U型全定压断层", "V___C_R_fA_A_fLPP_P", G::U, "PPP", 0, 0, 6, A::U, True, true, true, false, false},
    {"TModel133",  "AAAAAAADGA", "均质U型中间封闭两边定压断层", "V___C_R_fA_A_fLQP_P", G::U, "PNP", 0, 0, 6, A::U, True, true, true, false, false},
    {"TModel133F", "AAAABAADGA", "F变井储均质U型中间封闭两边定压断层", "V___F_R_fA_A_fLQP_P", G::U, "PNP", 0, 'F', 1, A::None, True, false, false, false, false},
    {"TModel133H", "AAAACAADGA", "H变井储均质U型中间封闭两边定压断层", "V___H_R_fA_A_fLQP_P", G::U, "PNP", 0, 'H', 1, A::None, True, false, false, false, false},
    {"TModel134",  "AAAAAAADFA", "均质U型中间定压两边封闭断层", "V___C_R_fA_A_fLPQ_Q", G::U, "NPN", 0, 0, 6, A::U, True, true, true, false, false},
    {"TModel135",  "AAAAAAADCA", "均质U型上边封闭其余定压断层", "V___C_R_fA_A_fLPQ_P", G::U, "NPP", 0, 0, 6, A::U, True, true, true, false, false},
    {"TModel136",  "AAAAAAADDA", "均质U型上边定压其余封闭断层", "", G::U, "PNN", 0, 0, 6, A::U, True, true, true, false, false},
    {"TModel137",  "AAAAAAADGA11", "均质U型上边定压中间定压下边封闭断层", "", G::U, "PPN", 0, 0, 6, A::U, True, true, true, false, false},
    {"TModel138",  "AAAAAAADEA", "均质U型下定压其余封闭断层", "V___C_R_fA_A_fLQQ_P", G::U, "NNP", 0, 0, 6, A::U, True, true, true, false, false},
    {"TModel141",  "AAAAAAAHAA", "均质30度全封闭", "", G::Wedge, "NN", 30, 0, 4, A::Wedge, True, true, true, false, true},
    {"TModel142",  "AAAAAAAHBA", "均质30度全定压", "V___C_R_fA_A_fLP__P", G::Wedge, "PP", 30, 0, 4, A::Wedge, True, true, true, false, true},
    {"TModel143",  "AAAAAAAHCA", "均质30度上边封闭下边定压", "V___C_R_fA_A_fLQ__P", G::Wedge, "NP", 30, 0, 4, A::Wedge, True, true, true, false, true},
    {"TModel144",  "AAAAAAAHDA(未提供)", "均质30度上边定压下边封闭", "", G::Wedge, "PN", 30, 0, 4, A::Wedge, True, true, true, false, true},
    {"TModel151",  "AAAAAAAGAA", "均质60度全封闭", "", G::Wedge, "NN", 60, 0, 22, A::Wedge, True, true, true, false, true},
    {"TModel152",  "AAAAAAAGBA", "均质60度全定压", "V___C_R_fA_A_fLP__P", G::Wedge, "PP", 60, 0, 22, A::Wedge, True, true, true, false, true},
    {"TModel153",  "AAAAAAAGCA(未提供)", "均质60度上边封闭下边定压", "V___C_R_fA_A_fLP__Q", G::Wedge, "NP", 60, 0, 22, A::Wedge, True, true, true, false, true},
    {"TModel154",  "AAAAAAAGDA", "均质60度上边定压下边封闭", "", G::Wedge, "PN", 60, 0, 22, A::Wedge, True, true, true, false, true},
    {"TModel161",  "AAAAAAAKAA", "均质圆形封闭断层", "", G::Circle, "N", 0, 0, 7, A::Circle, Effective, true, true, false, false},
    {"TModel162",  "AAAAAAAKBA", "均质圆形定压断层", "", G::Circle, "P", 0, 0, 8, A::Circle, Effective, true, true, false, false},
    {"TModel171",  "AAAAAAAFAA", "均质90度全封闭", "", G::Wedge, "NN", 90, 0, 23, A::Wedge, True, true, true, false, true},
    {"TModel172",  "AAAAAAAFBA", "均质90度全定压", "V___C_R_fA_A_fLP__P", G::Wedge, "PP", 90, 0, 23, A::Wedge, True, true, true, false, true},
    {"TModel173",  "AAAAAAAFCA", "均质90度上边封闭下边定压", "", G::Wedge, "NP", 90, 0, 23, A::Wedge, True, true, true, false, true},
    {"TModel174",  "AAAAAAAFDA", "均质90度上边定压下边封闭", "", G::Wedge, "PN", 90, 0, 23, A::Wedge, True, true, true, false, true},
    {"TModel181",  "AAAAAAAEAA", "均质120度全封闭", "", G::Wedge, "NN", 120, 0, 24, A::Wedge, True, true, true, false, true},
    {"TModel182",  "AAAAAAAEBA", "均质120度全定压", "", G::Wedge, "PP", 120, 0, 24, A::Wedge, True, true, true, false, true},
    {"TModel183",  "AAAAAAAECA", "均质120度上边封闭下边定压", "", G::Wedge, "NP", 120, 0, 24, A::Wedge, True, false, true, false, true},
    {"TModel184",  "AAAAAAAEDA", "均质120度上边定压下边封闭", "", G::Wedge, "PN", 120, 0, 24, A::Wedge, True, false, true, false, true},
    {"TModel191",  "AAAAAAAJAA", "均质方形全封闭", "V___C_R_fA_A_fLQQQQ", G::Rectangle, "NNNN", 0, 0, 7, A::None, True, true, true, true, false},
    {"TModel192",  "AAAAAAAJBA", "均质方形全定压", "V___C_R_fA_A_fLPPPP", G::Rectangle, "PPPP", 0, 0, 8, A::None, True, true, true, false, false},
    {"TModel193",  "AAAAAAAJEA（屏蔽）", "均质方形上边封闭其余定压", "V___C_R_fA_A_fLQPPP", G::Rectangle, "NPPP", 0, 0, 7, A::None, True, true, false, false, false},
    {"TModel194",  "AAAAAAAJIA", "均质方形上边定压其余封闭", "", G::Rectangle, "PNNN", 0, 0, 7, A::Root, True, true, true, false, false},
    {"TModel195",  "AAAAAAAJKA（屏蔽）", "均质方形上下边封闭其余定压", "V___C_R_fA_A_fLQPQP", G::Rectangle, "NPNP", 0, 0, 7, A::None, True, true, true, false, false},
    {"TModel196",  "AAAAAAAJOA", "均质方形上左边封闭其余定压", "V___C_R_fA_A_fLQQPP", G::Rectangle, "NNPP", 0, 0, 7, A::None, True, true, true, false, false},
};
// clang-format on

constexpr std::string_view LineFit[] = {"11.1"};
constexpr std::string_view LineDim[] = {"9.3"};
constexpr std::string_view StripFit[] = {"13.1", "13.2"};
constexpr std::string_view TwoDim[] = {"9.4", "9.5"};
constexpr std::string_view UFit[] = {"14.1", "14.2", "14.3"};
constexpr std::string_view ThreeDim[] = {"9.4", "9.5", "9.6"};
constexpr std::string_view WedgeFit[] = {"12.1", "12.2"};
constexpr std::string_view CircleFit[] = {"10.1"};
constexpr std::string_view CircleDim[] = {"9.8"};
constexpr std::string_view RectFit[] = {"15.1", "15.2", "15.3", "15.4"};
constexpr std::string_view FourDim[] = {"9.4", "9.5", "9.6", "9.7"};

// Default dimensionless values (well radii) of the boundary codes, in list order.
constexpr double DefaultDistances[] = {100.0, 200.0, 300.0, 400.0};
constexpr double DefaultCircleRadius = 1000.0;
constexpr double DefaultStorage = 100.0;

int testKind = 1;

} // namespace

std::span<const TMemberInfo> MemberTable() {
    return Members;
}

const TMemberInfo* FindMember(std::string_view className) {
    for (const auto& member : Members) {
        if (member.ClassName == className) {
            return &member;
        }
    }
    return nullptr;
}

const TMemberInfo& RequireMember(std::string_view className) {
    const TMemberInfo* info = FindMember(className);
    if (info == nullptr) {
        throw std::logic_error("homogeneous family: no member row for " + std::string(className));
    }
    return *info;
}

std::span<const std::string_view> BoundaryFitCodes(TGeometry geometry) {
    switch (geometry) {
    case G::Line:
        return LineFit;
    case G::Strip:
        return StripFit;
    case G::U:
        return UFit;
    case G::Wedge:
        return WedgeFit;
    case G::Circle:
        return CircleFit;
    case G::Rectangle:
        return RectFit;
    default:
        return {};
    }
}

std::span<const std::string_view> BoundaryDimensionlessCodes(TGeometry geometry) {
    switch (geometry) {
    case G::Line:
        return LineDim;
    case G::Strip:
        return TwoDim;
    case G::U:
        return ThreeDim;
    case G::Wedge:
        return TwoDim;
    case G::Circle:
        return CircleDim;
    case G::Rectangle:
        return FourDim;
    default:
        return {};
    }
}

int CurrentTestKind() {
    return testKind;
}
void SetCurrentTestKind(int kind) {
    testKind = kind;
}

namespace {

double ValueOf(const TParamItems& list, std::string_view code) {
    const TParam* param = list.FindByCode(code);
    if (param == nullptr) {
        throw std::out_of_range("parameter " + std::string(code) + " is not in the list");
    }
    return param->Value;
}

TWallPair Pair(double a, double b, char kindA, char kindB) {
    TWallPair pair;
    pair.Walls = 2;
    pair.A = a;
    pair.B = b;
    pair.KindA = kindA;
    pair.KindB = kindB;
    return pair;
}

} // namespace

double BoundaryPressure(const TMemberInfo& info, const TParamItems& dimensionless, double tD) {
    const auto codes = BoundaryDimensionlessCodes(info.Geometry);
    std::array<double, 4> d{};
    for (std::size_t i = 0; i < codes.size(); ++i) {
        d[i] = ValueOf(dimensionless, codes[i]);
    }
    const std::string_view k = info.Sides;
    TWallPair x;
    TWallPair y;
    switch (info.Geometry) {
    case G::Line:
        x.Walls = 1;
        x.A = d[0];
        x.KindA = k[0];
        return LatticeImagePressure(tD, x, y);
    case G::Strip:
        if (info.Scale == Effective) {
            return 0.0; // the channel kernel holds its boundaries
        }
        return LatticeImagePressure(tD, Pair(d[0], d[1], k[0], k[1]), y);
    case G::U:
        y.Walls = 1;
        y.A = d[1];
        y.KindA = k[1];
        return LatticeImagePressure(tD, Pair(d[0], d[2], k[0], k[2]), y);
    case G::Rectangle:
        if (info.OppositeSides12) {
            return LatticeImagePressure(tD, Pair(d[0], d[1], k[0], k[1]),
                                        Pair(d[2], d[3], k[2], k[3]));
        }
        return LatticeImagePressure(tD, Pair(d[0], d[2], k[0], k[2]), Pair(d[1], d[3], k[1], k[3]));
    case G::Wedge:
        if (WedgeImagesClose(info.WedgeDegrees, k[0], k[1])) {
            return WedgeImagePressure(tD, info.WedgeDegrees, k[0], k[1], d[0], d[1]);
        }
        return WedgeBoundaryPressure(tD, info.WedgeDegrees, k[0], k[1], d[0], d[1]);
    default:
        return 0.0;
    }
}

double MemberKernel(const TMemberInfo& info, const TParamItems& dimensionless, double s) {
    const double cd = dimensionless[0].Value;
    const double skin = dimensionless[1].Value;
    double kernel = 0.0;
    if (info.Geometry == G::Strip && info.Scale == Effective) {
        kernel = ChannelKernel(s, cd, skin, ValueOf(dimensionless, "9.4"),
                               ValueOf(dimensionless, "9.5"));
    } else if (info.Geometry == G::Circle) {
        kernel = CircleKernel(s, cd, skin, ValueOf(dimensionless, "9.8"), info.Sides[0] == 'N');
    } else {
        kernel = HomogeneousKernel(s, cd, skin);
    }
    if (info.Storage != 0) {
        const char kind[2] = {info.Storage, 0};
        kernel *= ChangingStorageFactor(kind, "tD", s, cd, ValueOf(dimensionless, "60.8"),
                                        ValueOf(dimensionless, "60.9"));
    }
    return kernel;
}

// ---- The behaviour shared by both composing classes -----------------------------

void DefineMemberDimensionless(TModel& model, const TMemberInfo& info) {
    model.DimensionlessParams.Add("9.1").Value = DefaultStorage;
    model.DimensionlessParams.Add("17.2").Value = 0.0;
    if (info.Storage != 0) {
        model.DimensionlessParams.Add("60.8").Value = 10.0;           // alpha
        model.DimensionlessParams.Add("60.9").Value = DefaultStorage; // C0
    }
    const auto codes = BoundaryDimensionlessCodes(info.Geometry);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        model.DimensionlessParams.Add(codes[i]).Value =
            info.Geometry == G::Circle ? DefaultCircleRadius : DefaultDistances[i];
    }
}

void DefineMemberSecond(TModel& model, const TMemberInfo& info) {
    for (std::string_view code : {"17.3", "17.2", "17.1", "17.20", "17.5", "17.4", "17.13"}) {
        model.SecondParams.Add(code);
    }
    if (info.SecondDistances) {
        for (std::string_view code : BoundaryFitCodes(info.Geometry)) {
            model.SecondParams.Add(code);
        }
    }
}

void DefineMemberResults(TModel& model, const TMemberInfo& info) {
    if (info.Analysis != A::Fault && info.Analysis != A::Wedge) {
        return;
    }
    for (std::string_view code :
         {"17.15", "17.9", "17.11", "17.3", "17.2", "17.4", "17.5", "17.13", "17.12", "17.16",
          "17.17", "17.7", "11.3", "11.4", "11.5", "11.2", "11.1"}) {
        model.ResultParams.Add(code);
    }
    if (info.WedgeResults) {
        model.ResultParams.Add("12.4");
    }
    model.ResultParams.Add("32.12");
    for (std::string_view code : {"32.13", "32.14", "32.15"}) {
        model.ResultParams.Add(code).Shown = false;
    }
}

void DefineMemberCurveFamily(TModel& model) {
    model.CurveFamilyCount = 20;
    model.CurveFamily.assign(21, 0.0);
    const double values[] = {0.1, 1.0, 10.0, 100.0, 1000.0};
    for (std::size_t i = 0; i < 5; ++i) {
        model.CurveFamily[i + 1] = values[i];
    }
    model.TimeGridCount = 100;
    model.BuildTimeGrid(0.001);
}

void AddSegment(TModel& model, int classNumber) {
    std::unique_ptr<TFlowSegment> segment = CreateFlowSegment(classNumber, model.FluidKind);
    if (!segment) {
        throw std::logic_error("homogeneous family: no flow segment " +
                               std::to_string(classNumber));
    }
    model.FlowSegments.Add(std::move(segment));
}

namespace {

// Boundary distances between the fit list (m) and the dimensionless list.
void DistancesFromDimensionless(TModel& model, const TMemberInfo& info, double rw, bool effective) {
    const auto fit = BoundaryFitCodes(info.Geometry);
    const auto dim = BoundaryDimensionlessCodes(info.Geometry);
    const double scale =
        effective ? rw * std::exp(-ValueOf(model.DimensionlessParams, "17.2")) : rw;
    for (std::size_t i = 0; i < fit.size(); ++i) {
        TParam* target = model.Params.FindByCode(fit[i]);
        if (target != nullptr) {
            target->Value = ValueOf(model.DimensionlessParams, dim[i]) * scale;
        }
    }
}

void DistancesToDimensionless(TModel& model, const TMemberInfo& info, double rw, bool effective) {
    const auto fit = BoundaryFitCodes(info.Geometry);
    const auto dim = BoundaryDimensionlessCodes(info.Geometry);
    const double scale =
        effective ? std::exp(ValueOf(model.DimensionlessParams, "17.2")) / rw : 1.0 / rw;
    for (std::size_t i = 0; i < fit.size(); ++i) {
        TParam* target = model.DimensionlessParams.FindByCode(dim[i]);
        const TParam* source = model.Params.FindByCode(fit[i]);
        if (target != nullptr && source != nullptr) {
            target->Value = source->Value * scale;
        }
    }
}

} // namespace

void MemberFromDimensionless(TModel& model, const TMemberInfo& info, const TWellDataRecord& well,
                             bool second) {
    if (second) {
        if (info.SecondConvert) {
            DistancesFromDimensionless(model, info, well.rw(), false);
        }
        return;
    }
    DistancesFromDimensionless(model, info, well.rw(), info.Scale == Effective);
}

void MemberToDimensionless(TModel& model, const TMemberInfo& info, const TWellDataRecord& well,
                           bool second) {
    if (second) {
        if (info.SecondConvert) {
            DistancesToDimensionless(model, info, well.rw(), false);
        }
        return;
    }
    DistancesToDimensionless(model, info, well.rw(), info.Scale == Effective);
}

double MemberPressure(TModel& model, const TMemberInfo& info, double inverted, double tD) {
    if (!(tD > 0.0)) {
        return 0.0;
    }
    try {
        return inverted + BoundaryPressure(info, model.DimensionlessParams, tD);
    } catch (const std::exception&) {
        return NAN;
    }
}

} // namespace tavix::model1
