/*
 * Runs the comparison logic on real document files in a temporary directory and on small gauge
 * records held in memory. EarlierDocument writes the file that the document tests read back, and
 * Bytes takes its content before and after to show that reading changed nothing. The gauge and
 * saturation tests need no files.
 */
#include "tavix/diagnosis/Comparison.h"

#include "tavix/core/MessageText.h"
#include "tavix/document/TinydbTavixFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <utility>

namespace tavix {
namespace {

using test::TTempDir;

std::string Bytes(const std::filesystem::path& p) {
    // Binary mode keeps line-end translation from hiding a changed byte.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TFileInformationRecord Info(const std::filesystem::path& p) {
    TFileInformationRecord info;
    info.FileName = p.string();
    return info;
}

TTestDataRecord Points(TaryDouble x, TaryDouble y) {
    // The count leaves out the placeholder at index 0. Braces evaluate from left to right, so the
    // size is read before x is moved away.
    return {static_cast<int>(x.size()) - 1, std::move(x), std::move(y)};
}

// A document with the log-log plot's measured lines, small values included.
std::filesystem::path EarlierDocument(const TTempDir& dir) {
    const auto p = dir / "well_2019.tavix";
    TTinydbTavixFile f;
    f.CreateDocument(Info(p));
    f.WriteLine(3, 92, 0, 3, "实际压差", "clBlue", 4, 0,
                Points({0, 1e-4, 0.01, 1}, {0, 2e-5, 0.3, 1.2}));
    f.WriteLine(4, 92, 0, 3, "实际压力导数", "clRed", 4, 0,
                Points({0, 1e-4, 0.01, 1}, {0, -1e-6, 0.2, -0.5}));
    // Another chart's line of the same id is not read.
    f.WriteLine(3, 8, 0, 3, "", "", 0, 0, Points({0, 5}, {0, 9}));
    // Closed here so that each test can open the file in the mode it needs.
    f.Close();
    return p;
}

TEST(ComparisonDocument, ReadReadOnlyWhileOpenElsewhereAndLeftByteIdentical) {
    TTempDir dir;
    const auto p = EarlierDocument(dir);
    // Taken before any reader opens the file, so the comparison at the end covers both readers.
    const std::string before = Bytes(p);
    // Another reader holds the file meanwhile.
    TTinydbTavixFile other;
    other.OpenReadOnly(Info(p));
    const TComparisonCurves c = ReadComparisonDocument(p);
    other.Close();
    EXPECT_EQ(c.Pressure.Time, (TaryDouble{0, 1e-4, 0.01, 1}));
    // Full precision: values below 0.0005 survive, the derivative as absolute values.
    EXPECT_EQ(c.Pressure.Value, (TaryDouble{0, 2e-5, 0.3, 1.2}));
    EXPECT_EQ(c.Derivative.Value, (TaryDouble{0, 1e-6, 0.2, 0.5}));
    EXPECT_EQ(Bytes(p), before);
    EXPECT_EQ(ComparisonBaseName(p, "old"), "well_2019");
    // This path is never created, as only its name matters.
    EXPECT_EQ(ComparisonBaseName(dir / "noextension", "old"), "old");
}

TEST(ComparisonDocument, RefusalsNameTheFileAndChangeNothing) {
    TTempDir dir;
    const auto held = EarlierDocument(dir);
    const auto damaged = dir / "damaged.tavix";
    {
        // A document cut short in its middle.
        const std::string whole = Bytes(held);
        // The copy is made before the writer below opens the original. The temporary stream closes
        // at the end of the statement, so the half document is on disk when it is read.
        std::ofstream(damaged, std::ios::binary) << whole.substr(0, whole.size() / 2);
    }
    const auto text = dir / "notes.tavix";
    std::ofstream(text) << "not a document";
    TTinydbTavixFile writer;
    // Stays open through the whole loop, because the first case depends on the file being in use.
    writer.Open(Info(held)); // another program writing it
    // What the user is told, in each language: the program's message and the file.
    const auto told = [](const char* key, const std::filesystem::path& p, const char* language) {
        const std::string text = GetMessageText(key, language);
        const std::size_t at = text.find("%1");
        return at == std::string::npos ? text + "\n" + p.string()
                                       : std::string(text).replace(at, 2, p.string());
    };
    // The cases take different ways through the message function: in use, a document by its format
    // but unreadable, no document at all, and no file.
    const std::pair<std::filesystem::path, const char*> cases[] = {
        {held, "message7172"},
        {damaged, "message4102"},
        {text, "message34"},
        {dir / "missing.tavix", "message4102"}};
    for (const auto& [p, key] : cases) {
        const std::string before = std::filesystem::exists(p) ? Bytes(p) : "";
        try {
            ReadComparisonDocument(p);
            // Reached only when nothing was thrown. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << p << " was read";
        } catch (const EDocumentFileError& e) {
            EXPECT_NE(std::string(e.what()).find(p.string()), std::string::npos) << e.what();
        }
        for (const char* language : {"chinese", "english"}) {
            EXPECT_EQ(ComparisonReadFailureMessage(p, language), told(key, p, language))
                << p << " " << language;
        }
        // Compared after the read attempt and both messages, so it covers the checks made by the
        // message function too.
        if (std::filesystem::exists(p)) {
            EXPECT_EQ(Bytes(p), before) << p;
        }
    }
    writer.Close();
}

TEST(Gauges, KindFilterOfTheParameterCodes) {
    for (const char* code : {"32.3", "32.4", "32.5", "32.6", "32.32"})
        EXPECT_FALSE(IsGaugeCode(code)) << code;
    // The last two codes are unknown ones, which count as gauges.
    for (const char* code : {"32.2", "32.7", "32.8", "32.9", "32.10", "2.8", ""})
        EXPECT_TRUE(IsGaugeCode(code)) << code;
    EXPECT_EQ(GaugeKindOfCode("32.10"), 11);
    EXPECT_EQ(GaugeKindOfCode("x"), 255);
}

TEST(Gauges, DifferencesAtTheReferenceTimesAsNumpyInterpOverTheCommonRange) {
    // The reference times 0.5 and 6.0 lie outside the gauge's 0.8 to 5.2 h and must be missing
    // from the result.
    const TGauge reference{
        "A", {0, 0.5, 1.0, 2.0, 3.0, 4.5, 6.0}, {0, 30.0, 29.5, 29.1, 28.9, 28.6, 28.4}};
    const TGauge gauge{"B", {0, 0.8, 1.7, 2.9, 4.1, 5.2}, {0, 29.8, 29.3, 28.95, 28.7, 28.55}};
    const TGauge apart{"C", {0, 10, 11}, {0, 1, 2}};
    // The reference stands in the middle, so d[0] belongs to the first gauge and d[1] to the
    // third.
    const std::vector<TGaugeDifference> d = GaugeDifferences({gauge, reference, apart}, 1);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].Title, "B-A");
    EXPECT_TRUE(d[0].Overlap);
    EXPECT_EQ(d[0].Time, (TaryDouble{0, 1.0, 2.0, 3.0, 4.5}));
    // numpy.interp(rt, gt, gv) - rv at the reference times inside [0.8, 5.2].
    const double expected[] = {0.18888888888889, 0.11249999999999716, 0.02916666666666856,
                               0.045454545454543194};
    ASSERT_EQ(d[0].Value.size(), 5u);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(d[0].Value[i + 1], expected[i], 1e-12) << i;
    // No common time range: said so, nothing to draw.
    EXPECT_EQ(d[1].Title, "C-A");
    EXPECT_FALSE(d[1].Overlap);
    // The one element is the placeholder at index 0.
    EXPECT_EQ(d[1].Time.size(), 1u);
}

TEST(SmallDialogs, OilSaturationStrictlyInsideZeroAndOne) {
    for (double so : {0.000001, 0.5, 0.999999})
        EXPECT_TRUE(IsValidOilSaturation(so)) << so;
    // Both limits are refused themselves, and NaN fails because every comparison with it is false.
    for (double so : {0.0, 1.0, -0.1, 1.5, std::nan("")})
        EXPECT_FALSE(IsValidOilSaturation(so)) << so;
}

} // namespace
} // namespace tavix
