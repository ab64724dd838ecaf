// The main window over the real in-memory document and the program's own data
// set: the caption with the document name and the modified mark, the recent
// documents menu, the first start's copy of the default settings, every form
// text the windows read present in both language files, and screenshots of the
// window with a new document in both languages.

#include "ProgramFixture.h"

#include <QToolBar>

#include "tavix/core/DmMain.h"
#include "tavix/core/IniFile.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/ProgramVersion.h"
#include "tavix/core/PythonBridge.h"
#include "tavix/core/TextFile.h"
#include "tavix/document/TavixFile.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/tinydb/Database.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/common/FileDialogs.h"
#include "tavix/ui/common/GuiNotifier.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/WindowRegistry.h"
#include "tavix/ui/main/AboutForm.h"
#include "tavix/ui/main/MainWindow.h"
#include "tavix/ui/main/MainWindowLogic.h"
#include "tavix/ui/main/ProgramDocument.h"
#include "tavix/ui/main/Splash.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>

namespace fs = std::filesystem;
using namespace tavix;

namespace {

using test::CloseNextBox;
using test::CollectCaptionKeys;
using test::ProgramData;
using test::TProgram;

} // namespace

TEST(MainWindowDocument, CaptionShowsTheDocumentAndItsUnsavedChanges) {
    TProgram p;
    p.Window->show();
    EXPECT_EQ(p.Window->windowTitle(), "Tavix试井解释软件平台");
    EXPECT_FALSE(p.Window->Action("actFileSave")->isEnabled());

    ASSERT_TRUE(p.Window->Commands().New());
    const fs::path scratch = p.Folder.Path() / "data" / "Default.tavix";
    EXPECT_TRUE(fs::is_regular_file(scratch));
    EXPECT_EQ(p.Window->windowTitle().toStdString(),
              "Tavix试井解释软件平台[" + scratch.string() + "]");
    EXPECT_TRUE(p.Window->Action("actFileSaveAS")->isEnabled());
    EXPECT_TRUE(p.Window->Action("actFileSave")->isEnabled()) << "the scratch document asks a name";

    // An editing window marks the document changed; the next timer tick shows it.
    p.Session().SetModified(true);
    p.Window->Timer1Timer();
    EXPECT_EQ(p.Window->windowTitle().toStdString(),
              "Tavix试井解释软件平台[" + scratch.string() + "] *");
    EXPECT_TRUE(p.Window->Action("actFileSave")->isEnabled());

    // Ctrl+N, Ctrl+O and Ctrl+S reach their commands from the keyboard, whatever
    // ribbon page is in front; F1 the help.
    p.Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(p.Window.get()));
    for (const auto& [name, key] : {std::pair{"actFileNew", QKeySequence(QKeySequence::New)},
                                    {"actFileOpen", QKeySequence(QKeySequence::Open)},
                                    {"actFileSave", QKeySequence(QKeySequence::Save)},
                                    {"actHelp", QKeySequence(Qt::Key_F1)}}) {
        QAction* action = p.Window->Action(name);
        ASSERT_NE(action, nullptr) << name;
        int triggered = 0;
        // Counted and kept from acting: the commands themselves are tested elsewhere.
        const bool wasEnabled = action->isEnabled();
        action->setEnabled(true);
        auto counter = QObject::connect(action, &QAction::triggered, [&] { ++triggered; });
        QObject::disconnect(action, &QAction::triggered, p.Window.get(), nullptr);
        QTest::keySequence(p.Window.get(), key);
        QObject::disconnect(counter);
        action->setEnabled(wasEnabled);
        EXPECT_EQ(triggered, 1) << name;
    }

    p.Window->LanguageMenu_Click("english");
    EXPECT_EQ(p.Window->windowTitle().toStdString(),
              "Tavix Well test analysis platform[" + scratch.string() + "] *");
    EXPECT_EQ(p.Session().CurrentState.CurrentLanguageName, "english");
    p.Session().SetModified(false);
}

