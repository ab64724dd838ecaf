#pragma once
// The requests the program sends to the Python modules, and TdmModel, which
// sends them through a runner.
//
// Each builder makes the envelope {"MID": ..., "par": {...}} of one kind of
// request; the caller's objects (DataPar, FitPar, BasicPar ...) go in as they
// are. Texts are UTF-8 and travel as UTF-8. A number the receiver needs as an
// integer (MaxIter, Filtration, counts) must be put into the caller's objects as
// a C++ integer, which stays a JSON integer; a non-finite double is written as
// null.

#include "tavix/core/PythonBridge.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tavix {

// The method identifiers ("MID") of the requests.
namespace PythonMID {
inline constexpr std::string_view WTMGetInformation = "Brinnet.WTM.get_Information";
inline constexpr std::string_view WTMStartTypeCurveMatching = "Brinnet.WTM.start_TypeCurveMatching";
inline constexpr std::string_view ZOZIStartTypeCurveMatching =
    "Brinnet.ZOZI.start_TypeCurveMatching";
inline constexpr std::string_view WTMStartWellTestDesign = "Brinnet.WTM.start_WellTestDesign";
inline constexpr std::string_view ZOZIStartWellTestDesign = "Brinnet.ZOZI.start_WellTestDesign";
inline constexpr std::string_view WTMStartCoordinateTransformation =
    "Brinnet.WTM.start_Coordinate_Transformation";
inline constexpr std::string_view WTMStartDataThinning = "Brinnet.WTM.start_Data_Thinning";
inline constexpr std::string_view MFProcess = "MF_Process";
inline constexpr std::string_view GetTickLabel = "GetTickLabel";
inline constexpr std::string_view PVT = "PVT";
inline constexpr std::string_view SingleDeconvo = "DE";
inline constexpr std::string_view MP = "MP";
inline constexpr std::string_view ProductivityEvaluation = "Productivity_Evaluation";
inline constexpr std::string_view GastrelNumericalPwD = "Gastrel.NumericalPwD";
} // namespace PythonMID

// ---- Envelope builders (pure JSON construction).

// {"MID": mid, "par": par}. Throws ETavixError when par is not an object.
TJson MakePythonRequest(std::string_view mid, TJson par);

TJson WTMGetInformationRequest(std::string_view WellTestModelID, const TJson& BasicPar);
TJson WTMStartTypeCurveMatchingRequest(std::string_view WellTestModelID, const TJson& DataPar,
                                       const TJson& FitPar, const TJson& BasicPar);
TJson ZOZIStartTypeCurveMatchingRequest(std::string_view WellTestModelID, const TJson& DataPar,
                                        const TJson& FitPar, const TJson& BasicPar);
TJson WTMStartWellTestDesignRequest(std::string_view WellTestModelID, const TJson& DataPar,
                                    const TJson& FitPar, const TJson& BasicPar);
TJson ZOZIStartWellTestDesignRequest(std::string_view WellTestModelID, const TJson& DataPar,
                                     const TJson& FitPar, const TJson& BasicPar);
TJson WTMStartCoordinateTransformationRequest(const TJson& DataPar, const TJson& FitPar);
TJson WTMStartDataThinningRequest(const TJson& DataPar, const TJson& FitPar);
TJson MFProcessRequest(std::string_view MFModelID, const TJson& BasicPar);
// "xa", "xb" (doubles), "minnum", "maxnum", "left" -1, "right" 1, "flag" 1,
// "iprint" 0 (integers).
TJson GetTickLabelRequest(int MinNum, int MaxNum, double XA, double XB);
TJson PVTRequest(std::string_view IFModelID, const TJson& BasicPar);
// "MFModelID" is "single_deconvo".
TJson SingleDeconvoRequest(const TJson& BasicPar);
TJson MPRequest(std::string_view ModelID, const TJson& BasicPar);
// The caller's object is the "par" itself.
TJson ProductivityEvaluationRequest(const TJson& Par);
// The wellbore pressure of a numerical model (its identifier, its dimensionless
// values by the solver's names) at the dimensionless times tD for the
// dimensionless rates qD, one per time.
TJson GastrelNumericalPwDRequest(std::string_view WellTestModelID, const TJson& WellTestModelPar,
                                 const std::vector<double>& tD, const std::vector<double>& qD);

// The request text: compact, UTF-8 with non-ASCII characters as they are,
// non-finite numbers as null. Throws ETavixError when a text is not valid UTF-8.
std::string SerializePythonRequest(const TJson& request);

