/*
 * Dialog for the eleven condensate inputs and the conversion of one pressure table to bottom-hole
 * conditions. Form_ stands between the edit boxes and the stores: TakeValues copies the boxes into
 * it before anything is calculated or written, and ShowValues copies it back after anything is
 * read. Calculate can add a data set to the document at once, and Cancel doesn't take it out
 * again. OK stores the inputs as defaults and in the document, then closes.
 */
#include "tavix/ui/wellbore/CondensateFrm.h"

#include "tavix/core/DefaultValues.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/document/DataManager.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/NumberBox.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace tavix {

namespace {

std::string Msg(const char* key) {
    return GetMessageText(key, ActiveLanguage());
}

// An empty unit marks a relative quantity without dimension.
struct TEditLook {
    const char* Caption;
    const char* Unit;
};
// In the order of CondensateFields.
const std::array<TEditLook, 11> Looks = {{
    {"深度(H):", "m"},
    {"分离器的干气产量(qsg):", "m^3/d"},
    {"分离器日产油量(qo):", "m^3/d"},
    {"分离器的干气相对密度(gsg):", ""},
    {"凝析油的相对密度(go):", ""},
    {"气体粘度(μ):", "mPa·s"},
    {"油管直径(d):", "m"},
    {"地表温度(Ts):", "℃"},
    {"深度H处温度(Tf):", "℃"},
    {"井眼半径(rw):", "m"},
    {"焦耳-汤姆逊与动能组合项(F):", "K/m"},
}};

} // namespace

