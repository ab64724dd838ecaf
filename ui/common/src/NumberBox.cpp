#include "tavix/ui/common/NumberBox.h"

#include "tavix/core/MessageText.h"
#include "tavix/model/Units.h"
#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/common/QtText.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPalette>
#include <QToolTip>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace tavix {

TNumberBox::TNumberBox(QWidget* parent) : QDoubleSpinBox(parent) {
    // The spin box rounds every value to its decimals: the most it allows
    // keeps every double as it was read.
    QDoubleSpinBox::setDecimals(DBL_MAX_10_EXP + DBL_DIG);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    // The value changes when the edit ends, not at each key: "1.4503" on the
    // way to "1.4503e-3" is no value of its own, and a refusal keeps the value
    // from before the edit.
    setKeyboardTracking(false);
    // A value taken clears the mark of an earlier refusal.
    connect(this, &QDoubleSpinBox::valueChanged, this, [this] { MarkRefused(false); });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { TypedSinceRefusal_ = true; });
    // So does a number typed and taken, even the one the field held.
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] {
        if (TypedSinceRefusal_ && hasAcceptableInput()) {
            MarkRefused(false);
        }
    });
}

void TNumberBox::MarkRefused(bool refused) {
    TypedSinceRefusal_ = false;
    if (IsRefused() == refused) {
        return;
    }
    setProperty("invalid", refused);
    if (refused) {
        OwnToolTip_ = toolTip();
    } else {
        setProperty("tavixRefusal", QVariant());
        setToolTip(OwnToolTip_);
    }
    // A red frame as well as red text, as a refused grid cell shows.
    setStyleSheet(refused ? QStringLiteral("QDoubleSpinBox { border: 2px solid red; }")
                          : QString());
    // The text red while the field is refused, as the edits that check their
    // input show an invalid entry.
    QPalette palette = lineEdit()->palette();
    palette.setColor(QPalette::Text, refused ? QColor(Qt::red) : QPalette().color(QPalette::Text));
    lineEdit()->setPalette(palette);
}

std::optional<double> TNumberBox::ReadNumber(const QString& text, const QLocale& locale) {
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        return std::nullopt;
    }
    bool ok = false;
    double value = QLocale::c().toDouble(t, &ok);
    if (!ok && locale.decimalPoint() != QStringLiteral(".")) {
        QLocale strict = locale;
        strict.setNumberOptions(QLocale::RejectGroupSeparator);
        value = strict.toDouble(t, &ok);
    }
    if (!ok || !std::isfinite(value) || (value != 0 && std::fabs(value) < DBL_MIN)) {
        return std::nullopt;
    }
    return value;
}

void TNumberBox::SetQuantity(TQuantity quantity) {
    Quantity_ = quantity;
    // TQuantity::None keeps the range the form gave. The range is in the
    // internal unit, so that a unit given later shows it converted.
    if (const auto range = PhysicalRangeOf(quantity)) {
        SetInternalRange(range->Min, range->Max);
    }
}

QString TNumberBox::NumberText(double value) {
    if (value == 0) {
        return QStringLiteral("0");
    }
    return QString::number(value, 'g', SignificantDigits);
}

void TNumberBox::SetUnit(const TParamUnitRecord& unit) {
    const double internal = InternalValue();
    Unit_ = unit;
    if (InternalRange_) {
        SetInternalRange(InternalRange_->first, InternalRange_->second);
    }
    SetInternalValue(internal);
}

double TNumberBox::InternalValue() const {
    return Internal(Unit_, TShownValue(value()));
}

void TNumberBox::SetInternalValue(double internal) {
    setValue(Show(Unit_, internal).Value());
    MarkRefused(false);
}

void TNumberBox::SetInternalRange(double minimum, double maximum) {
    InternalRange_ = std::pair(minimum, maximum);
    const double a = Show(Unit_, minimum).Value();
    const double b = Show(Unit_, maximum).Value();
    setRange(std::min(a, b), std::max(a, b));
}

namespace {

// The caption a label shows, without its closing colon.
QString Caption(const QLabel* label) {
    QString text = label->text().trimmed();
    while (text.endsWith(QLatin1Char(':')) || text.endsWith(QChar(0xFF1A))) {
        text.chop(1);
    }
    return text.trimmed();
}

// The layout that holds the widget itself, searched through the layouts nested
// in `layout`, with the widget's index in it; nullptr when none does.
QLayout* HoldingLayout(QLayout* layout, const QWidget* widget, int& index) {
    if (!layout) {
        return nullptr;
    }
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget) {
            index = i;
            return layout;
        }
        if (QLayout* inner = HoldingLayout(item->layout(), widget, index)) {
            return inner;
        }
    }
    return nullptr;
}

// The label that stands for the field in the layout holding it: its form row's
// label, the nearest label to its left in its grid row (else above it in its
// column), or the nearest label before it in its row or column.
const QLabel* LabelInLayout(QLayout* layout, const QWidget* field, int index) {
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        return qobject_cast<QLabel*>(form->labelForField(const_cast<QWidget*>(field)));
    }
    const auto labelAt = [](QLayoutItem* item) {
        const auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
        return label && !Caption(label).isEmpty() ? label : nullptr;
    };
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        for (int c = column - 1; c >= 0; --c) {
            if (const QLabel* label = labelAt(grid->itemAtPosition(row, c))) {
                return label;
            }
        }
        return row > 0 ? labelAt(grid->itemAtPosition(row - 1, column)) : nullptr;
    }
    for (int i = index - 1; i >= 0; --i) {
        if (const QLabel* label = labelAt(layout->itemAt(i))) {
            return label;
        }
    }
    return nullptr;
}

} // namespace

