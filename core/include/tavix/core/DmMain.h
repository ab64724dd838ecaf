#pragma once
// The main data module: the first object of the program and the last one freed.
// It knows the folders, reads the start-up language and unit system from
// config.ini, keeps the floating-point mode the numerical code relies on,
// removes the previous run's log and holds two fixed grids and the busy count.

#include "tavix/core/Folders.h"

#include <atomic>
#include <cfenv>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

class TdmMain {
public:
    // Runs the creation sequence (see DataModuleCreate) with the given folders,
    // or with the process-wide folders.
    TdmMain();
    explicit TdmMain(TFolders folders);
    ~TdmMain();
    TdmMain(const TdmMain&) = delete;
    TdmMain& operator=(const TdmMain&) = delete;

    // Read-only program data; in the original layout this was the program folder.
    std::filesystem::path ProgramFolder;
    std::filesystem::path ConfigFolder;  // config.ini lives here
    std::filesystem::path DataFolder;    // log.txt, Default.tavix ...
    std::filesystem::path RuntimeFolder; // answer and stop markers
    std::string Language;                // language folder name, "chinese" unless configured
    std::string UnitSystem;              // unit-system name, "StandUnit" unless configured
    std::vector<double> PressureGrid;    // 150 pressure nodes of the PVT tables, MPa
    std::vector<double> SaturationGrid;  // 23 saturation nodes, fraction

    // Number of background computations running; the main window is disabled
    // while it is at least 1. Written by worker threads, read by the window timer.
    int BusyCount() const { return BusyCount_.load(); }
    void SetBusyCount(int value) { BusyCount_.store(value); }
    void IncBusyCount() { ++BusyCount_; }
    void DecBusyCount() { --BusyCount_; }

    std::filesystem::path ConfigFileName() const { return ConfigFolder / "config.ini"; }
    std::filesystem::path LogFileName() const { return DataFolder / "log.txt"; }

    void LoadSettings();
    void InitAbscissaGrid();
    void InitFractionGrid();

    // "" gives 0, "nan" (any case) a quiet NaN, "inf" or "Infinity" (any case)
    // +infinity; anything else must be a decimal number, else EConvertError.
    static double ParseFloatText(std::string_view text);

    // Resident memory of this process in bytes; 0 when it cannot be read.
    static std::int64_t GetWorkingSetSize();

    // The one instance while it lives (nullptr otherwise).
    static TdmMain* Instance() { return Instance_; }

private:
    void DataModuleCreate();

    std::atomic<int> BusyCount_{0};
    std::fenv_t SavedFenv_{};
    static TdmMain* Instance_;
};

} // namespace tavix
