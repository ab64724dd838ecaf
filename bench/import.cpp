// The text import of a gauge file through to numbers: the file read and split
// into the column store, the date-and-time column turned into elapsed hours, and
// every column read as doubles. bench/run-import runs it beside pandas and prints
// the ratios; this program prints its own figures, one "name: value" a line:
//
//   rows, last_hours, pressure_sum, temperature_sum   the results, to compare
//   seconds                                           the best of the rounds
//   peak_bytes, file_bytes                            the import's peak resident
//                                                     memory above the size before
//
//   bench_import FILE DATA_FOLDER [ROUNDS]     ROUNDS default 3

#include "tavix/gaugedata/DataColumns.h"
#include "tavix/gaugedata/TextImport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace tavix;

namespace {

// A "VmRSS:"-style field of /proc/self/status, bytes.
long long StatusBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) {
            return std::atoll(line.c_str() + std::string(field).size()) * 1024;
        }
    }
    throw std::runtime_error(std::string("no ") + field + " in /proc/self/status");
}

// Starts the peak resident size afresh from the current size.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct TNumbers {
    std::vector<double> Hours, Pressure, Temperature;
};

TNumbers ImportToNumbers(const std::filesystem::path& file, const TImportRules& rules) {
    const auto t0 = std::chrono::steady_clock::now();
    TImportedRecord record = ImportTextFile(file, rules);
    const auto t1 = std::chrono::steady_clock::now();
    TDataColumns& columns = record.Columns;
    if (columns.GetCount() != 4 || !record.Shape.DateTimeFields[0]) {
        throw std::runtime_error("unexpected layout of the gauge file");
    }
    columns.GetColumn(1).IsTime = true;
    columns.ConvertTimeColumn(1);
    const auto t2 = std::chrono::steady_clock::now();
    TNumbers numbers;
    std::vector<double>* targets[] = {&numbers.Hours, &numbers.Pressure, &numbers.Temperature};
    for (int c = 1; c <= 3; ++c) {
        const TDataColumn& column = columns.GetColumn(c);
        std::vector<double>& values = *targets[c - 1];
        values.resize(static_cast<size_t>(column.GetCount()));
        for (int r = 0; r < column.GetCount(); ++r) {
            if (!ParseCellNumber(column.Cell(r), values[static_cast<size_t>(r)])) {
                throw std::runtime_error("row " + std::to_string(r + 1) + " is not a number");
            }
        }
    }
    const auto t3 = std::chrono::steady_clock::now();
    auto ms = [](auto a, auto b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    std::fprintf(stderr, "stages (ms): import %.0f, hours %.0f, numbers %.0f\n", ms(t0, t1),
                 ms(t1, t2), ms(t2, t3));
    return numbers;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_import FILE DATA_FOLDER [ROUNDS]\n");
        return 2;
    }
    try {
        const std::filesystem::path file = argv[1];
        const TImportRules rules = LoadImportRules(argv[2]);
        const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
        double best = 1e300;
        long long peak = 0;
        TNumbers numbers;
        for (int round = 0; round < rounds; ++round) {
            numbers = TNumbers();
            ResetPeak();
            const long long before = StatusBytes("VmRSS:");
            const auto t0 = std::chrono::steady_clock::now();
            numbers = ImportToNumbers(file, rules);
            const auto t1 = std::chrono::steady_clock::now();
            peak = std::max(peak, StatusBytes("VmHWM:") - before);
            best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
        }
        double pressure = 0;
        double temperature = 0;
        for (size_t i = 0; i < numbers.Pressure.size(); ++i) {
            pressure += numbers.Pressure[i];
            temperature += numbers.Temperature[i];
        }
        std::printf("rows: %zu\nlast_hours: %.17g\npressure_sum: %.17g\ntemperature_sum: %.17g\n"
                    "seconds: %.6f\npeak_bytes: %lld\nfile_bytes: %lld\n",
                    numbers.Hours.size(), numbers.Hours.back(), pressure, temperature, best, peak,
                    static_cast<long long>(std::filesystem::file_size(file)));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_import: %s\n", e.what());
        return 1;
    }
    return 0;
}
