#pragma once
// The automatic matching dialog: a thin widget over TAutoMatchPresenter. The
// worker's reports reach it as queued calls; its buttons and captions follow
// the presenter's state, never the other way round.

#include "tavix/automatch/AutoMatchPresenter.h"
#include "tavix/ui/common/LanguageForm.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tavix {

class TAutoMatchFrm : public TLanguageFrm {
    Q_OBJECT
public:
    // `request` gives the match points and the fit inputs of the current period
    // when the fit button starts a fit.
    TAutoMatchFrm(IFitModel& model, TParamItems& params, int borderId,
                  std::function<TFitRequest()> request, QWidget* parent = nullptr);
    ~TAutoMatchFrm() override;

    // The significant digits the residual box shows.
    static constexpr int ResidualDigits = 6;

    TAutoMatchPresenter& Presenter() { return *Presenter_; }
    void ApplyLanguage(const std::string& language) override;

    // What the window's owner does after a fit ended (its result) and after OK
    // accepted the table; the document's dialog draws the matched curves there.
    std::function<void(const TFitResult&)> FitFinished;
    std::function<void()> Accepted;
    // Closed without OK over values not accepted (the user said to close
    // anyway): the owner puts the document back as it was before the window
    // opened, or at its last OK.
    std::function<void()> Discarded;
    // The residual of an earlier fit, shown in the residual box.
    void ShowStoredResidual(std::optional<double> residual);
    // Start values estimated from the record, shown in the table and their
    // notes under it before a fit.
    void ProposeStart(const TStartProposal& proposal);
    // Start values estimated from the record for the objective the box shows,
    // inside the bounds the table shows (TAutoMatchPresenter::EstimateStart),
    // shown as ProposeStart does. While the start column holds the record's
    // estimates, another objective, engine tick or record extent, or a bound
    // typed in the table, estimates them again.
    TStartProposal EstimateStart();
    // The note under the table says where the start values come from: the
    // message key given here (the diagnostic lines drawn on the log-log plot,
    // "message5312") in place of the record's estimates' note, kept through a
    // change of language.
    void SetStartNote(const std::string& key);
    // The initial pressure's cells on the pressure scale (a gas document on
    // pseudo-pressure: MPa through its table); the table is shown again.
    void SetPressureScale(std::function<double(double)> shown,
                          std::function<double(double)> stored);
    // The residual the residual box must show beside the matched column: the
    // last fit's objective evaluated afresh at its values (NaN when there is
    // none; the scenario runner's check of a stopped fit reads it by name).
    Q_INVOKABLE double ResidualOfMatchedValues();
    // Keeps what the model view given at construction needs until the window goes.
    void Keep(std::shared_ptr<void> owned) { Owned_.push_back(std::move(owned)); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // The steps of the constructor, in order.
    void CreateTable();
    QHBoxLayout* CreateButtons();
    QGridLayout* CreateFitChoices();
    void LayOut(QGridLayout* choices, QHBoxLayout* buttons);
    void ShowPresenterReports();
    void ConnectControls();
    // The property "FitStart" a scenario compares with tools/match (JSON):
    // the start and bounds as the cells show them, the engines, objective and
    // seed of the fit, and its answer, by fit code.
    QString FitStartText(const TFitResult& result) const;
    std::string Text(const char* key) const;
    void ShowState();
    void ShowProgress();
    void ShowTable();
    void ShowResidual();
    void CellChanged(QTreeWidgetItem* item, int column);
    // The fit request of the window's choices: the owner's inputs, the engines
    // ticked, the iteration box, the objective and the record's extent.
    TFitRequest CurrentRequest() const;
    void EstimateAgain();

    std::vector<std::shared_ptr<void>> Owned_; // outlives the presenter
    std::unique_ptr<TAutoMatchPresenter> Presenter_;
    const TParamItems* Params_ = nullptr; // the fit list the table shows
    std::function<TFitRequest()> Request_;
    std::string Language_ = "chinese";
    bool Filling_ = false;
    bool FillingObjectives_ = false; // the objective box refilled, not chosen
    int BusyStop_ = -1;              // the wait box's stop while a fit runs
    bool FitComplete_ = false;       // the last fit ended normally (the bar full)

    QTreeWidget* Table_ = nullptr;
    QPushButton* BtnFitting_ = nullptr;
    QPushButton* BtnStop_ = nullptr;
    QPushButton* BtnOk_ = nullptr;
    QPushButton* BtnCancel_ = nullptr;
    QPushButton* BtnChagPara_ = nullptr;
    QLineEdit* EdtJscs_ = nullptr;
    QLineEdit* EdtCcz_ = nullptr;
    QLabel* ResidualUnit_ = nullptr; // the residual's unit
    QProgressBar* ProgressBar_ = nullptr;
    QLabel* LblProgress_ = nullptr;  // the engine under way, its evaluations and best objective
    QCheckBox* CheckBox1_ = nullptr; // Levenberg-Marquardt
    QCheckBox* Chk1_ = nullptr;      // particle swarm
    QCheckBox* Chk2_ = nullptr;      // wide search
    // pressure history, log-log, specified forms, each form A to E
    QComboBox* CmbObjective_ = nullptr;
    // The pressure history over the whole record (on) or the analysed period.
    QCheckBox* ChkWholeRecord_ = nullptr;
    QLabel* LblStart_ = nullptr;   // the notes of the record's start values
    std::string StartNoteKey_;     // SetStartNote's key; empty: the record's note
    QLabel* LblNotes_ = nullptr;   // why a parameter is not fitted under the objective
    QLabel* LblEngines_ = nullptr; // each chained engine's objective as it ends, and the one kept
    QString EngineCaption(TFitEngine engine) const;
    void ShowEngineEnds();
    QStringList ConvergenceLines() const;
    void ShowObjectiveItems();
};

} // namespace tavix
