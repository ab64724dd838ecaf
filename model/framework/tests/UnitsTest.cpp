// The one conversion between the internal units and the unit system shown, over
// every unit-bearing code of the program's unit files: the shown value against
// the units' definitions (not the files' own factors), the value read back, and
// that showing, hiding, switching and showing again gives the same text and
// leaves the stored value alone.

#include "FrameworkTestSupport.h"

#include "tavix/core/IniFile.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/model/DocumentView.h"
#include "tavix/model/Param.h"
#include "tavix/model/Units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace tavix {
namespace {

const fs::path DataDir = fs::path(TAVIX_SOURCE_DIR) / "data";

// The field units by their definitions: 1 psi = 6894.757293168 Pa, 1 ft =
// 0.3048 m, 1 bbl = 0.158987294928 m3, 1 darcy = 9.869233e-13 m2, 1 cp =
// 1 mPa s, 1 in = 25.4 mm, degrees Fahrenheit = 1.8 C + 32. Each label maps an internal value
// to the field value.
double Psi(double mpa) {
    return mpa * 1e6 / 6894.757293168;
}
double Feet(double m) {
    return m / 0.3048;
}
double Barrels(double m3) {
    return m3 / 0.158987294928;
}
double Millidarcy(double um2) {
    return um2 * 1e-12 / 9.869233e-13 * 1000;
}

const std::map<std::string, double (*)(double)>& FieldDefinitions() {
    static const std::map<std::string, double (*)(double)> table = {
        {"psi", [](double v) { return Psi(v); }},
        {"psi/cycle", [](double v) { return Psi(v); }},
        {"psi/ft", [](double v) { return Psi(v) / Feet(1); }},
        {"1/psi", [](double v) { return v / Psi(1); }},
        {"ft", [](double v) { return Feet(v); }},
        {"ft2", [](double v) { return Feet(Feet(v)); }},
        {"ft/psi", [](double v) { return Feet(v) / Psi(1); }},
        {"bbl", [](double v) { return Barrels(v); }},
        {"bbl/psi", [](double v) { return Barrels(v) / Psi(1); }},
        {"STB/d", [](double v) { return Barrels(v); }},
        {"bbl/d", [](double v) { return Barrels(v); }},
        {"Mscf/d", [](double v) { return Feet(Feet(Feet(v))) / 1000; }},
        {"scf/STB", [](double v) { return Feet(Feet(Feet(v))) / Barrels(1); }},
        {"mD", [](double v) { return Millidarcy(v); }},
        {"mD/cp", [](double v) { return Millidarcy(v); }},
        {"mD.ft", [](double v) { return Millidarcy(Feet(v)); }},
        {"mD.ft/cp", [](double v) { return Millidarcy(Feet(v)); }},
        {"mD.psi/cp", [](double v) { return Millidarcy(Psi(v)); }},
        // A length times the square root of a permeability (m.um).
        {"ft.mD^0.5", [](double v) { return Feet(v) * std::sqrt(Millidarcy(1)); }},
        {"°F", [](double v) { return v * 1.8 + 32; }},
        {"°F/100ft", [](double v) { return v * 1.8 / Feet(1); }},
        {"in", [](double mm) { return mm / 25.4; }},
        // A gas's volume factor: reservoir barrels per thousand standard cubic feet.
        {"rb/Mscf", [](double v) { return Barrels(v) / (Feet(Feet(Feet(1))) / 1000); }},
    };
    return table;
}

// Labels the field system shares with the internal one (the value is shown as
// it is stored).
bool SameInBoth(const std::string& label) {
    for (const char* same : {"", "h", "1/h", "cp", "rb/STB", "°", "g/cm3", "kg/m3", "ppm", "rad",
                             "W/(m.K)", "J/(kg.K)", "m3/s"}) {
        if (label == same) {
            return true;
        }
    }
    return false;
}

TEST(Units, EveryCodeShownAndReadBackInBothSystems) {
    test::TFrameworkData data{DataDir};
    // The labels' words in English, as the unit files write them.
    SetCurrentLanguageName("english");
    const TIniFile field(DataDir / "Config" / "Unit" / "FieldUnit.ini");
    const std::vector<std::string> codes = field.ReadSection("FieldUnit");
    ASSERT_GT(codes.size(), 300u);
    int converted = 0;
    for (const std::string& code : codes) {
        SCOPED_TRACE(code);
        const TParamUnitRecord stand = UnitOf(code, "StandUnit");
        const TParamUnitRecord shown = UnitOf(code, "FieldUnit");
        // The internal system shows the stored number itself.
        EXPECT_EQ(stand.UnitFactor, 1.0);
        EXPECT_EQ(stand.UnitOffset, 0.0);
        EXPECT_EQ(stand.UnitLabel, InternalUnitLabel(code));
        // A value of a few magnitudes and signs, shown against the definition.
        for (const double v : {0.0, 1.0, 23.45, -7.5, 1.5e-5}) {
            const double f = Show(shown, v).Value();
            if (SameInBoth(shown.UnitLabel)) {
                EXPECT_EQ(f, v) << shown.UnitLabel;
            } else {
                const auto definition = FieldDefinitions().find(shown.UnitLabel);
                ASSERT_NE(definition, FieldDefinitions().end())
                    << "a field label without a definition here: " << shown.UnitLabel;
                // A volume kept in 10^4 m3 is that many cubic metres.
                const double base = stand.UnitLabel == "10^4 m3" ? v * 1e4 : v;
                const double expected = definition->second(base);
                // The files keep seven significant digits of each factor.
                EXPECT_NEAR(f, expected, 1e-6 * std::fabs(expected) + 1e-9) << shown.UnitLabel;
                ++converted;
            }
            // What is shown reads back to the stored value, in either system:
            // the decimals grow with a factor below 1, so that a small field
            // value (1.5e-5 1/MPa = 1.03e-7 1/psi) keeps its digits.
            for (const TParamUnitRecord& unit : {stand, shown}) {
                // (Below 1e-6 the number format writes three digits, 1.03E-7,
                // in either system.)
                const double magnitude = std::fabs(Show(unit, v).Value());
                if (magnitude > 0 && magnitude < 1e-6) {
                    continue;
                }
                const std::optional<double> back =
                    ReadShownText(unit, ShownText(unit, v, 10, false));
                ASSERT_TRUE(back.has_value());
                EXPECT_NEAR(*back, v, 1e-6 * std::fabs(v) + 1e-12) << ShownText(unit, v, 10);
            }
        }
    }
    EXPECT_GT(converted, 0);
    EXPECT_TRUE(data.Notifier.Messages().empty());
    SetCurrentLanguageName("");
}

// A unit label that holds a word ("MPa/cycle") shows it in the active
// language, in either unit system, and in a language asked for by name; unit
// symbols stay as they are; the label a saved document writes is the file's.
TEST(Units, ALabelsWordsAreTheLanguagesAndTheStoredLabelStaysAsWritten) {
    test::TFrameworkData data{DataDir};
    const struct {
        const char* Language;
        const char* System;
        const char* Slope;    // 11.3, a pressure per log cycle
        const char* Pressure; // 32.2
    } cases[] = {{"chinese", "StandUnit", "MPa/周期", "MPa"},
                 {"chinese", "FieldUnit", "psi/周期", "psi"},
                 {"english", "StandUnit", "MPa/cycle", "MPa"},
                 {"english", "FieldUnit", "psi/cycle", "psi"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Language) + " " + c.System);
        SetCurrentLanguageName(c.Language);
        EXPECT_EQ(UnitOf("11.3", c.System).UnitLabel, c.Slope);
        EXPECT_EQ(ReadParamUnit("11.4", c.System).UnitLabel, c.Slope);
        EXPECT_EQ(UnitOf("32.2", c.System).UnitLabel, c.Pressure);
        // Asked in a language by name, whatever the active one.
        const char* other = std::string_view(c.Language) == "chinese" ? "english" : "chinese";
        SetCurrentLanguageName(other);
        EXPECT_EQ(UnitOf("11.3", c.System, c.Language).UnitLabel, c.Slope);
        EXPECT_EQ(UnitOf("11.3", c.System, c.Language).UnitFactor,
                  UnitOf("11.3", c.System).UnitFactor);
        EXPECT_EQ(InternalUnitLabel("11.3"), "MPa/cycle") << "what a saved document holds";
    }
    // A label put together from the plot's units.
    EXPECT_EQ(UnitLabelInLanguage("MPa/(m3/d)/cycle", "chinese"), "MPa/(m3/d)/周期");
    EXPECT_EQ(UnitLabelInLanguage("Mscf/d", "chinese"), "Mscf/d");
    EXPECT_EQ(UnitLabelInLanguage("psi/cycle", "english"), "psi/cycle");
    EXPECT_TRUE(data.Notifier.Messages().empty());
    SetCurrentLanguageName("");
}

