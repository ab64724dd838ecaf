#include "tavix/core/MessageText.h"

#include "tavix/core/DmMain.h"
#include "tavix/core/Errors.h"
#include "tavix/core/Folders.h"
#include "tavix/core/IniFile.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace tavix {

bool IsPlainFolderName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

namespace {

// The folder itself, or the first entry whose name equals it without regard to
// the case of ASCII letters (the language packs were named on a file system that
// ignored case).
fs::path FindFolderIgnoringCase(const fs::path& parent, std::string_view name) {
    std::error_code ec;
    fs::path exact = parent / fs::path(std::string(name));
    if (fs::is_directory(exact, ec)) {
        return exact;
    }
    for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
        if (SameTextAscii(it->path().filename().string(), name) && it->is_directory(ec)) {
            return it->path();
        }
    }
    return exact;
}

} // namespace

fs::path CurrentProgramFolder() {
    if (const TdmMain* dm = TdmMain::Instance()) {
        return dm->ProgramFolder;
    }
    return Folders().ProgramFolder;
}

fs::path MessageFileName(std::string_view languageName) {
    if (!IsPlainFolderName(languageName)) {
        return {};
    }
    fs::path languages = CurrentProgramFolder() / "Config" / "language";
    return FindFolderIgnoringCase(languages, languageName) / "MessageName.ini";
}

void GetMessageText(std::string_view key, std::string_view languageName, std::string& text) {
    fs::path fileName = MessageFileName(languageName);
    if (fileName.empty()) {
        text.clear(); // no such language folder: as a missing file
        return;
    }
    try {
        TIniFile ini(fileName);
        text = ini.ReadString("Message", key, "");
    } catch (const std::exception&) {
        // The names are compared exactly: another spelling shows nothing.
        if (languageName == "chinese") {
            ShowMessageBox("提示", "读取MessageName.ini有错误!", 0);
        } else if (languageName == "english") {
            ShowMessageBox("Cue", "ReadMessageName.iniError!", 0);
        }
    }
}

std::string GetMessageText(std::string_view key, std::string_view languageName) {
    std::string text;
    GetMessageText(key, languageName, text);
    return text;
}

namespace {

std::string Unquoted(std::string text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        return text.substr(1, text.size() - 2);
    }
    return text;
}

} // namespace

std::string LocalizeFixedText(std::string_view text, std::string_view languageName) {
    std::string out(text);
    if (languageName.empty() || languageName == "chinese" ||
        std::none_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; })) {
        return out;
    }
    const fs::path chinese = MessageFileName("chinese");
    const fs::path other = MessageFileName(languageName);
    if (chinese.empty() || other.empty()) {
        return out;
    }
    try {
        const TIniFile from(chinese);
        const TIniFile to(other);
        std::vector<std::pair<std::string, std::string>> pairs;
        for (const auto& [key, value] : from.ReadSectionValues("Message")) {
            std::string source = Unquoted(value);
            std::string target = Unquoted(to.ReadString("Message", key, ""));
            if (source.empty() || target.empty() || target == source) {
                continue;
            }
            if (source == out) {
                return target; // the whole text
            }
            // Within a longer text only a phrase of four characters or more: a
            // short word would cut into names and other words.
            if (source.size() >= 12) {
                pairs.emplace_back(std::move(source), std::move(target));
            }
        }
        std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
            return a.first.size() > b.first.size();
        });
        for (const auto& [source, target] : pairs) {
            for (std::size_t at = out.find(source); at != std::string::npos;
                 at = out.find(source, at + target.size())) {
                out.replace(at, source.size(), target);
            }
        }
    } catch (const std::exception&) {
        return std::string(text);
    }
    return out;
}

bool ShowMessageBox(std::string_view caption, std::string_view text, int kind) {
    return GetNotifier().ShowMessageBox(caption, text, static_cast<TMessageKind>(kind));
}

} // namespace tavix
