#pragma once
// Reading the windows' saved states (outside input): a field is taken only when
// it is there with the expected type and, for a fixed array, length.

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <vector>

namespace tavix {

using TJson = nlohmann::json;

inline bool ReadNumber(const TJson& j, const char* key, double& out) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number()) {
        return false;
    }
    out = it->get<double>();
    return true;
}

inline bool ReadInteger(const TJson& j, const char* key, int& out) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) {
        return false;
    }
    out = it->get<int>();
    return true;
}

inline bool ReadNumbers(const TJson& j, const char* key, std::vector<double>& out) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_array()) {
        return false;
    }
    out.clear();
    for (const TJson& v : *it) {
        if (!v.is_number()) {
            return false;
        }
        out.push_back(v.get<double>());
    }
    return true;
}

template <std::size_t N>
bool ReadNumbers(const TJson& j, const char* key, std::array<double, N>& out) {
    std::vector<double> values;
    if (!ReadNumbers(j, key, values) || values.size() != N) {
        return false;
    }
    std::copy(values.begin(), values.end(), out.begin());
    return true;
}

} // namespace tavix
