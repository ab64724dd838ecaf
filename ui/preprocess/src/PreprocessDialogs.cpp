/*
 * Builds the dialogs that name a flow-period type, edit the shut-in, move the start point and take
 * in a point or a rate. Pressures and rates are held in internal units, turned by Show into the
 * active unit system for the fields, and read back through Number and Internal. The shut-in and
 * start-point dialogs change the session's analysis data themselves and mark the document
 * modified. The other two change nothing outside and give their values through accessors. Captions
 * are found again by the object names AddEdit gives them, so that the unit labels can be put in
 * after a change of language.
 */
#include "tavix/ui/preprocess/PreprocessDialogs.h"
#include "tavix/model/Units.h"

#include "DialogParts.h"

#include "tavix/core/MessageText.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/document/DataManager.h"
#include "tavix/ui/common/Help.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/NumberBox.h"
#include "tavix/ui/common/QtText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace tavix {

namespace {

// A caption of the language that names an internal unit ("(MPa)") names the
// unit system's instead; the internal units' own captions stay as they are.
void ShowUnitInCaption(QWidget* form, const char* labelName, const char* internal,
                       const TParamUnitRecord& unit) {
    auto* caption = form->findChild<QLabel*>(QString::fromLatin1(labelName));
    // A factor of exactly 1.0 means that the shown and the internal unit agree, so the language's
    // own caption stands. Otherwise "(MPa)" becomes, say, "(psi)". A label name that is not found
    // is passed over in silence.
    if (!caption || unit.UnitLabel.empty() || unit.UnitFactor == 1.0) {
        return;
    }
    QString text = caption->text();
    text.replace(QString::fromLatin1(internal), QString::fromStdString(unit.UnitLabel));
    caption->setText(text);
}

// Adds a captioned line to the form. The caption's object name is the field's name plus "Label":
// "QEdt" gives "QEdtLabel". The ApplyLanguage methods look captions up by that name, so renaming a
// field without changing the lookup leaves its caption in the internal unit.
QLineEdit* AddEdit(QFormLayout* form, QWidget* parent, const char* name, const char* label,
                   const QString& text) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    auto* caption = new QLabel(QString::fromUtf8(label), parent);
    caption->setObjectName(QString::fromLatin1(name) + QStringLiteral("Label"));
    form->addRow(caption, edit);
    return edit;
}

std::optional<double> Number(const QLineEdit* edit) {
    bool ok = false;
    const double v = edit->text().trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

QString Fixed(double v, int decimals) {
    return QString::number(v, 'f', decimals);
}

} // namespace

// ---- Flow-period type ---------------------------------------------------------------------------

