/*
 * Reads and writes the display settings of charts and chart series in INI files, and lists the
 * localized names of series kinds and styles. Loading turns a file into a plain properties struct,
 * clamping label counts, transparency, pen and pointer styles and sizes on the way in. Saving goes
 * through one helper that starts from the chosen settings file, changes the keys of the properties
 * and stores the result under the user's path. A series is addressed by its position in a fixed
 * table, whose entry gives the INI section and decides whether line or pointer keys apply.
 */
#include "tavix/preprocess/PropertyEditors.h"

#include "tavix/core/Folders.h"
#include "tavix/core/IniFile.h"
#include "tavix/core/MessageText.h"

#include <algorithm>
#include <exception>

namespace fs = std::filesystem;

namespace tavix {
namespace {

// Color, Size and Name fall back to `missing` key by key, so a half-filled section still takes
// what it has. Style falls back to 0, whatever missing.Style holds.
TFontSetting ReadFont(const TIniFile& ini, std::string_view section,
                      const TFontSetting& missing = {}) {
    TFontSetting f;
    f.Color = ini.ReadInteger(section, "Color", missing.Color);
    f.Size = ini.ReadInteger(section, "Size", missing.Size);
    f.Name = ini.ReadString(section, "Name", missing.Name);
    f.Style = FontStyleSet(ini.ReadInteger(section, "Style", 0));
    return f;
}

void WriteFont(TIniFile& ini, std::string_view section, const TFontSetting& f) {
    ini.WriteInteger(section, "Color", f.Color);
    ini.WriteInteger(section, "Size", f.Size);
    ini.WriteString(section, "Name", f.Name);
    // Stored as the number that FontStyleSet turns back into the same set; a set that matches none
    // of 0..3 is stored as -1.
    ini.WriteString(section, "Style", StyleToText(f.Style));
}

// The file read and the user's copy started from its text; the copy is written
// whole and atomically.
template <class Change>
void UpdateUserCopy(const fs::path& user, const fs::path& installed, Change change) {
    const TSettingsFileChoice choice = ChooseSettingsFile(user, installed);
    TIniFile ini(choice.File);
    // Must come before UpdateFile: the text may come from the installed file, and the write has to
    // land on the user's path instead.
    ini.SetFileName(user);
    change(ini);
    EnsureFolder(user.parent_path());
    ini.UpdateFile();
}

// The language becomes a path component, so a name that is not a plain folder name gives an empty
// path, which ReadList treats like an unreadable file.
fs::path LanguageListFile(const fs::path& programFolder, std::string_view language,
                          std::string_view fileName) {
    if (!IsPlainFolderName(language)) {
        return {};
    }
    return programFolder / "Config" / "language" / std::string(language) / std::string(fileName);
}

// The values of keys first..last of a section; `missing` for a key that is
// missing or a file that cannot be read.
std::vector<std::string> ReadList(const fs::path& file, std::string_view section, int first,
                                  int last, std::string_view missing) {
    std::vector<std::string> items;
    std::optional<TIniFile> ini;
    try {
        if (!file.empty()) {
            ini.emplace(file);
        }
    } catch (const std::exception&) {
        ini.reset();
    }
    // Runs even when no file was opened, so the result has last - first + 1 items: keys 0..4 give
    // five, with key k at index k - first.
    for (int key = first; key <= last; ++key) {
        items.push_back(ini ? ini->ReadString(section, std::to_string(key), missing)
                            : std::string(missing));
    }
    return items;
}

} // namespace

// Inverts FontStyleSet by trying each number, so the mapping between numbers and styles lives in
// one place.
std::string StyleToText(TFontStyles style) {
    for (int i = 0; i <= 3; ++i) {
        if (style == FontStyleSet(i)) {
            return std::to_string(i);
        }
    }
    return "-1";
}

TChartProperties ReadChartProperties(const TIniFile& ini) {
    TChartProperties p;
    const auto count = [&](std::string_view key, int missing) {
        // The file holds one more than the struct: a LeftCount of 4 becomes 3 before the clamp.
        // WriteChartProperties adds the 1 back, and the two must change together or the count
        // drifts with each load and save.
        return std::clamp(ini.ReadInteger("AxiesLabel", key, missing) - 1, kMinAxisLabels,
                          kMaxAxisLabels);
    };
    p.ChartColor = ini.ReadInteger("ChartColor", "Color", 0);
    p.Title = ReadFont(ini, "ChartTitleFont");
    p.SubTitle = ReadFont(ini, "ChartSubTitleFont");
    p.Foot = ReadFont(ini, "ChartFootFont");
    p.LeftAxisTitle = ReadFont(ini, "ChartLeftAxisTitleFont");
    p.BottomAxisTitle = ReadFont(ini, "ChartBottomAxisTitleFont");
    p.RightAxisTitle = ReadFont(ini, "ChartRightAxisTitleFont");
    p.SeriesFont = ReadFont(ini, "SeriesSetting");
    p.SeriesColor = ini.ReadInteger("SeriesSetting", "BkColor", 0);
    p.NoteFont = ReadFont(ini, "ChartLabelSetting");
    p.NoteColor = ini.ReadInteger("ChartLabelSetting", "BkColor", 0);
    p.NoteTransparent = ini.ReadBool("ChartLabelSetting", "IsTrans", false);
    // A value outside the range is pulled to the nearer end, so 250 reads as 100 and -5 as 0.
    p.NoteTransparency = std::clamp(ini.ReadInteger("ChartLabelSetting", "TransValue", 80), 0, 100);
    p.SaveChartPictures = ini.ReadBool("ChartSaveSetting", "IsSaveChartToTavix", false);
    // A file without this section gets the struct's own default color, size and name, where the
    // fonts above fall back to an empty TFontSetting.
    p.AxisNumbers = ReadFont(ini, "SeriesDataFont", TChartProperties{}.AxisNumbers);
    p.LeftLabels = count("LeftCount", 4);
    p.BottomLabels = count("BottomCount", 6);
    p.LeftFormat = ini.ReadString("AxiesLabel", "LeftFormat", "0.00");
    p.BottomFormat = ini.ReadString("AxiesLabel", "BottomFormat", "0.00");
    return p;
}

void WriteChartProperties(TIniFile& ini, const TChartProperties& p) {
    ini.WriteInteger("ChartColor", "Color", p.ChartColor);
    WriteFont(ini, "ChartTitleFont", p.Title);
    WriteFont(ini, "ChartSubTitleFont", p.SubTitle);
    WriteFont(ini, "ChartFootFont", p.Foot);
    WriteFont(ini, "ChartLeftAxisTitleFont", p.LeftAxisTitle);
    WriteFont(ini, "ChartBottomAxisTitleFont", p.BottomAxisTitle);
    WriteFont(ini, "ChartRightAxisTitleFont", p.RightAxisTitle);
    WriteFont(ini, "SeriesSetting", p.SeriesFont);
    ini.WriteInteger("SeriesSetting", "BkColor", p.SeriesColor);
    WriteFont(ini, "ChartLabelSetting", p.NoteFont);
    ini.WriteInteger("ChartLabelSetting", "BkColor", p.NoteColor);
    ini.WriteBool("ChartLabelSetting", "IsTrans", p.NoteTransparent);
    ini.WriteInteger("ChartLabelSetting", "TransValue", p.NoteTransparency);
    ini.WriteBool("ChartSaveSetting", "IsSaveChartToTavix", p.SaveChartPictures);
    WriteFont(ini, "SeriesDataFont", p.AxisNumbers);
    ini.WriteInteger("AxiesLabel", "LeftCount", p.LeftLabels + 1);
    ini.WriteInteger("AxiesLabel", "BottomCount", p.BottomLabels + 1);
    ini.WriteString("AxiesLabel", "LeftFormat", p.LeftFormat);
    ini.WriteString("AxiesLabel", "BottomFormat", p.BottomFormat);
}

TChartProperties LoadChartProperties() {
    return ReadChartProperties(TIniFile(ChartConfigFileName()));
}

void SaveChartProperties(const TChartProperties& properties) {
    UpdateUserCopy(UserChartConfigFileName(), InstalledChartConfigFileName(),
                   [&](TIniFile& ini) { WriteChartProperties(ini, properties); });
}

// ---- Series ----------------------------------------------------------------------------------

const std::array<TSeriesKind, kSeriesKindCount>& SeriesKinds() {
    using D = TSeriesDrawing;
    // The order is part of the contract: callers pass an index into this table, and
    // SeriesKindNames reads its names by the same order. The names are INI section names, so
    // renaming one loses the settings stored under it.
    static const std::array<TSeriesKind, kSeriesKindCount> kinds = {{
        {"ActualFlowRate", D::Line},
        {"ActualPressure", D::Points},
        {"ActualPSID", D::Points},
        {"ActualPressureDerivative", D::Points},
        {"AcademicPressure", D::Line},
        {"AcademicPSID", D::Line},
        {"AcademicPressureDerivative", D::Line},
        {"TimeTemperature", D::Points},
        {"TimeDepth", D::Points},
        {"TimeCoverPressure", D::Points},
        {"TimeOilPressure", D::Points},
        {"RevisePressure", D::Points},
        {"RevisePSID", D::Points},
        {"RevisePressureDerivative", D::Points},
    }};
    return kinds;
}

// The range check for the series functions below, which take an empty result as "no such series".
std::optional<TSeriesKind> SeriesKindAt(int position) {
    if (position < 0 || position >= kSeriesKindCount) {
        return std::nullopt;
    }
    return SeriesKinds()[static_cast<size_t>(position)];
}

std::optional<TSeriesProperties> ReadSeriesProperties(const TIniFile& ini, int position) {
    const auto kind = SeriesKindAt(position);
    if (!kind) {
        return std::nullopt;
    }
    const std::string_view s = kind->Section;
    TSeriesProperties p;
    // The color comes from this key alone; the pen colors that WriteSeriesProperties also stores
    // are not read back.
    p.Color = ini.ReadInteger(s, "SeriesColor", 0);
    if (kind->Drawing == TSeriesDrawing::Line) {
        // The style ranges, 0..4 here and 0..11 for pointers, match the key ranges in
        // SeriesStyleNames, so a style read here always has an entry in that list. For a line,
        // Height and PointerVisible keep their struct defaults.
        p.Style = std::clamp(ini.ReadInteger(s, "LinePen.Style", 0), 0, 4);
        p.Width = std::clamp(ini.ReadInteger(s, "LinePen.Width", 0), 0, 100);
    } else {
        p.Style = std::clamp(ini.ReadInteger(s, "Pointer.Style", 0), 0, 11);
        p.Width = std::clamp(ini.ReadInteger(s, "Pointer.HorizSize", 0), 0, 100);
        p.Height = std::clamp(ini.ReadInteger(s, "Pointer.VertSize", 0), 0, 100);
        p.PointerVisible = ini.ReadBool(s, "Pointer.Visible", true);
    }
    return p;
}

void WriteSeriesProperties(TIniFile& ini, int position, const TSeriesProperties& p) {
    const auto kind = SeriesKindAt(position);
    if (!kind) {
        return;
    }
    const std::string_view s = kind->Section;
    if (kind->Drawing == TSeriesDrawing::Line) {
        ini.WriteInteger(s, "LinePen.Style", p.Style);
        ini.WriteInteger(s, "LinePen.Width", p.Width);
        ini.WriteInteger(s, "LinePen.Color", p.Color);
    } else {
        ini.WriteInteger(s, "Pointer.Style", p.Style);
        ini.WriteBool(s, "Pointer.Visible", p.PointerVisible);
        // A pointer size below 1 is stored as 1. A missing size reads as 0, so loading and saving
        // such a series unchanged writes 1.
        ini.WriteInteger(s, "Pointer.VertSize", std::max(p.Height, 1));
        ini.WriteInteger(s, "Pointer.HorizSize", std::max(p.Width, 1));
        ini.WriteBool(s, "Pointer.Pen.Visible", p.PointerVisible);
        ini.WriteInteger(s, "Pointer.Pen.Color", p.Color);
    }
    ini.WriteInteger(s, "SeriesColor", p.Color);
}

std::optional<TSeriesProperties> LoadSeriesProperties(int position) {
    return ReadSeriesProperties(TIniFile(SeriesConfigFileName()), position);
}

void SaveSeriesProperties(int position, const TSeriesProperties& properties) {
    // Checked before the update, because WriteSeriesProperties would skip a bad position but the
    // user's copy would still be written.
    if (!SeriesKindAt(position)) {
        return;
    }
    UpdateUserCopy(UserSeriesConfigFileName(), InstalledSeriesConfigFileName(),
                   [&](TIniFile& ini) { WriteSeriesProperties(ini, position, properties); });
}

std::vector<std::string> SeriesKindNames(const fs::path& programFolder, std::string_view language) {
    // Keys start at 1 while positions start at 0, so the name for position 0 is under key 1. A
    // missing name becomes a single space.
    return ReadList(LanguageListFile(programFolder, language, "SeriesName.ini"), "SeriesStyleName",
                    1, kSeriesKindCount, " ");
}

std::vector<std::string> SeriesStyleNames(const fs::path& programFolder, std::string_view language,
                                          TSeriesDrawing drawing) {
    if (drawing == TSeriesDrawing::Line) {
        // Keys start at 0 here, so the index in the list is the style number itself.
        return ReadList(LanguageListFile(programFolder, language, "SeriesLineStyle.ini"),
                        "SeriesLineStyle", 0, 4, "");
    }
    return ReadList(LanguageListFile(programFolder, language, "SeriesPointerStyle.ini"),
                    "SeriesPointerStyle", 0, 11, "");
}

} // namespace tavix
