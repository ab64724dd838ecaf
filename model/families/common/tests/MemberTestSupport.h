#pragma once
// Members of rows the tests write themselves: a model-table entry and a member
// row, composed by the families' generic classes.

#include "FrameworkTestSupport.h"

#include "tavix/families/common/MemberModel.h"
#include "tavix/model/ModelTable.h"

#include <memory>
#include <string_view>

namespace tavix::test {

class TRowMember : public families::TMemberModel {
public:
    TRowMember(const families::TMemberSpec& spec, const TModelTableEntry& entry,
               families::TMemberKind kind)
        : TMemberModel(spec, entry, kind) {}
};

// A model-table entry of a test class.
constexpr TModelTableEntry TestEntry(std::string_view code, std::string_view pythonId,
                                     std::string_view paramCodes) {
    return {.Code = code,
            .ClassName = "TTestMember",
            .Name = "test member",
            .Family = "test",
            .Subsystem = 0,
            .Parent = "",
            .PythonModelId = pythonId,
            .ParamCodes = paramCodes,
            .FlowSegments = "",
            .Status = TModelTableStatus::Active,
            .DeclaredCode = code,
            .Built = true,
            .PythonTheta1 = 90,
            .PythonType = 0,
            .Numerical = false,
            .Offered = true};
}

inline std::unique_ptr<TRowMember> MakeMember(const families::TMemberSpec& spec,
                                              const TModelTableEntry& entry,
                                              const TModelCreation& creation = {}) {
    const auto kind = entry.PythonModelId.empty() ? families::TMemberKind::Computing
                                                  : families::TMemberKind::Descriptor;
    auto model = std::make_unique<TRowMember>(spec, entry, kind);
    model->Create(creation);
    return model;
}

// The program data of the repository (the symbol file, the message texts).
class TRepositoryData : public TFrameworkData {
public:
    TRepositoryData() : TFrameworkData(std::filesystem::path(TAVIX_SOURCE_DIR) / "data") {}
};

} // namespace tavix::test
