#pragma once
// The documents last saved or opened, most recent first, kept across runs in the
// per-user config.ini, section [RecentFile], keys Recent0, Recent1 ... in list
// order. The main window creates one list per run and sets OnChange to rebuild
// its menu; every change writes the section at once (a run that dies keeps the
// list), and so does the exit.
//
// Paths are compared exactly: the file system is case-sensitive, so two names
// that differ only in the case of a letter are two documents.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tavix {

class TRecentFileManager {
public:
    // Reads the list from configFile. Entries whose file is gone, or that name the
    // scratch document scratchFile, are dropped from the file at once.
    TRecentFileManager(std::filesystem::path configFile, std::filesystem::path scratchFile);
    // Writes the list (errors ignored).
    ~TRecentFileManager();
    TRecentFileManager(const TRecentFileManager&) = delete;
    TRecentFileManager& operator=(const TRecentFileManager&) = delete;

    int MaxCount = 10; // names AddFile keeps
    // Fired after every change (the section written first); may be unset.
    std::function<void(TRecentFileManager&)> OnChange;

    // Moves or inserts the path to the top; the oldest beyond MaxCount drop out.
    void AddFile(const std::string& path);
    // Removes the path when held; OnChange fires in any case.
    void RemoveFile(const std::string& path);
    // The name at a position from 0 (std::out_of_range outside the list).
    const std::string& GetFile(int index) const;
    int Count() const { return static_cast<int>(Files_.size()); }
    const std::vector<std::string>& Files() const { return Files_; }

    void LoadFromIni();
    // Rewrites the section: one key per name, numbered from 0. Throws EFileError.
    void SaveToIni() const;

private:
    void Changed();
    std::filesystem::path ConfigFile_;
    std::filesystem::path ScratchFile_;
    std::vector<std::string> Files_;
};

} // namespace tavix
