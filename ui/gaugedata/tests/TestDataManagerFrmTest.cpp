// The test-data manager window, the rate-history editor and its unit dialog,
// and the point-rate dialog on real documents: what the widgets show and what
// their buttons hand to the logic (whose rules have their own tests).

#include "DialogTestSupport.h"
#include "GuiTestSupport.h"
#include "ReceptionTestSupport.h"

#include "tavix/ui/common/CheckedCellDelegate.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/gaugedata/ColumnDialogs.h"
#include "tavix/ui/gaugedata/FlowHistoryForm.h"
#include "tavix/ui/gaugedata/TestDataInputFrm.h"
#include "tavix/ui/gaugedata/TestDataManagerFrm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace tavix::test {
namespace {

// A document with the sources "A.txt" (pressure and rate) and "B.txt"
// (pressure), saved and opened again, and the manager window over it.
class TManagerWindowEnv : public TReceptionEnv {
public:
    TManagerWindowEnv() {
        A = AddSource(Document(), "A.txt", {"32.2", "32.3"}, 20, 20);
        B = AddSource(Document(), "B.txt", {"32.2"}, 10, 30);
        Document().BaseData.TestInfos.TestDate = "2021-03-04*08:09:10";
        SaveAndReopen();
        Window = std::make_unique<TTestDataManagerFrm>(&Session, nullptr, nullptr, &Prompt);
        Window->show();
    }
    ~TManagerWindowEnv() { Window.reset(); }
    TTestDataManagerFrm& W() { return *Window; }

    QTreeWidgetItem* SetItem(const std::string& table) const {
        const QList<QTreeWidgetItem*> found = Window->LeftTree()->findItems(
            ToQString(table), Qt::MatchExactly | Qt::MatchRecursive, 3);
        return found.isEmpty() ? nullptr : found.front();
    }
    // Selects these source-tree nodes, the first focused, in the source tree.
    void Select(const std::vector<QTreeWidgetItem*>& items) {
        QTreeWidget* tree = Window->LeftTree();
        tree->clearSelection();
        tree->setCurrentItem(items.front(), 0, QItemSelectionModel::NoUpdate);
        for (QTreeWidgetItem* item : items) {
            item->setSelected(true);
        }
        Window->LeftTreeEnter();
    }
    bool Enabled(const char* button) const { return Window->Button(button)->isEnabled(); }
    std::vector<std::string> LoadedNodes() const {
        std::vector<std::string> names;
        QTreeWidget* tree = Window->RightTree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            names.push_back(ToUtf8(tree->topLevelItem(i)->text(0)));
        }
        return names;
    }

    std::vector<std::string> A, B;
    std::unique_ptr<TTestDataManagerFrm> Window;
};

