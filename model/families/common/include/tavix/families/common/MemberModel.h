#pragma once
// The composing classes of the families: a model class is its row of a
// family's member table (MemberSpec.h) and its row of the model table, and
// every override is written here once, read from those rows.
//
// Two kinds of member derive from the one base: computing members, which have
// no Python identifier, and descriptors, which carry one (their bounds and
// start values may come from the Python side) and otherwise compute exactly as
// the computing members do, with the kernel their row names. A family's classes
// are one-line declarations naming their row:
//
//   TAVIX_MEMBER_CLASS(TModel111, TModel1)
//
// where the family's own bases pass their member table:
//
//   class TModel1 : public families::TComputingMember {
//   protected:
//       explicit TModel1(std::string_view cls) : TComputingMember(model1::MemberTable(), cls) {}
//   };
//
// A class without a member row or a model-table row, or whose kind does not
// match the table's Python identifier, is a programming error (logic_error).
//
// Evaluation. LaplaceSolution(s) = the kernel (its well term receiving the
// boundary's image field where the row couples it: images inside storage and
// skin), then the term M/s^2, then the storage law. DimensionlessPressure(tD) =
// the row's time adapter (the kernel's own time base), the one inversion
// (StehfestInversion through the hooks), then the row's transform. A value
// outside a domain, a kernel without a value or a member without a kernel gives
// NaN and says why in Status.

#include "tavix/families/common/LaplaceTable.h"
#include "tavix/families/common/MemberSpec.h"
#include "tavix/families/common/StorageStepInversion.h"
#include "tavix/model/Model.h"
#include "tavix/model/ModelTable.h"
#include "tavix/specfun/ISpecialFunctions.h"

#include <array>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavix::families {

enum class TMemberKind : unsigned char { Computing, Descriptor };

// The fewest Stehfest terms over a changing storage's change: eight miss the
// hump of a storage ratio CD/Ca of 100 by 1.2 % and its derivative by half
// (the homogeneous well, against mpmath), twelve hold it to 1.3e-3 on kernels
// accurate to 1e-12; a row with fewer takes its own away from the change.
inline constexpr int MinimumTermsOverStorageChange = 12;

struct TConversionScales;

// The storage, peak and radial-flow points of a vertical well (the root model's
// points and their results C, k and S), given to a model whose own tables define
// no characteristic point but whose fit list begins with k, S and C ("17.3",
// "17.2", "17.1"): every such model has wellbore storage and skin at a well in
// radial flow before its boundaries or its second medium act, which is what the
// three points read (the unit slope, the storage hump's peak, the radial level).
// A model with points of its own keeps them; the texts of the points added are in
// the language and unit system given. True when the model has points now.
bool AddWellCharacterPoints(TModel& model, std::string_view language, std::string_view unitSystem);

// The status of a member that leaves its curve to the Python side.
inline constexpr std::string_view PythonSideOnlyStatus = "computed on the Python side only";

class TMemberModel : public TModel {
public:
    const TMemberSpec& Spec() const { return *Spec_; }
    const TModelTableEntry& Entry() const { return *Entry_; }
    TMemberKind Kind() const { return Kind_; }
    // Whether the program computes this member's curve.
    bool HasKernel() const { return Spec_->Kernel.Laplace != nullptr; }
    // The status of a member without a kernel: its row's reason (a string
    // literal), or PythonSideOnlyStatus.
    std::string_view NoKernelStatus() const {
        return Spec_->Kernel.Absent.empty() ? PythonSideOnlyStatus : Spec_->Kernel.Absent;
    }

    // Which identifier of the row's "|" pair the model answers for (the block
    // shape of the transient dual-porosity rows); 0 for the others. The Python
    // road sets it from the identifier asked; kernels read it.
    int IdentifierVariant = 0;

    // Whether the straight-line estimate has said once that the layer table
    // lacks the two layers' thicknesses (the estimate runs on every redraw of
    // the lines: the message is given once until the ratio can be estimated).
    bool LayerThicknessReported = false;

    // The member's whole Laplace-space response at s on the tD base: the
    // function the program inverts (the Python road's one function).
    // NaN, with Status, where the program has no value.
    double PythonRoadLaplace(double s);

