/*
 * Computes relative permeability curves for pairs of fluids from numeric fields and edits a table
 * of water saturation rows, one dialog for either job. In the first, a changed field clears
 * Current_ and sends a request to the worker; the result comes back as a function that fills
 * Settings_, draws the charts and, when the user pressed OK, writes SettingsJson_ and accepts.
 * Settings_ and Current_ belong together: Draw reads the former, and the latter tells whether it
 * still matches the fields. The second dialog works on a copy of the document's rows inside its
 * table and writes them back on confirmation.
 */
#include "tavix/ui/welldata/RelPermFrms.h"

#include "tavix/core/MessageText.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/core/PseudoPressureBuild.h"
#include "tavix/document/DataManager.h"
#include "tavix/ui/charts/ChartWindows.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/welldata/CurveChart.h"
#include "tavix/ui/welldata/GridEditing.h"

#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tavix {

namespace {

using P = TRelPermPair;
// Pages are built for these pairs whatever the fluid; ShowPages then hides those the fluid does
// not have. The order here is also the order of the tabs.
constexpr std::array<P, RelPermPairCount> AllPairs = {P::OilWater, P::GasWater, P::OilGas};

// The enum value is used directly as an array position, so the values must run from 0 and stay
// below RelPermPairCount.
std::size_t Index(P pair) {
    return static_cast<std::size_t>(pair);
}

// What one calculation gives: per system its curves or the reason it has none,
// and the three-phase table when it was asked for.
struct TRelPermResult {
    // Starts as a copy of the inputs and receives the curves and the table, so values and results
    // travel together.
    TRelPermSettings Settings;
    // An empty text means that the pair was computed or was not asked for.
    std::array<std::string, RelPermPairCount> Errors;
    std::string TableError;
    // A stop applies to the whole request: curves finished before it are dropped as well.
    bool Stopped = false;
};

} // namespace

// ---- TfmXSQXSetup

TfmXSQXSetup::TfmXSQXSetup(TdmModel* python, TdmMain* dm, QWidget* parent)
    : TSettingsDialog(python, dm, parent) {
    setObjectName(QStringLiteral("fmXSQXSetup"));
    setWindowTitle(QStringLiteral("相渗曲线参数设置"));
    auto* top = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    Pages_ = new QTabWidget(this);
    Pages_->setObjectName(QStringLiteral("PageControl1"));
    for (const P pair : AllPairs) {
        const TRelPermPairInfo& info = RelPermPairInfo(pair);
        const std::string prefix = info.JsonName;
        auto* sheet = new QWidget(Pages_);
        sheet->setObjectName(QString::fromStdString(prefix + "Sheet"));
        auto* layout = new QHBoxLayout(sheet);
        auto* group = new QGroupBox(QStringLiteral("参数设置"), sheet);
        group->setObjectName(QString::fromStdString(prefix + "Group"));
        auto* fields = new QGridLayout(group);
        // Shown and SetSettingsJson read six edits for each pair, hidden pages included, so every
        // pair has to fill six entries of Edits_ here.
        for (std::size_t f = 0; f < info.Fields.size(); ++f) {
            // Names count from 1 while the array counts from 0: field 0 becomes "Edt1" after the
            // prefix, and its label "Edt1Lbl".
            const std::string name = prefix + "Edt" + std::to_string(f + 1);
            QDoubleSpinBox* edit = NumberEdit(name.c_str());
            edit->setParent(group);
            // The default is set before the signal is connected, so building the pages sends no
            // requests.
            edit->setValue(info.Fields[f].Default);
            edit->setKeyboardTracking(true);
            QLabel* label = Label((name + "Lbl").c_str(), QString::fromUtf8(info.Fields[f].Label));
            label->setParent(group);
            fields->addWidget(label, static_cast<int>(f), 0);
            fields->addWidget(edit, static_cast<int>(f), 1);
            Edits_[Index(pair)][f] = edit;
            connect(edit, &QDoubleSpinBox::valueChanged, this, [this] {
                // Cleared before the request goes out, so that an OK pressed before the new result
                // arrives computes the curves again instead of keeping the old ones.
                Current_ = false;
                RequestCurves(false, false);
            });
        }
        // The empty row below the fields takes the spare height and keeps them together at the
        // top.
        fields->setRowStretch(static_cast<int>(info.Fields.size()), 1);
        layout->addWidget(group);
        TCurveChart* chart = new TCurveChart(sheet);
        chart->setObjectName(QString::fromStdString(prefix + "Chart"));
        layout->addWidget(chart, 1);
        Charts_[Index(pair)] = chart;
        Sheets_[Index(pair)] = sheet;
        Pages_->addTab(sheet, QString::fromUtf8(info.PageCaption));
    }
    body->addWidget(Pages_, 2);
    // The three phases: the ternary chart beside the pages (the table itself is
    // computed on "确定" only).
    Ternary_ = new TfmTernary(this);
    // Wide enough for the triangle over the chart's height.
    Ternary_->setMinimumSize(520, 300);
    body->addWidget(Ternary_, 1);
    top->addLayout(body, 1);
    AddConfirmRow(top, [this] { Confirm(); });
    resize(1300, 520);
    // These three calls use the charts, the edits and the ternary window, so they must stay after
    // the widgets are built.
    SetChartCaptions();
    ShowPages();
    RequestCurves(true, false);
}