TEST(TestDataManagerFrm, TreesButtonsLoadingAndGoingOn) {
    TApplicationUser app;
    TManagerWindowEnv env;
    QTreeWidget* left = env.W().LeftTree();
    ASSERT_EQ(left->topLevelItemCount(), 2);
    EXPECT_EQ(ToUtf8(left->topLevelItem(0)->text(0)), "A.txt");
    EXPECT_EQ(left->topLevelItem(0)->childCount(), 2);
    EXPECT_TRUE(left->topLevelItem(0)->isExpanded());
    // The old combined date and time are shown split.
    EXPECT_EQ(env.W().DatePicker()->date(), QDate(2021, 3, 4));
    EXPECT_EQ(env.W().TimePicker()->time(), QTime(8, 9, 10));

    // Sets of two sources: no delete or export; of one source: both.
    env.Select({env.SetItem(env.A[0]), env.SetItem(env.B[0])});
    EXPECT_FALSE(env.Enabled("BtnDel"));
    EXPECT_FALSE(env.Enabled("BtnOutput"));
    EXPECT_TRUE(env.Enabled("BtnRight"));
    env.Select({env.SetItem(env.A[0]), env.SetItem(env.A[1])});
    EXPECT_TRUE(env.Enabled("BtnDel"));
    EXPECT_TRUE(env.Enabled("BtnOutput"));
    EXPECT_FALSE(env.Enabled("btnCopy"));

    // Only the rate loaded: going on is refused and the window stays.
    env.Select({env.SetItem(env.A[1])});
    QTest::mouseClick(env.W().Button("BtnRight"), Qt::LeftButton);
    ASSERT_EQ(env.LoadedNodes().size(), 1u);
    EXPECT_NE(env.LoadedNodes()[0].find(":A.txt"), std::string::npos);
    EXPECT_FALSE(env.W().RightTree()->topLevelItem(0)->icon(0).isNull());
    env.W().btnDrawClick();
    EXPECT_EQ(env.Prompt.Last(), Msg("message333"));
    EXPECT_EQ(env.W().result(), QDialog::Rejected);
    EXPECT_TRUE(env.W().isVisible());

    // A loaded set is not deleted.
    env.Prompt.Texts.clear();
    env.Select({env.SetItem(env.A[1])});
    QTest::mouseClick(env.W().Button("BtnDel"), Qt::LeftButton);
    EXPECT_EQ(env.Prompt.Last(), Msg("message367"));
    EXPECT_NE(env.SetItem(env.A[1]), nullptr);

    // With the pressure loaded too the window is accepted.
    QTest::mouseClick(env.W().Button("BtnRightAll"), Qt::LeftButton);
    EXPECT_EQ(env.LoadedNodes().size(), 3u);
    env.W().RightTreeEnter();
    EXPECT_FALSE(env.Enabled("BtnDel"));
    EXPECT_TRUE(env.Enabled("btnDraw"));
    env.W().btnDrawClick();
    EXPECT_EQ(env.W().result(), QDialog::Accepted);
    EXPECT_EQ(env.Document().BaseData.TestInfos.TestDate, "2021/03/04");
    EXPECT_EQ(env.Document().BaseData.TestInfos.StartTime, "08:09:10");
}

// "压力计算" > "井口压力折算" is a condensate well's (fluid kinds 8 and 9) and
// only where the conversion window is registered; it converts the data set of
// the source tree's current node, saying whether sets are loaded, and the trees
// show what it added.
TEST(TestDataManagerFrm, TheWellheadConversionOfACondensateWell) {
    TApplicationUser app;
    TManagerWindowEnv env;
    QAction* item = env.W().WellheadAction();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->objectName().toStdString(), "N7");
    std::vector<std::pair<std::string, bool>> asked;
    TDataManager& doc = env.Document();
    const auto convert = [&](QWidget* parent, const std::string& table, bool loaded) {
        EXPECT_EQ(parent, &env.W());
        asked.emplace_back(table, loaded);
        if (asked.size() == 1) {
            AddSource(doc, "B.txt^1", {"32.2"}, 5, 20);
        }
    };
    env.W().SetWellheadConversion(convert);
    env.Select({env.SetItem(env.A[0])});
    EXPECT_FALSE(item->isVisible()) << "an oil well";

    for (const int fluid : {8, 9}) {
        doc.BaseData.WellBaseInfo.LiquidType = fluid;
        env.W().SetWellheadConversion(nullptr);
        env.Select({env.SetItem(env.A[0])});
        EXPECT_FALSE(item->isVisible()) << "no conversion window registered";
        env.W().SetWellheadConversion(convert);
        env.Select({env.SetItem(env.A[0])});
        EXPECT_TRUE(item->isVisible()) << fluid;
        EXPECT_TRUE(item->isEnabled());
        env.Select({env.W().LeftTree()->topLevelItem(0)});
        EXPECT_FALSE(item->isEnabled()) << "a source, not a data set";
    }

    env.Select({env.SetItem(env.B[0])});
    item->trigger();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], std::pair(env.B[0], false));
    QTreeWidget* left = env.W().LeftTree();
    ASSERT_EQ(left->topLevelItemCount(), 3) << "the converted source is listed";
    QTest::mouseClick(env.W().Button("BtnRightAll"), Qt::LeftButton);
    env.Select({env.SetItem(env.B[0])});
    item->trigger();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(asked[1].second) << "sets are loaded";
}

