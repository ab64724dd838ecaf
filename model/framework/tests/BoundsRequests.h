#pragma once
// Which rows of a family ask the Python side for their bounds while they are
// made: each row made once through a fake bridge that answers the request, a
// row counted when its making sent one request under its own identifier.

#include "tavix/core/PythonBridgeFake.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/model/ModelTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include <unistd.h>

namespace tavix::test {

inline std::set<std::string> ClassesAskingForBounds(std::string_view family) {
    const std::filesystem::path log = std::filesystem::temp_directory_path() /
                                      (std::string(family) + "-bridge-" + std::to_string(getpid()));
    TFakePythonRunner runner;
    runner.SetAnswer(std::string(PythonMID::WTMGetInformation),
                     R"({"VarLb": [0.002], "VarUb": [9], "Varx0": [0.3]})");
    std::set<std::string> asking;
    {
        TdmModel bridge(runner, log);
        for (const TModelTableEntry& entry : ModelTable()) {
            if (entry.Family != family || ModelCreator(entry) == nullptr) {
                continue;
            }
            const std::size_t before = runner.RequestCount();
            TModelFactory().CreateModel(std::string(entry.Code), {.Python = &bridge});
            const std::size_t sent = runner.RequestCount() - before;
            EXPECT_LE(sent, 1u) << entry.ClassName;
            if (sent == 1) {
                EXPECT_EQ(runner.LastRequest()["par"]["WellTestModelID"], entry.PythonModelId)
                    << entry.ClassName;
                asking.emplace(entry.ClassName);
            }
        }
    }
    std::filesystem::remove(log);
    return asking;
}

} // namespace tavix::test