    // Why the dimensionless values are outside the member's domain ("parameters
    // out of range: ..."); empty when they are inside it.
    std::string DomainProblem() const;
    // The boundary distances that must lie beyond the row's radius, over it.
    std::vector<TFitFloor> FitFloors() const override;

    // Position in a list of "CODE" or "CODE#n"; -1 when it holds none.
    static int IndexOfAddress(const TParamItems& list, std::string_view address);

    // The entries of the snapshot the row reads, as numbers (read when the model
    // is made; a malformed one makes no model: EModelContextError).
    const TContextValues& ContextValues() const { return ContextValues_; }
    TContextNeeds ContextNeeds() const override { return Spec_->Context; }
    // The language of the model's texts (for a member's messages to the user).
    const std::string& Language() const { return Language_; }
    // Takes a new snapshot of the document (the owning window refreshes the
    // model): read whole first, so a malformed one (EModelContextError) leaves
    // the model as it was; missing entries are reported as when it was made.
    // The caller stops any worker evaluating the model first.
    void RefreshContext(const TModelContext& context);
    // Which response the vertical interference model gives (0 or 1): a field of
    // the model that the interference window sets before it evaluates, never a
    // window's flag read inside the kernel. Another value throws
    // EModelContextError and changes nothing.
    void SetResponseSelector(int selector);

    void DefineIdentity() override;
    // The name of the language, with the words of the model's block shape.
    void SetLanguage(std::string_view language) override;
    void DefineParams() override;
    void DefineDimensionlessParams() override;
    void DefineSecondParams() override;
    void DefineResultParams() override;
    void DefineCurveFamily() override;
    void DefineFlowSegments() override;
    void DefineCharacterDots() override;
    void DefineZhtzDots() override;
    void DefineDotResults() override;
    double PressureFactor(const TWellDataRecord& well) override;
    double TimeFactor(const TWellDataRecord& well) override;
    void FromDimensionless(const TWellDataRecord& well) override;
    void ToDimensionless(const TWellDataRecord& well) override;
    void SecondFromDimensionless(const TWellDataRecord& well) override;
    void SecondToDimensionless(const TWellDataRecord& well) override;
    void EstimateFromAnalysis(const TWellDataRecord& well) override;
    double DimensionlessPressure(double tD) override;
    // The late line of a LateLine row (TMemberSpec): a closed rectangle's
    // pressure settles on pss's line m tau + b, one with a constant-pressure
    // side on its steady level (m = 0), once every transient has decayed: the
    // strips' slowest mode and the storage's own, e^(-tau/(CD p)), which a
    // closed boundary never ends (the wellbore stays part of the drained
    // volume: m = 2 pi/(A + 2 pi CD)). The images' cylinder factor
    // 1/(u K1(u)) = 1 - u^2/2 ln(u/2) ... adds c ln tau to the line,
    // c = (pi/(2 A)) e^-2S/(1 + 2 pi CD/A)^2, and terms falling as ln(tau)/tau.
    // From the slowest mode's e^-23 on, m tau + b + c ln tau is put through
    // the coupled inversion at tau, 2 tau and 4 tau and taken where 8 tau
    // agrees with it to 1e-10 (1e-8 with fourteen terms, whose rounding is
    // larger; tau moved on by four, at most eight times);
    // every time past the first of them is then the line.
    // On by default; off, every time is inverted (the tests compare the two).
    // ForgetLateLine drops the anchor (made again for the next late time).
    void SetLateLine(bool on) {
        LateLineOn_ = on;
        ForgetLateLine();
    }
    void ForgetLateLine() { LateLine_ = {}; }
    // A Tabulated row's table of Laplace values (kept while the values stay):
    // dropped, made again by the next curve; and how many pieces it holds.
    void ForgetLaplaceTable() {
        LaplaceTable_.Clear();
        LaplaceTableKey_.clear();
    }
    std::size_t LaplaceTablePieces() const { return LaplaceTable_.PieceCount(); }
    // Where the late line starts (kernel time), NaN before it is anchored or
    // where there is none.
    double LateLineStart() const {
        return LateLine_.Valid ? LateLine_.Start : std::numeric_limits<double>::quiet_NaN();
    }
    double LaplaceSolution(double s) override;
    // The most terms the row takes (over its storage change, for a row with
    // fewer away from it); during an inversion, the terms of that time.
    int StehfestTermCount() const override { return TermsNow_ > 0 ? TermsNow_ : TermsOverChange(); }
    // The row's inversion; with fewer terms away from its storage change.
    double StehfestInversion(double tau) override;
    // The terms over and away from the storage change, and the share of the
    // sum over it at the kernel time tau (1 over the change, 0 away from it,
    // smooth between: the inversion is (1 - w) S_away + w S_over).
    int TermsOverChange() const;
    int TermsAwayFromChange() const;
    double StorageChangeWeight(double tau) const;
    // The same at the tD of DimensionlessPressure, for the dimensionless values
    // as they stand (the Python road inverts its one function this way).
    struct TInversionShare {
        int Over = 8;
        int Away = 8;
        double Weight = 1.0;
        // The share of the law's time-domain form: the curve is (1 - Step) x the
        // sums above + Step x that form.
        double Step = 0.0;
    };
    TInversionShare InversionShareAt(double tD);
    // The changing-storage law's time-domain form on the tD base, for the Python
    // road's tests: the times of the constant-storage pressure's table (empty
    // where the law is inverted by Stehfest's sums alone), the law's factor at s,
    // and the form at tD over a table of those times' pressures.
    std::vector<double> StepTableTimes();
    double StorageLawFactor(double s);
    double StepPressureOver(std::span<const double> table, double tD);
    double InversionTerm(double s) override;

protected:
    TMemberModel(std::span<const TMemberSpec> table, std::string_view className, TMemberKind kind);
    // A row given whole (tests make members of rows of their own); the kind is
    // checked against the entry as above.
    TMemberModel(const TMemberSpec& spec, const TModelTableEntry& entry, TMemberKind kind);
    // Keeps the first reason an evaluation has no value, for Status (a class
    // that computes its Laplace value itself reports through it too).
    void NoteProblem(const TKernelResult& result, std::string_view what);

private:
    // The slab blocks' word in place of the spheres' in the model's name.
    void NameTheBlockShape();
    // Up to this many kernel, storage, boundary and transform inputs.
    static constexpr std::size_t MaxInputs = MaxKernelInputs;
    struct TSlots {
        std::array<int, MaxInputs> Position{};
        std::size_t Count = 0;
    };

