/*
 * Builds the texts and units of the plots' coordinate systems: series names and axis titles are
 * read per language, then unit labels are appended to those titles. SetLanguage assigns the titles
 * and SetUnitSystem adds to them, so the language comes first and a change of units needs the
 * titles read anew. The document decides which folder is read and which rate unit applies. The
 * slope and intercept helpers describe fitted lines in the chosen units, and CoordinateRefusal
 * tells whether a period can be shown on a system.
 */
#include "tavix/model/Coordinate.h"

#include "tavix/core/IniFile.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/Notifier.h"
#include "tavix/core/TestDataTransform.h"
#include "tavix/model/DocumentView.h"
#include "tavix/model/Units.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace tavix {
namespace {

// Titles read with "bottom", "Left" and "Title" (key case does not matter).
struct TTitleSection {
    std::string_view Section;
    TChartTitleRecord TCoordinate::*Titles;
};

// CSQT and SDST are absent because SetLanguage reads them by hand: one has a right axis, the other
// borrows its title from another section.
constexpr TTitleSection PlainSections[] = {
    {"XXT", &TCoordinate::XXTTitles},           {"XXLT", &TCoordinate::XXLTTitles},
    {"SXXLT", &TCoordinate::SXXLTTitles},       {"QMLT", &TCoordinate::QMLTTitles},
    {"BDST", &TCoordinate::BDSTTitles},         {"PPDT", &TCoordinate::PPDTTitles},
    {"SLPDT", &TCoordinate::SLPDTTitles},       {"YLDSXXT", &TCoordinate::YLDSXXTTitles},
    {"MNFXBDST", &TCoordinate::MNFXBDSTTitles}, {"LSNHT", &TCoordinate::LSNHTTitles},
    {"WYCSDST", &TCoordinate::WYCSDSTTitles},   {"YYCSDST", &TCoordinate::YYCSDSTTitles},
};

// The plots whose bottom axis is time and left axis pressure (every plot but the
// history plot and the dimensionless log-log plot).
constexpr TChartTitleRecord TCoordinate::*UnitTitles[] = {
    &TCoordinate::SDSTTitles,     &TCoordinate::XXTTitles,   &TCoordinate::XXLTTitles,
    &TCoordinate::SXXLTTitles,    &TCoordinate::QMLTTitles,  &TCoordinate::BDSTTitles,
    &TCoordinate::PPDTTitles,     &TCoordinate::SLPDTTitles, &TCoordinate::YLDSXXTTitles,
    &TCoordinate::MNFXBDSTTitles, &TCoordinate::LSNHTTitles, &TCoordinate::YYCSDSTTitles,
};

// Changes the title in place: "Time" with "h" becomes "Time, h", and a second call would append
// again.
void AppendUnit(std::string& title, const std::string& label) {
    title += ", ";
    title += label;
}

} // namespace

TCoordinate::TCoordinate(int number, std::string_view language, const IDocumentView* document)
    : Number(number), Document_(document) {
    Symbol = ReadCoordinateSymbol(number, language, document);
}

// Titles and units already read stay as they are; the new document counts from the next
// SetLanguage or SetUnitSystem.
void TCoordinate::SetDocument(const IDocumentView* document) {
    Document_ = document;
}

// With the folder name "Coordinate", number 2 gives Coordinate/Coordinate2.ini under the language
// folder. An empty language folder gives an empty path, which SetLanguage treats as no file.
fs::path TCoordinate::IniPath(int number, std::string_view language,
                              const IDocumentView* document) {
    fs::path folder = LanguageFolderPath(language);
    if (folder.empty()) {
        return {};
    }
    return folder / std::string(GetCoordinateFolderName(document)) /
           ("Coordinate" + std::to_string(number) + ".ini");
}

