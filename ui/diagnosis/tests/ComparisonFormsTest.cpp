// The comparison windows on a real demonstration document: earlier documents
// opened over its log-log plot, and gauge sets of its test data compared with a
// reference gauge.

#include "SeriesManagerTestSupport.h"

#include "tavix/core/DmMain.h"
#include "tavix/core/MessageText.h"
#include "tavix/document/TinydbTavixFile.h"
#include "tavix/ui/charts/AnalysisCharts.h"
#include "tavix/ui/charts/QCustomPlot.h"
#include "tavix/ui/common/FileDialogs.h"
#include "tavix/ui/diagnosis/ComparisonForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include <fstream>
#include <iterator>

namespace tavix {
namespace {

std::string Bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TTestDataRecord Points(TaryDouble x, TaryDouble y) {
    return {static_cast<int>(x.size()) - 1, std::move(x), std::move(y)};
}

class ComparisonForms : public test::TSeriesManagerTest {
protected:
    // An earlier test of the well with its measured log-log lines.
    std::filesystem::path EarlierDocument() {
        const auto p = Folder.Path() / "well_2019.tavix";
        TFileInformationRecord info;
        info.FileName = p.string();
        TTinydbTavixFile f;
        f.CreateDocument(info);
        f.WriteLine(3, 92, 0, 3, "", "", 4, 0, Points({0, 0.1, 1, 10}, {0, 2e-4, 0.3, 1.2}));
        f.WriteLine(4, 92, 0, 3, "", "", 4, 0, Points({0, 0.1, 1, 10}, {0, -0.1, 0.2, -0.5}));
        f.Close();
        return p;
    }
    // A selected test data set of the open document, points from index 1.
    // A set of stored (internal) values, imported from a file in the unit of
    // the given factor.
    void AddSet(const std::string& source, const std::string& code, TaryDouble t, TaryDouble v,
                double importFactor = 1) {
        auto set = std::make_unique<TTestDataInformation>(source, code, 1);
        set->ParamUnit.UnitFactor = importFactor;
        set->Selected = true;
        set->Loaded = true;
        set->TableName = "TestTable" + source;
        set->Data = Points(std::move(t), std::move(v));
        Document().TestData.AddInformation(std::move(set));
    }
};

// A new document closes the window first and then replaces the plots; the
// window's deferred delete comes after its document's plots are gone and must
// not reach them (a random run crashed there on a new document).
TEST_F(ComparisonForms, AWindowClosedBeforeItsPlotsGoIsDeletedWithoutThem) {
    OpenBuildupWithModel();
    const auto earlier = EarlierDocument();
    auto* w = new TSimulateAnalyseFrm5(*Manager);
    w->setAttribute(Qt::WA_DeleteOnClose);
    ASSERT_TRUE(w->OpenComparisonFile(earlier));
    QPointer<TSimulateAnalyseFrm5> alive(w);
    w->close();
    Manager.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

TEST_F(ComparisonForms, EarlierDocumentsAddTitledLinesAndADamagedOneIsRefusedByName) {
    OpenBuildupWithModel();
    const auto earlier = EarlierDocument();
    const auto damaged = Folder.Path() / "damaged_2018.tavix";
    {
        const std::string whole = Bytes(earlier);
        std::ofstream(damaged, std::ios::binary) << whole.substr(0, whole.size() / 2);
    }
    const auto own = Session.FileName();
    const std::string ownBefore = Bytes(own), damagedBefore = Bytes(damaged),
                      earlierBefore = Bytes(earlier);
    TBaseChart& chart = *Manager->LogLogChart();
    const int graphsBefore = chart.graphCount();
    {
        TSimulateAnalyseFrm5 w(*Manager);
        std::vector<std::string> messages;
        w.ShowMessage = [&](const std::string& text) { messages.push_back(text); };
        EXPECT_EQ(chart.parentWidget()->window(), &w);

        EXPECT_FALSE(w.OpenComparisonFile(damaged));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("damaged_2018.tavix"), std::string::npos) << messages[0];
        EXPECT_TRUE(w.Lines().empty());
        EXPECT_EQ(chart.graphCount(), graphsBefore);
        EXPECT_EQ(Bytes(damaged), damagedBefore);

        // Through the open button as the user does it, then once more directly:
        // every opening adds its own pair.
        QueueFileDialogAnswer(earlier);
        w.btnBest->click();
        EXPECT_FALSE(w.btnBest->isChecked());
        EXPECT_TRUE(w.OpenComparisonFile(earlier));
        ASSERT_EQ(w.Lines().size(), 4u);
        EXPECT_EQ(messages.size(), 1u);
        EXPECT_EQ(w.Lines()[0]->name(), QStringLiteral("实际压差_well_2019"));
        EXPECT_EQ(w.Lines()[1]->name(), QStringLiteral("实际压力导数_well_2019"));
        EXPECT_EQ(w.Lines()[2]->name(), w.Lines()[0]->name());
        // Small values keep their precision; the derivative is drawn as absolute values.
        EXPECT_DOUBLE_EQ(w.Lines()[0]->data()->at(0)->value, 2e-4);
        EXPECT_DOUBLE_EQ(w.Lines()[1]->data()->at(0)->value, 0.1);
        EXPECT_DOUBLE_EQ(w.Lines()[1]->data()->at(2)->value, 0.5);
        // The list shows the new lines, and unticking one hides it.
        QListWidgetItem* last = w.lst1->item(w.lst1->count() - 1);
        EXPECT_EQ(last->text(), w.Lines()[3]->name());
        last->setCheckState(Qt::Unchecked);
        EXPECT_FALSE(w.Lines()[3]->visible());
        EXPECT_EQ(Bytes(earlier), earlierBefore);
        w.close();
        EXPECT_EQ(chart.graphCount(), graphsBefore);
        EXPECT_EQ(chart.parentWidget(), nullptr);
    }
    EXPECT_EQ(Bytes(own), ownBefore);
}

// An earlier test that was matched keeps its model's curves with its data (the
// automatic match's acceptance stores them): the comparison draws them, solid,
// over the earlier data; a document matched before they were stored shows its
// data alone.
TEST_F(ComparisonForms, AMatchedEarlierTestBringsItsModelCurves) {
    OpenBuildupWithModel();
    const auto matched = Folder.Path() / "well_2021.tavix";
    {
        TFileInformationRecord info;
        info.FileName = matched.string();
        TTinydbTavixFile f;
        f.CreateDocument(info);
        f.WriteLine(3, 92, 0, 3, "", "", 4, 0, Points({0, 0.1, 1, 10}, {0, 0.05, 0.3, 1.2}));
        f.WriteLine(4, 92, 0, 3, "", "", 4, 0, Points({0, 0.1, 1, 10}, {0, 0.04, 0.2, 0.5}));
        f.WriteLine(6, 92, 0, 3, "", "", 1, 0,
                    Points({0, 0.1, 1, 10, 100}, {0, 0.06, 0.31, 1.19, 2}));
        f.WriteLine(7, 92, 0, 3, "", "", 1, 0,
                    Points({0, 0.1, 1, 10, 100}, {0, -0.05, 0.21, 0.5, 0.5}));
        f.Close();
    }
    TSimulateAnalyseFrm5 w(*Manager);
    std::vector<std::string> messages;
    w.ShowMessage = [&](const std::string& text) { messages.push_back(text); };
    ASSERT_TRUE(w.OpenComparisonFile(matched));
    ASSERT_EQ(w.Lines().size(), 4u);
    EXPECT_EQ(w.Lines()[2]->name().toStdString(),
              GetMessageText("message4106", "chinese") + "well_2021");
    EXPECT_EQ(w.Lines()[3]->name().toStdString(),
              GetMessageText("message4107", "chinese") + "well_2021");
    EXPECT_EQ(w.Lines()[2]->pen().style(), Qt::SolidLine);
    EXPECT_EQ(w.Lines()[0]->pen().style(), Qt::DotLine);
    EXPECT_EQ(w.Lines()[2]->dataCount(), 4);
    EXPECT_DOUBLE_EQ(w.Lines()[3]->data()->at(0)->value, 0.05); // the derivative's size
    EXPECT_TRUE(w.Lines()[2]->visible());
    // Drawn: the plot holds them, and the list shows them ticked.
    EXPECT_TRUE(Manager->LogLogChart()->hasPlottable(w.Lines()[3]));
    QListWidgetItem* last = w.lst1->item(w.lst1->count() - 1);
    EXPECT_EQ(last->text(), w.Lines()[3]->name());
    EXPECT_EQ(last->checkState(), Qt::Checked);
    // An earlier document without model lines gives its data alone.
    ASSERT_TRUE(w.OpenComparisonFile(EarlierDocument()));
    EXPECT_EQ(w.Lines().size(), 6u);
    EXPECT_TRUE(messages.empty());
    w.close();
}

TEST_F(ComparisonForms, GaugeDifferencesAtTheReferenceTimesAndGaugesApartSaySo) {
    OpenBuildupWithModel();
    Document().TestData.Clear();
    // A: p = t at whole hours; B: p = 2t + 1 at half hours; a rate set; C apart in time.
    AddSet("A.txt", "32.2", {0, 0, 1, 2, 3, 4}, {0, 0, 1, 2, 3, 4});
    AddSet("B.txt", "32.7", {0, 0.5, 1.5, 2.5, 3.5}, {0, 2, 4, 6, 8});
    AddSet("rate.txt", "32.3", {0, 0, 4}, {0, 10, 10});
    AddSet("C.txt", "32.2", {0, 10, 11}, {0, 5, 5});
    TfrmPressureErrorChart w(&Session);
    w.show();
    ASSERT_EQ(w.Gauges().size(), 3u);
    ASSERT_EQ(w.cbbChart->count(), 3);
    EXPECT_EQ(w.cbbChart->itemText(2), QStringLiteral("C.txt"));
    ASSERT_EQ(w.DifferenceCurves().size(), 2u);
    // B - A at A's times 1, 2, 3 (inside B's range), by interpolation: t + 1.
    const QCPGraph* ba = w.DifferenceCurves()[0];
    EXPECT_EQ(ba->name(), QStringLiteral("B.txt-A.txt"));
    ASSERT_EQ(ba->dataCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(ba->data()->at(i)->key, i + 1);
        EXPECT_DOUBLE_EQ(ba->data()->at(i)->value, i + 2);
    }
    EXPECT_EQ(w.DifferenceCurves()[1]->dataCount(), 0);
    EXPECT_FALSE(w.NoticeLbl->isHidden());
    EXPECT_TRUE(w.NoticeLbl->text().contains(QStringLiteral("C.txt-A.txt")));
    EXPECT_TRUE(ba->visible());
    EXPECT_FALSE(w.GaugeCurves()[0]->visible());

    // B as the reference: A - B at B's times 0.5 .. 3.5 is -(t + 1); C still apart.
    w.cbbChart->setCurrentIndex(1);
    const QCPGraph* ab = w.DifferenceCurves()[0];
    EXPECT_EQ(ab->name(), QStringLiteral("A.txt-B.txt"));
    ASSERT_EQ(ab->dataCount(), 4);
    EXPECT_DOUBLE_EQ(ab->data()->at(0)->value, -1.5);
    EXPECT_TRUE(w.NoticeLbl->text().contains(QStringLiteral("C.txt-B.txt")));

    // The raw pressures instead of the differences.
    w.chkLine->setChecked(true);
    EXPECT_TRUE(w.GaugeCurves()[0]->visible());
    EXPECT_FALSE(ab->visible());
}

// Two gauges of the same pressures, one imported from a file in psi and one
// from a file in MPa, are the same gauge: both are shown in the unit system's
// pressure (psi in field units) and their difference is 0, not 144 times a
// pressure.
TEST_F(ComparisonForms, GaugesImportedInOtherUnitsAreComparedInOne) {
    OpenBuildupWithModel();
    Document().TestData.Clear();
    AddSet("psi.txt", "32.2", {0, 1, 2, 3}, {0, 20, 21, 22}, 145.0377);
    AddSet("mpa.txt", "32.2", {0, 1, 2, 3}, {0, 20, 21, 22}, 1);
    // The program's settings in field units.
    TdmMain main(test::TestProgramFolders(std::filesystem::path(TAVIX_SOURCE_DIR) / "data",
                                          Folder.Path() / "main"));
    main.UnitSystem = "FieldUnit";
    TfrmPressureErrorChart w(&Session);
    w.show();
    ASSERT_EQ(w.Gauges().size(), 2u);
    for (const auto& gauge : w.Gauges())
        EXPECT_NEAR(gauge.Value[1], 20 * 145.0377, 1e-6) << gauge.Title;
    ASSERT_EQ(w.DifferenceCurves().size(), 1u);
    const QCPGraph* difference = w.DifferenceCurves()[0];
    ASSERT_GT(difference->dataCount(), 0);
    for (int i = 0; i < difference->dataCount(); ++i)
        EXPECT_NEAR(difference->data()->at(i)->value, 0, 1e-9);
    EXPECT_TRUE(w.Chart->yAxis->label().endsWith(QStringLiteral(", psi")));
}

} // namespace
} // namespace tavix
