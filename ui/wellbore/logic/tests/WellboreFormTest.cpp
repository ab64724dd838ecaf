#include "tavix/borehole/WellboreForm.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace tavix;
using G = TWellboreGrid;

namespace tavix {
void PrintTo(const TGridRefusal& r, std::ostream* os) {
    *os << "{grid " << static_cast<int>(r.Grid) << ", row " << r.Row << ", column " << r.Column
        << ", " << r.Key << "}";
}
} // namespace tavix

namespace {

// Adds a row and types its value cells (derived columns are skipped).
std::optional<TGridRefusal> Row(TWellboreForm& f, G grid, std::vector<std::string> cells) {
    if (auto refused = f.AddRow(grid)) {
        return refused;
    }
    const int row = static_cast<int>(f.Rows(grid).size()) - 1;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        const int column = static_cast<int>(c) + 1;
        if (!TWellboreForm::ReadOnly(grid, column) && !cells[c].empty()) {
            if (auto refused = f.SetCell(grid, row, column, cells[c])) {
                return refused;
            }
        }
    }
    return std::nullopt;
}

TWellboreForm Completed() {
    TWellboreForm f;
    Row(f, G::Casing, {"", "1500", "224.4", ""});
    Row(f, G::Casing, {"", "2600", "157.1", ""});
    Row(f, G::Tubing, {"2400", "62", "73", ""});
    Row(f, G::Perforation, {"2450", "2460", "", "100"});
    Row(f, G::Perforation, {"2480", "2500", "", "300"});
    Row(f, G::Trajectory, {"1000", "1000"});
    Row(f, G::Trajectory, {"2000", "1900"});
    return f;
}

} // namespace

TEST(WellboreForm, DerivedColumnsOfTheExamples) {
    TWellboreForm f = Completed();
    // Perforations 2450-2460 (ratio 100) and 2480-2500 (300).
    EXPECT_EQ(f.Cell(G::Perforation, 0, 3), "2455");
    EXPECT_EQ(f.Cell(G::Perforation, 1, 3), "2490");
    EXPECT_EQ(f.Cell(G::Perforation, 0, 5), "25");
    EXPECT_EQ(f.Cell(G::Perforation, 1, 5), "75");
    EXPECT_DOUBLE_EQ(f.MidDepth, 2481.25);
    // The second casing row starts where the first ends, and follows its edits.
    EXPECT_EQ(f.Cell(G::Casing, 1, 1), "1500");
    f.SetCell(G::Casing, 0, 2, "1000");
    EXPECT_EQ(f.Cell(G::Casing, 1, 1), "1000");
    // Inclinations: 0 for the vertical row, arccos(0.9) for the second.
    EXPECT_EQ(f.Cell(G::Trajectory, 0, 3), "0");
    EXPECT_EQ(f.Cell(G::Trajectory, 1, 3), "25.84");
    // A vertical step larger than the measured one is refused at entry: no
    // "NAN" cell, and the cell keeps its text.
    auto refused = f.SetCell(G::Trajectory, 1, 2, "2100");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->Key, "msgTvdStep");
    EXPECT_EQ(f.Cell(G::Trajectory, 1, 2), "1900");
    EXPECT_EQ(f.Cell(G::Trajectory, 1, 3), "25.84");
    // An empty ratio sets the mid-depth to 0.
    f.SetCell(G::Perforation, 1, 4, "");
    EXPECT_EQ(f.MidDepth, 0.0);
    // Temperature gradients in C/100 m.
    f.LinearTemperature = false;
    Row(f, G::Temperature, {"0", "20"});
    Row(f, G::Temperature, {"2000", "80"});
    EXPECT_EQ(f.Cell(G::Temperature, 1, 3), "3");
}

