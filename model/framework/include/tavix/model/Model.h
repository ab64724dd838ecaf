#pragma once
// TModel: the base class of every analytical well-test model.
//
// A model is built in two phases. The C++ constructor only sets plain fields;
// then Create() runs the fixed construction sequence, which calls the virtual
// Define... operations of the model class (a C++ constructor cannot call
// overrides). The factory and the tests make a model with NewModel<T>() or,
// through a plain function pointer, with CreateModelOf<T>:
//
//   std::unique_ptr<TModel> model = NewModel<TMyModel>();   // constructed and Create()d
//   TModelCreateFunc make = &CreateModelOf<TMyModel>;         // for a table of creators
//
// What a model is made for comes from its caller, never from process-wide
// state: the document it reads, the language and unit system of its texts and
// the Python bridge that answers the bounds request (TModelCreation). The model
// copies what it keeps of the document, so a worker thread evaluating it sees
// nothing change while the user edits the document.
//
// Time convention: DimensionlessPressure(tD) takes tD = TimeFactor(Well) x t (t in
// hours) for every model except the threshold-gradient models, whose
// DimensionlessPressure takes tD / CD (UsesStorageScaledTime()). The rate
// superposition and the pressure-history simulation use the same convention.
//
// Units: Params hold the internal units (um2, m3/MPa, MPa ...); TimeFactor is in
// 1/h, PressureFactor in 1/MPa.

#include "tavix/core/ArrayTypes.h"
#include "tavix/core/StraightLineWellData.h"
#include "tavix/model/CharacterDot.h"
#include "tavix/model/Element.h"
#include "tavix/model/FlowSegment.h"
#include "tavix/model/ModelContext.h"
#include "tavix/model/Param.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavix {

class IBessel;
class IDocumentView;
class TdmModel;

// What a model is made with. Every part may stay empty: no document (fluid kind
// and analysis method 0, every base value 0), the texts of the model table and
// the symbol file's units, no Python bridge (the symbol file's bounds).
struct TModelCreation {
    // The open document: its fluid kind, analysis method and base values, read
    // while the model is made. The model keeps no reference to it.
    const IDocumentView* Document = nullptr;
    // Language folder ("chinese", "english") and unit system of the model's texts.
    std::string Language{};
    std::string UnitSystem{};
    // Answers the bounds request of the models computed on the Python side.
    TdmModel* Python = nullptr;
    // What the model reads of the document beyond the above (tables, fracture
    // data, settings), taken by the document layer; the model copies it. Its base
    // values, when it holds them, stand for the document's.
    TModelContext Context{};
};

// Holds the model's IBessel object (one reference, released with the model).
// Declared here without the special-function headers; see Model.cpp.
class TBesselHolder {
public:
    TBesselHolder() = default;
    ~TBesselHolder();
    TBesselHolder(const TBesselHolder&) = delete;
    TBesselHolder& operator=(const TBesselHolder&) = delete;

    IBessel* Get() const { return Object_; }
    IBessel* operator->() const { return Object_; }
    explicit operator bool() const { return Object_ != nullptr; }
    // Releases the held object and obtains a new one from the Durmont library.
    void Obtain();
    void Reset();

private:
    IBessel* Object_ = nullptr;
};

class TModel : public TAbstractElement {
public:
    TModel();
    ~TModel() override;
    TModel(const TModel&) = delete;
    TModel& operator=(const TModel&) = delete;