// Editing a source opens the data reception window in edit mode on its sets; the
// window refreshes the manager when it has stored.
TEST(TestDataManagerFrm, EditingASourceOpensTheReceptionWindowOnIt) {
    TApplicationUser app;
    TManagerWindowEnv env;
    int made = 0;
    env.W().SetReceptionFactory([&](QWidget* parent) {
        ++made;
        return std::make_unique<TTestDataInputFrm>(&env.Session, parent, &env.Prompt);
    });
    env.Select({env.W().LeftTree()->topLevelItem(0)});
    EXPECT_TRUE(env.Enabled("BtnEdit"));
    bool seen = false;
    OnNextDialog<TTestDataInputFrm>([&](TTestDataInputFrm& window) {
        seen = true;
        EXPECT_EQ(window.Input().Mode(), TReceptionMode::Edit);
        EXPECT_EQ(window.Input().ColumnCount(), 4) << "numbers, time and the two sets";
        EXPECT_EQ(window.Input().RowCount(), 20);
        window.reject();
    });
    QTest::mouseClick(env.W().Button("BtnEdit"), Qt::LeftButton);
    EXPECT_TRUE(seen);
    EXPECT_EQ(made, 1);
    // Nothing was stored: the lists are as they were.
    EXPECT_EQ(env.W().LeftTree()->topLevelItemCount(), 2);
}

// "压力合并": two gauges whose records overlap in time, put into order in the
// merge-order dialog (the later gauge first) and merged in that order: where
// the times overlap the first of the order is kept, and the message says which
// samples were left out over which times.
TEST(TestDataManagerFrm, CombineMergesThePressuresInTheChosenOrderAndReportsTheOverlap) {
    TApplicationUser app;
    TReceptionEnv env;
    TAbstractTavixFile& file = *env.Document().DocumentFile;
    const auto gauge = [&](const char* source, double first, double last, double base) {
        std::vector<std::string> tables;
        env.Document().TestData.AddDataSets(file, source, {"", "32.2"},
                                            {0, ConvertDataTitle("32.2")}, tables);
        TTestDataRecord r{0, {0}, {0}};
        for (double t = first; t <= last; t += 1) {
            r.Time.push_back(t);
            r.Value.push_back(base + t);
            ++r.Count;
        }
        file.AddOriginalData(r, tables[1]);
        return tables[1];
    };
    const std::string early = gauge("early.txt", 0, 10, 10); // 0..10 h
    const std::string late = gauge("late.txt", 8, 20, 100);  // 8..20 h
    env.SaveAndReopen();
    TTestDataManagerFrm window(&env.Session, nullptr, nullptr, &env.Prompt);
    window.show();
    const auto node = [&](const std::string& table) {
        return window.LeftTree()
            ->findItems(ToQString(table), Qt::MatchExactly | Qt::MatchRecursive, 3)
            .front();
    };
    QTreeWidget* tree = window.LeftTree();

    // One pressure set alone is not a merge.
    tree->clearSelection();
    node(early)->setSelected(true);
    window.LeftTreeEnter();
    window.Button("CombineBtn")->click();
    EXPECT_EQ(env.Prompt.Last(), Msg("message4845"));
    EXPECT_TRUE(env.Prompt.Questions.empty());

    node(late)->setSelected(true);
    window.LeftTreeEnter();
    std::vector<std::string> listed;
    window.OnCombineOrder = [&](TPressCombineFrm& order) {
        listed = order.TableNames();
        order.MoveUp(1); // the later gauge first
        QTimer::singleShot(0, &order, &QDialog::accept);
    };
    window.Button("CombineBtn")->click();
    EXPECT_EQ(env.Prompt.Questions, std::vector<std::string>{Msg("message331")});
    EXPECT_EQ(listed, (std::vector<std::string>{early, late}));

    // The new set: the early gauge before 8 h, the late gauge from 8 h on.
    TTestDataManager& list = env.Document().TestData;
    const int merged = list.Count() - 1;
    ASSERT_EQ(list.GetItem(merged).SourceFile, Msg("message4844"));
    EXPECT_EQ(list.GetItem(merged).ParamCode, "32.2");
    const TTestDataRecord r = env.Points(merged);
    ASSERT_EQ(r.Count, 21);
    for (int i = 1; i <= r.Count; ++i) {
        const double t = i - 1;
        EXPECT_EQ(r.Time[static_cast<size_t>(i)], t);
        EXPECT_EQ(r.Value[static_cast<size_t>(i)], t < 8 ? 10 + t : 100 + t) << t;
    }
    const std::string report = env.Prompt.Last();
    EXPECT_EQ(report.rfind(Msg("message4848") + "21" + Msg("message4849") + Msg("message4851"), 0),
              0u)
        << report;
    EXPECT_NE(
        report.find("early.txt / " + early + ": 3" + Msg("message4847") + "8.0000 - 10.0000 h"),
        std::string::npos)
        << report;
    EXPECT_TRUE(env.Session.IsModified());
}