TEST(WellboreForm, AddRowChecksTheLastRowInOrder) {
    struct Case {
        const char* name;
        G grid;
        std::vector<std::string> last;
        TGridRefusal refusal;
    };
    const Case cases[] = {
        {"casing not deeper", G::Casing, {"", "2000", "124"}, {G::Casing, 1, 2, "rowCasingOrder"}},
        {"tubing below the casing",
         G::Tubing,
         {"2600", "62", "73"},
         {G::Tubing, 0, 1, "rowTubingBottom"}},
        {"tubing wider than the casing",
         G::Tubing,
         {"2400", "130", "140"},
         {G::Tubing, 0, 2, "rowTubingInner"}},
        {"tubing outer below inner",
         G::Tubing,
         {"2400", "62", "60"},
         {G::Tubing, 0, 3, "rowTubingWall"}},
        {"perforation bottom above top",
         G::Perforation,
         {"2450", "2440", "", "100"},
         {G::Perforation, 0, 2, "rowPerforationOrder"}},
        {"survey below the casing",
         G::Trajectory,
         {"2600", "2400"},
         {G::Trajectory, 0, 1, "rowDepthCasing"}},
        {"empty cell", G::Tubing, {"2400", "", "73"}, {G::Tubing, 0, 2, "msgNotEmpty"}},
    };
    for (const Case& c : cases) {
        TWellboreForm f;
        Row(f, G::Casing, {"", "2500", "124", ""});
        if (c.grid == G::Casing) {
            Row(f, G::Casing, c.last);
        } else {
            Row(f, c.grid, c.last);
        }
        const std::optional<TGridRefusal> refused = f.AddRow(c.grid);
        ASSERT_TRUE(refused) << c.name;
        EXPECT_EQ(*refused, c.refusal) << c.name;
        EXPECT_FALSE(WellboreFormText(refused->Key).empty()) << c.name;
    }
    TWellboreForm f;
    EXPECT_EQ(f.AddRow(G::Tubing)->Key, "msgCasingFirst");
    // Delete takes the last row whatever is selected; the only row is cleared.
    TWellboreForm g = Completed();
    g.DeleteRow(G::Perforation);
    EXPECT_EQ(g.Rows(G::Perforation).size(), 1u);
    EXPECT_EQ(g.Cell(G::Perforation, 0, 5), "100");
    g.DeleteRow(G::Perforation);
    EXPECT_TRUE(g.Rows(G::Perforation).empty());
}

TEST(WellboreForm, OkChecksTheTablesInOrder) {
    EXPECT_FALSE(TWellboreForm().Validate()) << "a new configuration passes";
    EXPECT_FALSE(Completed().Validate());

    TWellboreForm incomplete = Completed();
    incomplete.AddRow(G::Perforation);
    EXPECT_EQ(*incomplete.Validate(),
              (TGridRefusal{G::Perforation, 2, 1, "msgPerforationIncomplete"}));

    TWellboreForm deepTubing = Completed();
    deepTubing.SetCell(G::Tubing, 0, 1, "2700");
    EXPECT_EQ(*deepTubing.Validate(), (TGridRefusal{G::Tubing, 0, 1, "lastTubingBottom"}));

    // The temperature table is checked whichever profile is chosen, but its
    // empty cells only with the detailed profile.
    TWellboreForm temperatures = Completed();
    Row(temperatures, G::Temperature, {"3000", "90"});
    EXPECT_EQ(temperatures.Validate()->Key, "lastDepthCasing");
}

TEST(WellboreForm, TextsLoadAndComeBackUnchanged) {
    TWellboreForm f = Completed();
    f.FlowPath = 2;
    f.PressureModel = 1;
    f.ExtraDrop = 0.25;
    f.TopTemperature = 21.123456789012345;
    f.BottomTemperature = 88;
    const std::string text = f.Json();
    TWellboreForm back;
    ASSERT_TRUE(back.Load(text));
    EXPECT_EQ(back.Json(), text);
    for (int g = 0; g < WellboreGridCount; ++g) {
        EXPECT_EQ(back.Rows(G(g)), f.Rows(G(g))) << g;
    }
    EXPECT_EQ(back.MidDepth, 2481.25);

    // A stored text that cannot be read: the defaults, and false so that the
    // dialog says so.
    TWellboreForm bad;
    EXPECT_FALSE(bad.Load("{\"Base\":{\"Casing\":[1,2]}}"));
    EXPECT_EQ(bad.Json(), TWellboreForm().Json());
    const std::optional<TWellboreRecord> defaults = ParseWellboreJson(TWellboreForm().Json());
    ASSERT_TRUE(defaults);
    EXPECT_EQ(*defaults, DefaultWellboreRecord());
}
