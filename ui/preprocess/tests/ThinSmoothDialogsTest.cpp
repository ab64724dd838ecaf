// The thinning and smoothing dialogs on a demonstration buildup: a refused
// thinning reply, a thinning shown and undone by the window frame, smoothing
// cancelled and confirmed, and the document's modified flag after each.

#include "GuiTestSupport.h"

#include "tavix/core/DmMain.h"
#include "tavix/core/IniFile.h"
#include "tavix/core/MessageText.h"
#include "tavix/document/DataManager.h"
#include "tavix/tools/DemoDocument.h"
#include "tavix/ui/common/MainWindowServices.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/common/WindowRegistry.h"
#include "tavix/ui/preprocess/ChartImageDialog.h"
#include "tavix/ui/preprocess/DataEditChartEx.h"
#include "tavix/ui/preprocess/ThinSmoothDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <tuple>

namespace tavix {
namespace {

namespace fs = std::filesystem;

// One object plays both roles the dialogs ask for, main window and preprocess host, so
// PreprocessHost() hands back the object itself. Only RecomputePeriod does real work; the other
// overrides are inert or return the context. Session must be set before RecomputePeriod runs,
// because it is dereferenced there without a check.
struct TMainStandIn : IMainWindow, IPreprocessHost {
    TAnalysisContext Context;
    std::vector<std::pair<double, double>> Starts;
    TDocumentSession* Session = nullptr;
    bool SetCurrentModelByCode(const std::string&) override { return false; }
    void UpdateActions() override {}
    TAnalysisContext& Analysis() override { return Context; }
    IPreprocessHost* PreprocessHost() override { return this; }
    void AlignFlowPeriodsToPressure() override {}
    void RefreshCharts() override {}
    // Logs the requested start point, then cuts the current period out of the history again. The
    // start point is assigned after ExtractCurrentPeriod, so the values passed in stand whatever
    // the extraction leaves there. Returning true reports success to the caller.
    bool RecomputePeriod(double t, double p) override {
        Starts.emplace_back(t, p);
        TAnalysisDataManager& a = Session->DataManager()->AnalysisData;
        a.PeriodId = Session->CurrentState.CurrentPeriodId;
        a.ExtractCurrentPeriod();
        a.FirstPointX = t;
        a.FirstPointY = p;
        return true;
    }
    void RunModelDiagnosis() override {}
};

// Main is a pointer so that it can be built in the constructor body, after the application exists.
// Members are destroyed in reverse order, so Stand goes before the Session it points to, and Main
// goes before the temporary folder it was given.
struct TFixture {
    TFixture() {
        test::TestApplication();
        Main = std::make_unique<TdmMain>(
            test::TestProgramFolders(fs::path(TAVIX_SOURCE_DIR) / "data", Folder.Path()));
        // The message texts compared in the tests are looked up in this same language.
        Session.CurrentState.CurrentLanguageName = "chinese";
        Session.CurrentState.CurrentUnitName = "StandUnit";
        WriteDemoDocument(Session, Folder.Path() / "buildup.tavix",
                          {.State = TDemoState::PeriodSelected, .Test = TDemoTest::Buildup});
        Stand.Session = &Session;
    }
    TAnalysisDataManager& Analysis() { return Session.DataManager()->AnalysisData; }
    test::TTempDir Folder;
    std::unique_ptr<TdmMain> Main;
    TDocumentSession Session;
    TMainStandIn Stand;
};

// Closes every message box that opens while it lives, keeping its texts.
struct TMessageBoxCatcher {
    std::vector<std::string> Texts;
    QTimer Timer;
    // A modal box holds up the code that opened it, so the test cannot close it in line. The timer
    // keeps ticking in the box's own event loop, notes the text and rejects the box, which lets
    // the blocked call return. Timer is declared after Texts and so dies first; no tick can reach
    // a destroyed list.
    TMessageBoxCatcher() {
        Timer.setInterval(20);
        QObject::connect(&Timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<Tzzmessagebox*>(QApplication::activeModalWidget())) {
                Texts.push_back(ToUtf8(box->Label()->text()));
                box->reject();
            }
        });
        Timer.start();
    }
};