QString TNumberBox::FieldName() const {
    // A label whose buddy it is, anywhere in its window.
    for (const QLabel* label : window()->findChildren<QLabel*>()) {
        if (label->buddy() == this && !Caption(label).isEmpty()) {
            return Caption(label);
        }
    }
    // The label beside it in the layouts of its parent, however deep it sits.
    if (QWidget* parent = parentWidget()) {
        int index = -1;
        if (QLayout* holding = HoldingLayout(parent->layout(), this, index)) {
            if (const QLabel* label = LabelInLayout(holding, this, index)) {
                if (!Caption(label).isEmpty()) {
                    return Caption(label);
                }
            }
        }
    }
    if (!accessibleName().isEmpty()) {
        return accessibleName();
    }
    return objectName();
}

QString TNumberBox::Bare(const QString& input) const {
    QString t = input;
    if (!prefix().isEmpty() && t.startsWith(prefix())) {
        t.remove(0, prefix().size());
    }
    if (!suffix().isEmpty() && t.endsWith(suffix())) {
        t.chop(suffix().size());
    }
    return t.trimmed();
}

QValidator::State TNumberBox::validate(QString& input, int&) const {
    // Any text may be typed; one that is no value is refused when the edit ends.
    const auto value = ReadNumber(Bare(input), locale());
    if (value && *value >= minimum() && *value <= maximum()) {
        return QValidator::Acceptable;
    }
    return QValidator::Intermediate;
}

void TNumberBox::SetShownDigits(int digits) {
    ShownDigits_ = digits;
    const double v = value();
    lineEdit()->setText(prefix() + textFromValue(v) + suffix());
}

double TNumberBox::valueFromText(const QString& text) const {
    if (ShownDigits_ > 0 && Bare(text) == textFromValue(value())) {
        return value();
    }
    return ReadNumber(Bare(text), locale()).value_or(value());
}

QString TNumberBox::textFromValue(double v) const {
    // A value converted into the field's unit carries the unit file's factor,
    // kept to seven digits: more would show the conversion's noise
    // ("0.290000000928 ft" for the 0.29 typed). The value itself stays exact.
    if (ShownDigits_ > 0) {
        return v == 0 ? QStringLiteral("0") : QString::number(v, 'g', ShownDigits_);
    }
    if (Unit_.UnitFactor != 1.0 || Unit_.UnitOffset != 0.0) {
        return v == 0 ? QStringLiteral("0") : QString::number(v, 'g', ConvertedDigits);
    }
    return NumberText(v);
}

void TNumberBox::fixup(QString&) const {}

bool TNumberBox::RefuseTyped() {
    QString typed = lineEdit()->text();
    int pos = 0;
    if (Bare(typed).isEmpty()) {
        return false;
    }
    if (validate(typed, pos) == QValidator::Acceptable) {
        // A value typed after a refusal is taken, even when it equals the old one.
        if (TypedSinceRefusal_) {
            MarkRefused(false);
        }
        return false;
    }
    const QString field = FieldName();
    const QString text = Bare(typed);
    const double old = value();
    const QString message = ToQString(RefusalText(text, ActiveLanguage()));
    // The old value back in the field, and the refusal said at the field: no
    // message box takes the focus, so the keys typed next reach the field the
    // user went on to. A dialog's confirmation shows it again
    // (TLanguageFrm::StopForRefusedField).
    lineEdit()->setText(prefix() + textFromValue(old) + suffix());
    MarkRefused(true);
    setProperty("tavixRefusal", message);
    setToolTip(message);
    Q_EMIT Refused(field, text);
    if (ShowRefusals) {
        QToolTip::showText(mapToGlobal(QPoint(0, height())), message, this);
    }
    return true;
}

std::string TNumberBox::RefusalText(const QString& text, const std::string& language) const {
    // A number outside the field's range is refused for its range, any other
    // text as no number; the range and the value kept are in the unit shown
    // (the quantity's internal unit until SetUnit gives another).
    const auto range = PhysicalRangeOf(Quantity_);
    const std::string shownUnit = !Unit_.UnitLabel.empty()        ? Unit_.UnitLabel
                                  : range && !range->Unit.empty() ? std::string(range->Unit)
                                                                  : std::string();
    const QString unit = shownUnit.empty() ? QString() : QStringLiteral(" ") + ToQString(shownUnit);
    const QString field = FieldName();
    const QString old = NumberText(value()) + unit;
    // <field>: <text> lies outside <least> to <most> <unit> ...; or
    // <field>: "<text>" is not a number; ... <least> to <most> <unit>; the
    // value stays <old> <unit>.
    if (ReadNumber(text, locale())) {
        return ToUtf8(
            ToQString(GetMessageText("message5134", language))
                .arg(field, text, NumberText(minimum()), NumberText(maximum()) + unit, old));
    }
    return ToUtf8(ToQString(GetMessageText("message6933", language))
                      .arg(field, text, NumberText(minimum()), NumberText(maximum()) + unit, old));
}

bool TNumberBox::EndEdit() {
    if (RefuseTyped()) {
        return false;
    }
    interpretText();
    return true;
}

void TNumberBox::focusOutEvent(QFocusEvent* event) {
    RefuseTyped();
    QDoubleSpinBox::focusOutEvent(event);
}

void TNumberBox::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && RefuseTyped()) {
        // Refused: the form's default button does not act on the old value.
        event->accept();
        return;
    }
    QDoubleSpinBox::keyPressEvent(event);
}

} // namespace tavix
