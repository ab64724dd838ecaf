// The report window on a demonstration document with the shipped template sets
// (the fill and the export are stand-ins): an item edit that survives save and
// reopen, a refused date, the banded record grid and its ticks, a picture stored
// as EMF, the entry forms and the additional information.

#include "GuiTestSupport.h"
#include "ReportTestSupport.h"

#include "tavix/core/DmMain.h"
#include "tavix/core/IniFile.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/ReportFiles.h"
#include "tavix/core/TextFile.h"
#include "tavix/document/DataManager.h"
#include "tavix/report/Templates.h"
#include "tavix/tools/DemoDocument.h"
#include "tavix/ui/common/WindowRegistry.h"
#include "tavix/ui/report/AuxiliaryInfoForm.h"
#include "tavix/ui/report/EntryForm.h"
#include "tavix/ui/report/ReportForm.h"
#include "tavix/ui/report/ReportWindows.h"

#include "tavix/ui/charts/QCustomPlot.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace tavix {
namespace {

namespace fs = std::filesystem;

// A demonstration document in a temporary folder, plus the objects a report window needs. Open
// builds a window on it and leaves Fill, Export and Messages for the test to look at. The window's
// ShowMessage hook captures this fixture, so a test declares the fixture first and the window
// after it, and the window is destroyed first.
struct TReportFixture {
    TReportFixture() {
        Main = std::make_unique<TdmMain>(
            test::TestProgramFolders(fs::path(TAVIX_SOURCE_DIR) / "data", Folder.Path()));
        // Language and units are set before the document is written. The tests rely on them: the
        // messages they compare are the Chinese ones.
        Session.CurrentState.CurrentLanguageName = "chinese";
        Session.CurrentState.CurrentUnitName = "StandUnit";
        // The constructor body runs after all members are initialised, so File already holds its
        // path here although it is declared further down.
        WriteDemoDocument(Session, File, {.State = TDemoState::PeriodSelected});
    }
    // The window as the registry makes it, with the stand-ins connected.
    std::unique_ptr<TS_ReportFrm> Open() {
        TWindowRegistry registry;
        RegisterReportWindows(registry, {[this](TDocumentSession&) {
                                             auto fill = std::make_unique<test::TFillStandIn>();
                                             Fill = fill.get();
                                             return fill;
                                         },
                                         [this](TDocumentSession&, QWidget*) {
                                             auto e = std::make_unique<test::TExportStandIn>();
                                             Export = e.get();
                                             return e;
                                         }});
        std::unique_ptr<QWidget> made =
            registry.Create("TS_ReportFrm", {nullptr, &Session, Main.get(), nullptr});
        std::unique_ptr<TS_ReportFrm> window(dynamic_cast<TS_ReportFrm*>(made.get()));
        EXPECT_NE(window, nullptr);
        // window already owns the same object. Without the release both pointers would delete it.
        made.release();
        window->ShowMessage = [this](const std::string& text) { Messages.push_back(text); };
        return window;
    }
    // Returns the catalogue's own node, not a copy, so a change to its Checked is a change to what
    // the window exports. The result can be null, and callers check it.
    TCatalogueNode* Node(TS_ReportFrm& w, const char* index) {
        return w.Presenter().Catalogue().FindNode(index);
    }

