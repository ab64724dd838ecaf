#include "FrameworkTestSupport.h"

#include "tavix/model/Coordinate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tavix {
namespace {

using test::TFakeDocument;
using test::TFrameworkData;

TEST(Coordinate, TitlesNamesAndSymbol) {
    TFrameworkData data;
    TCoordinate c(1, "chinese", nullptr);
    EXPECT_EQ(c.Number, 1);
    EXPECT_EQ(c.Symbol, "Δt");
    c.SetLanguage("chinese");
    EXPECT_EQ(c.CoordinateTypeName, "时间坐标");
    ASSERT_EQ(c.SeriesNames.size(), 12u);
    EXPECT_EQ(c.SeriesNames[0], "");
    EXPECT_EQ(c.SeriesNames[11], "曲线11");
    EXPECT_EQ(c.SeriesName2, "曲线2");
    EXPECT_EQ(c.SeriesName7, "曲线7");
    EXPECT_EQ(c.SubTitles.SubTitle1, "副标题一");

    EXPECT_EQ(c.CSQTTitles.Bottom, "Time");
    EXPECT_EQ(c.CSQTTitles.Right, "Rate");
    EXPECT_EQ(c.CSQTTitles.Title, "History");
    EXPECT_EQ(c.SDSTTitles.Left, "Pressure change") << "key case does not matter";
    EXPECT_EQ(c.SDSTTitles.Title, "Semilog time") << "the semi-log plot's bottom title";
    EXPECT_EQ(c.XXTTitles.Title, "Cartesian plot");
    EXPECT_EQ(c.BDSTTitles.Left, "Semilog pressure");
    EXPECT_EQ(c.BDSTTitles.Right, "") << "only the history plot has a right axis";
    EXPECT_EQ(c.QMLTTitles.Bottom, "") << "missing section";
    EXPECT_TRUE(data.Notifier.Messages().empty());
}

TEST(Coordinate, UnitsAreAppendedOnEachCall) {
    TFrameworkData data;
    TCoordinate c(1, "chinese", nullptr);
    c.SetLanguage("chinese");
    c.SetUnitSystem("StandUnit");
    EXPECT_EQ(c.CSQTTitles.Bottom, "Time, h");
    EXPECT_EQ(c.CSQTTitles.Left, "Pressure, MPa");
    EXPECT_EQ(c.CSQTTitles.Right, "Rate, m3/d");
    EXPECT_EQ(c.CSQTTitles.Title, "History");
    EXPECT_EQ(c.XXTTitles.Bottom, "Cartesian time, h");
    EXPECT_EQ(c.YYCSDSTTitles.Left, "Dp, MPa");
    EXPECT_EQ(c.QMLTTitles.Bottom, ", h") << "an empty title gets the unit too";
    EXPECT_EQ(c.WYCSDSTTitles.Bottom, "tD/CD") << "dimensionless plot without units";
    EXPECT_EQ(c.WYCSDSTTitles.Left, "pD");
    EXPECT_EQ(c.TimeUnit.UnitLabel, "h");
    EXPECT_EQ(c.PressureUnit.UnitLabel, "MPa");
    EXPECT_EQ(c.RateUnit.UnitLabel, "m3/d");

    c.SetUnitSystem("FieldUnit");
    EXPECT_EQ(c.CSQTTitles.Left, "Pressure, MPa, psi");
    EXPECT_DOUBLE_EQ(c.PressureUnit.UnitFactor, 145.0377);
    c.SetLanguage("chinese");
    EXPECT_EQ(c.CSQTTitles.Left, "Pressure") << "a new language starts afresh";
}

// A line's slope is shown as its plot's left axis over its bottom one: the
// pressure's factor (1 MPa = 145.0377 psi), over the rate's on the
// rate-normalised system 5 (1 m3 = 6.28981 bbl), without a label.
TEST(Coordinate, LineSlopeUnitFollowsThePlotsPressureAndRate) {
    TFrameworkData data;
    const struct {
        int Number;
        const char* System;
        double Factor;
    } cases[] = {
        {1, "StandUnit", 1.0},
        {5, "StandUnit", 1.0},
        {1, "FieldUnit", 145.0377},
        {5, "FieldUnit", 145.0377 / 6.28981},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Number) + " " + c.System);
        TCoordinate coordinate(c.Number, "chinese", nullptr);
        coordinate.SetUnitSystem(c.System);
        const TParamUnitRecord unit = coordinate.LineSlopeUnit();
        EXPECT_NEAR(unit.UnitFactor, c.Factor, 1e-12 * c.Factor);
        EXPECT_EQ(unit.UnitOffset, 0.0);
        EXPECT_EQ(unit.UnitLabel, "");
    }
}

