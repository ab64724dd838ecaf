/*
 * Lets the user compute tables of normalised pseudo-pressure and pseudo-time from the session's
 * document, look at them and export them as text. The window with the five table buttons leads to
 * ShowTable, directly or, for the standard pressure table, through a dialog that asks for the
 * largest pressure and the number of points. ShowTable computes in internal units and hands the
 * finished table to a window that converts it for display and keeps the original numbers for the
 * export. Messages and modal windows go through the replaceable members ShowMessage and ShowModal,
 * so the flow does not depend on how they are shown.
 */
#include "tavix/ui/analyses/PseudoTableForms.h"
#include "tavix/ui/common/LanguageForm.h"

#include "tavix/core/Errors.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/PseudoPressureTable.h"
#include "tavix/core/PythonBridge.h"
#include "tavix/core/TextFile.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/Param.h"
#include "tavix/model/Units.h"
#include "tavix/ui/common/FileDialogs.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace tavix {

namespace {

// The parent owns the button, so callers keep the plain pointer and do not delete it.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

void Tell(QWidget* parent, const std::string& text, const std::string& language) {
    ShowMessageDialog(parent, text, GetMessageText("message1", language), language, "MB_OK");
}

// The code whose unit and decimals a column of the tables takes: a pressure or
// pseudo-pressure (normalised, so a pressure too), or a time or pseudo-time.
const char* ColumnCode(const std::string& headerKey) {
    // A key that is not in this list, the empty one included, counts as a time. A new pressure
    // column therefore needs its header key here, or its values would be converted and labelled as
    // times.
    static const std::string pressures[] = {"message110", "message111", "message117", "message118"};
    return std::find(std::begin(pressures), std::end(pressures), headerKey) != std::end(pressures)
               ? "32.2"
               : "32.1";
}

// A header with its unit in the active unit system: "压力 (psi)".
QString HeaderWithUnit(const std::string& text, const char* code) {
    // A quantity without a unit label gets the bare text, not a pair of empty brackets.
    const TParamUnitRecord unit = UnitOf(code, ActiveUnitSystem());
    return unit.UnitLabel.empty() ? ToQString(text) : ToQString(text + " (" + unit.UnitLabel + ")");
}

// A pressure or time in the active unit system with its code's decimals.
QString ShownCell(const char* code, double internal) {
    // Unit and decimals are both looked up from the same code, so a cell cannot take its unit from
    // one quantity and its precision from another.
    return ToQString(
        ShownText(UnitOf(code, ActiveUnitSystem()), internal, TParam(code).Decimals, false));
}

} // namespace

TPPTCon_Params_Frm::TPPTCon_Params_Frm(QWidget* parent) : TLanguageFrm(parent) {
    setObjectName("PPTCon_Params_Frm");
    setWindowTitle(QStringLiteral("输入计算条件参数"));
    auto* grid = new QGridLayout(this);
    // The label is named after its edit, as in Edit2 and Edit2Label. ApplyLanguage finds the
    // labels by these names, so the two places must change together.
    const auto edit = [this, grid](const char* name, const QString& label, int row) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        auto* l = new QLabel(label, this);
        l->setObjectName(QString(name) + "Label");
        grid->addWidget(l, row, 0);
        grid->addWidget(e, row, 1);
        return e;
    };
    const QString unit = ToQString(UnitOf("32.2", ActiveUnitSystem()).UnitLabel);
    Edit1 = edit("Edit1", QStringLiteral("最小压力 (%1)").arg(unit), 0);
    Edit1->setText("0");
    // The minimum is fixed at 0: it is there for the user to see, and SpeedButton1Click does not
    // read it.
    Edit1->setEnabled(false);
    Edit2 = edit("Edit2", QStringLiteral("最大压力 (%1)").arg(unit), 1);
    Edit3 = edit("Edit3", QStringLiteral("点数"), 2);
    auto* buttons = new QHBoxLayout;
    SpeedButton1 = Button(this, "SpeedButton1", QStringLiteral("确定"));
    SpeedButton2 = Button(this, "SpeedButton2", QStringLiteral("取消"));
    Button3 = Button(this, "Button3", QStringLiteral("帮助"));
    for (QPushButton* b : {SpeedButton1, SpeedButton2, Button3})
        buttons->addWidget(b);
    grid->addLayout(buttons, 3, 0, 1, 2);
    connect(SpeedButton1, &QPushButton::clicked, this, &TPPTCon_Params_Frm::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &QDialog::reject);
    // The language is asked for at the moment of the message, so a change of language while the
    // dialog is open is followed.
    ShowMessage = [this](const std::string& text) { Tell(this, text, ActiveLanguage()); };
}

