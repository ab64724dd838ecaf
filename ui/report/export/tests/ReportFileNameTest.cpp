#include "tavix/report/export/ReportFileName.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

// A well name steering the path out of the folder, or hiding control characters,
// gives one plain name in the chosen folder.
TEST(ReportFileName, UserTextsGiveOneSafeNameInTheFolder) {
    const struct {
        const char* Oilfield;
        const char* Well;
        const char* Expected;
    } cases[] = {
        {"塔维油田", "塔维1井", "塔维油田塔维1井试井解释报告.docx"},
        {"", "../../etc/passwd", "etc_passwd试井解释报告.docx"},
        {"..", "/tmp/x", "tmp_x试井解释报告.docx"},
        {"A\x01\nB", "C\\D",
         "A__B"
         "C_D试井解释报告.docx"},
        {"..", "..", "试井解释报告.docx"},
    };
    const std::filesystem::path folder = "/home/user/Documents";
    for (const auto& c : cases) {
        const std::string name = DefaultReportFileName(c.Oilfield, c.Well, "试井解释报告");
        EXPECT_EQ(name, c.Expected) << c.Well;
        const std::filesystem::path file = folder / name;
        EXPECT_EQ(file.parent_path(), folder) << c.Well;
        EXPECT_EQ(name.find(".."), std::string::npos) << c.Well;
    }
    EXPECT_EQ(DefaultReportFileName("/", "..", ""), "report.docx");
}

} // namespace
} // namespace tavix
