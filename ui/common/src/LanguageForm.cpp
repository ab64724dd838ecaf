/*
 * Puts a form's texts into the active language by matching Qt object names with keys in a
 * per-language ini file, and keeps unit labels in the active unit system. The form's own object
 * name picks the ini section, and a walk over its descendants sets each caption or hint found, so
 * a missing file, section or key leaves the designed text in place. Both base forms run this each
 * time they are shown, and the broadcasts run it on open forms when a setting changes. The dialog
 * base also refuses to close as accepted while a field is marked invalid.
 */
#include "tavix/ui/common/LanguageForm.h"

#include "tavix/core/DmMain.h"
#include "tavix/core/Errors.h"
#include "tavix/core/MessageText.h"
#include "tavix/model/Units.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QTranslator>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace tavix {

// Never returns an empty name: without a TdmMain, or with its Language still empty, the answer is
// "chinese".
std::string ActiveLanguage() {
    TdmMain* dm = TdmMain::Instance();
    return dm && !dm->Language.empty() ? dm->Language : std::string("chinese");
}

std::string ActiveUnitSystem() {
    TdmMain* dm = TdmMain::Instance();
    return dm && !dm->UnitSystem.empty() ? dm->UnitSystem : std::string("StandUnit");
}

fs::path ActiveProgramFolder() {
    return CurrentProgramFolder();
}

void LoadQtTranslations(std::string_view language) {
    static std::string loaded;
    static std::vector<std::unique_ptr<QTranslator>> translators;
    // Without an application object nothing is recorded in `loaded`, so a later call with the same
    // language still does the work. Once recorded, the same language is not loaded again, even if
    // its catalogues were not found.
    if (!QCoreApplication::instance() || loaded == language) {
        return;
    }
    loaded = std::string(language);
    // The translators are taken out of the application before clear() destroys them.
    for (const std::unique_ptr<QTranslator>& t : translators) {
        QCoreApplication::removeTranslator(t.get());
    }
    translators.clear();
    // Other languages install nothing, which leaves Qt's own built-in English texts.
    if (language != "chinese") {
        return;
    }
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* catalogue : {"qtbase_zh_CN", "qt_zh_CN"}) {
        auto t = std::make_unique<QTranslator>();
        if (t->load(QString::fromLatin1(catalogue), folder)) {
            QCoreApplication::installTranslator(t.get());
            // installTranslator takes no ownership, so the static vector keeps the translator
            // alive. One that failed to load is dropped at the end of its pass.
            translators.push_back(std::move(t));
        }
    }
}

// Accepts a name that stays a single path component: "english" passes, while "", "..", and "a/b"
// do not. The explicit length 3 makes the NUL part of the searched set; without it the literal
// would end at the backslash.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// "english" gives Config/language/english.ini under the program folder. A name that is not plain
// gives an empty path, which TFormTexts takes as no file.
fs::path FormLanguageFileName(const fs::path& programFolder, std::string_view language) {
    if (!IsPlainName(language)) {
        return {};
    }
    return programFolder / "Config" / "language" / (std::string(language) + ".ini");
}