// The window's top row, where a window drawn without the desktop's frame (the
// program's pictures, a desktop without a window manager) shows no title bar,
// reads the program's title in the chosen language, then the document's, then
// a maximised analysis window's name, and never only the settings menu.
TEST(MainWindowDocument, TheTopRowReadsTheTitleInTheChosenLanguage) {
    const struct {
        std::string Language;
        QString Title;
        QString Settings;
    } cases[] = {
        {"chinese", QStringLiteral("Tavix试井解释软件平台"), QStringLiteral("系统设置 / Settings")},
        {"english", QStringLiteral("Tavix Well test analysis platform"),
         QStringLiteral("Settings / 系统设置")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Language);
        TProgram p;
        p.Window->LanguageMenu_Click(c.Language);
        p.Window->resize(1366, 768);
        p.Window->show();
        QApplication::processEvents();
        QMenuBar* bar = p.Window->menuBar();
        QLabel* caption = p.Window->CaptionText();
        ASSERT_NE(caption, nullptr);
        auto* settings = bar->findChild<QMenu*>(QStringLiteral("bsSkinPopupMenu1"));
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->title(), c.Settings);
        const auto expectTitleShown = [&](const QString& title) {
            QApplication::processEvents();
            EXPECT_EQ(p.Window->windowTitle(), title);
            EXPECT_TRUE(caption->isVisible());
            EXPECT_EQ(caption->text(), title);
            // In the bar's row, clear of the settings menu and of a corner's buttons.
            EXPECT_TRUE(bar->rect().contains(caption->geometry()));
            EXPECT_FALSE(
                caption->geometry().intersects(bar->actionGeometry(settings->menuAction())));
            for (Qt::Corner corner : {Qt::TopRightCorner, Qt::TopLeftCorner}) {
                if (QWidget* buttons = bar->cornerWidget(corner); buttons && buttons->isVisible()) {
                    EXPECT_FALSE(caption->geometry().intersects(buttons->geometry()));
                }
            }
        };
        expectTitleShown(c.Title);
        EXPECT_NEAR(caption->geometry().center().x(), bar->width() / 2, 2) << "centred";

        ASSERT_TRUE(p.Window->Commands().New());
        const QString document =
            c.Title + "[" +
            QString::fromStdString((p.Folder.Path() / "data" / "Default.tavix").string()) + "]";
        expectTitleShown(document);

        // A maximised analysis window adds its name, as the desktop's title does.
        auto* area = p.Window->findChild<QMdiArea*>(QStringLiteral("MdiArea"));
        ASSERT_NE(area, nullptr);
        auto* analysis = new QWidget;
        analysis->setWindowTitle(QStringLiteral("Pre-processing"));
        QMdiSubWindow* sub = area->addSubWindow(analysis);
        sub->showMaximized();
        QApplication::processEvents();
        EXPECT_TRUE(p.Window->windowTitle().contains(QStringLiteral("Pre-processing")))
            << p.Window->windowTitle().toStdString();
        EXPECT_TRUE(p.Window->windowTitle().startsWith(document));
        expectTitleShown(p.Window->windowTitle());
        sub->close();
        QApplication::processEvents();
        expectTitleShown(document);
    }
}

TEST(MainWindowDocument, RecentDocumentsMenu) {
    TProgram p;
    p.Window->show();
    QAction* recent = p.Window->Action("Menu_RecOpen1");
    EXPECT_FALSE(recent->isEnabled()) << "an empty list leaves the button disabled";

    // New saves the scratch document, which the user never opened: no entry.
    // Then two saves under other names: the latest on top, each an entry.
    ASSERT_TRUE(p.Window->Commands().New());
    EXPECT_TRUE(p.Window->RecentMenu()->actions().isEmpty());
    const fs::path a = p.Folder.Path() / "a.tavix";
    const fs::path b = p.Folder.Path() / "b.tavix";
    p.Session().SaveAs(a);
    p.Session().SaveAs(b);
    ASSERT_EQ(p.Window->RecentMenu()->actions().size(), 2);
    EXPECT_EQ(p.Window->RecentMenu()->actions()[0]->data().toString().toStdString(), b.string());
    EXPECT_TRUE(recent->isEnabled());

    // An entry opens its document through the same checks as a handed-over path.
    p.Window->RecentMenu()->actions()[1]->trigger();
    EXPECT_TRUE(SameFile(p.Session().FileName(), a));

    // A document that is gone leaves the list with a message.
    fs::remove(b);
    QString shown;
    CloseNextBox(&shown);
    p.Window->RecentFileClick(b.string());
    EXPECT_EQ(shown.toStdString(), "该文件已不存在，已从最近文件列表中删除!");
    ASSERT_EQ(p.Recent().Count(), 1);
    EXPECT_EQ(p.Window->RecentMenu()->actions().size(), 1);
    EXPECT_TRUE(SameFile(p.Session().FileName(), a)) << "the open document stays";

    // The list is kept in the user's config.ini when the program ends.
    const fs::path config = p.Main->ConfigFileName();
    p.Window.reset();
    p.Document.reset();
    EXPECT_EQ(TIniFile(config).ReadString("RecentFile", "Recent0", ""), a.string());
}

