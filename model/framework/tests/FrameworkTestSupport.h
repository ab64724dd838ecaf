#pragma once
// Shared pieces of the framework tests: the program data folder pointed at the
// small Config tree under tests/data, and a document made of plain data.

#include "RecordingNotifier.h"
#include "TempDir.h"

#include "tavix/core/BaseParamCodes.h"
#include "tavix/core/DmMain.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/model/DocumentView.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace tavix::test {

// The main data module with the test data as program folder, a recording
// notifier and fresh reader state. Tests that change the data files use their
// own copy (CopyData).
class TFrameworkData {
public:
    explicit TFrameworkData(std::filesystem::path programFolder = TAVIX_TEST_DATA_DIR) {
        TFolders folders;
        folders.ProgramFolder = std::move(programFolder);
        folders.ConfigFolder = Temp.Path() / "config";
        folders.DataFolder = Temp.Path() / "data";
        folders.RuntimeFolder = Temp.Path() / "run";
        Main = std::make_unique<TdmMain>(folders);
        ClearConfigFileCache();
        ResetReaderErrorReports();
        TakeReaderProblems();
        SetCurrentLanguageName("");
    }
    ~TFrameworkData() {
        ClearConfigFileCache();
        ResetReaderErrorReports();
        TakeReaderProblems();
    }

    TTempDir Temp;
    TRecordingNotifier Notifier;
    std::unique_ptr<TdmMain> Main;
};

// A copy of the test data's Config tree in a temporary folder.
inline std::filesystem::path CopyData(const TTempDir& temp) {
    std::filesystem::path root = temp.Path() / "program";
    std::filesystem::create_directories(root);
    std::filesystem::copy(std::filesystem::path(TAVIX_TEST_DATA_DIR) / "Config", root / "Config",
                          std::filesystem::copy_options::recursive);
    return root;
}

class TFakeDocument : public IDocumentView {
public:
    TFakeDocument() : Base(BaseParamCount, 0.0) {}

    int Fluid = 0;
    int Method = 1;
    bool Charts = true;
    std::vector<double> Base;
    std::map<int, double> WaterCut; // by row
    std::map<int, double> Gor;

    int FluidKind() const override { return Fluid; }
    int AnalysisMethod() const override { return Method; }
    double BaseValue(int position) const override {
        return Base.at(static_cast<std::size_t>(position));
    }
    double RateHistoryWaterCut(int row) const override { return Lookup(WaterCut, row); }
    double RateHistoryGasOilRatio(int row) const override { return Lookup(Gor, row); }
    bool ChartsExist() const override { return Charts; }

    void Set(std::string_view code, double value) {
        int position = IndexOfBaseParamCode(code);
        if (position < 0) {
            throw std::out_of_range(std::string(code));
        }
        Base[static_cast<std::size_t>(position)] = value;
    }

private:
    static double Lookup(const std::map<int, double>& values, int row) {
        auto it = values.find(row);
        return it == values.end() ? 0.0 : it->second;
    }
};

} // namespace tavix::test
