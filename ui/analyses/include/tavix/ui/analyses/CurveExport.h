#pragma once
// The text exports of the analysis and matching tool bars: the current period's
// measured points, the model's simulated pressure history (of the whole model
// or of one layer of a layered model) and the corrected semi-log curve of the
// multi-well windows. Every file has the columns "Time" and "Pressure", a title
// line and one line per point, cells padded to 15 characters, numbers
// "0.000000" (the column store's text file).

#include "tavix/core/ArrayTypes.h"
#include "tavix/core/PseudoPressureTable.h"
#include "tavix/core/StraightLineWellData.h"

#include <filesystem>
#include <string_view>

namespace tavix {

class TDocumentSession;
class TModel;
struct TData;
struct TLayerInfo_OilRecord;

// The six layered-model codes, whose curves are exported one layer at a time
// (LayerIndex of the model, from 1; 0 the whole well).
bool ExportsByLayer(std::string_view code);

// Rows first..last of t and p (both used from index 1); first > last writes the
// title line alone. EFileError when the file cannot be written.
void WriteTimePressureFile(const std::filesystem::path& file, const TaryDouble& t,
                           const TaryDouble& p, int first, int last);

// The period record's points 1..Count: time and pressure.
void ExportAnalysisData(const std::filesystem::path& file, const TData& record);

// The analysis record of one layer: a copy of the well's record in which the
// layer row's numbers replace total compressibility (its 8th column), rate (13th,
// when not 0), porosity (7th), thickness (4th) and viscosity (10th). A column
// that is not a number keeps the well's value.
TWellDataRecord LayerWellData(const TWellDataRecord& well, const TLayerInfo_OilRecord& row);

// The model's pressure history over the rate history, for the whole model
// (layer 0) or for layer `layer` (from 1), on the clock the model was matched
// on (a gas well's shut-ins on pseudo-time; none: the test time); the model's
// layer is 0 again after.
TTestDataRecord SimulateModelCurve(TModel& model, const TWellDataRecord& well,
                                   const TTestDataRecord& rates, int layer = 0,
                                   const TGasShutInClock& clock = {});

// What the model-curve export does for the session: no document or no model
// ("message31"); the whole model's curve; a layer to choose (a layered model
// with a layer table); a layered model without a layer table ("message30").
enum class TModelCurveExport { NoModel, WholeModel, ChooseLayer, NoLayers };
TModelCurveExport ModelCurveExportKind(const TDocumentSession& session);

// The current model's history over the document's rate history with the
// analysis well record: the whole model (layer 0) or layer k with row k - 1 of
// the layer table. std::invalid_argument when the session has no model or the
// layer no row.
TTestDataRecord SimulateDocumentCurve(TDocumentSession& session, int layer);

// The corrected semi-log series (x, y of its points 0..n-1): points 1..n-1, the
// first point not written.
void ExportCorrectedCurve(const std::filesystem::path& file, const TaryDouble& x,
                          const TaryDouble& y, int n);

} // namespace tavix
