// The data reception window on a real document: a GBK file imported on the
// worker, columns assigned through the column-property dialog, the data stored;
// the grid's editing rules, the pressure menu's sub-items, the small column
// dialogs and the form texts in both languages.

#include "DialogTestSupport.h"
#include "GuiTestSupport.h"
#include "ReceptionTestSupport.h"

#include "tavix/core/IniFile.h"
#include "tavix/ui/common/CheckedCellDelegate.h"
#include "tavix/ui/common/FileDialogs.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/gaugedata/ColumnDialogs.h"
#include "tavix/ui/gaugedata/FlowHistoryForm.h"
#include "tavix/ui/gaugedata/TestDataInputFrm.h"
#include "tavix/ui/gaugedata/TestDataManagerFrm.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace tavix::test {
namespace {

const fs::path Fixtures = fs::path(TAVIX_TEST_DATA_DIR);

// Clicks the caption of a grid column.
void ClickCaption(QTableView* view, int column) {
    QHeaderView* header = view->horizontalHeader();
    // The click goes to the header's viewport because sectionViewportPosition counts in its
    // coordinates: 5 pixels right of the section's left edge, at half height.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
}

// In the column-property dialog, the row of the code, then OK.
void ChooseParameter(QTableView* view, int column, const std::string& code) {
    // The answer must be queued before the click below: the dialog runs its own event loop inside
    // that click, and the zero timer fires there. The code is captured by copy because the lambda
    // runs later.
    OnNextDialog<TTestDataColumnPropertiesFrm>([code](TTestDataColumnPropertiesFrm& dialog) {
        QTreeWidget* list = dialog.List();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            // The loop runs on after a match, so the last row with this code wins. When no row
            // matches, OK is pressed on whatever row was current.
            if (dialog.Row(i).Code == code) {
                list->setCurrentItem(list->topLevelItem(i));
            }
        }
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    });
    ClickCaption(view, column);
}

// Follows one file through the whole chain: import, assignment of the two columns the import left
// open, storing, and reading back from the saved document.
TEST(TestDataInputFrm, AGbkFileImportedAssignedAndStored) {
    TApplicationUser app;
    TReceptionEnv env;
    TTestDataInputFrm window(&env.Session, nullptr, &env.Prompt);
    window.show();
    ASSERT_EQ(window.Input().RowCount(), 16) << "a new window";
    window.StartImport(TImportKind::Text, Fixtures / "gauge_gbk.txt");
    ASSERT_TRUE(env.Prompt.Texts.empty()) << env.Prompt.Last();
    // The model puts two header rows, name and unit, above the data, so ten readings give 12 rows.
    // Column 0 holds the row numbers, which leaves three of the four columns for the file's data.
    EXPECT_EQ(window.Model()->rowCount(), 2 + 10);
    EXPECT_EQ(window.Model()->columnCount(), 4);
    EXPECT_EQ(window.findChild<QLineEdit*>("FileNameEdt")->text(), "gauge_gbk");
    EXPECT_EQ(window.findChild<QLineEdit*>("RowsEdt")->text(), "10");
    EXPECT_TRUE(window.findChild<QPlainTextEdit*>("HeadMemo")->toPlainText().contains("测试2井"));
    // Model row 2 + 1 is the second reading, as 2 + 0 is the first.
    EXPECT_EQ(window.Model()->index(2 + 1, 1).data().toString(), "2019-05-01 10:10:00");

    ChooseParameter(window.DataTree(), 1, "32.1");
    ChooseParameter(window.DataTree(), 2, "32.2");
    EXPECT_EQ(window.Model()->index(0, 1).data().toString(), "时间");
    EXPECT_EQ(window.Model()->index(1, 2).data().toString(), "MPa");
    // The temperature column was assigned by its caption "温度(℃)" on import.
    EXPECT_EQ(window.Model()->index(0, 3).data().toString(), QStringLiteral("温度"));
    EXPECT_EQ(window.Model()->index(1, 3).data().toString(), QStringLiteral("℃"));
    EXPECT_EQ(window.Model()->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("已指定"))
        << "an assigned column's caption says so, not 未指定";

    // The spy has to exist before the click, since it counts only signals emitted after it is
    // connected.
    QSignalSpy stored(&window, &TTestDataInputFrm::DataStored);
    QTest::mouseClick(window.findChild<QPushButton*>("OkBtn"), Qt::LeftButton);
    ASSERT_EQ(stored.count(), 1) << env.Prompt.Last();
    EXPECT_EQ(window.result(), QDialog::Accepted);

    // Saving and opening again makes the checks below read what reached the file and not what the
    // window left in memory.
    env.SaveAndReopen();
    TTestDataManager& list = env.Document().TestData;
    // Three columns were assigned but two sets are stored: the time column becomes the time axis
    // of both and is no set of its own.
    ASSERT_EQ(list.Count(), 2) << "the pressure and the temperature";
    EXPECT_EQ(list.GetItem(0).SourceFile, "gauge_gbk");
    EXPECT_EQ(list.GetItem(0).ParamCode, "32.2");
    EXPECT_EQ(list.GetItem(0).KindId, 10);
    EXPECT_EQ(list.GetItem(1).ParamCode, "32.7");
    const TTestDataRecord points = env.Points(0);
    ASSERT_EQ(points.Count, 10);
    // Records count from 1, so the first reading is at index 1 and the last at index Count. Times
    // are hours from the first reading: nine steps of ten minutes are 90 minutes, or 1.5.
    EXPECT_EQ(points.Time[1], 0);
    EXPECT_DOUBLE_EQ(points.Time[10], 1.5);
    EXPECT_EQ(points.Value[10], 25.39);
}