// A path handed over by a second start, or named on the command line, opens
// through OpenDocumentByName.
TEST(MainWindowDocument, NamedDocumentOpens) {
    TProgram p;
    p.Window->show();
    ASSERT_TRUE(p.Window->Commands().New());
    const fs::path a = p.Folder.Path() / "a.tavix";
    p.Session().SaveAs(a);
    ASSERT_TRUE(p.Window->Commands().New());

    p.Window->OpenDocumentByName(QString::fromStdString(a.string()));
    EXPECT_TRUE(SameFile(p.Session().FileName(), a));
    EXPECT_EQ(p.Window->windowTitle().toStdString(), "Tavix试井解释软件平台[" + a.string() + "]");

    // A file that is no document is refused; the open one stays.
    const fs::path text = p.Folder.Path() / "notes.tavix";
    WriteFileAtomic(text, "not a document\n");
    QString shown;
    CloseNextBox(&shown);
    p.Window->OpenDocumentByName(QString::fromStdString(text.string()));
    EXPECT_EQ(shown.toStdString(), "所选文件不是有效的试井文档!");
    EXPECT_TRUE(SameFile(p.Session().FileName(), a));
}

// The permeability a model fits follows the document's fluid and its analysis
// method: an oil-water well analysed on plain pressure (the liquid flag set)
// fits the single permeability "17.3", on pseudo-pressure the oil-water code
// "40.3"; the three-phase kind likewise "17.3" or "50.0". The model chosen
// through the main window keeps it when the document is saved and opened again;
// saved after the method changed, its matched permeability is kept under the
// other method's code.
TEST(MainWindowDocument, AMultiphaseDocumentFitsThePermeabilityOfItsAnalysisMethod) {
    struct TCase {
        TDemoFluid Fluid;
        int Method;
        const char* Code;
        const char* OtherCode;
    };
    for (const TCase c : {TCase{TDemoFluid::OilWater, 1, "17.3", "40.3"},
                          TCase{TDemoFluid::OilWater, 0, "40.3", "17.3"},
                          TCase{TDemoFluid::OilGasWater, 1, "17.3", "50.0"},
                          TCase{TDemoFluid::OilGasWater, 0, "50.0", "17.3"}}) {
        SCOPED_TRACE(c.Code);
        TProgram p;
        p.Window->show();
        const fs::path file =
            test::WriteDemo(p.Folder.Path() / "multiphase.tavix",
                            {.State = TDemoState::PeriodSelected, .Fluid = c.Fluid});
        // On pseudo-pressure the demonstration's table may be built again when the
        // document is opened; a box saying so is closed by the watcher.
        test::TModalWatcher watcher;
        const auto reopen = [&] {
            p.Session().Save();
            ASSERT_TRUE(p.Window->Commands().New());
            p.Window->OpenDocumentByName(QString::fromStdString(file.string()));
            ASSERT_NE(p.Session().CurrentModel, nullptr);
        };
        p.Window->OpenDocumentByName(QString::fromStdString(file.string()));
        ASSERT_TRUE(SameFile(p.Session().FileName(), file));
        p.Session().DataManager()->BaseData.TestInfos.LiquidAMethod = c.Method;
        ASSERT_TRUE(p.Window->SetCurrentModelByCode("AAAAAAAAAA"));
        ASSERT_NE(p.Session().CurrentModel, nullptr);
        EXPECT_EQ(p.Session().CurrentModel->Params[0].Code, c.Code);
        TParam& k = p.Session().CurrentModel->Params[0];
        k.Value = k.MatchValue = 0.0123;

        reopen();
        EXPECT_EQ(p.Session().CurrentModel->ModelCode, "AAAAAAAAAA");
        EXPECT_EQ(p.Session().CurrentModel->Params[0].Code, c.Code);
        EXPECT_DOUBLE_EQ(p.Session().CurrentModel->Params[0].Value, 0.0123);

        p.Session().DataManager()->BaseData.TestInfos.LiquidAMethod = 1 - c.Method;
        reopen();
        EXPECT_EQ(p.Session().CurrentModel->Params[0].Code, c.OtherCode);
        EXPECT_DOUBLE_EQ(p.Session().CurrentModel->Params[0].Value, 0.0123);
    }
}

