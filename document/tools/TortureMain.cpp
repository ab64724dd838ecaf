// document-torture: proves by killing real processes that no moment of a save,
// also of one after a window's direct write into the open document, can leave
// the user without the last saved document.
//
// The tool builds a document with a realistic load (base data, two gauge series
// of --points points each, histories, a model with parameters and segments, a
// chart picture, a line and notes) and saves it. Each run then starts a child
// process (this program again) that opens the document and
//   - saves it after changing every kind of table (default), or
//   - makes one of the windows' direct writes: a chart picture, a line or a
//     deleted data set, in turn (--direct-writes), which waits in memory (not
//     one write call reaches the file before the save, or the task fails), and
//     saves it,
// and the child stops itself with SIGKILL at its k-th write call (a write is cut
// to half its bytes first) or after its last one, or, with --disk-full, finds
// the disk full from its k-th call on: every later write that needs more room
// fails with ENOSPC, and a failure must be reported with the document still
// modified exactly when the old file is what is left. k is drawn over the whole
// range, phase after phase of the child's calls (copy, table rewrites,
// compaction, flush, rename, directory flush), from a first run that lists them. Afterwards the
// document is opened as the program
// opens it and must open without an error, pass the engine's invariant checker
// and hold exactly the old saved state or exactly the new one; the next save must
// go through as well. Prints
//
//   runs: N, old: a, new: b, damaged: 0, lost: 0
//
// and exits non-zero on any damage or loss. --broken-save makes the child's save
// rename its working copy into place before writing it, which the runs must catch.
//
// Usage: document-torture [--runs N] [--direct-writes] [--disk-full] [--broken-save]
//                         [--points N] [--seed S] [--folder DIR] [--keep]

#include "../tests/DocumentTestModel.h"
#include "WriteCounter.h"

#include "tavix/core/DmMain.h"
#include "tavix/core/Folders.h"
#include "tavix/core/Notifier.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/TinydbTavixFile.h"
#include "tavix/tinydb/Check.h"
#include "tavix/tinydb/Database.h"
#include "tavix/tinydb/Digest.h"
#include "tavix/tinydb/Journal.h"
#include "tavix/tinydb/Table.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tavix::torture {

namespace {

namespace fs = std::filesystem;

// ---- Options --------------------------------------------------------------------------------

struct TOptions {
    int Runs = 200;
    bool DirectWrites = false;
    bool DiskFull = false;
    bool BrokenSave = false;
    int Points = 200000;
    unsigned Seed = 20260101;
    fs::path Folder;
    bool Keep = false;
    // A child's task: "save", "picture", "line" or "delete"; empty in the parent.
    std::string Child;
    fs::path Document;
    TCountMode Mode = TCountMode::Off;
    long At = 0;
    int ReportFd = -1;
};

[[noreturn]] void Usage(const std::string& problem) {
    std::cerr << "document-torture: " << problem << "\n"
              << "usage: document-torture [--runs N] [--direct-writes] [--disk-full] "
                 "[--broken-save] [--points N] [--seed S] [--folder DIR] [--keep]\n";
    std::exit(2);
}

long NumberArg(const std::string& name, const char* text, long least) {
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || v < least)
        Usage(name + " wants a whole number of at least " + std::to_string(least));
    return v;
}

TOptions ParseOptions(int argc, char** argv) {
    TOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc)
                Usage(a + " wants a value");
            return argv[++i];
        };
        if (a == "--runs")
            o.Runs = static_cast<int>(NumberArg(a, value(), 1));
        else if (a == "--direct-writes")
            o.DirectWrites = true;
        else if (a == "--disk-full")
            o.DiskFull = true;
        else if (a == "--broken-save")
            o.BrokenSave = true;
        else if (a == "--points")
            o.Points = static_cast<int>(NumberArg(a, value(), 10));
        else if (a == "--seed")
            o.Seed = static_cast<unsigned>(NumberArg(a, value(), 0));
        else if (a == "--folder")
            o.Folder = value();
        else if (a == "--keep")
            o.Keep = true;
        else if (a == "--child")
            o.Child = value();
        else if (a == "--document")
            o.Document = value();
        else if (a == "--list")
            o.Mode = TCountMode::List;
        else if (a == "--kill-at") {
            o.Mode = TCountMode::Kill;
            o.At = NumberArg(a, value(), 1);
        } else if (a == "--fail-from") {
            o.Mode = TCountMode::Fail;
            o.At = NumberArg(a, value(), 1);
        } else if (a == "--report-fd")
            o.ReportFd = static_cast<int>(NumberArg(a, value(), 0));
        else
            Usage("unknown option " + a);
    }
    if (o.DirectWrites && o.BrokenSave)
        Usage("--broken-save concerns saves, not direct writes");
    return o;
}