TEST(TestDataInputFrm, AFailedImportLeavesTheWindowAsItWas) {
    TApplicationUser app;
    TReceptionEnv env;
    TTestDataInputFrm window(&env.Session, nullptr, &env.Prompt);
    window.show();
    window.StartImport(TImportKind::Text, Fixtures / "gauge_gbk.txt");
    // This file has a heading line and no readings, so there is nothing to import. The good import
    // before it gives the window a record that the failure could damage.
    const fs::path empty = env.Temp.Write("empty.txt", "仪器：A\n");
    window.StartImport(TImportKind::Text, empty);
    EXPECT_NE(env.Prompt.Last().find("empty.txt"), std::string::npos) << env.Prompt.Last();
    // The row count and the file name still belong to the first import, so the failed one replaced
    // neither the record nor the fields.
    EXPECT_EQ(window.Model()->rowCount(), 2 + 10);
    EXPECT_EQ(window.findChild<QLineEdit*>("FileNameEdt")->text(), "gauge_gbk");
}

// Cancel on the reading progress asks first; on OK the import stops and the
// window keeps its record.
TEST(TestDataInputFrm, AConfirmedStopLeavesTheWindowAsItWas) {
    TApplicationUser app;
    TReceptionEnv env;
    TTestDataInputFrm window(&env.Session, nullptr, &env.Prompt);
    window.show();
    std::string text = "日期 时间 压力(MPa)\n";
    // The file is made this long so that reading is still going on when the timer looks for the
    // progress window; a short file could be finished before Cancel is pressed.
    for (int i = 0; i < 1500000; ++i) {
        text += "2019-05-01 10:00:00 25.3012\n";
    }
    const fs::path big = env.Temp.Write("big.txt", text);
    bool asked = false;
    QTimer answer;
    answer.setInterval(2);
    // Polls for the active modal window instead of using OnNextDialog, because two windows come
    // one after the other at unknown times. While the question is open it is the active modal one,
    // so the second branch answers it. The asked flag keeps Cancel from being pressed twice.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* progress = qobject_cast<TFastReadProgressFrm*>(modal); progress && !asked) {
            asked = true;
            // Queued: the question runs its own loop, which this timer must not
            // wait for.
            QMetaObject::invokeMethod(progress->CancelButton(), "click", Qt::QueuedConnection);
        } else if (auto* box = qobject_cast<Tzzmessagebox*>(modal)) {
            EXPECT_EQ(box->Label()->text(), ToQString(Msg("message260")));
            QMetaObject::invokeMethod(box->Button(0), "click", Qt::QueuedConnection);
        }
    });
    answer.start();
    // Returns only when the import has ended, so the timer must already be running here and can be
    // stopped on the next line.
    window.StartImport(TImportKind::Text, big);
    answer.stop();
    // Without this check the test could pass although the progress window never appeared and no
    // stop was requested.
    EXPECT_TRUE(asked);
    EXPECT_EQ(window.Input().RowCount(), 16) << "the new window's record";
    EXPECT_EQ(window.findChild<QLineEdit*>("FileNameEdt")->text(), "");
}

