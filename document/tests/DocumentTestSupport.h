#pragma once
// Shared pieces of the document tests: the program's data set as program folder,
// per-user folders in a temporary directory, a recording notifier, and sessions
// with the small test model (DocumentTestModel.h).

#include "../../core/tests/RecordingNotifier.h"
#include "../../core/tests/TempDir.h"
#include "DocumentTestModel.h"
#include "FakeTavixFile.h"

#include "tavix/core/DmMain.h"
#include "tavix/core/Folders.h"
#include "tavix/model/ConfigFiles.h"

#include <gtest/gtest.h>
#include <optional>

namespace tavix::test {

class TDocumentEnv {
public:
    // The program data: the shipped data set, or another folder given.
    explicit TDocumentEnv(std::filesystem::path programFolder = {}) {
        Home.emplace("TAVIX_HOME", (Temp.Path() / "home").string());
        // The process-wide folders point into the temporary folder too.
        ResetFolders();
        TFolders folders;
        folders.ProgramFolder = programFolder.empty()
                                    ? std::filesystem::path(TAVIX_SOURCE_DIR) / "data"
                                    : programFolder;
        folders.ConfigFolder = Temp.Path() / "config";
        folders.DataFolder = Temp.Path() / "data";
        folders.RuntimeFolder = Temp.Path() / "run";
        std::filesystem::create_directories(folders.ConfigFolder);
        std::filesystem::create_directories(folders.DataFolder);
        Main = std::make_unique<TdmMain>(folders);
        ClearConfigFileCache();
        SetCurrentLanguageName("");
    }
    ~TDocumentEnv() {
        ClearConfigFileCache();
        Home.reset();
        ResetFolders();
    }

    std::filesystem::path Data() const { return Main->DataFolder; }

    TTempDir Temp;
    std::optional<TScopedEnv> Home;
    TRecordingNotifier Notifier;
    std::unique_ptr<TdmMain> Main;
};

// A session on the fake document file with the program's language and units.
inline std::unique_ptr<TDocumentSession>
NewSession(const TDocumentEnv& env, TDocumentFileKind kind = testing_fake::FakeKind()) {
    auto s = std::make_unique<TDocumentSession>(std::move(kind));
    s->CurrentState.CurrentLanguageName = env.Main->Language;
    s->CurrentState.CurrentUnitName = env.Main->UnitSystem;
    s->ModelFactory = CreateTestModel;
    return s;
}

inline TTestDataRecord Points(std::vector<double> t, std::vector<double> v) {
    TTestDataRecord r;
    r.Count = static_cast<int>(t.size());
    r.Time = {0};
    r.Value = {0};
    r.Time.insert(r.Time.end(), t.begin(), t.end());
    r.Value.insert(r.Value.end(), v.begin(), v.end());
    return r;
}

} // namespace tavix::test
