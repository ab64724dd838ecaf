#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "tavix/lunder/EmbeddedPythonRunner.h"

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace tavix {
namespace {

// The dispatcher inside the interpreter. It is our own code, compiled from this
// text when the interpreter starts; requests reach it only through the fixed
// method table, so every module name it imports comes from that table.
constexpr const char* kDispatcherSource = R"PY(
import importlib
import io
import json
import math
import os
import sys
import traceback


def setup(roots, stop_file, log_file):
    # Only absolute folders: an empty or relative entry would search the
    # current folder, where anything could be lying.
    kept = [p for p in sys.path
            if isinstance(p, str) and p and os.path.isabs(p) and p not in roots]
    sys.path[:] = list(roots) + kept
    os.environ["TAVIX_STOP_FILE"] = stop_file
    os.environ["TAVIX_LOG_FILE"] = log_file
    # What the modules print (a fit's variables, an optimiser's progress) is
    # for the log, not for the terminal the program was started from.
    sys.stdout = _LogLines(log_file)


class _LogLines(io.TextIOBase):
    """A text stream whose whole lines are appended to the program's log."""

    def __init__(self, path):
        super().__init__()
        self._path = path
        self._pending = ""

    @property
    def encoding(self):
        return "utf-8"

    def writable(self):
        return True

    def isatty(self):
        return False

    def write(self, text):
        self._pending += str(text)
        lines = self._pending.split("\n")
        self._pending = lines.pop()
        if lines:
            try:
                os.makedirs(os.path.dirname(self._path) or ".", exist_ok=True)
                with open(self._path, "a", encoding="utf-8") as log:
                    for line in lines:
                        log.write("python: %s\n" % line)
            except OSError:
                pass  # a log that cannot be written never fails a request
        return len(text)

    def flush(self):
        pass


def _plain(value, depth=0):
    # The reply as plain JSON values: NaN and infinities become None (null),
    # NumPy scalars and arrays become numbers and lists.
    if depth > 500:
        raise ValueError("the reply is nested too deeply")
    if value is None or isinstance(value, (bool, str)):
        return value
    if isinstance(value, int):
        return int(value)
    if isinstance(value, float):
        return float(value) if math.isfinite(value) else None
    if isinstance(value, dict):
        out = {}
        for key, item in value.items():
            if isinstance(key, bool) or not isinstance(key, (str, int)):
                raise TypeError("a reply key of type %s cannot be written as JSON"
                                % type(key).__name__)
            out[str(key)] = _plain(item, depth + 1)
        return out
    if isinstance(value, (list, tuple)):
        return [_plain(item, depth + 1) for item in value]
    tolist = getattr(value, "tolist", None)
    if callable(tolist):
        return _plain(tolist(), depth + 1)
    raise TypeError("a reply value of type %s cannot be written as JSON"
                    % type(value).__name__)


def call(module_name, class_name, function_name, keys, whole, wrap, par_text):
    par = json.loads(par_text)
    target = importlib.import_module(module_name)
    if class_name:
        target = getattr(target, class_name)()
    function = getattr(target, function_name)
    args = (par,) if whole else tuple(par[key] for key in keys)
    result = function(*args)
    if result is None:
        raise RuntimeError("%s.%s gave no reply" % (module_name, function_name))
    if wrap:
        result = {wrap: result}
    return json.dumps(_plain(result), ensure_ascii=False, allow_nan=False)


def describe(error):
    lines = traceback.format_exception(type(error), error, error.__traceback__)
    last = traceback.format_exception_only(type(error), error)[-1].strip()
    return last, "".join(lines)
)PY";

// The interpreter can be started once per process.
std::mutex gLoadMutex;
bool gInterpreterStarted = false;

PyObject* AsObject(void* p) {
    return static_cast<PyObject*>(p);
}

std::string StatusText(const PyStatus& status) {
    std::string text = "Python 解释器无法启动";
    if (status.func != nullptr) {
        text += std::string(" (") + status.func + ")";
    }
    if (status.err_msg != nullptr) {
        text += std::string(": ") + status.err_msg;
    }
    return text;
}

// Takes the pending Python exception and returns its last line and its full
// traceback. The interpreter lock must be held.
std::pair<std::string, std::string> TakeException(PyObject* describe) {
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    if (value != nullptr && traceback != nullptr) {
        PyException_SetTraceback(value, traceback);
    }
    std::pair<std::string, std::string> out{"Python 异常", ""};
    PyObject* described =
        (describe != nullptr && value != nullptr) ? PyObject_CallOneArg(describe, value) : nullptr;
    if (described != nullptr && PyTuple_Check(described) && PyTuple_Size(described) == 2) {
        const char* last = PyUnicode_AsUTF8(PyTuple_GetItem(described, 0));
        const char* full =
            last != nullptr ? PyUnicode_AsUTF8(PyTuple_GetItem(described, 1)) : nullptr;
        if (last != nullptr && full != nullptr) {
            out = {last, full};
        }
    }
    if (PyErr_Occurred() != nullptr) {
        PyErr_Clear();
    }
    Py_XDECREF(described);
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
    return out;
}

PyObject* Utf8(std::string_view text) {
    return PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "strict");
}

} // namespace

