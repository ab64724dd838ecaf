// The export progress window over a real standard export: pause holds the
// worker's steps, cancel and closing leave the target as it was, an existing file
// is replaced only when the user says so.

#include "tavix/ui/report/ProgressForm.h"
#include "ExportFixture.h"
#include "GuiTestSupport.h"
#include "TempDir.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/TextFile.h"
#include "tavix/report/export/StandardExport.h"
#include "tavix/ui/report/ReportWindows.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

namespace tavix {
namespace {

using S = TExportProgressPresenter::TState;

struct TProgressFormTest : ::testing::Test {
    test::TApplicationUser App;
    test::TTempDir Dir;
    test::TScopedTavixHome Home{Dir.Path() / "home"};
    std::shared_ptr<const TReportSnapshot> Snapshot =
        std::make_shared<TReportSnapshot>(test::FixtureSnapshot(6000));
    std::filesystem::path Target = Dir.Path() / "report.docx";
    std::vector<std::string> Messages;

    std::unique_ptr<TS_ProgressFrm> Form() {
        auto snapshot = Snapshot;
        auto job = [snapshot](TExportControl& control, IExportProgress& progress,
                              const std::filesystem::path& file) {
            return TWordReportExport(*snapshot, control, progress).Run(file);
        };
        auto form = std::make_unique<TS_ProgressFrm>(job, Target, "chinese");
        form->ShowMessage = [this](const std::string& text, const std::string&) {
            Messages.push_back(text);
        };
        form->AskReplace = [](const std::string&) { return true; };
        form->show();
        return form;
    }
    static bool WaitFor(TS_ProgressFrm& form, S state) {
        return QTest::qWaitFor([&] { return form.Presenter().State() == state; }, 60000);
    }
};

TEST_F(TProgressFormTest, PauseHoldsTheStepsUntilResume) {
    auto form = Form();
    EXPECT_FALSE(form->PauseBtn()->isEnabled());
    QTest::mouseClick(form->ExportBtn(), Qt::LeftButton);
    EXPECT_FALSE(form->ExportBtn()->isEnabled());
    ASSERT_TRUE(form->PauseBtn()->isEnabled());
    QTest::mouseClick(form->PauseBtn(), Qt::LeftButton);
    ASSERT_EQ(form->Presenter().State(), S::Paused);
    EXPECT_EQ(form->PauseBtn()->text(), QStringLiteral("继续"));
    // A step begun before the pause ends first, however long it takes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Presenter().WorkerHeld(); }, 60000));
    const int held = form->Presenter().Steps();
    QTest::qWait(300);
    EXPECT_EQ(form->Presenter().Steps(), held);
    EXPECT_FALSE(std::filesystem::exists(Target));
    QTest::mouseClick(form->PauseBtn(), Qt::LeftButton);
    EXPECT_EQ(form->PauseBtn()->text(), QStringLiteral("暂停"));
    ASSERT_TRUE(WaitFor(*form, S::Closed));
    EXPECT_GT(form->Presenter().Steps(), held);
    EXPECT_TRUE(form->Presenter().Result().Written()) << form->Presenter().Result().Message;
    EXPECT_TRUE(std::filesystem::exists(Target));
    EXPECT_EQ(form->result(), QDialog::Accepted);
}

// Cancel while paused wakes the worker to see it; nothing is written and the
// earlier file stays as it was.
TEST_F(TProgressFormTest, CancelLeavesNoFileAndTheEarlierOneIntact) {
    for (const bool earlier : {false, true}) {
        if (earlier) {
            std::ofstream(Target) << "earlier report";
        }
        Messages.clear();
        auto form = Form();
        QTest::mouseClick(form->ExportBtn(), Qt::LeftButton);
        QTest::mouseClick(form->PauseBtn(), Qt::LeftButton);
        QTest::mouseClick(form->CancelBtn(), Qt::LeftButton);
        EXPECT_EQ(form->Presenter().State(), S::Ending);
        EXPECT_FALSE(form->CancelBtn()->isEnabled());
        ASSERT_TRUE(WaitFor(*form, S::Closed));
        EXPECT_EQ(form->Presenter().Result().Outcome, TExportResult::TOutcome::Cancelled);
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(form->result(), QDialog::Rejected);
        EXPECT_EQ(std::filesystem::exists(Target), earlier);
        if (earlier) {
            EXPECT_EQ(ReadFileBytes(Target), "earlier report");
        }
        int files = 0; // no temporary file is left beside the target
        for (const auto& entry : std::filesystem::directory_iterator(Dir.Path())) {
            files += entry.is_regular_file() ? 1 : 0;
        }
        EXPECT_EQ(files, earlier ? 1 : 0);
    }
}

// Closing the window under a running export cancels it and waits for the worker.
TEST_F(TProgressFormTest, ClosingUnderARunningExportCancelsAndWaits) {
    auto form = Form();
    QTest::mouseClick(form->ExportBtn(), Qt::LeftButton);
    form->close();
    EXPECT_FALSE(std::filesystem::exists(Target));
    form.reset(); // the worker has ended: nothing left to join
    EXPECT_FALSE(std::filesystem::exists(Target));
}

TEST_F(TProgressFormTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
    std::ofstream(Target) << "earlier report";
    auto form = Form();
    std::string asked;
    form->AskReplace = [&](const std::string& q) {
        asked = q;
        return false;
    };
    QTest::mouseClick(form->ExportBtn(), Qt::LeftButton);
    EXPECT_EQ(form->Presenter().State(), S::Idle);
    EXPECT_NE(asked.find(Target.string()), std::string::npos);
    EXPECT_EQ(ReadFileBytes(Target), "earlier report");
    // Escape in the idle window closes it.
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_EQ(form->Presenter().State(), S::Closed);
    EXPECT_FALSE(form->isVisible());
}

// The preview writes a temporary file, opens it with the viewer and leaves the
// chosen path alone.
TEST_F(TProgressFormTest, PreviewOpensATemporaryFile) {
    auto form = Form();
    form->SetPreview(true);
    std::filesystem::path opened;
    form->Presenter().OpenPreview = [&](const std::filesystem::path& file) { opened = file; };
    QTest::mouseClick(form->ExportBtn(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor(*form, S::Closed));
    ASSERT_FALSE(opened.empty());
    EXPECT_TRUE(std::filesystem::exists(opened));
    EXPECT_EQ(opened.extension(), ".docx");
    EXPECT_FALSE(std::filesystem::exists(Target));
    std::filesystem::remove(opened);
}

TEST_F(TProgressFormTest, TheProposedFileIsSafeAndInTheDocumentsFolder) {
    const std::filesystem::path file = DefaultReportFile("塔维", "../../1/..井", "chinese");
    EXPECT_EQ(file.filename().string().find(".."), std::string::npos);
    EXPECT_EQ(file.extension(), ".docx");
    EXPECT_EQ(file.parent_path().string().find(".."), std::string::npos);
    // A fresh account: the documents folder is made, so that the proposal exists.
    EXPECT_TRUE(std::filesystem::is_directory(file.parent_path()));
    // The name reads in either language; beside the document when it has a folder.
    EXPECT_EQ(DefaultReportFile("", "X-2", "english", Dir.Path()),
              Dir.Path() / "X-2 well-test interpretation report.docx");
    EXPECT_EQ(DefaultReportFile("", "X-2", "chinese", Dir.Path()).filename(),
              "X-2试井解释报告.docx");
    EXPECT_EQ(DefaultReportFile("", "X-2", "english", Dir.Path() / "gone").parent_path(),
              file.parent_path());
}

// A path typed into the field is the file written, its missing folder made; a
// folder that cannot be made is said before anything runs, and nothing is written.
TEST_F(TProgressFormTest, ATypedPathIsHonouredAndAnImpossibleOneIsSaid) {
    auto form = Form();
    auto* edit = form->findChild<QLineEdit*>(QStringLiteral("FilePathEdit"));
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->isEnabled() && !edit->isReadOnly());
    const std::filesystem::path typed = Dir.Path() / "new folder" / "A-1 report";
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(typed.string()));
    QTest::mouseClick(form->ExportBtn(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor(*form, S::Closed));
    EXPECT_TRUE(form->Presenter().Result().Written()) << form->Presenter().Result().Message;
    EXPECT_TRUE(std::filesystem::exists(Dir.Path() / "new folder" / "A-1 report.docx"));
    EXPECT_FALSE(std::filesystem::exists(Target));

    // Set and ended as the screenshot and scenario road types it.
    auto set = Form();
    auto* setEdit = set->findChild<QLineEdit*>(QStringLiteral("FilePathEdit"));
    setEdit->setText(QString::fromStdString((Dir.Path() / "set" / "B-1.docx").string()));
    Q_EMIT setEdit->editingFinished();
    QTest::mouseClick(set->ExportBtn(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor(*set, S::Closed));
    EXPECT_TRUE(std::filesystem::exists(Dir.Path() / "set" / "B-1.docx"));

    auto second = Form();
    // A folder under a plain file cannot be made.
    const std::filesystem::path impossible = Target.string() + ".txt";
    std::ofstream(impossible) << "x";
    auto* secondEdit = second->findChild<QLineEdit*>(QStringLiteral("FilePathEdit"));
    secondEdit->selectAll();
    QTest::keyClicks(secondEdit, QString::fromStdString((impossible / "r.docx").string()));
    Messages.clear();
    QTest::mouseClick(second->ExportBtn(), Qt::LeftButton);
    EXPECT_EQ(second->Presenter().State(), S::Idle);
    ASSERT_EQ(Messages.size(), 1U);
    EXPECT_EQ(Messages[0].rfind(GetMessageText("message4271", "chinese"), 0), 0U) << Messages[0];
}

} // namespace
} // namespace tavix
