/*
 * Builds the JSON requests for the Python modules and sends them through TdmModel, which also
 * loads and unloads the interpreter. A request is an object with the module's name under "MID" and
 * its arguments under "par"; the builders shape "par" and MakePythonRequest wraps it. The Call
 * methods pass the request to Send, which waits for the load, serializes, runs the request and
 * returns the reply text; failures go through Fail, which logs the reason and gives the caller a
 * fixed message. With a background load, one thread loads the interpreter, sleeps until the
 * destructor wakes it, and unloads it. LoadMutex_ and LoadChanged_ guard the handover between that
 * thread and the callers.
 */
#include "tavix/core/PythonRequests.h"

#include "tavix/core/Errors.h"

#include <cmath>
#include <limits>

namespace tavix {
namespace {

// The common shape of the type curve matching and well test design requests; only the MID differs
// between them.
TJson ModelRequest(std::string_view mid, std::string_view WellTestModelID, const TJson& DataPar,
                   const TJson& FitPar, const TJson& BasicPar) {
    TJson par = TJson::object();
    par["WellTestModelID"] = std::string(WellTestModelID);
    par["DataPar"] = DataPar;
    par["FitPar"] = FitPar;
    par["BasicPar"] = BasicPar;
    return MakePythonRequest(mid, std::move(par));
}

TJson DataFitRequest(std::string_view mid, const TJson& DataPar, const TJson& FitPar) {
    TJson par = TJson::object();
    par["DataPar"] = DataPar;
    par["FitPar"] = FitPar;
    return MakePythonRequest(mid, std::move(par));
}

// The key for the id varies by module, so the caller names it: "MFModelID", "IFModelID" or
// "ModelID". BasicPar goes in unchanged.
TJson IdRequest(std::string_view mid, const char* idKey, std::string_view id,
                const TJson& BasicPar) {
    TJson par = TJson::object();
    par[idKey] = std::string(id);
    par["BasicPar"] = BasicPar;
    return MakePythonRequest(mid, std::move(par));
}

} // namespace

// An array, a number or null as par throws here, before anything reaches the runner. The builders
// that assemble par themselves can't trip this check; ProductivityEvaluationRequest, which
// forwards its caller's value, can.
TJson MakePythonRequest(std::string_view mid, TJson par) {
    if (!par.is_object()) {
        throw ETavixError("Python 请求 " + std::string(mid) + " 的参数不是 JSON 对象");
    }
    TJson request = TJson::object();
    request["MID"] = std::string(mid);
    request["par"] = std::move(par);
    return request;
}

TJson WTMGetInformationRequest(std::string_view WellTestModelID, const TJson& BasicPar) {
    TJson par = TJson::object();
    par["WellTestModelID"] = std::string(WellTestModelID);
    par["BasicPar"] = BasicPar;
    return MakePythonRequest(PythonMID::WTMGetInformation, std::move(par));
}

TJson WTMStartTypeCurveMatchingRequest(std::string_view WellTestModelID, const TJson& DataPar,
                                       const TJson& FitPar, const TJson& BasicPar) {
    return ModelRequest(PythonMID::WTMStartTypeCurveMatching, WellTestModelID, DataPar, FitPar,
                        BasicPar);
}

TJson ZOZIStartTypeCurveMatchingRequest(std::string_view WellTestModelID, const TJson& DataPar,
                                        const TJson& FitPar, const TJson& BasicPar) {
    return ModelRequest(PythonMID::ZOZIStartTypeCurveMatching, WellTestModelID, DataPar, FitPar,
                        BasicPar);
}

TJson WTMStartWellTestDesignRequest(std::string_view WellTestModelID, const TJson& DataPar,
                                    const TJson& FitPar, const TJson& BasicPar) {
    return ModelRequest(PythonMID::WTMStartWellTestDesign, WellTestModelID, DataPar, FitPar,
                        BasicPar);
}

TJson ZOZIStartWellTestDesignRequest(std::string_view WellTestModelID, const TJson& DataPar,
                                     const TJson& FitPar, const TJson& BasicPar) {
    return ModelRequest(PythonMID::ZOZIStartWellTestDesign, WellTestModelID, DataPar, FitPar,
                        BasicPar);
}

TJson WTMStartCoordinateTransformationRequest(const TJson& DataPar, const TJson& FitPar) {
    return DataFitRequest(PythonMID::WTMStartCoordinateTransformation, DataPar, FitPar);
}

TJson WTMStartDataThinningRequest(const TJson& DataPar, const TJson& FitPar) {
    return DataFitRequest(PythonMID::WTMStartDataThinning, DataPar, FitPar);
}

TJson MFProcessRequest(std::string_view MFModelID, const TJson& BasicPar) {
    return IdRequest(PythonMID::MFProcess, "MFModelID", MFModelID, BasicPar);
}

// Only the range and the two number limits come from the caller; the other four members are
// constant. Nothing checks that MinNum is below MaxNum or XA below XB, so the values go out as
// given.
TJson GetTickLabelRequest(int MinNum, int MaxNum, double XA, double XB) {
    TJson par = TJson::object();
    par["xa"] = XA;
    par["xb"] = XB;
    par["minnum"] = MinNum;
    par["maxnum"] = MaxNum;
    par["left"] = -1;
    par["right"] = 1;
    par["flag"] = 1;
    par["iprint"] = 0;
    return MakePythonRequest(PythonMID::GetTickLabel, std::move(par));
}

TJson PVTRequest(std::string_view IFModelID, const TJson& BasicPar) {
    return IdRequest(PythonMID::PVT, "IFModelID", IFModelID, BasicPar);
}

// The model id is fixed, so the caller gives only BasicPar. It travels under the same "MFModelID"
// key that MFProcessRequest uses.
TJson SingleDeconvoRequest(const TJson& BasicPar) {
    return IdRequest(PythonMID::SingleDeconvo, "MFModelID", "single_deconvo", BasicPar);
}

TJson MPRequest(std::string_view ModelID, const TJson& BasicPar) {
    return IdRequest(PythonMID::MP, "ModelID", ModelID, BasicPar);
}

TJson ProductivityEvaluationRequest(const TJson& Par) {
    return MakePythonRequest(PythonMID::ProductivityEvaluation, Par);
}

TJson GastrelNumericalPwDRequest(std::string_view WellTestModelID, const TJson& WellTestModelPar,
                                 const std::vector<double>& tD, const std::vector<double>& qD) {
    // Starts as JSON null; the first assignment by key turns it into an object, so it passes the
    // check in MakePythonRequest. The two vectors become JSON arrays, and their lengths are not
    // compared.
    TJson par;
    par["WellTestModelID"] = std::string(WellTestModelID);
    par["WellTestModelPar"] = WellTestModelPar;
    par["tD"] = tD;
    par["qD"] = qD;
    return MakePythonRequest(PythonMID::GastrelNumericalPwD, std::move(par));
}

std::string SerializePythonRequest(const TJson& request) {
    try {
        // Compact, UTF-8 unescaped; the library writes NaN and infinities as null.
        return request.dump(-1, ' ', false, nlohmann::detail::error_handler_t::strict);
    } catch (const nlohmann::json::exception& e) {
        throw ETavixError(std::string("Python 请求含有无效的 UTF-8 文本: ") + e.what());
    }
}

// ---- TdmModel

std::atomic<TdmModel*> TdmModel::Instance_{nullptr};

// With TStart::Now the load is finished when the constructor returns, and it runs on the calling
// thread. Otherwise PrepareLoad runs on the calling thread first, then Owner_ loads while the
// constructor returns at once. A failed load doesn't throw: it shows in PythonLoaded and
// LoadError.
TdmModel::TdmModel(IPythonRunner& runner, std::filesystem::path logFileName, TStart start,
                   TScope scope)
    : Runner_(runner),
      LogFileName_(logFileName.empty() ? PythonLogFileName() : std::move(logFileName)) {
    if (start == TStart::Now) {
        DataModuleCreate();
        Ready_ = true;
    } else {
        // The interpreter is loaded and unloaded on one thread, as it must be.
        Runner_.PrepareLoad();
        Owner_ = std::thread([this] {
            DataModuleCreate();
            // The load itself runs without the mutex. Loaded_ and LoadError_ are written before
            // Ready_ is set under it, so a reader that has come through WaitLoaded sees their
            // final values.
            std::unique_lock lock(LoadMutex_);
            Ready_ = true;
            LoadChanged_.notify_all();
            LoadChanged_.wait(lock, [this] { return Quit_; });
            // Released first, so the unload doesn't run with LoadMutex_ held.
            lock.unlock();
            DataModuleDestroy();
        });
    }
    if (scope == TScope::Program) {
        // The first program bridge stays the instance: a later one never
        // takes the place of the one the windows already use.
        TdmModel* none = nullptr;
        Instance_.compare_exchange_strong(none, this);
    }
}

// Unloads on the thread that loaded in the background case, otherwise on the thread that destroys
// the object. If the background load is still running, join waits for it to end: Owner_ then finds
// Quit_ already set, doesn't sleep, and goes straight on to unload.
TdmModel::~TdmModel() {
    // Only the instance itself clears it.
    TdmModel* self = this;
    Instance_.compare_exchange_strong(self, nullptr);
    if (Owner_.joinable()) {
        {
            // Quit_ changes under the mutex so that the change can't slip in between Owner_'s test
            // of it and its sleep, which would lose the wake-up and leave join waiting forever.
            std::lock_guard lock(LoadMutex_);
            Quit_ = true;
        }
        LoadChanged_.notify_all();
        Owner_.join();
    } else {
        DataModuleDestroy();
    }
}

// Returns once the load has ended, whether it succeeded or not; callers read Loaded_ for the
// outcome. It has no time limit.
void TdmModel::WaitLoaded() const {
    std::unique_lock lock(LoadMutex_);
    if (Ready_) {
        return;
    }
    ++Waiting_;
    // One condition variable serves the waits for Ready_, Quit_ and Waiting_, so notify_all is
    // needed: notify_one could wake a thread whose condition is still false.
    LoadChanged_.notify_all(); // for WaitForWaiter
    LoadChanged_.wait(lock, [this] { return Ready_; });
    --Waiting_;
}

// True means some thread is blocked in WaitLoaded while the load still runs. It gives false when
// the limit passes with nobody waiting, and also when the load is finished.
bool TdmModel::WaitForWaiter(std::chrono::milliseconds limit) const {
    std::unique_lock lock(LoadMutex_);
    return LoadChanged_.wait_for(lock, limit, [this] { return Ready_ || Waiting_ > 0; }) && !Ready_;
}

bool TdmModel::PythonLoaded() const {
    WaitLoaded();
    return Loaded_;
}

const std::string& TdmModel::LoadError() const {
    WaitLoaded();
    return LoadError_;
}

// Runs before Ready_ is set, so it must not call PythonLoaded or LoadError: these wait for Ready_
// and would block forever.
void TdmModel::DataModuleCreate() {
    try {
        Loaded_ = Runner_.LoadPython(LoadError_);
    } catch (const std::exception& e) {
        Loaded_ = false;
        LoadError_ = e.what();
    }
    if (!Loaded_) {
        // Not fatal: the program runs without Python, and every request then
        // fails with this reason.
        AppendPythonLog(LogFileName_, "无法加载 Python 解释器: " + LoadError_);
    }
}

void TdmModel::DataModuleDestroy() {
    // Called from the destructor or at the end of the Owner_ thread, where an escaping exception
    // would end the program. It also runs after a failed load, so UnLoadPython gets called in that
    // case too.
    try {
        Runner_.UnLoadPython();
    } catch (...) {
        // Nothing sensible is left to do at the end of the program.
    }
}

// Returns false in every case, so a caller can end with "return Fail(...)".
bool TdmModel::Fail(std::string_view mid, const std::string& why, std::string* error) {
    // The reason as it came (the runner's, the module's exception) stays in the
    // log; the caller gets the program's message of its kind.
    TPythonFailure kind = TPythonFailure::Failed;
    if (!Loaded_) {
        kind = TPythonFailure::NotRunning;
    } else if (why.rfind("Python 模块的答复", 0) == 0) {
        kind = TPythonFailure::Unreadable;
    }
    const std::string told =
        TellPythonFailure(kind, "Python 请求 " + std::string(mid) + " 失败", why, LogFileName_);
    if (error != nullptr) {
        *error = told;
    }
    return false;
}

// True means only that the reply is valid JSON; a message code inside it is not looked at.
// Exceptions derived from std::exception, such as the one for invalid UTF-8, become a logged
// failure with an empty Answer.
bool TdmModel::Send(const TJson& request, std::string& Answer, std::string* error) {
    Answer.clear();
    WaitLoaded(); // a request made during a background load waits for it
    // Stands in the log entry when the request has no text under "MID"; such a request is still
    // sent.
    std::string mid = "?";
    try {
        if (request.is_object() && request.contains("MID") && request["MID"].is_string()) {
            mid = request["MID"].get<std::string>();
        }
        const std::string text = SerializePythonRequest(request);
        std::string why;
        if (RunPythonRequest(Runner_, text, Answer, &why)) {
            if (error != nullptr) {
                error->clear();
            }
            return true;
        }
        return Fail(mid, why, error);
    } catch (const std::exception& e) {
        Answer.clear();
        return Fail(mid, e.what(), error);
    }
}

// As in the other Call methods that return an Answer, Answer is emptied before the request is
// built. The id must therefore not be a view into Answer's own text.
bool TdmModel::CallWTMGetInformation(std::string_view WellTestModelID, const TJson& BasicPar,
                                     std::string& Answer, std::string* error) {
    Answer.clear();
    return Send(WTMGetInformationRequest(WellTestModelID, BasicPar), Answer, error);
}

bool TdmModel::CallWTMStartTypeCurveMatching(std::string_view WellTestModelID, const TJson& DataPar,
                                             const TJson& FitPar, const TJson& BasicPar,
                                             std::string& Answer, std::string* error) {
    Answer.clear();
    return Send(WTMStartTypeCurveMatchingRequest(WellTestModelID, DataPar, FitPar, BasicPar),
                Answer, error);
}

bool TdmModel::CallZOZIStartTypeCurveMatching(std::string_view WellTestModelID,
                                              const TJson& DataPar, const TJson& FitPar,
                                              const TJson& BasicPar, std::string& Answer,
                                              std::string* error) {
    Answer.clear();
    return Send(ZOZIStartTypeCurveMatchingRequest(WellTestModelID, DataPar, FitPar, BasicPar),
                Answer, error);
}

bool TdmModel::CallWTMStartWellTestDesign(std::string_view WellTestModelID, const TJson& DataPar,
                                          const TJson& FitPar, const TJson& BasicPar,
                                          std::string& Answer, std::string* error) {
    Answer.clear();
    return Send(WTMStartWellTestDesignRequest(WellTestModelID, DataPar, FitPar, BasicPar), Answer,
                error);
}

bool TdmModel::CallZOZIStartWellTestDesign(std::string_view WellTestModelID, const TJson& DataPar,
                                           const TJson& FitPar, const TJson& BasicPar,
                                           std::string& Answer, std::string* error) {
    Answer.clear();
    return Send(ZOZIStartWellTestDesignRequest(WellTestModelID, DataPar, FitPar, BasicPar), Answer,
                error);
}

bool TdmModel::CallWTMStartCoordinateTransformation(const TJson& DataPar, const TJson& FitPar,
                                                    std::string& Answer, std::string* error) {
    Answer.clear();
    return Send(WTMStartCoordinateTransformationRequest(DataPar, FitPar), Answer, error);
}

bool TdmModel::CallWTMStartDataThinning(const TJson& DataPar, const TJson& FitPar,
                                        std::string& Answer, std::string* error) {
    Answer.clear();
    return Send(WTMStartDataThinningRequest(DataPar, FitPar), Answer, error);
}

bool TdmModel::CallMFProcess(std::string_view MFModelID, const TJson& BasicPar, std::string& Answer,
                             std::string* error) {
    Answer.clear();
    return Send(MFProcessRequest(MFModelID, BasicPar), Answer, error);
}

// XMin, XMax and Num are written only on success; after a false return they keep their old values.
// Send clears error when the reply arrives, and a later check that fails fills it again through
// Fail.
bool TdmModel::CallGetTickLabel(int MinNum, int MaxNum, double XA, double XB, double& XMin,
                                double& XMax, int& Num, std::string* error) {
    std::string answer;
    if (!Send(GetTickLabelRequest(MinNum, MaxNum, XA, XB), answer, error)) {
        return false;
    }
    const std::optional<TJson> reply = ParseJsonText(answer);
    if (!reply || !reply->is_object()) {
        return Fail(PythonMID::GetTickLabel, "刻度答复不是 JSON 对象", error);
    }
    const std::optional<long long> num = JsonInteger(*reply, "num");
    // The upper limit keeps the cast to int below from losing digits. JsonInteger also takes a
    // whole number with a decimal point, so 6.0 counts as 6, while 6.5, -1 or a missing "num"
    // fails.
    if (!num || *num < 0 || *num > std::numeric_limits<int>::max()) {
        return Fail(PythonMID::GetTickLabel, "刻度答复没有有效的 \"num\"", error);
    }
    // With XA = 0.3 and XB = 9.7, a "num" of 0 gives 0.3, 9.7 and 5, and "xmin" and "xmax" are not
    // read. With "num" 7, "xmin" 0 and "xmax" 14 the result is 0, 14 and 7.
    if (*num == 0) {
        // No scale was computed: the data range with five divisions.
        XMin = XA;
        XMax = XB;
        Num = 5;
        return true;
    }
    const std::optional<double> xmin = JsonNumber(*reply, "xmin");
    const std::optional<double> xmax = JsonNumber(*reply, "xmax");
    if (!xmin || !xmax) {
        return Fail(PythonMID::GetTickLabel, "刻度答复没有 \"xmin\" 或 \"xmax\"", error);
    }
    XMin = *xmin;
    XMax = *xmax;
    Num = static_cast<int>(*num);
    return true;
}

bool TdmModel::CallPVT(std::string_view IFModelID, const TJson& BasicPar, std::string& Answer,
                       std::string* error) {
    Answer.clear();
    return Send(PVTRequest(IFModelID, BasicPar), Answer, error);
}

bool TdmModel::CallSingleDeconvo(const TJson& BasicPar, std::string& Answer, std::string* error) {
    Answer.clear();
    return Send(SingleDeconvoRequest(BasicPar), Answer, error);
}

bool TdmModel::CallMP(std::string_view ModelID, const TJson& BasicPar, std::string& Answer,
                      std::string* error) {
    Answer.clear();
    return Send(MPRequest(ModelID, BasicPar), Answer, error);
}

bool TdmModel::CallProductivityEvaluation(const TJson& Par, std::string& Answer,
                                          std::string* error) {
    Answer.clear();
    TJson request;
    // Par comes straight from the caller, so building the request throws if it is not an object.
    // That happens outside Send and its catch, so it is caught here to keep the false-plus-message
    // result.
    try {
        request = ProductivityEvaluationRequest(Par);
    } catch (const std::exception& e) {
        return Fail(PythonMID::ProductivityEvaluation, e.what(), error);
    }
    return Send(request, Answer, error);
}

} // namespace tavix