std::vector<std::string> ListIniNames(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that cannot be opened, or an error while stepping, ends the loop through `ec`, so
    // the result is empty or holds what was read so far. Nothing is reported to the caller.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Kept apart from `ec`, so that an entry whose type cannot be read is skipped without
        // ending the listing.
        std::error_code fileError;
        if (it->is_regular_file(fileError) &&
            SameTextAscii(it->path().extension().string(), ".ini")) {
            names.push_back(it->path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A language counts if it has an ini file or a subfolder with a MessageName.ini. With both
// english.ini and english/MessageName.ini the name is collected twice, and unique() drops the
// second; it compares neighbours only, so the sort must come first.
std::vector<std::string> ListLanguageNames(const fs::path& languageFolder) {
    std::vector<std::string> names = ListIniNames(languageFolder);
    std::error_code ec;
    for (fs::directory_iterator it(languageFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileError;
        if (it->is_directory(fileError) &&
            fs::is_regular_file(it->path() / "MessageName.ini", fileError)) {
            names.push_back(it->path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// ---- TFormTexts

TFormTexts::TFormTexts(const fs::path& languageFile, std::string formName)
    : FormName_(std::move(formName)) {
    if (languageFile.empty()) {
        return;
    }
    try {
        Ini_.emplace(languageFile);
    } catch (const ETavixError&) {
        // An unreadable file leaves every text as designed.
        Ini_.reset();
    }
}

// The section is the form's name for every key. nullopt means "no such text", and callers then
// leave the component untouched instead of blanking it.
std::optional<std::string> TFormTexts::Read(std::string key) const {
    if (!Ini_ || FormName_.empty() || !Ini_->ValueExists(FormName_, key)) {
        return std::nullopt;
    }
    return Ini_->ReadString(FormName_, key, "");
}

// The form's name serves as both section and key prefix: a form named "SetupFrm" reads
// SetupFrm.Caption in section SetupFrm.
std::optional<std::string> TFormTexts::FormCaption() const {
    return Read(FormName_ + ".Caption");
}

std::optional<std::string> TFormTexts::Caption(std::string_view component) const {
    return component.empty() ? std::nullopt : Read(std::string(component) + ".Caption");
}

std::optional<std::string> TFormTexts::Hint(std::string_view component) const {
    return component.empty() ? std::nullopt : Read(std::string(component) + ".Hint");
}

// ---- applying texts

namespace {

// The unit a label stands beside (UnitLabelOf), in the active unit system; a
// label without a unit code, or whose code has no label there, stays.
void ShowUnitLabel(QLabel* label) {
    const QVariant code = label->property("tavixUnitCode");
    // Only labels once given to UnitLabelOf carry this property; the others keep the caption just
    // set.
    if (!code.isValid()) {
        return;
    }
    const TParamUnitRecord unit = UnitOf(code.toString().toStdString(), ActiveUnitSystem());
    if (!unit.UnitLabel.empty()) {
        label->setText(ToQString(unit.UnitLabel) + label->property("tavixUnitSuffix").toString());
    }
}

void ApplyComponent(QObject* object, const TFormTexts& texts) {
    const std::string name = object->objectName().toStdString();
    // An unnamed component has no key to look up. Its children are still visited by ApplyChildren.
    if (name.empty()) {
        return;
    }
    auto caption = [&] { return texts.Caption(name); };
    if (auto* label = qobject_cast<QLabel*>(object)) {
        if (auto t = caption()) {
            label->setText(ToQString(*t));
        }
        // A unit label names the unit of the unit system, not the language
        // file's (which names the internal one).
        ShowUnitLabel(label);
    } else if (auto* check = qobject_cast<QCheckBox*>(object)) {
        if (auto t = caption()) {
            check->setText(ToQString(*t));
        }
    } else if (auto* radio = qobject_cast<QRadioButton*>(object)) {
        if (auto t = caption()) {
            radio->setText(ToQString(*t));
        }
    } else if (auto* button = qobject_cast<QPushButton*>(object)) {
        if (auto t = caption()) {
            button->setText(ToQString(*t));
        }
        if (auto t = texts.Hint(name)) {
            button->setToolTip(ToQString(*t));
        }
    } else if (auto* tool = qobject_cast<QToolButton*>(object)) {
        if (auto t = texts.Hint(name)) {
            tool->setToolTip(ToQString(*t));
        }
    } else if (auto* action = qobject_cast<QAction*>(object)) {
        if (auto t = caption()) {
            action->setText(ToQString(*t));
        }
    } else if (auto* menu = qobject_cast<QMenu*>(object)) {
        if (auto t = caption()) {
            menu->setTitle(ToQString(*t));
        }
    } else if (auto* group = qobject_cast<QGroupBox*>(object)) {
        if (auto t = caption()) {
            group->setTitle(ToQString(*t));
        }
    } else if (auto* tabs = qobject_cast<QTabWidget*>(object)) {
        // The pages of a tab widget (the ribbon) take their tab captions.
        for (int i = 0; i < tabs->count(); ++i) {
            // The key is the object name of the page, not of the tab widget. A page without a name
            // keeps its tab text.
            if (auto t = texts.Caption(tabs->widget(i)->objectName().toStdString())) {
                tabs->setTabText(i, ToQString(*t));
            }
        }
    }
}

// Components the form owns: its descendants, without those of other windows
// (dialogs parented to the form) and other language-aware forms.
void ApplyChildren(QObject* parent, const TFormTexts& texts) {
    // Walks depth first. Children that are not widgets, such as actions, skip the window test and
    // go straight to ApplyComponent.
    for (QObject* child : parent->children()) {
        if (auto* widget = qobject_cast<QWidget*>(child)) {
            // Menus are popup windows but belong to the form.
            const bool ownWindow = widget->isWindow() && qobject_cast<QMenu*>(widget) == nullptr;
            if (ownWindow || dynamic_cast<ILanguageAware*>(widget) != nullptr) {
                // Skips the whole subtree as well, since the recursion below is not reached. A
                // nested language-aware form thus gets its texts from its own ApplyLanguage, under
                // its own section.
                continue;
            }
        }
        ApplyComponent(child, texts);
        ApplyChildren(child, texts);
    }
}

} // namespace

// Code and suffix are stored on the label so that ApplyComponent can work out the text again
// later. That refresh reaches only labels with an object name. With unit label "mm" and suffix ":"
// the label shows "mm:".
void UnitLabelOf(QLabel* label, std::string_view code, std::string_view suffix) {
    if (!label) {
        return;
    }
    label->setProperty("tavixUnitCode", ToQString(std::string(code)));
    label->setProperty("tavixUnitSuffix", ToQString(std::string(suffix)));
    ShowUnitLabel(label);
}

void ApplyFormTexts(QWidget* form, const TFormTexts& texts) {
    if (!form) {
        return;
    }
    if (auto t = texts.FormCaption()) {
        form->setWindowTitle(ToQString(*t));
    }
    ApplyChildren(form, texts);
}

// The form's object name must be set before this call, as it selects the section; with an empty
// one no text changes.
void ApplyFormLanguage(QWidget* form, std::string_view language, const fs::path& programFolder) {
    if (!form) {
        return;
    }
    ApplyFormTexts(form, TFormTexts(FormLanguageFileName(programFolder, language),
                                    form->objectName().toStdString()));
}

// allWidgets() includes hidden and nested widgets, so forms not on screen are updated too. The
// language is only handed on here: code that asks ActiveLanguage() still gets what TdmMain holds.
void BroadcastLanguage(const std::string& language) {
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* aware = dynamic_cast<ILanguageAware*>(widget)) {
            aware->ApplyLanguage(language);
        }
    }
}

void BroadcastUnitSystem(const std::string& unitSystem) {
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* aware = dynamic_cast<ILanguageAware*>(widget)) {
            aware->ApplyUnitSystem(unitSystem);
        }
    }
}

// ---- TLanguageFrm

TLanguageFrm::TLanguageFrm(QWidget* parent) : QDialog(parent) {
    QFont f = font();
    f.setPixelSize(12);
    setFont(f);
}

void TLanguageFrm::ApplyLanguage(const std::string& language) {
    ApplyFormLanguage(this, language, ActiveProgramFolder());
    // A caption the opener gave the dialog (already in the language) stays.
    if (const QVariant caption = property("tavixCaption"); caption.isValid()) {
        // Comes after ApplyFormLanguage, which may have just set the title from the language file.
        setWindowTitle(caption.toString());
    }
}

// Does nothing in the base. Labels set through UnitLabelOf are refreshed by ApplyLanguage, which
// reads the active unit system itself.
void TLanguageFrm::ApplyUnitSystem(const std::string&) {}

// Reports the first refused field only and returns true. The "invalid" mark is not cleared here,
// so accepting stays blocked until the field clears it, as TNumberBox does when a valid number is
// typed.
bool TLanguageFrm::StopForRefusedField() {
    for (QWidget* field : findChildren<QWidget*>()) {
        // isVisibleTo(this) asks about visibility within the dialog, so a field on a hidden tab
        // page does not block it, nor does a disabled one.
        if (!field->property("invalid").toBool() || !field->isVisibleTo(this) ||
            !field->isEnabled()) {
            continue;
        }
        const std::string language = ActiveLanguage();
        // The general words, then the field's own refusal when it said one
        // (the field, the value and its range).
        const QString said = field->property("tavixRefusal").toString();
        std::string text = GetMessageText("message5921", language);
        if (!said.isEmpty()) {
            text += '\n';
            text += ToUtf8(said);
        }
        ShowMessageDialog(this, text, GetMessageText("message1", language), language, "MB_OK");
        // The message box has closed by now, so the focus lands in the field to be corrected.
        if (field->focusPolicy() != Qt::NoFocus) {
            field->setFocus();
        }
        return true;
    }
    return false;
}

// accept() and reject() both end up here. Returning without calling the base keeps the dialog
// open; results other than Accepted, such as a cancel, pass unchecked.
void TLanguageFrm::done(int result) {
    if (result == QDialog::Accepted && StopForRefusedField()) {
        return;
    }
    QDialog::done(result);
}

void TLanguageFrm::showEvent(QShowEvent* event) {
    // Done at show time because in this constructor a derived form's widgets and overrides do not
    // exist yet.
    ApplyLanguage(ActiveLanguage());
    ApplyUnitSystem(ActiveUnitSystem());
    QDialog::showEvent(event);
    // A dialog made without a parent opens over the middle of the active
    // window, as one with a parent does, not at the screen's corner.
    if (!parentWidget() && isWindow() && !event->spontaneous() &&
        !property("tavixPlaced").toBool()) {
        // Set on the first show even when there is no anchor, so a dialog that is hidden and shown
        // again stays where the user moved it.
        setProperty("tavixPlaced", true);
        QWidget* anchor = QApplication::activeWindow();
        if (anchor && anchor != this) {
            // With the anchor's centre at (800, 450) and a 400 by 300 dialog, the top left corner
            // goes to (600, 300).
            move(anchor->frameGeometry().center() - QPoint(width() / 2, height() / 2));
        }
    }
}

// ---- TSingleDocumentFrm

TSingleDocumentFrm::TSingleDocumentFrm(QWidget* parent) : QWidget(parent) {
    QFont f = font();
    f.setPixelSize(12);
    setFont(f);
    resize(448, 357);
}

// Unlike TLanguageFrm, this reads no "tavixCaption" property, so a caption in the language file
// replaces the window title each time.
void TSingleDocumentFrm::ApplyLanguage(const std::string& language) {
    ApplyFormLanguage(this, language, ActiveProgramFolder());
}

void TSingleDocumentFrm::ApplyUnitSystem(const std::string&) {}

void TSingleDocumentFrm::showEvent(QShowEvent* event) {
    // Both calls are virtual, so a derived form's versions run on each show, before the base class
    // handles the event.
    ApplyLanguage(ActiveLanguage());
    ApplyUnitSystem(ActiveUnitSystem());
    QWidget::showEvent(event);
}

} // namespace tavix
