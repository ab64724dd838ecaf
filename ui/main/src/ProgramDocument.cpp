#include "tavix/ui/main/ProgramDocument.h"

#include "tavix/core/DmMain.h"
#include "tavix/model/Coordinate.h"
#include "tavix/model/Model.h"
#include "tavix/ui/charts/ChartConfig.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/main/AnalysisPlotsForm.h"
#include "tavix/ui/main/MainWindow.h"
#include "tavix/ui/main/ModelCodeConversion.h"

#include "tavix/core/DmMain.h"
#include "tavix/core/PythonBridge.h"

#include <QApplication>
#include <QTimer>

#include <chrono>

namespace tavix {

TProgramDocument::TProgramDocument(const TdmMain& dm, TdmModel* python)
    : RecentFiles_(std::make_unique<TRecentFileManager>(dm.ConfigFileName(),
                                                        dm.DataFolder / DefaultDocumentName)),
      Service_(Session_) {
    Session_.CurrentState.CurrentLanguageName = dm.Language;
    Session_.CurrentState.CurrentUnitName = dm.UnitSystem;
    // The session gives the document, language and units; the models computed on
    // the Python side ask the program's bridge for their bounds.
    Session_.ModelFactory = [this, python](const std::string& code, TModelCreation creation) {
        creation.Python = python;
        return Factory_.CreateModel(code, creation);
    };
    // A document of an older version names its model in the older scheme.
    Session_.ConvertModelCode = [](const std::string& code) { return ConvertOldModelCode(code); };
    Session_.RecentFiles = RecentFiles_.get();
    // The plots file their pictures into the document (for the report) while the
    // chart settings ask for it; the picture set-up window changes it later.
    Session_.StoreChartPictures = LoadChartConfigFile().SaveChartPictures;
    Service_.OnDocumentReplaced = [this] { ReplaceCharts(); };
    RecentFiles_->OnChange = [this](TRecentFileManager&) {
        if (Window_) {
            Window_->RecentFilesChanged();
        }
    };
}

TProgramDocument::~TProgramDocument() {
    RecoveryTimer_.reset();
    if (Window_) {
        Window_->ShowAnalysisPlots(nullptr);
        Window_->SetAnalysisCharts(nullptr);
    }
    Charts_.reset();
    Session_.RecentFiles = nullptr;
    Session_.Close();
    Session_.CurrentModel.reset();
    RecentFiles_->OnChange = nullptr;
    RecentFiles_.reset();
}

void TProgramDocument::ReplaceCharts() {
    // The old plots go before the new ones are made: nothing may reach them. The
    // plots are widgets, so a document without a window has none.
    if (Window_) {
        Window_->ShowAnalysisPlots(nullptr);
        Window_->SetAnalysisCharts(nullptr);
    }
    Charts_.reset();
    if (!Window_ || !Session_.IsOpen()) {
        return;
    }
    Charts_ = std::make_unique<TChartSeriesManager>(Session_);
    Charts_->SetLanguage(Session_.CurrentState.CurrentLanguageName);
    // The point read-out writes dates while the time-axis-format button is down.
    Charts_->TimeAsDateShown = [window = Window_] { return window->Analysis().TimeAsDate; };
    Window_->SetAnalysisCharts(Charts_.get());
    Window_->ShowAnalysisPlots(Charts_.get());
}

void TProgramDocument::KeepRecoveryCopy() {
    if (!Session_.IsOpen() || !Session_.IsModified()) {
        CopiedAt_ = -1;
        return;
    }
    // A modal window may hold the document half changed (or a worker of it
    // read it): the copy waits until it is closed.
    if (QApplication::activeModalWidget())
        return;
    const double now =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    if (CopiedAt_ >= 0 && now - CopiedAt_ < RecoveryCopySeconds)
        return;
    CopiedAt_ = now;
    try {
        Session_.SaveRecoveryCopy();
    } catch (const std::exception& e) {
        // Said in the log only: the user's work goes on, and the next attempt
        // comes with the next period.
        const TdmMain* main = TdmMain::Instance();
        AppendPythonLog(main && !main->DataFolder.empty() ? main->DataFolder / "log.txt"
                                                          : PythonLogFileName(),
                        std::string("keeping the recovery copy: ") + e.what());
    }
}

void TProgramDocument::Attach(TMainFrm& window) {
    Window_ = &window;
    // Checked every two seconds: the first copy of new changes follows them
    // soon, the next ones every RecoveryCopySeconds.
    RecoveryTimer_ = std::make_unique<QTimer>();
    RecoveryTimer_->setInterval(2000);
    QObject::connect(RecoveryTimer_.get(), &QTimer::timeout, [this] { KeepRecoveryCopy(); });
    RecoveryTimer_->start();
    ReplaceCharts();
    window.SetDocumentSession(&Session_);
    window.SetRecentFiles(RecentFiles_.get());
    window.OnLanguageChanged = [this](const std::string& language) {
        Session_.CurrentState.CurrentLanguageName = language;
        if (Charts_) {
            Charts_->SetLanguage(language);
        }
        if (TDataManager* document = Session_.DataManager()) {
            document->SetLanguage(language);
        }
        RedrawInSettings(false);
    };
    window.OnUnitSystemChanged = [this](const std::string& unitSystem) {
        Session_.CurrentState.CurrentUnitName = unitSystem;
        if (TDataManager* document = Session_.DataManager()) {
            document->SetUnitSystem(unitSystem);
        }
        RedrawInSettings(true);
    };
}

void TProgramDocument::RedrawInSettings(bool unitsChanged) {
    TDataManager* document = Session_.DataManager();
    if (!document) {
        return;
    }
    const TCurrentState& state = Session_.CurrentState;
    // The model's names and units (its values shown in the new units).
    if (Session_.CurrentModel) {
        Session_.CurrentModel->SetLanguage(state.CurrentLanguageName);
        Session_.CurrentModel->SetUnitSystem(state.CurrentUnitName);
    }
    // The plots' titles: those of the language, then the units' labels once.
    TCoordinateItems& list = document->Coordinates;
    list.SetLanguage(state.CurrentLanguageName);
    if (!state.CurrentUnitName.empty()) {
        list.SetUnitSystem(state.CurrentUnitName);
    }
    if (state.CurrentPeriodId >= 0 && state.CurrentPeriodType >= 0 && list.Count() > 0 &&
        list.CurrentIndex >= 0 && list.CurrentIndex < list.Count()) {
        document->AnalysisData.ComputePeriodData(state.CurrentPeriodId, state.CurrentPeriodType,
                                                 list.GetItem(list.CurrentIndex).Number,
                                                 Session_.AnalysisParams);
    }
    if (Window_ && Window_->AnalysisPlots()) {
        Window_->AnalysisPlots()->DrawAnalysisCharts();
    }
    // The flow segments' bands tested against the points in the new units.
    if (unitsChanged && Charts_ && Session_.CurrentModel) {
        Charts_->ValidateFlowSegments();
    }
}

} // namespace tavix