// ---- The rate-history editor

class TEditorWindowEnv : public TReceptionEnv {
public:
    TEditorWindowEnv() {
        TFlowHistoryRecord& h = Document().AnalysisData.ExRateHistory;
        h.Count = 2;
        h.Time = {0, 0, 24};
        h.Q = {0, 100, 50};
        h.P = {0, 20, 20000.0 / 1000};
        h.GOR = h.Fw = h.Qgn = h.Vap = {0, 0, 0};
        h.FlowType = {0, 1, 2};
        h.Used = {false, true, true};
        Session.CurrentState.CurrentPeriodId = 1;
        if (TParam* density = Document().BaseData.BaseParams.FindByCode("3.1")) {
            density->Value = 0.85;
        }
        Window = std::make_unique<TFlowHistoryForm>(&Session, nullptr, nullptr, &Prompt);
        Window->show();
    }
    ~TEditorWindowEnv() { Window.reset(); }
    TFlowHistoryForm& W() { return *Window; }
    QString Cell(int row, int column) const {
        return Window->Model()->index(row, column).data().toString();
    }
    // Opens the unit dialog by a click on the caption of the column, chooses the
    // unit (and the density), presses OK and tells whether the dialog closed.
    bool ChooseUnit(int column, const QString& unit, double density = -1) {
        bool closed = false;
        OnNextDialog<TSelectFlowHistoryForm>([&](TSelectFlowHistoryForm& dialog) {
            dialog.UnitList()->setCurrentText(unit);
            if (density >= 0) {
                dialog.DensityEdit()->setValue(density);
            }
            dialog.btnOkClick();
            closed = !dialog.isVisible();
            if (!closed) {
                dialog.reject();
            }
        });
        QHeaderView* header = Window->Tree()->horizontalHeader();
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
        return closed;
    }

    std::unique_ptr<TFlowHistoryForm> Window;
};

