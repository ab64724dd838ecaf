#pragma once
// Runs the program's Python requests in a CPython interpreter embedded in the
// program (Debian's libpython3.11).
//
// The interpreter starts isolated from the user's Python settings (no PYTHON*
// variables, no user site folder), installs no signal handlers and writes no
// compiled files. Its module search path is the configured module roots, then
// the interpreter's own default folders (the standard library and Debian's
// dist-packages with NumPy and SciPy); the current folder, or the folder of a
// document, is never on it.
//
// A request's "MID" selects a module function from a fixed table; the module is
// imported by the name the table gives, never by a name taken from the request,
// and an unknown MID is refused. The function's reply comes back as JSON text in
// memory: NaN and infinities become null, NumPy values plain numbers and lists.
// A Python exception makes the request fail; its traceback goes to the log.
//
// The Python side learns two paths from the environment variables
//   TAVIX_STOP_FILE   the stop marker: a long fit goes on while this file exists
//   TAVIX_LOG_FILE    the log file (log.txt) that tracebacks are appended to.
//
// One interpreter per process: it can be loaded once and, after UnLoadPython,
// not again (NumPy cannot be initialised twice in one process).

#include "tavix/core/Folders.h"
#include "tavix/core/PythonBridge.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

struct TPythonRunnerConfig {
    // Folders searched for modules first, in this order (absolute paths).
    std::vector<std::filesystem::path> ModuleRoots;
    // The stop marker handed to the Python side; its folder is made private.
    std::filesystem::path StopFileName;
    // Tracebacks of failed requests are appended here.
    std::filesystem::path LogFileName;
};

// The production configuration: module roots <program folder>/Python/SolLibs and
// <program folder>/Python/outside, the stop marker <runtime folder>/stop.txt and
// the log <data folder>/log.txt.
TPythonRunnerConfig DefaultPythonRunnerConfig(const TFolders& folders = Folders());

// How one MID is answered.
struct TPythonMethod {
    std::string_view MID;
    std::string_view Module;   // imported by this name from the search path
    std::string_view Class;    // empty: Function is a module function; else a method of a
                               // new instance of this class
    std::string_view Function; // called with the "par" members named in Keys, in order,
                               // or with the whole "par" object when WholePar
    std::vector<std::string_view> Keys;
    bool WholePar = false;
    std::string_view WrapKey; // non-empty: the reply is {WrapKey: result}
};

// The fixed table of the methods the program may call.
const std::vector<TPythonMethod>& PythonMethodTable();

// The table entry for a MID (exact, case-sensitive), or nullptr.
const TPythonMethod* FindPythonMethod(std::string_view mid);

// Adds the environment names the interpreter and its modules read (the BLAS
// threads, the stop and log files) while the process has one thread, so that
// PrepareLoad, run later beside other threads, only replaces their texts and
// never moves the environment under a reader. Call it first thing in main.
void ReservePythonEnvironment();

class TEmbeddedPythonRunner : public IPythonRunner {
public:
    explicit TEmbeddedPythonRunner(TPythonRunnerConfig config);
    ~TEmbeddedPythonRunner() override;
    TEmbeddedPythonRunner(const TEmbeddedPythonRunner&) = delete;
    TEmbeddedPythonRunner& operator=(const TEmbeddedPythonRunner&) = delete;

    // Sets the environment the interpreter and its modules read (the BLAS
    // threads, the stop and log files); LoadPython does it too when not done.
    void PrepareLoad() override;
    // Starts the interpreter. Call it, and UnLoadPython, from the same thread.
    bool LoadPython(std::string& error) override;
    // Waits (up to a minute) for running requests, then ends the interpreter.
    // When requests are still running then, the interpreter is left as it is
    // rather than pulled from under them.
    void UnLoadPython() override;
    // Runs one request; any thread, several at once.
    TPythonReply RunPython(std::string_view request) override;

    bool IsLoaded() const { return Loaded_.load(); }
    const TPythonRunnerConfig& Config() const { return Config_; }

private:
    TPythonReply Fail(std::string_view mid, std::string message, std::string_view details = {});

    TPythonRunnerConfig Config_;
    std::atomic<bool> Loaded_{false};
    bool Prepared_ = false; // PrepareLoad has run
    std::string LoadError_;
    std::shared_timed_mutex Running_;  // shared by requests, exclusive while unloading
    void* MainThreadState_ = nullptr;  // PyThreadState* of the loading thread
    void* CallFunction_ = nullptr;     // PyObject*: the dispatcher's call()
    void* DescribeFunction_ = nullptr; // PyObject*: the dispatcher's describe()
};

} // namespace tavix
