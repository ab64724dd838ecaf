#pragma once
// Coordinate systems: the choice of time and pressure functions in which the
// analysis plots are drawn (elapsed time, Horner time, equivalent time,
// rate-normalised pressure ...). A TCoordinate holds, for one system identified
// by its Number, the axis titles, chart titles and series names of every plot
// kind in the current language, and the unit labels and factors of time,
// pressure and rate in the current unit system.
//
// The titles come from
//   Config/language/<language>/<Coordinate|GasCoordinate>/Coordinate<Number>.ini
// with one section per plot kind (CSQT, SDST, XXT, XXLT, SXXLT, QMLT, BDST, PPDT,
// SLPDT, YLDSXXT, MNFXBDST, LSNHT, WYCSDST, YYCSDST) and keys bottom, left,
// right, title.

#include "tavix/core/ArrayTypes.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/model/Element.h"
#include "tavix/model/OwnedList.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

class IDocumentView;

struct TChartTitleRecord {
    std::string Bottom; // bottom-axis title
    std::string Left;   // left-axis title
    std::string Text3;  // a third text, never set here
    std::string Right;  // right-axis title
    std::string Title;  // chart title
};

class TCoordinate : public TAbstractElement {
public:
    // Number := number; Symbol := ReadCoordinateSymbol(number, language, document)
    // (document nullptr: none open).
    TCoordinate(int number, std::string_view language, const IDocumentView* document);

    std::string SeriesName6, SeriesName7, SeriesName5;
    TChartTitleRecord BDSTTitles; // semi-log plot
    TChartSubTitleRecord SubTitles;
    TChartTitleRecord CSQTTitles; // test-history plot: bottom time, left pressure, right rate
    std::string SeriesName3;
    int Number = 1;
    TChartTitleRecord LSNHTTitles, MNFXBDSTTitles;
    std::string CoordinateTypeName;
    TParamUnitRecord PressureUnit; // code "32.2"
    std::string SeriesName4;
    TChartTitleRecord PPDTTitles;
    std::string SeriesName2;
    TParamUnitRecord RateUnit; // code "32.3" ("32.6", the gas rate, for a gas well)
    TChartTitleRecord QMLTTitles;
    TChartTitleRecord SDSTTitles;         // log-log plot
    std::vector<std::string> SeriesNames; // 12 texts, items 1 to 11 used
    TChartTitleRecord SLPDTTitles, SXXLTTitles;
    std::string Symbol;
    TParamUnitRecord TimeUnit;       // code "32.1"
    TChartTitleRecord WYCSDSTTitles; // dimensionless log-log plot
    TChartTitleRecord XXLTTitles, XXTTitles, YLDSXXTTitles;
    TChartTitleRecord YYCSDSTTitles; // dimensional log-log plot

    // The document whose analysis method picks the title folder (nullptr: none).
    void SetDocument(const IDocumentView* document);

    // Reads the series names, the type name, the subtitles and every title of
    // the language. A file that cannot be read reports "读取<path>有错误!"
    // (titles read so far stay); a missing file leaves the titles empty.
    void SetLanguage(std::string_view language) override;
    // Reads the time, pressure and rate units and appends ", <label>" to the
    // titles: CSQT bottom/left/right; bottom (time) and left (pressure) of every
    // other plot but the dimensionless log-log plot (the derivative-slope plot's
    // left axis has no unit). A gas well's pressure axes on the normalised
    // pseudo-pressure say at which pressure it is normalised (the reference
    // "2.8" in the pressure unit, message6300). Each call appends again, so
    // it runs once after each SetLanguage.
    void SetUnitSystem(std::string_view unitSystem) override;

    // The unit of a flow segment's line slope ("17.15") on this system's
    // specialised plots: their pressure over their time function (per cycle,
    // per hour ...), over the rate on the rate-normalised system 5; no label,
    // the run's unit being the plot's. A stored slope shown through it reads
    // as the plot's note writes it (ShownLineSlope of ui/charts).
    TParamUnitRecord LineSlopeUnit() const;
    // The unit of a line's intercept ("17.14") on this system's plots: the
    // pressure unit (over the rate unit on the rate-normalised system 5), with
    // its label, as the plot's pressure axis shows it.
    TParamUnitRecord LineInterceptUnit() const;
    // The label of a line's slope on a plot kind (a flow segment's ChartName):
    // the intercept's label per log cycle ("BDST"), per the time unit ("XXT"),
    // per its square root ("XXLT"), its fourth root ("SXXLT"), times its square
    // root ("QMLT"); empty for another kind. LineSlopeUnit's factor converts it.
    // Its words ("cycle") are the language's (the active one when none is given).
    std::string LineSlopeLabel(std::string_view chartName, std::string_view language = {}) const;

    // The title file of a coordinate system; the empty path for a language that is
    // not a plain folder name.
    static std::filesystem::path IniPath(int number, std::string_view language,
                                         const IDocumentView* document);

private:
    const IDocumentView* Document_ = nullptr;
    std::string Language_; // of the last SetLanguage
};

class TCoordinateItems : public TOwnedList<TCoordinate> {
public:
    int CurrentIndex = 0;
    // The current system; nullptr when CurrentIndex names none.
    const TCoordinate* Current() const {
        return CurrentIndex >= 0 && CurrentIndex < Count() ? &GetItem(CurrentIndex) : nullptr;
    }
    void SetLanguage(std::string_view language);
    void SetUnitSystem(std::string_view unitSystem);
};

// Why the current period cannot be read on the coordinate system of that number:
// the key of the message that says so, "" when it can. The Horner system (2) is
// for a shut-in (test kinds 2 and 4), "message5307" on a flowing period; the
// superposition systems (4 and 5) of a shut-in need a rate before it in the rate
// history (rows as TransformTestData reads them), "message5308" without one.
std::string CoordinateRefusal(int number, int periodType, const TTestDataRecord& rates, int period);

} // namespace tavix
