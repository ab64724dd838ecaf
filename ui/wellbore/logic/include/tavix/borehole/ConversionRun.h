#pragma once
// The wellhead-to-bottom-hole conversion as the reception window runs it: the
// well's data read from the open document, the water density asked from the
// property engine, the refusals in the user's language, and the run itself on
// a worker thread (which converts on a pool of its own) with a counter for the
// progress bar and a Stop that leaves no results.

#include "tavix/wellbore/WellheadConversion.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tavix {

class TDataManager;
class TdmModel;

// Fluid kind, gas kind and composition choices, the base parameters "6.1",
// "1.1" and "5.35" and the gas composition of the document.
TConversionWellData ConversionWellData(const TDataManager& document);

// The standard water density by "Define" with the salinity, for water with or
// without dissolved gas ("WaterWithGas", "WaterWithoutGas"); throws when the
// request has no answer.
TWaterDensitySource WaterDensityFrom(TdmModel& dm);

// The message key of a refusal ("" for none), and the text to show.
std::string ConversionRefusalKey(TConversionRefusal refusal);
std::string ConversionRefusalText(const TConversionPlan& plan, std::string_view language);

// One run: started at once on its own thread, stopped (and joined) at the
// latest when destroyed.
class TWellheadConversionJob {
public:
    TWellheadConversionJob(TWellboreTraverseInput input, TPressureKind kind,
                           std::vector<TWellheadReading> readings, unsigned threads = 0);
    ~TWellheadConversionJob();
    TWellheadConversionJob(const TWellheadConversionJob&) = delete;
    TWellheadConversionJob& operator=(const TWellheadConversionJob&) = delete;

    int Total() const { return Total_; }
    int Done() const { return Done_.load(); }
    bool Finished() const { return Finished_.load(); }
    // Asks the workers to end; the run then gives no results.
    void Stop() { Stop_ = true; }
    // Waits for the end; the results when the run was not stopped.
    std::optional<std::vector<std::optional<double>>> Wait();

private:
    int Total_ = 0;
    std::atomic<bool> Stop_{false};
    std::atomic<int> Done_{0};
    std::atomic<bool> Finished_{false};
    std::optional<std::vector<std::optional<double>>> Results_;
    std::thread Thread_;
};

} // namespace tavix
