// The productivity window on a demonstration document (an oil well at
// 100 m3/d for 24 h, then 50 m3/d for 48 h, initial pressure 30 MPa) with the
// shipped Capacity.ini: its choices and test points, the checks, the request
// it sends, the answer drawn and a failure that clears it, runs through the
// real module for an oil and a gas well, and its texts in both languages.

#include "EmbeddedRunnerTestSupport.h"
#include "GuiTestSupport.h"

#include "tavix/core/DmMain.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/PythonBridgeFake.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/document/DataManager.h"
#include "tavix/tools/DemoDocument.h"
#include "tavix/ui/analyses/AnalysisWindows.h"
#include "tavix/ui/analyses/ProductivityForm.h"
#include "tavix/ui/charts/ChartWindows.h"
#include "tavix/ui/common/WindowRegistry.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace tavix {
namespace {

namespace fs = std::filesystem;
using R = TCapacityRow;

// The demo windows run on the data folder of the source tree, and the last test reads its language
// files from the same place, so the texts compared here are the ones kept in the repository.
const fs::path ProgramData = fs::path(TAVIX_SOURCE_DIR) / "data";

// Holds what a window needs to exist: the application, a folder for the run, the program data and
// an open two-rate document. The callbacks set in Open() capture this fixture, so a window has to
// be destroyed before it; the tests get that by declaring the window after the fixture.
struct TWindowFixture {
    TWindowFixture() {
        Main = std::make_unique<TdmMain>(test::TestProgramFolders(ProgramData, Folder.Path()));
        // The tests compare against Chinese texts and against rates in m3/d and pressures in MPa,
        // so changing either name here breaks those expectations.
        Session.CurrentState.CurrentLanguageName = "chinese";
        Session.CurrentState.CurrentUnitName = "StandUnit";
        WriteDemoDocument(Session, Folder.Path() / "two-rate.tavix",
                          {.State = TDemoState::PeriodSelected, .Test = TDemoTest::TwoRate});
    }

    // Makes the document's well a dry-gas well of relative density 0.65.
    void MakeGasWell() {
        // This edits the open document in place. Call it before Open() for the window that should
        // see a gas well. The parameter with code 6.1 must exist in the document, because the
        // pointer found is used directly.
        TDataManager& d = *Session.DataManager();
        d.BaseData.WellBaseInfo.LiquidType = 2;
        d.BaseData.BaseParams.FindByCode("6.1")->Value = 0.65;
    }

    // A window as the registry makes it, shown, messages kept.
    std::unique_ptr<TfmProductivityEvaluation> Open() {
        TWindowRegistry registry;
        RegisterAnalysisWindows(registry);
        std::unique_ptr<QWidget> made =
            registry.Create("TfmProductivityEvaluation", {nullptr, &Session, Main.get(), nullptr});
        // Until release() below, both pointers hold the same widget. EXPECT_NE does not leave the
        // function, so release() is reached and a single owner remains when the window is
        // returned.
        std::unique_ptr<TfmProductivityEvaluation> window(
            dynamic_cast<TfmProductivityEvaluation*>(made.get()));
        EXPECT_NE(window, nullptr);
        made.release();
        // Only the text is recorded; the first argument is dropped. Tests read Messages to learn
        // whether a run complained, so an empty list means nothing was reported.
        window->ShowMessage = [this](const std::string&, const std::string& text) {
            Messages.push_back(text);
        };
        // Counts finished runs. A click refused by the input checks must leave it at 0, which
        // tells a refusal from a run that failed.
        window->OnRunFinished = [this] { ++Finished; };
        window->show();
        return window;
    }

    // Adds up the data points over every plottable, so curves and markers count together: two test
    // points and a four-point curve give 6. interface1D() is null for plottables without
    // one-dimensional data, such as a colour map, so this works only for charts that have none.
    static int Points(const TfmDisplay* chart) {
        int n = 0;
        for (int i = 0; i < chart->cBase->plottableCount(); ++i) {
            n += chart->cBase->plottable(i)->interface1D()->dataCount();
        }
        return n;
    }

    // Keeps the order of the list, so comparisons check the order of the choices as well as their
    // texts.
    static std::vector<std::string> Items(const QComboBox* combo) {
        std::vector<std::string> items;
        for (int i = 0; i < combo->count(); ++i) {
            items.push_back(combo->itemText(i).toStdString());
        }
        return items;
    }