// The analysis plots belong to the open document: New and Open each make a new
// chart series manager for the session, and the window's model change runs on
// the current one (it empties the model curves drawn for the old model).
TEST(MainWindowDocument, EachDocumentGetsItsOwnPlots) {
    TProgram p;
    EXPECT_EQ(p.Document->Charts(), nullptr);
    ASSERT_TRUE(p.Window->Commands().New());
    TChartSeriesManager* first = p.Document->Charts();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&p.Window->AnalysisCharts(), first);
    EXPECT_EQ(&first->Session(), &p.Session());

    TDemoDocumentSpec spec;
    spec.State = TDemoState::ModelChosen;
    const fs::path demo = test::WriteDemo(p.Folder.Path() / "demo" / "model.tavix", spec);
    p.Window->OpenDocumentByName(QString::fromStdString(demo.string()));
    ASSERT_TRUE(SameFile(p.Session().FileName(), demo));
    TChartSeriesManager* charts = p.Document->Charts();
    ASSERT_NE(charts, nullptr);
    EXPECT_EQ(&p.Window->AnalysisCharts(), charts);
    EXPECT_EQ(charts->CurveContext().Model, p.Session().CurrentModel.get());

    charts->DrawModelCurvesLogLog(false);
    ASSERT_GT(charts->LogLogModel->Count(), 0);
    ASSERT_TRUE(p.Window->SetCurrentModelByCode("AAAAAAABAA"));
    EXPECT_EQ(charts->LogLogModel->Count(), 0);
    EXPECT_EQ(charts->LogLogBands().size(),
              static_cast<size_t>(p.Session().CurrentModel->FlowSegments.Count()));
}

// Windows come from the registry the program filled: a dialog runs modally and
// is gone afterwards, an MDI window stays in the MDI area until it is closed, a
// class nobody registered opens the stub, and a window that cannot be made is
// reported. Every window gets the main
// window, the document session and the main data module.
TEST(MainWindowDocument, WindowsOpenThroughTheRegistry) {
    TProgram p;
    TWindowRegistry windows;
    std::vector<TWindowContext> contexts;
    windows.Register("TWellInfoFrm", [&](const TWindowContext& c) {
        contexts.push_back(c);
        auto dialog = std::make_unique<QDialog>(c.Parent);
        QTimer::singleShot(0, dialog.get(), &QDialog::accept);
        return dialog;
    });
    windows.Register("TDataManageFrm", [&](const TWindowContext& c) {
        contexts.push_back(c);
        auto frm = std::make_unique<TSingleDocumentFrm>();
        frm->setObjectName("DataManageFrm");
        return frm;
    });
    windows.Register("TBrokenFrm", [](const TWindowContext&) -> std::unique_ptr<QWidget> {
        throw std::runtime_error("the well has no test data");
    });
    p.Window->SetWindowRegistry(windows);
    p.Window->show();

    QString shown;
    CloseNextBox(&shown);
    EXPECT_EQ(p.Window->OpenWindow("TBrokenFrm"), nullptr);
    EXPECT_EQ(shown.toStdString(), "the well has no test data");
    EXPECT_EQ(p.Window->OpenWindow("TWellInfoFrm"), nullptr);
    EXPECT_TRUE(p.Window->MdiArea()->subWindowList().isEmpty());
    QWidget* data = p.Window->OpenWindow("TDataManageFrm");
    QPointer<QWidget> stub = p.Window->OpenWindow("TAutoMatchFrm");
    ASSERT_EQ(contexts.size(), 2u);
    for (const TWindowContext& c : contexts) {
        EXPECT_EQ(c.Parent, p.Window.get());
        EXPECT_EQ(c.Session, &p.Session());
        EXPECT_EQ(c.Dm, p.Main.get());
    }
    const QList<QMdiSubWindow*> open = p.Window->MdiArea()->subWindowList();
    ASSERT_EQ(open.size(), 2);
    EXPECT_EQ(open[0]->widget(), data);
    ASSERT_NE(dynamic_cast<TStubWindowFrm*>(stub.data()), nullptr);
    EXPECT_EQ(open[1]->widget(), stub.data());

    open[1]->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(stub.isNull()) << "a closed window is freed";
    EXPECT_EQ(p.Window->MdiArea()->subWindowList().size(), 1);
}