TEST(TestDataInputFrm, GridEditsRowsAndRange) {
    TApplicationUser app;
    TReceptionEnv env;
    TTestDataInputFrm window(&env.Session, nullptr, &env.Prompt);
    window.show();
    // Each entry gives a column's name, parameter code and cells. Both pressure columns have code
    // 32.2, so the code alone cannot tell the editable one from the converted one.
    SetRecord(window.Input(), {{"时间", "32.1", {"0", "1", "2", "3"}},
                               {"压力", "32.2", {"20", "21", "22", "23"}},
                               {"折算后压力", "32.2", {"30", "31", "32", "33"}}});
    window.Refresh();
    TReceptionTableModel& model = *window.Model();
    EXPECT_TRUE(model.flags(model.index(2, 2)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(2, 3)) & Qt::ItemIsEditable) << "a result column";
    EXPECT_FALSE(model.flags(model.index(1, 2)) & Qt::ItemIsEditable) << "a header row";
    EXPECT_FALSE(model.flags(model.index(2, 0)) & Qt::ItemIsEditable) << "the numbers";
    EXPECT_EQ(model.headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), "");
    // A refused text makes setData return false and leaves its reason in the prompt; the accepted
    // 21.5 below then replaces the old 21.
    EXPECT_FALSE(model.setData(model.index(3, 2), "2x", Qt::EditRole));
    EXPECT_EQ(env.Prompt.Last(), Msg("message368"));
    EXPECT_TRUE(model.setData(model.index(3, 2), "21.5", Qt::EditRole));
    // Cells of a column count from 0 without the header rows, so model row 3 is Cell(1).
    EXPECT_EQ(window.Input().Columns().GetColumn(2).Cell(1), "21.5");

    // Delete the focused row 2; the pop-up sets the range from focused rows.
    window.DataTree()->setCurrentIndex(model.index(2 + 1, 2));
    QTest::mouseClick(window.findChild<QPushButton*>("DeleteRowBtn"), Qt::LeftButton);
    // Deleting the row removes it from all columns and renumbers the rest: the former third
    // reading, 22, moves up and is now numbered 2.
    EXPECT_EQ(model.rowCount(), 2 + 3);
    EXPECT_EQ(model.index(2 + 1, 0).data().toString(), "2");
    EXPECT_EQ(model.index(2 + 1, 2).data().toString(), "22");
    window.DataTree()->setCurrentIndex(model.index(2 + 1, 1));
    window.findChild<QAction*>("EndRowMenu")->trigger();
    EXPECT_EQ(window.findChild<QSpinBox*>("EndRowEdt")->value(), 2);
    // The focus is on reading 3 while the range already ends at 2. A start after the end is
    // refused with a message, and the start stays at 1.
    window.DataTree()->setCurrentIndex(model.index(2 + 2, 1));
    window.findChild<QAction*>("SetStartRowMenuItem")->trigger();
    EXPECT_EQ(env.Prompt.Last(), Msg("message309"));
    EXPECT_EQ(window.findChild<QSpinBox*>("StartRowEdt")->value(), 1);

    // The caption of a result column opens nothing.
    ClickCaption(window.DataTree(), 3);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Export through the file dialog's answer.
    const fs::path out = env.Temp.Path() / "export.txt";
    // The answer is queued first because the click asks for the file name before it returns.
    QueueFileDialogAnswer(out);
    QTest::mouseClick(window.findChild<QPushButton*>("Button2"), Qt::LeftButton);
    std::ifstream stream(out);
    std::string title, first, second, more;
    // The first line is a title, then one line follows per row of the range. The times are 0 and
    // 2, since the row with time 1 was deleted; time 3 is row 3 and lies outside the range 1..2.
    std::getline(stream, title);
    std::getline(stream, first);
    std::getline(stream, second);
    EXPECT_EQ(first.substr(0, 2), "0 ");
    EXPECT_EQ(second.substr(0, 2), "2 ");
    EXPECT_FALSE(std::getline(stream, more)) << "rows 1..2 only";
}

