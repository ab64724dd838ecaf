#pragma once
// The look of the analysis plots and their curves, from the two settings files
// ChartConfig.ini (background, fonts, legend, result box, axis labels) and
// SeriesConfig.ini (one section per curve style): the user's copies written by
// the property windows when there are any, else the installed defaults.
//
// Colours in both files are colour numbers with red in the low byte (16777215
// white, 255 red); numbers with the high byte 0xFF name a system colour (its low
// byte the index: 5 window, 15 button face ...), which takes the colour of the
// application's palette. They are converted once, when the file is read.
//
// Both files are read defensively and kept while they stay unchanged on disk: a
// missing file or key gives the defaults; a value that is not a number where one
// is expected gives the default too, and the file is reported once through the
// notifier ("读取ChartConfig.ini有错误!", caption "提示"), not once per key or per
// plot; a changed file is read and, when still faulty, reported again.

#include "tavix/ui/charts/AxisRules.h"

#include <QColor>
#include <QFont>

#include <filesystem>
#include <string>
#include <string_view>

namespace tavix {

// A colour number of the settings files as a colour (system colours from the
// application's palette; "none" 0x1FFFFFFF as a transparent colour).
QColor ColorFromTColor(int color);
// The colour number of a colour (red in the low byte; the alpha is dropped).
int TColorFromColor(const QColor& color);

struct TChartFontSpec {
    QColor Color = Qt::black;
    int Size = 0; // points; 0: the plot's own size
    std::string Name;
    int Style = -1; // 0 bold, 1 italic, 2 underline, 3 strike-out, other none
};
// The font with its family (when given), size (when given) and style.
QFont MakeChartFont(const TChartFontSpec& spec, const QFont& base);

struct TChartConfig {
    QColor Background = Qt::black;        // [ChartColor] Color
    TChartFontSpec Title;                 // [ChartTitleFont]
    TChartFontSpec SubTitle;              // [ChartSubTitleFont]
    TChartFontSpec Foot;                  // [ChartFootFont]
    TChartFontSpec LeftAxisTitle;         // [ChartLeftAxisTitleFont]
    TChartFontSpec BottomAxisTitle;       // [ChartBottomAxisTitleFont]
    TChartFontSpec RightAxisTitle;        // [ChartRightAxisTitleFont]
    QColor LegendBackground = Qt::black;  // [SeriesSetting] BkColor
    TChartFontSpec Legend;                // [SeriesSetting]
    QColor LabelBackground = Qt::black;   // [ChartLabelSetting] BkColor: the result box
    TChartFontSpec Label;                 // [ChartLabelSetting]
    bool LabelTransparent = false;        // [ChartLabelSetting] IsTrans
    int LabelTransparency = 80;           // [ChartLabelSetting] TransValue, percent
    TChartFontSpec AxisLabels;            // [SeriesDataFont]: left, bottom and right axis labels
    bool SaveChartPictures = false;       // [ChartSaveSetting] IsSaveChartToTavix
    int CompactBottomLabelSpace = 20;     // [SeriesLabelFont] Size
    TAxisLabelSettings AxisLabelSettings; // [AxiesLabel]
    bool Faulty = false;                  // a value could not be read
};

// The files the plots read: the user's copies in the config folder when they
// exist and read as settings files, else the installed ones (core ChartSettings.h).
// A user's copy that is passed over is reported once, by the readers below, while
// it stays unchanged.
std::filesystem::path ChartConfigPath();
std::filesystem::path SeriesConfigPath();

// The settings of a file (ChartConfigPath() when empty), read when first asked
// for or changed on disk.
const TChartConfig& LoadChartConfigFile(const std::filesystem::path& file = {});

// One curve style: a section of SeriesConfig.ini, with the defaults of a missing key.
struct TSeriesStyle {
    int PointerStyle = 2; // 0 rectangle, 1 circle, 2 triangle, 3 down triangle, ...
    bool PointerVisible = false;
    int PointerVertSize = 2;
    int PointerHorizSize = 2;
    bool PointerPenVisible = true;
    QColor PointerPenColor = QColor(0, 128, 0);
    QColor SeriesColor = QColor(0, 128, 0);
    int LinePenStyle = 1; // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none
    QColor LinePenColor = QColor(0, 128, 0);
    int LinePenWidth = 2;
};

// The style of a section (black series colour by default for "ActualFlowRate").
TSeriesStyle LoadSeriesStyle(std::string_view section, const std::filesystem::path& file = {});

// Forgets what was read and reported (tests change the files; the property
// windows call it after writing one, so that a rewrite within the file time's
// resolution is read too).
void ResetChartConfigCache();

} // namespace tavix
