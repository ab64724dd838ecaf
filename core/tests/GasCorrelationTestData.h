#pragma once
// Reads the reference tables of the gas tests (CSV with one header line, written
// by tests/data/pvt/generate_gas_reference.py).

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavix::testing {

inline std::vector<std::vector<double>> ReadPvtCsv(const std::string& name) {
    const std::string path = std::string(TAVIX_TEST_DATA_DIR) + "/pvt/" + name;
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot open " + path);
    }
    std::string line;
    std::getline(in, line); // header
    std::vector<std::vector<double>> rows;
    while (std::getline(in, line)) {
        if (line.empty()) {
            continue;
        }
        std::vector<double> row;
        std::stringstream cells(line);
        std::string cell;
        while (std::getline(cells, cell, ',')) {
            row.push_back(std::strtod(cell.c_str(), nullptr));
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace tavix::testing
