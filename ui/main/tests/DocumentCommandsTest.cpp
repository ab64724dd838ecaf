// The document commands over a fake document and a scripted prompt: the save
// question of every command, the scratch document that is never saved in place,
// Save As that leaves the original alone, canonical path comparison and the
// report of a failed save.

#include "GuiTestSupport.h"

#include "tavix/ui/main/DocumentCommands.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace tavix;

namespace {

class TFakeDocument : public IDocumentService {
public:
    bool Opened = false;
    bool Modified = false;
    fs::path File;
    bool FailSave = false;
    std::vector<std::string> Log;

    bool IsOpen() const override { return Opened; }
    bool IsModified() const override { return Modified; }
    fs::path FileName() const override { return File; }
    bool IsDocumentFile(const fs::path& f) const override {
        std::ifstream in(f);
        std::string head;
        std::getline(in, head);
        return head == "TAVIX";
    }
    bool New(const fs::path& scratch, std::string&) override {
        Log.push_back("new:" + scratch.filename().string());
        Opened = true;
        File = scratch;
        Modified = false;
        return true;
    }
    bool Open(const fs::path& f, std::string&) override {
        Log.push_back("open:" + f.filename().string());
        Opened = true;
        File = f;
        Modified = false;
        return true;
    }
    bool Save(std::string& error) override {
        if (FailSave) {
            error = "disk full";
            return false;
        }
        Log.push_back("save:" + File.filename().string());
        Modified = false;
        return true;
    }
    bool SaveAs(const fs::path& f, std::string& error) override {
        if (FailSave) {
            error = "disk full";
            return false;
        }
        Log.push_back("saveas:" + f.filename().string());
        File = f;
        Modified = false;
        return true;
    }
    void Close() override {
        Log.push_back("close");
        Opened = false;
        Modified = false;
        File.clear();
    }
    // Changes a session ending unexpectedly kept, and when.
    std::optional<std::string> Kept;
    std::optional<std::string> KeptChangesOf(const fs::path&) const override { return Kept; }
    bool OpenWithKeptChanges(const fs::path& f, std::string&) override {
        Log.push_back("restore:" + f.filename().string());
        Opened = true;
        File = f;
        Modified = true;
        Kept.reset();
        return true;
    }
    void DropKeptChanges(const fs::path& f) override {
        Log.push_back("drop:" + f.filename().string());
        Kept.reset();
    }
};

class TScriptedPrompt : public IPrompt {
public:
    std::deque<TPromptAnswer> Answers;
    std::optional<fs::path> SaveName;
    std::optional<fs::path> OpenName;
    int Questions = 0;
    int SaveDialogs = 0;
    std::vector<std::string> Messages; // "caption|text"

    std::vector<std::string> Asked;
    TPromptAnswer AskYesNoCancel(std::string_view, std::string_view text) override {
        ++Questions;
        Asked.emplace_back(text);
        EXPECT_TRUE(text == "message33" || text.rfind("message5991", 0) == 0) << text;
        if (Answers.empty()) {
            ADD_FAILURE() << "unexpected question";
            return TPromptAnswer::Cancel;
        }
        TPromptAnswer a = Answers.front();
        Answers.pop_front();
        return a;
    }
    std::optional<fs::path> AskOpenFileName() override { return OpenName; }
    std::optional<fs::path> AskSaveFileName(const fs::path&) override {
        ++SaveDialogs;
        return SaveName;
    }
    void ShowMessage(std::string_view caption, std::string_view text, TMessageKind) override {
        Messages.push_back(std::string(caption) + "|" + std::string(text));
    }
};

void WriteDocument(const fs::path& f) {
    std::ofstream(f) << "TAVIX\n";
}

struct TFixture {
    test::TTempDir Folder;
    TFakeDocument Document;
    TScriptedPrompt Prompt;
    TDocumentCommands Commands{Document, Prompt,
                               [](std::string_view key) { return std::string(key); },
                               Folder.Path() / "data"};
    fs::path Path(const char* name) const { return Folder.Path() / name; }
};

enum class TFileKind { Named, Scratch, None };

} // namespace