// Pressure tools that calculate nothing. They record the kind of each wellhead conversion asked
// for, which lets a test tell which menu item started it.
class TCountingTools : public IReceptionPressureTools {
public:
    std::optional<TDepthCorrectionResult> CorrectToMidDepth(const TDepthCorrectionInput&) override {
        return std::nullopt;
    }
    std::optional<std::string> EditWellbore(const std::string&) override { return "{}"; }
    std::optional<TWellheadConversionResult>
    ConvertWellhead(const TWellheadConversionInput& in) override {
        Kinds.push_back(in.Kind);
        // A result has to be returned here, unlike in the methods that give nullopt, because the
        // test goes on to check the column that the conversion adds.
        return TWellheadConversionResult(in.Points.size(), 20.0);
    }
    std::optional<TFluidLevelResult> ConvertFluidLevel(const TFluidLevelInput&) override {
        return std::nullopt;
    }
    std::optional<std::string> CalculateGradient(const TGradientInput&) override {
        return std::nullopt;
    }
    std::vector<int> Kinds;
};

TEST(TestDataInputFrm, WellheadSubItemsAreRebuiltEachTimeTheMenuOpens) {
    TApplicationUser app;
    TReceptionEnv env;
    TTestDataInputFrm window(&env.Session, nullptr, &env.Prompt);
    auto tools = std::make_unique<TCountingTools>();
    // The raw pointer is taken before the move, as the window owns the tools from then on. It
    // stays usable while the window keeps these tools.
    TCountingTools* counting = tools.get();
    window.SetPressureTools(std::move(tools));
    window.show();
    // The tubing and casing pressures, codes 32.10 and 32.9, are the two columns a conversion
    // could start from, so each gets its own sub-item. The flow columns get none.
    SetRecord(window.Input(), {{"时间", "32.1", {"0", "1"}},
                               {"油压", "32.10", {"3", "3"}},
                               {"套压", "32.9", {"5", "6"}},
                               {"水流量", "32.6", {"1", "1"}},
                               {"气流量", "32.5", {"1", "1"}}});
    window.Refresh();
    auto* menu = window.findChild<QMenu*>("N3");
    auto* n7 = window.findChild<QAction*>("N7");
    // Emitting aboutToShow rebuilds the sub-items without popping the menu up. The second round
    // would find four items if the old ones were kept.
    for (int opened = 0; opened < 2; ++opened) {
        Q_EMIT menu->aboutToShow();
        ASSERT_NE(n7->menu(), nullptr);
        const QList<QAction*> items = n7->menu()->actions();
        ASSERT_EQ(items.size(), 2);
        EXPECT_EQ(items[0]->text(), "油压");
        EXPECT_EQ(items[1]->text(), "套压");
    }
    n7->trigger();
    EXPECT_TRUE(counting->Kinds.empty()) << "the item itself does nothing beside its sub-items";
    n7->menu()->actions()[1]->trigger();
    // The second sub-item, the casing pressure, asks for kind 1.
    EXPECT_EQ(counting->Kinds, std::vector<int>{1});
    // The number column and the five data columns make six; the converted pressure is added as the
    // seventh, at index 6.
    EXPECT_EQ(window.Model()->columnCount(), 7);
    EXPECT_EQ(window.Model()->index(0, 6).data().toString(), "折算后压力");

    // Without two wellhead columns the item converts by itself.
    SetRecord(window.Input(), {{"时间", "32.1", {"0", "1"}},
                               {"油压", "32.10", {"3", "3"}},
                               {"水流量", "32.6", {"1", "1"}},
                               {"气流量", "32.5", {"1", "1"}}});
    window.Refresh();
    Q_EMIT menu->aboutToShow();
    EXPECT_EQ(n7->menu(), nullptr);
    n7->trigger();
    // Kinds is not cleared in between: 1 is left from the sub-item above and 2 comes from the item
    // triggered directly.
    EXPECT_EQ(counting->Kinds, (std::vector<int>{1, 2}));
}