    // Members are built in this order and destroyed in reverse: the application has to exist
    // before any widget, and the folder has to outlive the document and program data that use it.
    test::TApplicationUser App;
    test::TTempDir Folder;
    std::unique_ptr<TdmMain> Main;
    TDocumentSession Session;
    std::vector<std::string> Messages;
    int Finished = 0;
};

// The last productivity request among the requests of the plots' axes.
TJson LastProductivityPar(const TFakePythonRunner& fake) {
    // Stays a null value if no productivity request was sent, which a test uses to prove that a
    // check stopped the run.
    TJson last;
    for (const std::string& text : fake.Requests()) {
        const TJson request = TJson::parse(text);
        if (request["MID"] == "Productivity_Evaluation") {
            last = request["par"];
        }
    }
    return last;
}

std::string Message(const char* key) {
    return GetMessageText(key, "chinese");
}

TEST(ProductivityWindow, TheChoicesAndTestPointsOfTheDocument) {
    TWindowFixture f;
    auto w = f.Open();
    // The streamed Messages[0] is evaluated only when the assertion fails, that is, when there is
    // at least one message, so the empty list is never indexed.
    ASSERT_TRUE(f.Messages.empty()) << f.Messages[0]; // the shipped file is complete
    // The enum value of a row is its index in RowCombos and RowItems, so the enum and both
    // containers must keep the same order.
    const auto combo = [&w](R row) { return w->RowCombos[static_cast<int>(row)]; };
    const auto item = [&w](R row) { return w->RowItems[static_cast<int>(row)]; };
    EXPECT_EQ(combo(R::WellType)->currentText(), "直井");
    EXPECT_EQ(f.Items(combo(R::IPRMethod)),
              (std::vector<std::string>{"Vogel方程", "Fetkovich方程"}));
    EXPECT_EQ(combo(R::TestType)->currentText(), "回压试井（稳定试井）");
    // The module has no production modes or boundaries: those rows are hidden,
    // as is the gas wells' pressure function.
    EXPECT_TRUE(item(R::ProductionMode)->isHidden());
    EXPECT_TRUE(item(R::Boundary)->isHidden());
    EXPECT_FALSE(item(R::TestType)->isHidden());
    EXPECT_TRUE(w->PreFunItem->isHidden());

    // One point per producing period: its rate and the last pressure within it.
    ASSERT_EQ(w->cxTreeList1->rowCount(), 2);
    // Column 0 holds the row number, column 1 the pressure and column 2 the rate.
    EXPECT_EQ(w->cxTreeList1->item(0, 2)->text(), "100");
    EXPECT_EQ(w->cxTreeList1->item(1, 2)->text(), "50");
    EXPECT_LT(w->cxTreeList1->item(0, 1)->text().toDouble(), 30.0);
    EXPECT_EQ(w->PavgEdit->text(), "30");
    // Before any run the memo shows its two headings without values; after a failed run it is
    // completely empty, as the next test expects.
    EXPECT_EQ(w->Memo1->toPlainText(), "结果3：\n结果2：");

    // Fetkovich also takes the modified isochronal test.
    combo(R::IPRMethod)->setCurrentText("Fetkovich方程");
    // Choosing the method refills the list of test types, so the list has to be read after the
    // choice.
    EXPECT_EQ(f.Items(combo(R::TestType)),
              (std::vector<std::string>{"回压试井（稳定试井）", "修正等时试井"}));
    EXPECT_EQ(w->Presenter().IPRKey(), "Fetkovich");

    // The data page's buttons.
    QTest::mouseClick(w->cxButton6, Qt::LeftButton);
    // The first button empties the table and the second fills it again from the document, back to
    // two rows.
    EXPECT_EQ(w->cxTreeList1->rowCount(), 0);
    QTest::mouseClick(w->cxButton1, Qt::LeftButton);
    EXPECT_EQ(w->cxTreeList1->rowCount(), 2);
    // Insertion happens at the current row: with row 1 current, the blank row takes index 1 and
    // the 50 m3/d point moves to index 2, where its number becomes 3.
    w->cxTreeList1->setCurrentCell(1, 1);
    QTest::mouseClick(w->cxButton4, Qt::LeftButton);
    ASSERT_EQ(w->cxTreeList1->rowCount(), 3);
    EXPECT_TRUE(w->cxTreeList1->item(1, 1)->text().isEmpty());
    EXPECT_EQ(w->cxTreeList1->item(2, 2)->text(), "50");
    EXPECT_EQ(w->cxTreeList1->item(2, 0)->text(), "3");
    // The first click removes the blank row, which brings the 50 back to index 1; the second
    // appends a row at the end and makes it current. The count goes 3, 2, 3.
    QTest::mouseClick(w->cxButton5, Qt::LeftButton);
    QTest::mouseClick(w->cxButton3, Qt::LeftButton);
    ASSERT_EQ(w->cxTreeList1->rowCount(), 3);
    EXPECT_EQ(w->cxTreeList1->item(1, 2)->text(), "50");
    EXPECT_EQ(w->cxTreeList1->currentRow(), 2);
}

// The curve has q = 400 at 20 MPa while qpre is 500, so a memo showing 500.00 took the reply's own
// field and did not read the value off the curve.
constexpr const char* kVogelReply =
    R"({"message": "done", "messagecode": [0], "method": "Vogel", "testtype": "FAF",
        "pwf": [30, 20, 10, 0], "q": [0, 400, 700, 800], "qmax": 800, "qpre": 500})";

