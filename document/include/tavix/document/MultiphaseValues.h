#pragma once
// The fluid values of the analyses that come from the Python property engine:
// the total mobility of a two- or three-phase fluid (relative permeabilities,
// then the mobility request) and the document's pseudo-pressure table. The main
// window runs them when the fluid data are confirmed and a flow period is
// selected; the well record itself is filled by LoadBaseParamsIntoWellData.
//
// A request that fails changes nothing: the base values, the well record and
// the table keep what they held, and the failure is reported once through the
// notifier ("计算出错，请调整PVT参数！", caption "提示").

#include "tavix/core/ArrayTypes.h"
#include "tavix/core/FluidProperty.h"
#include "tavix/core/StraightLineWellData.h"
#include "tavix/document/TavixFile.h"

#include <functional>
#include <optional>
#include <string>

namespace tavix {

class TBaseDataManager;
class TdmModel;

// What the property getters read of the document's base data: the 150 base
// values, the PVT calculation flags, the gas composition and the multiphase
// settings.
TPvtDocumentData PvtDocumentDataOf(const TBaseDataManager& base);

// The relative-permeability settings of one phase pair (the groups "OilGas",
// "OilWater" and "GasWater" of the settings text): residual saturations, end
// points and exponents of the power-law curves, in the order the pair's request
// takes them (first phase, second phase).
struct TRelPermPairValues {
    double Residual1 = 0.1, Residual2 = 0.1;
    double Max1 = 1, Max2 = 1;
    double Exponent1 = 2, Exponent2 = 2;
};
struct TRelPermValues {
    TRelPermPairValues OilGas;   // Sgr, Sorg, KrgoMax, KrogMax, KrgoExponent, KrogExponent
    TRelPermPairValues OilWater; // Swr, Sorw, KrwoMax, KrowMax, KrwoExponent, KrowExponent
    TRelPermPairValues GasWater; // Swr, Sgr, KrwgMax, KrgwMax, KrwgExponent, KrgwExponent
};
// The settings text read: the empty text, a missing group or a missing key gives
// the defaults (residuals 0.1, end points 1, exponents 2). A text that is not a
// JSON object, or a value that is not a number, raises ETavixError.
TRelPermValues ParseRelPermSettings(const std::string& text);

// The total mobility of the document's fluid:
//   well q (field 1) of 0 becomes 10;
//   fluid kinds 3, 4, 5, 7: the relative permeabilities of the kind's phases at
//     the base saturations ("2.6" water, "2.7" gas), then the mobility request,
//     whose answer becomes base "3.3";
//   8, 9 (condensate gas): base "3.3" := base "6.5";
//   then well field 9 := base "3.3", base "3.2" := well field 8 and base "32.16"
//   := well field 21.
// False (after one report) when a request fails or the settings cannot be read;
// nothing is changed then.
// language: the report's language ("message4800"); empty gives the fixed text.
bool ComputeMultiphaseParams(TBaseDataManager& base, int fluidKind, TWellDataRecord& well,
                             TdmModel& dm, std::string_view language = {});
// The same where the program may have no property module: the kinds that need
// no request compute without one; the others fail (after one report).
bool ComputeMultiphaseParams(TBaseDataManager& base, int fluidKind, TWellDataRecord& well,
                             TdmModel* dm, std::string_view language);

// Rebuilds the pseudo-pressure table over the pressure grid (MPa): emptied when
// the document analyses on plain pressure (LiquidAMethod not 0), otherwise the
// builder of the fluid kind (BuildDocumentPseudoPressure). False (after one
// report) when the build fails; the table keeps what it held.
bool PreparePseudoPressureTable(TBaseDataManager& base, int fluidKind, const TaryDouble& grid,
                                TdmModel& dm);

// Why a pseudo-pressure table cannot be built or used: a message key of the
// language files (its text ends where the value follows) and the value named.
struct TPvtFault {
    std::string Key;
    std::string Value;
};

// The inputs of the table build that leave the correlations' domain, checked
// before any request: the initial pressure outside the pressure grid, a
// reservoir temperature below 0 °C, and for the kinds with gas standard
// conditions outside 0 to 40 °C or 0.09 to 0.11 MPa and an entered gas
// relative density below that of methane (0.55), the lightest natural gas, or
// above 1.8. (A temperature below the gas's pseudo-critical one is refused by
// the build, which asks the correlation for it.)
std::optional<TPvtFault> CheckPseudoPressureInputs(const TPvtDocumentData& doc, int fluidKind,
                                                   const TaryDouble& grid);

// A table fit for the analyses (the form with the origin at index 0): at least
// three points, strictly increasing pressures, finite and strictly increasing
// pseudo-pressures.
std::optional<TPvtFault> CheckPseudoPressureTable(const TMPDataRecord& table);

// The build itself, without touching the document and without reporting, so
// that it runs on a worker thread: the table, or the fault (inputs, the
// property module's failure with its detail, or an unfit result). stopped is
// asked between the table's points; true ends the build with "message4950".
struct TPseudoPressureBuild {
    TMPDataRecord Table;
    std::optional<TPvtFault> Fault;
};
TPseudoPressureBuild BuildPseudoPressureTable(const TPvtDocumentData& doc, int fluidKind,
                                              const TaryDouble& grid, TdmModel& dm,
                                              std::function<bool()> stopped = {});

// Every text of the multiphase settings empty, both lists without elements.
void ClearMultiphaseSettings(MultiphaseFlowDataRecord& settings);

} // namespace tavix