// A damaged document gives one box in the user's language: what failed, the file
// and the reason the document layer found. The core's notifier is installed as
// in the program, so a second box from below would be counted too; the document
// open before stays open.
TEST(MainWindowDocument, DamagedDocumentGivesOneMessageInTheUsersLanguage) {
    TProgram p;
    TGuiNotifier notifier;
    TScopedNotifier scoped(&notifier);
    p.Window->show();
    ASSERT_TRUE(p.Window->Commands().New());
    const fs::path damaged = p.Folder.Path() / "damaged.tavix";
    p.Session().SaveAs(damaged);
    WriteFileAtomic(damaged, ReadFileBytes(damaged).substr(0, 600));
    ASSERT_TRUE(p.Window->Commands().New());

    for (const std::string language : {"english", "chinese"}) {
        SCOPED_TRACE(language);
        p.Window->LanguageMenu_Click(language);
        std::vector<std::pair<QString, QString>> boxes;
        bool readable = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<Tzzmessagebox*>(QApplication::activeModalWidget())) {
                boxes.emplace_back(box->windowTitle(), box->Label()->text());
                // Readable as it opens: every word as wide as the label at most, the
                // wrapped text as high; and the box over the main window's middle.
                QLabel* label = box->Label();
                const QFontMetrics metrics(label->font());
                int widest = 0;
                for (const QString& word : label->text().split(QRegularExpression("\\s+"))) {
                    widest = std::max(widest, metrics.horizontalAdvance(word));
                }
                const QPoint off =
                    box->frameGeometry().center() - p.Window->frameGeometry().center();
                readable = widest <= label->width() &&
                           label->heightForWidth(label->width()) <= label->height() &&
                           off.manhattanLength() < 80;

                box->reject();
            }
        });
        poll.start(5);
        p.Window->OpenDocumentByName(QString::fromStdString(damaged.string()));
        poll.stop();

        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(readable) << "the box shows its whole text, centred";
        const bool english = language == "english";
        EXPECT_EQ(boxes[0].first.toStdString(), english ? "Error" : "错误");
        const QStringList lines = boxes[0].second.split('\n');
        ASSERT_GE(lines.size(), 3);
        EXPECT_EQ(lines[0].toStdString(),
                  english ? "The database file could not be opened." : "打开数据库文件失败!");
        EXPECT_EQ(lines[1].toStdString(), damaged.string());
        EXPECT_TRUE(boxes[0].second.contains("damaged")) << "the reason is shown";
        EXPECT_EQ(p.Session().FileName().filename(), "Default.tavix");
    }
}

// A document of a newer format is refused with one box in the user's language
// naming both formats; the document open before stays and the file is as it was.
TEST(MainWindowDocument, ADocumentOfANewerFormatIsRefusedInTheUsersLanguage) {
    TProgram p;
    p.Window->show();
    ASSERT_TRUE(p.Window->Commands().New());
    const fs::path newer = p.Folder.Path() / "newer.tavix";
    p.Session().SaveAs(newer);
    ASSERT_TRUE(p.Window->Commands().New());
    {
        tinydb::TTinySession session("newer-mark");
        tinydb::TTinyDatabase db(&session);
        db.SetDatabaseName(newer.string());
        db.SetFileName(newer.string());
        db.Open();
        const uint8_t mark[12] = {'T', 'A', 'V', 'I', 'X', 'D', 'O', 'C', 42, 0, 0, 0};
        db.SetExtData(mark, sizeof mark);
        db.Close();
    }
    const std::string before = ReadFileBytes(newer);
    for (const std::string language : {"english", "chinese"}) {
        SCOPED_TRACE(language);
        p.Window->LanguageMenu_Click(language);
        std::vector<QString> boxes;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<Tzzmessagebox*>(QApplication::activeModalWidget())) {
                boxes.push_back(box->Label()->text());
                box->reject();
            }
        });
        poll.start(5);
        p.Window->OpenDocumentByName(QString::fromStdString(newer.string()));
        poll.stop();
        ASSERT_EQ(boxes.size(), 1u);
        const std::string text = boxes[0].toStdString();
        const std::string formats =
            language == "english" ? "(document format 42); this version reads formats up to " +
                                        std::to_string(kDocumentLayoutVersion) + "."
                                  : "（文档格式 42），本版本只能读取格式 " +
                                        std::to_string(kDocumentLayoutVersion) + " 及以下";
        EXPECT_NE(text.find(formats), std::string::npos) << text;
        EXPECT_EQ(p.Session().FileName().filename(), "Default.tavix");
        EXPECT_EQ(ReadFileBytes(newer), before);
    }
}