    // ---- Fields -------------------------------------------------------------
    int EstimateMode = 0; // 2 while the characteristic-analysis window is shown
    int TestKind = 1;     // the current flow period's test kind (1 to 4), set with the period
    // Which straight line last gave the skin's start value: 0 none, 2 a later
    // radial line (outer zone, boundary), 3 the first radial line; never lowered.
    int SkinSource = 0;
    TParamItems Params;               // fit parameters: permeability, skin, storage, ..., "17.20"
    TParamItems DimensionlessParams;  // "9.1" CD, "17.2" S, then the family's codes
    TCharacterDotItems CharacterDots; // characteristic points
    TParamItems ResultParams;         // results of the straight-line analyses
    TFlowSegmentItems FlowSegments;   // flow regimes the model can show
    std::string ModelCode;            // the model code
    int AnalysisMethod = 0;           // base data's analysis-method index at creation
    int FluidKind = 0;                // base data's fluid kind at creation (0..9)
    TParamItems PhaseParams;          // phase sub-parameters of the multiphase codes
    std::string ModelName;            // display name
    TParamItems SecondParams;         // second list of dimensional parameters
    std::string DefaultModelName;     // ModelName as DefineIdentity set it
    TzhtzCharacterDotItems ZhtzDots;  // diagnostic points
    TParamItems DotResults;           // results of the characteristic-point analysis
    std::string PythonModelId;        // identifier on the Python side; empty: computed here
    int PythonModelType = 0;          // sent as BasicPar "type" with get_Information
    int Theta1 = 90;                  // sent as BasicPar "theta1"
    int IterationCount = 100;         // iterations the automatic matching offers
    bool NumericalModel = false;      // computed by the Python numerical-model class
    int BorderId = 0;                 // closed/constant-pressure kinds of d1..d4 (ModelBorder.h)
    int LayerIndex = 0;               // layer simulated by the multilayer families (from 1)
    TBesselHolder Bessel;             // the IBessel object, kept for the model's life
    // Why a result the model reads off its lines together could not be given
    // (two semi-log lines that do not meet, a separation that gives no omega,
    // an estimate stopped by an error): the key of the message that says so and,
    // for kAnalysisStoppedKey, the error's text. CalculateLineResults empties
    // and fills it; each key stands once.
    struct TLineProblem {
        std::string Key;
        std::string Detail;
    };
    std::vector<TLineProblem> LineProblems;
    // The fit values the straight lines' estimate gave (EstimateFromAnalysis
    // under CalculateLineResults), by parameter code, internal units: those it
    // changed, finite. CalculateLineResults empties and fills it and restores
    // the fit values themselves; the matching window proposes these as its
    // start values.
    std::vector<std::pair<std::string, double>> LineEstimates;
    TaryDouble CurveFamily; // type-curve family values, from index 1
    int CurveFamilyCount = 0;
    TaryDouble TimeGrid; // dimensionless times of the type curves, from index 1
    int TimeGridCount = 0;
    // The document's base values when the model was made, by position in
    // BaseParamCodes (internal units); empty when it was made without one.
    std::vector<double> BaseValues;
    // The model's own copy of the snapshot it was made with (or last refreshed
    // with); nothing of the model reads the live document.
    TModelContext Context;
    // Why the last evaluation gave no value ("parameters out of range: ..."); empty
    // after one that gave a value. Callers show it beside a missing curve.
    std::string Status;

