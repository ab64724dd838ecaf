#include "tavix/gaugedata/RateHistoryEditor.h"

#include "ReceptionInternal.h"

#include "tavix/core/IniFile.h"
#include "tavix/core/MessageArgs.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/core/PhysicalRanges.h"
#include "tavix/core/PseudoPressureTable.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/core/TextFile.h"
#include "tavix/core/UnitLabel.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/MultiphaseValues.h"
#include "tavix/gaugedata/DataColumns.h"
#include "tavix/gaugedata/ReceptionPrompt.h"
#include "tavix/model/Units.h"
#include "tavix/model/WellData.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <optional>

namespace fs = std::filesystem;

namespace tavix {

namespace {

constexpr std::array<int, 7> kNumberColumns = {rcTime,     rcRate,    rcPressure,  rcGor,
                                               rcWaterCut, rcGasRate, rcVolumeRate};

// The base parameters the selected period's fluid data go to.
constexpr const char* kGasRateCode = "6.10";
constexpr const char* kVolumeRateCode = "6.11";
constexpr const char* kGorCode = "4.5";
constexpr const char* kWaterCutCode = "4.7";
constexpr const char* kDensityCode = "3.1";

bool HasWaterCut(int fluidKind) {
    return fluidKind == 4 || fluidKind == 5;
}

bool HasGasOilRatio(int fluidKind) {
    return fluidKind == 3 || fluidKind == 5 || fluidKind == 8 || fluidKind == 9;
}

std::string NumberText(double x) {
    return FormatGeneral(x);
}

std::optional<double> ReadNumber(std::string_view text) {
    double x = 0;
    if (TrimBlanks(text).empty()) {
        return 0.0;
    }
    if (!ParseCellNumber(text, x) || !std::isfinite(x)) {
        return std::nullopt;
    }
    return x;
}

std::optional<int> ReadInteger(std::string_view text) {
    const auto x = ReadNumber(text);
    if (!x || *x != std::floor(*x) || std::fabs(*x) > 1e9) {
        return std::nullopt;
    }
    return static_cast<int>(*x);
}

// The fields of an imported line: split at the separator the line uses (a blank
// when it holds one, else a tab, else a comma) and at every run of blanks or
// control characters; a field in double quotes is taken whole. Blanks and tabs
// split anyway, so only a comma separates fields by itself.
std::vector<std::string> SplitImportLine(std::string_view line) {
    const bool comma = line.find_first_of(" \t") == std::string_view::npos &&
                       line.find(',') != std::string_view::npos;
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    const auto skipBlanks = [&](size_t& i) {
        while (i < line.size() && blank(line[i])) {
            ++i;
        }
    };
    std::vector<std::string> fields;
    size_t i = 0;
    skipBlanks(i);
    while (i < line.size()) {
        std::string field;
        if (line[i] == '"') {
            const size_t end = line.find('"', i + 1);
            const size_t stop = end == std::string_view::npos ? line.size() : end;
            field = std::string(line.substr(i + 1, stop - i - 1));
            i = stop == line.size() ? stop : stop + 1;
        } else {
            while (i < line.size() && !blank(line[i]) && !(comma && line[i] == ',')) {
                field += line[i++];
            }
        }
        fields.push_back(std::move(field));
        skipBlanks(i);
        // A comma ends the field; two in a row leave an empty field between them,
        // one at the end an empty last field.
        if (comma && i < line.size() && line[i] == ',') {
            ++i;
            skipBlanks(i);
            if (i >= line.size()) {
                fields.emplace_back();
            }
        }
    }
    return fields;
}

} // namespace

TRateHistoryEditor::TRateHistoryEditor(TDocumentSession* session, IReceptionPrompt& prompt,
                                       std::string language)
    : Session_(session), Prompt_(prompt), Language_(std::move(language)) {}

std::string TRateHistoryEditor::Msg(std::string_view key) const {
    return GetMessageText(key, Language_);
}

int TRateHistoryEditor::FluidKind() const {
    const TDataManager* doc = Session_ ? Session_->DataManager() : nullptr;
    return doc ? doc->FluidKind() : 0;
}

TRateGridRow TRateHistoryEditor::EmptyRow() const {
    TRateGridRow row;
    for (int c : kNumberColumns) {
        row.Cells[static_cast<size_t>(c)] = "0";
    }
    row.Cells[rcFlowType] = "0";
    return row;
}

void TRateHistoryEditor::Load() {
    Rows_.clear();
    RateUnit_ = TRateUnit::CubicMetres;
    PressureUnit_ = TPressureUnit::MPa;
    Modified_ = false;
    const TDataManager* doc = Session_ ? Session_->DataManager() : nullptr;
    if (!doc) {
        return;
    }
    if (const TParam* density = doc->BaseData.BaseParams.FindByCode(kDensityCode)) {
        Density_ = density->Value;
    }
    const TFlowHistoryRecord& h = doc->AnalysisData.ExRateHistory;
    const int selected = Session_->CurrentState.CurrentPeriodId;
    const auto at = [](const auto& values, size_t i, auto fallback) {
        return i < values.size() ? values[i] : fallback;
    };
    const auto rounded = [&](const TaryDouble& values, size_t i) {
        return NumberText(RoundToDecimals(6, at(values, i, 0.0)));
    };
    for (int i = 1; i <= h.Count; ++i) {
        const auto k = static_cast<size_t>(i);
        TRateGridRow row;
        row.Cells[rcTime] = NumberText(at(h.Time, k, 0.0));
        row.Cells[rcRate] = rounded(h.Q, k);
        row.Cells[rcPressure] = rounded(h.P, k);
        row.Cells[rcGor] =
            NumberText(RoundToDecimals(6, Show(GorUnit(), at(h.GOR, k, 0.0)).Value()));
        row.Cells[rcWaterCut] = rounded(h.Fw, k);
        row.Cells[rcFlowType] = std::to_string(at(h.FlowType, k, 0));
        row.Cells[rcGasRate] = rounded(h.Qgn, k);
        row.Cells[rcVolumeRate] = rounded(h.Vap, k);
        row.Used = k < h.Used.size() && h.Used[k];
        row.Marked = i - 1 == selected;
        Rows_.push_back(std::move(row));
    }
    // The table opens in the units of the unit system (STB/d or Mscf/d and psi
    // in field units): the cells hold what is shown, Store converts them back.
    if (!UnitSystem.empty()) {
        const bool gas = doc->FluidKind() == 2;
        ChangeRateUnit(RateUnitOfSystem(UnitSystem, gas), Density_);
        ChangePressureUnit(PressureUnitOfSystem(UnitSystem));
    }
}

std::string TRateHistoryEditor::DisplayText(int row, int column) const {
    const std::string& text = Row(row).Cells.at(static_cast<size_t>(column));
    if (column == rcFlowType) {
        return text;
    }
    const auto x = ReadNumber(text);
    if (!x) {
        return text;
    }
    // Five decimals of m3/d and MPa; a column converted into a larger unit
    // shows the decimals its factor takes away (three of psi, not the five
    // that would show a conversion's digits).
    double factor = 1;
    if (column == rcPressure) {
        factor = ConvertPressure(1, TPressureUnit::MPa, PressureUnit_);
    } else if (column == rcRate) {
        factor = ConvertRate(1, TRateUnit::CubicMetres, RateUnit_, Density_);
    } else if (column == rcGor) {
        factor = GorUnit().UnitFactor;
    }
    const int fewer =
        factor > 1 && std::isfinite(factor) ? static_cast<int>(std::lround(std::log10(factor))) : 0;
    return FormatFloatPattern("0." + std::string(static_cast<size_t>(std::max(0, 5 - fewer)), '0'),
                              *x);
}

TParamUnitRecord TRateHistoryEditor::GorUnit() const {
    return UnitOf(kGorCode, UnitSystem.empty() ? std::string_view("StandUnit") : UnitSystem);
}

std::string TRateHistoryEditor::Caption(int column) const {
    const auto withUnit = [](const std::string& name, std::string_view unit) {
        return name + "(" + std::string(unit) + ")";
    };
    switch (column) {
    case rcTime:
        return Msg("message378");
    case rcRate:
        return withUnit(Msg(FluidKind() == 5 ? "message453" : "message188"),
                        RateUnitText(RateUnit_));
    case rcPressure:
        return withUnit(Msg("message379"), PressureUnitText(PressureUnit_));
    case rcGor:
        // In the unit system's unit; the internal one keeps its own caption.
        return GorUnit().UnitFactor == 1
                   ? Msg("message380")
                   : withUnit(Msg("message300"), ShownUnitLabel(GorUnit().UnitLabel));
    case rcWaterCut:
        return Msg("message381");
    case rcFlowType:
        return Msg("message3810");
    case rcUsed:
        return Msg("message3811");
    case rcGasRate:
        return Msg("message3812");
    case rcVolumeRate:
        return Msg("message3813");
    default:
        return {};
    }
}

std::optional<std::string> TRateHistoryEditor::CellRefusal(int column,
                                                           const std::string& text) const {
    TQuantity quantity = TQuantity::None;
    std::string field;
    std::string unit;
    // The range in the internal unit, converted to the unit shown.
    std::function<double(double)> shown = [](double x) { return x; };
    switch (column) {
    case rcTime:
        quantity = TQuantity::Time;
        field = Msg("message378");
        unit = "h";
        break;
    case rcRate:
        quantity = TQuantity::Rate;
        field = Msg(FluidKind() == 5 ? "message453" : "message188");
        unit = RateUnitText(RateUnit_);
        shown = [this](double x) {
            return ConvertRate(x, TRateUnit::CubicMetres, RateUnit_, Density_);
        };
        break;
    case rcPressure:
        quantity = TQuantity::Pressure;
        field = Msg("message379");
        unit = PressureUnitText(PressureUnit_);
        shown = [this](double x) { return ConvertPressure(x, TPressureUnit::MPa, PressureUnit_); };
        break;
    default:
        return std::nullopt;
    }
    const auto range = PhysicalRangeOf(quantity);
    if (!range) {
        return std::nullopt;
    }
    // Times count from the test's start: a flow before it (a shut-in after T
    // hours of flow) is negative.
    const double a = column == rcTime ? -range->Max : shown(range->Min);
    const double b = shown(range->Max);
    const double least = std::min(a, b);
    const double most = std::max(a, b);
    const auto x = ReadNumber(text);
    // A range the unit cannot give (t/d without a density) checks nothing more
    // than that the text is a number.
    const bool known = std::isfinite(least) && std::isfinite(most);
    if (x && (!known || (*x >= least && *x <= most))) {
        return std::nullopt;
    }
    return FillMessage(Msg("message6931"), {{"%1", field},
                                            {"%2", std::string(TrimBlanks(text))},
                                            {"%3", NumberText(least)},
                                            {"%4", NumberText(most)},
                                            {"%5", unit}});
}

bool TRateHistoryEditor::SetCell(int row, int column, const std::string& text) {
    TRateGridRow& r = Rows_.at(static_cast<size_t>(row));
    std::string value = TrimBlanks(text).empty() ? std::string("0") : text;
    // A number outside its range is never written; a text that is no number is
    // kept and refused at storing, with its row and column.
    if (ReadNumber(value) && CellRefusal(column, value)) {
        return false;
    }
    if (column == rcWaterCut) {
        if (const auto fw = ReadNumber(value); fw && (*fw < 0 || *fw > 1)) {
            Prompt_.Inform(Msg("message184"));
            value = "0";
        }
    }
    if (column == rcTime && Session_ && Session_->DataManager()) {
        const TTestDataRecord& samples = Session_->DataManager()->AnalysisData.CurrentData;
        const auto t = ReadNumber(value);
        if (t && samples.Count > 0 && samples.Time.size() > 1 &&
            samples.Value.size() == samples.Time.size() && *t >= samples.Time[1] &&
            *t <=
                samples
                    .Time[std::min(static_cast<size_t>(samples.Count), samples.Time.size() - 1)]) {
            // A time inside the record is a sample's: the nearest one is taken,
            // with its pressure, and a time that moves says so.
            const auto k = static_cast<size_t>(FindNearestIndex(samples.Time, *t));
            value = NumberText(samples.Time[k]);
            r.Cells[rcPressure] =
                NumberText(ConvertPressure(samples.Value[k], TPressureUnit::MPa, PressureUnit_));
            if (samples.Time[k] != *t) {
                Prompt_.Inform(FillMessage(Msg("message7284"),
                                           {{"%1", std::to_string(row + 1)},
                                            {"%2", std::string(TrimBlanks(text))},
                                            {"%3", value},
                                            {"%4", r.Cells[rcPressure]},
                                            {"%5", std::string(PressureUnitText(PressureUnit_))}}));
            }
        }
    }
    r.Cells.at(static_cast<size_t>(column)) = value;
    Modified_ = true;
    return true;
}

void TRateHistoryEditor::SetUsed(int row, bool used) {
    Rows_.at(static_cast<size_t>(row)).Used = used;
    Modified_ = true;
}

void TRateHistoryEditor::AddRow() {
    Rows_.push_back(EmptyRow());
    Modified_ = true;
}

void TRateHistoryEditor::InsertRow(int row) {
    if (row < 0 || row > RowCount()) {
        return;
    }
    Rows_.insert(Rows_.begin() + row, EmptyRow());
    Modified_ = true;
}

bool TRateHistoryEditor::DeleteRow(int row) {
    if (row < 0 || row >= RowCount() || !Prompt_.AskOkCancel(Msg("message182"), Msg("message16"))) {
        return false;
    }
    Rows_.erase(Rows_.begin() + row);
    Modified_ = true;
    return true;
}

bool TRateHistoryEditor::Export(const fs::path& fileName) const {
    std::string text;
    for (int c = 0; c < kShownRateColumns; ++c) {
        text += "   " + Caption(c);
    }
    text += "\n\n";
    for (int r = 0; r < RowCount(); ++r) {
        for (int c = 0; c < kShownRateColumns; ++c) {
            const std::string& cell = Row(r).Cells[static_cast<size_t>(c)];
            const auto x = ReadNumber(cell);
            text += "    " + (x ? FormatNumber(6, *x) : cell);
        }
        text += "\n";
    }
    try {
        WriteFileAtomic(fileName, text);
    } catch (const std::exception& e) {
        Prompt_.Inform(Msg("message3116") + e.what());
        return false;
    }
    return true;
}

bool TRateHistoryEditor::Import(const fs::path& fileName) {
    std::string text;
    try {
        text = ReadTextFileAutoEncoding(fileName);
    } catch (const std::exception& e) {
        Prompt_.Inform(Msg("message3803") + e.what());
        return false;
    }
    std::vector<TRateGridRow> rows;
    std::vector<int> skipped;
    int lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string_view line(text.data() + start, end - start);
        start = end + 1;
        ++lineNumber;
        if (TrimBlanks(line).empty() || line.find_first_not_of(" \t\r\f\v") == std::string::npos) {
            continue;
        }
        const std::vector<std::string> fields = SplitImportLine(line);
        std::vector<double> numbers;
        for (const std::string& field : fields) {
            double x = 0;
            if (!ParseCellNumber(field, x) || !std::isfinite(x)) {
                break;
            }
            numbers.push_back(x);
        }
        if (numbers.size() != fields.size() || (numbers.size() != 2 && numbers.size() != 3)) {
            skipped.push_back(lineNumber);
            continue;
        }
        TRateGridRow row = EmptyRow();
        row.Cells[rcTime] = NumberText(numbers[0]);
        row.Cells[rcRate] = NumberText(numbers[1]);
        if (numbers.size() == 3) {
            row.Cells[rcPressure] = NumberText(numbers[2]);
        }
        rows.push_back(std::move(row));
    }
    Rows_ = std::move(rows);
    Modified_ = true;
    if (!skipped.empty()) {
        Prompt_.Inform(Msg("message3802") + reception::RowList(skipped));
    }
    return true;
}

