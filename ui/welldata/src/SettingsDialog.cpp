/*
 * Gives settings dialogs a shared background worker, busy controls and a confirm row. The function
 * passed to AddConfirmRow runs on "确定", and SetConfirming then locks the form while a calculation
 * is under way, leaving only the bar and the stop button usable. Cancelling or closing stops the
 * worker first and unlocks the form before the base class ends the dialog.
 */
#include "tavix/ui/welldata/SettingsDialog.h"

#include "tavix/core/PythonRequests.h"
#include "tavix/welldata/SettingsText.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavix {

namespace {

// A short pause after the last keystroke before the curves are computed.
constexpr int CurveDelayMs = 300;

} // namespace

TSettingsDialog::TSettingsDialog(TdmModel* python, TdmMain* dm, QWidget* parent)
    : TWellDataDialog(parent), Python_(python),
      Worker_(std::make_unique<TCurveWorker>(dm, CurveDelayMs)) {}

TdmModel& TSettingsDialog::Python() {
    return Python_.Get();
}

TSettingsDialog::~TSettingsDialog() {
    // The worker ends before the bridge it uses.
    Worker_.reset();
}

void TSettingsDialog::showEvent(QShowEvent* event) {
    TWellDataDialog::showEvent(event);
    // The notice appears once, at the first showing after a refusal. The flag is set before the
    // message opens, so a second show event in the meantime does not repeat it.
    if (Refused_ && !NoticeShown_) {
        NoticeShown_ = true;
        ShowMessage({SettingsRefusedMessage, {}, TFormBox::Plain});
    }
}

void TSettingsDialog::AddBusyControls(QHBoxLayout* row) {
    BusyBar_ = new QProgressBar(this);
    BusyBar_->setObjectName(QStringLiteral("BusyBar"));
    // An empty range makes QProgressBar show a moving busy bar, since the length of the
    // calculation is unknown.
    BusyBar_->setRange(0, 0);
    BusyBar_->setMaximumWidth(120);
    BusyBar_->hide();
    row->addWidget(BusyBar_);
    StopButton_ = AddButton(row, "StopBtn", QStringLiteral("停止"));
    StopButton_->hide();
    connect(StopButton_, &QPushButton::clicked, this, [this] { Worker_->Stop(); });
}

void TSettingsDialog::AddConfirmRow(QVBoxLayout* top, const std::function<void()>& confirm) {
    auto* buttons = new QHBoxLayout;
    AddBusyControls(buttons);
    buttons->addStretch(1);
    QPushButton* ok = AddButton(buttons, "OkBtn", QStringLiteral("确定(&O)"));
    QPushButton* cancel = AddButton(buttons, "CancelBtn", QStringLiteral("取消(&C)"));
    top->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TSettingsDialog::SetConfirming(bool confirming) {
    Confirming_ = confirming;
    // Direct children are enough, because disabling a widget also disables what it contains. The
    // bar and the stop button stay out, or the user could not stop the calculation.
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w != BusyBar_ && w != StopButton_) {
            w->setEnabled(!confirming);
        }
    }
    // Both pointers are set together in AddBusyControls; a dialog that has not called it has no
    // busy controls to show.
    if (BusyBar_) {
        BusyBar_->setVisible(confirming);
        StopButton_->setVisible(confirming);
        StopButton_->setEnabled(true);
    }
}

void TSettingsDialog::reject() {
    // A calculation of "确定" ends without a result.
    Worker_->Stop();
    SetConfirming(false);
    TWellDataDialog::reject();
}

void TSettingsDialog::closeEvent(QCloseEvent* event) {
    Worker_->Stop();
    SetConfirming(false);
    TWellDataDialog::closeEvent(event);
}

} // namespace tavix
