#include "tavix/ui/main/DocumentCommands.h"

#include "tavix/core/IniFile.h"
#include "tavix/core/MessageArgs.h"

#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace tavix {

bool IsScratchDocumentName(const fs::path& fileName) {
    return SameTextAscii(fileName.filename().string(), DefaultDocumentName);
}

fs::path CanonicalPath(const fs::path& fileName) {
    std::error_code ec;
    fs::path absolute = fs::absolute(fileName, ec);
    if (ec) {
        return fileName.lexically_normal();
    }
    fs::path canonical = fs::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal() : canonical;
}

bool SameFile(const fs::path& a, const fs::path& b) {
    if (a.empty() || b.empty()) {
        return false;
    }
    std::error_code ec;
    if (fs::exists(a, ec) && fs::exists(b, ec)) {
        bool same = fs::equivalent(a, b, ec);
        if (!ec) {
            return same;
        }
    }
    return CanonicalPath(a) == CanonicalPath(b);
}

TDocumentCommands::TDocumentCommands(IDocumentService& document, IPrompt& prompt,
                                     TMessageLookup messages, fs::path scratchFolder)
    : Document_(document), Prompt_(prompt), Messages_(std::move(messages)),
      ScratchFolder_(std::move(scratchFolder)) {}

fs::path TDocumentCommands::ScratchFileName() const {
    return ScratchFolder_ / fs::path(std::string(DefaultDocumentName));
}

std::string TDocumentCommands::Text(std::string_view key) const {
    return Messages_ ? Messages_(key) : std::string(key);
}

void TDocumentCommands::Saved(const fs::path& file) {
    if (OnSaved) {
        OnSaved(file);
    }
}

void TDocumentCommands::Changed() {
    if (OnDocumentChanged) {
        OnDocumentChanged();
    }
}

bool TDocumentCommands::ReleaseDocument() {
    return !BeforeDocumentReplaced || BeforeDocumentReplaced();
}

void TDocumentCommands::ReportFailure(std::string_view error) {
    Prompt_.ShowMessage(Text("message35"), error, TMessageKind::Error);
}

TDocumentCommands::TGoOn TDocumentCommands::OfferToSave() {
    if (!Document_.IsOpen() || !Document_.IsModified()) {
        return TGoOn::Yes;
    }
    switch (Prompt_.AskYesNoCancel(Text("message1"), Text("message33"))) {
    case TPromptAnswer::No:
        return TGoOn::Yes;
    case TPromptAnswer::Yes:
        // A cancelled dialog or a failed save keeps the document and its changes.
        return Save() ? TGoOn::Yes : TGoOn::Stop;
    case TPromptAnswer::Cancel:
        break;
    }
    return TGoOn::Stop;
}

bool TDocumentCommands::Save() {
    if (!Document_.IsOpen()) {
        return false;
    }
    if (BeforeSave) {
        BeforeSave();
    }
    fs::path current = Document_.FileName();
    if (current.empty() || IsScratchDocumentName(current)) {
        return SaveToChosenFile();
    }
    std::string error;
    if (!Document_.Save(error)) {
        ReportFailure(error);
        return false;
    }
    Changed();
    Saved(current);
    return true;
}

bool TDocumentCommands::SaveAs() {
    if (!Document_.IsOpen()) {
        return false;
    }
    if (BeforeSave) {
        BeforeSave();
    }
    return SaveToChosenFile();
}

bool TDocumentCommands::SaveToChosenFile() {
    fs::path current = Document_.FileName();
    fs::path suggestion = IsScratchDocumentName(current) ? fs::path() : current;
    std::optional<fs::path> chosen = Prompt_.AskSaveFileName(suggestion);
    if (!chosen || chosen->empty()) {
        return false;
    }
    fs::path target = *chosen;
    if (!target.has_extension()) {
        target += ".tavix";
    }
    if (IsScratchDocumentName(target)) {
        // The scratch name is refused as a target: the next New would replace
        // whatever was saved under it.
        Prompt_.ShowMessage(Text("message1"),
                            Language == "english"
                                ? "\"Default.tavix\" is the scratch file of new documents; "
                                  "please choose another name."
                                : "“Default.tavix”是新建文档的临时文件，请另选文件名。",
                            TMessageKind::Warning);
        return false;
    }
    std::string error;
    bool ok = !current.empty() && SameFile(target, current) ? Document_.Save(error)
                                                            : Document_.SaveAs(target, error);
    if (!ok) {
        ReportFailure(error);
        return false;
    }
    Changed();
    Saved(target);
    return true;
}

