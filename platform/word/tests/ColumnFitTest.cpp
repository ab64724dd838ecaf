// Column widths laid out for a table's content: where a line may break, what each
// column gets on a page of the report's text width, and the split of a table too
// wide for it, on results tables in both languages.

#include "tavix/word/ColumnFit.h"

#include <gtest/gtest.h>

#include <numeric>

namespace tavix::word {
namespace {

constexpr double kRoom = 456.3; // the report's text width, points
constexpr double kSize = 10.5;
constexpr double kSmallSize = 9;
constexpr double kMargins = 2 * 5.4; // the cell margins of the default table style

TEST(ColumnFit, LinesBreakBetweenWordsAndChineseCharactersNeverInsideANumber) {
    const struct {
        const char* Text;
        std::vector<std::string> Pieces;
    } cases[] = {
        {"-4.981", {"-4.981"}},
        {"−4.981", {"−4.981"}}, // U+2212
        {"1.234E-05", {"1.234E-05"}},
        {"-0.002993", {"-0.002993"}},
        {"Bilinear-flow plot", {"Bilinear-", "flow", "plot"}},
        {"Characteristic analysis", {"Characteristic", "analysis"}},
        {"kh/μ", {"kh/μ"}},
        // A unit is one piece, its slash and all; a slash between words breaks.
        {"bbl/psi", {"bbl/psi"}},
        {"psi/cycle", {"psi/cycle"}},
        {"mD·ft/cp", {"mD·ft/cp"}},
        {"Mscf/d", {"Mscf/d"}},
        {"MPa²/(mPa·s)", {"MPa²/(mPa·s)"}},
        {"Pressure/Temperature", {"Pressure/", "Temperature"}},
        {"µm²·m/(mPa·s)", {"µm²·m/(mPa·s)"}},
        {"10⁻³µm²", {"10⁻³µm²"}},
        {"渗透率(k)", {"渗", "透", "率", "(k)"}},
        {"表皮系数，总", {"表", "皮", "系", "数，", "总"}},
        {"压力（MPa）", {"压", "力", "（MPa）"}},
        {"  ", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UnbreakablePieces(c.Text), c.Pieces) << c.Text;
    }
}

// A results table as its columns: the parameter names, the values of each method
// and the units, each column's title first.
struct TResultsCase {
    const char* Name;
    std::vector<std::vector<std::string>> Columns;
    std::vector<TSpanText> Groups;
};

std::vector<TResultsCase> ResultsCases() {
    return {
        {"Chinese",
         {{"参数", "渗透率(k)", "表皮系数(S)", "井筒储集系数(C)", "地层系数(kh)", "流动系数(kh/μ)",
           "第一条边界距离(L1)"},
          {"双对数图", "21.63", "-4.981", "0.002993", "324.5", "432.7", ""},
          {"半对数图", "21.07", "-5.102", "", "316.1", "421.4", ""},
          {"特征分析", "", "-4.87", "0.0031", "", "", "151.2"},
          {"模型分析", "21.44", "-4.9812", "0.0029932", "321.6", "428.8", "-148.73"},
          {"单位", "10⁻³µm²", "", "m³/MPa", "10⁻³µm²·m", "10⁻³µm²·m/(mPa·s)", "m"}},
         {{1, 2, "常规分析"}, {3, 4, "其他分析"}}},
        {"English",
         {{"Parameter", "Permeability (k)", "Skin factor (S)", "Wellbore storage coefficient (C)",
           "Permeability-thickness (kh)", "Transmissibility (kh/μ)",
           "Distance to the first boundary (L1)"},
          {"Log-log plot", "21.63", "-4.981", "0.002993", "324.5", "432.7", ""},
          {"Semilog plot", "21.07", "-5.102", "", "316.1", "421.4", ""},
          {"Characteristic analysis", "", "-4.87", "0.0031", "", "", "151.2"},
          {"Model", "21.44", "-4.9812", "0.0029932", "321.6", "428.8", "-148.73"},
          {"Unit", "µm²", "", "m³/MPa", "µm²·m", "µm²·m/(mPa·s)", "m"}},
         {{1, 2, "Conventional analysis"}, {3, 4, "Other analyses"}}},
        {"English in field units",
         {{"Parameter", "Permeability (k)", "Skin factor (S)", "Wellbore storage coefficient (C)",
           "Permeability-thickness (kh)", "Transmissibility (kh/μ)",
           "Distance to the first boundary (L1)"},
          {"Log-log plot", "21.63", "-4.981", "0.01839", "1064.6", "1064.6", ""},
          {"Model", "21.44", "-4.9812", "0.018398", "1055.1", "1055.1", "-487.96"},
          {"Unit", "mD", "", "bbl/psi", "mD·ft", "mD·ft/cp", "ft"}},
         {{1, 1, "Conventional analysis"}, {2, 2, "Other analyses"}}},
    };
}

// Every value of a column whole on one line, the sign with its number; every title
// at least word by word (a Chinese title character by character).
void ExpectFits(const TResultsCase& c, const std::vector<double>& widths, double size) {
    for (size_t col = 0; col < c.Columns.size(); ++col) {
        const auto& texts = c.Columns[col];
        for (size_t row = 0; row < texts.size(); ++row) {
            const bool value = row > 0 && col > 0;
            const std::vector<std::string> pieces =
                value ? std::vector<std::string>{texts[row]} : UnbreakablePieces(texts[row]);
            for (const std::string& piece : pieces) {
                EXPECT_LE(TextWidthBound(piece, size) + kMargins, widths[col] + 1e-9)
                    << c.Name << ": \"" << piece << "\" in column " << col;
            }
        }
    }
    for (const TSpanText& group : c.Groups) {
        double under = 0;
        for (int col = group.First; col <= group.Last; ++col) {
            under += widths[static_cast<size_t>(col)];
        }
        for (const std::string& piece : UnbreakablePieces(group.Text)) {
            EXPECT_LE(TextWidthBound(piece, size) + kMargins, under) << c.Name << ": " << piece;
        }
    }
}

TEST(ColumnFit, AResultsTableFillsThePageWithEveryNumberWholeInBothLanguages) {
    for (const TResultsCase& c : ResultsCases()) {
        // At the tables' size, or at the smaller one where the English titles
        // and units need it (the export steps down the same way).
        for (const double size : {kSize, kSmallSize}) {
            const std::vector<TColumnNeed> needs = MeasureColumns(c.Columns, c.Groups, size);
            const TColumnFit fit = FitColumns(needs, kRoom);
            if (!fit.Fits && size == kSize) {
                continue;
            }
            ASSERT_TRUE(fit.Fits) << c.Name << " at " << size << " pt";
            const double total = std::accumulate(fit.Widths.begin(), fit.Widths.end(), 0.0);
            EXPECT_NEAR(total, kRoom, 1e-6) << c.Name;
            ExpectFits(c, fit.Widths, size);
            break;
        }
    }
}

TEST(ColumnFit, ATableTooWideForThePageIsSplitWithItsNamesAndUnitsInEveryPart) {
    for (TResultsCase c : ResultsCases()) {
        // Nine more methods' columns of negative numbers: the pieces alone no
        // longer fit beside each other.
        for (int k = 0; k < 9; ++k) {
            c.Columns.insert(c.Columns.end() - 1,
                             {"M" + std::to_string(k), "-1234.5678", "-0.00123", "", "", "", ""});
        }
        const std::vector<TColumnNeed> needs = MeasureColumns(c.Columns, c.Groups, kSmallSize);
        ASSERT_FALSE(FitColumns(needs, kRoom).Fits) << c.Name;
        const int last = static_cast<int>(c.Columns.size()) - 1;
        const auto parts = SplitColumns(needs, kRoom, {0, last});
        ASSERT_GE(parts.size(), 2u) << c.Name;
        std::vector<int> seen;
        for (const auto& part : parts) {
            ASSERT_GE(part.size(), 3u);
            EXPECT_EQ(part.front(), 0);
            EXPECT_EQ(part.back(), last);
            std::vector<TColumnNeed> own;
            for (int col : part) {
                own.push_back(needs[static_cast<size_t>(col)]);
            }
            const TColumnFit fit = FitColumns(own, kRoom);
            EXPECT_TRUE(fit.Fits) << c.Name;
            seen.insert(seen.end(), part.begin() + 1, part.end() - 1);
        }
        // Every method's column once, in order.
        std::vector<int> all(static_cast<size_t>(last - 1));
        std::iota(all.begin(), all.end(), 1);
        EXPECT_EQ(seen, all) << c.Name;
    }
}

TEST(ColumnFit, NarrowRoomWrapsTheNamesFirstAndAWholeTableTakesItsWrittenWidths) {
    // Where only the pieces fit, the column short of the most room gets the most
    // of what is left: the names column still wraps, the numbers never.
    const TResultsCase c = ResultsCases()[1];
    const std::vector<TColumnNeed> needs = MeasureColumns(c.Columns, c.Groups, kSmallSize);
    double min = 0, preferred = 0;
    for (const TColumnNeed& n : needs) {
        min += n.Min;
        preferred += n.Preferred;
    }
    ASSERT_LT(min, kRoom);
    const TColumnFit tight = FitColumns(needs, min + 0.3 * (preferred - min));
    ASSERT_TRUE(tight.Fits);
    ExpectFits(c, tight.Widths, kSmallSize);
    EXPECT_LT(tight.Widths[0], needs[0].Preferred);
    EXPECT_GE(tight.Widths[0], needs[0].Min);

    // At the least room of all, every value and every unit is still whole on its
    // line ("bbl/psi" in the narrow unit column as much as "-4.9812").
    for (const TResultsCase& each : ResultsCases()) {
        const std::vector<TColumnNeed> least = MeasureColumns(each.Columns, each.Groups, kSize);
        double room = 0;
        for (const TColumnNeed& n : least) {
            room += n.Min;
        }
        const TColumnFit fit = FitColumns(least, room);
        ASSERT_TRUE(fit.Fits) << each.Name;
        ExpectFits(each, fit.Widths, kSize);
    }

    // The same measures from a table's own cells, a merged group header among them.
    TTable t(3, 3, 50);
    t.InsertText(1, 1, "Parameter");
    t.InsertText(1, 2, "Conventional analysis");
    t.Merge(1, 2, 1, 3);
    t.InsertText(2, 1, "Skin factor (S)");
    t.InsertText(2, 2, "-4.981");
    t.InsertText(3, 3, "-0.0029932");
    const std::vector<TColumnNeed> own = MeasureTableColumns(t, DefaultStyleSheet());
    ASSERT_EQ(own.size(), 3u);
    const double conventional = TextWidthBound("Conventional analysis", kSize) + kMargins;
    EXPECT_GE(own[1].Preferred + own[2].Preferred + 1e-9, conventional);
    EXPECT_GE(own[2].Min, TextWidthBound("-0.0029932", kSize) + kMargins);
    SetColumnWidths(t, FitColumns(own, kRoom).Widths);
    EXPECT_NEAR(t.CellWidth(1, 2), t.GridWidths[1] + t.GridWidths[2], 1e-9);
}

} // namespace
} // namespace tavix::word
