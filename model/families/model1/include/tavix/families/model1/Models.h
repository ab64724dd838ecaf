#pragma once
// The homogeneous reservoir family: a vertical well with wellbore storage and
// skin in a homogeneous reservoir, infinite (TModel1, the root) or bounded by one
// fault, two parallel boundaries, three faults in a U, a wedge of 30, 60, 90 or
// 120 degrees, a circle or a rectangle, each side no-flow or at constant
// pressure.
//
// The members are data: one row of the member table (Members.cpp) gives a
// class's identity, lists, flow segment, boundary and analysis, and the two
// composing classes below read it. Computing members derive from TModel1;
// descriptor members (those with a Python model identifier) derive from TModel
// through THomogeneousDescriptor, carry the identifier and ask the Python side
// for their bounds and start values, and compute their curve in the program with
// the same kernels and boundary treatments as the computing members.
//
// List layout: the fit list is k, S, C (descriptors: "17.25", "17.2", "17.1";
// the changing-storage variants then "60.8", "60.9"), the boundary distances,
// and the framework's "17.20". The dimensionless list of every member, descriptors
// included, is "9.1" CD, "17.2" S (changing storage: "60.8" alpha and "60.9" C0,
// both dimensionless), then the boundary codes, so that the framework's
// conversions and the computation address it the same way in every member.

#include "tavix/model/Model.h"

#include <span>
#include <string_view>

namespace tavix {

namespace model1 {

enum class TGeometry : unsigned char { Infinite, Line, Strip, U, Wedge, Circle, Rectangle };

// What EstimateFromAnalysis does after the root's (or the framework's) step.
enum class TAnalysisKind : unsigned char {
    Root,    // the root's characteristic-point and straight-line estimates only
    Fault,   // the single-fault semilog analysis
    Channel, // the channel width from the linear-flow line
    Circle,  // start values from the storage and radial segments
    U,       // the channel width of the U
    Wedge,   // the two-line wedge analysis
    None,    // the framework's step only
};

// How the boundary distances convert between the fit list (m) and the
// dimensionless list: on the true well radius, or on the effective radius
// rw e^-S for the members whose own kernel works in effective radii.
enum class TDistanceScale : unsigned char { TrueRadius, EffectiveRadius };

struct TMemberInfo {
    std::string_view ClassName;
    std::string_view Code;
    std::string_view Name;
    std::string_view PythonId; // empty: computing member, derived from TModel1
    TGeometry Geometry;
    // Kind of each side, 'N' no-flow or 'P' constant pressure, in the order of the
    // boundary's distance codes (U: first side, middle, second side; rectangle:
    // sides "15.1" to "15.4").
    std::string_view Sides;
    int WedgeDegrees;       // wedges only
    char Storage;           // 0 constant storage; 'F' or 'H' changing storage
    int Segment;            // class number of the flow segment the member adds
    TAnalysisKind Analysis; // the member's estimate
    TDistanceScale Scale;
    bool SecondDistances; // the second list carries the distance codes
    bool SecondConvert;   // the second conversions convert the distances
    bool OppositeSides12; // rectangle: "15.1" faces "15.2" (else "15.3")
    bool WedgeResults;    // the result list of the fault (false) or wedge (true) members
};

// Every row, the root first.
std::span<const TMemberInfo> MemberTable();
// The row of a class, or nullptr.
const TMemberInfo* FindMember(std::string_view className);

// Fit and dimensionless distance codes of a geometry.
std::span<const std::string_view> BoundaryFitCodes(TGeometry geometry);
std::span<const std::string_view> BoundaryDimensionlessCodes(TGeometry geometry);

// The test kind (1 to 4) of the current flow period, which the main window sets
// when a period is chosen; the characteristic-point estimates read it.
int CurrentTestKind();
void SetCurrentTestKind(int testKind);

// The dimensionless pressure the member's boundary adds, in real time, to the
// inverted kernel at tD (0 for the members whose kernel holds the boundary).
// Dimensionless holds the member's dimensionless list.
double BoundaryPressure(const TMemberInfo& info, const TParamItems& dimensionless, double tD);
// The member's Laplace kernel at s.
double MemberKernel(const TMemberInfo& info, const TParamItems& dimensionless, double s);

} // namespace model1

// The root and the computing members.
class TModel1 : public TModel {
public:
    TModel1();
    const model1::TMemberInfo& Info() const { return *Info_; }

    void DefineIdentity() override;
    void DefineParams() override;
    void DefineDimensionlessParams() override;
    void DefineSecondParams() override;
    void DefineResultParams() override;
    void DefineCurveFamily() override;
    void DefineFlowSegments() override;
    void DefineCharacterDots() override;
    void DefineZhtzDots() override;
    void DefineDotResults() override;
    void FromDimensionless(const TWellDataRecord& well) override;
    void ToDimensionless(const TWellDataRecord& well) override;
    void SecondFromDimensionless(const TWellDataRecord& well) override;
    void SecondToDimensionless(const TWellDataRecord& well) override;
    void EstimateFromAnalysis(const TWellDataRecord& well) override;
    double DimensionlessPressure(double tD) override;
    double LaplaceSolution(double s) override;

protected:
    explicit TModel1(std::string_view className);

private:
    const model1::TMemberInfo* Info_;
};

// The descriptor members: identity and lists of their own, bounds and start
// values from the Python side, curves computed as the computing members do.
class THomogeneousDescriptor : public TModel {
public:
    const model1::TMemberInfo& Info() const { return *Info_; }

