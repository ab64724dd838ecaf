#pragma once
// Pieces of the analysis state stored into the open document and read back (the
// current-state row, the model's flow segments, the model's parameters as
// results, single result parameters), and the document-side rules of the plots
// that need no chart object: chart-type ids, plot abbreviations, the line-style
// code, the semi-log conversion, the pseudo-pressure display conversion, the
// positive extents of a plot's data and the equal-decade axis ranges.

#include "tavix/core/ArrayTypes.h"
#include "tavix/core/StraightLineWellData.h"
#include "tavix/document/TavixFile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

class TParam;
class TParamItems;
class TModel;
class TFlowSegmentItems;
class TBaseDataManager;

// Whether the pressure falls over flow period k: the pressures of the history
// whose time lies in [Time[k], Time[k + 1]] of the extended flow periods, in
// time order; up to ten of them fall when the first is above the last, more
// vote in ten steps of a tenth of them each (falling when at least five steps
// fall). False for a period the table does not have.
bool IsPressureFalling(const TFlowHistoryRecord& periods, int k, const TTestDataRecord& pressures);

// Chart-type id of a plot class name ("TBDSTChart" 8 ...), compared without
// regard to case; 0 for any other name.
int GetChartTypeId(std::string_view chartClassName);
// The plot class of an abbreviation ("XXT", "BDST", "SDST" ...), compared after
// upper-casing; the empty text for any other abbreviation.
std::string GetChartClassByPlotName(std::string_view plotName);

// The line-style code stored with a chart line: a point series joins its sizes
// ("4", "0", "4" gives 404), a line series gives its pen width, anything else 1.
enum class TSeriesStyleKind { Points, Line, Other };
int SeriesDotCode(TSeriesStyleKind kind, int horizontalSize, int verticalSize, int penWidth);

// The current-state row, with every field of state.
void SaveCurrentState(TAbstractTavixFile& file, const TCurrentState& state);
// The stored segment rows into the segments (a segment without a row keeps its values).
void LoadFlowSegments(TFlowSegmentItems& segments, TAbstractTavixFile& file);
// Rewrites FlowSegmentInformationTable from the segments.
void SaveFlowSegments(const TFlowSegmentItems& segments, TAbstractTavixFile& file);

// Chart, coordinate and method ids under which a model's parameters are stored
// as results.
inline constexpr int ModelResultChartTypeId = 91;
inline constexpr int ModelResultCoorTypeId = 0;
inline constexpr int ModelResultAnalMethTypeId = 3;
// The methods the special tests store their pictures and results under: the
// interference type-curve match, the micro-injection closure (G-function window)
// and the after-closure analysis.
inline constexpr int InterferenceAnalMethTypeId = 15;
inline constexpr int ClosureAnalMethTypeId = 16;
inline constexpr int AfterClosureAnalMethTypeId = 17;
// Each straight line's own results, beside the plot's rows of method 1 (which a
// plot of several lines fills with its last line's): stored under the line's
// plot (ChartTypeId) with the line's flow segment as CoorTypeId, its number
// counted from 1 in the model's segments.
inline constexpr int LineOwnAnalMethTypeId = 18;

// The stored chart pictures that can be shown (StoredPictureFormat); each
// picture whose bytes are neither PNG nor EMF is left out with a message
// naming its chart ("message3921").
TChartPictureList ReadShowableChartPictures(TAbstractTavixFile& file);

// One parameter as a result row (value with 10 decimals).
void SaveResultParam(TAbstractTavixFile& file, const TParam& param, int chartTypeId, int coorTypeId,
                     int analMethTypeId);
// Replaces the stored results of one method (chart and coordinate 0) by the given
// codes and their values in internal units, named in the language and labelled
// with the internal unit; a value that is not finite is left out, so that an
// earlier value does not stay behind as if it still held.
void SaveMethodResults(TAbstractTavixFile& file, int analMethTypeId,
                       const std::vector<std::pair<std::string, double>>& values,
                       std::string_view language);
// Reads one result row into param; false (param untouched) when there is none.
bool LoadResultParam(TAbstractTavixFile& file, const std::string& code, int chartTypeId,
                     int coorTypeId, int analMethTypeId, TParam& param,
                     std::string_view unitSystem);