bool TDocumentCommands::LoadChecked(const fs::path& fileName) {
    fs::path current = Document_.IsOpen() ? Document_.FileName() : fs::path();
    if (!current.empty() && SameFile(fileName, current)) {
        Prompt_.ShowMessage(Text("message1"), Text("message36"), TMessageKind::Information);
        return false;
    }
    if (!Document_.IsDocumentFile(fileName)) {
        Prompt_.ShowMessage(Text("message35"), Text("message34"), TMessageKind::Error);
        return false;
    }
    bool restore = false;
    if (const std::optional<std::string> kept = Document_.KeptChangesOf(fileName)) {
        const TPromptAnswer answer =
            Prompt_.AskYesNoCancel(Text("message1"), Text("message5991") + *kept);
        if (answer == TPromptAnswer::Cancel) {
            return false;
        }
        restore = answer == TPromptAnswer::Yes;
        if (!restore) {
            Document_.DropKeptChanges(fileName);
        }
    }
    if (!ReleaseDocument()) {
        return false;
    }
    std::string error;
    bool ok =
        restore ? Document_.OpenWithKeptChanges(fileName, error) : Document_.Open(fileName, error);
    Changed();
    if (ok && OnDocumentOpened) {
        OnDocumentOpened();
    }
    if (!ok) {
        // One box in the user's language: what failed and on which file, then the
        // reason the document layer gives.
        ReportFailure(Text("message6") + "\n" + fileName.string() + "\n\n" + error);
    }
    return ok;
}

bool TDocumentCommands::New() {
    if (OfferToSave() == TGoOn::Stop) {
        return false;
    }
    if (!ReleaseDocument()) {
        return false;
    }
    std::string error;
    bool ok = Document_.New(ScratchFileName(), error);
    Changed();
    if (!ok) {
        ReportFailure(error);
    }
    return ok;
}

bool TDocumentCommands::Open() {
    if (OfferToSave() == TGoOn::Stop) {
        return false;
    }
    std::optional<fs::path> chosen = Prompt_.AskOpenFileName();
    if (!chosen || chosen->empty()) {
        return false;
    }
    return LoadChecked(*chosen);
}

bool TDocumentCommands::OpenByName(const fs::path& fileName) {
    if (fileName.empty()) {
        return false;
    }
    if (OfferToSave() == TGoOn::Stop) {
        return false;
    }
    return LoadChecked(fileName);
}

bool TDocumentCommands::OfferKeptChanges() {
    const auto kept = Document_.OrphanedKeptChanges();
    if (kept.empty()) {
        return false;
    }
    const auto& [file, written] = kept.front();
    const std::string text =
        FillMessage(Text("message7174"), {{"%1", file.string()}, {"%2", written}});
    switch (Prompt_.AskYesNoCancel(Text("message1"), text)) {
    case TPromptAnswer::Cancel:
        return false;
    case TPromptAnswer::No:
        Document_.DropKeptChanges(file);
        return false;
    case TPromptAnswer::Yes:
        break;
    }
    if (OfferToSave() == TGoOn::Stop || !ReleaseDocument()) {
        return false;
    }
    std::string error;
    const bool ok = Document_.OpenWithKeptChanges(file, error);
    Changed();
    if (ok && OnDocumentOpened) {
        OnDocumentOpened();
    }
    if (!ok) {
        ReportFailure(Text("message6") + "\n" + file.string() + "\n\n" + error);
    }
    return ok;
}

bool TDocumentCommands::Close() {
    if (!Document_.IsOpen()) {
        return true;
    }
    if (OfferToSave() == TGoOn::Stop || !ReleaseDocument()) {
        return false;
    }
    Document_.Close();
    Changed();
    return true;
}

bool TDocumentCommands::QueryClose() {
    return OfferToSave() == TGoOn::Yes;
}

} // namespace tavix
