#include "tavix/wellbore/WellboreConfig.h"

#include "tavix/core/Errors.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>

using namespace tavix;

TEST(WellboreConfig, AFullConfigurationGoesThroughTheTextUnchanged) {
    TWellboreRecord r = DefaultWellboreRecord();
    r.Casing = {0, 1500, 224.4, 0.01524, 1500, 2600, 157.1, 0.01524};
    r.Tubing = {1000, 62, 73, 0.01524, 2000, 50.3, 60.3, 0.01524};
    r.Perforation = {2450, 2460, 2455, 100, 25, 2480, 2500, 2490, 300, 75};
    r.Borehole = {1000, 1000, 0, 2000, 1900, 25.84193276316};
    r.LTLJ = 2;
    r.YJMX = 1;
    r.CCZS = 2481.25;
    r.FJYJ = 0.1;
    r.JTFD = 50;
    r.JKWD = 21.5;
    r.JDWD = 87.123456789012345;
    const std::string text = BuildWellboreJson(r);
    EXPECT_EQ(text.rfind("{\"Base\":{\"Casing\":[0", 0), 0u) << text;
    EXPECT_EQ(text.find(' '), std::string::npos) << "compact";
    std::optional<TWellboreRecord> back = ParseWellboreJson(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, r);
    EXPECT_EQ(BuildWellboreJson(*back), text);

    // The detailed table instead of the linear profile: no JKWD/JDWD written.
    r.Type = 0;
    r.JKWD = r.JDWD = 0;
    r.XXSZ = {0, 20, 0, 2500, 95, 3};
    const std::string table = BuildWellboreJson(r);
    EXPECT_EQ(table.find("JKWD"), std::string::npos);
    EXPECT_EQ(ParseWellboreJson(table), r);
}

TEST(WellboreConfig, MissingKeysReadAsEmptyAndBadTextsAreRefusedWhole) {
    std::optional<TWellboreRecord> sparse = ParseWellboreJson(R"({"Base":{"CCZS":1200}})");
    ASSERT_TRUE(sparse);
    EXPECT_TRUE(sparse->Casing.empty());
    EXPECT_EQ(sparse->CCZS, 1200);
    EXPECT_EQ(sparse->Type, 0);

    const char* refused[] = {
        "",
        "not json",
        "[1,2,3]",
        R"({"Base":[]})",
        R"({"Base":{"Casing":[0,1000,124]}})",        // not a whole row
        R"({"Base":{"Tubing":[1000,62,"73",0.01]}})", // a text among the numbers
        R"({"Base":{"Casing":[0,1000,124,null]}})",   // null: no number
        R"({"Base":{"CCZS":1e400}})",                 // not finite
        R"({"Base":{"LTLJ":7}})",                     // no such flow path
        R"({"Base":{},"Temperature":{"Type":1,"JKWD":"a"}})",
        R"({"Base":{},"Borehole":[1000,900]})",
        R"({"Base":{"Casing":[0,1000,124,0.1]}} trailing)",
    };
    for (const char* text : refused) {
        EXPECT_FALSE(ParseWellboreJson(text)) << text;
    }
}

TEST(WellboreConfig, ANumberThatIsNotFiniteIsNeverWritten) {
    TWellboreRecord r = DefaultWellboreRecord();
    r.Borehole = {1000, 1000, 0, 1100, 1150, std::nan("")};
    EXPECT_THROW(BuildWellboreJson(r), ETavixError);
}
