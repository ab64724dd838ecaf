#include "tavix/core/ChartSettings.h"

#include "tavix/core/DefaultValues.h"
#include "tavix/core/DmMain.h"
#include "tavix/core/Encoding.h"
#include "tavix/core/Folders.h"
#include "tavix/core/IniFile.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/TextFile.h"

#include <exception>
#include <system_error>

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

namespace {

fs::path CurrentConfigFolder() {
    if (const TdmMain* dm = TdmMain::Instance()) {
        return dm->ConfigFolder;
    }
    return Folders().ConfigFolder;
}

} // namespace

fs::path InstalledChartConfigFileName() {
    return CurrentProgramFolder() / "Config" / "ChartConfig.ini";
}

fs::path UserChartConfigFileName() {
    return CurrentConfigFolder() / "ChartConfig.ini";
}

fs::path InstalledSeriesConfigFileName() {
    return CurrentProgramFolder() / "Config" / "SeriesConfig.ini";
}

fs::path UserSeriesConfigFileName() {
    return CurrentConfigFolder() / "SeriesConfig.ini";
}

TSettingsFileChoice ChooseSettingsFile(const fs::path& user, const fs::path& installed) {
    std::error_code ec;
    if (user.empty() || !fs::exists(user, ec)) {
        return {installed, false};
    }
    try {
        if (IsSettingsText(DecodeText(ReadFileBytesSteady(user)))) {
            return {user, false};
        }
    } catch (const std::exception&) {
        // Unreadable: passed over like a file that is no settings file.
    }
    return {installed, true};
}

fs::path ChartConfigFileName() {
    return ChooseSettingsFile(UserChartConfigFileName(), InstalledChartConfigFileName()).File;
}

fs::path SeriesConfigFileName() {
    return ChooseSettingsFile(UserSeriesConfigFileName(), InstalledSeriesConfigFileName()).File;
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
