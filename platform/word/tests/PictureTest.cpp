// Pictures: the format from the bytes and the natural size from the header, and
// how the primitive places a chart picture.

#include "DemoPictures.h"

#include "tavix/core/TextFile.h"
#include "tavix/word/Errors.h"
#include "tavix/word/Picture.h"
#include "tavix/word/Primitives.h"

#include <gtest/gtest.h>

namespace tavix::word {
namespace {

TEST(Pictures, FormatAndNaturalSizeComeFromTheHeader) {
    std::string jpeg = ReadFileBytes(TAVIX_TEST_DATA_DIR "/page-12dpi.jpg"); // 100 x 141 px
    std::string jpegNoDensity = jpeg;
    jpegNoDensity[13] = 0; // JFIF units: aspect ratio only
    std::string png = demo::MakeChartPng(640, 480, 96);
    std::string pngNoPhys = png;
    pngNoPhys.replace(33 + 4, 4, "xxxx"); // the pHYs chunk becomes an unknown one
    struct TCase {
        const char* Name;
        std::string Bytes;
        TPictureFormat Format;
        double Width, Height; // points
    };
    const std::vector<TCase> cases = {
        {"PNG at 96 dpi", png, TPictureFormat::Png, 480, 360},
        {"PNG at 300 dpi", demo::MakeChartPng(600, 300, 300), TPictureFormat::Png, 144, 72},
        {"PNG without pHYs", pngNoPhys, TPictureFormat::Png, 480, 360},
        {"JPEG at 12 dpi", jpeg, TPictureFormat::Jpeg, 600, 846},
        {"JPEG without density", jpegNoDensity, TPictureFormat::Jpeg, 75, 105.75},
        // rclFrame 160 x 100 mm
        {"EMF", demo::MakeChartEmf(160, 100), TPictureFormat::Emf, 160 / 25.4 * 72,
         100 / 25.4 * 72},
    };
    for (const auto& c : cases) {
        const TPictureInfo info = SniffPicture(c.Bytes);
        EXPECT_EQ(info.Format, c.Format) << c.Name;
        EXPECT_NEAR(info.Width, c.Width, 0.01) << c.Name;
        EXPECT_NEAR(info.Height, c.Height, 0.01) << c.Name;
    }
}

TEST(Pictures, BytesThatAreNoUsablePictureAreRefused) {
    const std::string png = demo::MakeChartPng(64, 48, 96);
    const std::string emf = demo::MakeChartEmf(10, 10);
    std::string emfNoSize = emf;
    emfNoSize.replace(32, 4, std::string(4, '\0')); // rclFrame right = 0
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"text", "not a picture at all, just text"},
        {"PNG cut in its header", png.substr(0, 20)},
        {"JPEG without a frame header", std::string("\xFF\xD8\xFF\xD9", 4)},
        {"JPEG segment past the end", std::string("\xFF\xD8\xFF\xE0\x40\x00JFIF", 10)},
        {"EMF with an empty frame", emfNoSize},
        {"BMP", "BM" + std::string(60, '\0')},
    };
    for (const auto& [name, bytes] : cases) {
        EXPECT_THROW(SniffPicture(bytes), EWordError) << name;
    }
}

TEST(Pictures, ChartPictureIs266PointsHighInProportionWithinTheTextAndCentred) {
    TWordPrimitives w;
    EXPECT_FALSE(w.InsertPicture("")); // an empty stream inserts nothing
    EXPECT_TRUE(w.Document().Pictures.empty());
    EXPECT_TRUE(w.InsertPicture(demo::MakeChartEmf(150, 100)));
    const TParagraph& p = std::get<TParagraph>(*w.Document().Body.back());
    ASSERT_EQ(p.Content.size(), 1u);
    const TDrawing& d = p.Content[0].Drawing;
    EXPECT_EQ(d.Height, 266);
    EXPECT_NEAR(d.Width, 266 * 1.5, 1e-9);
    EXPECT_FALSE(d.Anchored);
    EXPECT_EQ(p.Format.Align, std::optional<TAlign>(TAlign::Center));
    // (p and d lie in the body, which the next picture may move.)
    // One wider than the text (415.3 points on the default page) takes the text
    // width, its height in proportion.
    EXPECT_TRUE(w.InsertPicture(demo::MakeChartEmf(400, 100)));
    const TDrawing& wide = std::get<TParagraph>(*w.Document().Body.back()).Content.back().Drawing;
    EXPECT_NEAR(wide.Width, 595.3 - 90 - 90, 1e-9);
    EXPECT_NEAR(wide.Height, (595.3 - 90 - 90) / 4, 1e-9);
    EXPECT_EQ(w.Document().Pictures[0].Info.Format, TPictureFormat::Emf);
    EXPECT_THROW(w.InsertPicture("GIF89a..."), EWordError);
    EXPECT_EQ(w.Document().Pictures.size(), 2u);
}

// The placed size that the report's picture makers print their texts by.
TEST(Pictures, PlacedSizeIs266PointsHighUnlessNarrowedToTheRoom) {
    struct TCase {
        const char* Name;
        double PixelWidth, PixelHeight, Room;
        double Width, Height;
    };
    const TCase cases[] = {
        {"4:3 within the room", 640, 480, 415.3, 266 * 4.0 / 3, 266},
        {"a flat history narrowed to the room", 1300, 260, 415.3, 415.3, 415.3 / 5},
        {"no room given: never narrowed", 1300, 260, 0, 266 * 5.0, 266},
        {"no picture", 0, 480, 415.3, 0, 0},
    };
    for (const TCase& c : cases) {
        const TPlacedPicture placed = PlacedPictureSize(c.PixelWidth, c.PixelHeight, c.Room);
        EXPECT_NEAR(placed.Width, c.Width, 1e-9) << c.Name;
        EXPECT_NEAR(placed.Height, c.Height, 1e-9) << c.Name;
    }
}

} // namespace
} // namespace tavix::word
