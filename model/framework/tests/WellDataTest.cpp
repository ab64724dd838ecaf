#include "FrameworkTestSupport.h"

#include "tavix/model/WellData.h"

#include <gtest/gtest.h>

#include <limits>

namespace tavix {
namespace {

using test::TFakeDocument;

TWellDataRecord Filled(double value) {
    TWellDataRecord well;
    well.Fields.fill(value);
    return well;
}

TEST(WellData, EveryBaseFieldIsCopiedWhenPositive) {
    struct Row {
        std::size_t Field;
        const char* Code;
    };
    // The field-by-field table of the record.
    const Row rows[] = {{0, "2.3"},  {3, "2.2"},  {4, "2.1"},   {7, "1.2"},   {8, "3.2"},
                        {9, "3.3"},  {11, "2.8"}, {12, "2.9"},  {13, "1.1"},  {16, "2.11"},
                        {17, "2.5"}, {18, "7.6"}, {19, "1.9"},  {20, "2.12"}, {21, "32.16"},
                        {24, "4.4"}, {25, "6.9"}, {28, "2.14"}, {29, "2.15"}, {30, "2.16"}};
    TFakeDocument doc;
    double v = 1.0;
    for (const Row& r : rows) {
        doc.Set(r.Code, v += 1.0);
    }
    TWellDataRecord well = Filled(-7.0);
    LoadBaseParamsIntoWellData(&doc, -1, well);
    v = 1.0;
    for (const Row& r : rows) {
        EXPECT_EQ(well[r.Field], v += 1.0) << "field " << r.Field << " from " << r.Code;
    }
    EXPECT_EQ(well[10], 1.2);
    EXPECT_EQ(well[1], -7.0) << "an injection rate is kept";
    // Fields the fill does not own keep their values.
    for (std::size_t f : {2u, 5u, 6u, 14u, 15u, 22u, 23u, 26u, 27u, 31u, 47u, 55u}) {
        EXPECT_EQ(well[f], -7.0) << f;
    }
}

TEST(WellData, ZeroNegativeOrUndefinedBaseValuesKeepTheField) {
    TFakeDocument doc;
    doc.Set("2.2", 0.0);
    doc.Set("2.1", -3.0);
    doc.Set("3.3", std::numeric_limits<double>::quiet_NaN());
    doc.Set("2.12", 0.0);
    TWellDataRecord well = Filled(0.5);
    LoadBaseParamsIntoWellData(&doc, -1, well);
    EXPECT_EQ(well.phi(), 0.5);
    EXPECT_EQ(well.h(), 0.5);
    EXPECT_EQ(well.mu(), 0.5);
    EXPECT_EQ(well[WellDataIndex::Field20], 0.1) << "2.12 not positive gives 0.1";
}

TEST(WellData, RateFallsBackToTen) {
    TFakeDocument doc;
    for (double q : {0.0, std::numeric_limits<double>::quiet_NaN()}) {
        TWellDataRecord well;
        well.q() = q;
        LoadBaseParamsIntoWellData(&doc, -1, well);
        EXPECT_EQ(well.q(), 10.0);
    }
    TWellDataRecord well;
    well.q() = 250.0;
    LoadBaseParamsIntoWellData(&doc, -1, well);
    EXPECT_EQ(well.q(), 250.0);
}

TEST(WellData, PeriodWaterCutAndGasOilRatio) {
    TFakeDocument doc;
    doc.Set("4.7", 0.3);
    TWellDataRecord well;

    // Period 2: rows 3, then 2, then the base water cut.
    doc.WaterCut = {{3, -0.25}};
    doc.Gor = {{3, 80.0}};
    LoadBaseParamsIntoWellData(&doc, 2, well);
    EXPECT_EQ(well[WellDataIndex::WaterCut], 0.25);
    EXPECT_EQ(well[WellDataIndex::GasOilRatio], 80.0);

    doc.WaterCut = {{2, 0.4}};
    doc.Gor = {{2, -55.0}};
    LoadBaseParamsIntoWellData(&doc, 2, well);
    EXPECT_EQ(well[WellDataIndex::WaterCut], 0.4);
    EXPECT_EQ(well[WellDataIndex::GasOilRatio], 55.0);

    doc.WaterCut.clear();
    doc.Gor.clear();
    LoadBaseParamsIntoWellData(&doc, 2, well);
    EXPECT_EQ(well[WellDataIndex::WaterCut], 0.3);
    EXPECT_EQ(well[WellDataIndex::GasOilRatio], 0.0);

    // No period selected: both fields keep their values.
    well[WellDataIndex::WaterCut] = 9;
    LoadBaseParamsIntoWellData(&doc, -1, well);
    EXPECT_EQ(well[WellDataIndex::WaterCut], 9.0);
}

TEST(WellData, NoDocumentChangesNothingAndCopiesAreIndependent) {
    TWellDataRecord well = Filled(0.0);
    LoadBaseParamsIntoWellData(nullptr, 1, well);
    EXPECT_EQ(well.q(), 0.0);

    TWellDataRecord copy = well;
    copy.q() = -100;
    copy[30] = 5;
    EXPECT_EQ(well.q(), 0.0);
    EXPECT_EQ(well[30], 0.0);
    EXPECT_THROW(well[56], std::out_of_range);
}

} // namespace
} // namespace tavix