    TSlots Resolve(std::span<const std::string_view> codes) const;
    // The kernel's own time of a tD (the row's time base).
    double KernelTime(double tD) const;
    // The time factor and permeability the time and conductivity conversions read.
    TConversionScales Scales(const TWellDataRecord& well);
    // The values of the slots into Out (Out.size() >= slots.Count).
    void Gather(const TSlots& slots, std::span<double> out) const;
    // Fast check of every entry's domain by position; DomainProblem says which.
    bool InsideDomain() const;
    // The first boundary distance the kernel reads that does not exceed the
    // row's radius (TBoundarySpec::Beyond), as its position in the
    // dimensionless list; -1 when every one does, or the row has no such radius.
    int DistanceNotBeyond() const;
    // The values the Laplace value reads, gathered once for all the Laplace
    // points of one time.
    struct TInputs {
        std::array<double, MaxInputs> Kernel;
        std::array<double, MaxInputs> Boundary;
        std::array<double, MaxInputs> Storage;
        double Linear = 0.0;
        // The row's per-fracture entries (TPerFractureSpec), up to this many.
        std::array<double, 64> PerFracture;
        std::size_t PerFractureCount = 0;
        std::size_t KernelCount = 0; // the gathered inputs and what the row's Prepare added
    };
    void GatherInputs(TInputs& inputs) const;
    // The member's Laplace value at s of its kernel time: the kernel (with the
    // coupled images of the boundary), the linear term, the storage law; with
    // the inputs held for the time being inverted, else gathered now.
    double LaplaceValue(double s);
    double LaplaceValue(double s, const TInputs& inputs);

    // The row's per-fracture entries: how many (the snapshot's fracture count,
    // up to the row's codes), their codes added to a list, their conversions,
    // and where they start in the dimensionless list.
    int PerFractureCount() const;
    void AddPerFracture(TParamItems& list) const;
    std::vector<TConversionRule> PerFractureRules() const;
    int PerFractureStart_ = 0;

