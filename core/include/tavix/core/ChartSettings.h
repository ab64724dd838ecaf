#pragma once
// The font settings of the analysis plots, kept in ChartConfig.ini and edited
// through the chart property window. Each chart element has a section with an
// integer point size "Size" and a style number "Style" (0 bold, 1 italic, 2
// underline, 3 strike-out). The file is read afresh on every call; a missing file
// or key gives the built-in defaults.
//
// The plots' two settings files, ChartConfig.ini and SeriesConfig.ini, are
// installed with the program data (<program data>/Config/) and never written
// there. The property windows write a whole per-user copy into the config folder,
// which the plots read instead from then on. A user's copy that cannot be read or
// is no settings file (IsSettingsText) is passed over for the installed file.

#include <cstdint>
#include <filesystem>

namespace tavix {

// A set of font styles, as bits.
enum class TFontStyle : std::uint8_t {
    Bold = 1,
    Italic = 2,
    Underline = 4,
    StrikeOut = 8,
};

struct TFontStyles {
    std::uint8_t Bits = 0;
    bool Contains(TFontStyle s) const { return (Bits & static_cast<std::uint8_t>(s)) != 0; }
    bool Empty() const { return Bits == 0; }
    friend bool operator==(TFontStyles, TFontStyles) = default;
};

// 0 {Bold}, 1 {Italic}, 2 {Underline}, 3 {StrikeOut}; any other number the empty set.
TFontStyles FontStyleSet(int style);

// One chart element's font: point size and style.
struct TChartFont {
    int Size = 14;
    TFontStyles Style;
};

// The fonts of the eight chart elements, with their sections in ChartConfig.ini.
struct TChartFontSettings {
    TChartFont Title{14, {}};           // [ChartTitleFont]
    TChartFont SubTitle{14, {}};        // [ChartSubTitleFont]
    TChartFont Foot{14, {}};            // [ChartFootFont]
    TChartFont LeftAxisTitle{14, {}};   // [ChartLeftAxisTitleFont]
    TChartFont BottomAxisTitle{14, {}}; // [ChartBottomAxisTitleFont]
    TChartFont RightAxisTitle{14, {}};  // [ChartRightAxisTitleFont]
    TChartFont Legend{12, {}};          // [SeriesSetting]
    TChartFont AxisLabels{12, {}}; // [SeriesDataFont]: labels of the left, bottom and right axes
};

// The installed files and the user's copies (<config folder>/ChartConfig.ini ...).
// The config folder is the main data module's while it exists, else Folders()'.
std::filesystem::path InstalledChartConfigFileName();
std::filesystem::path UserChartConfigFileName();
std::filesystem::path InstalledSeriesConfigFileName();
std::filesystem::path UserSeriesConfigFileName();

// Which of the two files the plots read.
struct TSettingsFileChoice {
    std::filesystem::path File; // the user's copy, else the installed file
    bool UserRefused = false;   // the user's copy exists but was passed over
    friend bool operator==(const TSettingsFileChoice&, const TSettingsFileChoice&) = default;
};
TSettingsFileChoice ChooseSettingsFile(const std::filesystem::path& user,
                                       const std::filesystem::path& installed);

// The file the plots read now (ChooseSettingsFile(...).File).
std::filesystem::path ChartConfigFileName();
std::filesystem::path SeriesConfigFileName();

// Reads the settings as stored (sizes and styles) from a file, or from ChartConfigFileName().
TChartFontSettings ReadChartFontSettings(const std::filesystem::path& fileName);
TChartFontSettings ReadChartFontSettings();

// The sizes a chart uses. FullSize: as stored. Otherwise (the smaller charts of
// the special-test windows and of restored windows): the title, subtitle, foot
// and axis-title fonts get 10 when stored at 14 or less, else the stored size
// minus 4; the legend and axis-label fonts get 9 when stored at 12 or less, else
// the stored size minus 3. Styles are passed through unchanged.
TChartFontSettings ChartFontSizesFor(const TChartFontSettings& stored, bool fullSize);

// ReadChartFontSettings() followed by ChartFontSizesFor.
TChartFontSettings LoadChartFontSizes(bool fullSize);

} // namespace tavix
