/*
 * Passes requests to a Python runner, checks the replies, reads values out of their JSON, and
 * keeps the error log and the stop marker file. RunPythonRequest hands the reply to
 * ReadPythonResult, which lets through only valid JSON text; ParseJsonText and the Json readers
 * then take values from such text, and a missing or ill-typed member gives an empty result, not an
 * exception. TellPythonFailure splits a failure in two: the original reason goes to the log, a
 * fixed text goes back to the caller. Log writers share one mutex.
 */
#include "tavix/core/PythonBridge.h"

#include "tavix/core/Errors.h"
#include "tavix/core/Folders.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tavix {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// The result is a view into the caller's text and must not outlive it.
std::string_view TrimJsonBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The pointer leads into obj, so it holds only while obj lives unchanged. A member that is JSON
// null still gives a pointer; a missing key or a non-object gives nullptr.
const TJson* Member(const TJson& obj, std::string_view key) {
    if (!obj.is_object()) {
        return nullptr;
    }
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

std::mutex gLogMutex;

} // namespace

// A bare value such as 5 passes too, so a caller that needs an object must check for one.
bool IsJsonText(std::string_view text) {
    text = TrimJsonBlanks(text);
    if (text.empty()) {
        return false;
    }
    // The nlohmann parser is strict: NaN, Infinity, comments and trailing text
    // are refused.
    return TJson::accept(text.begin(), text.end());
}

// Accepted text is never empty, so the final test on Answer doubles as the success flag. On
// success error is set to an empty string.
bool ReadPythonResult(const TPythonReply& reply, std::string& Answer, std::string* error) {
    Answer.clear();
    std::string why;
    if (!reply.Ran) {
        why = reply.Error.empty() ? "Python 请求没有运行" : reply.Error;
    } else if (TrimJsonBlanks(reply.Answer).empty()) {
        why = "Python 模块的答复是空的";
    } else if (!IsJsonText(reply.Answer)) {
        why = "Python 模块的答复不是有效的 JSON 文本";
    } else {
        Answer = reply.Answer;
    }
    if (error != nullptr) {
        *error = why;
    }
    return !Answer.empty();
}

// Turns whatever the runner throws into false plus a reason, so a false return comes with an empty
// Answer.
bool RunPythonRequest(IPythonRunner& runner, std::string_view Request, std::string& Answer,
                      std::string* error) {
    Answer.clear();
    try {
        return ReadPythonResult(runner.RunPython(Request), Answer, error);
    } catch (const std::exception& e) {
        Answer.clear();
        if (error != nullptr) {
            *error = std::string("Python 请求失败: ") + e.what();
        }
    } catch (...) {
        Answer.clear();
        if (error != nullptr) {
            *error = "Python 请求失败";
        }
    }
    return false;
}

std::optional<TJson> ParseJsonText(std::string_view text) {
    // With exceptions switched off, the parser reports bad text as a discarded value. The text
    // null is valid and comes back as a null value, not as nullopt.
    TJson value = TJson::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> JsonNumber(const TJson& obj, std::string_view key) {
    const TJson* v = Member(obj, key);
    if (v == nullptr || !v->is_number()) {
        return std::nullopt;
    }
    return v->get<double>();
}

std::optional<long long> JsonInteger(const TJson& obj, std::string_view key) {
    const TJson* v = Member(obj, key);
    if (v == nullptr) {
        return std::nullopt;
    }
    if (v->is_number_integer()) {
        // Values above the long long maximum are stored as unsigned and would turn negative in the
        // cast: 9223372036854775808 is refused here.
        if (v->is_number_unsigned() &&
            v->get<unsigned long long>() >
                static_cast<unsigned long long>(std::numeric_limits<long long>::max())) {
            return std::nullopt;
        }
        return v->get<long long>();
    }
    if (v->is_number_float()) {
        // A whole number written with a decimal point (5.0) is still a count.
        double d = v->get<double>();
        // Below 9.0e15 a double still holds each whole number exactly, and the cast can't
        // overflow. So 5.0 gives 5, while 5.5 and 1e16 give nothing.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15) {
            return static_cast<long long>(d);
        }
    }
    return std::nullopt;
}

std::vector<double> JsonNumberArray(const TJson& value) {
    std::vector<double> out;
    if (!value.is_array()) {
        return out;
    }
    out.reserve(value.size());
    for (const TJson& e : value) {
        // NaN holds the place of a non-number, so indexes still match the source: [1, null, 3]
        // becomes 1, NaN, 3.
        out.push_back(e.is_number() ? e.get<double>() : std::numeric_limits<double>::quiet_NaN());
    }
    return out;
}

