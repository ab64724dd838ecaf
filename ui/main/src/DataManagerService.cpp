// IDocumentService over the document session.

#include "tavix/ui/main/DataManagerService.h"

#include "tavix/core/DmMain.h"
#include "tavix/core/PythonBridge.h"
#include "tavix/document/DataManager.h"
#include "tavix/ui/common/LanguageForm.h"

#include <exception>

namespace tavix {

namespace {

// Runs a step of the document's life; a failure gives the user's text in error.
// A save's failure on the file system (savedTo not empty) is said in the
// program's words, the engine's own text kept in the log.
template <class F>
bool Guarded(std::string& error, F&& f, const std::filesystem::path& savedTo = {}) {
    try {
        f();
        error.clear();
        return true;
    } catch (const ETextTooLong& e) {
        // Said in the user's language, naming the field rather than the table.
        error = TextTooLongMessage(e, ActiveLanguage());
        return false;
    } catch (const ENoRoomToSave& e) {
        error = NoRoomToSaveMessage(e, ActiveLanguage());
        return false;
    } catch (const ENewerDocument& e) {
        error = NewerDocumentMessage(e, ActiveLanguage());
        return false;
    } catch (const EDocumentInUse& e) {
        error = e.what();
        return false;
    } catch (const std::exception& e) {
        if (savedTo.empty()) {
            error = e.what();
            return false;
        }
        // The program's log in the data folder the program runs with.
        const TdmMain* main = TdmMain::Instance();
        AppendPythonLog(main && !main->DataFolder.empty() ? main->DataFolder / "log.txt"
                                                          : PythonLogFileName(),
                        "saving " + savedTo.string() + ": " + e.what());
        error = SaveFailureMessage(e.what(), savedTo, ActiveLanguage());
        return false;
    }
}

} // namespace

TDataManagerService::TDataManagerService(TDocumentSession& session) : Session_(session) {}

bool TDataManagerService::IsOpen() const {
    return Session_.IsOpen();
}

bool TDataManagerService::IsModified() const {
    return Session_.IsModified();
}

std::filesystem::path TDataManagerService::FileName() const {
    return Session_.FileName();
}

bool TDataManagerService::IsDocumentFile(const std::filesystem::path& fileName) const {
    try {
        return Session_.IsDocumentFile(fileName);
    } catch (const std::exception&) {
        return false;
    }
}

bool TDataManagerService::New(const std::filesystem::path& scratchFile, std::string& error) {
    const bool done = Guarded(
        error, [&] { Session_.New(scratchFile); }, scratchFile);
    if (done && OnDocumentReplaced)
        OnDocumentReplaced();
    return done;
}

bool TDataManagerService::Open(const std::filesystem::path& fileName, std::string& error) {
    const bool done = Guarded(error, [&] { Session_.Open(fileName); });
    if (done && OnDocumentReplaced)
        OnDocumentReplaced();
    return done;
}

bool TDataManagerService::Save(std::string& error) {
    return Guarded(
        error, [&] { Session_.Save(); }, Session_.FileName());
}

bool TDataManagerService::SaveAs(const std::filesystem::path& fileName, std::string& error) {
    return Guarded(
        error, [&] { Session_.SaveAs(fileName); }, fileName);
}

std::optional<std::string>
TDataManagerService::KeptChangesOf(const std::filesystem::path& fileName) const {
    const std::optional<TDocumentSession::TRecoveryCopy> copy =
        TDocumentSession::RecoveryCopyOf(fileName);
    return copy ? std::optional<std::string>(copy->Written) : std::nullopt;
}

bool TDataManagerService::OpenWithKeptChanges(const std::filesystem::path& fileName,
                                              std::string& error) {
    const bool done = Guarded(error, [&] { Session_.OpenRecovered(fileName); });
    if (done && OnDocumentReplaced)
        OnDocumentReplaced();
    return done;
}

std::vector<std::pair<std::filesystem::path, std::string>>
TDataManagerService::OrphanedKeptChanges() const {
    std::vector<std::pair<std::filesystem::path, std::string>> kept;
    for (const TDocumentSession::TOrphanedCopy& copy : TDocumentSession::OrphanedRecoveryCopies())
        kept.emplace_back(copy.Document, copy.Written);
    return kept;
}

void TDataManagerService::DropKeptChanges(const std::filesystem::path& fileName) {
    TDocumentSession::DiscardRecoveryCopy(fileName);
}

void TDataManagerService::Close() {
    Session_.Close();
    if (OnDocumentReplaced)
        OnDocumentReplaced();
}

} // namespace tavix
