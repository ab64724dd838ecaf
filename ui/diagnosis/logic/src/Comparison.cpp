/*
 * Fetches stored curves from another document, words a failed read for the user, and subtracts
 * gauge records from a reference record. The document reader reports trouble by throwing, and the
 * message function then examines the file again for itself, so nothing is passed between the two.
 * A gauge difference first cleans and sorts both records, then interpolates, and the interpolation
 * relies on that order. No state outlives a call, and result arrays keep a placeholder at index 0.
 */
#include "tavix/diagnosis/Comparison.h"

#include "tavix/core/MessageArgs.h"
#include "tavix/core/MessageText.h"
#include "tavix/document/TinydbTavixFile.h"
#include "tavix/tinydb/Database.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace tavix {

// Only the last extension is removed, so "well.v2.tavix" gives "well.v2". The path is taken as
// text and the file need not exist.
std::string ComparisonBaseName(const std::filesystem::path& file, const std::string& previous) {
    if (!file.has_extension() || file.stem().empty())
        return previous;
    return file.stem().string();
}

TComparisonCurves ReadComparisonDocument(const std::filesystem::path& file) {
    TComparisonCurves curves;
    TTinydbTavixFile document;
    TFileInformationRecord info;
    info.FileName = file.string();
    // A failure to open leaves the function as it was thrown, because the try block begins only
    // once the document is open.
    document.OpenReadOnly(info);
    try {
        // Each line id is paired with the address of its record in curves, so one loop fills all
        // four.
        for (auto [id, points] : {std::pair{3, &curves.Pressure},
                                  {4, &curves.Derivative},
                                  {6, &curves.ModelPressure},
                                  {7, &curves.ModelDerivative}}) {
            TLineInformationRecord line;
            line.LineId = id;
            line.ChartTypeId = 92;
            line.CoorTypeId = 0;
            line.AnalMethTypeId = 3;
            // An absent line is no error: its record is emptied and the loop goes on to the next
            // id.
            if (!document.ReadLine(line, *points))
                *points = {};
        }
    } catch (const EDocumentFileError&) {
        // This handler stands before the general one so that an error already of this type goes on
        // unchanged instead of being wrapped again.
        document.Close();
        throw;
    } catch (const std::exception& e) {
        document.Close();
        throw EDocumentFileError("cannot read the document " + file.string() + ": " + e.what());
    }
    document.Close();
    for (TTestDataRecord* d : {&curves.Derivative, &curves.ModelDerivative})
        for (std::size_t i = 1; i < d->Value.size(); ++i)
            d->Value[i] = std::fabs(d->Value[i]);
    return curves;
}

std::string ComparisonReadFailureMessage(const std::filesystem::path& file,
                                         std::string_view language) {
    std::error_code error;
    const std::string name = file.string();
    // With the error code argument a path that cannot be examined gives false instead of throwing,
    // and falls through to the last message.
    if (std::filesystem::is_regular_file(file, error)) {
        if (!tinydb::TTinyDatabase::IsDatabaseFile(name))
            return GetMessageText("message34", language) + "\n" + name;
        // The order of the checks matters: the file's format is settled before asking whether it
        // is in use. This text carries the name in its %1 place, the other two on a line of their
        // own.
        if (tinydb::TTinyDatabase::IsInUse(name))
            return FillMessage(GetMessageText("message7172", language), {{"%1", name}});
    }
    return GetMessageText("message4102", language) + "\n" + name;
}

int GaugeKindOfCode(const std::string& code) {
    if (code == "32.2")
        return 2;
    if (code == "32.3" || code == "32.4" || code == "32.5" || code == "32.6")
        return 1;
    if (code == "32.32")
        return 3;
    if (code == "32.7")
        return 8;
    if (code == "32.8")
        return 9;
    if (code == "32.9")
        return 10;
    if (code == "32.10")
        return 11;
    return 255;
}

// An unknown code has kind 255 and therefore passes as a gauge, as "2.8" and the empty string do.
bool IsGaugeCode(const std::string& code) {
    const int kind = GaugeKindOfCode(code);
    return kind != 1 && kind != 3;
}

namespace {

// The finite samples of a record in ascending time (1-based arrays in, 0-based out).
void Samples(const TGauge& g, std::vector<double>& t, std::vector<double>& v) {
    const std::size_t n = std::min(g.Time.size(), g.Value.size());
    std::vector<std::pair<double, double>> points;
    for (std::size_t i = 1; i < n; ++i)
        if (std::isfinite(g.Time[i]) && std::isfinite(g.Value[i]))
            points.emplace_back(g.Time[i], g.Value[i]);
    // Equal times keep their recorded order, so the search in Interpolate lands on the first of
    // them.
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [x, y] : points) {
        t.push_back(x);
        v.push_back(y);
    }
}

// Linear interpolation inside [t.front(), t.back()].
double Interpolate(const std::vector<double>& t, const std::vector<double>& v, double x) {
    const auto it = std::lower_bound(t.begin(), t.end(), x);
    const std::size_t j = static_cast<std::size_t>(it - t.begin());
    // An exact hit returns before t[j - 1] is touched, which matters at j = 0. Past this point t[j
    // - 1] < x < t[j], so the divisor cannot be zero.
    if (j < t.size() && t[j] == x)
        return v[j];
    const double t0 = t[j - 1], t1 = t[j];
    return v[j - 1] + (v[j] - v[j - 1]) * (x - t0) / (t1 - t0);
}

} // namespace

TGaugeDifference GaugeDifference(const TGauge& gauge, const TGauge& reference) {
    TGaugeDifference d;
    d.Title = gauge.Title + "-" + reference.Title;
    d.Time = {0};
    d.Value = {0};
    std::vector<double> gt, gv, rt, rv;
    Samples(gauge, gt, gv);
    Samples(reference, rt, rv);
    if (gt.empty() || rt.empty())
        return d;
    const double from = std::max(gt.front(), rt.front());
    const double to = std::min(gt.back(), rt.back());
    // Records that merely touch, one ending at 5 h and the other starting there, count as sharing
    // no range.
    if (!(from < to))
        return d;
    // Overlap can be true with no points: reference samples at 0 and 10 h around a gauge covering
    // 4 to 6 h give none inside.
    d.Overlap = true;
    for (std::size_t i = 0; i < rt.size(); ++i) {
        if (rt[i] < from || rt[i] > to)
            continue;
        d.Time.push_back(rt[i]);
        d.Value.push_back(Interpolate(gt, gv, rt[i]) - rv[i]);
    }
    return d;
}

std::vector<TGaugeDifference> GaugeDifferences(const std::vector<TGauge>& gauges, int reference) {
    std::vector<TGaugeDifference> out;
    // The reference is a 0-based index. Results after it move up one place: with reference 1,
    // gauge 2 becomes out[1].
    if (reference < 0 || reference >= static_cast<int>(gauges.size()))
        return out;
    for (int j = 0; j < static_cast<int>(gauges.size()); ++j)
        if (j != reference)
            out.push_back(GaugeDifference(gauges[j], gauges[reference]));
    return out;
}

bool IsValidOilSaturation(double so) {
    return so > 0 && so < 1;
}

} // namespace tavix
