/*
 * Checks and cleans what is needed to save a chart as a picture: its size, format, file name and
 * window title. The functions share no state and do not call one another. A size or extension that
 * cannot be used comes back as an empty optional, while a title yields a file name even when
 * nothing of it is left.
 */
#include "tavix/preprocess/ChartPictureRules.h"

#include "tavix/core/MessageArgs.h"
#include "tavix/core/MessageText.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tavix {

std::optional<TPictureSize> PictureSizeOf(double width, double height) {
    if (!std::isfinite(width) || !std::isfinite(height)) {
        return std::nullopt;
    }
    // Rounding comes before the range check, so 0.5 passes as 1 while 0.4 becomes 0 and is
    // refused; the limits also keep the casts to int in range.
    const double w = std::round(width), h = std::round(height);
    // Well below what an image or a page can hold.
    constexpr double largest = 20000;
    if (w < 1 || h < 1 || w > largest || h > largest) {
        return std::nullopt;
    }
    return TPictureSize{static_cast<int>(w), static_cast<int>(h)};
}

std::optional<TPictureFormat> PictureFormatOf(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext.empty() || ext == ".png") {
        return TPictureFormat::Png;
    }
    if (ext == ".bmp") {
        return TPictureFormat::Bmp;
    }
    if (ext == ".pdf") {
        return TPictureFormat::Pdf;
    }
    if (ext == ".svg") {
        return TPictureFormat::Svg;
    }
    return std::nullopt;
}

std::string PictureFileNameFromTitle(std::string_view title) {
    std::string name;
    for (const char c : title) {
        // Where char is signed, the bytes of UTF-8 characters would compare as below 0x20 and be
        // replaced.
        const auto u = static_cast<unsigned char>(c);
        const bool unsafe = u < 0x20 || u == 0x7f ||
                            std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
        name += unsafe ? '_' : c;
    }
    // " .. " is stripped to nothing and gives "Chart.png"; ". a/b ." gives "a_b.png".
    const auto first = name.find_first_not_of(". ");
    name = first == std::string::npos ? std::string() : name.substr(first);
    while (!name.empty() && (name.back() == ' ' || name.back() == '.')) {
        name.pop_back();
    }
    return (name.empty() ? std::string("Chart") : name) + ".png";
}

std::string PictureSaveTitle(std::string_view title, std::string_view language) {
    return FillMessage(GetMessageText("message7430", language), {{"%1", std::string(title)}});
}

} // namespace tavix