// Rows given in reverse order are put in order, and the transform touches just the chosen column
// and rows.
TEST(ColumnDialogs, TransformDialogOrdersItsRows) {
    TApplicationUser app;
    TReceptionEnv env;
    TTestDataInputFrm window(&env.Session, nullptr, &env.Prompt);
    window.show();
    SetRecord(window.Input(), {{"", "", {"1", "2", "3", "4"}}, {"", "", {"5", "6", "7", "8"}}});
    window.Refresh();
    OnNextDialog<TDataChangeFrm>([](TDataChangeFrm& dialog) {
        dialog.ColumnChoice(1)->setChecked(true);
        // First row 3 and last row 2 are taken as the range 2..3, so the cells 6 and 7 change.
        dialog.FirstRow()->setValue(3);
        dialog.LastRow()->setValue(2);
        const char* values[4] = {"2", "4", "2", "1"};
        for (int i = 0; i < 4; ++i) {
            dialog.Coefficient(i)->setText(values[i]);
        }
        QTest::mouseClick(dialog.findChild<QPushButton*>("Button1"), Qt::LeftButton);
    });
    QTest::mouseClick(window.findChild<QPushButton*>("ChangeDataBtn"), Qt::LeftButton);
    // The coefficients 2, 4, 2, 1 give 2/4 of the squared value plus 1: 6 becomes 0.5 x 36 + 1 =
    // 19, and 7 becomes 0.5 x 49 + 1 = 25.5.
    EXPECT_EQ(window.Model()->index(2 + 1, 2).data().toString(), "19");
    EXPECT_EQ(window.Model()->index(2 + 2, 2).data().toString(), "25.5");
    // Row 1 lies outside the range and keeps its 5; the check after it shows that the column not
    // chosen keeps its 2.
    EXPECT_EQ(window.Model()->index(2 + 0, 2).data().toString(), "5");
    EXPECT_EQ(window.Model()->index(2 + 1, 1).data().toString(), "2");
}

TEST(ColumnDialogs, MergeOrderUpAndDown) {
    TApplicationUser app;
    TPressCombineFrm dialog;
    dialog.AddRow("a.txt", "TestTable1");
    dialog.AddRow("b.txt", "TestTable2");
    dialog.AddRow("c.txt", "TestTable3");
    // Moving the first row up or the last row down has no place to go and must leave the order
    // unchanged.
    dialog.MoveUp(0);
    dialog.MoveDown(2);
    EXPECT_EQ(dialog.TableNames(),
              (std::vector<std::string>{"TestTable1", "TestTable2", "TestTable3"}));
    // Starting from 1, 2, 3, moving row 1 up gives 2, 1, 3; moving the row now at 1 down gives 2,
    // 3, 1.
    dialog.MoveUp(1);
    dialog.MoveDown(1);
    EXPECT_EQ(dialog.TableNames(),
              (std::vector<std::string>{"TestTable2", "TestTable3", "TestTable1"}));
    // The file name must travel with its table name, or the list would show one file and merge
    // another.
    EXPECT_EQ(dialog.List()->topLevelItem(0)->text(0), "b.txt");
}

TEST(ColumnDialogs, PropertyDialogShowsTheColumnAndSetsTheUnitFactor) {
    TApplicationUser app;
    TReceptionEnv env;
    TDataColumn column;
    column.ParamCode = "32.2";
    column.ParamName = "井底压力";
    column.UnitName = "kPa";
    column.Proportion = 1000;
    // Stays empty until the dialog calls back, so the check after OK proves that the callback ran.
    // Its return value of true tells the dialog that the row was accepted.
    std::optional<TColumnPropertyRow> applied;
    TTestDataColumnPropertiesFrm dialog(ReadColumnPropertyRows("english", "StandUnit"), column,
                                        "english", [&](const TColumnPropertyRow& row) {
                                            applied = row;
                                            return true;
                                        });
    QTreeWidget* list = dialog.List();
    EXPECT_EQ(list->headerItem()->text(0), "Parameter name");
    const int current = list->indexOfTopLevelItem(list->currentItem());
    // The dialog opens on the row of the column's own code, and that row shows the column's name
    // and factor: 井底压力, and 1000 for kPa per MPa.
    ASSERT_EQ(dialog.Row(current).Code, "32.2");
    EXPECT_EQ(dialog.Row(current).Name, "井底压力");
    EXPECT_EQ(dialog.Row(current).Factor, "1000");
    // The choices count from 0, so this is the third unit listed for the code, psi. Choosing it
    // must replace the factor 1000 along with the unit name.
    dialog.ChooseUnit(current, ReadUnitChoices("32.2", "english")[2]);
    dialog.OkBtnClick();
    ASSERT_TRUE(applied);
    EXPECT_EQ(applied->Unit, "psi");
    // Compares the first eight characters, so further decimals of the factor do not matter.
    EXPECT_EQ(applied->Factor.substr(0, 8), "145.0377");
}

