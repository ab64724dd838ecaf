// Stored number and array forms, the keys of the base parameters and the form
// of test table names.

#include "tavix/core/BaseParamCodes.h"
#include "tavix/document/TavixFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace tavix {

std::string FormatStoredFloat(double x) {
    if (std::isnan(x))
        return "NAN";
    if (std::isinf(x))
        return x > 0 ? "INF" : "-INF";
    if (x == 0)
        return "0";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 15);
    std::string s(buf, res.ptr);
    // to_chars writes "1e-05"; the stored form is "1E-5".
    size_t e = s.find('e');
    if (e == std::string::npos)
        return s;
    std::string mant = s.substr(0, e);
    std::string ex = s.substr(e + 1);
    bool neg = !ex.empty() && ex[0] == '-';
    if (!ex.empty() && (ex[0] == '-' || ex[0] == '+'))
        ex.erase(0, 1);
    size_t nz = ex.find_first_not_of('0');
    ex = nz == std::string::npos ? "0" : ex.substr(nz);
    return mant + "E" + (neg ? "-" : "") + ex;
}

double ParseStoredFloat(std::string_view text) {
    size_t b = text.find_first_not_of(" \t");
    size_t e = text.find_last_not_of(" \t");
    if (b == std::string_view::npos)
        throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
    std::string t(text.substr(b, e - b + 1));
    // A comma stands for the decimal point only when it cannot be anything else.
    if (t.find('.') == std::string::npos && t.find(',') != std::string::npos &&
        t.find(',') == t.rfind(','))
        t[t.find(',')] = '.';
    const char* first = t.data();
    if (*first == '+')
        ++first;
    double v = 0;
    auto res = std::from_chars(first, t.data() + t.size(), v);
    if (res.ec != std::errc() || res.ptr != t.data() + t.size()) {
        if (t == "NAN")
            return std::numeric_limits<double>::quiet_NaN();
        if (t == "INF")
            return std::numeric_limits<double>::infinity();
        if (t == "-INF")
            return -std::numeric_limits<double>::infinity();
        throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
    }
    return v;
}

std::string JoinArrayText(const TaryDouble& values) {
    std::vector<std::string> texts;
    texts.reserve(values.size());
    for (double v : values)
        texts.push_back(FormatStoredFloat(v));
    return JoinArrayText(texts);
}

std::string JoinArrayText(const TaryInteger& values) {
    std::vector<std::string> texts;
    texts.reserve(values.size());
    for (int v : values)
        texts.push_back(std::to_string(v));
    return JoinArrayText(texts);
}

std::string JoinArrayText(const MTJsonRecord& pairs) {
    std::vector<std::pair<std::string, std::string>> halves;
    halves.reserve(pairs.size());
    for (const TJsonRecord& p : pairs)
        halves.emplace_back(p.First, p.Second);
    return JoinPairListText(halves);
}

MTJsonRecord SplitPairArrayText(std::string_view text) {
    MTJsonRecord out;
    for (auto& [first, second] : SplitPairListText(text))
        out.push_back({std::move(first), std::move(second)});
    return out;
}

bool IsTestTableName(std::string_view name) {
    constexpr std::string_view prefix = "TestTable";
    return name.size() > prefix.size() && name.size() <= prefix.size() + 9 &&
           name.starts_with(prefix) &&
           name.find_first_not_of("0123456789", prefix.size()) == std::string_view::npos;
}

std::string BaseParamStorageId(int index) {
    if (index < 0 || index >= BaseParamCount)
        throw EDocumentFileError("base parameter index " + std::to_string(index) + " out of range");
    std::string code(BaseParamCodes[static_cast<size_t>(index)]);
    if (IndexOfBaseParamCode(code) != index)
        return code + "#2";
    return code;
}

bool TAbstractTavixFile::ReadBaseParam(int index, TParamRecord& r) {
    std::string key = BaseParamStorageId(index);
    TParamRecord tmp = r;
    ReadParam(key, tmp);
    if (tmp.Id == "0" && key.find('#') != std::string::npos) {
        // Written before the duplicate positions were kept apart: both positions
        // shared the row of the plain code.
        tmp = r;
        ReadParam(std::string(BaseParamCodes[static_cast<size_t>(index)]), tmp);
    }
    if (tmp.Id == "0")
        return false;
    tmp.Id = std::string(BaseParamCodes[static_cast<size_t>(index)]);
    r = tmp;
    return true;
}

std::string PictureFormatOfBytes(const std::vector<uint8_t>& bytes) {
    static constexpr uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() >= sizeof png && std::equal(png, png + sizeof png, bytes.begin()))
        return PngPictureFormat;
    // A metafile begins with its header record: type 1 (EMR_HEADER), and the
    // signature " EMF" at offset 40, both little-endian.
    auto word = [&](size_t at) {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
               uint32_t(bytes[at + 3]) << 24;
    };
    if (bytes.size() >= 88 && word(0) == 1 && word(40) == 0x464D4520)
        return EmfPictureFormat;
    return {};
}

std::string StoredPictureFormat(const TChartPictureRecord& picture) {
    const std::string bytes = PictureFormatOfBytes(picture.Picture);
    if (picture.PictureFormat.empty())
        return bytes;
    return picture.PictureFormat == bytes ? bytes : std::string();
}

void TAbstractTavixFile::WriteBaseParam(int index, const TParamRecord& r) {
    WriteParam(BaseParamStorageId(index), r.Name, r.Symbol, r.ParamType, r.MinValue, r.MaxValue,
               r.Value, r.MatchValue, r.ParamUnit, r.Proportion, r.Flag);
}

} // namespace tavix
