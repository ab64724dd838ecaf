// The recent-documents list in config.ini.

#include "tavix/document/RecentFileManager.h"

#include "tavix/core/IniFile.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

namespace tavix {

namespace {
constexpr const char* Section = "RecentFile";
}

TRecentFileManager::TRecentFileManager(std::filesystem::path configFile,
                                       std::filesystem::path scratchFile)
    : ConfigFile_(std::move(configFile)), ScratchFile_(std::move(scratchFile)) {
    LoadFromIni();
}

TRecentFileManager::~TRecentFileManager() {
    try {
        SaveToIni();
    } catch (...) {
    }
}

void TRecentFileManager::Changed() {
    // Written at once, so that a run that dies keeps the list as it stands.
    try {
        SaveToIni();
    } catch (const std::exception&) {
        // The list in memory is right; the next change or the exit writes it.
    }
    if (OnChange)
        OnChange(*this);
}

void TRecentFileManager::AddFile(const std::string& path) {
    // The scratch document of New is none the user opened.
    if (!ScratchFile_.empty() &&
        std::filesystem::path(path).lexically_normal() == ScratchFile_.lexically_normal())
        return;
    auto it = std::find(Files_.begin(), Files_.end(), path);
    if (it != Files_.end())
        Files_.erase(it);
    Files_.insert(Files_.begin(), path);
    while (static_cast<int>(Files_.size()) > std::max(MaxCount, 0))
        Files_.pop_back();
    Changed();
}

void TRecentFileManager::RemoveFile(const std::string& path) {
    auto it = std::find(Files_.begin(), Files_.end(), path);
    if (it != Files_.end())
        Files_.erase(it);
    Changed();
}

const std::string& TRecentFileManager::GetFile(int index) const {
    if (index < 0 || index >= Count())
        throw std::out_of_range("recent file " + std::to_string(index) + " out of range");
    return Files_[static_cast<size_t>(index)];
}

void TRecentFileManager::LoadFromIni() {
    Files_.clear();
    TIniFile ini(ConfigFile_);
    bool dropped = false;
    for (const std::string& key : ini.ReadSection(Section)) {
        std::string value = ini.ReadString(Section, key, "");
        std::error_code ec;
        bool keep =
            !value.empty() && std::filesystem::is_regular_file(value, ec) &&
            !(std::filesystem::path(value).lexically_normal() == ScratchFile_.lexically_normal());
        if (keep && std::find(Files_.begin(), Files_.end(), value) == Files_.end()) {
            Files_.push_back(value);
        } else if (!keep) {
            ini.DeleteKey(Section, key);
            dropped = true;
        }
    }
    if (dropped) {
        try {
            ini.UpdateFile();
        } catch (...) {
            // The list in memory is right; the file is rewritten on exit.
        }
    }
    if (OnChange)
        OnChange(*this);
}

void TRecentFileManager::SaveToIni() const {
    TIniFile ini(ConfigFile_);
    ini.EraseSection(Section);
    for (size_t i = 0; i < Files_.size(); ++i)
        ini.WriteString(Section, "Recent" + std::to_string(i), Files_[i]);
    ini.UpdateFile();
}

} // namespace tavix
