// The save question of the document commands, run as a table over the document
// session: a modified document is offered for saving before it is replaced or
// closed; Cancel stops, No drops the changes, Yes saves, and the scratch document
// "Default.tavix" is never saved in place (Yes and Save turn into Save As). The
// driver below follows the main window's commands step for step, so the table
// shows what the session does under each answer.

#include "DocumentTestSupport.h"

#include <gtest/gtest.h>
#include <optional>

namespace tavix::test {
namespace {

namespace fs = std::filesystem;

enum class TAnswer { Yes, No, Cancel };

struct TCommands {
    TDocumentSession& Session;
    fs::path ScratchFile;
    std::optional<TAnswer> Answer;            // to the save question
    std::optional<fs::path> SaveDialogAnswer; // nothing: the dialog is cancelled
    int Questions = 0;

    static bool IsScratch(const fs::path& p) { return p.filename() == "Default.tavix"; }

    bool SaveToChosenFile() {
        if (!SaveDialogAnswer)
            return false;
        Session.SaveAs(*SaveDialogAnswer);
        return true;
    }
    bool Save() {
        if (Session.FileName().empty() || IsScratch(Session.FileName()))
            return SaveToChosenFile();
        Session.Save();
        return true;
    }
    bool OfferToSave() {
        if (!Session.IsOpen() || !Session.IsModified())
            return true;
        ++Questions;
        switch (Answer.value()) {
        case TAnswer::Cancel:
            return false;
        case TAnswer::No:
            return true;
        case TAnswer::Yes:
            return Save();
        }
        return false;
    }
    bool New() {
        if (!OfferToSave())
            return false;
        Session.New(ScratchFile);
        return true;
    }
    bool Close() {
        if (!OfferToSave())
            return false;
        Session.Close();
        return true;
    }
};

// The stored value of base parameter 18 in a document file, read by a second session.
double StoredValue(const TDocumentEnv& env, const fs::path& file) {
    auto r = NewSession(env);
    r->Open(file);
    return r->DataManager()->BaseData.BaseParams[18].Value;
}

TEST(DocumentCommandsTable, SaveQuestionAnswers) {
    enum class TStart { Scratch, Named };
    enum class TCommand { New, Close, Save };
    struct TCase {
        const char* Name;
        TStart Start;
        bool Modified;
        TCommand Command;
        std::optional<TAnswer> Answer;
        bool DialogAnswered;
        // Expected:
        bool Done;          // the command went through
        int Questions;      // save questions asked
        bool NamedWritten;  // the named document's file holds the edit
        bool ChosenWritten; // the file chosen in the save dialog holds the edit
        bool StillModified; // (when the command stopped) the edit is still pending
    };
    const TCase cases[] = {
        {"unmodified New asks nothing",
         TStart::Named,
         false,
         TCommand::New,
         {},
         false,
         true,
         0,
         false,
         false,
         false},
        {"Cancel stops New", TStart::Named, true, TCommand::New, TAnswer::Cancel, false, false, 1,
         false, false, true},
        {"No drops the edit", TStart::Named, true, TCommand::New, TAnswer::No, false, true, 1,
         false, false, false},
        {"Yes saves a named document in place", TStart::Named, true, TCommand::New, TAnswer::Yes,
         false, true, 1, true, false, false},
        {"Yes on the scratch document goes through Save As", TStart::Scratch, true, TCommand::New,
         TAnswer::Yes, true, true, 1, false, true, false},
        {"Yes with the save dialog cancelled stops", TStart::Scratch, true, TCommand::Close,
         TAnswer::Yes, false, false, 1, false, false, true},
        {"No closes without saving", TStart::Scratch, true, TCommand::Close, TAnswer::No, false,
         true, 1, false, false, false},
        {"Save of the scratch document is Save As",
         TStart::Scratch,
         true,
         TCommand::Save,
         {},
         true,
         true,
         0,
         false,
         true,
         false},
        {"Save of a named document writes it",
         TStart::Named,
         true,
         TCommand::Save,
         {},
         false,
         true,
         0,
         true,
         false,
         false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TDocumentEnv env;
        const fs::path scratch = env.Data() / "Default.tavix";
        const fs::path named = env.Temp / "named.tavix";
        const fs::path chosen = env.Temp / "chosen.tavix";
        auto s = NewSession(env);
        s->New(scratch);
        if (c.Start == TStart::Named)
            s->SaveAs(named);
        EXPECT_FALSE(s->IsModified());
        if (c.Modified) {
            s->DataManager()->BaseData.BaseParams[18].Value = 42;
            s->SetModified(true);
        }
        TCommands cmd{*s, scratch, c.Answer, {}, 0};
        if (c.DialogAnswered)
            cmd.SaveDialogAnswer = chosen;
        bool done = false;
        switch (c.Command) {
        case TCommand::New:
            done = cmd.New();
            break;
        case TCommand::Close:
            done = cmd.Close();
            break;
        case TCommand::Save:
            done = cmd.Save();
            break;
        }
        EXPECT_EQ(done, c.Done);
        EXPECT_EQ(cmd.Questions, c.Questions);
        // The scratch document is never written with the edit.
        EXPECT_EQ(StoredValue(env, scratch), 0);
        if (c.Start == TStart::Named) {
            EXPECT_EQ(StoredValue(env, named) == 42, c.NamedWritten);
        }
        EXPECT_EQ(fs::exists(chosen), c.ChosenWritten);
        if (c.ChosenWritten) {
            EXPECT_EQ(StoredValue(env, chosen), 42);
        }
        if (!done) {
            EXPECT_EQ(s->IsModified(), c.StillModified);
        }
        if (done && c.Command == TCommand::New) {
            EXPECT_EQ(s->FileName(), scratch);
            EXPECT_FALSE(s->IsModified());
        }
        if (done && c.Command == TCommand::Close) {
            EXPECT_FALSE(s->IsOpen());
        }
        if (done && c.Command == TCommand::Save) {
            EXPECT_FALSE(s->IsModified());
        }
    }
}

} // namespace
} // namespace tavix::test
