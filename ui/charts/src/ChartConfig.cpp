/*
 * Reads chart and series appearance from INI settings files and turns the stored numbers into Qt
 * colours and fonts. The two load functions pick a file, take its disk stamp and parse again only
 * when the stamp differs from the cached one. Parsing goes through a small reader that supplies
 * defaults and remembers whether a value was malformed, which later leads to one message box per
 * loaded state of the file. One mutex guards the three caches, and it is released before a message
 * is shown.
 */
#include "tavix/ui/charts/ChartConfig.h"

#include "tavix/core/ChartSettings.h"
#include "tavix/core/IniFile.h"
#include "tavix/core/MessageText.h"
#include "tavix/ui/common/LanguageForm.h"

#include <QGuiApplication>
#include <QPalette>

#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace tavix {
namespace {

// The palette role of each system colour index (the indices of the settings
// files' system colour numbers).
QPalette::ColorRole SystemColorRole(unsigned index) {
    static const std::map<unsigned, QPalette::ColorRole> roles = {
        {0, QPalette::Button},
        {1, QPalette::Window},
        {2, QPalette::Highlight},
        {3, QPalette::Mid},
        {4, QPalette::Window},
        {5, QPalette::Base},
        {6, QPalette::WindowText},
        {7, QPalette::WindowText},
        {8, QPalette::Text},
        {9, QPalette::HighlightedText},
        {10, QPalette::Window},
        {11, QPalette::Window},
        {12, QPalette::Mid},
        {13, QPalette::Highlight},
        {14, QPalette::HighlightedText},
        {15, QPalette::Button},
        {16, QPalette::Dark},
        {17, QPalette::PlaceholderText},
        {18, QPalette::ButtonText},
        {19, QPalette::WindowText},
        {20, QPalette::Light},
        {21, QPalette::Shadow},
        {22, QPalette::Midlight},
        {23, QPalette::ToolTipText},
        {24, QPalette::ToolTipBase},
        {26, QPalette::Link},
        {27, QPalette::Highlight},
        {28, QPalette::Mid},
        {29, QPalette::Highlight},
        {30, QPalette::Window},
    };
    // Index 25 and anything above 30 have no entry and fall back to the window colour.
    auto it = roles.find(index);
    return it == roles.end() ? QPalette::Window : it->second;
}

// Reads one file's values and notes whether any of them was not a number.
class TSettingsReader {
public:
    explicit TSettingsReader(const TIniFile& ini) : Ini_(ini) {}

    // A missing key is normal and yields the default silently; only a key that exists but does not
    // parse sets Faulty.
    int Integer(std::string_view section, std::string_view key, int defaultValue) {
        if (!Ini_.ValueExists(section, key)) {
            return defaultValue;
        }
        // A value that is no integer gives whichever default is asked for.
        const int a = Ini_.ReadInteger(section, key, 0);
        const int b = Ini_.ReadInteger(section, key, 1);
        // Two reads with different defaults tell a stored number from an unreadable one: "0" gives
        // 0 and 0, "1" gives 1 and 1, while "abc" gives 0 and 1. No real integer can produce that
        // last pair.
        if (a == 0 && b == 1) {
            Faulty = true;
            return defaultValue;
        }
        return a;
    }
    // Any nonzero number counts as true, and a word such as "yes" is a fault that gives the
    // default.
    bool Boolean(std::string_view section, std::string_view key, bool defaultValue) {
        return Integer(section, key, defaultValue ? 1 : 0) != 0;
    }
    QColor Color(std::string_view section, std::string_view key, int defaultValue) {
        return ColorFromTColor(Integer(section, key, defaultValue));
    }
    std::string Text(std::string_view section, std::string_view key) {
        return Ini_.ReadString(section, key, "");
    }
    // The defaults for size, name and style are values that MakeChartFont treats as "not set", so
    // an absent key leaves the base font's size and family in place and all four style flags off.
    TChartFontSpec Font(std::string_view section) {
        TChartFontSpec f;
        f.Color = Color(section, "Color", 0);
        f.Size = Integer(section, "Size", 0);
        f.Name = Text(section, "Name");
        f.Style = Integer(section, "Style", -1);
        return f;
    }

