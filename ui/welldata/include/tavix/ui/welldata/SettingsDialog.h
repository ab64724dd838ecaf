#pragma once
// The base of the dialogs whose settings travel as one JSON text: the text given
// by the opener (kept as it is unless the user confirms), the notice when it
// could not be read, and, for the dialogs whose curves come from property
// requests, the worker that computes them (CurveWorker.h) with a busy bar and
// "停止" while a calculation of "确定" runs.

#include "tavix/ui/welldata/CurveWorker.h"
#include "tavix/ui/welldata/WellDataDialog.h"
#include "tavix/ui/welldata/WindowBridge.h"

#include <functional>
#include <memory>
#include <string>

class QHBoxLayout;
class QVBoxLayout;
class QProgressBar;

namespace tavix {

class TdmMain;
class TdmModel;

class TSettingsDialog : public TWellDataDialog {
    Q_OBJECT
public:
    // python: the road of the property requests (null: the program's, see
    // WindowBridge.h); dm: whose busy count the calculations raise.
    TSettingsDialog(TdmModel* python, TdmMain* dm, QWidget* parent = nullptr);
    ~TSettingsDialog() override;

    // The settings text: the opener's until "确定" replaces it.
    const std::string& SettingsJson() const { return SettingsJson_; }
    // The opener's text could not be read; the defaults are shown.
    bool SettingsRefused() const { return Refused_; }
    // Tests: waits until no calculation runs or waits.
    void WaitIdle() { Worker_->WaitIdle(); }
    TCurveWorker& Worker() { return *Worker_; }

public Q_SLOTS:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The busy bar and "停止" at the end of a button row.
    void AddBusyControls(QHBoxLayout* row);
    // The last row of a curve dialog: the busy controls, "确定(&O)" running
    // confirm and "取消(&C)".
    void AddConfirmRow(QVBoxLayout* top, const std::function<void()>& confirm);
    // While "确定" calculates: the inputs (everything but "停止") locked.
    void SetConfirming(bool confirming);
    bool Confirming() const { return Confirming_; }

    TdmModel& Python();
    std::string SettingsJson_;
    bool Refused_ = false;

private:
    TWindowBridge Python_;
    std::unique_ptr<TCurveWorker> Worker_;
    QProgressBar* BusyBar_ = nullptr;
    QPushButton* StopButton_ = nullptr;
    bool Confirming_ = false;
    bool NoticeShown_ = false;
};

} // namespace tavix