void TPPTCon_Params_Frm::ApplyLanguage(const std::string& language) {
    TLanguageFrm::ApplyLanguage(language);
    const bool english = language == "english";
    setWindowTitle(english ? QStringLiteral("Conditions") : QStringLiteral("输入计算条件参数"));
    // The pressures in the unit system's unit.
    const QString unit = ToQString(UnitOf("32.2", ActiveUnitSystem()).UnitLabel);
    // The labels are not kept as members, hence the search by object name; a name that is not
    // found is skipped. A language other than English gets the Chinese texts.
    const std::pair<const char*, QString> labels[] = {
        {"Edit1Label",
         (english ? QStringLiteral("Minimum pressure (%1)") : QStringLiteral("最小压力 (%1)"))
             .arg(unit)},
        {"Edit2Label",
         (english ? QStringLiteral("Maximum pressure (%1)") : QStringLiteral("最大压力 (%1)"))
             .arg(unit)},
        {"Edit3Label", english ? QStringLiteral("Points") : QStringLiteral("点数")}};
    for (const auto& [name, text] : labels)
        if (auto* l = findChild<QLabel*>(name))
            l->setText(text);
    SpeedButton1->setText(english ? QStringLiteral("OK") : QStringLiteral("确定"));
    SpeedButton2->setText(english ? QStringLiteral("Cancel") : QStringLiteral("取消"));
    Button3->setText(english ? QStringLiteral("Help") : QStringLiteral("帮助"));
}

// Both texts are checked in one call, which fills the two numbers and returns the key of a
// message, or an empty key when they are good. A refused text leaves the dialog open with what was
// typed, so that it can be corrected.
void TPPTCon_Params_Frm::SpeedButton1Click() {
    double pressure = 0;
    int points = 0;
    const std::string key = CheckPseudoTableConditions(
        Edit2->text().toStdString(), Edit3->text().toStdString(), pressure, points);
    if (!key.empty()) {
        ShowMessage(GetMessageText(key, ActiveLanguage()));
        return;
    }
    // Typed in the unit system's unit, computed in the internal one.
    pressure = Internal(UnitOf("32.2", ActiveUnitSystem()), TShownValue(pressure));
    // The callback runs while this dialog is still open, and its false keeps it open. When the
    // table cannot be computed, the user is thus back at the conditions just typed. Without a
    // callback the dialog simply accepts.
    if (!OnAccept || OnAccept(pressure, points))
        accept();
}

TTablePTShowFrm::TTablePTShowFrm(TPseudoTable table, const std::string& language, QWidget* parent)
    : TLanguageFrm(parent), Table_(std::move(table)), Language_(language) {
    // The table has been moved into Table_ by now and the parameter is left without usable
    // content, so everything below must read the member.
    setObjectName("TablePTShowFrm");
    setWindowTitle(ToQString(GetMessageText(Table_.CaptionKey, language)));
    auto* layout = new QVBoxLayout(this);
    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->verticalHeader()->setVisible(false);
    // Column 0 holds the row number, so the grid is one column wider than the table: grid column c
    // shows Table_.Columns[c - 1] but takes its header from HeaderKeys[c]. Two value columns make
    // a grid of three.
    const int columns = static_cast<int>(Table_.Columns.size()) + 1;
    StringGrid1->setColumnCount(columns);
    StringGrid1->setRowCount(Table_.Rows());
    // Each value column in the unit system's unit, labelled in its header, with
    // its quantity's decimals; the export keeps the internal numbers.
    QStringList headers;
    for (size_t c = 0; c < Table_.HeaderKeys.size(); ++c) {
        const std::string text = GetMessageText(Table_.HeaderKeys[c], language);
        headers << (c == 0 ? ToQString(text)
                           : HeaderWithUnit(text, ColumnCode(Table_.HeaderKeys[c])));
    }
    StringGrid1->setHorizontalHeaderLabels(headers);
    for (int r = 0; r < Table_.Rows(); ++r) {
        // Rows are numbered from 1 for the reader, while the data index r starts at 0.
        StringGrid1->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        for (int c = 1; c < columns; ++c) {
            const auto column = static_cast<size_t>(c);
            // The bounds test covers a table with fewer header keys than columns: such a column
            // has an empty key and is shown with the code for times.
            const char* code =
                ColumnCode(column < Table_.HeaderKeys.size() ? Table_.HeaderKeys[column] : "");
            auto* item = new QTableWidgetItem(
                ShownCell(code, Table_.Columns[column - 1][static_cast<size_t>(r)]));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            StringGrid1->setItem(r, c, item);
        }
    }
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->resizeColumnsToContents();
    layout->addWidget(StringGrid1);
    auto* buttons = new QHBoxLayout;
    const bool english = language == "english";
    SpeedButton1 =
        Button(this, "SpeedButton1",
               english ? QStringLiteral("Export as text") : QStringLiteral("导出为文本"));
    SpeedButton2 = Button(this, "SpeedButton2",
                          english ? QStringLiteral("Close") : QStringLiteral("退            出"));
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);
    layout->addLayout(buttons);
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QPushButton::clicked, this, &QDialog::accept);
    ShowMessage = [this](const std::string& text) { Tell(this, text, Language_); };
    // About 190 pixels for each value column and 100 for the rest, but at least 520: one value
    // column would give 290 and opens at 520, three give 670.
    resize(std::max(520, 100 + 190 * (columns - 1)), 480);
}

