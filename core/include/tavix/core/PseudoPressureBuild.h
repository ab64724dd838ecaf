#pragma once
// Builders of the document's pseudo-pressure table. Each evaluates the fluid
// properties of its phases on the pressure grid through the property getters,
// lets the Python property engine solve the saturation path (several phases) and
// integrate the pseudo-pressure, and leaves the table in the form with the origin
// at index 0 (count = grid points + 1).
//
// A build either completes or throws EPseudoPressureBuildError and leaves the
// caller's table as it was: a property request without answer, a pseudo-pressure
// reply shorter than the grid, a saturation reply without its lists, and settings
// lists shorter than the grid all end the build.

#include "tavix/core/ArrayTypes.h"
#include "tavix/core/Errors.h"

namespace tavix {

class TdmModel;
class TFluidProperties;

// The build failed. what() is the text shown to the user; Detail() says why.
class EPseudoPressureBuildError : public ETavixError {
public:
    explicit EPseudoPressureBuildError(std::string detail)
        : ETavixError(MessageText()), Detail_(std::move(detail)) {}
    static const char* MessageText() { return "计算出错，请调整PVT参数！"; }
    static const char* Caption() { return "提示"; }
    const std::string& Detail() const { return Detail_; }

private:
    std::string Detail_;
};

// A build ended by its caller's stop (TFluidProperties::Stopped): nothing of
// it is kept.
class EPseudoPressureBuildStopped : public EPseudoPressureBuildError {
public:
    EPseudoPressureBuildStopped() : EPseudoPressureBuildError("stopped") {}
};

// An input the build refuses before it integrates: a message key of the
// language files (its text ends where the value follows) and the value named.
class EPseudoPressureInputFault : public EPseudoPressureBuildError {
public:
    EPseudoPressureInputFault(std::string key, std::string value)
        : EPseudoPressureBuildError(key + " " + value), Key_(std::move(key)),
          Value_(std::move(value)) {}
    const std::string& Key() const { return Key_; }
    const std::string& Value() const { return Value_; }

private:
    std::string Key_, Value_;
};

// The 23 saturations i/22 of every relative-permeability table.
TaryDouble PvtSaturationGrid();

// Two-phase relative-permeability curves over the saturations with the pair's
// request (pair 0 oil-water, 1 gas-water, 2 oil-gas): data1 gets the first value
// of each reply (water, water, gas), data2 the second (oil, gas, oil). The
// defaults are those of a table without user settings.
void CalcRelPermTable(TdmModel& dm, int pairKind, const TaryDouble& saturations, TaryDouble& data1,
                      TaryDouble& data2, double residual1 = 0.1, double residual2 = 0.1,
                      double max1 = 1.0, double max2 = 1.0, double exponent1 = 2.0,
                      double exponent2 = 2.0, double extrapolation = 0.0);

void BuildOilPseudoPressure(TFluidProperties& f, const TaryDouble& grid, TMPDataRecord& table,
                            double initialPressure);
void BuildWaterPseudoPressure(TFluidProperties& f, const TaryDouble& grid, TMPDataRecord& table,
                              double initialPressure);
// A single-phase gas: the viscosity and volume factor of the correlations at
// every pressure. A deviation factor, viscosity or volume factor the user typed
// is a value at the initial pressure, which the analyses use there (the well
// record's B and mu); the table keeps the correlations' change with pressure
// (a normalised pseudo-pressure does not change when mu or Bg are scaled by a
// constant). A typed value outside half to twice the correlation's at the
// initial pressure is refused (EPseudoPressureInputFault "message5604").
void BuildGasPseudoPressure(TFluidProperties& f, const TaryDouble& grid, int gasKind,
                            TMPDataRecord& table, double initialPressure);
void BuildOilWaterPseudoPressure(TFluidProperties& f, const TaryDouble& grid, TMPDataRecord& table,
                                 double initialPressure);
void BuildOilGasPseudoPressure(TFluidProperties& f, const TaryDouble& grid, int gasKind,
                               TMPDataRecord& table, double initialPressure);
void BuildGasWaterPseudoPressure(TFluidProperties& f, const TaryDouble& grid, int gasKind,
                                 TMPDataRecord& table, double initialPressure);
void BuildOilGasWaterPseudoPressure(TFluidProperties& f, const TaryDouble& grid, int gasKind,
                                    TMPDataRecord& table, double initialPressure);

// Picks the builder by the document's fluid type (0 oil, 1 water, 3 or 8 oil-gas,
// 4 oil-water, 5 or 9 oil-gas-water, 7 gas-water, any other gas) and runs it with
// the gas kind of the PVT settings and the initial pressure of the base data.
void BuildDocumentPseudoPressure(TFluidProperties& f, int fluidType, const TaryDouble& grid,
                                 TMPDataRecord& table);

} // namespace tavix