// The object name of a chart doubles as the key of its translated caption; the built-in caption is
// used when the language has no text for it.
void TfmXSQXSetup::SetChartCaptions() {
    for (const P pair : AllPairs) {
        TCurveChart* chart = Chart(pair);
        chart->SetCaption(FormTextOr(Language(), ToUtf8(chart->objectName()),
                                     QString::fromUtf8(RelPermPairInfo(pair).ChartCaption)));
    }
    Ternary_->SetCaption(FormTextOr(Language(), "TernaryChart", QStringLiteral("油气水三相曲线")));
}

void TfmXSQXSetup::ApplyLanguage(const std::string& language) {
    // SetChartCaptions and Draw ask Language() instead of taking the argument, so the base class
    // has to run first.
    TSettingsDialog::ApplyLanguage(language);
    SetChartCaptions();
    // Curves shown are drawn again with the texts of the language.
    for (const P pair : AllPairs) {
        // A chart without curves is skipped, which leaves its failure message in place.
        if (Chart(pair)->CurveCount() > 0) {
            Draw(pair);
        }
    }
}

// Tabs are hidden, not removed, so their edits stay alive for Shown and keep their values when the
// fluid changes.
void TfmXSQXSetup::ShowPages() {
    const std::vector<P> shown = RelPermPairsOf(FluidKind_);
    for (const P pair : AllPairs) {
        const bool on = std::find(shown.begin(), shown.end(), pair) != shown.end();
        Pages_->setTabVisible(Pages_->indexOf(Sheets_[Index(pair)]), on);
    }
    // The page that was current may just have been hidden, so the first page of the fluid is
    // brought forward.
    Pages_->setCurrentWidget(Sheets_[Index(FirstRelPermPair(FluidKind_))]);
    Ternary_->setVisible(HasThreePhaseTable(FluidKind_));
}

// Call this before SetSettingsJson, which restores with the fluid kind set here; a later change of
// kind does not read the stored text again. Setting the kind before the request also makes results
// still under way for the old kind recognisable.
void TfmXSQXSetup::SetFluidKind(int fluidKind) {
    FluidKind_ = fluidKind;
    ShowPages();
    Current_ = false;
    RequestCurves(true, false);
}

void TfmXSQXSetup::SetSettingsJson(const std::string& text) {
    SettingsJson_ = text;
    const TRestored<TRelPermSettings> restored = RestoreRelPerm(text, FluidKind_);
    Refused_ = restored.Refused;
    for (const P pair : AllPairs) {
        for (std::size_t f = 0; f < 6; ++f) {
            QDoubleSpinBox* edit = Edits_[Index(pair)][f];
            // Without the block each of the 18 values (three pairs of six) would send its own
            // request. One request follows after the loop, and it computes the curves afresh from
            // the restored fields.
            const QSignalBlocker block(edit);
            edit->setValue(restored.Settings[pair][f]);
        }
    }
    Current_ = false;
    RequestCurves(true, false);
}

// Fills in the field values only; curves and table are added later by the calculation.
TRelPermSettings TfmXSQXSetup::Shown() const {
    TRelPermSettings s;
    for (const P pair : AllPairs) {
        for (std::size_t f = 0; f < 6; ++f) {
            s[pair][f] = Edits_[Index(pair)][f]->value();
        }
    }
    return s;
}