TEST(FlowHistoryForm, ShowsConvertsAndStoresTheRateHistory) {
    TApplicationUser app;
    TEditorWindowEnv env;
    QTableView* tree = env.W().Tree();
    ASSERT_EQ(env.W().Model()->rowCount(), 2);
    EXPECT_EQ(env.Cell(0, rcRate), "100.00000");
    EXPECT_TRUE(tree->isColumnHidden(rcGor));
    EXPECT_FALSE(tree->isColumnHidden(rcPressure));
    // The row of the selected period is drawn red.
    EXPECT_TRUE(env.W().Model()->index(1, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(env.W().Model()->index(0, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(env.W().Button("DelBtn")->isEnabled());
    tree->selectRow(1);
    EXPECT_TRUE(env.W().Button("DelBtn")->isEnabled());

    // Rates shown in STB/d and pressures in at (the unit file's 6.289811 STB
    // per m3, 98066.5 Pa), each with the decimals its factor leaves of the five
    // of m3/d and MPa; the captions follow.
    EXPECT_TRUE(env.ChooseUnit(rcRate, "STB/d"));
    EXPECT_EQ(env.Cell(0, rcRate), "628.9811");
    EXPECT_EQ(env.Cell(1, rcRate), "314.4906");
    EXPECT_NE(env.W()
                  .Model()
                  ->headerData(rcRate, Qt::Horizontal, Qt::DisplayRole)
                  .toString()
                  .indexOf("STB/d"),
              -1);
    EXPECT_TRUE(env.ChooseUnit(rcPressure, "at"));
    EXPECT_EQ(env.Cell(1, rcPressure), "203.9432");
    // A density of 0 cannot convert to t/d: the dialog stays and nothing changes.
    EXPECT_FALSE(env.ChooseUnit(rcRate, "t/d", 0));
    EXPECT_EQ(env.Prompt.Last(), Msg("message3804"));
    EXPECT_EQ(env.Cell(0, rcRate), "628.9811");

    // A typed rate in the unit shown is stored in m3/d; OK closes the editor.
    ASSERT_TRUE(
        env.W().Model()->setData(env.W().Model()->index(1, rcRate), "62.89811", Qt::EditRole));
    QTest::mouseClick(env.W().Button("OkBtn"), Qt::LeftButton);
    EXPECT_EQ(env.W().result(), QDialog::Accepted);
    const TFlowHistoryRecord& h = env.Document().AnalysisData.ExRateHistory;
    ASSERT_EQ(h.Count, 2);
    EXPECT_NEAR(h.Q[1], 100, 1e-9);
    EXPECT_NEAR(h.Q[2], 10, 1e-9);
    EXPECT_NEAR(h.P[2], 20, 1e-6);
    EXPECT_EQ(env.Document().AnalysisData.RateHistory.Count, 2);
}

// Absurd values typed into the grid, driven through its real cell editors: each
// is refused at its cell (its refusal there names the column, the value, the
// range and the unit shown; no message box), the cell stays in edit with the
// text typed, and nothing is stored; choosing another cell opens it again with
// the text, Escape keeps the old value, and OK stores nothing while a cell is
// refused.
TEST(FlowHistoryForm, AbsurdValuesTypedIntoTheGridAreRefusedAtTheirCells) {
    TApplicationUser app;
    TEditorWindowEnv env;
    QTableView* tree = env.W().Tree();
    ASSERT_TRUE(env.ChooseUnit(rcRate, "Mscf/d"));
    struct TCase {
        int Row, Column;
        const char* Typed;
        const char* Range; // the range and the unit as the refusal says them
    };
    const TCase cases[] = {
        {1, rcRate, "1e15", "3531467 Mscf/d"},
        {1, rcTime, "1e30", "1000000 h"},
        {0, rcPressure, "NaN", "500 MPa"},
        {1, rcPressure, "-3", "500 MPa"},
    };
    const auto editorAt = [tree](const QModelIndex& at) {
        return qobject_cast<QLineEdit*>(tree->indexWidget(at));
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        const QModelIndex at = env.W().Model()->index(c.Row, c.Column);
        const QString before = at.data(Qt::EditRole).toString();
        tree->setCurrentIndex(at);
        tree->edit(at);
        QLineEdit* editor = editorAt(at);
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromLatin1(c.Typed));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no box takes the keys";
        ASSERT_EQ(editorAt(at), editor) << "the cell stays in edit";
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.Typed));
        const QString said = TCheckedCellDelegate::RefusalOf(editor);
        EXPECT_TRUE(said.contains(QString::fromLatin1(c.Typed))) << said.toStdString();
        EXPECT_TRUE(said.contains(QString::fromLatin1(c.Range))) << said.toStdString();
        EXPECT_TRUE(said.startsWith(
            ToQString(env.W().Editor().CellRefusal(c.Column, c.Typed).value_or("(none)"))))
            << said.toStdString();
        EXPECT_EQ(at.data(Qt::EditRole).toString(), before) << "nothing stored";
        // More typing goes on in the refused cell.
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClicks(editor, QStringLiteral("0"));
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.Typed) + QStringLiteral("0"));
        // Another cell chosen: the edit ends as the view ends it, refused again,
        // and the cell opens again with the text typed.
        tree->setCurrentIndex(env.W().Model()->index(c.Row == 0 ? 1 : 0, rcTime));
        QApplication::processEvents();
        QLineEdit* again = editorAt(at);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->text(), QString::fromLatin1(c.Typed) + QStringLiteral("0"));
        EXPECT_EQ(at.data(Qt::EditRole).toString(), before);
        // Escape gives the old value back.
        QTest::keyClick(again, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(editorAt(at), nullptr);
        EXPECT_EQ(at.data(Qt::EditRole).toString(), before);
    }
    // A value in range is taken as before.
    const QModelIndex rate = env.W().Model()->index(1, rcRate);
    tree->setCurrentIndex(rate);
    tree->edit(rate);
    ASSERT_NE(editorAt(rate), nullptr);
    editorAt(rate)->selectAll();
    QTest::keyClicks(editorAt(rate), QStringLiteral("3.5e6"));
    QTest::keyClick(editorAt(rate), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(editorAt(rate), nullptr);
    EXPECT_EQ(rate.data(Qt::EditRole).toString(), QStringLiteral("3.5e6"));

    // OK while a refused cell is open: its refusal is said, nothing is stored.
    const QModelIndex time = env.W().Model()->index(1, rcTime);
    tree->setCurrentIndex(time);
    tree->edit(time);
    ASSERT_NE(editorAt(time), nullptr);
    editorAt(time)->selectAll();
    QTest::keyClicks(editorAt(time), QStringLiteral("1e30"));
    QTest::keyClick(editorAt(time), Qt::Key_Return);
    QString box;
    OnNextDialog<Tzzmessagebox>([&box](Tzzmessagebox& dialog) {
        box = dialog.Label()->text();
        dialog.reject();
    });
    env.W().OkBtnClick();
    EXPECT_NE(env.W().result(), QDialog::Accepted);
    EXPECT_TRUE(box.contains(QStringLiteral("1e30"))) << box.toStdString();
    EXPECT_EQ(env.Document().AnalysisData.ExRateHistory.Time[2], 24) << "nothing stored";
    EXPECT_EQ(env.Document().AnalysisData.ExRateHistory.Q[2], 50);
}

