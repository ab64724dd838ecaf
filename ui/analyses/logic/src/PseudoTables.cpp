#include "tavix/analyses/PseudoTables.h"

#include "tavix/core/Encoding.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/document/DataManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tavix {

namespace {

double Base(const TDataManager& document, const char* code) {
    const TParam* p = document.BaseData.BaseParams.FindByCode(code);
    return p ? p->Value : 0.0;
}

// The table's second column at indices 1..n (the origin left out).
std::vector<double> From(const TaryDouble& a, size_t first, size_t last) {
    std::vector<double> out;
    for (size_t i = first; i <= last && i < a.size(); ++i)
        out.push_back(a[i]);
    return out;
}

// Text padded with blanks to at least width bytes of its GBK form.
std::string Padded(const std::string& utf8, size_t width) {
    std::string gbk = Utf8ToGbk(utf8);
    if (gbk.size() < width)
        gbk.append(width - gbk.size(), ' ');
    return gbk;
}

} // namespace

TPseudoTableInput PseudoTableInput(const TDataManager& document) {
    TPseudoTableInput in;
    const TBaseDataManager& base = document.BaseData;
    in.Gas.ReferencePressure = Base(document, "2.8");
    in.Gas.Temperature = Base(document, "2.9");
    in.Gas.Gamma = Base(document, "6.1");
    in.Gas.yN2 = base.GasComposition[0];
    in.Gas.yCO2 = base.GasComposition[1];
    in.Gas.yH2S = base.GasComposition[2];
    in.Gas.Condensate = true;
    const TAnalysisDataManager& a = document.AnalysisData;
    const TTestDataRecord& data = a.CurrentData.Count > 0 ? a.CurrentData : a.PressureHistory;
    const auto n = static_cast<size_t>(std::max(data.Count, 0)) + 1;
    in.Times.assign(n, 0.0);
    in.Pressures.assign(n, 0.0);
    for (size_t i = 1; i < n && i < data.Time.size() && i < data.Value.size(); ++i) {
        in.Times[i] = data.Time[i];
        in.Pressures[i] = data.Value[i];
    }
    in.HistoryCount = a.PressureHistory.Count;
    return in;
}

TPseudoTable ComputePseudoTable(TPseudoTableKind kind, const TPseudoTableInput& input, int points,
                                double maxPressure) {
    using K = TPseudoTableKind;
    TPseudoTable t;
    t.Kind = kind;
    const size_t n = input.Times.empty() ? 0 : input.Times.size() - 1;
    // Every table but the standard pseudo-pressure one is computed on the test
    // data's points, and a record without one gives no table.
    if (kind != K::StandardPressure && n < 1) {
        throw EGasTableInputError("message7484", "the test data has no points");
    }
    TMPDataRecord time, pressure;
    TaryDouble s, m;
    if (kind == K::StandardTime || kind == K::ActualTime || kind == K::ActualTimeAndPressure) {
        ComputeGasPseudoTime(input.Gas, input.Times, input.Pressures, time);
        MapToPseudoPressure(time, input.Times, s);
    }
    if (kind == K::ActualPressure || kind == K::ActualTimeAndPressure) {
        const double largest =
            n > 0 ? *std::max_element(input.Pressures.begin() + 1, input.Pressures.end()) : 0.0;
        ComputeGasPseudoPressure(input.Gas, input.HistoryCount, largest, pressure);
        MapToPseudoPressure(pressure, input.Pressures, m);
    }
    switch (kind) {
    case K::StandardTime:
        t.CaptionKey = "message109";
        t.HeaderKeys = {"message106", "message107", "message108"};
        t.Columns = {From(time.Pressure, 1, n), From(time.PseudoPressure, 1, n)};
        break;
    case K::StandardPressure: {
        ComputeGasPseudoPressure(input.Gas, points, maxPressure, pressure);
        const auto last = static_cast<size_t>(points) - 1;
        t.CaptionKey = "message112";
        t.HeaderKeys = {"message106", "message110", "message111"};
        t.Columns = {From(pressure.Pressure, 1, last), From(pressure.PseudoPressure, 1, last)};
        break;
    }
    case K::ActualTime:
        t.CaptionKey = "message116";
        t.HeaderKeys = {"message106", "message4534", "message114"};
        t.Columns = {From(input.Times, 1, n), From(s, 1, n)};
        break;
    case K::ActualPressure:
        t.CaptionKey = "message119";
        t.HeaderKeys = {"message106", "message117", "message118"};
        t.Columns = {From(input.Pressures, 1, n), From(m, 1, n)};
        break;
    case K::ActualTimeAndPressure:
        t.CaptionKey = "message120";
        t.HeaderKeys = {"message106", "message4534", "message114", "message117", "message118"};
        t.Columns = {From(input.Times, 1, n), From(s, 1, n), From(input.Pressures, 1, n),
                     From(m, 1, n)};
        break;
    }
    return t;
}

std::string CheckPseudoTableConditions(const std::string& maxPressure, const std::string& points,
                                       double& pressure, int& count) {
    const auto trim = [](const std::string& text) {
        const size_t a = text.find_first_not_of(" \t");
        return a == std::string::npos ? std::string()
                                      : text.substr(a, text.find_last_not_of(" \t") - a + 1);
    };
    const std::string p = trim(maxPressure), c = trim(points);
    if (p.empty() || c.empty())
        return "message113";
    if (!IsStrictFloatText(p) || c.find_first_not_of("0123456789") != std::string::npos ||
        c.size() > 9)
        return "message4537";
    pressure = std::strtod(p.c_str(), nullptr);
    count = std::atoi(c.c_str());
    if (count < 2)
        return "message4535";
    if (!(pressure > 0) || !std::isfinite(pressure))
        return "message4536";
    return {};
}

std::string PseudoTableCell(double value) {
    return FormatPrintf("%.15g", value);
}

std::string PseudoTableExportText(const TPseudoTable& table) {
    using K = TPseudoTableKind;
    // The header names the column it stands over.
    std::vector<std::string> header;
    switch (table.Kind) {
    case K::StandardTime:
        header = {"时间", "标准化拟时间"};
        break;
    case K::StandardPressure:
        header = {"压力", "标准化拟压力"};
        break;
    case K::ActualTime:
        header = {"实际时间", "实际标准化拟时间"};
        break;
    case K::ActualPressure:
        header = {"实际压力", "实际标准化拟压力"};
        break;
    case K::ActualTimeAndPressure:
        header = {"实际时间", "实际标准化拟时间", "实际压力", "实际标准化拟压力"};
        break;
    }
    std::string text = Padded("点数", 6);
    for (const std::string& h : header)
        text += Padded(h, 25);
    text += "\r\n";
    for (int row = 0; row < table.Rows(); ++row) {
        text += Padded(std::to_string(row + 1), 6);
        for (const std::vector<double>& column : table.Columns)
            text += Padded(PseudoTableCell(column[static_cast<size_t>(row)]), 25);
        text += "\r\n";
    }
    return text;
}

} // namespace tavix
