/*
 * Converts the wellbore configuration between JSON text and TWellboreRecord, and cuts flat tables
 * into rows. Parsing is all or nothing: the helpers return an empty optional for a bad value, and
 * a record comes out once the values it needs have been read. A missing key counts as an empty
 * table or 0. Writing raises ETavixError for a number that is not finite, so no text is produced.
 */
#include "tavix/wellbore/WellboreConfig.h"

#include "tavix/core/Errors.h"
#include "tavix/core/PythonBridge.h"

#include <cmath>

namespace tavix {

namespace {

// A flat table of obj[key]: empty when the key is missing; nothing when it is
// not an array of finite numbers of whole rows.
std::optional<TaryDouble> ReadTable(const TJson& obj, const char* key, int width) {
    if (!obj.is_object() || !obj.contains(key)) {
        return TaryDouble{};
    }
    const TJson& a = obj[key];
    // The array must split into whole rows: at width 3, six values pass and seven are refused. An
    // empty array passes as zero rows. The width is a divisor and must not be 0.
    if (!a.is_array() || a.size() % static_cast<std::size_t>(width) != 0) {
        return std::nullopt;
    }
    TaryDouble out;
    out.reserve(a.size());
    for (const TJson& v : a) {
        if (!v.is_number() || !std::isfinite(v.get<double>())) {
            return std::nullopt;
        }
        out.push_back(v.get<double>());
    }
    return out;
}

// obj[key] as a finite number; 0 when missing, nothing when it is another value.
std::optional<double> ReadNumber(const TJson& obj, const char* key) {
    if (!obj.is_object() || !obj.contains(key)) {
        return 0.0;
    }
    const TJson& v = obj[key];
    if (!v.is_number() || !std::isfinite(v.get<double>())) {
        return std::nullopt;
    }
    return v.get<double>();
}

// Accepts whole numbers from 0 to last; a missing key gives 0. 2.0 passes as 2, 2.5 fails the
// floor comparison. The range test precedes the cast, which is undefined for a double too large
// for int.
std::optional<int> ReadChoice(const TJson& obj, const char* key, int last) {
    const std::optional<double> v = ReadNumber(obj, key);
    if (!v || *v != std::floor(*v) || *v < 0 || *v > last) {
        return std::nullopt;
    }
    return static_cast<int>(*v);
}

TJson Table(const TaryDouble& values) {
    TJson a = TJson::array();
    for (double v : values) {
        if (!std::isfinite(v)) {
            throw ETavixError("The wellbore configuration holds a value that is not a number.");
        }
        a.push_back(v);
    }
    return a;
}

double Finite(double v) {
    if (!std::isfinite(v)) {
        throw ETavixError("The wellbore configuration holds a value that is not a number.");
    }
    return v;
}

} // namespace

// ParseWellboreJson does not start from these values: a missing JTFD is read as 0, not 50.
TWellboreRecord DefaultWellboreRecord() {
    TWellboreRecord r;
    r.Type = 1;
    r.JTFD = 50;
    r.JKWD = 10;
    r.JDWD = 10;
    return r;
}

std::optional<TWellboreRecord> ParseWellboreJson(std::string_view text) {
    const std::optional<TJson> json = ParseJsonText(text);
    if (!json || !json->is_object()) {
        return std::nullopt;
    }
    // Needs a name because base and temperature may refer to it until the function returns.
    const TJson empty = TJson::object();
    const TJson& base = json->contains("Base") ? (*json)["Base"] : empty;
    const TJson& temperature = json->contains("Temperature") ? (*json)["Temperature"] : empty;
    if (!base.is_object() || !temperature.is_object()) {
        return std::nullopt;
    }
    TWellboreRecord r;
    const auto casing = ReadTable(base, "Casing", CasingRowWidth);
    const auto tubing = ReadTable(base, "Tubing", TubingRowWidth);
    const auto perforation = ReadTable(base, "Perforation", PerforationRowWidth);
    const auto borehole = ReadTable(*json, "Borehole", SurveyRowWidth);
    const auto ltlj = ReadChoice(base, "LTLJ", 3);
    const auto yjmx = ReadChoice(base, "YJMX", 2);
    const auto type = ReadChoice(temperature, "Type", 1);
    const auto cczs = ReadNumber(base, "CCZS");
    const auto fjyj = ReadNumber(base, "FJYJ");
    const auto jtfd = ReadNumber(base, "JTFD");
    if (!casing || !tubing || !perforation || !borehole || !ltlj || !yjmx || !type || !cczs ||
        !fjyj || !jtfd) {
        return std::nullopt;
    }
    r.Casing = *casing;
    r.Tubing = *tubing;
    r.Perforation = *perforation;
    r.Borehole = *borehole;
    r.LTLJ = *ltlj;
    r.YJMX = *yjmx;
    r.Type = *type;
    r.CCZS = *cczs;
    r.FJYJ = *fjyj;
    r.JTFD = *jtfd;
    // Type selects which temperature keys are read, so with Type 1 a malformed XXSZ goes
    // unnoticed.
    if (r.Type != 0) {
        const auto top = ReadNumber(temperature, "JKWD");
        const auto bottom = ReadNumber(temperature, "JDWD");
        if (!top || !bottom) {
            return std::nullopt;
        }
        r.JKWD = *top;
        r.JDWD = *bottom;
    } else {
        const auto table = ReadTable(temperature, "XXSZ", TemperatureRowWidth);
        if (!table) {
            return std::nullopt;
        }
        r.XXSZ = *table;
    }
    return r;
}

// LTLJ, YJMX and the table lengths are written unchecked. The caller keeps them within what
// ParseWellboreJson accepts: 0 to 3, 0 to 2 and whole rows.
std::string BuildWellboreJson(const TWellboreRecord& r) {
    TJson base = TJson::object();
    base["Casing"] = Table(r.Casing);
    base["Tubing"] = Table(r.Tubing);
    base["Perforation"] = Table(r.Perforation);
    base["LTLJ"] = r.LTLJ;
    base["YJMX"] = r.YJMX;
    base["CCZS"] = Finite(r.CCZS);
    base["FJYJ"] = Finite(r.FJYJ);
    base["JTFD"] = Finite(r.JTFD);
    TJson temperature = TJson::object();
    temperature["Type"] = r.Type != 0 ? 1 : 0;
    if (r.Type != 0) {
        temperature["JKWD"] = Finite(r.JKWD);
        temperature["JDWD"] = Finite(r.JDWD);
    } else {
        temperature["XXSZ"] = Table(r.XXSZ);
    }
    TJson root = TJson::object();
    root["Base"] = std::move(base);
    root["Temperature"] = std::move(temperature);
    root["Borehole"] = Table(r.Borehole);
    return root.dump();
}

// The width must be positive, as the loop advances by it. Values after the last whole row are
// dropped: seven values at width 3 give two rows.
Tary2Double WellboreRows(const TaryDouble& flat, int width) {
    Tary2Double rows;
    for (std::size_t i = 0; i + static_cast<std::size_t>(width) <= flat.size();
         i += static_cast<std::size_t>(width)) {
        rows.emplace_back(flat.begin() + static_cast<std::ptrdiff_t>(i),
                          flat.begin() + static_cast<std::ptrdiff_t>(i) + width);
    }
    return rows;
}

} // namespace tavix
