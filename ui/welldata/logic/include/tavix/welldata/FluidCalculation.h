#pragma once
// The property calculations of the reservoir and fluid property form, as
// sequences of the core's property requests (PvtRequest.h): the general
// "计算" (gas, then oil, then water), the total compressibility, and the
// confirmation, which may compute Ct and asks for the liquid viscosity.
//
// A calculation works on a copy of the form. A calculated value is shown
// rounded to 4 decimals while its unrounded value is what the later requests of
// the same run receive. A missing input stops the calculation it belongs to
// with its message, keeping what was filled so far; the general calculation
// then goes on with the next one. A request that fails, and a Stop of the user
// (taken between two requests), end the whole run and change nothing in the
// form.
//
// The runs may take a while (each request goes through the Python modules):
// the form runs them on a worker thread; the host answers from there.

#include "tavix/core/ArrayTypes.h"
#include "tavix/welldata/FluidPropertyModel.h"

#include <optional>
#include <vector>

namespace tavix {

class TBaseDataManager;
class TdmModel;
class TParamItems;

// The gas composition the requests send: "yi" mole fractions and "Mi" molar
// masses in the order N2, CO2, H2S, C1, C2, C3, iC4, nC4, iC5, nC5, C6, C7+,
// and the impurity fractions of the pseudo-critical correction.
struct TGasCompositionInput {
    TaryDouble yi, Mi;
    double yN2 = 0, yH2S = 0, yCO2 = 0;
    // No composition entered: no fraction or no molar mass.
    bool Empty() const;
};
// The document's composition lists and the impurities of its composition record.
TGasCompositionInput GasCompositionOf(const TBaseDataManager& base);

// What a calculation asks of its caller while it runs (from the worker thread).
class IFluidCalcHost {
public:
    virtual ~IFluidCalcHost() = default;
    // Checked before every request.
    virtual bool StopRequested() { return false; }
    // The gas composition dialog, opened when the gravity is to come from a
    // composition and none was entered; the composition it leaves, or nothing
    // when it was cancelled.
    virtual std::optional<TGasCompositionInput> EditComposition() { return std::nullopt; }
};

enum class TCalcStatus {
    Done,    // ran to its end or to a message
    Stopped, // the user stopped it; the form is unchanged
    Failed,  // a request failed; the form is unchanged
};

struct TFluidCalcOutcome {
    TFluidFormState Form;
    std::vector<TFormMessage> Messages; // in the order they came
    TCalcStatus Status = TCalcStatus::Done;
    // The composition the dialog left during the run.
    std::optional<TGasCompositionInput> Composition;
};

// The general "计算": temperature and pressure checked and set, then the gas, oil
// and water calculations.
TFluidCalcOutcome RunFluidCalculation(const TFluidFormState& form,
                                      const TGasCompositionInput& composition, TdmModel& dm,
                                      IFluidCalcHost& host, const TCaptionOf& caption = {});

// The "计算" beside Ct: V and dV/dP of the Langmuir term at the reservoir
// pressure, then Ct at the reservoir pressure. A value Ct is computed from (a
// phase's compressibility, the gas Bg) that is still 0 while its box asks for
// it is calculated first, as the general "计算" would (the gas properties from
// composition when it names one); a value still missing is named in a message
// and Ct is not computed from a zero.
TFluidCalcOutcome RunTotalCompressibility(const TFluidFormState& form, TdmModel& dm,
                                          IFluidCalcHost& host, const TCaptionOf& caption = {},
                                          const TGasCompositionInput& composition = {});

// "确定": the saturations, the rule set of the test-well type (with the Ct
// calculation first when the related box is checked), the oil gravity, the
// separator values and salinity, the liquid volume factor and viscosity ("3.2",
// "3.3") by fluid kind and the flags, all decided before anything is written.
// Commit the result with CommitFluidConfirmation when it has no Refusal.
TFluidConfirmation PrepareFluidConfirmation(const TFluidFormState& form, int testWellType,
                                            const TParamItems& base, const TaryInteger& storedFlags,
                                            TdmModel& dm, IFluidCalcHost& host,
                                            const TCaptionOf& caption = {},
                                            const TGasCompositionInput& composition = {});

} // namespace tavix
