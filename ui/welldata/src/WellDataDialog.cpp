/*
 * Provides what the well data dialogs share: message boxes, named widgets and captions taken from
 * the language file. Captions are looked up by the form's object name plus a key, so object names
 * have to be set before the lookup. ShowMessage and AskOkCancel are function members, which lets a
 * caller replace the real message boxes.
 */
#include "tavix/ui/welldata/WellDataDialog.h"

#include "tavix/core/MessageText.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/NumberBox.h"
#include "tavix/ui/common/QtText.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

namespace tavix {

TWellDataDialog::TWellDataDialog(QWidget* parent)
    : TLanguageFrm(parent), Language_(ActiveLanguage()) {
    ShowMessage = [this](const TFormMessage& m) {
        // The language is read when the message is shown, so a message follows a language change
        // made after the dialog was built.
        const std::string language = ActiveLanguage();
        ShowMessageDialog(this, m.Text(language), GetMessageText("message1", language), language,
                          "MB_OK");
    };
    AskOkCancel = [this](const std::string& key) {
        const std::string language = ActiveLanguage();
        // Any answer other than OK, such as closing the box, counts as a refusal.
        return ShowMessageDialog(this, GetMessageText(key, language),
                                 GetMessageText("message16", language), language,
                                 "MB_OKCANCEL") == IdOk;
    };
}

void TWellDataDialog::ApplyLanguage(const std::string& language) {
    // Stored before the base class runs, so that code reached from there already finds the new
    // language.
    Language_ = language;
    TLanguageFrm::ApplyLanguage(language);
}

QPushButton* TWellDataDialog::AddButton(QHBoxLayout* row, const char* name, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    // In a QDialog an auto-default button can be pressed by Enter in a field; this keeps Enter for
    // the field.
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
}

QDoubleSpinBox* TWellDataDialog::NumberEdit(const char* name, double minimum, double maximum) {
    auto* edit = new TNumberBox(this);
    edit->setObjectName(QString::fromLatin1(name));
    // The decimals come before the range, because QDoubleSpinBox rounds its limits to the decimals
    // in force.
    edit->setDecimals(6);
    edit->setRange(minimum, maximum);
    edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // valueChanged then waits until the entry is finished and does not fire at each keystroke.
    edit->setKeyboardTracking(false);
    edit->setMinimumWidth(110);
    return edit;
}

QLabel* TWellDataDialog::Label(const char* name, const QString& text) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

std::optional<std::string> TWellDataDialog::FormText(const std::string& language,
                                                     const std::string& key) const {
    // The texts are built anew for each key, for the language asked for and not the one stored in
    // the dialog.
    const TFormTexts texts(FormLanguageFileName(ActiveProgramFolder(), language),
                           ToUtf8(objectName()));
    return texts.Caption(key);
}

QString TWellDataDialog::FormTextOr(const std::string& language, const std::string& key,
                                    const QString& designed) const {
    const std::optional<std::string> text = FormText(language, key);
    return text ? QString::fromStdString(*text) : designed;
}

void TWellDataDialog::ApplyColumnCaptions(QTableWidget* table, const std::string& language) {
    const std::string name = ToUtf8(table->objectName());
    for (int c = 0; c < table->columnCount(); ++c) {
        // Column numbers start at 0, so a table named T looks up "TColumn0" first. A column
        // without a caption in the file keeps its present text.
        const auto caption = FormText(language, name + "Column" + std::to_string(c));
        // A QTableWidget column may have no header item, unlike a tree, whose header item is there
        // from the start.
        if (caption && table->horizontalHeaderItem(c)) {
            table->horizontalHeaderItem(c)->setText(QString::fromStdString(*caption));
        }
    }
}

void TWellDataDialog::ApplyColumnCaptions(QTreeWidget* tree, const std::string& language) {
    const std::string name = ToUtf8(tree->objectName());
    for (int c = 0; c < tree->columnCount(); ++c) {
        if (const auto caption = FormText(language, name + "Column" + std::to_string(c))) {
            tree->headerItem()->setText(c, QString::fromStdString(*caption));
        }
    }
}

} // namespace tavix
