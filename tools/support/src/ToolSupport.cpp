#include "tavix/tools/ToolSupport.h"

#include "tavix/model/ModelContext.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/model/ModelTable.h"

#include <cmath>
#include <cstdlib>

namespace tavix::tools {

std::optional<double> ParseNumber(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

TNamedModel CreateNamedModel(std::string_view name, const TModelCreation& creation) {
    TNamedModel named;
    const TModelTableEntry* byClass = FindModelTableClass(name);
    const std::string code = byClass != nullptr ? std::string(byClass->Code) : std::string(name);
    try {
        named.Model = TModelFactory().CreateModel(code, creation);
    } catch (const EModelContextError&) {
        // A malformed snapshot is the caller's to word: it names the entry.
        throw;
    } catch (const std::exception& error) {
        named.Error = "model " + std::string(name) + " could not be created: " + error.what();
        return named;
    }
    if (!named.Model) {
        const TModelTableEntry* entry = TModelFactory::EntryForCode(code);
        if (entry != nullptr && !entry->ClassName.empty() && !entry->Built) {
            named.Error = "model \"" + std::string(name) + "\" (" + std::string(entry->ClassName) +
                          ") belongs to the family " + std::string(entry->Family) +
                          ", which is not built yet";
        } else {
            named.Error = "unknown model \"" + std::string(name) +
                          "\" (neither a created model's code nor its class)";
        }
    }
    return named;
}

} // namespace tavix::tools
