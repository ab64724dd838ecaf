#pragma once
// What a running import sees of the one who started it: a stop flag it checks
// between lines and a progress callback. Both are safe to use from the import's
// thread while another thread sets the flag.

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>

namespace tavix {

// Raised inside an import when its stop flag is seen; the import leaves nothing
// behind, and whoever ran it reports a stopped import instead of a result.
class EImportStopped : public std::exception {
public:
    const char* what() const noexcept override { return "import stopped"; }
};

// Done and Total in the import's own units (bytes of the file, rows of a sheet).
using TImportProgressCallback = std::function<void(uint64_t done, uint64_t total)>;

class TImportControl {
public:
    TImportControl() = default;
    TImportControl(const std::atomic<bool>* stop, TImportProgressCallback progress)
        : Stop_(stop), Progress_(std::move(progress)) {}

    bool StopRequested() const { return Stop_ && Stop_->load(std::memory_order_relaxed); }
    // Throws EImportStopped when the stop flag is set.
    void ThrowIfStopped() const {
        if (StopRequested()) {
            throw EImportStopped();
        }
    }
    // Calls the progress callback when the share done has grown by at least one
    // percent since the last call, and always at the end (Done = Total).
    void Progress(uint64_t done, uint64_t total) {
        if (!Progress_ || total == 0) {
            return;
        }
        const uint64_t percent = done >= total ? 100 : done * 100 / total;
        if (percent != LastPercent_) {
            LastPercent_ = percent;
            Progress_(done, total);
        }
    }

private:
    const std::atomic<bool>* Stop_ = nullptr;
    TImportProgressCallback Progress_;
    uint64_t LastPercent_ = UINT64_MAX;
};

} // namespace tavix
