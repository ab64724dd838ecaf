#pragma once
// What the model framework reads of the open document. The document layer
// implements this view; tests implement it with plain data. Everything here is
// read only. There is no process-wide current document: whoever makes a model or
// a coordinate system passes the document it is for.

#include <string>
#include <string_view>

namespace tavix {

class IDocumentView {
public:
    virtual ~IDocumentView() = default;

    // The base data's fluid kind: 0 oil, 1 water, 2 gas single-phase, 3 oil-gas,
    // 4 oil-water, 5 oil-gas-water, 6 coal-bed methane or shale gas, 7 gas-water,
    // 8 condensate gas without water, 9 condensate gas with water.
    virtual int FluidKind() const = 0;
    // The base data's analysis-method index; only whether it is 0 matters here.
    virtual int AnalysisMethod() const = 0;
    // Value of the base parameter at Position (the order of BaseParamCodes, from
    // 0), in the internal units. A position outside 0..149 throws std::out_of_range.
    virtual double BaseValue(int position) const = 0;
    // Water cut "Fw" and gas-oil ratio "GOR" of the extended rate history at a row
    // (rows from 1, as the flow periods count them); 0 for a row the history does
    // not have.
    virtual double RateHistoryWaterCut(int row) const = 0;
    virtual double RateHistoryGasOilRatio(int row) const = 0;
    // Whether the plots of the document exist (the coordinate folder depends on it).
    virtual bool ChartsExist() const { return true; }
    // Whether a gas well's shut-ins are read on the gas's pseudo-time (the
    // coordinate folder depends on it).
    virtual bool GasPseudoTime() const { return false; }

    // Value of the base parameter with that code (first entry of BaseParamCodes
    // with it); a code not in the table throws std::out_of_range.
    double BaseValueOf(std::string_view code) const;
};

// The axis-title folder of the coordinate systems: "GasCoordinate" when a
// document is open, its plots exist and its analysis-method index is 0
// ("GasPseudoTimeCoordinate" when its shut-ins are read on pseudo-time);
// otherwise "Coordinate".
std::string_view GetCoordinateFolderName(const IDocumentView* document);

// The active language's folder name: the one last set, else the main data
// module's language while it exists, else "chinese". The main window sets it at
// start-up and whenever the user switches the language; the empty text clears it.
std::string CurrentLanguageName();
void SetCurrentLanguageName(std::string_view language);

} // namespace tavix
