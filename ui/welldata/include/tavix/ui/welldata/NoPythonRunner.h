#pragma once
// The runner of a window that was given no road to Python: every property
// request fails with a message that says so.

#include "tavix/core/PythonBridge.h"

namespace tavix {

class TNoPythonRunner : public IPythonRunner {
public:
    bool LoadPython(std::string& error) override {
        error = "the Python modules are not loaded";
        return false;
    }
    void UnLoadPython() override {}
    TPythonReply RunPython(std::string_view) override {
        return {false, {}, "the Python modules are not loaded"};
    }
};

} // namespace tavix