// ---- TdmModel: the program's one road into Python.
//
// It loads the interpreter through its runner when created and unloads it when
// destroyed; started in the background, a thread of its own loads it (while the
// caller goes on with its start), holds it and unloads it, and every request,
// PythonLoaded and LoadError wait until the load has ended. Every Call... method builds its
// request, sends it and passes out the answer text; it returns True exactly when a valid JSON
// answer came. On failure the Answer is empty, the reason goes to *error (when given) and to the
// log. The methods may be called from several threads at once; each call waits for its own answer,
// so a long request belongs on a worker thread.
//
// The process has one bridge, the program's: the first program bridge created is
// Instance() until it is destroyed, and no later one replaces it. A window given
// no bridge borrows Instance(); a stand-in it makes for itself (TScope::Local)
// serves that window only and is never Instance().
class TdmModel {
public:
    enum class TStart { Now, Background };
    enum class TScope { Program, Local };
    // logFileName: where failures are logged; empty means PythonLogFileName().
    explicit TdmModel(IPythonRunner& runner, std::filesystem::path logFileName = {},
                      TStart start = TStart::Now, TScope scope = TScope::Program);
    ~TdmModel();
    TdmModel(const TdmModel&) = delete;
    TdmModel& operator=(const TdmModel&) = delete;

    // Whether LoadPython succeeded, and why not.
    bool PythonLoaded() const;
    const std::string& LoadError() const;

    // Waits until a caller waits for the background load (a request, PythonLoaded
    // or LoadError made before the load has ended), at most for limit: true when
    // one does, false when the load has ended first or the time ran out. Lets a
    // test hold the load until the program has asked for it.
    bool WaitForWaiter(std::chrono::milliseconds limit) const;

    IPythonRunner& Runner() const { return Runner_; }
    const std::filesystem::path& LogFileName() const { return LogFileName_; }

    // Sends a request built by one of the builders above.
    bool Send(const TJson& request, std::string& Answer, std::string* error = nullptr);

    bool CallWTMGetInformation(std::string_view WellTestModelID, const TJson& BasicPar,
                               std::string& Answer, std::string* error = nullptr);
    bool CallWTMStartTypeCurveMatching(std::string_view WellTestModelID, const TJson& DataPar,
                                       const TJson& FitPar, const TJson& BasicPar,
                                       std::string& Answer, std::string* error = nullptr);
    bool CallZOZIStartTypeCurveMatching(std::string_view WellTestModelID, const TJson& DataPar,
                                        const TJson& FitPar, const TJson& BasicPar,
                                        std::string& Answer, std::string* error = nullptr);
    bool CallWTMStartWellTestDesign(std::string_view WellTestModelID, const TJson& DataPar,
                                    const TJson& FitPar, const TJson& BasicPar, std::string& Answer,
                                    std::string* error = nullptr);
    bool CallZOZIStartWellTestDesign(std::string_view WellTestModelID, const TJson& DataPar,
                                     const TJson& FitPar, const TJson& BasicPar,
                                     std::string& Answer, std::string* error = nullptr);
    bool CallWTMStartCoordinateTransformation(const TJson& DataPar, const TJson& FitPar,
                                              std::string& Answer, std::string* error = nullptr);
    bool CallWTMStartDataThinning(const TJson& DataPar, const TJson& FitPar, std::string& Answer,
                                  std::string* error = nullptr);
    bool CallMFProcess(std::string_view MFModelID, const TJson& BasicPar, std::string& Answer,
                       std::string* error = nullptr);
    // Axis scale for the data range XA..XB with MinNum..MaxNum divisions. On
    // failure (no answer, or an answer without the numbers) returns False and
    // leaves XMin, XMax and Num unchanged. A "num" of 0 gives XA, XB and 5.
    bool CallGetTickLabel(int MinNum, int MaxNum, double XA, double XB, double& XMin, double& XMax,
                          int& Num, std::string* error = nullptr);
    bool CallPVT(std::string_view IFModelID, const TJson& BasicPar, std::string& Answer,
                 std::string* error = nullptr);
    bool CallSingleDeconvo(const TJson& BasicPar, std::string& Answer,
                           std::string* error = nullptr);
    bool CallMP(std::string_view ModelID, const TJson& BasicPar, std::string& Answer,
                std::string* error = nullptr);
    bool CallProductivityEvaluation(const TJson& Par, std::string& Answer,
                                    std::string* error = nullptr);

    // The program's bridge while it lives (nullptr otherwise).
    static TdmModel* Instance() { return Instance_.load(); }

private:
    void DataModuleCreate();
    void DataModuleDestroy();
    void WaitLoaded() const;
    bool Fail(std::string_view mid, const std::string& why, std::string* error);

    IPythonRunner& Runner_;
    std::filesystem::path LogFileName_;
    bool Loaded_ = false;
    std::string LoadError_;
    // The background load: the owner thread sets Ready_ once the load has ended
    // and unloads when Quit_ is set.
    mutable std::mutex LoadMutex_;
    mutable std::condition_variable LoadChanged_;
    bool Ready_ = false;
    bool Quit_ = false;
    mutable int Waiting_ = 0; // callers in WaitLoaded
    std::thread Owner_;
    static std::atomic<TdmModel*> Instance_;
};

} // namespace tavix
