#pragma once
// The settings of the pressure-calculation window: the Hassan-Kabir time b (h),
// the trial average pressure Pavg of the modified Muskat method (MPa), the
// recovery rate Rmdp of the semi-log method (MPa/d), the two "use the stored
// value" checks, and which results of the semi-log method the note shows (one
// check per node of the method tree, for water wells and for the other wells).
//
// They live in the user's config.ini (the program folder is read-only):
//   [RmdpSetting]        AutoSave, AutoStart (flags), RmdpValue, PavgValue, bValue
//   [PCheckedSave_Water] ParamsAutoSave0 .. ParamsAutoSave8
//   [PCheckedSave_Other] ParamsAutoSave0 .. ParamsAutoSave10
// A key the file lacks takes the shipped value: 0.01, 35.5 and 0.1, both
// "use the stored value" checks off, and every result shown (with every check
// off the note would be empty). The window reads them once when it opens, not at
// each evaluation.

#include <filesystem>
#include <string>
#include <vector>

namespace tavix {

struct TPressureCalcSettings {
    bool AutoSaveDefaults = false;  // "自动保存并启用默认值"
    bool AutoStartDefaults = false; // "自动启用默认值"
    double RmdpValue = 0.01;        // MPa/d
    double PavgValue = 35.5;        // MPa
    double bValue = 0.1;            // h
    std::vector<bool> WaterChecks = std::vector<bool>(9, true);
    std::vector<bool> OtherChecks = std::vector<bool>(11, true);

    // The checks of a fluid kind's tree (kind 1, water: nine nodes; others eleven).
    const std::vector<bool>& Checks(int fluidKind) const {
        return fluidKind == 1 ? WaterChecks : OtherChecks;
    }
    std::vector<bool>& Checks(int fluidKind) { return fluidKind == 1 ? WaterChecks : OtherChecks; }
    // "自动保存并启用默认值" also sets (or clears) "自动启用默认值".
    void SetAutoSave(bool on) {
        AutoSaveDefaults = on;
        AutoStartDefaults = on;
    }
    bool operator==(const TPressureCalcSettings&) const = default;
};

// The settings of a file. A file that cannot be read, or a value that is not a
// number or flag, gives the shipped values (for that value, or for all when the
// file cannot be read) and one notice ("message4475" with the file's name)
// through the notifier, however many values were bad.
TPressureCalcSettings LoadPressureCalcSettings(const std::filesystem::path& file,
                                               const std::string& language);
// Writes every setting into the file, keeping its other sections; throws
// EFileError when it cannot be written.
void SavePressureCalcSettings(const std::filesystem::path& file,
                              const TPressureCalcSettings& settings);

} // namespace tavix
