#pragma once
// A stand-in for the embedded Python runner, for tests: it records every request
// and answers from canned replies, without any interpreter.
//
//   TFakePythonRunner fake;
//   fake.SetAnswer("PVT", R"({"R": 0.85})");
//   TdmModel dm(fake, logFile);
//   ... code under test sends requests through dm ...
//   fake.LastRequest()["par"]["IFModelID"] == "Gas_PVT.Z"

#include "tavix/core/PythonBridge.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

class TFakePythonRunner : public IPythonRunner {
public:
    // Computes a reply from the parsed request; when set, it is asked before the
    // canned replies and may return nullopt to fall through to them.
    using THandler = std::function<std::optional<TPythonReply>(const TJson& request)>;

    // Every request with this MID gets the answer text (which need not be JSON:
    // tests of the answer checks use that).
    void SetAnswer(const std::string& mid, std::string answer) {
        std::lock_guard lock(Mutex_);
        Replies_[mid] = TPythonReply{true, std::move(answer), {}};
    }
    // Every request with this MID fails as a Python exception would.
    void SetFailure(const std::string& mid, std::string error) {
        std::lock_guard lock(Mutex_);
        Replies_[mid] = TPythonReply{false, {}, std::move(error)};
    }
    // The reply for a MID without a canned one; by default a failure.
    void SetDefaultReply(TPythonReply reply) {
        std::lock_guard lock(Mutex_);
        Default_ = std::move(reply);
    }
    void SetHandler(THandler handler) {
        std::lock_guard lock(Mutex_);
        Handler_ = std::move(handler);
    }
    // What LoadPython answers.
    void SetLoadResult(bool ok, std::string error = {}) {
        std::lock_guard lock(Mutex_);
        LoadOk_ = ok;
        LoadError_ = std::move(error);
    }

    bool LoadPython(std::string& error) override {
        std::lock_guard lock(Mutex_);
        ++LoadCount_;
        error = LoadError_;
        return LoadOk_;
    }
    void UnLoadPython() override {
        std::lock_guard lock(Mutex_);
        ++UnloadCount_;
    }

    TPythonReply RunPython(std::string_view request) override {
        THandler handler;
        TJson parsed;
        {
            std::lock_guard lock(Mutex_);
            Requests_.emplace_back(request);
            handler = Handler_;
        }
        parsed = TJson::parse(request.begin(), request.end(), nullptr, false);
        if (handler) {
            if (auto reply = handler(parsed)) {
                return *reply;
            }
        }
        std::lock_guard lock(Mutex_);
        if (parsed.is_object() && parsed.contains("MID") && parsed["MID"].is_string()) {
            auto it = Replies_.find(parsed["MID"].get<std::string>());
            if (it != Replies_.end()) {
                return it->second;
            }
        }
        return Default_;
    }

    // The request texts in the order they came.
    std::vector<std::string> Requests() const {
        std::lock_guard lock(Mutex_);
        return Requests_;
    }
    std::size_t RequestCount() const {
        std::lock_guard lock(Mutex_);
        return Requests_.size();
    }
    // The last request, parsed (a discarded value when there is none or it is not JSON).
    TJson LastRequest() const {
        std::lock_guard lock(Mutex_);
        if (Requests_.empty()) {
            return TJson(TJson::value_t::discarded);
        }
        return TJson::parse(Requests_.back(), nullptr, false);
    }
    std::string LastRequestText() const {
        std::lock_guard lock(Mutex_);
        return Requests_.empty() ? std::string() : Requests_.back();
    }
    void ClearRequests() {
        std::lock_guard lock(Mutex_);
        Requests_.clear();
    }
    int LoadCount() const {
        std::lock_guard lock(Mutex_);
        return LoadCount_;
    }
    int UnloadCount() const {
        std::lock_guard lock(Mutex_);
        return UnloadCount_;
    }

private:
    mutable std::mutex Mutex_;
    std::vector<std::string> Requests_;
    std::map<std::string, TPythonReply> Replies_;
    TPythonReply Default_{false, {}, "fake runner: no reply for this request"};
    THandler Handler_;
    bool LoadOk_ = true;
    std::string LoadError_;
    int LoadCount_ = 0;
    int UnloadCount_ = 0;
};

} // namespace tavix
