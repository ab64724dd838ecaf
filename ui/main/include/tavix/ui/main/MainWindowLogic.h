#pragma once
// The main window's rules that need no widgets: titles and captions, the memory
// text of the status bar, the busy lock, the language and unit settings in
// config.ini.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tavix {

inline constexpr std::string_view EnglishTitle = "Tavix Well test analysis platform";
inline constexpr std::string_view ChineseTitle = "Tavix试井解释软件平台";

// The application title: Chinese only for the language named exactly "chinese".
std::string ApplicationTitleFor(std::string_view language);

// The title in use for the process (set at start-up and by a language change).
void SetApplicationTitle(std::string title);
const std::string& ApplicationTitle();

// The main window's caption: the English title for "english", else the text of
// "message404" (the Chinese title when that text is missing); with a document
// file, "message53" + "[" + path + "]".
std::string MainCaption(std::string_view language, std::string_view message404,
                        std::string_view message53, const std::filesystem::path& document);

// The version mark of the main window and the splash in the language's words
// ("版本：4.6", "Version: 4.6"; message7520), of ProgramVersion.
std::string VersionMark(std::string_view language);

// The memory panel: the resident size in MiB with thousands separators and at
// most one decimal, "内存占用 : 1,234.5 MB" ("Memory : ..." in English).
std::string MemoryText(std::int64_t residentBytes, std::string_view language);

// The window is usable while no background computation runs.
inline bool WindowEnabledForBusyCount(int busyCount) {
    return busyCount <= 0;
}

// Whether name equals (exactly, case included) the trimmed value of a key of
// config.ini, with its default when the key is missing; false on a read error.
bool IsConfiguredSetting(const std::filesystem::path& configFile, std::string_view section,
                         std::string_view key, std::string_view defaultValue,
                         std::string_view name);
// On the first start the user has no config.ini: the program's default one
// (programFolder/config.ini) is copied into configFolder, which is created when
// missing. A config.ini the user already has is never replaced. True when a copy
// was made; failures leave the user without one (the defaults then apply).
// The language a fresh home starts in: Chinese when the system's (LC_ALL,
// LC_MESSAGES, then LANG, the first set) is Chinese ("zh..."), English for any
// other, none set or the plain C locale included: a user whose system does not
// speak Chinese reads the program in English.
std::string SystemLanguage(std::string_view lcAll, std::string_view lcMessages,
                           std::string_view lang);

bool CopyDefaultConfig(const std::filesystem::path& programFolder,
                       const std::filesystem::path& configFolder);

// "模型信息": the model's display name and the fluid kind's name as whole
// phrases of the language ("message5133": the name, the fluid in brackets); the name alone when
// there is no fluid name. (The names are not made of dash-separated fields: a hyphen inside an
// English word is no field, and cutting there gave "early-time low-Oil, single phase-Darcy flow".)
std::string ModelInfoText(const std::string& modelName, const std::string& fluidName,
                          const std::string& language);
// The name of a fluid kind in a language (WellTypeSetting.ini [LiqiudType]);
// false, and an empty name, when there is none.
bool GetFluidKindName(const std::filesystem::path& programFolder, const std::string& language,
                      int fluidKind, std::string& name);

// Writes one key of config.ini; false when it cannot be written.
bool WriteSetting(const std::filesystem::path& configFile, std::string_view section,
                  std::string_view key, std::string_view value);

} // namespace tavix