// A save that the file system refuses is said in the program's words in the
// user's language; the engine's own text goes to the program's log.
TEST(MainWindowDocument, ASaveTheFileSystemRefusesIsSaidInTheUsersLanguage) {
    for (const std::string language : {"english", "chinese"}) {
        SCOPED_TRACE(language);
        TProgram p;
        p.Window->LanguageMenu_Click(language);
        p.Window->show();
        ASSERT_TRUE(p.Window->Commands().New());
        const fs::path target = p.Folder.Path() / "no such folder" / "well.tavix";
        QueueFileDialogAnswer(target);
        std::vector<QString> boxes;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<Tzzmessagebox*>(QApplication::activeModalWidget())) {
                boxes.push_back(box->Label()->text());
                box->reject();
            }
        });
        poll.start(5);
        EXPECT_FALSE(p.Window->Commands().SaveAs());
        poll.stop();
        ASSERT_EQ(boxes.size(), 1u);
        std::string expected = GetMessageText("message7169", language);
        expected.replace(expected.find("%1"), 2, target.string());
        EXPECT_EQ(boxes[0].toStdString(), expected);
        EXPECT_NE(ReadFileBytes(p.Main->DataFolder / "log.txt").find("No such file or directory"),
                  std::string::npos);
    }
}

// A fresh home starts in Chinese on a Chinese system, in English on any other
// (another language, the C locale, none set).
TEST(MainWindowDocument, FreshHomeStartsInTheSystemsLanguage) {
    struct TCase {
        const char *All, *Messages, *Lang;
        std::string Language;
    };
    for (const TCase& c :
         {TCase{"", "", "zh_CN.UTF-8", "chinese"}, TCase{"", "", "en_GB.UTF-8", "english"},
          TCase{"", "", "zh_TW", "chinese"}, TCase{"", "en_US.UTF-8", "zh_CN.UTF-8", "english"},
          TCase{"zh_CN.UTF-8", "en_US.UTF-8", "en_US.UTF-8", "chinese"},
          TCase{"", "", "de_DE.UTF-8", "english"}, TCase{"C.UTF-8", "", "zh_CN.UTF-8", "english"},
          TCase{"", "", "", "english"}}) {
        EXPECT_EQ(SystemLanguage(c.All, c.Messages, c.Lang), c.Language)
            << c.All << "|" << c.Messages << "|" << c.Lang;
    }
}

TEST(MainWindowDocument, FirstStartCopiesTheDefaultSettingsOnly) {
    test::TTempDir folder;
    const fs::path program = folder.Path() / "share";
    fs::create_directories(program);
    WriteFileAtomic(program / "config.ini", "[Language]\nLanguage=english\n");

    // No settings yet: the defaults are copied, the folder made.
    const fs::path fresh = folder.Path() / "fresh" / "tavix";
    EXPECT_TRUE(CopyDefaultConfig(program, fresh));
    EXPECT_EQ(ReadFileBytes(fresh / "config.ini"), "[Language]\nLanguage=english\n");

    // The user's own file is never replaced.
    const fs::path own = folder.Path() / "own";
    fs::create_directories(own);
    WriteFileAtomic(own / "config.ini", "[Language]\nLanguage=chinese\n");
    EXPECT_FALSE(CopyDefaultConfig(program, own));
    EXPECT_EQ(ReadFileBytes(own / "config.ini"), "[Language]\nLanguage=chinese\n");

    // No default file: nothing happens.
    EXPECT_FALSE(CopyDefaultConfig(folder.Path() / "none", folder.Path() / "other"));
    EXPECT_FALSE(fs::exists(folder.Path() / "other" / "config.ini"));

    // The shipped defaults: Chinese texts, the standard unit system.
    const fs::path shipped = folder.Path() / "shipped";
    ASSERT_TRUE(CopyDefaultConfig(ProgramData, shipped));
    TIniFile ini(shipped / "config.ini");
    EXPECT_EQ(ini.ReadString("Language", "Language", ""), "chinese");
    EXPECT_EQ(ini.ReadString("Unit", "Unit", ""), "StandUnit");
}