    // ---- The 40 virtual operations, in slot order ----------------------------
    // 1-3. Language, unit system and unit factors of the model's eight lists.
    void SetLanguage(std::string_view language) override;
    void SetUnitSystem(std::string_view unitSystem) override;
    // 4. The construction sequence (see Model.cpp) for what the caller gives.
    // Called exactly once, by the factory or NewModel<T>, right after the C++
    // constructor; a second call throws std::logic_error. An override calls
    // TModel::Create(creation) first.
    virtual void Create(const TModelCreation& creation = {});
    // 5. Appends the phase sub-parameters of a multiphase code to PhaseParams.
    virtual void AddPhaseSubParams(std::string_view code);
    // 6. The base asks the Python side (the creation's bridge) for the bounds and
    // start values of the parameters already in Params (models with a
    // PythonModelId only), and copies the reply's arrays onto them by position. A
    // failed request, a reply that is no JSON object or carries a failure code
    // keeps the symbol file's values; an array longer than the list gives its
    // first entries. Either is reported through the notifier once per identifier
    // in the process, not once per model made.
    virtual void DefineParams();
    // 7-8. kh/(0.001842 |q| mu B) in 1/MPa; 3.6 k/(phi mu Ct rw^2) in 1/h.
    virtual double PressureFactor(const TWellDataRecord& well);
    virtual double TimeFactor(const TWellDataRecord& well);
    // 9-10. Storage and skin between Params and DimensionlessParams.
    virtual void FromDimensionless(const TWellDataRecord& well);
    virtual void ToDimensionless(const TWellDataRecord& well);
    // 11. EstimateFromAnalysis, then SelectValidResults.
    virtual void CalculateResults(const TWellDataRecord& well);
    // The results the model reads off its fitted straight lines (a fault's
    // distance from where its two semi-log lines meet, their slope ratio, ...)
    // after a line was drawn: CalculateResults, with the fit, dimensionless and
    // second lists (values, bounds, selections) left as they were, so that a
    // line never moves the values a match starts from, and every result a
    // flow segment showed still shown. An estimate that fails leaves the
    // results as far as they got, and its error in LineProblems.
    void CalculateLineResults(const TWellDataRecord& well);
    // A reason of LineProblems, noted once.
    void ReportLineProblem(std::string key, std::string detail = {});
    // 12. Base: every result unselected.
    virtual void EstimateFromAnalysis(const TWellDataRecord& well);
    // 13. Third-phase partners (fluid kind 4), then only valid values stay selected.
    virtual void SelectValidResults();
    // 14-15. Splits the multiphase parameters into their phase shares with the
    // rate (Well.q) and the share divisor (Well[21]) of the well data and the
    // base values the model was made with. The well data are an argument here
    // rather than read from a process-wide record.
    virtual void SplitPhaseParams(const TWellDataRecord& well);
    virtual void SplitPhaseParam(std::string_view code, const TWellDataRecord& well);
    // 16. DimensionlessParams := new empty list.
    virtual void DefineDimensionlessParams();
    // 17. Real-time dimensionless wellbore pressure at tD (base: StehfestInversion).
    virtual double DimensionlessPressure(double tD);
    // 18. Dimensionless response at the dimensionless time x superposed over the
    // rate history (times h, rates m3/d, from index 1). Period is not used by the
    // base. See Superposition.h for the rules.
    virtual double PressureResponse(int coordinateNumber, int periodIndex, double x, int testKind,
                                    const TTestDataRecord& history, const TTestDataRecord& period,
                                    const TWellDataRecord& well);
    // 19. The third-phase partner of Code in ResultParams loses its selection.
    virtual void UnselectThirdPhaseResult(std::string_view code);
    // 20-22. New empty lists.
    virtual void DefineCharacterDots();
    virtual void DefineResultParams();
    virtual void DefineFlowSegments();
    // 23. Laplace-space dimensionless wellbore pressure at s (s: Laplace variable
    // of the tD DimensionlessPressure takes). The base has no kernel and throws
    // ENoLaplaceSolution; models computed only on the Python side keep it so.
    virtual double LaplaceSolution(double s);
    // 24. Index of the first item whose trimmed code equals the trimmed Code; -1 when none.
    virtual int IndexOfParam(const TParamItems& list, std::string_view code) const;
    // 25. PhaseParams for the multiphase codes present in Params.
    virtual void CreatePhaseParams();
    // 26. TimeGrid[1] := start, then TimeGridCount points, 10/TimeGridCount decades apart.
    virtual void BuildTimeGrid(double start);
    // 27. Params := new empty list.
    virtual void NewParamList();
    // 28. Sets ModelCode, ModelName and, for Python-side models, PythonModelId.
    virtual void DefineIdentity() = 0;
    // 29. SecondParams := new empty list.
    virtual void DefineSecondParams();
    // 30. Fills CurveFamily, CurveFamilyCount, TimeGridCount and the time grid.
    virtual void DefineCurveFamily() = 0;
    // 31. As PressureFactor with k = SecondParams[0].
    virtual double SecondPressureFactor(const TWellDataRecord& well);
    // 32. Stehfest inversion of LaplaceSolution at tD. Not overridden: a model
    // changes the inversion through the hooks below. tD <= 0 gives 0; a failure
    // inside (no kernel, a list index out of range) gives NaN ("no value").
    virtual double StehfestInversion(double tD);
    // 33-35. The factors and conversions on SecondParams (no thickness factor in 34-35).
    virtual double SecondTimeFactor(const TWellDataRecord& well);
    virtual void SecondFromDimensionless(const TWellDataRecord& well);
    virtual void SecondToDimensionless(const TWellDataRecord& well);
    // 36. Does nothing.
    virtual void EmptyHook(void* data);
    // 37. Picked := false on every diagnostic point.
    virtual void ResetZhtzDots();
    // 38. ZhtzDots := new empty list.
    virtual void DefineZhtzDots();
    // 39. Selected := false on every DotResults item.
    virtual void UnselectDotResults();
    // 40. DotResults := new empty list.
    virtual void DefineDotResults();