// Runs in two steps. The function given to the worker calculates from copied inputs and touches no
// widget; the function it returns changes the members and the charts. Typing passes false for now,
// while opening, restoring and confirming pass true.
void TfmXSQXSetup::RequestCurves(bool now, bool confirm) {
    // On "确定" the curves already shown are kept; only the table is computed.
    const bool keepCurves = confirm && Current_ && !Worker().Busy();
    // Kept curves live in Settings_, so it is the starting point then; Shown would carry the
    // values without their curves.
    const TRelPermSettings shown = keepCurves ? Settings_ : Shown();
    const int kind = FluidKind_;
    TdmModel* dm = &Python();
    Worker().Request(
        [this, shown, kind, dm, confirm,
         keepCurves](const std::function<bool()>& stop) -> std::function<void()> {
            TRelPermResult r;
            r.Settings = shown;
            const TaryDouble grid = PvtSaturationGrid();
            try {
                // With kept curves the list is empty and the loop does nothing: pressing OK on
                // unchanged values leads straight to the three-phase table.
                for (const P pair : keepCurves ? std::vector<P>{} : RelPermPairsOf(kind)) {
                    try {
                        r.Settings.CurvesOf(pair) =
                            CalcRelPermCurves(*dm, pair, shown[pair], grid, stop);
                    } catch (const ECalculationStopped&) {
                        // A stop must leave the loop and skip the table too, so it is caught ahead
                        // of the general handler and passed on. Other failures are noted for their
                        // pair, and the next pair is still tried.
                        throw;
                    } catch (const std::exception& e) {
                        r.Errors[Index(pair)] = e.what();
                    }
                }
                // The table is made from the field values of the two oil pairs, not from their
                // curves, so it is attempted even when a curve failed.
                if (confirm && HasThreePhaseTable(kind)) {
                    try {
                        r.Settings.ThreePhase = CalcThreePhaseTable(*dm, shown[P::OilGas],
                                                                    shown[P::OilWater], grid, stop);
                    } catch (const ECalculationStopped&) {
                        throw;
                    } catch (const std::exception& e) {
                        r.TableError = e.what();
                    }
                }
            } catch (const ECalculationStopped&) {
                r.Stopped = true;
            }
            return [this, r, confirm, kind] {
                // The fluid was changed while this ran. SetFluidKind has already asked for new
                // curves, so this result must not overwrite them.
                if (kind != FluidKind_) {
                    return;
                }
                const std::string language = ActiveLanguage();
                // Must come before the loop, because Draw takes its curves from Settings_.
                Settings_ = r.Settings;
                std::string error;
                for (const P pair : RelPermPairsOf(kind)) {
                    // Drawn even for a failed pair, since Draw also sets the axis titles; the
                    // chart is then cleared and given its message.
                    Draw(pair);
                    const std::string& e = r.Errors[Index(pair)];
                    if (r.Stopped || !e.empty()) {
                        // A curve that could not be computed is not shown.
                        Settings_.CurvesOf(pair) = {};
                        Chart(pair)->Clear();
                        Chart(pair)->SetStatus(QString::fromStdString(
                            r.Stopped ? GetMessageText("message3414", language)
                                      : GetMessageText("message3708", language) + e));
                        // The first failure wins: if the first pair reports "a" and the second
                        // "b", the user is shown "a".
                        error = error.empty() ? e : error;
                    }
                }
                // A table failure is reported only when no curve failed.
                error = error.empty() ? r.TableError : error;
                // A plain recalculation can set this without a table; the table is then still
                // computed on confirmation.
                Current_ = !r.Stopped && error.empty();
                // Results of ordinary edits end here, with the charts updated and the dialog left
                // open.
                if (!confirm || !Confirming()) {
                    return;
                }
                SetConfirming(false);
                if (!Current_) {
                    ShowMessage(r.Stopped ? TFormMessage{"message3414", {}, TFormBox::Plain}
                                          : TFormMessage{"message3708", error, TFormBox::Plain});
                    return;
                }
                // Reached only with fresh curves and no error, so the stored text never holds a
                // partial result.
                SettingsJson_ = RelPermJson(Settings_, FluidKind_);
                accept();
            };
        },
        now);
}