// The About box opened by its command shows the shipped contact lines, each a
// link it can open.
TEST(MainWindowDocument, TheAboutCommandShowsTheShippedContactLines) {
    TProgram p;
    QStringList shown;
    bool opened = false;
    QTimer::singleShot(0, p.Window.get(), [&] {
        auto* about = qobject_cast<TAboutFrm*>(QApplication::activeModalWidget());
        opened = about != nullptr;
        if (!about)
            return;
        for (const char* name : {"Label5", "Email"}) {
            if (auto* label = about->findChild<QLabel*>(QString::fromLatin1(name))) {
                shown << label->text();
            }
        }
        about->reject();
    });
    p.Window->Action("actAbout")->trigger();
    ASSERT_TRUE(opened);
    const TAboutContact shipped = ReadAboutContact(ProgramData);
    ASSERT_FALSE(shipped.Web.empty()) << "Config/About.ini gives the web address";
    ASSERT_FALSE(shipped.Email.empty()) << "Config/About.ini gives the e-mail address";
    EXPECT_FALSE(WebLinkOf(shipped.Web).empty());
    EXPECT_FALSE(MailLinkOf(shipped.Email).empty());
    ASSERT_EQ(shown.size(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(shown[i].startsWith(QStringLiteral("<a href=")))
            << "a link: " << shown[i].toStdString();
    EXPECT_NE(shown[0].indexOf(QString::fromStdString(shipped.Web)), -1);
    EXPECT_NE(shown[1].indexOf(QString::fromStdString(shipped.Email)), -1);
}

// The version mark of the main window and the splash is said in the
// language's words, with the program's one version number: no English "Version"
// in the Chinese program.
TEST(MainWindowDocument, TheVersionMarkIsInTheLanguagesWords) {
    const std::string version(ProgramVersion);
    for (const auto& [language, expected] :
         {std::pair<std::string, std::string>{"chinese", "版本：" + version},
          {"english", "Version: " + version}}) {
        SCOPED_TRACE(language);
        TProgram p;
        p.Window->LanguageMenu_Click(language);
        p.Window->show();
        auto* mark = p.Window->findChild<QLabel*>(QStringLiteral("VersionMark"));
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->text().toStdString(), expected);
        EXPECT_TRUE(mark->isVisible());
        TSplashFrm splash;
        splash.ApplyLanguage(language);
        auto* shown = splash.findChild<QLabel*>(QStringLiteral("Label1"));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->text().toStdString(), expected);
    }
}

TEST(MainWindowDocument, EveryFormTextIsInBothLanguageFiles) {
    TProgram p;
    TSplashFrm splash;
    TAboutFrm about;
    struct TForm {
        QWidget* Widget;
        std::set<std::string> RuntimeTexts;
    };
    // The status bar panels, the title in the menu bar's row and the About box's
    // contact links are filled while the program runs; the recent documents',
    // the interference tests' and the multi-well analyses' popups and the step
    // tool bars' "»" menus show no title.
    const TIniFile chineseForm(ProgramData / "Config" / "language" / "chinese.ini");
    const TIniFile englishForm(ProgramData / "Config" / "language" / "english.ini");
    std::set<std::string> runtime{"StatusText",         "BusyText",         "DocumentText",
                                  "bsSkinStatusPanel1", "bsSkinPopupMenu2", "bsSkinPopupMenu3",
                                  "MultiWellMenu",      "MainCaption",      "ProgramMark",
                                  "VersionMark"};
    for (QToolBar* bar : p.Window->ControlBar()->findChildren<QToolBar*>())
        runtime.insert(bar->objectName().toStdString() + "Overflow");
    // The language and unit menus list the language folders and unit files;
    // each has its own name in both files ("中文", "English", "公制 / Metric").
    for (QAction* item : p.Window->menuBar()->findChildren<QAction*>()) {
        const std::string name = item->objectName().toStdString();
        if (name.rfind("language_", 0) == 0 || name.rfind("unit_", 0) == 0) {
            EXPECT_TRUE(chineseForm.ValueExists("MainFrm", name + ".Caption")) << name;
            EXPECT_TRUE(englishForm.ValueExists("MainFrm", name + ".Caption")) << name;
            runtime.insert(name);
        }
    }
    const TForm forms[] = {
        {p.Window.get(), runtime},
        {&splash, {"Label1"}},
        {&about, {"Label2", "Label5", "Email"}},
    };
    const fs::path languages = ProgramData / "Config" / "language";
    TIniFile chinese(languages / "chinese.ini");
    TIniFile english(languages / "english.ini");
    for (const TForm& form : forms) {
        const std::string section = form.Widget->objectName().toStdString();
        std::set<std::string> keys{section + ".Caption"};
        CollectCaptionKeys(form.Widget, form.RuntimeTexts, keys);
        // Each form holds texts (the splash only its caption and runtime mark).
        EXPECT_GT(keys.size() + form.RuntimeTexts.size(), 1u) << section;
        for (const std::string& key : keys) {
            EXPECT_TRUE(chinese.ValueExists(section, key))
                << "chinese.ini [" << section << "] " << key;
            EXPECT_TRUE(english.ValueExists(section, key))
                << "english.ini [" << section << "] " << key;
        }
    }
    // Both files name the same forms and keys.
    ASSERT_EQ(chinese.ReadSections(), english.ReadSections());
    for (const std::string& section : chinese.ReadSections()) {
        EXPECT_EQ(chinese.ReadSection(section), english.ReadSection(section)) << section;
    }
    // The files fill the language menu.
    std::vector<std::string> menu;
    for (QAction* item : p.Window->LanguageMenu()->actions()) {
        menu.push_back(item->data().toString().toStdString());
    }
    EXPECT_EQ(menu, (std::vector<std::string>{"chinese", "english"}));
}