TPythonRunnerConfig DefaultPythonRunnerConfig(const TFolders& folders) {
    TPythonRunnerConfig config;
    config.ModuleRoots = {folders.ProgramFolder / "Python" / "SolLibs",
                          folders.ProgramFolder / "Python" / "outside"};
    config.StopFileName = folders.RuntimeFolder / "stop.txt";
    config.LogFileName = folders.DataFolder / "log.txt";
    return config;
}

TEmbeddedPythonRunner::TEmbeddedPythonRunner(TPythonRunnerConfig config)
    : Config_(std::move(config)) {}

TEmbeddedPythonRunner::~TEmbeddedPythonRunner() {
    UnLoadPython();
}

void ReservePythonEnvironment() {
    // One thread for NumPy's and SciPy's BLAS unless the user asked for more:
    // the modules' matrices are small, and a threaded OpenBLAS spends its time
    // waking its threads (a deconvolution took 60 s in place of 3 with it). Read
    // by the library when NumPy loads it, so set before the interpreter starts.
    for (const char* name : {"OPENBLAS_NUM_THREADS", "OMP_NUM_THREADS"}) {
        ::setenv(name, "1", 0);
    }
    // Adding a name to the environment moves its array, and a thread reading
    // it then (getenv inside the window system's or any library's thread)
    // reads freed memory; the stop and log files are not known yet, so their
    // names are added now with empty texts, and PrepareLoad replaces the texts
    // in place.
    for (const char* name : {"TAVIX_STOP_FILE", "TAVIX_LOG_FILE"}) {
        ::setenv(name, "", 0);
    }
}

void TEmbeddedPythonRunner::PrepareLoad() {
    if (Prepared_) {
        return;
    }
    Prepared_ = true;
    ReservePythonEnvironment();
    // The dispatcher's setup sets them again, to the same texts: an entry that
    // exists is replaced in place.
    ::setenv("TAVIX_STOP_FILE", Config_.StopFileName.string().c_str(), 1);
    ::setenv("TAVIX_LOG_FILE", Config_.LogFileName.string().c_str(), 1);
}

