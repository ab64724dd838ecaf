/*
 * Describes the entry forms that edit tables of the base data and moves their rows between those
 * tables and text cells. EntryForms lists a form's columns and Dispatch the record fields behind
 * them, and both must keep the same order. Rows come from ReadEntryRows or NewEntryRow, may pass
 * through CalcGradients, and go back through StoreEntryRows, which checks the number columns
 * before it replaces the array. A row's Source number ties it to the record it was read from.
 */
#include "tavix/reportwindow/EntryForms.h"

#include "tavix/core/ArrayTypes.h"
#include "tavix/core/Errors.h"
#include "tavix/core/Folders.h"
#include "tavix/core/IniFile.h"
#include "tavix/core/Regression.h"
#include "tavix/report/SavedState.h"

#include <algorithm>
#include <type_traits>

namespace tavix {

namespace {

// The shown fields of each form's record, in column order.
template <class R>
using TFields = std::vector<std::string R::*>;

// Calls f(array, fields) with the form's array and its shown fields.
template <class Base, class F>
auto Dispatch(Base& base, TEntryTable table, F&& f) {
    // The branches call f with different array and record types, so f has to be generic and return
    // the same type for each of them. A const base hands f a const array.
    switch (table) {
    case TEntryTable::ProduceInfo1:
        return f(base.ProduceInfo1, TFields<TProduceInfo_1_Record>{
                                        &TProduceInfo_1_Record::No, &TProduceInfo_1_Record::Time,
                                        &TProduceInfo_1_Record::Jdyl, &TProduceInfo_1_Record::Cyl,
                                        &TProduceInfo_1_Record::LdqType});
    case TEntryTable::Course:
        return f(base.Course, TFields<TCourseRecord>{&TCourseRecord::Date, &TCourseRecord::Time,
                                                     &TCourseRecord::Infomation});
    case TEntryTable::YYMCsData:
        return f(base.YYMCsData, TFields<TYYMCsDataRecord>{
                                     &TYYMCsDataRecord::Date, &TYYMCsDataRecord::Time,
                                     &TYYMCsDataRecord::LjTime, &TYYMCsDataRecord::Kind,
                                     &TYYMCsDataRecord::YmDepth, &TYYMCsDataRecord::T_Pression});
    case TEntryTable::LYLWTD:
        return f(base.LYLWTD,
                 TFields<TLYLWTDRecord>{&TLYLWTDRecord::Depth, &TLYLWTDRecord::Pression,
                                        &TLYLWTDRecord::LyTd, &TLYLWTDRecord::Temperature,
                                        &TLYLWTDRecord::LwTd});
    case TEntryTable::GJQLYLW:
        return f(base.GJQLYLW,
                 TFields<TGJQLYLWRecord>{&TGJQLYLWRecord::Date, &TGJQLYLWRecord::Name,
                                         &TGJQLYLWRecord::Depth, &TGJQLYLWRecord::LPression,
                                         &TGJQLYLWRecord::LTemperature});
    case TEntryTable::JYJWTD:
        return f(base.JYJWTD,
                 TFields<TJYJWTDRecord>{&TJYJWTDRecord::Depth, &TJYJWTDRecord::Pression,
                                        &TJYJWTDRecord::LyTd, &TJYJWTDRecord::Temperature,
                                        &TJYJWTDRecord::LwTd});
    case TEntryTable::GJJYJW:
        // Leaves the switch for the return below it, so the function ends in a return on every
        // path. A value outside the enumeration would end up at that table too.
        break;
    }
    return f(base.GJJYJW, TFields<TGJJYJWRecord>{&TGJJYJWRecord::Date, &TGJJYJWRecord::Name,
                                                 &TGJJYJWRecord::Depth, &TGJJYJWRecord::LPression,
                                                 &TGJJYJWRecord::LTemperature});
}

// A cell counts as a number exactly when ParseReportNumber reads it, so this check and later
// parsing agree. Exceptions other than EConvertError pass through.
bool IsNumberText(const std::string& text) {
    try {
        ParseReportNumber(text);
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

} // namespace

const std::vector<TEntryFormSpec>& EntryForms() {
    using E = TEntryTable;
    // The last list of each entry names the columns that must hold numbers, counted from 0: for
    // ProduceInfo1, {1, 2, 3} are time, pressure and liquid production. A column added here needs
    // its field at the same place in Dispatch, and the number columns after it move up by one.
    static const std::vector<TEntryFormSpec> Forms = {
        {E::ProduceInfo1,
         25,
         "TSCJLLSForm",
         "生产井流量史",
         {{"序号", "No"},
          {"时间(h)", "Time(h)"},
          {"井底压力(MPa)", "Bottom hole pressure(MPa)"},
          {"产液量(m3/d)", "Liquid production(m3/d)"},
          {"流动期类型", "Flow of type"}},
         {1, 2, 3}},
        {E::Course,
         33,
         "TSGJGInfoForm",
         "施工经过录入",
         {{"日期", "Date"}, {"时间", "Time"}, {"工作内容", "Working content"}},
         {}},
        {E::YYMCsData,
         35,
         "TYMCSSJForm",
         "液面测试数据",
         {{"测试日期", "Test Date"},
          {"测试时间", "Test Time"},
          {"累计时间", "Cumulative time"},
          {"种类", "Species"},
          {"液面深度", "Liquid depth"},
          {"套压", "Casing pressure"}},
         {4, 5}},
        {E::LYLWTD,
         342,
         "TLYLWTDForm",
         "流压流温梯度录入",
         {{"深度（m）", "Depth（m）"},
          {"压力（MPa）", "Pressure（MPa）"},
          {"流压梯度（MPa/100m）", "Flow pressure gradient（MPa/100m）"},
          {"温度（℃）", "Temperature（℃）"},
          {"流温梯度（℃/100m）", "Flow gradient（℃/100m）"}},
         {0, 1, 2, 3, 4}},
        {E::GJQLYLW,
         343,
         "TGJQLYLWForm",
         "关井前的流压、流温录入",
         {{"时间", "Time"},
          {"事项", "Matter"},
          {"深度（m）", "Depth（m）"},
          {"流压（MPa）", "Flowing pressure（MPa）"},
          {"流温（℃）", "Flow temperature（℃）"}},
         {2, 3, 4}},
        {E::JYJWTD,
         344,
         "TJYJWFTDForm",
         "压力、温度梯度",
         {{"深度(m)", "Depth（m）"},
          {"压力(MPa)", "Pressure（MPa）"},
          {"压力梯度(MPa/100m)", "Flow pressure gradient（MPa/100m）"},
          {"温度(℃)", "Temperature（℃）"},
          {"流温梯度（℃/100m）", "Flow gradient（℃/100m）"}},
         {0, 1, 2, 3, 4}},
        {E::GJJYJW,
         345,
         "TGJJSJYJWForm",
         "关井结束时的静压、静温",
         {{"时间", "Time"},
          {"事项", "Matter"},
          {"深度（m）", "Depth（m）"},
          {"静压（MPa）", "Static pressure（MPa）"},
          {"静温（℃）", "Static temperature（℃）"}},
         {2, 3, 4}},
    };
    return Forms;
}

// The pointer leads into the static list and stays valid for the whole run; nullptr means that the
// table has no entry form.
const TEntryFormSpec* EntryFormOfTable(int tableId) {
    for (const TEntryFormSpec& f : EntryForms()) {
        if (f.TableId == tableId) {
            return &f;
        }
    }
    return nullptr;
}

// An empty view means that the table has no such form.
std::string_view WellDataFormOfTable(int tableId) {
    switch (tableId) {
    case 22:
        return "TLWellBaseInfoFrm";
    case 26:
        return "TLWellProduceInfoFrm";
    case 232:
        return "TXDSTLQXFrm";
    case 233:
        return "TFcCharactorInfoFrm";
    default:
        return {};
    }
}

std::vector<TEntryRow> ReadEntryRows(const TBaseDataManager& base, const TEntryFormSpec& form) {
    return Dispatch(base, form.Table, [](const auto& array, const auto& fields) {
        std::vector<TEntryRow> rows;
        for (size_t i = 0; i < array.size(); ++i) {
            // Source is the record's position at this moment, by which StoreEntryRows finds the
            // record again.
            TEntryRow row{static_cast<int>(i), {}};
            for (auto field : fields) {
                row.Cells.push_back(array[i].*field);
            }
            rows.push_back(std::move(row));
        }
        return rows;
    });
}

std::optional<std::pair<int, int>> FindBadEntryCell(const TEntryFormSpec& form,
                                                    const std::vector<TEntryRow>& rows) {
    for (size_t r = 0; r < rows.size(); ++r) {
        // The first bad cell ends the search and is returned as row and column, both from 0. Empty
        // cells pass, and so do cells a short row does not have.
        for (int c : form.NumberColumns) {
            const auto at = static_cast<size_t>(c);
            if (at < rows[r].Cells.size() && !rows[r].Cells[at].empty() &&
                !IsNumberText(rows[r].Cells[at])) {
                return std::make_pair(static_cast<int>(r), c);
            }
        }
    }
    return std::nullopt;
}

// Returns the first bad cell with the table untouched, or nullopt once the rows are stored. Source
// numbers refer to the array as it was before the call, so read the rows again before storing a
// second time.
std::optional<std::pair<int, int>> StoreEntryRows(TBaseDataManager& base,
                                                  const TEntryFormSpec& form,
                                                  const std::vector<TEntryRow>& rows) {
    if (auto bad = FindBadEntryCell(form, rows)) {
        return bad;
    }
    Dispatch(base, form.Table, [&rows](auto& array, const auto& fields) {
        using TArray = std::remove_reference_t<decltype(array)>;
        // Built beside the old array, since rows may be reordered or removed and still need their
        // old records. With three records and rows of Source 2, 0 and -1, the result is old record
        // 2, old record 0 and a fresh one; old record 1 is gone.
        TArray stored;
        for (const TEntryRow& row : rows) {
            // The record the row came from keeps the fields the form does not show.
            auto record = row.Source >= 0 && static_cast<size_t>(row.Source) < array.size()
                              ? array[static_cast<size_t>(row.Source)]
                              : typename TArray::value_type{};
            for (size_t k = 0; k < fields.size(); ++k) {
                // A row with too few cells clears the remaining shown fields.
                record.*fields[k] = k < row.Cells.size() ? row.Cells[k] : std::string();
            }
            stored.push_back(std::move(record));
        }
        array = std::move(stored);
        return 0;
    });
    return std::nullopt;
}

TEntryRow NewEntryRow(const TEntryFormSpec& form, int position) {
    // Source -1 makes StoreEntryRows start from an empty record.
    TEntryRow row{-1, std::vector<std::string>(form.Columns.size())};
    if (form.Table == TEntryTable::ProduceInfo1) {
        // position counts from 0, so position 4 gets the number "5".
        row.Cells = {std::to_string(position + 1), "0", "0", "0", ""};
    }
    return row;
}

// Expects the column order of LYLWTD and JYJWTD: depth, pressure, pressure gradient, temperature,
// temperature gradient. It fits pressure and temperature as straight lines over depth through all
// rows, and writes the gradients between neighbouring rows into columns 2 and 4. Fewer than three
// rows give nullopt and stay unchanged.
std::optional<TGradientFit> CalcGradients(std::vector<TEntryRow>& rows) {
    const size_t n = rows.size();
    if (n < 3) {
        return std::nullopt;
    }
    auto cell = [&rows](size_t r, size_t c) -> const std::string& {
        // Static because the lambda returns a reference, which must stay valid after the call.
        static const std::string Empty;
        return c < rows[r].Cells.size() ? rows[r].Cells[c] : Empty;
    };
    // Points from index 1, as the straight-line fit takes them.
    TaryDouble x(n + 1), p(n + 1), t(n + 1);
    // All numbers are read before any cell is written, so a cell that does not parse leaves the
    // rows as they were.
    for (size_t i = 0; i < n; ++i) {
        x[i + 1] = ParseReportNumber(cell(i, 0));
        p[i + 1] = ParseReportNumber(cell(i, 1));
        t[i + 1] = ParseReportNumber(cell(i, 3));
    }
    TGradientFit fit;
    // Slot 0 is only filler for the fit and is left out of the returned lists.
    fit.Depth.assign(x.begin() + 1, x.end());
    fit.Pressure.assign(p.begin() + 1, p.end());
    fit.Temperature.assign(t.begin() + 1, t.end());
    FitStraightLine(x, p, 0, fit.PressureSlope, fit.PressureIntercept);
    FitStraightLine(x, t, 0, fit.TemperatureSlope, fit.TemperatureIntercept);
    for (size_t i = 1; i < n; ++i) {
        // A short row may not have the gradient cells yet.
        rows[i].Cells.resize(std::max<size_t>(rows[i].Cells.size(), 5));
        const double dx = x[i + 1] - x[i];
        // x[i + 1] is the depth of row i and x[i] that of the row before. Depths 1000 and 1200
        // with pressures 10 and 12 give 100 * 2 / 200 = 1 MPa per 100 m. The first row has none
        // before it, so its gradient cells keep their content.
        rows[i].Cells[2] = FormatReportNumber(100 * (p[i + 1] - p[i]) / dx);
        rows[i].Cells[4] = FormatReportNumber(100 * (t[i + 1] - t[i]) / dx);
    }
    return fit;
}

std::vector<std::string> FlowPeriodTypeNames(std::string_view language) {
    std::vector<std::string> names;
    try {
        const TIniFile ini(Folders().ProgramFolder / "Config" / "language" / std::string(language) /
                           "FlowPeriodTypeName.ini");
        // Only the values are kept, in the order the section gives them.
        for (const auto& [key, value] : ini.ReadSectionLines("FlowPeriodTypeName")) {
            names.push_back(value);
        }
    } catch (const EFileError&) {
        // No list: the column keeps what it holds.
    }
    return names;
}

} // namespace tavix