    bool Faulty = false;

private:
    // Held by reference, so the INI object must outlive the reader.
    const TIniFile& Ini_;
};

TChartConfig ReadChartConfig(const fs::path& file) {
    TChartConfig c;
    try {
        const TIniFile ini(file);
        TSettingsReader r(ini);
        c.Background = r.Color("ChartColor", "Color", 0);
        c.Title = r.Font("ChartTitleFont");
        c.SubTitle = r.Font("ChartSubTitleFont");
        c.Foot = r.Font("ChartFootFont");
        c.LeftAxisTitle = r.Font("ChartLeftAxisTitleFont");
        c.BottomAxisTitle = r.Font("ChartBottomAxisTitleFont");
        c.RightAxisTitle = r.Font("ChartRightAxisTitleFont");
        // The legend's background and font share one section; the separate keys BkColor and Color
        // keep them apart.
        c.LegendBackground = r.Color("SeriesSetting", "BkColor", 0);
        c.Legend = r.Font("SeriesSetting");
        c.LabelBackground = r.Color("ChartLabelSetting", "BkColor", 0);
        c.Label = r.Font("ChartLabelSetting");
        c.LabelTransparent = r.Boolean("ChartLabelSetting", "IsTrans", false);
        c.LabelTransparency = r.Integer("ChartLabelSetting", "TransValue", 80);
        c.AxisLabels = r.Font("SeriesDataFont");
        c.SaveChartPictures = r.Boolean("ChartSaveSetting", "IsSaveChartToTavix", false);
        c.CompactBottomLabelSpace = r.Integer("SeriesLabelFont", "Size", 20);
        // The stored count is lowered by one, so the default of 5 becomes 4 here and the bottom
        // default of 7 becomes 6.
        c.AxisLabelSettings.Left = r.Integer("AxiesLabel", "LeftCount", 5) - 1;
        c.AxisLabelSettings.Bottom = r.Integer("AxiesLabel", "BottomCount", 7) - 1;
        // Read directly from the INI object because Text has no parameter for a default.
        c.AxisLabelSettings.LeftFormat = ini.ReadString("AxiesLabel", "LeftFormat", "0.00");
        c.AxisLabelSettings.BottomFormat = ini.ReadString("AxiesLabel", "BottomFormat", "0.00");
        c.Faulty = r.Faulty;
    } catch (const std::exception&) {
        // An exception may leave the configuration half filled, so it is replaced as a whole
        // before being marked faulty.
        c = TChartConfig{};
        c.Faulty = true;
    }
    return c;
}

TSeriesStyle ReadSeriesStyle(const TIniFile& ini, std::string_view section, bool& faulty) {
    TSeriesStyle s;
    TSettingsReader r(ini);
    // The default series colour is black for this one section and green for the others.
    const int seriesDefault = section == "ActualFlowRate" ? 0 : 0x008000;
    s.PointerStyle = r.Integer(section, "Pointer.Style", 2);
    s.PointerVisible = r.Boolean(section, "Pointer.Visible", false);
    s.PointerVertSize = r.Integer(section, "Pointer.VertSize", 2);
    s.PointerHorizSize = r.Integer(section, "Pointer.HorizSize", 2);
    s.PointerPenVisible = r.Boolean(section, "Pointer.Pen.Visible", true);
    s.PointerPenColor = r.Color(section, "Pointer.Pen.Color", 0x008000);
    s.SeriesColor = r.Color(section, "SeriesColor", seriesDefault);
    s.LinePenStyle = r.Integer(section, "LinePen.Style", 1);
    s.LinePenColor = r.Color(section, "LinePen.Color", 0x008000);
    s.LinePenWidth = r.Integer(section, "LinePen.Width", 2);
    // Accumulates into the caller's flag, so a clean section does not erase a fault found in an
    // earlier one.
    faulty = faulty || r.Faulty;
    return s;
}

// The file's state on disk: a changed file is read again.
struct TStamp {
    bool Exists = false;
    fs::file_time_type Time{};
    std::uintmax_t Size = 0;
    friend bool operator==(const TStamp&, const TStamp&) = default;
};

// The error_code overloads keep a missing file from throwing. Its stamp stays at the default
// values, so two stamps of an absent file compare equal and its cached result is reused.
TStamp StampOf(const fs::path& file) {
    TStamp s;
    std::error_code ec;
    s.Exists = fs::is_regular_file(file, ec);
    if (s.Exists) {
        s.Time = fs::last_write_time(file, ec);
        s.Size = fs::file_size(file, ec);
    }
    return s;
}

void ReportFaultyFile(const fs::path& file) {
    const bool english = ActiveLanguage() == "english";
    const std::string name = file.filename().string();
    ShowMessageBox(english ? "Information" : "提示",
                   english ? "Error reading " + name + "!" : "读取" + name + "有错误!", 0);
}

// Guards the three maps below. It is not recursive, so ChosenFile, which locks it too, must be
// called before the load functions take it.
std::mutex CacheMutex;
struct TChartEntry {
    TStamp Stamp;
    TChartConfig Config;
};
std::map<fs::path, TChartEntry> ChartCache;
struct TSeriesEntry {
    TStamp Stamp;
    // Empty only until the first load, which forces that load even when the stamp of a missing
    // file equals the default one.
    std::optional<TIniFile> Ini;
};
std::map<fs::path, TSeriesEntry> SeriesCache;
// The user's copies passed over, as they were when reported.
std::map<fs::path, TStamp> RefusedCache;

// The file to read when none is given: the user's copy, or the installed file
// when the copy is passed over (reported once while it stays unchanged).
fs::path ChosenFile(const fs::path& user, const fs::path& installed) {
    const TSettingsFileChoice choice = ChooseSettingsFile(user, installed);
    if (choice.UserRefused) {
        const TStamp stamp = StampOf(user);
        bool report = false;
        {
            std::lock_guard lock(CacheMutex);
            TStamp& seen = RefusedCache[user];
            // A new map entry has Exists false, so the first refusal of an existing file differs
            // from it and is reported. Later calls match until the file's time or size changes.
            report = !(seen == stamp);
            seen = stamp;
        }
        if (report) {
            ReportFaultyFile(user);
        }
    }
    return choice.File;
}

} // namespace

