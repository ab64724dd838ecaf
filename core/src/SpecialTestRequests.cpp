#include "tavix/core/SpecialTestRequests.h"

#include "tavix/core/Errors.h"

#include <cmath>
#include <limits>

namespace tavix {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

void CheckPoints(const TMicroInjectionPoints& points) {
    if (points.Count < 0 || static_cast<std::size_t>(points.Count) + 1 > points.Times.size() ||
        static_cast<std::size_t>(points.Count) + 1 > points.Pressures.size()) {
        throw ETavixError("微注入数据的点数与数组长度不符");
    }
}

// "t" in minutes from the time base and "p", from position 0.
void AddTimesAndPressures(TJson& par, const TMicroInjectionPoints& points) {
    CheckPoints(points);
    TJson t = TJson::array();
    TJson p = TJson::array();
    for (int i = 1; i <= points.Count; ++i) {
        t.push_back((points.Times[i] - points.TimeBase) * 60.0);
        p.push_back(points.Pressures[i]);
    }
    par["t"] = std::move(t);
    par["p"] = std::move(p);
}

TJson ToArray(const std::vector<double>& values) {
    TJson a = TJson::array();
    for (double v : values) {
        a.push_back(v);
    }
    return a;
}

double NumberOrNaN(const TJson& reply, std::string_view key) {
    return JsonNumber(reply, key).value_or(kNaN);
}

// The reply as an object whose message code, when present, is 0.
bool ParseReplyObject(std::string_view answer, TJson& reply, std::string* error) {
    std::optional<TJson> parsed = ParseJsonText(answer);
    std::string why;
    if (!parsed || !parsed->is_object()) {
        why = "Python 模块的答复不是 JSON 对象";
    } else if (auto code = JsonMessageCode(*parsed); code && *code != 0) {
        why = "Python 模块报告错误 " + std::to_string(*code);
        if (auto it = parsed->find("message"); it != parsed->end() && it->is_string()) {
            why += ": " + it->get<std::string>();
        }
    } else {
        reply = std::move(*parsed);
        return true;
    }
    if (error != nullptr) {
        *error = why;
    }
    return false;
}

// A reply the module gave that holds no result: its words (a reason, a code, a
// reply that is no object) go to the log, the caller gets the program's message.
void ToldFailure(const TdmModel& dm, const std::string& where, const std::string& why,
                 std::string* error) {
    const TPythonFailure kind = why.rfind("Python 模块报告错误", 0) == 0
                                    ? TPythonFailure::NoResult
                                    : TPythonFailure::Unreadable;
    const std::string told = TellPythonFailure(kind, where, why, dm.LogFileName());
    if (error != nullptr) {
        *error = told;
    }
}

bool Failed(const std::exception& e, std::string* error) {
    if (error != nullptr) {
        *error = e.what();
    }
    return false;
}

// "t", "p", the G-function arrays sent back, the closure key with its value, "tp"
// and "pstar".
TJson ClosureParams(const TMicroInjectionPoints& points, const TFracPressureGResult& g,
                    const char* closureKey, double closure, double tp) {
    TJson par = TJson::object();
    AddTimesAndPressures(par, points);
    par["G"] = ToArray(g.G);
    par["newG"] = ToArray(g.newG);
    par["newp_G"] = ToArray(g.newp_G);
    par["neg_GdpdG"] = ToArray(g.neg_GdpdG);
    par[closureKey] = closure;
    par["tp"] = tp;
    par["pstar"] = g.pstar;
    return par;
}

void ReadClosureNumbers(const TJson& reply, TFracPressureGGcResult& result) {
    result.tc = NumberOrNaN(reply, "tc");
    result.pz = NumberOrNaN(reply, "pz");
    result.pC = NumberOrNaN(reply, "pC");
    result.pISP = NumberOrNaN(reply, "pISP");
}

// Sends the "MF_Process" request and reads its answer with read: false with the
// result untouched when either fails.
template <class TResult, class TReader>
bool RunMFProcess(TdmModel& dm, std::string_view MFModelID, const TJson& par, TResult& result,
                  TReader read, std::string* error) {
    std::string answer;
    if (!dm.CallMFProcess(MFModelID, par, answer, error)) {
        return false;
    }
    std::string why;
    if (read(answer, result, &why)) {
        return true;
    }
    ToldFailure(dm, "MF_Process " + std::string(MFModelID), why, error);
    return false;
}

} // namespace

TJson FracPressureGParams(const TMicroInjectionPoints& points, double tp, double alpha) {
    TJson par = TJson::object();
    AddTimesAndPressures(par, points);
    par["tp"] = tp;
    par["alpha"] = alpha;
    return par;
}

TJson FracPressureGGcParams(const TMicroInjectionPoints& points, const TFracPressureGResult& g,
                            double Gc, double tp) {
    return ClosureParams(points, g, "Gc", Gc, tp);
}

TJson FracPressureGTcParams(const TMicroInjectionPoints& points, const TFracPressureGResult& g,
                            double tc, double tp) {
    return ClosureParams(points, g, "tc", tc, tp);
}

