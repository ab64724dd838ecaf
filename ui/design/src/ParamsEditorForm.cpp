/*
 * Builds a form with rows for the well's base parameters and the current model's parameters, and
 * writes the typed values back into the open document. Rows are created once, in the constructor.
 * A fresh TParamsEditorModel is made for each fill, proposal or apply, so formatting and checking
 * work on the session's present state. Fields are tied to parameters by position, so the order in
 * which the edits are created has to stay the order of the specs and model rows. Accepting runs in
 * a fixed sequence: snapshot, apply, reload of the analysis record, trial of the model curve, then
 * either restore or notify.
 */
#include "tavix/ui/design/ParamsEditorForm.h"

#include "tavix/core/MessageText.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/core/PseudoPressureTable.h"
#include "tavix/document/DataManager.h"
#include "tavix/families/common/MemberModel.h"
#include "tavix/model/Model.h"
#include "tavix/model/WellData.h"
#include "tavix/ui/charts/ModelCurves.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/common/Help.h"
#include "tavix/ui/common/MainWindowServices.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>

namespace tavix {

namespace {

// The pointer goes into the current model and is null without a session or model. Callers fetch it
// anew each time instead of keeping it, because it dies with that model.
TParamItems* ModelParams(TDocumentSession* s) {
    return s && s->CurrentModel ? &s->CurrentModel->Params : nullptr;
}

std::string ModelCode(TDocumentSession* s) {
    return s && s->CurrentModel ? s->CurrentModel->ModelCode : std::string();
}

// What an accepted entry writes: the base values and the model's values and
// fitting bounds, to be put back when the model refuses the entry.
struct TEditedValues {
    // Both lists match the parameter lists by position, not by code, so a snapshot is usable only
    // while no parameter is added, removed or reordered.
    std::vector<double> Base;
    std::vector<std::array<double, 3>> Model;

