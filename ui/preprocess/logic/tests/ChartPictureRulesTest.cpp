/*
 * Checks how a chart's measured size, a file name and a chart title become a picture's pixel size,
 * its format, a proposed file name and the save dialog's title.
 */
#include "tavix/preprocess/ChartPictureRules.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavix {
namespace {

TEST(ChartPictureRules, SizeFormatAndFileName) {
    // Sizes round to the nearest pixel: 640.4 gives 640 and 480.6 gives 481.
    EXPECT_EQ(PictureSizeOf(640.4, 480.6), (TPictureSize{640, 481}));
    EXPECT_EQ(PictureSizeOf(1, 0.5), (TPictureSize{1, 1}));
    // Refused in turn: a width that rounds to 0, a negative height, a width that is not a number,
    // and one far too large.
    for (const auto& [w, h] : {std::pair{0.4, 480.0}, {640.0, -3.0}, {NAN, 480.0}, {1e9, 480.0}}) {
        EXPECT_FALSE(PictureSizeOf(w, h)) << w << " x " << h;
    }

    EXPECT_EQ(PictureFormatOf("a/chart.PdF"), TPictureFormat::Pdf);
    EXPECT_EQ(PictureFormatOf("chart.SVG"), TPictureFormat::Svg);
    EXPECT_EQ(PictureFormatOf("chart.png"), TPictureFormat::Png);
    EXPECT_EQ(PictureFormatOf("chart.BmP"), TPictureFormat::Bmp);
    EXPECT_EQ(PictureFormatOf("chart"), TPictureFormat::Png);
    // A name whose content would be another format is refused.
    for (const char* name : {"chart.emf", "chart.EMF", "chart.wmf", "chart.jpg", "chart.png.exe"}) {
        EXPECT_FALSE(PictureFormatOf(name)) << name;
    }

    struct Case {
        const char* Title;
        const char* Name;
    };
    const Case cases[] = {{"双对数曲线", "双对数曲线.png"},
                          {"../../etc/passwd", "_.._etc_passwd.png"},
                          {"..", "Chart.png"},
                          {"", "Chart.png"},
                          {"a\\b:c*d?e\"f<g>h|i\nj", "a_b_c_d_e_f_g_h_i_j.png"},
                          {" .hidden. ", "hidden.png"}};
    for (const Case& c : cases) {
        const std::string name = PictureFileNameFromTitle(c.Title);
        EXPECT_EQ(name, c.Name) << c.Title;
        EXPECT_EQ(std::filesystem::path(name).filename().string(), name) << "one component";
    }
}

TEST(ChartPictureRules, SaveTitleIsInTheChosenLanguage) {
    EXPECT_EQ(PictureSaveTitle("双对数曲线", "chinese"), "[双对数曲线]保存为");
    EXPECT_EQ(PictureSaveTitle("Log-log plot", "english"), "Save [Log-log plot] as");
}

} // namespace
} // namespace tavix