// The pressure difference between neighbours is shown and typed in the unit
// system's unit: 0.01 MPa is 1.450377 psi, and 2.9 psi typed is kept in MPa.
TEST(ThinSmoothDialogs, ThinningDifferenceInTheUnitSystem) {
    TFixture f;
    for (const auto& [system, label, shown] :
         {std::tuple{"StandUnit", "MPa", "0.01"}, std::tuple{"FieldUnit", "psi", "1.450377"}}) {
        // Set before the dialog is built; each pass constructs a new one, so no label or number
        // carries over from the other unit system.
        f.Main->UnitSystem = system;
        TDataFiltrateFrm1 dialog(
            f.Session, &f.Stand, f.Main.get(), nullptr,
            [](const TTestDataRecord&, const TTestDataRecord&, int, TTestDataRecord& out) {
                out = {0, {0.0}, {0.0}};
                return false;
            });
        dialog.ApplyLanguage("english"); // the form's language file names no unit
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("Label2"))->text(),
                  QString::fromUtf8(label));
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("PressEdit"))->text(),
                  QString::fromUtf8(shown));
    }
    f.Main->UnitSystem = "StandUnit";
}

TEST(ThinSmoothDialogs, ThinningRefusesAnEmptyReplyAndTheFrameUndoesAThinning) {
    TFixture f;
    const TTestDataRecord before = f.Analysis().PressureHistory;
    const double start = f.Analysis().FirstPointX;
    bool empty = true;
    std::vector<int> asked;
    // The thinning function is replaced by one the test steers: it captures by reference, so
    // changing empty between clicks turns a refusal into a real reply, and asked collects the
    // number passed on each call.
    TDataFiltrateFrm1 dialog(
        f.Session, &f.Stand, f.Main.get(), nullptr,
        [&](const TTestDataRecord& p, const TTestDataRecord& periods, int n, TTestDataRecord& out) {
            asked.push_back(n);
            out = {0, {0.0}, {0.0}};
            if (empty || periods.Count < 1) {
                return false;
            }
            // Records count from 1, with a placeholder at index 0, hence the loop start and the
            // size less one below. With 10 points it keeps 1, 4, 7 and 10: five stored entries,
            // Count 4.
            for (int i = 1; i <= p.Count; i += 3) {
                out.Time.push_back(p.Time[i]);
                out.Value.push_back(p.Value[i]);
            }
            out.Count = static_cast<int>(out.Time.size()) - 1;
            return true;
        });
    dialog.show();
    EXPECT_EQ(dialog.CycleBox()->currentText(), QStringLiteral("35"));
    EXPECT_FALSE(dialog.Button("BtnRePicture")->isEnabled());

    TMessageBoxCatcher boxes;
    QTest::mouseClick(dialog.Button("BtnCxcl"), Qt::LeftButton);
    // The reply is awaited by running the event loop, which also lets the box catcher's timer
    // fire.
    QTRY_VERIFY(!dialog.Running() && !boxes.Texts.empty());
    EXPECT_EQ(boxes.Texts[0], GetMessageText("message4340", "chinese"));
    EXPECT_EQ(f.Analysis().PressureHistory.Value, before.Value);
    // After a refusal the user can try again, but there is no thinning to undo.
    EXPECT_TRUE(dialog.Button("BtnCxcl")->isEnabled());
    EXPECT_FALSE(dialog.Button("BtnRePicture")->isEnabled());

    empty = false;
    dialog.CycleBox()->setEditText(QStringLiteral("many"));
    QTest::mouseClick(dialog.Button("BtnCxcl"), Qt::LeftButton);
    QTRY_VERIFY(!dialog.Running() && dialog.Button("BtnRePicture")->isEnabled());
    // The first click passed the preset 35; the text "many" is not a number and went through as 8.
    EXPECT_EQ(asked, (std::vector<int>{35, 8}));
    EXPECT_LT(f.Analysis().PressureHistory.Count, before.Count);
    // Stops the test here if no recompute happened, since back() on an empty vector is undefined.
    ASSERT_FALSE(f.Stand.Starts.empty());
    EXPECT_EQ(f.Stand.Starts.back().first, start);
    EXPECT_EQ(f.Analysis().FirstPointX, start);

    // The window frame acts as Cancel: the opening history, not modified.
    dialog.close();
    EXPECT_EQ(f.Analysis().PressureHistory.Time, before.Time);
    EXPECT_EQ(f.Analysis().PressureHistory.Value, before.Value);
    EXPECT_FALSE(f.Session.IsModified());
    EXPECT_FALSE(f.Session.DataManager()->BaseData.SuctionSettings.IsBool);
}