TJson FracPressureACAParams(const TMicroInjectionPoints& points, double tc) {
    CheckPoints(points);
    TJson t = TJson::array();
    TJson p = TJson::array();
    for (int i = 1; i <= points.Count; ++i) {
        const double minutes = (points.Times[i] - points.TimeBase) * 60.0;
        if (minutes > tc) {
            t.push_back(minutes);
            p.push_back(points.Pressures[i]);
        }
    }
    TJson par = TJson::object();
    par["t"] = std::move(t);
    par["p"] = std::move(p);
    par["tc"] = tc;
    return par;
}

TJson FracPressureACAFractureParams(const TFracPressureACAInputs& in) {
    return TJson{{"tc", in.tc},         {"Gc", in.Gc},     {"pstar", in.pstar}, {"V", in.V},
                 {"tp", in.tp},         {"h", in.h},       {"hf", in.hf},       {"n", in.n},
                 {"v", in.v},           {"E", in.E},       {"a", in.a},         {"ka", in.ka},
                 {"Ct", in.Ct},         {"fai", in.fai},   {"miu", in.miu},     {"alpha", in.alpha},
                 {"fmodel", in.fmodel}, {"Lt_m", in.Lt_m}, {"Rt_m", in.Rt_m}};
}

bool ReadFracPressureGReply(std::string_view answer, TFracPressureGResult& result,
                            std::string* error) {
    TJson reply;
    if (!ParseReplyObject(answer, reply, error)) {
        return false;
    }
    TFracPressureGResult r;
    r.newG = JsonNumberArray(reply, "newG");
    r.G = JsonNumberArray(reply, "G");
    r.newp_G = JsonNumberArray(reply, "newp_G");
    r.GdpdG = JsonNumberArray(reply, "GdpdG");
    r.neg_GdpdG = JsonNumberArray(reply, "neg_GdpdG");
    r.De_GdpdG_G = JsonNumberArray(reply, "De_GdpdG_G");
    r.newst = JsonNumberArray(reply, "newst");
    r.newp_st = JsonNumberArray(reply, "newp_st");
    r.neg_stdpdst = JsonNumberArray(reply, "neg_stdpdst");
    r.stdpdst = JsonNumberArray(reply, "stdpdst");
    r.De_stdpdst_st = JsonNumberArray(reply, "De_stdpdst_st");
    r.Gc = NumberOrNaN(reply, "Gc");
    r.pstar = NumberOrNaN(reply, "pstar");
    result = std::move(r);
    return true;
}

bool ReadFracPressureGGcReply(std::string_view answer, TFracPressureGGcResult& result,
                              std::string* error) {
    TJson reply;
    if (!ParseReplyObject(answer, reply, error)) {
        return false;
    }
    ReadClosureNumbers(reply, result);
    return true;
}

bool ReadFracPressureGTcReply(std::string_view answer, TFracPressureGTcResult& result,
                              std::string* error) {
    TJson reply;
    if (!ParseReplyObject(answer, reply, error)) {
        return false;
    }
    ReadClosureNumbers(reply, result);
    result.Gc = NumberOrNaN(reply, "Gc");
    return true;
}

bool ReadFracPressureACAReply(std::string_view answer, TFracPressureACAResult& result,
                              std::string* error) {
    TJson reply;
    if (!ParseReplyObject(answer, reply, error)) {
        return false;
    }
    result.Lt = JsonNumberArray(reply, "Lt");
    result.Rt = JsonNumberArray(reply, "Rt");
    result.p = JsonNumberArray(reply, "p");
    return true;
}

bool ReadFracPressureACAFractureReply(std::string_view answer, TFracPressureACAFracture& result,
                                      std::string* error) {
    TJson reply;
    if (!ParseReplyObject(answer, reply, error)) {
        return false;
    }
    result.Lf = NumberOrNaN(reply, "Lf");
    result.wf = NumberOrNaN(reply, "wf");
    result.Lk = NumberOrNaN(reply, "Lk");
    result.Rk = NumberOrNaN(reply, "Rk");
    return true;
}

bool RunFracPressureG(TdmModel& dm, const TMicroInjectionPoints& points, double tp, double alpha,
                      TFracPressureGResult& result, std::string* error) {
    try {
        return RunMFProcess(dm, "Frac_Pressure_G", FracPressureGParams(points, tp, alpha), result,
                            ReadFracPressureGReply, error);
    } catch (const std::exception& e) {
        return Failed(e, error);
    }
}

bool RunFracPressureGGc(TdmModel& dm, const TMicroInjectionPoints& points,
                        const TFracPressureGResult& g, double Gc, double tp,
                        TFracPressureGGcResult& result, std::string* error) {
    try {
        return RunMFProcess(dm, "Frac_Pressure_G_Gc", FracPressureGGcParams(points, g, Gc, tp),
                            result, ReadFracPressureGGcReply, error);
    } catch (const std::exception& e) {
        return Failed(e, error);
    }
}