// ---- The program's surroundings ------------------------------------------------------------

class TQuietNotifier : public INotifier {
public:
    bool ShowMessageBox(std::string_view, std::string_view, TMessageKind kind) override {
        return kind != TMessageKind::OkCancel;
    }
};

// The read-only program data beside the program (the build's share/tavix), the
// per-user folders inside the work folder.
class TEnvironment {
public:
    explicit TEnvironment(const fs::path& work) : Notifier_(&Quiet_) {
        TFolders folders = ResolveFolders();
        if (!fs::is_directory(folders.ProgramFolder / "Config"))
            folders.ProgramFolder = fs::path(TAVIX_SOURCE_DIR) / "data";
        folders.ConfigFolder = work / "home" / "config";
        folders.DataFolder = work / "home" / "data";
        folders.RuntimeFolder = work / "home" / "run";
        fs::create_directories(folders.ConfigFolder);
        fs::create_directories(folders.DataFolder);
        Main_ = std::make_unique<TdmMain>(folders);
    }
    const TdmMain& Main() const { return *Main_; }

private:
    TQuietNotifier Quiet_;
    TScopedNotifier Notifier_;
    std::unique_ptr<TdmMain> Main_;
};

std::unique_ptr<TDocumentSession> NewSession(const TEnvironment& env) {
    auto s = std::make_unique<TDocumentSession>();
    s->CurrentState.CurrentLanguageName = env.Main().Language;
    s->CurrentState.CurrentUnitName = env.Main().UnitSystem;
    s->ModelFactory = test::CreateTestModel;
    return s;
}

TTinydbTavixFile& FileOf(TDocumentSession& s) {
    return dynamic_cast<TTinydbTavixFile&>(*s.DataManager()->DocumentFile);
}

// ---- The document and the changes ----------------------------------------------------------