    TEditedValues(const TParamItems& base, const TParamItems* model) {
        for (int i = 0; i < base.Count(); ++i) {
            Base.push_back(base[i].Value);
        }
        // A null model leaves the list empty, and PutBack then restores the base values alone.
        for (int i = 0; model && i < model->Count(); ++i) {
            const TParam& p = (*model)[i];
            Model.push_back({p.Value, p.MinValue, p.MaxValue});
        }
    }
    // The bounds go back together with the value because applying an entry may have widened them.
    // With a value of 5 in the range 1 to 10, an entry of 20 moves the upper bound; restoring the
    // value alone would leave the wider range behind. The double limit on each loop keeps the
    // index inside both the snapshot and the live list.
    void PutBack(TParamItems& base, TParamItems* model) const {
        for (int i = 0; i < base.Count() && static_cast<std::size_t>(i) < Base.size(); ++i) {
            base[i].Value = Base[static_cast<std::size_t>(i)];
        }
        for (int i = 0; model && i < model->Count() && static_cast<std::size_t>(i) < Model.size();
             ++i) {
            TParam& p = (*model)[i];
            const auto& [value, lower, upper] = Model[static_cast<std::size_t>(i)];
            p.Value = value;
            p.MinValue = lower;
            p.MaxValue = upper;
        }
    }
};

} // namespace

// One text shared by all instances of the form, handed out by reference so a caller can read or
// clear it. OkBtnClick stores refusals here; a successful apply leaves the earlier text standing,
// and the note about widened ranges is not stored.
std::string& LastMessageText() {
    static std::string text;
    return text;
}

// The steps at the end depend on order: repeated symbols are numbered before the model rows turn
// them into labels, and the base rows must exist before FillBaseParams writes into them.
TParamsEditorFrm::TParamsEditorFrm(TDocumentSession* session, int tag, QWidget* parent)
    : TLanguageFrm(parent), Session_(session), Tag_(tag) {
    setObjectName(QStringLiteral("ParamsEditorFrm"));
    setWindowTitle(QStringLiteral("参数编辑器"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    BaseParamsGbx = new QGroupBox(QStringLiteral("基本参数"), this);
    BaseParamsGbx->setObjectName(QStringLiteral("BaseParamsGbx"));
    LayerParamsGbx = new QGroupBox(QStringLiteral("储层参数"), this);
    LayerParamsGbx->setObjectName(QStringLiteral("LayerParamsGbx"));
    LiquidParamsGbx = new QGroupBox(QStringLiteral("流体参数"), this);
    LiquidParamsGbx->setObjectName(QStringLiteral("LiquidParamsGbx"));
    for (QGroupBox* g : {BaseParamsGbx, LayerParamsGbx, LiquidParamsGbx}) {
        // Constructing the grid with the box as parent installs it as the box's layout, which is
        // where BuildBaseRows finds it again.
        new QGridLayout(g);
        top->addWidget(g);
    }
    layout->addLayout(top);
    ModelParamsGbx = new QGroupBox(QStringLiteral("模型参数"), this);
    ModelParamsGbx->setObjectName(QStringLiteral("ModelParamsGbx"));
    layout->addWidget(ModelParamsGbx, 1);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* buttons = new QHBoxLayout(Panel1);
    const auto button = [this, buttons](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), Panel1);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    btn1 = button("btn1", "模型补录参数");
    buttons->addStretch();
    OkBtn = button("OkBtn", "确定");
    CancelBtn = button("CancelBtn", "取消");
    Button3 = button("Button3", "帮助");
    layout->addWidget(Panel1);
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    connect(btn1, &QPushButton::clicked, this, [this] { btn1Click(); });
    // Main is looked up when the button is pressed, not here, so it may be set after construction.
    // Without it the result is false, which btn1Click treats as a cancelled dialog.
    RunThermalDialog = [this] { return Main && Main->RunModalWindow("TRcmxParamFrm"); };
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this,
            [this] { ShowHtmlHelp(this, "7.模型选择.html"); });
    // Embedded, the form is a plain child widget with its button row hidden, so OkBtnClick has to
    // be called from outside rather than by a click.
    if (Tag_ == EmbeddedTag) {
        Panel1->hide();
        setWindowFlags(Qt::Widget);
    }
    // Repeated symbols are numbered once, as the rows are built.
    if (TParamItems* params = ModelParams(Session_)) {
        // The document is marked modified only if a symbol really was renumbered; merely opening
        // the form leaves it unmodified.
        if (NumberDuplicateParams(*params) && Session_->IsOpen()) {
            Session_->SetModified(true);
        }
    }
    BuildBaseRows();
    BuildModelParamRows();
    FillBaseParams();
}

TParamsEditorFrm::~TParamsEditorFrm() = default;

// Nothing is marked or refreshed unless the dialog returns true. The modified mark comes before
// the refresh, so it stays even if the refresh throws and only a message is shown.
void TParamsEditorFrm::btn1Click() {
    TDataManager* document = Session_ ? Session_->DataManager() : nullptr;
    if (!document) {
        return;
    }
    if (!RunThermalDialog()) {
        return;
    }
    Session_->SetModified(true);
    // The thermal-recovery model reads these values from its snapshot of the
    // document: it takes a new one.
    if (auto* member = dynamic_cast<families::TMemberModel*>(Session_->CurrentModel.get())) {
        try {
            member->RefreshContext(TakeModelContext(
                *document, Session_->CurrentState.PrepareToolBool, &Session_->AnalysisParams));
        } catch (const std::exception& error) {
            ShowMessage(GetMessageText("message1", Language_), error.what());
        }
    }
}

// Returns null when there is no document, and every caller checks for that. A missing model is
// allowed: the parameters are then null and the code empty, so the base rows can still be served.
std::unique_ptr<TParamsEditorModel> TParamsEditorFrm::MakeModel() const {
    TDataManager* document = Session_ ? Session_->DataManager() : nullptr;
    if (!document) {
        return nullptr;
    }
    auto model = std::make_unique<TParamsEditorModel>(
        document->BaseData.BaseParams, ModelParams(Session_), ModelCode(Session_), Language_);
    // A gas well analysed on pseudo-pressure: pi on the pressure scale.
    if (document->AnalysisMethod() == 0 && document->BaseData.PseudoPressureTable.Count > 0) {
        // The table is copied, and each of the two functions captures its own copy, so the
        // conversions don't depend on the document's table staying alive or unchanged. The first
        // turns pseudo-pressure into pressure for display, the second turns a typed pressure back.
        const TMPDataRecord table = document->BaseData.PseudoPressureTable;
        model->SetPressureScale([table](double m) { return PressureAtPseudoPressure(table, m); },
                                [table](double p) { return PseudoPressureAt(table, p); });
    }
    return model;
}

void TParamsEditorFrm::BuildBaseRows() {
    const std::string code = ModelCode(Session_);
    // The next free grid row of each box, counted separately because the specs of the three boxes
    // may be interleaved.
    int row[3] = {0, 0, 0};
    for (const TBaseRowSpec& spec : BaseRowSpecs()) {
        // r in the base box; thickness, porosity and Ct in the reservoir box; the
        // fluid rows in the fluid box.
        const int box = spec.Code == "1.1"                                    ? 0
                        : (spec.Code.starts_with("2.") && spec.Code != "2.8") ? 1
                                                                              : 2;
        // By the choice above, 1.1 gives box 0 and a code such as 2.3 box 1, while 2.8 is excepted
        // from its group and falls to box 2 with the remaining codes.
        QGroupBox* g = box == 0 ? BaseParamsGbx : box == 1 ? LayerParamsGbx : LiquidParamsGbx;
        // The cast is unchecked and relies on the constructor having given each of the three boxes
        // a QGridLayout.
        auto* grid = static_cast<QGridLayout*>(g->layout());
        auto* symbol = new QLabel(ToQString(spec.DefaultSymbol), g);
        symbol->setObjectName(ToQString(spec.SymbolLabel));
        auto* edit = new QLineEdit(g);
        edit->setObjectName(ToQString(spec.Edit));
        auto* unit = new QLabel(g);
        unit->setObjectName(ToQString(spec.UnitLabel));
        grid->addWidget(symbol, row[box], 0, Qt::AlignRight);
        grid->addWidget(edit, row[box], 1);
        grid->addWidget(unit, row[box], 2);
        ++row[box];
        // Rows that don't apply to this model are hidden, not left out. That keeps one edit per
        // spec, so a spec's position in BaseRowSpecs is also its index in BaseEdits.
        const bool shown = BaseRowShown(spec, code);
        for (QWidget* w : {static_cast<QWidget*>(symbol), static_cast<QWidget*>(edit),
                           static_cast<QWidget*>(unit)}) {
            w->setVisible(shown);
        }
        BaseEdits.push_back(edit);
        BaseSymbols_.push_back(symbol);
        BaseUnits_.push_back(unit);
    }
}

// These rows are placed at computed coordinates instead of by a layout. Without a document no rows
// are made and ValueEdits stays empty.
void TParamsEditorFrm::BuildModelParamRows() {
    const std::unique_ptr<TParamsEditorModel> model = MakeModel();
    if (!model) {
        return;
    }
    const std::vector<TEditorRow> rows = model->ModelRows();
    const std::vector<TRowPlace> places = LayoutModelParamRows(static_cast<int>(rows.size()));
    int bottom = 0, right = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TRowPlace& p = places[i];
        auto* symbol = new QLabel(ToQString(rows[i].Symbol + ":"), ModelParamsGbx);
        symbol->setGeometry(p.LabelLeft, p.LabelTop, RowLabelWidth, 20);
        symbol->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* edit = new QLineEdit(ToQString(rows[i].Text), ModelParamsGbx);
        edit->setObjectName(QStringLiteral("ModelParam%1").arg(i));
        edit->setGeometry(p.EditLeft, p.EditTop, RowEditWidth, 22);
        auto* unit = new QLabel(ToQString(rows[i].Unit), ModelParamsGbx);
        unit->setGeometry(p.UnitLeft, p.UnitTop, RowUnitWidth, 20);
        SymbolLabels.push_back(symbol);
        ValueEdits.push_back(edit);
        UnitLabels.push_back(unit);
        // The edit is 22 high, so adding 31 leaves 9 beneath it: an edit at top 100 ends at 122
        // and asks for a height of 131.
        bottom = std::max(bottom, p.EditTop + 31);
        right = std::max(right, p.UnitLeft + RowUnitWidth + 12);
    }
    // No layout manages the rows, so the box can't work out its own size; without this minimum the
    // lower or right-hand rows could be cut off.
    ModelParamsGbx->setMinimumSize(right, bottom);
}