// Returns true only when the file has been written. A cancelled dialog and a failed write both
// return false, but only the failure is reported.
bool TTablePTShowFrm::SpeedButton1Click() {
    // The file dialog asks before it replaces a file.
    const auto file =
        AskSaveFile(this, QString(), ToQString(GetMessageText("message5912", ActiveLanguage())),
                    QStringLiteral("txt"));
    if (!file)
        return false;
    try {
        // The text is made from Table_ and not from the grid, so neither the display unit nor the
        // rounding of the cells reaches the file.
        WriteFileAtomic(*file, PseudoTableExportText(Table_));
    } catch (const std::exception& e) {
        ShowMessage(e.what());
        return false;
    }
    return true;
}

TCacPPTFrm::TCacPPTFrm(TDocumentSession* session, QWidget* parent)
    : TLanguageFrm(parent), Session_(session), Language_(ActiveLanguage()) {
    // The session may be null; the window still opens then, and its table buttons do nothing.
    setObjectName("CacPPTFrm");
    setWindowTitle(QStringLiteral("计算拟压力表"));
    auto* layout = new QVBoxLayout(this);
    BtnCalcS_PTT = Button(this, "BtnCalcS_PTT", QStringLiteral("计算标准化拟时间对应表"));
    BtnCalcS_PPT = Button(this, "BtnCalcS_PPT", QStringLiteral("计算标准化拟压力对应表"));
    BtnCalcAct_S_PTT = Button(this, "BtnCalcAct_S_PTT", QStringLiteral("实际标准化拟时间表"));
    BtnCalcAct_S_PPT = Button(this, "BtnCalcAct_S_PPT", QStringLiteral("实际标准化拟压力表"));
    BtnCalcAct_S_PTT_PPT =
        Button(this, "BtnCalcAct_S_PTT_PPT", QStringLiteral("实际标准化拟时间-拟压力表"));
    for (QPushButton* b :
         {BtnCalcS_PTT, BtnCalcS_PPT, BtnCalcAct_S_PTT, BtnCalcAct_S_PPT, BtnCalcAct_S_PTT_PPT})
        layout->addWidget(b);
    // The window closes by its own button too, not only by the title bar's.
    BtnClose_ = Button(this, "BtnClose", QStringLiteral("关闭"));
    layout->addWidget(BtnClose_, 0, Qt::AlignRight);
    connect(BtnClose_, &QPushButton::clicked, this, &QDialog::accept);
    using K = TPseudoTableKind;
    // Only the standard pressure table asks for conditions first. The other four kinds leave the
    // points and the largest pressure of ShowTable at their default arguments.
    connect(BtnCalcS_PTT, &QPushButton::clicked, this, [this] { ShowTable(K::StandardTime); });
    connect(BtnCalcS_PPT, &QPushButton::clicked, this, &TCacPPTFrm::BtnCalcS_PPTClick);
    connect(BtnCalcAct_S_PTT, &QPushButton::clicked, this, [this] { ShowTable(K::ActualTime); });
    connect(BtnCalcAct_S_PPT, &QPushButton::clicked, this,
            [this] { ShowTable(K::ActualPressure); });
    connect(BtnCalcAct_S_PTT_PPT, &QPushButton::clicked, this,
            [this] { ShowTable(K::ActualTimeAndPressure); });
    // The dialogs passed here live on the caller's stack. A replacement must be done with the
    // dialog when it returns and must not keep the reference.
    ShowModal = [](QDialog& d) { d.exec(); };
    ShowMessage = [this](const std::string& text) { Tell(this, text, Language_); };
}

