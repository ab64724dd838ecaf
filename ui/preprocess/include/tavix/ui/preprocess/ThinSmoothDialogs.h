#pragma once
// The dialogs that change the pressure history in place, each with a backup
// taken on opening and a restore: data thinning ("抽稀处理", through the
// thinning request of the Python side) and data smoothing ("数据光滑处理").
// Both run their work on a worker while the wait box shows (its Stop drops the
// run) and show the result at once on the main window's plots. Their rules are
// in ui/preprocess/logic (DataThinning.h, DataSmoothing.h).

#include "tavix/model/ConfigFiles.h"
#include "tavix/preprocess/DataSmoothing.h"
#include "tavix/preprocess/DataThinning.h"
#include "tavix/ui/common/LanguageForm.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace tavix {

class IMainWindow;
class TDocumentSession;
class TdmMain;

// One piece of work on a thread of its own; its end comes back on the window's
// thread. Stop drops the outcome; the destructor waits for the thread.
class TDialogWorker {
public:
    explicit TDialogWorker(QObject* owner, TdmMain* dm) : Owner_(owner), Dm_(dm) {}
    ~TDialogWorker();
    bool Running() const { return Thread_.joinable() && !Finished_; }
    // Work runs on the thread (it may read Stopping()); Done runs on the owner's
    // thread unless stopped. False while a run is under way.
    bool Start(std::function<void()> work, std::function<void()> done);
    // Drops the run under way; the wait box goes at once.
    void Stop() {
        Stop_ = true;
        Finish();
    }
    const std::atomic<bool>& Stopping() const { return Stop_; }

private:
    void Finish();
    QObject* Owner_;
    TdmMain* Dm_;
    std::thread Thread_;
    std::atomic<bool> Stop_{false};
    std::atomic<bool> Finished_{true};
    int BusyStop_ = 0;
};

class TDataFiltrateFrm1 : public TLanguageFrm {
    Q_OBJECT
public:
    // The thinning request of the pressures over the flow periods with N points
    // per log cycle; it runs on the worker. By default RunDataThinning through
    // the program's Python runner.
    using TRequest =
        std::function<bool(const TTestDataRecord& pressures, const TTestDataRecord& periods,
                           int pointsPerCycle, TTestDataRecord& result)>;
    TDataFiltrateFrm1(TDocumentSession& session, IMainWindow* main, TdmMain* dm,
                      QWidget* parent = nullptr, TRequest request = {});
    ~TDataFiltrateFrm1() override;
    QComboBox* CycleBox() const { return CmbxDs_; }
    QPushButton* Button(const char* objectName) const;
    const TDataThinningLogic& Logic() const { return *Logic_; }
    bool Running() const { return Worker_.Running(); }
    // The language's texts, the pressure difference's unit label kept.
    void ApplyLanguage(const std::string& language) override;

protected:
    void reject() override;

private:
    void ThinClick();
    void Confirm();
    void UpdateButtons();
    void Say(const char* key);
    TDocumentSession& Session_;
    IMainWindow* Main_;
    TRequest Request_;
    std::unique_ptr<TDataThinningLogic> Logic_;
    QComboBox* CmbxDs_ = nullptr;
    QCheckBox* ChckBxYc_ = nullptr;
    QLineEdit* PressEdit_ = nullptr;
    TParamUnitRecord Pressure_; // the unit the pressure difference is shown in
    TDialogWorker Worker_;
};

class TSmoothAlgorithmFrm : public TLanguageFrm {
    Q_OBJECT
public:
    TSmoothAlgorithmFrm(TDocumentSession& session, IMainWindow* main, TdmMain* dm,
                        QWidget* parent = nullptr);
    ~TSmoothAlgorithmFrm() override;
    QLineEdit* CoefficientEdit() const { return BaseNumEdit_; }
    QPushButton* Button(const char* objectName) const;
    const TDataSmoothingLogic& Logic() const { return *Logic_; }
    bool Running() const { return Worker_.Running(); }

protected:
    void reject() override;

private:
    void SmoothClick();
    void Say(const char* key);
    TDocumentSession& Session_;
    IMainWindow* Main_;
    std::unique_ptr<TDataSmoothingLogic> Logic_;
    QLineEdit* BaseNumEdit_ = nullptr;
    TDialogWorker Worker_;
};

} // namespace tavix