bool TEmbeddedPythonRunner::LoadPython(std::string& error) {
    std::lock_guard load(gLoadMutex);
    if (Loaded_) {
        return true;
    }
    auto fail = [&](std::string why) {
        LoadError_ = why;
        error = std::move(why);
        return false;
    };
    if (gInterpreterStarted || Py_IsInitialized()) {
        return fail("Python 解释器在本进程中已经启动过, 不能再次加载");
    }
    for (const fs::path& root : Config_.ModuleRoots) {
        if (!root.is_absolute()) {
            return fail("Python 模块文件夹必须是绝对路径: " + root.string());
        }
    }
    if (!Config_.StopFileName.empty()) {
        try {
            EnsurePrivateFolder(Config_.StopFileName.parent_path());
        } catch (const std::exception& e) {
            return fail(e.what());
        }
    }

    PrepareLoad();

    // UTF-8 everywhere, whatever the process locale says.
    PyPreConfig preconfig;
    PyPreConfig_InitIsolatedConfig(&preconfig);
    preconfig.utf8_mode = 1;
    PyStatus status = Py_PreInitialize(&preconfig);
    if (PyStatus_Exception(status)) {
        return fail(StatusText(status));
    }

    PyConfig config;
    PyConfig_InitIsolatedConfig(&config);
    config.install_signal_handlers = 0; // the program keeps its own signal handling
    config.write_bytecode = 0;          // the module folders are read-only program data
    config.user_site_directory = 0;
    config.parse_argv = 0;
    config.safe_path = 1;
    config.site_import = 1; // Debian's site module adds dist-packages (NumPy, SciPy)
#ifdef TAVIX_PYTHON_EXECUTABLE
    // Anchors the standard library at Debian's interpreter rather than at
    // whichever python3 comes first on PATH.
    {
        std::error_code ec;
        if (fs::exists(TAVIX_PYTHON_EXECUTABLE, ec)) {
            status =
                PyConfig_SetBytesString(&config, &config.program_name, TAVIX_PYTHON_EXECUTABLE);
            if (PyStatus_Exception(status)) {
                PyConfig_Clear(&config);
                return fail(StatusText(status));
            }
        }
    }
#endif
    status = Py_InitializeFromConfig(&config);
    PyConfig_Clear(&config);
    if (PyStatus_Exception(status)) {
        return fail(StatusText(status));
    }
    gInterpreterStarted = true;

    std::string why;
    PyObject* code = Py_CompileString(kDispatcherSource, "<tavix dispatcher>", Py_file_input);
    PyObject* module =
        code != nullptr ? PyImport_ExecCodeModule("_tavix_dispatcher", code) : nullptr;
    PyObject* setup = module != nullptr ? PyObject_GetAttrString(module, "setup") : nullptr;
    PyObject* describe = module != nullptr ? PyObject_GetAttrString(module, "describe") : nullptr;
    PyObject* call = module != nullptr ? PyObject_GetAttrString(module, "call") : nullptr;
    bool ok = setup != nullptr && describe != nullptr && call != nullptr;
    if (ok) {
        PyObject* roots = PyList_New(0);
        for (const fs::path& root : Config_.ModuleRoots) {
            PyObject* item = Utf8(root.lexically_normal().string());
            if (item == nullptr || PyList_Append(roots, item) != 0) {
                ok = false;
            }
            Py_XDECREF(item);
        }
        PyObject* stop = Utf8(Config_.StopFileName.string());
        PyObject* log = Utf8(Config_.LogFileName.string());
        PyObject* done = (ok && stop != nullptr && log != nullptr)
                             ? PyObject_CallFunctionObjArgs(setup, roots, stop, log, nullptr)
                             : nullptr;
        ok = done != nullptr;
        Py_XDECREF(done);
        Py_XDECREF(stop);
        Py_XDECREF(log);
        Py_XDECREF(roots);
    }
    if (!ok) {
        why = "Python 请求调度模块无法启动: " + TakeException(describe).second;
    }
    Py_XDECREF(setup);
    Py_XDECREF(module);
    Py_XDECREF(code);
    if (!ok) {
        Py_XDECREF(describe);
        Py_XDECREF(call);
        Py_FinalizeEx();
        return fail(why);
    }
    CallFunction_ = call;
    DescribeFunction_ = describe;
    // Give the interpreter lock away: requests take it from whichever thread
    // they run on.
    MainThreadState_ = PyEval_SaveThread();
    LoadError_.clear();
    Loaded_ = true;
    return true;
}

void TEmbeddedPythonRunner::UnLoadPython() {
    std::lock_guard load(gLoadMutex);
    if (!Loaded_.exchange(false)) {
        return;
    }
    std::unique_lock running(Running_, std::defer_lock);
    if (!running.try_lock_for(std::chrono::seconds(60))) {
        AppendPythonLog(Config_.LogFileName,
                        "Python 请求仍在运行, 程序结束时没有关闭 Python 解释器");
        return;
    }
    PyEval_RestoreThread(static_cast<PyThreadState*>(MainThreadState_));
    MainThreadState_ = nullptr;
    Py_XDECREF(AsObject(CallFunction_));
    Py_XDECREF(AsObject(DescribeFunction_));
    CallFunction_ = nullptr;
    DescribeFunction_ = nullptr;
    Py_FinalizeEx();
}