    const TMemberSpec* Spec_;
    const TModelTableEntry* Entry_;
    TMemberKind Kind_;
    TSlots KernelSlots_, StorageSlots_, BoundarySlots_, TransformSlots_;
    int LinearSlot_ = -1;
    int SkinSlot_ = -1;
    int PositiveSlot_ = -1; // the storage law's entry that must be above 0, or -1
    // Reads the row's entries of Context, then tells the user of missing ones.
    void ReadContext(std::string_view language);
    // The status of an evaluation without the entries, and the report of them.
    void NoteMissing();

    TContextValues ContextValues_;
    std::string MissingStatus_;                // empty: nothing missing
    std::string Language_;                     // of the model's texts, for the reports
    TIntrusivePtr<ISpecialFunctions> Fennick_; // rows whose kernel uses it
    std::string Problem_; // the first kernel or boundary problem of the running evaluation
    const TInputs* Held_ = nullptr; // during DimensionlessPressure's inversion only
    // The row's storage change times (its own, or its law's), or nullptr.
    TStorageChangeTimes ChangeTimes() const;
    // The last storage inputs' change times (every time of a curve asks for
    // the same).
    struct TChangeMemo {
        bool Known = false;
        std::array<double, MaxInputs> In{};
        TStorageChange Change;
    };
    mutable TChangeMemo ChangeMemo_;
    // The late line's anchor for the dimensionless values it was made at.
    struct TLateLine {
        bool Known = false;
        std::vector<double> Values; // the dimensionless values
        double Settled = 0;         // the slowest mode's e^-23 (kernel time)
        bool Tried = false;         // the anchor looked for
        bool Valid = false;
        double Start = 0;
        double Pressure = 0;
        double Slope = 0;
        double Log = 0;
    };
    TLateLine LateLine_;
    // The changing-storage law in time: the constant-storage pressure's table
    // for the dimensionless values (and identifier variant) it was made at.
    struct TStepMemo {
        bool Known = false;
        std::vector<double> Values;
        int Variant = 0;
        TStorageStepRule Rule;
        TLogTable Table; // empty: the law is inverted by Stehfest's sums
    };
    TStepMemo StepMemo_;
    bool LawOff_ = false; // LaplaceValue without the storage law (the table's P)
    // A Tabulated row's table and the inputs (and identifier variant) it holds.
    TLaplaceTable LaplaceTable_;
    std::vector<double> LaplaceTableKey_;
    void KeepLaplaceTable(const TInputs& inputs);
    // The change window's share at the kernel time tau (1 over the change, 0
    // away from it, smooth between), without the terms' test of
    // StorageChangeWeight: the share of the law's time-domain form, the
    // inversion there (1 - w) x Stehfest's sums + w x that form.
    double ChangeWindowWeight(double tau) const;
    // The memo for the values as they stand (made when they changed).
    const TStepMemo& StepTable();
    // The law's time-domain form at tau, NaN where it has none.
    double StepPressure(double tau);
    double SumsInversion(double tau);
    bool LateLineOn_ = true;
    // The line's value at tau, or NaN where the inversion holds (before its
    // start, or no line).
    double LateLineAt(double tau);
    int TermsNow_ = 0;             // during StehfestInversion only
    std::span<double> Recorded_{}; // the Laplace values of the running inversion
    std::size_t RecordedCount_ = 0;
};

// The computing members: no Python identifier.
class TComputingMember : public TMemberModel {
protected:
    TComputingMember(std::span<const TMemberSpec> table, std::string_view className)
        : TMemberModel(table, className, TMemberKind::Computing) {}
    TComputingMember(const TMemberSpec& spec, const TModelTableEntry& entry)
        : TMemberModel(spec, entry, TMemberKind::Computing) {}
};

// The descriptors: a Python identifier, bounds and start values from the Python
// side when the row's DefineParams form sends the request.
class TDescriptorMember : public TMemberModel {
protected:
    TDescriptorMember(std::span<const TMemberSpec> table, std::string_view className)
        : TMemberModel(table, className, TMemberKind::Descriptor) {}
    TDescriptorMember(const TMemberSpec& spec, const TModelTableEntry& entry)
        : TMemberModel(spec, entry, TMemberKind::Descriptor) {}
};

} // namespace tavix::families

// One class of a family: it names its row, its base (the family's computing or
// descriptor base, which passes the member table) does the rest.
#define TAVIX_MEMBER_CLASS(Class, Base)                                                            \
    class Class : public Base {                                                                    \
    public:                                                                                        \
        Class() : Base(#Class) {}                                                                  \
    };
