#pragma once
// The base of the smaller well-data dialogs: a language-aware dialog whose
// messages and OK/Cancel questions go through two replaceable functions (the
// program's message box by default; tests record them), and small helpers that
// build their rows.

#include "tavix/ui/common/LanguageForm.h"
#include "tavix/welldata/FluidPropertyModel.h"

#include <functional>
#include <optional>
#include <string>

class QDoubleSpinBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableWidget;
class QTreeWidget;

namespace tavix {

class TWellDataDialog : public TLanguageFrm {
    Q_OBJECT
public:
    explicit TWellDataDialog(QWidget* parent = nullptr);

    // A message in the program's box captioned with "message1".
    std::function<void(const TFormMessage&)> ShowMessage;
    // The question of a message key in the program's box (caption "message16",
    // OK and Cancel); true for OK.
    std::function<bool(const std::string& key)> AskOkCancel;

    void ApplyLanguage(const std::string& language) override;

protected:
    // The language the form's texts were last given in (the active one until then).
    const std::string& Language() const { return Language_; }
    // A push button in a row, not taking Enter.
    QPushButton* AddButton(QHBoxLayout* row, const char* name, const QString& text);
    // A number edit with six decimals, right-aligned, without arrows.
    QDoubleSpinBox* NumberEdit(const char* name, double minimum = -1e15, double maximum = 1e15);
    QLabel* Label(const char* name, const QString& text);
    // A text of this form's section in the language's form file
    // ("<key>.Caption"); nothing when it is missing.
    std::optional<std::string> FormText(const std::string& language, const std::string& key) const;
    // The same, or the designed text when the key is missing: texts the form
    // draws itself (chart captions, axis and series titles).
    QString FormTextOr(const std::string& language, const std::string& key,
                       const QString& designed) const;
    // The column captions of a grid, keys "<grid objectName>Column<c>".
    void ApplyColumnCaptions(QTableWidget* table, const std::string& language);
    void ApplyColumnCaptions(QTreeWidget* tree, const std::string& language);

private:
    std::string Language_;
};

} // namespace tavix