    test::TApplicationUser App;
    // Home and File are initialised from Folder.Path(), and members are initialised in the order
    // of declaration, so Folder has to stay above both. Destruction runs the other way round:
    // Session and Main go before the folder is removed.
    test::TTempDir Folder;
    test::TScopedTavixHome Home{Folder.Path() / "home"};
    std::unique_ptr<TdmMain> Main;
    TDocumentSession Session;
    fs::path File = Folder.Path() / "oil.tavix";
    test::TFillStandIn* Fill = nullptr;
    test::TExportStandIn* Export = nullptr;
    std::vector<std::string> Messages;
};

// Types into the value cell of an item row as the user does.
void EditValue(TS_ReportFrm& w, int row, const QString& text) {
    w.DataTree->setCurrentCell(row, 2);
    w.DataTree->editItem(w.DataTree->item(row, 2));
    // QWidget::focusWidget gives the child that was last given the focus inside the table, so
    // finding the editor does not depend on the window being the active one.
    auto* editor = qobject_cast<QLineEdit*>(w.DataTree->focusWidget());
    // A failed ASSERT leaves this helper but not the test that called it. The test goes on with
    // the cell unedited, and its next checks report that as well.
    ASSERT_NE(editor, nullptr);
    editor->setText(text);
    // Enter in the editor: the delegate commits the text and closes the editor.
    QAbstractItemDelegate* delegate = w.DataTree->itemDelegateForColumn(2);
    // Commit comes before close: the view reads the text out of the editor, which has to exist
    // still. Both are invoked by name through the meta-object, with the editor as argument.
    QMetaObject::invokeMethod(delegate, "commitData", Q_ARG(QWidget*, editor));
    QMetaObject::invokeMethod(
        delegate, "closeEditor", Q_ARG(QWidget*, editor),
        Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
}

TEST(ReportForm, AnItemEditSurvivesSaveAndReopenAndABadDateIsRefused) {
    TReportFixture f;
    {
        // The window lives in this block so that it is gone before the session is closed and
        // opened again. The second window can then take its values just from the reopened
        // document.
        auto w = f.Open();
        w->show();
        ASSERT_EQ(w->Pages->currentWidget(), w->DataTree);
        ASSERT_EQ(w->DataTree->rowCount(), 3);
        EditValue(*w, 0, QString::fromUtf8("北 1 井"));
        EXPECT_EQ(w->DataTree->item(0, 2)->text(), QString::fromUtf8("北 1 井"));
        EXPECT_TRUE(f.Session.IsModified());

        // A date typed with slashes and single digits is accepted and rewritten with dashes and
        // two digits.
        EditValue(*w, 1, "2024/5/6");
        EXPECT_EQ(w->DataTree->item(1, 2)->text(), "2024-05-06");
        // The form of this date is right but February 2024 has 29 days, so the refusal has to come
        // from the calendar and not from the pattern.
        EditValue(*w, 1, "2024-02-31");
        // Exactly one message also shows that the two accepted edits before it raised none.
        ASSERT_EQ(f.Messages.size(), 1u);
        EXPECT_EQ(f.Messages[0], "输入无效!");
        EXPECT_EQ(w->DataTree->item(1, 2)->text(), "2024-05-06");
        // The document is checked besides the cell, as a refused value could be put back on screen
        // and still have been stored.
        EXPECT_EQ(f.Session.DataManager()->BaseData.TestInfos.TestDate, "2024-05-06");
    }
    f.Session.Save();
    f.Session.Close();
    f.Session.Open(f.File);
    EXPECT_EQ(f.Session.DataManager()->BaseData.WellBaseInfo.WellName, "北 1 井");
    EXPECT_EQ(f.Session.DataManager()->BaseData.TestInfos.TestDate, "2024-05-06");
    auto w = f.Open();
    EXPECT_EQ(w->DataTree->item(0, 2)->text(), QString::fromUtf8("北 1 井"));
}

TEST(ReportForm, BandedRecordGridAndItsTicks) {
    TReportFixture f;
    auto w = f.Open();
    w->show();
    // ShowNode is given a node made by hand with just its Index set, so the test does not depend
    // on the catalogue containing it.
    TCatalogueNode neighbours{};
    neighbours.Index = "26";
    w->ShowNode(&neighbours);
    ASSERT_EQ(w->Pages->currentWidget(), w->RecDataTree);
    EXPECT_EQ(w->RecHeader->Bands(), (std::vector<std::string>{"井", "生产情况"}));
    // Bands count from 0: section 2 lies under band 1, the second caption of the list above.
    EXPECT_EQ(w->RecHeader->BandOfSection(2), 1);
    ASSERT_EQ(w->RecDataTree->topLevelItemCount(), 2); // grouped: W1, W2
    EXPECT_EQ(w->RecDataTree->topLevelItem(0)->child(1)->text(1), "1_2");

    // The neighbours' production is entered in its well data window; its OK
    // fills the table again, any other closing leaves it.
    ASSERT_TRUE(w->DataWHBtn->isEnabled());
    for (const bool ok : {true, false}) {
        std::vector<std::string> opened;
        // The hook refers to opened and ok of this pass, so it is set anew in each one. A click on
        // the button after the loop would need a new hook first.
        w->RunWindow = [&](std::string_view name) {
            opened.emplace_back(name);
            return ok;
        };
        // Showing the node has filled tables already, so the count is taken just before the click
        // and compared as a difference: one more after true, the same after false.
        const size_t fills = f.Fill->Filled.size();
        w->DataWHBtn->click();
        EXPECT_EQ(opened, std::vector<std::string>{"TLWellProduceInfoFrm"});
        EXPECT_EQ(f.Fill->Filled.size(), fills + (ok ? 1 : 0));
    }

    TCatalogueNode merged{};
    merged.Index = "6157";
    w->ShowNode(&merged);
    ASSERT_EQ(w->RecDataTree->topLevelItemCount(), 2);
    // Unticking a group clears every row merged into it, and these need not be neighbours: the
    // first group covers rows 0 and 2 of the table, while row 1 belongs to the other group and
    // stays ticked.
    w->RecDataTree->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    const TRecReportTable& t = *w->Presenter().Tables().RecordTable(6157);
    EXPECT_FALSE(t.GetItem(0).IsOut);
    EXPECT_TRUE(t.GetItem(1).IsOut);
    EXPECT_FALSE(t.GetItem(2).IsOut);
}

// The test-data list holds the sets recorded beside the analysed pressure in its
// own file: not the pressure table itself, nor the sets of a second gauge or of
// another file; a node of such a set shows nothing, one of the list its grid.
TEST(ReportForm, TestDataListHoldsTheSetsOfTheCurrentPressureFile) {
    TReportFixture f;
    // This replaces the document the fixture wrote, in the same session and file. The references
    // below are taken afterwards so that they belong to the new document.
    WriteDemoDocument(f.Session, f.File,
                      {.State = TDemoState::PeriodSelected,
                       .SecondGauge = true,
                       .GaugeSeries = true,
                       .GaugeTemperature = true});
    const TTestDataManager& sets = f.Session.DataManager()->TestData;
    const TCurrentState& state = f.Session.CurrentState;
    const int current = sets.IndexOfTableName(state.CurrentTableName);
    // An ASSERT, because a negative index would be passed to GetItem on the next line.
    ASSERT_GE(current, 0);
    const std::string file = sets.GetItem(current).SourceFile;
    auto w = f.Open();
    w->show();
    const TTestDataList& list = w->Presenter().Tables().TestData();
    // The two counters show after the loop that both outcomes did occur. With no set of one sort
    // the checks inside would pass without testing it.
    int besides = 0, others = 0;
    for (int i = 0; i < sets.Count(); ++i) {
        const TTestDataInformation& set = sets.GetItem(i);
        const bool wanted = set.SourceFile == file && set.TableName != state.CurrentTableName;
        // A set is known in the list by the text "621," followed by its table name. FindTestData
        // answers with a position from 0 up, or a negative number when the list lacks it.
        EXPECT_EQ(FindTestData("621," + set.TableName, list) >= 0, wanted)
            << set.TableName << " of " << set.SourceFile;
        TCatalogueNode node{};
        node.Index = "621," + set.TableName;
        w->ShowNode(&node);
        EXPECT_EQ(w->Presenter().View().Kind == TNodeView::TKind::TestData, wanted)
            << set.TableName;
        (wanted ? besides : others) += 1;
    }
    // The rate and the temperature beside the pressure; the pressure itself,
    // the second gauge's and the series file's sets left out.
    EXPECT_EQ(besides, 2);
    EXPECT_GE(others, 4);
    // The built-in tables stay.
    for (const char* id :
         {"6221,PressHistoryDataTable", "6222,Ex_FlowRateHistoryDataTable", "623,623"}) {
        EXPECT_GE(FindTestData(id, list), 0) << id;
    }
}

TEST(ReportForm, APictureStoredAsEmfShowsItsPlaceholder) {
    TReportFixture f;
    f.Session.DataManager()->DocumentFile->WriteChartPicture(test::EmfBytes(), 1, 0, 0,
                                                             "TCSQTChart", "测试全图", "emf");
    // The sides differ, so that exchanging width and height would show in the size check at the
    // end. The fill on the next line is needed because a new QImage has undefined pixels.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray png;
    {
        // The buffer writes into png and is closed at the end of the block, before the bytes are
        // copied out.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    f.Session.DataManager()->DocumentFile->WriteChartPicture(
        std::vector<uint8_t>(png.begin(), png.end()), 8, 1, 0, "TBDSTChart", "半对数", "png");
    auto w = f.Open();
    w->show();
    TCatalogueNode emf{};
    emf.Index = "611,0,0,TCSQTChart";
    w->ShowNode(&emf);
    // The label shows either a picture or a text. For EMF the pixmap stays null, and the text
    // names the format and the picture's title.
    EXPECT_TRUE(w->ShowChartPic->pixmap().isNull());
    EXPECT_TRUE(w->ShowChartPic->text().contains("EMF"));
    EXPECT_TRUE(w->ShowChartPic->text().contains(QString::fromUtf8("测试全图")));

    TCatalogueNode semilog{};
    semilog.Index = "612,0,1,TBDSTChart";
    w->ShowNode(&semilog);
    // The same label now holds the PNG in place of the placeholder, at its stored size of 40 by 30
    // and not scaled.
    EXPECT_EQ(w->ShowChartPic->pixmap().size(), QSize(40, 30));
}

TEST(ReportForm, BothExportButtonsExportWhatIsTicked) {
    TReportFixture f;
    auto w = f.Open();
    // Open has already called the export factory by the time it returns, otherwise this pointer
    // would still be null.
    ASSERT_NE(f.Export, nullptr);
    TCatalogueNode* node = f.Node(*w, "24");
    ASSERT_NE(node, nullptr);
    // Looks for table number 24 among the tables handed to the latest export. OutTables has to be
    // replaced by each export, as a 24 left from an earlier one would fail the unticked cases.
    auto exported = [&] {
        return std::count(f.Export->OutTables.begin(), f.Export->OutTables.end(), 24) > 0;
    };
    // What is exported is what the catalogue shows ticked, by either button.
    for (bool ticked : {true, false, true}) {
        // The tick is set on the node itself and not by a click in the tree. Over the three passes
        // btnOutput sees ticked, unticked, ticked and ExportBtn the opposite, so each button meets
        // both states.
        node->Checked = ticked;
        w->btnOutput->click();
        EXPECT_EQ(exported(), ticked);
        node->Checked = !ticked;
        w->ExportBtn->click();
        EXPECT_EQ(exported(), !ticked);
    }
}

// A report kind without a template set for the document's fluid (no oilfield
// report for coal-bed gas): the window says so and offers no export.
TEST(ReportForm, NoTemplateSetNoExport) {
    TReportFixture f;
    f.Session.DataManager()->BaseData.WellBaseInfo.LiquidType = 6;
    // Built directly and not through Open, to pass report kind 2 and to connect ShowMessage before
    // InitReportWindow runs, since the message looked for comes from there.
    TS_ReportFrm w(f.Session, std::make_unique<test::TFillStandIn>(),
                   std::make_unique<test::TExportStandIn>(), 2);
    w.ShowMessage = [&](const std::string& text) { f.Messages.push_back(text); };
    w.InitReportWindow();
    ASSERT_EQ(f.Messages.size(), 1u);
    // rfind with position 0 can match at the very start alone, so this tests for a prefix: further
    // text may follow the message.
    EXPECT_EQ(f.Messages[0].rfind(GetMessageText("message4327", "chinese"), 0), 0u);
    EXPECT_FALSE(w.ExportBtn->isEnabled());
    EXPECT_FALSE(w.btnOutput->isEnabled());
}

TEST(ReportForm, EntryFormsStoreOnOkAndRefuseABadRow) {
    TReportFixture f;
    TBaseDataManager& base = f.Session.DataManager()->BaseData;
    // The demonstration rows are removed first, so that an empty list later proves that nothing
    // was stored.
    base.JYJWTD.clear();
    std::vector<std::string> messages;
    TEntryForm form(*EntryFormOfTable(344), base, "chinese");
    form.ShowMessage = [&](const std::string& text) { messages.push_back(text); };
    // The third and fifth cells are left empty for the form to compute from the row above: over a
    // step of 100 in the first column, 10 to 10.9 gives 0.9 in row 1, and 53 to 56 gives 3 in row
    // 2.
    const char* rows[3][5] = {{"1000", "10", "", "50", ""},
                              {"1100", "10.9", "", "53", ""},
                              {"1200", "11.8", "", "56", ""}};
    for (auto& row : rows) {
        form.AddBtnClick();
        for (int c = 0; c < 5; ++c) {
            // AddBtnClick appends, so the new row is always the last one.
            form.Tree->item(form.Tree->rowCount() - 1, c)->setText(row[c]);
        }
    }
    // This button computes the empty cells and draws the charts but leaves the document alone.
    // Storing is left to OkBtnClick.
    form.btn1Click();
    EXPECT_EQ(form.Tree->item(1, 2)->text(), "0.9");
    EXPECT_EQ(form.Tree->item(2, 4)->text(), "3");
    EXPECT_TRUE(base.JYJWTD.empty()); // only OK stores
    // The charts: the measured points and the fitted lines p = 1 + 0.009 x and
    // T = 20 + 0.03 x (numpy.polyfit of the same points).
    const std::pair<QCustomPlot*, std::array<double, 3>> charts[] = {{form.cht1, {10, 10.9, 11.8}},
                                                                     {form.cht2, {50, 53, 56}}};
    for (const auto& [chart, measured] : charts) {
        // The counts are asserted before the loop reads points 0 to 2 by position.
        ASSERT_EQ(chart->graph(0)->dataCount(), 3);
        ASSERT_EQ(chart->graph(1)->dataCount(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(chart->graph(0)->data()->at(i)->key, 1000 + 100 * i);
            EXPECT_DOUBLE_EQ(chart->graph(0)->data()->at(i)->value, measured[i]);
            // The three points lie on a line, so the fit passes through them: 1 + 0.009 * 1100 =
            // 10.9 and 20 + 0.03 * 1100 = 53. Fitted values come out of a calculation and get a
            // tolerance, while the measured ones are compared as doubles.
            EXPECT_NEAR(chart->graph(1)->data()->at(i)->value, measured[i], 1e-9);
        }
    }

    form.Tree->item(2, 1)->setText("x");
    form.btn1Click(); // refused: the charts keep nothing of the earlier fit
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(form.cht1->graph(0)->dataCount(), 0);
    // The second chart is emptied too, although the bad cell belongs to the first chart's column.
    EXPECT_EQ(form.cht2->graph(1)->dataCount(), 0);
    // Emptied so that the next count of 1 belongs to the OK button alone.
    messages.clear();
    form.OkBtnClick();
    ASSERT_EQ(messages.size(), 1u);
    // All or nothing: the two good rows are not stored either while one row is bad.
    EXPECT_TRUE(base.JYJWTD.empty());
    form.Tree->item(2, 1)->setText("11.8");
    form.OkBtnClick();
    ASSERT_EQ(base.JYJWTD.size(), 3u);
    // The computed cells are stored along with the typed ones.
    EXPECT_EQ(base.JYJWTD[1].LyTd, "0.9");
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST(ReportForm, AdditionalInformationIsWrittenOrTheInputKept) {
    TReportFixture f;
    {
        TAuxiliaryInforFrm form(f.Session, 0);
        std::vector<std::string> messages;
        form.ShowMessage = [&](const std::string& text) { messages.push_back(text); };
        form.CheckOf(TAdditionalInfo::Cover, "0")->setChecked(true);
        // The text holds a comma and a line break, and both have to survive a file format that
        // keeps one value to a line.
        form.EditorOf(TAdditionalInfo::Cover, "0")
            ->setCurrentText(QString::fromUtf8("A 井,\n报告"));
        form.EditorOf(TAdditionalInfo::Test, "12")->setCurrentText(QString::fromUtf8("合格"));
        // A folder where Additional_Info.ini goes: it cannot be written.
        const fs::path user =
            TemplateSetPaths(DefaultReportFolders(), "chinese", ChooseTemplateSet(0, 0))
                .UserAdditionalInfo;
        // A folder under the file's own name makes the write fail whatever rights the user running
        // the test has.
        fs::create_directories(user);
        form.OKbtnClick();
        ASSERT_EQ(messages.size(), 1u);
        // After the failure the dialog is not accepted and keeps its text, so the user can press
        // OK again. The second click below does so on the same form.
        EXPECT_NE(form.result(), QDialog::Accepted);
        EXPECT_EQ(form.EditorOf(TAdditionalInfo::Cover, "0")->currentText(),
                  QString::fromUtf8("A 井,\n报告"));
        fs::remove_all(user);
        form.OKbtnClick();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    // The first form is gone by now, so this one can show only what OK has stored.
    TAuxiliaryInforFrm back(f.Session, 0);
    EXPECT_TRUE(back.CheckOf(TAdditionalInfo::Cover, "0")->isChecked());
    EXPECT_EQ(back.EditorOf(TAdditionalInfo::Cover, "0")->currentText(),
              QString::fromUtf8("A 井,\n报告"));
    EXPECT_EQ(back.EditorOf(TAdditionalInfo::Test, "12")->currentText(), QString::fromUtf8("合格"));
}

// A typed quote stays one quote and a comma stays inside its text: saved, and
// saved again over the first, the set-up's boxes and their history lists show
// each text as typed, in either language's files.
TEST(ReportForm, AdditionalInformationKeepsQuotesAndCommasAsTyped) {
    const QString interpreter = QString::fromUtf8("王 \"林\", Jr");
    const QString company = QStringLiteral("\"Tavix\"");
    // Three cases for the history list: a text wholly in quotes, a bare comma, and a comma inside
    // quotes.
    const QString reviewers[] = {QStringLiteral("\"x\""), QStringLiteral("a,b"),
                                 QStringLiteral("\"p, q\"")};
    for (const char* language : {"chinese", "english"}) {
        SCOPED_TRACE(language);
        // A new fixture for each language gives a fresh folder, so the history lists start without
        // entries from the pass before.
        TReportFixture f;
        f.Session.CurrentState.CurrentLanguageName = language;
        // Each save goes through a new form, which first reads what the previous save wrote. A
        // quote doubled or lost on the way would therefore build up and show in the final
        // comparison.
        const auto save = [&f](int panel, const char* key, const QString& text) {
            TAuxiliaryInforFrm form(f.Session, 0);
            // A message would mean that saving was refused, so it fails the test and its text is
            // reported.
            form.ShowMessage = [](const std::string& said) { ADD_FAILURE() << said; };
            form.CheckOf(panel, key)->setChecked(true);
            form.EditorOf(panel, key)->setCurrentText(text);
            form.OKbtnClick();
            EXPECT_EQ(form.result(), QDialog::Accepted);
        };
        save(TAdditionalInfo::Cover, "9", interpreter);
        save(TAdditionalInfo::Well, "4", company);
        for (const QString& reviewer : reviewers) {
            save(TAdditionalInfo::Cover, "11", reviewer);
        }
        TAuxiliaryInforFrm back(f.Session, 0);
        const auto items = [](const QComboBox* box) {
            QStringList list;
            for (int i = 0; i < box->count(); ++i) {
                list << box->itemText(i);
            }
            return list;
        };
        const QComboBox* shown = back.EditorOf(TAdditionalInfo::Cover, "9");
        EXPECT_EQ(shown->currentText(), interpreter);
        EXPECT_EQ(items(shown), (QStringList{QString(), interpreter}));
        shown = back.EditorOf(TAdditionalInfo::Well, "4");
        EXPECT_EQ(shown->currentText(), company);
        EXPECT_EQ(items(shown), (QStringList{QString(), company}));
        shown = back.EditorOf(TAdditionalInfo::Cover, "11");
        EXPECT_EQ(shown->currentText(), reviewers[2]);
        // The list starts with an empty entry and then keeps the order of saving, while the box
        // shows the text saved last. Splitting a,b at its comma would give two entries here in
        // place of one.
        EXPECT_EQ(items(shown), (QStringList{QString(), reviewers[0], reviewers[1], reviewers[2]}));
    }
}

// Every caption of the dialog is in both language files; in English the items
// and buttons read English.
TEST(ReportForm, AdditionalInformationInBothLanguages) {
    TReportFixture f;
    TAuxiliaryInforFrm form(f.Session, 0);
    const fs::path languages = fs::path(TAVIX_SOURCE_DIR) / "data" / "Config" / "language";
    // The form's object name is the section of the language files under which its captions are
    // kept.
    const std::string section = form.objectName().toStdString();
    std::set<std::string> keys = {section + ".Caption"};
    test::CollectCaptionKeys(&form, {}, keys);
    // Guards the loop below, which would pass without checking a thing if no keys were collected.
    EXPECT_GT(keys.size(), 30u); // 26 items, 8 buttons
    for (const char* language : {"chinese", "english"}) {
        const TIniFile ini(languages / (std::string(language) + ".ini"));
        for (const std::string& key : keys) {
            EXPECT_TRUE(ini.ValueExists(section, key))
                << language << " [" << section << "] " << key;
        }
    }
    // The language is changed on a form that is already built, so its captions have to be set
    // again and not just at construction.
    form.ApplyLanguage("english");
    EXPECT_EQ(form.CheckOf(TAdditionalInfo::Cover, "0")->text(), "Report title");
    EXPECT_EQ(form.CheckOf(TAdditionalInfo::Well, "8")->text(), "Layer name");
    EXPECT_EQ(form.CheckOf(TAdditionalInfo::Test, "12")->text(), "Quality assessment");
    EXPECT_EQ(form.OKbtn->text(), "OK");
}

// Enter in a field moves to the next one: it neither saves nor closes, and the
// typed text joins no history list; the help button opens the help.
TEST(ReportForm, AdditionalInformationEnterMovesOnAndHelpOpens) {
    TReportFixture f;
    TAuxiliaryInforFrm form(f.Session, 0);
    int helped = 0;
    form.ShowHelp = [&] { ++helped; };
    form.show();
    form.activateWindow();
    // Focus is checked below, and an inactive window has no focus widget. Without this wait the
    // two checks that the focus has moved would pass without proving it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QComboBox* editor = form.EditorOf(TAdditionalInfo::Cover, "0");
    const int choices = editor->count();
    editor->setFocus();
    editor->setCurrentText(QString::fromUtf8("B 井"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The focus of an editable box may rest on the box or on the line edit inside it, so both are
    // ruled out.
    EXPECT_NE(QApplication::focusWidget(), editor);
    EXPECT_NE(QApplication::focusWidget(), editor->lineEdit());
    EXPECT_TRUE(form.isVisible());
    EXPECT_NE(form.result(), QDialog::Accepted);
    // By default an editable QComboBox adds the typed text to its list on Enter. The unchanged
    // count shows that this does not happen here.
    EXPECT_EQ(editor->count(), choices);
    EXPECT_EQ(editor->currentText(), QString::fromUtf8("B 井"));
    const fs::path user =
        TemplateSetPaths(DefaultReportFolders(), "chinese", ChooseTemplateSet(0, 0))
            .UserAdditionalInfo;
    // The user's file does not exist, so Enter has not saved behind the open dialog either.
    EXPECT_FALSE(fs::exists(user));
    form.BtnShow->click();
    EXPECT_EQ(helped, 1);
}

} // namespace
} // namespace tavix