// Changes that a session ending unexpectedly kept are offered when their
// document is opened, by name or through the open dialog: Yes restores them,
// No drops them and opens the file, Cancel opens nothing.
TEST(DocumentCommands, KeptChangesAreOfferedWhenTheirDocumentOpens) {
    struct TCase {
        TPromptAnswer Answer;
        std::vector<std::string> Log;
        bool Result;
    };
    const std::vector<TCase> cases = {
        {TPromptAnswer::Yes, {"restore:well.tavix"}, true},
        {TPromptAnswer::No, {"drop:well.tavix", "open:well.tavix"}, true},
        {TPromptAnswer::Cancel, {}, false},
    };
    for (bool dialog : {false, true}) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::to_string(static_cast<int>(c.Answer)) + (dialog ? " dialog" : ""));
            TFixture f;
            WriteDocument(f.Path("well.tavix"));
            f.Document.Kept = "2026-01-05 10:20:30";
            f.Prompt.Answers = {c.Answer};
            f.Prompt.OpenName = f.Path("well.tavix");
            EXPECT_EQ(dialog ? f.Commands.Open() : f.Commands.OpenByName(f.Path("well.tavix")),
                      c.Result);
            EXPECT_EQ(f.Prompt.Asked, std::vector<std::string>{"message59912026-01-05 10:20:30"});
            EXPECT_EQ(f.Document.Log, c.Log);
            EXPECT_EQ(f.Document.IsModified(), c.Answer == TPromptAnswer::Yes);
        }
    }
    // Nothing kept: no question.
    TFixture f;
    WriteDocument(f.Path("well.tavix"));
    EXPECT_TRUE(f.Commands.OpenByName(f.Path("well.tavix")));
    EXPECT_TRUE(f.Prompt.Asked.empty());
}

// The save question of every command that replaces or closes the document: one
// row per command x document name x answer x save dialog.
TEST(DocumentCommands, SaveQuestionTable) {
    struct TCommand {
        const char* Name;
        std::function<bool(TFixture&)> Run;
        const char* Effect; // log entry when the command went on
    };
    const std::vector<TCommand> commands = {
        {"New", [](TFixture& f) { return f.Commands.New(); }, "new:Default.tavix"},
        {"Close", [](TFixture& f) { return f.Commands.Close(); }, "close"},
        {"QueryClose", [](TFixture& f) { return f.Commands.QueryClose(); }, nullptr},
        {"OpenByName", [](TFixture& f) { return f.Commands.OpenByName(f.Path("other.tavix")); },
         "open:other.tavix"},
        {"Open",
         [](TFixture& f) {
             f.Prompt.OpenName = f.Path("other.tavix");
             return f.Commands.Open();
         },
         "open:other.tavix"},
    };
    for (const TCommand& command : commands) {
        for (TFileKind kind : {TFileKind::Named, TFileKind::Scratch, TFileKind::None}) {
            for (TPromptAnswer answer :
                 {TPromptAnswer::Yes, TPromptAnswer::No, TPromptAnswer::Cancel}) {
                for (bool dialogChosen : {true, false}) {
                    TFixture f;
                    WriteDocument(f.Path("other.tavix"));
                    f.Document.Opened = true;
                    f.Document.Modified = true;
                    f.Document.File = kind == TFileKind::Named     ? f.Path("well.tavix")
                                      : kind == TFileKind::Scratch ? f.Path("DEFAULT.Tavix")
                                                                   : fs::path();
                    f.Prompt.Answers = {answer};
                    if (dialogChosen) {
                        f.Prompt.SaveName = f.Path("chosen.tavix");
                    }
                    SCOPED_TRACE(std::string(command.Name) + " kind " +
                                 std::to_string(static_cast<int>(kind)) + " answer " +
                                 std::to_string(static_cast<int>(answer)) + " dialog " +
                                 std::to_string(dialogChosen));
                    const bool result = command.Run(f);

                    // What must have been saved, and whether the command went on.
                    std::vector<std::string> saved;
                    bool goesOn = answer != TPromptAnswer::Cancel;
                    if (answer == TPromptAnswer::Yes) {
                        if (kind == TFileKind::Named) {
                            saved = {"save:well.tavix"};
                        } else if (dialogChosen) {
                            saved = {"saveas:chosen.tavix"};
                        } else {
                            goesOn = false; // a cancelled dialog keeps the changes
                        }
                    }
                    EXPECT_EQ(f.Prompt.Questions, 1);
                    EXPECT_EQ(f.Prompt.SaveDialogs,
                              answer == TPromptAnswer::Yes && kind != TFileKind::Named ? 1 : 0);
                    std::vector<std::string> expected = saved;
                    if (goesOn && command.Effect) {
                        expected.push_back(command.Effect);
                    }
                    EXPECT_EQ(f.Document.Log, expected);
                    EXPECT_EQ(result, goesOn);
                    if (!goesOn) {
                        EXPECT_TRUE(f.Document.IsOpen());
                        EXPECT_TRUE(f.Document.IsModified()) << "changes were dropped";
                    }
                }
            }
        }
    }
}

