#pragma once
// The settings of the two property windows of the plots, without widgets: the
// chart property window ("图表属性编辑器", ChartConfig.ini: the look every analysis
// plot shares) and the series property window ("曲线属性编辑器", SeriesConfig.ini:
// one section per kind of curve).
//
// The windows read the file the plots read (core ChartSettings.h: the user's copy
// in the config folder, else the installed default) and write the user's copy:
// it starts as the text of the file read, so that keys the windows do not show
// are kept, and is written whole and atomically. The installed files are never
// written.
//
// Values are kept as the files hold them: colours as colour numbers (red in the
// low byte, system colours with the high byte 0xFF), sizes in points, font face
// names, styles as a set.

#include "tavix/core/ChartSettings.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

class TIniFile;

// ---- Chart properties (ChartConfig.ini) ------------------------------------------------------

struct TFontSetting {
    int Color = 0; // colour number
    int Size = 0;  // points
    std::string Name;
    // Read through FontStyleSet: a missing Style key (0) is bold.
    TFontStyles Style = FontStyleSet(0);
};

// Every key of the window, with the value a missing key gives.
struct TChartProperties {
    int ChartColor = 0;                     // [ChartColor] Color
    TFontSetting Title;                     // [ChartTitleFont]
    TFontSetting SubTitle;                  // [ChartSubTitleFont]
    TFontSetting Foot;                      // [ChartFootFont]
    TFontSetting LeftAxisTitle;             // [ChartLeftAxisTitleFont]
    TFontSetting BottomAxisTitle;           // [ChartBottomAxisTitleFont]
    TFontSetting RightAxisTitle;            // [ChartRightAxisTitleFont]
    TFontSetting SeriesFont;                // [SeriesSetting]: the legend
    int SeriesColor = 0;                    // [SeriesSetting] BkColor
    TFontSetting NoteFont;                  // [ChartLabelSetting]: the chart notes
    int NoteColor = 0;                      // [ChartLabelSetting] BkColor
    bool NoteTransparent = false;           // [ChartLabelSetting] IsTrans
    int NoteTransparency = 80;              // [ChartLabelSetting] TransValue, 0 to 100 %
    bool SaveChartPictures = false;         // [ChartSaveSetting] IsSaveChartToTavix
    TFontSetting AxisNumbers{0, 0, "宋体"}; // [SeriesDataFont]
    // [AxiesLabel]: the numbers of axis labels as the window shows them, the
    // stored counts less one (2 to 10), and the number patterns.
    int LeftLabels = 3;
    int BottomLabels = 5;
    std::string LeftFormat = "0.00";
    std::string BottomFormat = "0.00";
};

inline constexpr int kMinAxisLabels = 2;
inline constexpr int kMaxAxisLabels = 10;

// The Style text of a font: "0" bold alone, "1" italic alone, "2" underline
// alone, "3" strike-out alone, "-1" no style or any combination.
std::string StyleToText(TFontStyles style);

TChartProperties ReadChartProperties(const TIniFile& ini);
// Writes every key, in the order of the sections above; the counts as stored
// (shown value + 1).
void WriteChartProperties(TIniFile& ini, const TChartProperties& properties);

// The settings of the file the plots read now. Throws EFileError when that file
// exists but cannot be read.
TChartProperties LoadChartProperties();
// Writes the user's copy (see above). Throws EFileError when it cannot be written;
// nothing is changed then.
void SaveChartProperties(const TChartProperties& properties);

// ---- Series properties (SeriesConfig.ini) ----------------------------------------------------

enum class TSeriesDrawing { Line, Points };

struct TSeriesKind {
    std::string_view Section;
    TSeriesDrawing Drawing;
};

// The fourteen kinds in the order of the window's list.
inline constexpr int kSeriesKindCount = 14;
const std::array<TSeriesKind, kSeriesKindCount>& SeriesKinds();
// The kind at a list position; none outside 0..13.
std::optional<TSeriesKind> SeriesKindAt(int position);

// A kind's settings. Line kinds: LinePen.Style (0 to 4), LinePen.Width and
// SeriesColor; point kinds: Pointer.Style (0 to 11), Pointer.HorizSize (Width),
// Pointer.VertSize (Height), SeriesColor and Pointer.Visible.
struct TSeriesProperties {
    int Style = 0;
    int Width = 0; // 0 to 100
    int Height = 0;
    int Color = 0; // colour number
    bool PointerVisible = true;
};

// The kind's keys (a missing key: the defaults above); none for a position
// outside the list.
std::optional<TSeriesProperties> ReadSeriesProperties(const TIniFile& ini, int position);
// Only the keys of the kind's drawing, in the window's order: for a line kind
// LinePen.Style, LinePen.Width, LinePen.Color, SeriesColor; for a point kind
// Pointer.Style, Pointer.Visible, Pointer.VertSize and Pointer.HorizSize (each at
// least 1), Pointer.Pen.Visible, Pointer.Pen.Color, SeriesColor. Nothing for a
// position outside the list.
void WriteSeriesProperties(TIniFile& ini, int position, const TSeriesProperties& properties);

// As for the chart properties: read from the file the plots read, written into the
// user's copy (only the kind's section changes). Throw EFileError.
std::optional<TSeriesProperties> LoadSeriesProperties(int position);
void SaveSeriesProperties(int position, const TSeriesProperties& properties);

// The texts of the window's lists, from the language's folder of the program data
// (<program>/Config/language/<language>/): the kind names (SeriesName.ini,
// section [SeriesStyleName], keys 1 to 14; a missing one " "; a section of their
// own, since keys 8 to 11 of [SeriesName] are the plots' titles of other
// curves), and the style
// names of a drawing (SeriesLineStyle.ini [SeriesLineStyle] keys 0 to 4, or
// SeriesPointerStyle.ini [SeriesPointerStyle] keys 0 to 11; a missing one empty).
std::vector<std::string> SeriesKindNames(const std::filesystem::path& programFolder,
                                         std::string_view language);
std::vector<std::string> SeriesStyleNames(const std::filesystem::path& programFolder,
                                          std::string_view language, TSeriesDrawing drawing);

} // namespace tavix
