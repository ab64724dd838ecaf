#include "tavix/ui/analyses/CurveExport.h"

#include "tavix/core/Errors.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/document/AnalysisDataManager.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/TavixFile.h"
#include "tavix/gaugedata/DataColumns.h"
#include "tavix/model/Model.h"
#include "tavix/model/Superposition.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

namespace tavix {

namespace {

// The number a table cell holds, blanks around it allowed.
std::optional<double> Number(std::string_view text) {
    const size_t from = text.find_first_not_of(" \t");
    const size_t to = text.find_last_not_of(" \t");
    if (from == std::string_view::npos)
        return std::nullopt;
    double v = 0;
    const char* end = text.data() + to + 1;
    const auto [ptr, error] = std::from_chars(text.data() + from, end, v);
    if (error != std::errc() || ptr != end || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Resets the model's layer however the simulation ends.
struct TLayerGuard {
    TModel& Model;
    ~TLayerGuard() { Model.LayerIndex = 0; }
};

} // namespace

bool ExportsByLayer(std::string_view code) {
    static constexpr std::array<std::string_view, 6> Codes = {
        "AAAAAARAAA", "AAAABARAAA", "AAAACARAAA", "AAAAAAPAAA", "AAAABAPAAA", "AAAACAPAAA"};
    return std::find(Codes.begin(), Codes.end(), code) != Codes.end();
}

void WriteTimePressureFile(const std::filesystem::path& file, const TaryDouble& t,
                           const TaryDouble& p, int first, int last) {
    TDataColumns columns;
    TDataColumn& time = columns.AddColumn();
    TDataColumn& pressure = columns.AddColumn();
    time.ParamName = "Time";
    pressure.ParamName = "Pressure";
    last = std::min({last, static_cast<int>(t.size()) - 1, static_cast<int>(p.size()) - 1});
    for (int i = std::max(first, 0); i <= last; ++i) {
        time.AppendCell(FormatFloatPattern("0.000000", t[static_cast<size_t>(i)]));
        pressure.AppendCell(FormatFloatPattern("0.000000", p[static_cast<size_t>(i)]));
    }
    columns.SaveToTextFile(file, 0, 0, columns.GetRowCount() - 1);
}

void ExportAnalysisData(const std::filesystem::path& file, const TData& record) {
    WriteTimePressureFile(file, record.T, record.P, 1, record.Count);
}

TWellDataRecord LayerWellData(const TWellDataRecord& well, const TLayerInfo_OilRecord& row) {
    TWellDataRecord layer = well;
    const auto take = [&](size_t field, const std::string& text, bool skipZero) {
        const std::optional<double> v = Number(text);
        if (v && !(skipZero && *v == 0))
            layer[field] = *v;
    };
    take(wdCt, row.Zhysxs, false);
    take(wdQ, row.Czll, true);
    take(wdPhi, row.Kxd, false);
    take(wdH, row.Yxhd, false);
    take(wdMu, row.Ytnd, false);
    return layer;
}

TTestDataRecord SimulateModelCurve(TModel& model, const TWellDataRecord& well,
                                   const TTestDataRecord& rates, int layer,
                                   const TGasShutInClock& clock) {
    TLayerGuard guard{model};
    model.LayerIndex = layer;
    return SimulatePressureHistory(model, well, rates, clock);
}

TModelCurveExport ModelCurveExportKind(const TDocumentSession& session) {
    const TDataManager* d = session.DataManager();
    if (!d || !session.CurrentModel)
        return TModelCurveExport::NoModel;
    if (!ExportsByLayer(session.CurrentModel->ModelCode))
        return TModelCurveExport::WholeModel;
    return d->BaseData.LayerInfoOil.empty() ? TModelCurveExport::NoLayers
                                            : TModelCurveExport::ChooseLayer;
}

TTestDataRecord SimulateDocumentCurve(TDocumentSession& session, int layer) {
    TDataManager* d = session.DataManager();
    if (!d || !session.CurrentModel)
        throw std::invalid_argument("no document or no model");
    const TTestDataRecord& rates = d->AnalysisData.RateHistory;
    // On the clock the model was matched on, as the history plot draws it.
    TGasShutInClock clock;
    try {
        clock = d->GasClock();
    } catch (const ETavixError&) {
        // Gas data that give no pseudo-time: the match ran on the test time too.
    }
    if (layer == 0)
        return SimulateModelCurve(*session.CurrentModel, session.AnalysisParams, rates, 0, clock);
    const TaryLayerInfo_Oil& rows = d->BaseData.LayerInfoOil;
    if (layer < 0 || static_cast<size_t>(layer) > rows.size())
        throw std::invalid_argument("the model has no layer " + std::to_string(layer));
    return SimulateModelCurve(*session.CurrentModel,
                              LayerWellData(session.AnalysisParams, rows[layer - 1]), rates, layer,
                              clock);
}

void ExportCorrectedCurve(const std::filesystem::path& file, const TaryDouble& x,
                          const TaryDouble& y, int n) {
    // The series counts its points from 0; the arrays here hold them from 0 too.
    WriteTimePressureFile(file, x, y, 1, n - 1);
}

} // namespace tavix