TEST(ProductivityWindow, TheRequestSentTheAnswerDrawnAndAFailureClearsIt) {
    TWindowFixture f;
    TFakePythonRunner fake;
    // Nothing hands the model to the window, yet its requests reach the fake runner, so the model
    // must be alive before the click and stay so through the runs. The fake is declared first
    // because the model refers to it.
    TdmModel model(fake, f.Folder.Path() / "log.txt");
    fake.SetAnswer("Productivity_Evaluation", kVogelReply);
    auto w = f.Open();
    w->PwfPreEdit->setText("20");
    QTest::mouseClick(w->cxButton2, Qt::LeftButton);
    ASSERT_EQ(f.Finished, 1);
    ASSERT_TRUE(f.Messages.empty()) << f.Messages[0];
    // Assertions follow the click directly, without waiting, so the run has to be finished when
    // the click returns.
    const TJson par = LastProductivityPar(fake);
    EXPECT_EQ(par["method"], "Vogel");
    EXPECT_EQ(par["fluidtype"], "oil");
    EXPECT_EQ(par["testtype"], "FAF");
    EXPECT_EQ(par["Pavg"], 30.0);
    EXPECT_EQ(par["pwfpre"], 20.0);
    EXPECT_EQ(par["qdata"], TJson({100.0, 50.0}));
    EXPECT_EQ(par["pdata"].size(), 2u);
    EXPECT_EQ(par["ProInj"], 0);
    EXPECT_EQ(par["c0method"], 0);
    // The curve and the points in 图1, the dimensionless curve in 图2, the result.
    EXPECT_EQ(f.Points(w->Chart1), 2 + 4);
    EXPECT_EQ(f.Points(w->Chart2), 2 + 4);
    const QString memo = w->Memo1->toPlainText();
    EXPECT_TRUE(memo.contains("最大产量 qmax：800.00 m3/d")) << memo.toStdString();
    EXPECT_TRUE(memo.contains("预测产量：500.00 m3/d")) << memo.toStdString();

    // A failed request or an error reply: said, and nothing of the last answer stays.
    struct TCase {
        // Set changes the fake's behaviour after a good run; Said is the start of the expected
        // message, not necessarily its whole text.
        std::function<void()> Set;
        std::string Said;
    };
    const TCase cases[] = {
        {[&] { fake.SetFailure("Productivity_Evaluation", "Traceback: boom"); },
         Message("message3321") + "\n"},
        {[&] {
             fake.SetAnswer("Productivity_Evaluation",
                            R"({"message": "test point 2: ...", "messagecode": [4]})");
         },
         Message("message3324")},
    };
    for (const TCase& c : cases) {
        // Every case starts from a good answer, which also replaces the failure set by the case
        // before. Without a filled memo and charts, the checks for emptiness below would prove
        // nothing.
        fake.SetAnswer("Productivity_Evaluation", kVogelReply);
        QTest::mouseClick(w->cxButton2, Qt::LeftButton);
        ASSERT_FALSE(w->Memo1->toPlainText().isEmpty());
        c.Set();
        // Forgets earlier messages so that the count of one belongs to the failing run.
        f.Messages.clear();
        QTest::mouseClick(w->cxButton2, Qt::LeftButton);
        ASSERT_EQ(f.Messages.size(), 1u);
        // rfind with position 0 can match only at the start, so this is a prefix test; whatever
        // detail follows is not compared.
        EXPECT_EQ(f.Messages[0].rfind(c.Said, 0), 0u) << f.Messages[0];
        EXPECT_TRUE(w->Memo1->toPlainText().isEmpty());
        EXPECT_EQ(f.Points(w->Chart1), 0);
        EXPECT_EQ(f.Points(w->Chart2), 0);
    }
}