bool TRateHistoryEditor::ChangeRateUnit(TRateUnit unit, double density) {
    if (NeedsDensity(RateUnit_, unit) && !IsValidDensity(density)) {
        Prompt_.Inform(Msg("message3804"));
        return false;
    }
    if (NeedsDensity(RateUnit_, unit)) {
        Density_ = density;
    }
    for (TRateGridRow& row : Rows_) {
        if (const auto q = ReadNumber(row.Cells[rcRate])) {
            row.Cells[rcRate] = NumberText(ConvertRate(*q, RateUnit_, unit, density));
        }
    }
    RateUnit_ = unit;
    return true;
}

void TRateHistoryEditor::ChangePressureUnit(TPressureUnit unit) {
    for (TRateGridRow& row : Rows_) {
        if (const auto p = ReadNumber(row.Cells[rcPressure])) {
            row.Cells[rcPressure] = NumberText(ConvertPressure(*p, PressureUnit_, unit));
        }
    }
    PressureUnit_ = unit;
}

void TRateHistoryEditor::SayBadCell(int row, int column, std::string_view text) const {
    Prompt_.Inform(Msg("message3101") + std::to_string(row + 1) + Msg("message3102") +
                   std::to_string(column + 1) + Msg("message3103") + Caption(column) +
                   Msg("message3104") + std::string(text) + Msg("message3105") +
                   Msg("message3106"));
}