TBandTitleInputFrm::TBandTitleInputFrm(QWidget* parent) : TLanguageFrm(parent) {
    setObjectName(QStringLiteral("BandTitleInputFrm"));
    setWindowTitle(QStringLiteral("数据变换"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("流动段类型："), this);
    label->setObjectName(QStringLiteral("Label6"));
    List_ = new QComboBox(this);
    List_->setObjectName(QStringLiteral("cbb1"));
    // The user may type a type that is not in the list; Choice() therefore works from the text and
    // not from the selected index.
    List_->setEditable(true);
    row->addWidget(label);
    row->addWidget(List_, 1);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    QPushButton* ok = AddButton(buttons, this, "Button1", "确定");
    QPushButton* cancel = AddButton(buttons, this, "Button2", "取消");
    connect(AddButton(buttons, this, "BtnHelp", "帮助"), &QPushButton::clicked, this,
            [this] { ShowHtmlHelp(this, "5.数据预处理.html#period-type"); });
    layout->addLayout(buttons);
    // AddButton switches auto-default off, so OK has to be made the default explicitly for Enter
    // to press it.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TBandTitleInputFrm::showEvent(QShowEvent* event) {
    // The list is emptied and refilled on each show event, so a text typed or an item picked
    // during an earlier showing does not survive.
    TLanguageFrm::showEvent(event);
    // The items by language; the list starts at the first one.
    List_->clear();
    // Each item keeps its position as its data, the flow type id whatever the
    // language of its text.
    for (const std::string& item : FlowTypeItems(ActiveLanguage())) {
        // count() is read before the item goes in, so the first item gets "0", the second "1" and
        // so on. The order of FlowTypeItems thus decides the ids.
        List_->addItem(ToQString(item), QString::number(List_->count()));
    }
    List_->setCurrentIndex(0);
}

// Matches the current text against the texts now in the list, not against a fresh FlowTypeItems
// call, so the comparison is made in the language the user saw. The items' data is not used here.
TFlowTypeChoice TBandTitleInputFrm::Choice() const {
    std::vector<std::string> items;
    for (int i = 0; i < List_->count(); ++i) {
        items.push_back(ToUtf8(List_->itemText(i)));
    }
    return ChooseFlowType(items, ToUtf8(List_->currentText()));
}

// ---- Shut-in ------------------------------------------------------------------------------------

TInputWellShutInTQFrm::TInputWellShutInTQFrm(TDocumentSession& session, QWidget* parent,
                                             std::function<void()> refreshed)
    : TLanguageFrm(parent), Session_(session), Refreshed_(std::move(refreshed)) {
    setObjectName(QStringLiteral("InputWellShutInTQFrm"));
    setWindowTitle(QStringLiteral("关井前流动时间及流量编辑"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // Both stay 0 when there is no document or no shut-in is recorded.
    double t = 0, q = 0;
    if (const TDataManager* doc = session.DataManager()) {
        if (const auto shown = RecordedShutIn(doc->AnalysisData)) {
            t = shown->Time;
            q = shown->Rate;
        }
    }
    // The rate in the unit system's rate unit (STB/d in field units; a gas
    // well's in Mscf/d).
    const bool gas = session.DataManager() && session.DataManager()->FluidKind() == 2;
    Rate_ = UnitOf(gas ? "32.6" : "32.3", ActiveUnitSystem());
    // The replacement below relies on this text containing "m^3/d", five characters long. If it
    // were missing, find would give npos and replace would throw.
    std::string rateCaption = "关井前流量：(m^3/d)";
    if (!Rate_.UnitLabel.empty() && Rate_.UnitFactor != 1.0) {
        rateCaption.replace(rateCaption.find("m^3/d"), 5, Rate_.UnitLabel);
    }
    TimeEdt_ = AddEdit(form, this, "TimeEdt", "关井前流动时间：(h)", TNumberBox::NumberText(t));
    QEdt_ = AddEdit(form, this, "QEdt", rateCaption.c_str(),
                    TNumberBox::NumberText(Show(Rate_, q).Value()));
    // The texts are read back from the fields as the baseline that OkClick compares with, so
    // rounding in the display does not count as a change.
    ShownTime_ = TimeEdt_->text();
    ShownRate_ = QEdt_->text();
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    Ok_ = AddButton(buttons, this, "OKBtn", "确定");
    Cancel_ = AddButton(buttons, this, "CancelBtn", "取消");
    connect(AddButton(buttons, this, "HelpBtn", "帮助"), &QPushButton::clicked, this,
            [this] { ShowHtmlHelp(this, "5.数据预处理.html#shut-in"); });
    layout->addLayout(buttons);
    // Enter in the time goes to the rate; Enter in the rate is OK.
    connect(TimeEdt_, &QLineEdit::returnPressed, this, [this] {
        QEdt_->setFocus();
        QEdt_->selectAll();
    });
    connect(QEdt_, &QLineEdit::returnPressed, this, &TInputWellShutInTQFrm::OkClick);
    // textEdited reports only the user's own editing, not setText; OkClick covers the latter by
    // comparing texts. Once set, the mark stays, even if the user types the old text back.
    connect(TimeEdt_, &QLineEdit::textEdited, this, [this] { Changed_ = true; });
    connect(QEdt_, &QLineEdit::textEdited, this, [this] { Changed_ = true; });
    connect(Ok_, &QPushButton::clicked, this, &TInputWellShutInTQFrm::OkClick);
    connect(Cancel_, &QPushButton::clicked, this, &QDialog::reject);
    TimeEdt_->setFocus();
    TimeEdt_->selectAll();
    // Wide enough for the captions and a number of full precision.
    TimeEdt_->setMinimumWidth(160);
    QEdt_->setMinimumWidth(160);
    setMinimumWidth(460);
}

void TInputWellShutInTQFrm::ApplyLanguage(const std::string& language) {
    // The base class goes first, because the unit is put into whatever text the caption has at
    // that moment.
    TLanguageFrm::ApplyLanguage(language);
    ShowUnitInCaption(this, "QEdtLabel", "m^3/d", Rate_);
}

// Checks the fields, hands the two numbers to ApplyShutIn in internal units and closes the dialog,
// unless a number is still wanted from the user.
void TInputWellShutInTQFrm::OkClick() {
    // A field that refused its text keeps the old value: nothing is stored
    // until the user gives one it takes.
    if (StopForRefusedField()) {
        return;
    }
    TDataManager* doc = Session_.DataManager();
    // Without a document there is nothing to store into, so the dialog closes as if cancelled.
    if (!doc) {
        reject();
        return;
    }
    const std::string language = ActiveLanguage();
    // Text set into the fields (not only keys typed) counts as a change.
    Changed_ = Changed_ || TimeEdt_->text() != ShownTime_ || QEdt_->text() != ShownRate_;
    const auto t = Number(TimeEdt_);
    const auto shownRate = Number(QEdt_);
    const auto q =
        shownRate ? std::optional(Internal(Rate_, TShownValue(*shownRate))) : std::nullopt;
    // Unreadable numbers matter only after a change. With untouched fields the call below goes
    // ahead, and value_or(0) stands in for a number that could not be read, with Changed_ false
    // telling ApplyShutIn so.
    if (Changed_ && (!t || !q)) {
        // A text that is no number changes nothing; the dialog stays open.
        ShowMessageDialog(this, GetMessageText("message4005", language),
                          GetMessageText("message1", language), language, "MB_OK");
        return;
    }
    // NeedsTimeAndRate is the one result that keeps the dialog open. The others fall through to
    // accept(), and only Inserted and Edited touch the session.
    switch (ApplyShutIn(doc->AnalysisData, t.value_or(0), q.value_or(0), Changed_)) {
    case TShutInResult::NoRateHistory:
        ShowMessageDialog(this, GetMessageText("message206", language),
                          GetMessageText("message1", language), language, "MB_OK");
        break;
    case TShutInResult::NeedsTimeAndRate:
        // The dialog stays open for the two numbers.
        ShowMessageDialog(this, GetMessageText("message4700", language),
                          GetMessageText("message1", language), language, "MB_OK");
        return;
    case TShutInResult::Unchanged:
        break;
    case TShutInResult::Inserted:
    case TShutInResult::Edited:
        // The period id is reset and the document marked modified before the callback runs, so
        // that whatever it refreshes sees the new state.
        Session_.CurrentState.CurrentPeriodId = -1;
        Session_.SetModified(true);
        // The callback is optional; calling an empty std::function would throw.
        if (Refreshed_) {
            Refreshed_();
        }
        break;
    }
    accept();
}

// ---- Start point --------------------------------------------------------------------------------

TChangeStartDotFrm::TChangeStartDotFrm(TDocumentSession& session,
                                       TStartPointLogic::TRecompute recompute, QWidget* parent)
    : TLanguageFrm(parent), Session_(session) {
    setObjectName(QStringLiteral("ChangeStartDotFrm"));
    setWindowTitle(QStringLiteral("改变初始时间压力点"));
    TDataManager* doc = session.DataManager();
    // Stands in for the analysis data when no document is open. It is static, so it outlives this
    // constructor.
    static TAnalysisDataManager none;
    // The logic has to exist before the fields are made, since their first texts come from its
    // saved start point.
    Logic_ =
        std::make_unique<TStartPointLogic>(doc ? doc->AnalysisData : none, std::move(recompute));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // The start pressure is shown and typed in the unit system's pressure unit.
    Pressure_ = UnitOf("32.2", ActiveUnitSystem());
    // A measured point's values with the seven significant digits of the unit
    // files; an OK or a preview with a field left as shown takes the stored value
    // itself, so that a start point nobody edited is not moved by the rounding.
    ShownTime_ = ToQString(FormatPrintf("%.7g", Logic_->SavedStartTime()));
    ShownPressure_ =
        ToQString(FormatPrintf("%.7g", Show(Pressure_, Logic_->SavedStartPressure()).Value()));
    StartTimeEdt_ = AddEdit(form, this, "StartTimeEdt", "初始时间：(h)", ShownTime_);
    StartPressEdt_ = AddEdit(form, this, "StartPressEdt", "初始压力：(MPa)", ShownPressure_);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    QPushButton* change = AddButton(buttons, this, "ChangeBtn", "改变图形");
    QPushButton* resume = AddButton(buttons, this, "ResumeBtn", "恢复图形");
    QPushButton* ok = AddButton(buttons, this, "OkBtn", "确定(&O)");
    QPushButton* cancel = AddButton(buttons, this, "CancelBtn", "取消(&C)");
    connect(AddButton(buttons, this, "HelpBtn", "帮助"), &QPushButton::clicked, this,
            [this] { ShowHtmlHelp(this, "5.数据预处理.html#start-point"); });
    layout->addLayout(buttons);
    // There is nothing to restore until a preview has succeeded.
    resume->setEnabled(false);
    using R = TStartPointLogic::TResult;
    // Tries the typed point without closing the dialog. Later leaves the buttons as they are,
    // Failed disables restoring, and Done enables both restoring and OK.
    connect(change, &QPushButton::clicked, this, [this, resume, ok] {
        switch (Logic_->Preview(StartTime(), StartPressure())) {
        case R::Later:
            Say("message121");
            break;
        case R::Failed:
            Say("message122");
            resume->setEnabled(false);
            break;
        case R::Done:
            resume->setEnabled(true);
            ok->setEnabled(true);
            break;
        }
    });
    // Restoring also disables OK, which comes back only with the next successful preview. The
    // typed texts stay in the fields.
    connect(resume, &QPushButton::clicked, this, [this, resume, ok] {
        Logic_->Restore();
        resume->setEnabled(false);
        ok->setEnabled(false);
    });
    // OK reads the fields itself, so it works without a preview first. Later and Failed show their
    // message and leave the dialog open with the session untouched.
    connect(ok, &QPushButton::clicked, this, [this] {
        switch (Logic_->Accept(StartTime(), StartPressure())) {
        case R::Later:
            Say("message121");
            return;
        case R::Failed:
            Say("message122");
            return;
        case R::Done:
            break;
        }
        // The session keeps its own copy of the first point. It is taken from the analysis data
        // after Accept has succeeded, not from the fields.
        Session_.CurrentState.FristPiontX = Session_.DataManager()->AnalysisData.FirstPointX;
        Session_.CurrentState.FristPiontY = Session_.DataManager()->AnalysisData.FirstPointY;
        Session_.SetModified(true);
        accept();
    });
    // Connected to this class's reject(), not QDialog's, so that the logic is told of the cancel.
    connect(cancel, &QPushButton::clicked, this, &TChangeStartDotFrm::reject);
}

TChangeStartDotFrm::~TChangeStartDotFrm() = default;

// A saved time of 12.3456789 is shown as "12.34568"; while that text stands, the full saved value
// is returned. A typed "12.5" gives 12.5. Text that is no number gives NAN, which goes on to
// Preview or Accept.
double TChangeStartDotFrm::StartTime() const {
    if (StartTimeEdt_->text().trimmed() == ShownTime_) {
        return Logic_->SavedStartTime();
    }
    return Number(StartTimeEdt_).value_or(NAN);
}

// Works as StartTime(), but in two units: the comparison is with the text in the shown unit, while
// the result is in the internal one. An untouched field therefore skips the conversion there and
// back as well as the rounding.
double TChangeStartDotFrm::StartPressure() const {
    if (StartPressEdt_->text().trimmed() == ShownPressure_) {
        return Logic_->SavedStartPressure();
    }
    const std::optional<double> shown = Number(StartPressEdt_);
    return shown ? Internal(Pressure_, TShownValue(*shown)) : NAN;
}

void TChangeStartDotFrm::ApplyLanguage(const std::string& language) {
    TLanguageFrm::ApplyLanguage(language);
    // The constructor writes this caption with "MPa" whatever the unit system, so the active
    // unit's label gets in only here.
    ShowUnitInCaption(this, "StartPressEdtLabel", "MPa", Pressure_);
}

// Finds a button by the object name given in the constructor, such as "ChangeBtn"; the result is
// null for a name no button has.
QPushButton* TChangeStartDotFrm::Button(const char* objectName) const {
    return findChild<QPushButton*>(QString::fromLatin1(objectName));
}

// Escape and the window's close button also end up here, so the logic's Cancel runs for them just
// as for the cancel button, and before the dialog closes.
void TChangeStartDotFrm::reject() {
    Logic_->Cancel();
    TLanguageFrm::reject();
}

void TChangeStartDotFrm::Say(const char* key) {
    const std::string language = ActiveLanguage();
    ShowMessageDialog(this, GetMessageText(key, language), GetMessageText("message1", language),
                      language, "MB_OK");
}

// ---- Point input --------------------------------------------------------------------------------

TPointInputFrm::TPointInputFrm(bool askRate, double hours, double pressure, QWidget* parent,
                               bool gas)
    : TLanguageFrm(parent) {
    setObjectName(QStringLiteral("PointInputFrm"));
    setWindowTitle(askRate ? QStringLiteral("输入流量")
                           : ToQString(GetMessageText("message150", ActiveLanguage())));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // The pressure and the rate are shown and typed in the unit system's units;
    // Pressure() and Rate() give them back in MPa and m3/d.
    const std::string unitSystem = ActiveUnitSystem();
    Pressure_ = UnitOf("32.2", unitSystem);
    Rate_ = UnitOf(gas ? "32.6" : "32.3", unitSystem);
    // Puts the unit's label into the caption while building the form. The text passed in must
    // contain the internal unit's name, as the result of find is used unchecked.
    const auto caption = [](const char* text, const TParamUnitRecord& unit, const char* internal) {
        std::string c = text;
        if (!unit.UnitLabel.empty() && unit.UnitFactor != 1.0) {
            c.replace(c.find(internal), std::string_view(internal).size(), unit.UnitLabel);
        }
        return c;
    };
    // Time() parses this text again, so an untouched time comes back with six decimals: 1.23456789
    // is shown and returned as 1.234568.
    TimeEdt_ = AddEdit(form, this, "TimeEdt", "时间：(h)", Fixed(hours, 6));
    PressEdt_ = AddEdit(form, this, "PressEdt", caption("压力：(MPa)", Pressure_, "MPa").c_str(),
                        Fixed(Show(Pressure_, pressure).Value(), 6));
    FlowEdt_ =
        AddEdit(form, this, "FlowEdt", caption("该点之前流量 ：(m^3/d)", Rate_, "m^3/d").c_str(),
                QStringLiteral("0"));
    // When a rate is asked for, the time and pressure stay visible but locked, to show which point
    // it belongs to. Otherwise the rate line is hidden, and its caption has to be hidden
    // separately.
    TimeEdt_->setEnabled(!askRate);
    PressEdt_->setEnabled(!askRate);
    FlowEdt_->setVisible(askRate);
    form->labelForField(FlowEdt_)->setVisible(askRate);
    layout->addLayout(form);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Named as the point-rate form's buttons, so that a user's script finds them.
    box->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("Button1"));
    box->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("Button2"));
    connect(box, &QDialogButtonBox::accepted, this, [this, askRate] {
        // OK closes the dialog only if the fields of the current mode hold numbers; otherwise the
        // click has no effect. The test is whether a value is present, not whether it is nonzero,
        // so the preset rate "0" is accepted.
        if ((askRate && Rate()) || (!askRate && Time() && Pressure())) {
            accept();
        }
    });
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);
}

void TPointInputFrm::ApplyLanguage(const std::string& language) {
    TLanguageFrm::ApplyLanguage(language);
    ShowUnitInCaption(this, "PressEdtLabel", "MPa", Pressure_);
    ShowUnitInCaption(this, "FlowEdtLabel", "m^3/d", Rate_);
}

std::optional<double> TPointInputFrm::Time() const {
    return Number(TimeEdt_);
}
// Gives the pressure in the internal unit, or nothing if the field holds no number, so that
// callers need not know the active unit system.
std::optional<double> TPointInputFrm::Pressure() const {
    const std::optional<double> shown = Number(PressEdt_);
    return shown ? std::optional(Internal(Pressure_, TShownValue(*shown))) : std::nullopt;
}
// Converts like Pressure(), with the gas or liquid rate unit picked in the constructor. The field
// holds "0" even while hidden, so a value is present in the point mode too.
std::optional<double> TPointInputFrm::Rate() const {
    const std::optional<double> shown = Number(FlowEdt_);
    return shown ? std::optional(Internal(Rate_, TShownValue(*shown))) : std::nullopt;
}

} // namespace tavix