TEST(DocumentCommands, UnmodifiedDocumentIsNotOfferedForSaving) {
    TFixture f;
    f.Document.Opened = true;
    f.Document.File = f.Path("well.tavix");
    EXPECT_TRUE(f.Commands.Close());
    EXPECT_TRUE(f.Commands.New());
    EXPECT_EQ(f.Prompt.Questions, 0);
    EXPECT_EQ(f.Document.Log, (std::vector<std::string>{"close", "new:Default.tavix"}));
    EXPECT_EQ(f.Document.File, f.Path("data") / "Default.tavix");
}

TEST(DocumentCommands, ScratchDocumentIsNeverSavedInPlace) {
    for (const char* name : {"Default.tavix", "default.TAVIX", "DEFAULT.tavix"}) {
        TFixture f;
        f.Document.Opened = true;
        f.Document.Modified = true;
        f.Document.File = f.Path(name);
        // Save turns into Save As; a cancelled dialog saves nothing.
        EXPECT_FALSE(f.Commands.Save());
        EXPECT_EQ(f.Prompt.SaveDialogs, 1);
        EXPECT_TRUE(f.Document.Log.empty());
        EXPECT_TRUE(f.Document.Modified);
        // Choosing the scratch name itself in the dialog is refused too.
        f.Prompt.SaveName = f.Path("data") / "Default.tavix";
        EXPECT_FALSE(f.Commands.SaveAs());
        EXPECT_TRUE(f.Document.Log.empty());
        ASSERT_EQ(f.Prompt.Messages.size(), 1u);
        f.Prompt.SaveName = f.Path("kept");
        EXPECT_TRUE(f.Commands.Save());
        EXPECT_EQ(f.Document.Log, std::vector<std::string>{"saveas:kept.tavix"});
    }
    EXPECT_TRUE(IsScratchDocumentName("/x/y/dEfAuLt.TaViX"));
    EXPECT_FALSE(IsScratchDocumentName("/x/Default.tavix/other.tavix"));
    EXPECT_FALSE(IsScratchDocumentName("/x/MyDefault.tavix"));
}

TEST(DocumentCommands, SaveAsWritesOnlyTheChosenFile) {
    TFixture f;
    WriteDocument(f.Path("well.tavix"));
    f.Document.Opened = true;
    f.Document.Modified = true;
    f.Document.File = f.Path("well.tavix");
    f.Prompt.SaveName = f.Path("copy.tavix");
    EXPECT_TRUE(f.Commands.SaveAs());
    // No save into the original first.
    EXPECT_EQ(f.Document.Log, std::vector<std::string>{"saveas:copy.tavix"});
    EXPECT_EQ(f.Document.File, f.Path("copy.tavix"));
}

