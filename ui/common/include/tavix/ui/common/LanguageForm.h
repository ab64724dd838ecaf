#pragma once
// Language-aware forms: captions and hints come from the active language's
// form file, read each time a form is shown and again when the language changes.
//
// Form file: <program data>/Config/language/<language>.ini; one section per form,
// named after the form's objectName; keys "<FormName>.Caption" (window caption),
// "<component>.Caption" and "<component>.Hint" (component = objectName). A missing
// file, section or key keeps the text as designed; a key with an empty value
// clears it.
//
// Components by kind: label, check box, radio button: caption; push button:
// caption and hint; tool button: hint only (its caption never changes); action:
// caption; menu: caption; group box: caption; tab widget: the tab of each page
// by the page's name. Other widgets keep their texts.
// Components inside another window or another language-aware form are left to it.

#include "tavix/core/IniFile.h"

#include <QDialog>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QWidget;

namespace tavix {

// The language and unit system chosen now: the main data module's while it
// exists, else "chinese" and "StandUnit".
std::string ActiveLanguage();
std::string ActiveUnitSystem();
// The program data folder in use (the main data module's, else the resolved one).
std::filesystem::path ActiveProgramFolder();

// Qt's own texts (the file dialog's labels, the standard buttons) in the
// language: Qt's translations for "chinese", its own English otherwise. Windows
// made afterwards take them.
void LoadQtTranslations(std::string_view language);

// Whether a language or unit-system name can name a file: not empty, no path
// separator, not "." or "..", no NUL.
bool IsPlainName(std::string_view name);

// <programFolder>/Config/language/<language>.ini, or an empty path for a name
// that is not plain.
std::filesystem::path FormLanguageFileName(const std::filesystem::path& programFolder,
                                           std::string_view language);

// The names (without extension) of the .ini files of a folder, sorted; empty
// when the folder is missing.
std::vector<std::string> ListIniNames(const std::filesystem::path& folder);
// The languages of a language folder (Config/language): the names of its form
// files (<name>.ini) and of its sub-folders that hold a message file
// (<name>/MessageName.ini), sorted, each once.
std::vector<std::string> ListLanguageNames(const std::filesystem::path& languageFolder);

// The texts of one form in one language file.
class TFormTexts {
public:
    TFormTexts(const std::filesystem::path& languageFile, std::string formName);
    // The window caption, a component's caption or its hint; nothing when the key
    // is missing (the text stays), the value otherwise (maybe empty).
    std::optional<std::string> FormCaption() const;
    std::optional<std::string> Caption(std::string_view component) const;
    std::optional<std::string> Hint(std::string_view component) const;

private:
    std::optional<std::string> Read(std::string key) const;
    std::optional<TIniFile> Ini_;
    std::string FormName_;
};

// A label that shows the unit of a parameter code: its text is the code's unit
// label in the active unit system (followed by suffix, "/d" for a rate of
// change per day), now and after every language text the form takes, so that
// the language file's caption of the internal unit never stands beside a value
// shown in another. A code without a label there leaves the caption.
void UnitLabelOf(QLabel* label, std::string_view code, std::string_view suffix = {});

// Sets the texts of a form (and the components it owns) from a language file.
void ApplyFormTexts(QWidget* form, const TFormTexts& texts);
void ApplyFormLanguage(QWidget* form, std::string_view language,
                       const std::filesystem::path& programFolder);

// Implemented by every language-aware window.
class ILanguageAware {
public:
    virtual ~ILanguageAware() = default;
    virtual void ApplyLanguage(const std::string& language) = 0;
    virtual void ApplyUnitSystem(const std::string& unitSystem) = 0;
};

// Every open language-aware window takes the language / unit system.
void BroadcastLanguage(const std::string& language);
void BroadcastUnitSystem(const std::string& unitSystem);

// The base of the language-aware dialogs: texts of the active language when
// shown. Dialogs are created by their opener, shown modally and freed by it.
class TLanguageFrm : public QDialog, public ILanguageAware {
    Q_OBJECT
public:
    explicit TLanguageFrm(QWidget* parent = nullptr);
    void ApplyLanguage(const std::string& language) override;
    // The base form has no unit-dependent texts.
    void ApplyUnitSystem(const std::string& unitSystem) override;
    // True, after a message and with the field focused, when a shown field of
    // the dialog holds a text it refused (the widget property "invalid"): the
    // dialog is not to be confirmed until a value is taken there. A form whose
    // confirmation stores anything asks first; accepting asks again.
    bool StopForRefusedField();

protected:
    void showEvent(QShowEvent* event) override;
    // Accepting is refused while a field holds a refused text.
    void done(int result) override;
};

// The base of the analysis windows, which live as sub-windows of the main
// window's MDI area: texts of the active language when shown.
class TSingleDocumentFrm : public QWidget, public ILanguageAware {
    Q_OBJECT
public:
    explicit TSingleDocumentFrm(QWidget* parent = nullptr);
    void ApplyLanguage(const std::string& language) override;
    void ApplyUnitSystem(const std::string& unitSystem) override;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace tavix
