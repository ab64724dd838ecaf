/*
 * Answers lookups over the tables of model_table: by code, by class name, by family and by Python
 * identifier. The finders hand out pointers into those tables, and a miss is a null pointer or an
 * empty row. Codes and Python identifiers go through sorted key lists, whose Row is the index into
 * Entries(); family and class names are searched from the front.
 */
#include "tavix/model/ModelTable.h"

#include <algorithm>
#include <type_traits>

namespace tavix {

std::span<const TModelTableEntry> ModelTable() {
    return model_table::Entries();
}

std::span<const TModelFamilyEntry> ModelFamilies() {
    return model_table::Families();
}

const TModelFamilyEntry* FindModelFamily(std::string_view name) {
    for (const auto& family : model_table::Families()) {
        if (family.Name == name) {
            return &family;
        }
    }
    return nullptr;
}

// A family can be listed and still not be built: it counts as built from its first entry with
// Built set.
bool IsModelFamilyBuilt(std::string_view name) {
    if (FindModelFamily(name) == nullptr) {
        return false;
    }
    for (const auto& entry : model_table::Entries()) {
        if (entry.Family == name && entry.Built) {
            return true;
        }
    }
    return false;
}

const TModelTableEntry* FindModelTableEntry(std::string_view key) {
    const auto keys = model_table::Keys();
    // Needs Keys() in ascending order of Code. The search stops at the first code not below the
    // wanted one, which may be a larger code, hence the equality test after it.
    const auto it = std::lower_bound(
        keys.begin(), keys.end(), key,
        [](const model_table::TModelTableKey& k, std::string_view code) { return k.Code < code; });
    if (it == keys.end() || it->Code != key) {
        return nullptr;
    }
    return &model_table::Entries()[static_cast<std::size_t>(it->Row)];
}

const TModelTableEntry* FindModelTableClass(std::string_view className) {
    // Without this an empty name would match the first entry that has no ClassName.
    if (className.empty()) {
        return nullptr;
    }
    for (const auto& entry : model_table::Entries()) {
        if (entry.ClassName == className) {
            return &entry;
        }
    }
    return nullptr;
}

namespace {

auto PythonKeysOf(std::string_view id) {
    const auto keys = model_table::PythonKeys();
    // equal_range compares both ways round, identifier with row and row with identifier, so the
    // lambda tells by type which side is the string. The keys must be sorted by Id.
    return std::equal_range(keys.begin(), keys.end(), id, [](const auto& a, const auto& b) {
        if constexpr (std::is_same_v<std::decay_t<decltype(a)>, std::string_view>) {
            return a < b.Id;
        } else {
            return a.Id < b;
        }
    });
}

} // namespace

TPythonModelRow FindPythonModelRow(std::string_view id, int theta1, int type) {
    const auto [first, last] = PythonKeysOf(id);
    if (first == last) {
        return {};
    }
    // theta1 and type tell the rows of one identifier apart; where its rows
    // share one, a caller's other value selects them all the same.
    // (The lambdas take the first row by value: clang before 16 cannot capture
    // a structured binding.)
    const bool byTheta1 =
        std::any_of(first, last, [row = first](const auto& k) { return k.Theta1 != row->Theta1; });
    const bool byType =
        std::any_of(first, last, [row = first](const auto& k) { return k.Type != row->Type; });
    // The first row that fits wins. With rows of Theta1 0 and 90 sharing one Type, theta1 = 90
    // takes the second for whatever type, and theta1 = 45 finds none.
    for (auto it = first; it != last; ++it) {
        if ((!byTheta1 || it->Theta1 == theta1) && (!byType || it->Type == type)) {
            return {&model_table::Entries()[static_cast<std::size_t>(it->Row)], it->Variant};
        }
    }
    return {};
}

bool IsKnownPythonModelId(std::string_view id) {
    const auto [first, last] = PythonKeysOf(id);
    return first != last;
}

std::vector<std::string_view> ModelTableParamCodes(const TModelTableEntry& entry) {
    std::vector<std::string_view> codes;
    std::string_view rest = entry.ParamCodes;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        // Without a comma the count is npos and the whole rest is taken. "a,,b" gives an empty
        // code in the middle, "a," gives only "a".
        codes.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    return codes;
}

} // namespace tavix
