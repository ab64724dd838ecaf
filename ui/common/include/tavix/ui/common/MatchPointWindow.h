#pragma once
// What the main window's automatic-matching tool bar reaches of the automatic
// simulation window without linking it: the window's match points and its two
// ways of picking them on the dimensional log-log plot (an area, or single
// points). The window implements it; the bar acts on the active analysis window
// when that is one.

#include <string>
#include <vector>

namespace tavix {

class IMatchPointWindow {
public:
    virtual ~IMatchPointWindow() = default;
    // The selected points (0-based indexes of the plot's measured points).
    virtual int GetSelectedPointCount() const = 0;
    // The points a fit uses: the selected points, else the area's points, else
    // every point of the plot.
    virtual std::vector<int> GetMatchPointIndexes() const = 0;
    // The area tool of the plot armed or disarmed: it follows the "区域选点拟合"
    // button.
    virtual void SetAreaSelection(bool on) = 0;
    // A click on that button drops the single picks, so that an area replaces them.
    virtual void DropSinglePicks() = 0;
    // Single picks by clicking points ("选取多个点"): arming drops the area's
    // points, disarming drops the single picks.
    virtual void SetSinglePointSelection(bool on) = 0;
    // "自动选取100个点" and "选取所有点".
    virtual void SelectHundredPoints() = 0;
    virtual void SelectAllPoints() = 0;
    // Whether anything is selected (single picks or an area), which "清除所选点"
    // asks about first.
    virtual bool HasSelection() const = 0;
    // The single picks and the area's points dropped; the tools disarmed.
    virtual void ClearSelection() = 0;
    // The document's pressure set of that table (among the sets taken into the
    // analysis) becomes the pressure history and the current period is computed
    // again from it; false (nothing taken) when no such set has that table.
    virtual bool ReloadPressureData(const std::string& tableName) = 0;
};

} // namespace tavix
