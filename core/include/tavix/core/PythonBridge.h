#pragma once
// The road from the program to the Python modules.
//
// A request is one JSON text {"MID": <method>, "par": {...}} (UTF-8). A runner
// hands it to the embedded interpreter, which calls the module function the MID
// selects from a fixed table and gives back that function's reply as JSON text.
// The reply travels in memory; no answer file is shared between requests.
//
// This header has no Python in it: the embedded runner lives in platform/lunder,
// and tests use the fake runner of PythonBridgeFake.h.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

// JSON objects of requests and replies. Members keep their order of insertion,
// which keeps requests readable in the log.
using TJson = nlohmann::ordered_json;

// What a runner gives back for one request.
struct TPythonReply {
    bool Ran = false;   // the module function ran and returned a reply
    std::string Answer; // its reply, UTF-8 JSON text (when Ran)
    std::string Error;  // why there is no reply (when not Ran)
};

// Runs Python requests. RunPython may be called from several threads at once; the
// interpreter lock serialises the Python code, and a long request on one thread
// does not keep a short one on another thread waiting until it ends.
class IPythonRunner {
public:
    virtual ~IPythonRunner() = default;

    // What must happen on the program's main thread before LoadPython runs on
    // another (the process environment the interpreter reads: setenv is not safe
    // beside other threads). Nothing by default.
    virtual void PrepareLoad() {}
    // Starts the interpreter. False, with the reason in error, when it cannot.
    virtual bool LoadPython(std::string& error) = 0;
    // Stops the interpreter; later requests fail.
    virtual void UnLoadPython() = 0;
    // Runs one request envelope.
    virtual TPythonReply RunPython(std::string_view request) = 0;
};

// True when the text, without surrounding blanks, is one JSON value under strict
// JSON syntax (no NaN or Infinity, no comments, nothing after the value).
bool IsJsonText(std::string_view text);

// Turns a runner's reply into an answer: Answer is the reply text when the
// request ran and the text is a non-blank JSON value, else empty. Returns whether
// Answer is not empty; error then tells why not.
bool ReadPythonResult(const TPythonReply& reply, std::string& Answer, std::string* error = nullptr);

// Sends a request and reads its answer. Answer is cleared first. True exactly
// when an answer came (see ReadPythonResult); any exception on the way gives
// False with its message in error.
bool RunPythonRequest(IPythonRunner& runner, std::string_view Request, std::string& Answer,
                      std::string* error = nullptr);

// ---- Reading replies. A null where a number is expected means "no value".

// The answer as a JSON value, or nothing when it is not JSON.
std::optional<TJson> ParseJsonText(std::string_view text);

// obj[key] as a number: nothing when obj is not an object, the key is missing,
// or its value is null or not a number.
std::optional<double> JsonNumber(const TJson& obj, std::string_view key);

// obj[key] as an integer: nothing unless the value is a whole number in range.
std::optional<long long> JsonInteger(const TJson& obj, std::string_view key);

// The array obj[key] as numbers; nulls and other non-numbers become NaN. An
// absent key or a value that is not an array gives an empty list.
std::vector<double> JsonNumberArray(const TJson& obj, std::string_view key);

// A value as numbers, as JsonNumberArray does for a member.
std::vector<double> JsonNumberArray(const TJson& value);

// The reply's status: "messagecode" is a list whose first element is the code, 0
// for success. Nothing when the reply carries no code.
std::optional<long long> JsonMessageCode(const TJson& reply);

// ---- What the user reads of a failed request. The module's own text (its
// exception, the reason it answered, a reply that cannot be read) is written to
// the log; the user reads a message of the program, a fixed text of the Chinese
// message file that a message box shows in the chosen language (LocalizeFixedText).

enum class TPythonFailure {
    NotRunning, // the interpreter did not start
    Failed,     // the request or the module failed (an exception, the runner's error)
    NoResult,   // the module answered that it cannot compute a result (a message code)
    Unreadable  // the reply is empty, not JSON, or not what the request answers
};

// The program's message for a failure of that kind (messages 7280 to 7283).
std::string PythonFailureText(TPythonFailure kind);

// The kind of a reply that holds no result: NoResult when it is a JSON object
// whose message code is not 0 (the module said it cannot compute), Unreadable
// otherwise.
TPythonFailure ReplyFailureKind(std::string_view answer);

// Writes "<where>: <original>" to the log (logFileName; empty means
// PythonLogFileName()) and returns PythonFailureText(kind).
std::string TellPythonFailure(TPythonFailure kind, std::string_view where,
                              std::string_view original,
                              const std::filesystem::path& logFileName = {});

// ---- Stop marker. A long fit on the Python side goes on while this file exists;
// the window that started it deletes the file to stop it. It lives in the private
// runtime folder, and the runner tells the Python side its path.

// <runtime folder>/stop.txt.
std::filesystem::path StopMarkerFileName();

// Creates the marker (mode 0600), creating the private runtime folder when
// needed. Throws EFileError naming the file when that fails.
void CreateStopMarker(const std::filesystem::path& fileName);

// Deletes the marker; a missing marker is not an error.
void DeleteStopMarker(const std::filesystem::path& fileName);

// ---- The log shared with the Python modules (log.txt in the data folder).

// <data folder>/log.txt.
std::filesystem::path PythonLogFileName();

// Appends one entry "date time,ms - ERROR - text" to the log, creating its
// folder when needed. Safe from several threads. False when the log cannot be
// written (a failed log write never raises).
bool AppendPythonLog(const std::filesystem::path& logFileName, std::string_view text);

} // namespace tavix