TTestDataRecord Series(int n, double t0, double p0, double slope) {
    TTestDataRecord r;
    r.Count = n;
    r.Time.assign(static_cast<size_t>(n) + 1, 0.0);
    r.Value.assign(static_cast<size_t>(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        const double t = t0 + 0.001 * i;
        r.Time[static_cast<size_t>(i)] = t;
        r.Value[static_cast<size_t>(i)] = p0 - slope * std::log1p(t) + 1e-4 * (i % 17);
    }
    return r;
}

std::vector<uint8_t> Picture(int size, uint8_t seed) {
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>((i * 131 + seed) & 0xFF);
    return bytes;
}

// Everything a user puts into a document, as the windows fill it.
void BuildDocument(TDocumentSession& s, int points) {
    TDataManager& d = *s.DataManager();
    TBaseDataManager& b = d.BaseData;
    for (int i = 0; i < b.BaseParams.Count(); ++i)
        b.BaseParams[i].Value = 0.5 + i;
    b.WellBaseInfo.WellName = "试验井-7";
    b.WellBaseInfo.LiquidType = 0;
    b.TestInfos.LiquidAMethod = 1;
    b.TestInfos.Cs_Company = "Test crew";
    b.GasBuildup.C1 = 0.9;
    b.GasBuildup.CO2 = 0.1;
    b.OnWellInfo = {{"W2", "100", "200", "50", "24"}, {"W3", "300", "-80", "20", "12"}};
    b.LayerInfoOil = {{"L1", "1", "2000", "10", "8", "0.2", "", "", "", "", "", "oil", "", ""}};
    b.Course = {{"2026-01-01", "08:00", "开井"}, {"2026-01-02", "08:00", "关井"}};
    b.InstrumentInfo.Yq_Name = "gauge";
    b.FractureSpacings = {10, 20};
    b.FractureHalfLengths = {50};
    b.TestDate = "2026-01-01";
    b.OthersInfo.ReportID = "R-7";
    b.OthersInfo.AdviceMemo = "长文本";
    b.MultiphaseSettings.TWellboreJson = "{\"a\":1}";
    b.MicroInjectionParams.V = 3.5;
    b.SlopePeriods.RtEnd = 9;
    b.ManualTuningFlag = true;
    b.SuctionSettings.Press = 0.25;

    // Two gauge series, held until the save as the import window leaves them.
    TAbstractTavixFile& f = *d.DocumentFile;
    std::vector<std::string> tables;
    d.TestData.AddDataSets(f, "/field/gauge.txt", {"", "32.2", "32.2"}, {0, 1, 1}, tables);
    f.AddOriginalData(Series(points, 0, 30, 0.5), tables[1]);
    f.AddOriginalData(Series(points, 0, 29, 0.4), tables[2]);
    f.SetTestTableSelected(tables[1], true);

    TAnalysisDataManager& a = d.AnalysisData;
    a.RateHistory = Series(60, 0, 5, 0.1);
    a.PressureHistory = Series(600, 0, 30, 0.3);
    a.ExRateHistory = test::TwoRateHistory();

    s.CurrentModel = test::CreateMatchedTestModel({.Document = &d});

    TCurrentState& c = s.CurrentState;
    c.CurrenModelId = test::TestModelCode;
    c.CurrentPeriodId = 0;
    c.CurrentPeriodType = -1;
    c.CurrentSegmId = 1;
    c.CurrentFrmName = "TfmMatch";
    c.CurrentTableName = tables[1];

    // What the windows write straight into the open document.
    f.WriteChartPicture(Picture(40000, 1), 8, 3, 1, "BDST", "Buildup", "png");
    f.WriteLine(1, 8, 1, 3, "slope", "clRed", 404, 1.15, Series(50, 1, 30, 1));
    f.WriteExplainInfo({8, 1, 3, 1, 10, 20, "注释 note", 30, 40, 120, 60});
    s.SetModified(true);
}

// A change of every kind of table the save writes.
void ChangeDocument(TDocumentSession& s) {
    TDataManager& d = *s.DataManager();
    TBaseDataManager& b = d.BaseData;
    b.BaseParams[18].Value += 1.25;
    b.WellBaseInfo.WellName = "试验井-8";
    b.TestInfos.Cs_Company = "Second crew";
    b.Course.push_back({"2026-01-03", "09:30", "测压"});
    b.OnWellInfo[1].X_Pos = "310";
    b.OthersInfo.AdviceMemo = "更长的文本";
    b.MicroInjectionParams.V = 4.5;
    b.SlopePeriods.LtStart = 0.5;
    b.SuctionSettings.CmbxDs = 5;
    b.ManualTuningFlag = false;
    b.FractureHalfLengths = {55, 60};

    // One gauge series edited: its table is rewritten whole.
    TAbstractTavixFile& f = *d.DocumentFile;
    for (TOriginalData& o : f.OriginalData())
        if (o.Name == s.CurrentState.CurrentTableName) {
            for (size_t i = 1; i < o.Data.Value.size(); i += 3)
                o.Data.Value[i] += 0.01;
            o.Changed = 1;
        }
    TAnalysisDataManager& a = d.AnalysisData;
    a.RateHistory = Series(80, 0, 6, 0.1);
    a.PressureHistory = Series(700, 0, 31, 0.3);
    a.ExRateHistory.Q[1] = 6;

    s.CurrentModel->Params[2].Value = 0.75;
    s.CurrentModel->FlowSegments[0].StartDot = 0.5;
    s.CurrentModel->FlowSegments[0].Calced = true;
    // The model's results and segments are written with a current period.
    s.CurrentState.CurrentPeriodId = 0;
    s.CurrentState.CurrentSegmId = 0;
    s.SetModified(true);
}

// One of the windows' direct writes.
void DirectWrite(TDocumentSession& s, const std::string& task) {
    TDataManager& d = *s.DataManager();
    TAbstractTavixFile& f = *d.DocumentFile;
    if (task == "picture") {
        // A new picture of the chart under a new title replaces the old one.
        f.WriteChartPicture(Picture(60000, 9), 8, 3, 1, "BDST", "Buildup 2", "png");
    } else if (task == "line") {
        f.WriteLine(2, 8, 1, 3, "second slope", "clBlue", 1, -0.5, Series(3000, 2, 28, 1));
    } else if (task == "delete") {
        // The data-set window drops the cached copy, then the set.
        const int last = d.TestData.Count() - 1;
        const std::string name = d.TestData.GetItem(last).TableName;
        f.RemoveOriginalData(name);
        d.TestData.DeleteItem(f, last);
    } else {
        throw std::invalid_argument("unknown direct write " + task);
    }
}

// ---- What a document holds -----------------------------------------------------------------

// A digest of every table of the open document, row by row in stored order,
// with the free data block (the layout mark).
std::string ContentDigest(TTinydbTavixFile& file) {
    tinydb::TTinyDatabase& db = file.Database();
    tinydb::THashSha sha(true);
    auto feed = [&sha](const std::string& s) {
        const uint32_t n = static_cast<uint32_t>(s.size());
        sha.Calc(&n, sizeof n);
        sha.Calc(s.data(), s.size());
    };
    const auto ext = db.GetExtData();
    sha.Calc(ext.data(), ext.size());
    std::vector<std::string> names = db.GetTableNames();
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        feed(name);
        tinydb::TTinyTable t(db);
        t.SetTableName(name);
        t.Open();
        for (int i = 0; i < t.FieldCount(); ++i)
            feed(t.Fields(i).FieldName());
        for (t.First(); !t.Eof(); t.Next())
            for (int i = 0; i < t.FieldCount(); ++i) {
                tinydb::TField& field = t.Fields(i);
                if (field.IsBlob()) {
                    const std::vector<uint8_t> bytes = field.AsBytes();
                    feed(std::string(bytes.begin(), bytes.end()));
                } else {
                    feed(field.AsString());
                }
            }
        t.Close();
    }
    sha.Done();
    const auto& key = sha.DigestKey();
    return tinydb::DigestHex(std::string(key.begin(), key.end()));
}

