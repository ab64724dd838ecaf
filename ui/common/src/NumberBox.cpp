#include "tavix/ui/common/NumberBox.h"

#include "tavix/core/MessageText.h"
#include "tavix/model/Units.h"
#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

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
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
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
}

void TNumberBox::SetInternalRange(double minimum, double maximum) {
    InternalRange_ = std::pair(minimum, maximum);
    const double a = Show(Unit_, minimum).Value();
    const double b = Show(Unit_, maximum).Value();
    setRange(std::min(a, b), std::max(a, b));
}

QString TNumberBox::FieldName() const {
    auto caption = [](const QLabel* label) {
        QString text = label->text().trimmed();
        while (text.endsWith(QLatin1Char(':')) || text.endsWith(QChar(0xFF1A))) {
            text.chop(1);
        }
        return text.trimmed();
    };
    if (QWidget* parent = parentWidget()) {
        for (const QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            if (label->buddy() == this && !caption(label).isEmpty()) {
                return caption(label);
            }
        }
        if (auto* form = qobject_cast<QFormLayout*>(parent->layout())) {
            if (auto* label =
                    qobject_cast<QLabel*>(form->labelForField(const_cast<TNumberBox*>(this)))) {
                return caption(label);
            }
        }
        // A row of its own: the label in front of it.
        if (QLayout* row = parent->layout()) {
            const QLabel* before = nullptr;
            for (int i = 0; i < row->count(); ++i) {
                QWidget* w = row->itemAt(i)->widget();
                if (w == this) {
                    if (before && !caption(before).isEmpty()) {
                        return caption(before);
                    }
                    break;
                }
                if (auto* label = qobject_cast<QLabel*>(w)) {
                    before = label;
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

double TNumberBox::valueFromText(const QString& text) const {
    return ReadNumber(Bare(text), locale()).value_or(value());
}

QString TNumberBox::textFromValue(double v) const {
    return NumberText(v);
}

void TNumberBox::fixup(QString&) const {}

bool TNumberBox::RefuseTyped() {
    QString typed = lineEdit()->text();
    int pos = 0;
    if (Bare(typed).isEmpty() || validate(typed, pos) == QValidator::Acceptable) {
        return false;
    }
    const QString field = FieldName();
    const QString text = Bare(typed);
    const double old = value();
    const std::string language = ActiveLanguage();
    const std::string message = RefusalText(text, language);
    // The old value back in the field, then the message.
    lineEdit()->setText(prefix() + textFromValue(old) + suffix());
    Q_EMIT Refused(field, text);
    if (ShowRefusals) {
        QPointer<TNumberBox> self(this);
        QTimer::singleShot(0, this, [self, message, language] {
            if (!self) {
                return;
            }
            ShowMessageDialog(self->window(), message, GetMessageText("message1", language),
                              language, "MB_OK");
        });
    }
    return true;
}

std::string TNumberBox::RefusalText(const QString& text, const std::string& language) const {
    // <field>: "<text>" [(<min> - <max> <unit>)] cannot be read ...; the value
    // stays <old> <unit>: the range, for a number out of it, and the old value in
    // the unit shown.
    const std::string label = Unit_.UnitLabel.empty() ? std::string() : " " + Unit_.UnitLabel;
    std::string range;
    if (ReadNumber(text, locale())) {
        range = " (" + ToUtf8(NumberText(minimum())) + " - " + ToUtf8(NumberText(maximum())) +
                label + ")";
    }
    return ToUtf8(FieldName()) + ": \"" + ToUtf8(text) + "\"" + range +
           GetMessageText("message4701", language) + ToUtf8(NumberText(value())) + label;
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