// Offers values read from the diagnostic lines on the analysis charts. Only the edit texts change;
// the model gets them when the entry is applied. Without charts of the expected type nothing is
// proposed.
void TParamsEditorFrm::ProposeStartValues() {
    const std::unique_ptr<TParamsEditorModel> model = MakeModel();
    TParamItems* params = ModelParams(Session_);
    auto* charts = Main ? dynamic_cast<TChartSeriesManager*>(&Main->AnalysisCharts()) : nullptr;
    if (!model || !params || !charts) {
        return;
    }
    const TDiagnosticStart lines = charts->DiagnosticLineStart();
    const std::vector<TEditorRow> rows = model->ModelRows();
    for (std::size_t i = 0; i < rows.size() && i < ValueEdits.size(); ++i) {
        // Only a field that reads as zero is filled. A typed 0.05 is kept, and so is text that is
        // no number. The index check skips rows that don't point at a parameter of the current
        // model.
        const std::optional<double> shown = ParseEditorNumber(ToUtf8(ValueEdits[i]->text()));
        if (!shown || *shown != 0 || rows[i].Index < 0 || rows[i].Index >= params->Count()) {
            continue;
        }
        const TParam& p = (*params)[rows[i].Index];
        // Initial pressure is recognised by its symbol and the radius needs both code and symbol
        // to match; the others go by code alone. NaN marks a parameter with no proposal, and the
        // finite test below drops it along with any estimate that could not be formed.
        const double value = p.Code == "17.1"   ? lines.C
                             : p.Code == "17.3" ? lines.K
                             : p.Code == "17.2" ? lines.S
                             : p.Symbol == "pi" ? charts->PeriodInitialPressure()
                             : p.Code == "10.1" && p.Symbol == "re"
                                 ? lines.Radius
                                 : std::numeric_limits<double>::quiet_NaN();
        if (!std::isfinite(value)) {
            continue;
        }
        // The field shows the value converted to display units with the parameter's own decimals,
        // while the property set next keeps the unconverted number under the symbol's name.
        ValueEdits[i]->setText(ToQString(FormatNumber(p.Decimals, p.ToDisplay(value))));
        setProperty(("Start" + p.Symbol).c_str(), value);
    }
}