TEST(ThinSmoothDialogs, SmoothingCancelRestoresAndConfirmMarksTheDocument) {
    TFixture f;
    const TTestDataRecord before = f.Analysis().PressureHistory;
    TWindowRegistry registry;
    RegisterPreprocessWindows(registry);
    // Created by name through the registry, so the registration is exercised too. made keeps
    // ownership and the cast pointer below only borrows from it.
    auto made =
        registry.Create("TSmoothAlgorithmFrm", {nullptr, &f.Session, f.Main.get(), &f.Stand});
    auto* dialog = dynamic_cast<TSmoothAlgorithmFrm*>(made.get());
    ASSERT_NE(dialog, nullptr);
    dialog->show();

    TMessageBoxCatcher boxes;
    // 1.5 is refused with a message, while 0.01 further down is accepted.
    dialog->CoefficientEdit()->setText(QStringLiteral("1.5"));
    QTest::mouseClick(dialog->Button("BtnSmooth"), Qt::LeftButton);
    QTRY_VERIFY(!boxes.Texts.empty());
    EXPECT_EQ(boxes.Texts[0], GetMessageText("message286", "chinese"));

    dialog->CoefficientEdit()->setText(QStringLiteral("0.01"));
    QTest::mouseClick(dialog->Button("BtnSmooth"), Qt::LeftButton);
    QTRY_VERIFY(!dialog->Running() && dialog->Button("BtnRePicture")->isEnabled());
    // Smoothing changes the values and leaves the times alone.
    EXPECT_NE(f.Analysis().PressureHistory.Value, before.Value);
    EXPECT_EQ(f.Analysis().PressureHistory.Time, before.Time);
    QTest::mouseClick(dialog->Button("BtnCancel"), Qt::LeftButton);
    EXPECT_EQ(f.Analysis().PressureHistory.Value, before.Value);
    EXPECT_FALSE(f.Session.IsModified());

    // The cancel above restored the history, so before is still the right baseline for this second
    // dialog, which smooths with the coefficient it opens with.
    TSmoothAlgorithmFrm again(f.Session, &f.Stand, f.Main.get());
    again.show();
    QTest::mouseClick(again.Button("BtnSmooth"), Qt::LeftButton);
    // Confirm is clicked only once enabled, as a disabled button ignores the mouse.
    QTRY_VERIFY(!again.Running() && again.Button("BtnConfirm")->isEnabled());
    QTest::mouseClick(again.Button("BtnConfirm"), Qt::LeftButton);
    EXPECT_TRUE(f.Session.IsModified());
    EXPECT_NE(f.Analysis().PressureHistory.Value, before.Value);
}

TEST(ThinSmoothDialogs, EveryTextIsInBothLanguageFiles) {
    TFixture f;
    TDataFiltrateFrm1 thinning(f.Session, &f.Stand, f.Main.get());
    TSmoothAlgorithmFrm smoothing(f.Session, &f.Stand, f.Main.get());
    TInPutImageWHFrm picture(nullptr);
    // The list type is spelled out because the three pointers have different types and none could
    // be deduced. The empty set exempts no widget from the check.
    for (QWidget* form : std::initializer_list<QWidget*>{&thinning, &smoothing, &picture}) {
        test::ExpectFormTextsInBothLanguages(form, {}, fs::path(TAVIX_SOURCE_DIR) / "data");
    }
}

} // namespace
} // namespace tavix