    void DefineIdentity() override;
    void DefineParams() override;
    void DefineDimensionlessParams() override;
    void DefineSecondParams() override;
    void DefineResultParams() override;
    void DefineCurveFamily() override;
    void DefineFlowSegments() override;
    void FromDimensionless(const TWellDataRecord& well) override;
    void ToDimensionless(const TWellDataRecord& well) override;
    void SecondFromDimensionless(const TWellDataRecord& well) override;
    void SecondToDimensionless(const TWellDataRecord& well) override;
    void EstimateFromAnalysis(const TWellDataRecord& well) override;
    double DimensionlessPressure(double tD) override;
    double LaplaceSolution(double s) override;

protected:
    explicit THomogeneousDescriptor(std::string_view className);

private:
    const model1::TMemberInfo* Info_;
};

// One class per row of the member table; each only names its row.
#define TAVIX_MODEL1_MEMBER(Class, Base)                                                           \
    class Class : public Base {                                                                    \
    public:                                                                                        \
        Class() : Base(#Class) {}                                                                  \
    };

TAVIX_MODEL1_MEMBER(TModel111, TModel1)
TAVIX_MODEL1_MEMBER(TModel112, TModel1)
TAVIX_MODEL1_MEMBER(TModel121, TModel1)
TAVIX_MODEL1_MEMBER(TModel122, THomogeneousDescriptor)
TAVIX_MODEL1_MEMBER(TModel123, THomogeneousDescriptor)
TAVIX_MODEL1_MEMBER(TModel124, THomogeneousDescriptor)
TAVIX_MODEL1_MEMBER(TModel124F, THomogeneousDescriptor)
TAVIX_MODEL1_MEMBER(TModel124H, THomogeneousDescriptor)
TAVIX_MODEL1_MEMBER(TModel131, THomogeneousDescriptor)
TAVIX_MODEL1_MEMBER(TModel132, THomogeneousDescriptor)
TAVIX_MODEL1_MEMBER(TModel133, THomogeneousDescriptor)
TAVIX_MODEL1_MEMBER(TModel133F, THomogeneousDescriptor)
TAVIX_MODEL1_MEMBER(TModel133H, THomogeneousDescriptor)
TAVIX_MODEL1_MEMBER(TModel134, THomogeneousDescriptor)
TAVIX_MODEL1_MEMBER(TModel135, THomogeneousDescriptor)
TAVIX_MODEL1_MEMBER(TModel136, TModel1)
TAVIX_MODEL1_MEMBER(TModel137, TModel1)
TAVIX_MODEL1_MEMBER(TModel138, THomogeneousDescriptor)
TAVIX_MODEL1_MEMBER(TModel141, TModel1)
TAVIX_MODEL1_MEMBER(TModel142, THomogeneousDescriptor)
TAVIX_MODEL1_MEMBER(TModel143, THomogeneousDescriptor)
TAVIX_MODEL1_MEMBER(TModel144, TModel1)
TAVIX_MODEL1_MEMBER(TModel151, TModel1)
TAVIX_MODEL1_MEMBER(TModel152, THomogeneousDescriptor)
TAVIX_MODEL1_MEMBER(TModel153, THomogeneousDescriptor)
TAVIX_MODEL1_MEMBER(TModel154, TModel1)
TAVIX_MODEL1_MEMBER(TModel161, TModel1)
TAVIX_MODEL1_MEMBER(TModel162, TModel1)
TAVIX_MODEL1_MEMBER(TModel171, TModel1)
TAVIX_MODEL1_MEMBER(TModel172, THomogeneousDescriptor)
TAVIX_MODEL1_MEMBER(TModel173, TModel1)
TAVIX_MODEL1_MEMBER(TModel174, TModel1)
TAVIX_MODEL1_MEMBER(TModel181, TModel1)
TAVIX_MODEL1_MEMBER(TModel182, TModel1)
TAVIX_MODEL1_MEMBER(TModel183, TModel1)
TAVIX_MODEL1_MEMBER(TModel184, TModel1)
TAVIX_MODEL1_MEMBER(TModel191, THomogeneousDescriptor)
TAVIX_MODEL1_MEMBER(TModel192, THomogeneousDescriptor)
TAVIX_MODEL1_MEMBER(TModel193, THomogeneousDescriptor)
TAVIX_MODEL1_MEMBER(TModel194, TModel1)
TAVIX_MODEL1_MEMBER(TModel195, THomogeneousDescriptor)
TAVIX_MODEL1_MEMBER(TModel196, THomogeneousDescriptor)

#undef TAVIX_MODEL1_MEMBER

} // namespace tavix
