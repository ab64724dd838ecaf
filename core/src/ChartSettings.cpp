#include "tavix/core/ChartSettings.h"

#include "tavix/core/IniFile.h"
#include "tavix/core/MessageText.h"

#include <exception>

namespace fs = std::filesystem;

namespace tavix {
namespace {

TChartFont ReadFont(const TIniFile& ini, const char* section, int defaultSize) {
    TChartFont font;
    font.Size = ini.ReadInteger(section, "Size", defaultSize);
    font.Style = FontStyleSet(ini.ReadInteger(section, "Style", -1));
    return font;
}

void Shrink(TChartFont& font, int threshold, int small, int minus) {
    font.Size = font.Size <= threshold ? small : font.Size - minus;
}

} // namespace

TFontStyles FontStyleSet(int style) {
    switch (style) {
    case 0:
        return {static_cast<std::uint8_t>(TFontStyle::Bold)};
    case 1:
        return {static_cast<std::uint8_t>(TFontStyle::Italic)};
    case 2:
        return {static_cast<std::uint8_t>(TFontStyle::Underline)};
    case 3:
        return {static_cast<std::uint8_t>(TFontStyle::StrikeOut)};
    default:
        return {};
    }
}

fs::path ChartConfigFileName() {
    return CurrentProgramFolder() / "Config" / "ChartConfig.ini";
}

TChartFontSettings ReadChartFontSettings(const fs::path& fileName) {
    TChartFontSettings s;
    try {
        TIniFile ini(fileName);
        s.Title = ReadFont(ini, "ChartTitleFont", 14);
        s.SubTitle = ReadFont(ini, "ChartSubTitleFont", 14);
        s.Foot = ReadFont(ini, "ChartFootFont", 14);
        s.LeftAxisTitle = ReadFont(ini, "ChartLeftAxisTitleFont", 14);
        s.BottomAxisTitle = ReadFont(ini, "ChartBottomAxisTitleFont", 14);
        s.RightAxisTitle = ReadFont(ini, "ChartRightAxisTitleFont", 14);
        s.Legend = ReadFont(ini, "SeriesSetting", 12);
        s.AxisLabels = ReadFont(ini, "SeriesDataFont", 12);
    } catch (const std::exception&) {
        // A file that cannot be read counts as a missing one: the charts keep
        // their default fonts.
        return TChartFontSettings{};
    }
    return s;
}

TChartFontSettings ReadChartFontSettings() {
    return ReadChartFontSettings(ChartConfigFileName());
}

TChartFontSettings ChartFontSizesFor(const TChartFontSettings& stored, bool fullSize) {
    TChartFontSettings s = stored;
    if (fullSize) {
        return s;
    }
    for (TChartFont* f : {&s.Title, &s.SubTitle, &s.Foot, &s.LeftAxisTitle, &s.BottomAxisTitle,
                          &s.RightAxisTitle}) {
        Shrink(*f, 14, 10, 4);
    }
    Shrink(s.Legend, 12, 9, 3);
    Shrink(s.AxisLabels, 12, 9, 3);
    return s;
}

TChartFontSettings LoadChartFontSizes(bool fullSize) {
    return ChartFontSizesFor(ReadChartFontSettings(), fullSize);
}

} // namespace tavix
