#include "tavix/ui/design/ResultViewForms.h"

#include "tavix/core/MessageText.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/DocumentState.h"
#include "tavix/model/Coordinate.h"
#include "tavix/model/FlowSegment.h"
#include "tavix/model/Model.h"
#include "tavix/model/Param.h"
#include "tavix/model/Units.h"
#include "tavix/ui/common/QtText.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFont>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <map>

namespace tavix {

namespace {

// The name column as wide as its longest name (caption rows spanned across the
// row do not count), but no wider than three fifths of the tree: a narrow
// table (the analysis results beside the plots) keeps its values in sight and
// elides the longer names, whose whole text is their tooltip.
void FitNameColumn(QTreeWidget* tree) {
    tree->resizeColumnToContents(0);
    const int most = tree->viewport()->width() * 3 / 5;
    if (most > 0 && tree->columnWidth(0) > most) {
        tree->setColumnWidth(0, most);
    }
}

// Fits the name column again when the tree's viewport changes size.
class TNameColumnFitter : public QObject {
public:
    explicit TNameColumnFitter(QTreeWidget* tree) : QObject(tree), Tree_(tree) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && watched == Tree_->viewport()) {
            FitNameColumn(Tree_);
        }
        return false;
    }

private:
    QTreeWidget* Tree_;
};

QTreeWidget* MakeTree(QGroupBox* box) {
    auto* tree = new QTreeWidget(box);
    tree->setObjectName(QStringLiteral("lstTree"));
    tree->setColumnCount(3);
    tree->setHeaderLabels({QStringLiteral("名称"), QStringLiteral("数值"), QStringLiteral("单位")});
    tree->setRootIsDecorated(false);
    tree->setSortingEnabled(false);
    tree->header()->setSectionsMovable(false);
    // The first column as wide as its longest name, up to three fifths of the
    // tree (FitNameColumn), which the user may drag wider.
    tree->header()->setSectionResizeMode(0, QHeaderView::Interactive);
    tree->viewport()->installEventFilter(new TNameColumnFitter(tree));
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A selected row in the selection's colours, its text white on dark blue:
    // with the item style alone the selection's text colour was drawn on the
    // style's light background and the row read as empty.
    tree->setStyleSheet(QStringLiteral("QTreeWidget::item { border: 1px solid #d0d0d0; }"
                                       "QTreeWidget::item:selected { background: #2f5f9f;"
                                       " color: #ffffff; }"));
    (new QVBoxLayout(box))->addWidget(tree);
    return tree;
}

void Frame(QWidget* form, const char* boxText, QGroupBox*& box, QTreeWidget*& tree,
           QPushButton*& button) {
    auto* layout = new QVBoxLayout(form);
    box = new QGroupBox(QString::fromUtf8(boxText), form);
    box->setObjectName(QStringLiteral("GroupBox1"));
    tree = MakeTree(box);
    layout->addWidget(box, 1);
    button = new QPushButton(QStringLiteral("关闭"), form);
    button->setObjectName(QStringLiteral("btn1"));
    layout->addWidget(button, 0, Qt::AlignRight);
    form->resize(560, 520);
}

// The tree's column headers from the form's language file (lstTreeColumn1..3),
// the Chinese texts where a file holds none.
void ApplyTreeHeaders(QWidget* form, QTreeWidget* tree, const std::string& language) {
    const TFormTexts texts(FormLanguageFileName(ActiveProgramFolder(), language),
                           form->objectName().toStdString());
    static const char* const Chinese[] = {"名称", "数值", "单位"};
    QStringList headers;
    for (int i = 0; i < 3; ++i) {
        const std::string key = "lstTreeColumn" + std::to_string(i + 1);
        headers << ToQString(texts.Caption(key).value_or(Chinese[i]));
    }
    tree->setHeaderLabels(headers);
}

} // namespace

