#pragma once
// The road to Python of a window: the bridge it was given, else the program's
// (TdmModel::Instance()), looked up at each use. Only when the program has none
// does the window make a stand-in of its own, whose every request fails with a
// message; that stand-in is never the program's instance, so opening and
// closing the window leaves the program's bridge as it was.

#include <memory>

namespace tavix {

class IPythonRunner;
class TdmModel;

class TWindowBridge {
public:
    explicit TWindowBridge(TdmModel* given);
    ~TWindowBridge();
    TWindowBridge(const TWindowBridge&) = delete;
    TWindowBridge& operator=(const TWindowBridge&) = delete;

    TdmModel& Get();

private:
    TdmModel* Given_;
    std::unique_ptr<IPythonRunner> NoRunner_;
    std::unique_ptr<TdmModel> NoPython_;
};

} // namespace tavix
