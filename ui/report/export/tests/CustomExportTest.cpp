// The customer formats: the default templates our writer makes, their fill, and a
// template that cannot be used.

#include "tavix/report/export/CustomExport.h"
#include "../../../../core/tests/TempDir.h"
#include "../../../../document/tests/DocumentTestSupport.h"
#include "ExportFixture.h"
#include "tavix/core/TextFile.h"
#include "tavix/report/export/StandardExport.h"
#include "tavix/word/Template.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tavix {
namespace {

using namespace word;
using test::TDocumentEnv;
using test::TTempDir;

TCustomSnapshot Fixture(TCustomFormat format, const std::filesystem::path& folder) {
    TCustomSnapshot s;
    s.Format = format;
    s.Template = folder / CustomTemplateName(format);
    WriteCustomTemplate(format, s.Template);
    s.Texts = LoadExportTexts("chinese");
    for (const std::string& placeholder : RequiredPlaceholders()) {
        s.Values.emplace_back(placeholder, "值" + placeholder.substr(1, placeholder.size() - 2));
    }
    s.Values[0].second = "直井 <A&B>"; // [JX]: a value the XML must carry escaped
    const std::string png = word::demo::MakeChartPng(320, 240, 96);
    for (const auto& b : PictureBookmarks(format)) {
        const std::string key = b.PictureKey;
        const size_t c1 = key.find(','), c2 = key.find(',', c1 + 1);
        s.Pictures.push_back(test::Picture(std::stoi(key.substr(0, c1)),
                                           std::stoi(key.substr(c1 + 1, c2 - c1 - 1)),
                                           key.substr(c2 + 1), b.Label, png));
    }
    s.PressHistory = std::make_shared<TTestDataRecord>(test::Series(5));
    return s;
}

TEST(CustomExport, BothFormatsAreFilledWholly) {
    TDocumentEnv env;
    TTempDir dir;
    for (TCustomFormat format : {TCustomFormat::Semblor, TCustomFormat::Brenhold}) {
        const TCustomSnapshot s = Fixture(format, dir.Path());
        TExportControl control;
        TNoProgress progress;
        const auto target = dir.Path() / ("out-" + CustomTemplateName(format));
        const TExportResult r = TCustomWordReportExport(s, control, progress).Run(target);
        ASSERT_TRUE(r.Written()) << r.Message;
        EXPECT_TRUE(r.Notes.empty());

        const TDocxTemplate out = TDocxTemplate::Open(target);
        const std::string text = out.BodyText();
        for (const std::string& placeholder : RequiredPlaceholders()) {
            EXPECT_EQ(text.find(placeholder), std::string::npos) << placeholder;
        }
        EXPECT_NE(text.find("直井 <A&B>"), std::string::npos);
        EXPECT_NE(text.find("值JM"), std::string::npos);
        // "[CW]" goes to the well item, which comes first.
        EXPECT_NE(text.find("值CW"), std::string::npos);
        // A picture at each bookmark, the history in the last table.
        const std::string bytes = ReadFileBytes(target);
        int media = 0;
        for (const auto& part : ReadZipPackage(bytes, "out")) {
            media += part.Name.rfind("word/media/", 0) == 0 ? 1 : 0;
        }
        EXPECT_EQ(media, static_cast<int>(PictureBookmarks(format).size()));
        const TTemplateTable history = out.LastTable();
        ASSERT_EQ(history.RowCount(), 6);
        EXPECT_EQ(history.CellText(1, 1), "序号");
        EXPECT_EQ(history.CellText(2, 1), "1");
        EXPECT_EQ(history.CellText(6, 2), "0.0500");
        EXPECT_EQ(history.CellText(6, 3), "");
        EXPECT_EQ(history.CellText(6, 4), FormatFixed4(20 + std::log1p(5)));
    }
}

TEST(CustomExport, AResultTheDocumentLacksStaysInPlace) {
    TDocumentEnv env;
    TTempDir dir;
    TCustomSnapshot s = Fixture(TCustomFormat::Semblor, dir.Path());
    for (auto& [placeholder, value] : s.Values) {
        if (placeholder == "[K]") {
            value.reset();
        }
    }
    TExportControl control;
    TNoProgress progress;
    ASSERT_TRUE(TCustomWordReportExport(s, control, progress).Run(dir.Path() / "o.docx").Written());
    EXPECT_NE(TDocxTemplate::Open(dir.Path() / "o.docx").BodyText().find("[K]"), std::string::npos);
}

// A template that cannot be used is named with what it lacks, and nothing is
// written at the target: an earlier file stays as it was.
TEST(CustomExport, AnUnusableTemplateWritesNothing) {
    TDocumentEnv env;
    TTempDir dir;
    const auto target = dir.Path() / "report.docx";
    { std::ofstream(target) << "earlier"; }
    const auto legacy = dir.Path() / "Ostrel.doc";
    {
        std::ofstream(legacy, std::ios::binary)
            << std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) << std::string(504, '\0');
    }
    struct TCase {
        const char* Name;
        std::function<void(TCustomSnapshot&)> Spoil;
        const char* Named;
    };
    const TCase cases[] = {
        {"other format's bookmarks",
         [&](TCustomSnapshot& s) { s.Format = TCustomFormat::Brenhold; }, "YLST"},
        {"missing placeholder",
         [&](TCustomSnapshot& s) { s.Values.emplace_back("[NOT_THERE]", "x"); }, "[NOT_THERE]"},
        {"legacy .doc", [&](TCustomSnapshot& s) { s.Template = legacy; }, "Ostrel.doc"},
        {"missing file", [&](TCustomSnapshot& s) { s.Template = dir.Path() / "none.docx"; },
         "none.docx"},
    };
    for (const TCase& c : cases) {
        TCustomSnapshot s = Fixture(TCustomFormat::Semblor, dir.Path());
        c.Spoil(s);
        TExportControl control;
        TNoProgress progress;
        const TExportResult r = TCustomWordReportExport(s, control, progress).Run(target);
        EXPECT_EQ(r.Outcome, TExportResult::TOutcome::Failed) << c.Name;
        EXPECT_EQ(r.Message.rfind(s.Texts.TemplateFailed, 0), 0u) << c.Name << ": " << r.Message;
        EXPECT_NE(r.Message.find(c.Named), std::string::npos) << c.Name << ": " << r.Message;
        EXPECT_EQ(ReadFileBytes(target), "earlier") << c.Name;
    }
}

TEST(CustomExport, CancelWritesNothing) {
    TDocumentEnv env;
    TTempDir dir;
    const TCustomSnapshot s = Fixture(TCustomFormat::Brenhold, dir.Path());
    TExportControl control;
    control.Cancel();
    TNoProgress progress;
    const TExportResult r =
        TCustomWordReportExport(s, control, progress).Run(dir.Path() / "o.docx");
    EXPECT_EQ(r.Outcome, TExportResult::TOutcome::Cancelled);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "o.docx"));
}

} // namespace
} // namespace tavix