// Shows what Settings_ holds for the pair and calculates nothing but the sum, so it can be
// repeated after a language change.
void TfmXSQXSetup::Draw(TRelPermPair pair) {
    const TRelPermPairInfo& info = RelPermPairInfo(pair);
    const TRelPermCurves& c = Settings_.CurvesOf(pair);
    TCurveChart& chart = *Chart(pair);
    chart.Clear();
    chart.SetAxisTitles(FormTextOr(Language(), "RelPermAxis", QStringLiteral("相对渗透率")),
                        QString::fromUtf8(info.BottomTitle));
    // Both curves are indexed along the grid below and need a value for each point. Curves that
    // are empty, as after a failure, leave a chart with titles only.
    if (c.Data1.size() != RelPermGridSize || c.Data2.size() != RelPermGridSize) {
        return;
    }
    const TaryDouble grid = PvtSaturationGrid();
    TaryDouble sum(grid.size());
    for (std::size_t i = 0; i < grid.size(); ++i) {
        sum[i] = c.Data1[i] + c.Data2[i];
    }
    chart.AddCurve(grid, c.Data1, QString::fromUtf8(info.Curve1), {Qt::red, 2, false, true});
    chart.AddCurve(grid, c.Data2, QString::fromUtf8(info.Curve2), {Qt::blue, 2, false, true});
    // The sum is drawn but not listed; the left axis is set from the two curves.
    chart.AddCurve(grid, sum, QStringLiteral("曲线3"), {Qt::black, 1, true, false});
    // The sum can run past the top of the axis: with curve maxima of 0.8 and 0.6 the axis ends at
    // 0.8, while a point where both are 0.5 has a sum of 1.0.
    const auto [lo1, hi1] = std::minmax_element(c.Data1.begin(), c.Data1.end());
    const auto [lo2, hi2] = std::minmax_element(c.Data2.begin(), c.Data2.end());
    chart.SetRanges(grid.front(), grid.back(), std::min(*lo1, *lo2), std::max(*hi1, *hi2));
}

void TfmXSQXSetup::Confirm() {
    // A second press while the first is being worked on is ignored.
    if (Confirming()) {
        return;
    }
    // The three-phase table is computed here, with the curves when they are not
    // those of the values shown.
    SetConfirming(true);
    // The flag has to be set before the request, because the result accepts the dialog only while
    // Confirming() holds.
    RequestCurves(true, true);
}

// ---- TXDSTLQXFrm

namespace {

// The columns are Sw, Krw and Kro, in that order when loading, adding and saving.
constexpr int RelPermColumns = 3;

} // namespace

TXDSTLQXFrm::TXDSTLQXFrm(TDocumentSession& session, QWidget* parent)
    : TWellDataDialog(parent), Session_(session) {
    setObjectName(QStringLiteral("XDSTLQXFrm"));
    setWindowTitle(QStringLiteral("相对渗透率曲线"));
    auto* top = new QVBoxLayout(this);
    Table_ = new QTableWidget(0, RelPermColumns, this);
    Table_->setObjectName(QStringLiteral("OwTreeList"));
    Table_->setHorizontalHeaderLabels({QStringLiteral("水饱和度(Sw)"),
                                       QStringLiteral("水相对渗透率(Krw)"),
                                       QStringLiteral("油相对渗透率(Kro)")});
    // Each column as wide as its title in the language shown (shared out
    // evenly, the English titles were cut).
    Table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Table_->setItemDelegate(new TNumberCellDelegate(true, Table_));
    top->addWidget(Table_, 1);
    auto* buttons = new QHBoxLayout;
    QPushButton* add = AddButton(buttons, "AddBtn", QStringLiteral("添加"));
    QPushButton* del = AddButton(buttons, "DeleteBtn", QStringLiteral("删除"));
    buttons->addStretch(1);
    QPushButton* ok = AddButton(buttons, "OkBtn", QStringLiteral("确定"));
    QPushButton* cancel = AddButton(buttons, "CancelBtn", QStringLiteral("取消"));
    top->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, [this] { AddRow(); });
    connect(del, &QPushButton::clicked, this, [this] { DeleteRow(); });
    connect(ok, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Table_, &QTableWidget::cellChanged, this,
            [this](int row, int column) { CellEdited(row, column); });
    resize(520, 420);
    // Without a document the table simply starts empty.
    if (const TDataManager* document = Session_.DataManager()) {
        // cellChanged is already connected, so filling the table unblocked would run CellEdited on
        // every loaded cell.
        const QSignalBlocker block(Table_);
        for (const TOilAndWaterRecord& r : document->BaseData.OilAndWater) {
            const int row = Table_->rowCount();
            Table_->insertRow(row);
            int c = 0;
            for (const std::string* text : {&r.Sw, &r.Krw, &r.Kro}) {
                auto* item = new QTableWidgetItem(QString::fromStdString(*text));
                // The user role holds the last accepted text of the cell; CellEdited returns to it
                // when an edit is refused.
                item->setData(Qt::UserRole, item->text());
                Table_->setItem(row, c++, item);
            }
        }
    }
}