bool RunFracPressureGTc(TdmModel& dm, const TMicroInjectionPoints& points,
                        const TFracPressureGResult& g, double tc, double tp,
                        TFracPressureGTcResult& result, std::string* error) {
    try {
        return RunMFProcess(dm, "Frac_Pressure_G_Tc", FracPressureGTcParams(points, g, tc, tp),
                            result, ReadFracPressureGTcReply, error);
    } catch (const std::exception& e) {
        return Failed(e, error);
    }
}

bool RunFracPressureACALtRt(TdmModel& dm, const TMicroInjectionPoints& points, double tc,
                            TFracPressureACAResult& result, std::string* error) {
    try {
        return RunMFProcess(dm, "Frac_Pressure_ACA_Lt_Rt", FracPressureACAParams(points, tc),
                            result, ReadFracPressureACAReply, error);
    } catch (const std::exception& e) {
        return Failed(e, error);
    }
}

bool RunFracPressureACA(TdmModel& dm, const TFracPressureACAInputs& inputs,
                        TFracPressureACAFracture& result, std::string* error) {
    try {
        return RunMFProcess(dm, "Frac_Pressure_ACA", FracPressureACAFractureParams(inputs), result,
                            ReadFracPressureACAFractureReply, error);
    } catch (const std::exception& e) {
        return Failed(e, error);
    }
}

void DataThinningParams(const TTestDataRecord& pressures, const TTestDataRecord& periods,
                        int Filtration, TJson& DataPar, TJson& FitPar) {
    if (periods.Time.size() < 2) {
        throw ETavixError("数据抽稀需要至少一个流动段边界");
    }
    const std::size_t L = periods.Time.size() - 1; // highest index
    if (L >= 2 && periods.Value.size() < L + 1) {
        throw ETavixError("流动段的产量个数少于边界个数");
    }
    const double origin = periods.Time[1];
    TJson t = TJson::array();
    for (std::size_t i = 1; i < pressures.Time.size(); ++i) {
        t.push_back(pressures.Time[i] - origin);
    }
    TJson p = TJson::array();
    for (std::size_t i = 1; i < pressures.Value.size(); ++i) {
        p.push_back(pressures.Value[i]);
    }
    TJson periodTime = TJson::array();
    TJson periodRate = TJson::array();
    for (std::size_t m = 1; m + 1 <= L; ++m) {
        periodTime.push_back(periods.Time[m + 1] - origin);
        periodRate.push_back(periods.Value[m + 1]);
    }
    DataPar = TJson::object();
    DataPar["t"] = std::move(t);
    DataPar["p"] = std::move(p);
    DataPar["Flow_Period_Time"] = std::move(periodTime);
    DataPar["Flow_Period_Rate"] = std::move(periodRate);
    FitPar = TJson::object();
    FitPar["Filtration"] = Filtration;
}

bool ReadDataThinningReply(std::string_view answer, double timeOrigin, TTestDataRecord& result,
                           std::string* error) {
    TJson reply;
    if (!ParseReplyObject(answer, reply, error)) {
        return false;
    }
    auto fail = [&](const char* why) {
        if (error != nullptr) {
            *error = why;
        }
        return false;
    };
    const auto t = reply.find("t");
    const auto p = reply.find("p");
    if (t == reply.end() || p == reply.end() || !t->is_array() || !p->is_array() ||
        t->size() != p->size()) {
        return fail("抽稀答复的 \"t\" 与 \"p\" 不是等长的分段数组");
    }
    TTestDataRecord r;
    r.Time.push_back(0.0);
    r.Value.push_back(0.0);
    for (std::size_t j = 0; j < t->size(); ++j) {
        const std::vector<double> tj = JsonNumberArray((*t)[j]);
        const std::vector<double> pj = JsonNumberArray((*p)[j]);
        if (!(*t)[j].is_array() || !(*p)[j].is_array() || tj.size() != pj.size()) {
            return fail("抽稀答复中某一流动段的时间与压力个数不同");
        }
        for (std::size_t l = 0; l < tj.size(); ++l) {
            if (std::isnan(tj[l]) || std::isnan(pj[l])) {
                continue; // no value
            }
            r.Time.push_back(tj[l] + timeOrigin);
            r.Value.push_back(pj[l]);
        }
    }
    r.Count = static_cast<int>(r.Time.size() - 1);
    result = std::move(r);
    return true;
}

bool RunDataThinning(TdmModel& dm, const TTestDataRecord& pressures, const TTestDataRecord& periods,
                     int Filtration, TTestDataRecord& result, std::string* error) {
    result = TTestDataRecord{0, {0.0}, {0.0}};
    try {
        TJson dataPar;
        TJson fitPar;
        DataThinningParams(pressures, periods, Filtration, dataPar, fitPar);
        std::string answer;
        if (!dm.CallWTMStartDataThinning(dataPar, fitPar, answer, error)) {
            return false;
        }
        TTestDataRecord thinned;
        std::string why;
        if (!ReadDataThinningReply(answer, periods.Time[1], thinned, &why)) {
            ToldFailure(dm, "WTM.start_Data_Thinning", why, error);
            return false;
        }
        result = std::move(thinned);
        return true;
    } catch (const std::exception& e) {
        return Failed(e, error);
    }
}

} // namespace tavix