// Save As through the real file dialog takes a typed name whole: double and
// single quotes, spaces and Chinese name the file that is written, in the
// folder the dialog shows; a quoted name in a folder that does not exist is
// refused with the reason, in the user's language, and nothing is written.
TEST(MainWindowDocument, SaveAsTakesATypedNameWhole) {
    struct TCase {
        std::string Typed;
        std::string Saved; // empty: refused
    };
    const std::vector<TCase> cases = {
        {"井 A \"q\" 'x' 测试.tavix", "井 A \"q\" 'x' 测试.tavix"},
        {"\"quoted\"", "\"quoted\".tavix"},
        {"井 A 测试", "井 A 测试.tavix"},
        {"no such folder/\"q\".tavix", ""},
    };
    for (const std::string language : {"english", "chinese"}) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(language + ": " + c.Typed);
            TProgram p;
            p.Window->LanguageMenu_Click(language);
            p.Window->show();
            ASSERT_TRUE(p.Window->Commands().New());
            const fs::path folder = p.Folder.Path() / language;
            fs::create_directories(folder);
            std::vector<QString> boxes;
            bool typed = false;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                QWidget* modal = QApplication::activeModalWidget();
                if (auto* box = qobject_cast<Tzzmessagebox*>(modal)) {
                    boxes.push_back(box->Label()->text());
                    box->reject();
                    // The dialog stays open after a refusal: cancel it.
                    QTimer::singleShot(0, [] {
                        if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
                            d->reject();
                    });
                } else if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && !typed) {
                    typed = true;
                    // Typed outside the poll, whose timer waits while a box it
                    // raises is open.
                    QTimer::singleShot(0, dialog, [&, dialog] {
                        dialog->setDirectory(QString::fromStdString(folder.string()));
                        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                        ASSERT_NE(edit, nullptr);
                        edit->setText(QString::fromStdString(c.Typed));
                        QTest::keyClick(edit, Qt::Key_Return);
                    });
                }
            });
            poll.start(5);
            const bool saved = p.Window->Commands().SaveAs();
            poll.stop();

            std::vector<std::string> written;
            for (const auto& entry : fs::recursive_directory_iterator(p.Folder.Path()))
                if (entry.path().extension() == ".tavix" && entry.path().parent_path() == folder)
                    written.push_back(entry.path().filename().string());
            if (c.Saved.empty()) {
                EXPECT_FALSE(saved);
                EXPECT_TRUE(written.empty());
                ASSERT_EQ(boxes.size(), 1u);
                EXPECT_TRUE(boxes[0].startsWith(
                    QString::fromStdString(GetMessageText("message7161", language))))
                    << boxes[0].toStdString();
                EXPECT_EQ(p.Session().FileName().filename(), "Default.tavix");
                continue;
            }
            EXPECT_TRUE(saved);
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(written, std::vector<std::string>{c.Saved});
            EXPECT_EQ(p.Session().FileName(), folder / c.Saved);
        }
    }
}
