#include "tavix/ui/main/MainWindowLogic.h"

#include "tavix/core/Errors.h"
#include "tavix/core/Folders.h"
#include "tavix/core/IniFile.h"
#include "tavix/core/MessageArgs.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/ProgramVersion.h"
#include "tavix/core/TextFile.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace tavix {

namespace {
std::string& TitleStore() {
    static std::string title{EnglishTitle};
    return title;
}
} // namespace

std::string ApplicationTitleFor(std::string_view language) {
    return std::string(language == "chinese" ? ChineseTitle : EnglishTitle);
}

void SetApplicationTitle(std::string title) {
    TitleStore() = std::move(title);
}
const std::string& ApplicationTitle() {
    return TitleStore();
}

std::string MainCaption(std::string_view language, std::string_view message404,
                        std::string_view message53, const std::filesystem::path& document) {
    if (!document.empty()) {
        std::string prefix(message53.empty() ? (language == "english" ? EnglishTitle : ChineseTitle)
                                             : message53);
        return prefix + "[" + document.string() + "]";
    }
    if (language == "english") {
        return std::string(EnglishTitle);
    }
    return std::string(message404.empty() ? ChineseTitle : message404);
}

std::string VersionMark(std::string_view language) {
    return FillMessage(GetMessageText("message7520", language),
                       {{"%1", std::string(ProgramVersion)}});
}

std::string MemoryText(std::int64_t residentBytes, std::string_view language) {
    if (residentBytes < 0) {
        residentBytes = 0;
    }
    // Tenths of a MiB, rounded.
    const long long tenths = std::llround(static_cast<double>(residentBytes) / 1048576.0 * 10.0);
    const long long whole = tenths / 10;
    const long long decimal = tenths % 10;
    std::string digits = std::to_string(whole);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[i];
    }
    if (decimal != 0) {
        grouped += '.';
        grouped += static_cast<char>('0' + decimal);
    }
    return std::string(language == "english" ? "Memory : " : "内存占用 : ") + grouped + " MB";
}

bool IsConfiguredSetting(const std::filesystem::path& configFile, std::string_view section,
                         std::string_view key, std::string_view defaultValue,
                         std::string_view name) {
    try {
        TIniFile ini(configFile);
        return TrimBlanks(ini.ReadString(section, key, defaultValue)) == name;
    } catch (const std::exception&) {
        return false;
    }
}

bool WriteSetting(const std::filesystem::path& configFile, std::string_view section,
                  std::string_view key, std::string_view value) {
    try {
        EnsureFolder(configFile.parent_path());
        TIniFile ini(configFile);
        ini.WriteString(section, key, value);
        ini.UpdateFile();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string SystemLanguage(std::string_view lcAll, std::string_view lcMessages,
                           std::string_view lang) {
    for (const std::string_view value : {lcAll, lcMessages, lang}) {
        if (!value.empty()) {
            // The first one set decides, as for every program.
            return value.starts_with("zh") ? "chinese" : "english";
        }
    }
    return "english";
}

bool CopyDefaultConfig(const std::filesystem::path& programFolder,
                       const std::filesystem::path& configFolder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target = configFolder / "config.ini";
    if (fs::exists(fs::symlink_status(target, ec))) {
        return false;
    }
    const fs::path source = programFolder / "config.ini";
    if (!fs::is_regular_file(source, ec)) {
        return false;
    }
    try {
        EnsurePrivateFolder(configFolder);
    } catch (const std::exception&) {
        return false;
    }
    // Written beside and given the name only while it is free: a reader never
    // finds the copy half written, and a file that appeared in the meantime is
    // kept.
    try {
        return CreateFileAtomic(target, ReadFileBytesSteady(source));
    } catch (const EFileError&) {
        return false;
    }
}

} // namespace tavix