// ---- The point-rate dialog

TEST(INPutQForm, TheRateIsGivenBackInCubicMetres) {
    TApplicationUser app;
    TRecordingPrompt prompt;
    struct TCase {
        int FluidKind;
        const char* Unit; // null: no unit choice
        const char* Rate;
        double Density;
        bool Closes;
        double Expected;
    };
    const TCase cases[] = {
        {1, "STB/d", "628.9811", 0.85, true, 100}, {1, "t/d", "85", 0.85, true, 100},
        {1, "t/d", "85", 1.05, true, 80.95238},    {1, "t/d", "85", 0, false, 85},
        {1, "m^3/d", "12.5", 0.85, true, 12.5},    {2, nullptr, "629", 0.85, true, 629},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Unit ? c.Unit : "gas") + " " + c.Rate);
        TINPutQForm dialog(nullptr, &prompt);
        dialog.Prepare(3.25, 21.5, c.FluidKind, 0.85);
        dialog.show();
        EXPECT_EQ(dialog.UnitList()->isVisible(), c.Unit != nullptr);
        EXPECT_FALSE(dialog.GorEdit()->isEnabled());
        if (c.Unit) {
            dialog.UnitList()->setCurrentText(QString::fromLatin1(c.Unit));
        }
        EXPECT_EQ(dialog.DensityPanel()->isVisible(), c.Unit && std::string(c.Unit) == "t/d");
        dialog.DensityEdit()->setValue(c.Density);
        dialog.FlowEdit()->setText(QString::fromLatin1(c.Rate));
        dialog.Button1Click();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.Closes);
        EXPECT_NEAR(dialog.Rate(), c.Expected, 1e-9);
        EXPECT_DOUBLE_EQ(dialog.Time(), 3.25);
        EXPECT_DOUBLE_EQ(dialog.Pressure(), 21.5);
    }
}

