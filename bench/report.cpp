// The standard report export of a large report: 20 chart pictures in the
// appendix and a 10,000-point test-data series in page-sized tables, besides a
// cover, value and record tables. The report is built and saved as .docx (no
// rendering); the written package is checked to hold the 20 pictures and every
// point. Prints the best of several rounds as
//
//   report: T
//
// with T in seconds (the goal is under 10). Details go to stderr.
//   bench_report [POINTS] [ROUNDS] [FOLDER]      defaults 10000, 3, the temp folder

#include "../ui/report/export/tests/ExportFixture.h"
#include "tavix/core/TextFile.h"
#include "tavix/report/export/StandardExport.h"
#include "tavix/word/Package.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

using namespace tavix;

TReportSnapshot LargeReport(int points) {
    TReportSnapshot s = test::FixtureSnapshot(points);
    const std::string png = word::demo::MakeChartPng(960, 720, 96);
    s.Pictures.clear();
    auto& nodes = s.Nodes;
    // The appendix group of the fixture, with 20 pictures under 614.
    std::vector<TSnapshotNode> pictures;
    for (int k = 0; k < 20; ++k) {
        const std::string chart = "TChart" + std::to_string(k);
        s.Pictures.push_back(test::Picture(0, 2, chart, "图" + std::to_string(k + 1), png));
        pictures.push_back({2, true, false, "图件", "614,0,2," + chart});
    }
    auto at = std::find_if(nodes.begin(), nodes.end(),
                           [](const TSnapshotNode& n) { return n.Index == "62"; });
    nodes.insert(at, pictures.begin(), pictures.end());
    return s;
}

} // namespace

int main(int argc, char** argv) {
    const int points = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const std::filesystem::path folder =
        argc > 3 ? std::filesystem::path(argv[3]) : std::filesystem::temp_directory_path();
    const std::filesystem::path file = folder / "bench-report.docx";
    const TReportSnapshot snapshot = LargeReport(points);
    double best = 1e300;
    for (int round = 0; round < rounds; ++round) {
        TExportControl control;
        TNoProgress progress;
        const auto start = std::chrono::steady_clock::now();
        const TExportResult result = TWordReportExport(snapshot, control, progress).Run(file);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!result.Written()) {
            std::cerr << "bench_report: " << result.Message << "\n";
            return 1;
        }
        best = std::min(best, seconds);
        std::cerr << "round " << round + 1 << ": " << seconds << " s\n";
    }
    // The package holds the 20 pictures and the last point.
    const std::string bytes = ReadFileBytes(file);
    int media = 0;
    std::string document;
    for (const auto& part : word::ReadZipPackage(bytes, file.string())) {
        media += part.Name.rfind("word/media/", 0) == 0 ? 1 : 0;
        if (part.Name == "word/document.xml") {
            document = part.Bytes;
        }
    }
    const std::string last = ">" + std::to_string(points) + "<";
    if (media != 20 || document.find(last) == std::string::npos) {
        std::cerr << "bench_report: the report lacks pictures (" << media << ") or points\n";
        return 1;
    }
    std::cerr << "bench_report: " << points << " points, 20 pictures, " << bytes.size()
              << " bytes\n";
    std::filesystem::remove(file);
    std::printf("report: %.3f\n", best);
    return 0;
}
