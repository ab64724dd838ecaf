#pragma once
// A Chinese locale whose decimal separator is a comma, for the tests that show
// that what the program reads and writes does not depend on the locale.

#include "TempDir.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <string>
#include <string_view>

namespace tavix::test {

// A Chinese locale whose decimal separator is a comma, built once with localedef
// from the system's zh_CN definitions into a private folder (LOCPATH).
inline constexpr const char* kCommaLocale = "zh_CN.UTF-8";

inline bool BuildCommaLocale(std::string& error) {
    static std::string built;
    static std::string failure;
    if (!built.empty() || !failure.empty()) {
        error = failure;
        return failure.empty();
    }
    static TTempDir dir;
    const std::string source = (dir.Path() / "zh_CN_comma").string();
    std::string categories;
    for (const char* c :
         {"LC_IDENTIFICATION", "LC_CTYPE", "LC_COLLATE", "LC_MONETARY", "LC_TIME", "LC_MESSAGES",
          "LC_PAPER", "LC_NAME", "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT"}) {
        categories += std::string(c) + "\ncopy \"zh_CN\"\nEND " + c + "\n";
    }
    std::ofstream(source) << "comment_char %\nescape_char /\n"
                          << categories
                          << "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\n"
                             "END LC_NUMERIC\n";
    const std::string command = "localedef -i '" + source + "' -f UTF-8 '" +
                                (dir.Path() / kCommaLocale).string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
        failure = "localedef could not build the comma locale (package locales)";
        error = failure;
        return false;
    }
    built = dir.Path().string();
    ::setenv("LOCPATH", built.c_str(), 1);
    return true;
}

// Sets the C or the comma locale for the whole process (C library and C++).
inline bool UseLocale(std::string_view name, std::string& error) {
    if (name == "C") {
        std::setlocale(LC_ALL, "C");
        std::locale::global(std::locale::classic());
        return true;
    }
    if (!BuildCommaLocale(error)) {
        return false;
    }
    if (!std::setlocale(LC_ALL, kCommaLocale) ||
        std::string_view(std::localeconv()->decimal_point) != ",") {
        error = "the comma locale could not be set";
        return false;
    }
    std::locale::global(std::locale(kCommaLocale));
    return true;
}

} // namespace tavix::test