struct TInspection {
    bool Opened = false;
    bool Sound = false;
    std::string Digest;
    std::string Problem;
};

// Opens the document as the program does, checks it and takes its digest; then
// the next save must go through.
TInspection Inspect(const TEnvironment& env, const fs::path& document, bool saveAfter) {
    TInspection r;
    if (!fs::exists(document)) {
        r.Problem = "the document is gone";
        return r;
    }
    auto s = NewSession(env);
    try {
        s->Open(document);
        r.Opened = true;
    } catch (const std::exception& e) {
        r.Problem = std::string("open failed: ") + e.what();
        return r;
    }
    if (fs::exists(tinydb::JournalName(document.string()))) {
        r.Problem = "the journal is still there after the open";
        return r;
    }
    const tinydb::TCheckReport check = tinydb::CheckDatabaseFile(document.string());
    if (!check.Ok()) {
        r.Problem = "the invariant checker: " + check.Text();
        return r;
    }
    try {
        r.Digest = ContentDigest(FileOf(*s));
    } catch (const std::exception& e) {
        r.Problem = std::string("reading failed: ") + e.what();
        return r;
    }
    if (saveAfter) {
        try {
            s->SetModified(true);
            s->Save();
        } catch (const std::exception& e) {
            r.Problem = std::string("the next save failed: ") + e.what();
            return r;
        }
    }
    r.Sound = true;
    return r;
}

// ---- The child -----------------------------------------------------------------------------

constexpr const char* kAfterLast = "after the last write";

