#include "tavix/analyses/PressureCalcSettings.h"

#include "tavix/core/Errors.h"
#include "tavix/core/IniFile.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/Notifier.h"

#include <cmath>
#include <optional>

namespace tavix {

namespace {

constexpr const char* ValueSection = "RmdpSetting";
constexpr const char* WaterSection = "PCheckedSave_Water";
constexpr const char* OtherSection = "PCheckedSave_Other";

std::string CheckKey(size_t node) {
    return "ParamsAutoSave" + std::to_string(node);
}

// Reads the keys the file has; a value that does not read keeps the shipped one
// and marks the file as bad.
class TReader {
public:
    explicit TReader(const TIniFile& ini) : Ini_(ini) {}
    bool Bad = false;

    void Number(const char* section, const char* key, double& value) {
        if (!Ini_.ValueExists(section, key))
            return;
        const double nan = std::nan("");
        const double v = Ini_.ReadFloat(section, key, nan);
        if (std::isfinite(v))
            value = v;
        else
            Bad = true;
    }
    void Flag(const std::string& section, const std::string& key, bool& value) {
        if (!Ini_.ValueExists(section, key))
            return;
        const int v = Ini_.ReadInteger(section, key, -1);
        if (v == 0 || v == 1)
            value = v == 1;
        else
            Bad = true;
    }
    void Flags(const char* section, std::vector<bool>& values) {
        for (size_t i = 0; i < values.size(); ++i) {
            bool v = values[i];
            Flag(section, CheckKey(i), v);
            values[i] = v;
        }
    }

private:
    const TIniFile& Ini_;
};

} // namespace

TPressureCalcSettings LoadPressureCalcSettings(const std::filesystem::path& file,
                                               const std::string& language) {
    TPressureCalcSettings s;
    bool bad = false;
    try {
        const TIniFile ini(file);
        TReader r(ini);
        r.Flag(ValueSection, "AutoSave", s.AutoSaveDefaults);
        r.Flag(ValueSection, "AutoStart", s.AutoStartDefaults);
        r.Number(ValueSection, "RmdpValue", s.RmdpValue);
        r.Number(ValueSection, "PavgValue", s.PavgValue);
        r.Number(ValueSection, "bValue", s.bValue);
        r.Flags(WaterSection, s.WaterChecks);
        r.Flags(OtherSection, s.OtherChecks);
        bad = r.Bad;
    } catch (const EFileError&) {
        s = {};
        bad = true;
    }
    if (bad)
        GetNotifier().ShowMessageBox(GetMessageText("message1", language),
                                     GetMessageText("message4475", language) + file.string(),
                                     TMessageKind::Warning);
    return s;
}

void SavePressureCalcSettings(const std::filesystem::path& file,
                              const TPressureCalcSettings& settings) {
    // The user's folder is made on the first write.
    std::error_code ec;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ec);
    TIniFile ini(file);
    ini.WriteBool(ValueSection, "AutoSave", settings.AutoSaveDefaults);
    ini.WriteBool(ValueSection, "AutoStart", settings.AutoStartDefaults);
    ini.WriteFloat(ValueSection, "RmdpValue", settings.RmdpValue);
    ini.WriteFloat(ValueSection, "PavgValue", settings.PavgValue);
    ini.WriteFloat(ValueSection, "bValue", settings.bValue);
    for (size_t i = 0; i < settings.WaterChecks.size(); ++i)
        ini.WriteBool(WaterSection, CheckKey(i), settings.WaterChecks[i]);
    for (size_t i = 0; i < settings.OtherChecks.size(); ++i)
        ini.WriteBool(OtherSection, CheckKey(i), settings.OtherChecks[i]);
    ini.UpdateFile();
}

} // namespace tavix
