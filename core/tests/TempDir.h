#pragma once
// A temporary folder removed with everything in it at the end of a test, and
// helpers to set environment variables for the duration of a test.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

namespace tavix::test {

class TTempDir {
public:
    TTempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tavix-test-XXXXXX").string();
        Path_ = ::mkdtemp(pattern.data());
    }
    ~TTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(Path_, ec);
    }
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    const std::filesystem::path& Path() const { return Path_; }
    std::filesystem::path operator/(std::string_view name) const { return Path_ / name; }

    // Writes bytes exactly as given, creating parent folders.
    std::filesystem::path Write(std::string_view name, std::string_view bytes) const {
        std::filesystem::path p = Path_ / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return p;
    }

private:
    std::filesystem::path Path_;
};

// Sets (or with std::nullopt unsets) an environment variable and restores it.
class TScopedEnv {
public:
    TScopedEnv(const char* name, std::optional<std::string> value) : Name_(name) {
        if (const char* old = std::getenv(name)) {
            Old_ = old;
        }
        Set(value);
    }
    ~TScopedEnv() { Set(Old_); }
    TScopedEnv(const TScopedEnv&) = delete;
    TScopedEnv& operator=(const TScopedEnv&) = delete;

private:
    void Set(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(Name_, value->c_str(), 1);
        } else {
            ::unsetenv(Name_);
        }
    }
    const char* Name_;
    std::optional<std::string> Old_;
};

} // namespace tavix::test