void TCacPPTFrm::ApplyLanguage(const std::string& language) {
    TLanguageFrm::ApplyLanguage(language);
    // Stored before the early return below, so messages and new table windows follow the language
    // even when the captions of this window stay as they are.
    Language_ = language;
    // Another language keeps the captions as they are.
    if (language != "english" && language != "chinese")
        return;
    const bool english = language == "english";
    setWindowTitle(english ? QStringLiteral("PPT") : QStringLiteral("计算拟压力表"));
    const std::pair<QPushButton*, std::pair<QString, QString>> captions[] = {
        {BtnCalcS_PTT,
         {"Calculated standard pseudotime", QStringLiteral("计算标准化拟时间对应表")}},
        {BtnCalcS_PPT,
         {"Calculated standard pseudopressure", QStringLiteral("计算标准化拟压力对应表")}},
        {BtnCalcAct_S_PTT, {"Actual standard pseudotime", QStringLiteral("实际标准化拟时间表")}},
        {BtnCalcAct_S_PPT,
         {"Actual standard pseudopressure", QStringLiteral("实际标准化拟压力表")}},
        {BtnCalcAct_S_PTT_PPT,
         {"Actual standard time-pseudopressure", QStringLiteral("实际标准化拟时间-拟压力表")}}};
    for (const auto& [button, texts] : captions)
        button->setText(english ? texts.first : texts.second);
    BtnClose_->setText(english ? QStringLiteral("Close") : QStringLiteral("关闭"));
}

// Computes one table and shows it. The result tells the conditions dialog whether it may close:
// true once the table has been shown, false without a document or after an error that was
// reported.
bool TCacPPTFrm::ShowTable(TPseudoTableKind kind, int points, double maxPressure) {
    const TDataManager* document = Session_ ? Session_->DataManager() : nullptr;
    if (!document)
        return false;
    TPseudoTable table;
    try {
        // Gathering the input stands inside the try as well, so an error raised there is reported
        // in the same way as one from the computation.
        table = ComputePseudoTable(kind, PseudoTableInput(*document), points, maxPressure);
    } catch (const EGasTableInputError& e) {
        // The engine's text goes to the log, the user reads the program's message.
        AppendPythonLog(PythonLogFileName(), std::string("gas table: ") + e.what());
        ShowMessage(GetMessageText(e.Key(), Language_));
        return false;
    } catch (const ETavixError& e) {
        // This error is shown with its own text, untranslated. Exceptions of other types are not
        // handled here and pass on to the caller.
        ShowMessage(e.what());
        return false;
    }
    // The menu window is the parent even when the call comes from the conditions dialog, which is
    // still open underneath at that moment.
    TTablePTShowFrm shown(std::move(table), Language_, this);
    ShowModal(shown);
    return true;
}

void TCacPPTFrm::BtnCalcS_PPTClick() {
    const TDataManager* document = Session_ ? Session_->DataManager() : nullptr;
    if (!document)
        return;
    TPPTCon_Params_Frm conditions(this);
    const TPseudoTableInput input = PseudoTableInput(*document);
    // Proposes the largest pressure of the history, leaving out its first entry: 0, 20, 25, 22
    // give 25. The size test keeps the searched range from being empty, where there would be no
    // element to read; it relies on Pressures being as long as Times. The proposal is written in
    // the display unit because the dialog converts the text back on accepting. With fewer than two
    // points the field stays empty.
    if (input.Times.size() > 1)
        conditions.Edit2->setText(ShownCell(
            "32.2", *std::max_element(input.Pressures.begin() + 1, input.Pressures.end())));
    conditions.Edit3->setText(QString::number(input.HistoryCount));
    // Runs from inside the dialog's OK click. A false from ShowTable goes back to the dialog and
    // keeps it open.
    conditions.OnAccept = [this](double maxPressure, int points) {
        return ShowTable(TPseudoTableKind::StandardPressure, points, maxPressure);
    };
    ShowModal(conditions);
}

} // namespace tavix
