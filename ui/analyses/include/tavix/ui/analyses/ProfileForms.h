#pragma once
// The profile windows (logic in tavix/analyses/ProfileWindows.h):
//
// - TProfileAnalysisFrm, "剖面分析": when first shown it asks the module behind
//   "MP" for the period's permeability, mobility and pressure profiles (read on
//   the equivalent time, the earlier coordinate system current again
//   afterwards) and draws them in three chart windows beside the period's
//   log-log plot. A request that gives no profile empties the three and says
//   why. The module answers at once, so the request runs on the window's thread.
// - TPouMianAnalyseFrm, "剖面分析": the profiles computed in the window from the
//   period's derivative on the equivalent time (the document stays in that
//   coordinate system until the window closes): local permeability, local
//   mobility and the remaining oil saturation through the oil-water table,
//   beside the log-log plot on equal decades. Before it computes it opens the
//   oil-water table ("TXDSTLQXFrm") and asks the absolute permeability
//   (TInputKFrm, the shared value proposed). A double-click on a plot fills the
//   window with it, a second puts it back.
// - TInputKFrm, "输入绝对渗透率": one number; OK writes it to the shared value
//   it was given. Enter in the editor moves to OK; Esc cancels. Other windows
//   reuse it as a prompt with their own caption, prompt and unit.

#include "tavix/analyses/ProfileWindows.h"
#include "tavix/ui/common/LanguageForm.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;

namespace tavix {

class IMainWindow;
class TBaseChart;
class TBaseSeries;
class TDocumentSession;
class TfmBDSTChart;
class TfmCSDSTChart;
class TfmDisplay;
class TXXTChart;
class TYYCSDSTChart;
struct TChartContext;

// The four panels of a profile window: left column Panel11 over Panel12, right
// column Panel21 over Panel22, each half of the window.
struct TProfilePanels {
    QSplitter* DCSplitPanel1 = nullptr;
    QWidget* Panel11 = nullptr;
    QWidget* Panel12 = nullptr;
    QWidget* Panel21 = nullptr;
    QWidget* Panel22 = nullptr;
};

class TProfileAnalysisFrm : public TSingleDocumentFrm {
    Q_OBJECT
public:
    explicit TProfileAnalysisFrm(TDocumentSession* session, QWidget* parent = nullptr);
    ~TProfileAnalysisFrm() override;

    TProfileAnalysisPresenter& Presenter() { return Presenter_; }
    // Where the request goes; the program's model module unless set.
    TdmModel* Model = nullptr;
    // Shows a message (caption, text); a message box unless replaced.
    std::function<void(const std::string&, const std::string&)> ShowMessage;

    // The computation and the drawing (done once, at the first show).
    void FormShow();
    void ApplyLanguage(const std::string& language) override;

    TProfilePanels Panels;
    TfmBDSTChart* Chart11 = nullptr;  // average permeability, md
    TfmBDSTChart* Chart12 = nullptr;  // average mobility, md/(mPa.s)
    TfmDisplay* Chart21 = nullptr;    // pressure at the end time, MPa
    TfmCSDSTChart* Chart22 = nullptr; // the period's log-log plot

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::string Text(const std::string& key, const std::string& fallback) const;
    void Draw();
    void DrawLogLog();

    TProfileAnalysisPresenter Presenter_;
    bool Shown_ = false;
    std::string Language_;
};

class TPouMianAnalyseFrm : public TSingleDocumentFrm {
    Q_OBJECT
public:
    TPouMianAnalyseFrm(TDocumentSession* session, IMainWindow* main, QWidget* parent = nullptr);
    ~TPouMianAnalyseFrm() override;

    TPouMianAnalysePresenter& Presenter() { return Presenter_; }
    // Before the computation: the oil-water table and the absolute permeability
    // (um2) asked; by default the table dialog through the main window and
    // TInputKFrm on the shared value. Tests replace it.
    std::function<void(double& absolutePermeability)> AskInputs;
    std::function<void(const std::string&, const std::string&)> ShowMessage;

    void FormShow();
    // A double-click on a plot: it fills the window, or goes back to its panel.
    void ToggleMaximized(TBaseChart* chart);
    // The log-log plot's axes on equal decades.
    void FitLogLogAxes();
    void ApplyLanguage(const std::string& language) override;

    TProfilePanels Panels;
    TXXTChart* Chart11 = nullptr; // local permeability, um2
    TXXTChart* Chart12 = nullptr; // local mobility, um2/(mPa.s)
    TXXTChart* Chart21 = nullptr; // remaining oil saturation
    TYYCSDSTChart* Chart22 = nullptr;
    TBaseChart* MaximizedChart() const { return Maximized_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::string Text(const std::string& key, const std::string& fallback) const;
    void Draw();

    TDocumentSession* Session_;
    IMainWindow* Main_;
    TPouMianAnalysePresenter Presenter_;
    std::unique_ptr<TChartContext> Context_;
    std::vector<std::unique_ptr<TBaseSeries>> Series_;
    bool Shown_ = false;
    std::string Language_;
    TBaseChart* Maximized_ = nullptr;
    QWidget* MaximizedParent_ = nullptr;
};

class TInputKFrm : public TLanguageFrm {
    Q_OBJECT
public:
    // value: the shared number OK writes; the editor starts with it. A window
    // using the dialog as its own prompt passes none and reads KEdit after OK.
    explicit TInputKFrm(double* value, QWidget* parent = nullptr);
    // The caption, prompt and unit of another window's prompt; they stay over
    // the language's texts of the dialog.
    void SetPrompt(const QString& caption, const QString& prompt, const QString& unit);
    void ApplyLanguage(const std::string& language) override;

    QLabel* PromptLbl = nullptr;
    QLabel* Label1 = nullptr; // the unit
    QLineEdit* KEdit = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* Button3 = nullptr; // 帮助

    void OkBtnClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    double* Value_;
    std::optional<std::array<QString, 3>> Prompt_;
};

} // namespace tavix
