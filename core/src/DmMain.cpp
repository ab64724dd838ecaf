#include "tavix/core/DmMain.h"

#include "tavix/core/Errors.h"
#include "tavix/core/IniFile.h"
#include "tavix/core/TextFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tavix {

TdmMain* TdmMain::Instance_ = nullptr;

TdmMain::TdmMain() : TdmMain(Folders()) {}

TdmMain::TdmMain(TFolders folders)
    : ProgramFolder(std::move(folders.ProgramFolder)),
      ConfigFolder(std::move(folders.ConfigFolder)), DataFolder(std::move(folders.DataFolder)),
      RuntimeFolder(std::move(folders.RuntimeFolder)) {
    DataModuleCreate();
    Instance_ = this;
}

TdmMain::~TdmMain() {
    std::fesetenv(&SavedFenv_);
    if (Instance_ == this) {
        Instance_ = nullptr;
    }
}

void TdmMain::DataModuleCreate() {
    BusyCount_ = 0;
    // The numerical code relies on every floating-point exception being masked
    // (overflow gives infinity, invalid operations NaN) with rounding to nearest.
    // That is the default environment on Linux; set it anyway in case a library
    // changed it, and give the previous one back on destruction.
    std::fegetenv(&SavedFenv_);
    std::fesetenv(FE_DFL_ENV);
    std::fesetround(FE_TONEAREST);
    LoadSettings();
    InitAbscissaGrid();
    InitFractionGrid();
    std::error_code ec;
    fs::remove(LogFileName(), ec);
}

void TdmMain::LoadSettings() {
    TIniFile ini(ConfigFileName());
    Language = ini.ReadString("Language", "Language", "chinese");
    UnitSystem = ini.ReadString("Unit", "Unit", "StandUnit");
}

void TdmMain::InitAbscissaGrid() {
    PressureGrid.resize(150);
    for (int i = 0; i < 150; ++i) {
        PressureGrid[i] = 0.2 + i * (200.0 / 149.0);
    }
}

void TdmMain::InitFractionGrid() {
    SaturationGrid.resize(23);
    for (int i = 0; i < 23; ++i) {
        SaturationGrid[i] = i / 22.0;
    }
}

double TdmMain::ParseFloatText(std::string_view text) {
    if (text.empty()) {
        return 0.0;
    }
    if (SameTextAscii(text, "nan")) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (SameTextAscii(text, "inf") || SameTextAscii(text, "infinity")) {
        return std::numeric_limits<double>::infinity();
    }
    std::string_view s = TrimBlanks(text);
    std::string_view digits = s;
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
    }
    double value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                     std::chars_format::general);
    // from_chars also reads "nan" and "inf" texts; only plain decimal numbers pass here.
    if (s.empty() || ec != std::errc() || end != digits.data() + digits.size() ||
        !std::isfinite(value)) {
        throw EConvertError("'" + std::string(text) + "' 不是有效的浮点数");
    }
    return value;
}

std::int64_t TdmMain::GetWorkingSetSize() {
    try {
        std::string statm = ReadFileBytes("/proc/self/statm");
        long long size = 0, resident = 0;
        if (std::sscanf(statm.c_str(), "%lld %lld", &size, &resident) != 2) {
            return 0;
        }
        return static_cast<std::int64_t>(resident) * ::sysconf(_SC_PAGESIZE);
    } catch (const ETavixError&) {
        return 0;
    }
}

} // namespace tavix
