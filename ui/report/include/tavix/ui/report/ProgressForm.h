#pragma once
// The export progress windows (TS_ProgressFrm for the standard report,
// TS_CustomProgressFrm for the customer formats): the output path with its file
// button, the stage and overall bars, and Pause, Cancel and Export. A thin view
// over TExportProgressPresenter, which owns the export's worker.

#include "tavix/report/SavedState.h"
#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/report/ExportProgressPresenter.h"

#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace tavix {

class TS_ProgressFrm : public TLanguageFrm {
    Q_OBJECT
public:
    TS_ProgressFrm(TExportProgressPresenter::TJob job, std::filesystem::path file,
                   std::string language, QWidget* parent = nullptr);

    // The report preview: Export writes a temporary file and opens it with the
    // desktop's viewer; the path box is not used.
    void SetPreview(bool preview);
    // The standard report's choice of the test data in the appendix: all of its
    // points, thinned to the points the analysis plots show (offered when
    // thinnedPoints > 0), or none, each with the points it holds, the offered one
    // chosen; on Export, chosen gets the choice before the export starts (an
    // error it raises is said, and nothing starts).
    void OfferRawDataChoice(TRawDataChoice offered, int points, int thinnedPoints,
                            std::function<void(TRawDataChoice)> chosen);
    // The choice as a list ("RawDataChoice"), each item's data the word the
    // choice is kept as ("True", "Thinned", "False"), which a scenario names.
    QComboBox* RawDataChoice() const { return RawDataChoice_; }
    // The choice the list shows.
    TRawDataChoice ShownRawDataChoice() const;
    // Shows a choice; false when the list does not offer it.
    bool ShowRawDataChoice(TRawDataChoice choice);

    TExportProgressPresenter& Presenter() { return *Presenter_; }
    QPushButton* PauseBtn() const { return PauseBtn_; }
    QPushButton* CancelBtn() const { return CancelBtn_; }
    QPushButton* ExportBtn() const { return ExportBtn_; }
    QLineEdit* FilePathEdit() const { return FilePathEdit_; }
    QProgressBar* SaveProgress() const { return SaveProgress_; }
    QProgressBar* TotalProgress() const { return TotalProgress_; }

    // How the window tells its outcome and asks its question; the program's
    // message box unless replaced (the tests answer them).
    std::function<void(const std::string& text, const std::string& caption)> ShowMessage;
    std::function<bool(const std::string& question)> AskReplace;

public Q_SLOTS:
    // Escape: cancel, as the Cancel button.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::string Language_;
    bool Preview_ = false;
    bool PathTyped_ = false; // the user typed into the path field
    TExportProgressPresenter* Presenter_ = nullptr;
    QLineEdit* FilePathEdit_ = nullptr;
    QToolButton* FileButton_ = nullptr;
    QProgressBar* SaveProgress_ = nullptr;
    QProgressBar* TotalProgress_ = nullptr;
    QPushButton* PauseBtn_ = nullptr;
    QPushButton* CancelBtn_ = nullptr;
    QPushButton* ExportBtn_ = nullptr;
    QComboBox* RawDataChoice_ = nullptr;
    std::function<void(TRawDataChoice)> RawDataChosen_;

    void ChooseFile();
    void ExportClick();
    void ShowState();
    void Finish();
};

// The customer formats' window: the same window under its own name.
class TS_CustomProgressFrm : public TS_ProgressFrm {
    Q_OBJECT
public:
    using TS_ProgressFrm::TS_ProgressFrm;
};

} // namespace tavix