std::vector<double> JsonNumberArray(const TJson& obj, std::string_view key) {
    const TJson* v = Member(obj, key);
    return v == nullptr ? std::vector<double>{} : JsonNumberArray(*v);
}

// Takes the code bare or as the first element of an array: 7 and [7, "text"] both give 7. An empty
// array or a code written as 7.0 gives nothing.
std::optional<long long> JsonMessageCode(const TJson& reply) {
    const TJson* v = Member(reply, "messagecode");
    if (v == nullptr) {
        return std::nullopt;
    }
    if (v->is_array() && !v->empty() && (*v)[0].is_number_integer()) {
        return (*v)[0].get<long long>();
    }
    if (v->is_number_integer()) {
        return v->get<long long>();
    }
    return std::nullopt;
}

std::string PythonFailureText(TPythonFailure kind) {
    // The Chinese texts of messages 7280 to 7283, whole: the message box finds
    // them in its message file and shows them in its language.
    switch (kind) {
    case TPythonFailure::NotRunning:
        return "计算模块没有运行，详情已写入日志。";
    case TPythonFailure::NoResult:
        return "计算模块无法由这些数据和参数算出结果，原因已写入日志。";
    case TPythonFailure::Unreadable:
        return "计算模块的答复无法读取，详情已写入日志。";
    case TPythonFailure::Failed:
        break;
    }
    return "计算模块在计算中出错，详情已写入日志。";
}

// Assumes the caller has already judged the reply a failure: a well-formed object with code 0, or
// with no code, also yields Unreadable.
TPythonFailure ReplyFailureKind(std::string_view answer) {
    const std::optional<TJson> reply = ParseJsonText(answer);
    if (reply && reply->is_object()) {
        const std::optional<long long> code = JsonMessageCode(*reply);
        if (code && *code != 0) {
            return TPythonFailure::NoResult;
        }
    }
    return TPythonFailure::Unreadable;
}

std::string TellPythonFailure(TPythonFailure kind, std::string_view where,
                              std::string_view original, const fs::path& logFileName) {
    std::string entry(where);
    entry += ": ";
    entry += original.empty() ? std::string_view("(no text)") : original;
    // The result of the log write is ignored, so the caller gets its text even when the log can't
    // be written.
    AppendPythonLog(logFileName.empty() ? PythonLogFileName() : logFileName, entry);
    return PythonFailureText(kind);
}

fs::path StopMarkerFileName() {
    return Folders().RuntimeFolder / "stop.txt";
}

void CreateStopMarker(const fs::path& fileName) {
    EnsurePrivateFolder(fileName.parent_path());
    // An existing marker is opened and left as it is, so creating it twice is no error. O_NOFOLLOW
    // makes the open fail if the name is a symbolic link.
    int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        throw EFileError("无法创建停止标记文件 " + fileName.string() + ": " + std::strerror(errno));
    }
    ::close(fd);
}

void DeleteStopMarker(const fs::path& fileName) {
    // The error_code form doesn't throw on a file system error; a marker that is already gone
    // counts as done.
    std::error_code ec;
    fs::remove(fileName, ec);
}

fs::path PythonLogFileName() {
    return Folders().DataFolder / "log.txt";
}

bool AppendPythonLog(const fs::path& logFileName, std::string_view text) {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    ::localtime_r(&seconds, &local);
    char stamp[64];
    std::size_t n = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    // Milliseconds are padded to three digits, so 42 ms reads ",042".
    std::snprintf(stamp + n, sizeof stamp - n, ",%03d", static_cast<int>(ms));

    std::string entry = std::string(stamp) + " - ERROR - ";
    entry.append(text);
    if (entry.empty() || entry.back() != '\n') {
        entry.push_back('\n');
    }

    // Held until the last byte is written, so entries from different threads of this process don't
    // mix.
    std::lock_guard lock(gLogMutex);
    try {
        if (!logFileName.parent_path().empty()) {
            EnsureFolder(logFileName.parent_path());
        }
    } catch (const std::exception&) {
        return false;
    }
    int fd = ::open(logFileName.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    const char* p = entry.data();
    std::size_t left = entry.size();
    bool ok = true;
    while (left > 0) {
        // write may take only part of the entry; the loop goes on from the first unwritten byte
        // and repeats a call that a signal interrupted.
        ssize_t w = ::write(fd, p, left);
        if (w < 0) {
            if (errno == EINTR) {
                continue;
            }
            ok = false;
            break;
        }
        p += w;
        left -= static_cast<std::size_t>(w);
    }
    ::close(fd);
    return ok;
}

} // namespace tavix