// The session is kept as a plain pointer and may be null; the handlers test it before use, and a
// non-null one must outlive the dialog.
TTestNXQzsFrm::TTestNXQzsFrm(TDocumentSession* session, std::string tableName, QWidget* parent)
    : TLanguageFrm(parent), Session_(session), TableName_(std::move(tableName)) {
    setObjectName("TestNXQzsFrm");
    setWindowTitle(QStringLiteral("凝析气井口折算井底"));
    // Both dialogs are called through members, so a function assigned to them later is used by the
    // handlers as well.
    Inform = [this](const std::string& text) {
        ShowMessageDialog(this, text, Msg("message1"), ActiveLanguage(), "MB_OK");
    };
    ConfirmDefaults = [this] {
        return ShowMessageDialog(this, "确认是否设置默认参数？", Msg("message1"), ActiveLanguage(),
                                 "MB_OKCANCEL") == IdOk;
    };
    auto* layout = new QGridLayout(this);
    for (std::size_t i = 0; i < Edits_.size(); ++i) {
        const int row = static_cast<int>(i);
        auto* label = new QLabel(QString::fromUtf8(Looks[i].Caption), this);
        label->setObjectName(QString("lbl") + CondensateFields[i].Key);
        auto* edit = new TNumberBox(this);
        // The box carries the field's key as its object name and the label the same key after
        // "lbl", which keeps the two apart in a lookup by name.
        edit->setObjectName(CondensateFields[i].Key);
        // A Qt double spin box starts with an upper limit of 99.99 and two decimals: a depth of
        // 3000 would be clamped and a term of 0.0001 rounded to 0.
        edit->setRange(-1e9, 1e9);
        edit->setDecimals(6);
        edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
        layout->addWidget(label, row, 0);
        layout->addWidget(edit, row, 1);
        layout->addWidget(new QLabel(QString::fromUtf8(Looks[i].Unit), this), row, 2);
        Edits_[i] = edit;
    }
    auto* buttons = new QHBoxLayout;
    auto button = [this, buttons](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(name);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* readDefaults = button("btnGetDefaultBtn", "调用默认值");
    QPushButton* writeDefaults = button("btnSetDefaultBtn", "设置默认值 ");
    Calculate_ = button("btn1", "计算");
    QPushButton* ok = button("btnOkBtn", "确定");
    QPushButton* cancel = button("btnCancelBtn", "取消");
    // Fields fill rows 0 to 10, so the buttons go into row 11 across all three columns.
    layout->addLayout(buttons, static_cast<int>(Edits_.size()), 0, 1, 3);
    connect(Calculate_, &QPushButton::clicked, this, &TTestNXQzsFrm::CalculateClick);
    connect(ok, &QPushButton::clicked, this, &TTestNXQzsFrm::OkClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(readDefaults, &QPushButton::clicked, this, [this] {
        // Replaces whatever was typed. The boxes must be refreshed right after, or the next
        // TakeValues would bring the old numbers back.
        Form_.ReadDefaults(TDefaultValues(ActiveLanguage()));
        ShowValues();
    });
    connect(writeDefaults, &QPushButton::clicked, this, [this] {
        if (ConfirmDefaults()) {
            // Without this the file would get the values last loaded or taken, not those on
            // screen. The document isn't touched here.
            TakeValues();
            TDefaultValues defaults(ActiveLanguage());
            Form_.WriteDefaults(defaults);
        }
    });
}

// Runs on every show, so typed values that weren't stored are replaced. Defaults come first and
// the document second: a complete set in the document wins, and the ignored return value means
// that an incomplete one leaves the defaults in place.
void TTestNXQzsFrm::showEvent(QShowEvent* event) {
    TLanguageFrm::showEvent(event);
    Form_.ReadDefaults(TDefaultValues(ActiveLanguage()));
    if (const TDataManager* doc = Session_ ? Session_->DataManager() : nullptr) {
        Form_.ReadDocument(*doc);
    }
    ShowValues();
}

void TTestNXQzsFrm::TakeValues() {
    for (std::size_t i = 0; i < Edits_.size(); ++i) {
        Form_.Values[i] = Edits_[i]->value();
    }
}

void TTestNXQzsFrm::ShowValues() {
    for (std::size_t i = 0; i < Edits_.size(); ++i) {
        Edits_[i]->setValue(Form_.Values[i]);
    }
}

// Checks run from cheap to costly, and each failure ends the click with one message: zero inputs
// first, then missing flow periods, then the outcomes of the run itself.
void TTestNXQzsFrm::CalculateClick() {
    TakeValues();
    const std::string missing = Form_.MissingText(ActiveLanguage());
    if (!missing.empty()) {
        Inform(missing);
        return;
    }
    TDataManager* doc = Session_ ? Session_->DataManager() : nullptr;
    const std::optional<TCondensatePeriods> periods =
        doc ? CondensatePeriodsOf(*doc) : std::nullopt;
    // No session or no document also ends here, since periods stay empty without one. Past this
    // point both pointers are known to be set.
    if (!periods) {
        Inform(Msg("message4373"));
        return;
    }
    // The run is kept in a member, so its outcome and result remain available after the click.
    LastRun_ = RunCondensateConversion(*doc, TableName_, Form_.Inputs(), *periods, SetsLoaded());
    switch (LastRun_.Outcome) {
    case TCondensateOutcome::Added: {
        // Added is the one outcome that changes the document, so only it marks the session as
        // modified.
        Session_->SetModified(true);
        // A notice, not a refusal: the set has been added already, and the message lists the times
        // the run reported, separated by commas.
        if (!LastRun_.Result.BelowFlowing.empty()) {
            std::string times;
            for (double t : LastRun_.Result.BelowFlowing) {
                times += (times.empty() ? "" : ", ") + FormatFloatCompact("%.3f", t);
            }
            Inform(Msg("message4374") + times);
        }
        break;
    }
    case TCondensateOutcome::Exists:
        Inform(Msg("message4375"));
        break;
    case TCondensateOutcome::SetsLoaded:
        Inform(Msg("message160"));
        break;
    // The document has periods, but the record doesn't reach them; the user sees the same text as
    // when there are none.
    case TCondensateOutcome::NoPeriods:
        Inform(Msg("message4373"));
        break;
    case TCondensateOutcome::Failed:
        Inform(Msg("message157"));
        break;
    }
}

// Unlike Calculate, OK doesn't ask for non-zero inputs, so a half-filled form can be stored and
// completed later.
void TTestNXQzsFrm::OkClick() {
    // A field that refused its text keeps the old value: nothing is stored
    // until the user gives one it takes.
    if (StopForRefusedField()) {
        return;
    }
    TakeValues();
    // Failing to write the defaults is reported but doesn't stop OK: the document still gets the
    // values and the dialog closes.
    try {
        TDefaultValues defaults(ActiveLanguage());
        Form_.WriteDefaults(defaults);
    } catch (const std::exception& e) {
        Inform(e.what());
    }
    if (TDataManager* doc = Session_ ? Session_->DataManager() : nullptr) {
        Form_.WriteDocument(*doc);
        Session_->SetModified(true);
    }
    accept();
}

} // namespace tavix