TEST(ProductivityWindow, ChecksBeforeTheRequest) {
    TWindowFixture f;
    TFakePythonRunner fake;
    TdmModel model(fake, f.Folder.Path() / "log.txt");
    auto w = f.Open();
    w->PavgEdit->clear();
    // Moves to the second tab first, so that finding the first one current afterwards shows that
    // the check brought the user back to the empty field.
    w->cxPageControl1->setCurrentIndex(1);
    QTest::mouseClick(w->cxButton2, Qt::LeftButton);
    ASSERT_EQ(f.Messages.size(), 1u);
    EXPECT_EQ(f.Messages[0], Message("message3310"));
    EXPECT_EQ(w->cxPageControl1->currentIndex(), 0);

    // The average pressure has to be valid again, or the first check would stop the run before the
    // table is looked at.
    w->PavgEdit->setText("30");
    w->cxTreeList1->item(1, 2)->setText("");
    QTest::mouseClick(w->cxButton2, Qt::LeftButton);
    EXPECT_EQ(f.Messages.back(), Message("message3311"));
    EXPECT_EQ(w->cxPageControl1->currentIndex(), 1);
    EXPECT_EQ(w->cxTreeList1->currentRow(), 1);
    EXPECT_EQ(w->cxTreeList1->currentColumn(), 2);
    // The plots' axes may have sent requests of their own, so the test looks for a productivity
    // request rather than for an empty list.
    EXPECT_TRUE(LastProductivityPar(fake).is_null());
    EXPECT_EQ(f.Finished, 0);
}

lundertest::TSuiteRunner& Runner() {
    // Built at the first call and then shared, so a run that leaves out the test below never sets
    // up the runner.
    static lundertest::TSuiteRunner suite({.FolderPrefix = "tavix-productivity-window",
                                           .ModuleRoots = lundertest::RepositoryModuleRoots(true),
                                           .MakeLogFolder = true});
    return suite;
}

TEST(ProductivityWindowRunner, OilAndGasWellsThroughTheModule) {
    TAVIX_SUITE_RUNNER_OR_SKIP(runner, Runner());
    TWindowFixture f;
    lundertest::TBorrowedRunner borrowed(*runner);
    TdmModel model(borrowed, Runner().Config().LogFileName);
    auto oil = f.Open();
    QTest::mouseClick(oil->cxButton2, Qt::LeftButton);
    ASSERT_TRUE(f.Messages.empty()) << f.Messages[0];
    // Vogel's qmax is the least-squares value over the two points shown.
    double qv = 0, vv = 0;
    // With q = qmax·v and v = 1 - 0.2x - 0.8x², least squares gives qmax = Σqv / Σv². For example,
    // 15 MPa of 30 gives x = 0.5 and v = 0.7, so a rate of 100 alone would mean qmax = 142.86.
    for (int r = 0; r < 2; ++r) {
        const double x = oil->cxTreeList1->item(r, 1)->text().toDouble() / 30.0;
        const double v = 1 - 0.2 * x - 0.8 * x * x;
        qv += oil->cxTreeList1->item(r, 2)->text().toDouble() * v;
        vv += v * v;
    }
    // The expected value is computed from the cell texts, so this close tolerance also requires
    // the run to use the numbers as displayed.
    EXPECT_NEAR(oil->Presenter().Result.OpenFlow, qv / vv, 1e-9 * qv / vv);
    EXPECT_EQ(f.Points(oil->Chart1), 2 + 41);

    // The same test as a gas well's, on pseudo-pressure (the table of its gas)
    // and on squared pressure.
    f.MakeGasWell();
    auto gas = f.Open();
    EXPECT_FALSE(gas->PreFunItem->isHidden());
    // setCurrentText leaves the choice unchanged when a fixed list has no such item, so this text
    // must match the Chinese list exactly.
    gas->RowCombos[static_cast<int>(R::IPRMethod)]->setCurrentText("指数式产能方程");
    double open[2] = {};
    // The index is both the entry in the combo and the slot in open: 0 is pseudo-pressure, 1 is
    // squared pressure.
    for (int preFun : {0, 1}) {
        gas->PreFunCombo->setCurrentIndex(preFun);
        QTest::mouseClick(gas->cxButton2, Qt::LeftButton);
        ASSERT_TRUE(f.Messages.empty()) << f.Messages[0];
        const TProductivityResult& r = gas->Presenter().Result;
        ASSERT_TRUE(r.Gas);
        ASSERT_TRUE(r.n);
        open[preFun] = r.OpenFlow;
        EXPECT_GT(r.OpenFlow, 100.0);
        EXPECT_EQ(f.Points(gas->Chart2), 2 + 2); // the points and the line
        EXPECT_TRUE(gas->Memo1->toPlainText().contains(preFun == 0 ? "拟压力" : "压力平方"));
    }
    // Equal results would mean that the chosen pressure function never reached the calculation.
    EXPECT_NE(open[0], open[1]);
}