TAnalysisTreeLabels StraightLineLabels(const TDataManager& document, const std::string& language) {
    TAnalysisTreeLabels labels;
    labels.Language = language;
    const TCoordinateItems& list = document.Coordinates;
    if (list.CurrentIndex < 0 || list.CurrentIndex >= list.Count()) {
        return labels;
    }
    // The titles are read with the language (the constructor reads the symbol
    // alone).
    TCoordinate shown(list.GetItem(list.CurrentIndex).Number, language, &document);
    shown.SetLanguage(language);
    const TResultTexts texts = TResultTexts::Of(language);
    // The clock named in words after the plot, its symbol after it: "Semilog
    // plot, superposition equivalent time (tesup)".
    std::string clockName = shown.CoordinateTypeName;
    const bool chinese = language == "chinese";
    if (!chinese && !clockName.empty() && clockName[0] >= 'A' && clockName[0] <= 'Z')
        clockName[0] = static_cast<char>(clockName[0] - 'A' + 'a');
    const std::string clock =
        (clockName.empty() ? std::string() : (chinese ? "，" : ", ") + clockName) + " (" +
        shown.Symbol + ")";
    labels.LogLog = texts.LineLabel + ": " + shown.YYCSDSTTitles.Title + clock;
    const std::map<std::string, std::string> titles = {{"BDST", shown.BDSTTitles.Title},
                                                       {"XXT", shown.XXTTitles.Title},
                                                       {"XXLT", shown.XXLTTitles.Title},
                                                       {"SXXLT", shown.SXXLTTitles.Title},
                                                       {"QMLT", shown.QMLTTitles.Title}};
    labels.PlotOf = [titles, clock, texts](const TFlowSegment& segment) {
        const auto it = titles.find(segment.ChartName);
        return texts.LineLabel + ": " + (it != titles.end() ? it->second : segment.ChartName) +
               clock;
    };
    labels.PseudoPressure = GetMessageText("message6307", language);
    // A line's slope as its plot's note gives it (pressure per log cycle on the
    // semi-log plot ...; the log-log line's a pure number), its intercept in the
    // unit of the plot's pressure axis.
    const TCoordinate* coordinate = document.Coordinates.Current();
    if (coordinate) {
        labels.LineUnit = [coordinate](const std::string& code, const TFlowSegment& segment,
                                       bool logLog) -> std::optional<TParamUnitRecord> {
            if (code == "17.14") {
                return coordinate->LineInterceptUnit();
            }
            if (code != LineSlopeCode) {
                return std::nullopt;
            }
            if (logLog) {
                return TParamUnitRecord{};
            }
            TParamUnitRecord unit = coordinate->LineSlopeUnit();
            unit.UnitLabel = coordinate->LineSlopeLabel(segment.ChartName);
            return unit;
        };
    }
    return labels;
}

void FillResultTree(QTreeWidget* tree, const std::vector<TResultRow>& rows) {
    tree->clear();
    for (const TResultRow& r : rows) {
        auto* item =
            new QTreeWidgetItem(tree, {ToQString(r.Name), ToQString(r.Value), ToQString(r.Unit)});
        // A caption without value or unit runs across the row: a long one (the
        // note naming the answer) does not widen the name column and push the
        // values out of the window.
        item->setFirstColumnSpanned(r.Value.empty() && r.Unit.empty());
        item->setToolTip(0, item->text(0));
        if (r.Header && r.Name.find(':') != std::string::npos) {
            // Segment headers: dark bold text on light green across the row
            // (yellow text read as nothing on the white the style leaves).
            QFont bold = item->font(0);
            bold.setBold(true);
            for (int c = 0; c < 3; ++c) {
                item->setBackground(c, QColor(0x80, 0xFF, 0x80));
                item->setForeground(c, QColor(0x10, 0x30, 0x10));
                item->setFont(c, bold);
            }
            item->setData(0, Qt::UserRole, QStringLiteral("header"));
        }
    }
    FitNameColumn(tree);
}

TResultViewFrm::TResultViewFrm(TDocumentSession* session, QWidget* parent)
    : TLanguageFrm(parent), Session_(session) {
    setObjectName(QStringLiteral("ResultViewFrm"));
    setWindowTitle(QStringLiteral("解释结果表"));
    Frame(this, "解释结果", GroupBox, lstTree, btn1);
    connect(btn1, &QPushButton::clicked, this, &QDialog::accept);
}

void TResultViewFrm::showEvent(QShowEvent* event) {
    TLanguageFrm::showEvent(event);
    FillInterpretationTable();
}

void TResultViewFrm::ApplyLanguage(const std::string& language) {
    TLanguageFrm::ApplyLanguage(language);
    ApplyTreeHeaders(this, lstTree, language);
}

