#pragma once
// The number field of every form: a spin box that takes a number in any form a
// user types it (plain "0.0014503", scientific "1.4503e-3" or "1.4503E-03",
// and "0,0014503" where the user's locale writes a decimal comma), keeps the
// value exactly as read (never rounded to a count of decimals) and shows it with
// significant digits. A text it cannot read, or a number outside its range, is
// refused when the edit ends: a message names the field and the text, and the
// old value stays.
//
// A field of a quantity with a unit shows and takes it in the unit system's unit
// (SetUnit): the form reads and writes the internal value (InternalValue,
// SetInternalValue), the box converts it once through Units.h, and a refusal
// names the unit and, for a number out of range, the range in that unit.
//
// The refusal is said at the field (its tool tip, shown beside it; the
// property "tavixRefusal"), never in a message box that would take the keys
// typed next. A refused field stays marked (the widget property "invalid", its
// text red and its frame red) until a value is taken: a number typed and accepted, or a value set
// by the form. A dialog does not confirm while one of its fields is marked.

#include "tavix/model/ConfigFiles.h"

#include "tavix/core/PhysicalRanges.h"

#include <QDoubleSpinBox>
#include <QLocale>

#include <optional>
#include <string>
#include <utility>

namespace tavix {

class TNumberBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit TNumberBox(QWidget* parent = nullptr);

    // Kept for the forms written for fixed decimals: the value is not rounded to
    // them; what is shown has up to SignificantDigits digits.
    void setDecimals(int) {}
    static constexpr int SignificantDigits = 10;
    // A field whose unit converts the internal value shows it with the digits
    // of the unit files' factors.
    static constexpr int ConvertedDigits = 7;
    // A form whose fields have a fixed format shows at most Digits significant
    // digits in every unit. The value stays whole: the text shown, left as it
    // is, gives back the value it stands for, not the rounded one.
    void SetShownDigits(int digits);

    // The field takes only values of the quantity's physics (PhysicalRangeOf,
    // in the internal units): its range becomes the quantity's, and a value
    // outside it is refused with a message that names the field and the range.
    void SetQuantity(TQuantity quantity);
    TQuantity Quantity() const { return Quantity_; }

    // The number of a typed text: plain or scientific with a point, or with the
    // locale's decimal separator; blanks around it ignored. Nothing for any
    // other text, an empty one, one that is not finite, or one too small to be
    // held at full precision (a subnormal such as 1e-320, which the field
    // could not keep as typed).
    static std::optional<double> ReadNumber(const QString& text, const QLocale& locale = QLocale());
    // The text a value shows: up to SignificantDigits significant digits,
    // trailing zeros dropped ("0.0014503", "1e-09", "26.5").
    static QString NumberText(double value);
    // The field's name for the refusal: the caption of the label that stands
    // for it (its buddy, its form row, or the label beside it in its row), else
    // its accessible name, else its object name.
    QString FieldName() const;
    // Ends the edit as Return or leaving the field does, for a form that takes
    // the key itself: the typed text refused (false; the old value back, the
    // message shown) or taken (true).
    bool EndEdit();

    // Whether the last text typed was refused and no value was taken since.
    bool IsRefused() const { return property("invalid").toBool(); }

    // The edit inside, for the forms and tests that type into it.
    QLineEdit* Edit() const { return lineEdit(); }
    // Whether a refusal shows its tool tip beside the field (tests that watch
    // Refused turn it off).
    static inline bool ShowRefusals = true;

    // The unit the box shows (the internal one until set). A new unit keeps the
    // internal value and the internal range: the box shows both again in it.
    void SetUnit(const TParamUnitRecord& unit);
    const TParamUnitRecord& Unit() const { return Unit_; }
    // The value in the internal unit, and a value given in it.
    double InternalValue() const;
    void SetInternalValue(double internal);
    // The range in the internal unit (shown in the box's unit).
    void SetInternalRange(double minimum, double maximum);
    // The refusal's message of a typed text in a language: the field, the text,
    // for a number out of range the range, and the value kept, with the unit.
    std::string RefusalText(const QString& text, const std::string& language) const;

Q_SIGNALS:
    // A text the field refused; its value stayed as it was.
    void Refused(const QString& field, const QString& text);

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    double valueFromText(const QString& text) const override;
    QString textFromValue(double value) const override;
    void fixup(QString& input) const override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TParamUnitRecord Unit_;
    int ShownDigits_ = 0; // 0: SignificantDigits, ConvertedDigits when converted
    // The internal range, when one was set through SetInternalRange.
    std::optional<std::pair<double, double>> InternalRange_;
    QString Bare(const QString& input) const;
    TQuantity Quantity_ = TQuantity::None;
    // Refuses the text typed when it is no value of the field; true when it did.
    bool RefuseTyped();
    // Marks the field refused (red, property "invalid") or clears the mark.
    void MarkRefused(bool refused);
    // A key typed into the edit since the field was refused.
    bool TypedSinceRefusal_ = false;
    // The form's own tool tip, back when the mark is cleared.
    QString OwnToolTip_;
};

} // namespace tavix