TEST(TestDataForms, EveryFormTextIsInBothLanguageFiles) {
    TApplicationUser app;
    TReceptionEnv env;
    // The forms are built but not shown, as their captions can be collected from the widgets
    // alone. The objects must live until the loop below ends, since the table holds plain pointers
    // to them.
    TTestDataInputFrm window(&env.Session);
    TImportWorker worker;
    TFastReadProgressFrm progress(worker);
    TDataChangeFrm change({"a"}, 1, nullptr);
    TPressCombineFrm combine;
    TDataColumn column;
    TTestDataColumnPropertiesFrm properties({}, column, "chinese", nullptr);
    TTestDataManagerFrm manager(&env.Session, nullptr);
    TFlowHistoryForm editor(&env.Session, nullptr);
    // This dialog works on the editor's logic object, so the editor form is declared first and is
    // destroyed after it.
    TSelectFlowHistoryForm units(editor.Editor(), TSelectFlowHistoryForm::TMode::Rate);
    TINPutQForm pointRate;
    // Reads the language files in the source tree, so a text missing there is found whatever copy
    // the running program uses.
    const fs::path languages = fs::path(TAVIX_SOURCE_DIR) / "data" / "Config" / "language";
    TIniFile chinese(languages / "chinese.ini");
    TIniFile english(languages / "english.ini");
    // The column-property dialog is captioned by its opener, the unit dialog by
    // its mode; the progress tip is written while a file is read.
    const std::vector<std::tuple<QWidget*, bool, std::set<std::string>>> forms = {
        {&window, true, {}},  {&progress, true, {"TipLab"}},    {&change, true, {}},
        {&combine, true, {}}, {&properties, false, {}},         {&manager, true, {}},
        {&editor, true, {}},  {&units, false, {"labUnitName"}}, {&pointRate, true, {}},
    };
    for (const auto& [form, captioned, runtime] : forms) {
        // A form's object name is its section in the language files, so renaming a form means
        // renaming that section in both files.
        const std::string section = form->objectName().toStdString();
        std::set<std::string> keys;
        if (captioned) {
            keys.insert(section + ".Caption");
        }
        CollectCaptionKeys(form, runtime, keys);
        // Guards against an empty pass: if no captions were collected, the loop below would check
        // nothing and still succeed.
        EXPECT_GE(keys.size(), 2u) << section;
        for (const std::string& key : keys) {
            EXPECT_TRUE(chinese.ValueExists(section, key))
                << "chinese.ini [" << section << "] " << key;
            EXPECT_TRUE(english.ValueExists(section, key))
                << "english.ini [" << section << "] " << key;
        }
    }
}

} // namespace
} // namespace tavix::test