// Long: every cell is read and checked before anything is stored, and each
// check refuses the whole table; the steps share the values read and the rows
// the messages name, so they stay in one function in that order.
bool TRateHistoryEditor::Store() {
    TDataManager* doc = Session_ ? Session_->DataManager() : nullptr;
    if (!doc) {
        return true;
    }
    // Every cell is read before anything else: a table with a cell that is not a
    // number is refused as a whole.
    struct TValues {
        std::array<double, kRateColumnCount> X{};
        int FlowType = 0;
    };
    std::vector<TValues> values(Rows_.size());
    for (size_t r = 0; r < Rows_.size(); ++r) {
        const TRateGridRow& row = Rows_[r];
        for (int c : kNumberColumns) {
            const auto x = ReadNumber(row.Cells[static_cast<size_t>(c)]);
            if (!x) {
                SayBadCell(static_cast<int>(r), c, row.Cells[static_cast<size_t>(c)]);
                return false;
            }
            // An imported or older value outside its range is refused as a
            // typed one is.
            if (const auto refusal = CellRefusal(c, row.Cells[static_cast<size_t>(c)])) {
                Prompt_.Inform(Msg("message3101") + std::to_string(r + 1) + Msg("message6932") +
                               *refusal);
                return false;
            }
            values[r].X[static_cast<size_t>(c)] = *x;
        }
        const auto type = ReadInteger(row.Cells[rcFlowType]);
        if (!type) {
            SayBadCell(static_cast<int>(r), rcFlowType, row.Cells[rcFlowType]);
            return false;
        }
        values[r].FlowType = *type;
    }
    const int fluid = FluidKind();
    if (HasWaterCut(fluid)) {
        for (const TValues& v : values) {
            if (v.X[rcWaterCut] < 0 || v.X[rcWaterCut] > 1) {
                Prompt_.Inform(Msg("message184"));
                return false;
            }
        }
    }
    if (HasGasOilRatio(fluid)) {
        for (size_t r = 1; r < values.size(); ++r) {
            if (!(values[r].X[rcGor] >= 0)) {
                Prompt_.Inform(Msg("message185"));
                return false;
            }
        }
    }
    const auto rate = [&](size_t r) { return RoundToDecimals(6, values[r].X[rcRate]); };
    bool dropRepeats = false;
    for (size_t r = 1; r < values.size(); ++r) {
        if (rate(r) == rate(r - 1)) {
            dropRepeats = Prompt_.AskYesNo(Msg("message3805"), Msg("message3806"));
            break;
        }
    }

    // The rate history in h, m3/d and MPa; the row of each entry for the messages.
    const bool tonnes = RateUnit_ == TRateUnit::Tonnes;
    const double rateFactor = tonnes                                      ? Density_
                              : RateUnit_ == TRateUnit::Barrels           ? BarrelsPerCubicMetre()
                              : RateUnit_ == TRateUnit::ThousandCubicFeet ? MscfPerCubicMetre()
                                                                          : 1.0;
    if (tonnes && !IsValidDensity(rateFactor)) {
        Prompt_.Inform(Msg("message3804"));
        return false;
    }
    const bool pressureFactor = PressureUnit_ != TPressureUnit::MPa;
    TFlowHistoryRecord h;
    h.Time = h.Q = h.P = h.GOR = h.Fw = h.Qgn = h.Vap = {0.0};
    h.FlowType = {0};
    h.Used = {false};
    std::vector<size_t> rowOf = {0};
    double last = -1;
    for (size_t r = 0; r < values.size(); ++r) {
        const TValues& v = values[r];
        const double q = rate(r);
        if (dropRepeats && r > 0 && q == last) {
            continue;
        }
        last = q;
        h.Time.push_back(v.X[rcTime]);
        h.Q.push_back(q / rateFactor);
        h.P.push_back(pressureFactor
                          ? RoundToDecimals(6, ConvertPressure(v.X[rcPressure], PressureUnit_,
                                                               TPressureUnit::MPa))
                          : v.X[rcPressure]);
        h.GOR.push_back(RoundToDecimals(6, Internal(GorUnit(), TShownValue(v.X[rcGor]))));
        h.Fw.push_back(RoundToDecimals(6, v.X[rcWaterCut]));
        h.Qgn.push_back(RoundToDecimals(6, v.X[rcGasRate]));
        h.Vap.push_back(RoundToDecimals(6, v.X[rcVolumeRate]));
        h.FlowType.push_back(v.FlowType);
        h.Used.push_back(Rows_[r].Used);
        rowOf.push_back(r);
    }
    h.Count = static_cast<int>(h.Time.size()) - 1;
    for (int i = 1; i < h.Count; ++i) {
        const auto k = static_cast<size_t>(i);
        if (h.Time[k] >= h.Time[k + 1]) {
            Prompt_.Inform(Msg("message183") + " " + Msg("message3101") +
                               std::to_string(rowOf[k + 1] + 1) + Msg("message3801") +
                               Msg("message3106"),
                           Msg("message1"));
            return false;
        }
    }

    // The selected period's fluid data become the base data's: those of the row
    // that starts it, or of the row before when its rate is 0.
    TCurrentState& state = Session_->CurrentState;
    const int selected = state.CurrentPeriodId;
    bool baseChanged = false;
    if (selected > 0 && selected < h.Count) {
        const auto k = static_cast<size_t>(selected) + 1;
        const size_t from = h.Q[k] != 0 ? k : k - 1;
        const std::pair<const char*, double> taken[] = {{kGasRateCode, h.Qgn[from]},
                                                        {kVolumeRateCode, h.Vap[from]},
                                                        {kGorCode, h.GOR[from]},
                                                        {kWaterCutCode, h.Fw[from]}};
        for (const auto& [code, value] : taken) {
            if (TParam* p = doc->BaseData.BaseParams.FindByCode(code); p && p->Value != value) {
                p->Value = value;
                baseChanged = true;
            }
        }
    }
    if (tonnes) {
        if (TParam* p = doc->BaseData.BaseParams.FindByCode(kDensityCode);
            p && p->Value != Density_) {
            p->Value = Density_;
            baseChanged = true;
        }
    }

    TAnalysisDataManager& a = doc->AnalysisData;
    const bool changed = !(a.ExRateHistory == h);
    a.ExRateHistory = h;
    a.RateHistory.Count = h.Count;
    a.RateHistory.Time = h.Time;
    a.RateHistory.Value = h.Q;
    a.FlowPeriods = a.RateHistory;
    if (changed || baseChanged) {
        // The flow periods are new: the period chosen before is chosen again.
        if (changed) {
            state.CurrentPeriodId = -1;
            a.PeriodId = -1;
            a.ClearPeriodData();
        }
        Session_->SetModified(true);
    }
    if (Session_->AnalysisParams[wdRw] != 0) {
        LoadBaseParamsIntoWellData(doc, state.CurrentPeriodId, Session_->AnalysisParams);
        // The mobility of a two- or three-phase fluid follows the rates' record.
        ComputeMultiphaseParams(doc->BaseData, doc->FluidKind(), Session_->AnalysisParams,
                                TdmModel::Instance(), state.CurrentLanguageName);
    }
    Modified_ = false;
    return true;
}

} // namespace tavix
