#pragma once
// The current pressure data taken from the document's loaded pressure set, so
// that data loaded in the test-data manager are the analysis data at once, not
// only after the document is saved and opened again.

namespace tavix {

class TDocumentSession;

// When the current pressure data are empty: the loaded (selected) pressure set
// ("32.2") named by CurrentState.CurrentTableName, else the first one in the
// directory, becomes the current pressure data (duplicate times removed, its
// pending copy before the stored table), its table and source names the current
// ones, and the pressure history is made from it (TDataManager::PrepareAnalysisData).
// Returns whether the current pressure data hold points afterwards.
bool TakeLoadedPressureSet(TDocumentSession& session);

} // namespace tavix
