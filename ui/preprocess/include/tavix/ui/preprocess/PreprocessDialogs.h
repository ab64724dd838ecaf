#pragma once
// The dialogs of pre-processing: the flow-period type of a band ("数据变换"),
// the flow before the shut-in ("关井前流动时间及流量编辑"), the start point of
// the analysed period ("改变初始时间压力点") and the point/rate entry of marking
// and inserting. Their rules are in ui/preprocess/logic (PreprocessRules.h).

#include "tavix/model/ConfigFiles.h"
#include "tavix/preprocess/PreprocessRules.h"
#include "tavix/ui/common/LanguageForm.h"

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tavix {

class TDocumentSession;

class TBandTitleInputFrm : public TLanguageFrm {
    Q_OBJECT
public:
    explicit TBandTitleInputFrm(QWidget* parent = nullptr);
    QComboBox* List() const { return List_; }
    // After OK: the position and caption chosen (-1 and empty for a typed text
    // that is no item).
    TFlowTypeChoice Choice() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QComboBox* List_ = nullptr;
};

class TInputWellShutInTQFrm : public TLanguageFrm {
    Q_OBJECT
public:
    // OK changes the session's document (see ApplyShutIn) and marks it modified
    // only when something changed; Cancel changes nothing. Refreshed runs after a change.
    TInputWellShutInTQFrm(TDocumentSession& session, QWidget* parent = nullptr,
                          std::function<void()> refreshed = {});
    QLineEdit* TimeEdit() const { return TimeEdt_; }
    QLineEdit* RateEdit() const { return QEdt_; }
    QPushButton* OkButton() const { return Ok_; }
    QPushButton* CancelButton() const { return Cancel_; }
    // The captions of the language with the unit system's rate unit in them.
    void ApplyLanguage(const std::string& language) override;

private:
    void OkClick();
    TDocumentSession& Session_;
    std::function<void()> Refreshed_;
    QLineEdit* TimeEdt_ = nullptr;
    QLineEdit* QEdt_ = nullptr;
    QPushButton* Ok_ = nullptr;
    QPushButton* Cancel_ = nullptr;
    bool Changed_ = false;
    QString ShownTime_, ShownRate_; // as the dialog opened
    TParamUnitRecord Rate_;         // the unit the rate is shown and typed in
};

class TChangeStartDotFrm : public TLanguageFrm {
    Q_OBJECT
public:
    // Recompute: the period computation and the redraw of the analysis plots for
    // a start point (false when it failed).
    TChangeStartDotFrm(TDocumentSession& session, TStartPointLogic::TRecompute recompute,
                       QWidget* parent = nullptr);
    ~TChangeStartDotFrm() override;
    QLineEdit* StartTimeEdit() const { return StartTimeEdt_; }
    QLineEdit* StartPressEdit() const { return StartPressEdt_; }
    QPushButton* Button(const char* objectName) const;
    // The caption of the pressure names the unit system's unit.
    void ApplyLanguage(const std::string& language) override;
    // The start time and pressure typed, in h and MPa (NaN for a text that is no
    // number); a field still showing what it showed at opening gives the stored
    // value, not its rounded text.
    double StartTime() const;
    double StartPressure() const;

protected:
    void reject() override;

private:
    void Say(const char* key);
    TDocumentSession& Session_;
    std::unique_ptr<TStartPointLogic> Logic_;
    QLineEdit* StartTimeEdt_ = nullptr;
    QLineEdit* StartPressEdt_ = nullptr;
    QString ShownTime_, ShownPressure_; // as the dialog opened
    TParamUnitRecord Pressure_;
};

// The time, pressure and rate of a point ("输入流量" for marking, "message150"
// for inserting): marking shows time and pressure locked and asks the rate;
// inserting asks time and pressure.
class TPointInputFrm : public TLanguageFrm {
    Q_OBJECT
public:
    // gas: the rate is a gas well's (its unit the gas rate's, Mscf/d in field units).
    TPointInputFrm(bool askRate, double hours, double pressure, QWidget* parent = nullptr,
                   bool gas = false);
    // The captions of the language with the unit system's units in them.
    void ApplyLanguage(const std::string& language) override;
    QLineEdit* TimeEdit() const { return TimeEdt_; }
    QLineEdit* PressEdit() const { return PressEdt_; }
    QLineEdit* FlowEdit() const { return FlowEdt_; }
    std::optional<double> Time() const;
    std::optional<double> Pressure() const;
    std::optional<double> Rate() const;

private:
    QLineEdit* TimeEdt_ = nullptr;
    QLineEdit* PressEdt_ = nullptr;
    QLineEdit* FlowEdt_ = nullptr;
    TParamUnitRecord Pressure_, Rate_; // the units the two are shown in
};

} // namespace tavix
