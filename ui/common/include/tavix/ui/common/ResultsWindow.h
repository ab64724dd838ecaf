#pragma once
// An analysis window whose results reach the document at set moments (the
// straight-line window files its lines' results when it closes). The main window
// asks every open window that implements it to file them before each save, so
// that the saved file holds what the user sees, whatever window is open.

namespace tavix {

class IResultsWindow {
public:
    virtual ~IResultsWindow() = default;
    // Writes the window's current results into the open document; the
    // document's changed state changes only when they differ from what it held.
    virtual void StoreResults() = 0;
};

} // namespace tavix
