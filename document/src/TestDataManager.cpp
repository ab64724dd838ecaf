// The test data sets of the open document.

#include "tavix/document/TestDataManager.h"

#include <stdexcept>

namespace tavix {

TTestDataInformation::TTestDataInformation(std::string sourceFile, std::string paramCode, int kind)
    : SourceFile(std::move(sourceFile)), KindId(kind), ParamCode(std::move(paramCode)) {}

void TTestDataInformation::SetLanguage(std::string_view language) {
    DisplayName = ReadParamName("32.1", language) + ReadParamName(ParamCode, language);
    KindName = ReadTestDataName(std::to_string(KindId), language);
}

void TTestDataInformation::SetUnitSystem(std::string_view unitSystem) {
    TimeUnit = ReadParamUnit("32.1", unitSystem);
    ParamUnit = ReadParamUnit(ParamCode, unitSystem);
}

int TTestDataManager::AddInformation(std::unique_ptr<TTestDataInformation> item) {
    if (!item)
        throw std::invalid_argument("AddInformation: no data set");
    Items_.push_back(std::move(item));
    return Count() - 1;
}

TTestDataInformation& TTestDataManager::GetItem(int index) {
    if (index < 0 || index >= Count())
        throw std::out_of_range("test data set " + std::to_string(index) + " out of range");
    return *Items_[static_cast<size_t>(index)];
}

const TTestDataInformation& TTestDataManager::GetItem(int index) const {
    return const_cast<TTestDataManager*>(this)->GetItem(index);
}

int TTestDataManager::IndexOfTableName(const std::string& name) const {
    for (int i = 0; i < Count(); ++i)
        if (Items_[static_cast<size_t>(i)]->TableName == name)
            return i;
    return -1;
}

int TTestDataManager::SelectedCount() const {
    int n = 0;
    for (const auto& item : Items_)
        n += item->Selected ? 1 : 0;
    return n;
}

void TTestDataManager::LoadData(TAbstractTavixFile& file, int index) {
    TTestDataInformation& item = GetItem(index);
    TTestDataRecord points;
    file.ReadOriginalData(item.TableName, points);
    if (points.Count <= 0) {
        points = TTestDataRecord{};
        file.ReadTimeDataTable(item.TableName, points);
    }
    item.Data = std::move(points);
    item.Loaded = true;
}

void TTestDataManager::UnloadData(int index) {
    TTestDataInformation& item = GetItem(index);
    item.Data.Time.clear();
    item.Data.Value.clear();
    item.Loaded = false;
}

void TTestDataManager::DeleteItem(TAbstractTavixFile& file, int index) {
    std::string name = GetItem(index).TableName;
    try {
        file.DeleteTestTable(name);
    } catch (...) {
        Items_.erase(Items_.begin() + index);
        throw;
    }
    Items_.erase(Items_.begin() + index);
}

void TTestDataManager::LoadFromFile(TAbstractTavixFile& file, bool includeSystem) {
    Items_.clear();
    TarryGlbRecord rows;
    file.ReadTestTableList(includeSystem, rows);
    for (size_t i = 1; i < rows.size(); ++i) {
        const TGlbRecord& row = rows[i];
        auto item = std::make_unique<TTestDataInformation>(row.Wjm, row.Sjsm, row.Nr);
        item->TableName = row.Bm;
        item->Selected = row.Selected;
        Items_.push_back(std::move(item));
    }
}

void TTestDataManager::AddDataSets(TAbstractTavixFile& file, const std::string& sourceFile,
                                   const std::vector<std::string>& paramCodes,
                                   const std::vector<int>& kinds,
                                   std::vector<std::string>& tableNames) {
    if (kinds.size() != paramCodes.size())
        throw std::invalid_argument("AddDataSets: parameter codes and kinds differ in length");
    tableNames.assign(paramCodes.size(), std::string());
    if (!file.LocateSourceFile(sourceFile)) {
        for (size_t i = 1; i < paramCodes.size(); ++i) {
            std::string name = file.NextTestTableName();
            file.AddTestTableEntry(2, 0, name, sourceFile, paramCodes[i], kinds[i], false);
            tableNames[i] = name;
        }
    }
    LoadFromFile(file, false);
}

void TTestDataManager::SetLanguage(std::string_view language) {
    for (auto& item : Items_)
        item->SetLanguage(language);
}

void TTestDataManager::SetUnitSystem(std::string_view unitSystem) {
    for (auto& item : Items_)
        item->SetUnitSystem(unitSystem);
}

std::string CopyTestDataSet(TTestDataManager& list, TAbstractTavixFile& file,
                            const std::string& sourceFile, const std::string& paramCode,
                            const std::string& tableName, int kind) {
    try {
        int index = list.IndexOfTableName(tableName);
        if (index < 0)
            return {};
        list.LoadData(file, index);
        std::string name = file.NextTestTableName();
        file.AddOriginalData(list.GetItem(index).Data, name);
        file.AddTestTableEntry(2, 0, name, sourceFile, paramCode, kind, false);
        return name;
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace tavix