void TXDSTLQXFrm::AddRow() {
    if (!CanAddRelPermRow(static_cast<std::size_t>(Table_->rowCount()))) {
        ShowMessage({"message361", {}, TFormBox::Plain});
        return;
    }
    // The new zeros are not user edits and must not pass through CellEdited.
    const QSignalBlocker block(Table_);
    const int row = Table_->rowCount();
    Table_->insertRow(row);
    for (int c = 0; c < RelPermColumns; ++c) {
        auto* item = new QTableWidgetItem(QStringLiteral("0"));
        item->setData(Qt::UserRole, item->text());
        Table_->setItem(row, c, item);
    }
    Table_->setCurrentCell(row, 0);
}

void TXDSTLQXFrm::DeleteRow() {
    const int row = Table_->currentRow();
    // With no current row the question is not asked. The document keeps the row until OK is
    // pressed.
    if (row < 0 || !AskOkCancel("message197")) {
        return;
    }
    Table_->removeRow(row);
}

void TXDSTLQXFrm::CellEdited(int row, int column) {
    QTableWidgetItem* item = Table_->item(row, column);
    if (!item) {
        return;
    }
    const std::string text = ToUtf8(item->text().trimmed());
    const bool number = IsValidNumberText(text, true);
    // The text is parsed only after it has proved to be a number.
    if (number && IsRelPermCellValue(ParseStoredFloat(text))) {
        // Storing the text emits cellChanged again. The second pass stores the same text, which Qt
        // treats as no change, so it ends there.
        item->setData(Qt::UserRole, item->text());
        return;
    }
    // The edit is refused: the cell keeps its value.
    const QSignalBlocker block(Table_);
    // Signals are blocked because putting the old text back would otherwise start another check.
    item->setText(item->data(Qt::UserRole).toString());
    ShowMessage({"message362", {}, TFormBox::Plain});
}

void TXDSTLQXFrm::Confirm() {
    if (Table_->rowCount() == 0) {
        ShowMessage({"message447", {}, TFormBox::Plain});
        return;
    }
    TDataManager* document = Session_.DataManager();
    // With nowhere to store the rows the dialog stays open.
    if (!document) {
        return;
    }
    TaryOilAndWater rows;
    for (int r = 0; r < Table_->rowCount(); ++r) {
        const auto cell = [&](int c) {
            // A cell without an item counts as "0", the same text a new row starts with.
            return Table_->item(r, c) ? ToUtf8(Table_->item(r, c)->text()) : std::string("0");
        };
        rows.push_back({cell(0), cell(1), cell(2)});
    }
    // The document is marked as modified only when the rows differ, so opening the dialog and
    // pressing OK leaves it unmodified.
    if (rows != document->BaseData.OilAndWater) {
        document->BaseData.OilAndWater = std::move(rows);
        Session_.SetModified(true);
    }
    accept();
}

void TXDSTLQXFrm::closeEvent(QCloseEvent* event) {
    // This only warns: the window still closes, and the document keeps its rows because Confirm
    // alone writes them.
    if (Table_->rowCount() == 0) {
        ShowMessage({"message447", {}, TFormBox::Plain});
    }
    TWellDataDialog::closeEvent(event);
}

void TXDSTLQXFrm::ApplyLanguage(const std::string& language) {
    TWellDataDialog::ApplyLanguage(language);
    ApplyColumnCaptions(Table_, language);
}

} // namespace tavix
