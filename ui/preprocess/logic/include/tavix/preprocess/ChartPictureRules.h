#pragma once
// The rules of the chart picture export ("导出图像宽度和高度"), without widgets:
// the picture size from the two edits, the format from the file name, and the
// default file name from the chart's title.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tavix {

struct TPictureSize {
    int Width = 640;
    int Height = 480;
    bool operator==(const TPictureSize&) const = default;
};
// The edits' values to the nearest pixel (640.4 x 480.6 gives 640 x 481);
// nothing for a value that is no number or below one pixel once rounded.
std::optional<TPictureSize> PictureSizeOf(double width, double height);

enum class TPictureFormat { Png, Pdf, Svg, Bmp };
// By the extension in any mix of capitals: ".png", ".bmp", ".pdf", ".svg"; a
// name without an extension is a PNG picture. Nothing for any other extension
// (".emf" among them): the file would not hold what its name says.
std::optional<TPictureFormat> PictureFormatOf(const std::filesystem::path& file);
// The formats offered, as a message names them: "PNG, BMP, PDF, SVG".
inline constexpr std::string_view OfferedPictureFormats = "PNG, BMP, PDF, SVG";

// The file name offered for a chart: its title with every character that a
// path could take as a separator, a device or a wildcard replaced by "_", no
// leading dots (so never "." or ".."), "Chart" for an empty result, and ".png".
std::string PictureFileNameFromTitle(std::string_view title);
// The Save-As dialog's title for a chart, in the chosen language:
// "[双对数曲线]保存为", "Save [Log-log plot] as".
std::string PictureSaveTitle(std::string_view title, std::string_view language);

} // namespace tavix
