#pragma once
// The main window as the program builds it, for the window tests: the shipped
// data set, private per-user folders, the real document session with the model
// factory; demonstration documents written through the document layer; and
// helpers that answer the modal boxes and windows a command shows.

#include "GuiTestSupport.h"

#include "tavix/core/DmMain.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/tools/DemoDocument.h"
#include "tavix/ui/charts/QCustomPlot.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/WindowRegistry.h"
#include "tavix/ui/main/AnalysisPlotsForm.h"
#include "tavix/ui/main/MainWindow.h"
#include "tavix/ui/main/MainWindowLogic.h"
#include "tavix/ui/main/ProgramDocument.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavix::test {

inline const std::filesystem::path ProgramData = std::filesystem::path(TAVIX_SOURCE_DIR) / "data";

// The program as the start-up builds it, on the shipped data set, with private
// per-user folders.
struct TProgram {
    TProgram() {
        const TFolders folders = TestProgramFolders(ProgramData, Folder.Path());
        CopyDefaultConfig(folders.ProgramFolder, folders.ConfigFolder);
        Main = std::make_unique<TdmMain>(folders);
        ClearConfigFileCache();
        Document = std::make_unique<TProgramDocument>(*Main);
        Window = std::make_unique<TMainFrm>(Document->Service(), Main.get());
        Document->Attach(*Window);
    }
    ~TProgram() {
        Window.reset();
        Document.reset();
        ClearConfigFileCache();
    }
    TDocumentSession& Session() { return Document->Session(); }
    TRecentFileManager& Recent() { return Document->RecentFiles(); }

    TApplicationUser App;
    TTempDir Folder;
    std::unique_ptr<TdmMain> Main;
    std::unique_ptr<TProgramDocument> Document;
    std::unique_ptr<TMainFrm> Window;
};

// The faults a check finds on the main window shown at 1366x768, the smallest
// screen the program is laid out for, in each language, each a failure.
inline void
ExpectNoFaultsOnA1366Screen(const std::function<std::vector<std::string>(TMainFrm&)>& faultsOf) {
    for (const std::string language : {"english", "chinese"}) {
        TProgram p;
        p.Window->LanguageMenu_Click(language);
        p.Window->resize(1366, 768);
        p.Window->show();
        QApplication::processEvents();
        EXPECT_EQ(p.Window->width(), 1366) << language;
        for (const std::string& fault : faultsOf(*p.Window))
            ADD_FAILURE() << language << ": " << fault;
    }
}

// A demonstration document written by a session of its own (closed again), in
// the program's language and unit system with the program's model factory.
inline std::filesystem::path WriteDemo(const std::filesystem::path& file,
                                       const TDemoDocumentSpec& spec) {
    TModelFactory factory;
    TDocumentSession session;
    session.CurrentState.CurrentLanguageName = "chinese";
    session.CurrentState.CurrentUnitName = "StandUnit";
    session.ModelFactory = [&factory](const std::string& code, const TModelCreation& m) {
        return factory.CreateModel(code, m);
    };
    std::filesystem::create_directories(file.parent_path());
    WriteDemoDocument(session, file, spec);
    return file;
}

// A demonstration document written under the program's folder and opened in the
// shown main window; gives the plots window it opens.
// A place near the top of a plot's axis rectangle where no curve or point is
// drawn (a right click there opens the plot's menu, not a point's).
inline QPointF EmptyPlace(QCustomPlot& chart) {
    const QRect area = chart.axisRect()->rect();
    for (int x = area.left() + 3; x < area.right() - 3; x += 8) {
        const QPointF at(x, area.top() + 3);
        if (!chart.plottableAt(at, false)) {
            return at;
        }
    }
    return QPointF(area.left() + 3, area.top() + 3);
}

inline TAnalysisPlotsFrm& OpenDemoPlots(TProgram& p, const TDemoDocumentSpec& spec,
                                        const std::string& name) {
    const std::filesystem::path file = WriteDemo(p.Folder.Path() / "demo" / name, spec);
    p.Window->resize(1200, 800);
    p.Window->show();
    p.Window->OpenDocumentByName(QString::fromStdString(file.string()));
    QApplication::processEvents();
    EXPECT_NE(p.Window->AnalysisPlots(), nullptr);
    return *p.Window->AnalysisPlots();
}

// Closes the next modal message box and keeps its text.
inline void CloseNextBox(QString* text) {
    QTimer::singleShot(0, [text] {
        auto* box = qobject_cast<Tzzmessagebox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("lbl1"))) {
            *text = label->text();
        }
        box->reject();
    });
}

// While it lives, closes every modal message box and modal window as soon as it
// shows and notes it: a box by its text, a window not built yet by the class
// its stub stands for, any other by its object name. Accept decides whether a
// window (not a box) is accepted. A window with the property "answersItself"
// is left alone.
class TModalWatcher {
public:
    TModalWatcher() {
        QObject::connect(&Timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal->property("answersItself").toBool()) {
                return;
            }
            if (auto* box = qobject_cast<Tzzmessagebox*>(modal)) {
                Seen.push_back(box->Label()->text().toStdString());
                box->reject();
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                auto* stub = dialog->findChild<TStubWindowFrm*>();
                Seen.push_back(stub ? stub->ClassName() : dialog->objectName().toStdString());
                Accept ? dialog->accept() : dialog->reject();
            }
        });
        Timer_.start(5);
    }
    std::vector<std::string> Seen;
    bool Accept = false;

private:
    QTimer Timer_;
};

} // namespace tavix::test