// Fills zero fields from what the document already holds, without needing charts. The model's own
// match value comes first; the well data's pressure is used for pi only when that match value is
// zero or not finite.
void TParamsEditorFrm::ProposeDocumentValues() {
    const std::unique_ptr<TParamsEditorModel> model = MakeModel();
    TParamItems* params = ModelParams(Session_);
    if (!model || !params) {
        return;
    }
    const TParam* wellPressure = Session_->DataManager()->BaseData.BaseParams.FindByCode("2.8");
    const std::vector<TEditorRow> rows = model->ModelRows();
    for (std::size_t i = 0; i < rows.size() && i < ValueEdits.size(); ++i) {
        const std::optional<double> shown = ParseEditorNumber(ToUtf8(ValueEdits[i]->text()));
        if (!shown || *shown != 0 || rows[i].Index < 0 || rows[i].Index >= params->Count()) {
            continue;
        }
        const TParam& p = (*params)[rows[i].Index];
        std::string text;
        if (std::isfinite(p.MatchValue) && p.MatchValue != 0) {
            text = model->ValueText(p, p.MatchValue);
        } else if (p.Symbol == "pi" && wellPressure && wellPressure->Value > 0) {
            // The well data's pressure is a pressure whatever scale pi is kept on.
            text = p.ShownNumber(wellPressure->Value);
        }
        if (!text.empty()) {
            ValueEdits[i]->setText(ToQString(text));
        }
    }
}

void TParamsEditorFrm::FillBaseParams() {
    const std::unique_ptr<TParamsEditorModel> model = MakeModel();
    if (!model) {
        return;
    }
    const std::vector<TEditorRow> rows = model->BaseRows();
    const std::vector<const TBaseRowSpec*>& specs = model->BaseSpecs();
    const auto all = BaseRowSpecs();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // The specs are pointers into the full table, so subtracting its start gives the edit's
        // index. If rows 0 and 1 point at entries 0 and 3, they fill BaseEdits[0] and
        // BaseEdits[3], stepping over the hidden rows.
        const std::size_t i = static_cast<std::size_t>(specs[r] - all.data());
        BaseEdits[i]->setText(ToQString(rows[r].Text));
        BaseUnits_[i]->setText(ToQString(rows[r].Unit));
    }
}

void TParamsEditorFrm::ApplyLanguage(const std::string& language) {
    // Stored first because FillBaseParams builds its model with this language. The refill rewrites
    // the base fields from the document; the model parameter fields are not touched.
    Language_ = language;
    TLanguageFrm::ApplyLanguage(language);
    FillBaseParams();
}

