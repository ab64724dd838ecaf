#pragma once
// The pressure tools the data reception window runs on its columns before the
// data are stored: the mid-depth correction, the wellbore configuration and the
// wellhead-to-bottom-hole conversion, the fluid-level conversion and the
// flowing-gradient calculation. They are dialogs of the pre-processing windows;
// the window reaches them only through this interface, so that it neither links
// them nor depends on their being built. The window prepares the numbers (every
// cell read and checked, divided by its column's factor) and writes the results
// back into its own columns.
//
// Every operation shows its own dialog and returns nothing when the user
// cancelled, the tool refused its input (it says why itself) or a run was
// stopped; the window then changes nothing.

#include "tavix/core/ArrayTypes.h"
#include "tavix/core/StandardConditions.h"

#include <optional>
#include <string>
#include <vector>

namespace tavix {

class IReceptionPrompt;

// The mid-depth correction of one pressure column.
struct TDepthCorrectionInput {
    std::vector<double> Times;     // h, one per row of the record
    std::vector<double> Pressures; // MPa, one per row
    std::string PressureTitle;
    std::string PressureUnit;
    // Empty for new data; in edit mode the stored data set of the pressure column
    // and the source's name.
    std::string TableName;
    std::string DataName;
    std::string GradientStateJson;
    std::string StateJson; // the saved state of the correction, maybe empty
};
struct TDepthCorrectionResult {
    std::vector<double> Pressures; // MPa, one per row of the input
    int ResultKind = 7;            // data kind of the corrected pressure (7 or 8)
    std::string StateJson;
    std::string GradientStateJson;
};

// One point of the wellhead conversion. Rates in the stored units, whatever
// unit their columns show: m3/d, the gas at standard conditions.
struct TWellheadPoint {
    int Row = 0;          // 1-based row of the record
    double WaterRate = 0; // m3/d
    double GasRate = 0;   // standard m3/d
    double Pressure = 0;  // wellhead pressure, MPa, > 0
};
struct TWellheadConversionInput {
    int Kind = 1; // 1 casing-head, 2 tubing-head pressure
    std::string WellboreJson;
    int FluidKind = 0; // the document's fluid kind
    std::vector<TWellheadPoint> Points;
};
// One entry per point of the input: the bottom-hole pressure (MPa), or nothing
// for a point the conversion could not compute.
using TWellheadConversionResult = std::vector<std::optional<double>>;

// The fluid-level conversion: depths and casing pressures of rows 1..N.
struct TFluidLevelInput {
    std::vector<double> Depths;          // m
    std::vector<double> CasingPressures; // MPa
    TStandardConditions Standard;        // of the casing gas rate (the document's)
};
// One pressure (MPa) per row of the input, or nothing where none was computed.
using TFluidLevelResult = std::vector<std::optional<double>>;

// The flowing-gradient calculation.
struct TGradientInput {
    bool HasPressure = false;
    TTestDataRecord Pressure; // (h, MPa) points from index 1
    bool HasTemperature = false;
    TTestDataRecord Temperature; // (h, ℃) points from index 1
    TaryString DataTitles;
    TaryString DataUnits;
    std::string TableName; // empty for new data
    std::string DataName;
    std::string StateJson;
};

class IReceptionPressureTools {
public:
    virtual ~IReceptionPressureTools() = default;
    virtual std::optional<TDepthCorrectionResult>
    CorrectToMidDepth(const TDepthCorrectionInput& input) = 0;
    // Shows the wellbore configuration with the text given; the edited text on OK.
    virtual std::optional<std::string> EditWellbore(const std::string& wellboreJson) = 0;
    // Checks the well data and converts every point, with progress and Stop.
    virtual std::optional<TWellheadConversionResult>
    ConvertWellhead(const TWellheadConversionInput& input) = 0;
    virtual std::optional<TFluidLevelResult> ConvertFluidLevel(const TFluidLevelInput& input) = 0;
    // The new state of the gradient tool on OK.
    virtual std::optional<std::string> CalculateGradient(const TGradientInput& input) = 0;
};

// The stand-in while the tools are not built: each says so and does nothing.
class TUnavailablePressureTools : public IReceptionPressureTools {
public:
    TUnavailablePressureTools(IReceptionPrompt& prompt, std::string language)
        : Prompt_(prompt), Language_(std::move(language)) {}
    std::optional<TDepthCorrectionResult> CorrectToMidDepth(const TDepthCorrectionInput&) override;
    std::optional<std::string> EditWellbore(const std::string&) override;
    std::optional<TWellheadConversionResult>
    ConvertWellhead(const TWellheadConversionInput&) override;
    std::optional<TFluidLevelResult> ConvertFluidLevel(const TFluidLevelInput&) override;
    std::optional<std::string> CalculateGradient(const TGradientInput&) override;

private:
    void SayUnavailable();
    IReceptionPrompt& Prompt_;
    std::string Language_;
};

} // namespace tavix