// A printed value keeps its significant digits in the other system: the
// decimals grow by the decades a factor below 1 takes off and shrink by those
// one above 10 adds. Each case: a value with its decimals in the internal unit,
// and the text an engineer writes for it in the field unit (the standard
// factors). A shown value, which may be read back, keeps its decimals.
TEST(Units, PrintedDecimalsKeepTheSignificantDigits) {
    struct TCase {
        const char* Label;
        double Factor, Internal;
        int Decimals;
        const char* Text;
    };
    const TCase cases[] = {
        {"mD", 1013.25, 0.050020, 6, "50.683"},          // from µm²
        {"psi", 145.0377, 29.9999, 4, "4351.12"},        // from MPa
        {"mD.ft", 3324.3, 0.5002, 4, "1662.8"},          // from µm²·m
        {"ft", 3.28084, 639.27, 2, "2097.34"},           // from m: under 10, as many
        {"bbl/psi", 0.0433667, 0.10005, 5, "0.0043388"}, // from m³/MPa
        {"scf", 35314.67, 12.5, 2, "441433"},            // none below 0
    };
    for (const TCase& c : cases) {
        const TParamUnitRecord unit{c.Label, c.Factor, 0};
        EXPECT_EQ(FormatNumber(PrintedDecimals(unit, c.Decimals), Show(unit, c.Internal).Value()),
                  c.Text)
            << c.Label;
    }
    EXPECT_EQ(ShownDecimals(TParamUnitRecord{"mD", 1013.25, 0}, 6), 6);
}