void TResultViewFrm::FillInterpretationTable() {
    lstTree->clear();
    TDataManager* document = Session_ ? Session_->DataManager() : nullptr;
    if (!document || !Session_->CurrentModel) {
        return;
    }
    const std::string& language = Session_->CurrentState.CurrentLanguageName;
    const std::string unitSystem = Session_->CurrentState.CurrentUnitName;
    TInterpretationInput input;
    document->DocumentFile->ReadResultParams(input.Stored);
    input.Well = Session_->AnalysisParams;
    input.Texts = TResultTexts::Of(language.empty() ? "chinese" : language);
    const TTestDataRecord& periods = document->AnalysisData.FlowPeriods;
    const std::size_t k = static_cast<std::size_t>(std::max(document->AnalysisData.PeriodId, 0));
    if (k + 1 < periods.Time.size()) {
        input.PeriodDuration = periods.Time[k + 1] - periods.Time[k];
    }
    // A stored line slope as the current coordinate system's plots show it.
    const TCoordinate* coordinate = document->Coordinates.Current();
    const TParamUnitRecord slope =
        coordinate ? coordinate->LineSlopeUnit() : UnitOf(LineSlopeCode, unitSystem);
    input.Unit = [unitSystem, slope](const std::string& code) {
        return code == LineSlopeCode ? slope : UnitOf(code, unitSystem);
    };
    // The semi-log line's slope per log cycle and the lines' intercepts as
    // pressures; the log-log line's slope is a pure number.
    if (coordinate) {
        input.LineUnit = [coordinate](const std::string& code,
                                      int chart) -> std::optional<TParamUnitRecord> {
            if (code == "17.14") {
                return coordinate->LineInterceptUnit();
            }
            if (code != LineSlopeCode) {
                return std::nullopt;
            }
            if (chart == 92) {
                return TParamUnitRecord{};
            }
            TParamUnitRecord unit = coordinate->LineSlopeUnit();
            unit.UnitLabel = coordinate->LineSlopeLabel("BDST");
            return unit;
        };
    }
    // A gas well's pressures on the pressure scale, their pseudo-pressures beside.
    const TBaseDataManager* base = &document->BaseData;
    input.PressureScale = [base](const std::string& code, double value) {
        return FromPseudoPressureValue(base, code, value);
    };
    input.PseudoPressureLabel =
        GetMessageText("message6307", language.empty() ? "chinese" : language);
    FillResultTree(lstTree, BuildInterpretationTable(*Session_->CurrentModel, input));
}

TResultOtherViewFrm::TResultOtherViewFrm(TDocumentSession* session, QWidget* parent)
    : TLanguageFrm(parent), Session_(session) {
    setObjectName(QStringLiteral("ResultOtherViewFrm"));
    setWindowTitle(QStringLiteral("分析结果表"));
    // Over its window, under the dialogs opened after it.
    setWindowFlags(Qt::Tool);
    setModal(false);
    Frame(this, "分析结果", GroupBox, lstTree, btn1);
    connect(btn1, &QPushButton::clicked, this, [this] {
        if (OnReleased) {
            OnReleased();
        }
        hide();
    });
}

void TResultOtherViewFrm::ApplyLanguage(const std::string& language) {
    TLanguageFrm::ApplyLanguage(language);
    ApplyTreeHeaders(this, lstTree, language);
}

void TResultOtherViewFrm::FillResultTree() {
    lstTree->clear();
    if (!Session_ || !Session_->CurrentModel || !Session_->DataManager()) {
        return;
    }
    TDataManager* document = Session_->DataManager();
    const TBaseDataManager* base = &document->BaseData;
    const std::string language = Session_->CurrentState.CurrentLanguageName.empty()
                                     ? std::string("chinese")
                                     : Session_->CurrentState.CurrentLanguageName;
    tavix::FillResultTree(lstTree, BuildAnalysisTree(
                                       *Session_->CurrentModel,
                                       [base](const std::string& code, double value) {
                                           return FromPseudoPressureValue(base, code, value);
                                       },
                                       StraightLineLabels(*document, language)));
}

void TResultOtherViewFrm::showEvent(QShowEvent* event) {
    TLanguageFrm::showEvent(event);
    FillResultTree();
}

void TResultOtherViewFrm::closeEvent(QCloseEvent* event) {
    // Kept for the next showing.
    event->ignore();
    hide();
}

} // namespace tavix