void TCoordinate::SetLanguage(std::string_view language) {
    Language_ = std::string(language);
    // Twelve entries let the series number serve as the index; entry 0 stays empty.
    SeriesNames.assign(12, std::string());
    for (int i = 1; i <= 11; ++i) {
        SeriesNames[static_cast<std::size_t>(i)] = ReadSeriesName(std::to_string(i), language);
    }
    SeriesName2 = ReadSeriesName("2", language);
    SeriesName3 = ReadSeriesName("3", language);
    SeriesName4 = ReadSeriesName("4", language);
    SeriesName5 = ReadSeriesName("5", language);
    SeriesName6 = ReadSeriesName("6", language);
    SeriesName7 = ReadSeriesName("7", language);
    CoordinateTypeName = ReadCoordinateTypeName(std::to_string(Number), language);
    SubTitles = ReadChartSubTitles(language);

    fs::path file = IniPath(Number, language, Document_);
    std::error_code ec;
    // With the error_code overload a failed lookup counts as a missing file instead of throwing.
    if (file.empty() || !fs::exists(file, ec)) {
        return; // no file: every title empty
    }
    try {
        TIniFile ini(file);
        auto read = [&ini](std::string_view section, std::string_view key) {
            return ini.ReadString(section, key, "");
        };
        CSQTTitles.Bottom = read("CSQT", "bottom");
        CSQTTitles.Left = read("CSQT", "left");
        CSQTTitles.Right = read("CSQT", "right");
        CSQTTitles.Title = read("CSQT", "title");
        SDSTTitles.Bottom = read("SDST", "bottom");
        SDSTTitles.Left = read("SDST", "Left");
        // The log-log chart is titled with the semi-log plot's time axis.
        SDSTTitles.Title = read("BDST", "bottom");
        for (const TTitleSection& s : PlainSections) {
            TChartTitleRecord& titles = this->*(s.Titles);
            titles.Bottom = read(s.Section, "bottom");
            titles.Left = read(s.Section, "Left");
            titles.Title = read(s.Section, "Title");
        }
    } catch (const std::exception&) {
        // Titles assigned before the failure keep their new text and the rest stay as they were.
        GetNotifier().ShowMessageBox("提示", "读取" + file.string() + "有错误!",
                                     TMessageKind::Information);
    }
}

// Only the factor is set, because a slope is a difference and a pressure offset cancels out.
// System 5 plots pressure per rate: factors 2 for pressure and 4 for rate give 0.5.
TParamUnitRecord TCoordinate::LineSlopeUnit() const {
    TParamUnitRecord unit;
    unit.UnitFactor = IsUsableUnit(PressureUnit) ? PressureUnit.UnitFactor : 1.0;
    if (Number == 5 && IsUsableUnit(RateUnit)) {
        unit.UnitFactor /= RateUnit.UnitFactor;
    }
    return unit;
}

TParamUnitRecord TCoordinate::LineInterceptUnit() const {
    TParamUnitRecord unit = IsUsableUnit(PressureUnit) ? PressureUnit : TParamUnitRecord{};
    if (Number == 5 && IsUsableUnit(RateUnit)) {
        unit.UnitFactor /= RateUnit.UnitFactor;
        // An absolute pressure keeps its offset, but a pressure per rate must not be shifted by
        // one.
        unit.UnitOffset = 0;
        if (!unit.UnitLabel.empty() && !RateUnit.UnitLabel.empty()) {
            unit.UnitLabel += "/(" + RateUnit.UnitLabel + ")";
        }
    }
    return unit;
}

std::string TCoordinate::LineSlopeLabel(std::string_view chartName,
                                        std::string_view language) const {
    // Taken from the intercept's unit so that system 5 brings its per-rate label along.
    const std::string pressure = LineInterceptUnit().UnitLabel;
    const std::string time = TimeUnit.UnitLabel.empty() ? std::string("h") : TimeUnit.UnitLabel;
    if (pressure.empty()) {
        return {};
    }
    if (chartName == "BDST") {
        // Only this label holds a word, so only it depends on the language. The view of a
        // temporary CurrentLanguageName result stays valid until the call returns.
        return UnitLabelInLanguage(pressure + "/cycle",
                                   language.empty() ? CurrentLanguageName() : language);
    }
    if (chartName == "XXT") {
        return pressure + "/" + time;
    }
    if (chartName == "XXLT") {
        return pressure + "/" + time + "^0.5";
    }
    if (chartName == "SXXLT") {
        return pressure + "/" + time + "^0.25";
    }
    if (chartName == "QMLT") {
        // A product, not a quotient: the slope is pressure over time^-0.5, so MPa and h give
        // MPa·h^0.5.
        return pressure + "·" + time + "^0.5";
    }
    return {};
}