TEST(Coordinate, FolderFollowsTheDocument) {
    TFrameworkData data;
    std::filesystem::path root =
        std::filesystem::path(TAVIX_TEST_DATA_DIR) / "Config" / "language" / "chinese";
    EXPECT_EQ(TCoordinate::IniPath(1, "chinese", nullptr), root / "Coordinate" / "Coordinate1.ini");
    EXPECT_EQ(TCoordinate::IniPath(1, "../x", nullptr), std::filesystem::path());

    TFakeDocument doc;
    doc.Method = 0;
    EXPECT_EQ(TCoordinate::IniPath(3, "chinese", &doc), root / "GasCoordinate" / "Coordinate3.ini");
    doc.Charts = false;
    EXPECT_EQ(GetCoordinateFolderName(&doc), "Coordinate");
    doc.Charts = true;
    doc.Method = 1;
    EXPECT_EQ(GetCoordinateFolderName(&doc), "Coordinate");

    doc.Method = 0;
    TCoordinate gas(1, "chinese", &doc);
    gas.SetLanguage("chinese");
    EXPECT_EQ(gas.CSQTTitles.Bottom, "Gas time");
    EXPECT_EQ(gas.XXTTitles.Bottom, "");
    // The document set later picks the folder of the next reading.
    gas.SetDocument(nullptr);
    gas.SetLanguage("chinese");
    EXPECT_NE(gas.CSQTTitles.Bottom, "Gas time");

    // A coordinate system without a title file keeps empty titles, no message.
    TCoordinate missing(4, "chinese", nullptr);
    missing.SetLanguage("chinese");
    EXPECT_EQ(missing.CSQTTitles.Bottom, "");
    EXPECT_EQ(missing.Symbol, "");
    EXPECT_TRUE(data.Notifier.Messages().empty());
}

TEST(Coordinate, UnreadableTitleFileIsReported) {
    test::TTempDir temp;
    std::filesystem::path program = test::CopyData(temp);
    TFrameworkData data(program);
    std::filesystem::path file =
        program / "Config" / "language" / "chinese" / "Coordinate" / "Coordinate5.ini";
    std::filesystem::create_directories(file);
    TCoordinate c(5, "chinese", nullptr);
    c.SetLanguage("chinese");
    EXPECT_EQ(c.CSQTTitles.Bottom, "");
    EXPECT_EQ(data.Notifier.Texts(), std::vector<std::string>{"读取" + file.string() + "有错误!"});
    EXPECT_EQ(c.SeriesName2, "曲线2") << "what was read before the file stays";
}

TEST(Coordinate, ListForwards) {
    TFrameworkData data;
    TCoordinateItems list;
    list.Add(std::make_unique<TCoordinate>(1, "chinese", nullptr));
    list.Add(std::make_unique<TCoordinate>(2, "chinese", nullptr));
    list.SetLanguage("chinese");
    list.SetUnitSystem("StandUnit");
    EXPECT_EQ(list[0].CSQTTitles.Bottom, "Time, h");
    EXPECT_EQ(list[1].CoordinateTypeName, "Horner坐标");
    EXPECT_EQ(list[1].Symbol, "(tp+Δt)/Δt");
    EXPECT_EQ(list.CurrentIndex, 0);
}

// The clocks a period cannot be read on: the Horner system on a flowing
// period, a superposition system on a shut-in without a rate before it.
TEST(Coordinate, RefusesTheClocksAPeriodCannotBeReadOn) {
    TTestDataRecord rates; // 100 m3/d for 10 h, then shut in (period 2)
    rates.Count = 3;
    rates.Time = {0, 0, 10, 50};
    rates.Value = {0, 0, 100, 0};
    TTestDataRecord none = rates;
    none.Value = {0, 0, 0, 0};
    struct Case {
        int Number, PeriodType;
        const TTestDataRecord* Rates;
        const char* Refusal;
    };
    const Case cases[] = {
        {2, 1, &rates, "message5307"},
        {2, 3, &rates, "message5307"},
        {2, 2, &rates, ""},
        {1, 1, &rates, ""},
        {4, 2, &rates, ""},
        {5, 4, &rates, ""},
        {4, 2, &none, "message5308"},
        {5, 2, &none, "message5308"},
        {3, 2, &none, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CoordinateRefusal(c.Number, c.PeriodType, *c.Rates, 2), c.Refusal)
            << c.Number << " on test kind " << c.PeriodType;
    }
}

} // namespace
} // namespace tavix
