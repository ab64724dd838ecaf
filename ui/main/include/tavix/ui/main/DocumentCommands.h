#pragma once
// The document commands of the main window (New, Open, Open by name, Save,
// Save As, Close, and the question asked before the program ends), without any
// widget: the in-memory document is reached through IDocumentService and the
// user through IPrompt, so the whole table of questions runs in plain tests.
//
// The rules, in one place:
// - A modified document is offered for saving (Yes/No/Cancel) before it is
//   replaced or closed. Cancel stops the command. No goes on without saving.
// - Yes saves. A document still named "Default.tavix" (the scratch file that
//   New creates) is never saved in place: saving it, and every Yes, turns into
//   Save As. A save dialog cancelled after Yes, or a save that fails, stops the
//   command too, so that the changes are never dropped without the user saying so.
// - Save As writes the document into the chosen file only; the file it was read
//   from is left as it was.
// - Paths are compared in canonical form (symbolic links, "." and ".." resolved).
// - A failed save is reported and the document stays modified.
// - A document that cannot be loaded is reported in one message in the user's
//   language ("message6", the file, then the reason); the open document stays.
// - Changes of a document that a session ending unexpectedly kept are offered
//   when it is opened (Yes restores them, No drops them, Cancel opens nothing).

#include "tavix/core/Notifier.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavix {

// The in-memory document as the commands see it. The real one is the document
// root of the document layer; tests use a fake. Every operation that can fail
// returns false and leaves a reason in `error`.
class IDocumentService {
public:
    virtual ~IDocumentService() = default;
    virtual bool IsOpen() const = 0;
    virtual bool IsModified() const = 0;
    // The file of the open document; empty when it has none.
    virtual std::filesystem::path FileName() const = 0;
    // Whether the file is a document of this program (its database header).
    virtual bool IsDocumentFile(const std::filesystem::path& fileName) const = 0;
    // Closes the open document (if any) and creates a fresh one, saved at once as
    // scratchFile (an older scratch file is replaced).
    virtual bool New(const std::filesystem::path& scratchFile, std::string& error) = 0;
    // Closes the open document (if any) and loads the file.
    virtual bool Open(const std::filesystem::path& fileName, std::string& error) = 0;
    // Writes the document into its own file; afterwards it is not modified.
    virtual bool Save(std::string& error) = 0;
    // Writes the document into another file (replacing it atomically when it
    // exists) and makes that file the document's own; the previous file is not
    // written.
    virtual bool SaveAs(const std::filesystem::path& fileName, std::string& error) = 0;
    // Frees the open document without saving.
    virtual void Close() = 0;
    // Changes of the document in fileName that a session ending unexpectedly
    // kept (a crash or a kill before the save): when they were kept; none when
    // there are none.
    virtual std::optional<std::string> KeptChangesOf(const std::filesystem::path&) const {
        return std::nullopt;
    }
    // Loads the file with those changes (the file stays as it is until a save).
    virtual bool OpenWithKeptChanges(const std::filesystem::path& fileName, std::string& error) {
        return Open(fileName, error);
    }
    virtual void DropKeptChanges(const std::filesystem::path&) {}
    // The documents whose changes a run of the program that died kept (the
    // latest first): the document and when its changes were kept.
    virtual std::vector<std::pair<std::filesystem::path, std::string>> OrphanedKeptChanges() const {
        return {};
    }
};

enum class TPromptAnswer { Yes, No, Cancel };

// The questions and dialogs the commands need; the main window implements it.
class IPrompt {
public:
    virtual ~IPrompt() = default;
    virtual TPromptAnswer AskYesNoCancel(std::string_view caption, std::string_view text) = 0;
    // The open dialog for document files; nothing when cancelled.
    virtual std::optional<std::filesystem::path> AskOpenFileName() = 0;
    // The save dialog (it confirms overwriting an existing file itself); nothing
    // when cancelled.
    virtual std::optional<std::filesystem::path>
    AskSaveFileName(const std::filesystem::path& suggestion) = 0;
    virtual void ShowMessage(std::string_view caption, std::string_view text,
                             TMessageKind kind) = 0;
};

// Looks up a keyed message text ("message33" ...) in the active language.
using TMessageLookup = std::function<std::string(std::string_view key)>;

// The name of the scratch document that New creates.
inline constexpr std::string_view DefaultDocumentName = "Default.tavix";

// Whether the file part of the path is "Default.tavix", ignoring the case of letters.
bool IsScratchDocumentName(const std::filesystem::path& fileName);

// The canonical form of a path (existing parts resolved, the rest normalised);
// the path itself, normalised, when that fails.
std::filesystem::path CanonicalPath(const std::filesystem::path& fileName);
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

class TDocumentCommands {
public:
    // scratchFolder: where New puts "Default.tavix" (the user's data folder).
    TDocumentCommands(IDocumentService& document, IPrompt& prompt, TMessageLookup messages,
                      std::filesystem::path scratchFolder);

    // Each command returns true when it did what it was asked; false when the
    // user stopped it, or it failed (the failure is then reported).
    bool New();
    bool Open();
    bool OpenByName(const std::filesystem::path& fileName);
    // At the start: the latest document whose unsaved changes a run that died
    // kept is offered (message7174). Yes opens it with them (unsaved), No drops
    // them, Cancel keeps them for when that document is opened next. True when
    // the document was opened.
    bool OfferKeptChanges();
    bool Save();
    bool SaveAs();
    bool Close();
    // Before the main window closes or the program exits: false keeps it open.
    bool QueryClose();

    // Called after every command that changed the document (caption, actions,
    // recent list); the main window installs it.
    std::function<void()> OnDocumentChanged;
    // Before Save and Save As write the document: the open windows file the
    // results they hold only until they close.
    std::function<void()> BeforeSave;
    // After a save, with the file the document went to.
    std::function<void(const std::filesystem::path&)> OnSaved;
    // Called after a document was opened (after OnDocumentChanged).
    std::function<void()> OnDocumentOpened;
    // Called after the save question, before New, Open or Close replaces or frees
    // the document: the windows that work on it close. False stops the command
    // (a window stayed open).
    std::function<bool()> BeforeDocumentReplaced;
    // The active language; picks the language of the few fixed texts.
    std::string Language = "chinese";

    std::filesystem::path ScratchFileName() const;

private:
    enum class TGoOn { Yes, Stop };
    // The save question before a command replaces or closes the document.
    TGoOn OfferToSave();
    bool SaveToChosenFile();
    bool LoadChecked(const std::filesystem::path& fileName);
    void ReportFailure(std::string_view error);
    void Changed();
    void Saved(const std::filesystem::path& file);
    bool ReleaseDocument();
    std::string Text(std::string_view key) const;

    IDocumentService& Document_;
    IPrompt& Prompt_;
    TMessageLookup Messages_;
    std::filesystem::path ScratchFolder_;
};

} // namespace tavix