namespace tavix::test {
namespace {

// Absurd values typed into the reception grid through its real cell editor: a
// pressure of 1e15, NaN or -3 MPa and a pressure of 80000 in a psi column
// (factor 145.0377: 500 MPa is 72518.85 psi) are refused at the cell with the
// text kept and nothing written; a value in range is taken. The refusal names
// the column, the value, the range and the unit in both languages.
TEST(TestDataInputFrm, AbsurdValuesTypedIntoTheGridAreRefusedAtTheirCells) {
    TApplicationUser app;
    TReceptionEnv env;
    TTestDataInputFrm window(&env.Session, nullptr, &env.Prompt);
    window.show();
    // The last two values are the factor from MPa and the unit. The limits follow the factor, so
    // 80000 psi is about 551.6 MPa and too much, although the number alone says little.
    SetRecord(window.Input(), {{"时间", "32.1", {"0", "1", "2"}},
                               {"压力", "32.2", {"20", "21", "22"}, 1, "MPa"},
                               {"井口压力", "32.2", {"2900", "3000", "3100"}, 145.0377, "psi"}});
    window.Refresh();
    TReceptionTableModel& model = *window.Model();
    QTableView* tree = window.DataTree();
    struct TCase {
        int Column;
        const char* Typed;
        const char* Range; // "" for a text that is no number
    };
    const TCase cases[] = {{2, "1e15", "0 至 500 MPa"},
                           {2, "NaN", ""},
                           {2, "-3", "0 至 500 MPa"},
                           {3, "80000", "0 至 72518.85 psi"},
                           {2, "2x", ""}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        const QModelIndex at = model.index(TReceptionTableModel::HeaderRows + 1, c.Column);
        // Takes a copy of the cell's text before the edit, to compare with after the refusal.
        const std::string before(window.Input().Columns().GetColumn(c.Column).Cell(1));
        tree->setCurrentIndex(at);
        tree->edit(at);
        // The view gives the open cell editor as the index widget of that cell, so a null pointer
        // here means the cell did not go into edit.
        auto* editor = qobject_cast<QLineEdit*>(tree->indexWidget(at));
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromLatin1(c.Typed));
        QTest::keyClick(editor, Qt::Key_Return);
        // Lets a commit or close that was queued by the Return key take place before the checks
        // look at the cell.
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // The same editor must still be there: a new one in its place would mean that the cell had
        // been closed and opened again.
        ASSERT_EQ(tree->indexWidget(at), editor) << "the cell stays in edit";
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.Typed));
        const QString said = TCheckedCellDelegate::RefusalOf(editor);
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.Range))) << said.toStdString();
        EXPECT_EQ(window.Input().Columns().GetColumn(c.Column).Cell(1), before);
        // Escape gives up the refused text, so the next case starts without an open editor.
        QTest::keyClick(editor, Qt::Key_Escape);
        QApplication::processEvents();
    }
    const QModelIndex at = model.index(TReceptionTableModel::HeaderRows + 1, 3);
    tree->setCurrentIndex(at);
    tree->edit(at);
    auto* editor = qobject_cast<QLineEdit*>(tree->indexWidget(at));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    // Just under the limit of 72518.85 psi, about 499.87 MPa, so it must be accepted. It shows
    // that the limit is compared in the column's unit: as MPa the same number would be far too
    // large.
    QTest::keyClicks(editor, QStringLiteral("72500"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(window.Input().Columns().GetColumn(3).Cell(1), "72500");

    // The refusal's words in both languages.
    const std::pair<const char*, const char*> words[] = {
        {"english", "压力: 1e15 is not within the range 0 to 500 MPa"},
        {"chinese", "压力：1e15 不在取值范围 0 至 500 MPa"}};
    for (const auto& [language, text] : words) {
        TRecordingPrompt prompt;
        // Tests the logic without a window, because here the language is given to the constructor.
        // Each language has its own prompt, so the last message belongs to this round.
        TTestDataInput in(&env.Session, prompt, language, "StandUnit");
        SetRecord(in, {{"时间", "32.1", {"0", "1"}}, {"压力", "32.2", {"20", "21"}, 1, "MPa"}});
        const std::string said = in.CellRefusal(2, "1e15").value_or("");
        // Searching backwards from position 0 finds the text only at the very start, so further
        // words may follow it.
        EXPECT_EQ(said.rfind(text, 0), 0u) << said;
        // EditCell counts rows from 1 and Cell from 0: row 1 is Cell(0), which must still hold 20.
        // The refusal shown to the user has to be the same text that CellRefusal returns.
        EXPECT_FALSE(in.EditCell(1, 2, "1e15"));
        EXPECT_EQ(prompt.Last(), said);
        EXPECT_EQ(in.Columns().GetColumn(2).Cell(0), "20");
    }
}

} // namespace
} // namespace tavix::test