// Replaces the model's stored results (method ModelResultAnalMethTypeId) by its
// parameters (nothing without a model); the residual of the last automatic match
// stays, since it belongs to those values, and so do the other analyses' results.
void SaveModelParamResults(TAbstractTavixFile& file, const TModel* model);
// The results derived from a match, stored beside the model's parameters (method
// ModelResultAnalMethTypeId): the flow capacity k h and the radius of
// investigation reached over the analysed flow period.
inline constexpr const char* FlowCapacityCode = "17.4";
inline constexpr const char* RadiusOfInvestigationCode = "17.17";
// And for a model matched at an observation point (its fit list holds the
// point's distance in well radii, "9.3" as rD): the storativity phi Ct h the
// match gives at the observation well's distance r (base "1.22", m). The model
// scales time by phi Ct of the well data and (rD rw)^2, so the match's
// storativity is phi Ct h (rD rw / r)^2.
inline constexpr const char* StorativityCode = "2.13";
// Stores them for the model's matched permeability ("17.3", um2) with the well's
// thickness, porosity, viscosity and compressibility, over a period of
// periodHours; names in the given language. A value that cannot be had (no
// permeability, a well datum of 0, no period, no distance r) is stored as no
// value. Nothing without a permeability parameter; no storativity for a model
// without rD.
void SaveMatchDerivedResults(TAbstractTavixFile& file, const TModel& model,
                             const TWellDataRecord& well, double periodHours,
                             std::string_view language, double observationDistance = 0);
// Reads the model's matched values back from ParamInformationTable: a row gives
// its value (also the match value) to every parameter of its code (case
// ignored) and symbol; rows of the manual type-curve match (method 3) win, and
// only when none of them matches a parameter do the rows of every method count
// (a later row over an earlier one). A value that is not finite is no value.
// Layered models number their repeated symbols first (NumberRepeatedSymbols).
void LoadModelParamResults(TAbstractTavixFile& file, TModel& model, std::string_view unitSystem);

// Whether a model numbers the symbols of its repeated parameters: the layered
// models, whose code has "J", "G" or "P" as its 7th character.
bool NumbersRepeatedSymbols(std::string_view modelCode);
// Each parameter that repeats the code of earlier ones whose symbols begin with
// its own is numbered by how many there are: three of code "17.3" and symbol k
// become k, k1 and k2. The number follows the symbol's stem: its first 3 bytes
// for a symbol "λt...", 4 for "ω12...", 2 for "re...", else 1.
void NumberRepeatedSymbols(TParamItems& params);

// The residual of the last automatic match: result "38.7" under the model's
// chart, coordinate and method ids, written after a fit and shown again by the
// matching dialog when the document is opened again.
inline constexpr const char* MatchResidualCode = "38.7";
// How far the log-log derivative departs from radial flow over a semi-log line
// whose results are stored under a plot (a fraction, method 1, the plot's chart
// id): written beside the line's results when the straight-line analysis warned
// that the segment is not in radial flow, so that the report carries the warning
// with them.
inline constexpr const char* RadialDepartureCode = "17.26";
void SaveMatchResidual(TAbstractTavixFile& file, double residual);
// Nothing when no match left one.
std::optional<double> LoadMatchResidual(TAbstractTavixFile& file);

// A semi-log value converted with the analysis parameters: h*mu / |0.002121 x B /
// dq| for period types 1 to 4 (h, mu, B and the rate change dq from the analysis
// record). Any other period type, or a zero divisor, gives NaN (no value).
double ConvertByTestKind(int periodType, double x, const TWellDataRecord& analysisParams);

// The pressure whose pseudo-pressure is x, when the code is listed in
// [PPN_ChangeParam] Params of paramSymbol.ini and the document analyses on
// pseudo-pressure; otherwise x unchanged.
double FromPseudoPressureValue(const TBaseDataManager* base, std::string_view code, double x);

// Whether a result of that code is a pressure the document reads on normalised
// pseudo-pressure: the code is listed in [PPN_ChangeParam] Params and the
// document analyses on pseudo-pressure with a table.
bool IsPseudoPressureResult(const TBaseDataManager* base, std::string_view code);

// The code that keeps a straight line's pressure result as its normalised
// pseudo-pressure, beside the pressure stored under its own code ("17.7" p*:
// "17.27"); empty for a code that has none.
std::string_view PseudoPressureCodeOf(std::string_view code);

// A record of the document's analysis pressures on the pressure scale the user
// reads: a document analysed on pseudo-pressure holds its pressure history as
// pseudo-pressures, given back as the pressures they stand for (MPa) through
// its table; any other record unchanged.
TTestDataRecord OnPressureScale(const TBaseDataManager* base, const TTestDataRecord& record);

// Smallest and largest positive value over the series (y values: smallest only
// above 1e-100); both -999 when there is none.
void GetPositiveExtents(const std::vector<TaryDouble>& series, bool yValues, double& smallest,
                        double& largest);

struct TAxisRange {
    double Minimum = 0;
    double Maximum = 0;
};
// Ranges that give both logarithmic axes of a plot the same length per decade,
// from the positive data extents and the axes' pixel lengths. False (ranges
// untouched) when an axis has no length or the data have no positive extents.
bool ComputeEqualDecadeAxes(double xMin, double xMax, double yMin, double yMax, double bottomPixels,
                            double leftPixels, TAxisRange& bottom, TAxisRange& left);

} // namespace tavix
