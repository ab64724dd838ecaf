#pragma once
// What the pulse and interference windows share: the result grids (header
// "序号", "参数名", "数值" and one row per result code showing name(symbol)unit
// and the value in display units with the code's decimals, "—" for no value),
// the charts' subtitle and the first showing in the main window's work area.

#include <QGroupBox>
#include <QLineEdit>
#include <QSplitter>
#include <QString>
#include <QTableWidget>
#include <QVBoxLayout>

#include <optional>
#include <string>
#include <vector>

namespace tavix {

class TDocumentSession;

void SetUpResultGrid(QTableWidget* grid, const std::vector<const char*>& codes,
                     const std::string& language, const std::string& unitSystem);
// values: internal units, one per code; an empty vector clears the column.
void ShowResultValues(QTableWidget* grid, const std::vector<const char*>& codes,
                      const std::vector<double>& values, const std::string& unitSystem);

// "井名：" + well name + "                       测试日期：" + test date.
QString WellSubtitle(const TDocumentSession& session);
// The windows' shape: a splitter filling the window with the control panel
// "控制面板" (its object name given) on the left; the chart goes to the right.
struct TSplitWindow {
    QSplitter* Split = nullptr;
    QGroupBox* Panel = nullptr;
    QVBoxLayout* Left = nullptr; // the panel's groups, top to bottom
};
TSplitWindow MakeSplitWindow(QWidget* window, const char* panelName, int panelWidth);

// The window, when it is a sub-window of the work area, takes the whole area.
void ShowMaximizedInWorkArea(QWidget* window);

// The code of a document's rate: the gas rate in a gas document, the liquid
// rate otherwise (both kept in m3/d).
const char* RateCodeOf(const TDocumentSession* session);
// The code of the well spacing: the distance to the observation well.
inline constexpr const char* SpacingCode = "1.22";
// A field showing an internal value in the active unit system's unit of code,
// with decimals places.
void ShowInField(QLineEdit* field, const char* code, double internal, int decimals = 6);
// The field's number, typed in the active unit system's unit of code, in the
// internal unit; none when the text is no number.
std::optional<double> ReadField(const QLineEdit* field, const char* code);

} // namespace tavix
