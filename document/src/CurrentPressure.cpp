// The current pressure data from the loaded pressure set.

#include "tavix/document/CurrentPressure.h"

#include "tavix/core/ArrayUtils.h"
#include "tavix/document/DataManager.h"

namespace tavix {

namespace {

// Makes sure the session has current pressure data, taking them from the document file when none
// are loaded. A selected test table is chosen, its points are read and cleaned of duplicate times,
// and only then are the analysis data and the session's current names changed, so a failed search
// or read leaves both as they were. Points count from index 1, hence the size tests above 1.
bool HasPointsIn(const TTestDataRecord& r) {
    return r.Count > 0 && r.Time.size() > 1 && r.Value.size() > 1;
}

} // namespace

bool TakeLoadedPressureSet(TDocumentSession& session) {
    TDataManager* doc = session.DataManager();
    if (!doc || !doc->DocumentFile) {
        return false;
    }
    TAnalysisDataManager& a = doc->AnalysisData;
    if (HasPointsIn(a.CurrentData)) {
        return true;
    }
    TAbstractTavixFile& file = *doc->DocumentFile;
    TarryGlbRecord rows;
    file.ReadTestTableList(false, rows);
    const TGlbRecord* chosen = nullptr;
    for (size_t i = 1; i < rows.size(); ++i) {
        const TGlbRecord& row = rows[i];
        if (!row.Selected || row.Sjsm != "32.2" || row.Bm.compare(0, 9, "TestTable") != 0) {
            continue;
        }
        // The first candidate stands unless a later one bears the current table's name: with
        // TestTable1, 2 and 3 selected and TestTable2 current, TestTable2 wins.
        if (!chosen || row.Bm == session.CurrentState.CurrentTableName) {
            chosen = &row;
        }
    }
    if (!chosen) {
        return false;
    }
    TTestDataRecord points;
    file.ReadOriginalData(chosen->Bm, points);
    if (!HasPointsIn(points)) {
        points = TTestDataRecord{};
        file.ReadTimeDataTable(chosen->Bm, points);
    }
    if (!HasPointsIn(points)) {
        return false;
    }
    RemoveDuplicateTimes(points);
    a.CurrentData = std::move(points);
    session.CurrentState.CurrentTableName = chosen->Bm;
    session.CurrentState.CurrentPressureName = chosen->Wjm;
    doc->PrepareAnalysisData();
    return HasPointsIn(a.CurrentData);
}

} // namespace tavix