// Returns true only when the values were taken. On either refusal the form stays open with the
// typed text in place, so the user can correct it.
bool TParamsEditorFrm::OkBtnClick() {
    const std::unique_ptr<TParamsEditorModel> model = MakeModel();
    if (!model) {
        return false;
    }
    std::vector<std::string> base, values;
    const auto all = BaseRowSpecs();
    // Texts are collected in the order of BaseSpecs, which lets a refusal's row number lead back
    // to the field it came from.
    for (const TBaseRowSpec* spec : model->BaseSpecs()) {
        base.push_back(ToUtf8(BaseEdits[static_cast<std::size_t>(spec - all.data())]->text()));
    }
    for (QLineEdit* e : ValueEdits) {
        values.push_back(ToUtf8(e->text()));
    }
    TParamItems& baseParams = Session_->DataManager()->BaseData.BaseParams;
    // Has to be taken before Apply, which writes into these same parameters; afterwards the old
    // values would be lost.
    const TEditedValues before(baseParams, ModelParams(Session_));
    const std::optional<TEditorRefusal> refusal =
        model->Apply(base, values, GetMessageText("message4060", Language_));
    if (refusal) {
        LastMessageText() = refusal->Message;
        // The field refused is the one the user goes back to.
        const std::size_t row = static_cast<std::size_t>(refusal->Row);
        // Stays null when the refused row has no field here; the message is then shown without
        // moving the focus.
        QLineEdit* edit = nullptr;
        if (refusal->BaseRow && row < model->BaseSpecs().size()) {
            edit = BaseEdits[static_cast<std::size_t>(model->BaseSpecs()[row] - all.data())];
        } else if (!refusal->BaseRow && row < ValueEdits.size()) {
            edit = ValueEdits[row];
        }
        if (edit) {
            edit->setFocus();
            edit->selectAll();
        }
        const std::string caption = GetMessageText("message404", Language_);
        // A handler set in ShowMessage takes the place of the modal dialog, so the refusal can be
        // received without a window waiting for a click.
        if (ShowMessage) {
            ShowMessage(caption, refusal->Message);
        } else {
            ShowMessageDialog(this, refusal->Message, caption, Language_, "MB_OK");
        }
        return false;
    }
    // The analysis record takes the new base values.
    LoadBaseParamsIntoWellData(Session_->DataManager(), Session_->CurrentState.CurrentPeriodId,
                               Session_->AnalysisParams);
    // Values each in its range that the model cannot take together are refused
    // with its reason; the rows keep what was typed, the model what it held.
    if (const std::string reason = Tag_ == 0 ? ModelRefusal() : std::string(); !reason.empty()) {
        // The parameters go back first and the analysis record is loaded again after them, since
        // it is filled from the base values and already held the refused ones.
        before.PutBack(baseParams, ModelParams(Session_));
        LoadBaseParamsIntoWellData(Session_->DataManager(), Session_->CurrentState.CurrentPeriodId,
                                   Session_->AnalysisParams);
        std::string text = GetMessageText("message7640", Language_);
        // The two characters of the placeholder are replaced by the model's reason; a text without
        // the placeholder is shown as it is.
        if (const std::size_t at = text.find("%1"); at != std::string::npos) {
            text.replace(at, 2, reason);
        }
        LastMessageText() = text;
        const std::string caption = GetMessageText("message404", Language_);
        if (ShowMessage) {
            ShowMessage(caption, text);
        } else {
            ShowMessageDialog(this, text, caption, Language_, "MB_OK");
        }
        return false;
    }
    // A fitting range that moved to hold a typed value is said, never silent.
    if (!model->Widened().empty()) {
        std::string text;
        for (const std::string& line : model->Widened()) {
            text += (text.empty() ? "" : "\n") + line;
        }
        const std::string caption = GetMessageText("message1", Language_);
        if (ShowMessage) {
            ShowMessage(caption, text);
        } else {
            ShowMessageDialog(this, text, caption, Language_, "MB_OK");
        }
    }
    Session_->SetModified(true);
    // Runs while the form is still open and after the values are written and the document marked,
    // so the handler sees the new state.
    if (OnApplied) {
        OnApplied();
    }
    // Only the form with tag 0 closes itself here, and only that form tries the model curve above.
    if (Tag_ == 0) {
        accept();
    }
    return true;
}

// Tries the current model at a single point of its curve and returns the reason if it can't take
// the parameters, or an empty text if there is no objection. Having no charts, model or curve
// context counts as no objection, so the entry is then accepted.
std::string TParamsEditorFrm::ModelRefusal() const {
    auto* charts = Main ? dynamic_cast<TChartSeriesManager*>(&Main->AnalysisCharts()) : nullptr;
    if (!charts || !Session_ || !Session_->CurrentModel) {
        return {};
    }
    const TModelCurveContext c = charts->CurveContext();
    if (!c.Model) {
        return {};
    }
    try {
        // One finite pressure change is enough to accept the values. The status is read only after
        // this evaluation gave a result that isn't finite.
        if (std::isfinite(PressureChangeAt(c, PlotTime(c, 1.0), false))) {
            return {};
        }
    } catch (const std::exception&) {
        // The plots draw the curve next and say what failed.
        return {};
    }
    const std::string& status = c.Model->Status;
    // Only a status that begins with this wording is a refusal. Any other cause of a non-finite
    // result gives an empty text, and the entry stands.
    return status.starts_with("parameters out of range") ? status : std::string();
}

} // namespace tavix
