// The audit run's rules on texts windows show: the faults the issue met in
// the program, each found, and the program's own texts let pass.

#include "AuditRules.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

// The labels are written plain here, "m3/d" rather than "m³/d". "h" stands in both lists, so it
// can tell neither system from the other.
const QStringList Metric = {QStringLiteral("MPa"),   QStringLiteral("m"),
                            QStringLiteral("m3/d"),  QStringLiteral("um2"),
                            QStringLiteral("mPa.s"), QStringLiteral("10^4 m3/d"),
                            QStringLiteral("h"),     QStringLiteral("1/MPa")};
// "md" and "mD" are both listed because the search returns the label in the spelling of the text:
// "52.16   mD" has to give "mD".
const QStringList Field = {
    QStringLiteral("psi"), QStringLiteral("ft"), QStringLiteral("STB/d"), QStringLiteral("md"),
    QStringLiteral("cp"),  QStringLiteral("h"),  QStringLiteral("1/psi"), QStringLiteral("rb/STB"),
    QStringLiteral("mD"),  QStringLiteral("in")};

TEST(AuditRules, UnitsOfTheOtherSystemAreFoundWhereTheyStandAsUnits) {
    // The shared "h" drops out, and the superscript form "m³/d" is in the result although Metric
    // holds only "m3/d".
    const QStringList metricOnly = LabelsOnlyOf(Metric, Field);
    EXPECT_FALSE(metricOnly.contains(QStringLiteral("h")));
    EXPECT_TRUE(metricOnly.contains(QStringLiteral("m³/d")));
    // Found is the label expected back, empty for none. "10^4 m3/d" must come back whole although
    // "m3/d" is a label too, and "m" counts after a number or in brackets but not before an equals
    // sign.
    struct Case {
        const char* Text;
        const char* Found;
    } cases[] = {
        {"slope 0.4692 MPa/cycle", "MPa"},
        {"Pavg: 21.3 MPa", "MPa"},
        {"distance (m)", "m"},
        {"250 m", "m"},
        {"rate 10^4 m3/d", "10^4 m3/d"},
        {"k = 12 um2", "um2"},
        {"m = 68.05 psi/cycle", ""}, // the slope's symbol, not metres
        {"Pwf (psi)", ""},
        {"Smooth mode", ""},
        {"压力(MPa)", "MPa"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnitLabelIn(QString::fromUtf8(c.Text), metricOnly), QString::fromUtf8(c.Found))
            << c.Text;
    }
    // The same search with the systems swapped. "in" is the hard label, an English word as well:
    // it counts in "5 in" and not in "Look in:".
    const QStringList fieldOnly = LabelsOnlyOf(Field, Metric);
    EXPECT_EQ(UnitLabelIn(QStringLiteral("Bg 0.0052 rb/STB"), fieldOnly), QStringLiteral("rb/STB"));
    EXPECT_EQ(UnitLabelIn(QStringLiteral("K: 52.16   mD"), fieldOnly), QStringLiteral("mD"));
    EXPECT_EQ(UnitLabelIn(QStringLiteral("Look in:"), fieldOnly), QString()); // a word, not inches
    EXPECT_EQ(UnitLabelIn(QStringLiteral("a 5 in bore"), fieldOnly), QStringLiteral("in"));
}

TEST(AuditRules, TextOfTheOtherLanguage) {
    const QSet<QString> allowed = {QStringLiteral("MPa"), QStringLiteral("Horner")};
    // Chinese is the program's language, Found the first foreign piece: a whole Latin word in a
    // Chinese program, a single character in an English one. In "MPa/cycle" the allowed "MPa" is
    // passed over and "cycle" reported.
    struct Case {
        const char* Text;
        bool Chinese;
        const char* Found;
    } cases[] = {
        {"烃类 Hydrocarbon", true, "Hydrocarbon"},
        {"斜率 MPa/cycle", true, "cycle"},
        {"Horner 曲线, k, Kh, PPD", true, ""},
        {"模型 TModelMPY22", true, ""},
        {"软件平台[/tmp/home/analyst/Documents/AU-1.tavix]", true, ""},
        {"demo-gauge.txt - 压力", true, ""},
        {"Version:4.6", true, "Version"},
        {"dimensionless graph 实际早期曲线", false, "实"},
        {"Horner plot (MPa)", false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OtherLanguageIn(QString::fromUtf8(c.Text), c.Chinese, allowed),
                  QString::fromUtf8(c.Found))
            << c.Text;
    }
}

TEST(AuditRules, NumbersWithTheDigitsOfARoundTrip) {
    // Significant digits decide: 0.5343228 has seven and passes, 2900.6928 has eight and is found.
    // Leading zeros do not count (0.0000123 has three), nor do the closing zeros of 100.000000,
    // while the zeros inside 0.290000000928 do.
    struct Case {
        const char* Text;
        const char* Found;
    } cases[] = {
        {"rw 0.290000000928 ft", "0.290000000928"},
        {"0.32799869 ft", "0.32799869"},
        {"residual 339.078616789373 psi²", "339.078616789373"},
        {"2900.6928 psi", "2900.6928"},
        {"0.29 ft", ""},
        {"0.5343228", ""}, // seven digits, the factors' own
        {"0.0000123", ""},
        {"100.000000", ""}, // a fixed format's zeros
        {"3716.30041", "3716.30041"},
        {"3086.33 psi", ""},
        {"1.4503e-3", ""},
        {"2026.12.30 08:15:00", ""},
        {"1366", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OverlongNumberIn(QString::fromUtf8(c.Text)), QString::fromUtf8(c.Found))
            << c.Text;
    }
}

} // namespace
} // namespace tavix