// 500 STB/d of an oil well whose liquid density is 0.85 g/cm3: the volume
// units convert through the unit file's STB per m3 alone (the density converts
// tonnes only): 500 STB/d is 500 x 0.158987294928 = 79.49365 m3/d.
// Bad values are refused with their message, the dialog stays open and the
// fields keep what was typed.
TEST(INPutQForm, FieldUnitsConvertAndBadValuesAreRefusedWithTheirMessage) {
    TApplicationUser app;
    {
        TRecordingPrompt prompt;
        TINPutQForm dialog(nullptr, &prompt);
        dialog.Prepare(12.5, 20.1, 0, 0.85);
        dialog.show();
        dialog.UnitList()->setCurrentText(QStringLiteral("STB/d"));
        EXPECT_FALSE(dialog.DensityPanel()->isVisible());
        dialog.FlowEdit()->setText(QStringLiteral("500"));
        dialog.Button1Click();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_NEAR(dialog.Rate(), 79.493647464, 1e-4);
        EXPECT_EQ(dialog.property("PointRate").toDouble(), dialog.Rate());
        EXPECT_EQ(dialog.UnitList()->currentIndex(), 0) << "shown in m3/d afterwards";
        EXPECT_TRUE(prompt.Texts.empty());
    }
    struct TCase {
        int FluidKind;
        const char* Unit;
        const char* Rate;
        double Density;
        const char* Gor;
        const char* WaterCut;
        const char* Key; // null: accepted
    };
    const TCase cases[] = {
        {0, "m^3/d", "abc", 0.85, "0", "0", "message4861"},
        {0, "m^3/d", "", 0.85, "0", "0", "message4861"},
        {0, "m^3/d", "1e999", 0.85, "0", "0", "message4861"},
        {0, "m^3/d", "-40", 0.85, "0", "0", nullptr}, // injection
        {0, "m^3/d", "0", 0.85, "0", "0", nullptr},   // shut in
        {0, "t/d", "85", 0, "0", "0", "message4862"},
        {0, "t/d", "85", 2, "0", "0", "message4862"},
        {0, "t/d", "85", 2.5, "0", "0", "message4862"},
        {0, "t/d", "85", 1.99, "0", "0", nullptr},
        {4, "m^3/d", "50", 0.85, "0", "1.2", "message4863"},
        {4, "m^3/d", "50", 0.85, "0", "-0.1", "message4863"},
        {5, "m^3/d", "50", 0.85, "-5", "0.3", "message4864"},
        {5, "m^3/d", "50", 0.85, "x", "0.3", "message4864"},
        {5, "m^3/d", "50", 0.85, "800", "1", nullptr},
        // Without the oil-water fields their values are not read.
        {1, "m^3/d", "50", 0.85, "-5", "7", nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Unit) + " " + c.Rate + " density " + std::to_string(c.Density) +
                     " GOR " + c.Gor + " Fw " + c.WaterCut);
        TRecordingPrompt prompt;
        TINPutQForm dialog(nullptr, &prompt);
        dialog.Prepare(3.25, 21.5, c.FluidKind, 0.85);
        dialog.show();
        dialog.UnitList()->setCurrentText(QString::fromLatin1(c.Unit));
        dialog.DensityEdit()->setValue(c.Density);
        dialog.FlowEdit()->setText(QString::fromLatin1(c.Rate));
        dialog.GorEdit()->setText(QString::fromLatin1(c.Gor));
        dialog.WaterCutEdit()->setText(QString::fromLatin1(c.WaterCut));
        dialog.Button1Click();
        if (c.Key) {
            EXPECT_NE(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(prompt.Last(), Msg(c.Key));
            EXPECT_EQ(dialog.FlowEdit()->text().toStdString(), c.Rate) << "kept as typed";
            EXPECT_EQ(dialog.UnitList()->currentText().toStdString(), c.Unit);
        } else {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_TRUE(prompt.Texts.empty()) << prompt.Last();
        }
    }
    // Every refusal has its text in both languages.
    for (const char* key : {"message4861", "message4862", "message4863", "message4864"}) {
        EXPECT_NE(Msg(key, "chinese"), Msg(key, "english")) << key;
        EXPECT_FALSE(Msg(key, "english").empty()) << key;
    }
}

} // namespace
} // namespace tavix::test