void TCoordinate::SetUnitSystem(std::string_view unitSystem) {
    TimeUnit = ReadParamUnit("32.1", unitSystem);
    PressureUnit = ReadParamUnit("32.2", unitSystem);
    // A gas well's rates are gas rates (Mscf/d in field units).
    const bool gas = Document_ && Document_->FluidKind() == 2;
    RateUnit = ReadParamUnit(gas ? "32.6" : "32.3", unitSystem);
    AppendUnit(CSQTTitles.Bottom, TimeUnit.UnitLabel);
    AppendUnit(CSQTTitles.Left, PressureUnit.UnitLabel);
    AppendUnit(CSQTTitles.Right, RateUnit.UnitLabel);
    // The Horner ratio and the superposition time are no times: the plots that
    // show them (all but the Cartesian, derivative and history-match plots, whose
    // bottom axis is the elapsed time) carry no time unit there. The derivative
    // slope is a number; the pressure derivative a pressure per time.
    const bool ratio = Number == 2 || Number == 4;
    // The normalised pseudo-pressure of a gas well is no pressure: its axes say
    // at which pressure it reads as one.
    std::string reference;
    // A name starting with "Gas" is returned only for a non-null document, so Document_ can be
    // dereferenced below.
    if (GetCoordinateFolderName(Document_).starts_with("Gas")) {
        double pi = 0;
        try {
            pi = Document_->BaseValueOf("2.8");
        } catch (const std::out_of_range&) {
        }
        // pi stays 0 when the code is unknown, and then no reference is appended.
        if (pi > 0) {
            const bool chinese = Language_ == "chinese";
            reference = GetMessageText("message6300", Language_.empty() ? "chinese" : Language_) +
                        ShownText(PressureUnit, pi, 2, true) + (chinese ? "）" : ")");
        }
    }
    if (!reference.empty())
        CSQTTitles.Left += reference;
    for (auto titles : UnitTitles) {
        // On systems 2 and 4 these plots still get the time unit while BDST, for one, gets none;
        // on the other systems every plot in the list gets it.
        const bool elapsed =
            titles == &TCoordinate::XXTTitles || titles == &TCoordinate::PPDTTitles ||
            titles == &TCoordinate::SLPDTTitles || titles == &TCoordinate::YLDSXXTTitles ||
            titles == &TCoordinate::LSNHTTitles;
        if (elapsed || !ratio)
            AppendUnit((this->*titles).Bottom, TimeUnit.UnitLabel);
        // With MPa and h these two left axes read MPa/h and take no reference; the left axis of
        // SLPDT gets no unit.
        if (titles == &TCoordinate::PPDTTitles || titles == &TCoordinate::YLDSXXTTitles)
            AppendUnit((this->*titles).Left, PressureUnit.UnitLabel + "/" + TimeUnit.UnitLabel);
        else if (titles != &TCoordinate::SLPDTTitles) {
            AppendUnit((this->*titles).Left, PressureUnit.UnitLabel);
            (this->*titles).Left += reference;
        }
    }
}

void TCoordinateItems::SetLanguage(std::string_view language) {
    for (auto& coordinate : Items_) {
        coordinate->SetLanguage(language);
    }
}

void TCoordinateItems::SetUnitSystem(std::string_view unitSystem) {
    for (auto& coordinate : Items_) {
        coordinate->SetUnitSystem(unitSystem);
    }
}

// Returns a message key when the period cannot be shown on this system, or an empty string when
// nothing speaks against it. Systems 4 and 5 are tried out only for shut-ins (period types 2 and
// 4); flowing periods pass there without a look at the rates.
std::string CoordinateRefusal(int number, int periodType, const TTestDataRecord& rates,
                              int period) {
    const bool shutIn = periodType == 2 || periodType == 4;
    if (number == 2 && !shutIn) {
        return "message5307";
    }
    if ((number == 4 || number == 5) && shutIn) {
        try {
            // The clock itself is discarded: what matters is whether the rate history forms one,
            // which the exception tells.
            ShutInClockOf(number, 0, rates.Time, rates.Value, rates.Count, period);
        } catch (const std::invalid_argument&) {
            return "message5308";
        }
    }
    return {};
}

} // namespace tavix