// The low byte is red and the third byte is blue, so 0x0000FF is pure red and 0x008000 is a mid
// green.
QColor ColorFromTColor(int color) {
    const auto value = static_cast<unsigned>(color);
    if (value == 0x1FFFFFFFu || value == 0x20000000u) {
        return Qt::transparent; // "none" and "default"
    }
    // A top byte of FF marks a system colour whose index is in the low byte: 0xFF000005, stored as
    // -16777211, gives the palette's Base colour. The palette is consulted at the time of the
    // call, so a cached chart configuration keeps the colour it had when read.
    if ((value & 0xFF000000u) == 0xFF000000u) {
        const QPalette palette =
            QGuiApplication::instance() ? QGuiApplication::palette() : QPalette();
        return palette.color(SystemColorRole(value & 0xFFu));
    }
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

// Packs red lowest, so red 255, green 128, blue 0 gives 0x0080FF. Alpha is dropped, and a system
// colour comes back as its plain RGB value.
int TColorFromColor(const QColor& color) {
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

QFont MakeChartFont(const TChartFontSpec& spec, const QFont& base) {
    QFont font = base;
    if (!spec.Name.empty()) {
        font.setFamily(QString::fromStdString(spec.Name));
    }
    if (spec.Size > 0) {
        font.setPointSize(spec.Size);
    }
    // The style is a single choice, not a set of flags: 0 to 3 switch on one attribute and clear
    // the other three, and -1 clears all four, including any the base font had.
    font.setBold(spec.Style == 0);
    font.setItalic(spec.Style == 1);
    font.setUnderline(spec.Style == 2);
    font.setStrikeOut(spec.Style == 3);
    return font;
}

fs::path ChartConfigPath() {
    return ChartConfigFileName();
}

fs::path SeriesConfigPath() {
    return SeriesConfigFileName();
}

// The returned reference points into the cache. A later reload of the same file overwrites the
// object in place, and ResetChartConfigCache destroys it.
const TChartConfig& LoadChartConfigFile(const fs::path& given) {
    const fs::path file =
        given.empty() ? ChosenFile(UserChartConfigFileName(), InstalledChartConfigFileName())
                      : given;
    // Stamped before reading, so a change made during the read leaves an older stamp behind and
    // the next call reads again.
    const TStamp stamp = StampOf(file);
    bool report = false;
    const TChartConfig* config = nullptr;
    {
        std::lock_guard lock(CacheMutex);
        auto it = ChartCache.find(file);
        if (it == ChartCache.end() || !(it->second.Stamp == stamp)) {
            TChartEntry& entry = ChartCache[file];
            entry.Stamp = stamp;
            entry.Config = ReadChartConfig(file);
            // Set only on a fresh read, so a faulty file that stays unchanged is not reported on
            // every call.
            report = entry.Config.Faulty;
            config = &entry.Config;
        } else {
            config = &it->second.Config;
        }
    }
    if (report) {
        ReportFaultyFile(file);
    }
    return *config;
}

// Unlike the chart configuration, the style is rebuilt from the cached INI object on each call and
// returned by value.
TSeriesStyle LoadSeriesStyle(std::string_view section, const fs::path& given) {
    const fs::path file =
        given.empty() ? ChosenFile(UserSeriesConfigFileName(), InstalledSeriesConfigFileName())
                      : given;
    const TStamp stamp = StampOf(file);
    bool report = false;
    TSeriesStyle style;
    {
        std::lock_guard lock(CacheMutex);
        TSeriesEntry& entry = SeriesCache[file];
        if (!entry.Ini || !(entry.Stamp == stamp)) {
            entry.Stamp = stamp;
            bool faulty = false;
            try {
                entry.Ini.emplace(file);
                // Every section is checked once, so that a fault is reported for
                // the file rather than for the curve that happens to read it.
                for (const std::string& name : entry.Ini->ReadSections()) {
                    ReadSeriesStyle(*entry.Ini, name, faulty);
                }
            } catch (const std::exception&) {
                // A failed construction leaves the optional empty, yet it is dereferenced below.
                // The substitute also keeps the file from being tried again until its stamp
                // changes.
                entry.Ini.emplace(TIniFile::FromText(""));
                faulty = true;
            }
            report = faulty;
        }
        // This flag is deliberately discarded, since the load above has already checked the
        // sections of the file.
        bool faulty = false;
        style = ReadSeriesStyle(*entry.Ini, section, faulty);
    }
    if (report) {
        ReportFaultyFile(file);
    }
    return style;
}

// Forgets the reported faults as well, so the next load reads from disk and may show the same
// message again.
void ResetChartConfigCache() {
    std::lock_guard lock(CacheMutex);
    ChartCache.clear();
    SeriesCache.clear();
    RefusedCache.clear();
}

} // namespace tavix
