#pragma once
// Helpers of the engine's tests.

#include "../../../core/tests/TempDir.h"
#include "tavix/tinydb/Errors.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tavix::tinydb::test {

inline std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// The message of the engine's error that f raises; empty when it raises none.
template <class F>
std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const EDatabaseError& e) {
        return e.what();
    }
    return "";
}

} // namespace tavix::tinydb::test
