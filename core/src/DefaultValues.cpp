#include "tavix/core/DefaultValues.h"

#include "tavix/core/Errors.h"
#include "tavix/core/Folders.h"
#include "tavix/core/IniFile.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/Notifier.h"
#include "tavix/core/TextFile.h"

#include <cmath>
#include <system_error>

namespace fs = std::filesystem;

namespace tavix {

namespace {

constexpr std::string_view FileName = "DefaultValue.ini";

std::optional<double> FiniteFloat(const TIniFile* ini, std::string_view section,
                                  std::string_view key) {
    if (!ini || !ini->ValueExists(section, key)) {
        return std::nullopt;
    }
    const double nan = std::nan("");
    const double v = ini->ReadFloat(section, key, nan);
    if (!std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

} // namespace

fs::path UserDefaultValueFileName() {
    return Folders().ConfigFolder / FileName;
}

fs::path InstalledDefaultValueFileName() {
    return Folders().ProgramFolder / "Config" / FileName;
}

bool IsSettingsText(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) {
        return false;
    }
    size_t pos = 0;
    while (pos <= text.size()) {
        const size_t end = std::min(text.find('\n', pos), text.size());
        const std::string_view line = TrimBlanks(text.substr(pos, end - pos));
        const bool ok = line.empty() || line.front() == ';' || line.front() == '#' ||
                        (line.front() == '[' && line.back() == ']') ||
                        line.find('=') != std::string_view::npos;
        if (!ok) {
            return false;
        }
        pos = end + 1;
    }
    return true;
}

TDefaultValues::TDefaultValues(std::string_view language)
    : TDefaultValues(UserDefaultValueFileName(), InstalledDefaultValueFileName(), language) {}

TDefaultValues::TDefaultValues(fs::path userFile, fs::path installedFile, std::string_view language)
    : UserFile_(std::move(userFile)) {
    std::error_code ec;
    if (fs::exists(UserFile_, ec)) {
        std::string reason;
        try {
            const std::string text = DecodeText(ReadFileBytesSteady(UserFile_));
            if (IsSettingsText(text)) {
                User_ = std::make_unique<TIniFile>(TIniFile::FromText(text));
            } else {
                reason = "not a settings file";
            }
        } catch (const std::exception& e) {
            reason = e.what();
        }
        if (!User_) {
            UserRefused_ = true;
            GetNotifier().ShowMessageBox(GetMessageText("message1", language),
                                         GetMessageText("message3416", language) +
                                             UserFile_.string() + " (" + reason + ")",
                                         TMessageKind::Warning);
        }
    }
    try {
        if (fs::exists(installedFile, ec)) {
            Installed_ = std::make_unique<TIniFile>(installedFile);
        }
    } catch (const std::exception&) {
        // The installed defaults are program data: without them the built-in
        // defaults of the callers hold.
        Installed_.reset();
    }
}

TDefaultValues::~TDefaultValues() = default;

std::optional<std::string> TDefaultValues::ReadString(std::string_view section,
                                                      std::string_view key) const {
    for (const TIniFile* ini : {User_.get(), Installed_.get()}) {
        if (ini && ini->ValueExists(section, key)) {
            return ini->ReadString(section, key, "");
        }
    }
    return std::nullopt;
}

double TDefaultValues::ReadFloat(std::string_view section, std::string_view key,
                                 double builtIn) const {
    if (auto v = FiniteFloat(User_.get(), section, key)) {
        return *v;
    }
    if (auto v = FiniteFloat(Installed_.get(), section, key)) {
        return *v;
    }
    return builtIn;
}

void TDefaultValues::WriteFloats(std::string_view section,
                                 const std::vector<std::pair<std::string, double>>& values) {
    // A refused file is replaced; otherwise every other line of it is kept.
    TIniFile ini = User_ ? *User_ : TIniFile::FromText("");
    for (const auto& [key, value] : values) {
        ini.WriteFloat(section, key, value);
    }
    if (!UserFile_.parent_path().empty()) {
        EnsureFolder(UserFile_.parent_path());
    }
    ini.SetFileName(UserFile_);
    ini.UpdateFile();
    User_ = std::make_unique<TIniFile>(std::move(ini));
    UserRefused_ = false;
}

} // namespace tavix