TEST(DocumentCommands, SameFileSpelledDifferentlyIsTheOpenDocument) {
    TFixture f;
    fs::create_directory(f.Path("sub"));
    WriteDocument(f.Path("well.tavix"));
    fs::create_symlink(f.Path("well.tavix"), f.Path("link.tavix"));
    f.Document.Opened = true;
    f.Document.Modified = true;
    f.Document.File = f.Path("well.tavix");

    // Save As onto the open file through ".." saves in place, no copy.
    f.Prompt.SaveName = f.Path("sub") / ".." / "well.tavix";
    EXPECT_TRUE(f.Commands.SaveAs());
    EXPECT_EQ(f.Document.Log, std::vector<std::string>{"save:well.tavix"});

    // Opening it again through a link: "message36", nothing loaded.
    EXPECT_FALSE(f.Commands.OpenByName(f.Path("link.tavix")));
    EXPECT_EQ(f.Prompt.Messages, std::vector<std::string>{"message1|message36"});
    EXPECT_EQ(f.Document.Log.size(), 1u);
    EXPECT_TRUE(SameFile(f.Path("sub") / ".." / "link.tavix", f.Path("well.tavix")));
    EXPECT_FALSE(SameFile(f.Path("well.tavix"), f.Path("missing.tavix")));
}

TEST(DocumentCommands, FileThatIsNotADocumentIsRefused) {
    TFixture f;
    std::ofstream(f.Path("notes.tavix")) << "hello\n";
    EXPECT_FALSE(f.Commands.OpenByName(f.Path("notes.tavix")));
    EXPECT_EQ(f.Prompt.Messages, std::vector<std::string>{"message35|message34"});
    EXPECT_TRUE(f.Document.Log.empty());
    f.Prompt.OpenName.reset();
    EXPECT_FALSE(f.Commands.Open()); // cancelled open dialog
    EXPECT_TRUE(f.Document.Log.empty());
}

TEST(DocumentCommands, FailedSaveIsReportedAndKeepsTheChanges) {
    TFixture f;
    f.Document.Opened = true;
    f.Document.Modified = true;
    f.Document.File = f.Path("well.tavix");
    f.Document.FailSave = true;
    EXPECT_FALSE(f.Commands.Save());
    EXPECT_EQ(f.Prompt.Messages, std::vector<std::string>{"message35|disk full"});
    EXPECT_TRUE(f.Document.Modified);
    // Yes before closing, then a failed save: the window stays open.
    f.Prompt.Answers = {TPromptAnswer::Yes};
    EXPECT_FALSE(f.Commands.QueryClose());
    EXPECT_TRUE(f.Document.IsOpen());
    EXPECT_EQ(f.Prompt.Messages.size(), 2u);
}

// Every save asks the open windows for their results first, once, before the
// document is written: Save, Save As, a scratch document's Save that turns into
// Save As and the save question's Yes on closing.
TEST(DocumentCommands, WindowsFileTheirResultsBeforeEverySave) {
    struct TCase {
        const char* Name;
        const char* File;
        std::function<bool(TDocumentCommands&)> Run;
        std::vector<std::string> Log;
    };
    const TCase cases[] = {
        {"save",
         "well.tavix",
         [](TDocumentCommands& c) { return c.Save(); },
         {"results", "save:well.tavix"}},
        {"save as",
         "well.tavix",
         [](TDocumentCommands& c) { return c.SaveAs(); },
         {"results", "saveas:copy.tavix"}},
        {"scratch save",
         "Default.tavix",
         [](TDocumentCommands& c) { return c.Save(); },
         {"results", "saveas:copy.tavix"}},
        {"close, yes",
         "well.tavix",
         [](TDocumentCommands& c) { return c.QueryClose(); },
         {"results", "save:well.tavix"}},
    };
    for (const TCase& c : cases) {
        TFixture f;
        WriteDocument(f.Path("well.tavix"));
        f.Document.Opened = true;
        f.Document.Modified = true;
        f.Document.File = f.Path(c.File);
        f.Prompt.SaveName = f.Path("copy.tavix");
        f.Prompt.Answers = {TPromptAnswer::Yes};
        f.Commands.BeforeSave = [&f] { f.Document.Log.push_back("results"); };
        EXPECT_TRUE(c.Run(f.Commands)) << c.Name;
        EXPECT_EQ(f.Document.Log, c.Log) << c.Name;
    }
}