TPythonReply TEmbeddedPythonRunner::Fail(std::string_view mid, std::string message,
                                         std::string_view details) {
    if (!details.empty()) {
        std::string entry = "Python 请求 " + std::string(mid) + " 出现异常:\n";
        entry.append(details);
        AppendPythonLog(Config_.LogFileName, entry);
    }
    return TPythonReply{false, {}, std::move(message)};
}

TPythonReply TEmbeddedPythonRunner::RunPython(std::string_view request) {
    // The envelope is checked before anything reaches the interpreter.
    const TJson envelope = TJson::parse(request.begin(), request.end(), nullptr, false);
    if (envelope.is_discarded() || !envelope.is_object()) {
        return Fail("?", "Python 请求不是 JSON 对象");
    }
    const auto midIt = envelope.find("MID");
    if (midIt == envelope.end() || !midIt->is_string()) {
        return Fail("?", "Python 请求没有 \"MID\"");
    }
    const std::string mid = midIt->get<std::string>();
    const TPythonMethod* method = FindPythonMethod(mid);
    if (method == nullptr) {
        return Fail(mid, "未知的 Python 请求 \"" + mid + "\"");
    }
    const auto parIt = envelope.find("par");
    if (parIt == envelope.end() || !parIt->is_object()) {
        return Fail(mid, "Python 请求 " + mid + " 没有 \"par\" 对象");
    }
    for (std::string_view key : method->Keys) {
        if (!parIt->contains(key)) {
            return Fail(mid, "Python 请求 " + mid + " 缺少参数 \"" + std::string(key) + "\"");
        }
    }
    const std::string parText = parIt->dump();

    std::shared_lock running(Running_);
    if (!Loaded_) {
        return Fail(mid, LoadError_.empty() ? "Python 解释器没有加载"
                                            : "Python 解释器没有加载: " + LoadError_);
    }

    PyGILState_STATE gil = PyGILState_Ensure();
    std::string answer;
    std::pair<std::string, std::string> exception;
    bool ran = false;
    {
        PyObject* keys = PyTuple_New(static_cast<Py_ssize_t>(method->Keys.size()));
        for (std::size_t i = 0; keys != nullptr && i < method->Keys.size(); ++i) {
            PyTuple_SET_ITEM(keys, static_cast<Py_ssize_t>(i), Utf8(method->Keys[i]));
        }
        PyObject* args[] = {Utf8(method->Module),
                            Utf8(method->Class),
                            Utf8(method->Function),
                            keys,
                            PyBool_FromLong(method->WholePar ? 1 : 0),
                            Utf8(method->WrapKey),
                            Utf8(parText)};
        bool argsOk = true;
        for (PyObject* a : args) {
            argsOk = argsOk && a != nullptr;
        }
        PyObject* result = nullptr;
        if (argsOk) {
            PyObject* tuple = PyTuple_New(static_cast<Py_ssize_t>(std::size(args)));
            if (tuple != nullptr) {
                for (std::size_t i = 0; i < std::size(args); ++i) {
                    PyTuple_SET_ITEM(tuple, static_cast<Py_ssize_t>(i), args[i]);
                    args[i] = nullptr; // the tuple holds it now
                }
                result = PyObject_Call(AsObject(CallFunction_), tuple, nullptr);
                Py_DECREF(tuple);
            }
        }
        for (PyObject* a : args) {
            Py_XDECREF(a);
        }
        if (result != nullptr) {
            Py_ssize_t size = 0;
            const char* utf8 =
                PyUnicode_Check(result) ? PyUnicode_AsUTF8AndSize(result, &size) : nullptr;
            if (utf8 != nullptr) {
                answer.assign(utf8, static_cast<std::size_t>(size));
                ran = true;
            }
            Py_DECREF(result);
        }
        if (!ran) {
            exception = TakeException(AsObject(DescribeFunction_));
        }
    }
    PyGILState_Release(gil);

    if (!ran) {
        return Fail(mid, "Python 模块出错 (" + mid + "): " + exception.first, exception.second);
    }
    return TPythonReply{true, std::move(answer), {}};
}

} // namespace tavix