    // ---- Inversion hooks (per-class behaviour of StehfestInversion) ----------
    // Number of Stehfest terms: 8 (default) or 16.
    virtual int StehfestTermCount() const { return 8; }
    // The Laplace-space function summed by the inversion at s; LaplaceSolution by
    // default (the thermal-recovery model adds its coupling term here).
    virtual double InversionTerm(double s) { return LaplaceSolution(s); }
    // Turns the inverted pressure pw into the model's result (the stress-sensitive
    // and coal-bed models apply their log transform); pw by default. NaN: no value.
    virtual double TransformInverse(double pw) { return pw; }
    // Whether DimensionlessPressure takes tD / CD instead of tD (the five
    // threshold-gradient models); also selects their superposition table.
    virtual bool UsesStorageScaledTime() const;

    // ---- Helpers -------------------------------------------------------------
    // The entries of the snapshot the model reads (none in the base); a request
    // to the Python side carries them in BasicPar under the snapshot's names.
    virtual TContextNeeds ContextNeeds() const { return {}; }
    // The fit-list parameters whose value must exceed another's, as positions
    // in Params (a composite member's boundary distance and the composite
    // radius it lies beyond): the fit searches above the floor and a typed
    // value at or below it is refused. None in the base.
    struct TFitFloor {
        int Index = -1; // the parameter held above
        int Over = -1;  // the parameter it must exceed
    };
    virtual std::vector<TFitFloor> FitFloors() const { return {}; }
    // Whether Create() has run.
    bool Created() const { return Created_; }
    // The base value of that code the model was made with; 0 when it was made
    // without a document or the code is not a base parameter.
    double BaseValueOf(std::string_view code) const;

protected:
    // What Create() was given, while the construction sequence runs (the Define...
    // operations may read it); an empty creation at any other time.
    const TModelCreation& Creation() const;

private:
    bool Created_ = false;
    const TModelCreation* Creation_ = nullptr;
};

// Forgets which identifiers' bounds requests were reported (tests).
void ResetBoundsReports();

// The Python model modules take permeabilities in mD (their time factor is
// 0.0036 k / (phi miu Ct rw^2) with k in mD), while the program holds them in
// um2. Every value, bound and start of a parameter crosses in the module's
// units: the factor from the program's value to the module's is 1000 for a
// parameter whose standard unit is um2 and 1 for any other (the bounds request
// above, the fit, forward and design requests).
inline constexpr double kMilliDarcyPerSquareMicrometre = 1000.0;
double PythonModelUnitFactor(const TParam& param);

// Thrown by TModel::LaplaceSolution of a model that has no Laplace kernel.
class ENoLaplaceSolution : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Constructs a model and runs its construction sequence, for what the caller
// gives or (NewModel) for nothing.
template <class T, class... A>
std::unique_ptr<T> NewModelFor(const TModelCreation& creation, A&&... args) {
    auto model = std::make_unique<T>(std::forward<A>(args)...);
    model->Create(creation);
    return model;
}
template <class T, class... A>
std::unique_ptr<T> NewModel(A&&... args) {
    return NewModelFor<T>(TModelCreation{}, std::forward<A>(args)...);
}

// A creator function for tables of model classes.
using TModelCreateFunc = std::unique_ptr<TModel> (*)(const TModelCreation& creation);
template <class T>
std::unique_ptr<TModel> CreateModelOf(const TModelCreation& creation) {
    return NewModelFor<T>(creation);
}

} // namespace tavix