int RunChild(const TOptions& o) {
    const fs::path work = o.Document.parent_path();
    TEnvironment env(work);
    TDocumentSession::RenameBeforeWritingForTests() = o.BrokenSave;
    auto report = [&](const std::string& line) {
        if (o.ReportFd >= 0) {
            StopCounting();
            const std::string text = line + "\n";
            if (::write(o.ReportFd, text.data(), text.size()) < 0)
                return;
        }
    };
    auto s = NewSession(env);
    TCounterSettings counter;
    counter.Mode = o.Mode;
    counter.At = o.At;
    counter.ReportFd = o.ReportFd;
    counter.Folder = work.string();
    counter.Document = o.Document.string();
    StartCounting(counter);
    try {
        s->Open(o.Document);
        if (o.Child == "save") {
            ChangeDocument(*s);
            s->Save();
        } else {
            DirectWrite(*s, o.Child);
            // The write waits in memory for the save: the file is not touched.
            if (CountedCalls() != 0) {
                report("failed unmodified the direct write reached the file before the save");
                return 0;
            }
            s->Save();
        }
    } catch (const std::exception& e) {
        const bool modified = s->IsOpen() && s->IsModified();
        report(std::string("failed ") + (modified ? "modified " : "unmodified ") + e.what());
        return 0;
    }
    // A kill after the last write, with the document still open, must leave the
    // new state.
    if (o.Mode == TCountMode::Kill) {
        report("kill " + std::to_string(CountedCalls() + 1) + " " + kAfterLast);
        ::kill(::getpid(), SIGKILL);
    }
    report("done " + std::to_string(CountedCalls()));
    return 0;
}

// ---- The parent ----------------------------------------------------------------------------

struct TChildResult {
    bool Killed = false;
    bool Failed = false;             // the operation reported a failure
    bool StillModified = false;      // ... and the document stayed modified
    std::string Error;               // its text
    std::vector<std::string> Phases; // listed calls, from call 1
    std::string KilledIn;            // the phase of the call it died at
    std::string FailedIn;            // the phase of the first refused call
    int Status = 0;
};

TChildResult Spawn(const TOptions& o, const std::string& task, const std::string& countArg,
                   long at) {
    int fds[2];
    if (::pipe(fds) != 0)
        throw std::runtime_error("pipe failed");
    std::vector<std::string> args = {"/proc/self/exe",      "--child",  task,
                                     "--document",          o.Document, "--report-fd",
                                     std::to_string(fds[1])};
    if (!countArg.empty()) {
        args.push_back(countArg);
        if (at > 0)
            args.push_back(std::to_string(at));
    }
    if (o.BrokenSave)
        args.push_back("--broken-save");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::cout.flush();
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::close(fds[0]);
        // This very program, even when its file has been replaced meanwhile.
        ::execv("/proc/self/exe", argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string text;
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    TChildResult r;
    r.Status = status;
    r.Killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (WIFSIGNALED(status) && !r.Killed)
        throw std::runtime_error("the child died of signal " + std::to_string(WTERMSIG(status)));
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        throw std::runtime_error("the child ended with status " +
                                 std::to_string(WEXITSTATUS(status)) + ":\n" + text);
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        std::string rest;
        std::getline(words >> std::ws, rest);
        if (first == "kill" || first == "fail") {
            std::istringstream w(rest);
            long n = 0;
            w >> n;
            std::string phase;
            std::getline(w >> std::ws, phase);
            (first == "kill" ? r.KilledIn : r.FailedIn) = phase;
        } else if (first == "failed") {
            r.Failed = true;
            r.StillModified = rest.rfind("modified ", 0) == 0;
            r.Error = rest.substr(rest.find(' ') + 1);
        } else if (first == "done") {
        } else if (!first.empty() && std::isdigit(static_cast<unsigned char>(first[0]))) {
            r.Phases.push_back(rest);
        }
    }
    return r;
}

void CopyFileAtomically(const fs::path& from, const fs::path& to) {
    const fs::path temp = to.string() + ".restore";
    fs::copy_file(from, temp, fs::copy_options::overwrite_existing);
    fs::rename(temp, to);
}