TEST(ProductivityWindow, EveryTextIsInBothLanguageFiles) {
    TWindowFixture f;
    auto w = f.Open();
    std::set<std::string> keys;
    test::CollectCaptionKeys(w.get(), {}, keys);
    const std::string section = "fmProductivityEvaluation";
    // An iterator without flags visits hidden items too, so the rows not shown for this oil well
    // need their captions as well.
    for (QTreeWidgetItemIterator it(w->cxVerticalGrid1); *it; ++it) {
        keys.insert((*it)->data(0, Qt::UserRole).toString().toStdString() + ".Caption");
    }
    // These keys are listed by hand in addition to those collected from the widgets and grid rows,
    // so a new chart title or result line is checked only once its key is added here.
    for (const char* key : {"fmProductivityEvaluation",
                            "cxTabSheet1",
                            "cxTabSheet2",
                            "cxTreeList1Column1",
                            "cxTreeList1Column2",
                            "cxTreeList1Column3",
                            "cxTreeList1Column4",
                            "PseudoPressure",
                            "SquaredPressure",
                            "MemoLine1",
                            "MemoLine2",
                            "RzPanel3",
                            "RzPanel4",
                            "Chart1Title",
                            "Chart2BackPressure",
                            "Chart2LIT",
                            "Chart2Vogel",
                            "TestPoints",
                            "IPRCurve",
                            "FittedLine",
                            "ResultMethod",
                            "ResultTestType",
                            "ResultPressureFunction",
                            "ResultAOF",
                            "ResultQmax",
                            "ResultPredicted"}) {
        keys.insert(std::string(key) + ".Caption");
    }
    for (const char* language : {"chinese", "english"}) {
        const TIniFile ini(ProgramData / "Config" / "language" / (std::string(language) + ".ini"));
        for (const std::string& key : keys) {
            // EXPECT lets the loop go on, so one run reports every missing key in both languages.
            EXPECT_TRUE(ini.ValueExists(section, key))
                << language << " [" << section << "] " << key;
        }
    }
    // The English texts and choices reach the window; the method chosen stays.
    w->RowCombos[static_cast<int>(R::IPRMethod)]->setCurrentText("Fetkovich方程");
    // The method was chosen by its Chinese text, so that had to come before the switch. Afterwards
    // the same choice must appear under its English name, not fall back to the first entry.
    w->ApplyLanguage("english");
    EXPECT_EQ(w->cxButton2->text(), "Analyse");
    EXPECT_EQ(w->cxPageControl1->tabText(1), "Test points");
    EXPECT_EQ(w->RowCombos[static_cast<int>(R::IPRMethod)]->currentText(), "Fetkovich (C, n)");
    EXPECT_EQ(w->Memo1->toPlainText(), "Result 3:\nResult 2:");
}

} // namespace
} // namespace tavix
