#pragma once
// The document commands' view of the in-memory document: IDocumentService over
// the document session of the document layer. Every failure of the session
// (an exception) becomes a false result with its text in `error`.
//
// The main window keeps one TDocumentSession for the whole run and hands this
// adapter to TDocumentCommands:
//   TDocumentSession session;                  // language, units, model factory, recent list set
//   TDataManagerService service(session);
//   TDocumentCommands commands(service, prompt, messages, Folders().DataFolder);

#include "tavix/ui/main/DocumentCommands.h"

#include <functional>

namespace tavix {

class TDocumentSession;

class TDataManagerService : public IDocumentService {
public:
    explicit TDataManagerService(TDocumentSession& session);

    bool IsOpen() const override;
    bool IsModified() const override;
    std::filesystem::path FileName() const override;
    bool IsDocumentFile(const std::filesystem::path& fileName) const override;
    bool New(const std::filesystem::path& scratchFile, std::string& error) override;
    bool Open(const std::filesystem::path& fileName, std::string& error) override;
    bool Save(std::string& error) override;
    bool SaveAs(const std::filesystem::path& fileName, std::string& error) override;
    void Close() override;
    std::optional<std::string> KeptChangesOf(const std::filesystem::path& fileName) const override;
    bool OpenWithKeptChanges(const std::filesystem::path& fileName, std::string& error) override;
    void DropKeptChanges(const std::filesystem::path& fileName) override;
    std::vector<std::pair<std::filesystem::path, std::string>> OrphanedKeptChanges() const override;

    TDocumentSession& Session() { return Session_; }
    // Called after New or Open put another document in place, and after Close.
    std::function<void()> OnDocumentReplaced;

private:
    TDocumentSession& Session_;
};

} // namespace tavix