struct TTask {
    std::string Name;
    std::string OldDigest;
    std::string NewDigest;
    std::vector<std::string> Phases; // per call, from call 1
    std::vector<std::string> PhaseOrder;
};

// The first run of each task lists its calls and gives the new state: the
// calls a run may stop at, phase by phase, and the digests of the states the
// document may be left in.
std::vector<TTask> ListTasks(const TOptions& o, TEnvironment& env, const fs::path& pristine,
                             const TInspection& base) {
    std::vector<TTask> tasks;
    for (const std::string& name : o.DirectWrites
                                       ? std::vector<std::string>{"picture", "line", "delete"}
                                       : std::vector<std::string>{"save"}) {
        CopyFileAtomically(pristine, o.Document);
        TTask t;
        t.Name = name;
        t.OldDigest = base.Digest;
        TChildResult listed = Spawn(o, name, "--list", 0);
        if (listed.Failed)
            throw std::runtime_error(name + " fails without any fault: " + listed.Error);
        const TInspection after = Inspect(env, o.Document, false);
        if (!after.Sound)
            throw std::runtime_error(name + " leaves an unsound document: " + after.Problem);
        t.NewDigest = after.Digest;
        if (t.NewDigest == t.OldDigest)
            throw std::runtime_error(name + " changes nothing");
        t.Phases = listed.Phases;
        for (const std::string& p : t.Phases)
            if (std::find(t.PhaseOrder.begin(), t.PhaseOrder.end(), p) == t.PhaseOrder.end())
                t.PhaseOrder.push_back(p);
        if (t.Phases.empty())
            throw std::runtime_error(name + " made no write calls");
        if (!o.DiskFull) {
            t.Phases.push_back(kAfterLast);
            t.PhaseOrder.push_back(kAfterLast);
        }
        std::cerr << name << ": " << t.Phases.size() << " points to stop at, in";
        for (const std::string& p : t.PhaseOrder)
            std::cerr << " [" << p << "]";
        std::cerr << "\n";
        tasks.push_back(std::move(t));
    }

    return tasks;
}

// What the runs left: the counts of each outcome, the phases the stops hit
// and the first error a refused call reported.
struct TTally {
    int OldCount = 0, NewCount = 0, Damaged = 0, Lost = 0, Misreported = 0;
    std::map<std::string, int> PhasesHit;
    std::string ExampleError;
};

// The runs: each restores the pristine document, stops a child at a call drawn
// within a phase (phase after phase) and judges what the document holds.
TTally RunTasks(const TOptions& o, TEnvironment& env, const fs::path& pristine,
                const std::vector<TTask>& tasks) {
    TTally tally;
    std::mt19937 random(o.Seed);
    for (int run = 0; run < o.Runs; ++run) {
        const TTask& t = tasks[static_cast<size_t>(run) % tasks.size()];
        // Phase after phase, a call drawn within the phase.
        const std::string& phase =
            t.PhaseOrder[static_cast<size_t>(run / static_cast<int>(tasks.size())) %
                         t.PhaseOrder.size()];
        std::vector<long> calls;
        for (size_t i = 0; i < t.Phases.size(); ++i)
            if (t.Phases[i] == phase)
                calls.push_back(static_cast<long>(i) + 1);
        const long k = calls[std::uniform_int_distribution<size_t>(0, calls.size() - 1)(random)];

        CopyFileAtomically(pristine, o.Document);
        const TChildResult child = Spawn(o, t.Name, o.DiskFull ? "--fail-from" : "--kill-at", k);
        const std::string hit = o.DiskFull ? child.FailedIn : child.KilledIn;
        if (!hit.empty())
            ++tally.PhasesHit[hit];

        const TInspection seen = Inspect(env, o.Document, true);
        std::string verdict;
        if (!fs::exists(o.Document)) {
            ++tally.Lost;
            verdict = "the document is gone";
        } else if (!seen.Sound) {
            ++tally.Damaged;
            verdict = seen.Problem;
        } else if (seen.Digest == t.OldDigest) {
            ++tally.OldCount;
        } else if (seen.Digest == t.NewDigest) {
            ++tally.NewCount;
        } else {
            ++tally.Lost;
            verdict = "the document holds neither the old nor the new state";
        }
        if (o.DiskFull && seen.Sound) {
            // A failure is reported, with the document still modified, exactly
            // when the old state is what is left.
            // (A direct write waits for the save, so a failure is always a
            // save's, with the changes still in the document.)
            const bool old = seen.Digest == t.OldDigest;
            const bool wantsModified = true;
            if (old != child.Failed || (child.Failed && child.StillModified != wantsModified)) {
                ++tally.Misreported;
                verdict = child.Failed ? "failure reported, but the new state is on disk"
                                       : "success reported, but the old state is on disk";
                if (child.Failed && child.StillModified != wantsModified)
                    verdict = "the document's modified mark is wrong after the failure";
            }
            if (child.Failed && tally.ExampleError.empty())
                tally.ExampleError = child.Error;
        }
        if (!verdict.empty())
            std::cerr << "run " << run + 1 << " (" << t.Name << ", call " << k << ", " << phase
                      << "): " << verdict << "\n";
    }

    return tally;
}

