#pragma once
// The wellbore windows as the data reception window reaches them: the
// configuration dialog and the wellhead-to-bottom-hole conversion run under its
// progress window (TPTPBFrm). RegisterWellboreWindows adds the configuration
// dialog to the window registry ("TfmWellBore", the main window's "井筒设置"),
// which writes the edited text into the open document on OK.

#include "tavix/borehole/ConversionRun.h"
#include "tavix/gaugedata/PressureTools.h"
#include "tavix/ui/common/LanguageForm.h"

#include <QTimer>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace tavix {

class TDocumentSession;
class TWindowRegistry;

// The progress window of one conversion run ("数据折算中，请稍候..."): it starts the
// job when shown, follows its counter, and closes when it ends. "取 消" asks
// whether to stop (message487); stopping leaves no results.
class TPTPBFrm : public TLanguageFrm {
    Q_OBJECT
public:
    TPTPBFrm(std::unique_ptr<TWellheadConversionJob> job, QWidget* parent = nullptr);
    ~TPTPBFrm() override;

    // The results after the window closed; nothing when the run was stopped.
    std::optional<std::vector<std::optional<double>>> Results() { return Results_; }
    QProgressBar* Bar() const { return Bar_; }
    QLabel* Progress() const { return Label_; }
    QPushButton* CancelButton() const { return Cancel_; }
    TWellheadConversionJob& Job() { return *Job_; }
    // The question before a stop; tests replace it.
    std::function<bool()> ConfirmStop;

public Q_SLOTS:
    void reject() override;

private:
    void Tick();
    std::unique_ptr<TWellheadConversionJob> Job_;
    std::optional<std::vector<std::optional<double>>> Results_;
    QProgressBar* Bar_ = nullptr;
    QLabel* Label_ = nullptr;
    QPushButton* Cancel_ = nullptr;
    QTimer Timer_;
};

// The wellbore tools of one reception window; the other pressure tools go to
// `others` (or say they are not available).
class TWellboreTools : public IReceptionPressureTools {
public:
    TWellboreTools(QWidget* window, TDocumentSession* session,
                   std::unique_ptr<IReceptionPressureTools> others = nullptr);
    std::optional<TDepthCorrectionResult> CorrectToMidDepth(const TDepthCorrectionInput&) override;
    std::optional<std::string> EditWellbore(const std::string& wellboreJson) override;
    std::optional<TWellheadConversionResult>
    ConvertWellhead(const TWellheadConversionInput& input) override;
    std::optional<TFluidLevelResult> ConvertFluidLevel(const TFluidLevelInput&) override;
    std::optional<std::string> CalculateGradient(const TGradientInput&) override;

    // Shows a refusal; tests replace it.
    std::function<void(const std::string& text)> Inform;
    // Runs the progress window modally; tests replace it to drive the window.
    std::function<void(TPTPBFrm& window)> RunProgress;
    // The standard water density; by default through the property engine.
    TWaterDensitySource WaterDensity;

private:
    void SayUnavailable();
    QWidget* Window_;
    TDocumentSession* Session_;
    std::unique_ptr<IReceptionPressureTools> Others_;
};

// The reception windows' pressure tools with the wellbore ones.
std::unique_ptr<IReceptionPressureTools> MakeWellboreTools(QWidget* window,
                                                           TDocumentSession* session);

void RegisterWellboreWindows(TWindowRegistry& windows);

} // namespace tavix
