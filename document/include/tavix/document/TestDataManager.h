#pragma once
// The test data sets of the open document: every imported series (one column of
// a source file) is a time/value table "TestTable<n>" with one row of the
// directory ManagerTable. TTestDataManager mirrors the directory rows; each
// TTestDataInformation describes one set and, once loaded, holds its points.

#include "tavix/core/ArrayTypes.h"
#include "tavix/document/TavixFile.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/model/Element.h"

#include <memory>
#include <string>
#include <vector>

namespace tavix {

class TTestDataInformation : public TAbstractElement {
public:
    TTestDataInformation(std::string sourceFile, std::string paramCode, int kind);

    TParamUnitRecord ParamUnit; // unit of ParamCode in the current unit system
    std::string SourceFile;     // file the set was imported from
    bool Loaded = false;        // Data holds the points
    bool Selected = false;
    std::string TableName;   // its time/value table
    std::string KindName;    // display name of the data kind
    int KindId = 0;          // data kind
    std::string DisplayName; // name of "32.1" followed by the name of ParamCode
    std::string ParamCode;   // measured quantity ("32.2" pressure)
    TParamUnitRecord TimeUnit;
    TTestDataRecord Data; // points from index 1

    void SetLanguage(std::string_view language) override;
    void SetUnitSystem(std::string_view unitSystem) override;
};

class TTestDataManager {
public:
    // Appends the set and returns its position.
    int AddInformation(std::unique_ptr<TTestDataInformation> item);
    // The set at a position from 0; a position outside the list throws std::out_of_range.
    TTestDataInformation& GetItem(int index);
    const TTestDataInformation& GetItem(int index) const;
    int Count() const { return static_cast<int>(Items_.size()); }
    // First set whose TableName equals name exactly, -1 when none.
    int IndexOfTableName(const std::string& name) const;
    bool ContainsTableName(const std::string& name) const { return IndexOfTableName(name) >= 0; }
    int SelectedCount() const;
    void Clear() { Items_.clear(); }

    // Data := the pending copy of the table, or the stored table; Loaded := true.
    void LoadData(TAbstractTavixFile& file, int index);
    // Empties the arrays (the count stays) and clears Loaded.
    void UnloadData(int index);
    // Drops the table and its directory row at once, then removes the set.
    void DeleteItem(TAbstractTavixFile& file, int index);
    // Rebuilds the list from the directory (sets unloaded).
    void LoadFromFile(TAbstractTavixFile& file, bool includeSystem);
    // One directory row per column of a newly imported source file (codes and
    // kinds from index 1); tableNames receives the new table names (empty texts
    // when the file was imported before). The importing window writes the tables.
    void AddDataSets(TAbstractTavixFile& file, const std::string& sourceFile,
                     const std::vector<std::string>& paramCodes, const std::vector<int>& kinds,
                     std::vector<std::string>& tableNames);
    void SetLanguage(std::string_view language);
    void SetUnitSystem(std::string_view unitSystem);

private:
    std::vector<std::unique_ptr<TTestDataInformation>> Items_;
};

// Copies the set of tableName under a new table name held in the file's pending
// test tables (stored at the next save) with a new directory row; returns the new
// name, or the empty text when it fails (never raises).
std::string CopyTestDataSet(TTestDataManager& list, TAbstractTavixFile& file,
                            const std::string& sourceFile, const std::string& paramCode,
                            const std::string& tableName, int kind);

} // namespace tavix