void Report(const TOptions& o, const std::vector<TTask>& tasks, TTally& tally) {
    std::cout << "runs: " << o.Runs << ", old: " << tally.OldCount << ", new: " << tally.NewCount
              << ", damaged: " << tally.Damaged << ", lost: " << tally.Lost;
    if (o.DiskFull)
        std::cout << ", misreported: " << tally.Misreported;
    std::cout << "\n";
    std::cout << (o.DiskFull ? "first refused call in: " : "killed in: ");
    bool first = true;
    for (const TTask& t : tasks)
        for (const std::string& p : t.PhaseOrder) {
            if (tally.PhasesHit.count(p) == 0 || p.empty())
                continue;
            std::cout << (first ? "" : ", ") << p << " " << tally.PhasesHit[p];
            tally.PhasesHit.erase(p);
            first = false;
        }
    std::cout << "\n";
    if (!tally.ExampleError.empty())
        std::cout << "error reported: " << tally.ExampleError << "\n";
}

// The work folder and the pristine document, the tasks listed, the runs and
// their report; the folder goes unless it was given or is to be kept.
int RunParent(TOptions o) {
    bool madeFolder = false;
    if (o.Folder.empty()) {
        std::string pattern = (fs::temp_directory_path() / "tavix-torture-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a work folder");
        o.Folder = pattern;
        madeFolder = true;
    }
    fs::create_directories(o.Folder);
    o.Folder = fs::canonical(o.Folder);
    o.Document = o.Folder / "well.tavix";
    const fs::path pristine = o.Folder / "pristine" / "well.tavix";
    fs::create_directories(pristine.parent_path());

    TEnvironment env(o.Folder);
    {
        auto s = NewSession(env);
        fs::create_directories(o.Folder / "scratch");
        s->New(o.Folder / "scratch" / "Default.tavix");
        BuildDocument(*s, o.Points);
        s->SaveAs(o.Document);
    }
    fs::copy_file(o.Document, pristine, fs::copy_options::overwrite_existing);
    const TInspection base = Inspect(env, o.Document, false);
    if (!base.Sound)
        throw std::runtime_error("the built document does not check: " + base.Problem);

    const std::vector<TTask> tasks = ListTasks(o, env, pristine, base);
    TTally tally = RunTasks(o, env, pristine, tasks);
    Report(o, tasks, tally);
    if (madeFolder && !o.Keep) {
        std::error_code ec;
        fs::remove_all(o.Folder, ec);
    }
    return tally.Damaged + tally.Lost + tally.Misreported == 0 ? 0 : 1;
}

} // namespace

} // namespace tavix::torture

int main(int argc, char** argv) {
    using namespace tavix::torture;
    try {
        TOptions o = ParseOptions(argc, argv);
        return o.Child.empty() ? RunParent(o) : RunChild(o);
    } catch (const std::exception& e) {
        std::cerr << "document-torture: " << e.what() << "\n";
        return 2;
    }
}
