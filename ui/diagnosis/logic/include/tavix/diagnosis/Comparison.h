#pragma once
// The comparison windows without widgets: the measured curves stored in other
// documents (earlier tests of the well), the gauges of one test against a
// reference gauge, and the small dialogs' checks.

#include "tavix/core/ArrayTypes.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

// ---- Earlier tests

// The name of a compared document's lines: the file name without folder and
// extension; a path without an extension keeps the previous name.
std::string ComparisonBaseName(const std::filesystem::path& file, const std::string& previous);

// The measured pressure change (line 3) and derivative (line 4) that another
// document stored for its dimensional log-log plot (chart 92, coordinate system 0,
// method 3) when its match was accepted, and the matched model's pressure change
// (line 6) and derivative (line 7) stored with them, from index 1, at the
// precision they were stored with; the derivatives as absolute values. A
// document without such a line gives it empty (one matched before the model
// curves were stored has no model lines).
struct TComparisonCurves {
    TTestDataRecord Pressure, Derivative;
    TTestDataRecord ModelPressure, ModelDerivative;
};
// The document is opened read-only (a shared lock, no upgrade, nothing written)
// and closed again. A file that is missing, damaged, no document or held by a
// program writing it raises EDocumentFileError naming the file.
TComparisonCurves ReadComparisonDocument(const std::filesystem::path& file);
// The program's message, in a language, for a comparison document that could not
// be read: held by another program (the main window's words for a document
// open elsewhere), no document at all, or unreadable; each names the file.
std::string ComparisonReadFailureMessage(const std::filesystem::path& file,
                                         std::string_view language);

// ---- Gauges

// The gauge kind of a data set's parameter code: "32.2" 2; "32.3" to "32.6" 1
// (rates); "32.32" 3; "32.7" to "32.10" 8 to 11; any other 255. Sets of kinds 1
// and 3 are no gauges.
int GaugeKindOfCode(const std::string& code);
bool IsGaugeCode(const std::string& code);

// A gauge's record: times (h) and values, from index 1.
struct TGauge {
    std::string Title;
    TaryDouble Time, Value;
};

// The difference of a gauge from the reference, at the reference's times inside
// the time range both records cover, the gauge's value taken by linear
// interpolation between its neighbouring samples (times need not match, nor the
// counts). Empty when the records share no time range (Overlap false).
struct TGaugeDifference {
    std::string Title; // gauge title + "-" + reference title
    bool Overlap = false;
    TaryDouble Time, Value; // from index 1
};
TGaugeDifference GaugeDifference(const TGauge& gauge, const TGauge& reference);
// The differences of every gauge but the reference, in order.
std::vector<TGaugeDifference> GaugeDifferences(const std::vector<TGauge>& gauges, int reference);

// ---- Small dialogs

// The oil saturation is taken only strictly inside (0, 1).
bool IsValidOilSaturation(double so);

} // namespace tavix