TEST(Units, ShowHideSwitchShowAgainGivesTheSameText) {
    test::TFrameworkData data{DataDir};
    const TIniFile field(DataDir / "Config" / "Unit" / "FieldUnit.ini");
    for (const std::string& code : field.ReadSection("FieldUnit")) {
        SCOPED_TRACE(code);
        TParam p(code, std::string_view(code.find('@') == std::string::npos ? "" : code));
        const double stored = 12.345678;
        p.Value = p.MatchValue = stored;
        p.SetUnitSystem("FieldUnit");
        const std::string first = ShownText(p.Unit(), p.Value, 6);
        // The form hides, the unit system switches and back, the form shows again.
        p.SetUnitSystem("StandUnit");
        const std::string metric = ShownText(p.Unit(), p.Value, 6);
        p.SetUnitSystem("FieldUnit");
        EXPECT_EQ(ShownText(p.Unit(), p.Value, 6), first);
        EXPECT_EQ(metric, ShownText(UnitOf(code, "StandUnit"), stored, 6));
        EXPECT_EQ(p.Value, stored);
        EXPECT_EQ(p.MatchValue, stored);
    }
}

TEST(Units, TemperaturesTakeTheOffsetRangesAndBadTextsAreRefused) {
    test::TFrameworkData data{DataDir};
    const TParamUnitRecord fahrenheit = UnitOf("2.9", "FieldUnit");
    EXPECT_EQ(fahrenheit.UnitLabel, "°F");
    EXPECT_DOUBLE_EQ(Show(fahrenheit, 80).Value(), 176);
    EXPECT_DOUBLE_EQ(Show(fahrenheit, -40).Value(), -40);
    EXPECT_NEAR(*ReadShownText(fahrenheit, " 212 "), 100, 1e-12);
    // A difference has no offset: a gradient of 1.8 degrees F is one of 1 C.
    EXPECT_DOUBLE_EQ(ShowDifference(fahrenheit, 1), 1.8);

    const TParamUnitRecord psi = UnitOf("2.8", "FieldUnit");
    for (const char* bad : {"", "psi", "12,5", "1e999", "nan", "3626 psi"}) {
        EXPECT_FALSE(ReadShownText(psi, bad).has_value()) << bad;
    }
    EXPECT_NEAR(*ReadShownText(psi, "3626"), 3626 / 145.0377, 1e-9);
    // Unknown code or system: the internal unit, quietly.
    const TParamUnitRecord none = UnitOf("99.99", "FieldUnit");
    EXPECT_EQ(Show(none, 5).Value(), 5);
    EXPECT_EQ(Show(UnitOf("2.8", "NoSuchSystem"), 5).Value(), 5);
    EXPECT_TRUE(data.Notifier.Messages().empty());
}

} // namespace
} // namespace tavix
