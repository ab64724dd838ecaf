// The chart picture export: PNG, BMP, PDF and SVG of the chosen size, the title
// and foot as they were afterwards, a failed save reported, and an ".emf" name
// refused with the formats offered.

#include "GuiTestSupport.h"

#include "tavix/ui/charts/AnalysisCharts.h"
#include "tavix/ui/charts/BaseChart.h"
#include "tavix/ui/preprocess/ChartImageDialog.h"

#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tavix {
namespace {

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ChartImageDialog, PicturesHaveTheChosenSizeAndTheChartKeepsItsLook) {
    test::TestApplication();
    test::TTempDir folder;
    TXXTChart chart(nullptr, &DefaultChartContext());
    chart.SetTitleText(QStringLiteral("压力历史"));
    chart.SetSubTitleText(QStringLiteral("Well A"));
    chart.resize(400, 300);
    const int elements = chart.plotLayout()->elementCount();
    const auto size = PictureSizeOf(640.4, 480.6);
    ASSERT_TRUE(size);

    const auto png = folder / "chart.PNG";
    ASSERT_TRUE(ExportChartPicture(chart, png, *size));
    const QImage image(QString::fromStdString(png.string()));
    EXPECT_EQ(image.width(), 640);
    EXPECT_EQ(image.height(), 481);

    // A bitmap file: "BM", then the width and height (little-endian 32-bit
    // integers at bytes 18 and 22 of the header).
    const auto bmp = folder / "chart.Bmp";
    ASSERT_TRUE(ExportChartPicture(chart, bmp, *size));
    const std::string bmpBytes = ReadText(bmp);
    ASSERT_GE(bmpBytes.size(), 26u);
    EXPECT_EQ(bmpBytes.substr(0, 2), "BM");
    const auto le32 = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) {
            v |= static_cast<uint32_t>(static_cast<unsigned char>(bmpBytes[at + i])) << (8 * i);
        }
        return v;
    };
    EXPECT_EQ(le32(18), 640u);
    EXPECT_EQ(le32(22), 481u);
    const QImage bitmap(QString::fromStdString(bmp.string()), "BMP");
    EXPECT_EQ(bitmap.size(), QSize(640, 481));

    // A metafile name: nothing written, and the reason names the formats offered.
    std::string refused;
    EXPECT_FALSE(ExportChartPicture(chart, folder / "chart.emf", *size, &refused));
    EXPECT_FALSE(std::filesystem::exists(folder / "chart.emf"));
    for (const char* format : {"PNG", "BMP", "PDF", "SVG"}) {
        EXPECT_NE(refused.find(format), std::string::npos) << refused;
    }

    // A PDF page of 640 x 481 points and an SVG view of 640 x 481.
    const auto pdf = folder / "chart.pdf";
    ASSERT_TRUE(ExportChartPicture(chart, pdf, *size));
    const std::string pdfText = ReadText(pdf);
    EXPECT_EQ(pdfText.rfind("%PDF", 0), 0u);
    EXPECT_NE(pdfText.find("/MediaBox [0 0 640.000000 481.000000]"), std::string::npos);
    const auto svg = folder / "chart.svg";
    ASSERT_TRUE(ExportChartPicture(chart, svg, *size));
    EXPECT_NE(ReadText(svg).find("viewBox=\"0 0 640 481\""), std::string::npos);

    // A folder that does not exist: reported, nothing written, the look kept.
    std::string reason;
    EXPECT_FALSE(ExportChartPicture(chart, folder / "missing" / "chart.png", *size, &reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_TRUE(chart.TitleElement()->visible());
    EXPECT_EQ(chart.plotLayout()->elementCount(), elements);
}

} // namespace
} // namespace tavix
