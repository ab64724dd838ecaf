/*
 * Turns an open session into a filled report: templates, pictures and test data first, then the
 * catalogue of nodes, then the values for those nodes. The order matters, because the catalogue is
 * built from the loaded template tree and is handed the picture table, and FillNodes works on the
 * nodes the reload produced. A session without a document still runs through all the steps, with a
 * null base, fluid kind 0 and an empty test data list.
 */
#include "tavix/report/export/DocumentReport.h"
#include "tavix/model/Units.h"

#include "tavix/document/DataManager.h"
#include "tavix/document/DocumentState.h"
#include "tavix/model/ConfigFiles.h"

namespace tavix {

TDocumentReport::TDocumentReport(TDocumentSession& session, int reportKind,
                                 std::string_view language, bool applyDefaults) {
    TDataManager* document = session.DataManager();
    Document.SetBase(document ? &document->BaseData : nullptr);
    if (document) {
        Document.DocumentKey = ReportDocumentKey(session.FileName().string());
    }
    const int fluid = document ? document->FluidKind() : 0;
    Set = LoadTemplateSet(reportKind, fluid, language, DefaultReportFolders());
    if (document && document->DocumentFile) {
        TChartPictureList pictures;
        document->DocumentFile->ReadChartPictures(pictures);
        Tables.Pictures().Assign(pictures);
    }
    BuildTestDataList(session, language, Tables.TestData());
    const std::string modelCode = session.CurrentState.CurrenModelId;
    // The source is given the addresses of the picture table and of the local modelCode. The
    // pictures must be assigned before this point, and an empty model code is passed as null
    // rather than as an empty string.
    const TCatalogueSource source = CatalogueSourceOf(
        document, &Tables.Pictures(), modelCode.empty() ? nullptr : &modelCode, language);
    Catalogue.Reload(Set->Tree.GetRoot(), applyDefaults, source);

    const TReportStateFiles state = OpenReportStateFiles(Set->Paths, std::string(language));
    // The fill gathers pointers to members, to the document and to the local state, so it must not
    // be kept beyond this constructor.
    TReportFillSource fill;
    fill.Document = &Document;
    fill.File = document ? document->DocumentFile.get() : nullptr;
    fill.Templates = &Set->Tables;
    fill.State = &state;
    fill.Language = language;
    fill.UnitSystem = session.CurrentState.CurrentUnitName;
    if (const TCoordinate* coordinate = document ? document->Coordinates.Current() : nullptr) {
        fill.LineSlopeUnit = coordinate->LineSlopeUnit();
        fill.LineInterceptUnit = coordinate->LineInterceptUnit();
    }
    fill.ModelCode = modelCode;
    if (document && session.CurrentModel) {
        fill.LineName = StraightLineNames(*document, *session.CurrentModel, language);
    }
    const std::vector<TCatalogueNode*> nodes = Catalogue.Nodes();
    FillReport = FillNodes(Tables, {nodes.begin(), nodes.end()}, fill);
}

// Rebuilds the list from nothing: the imported sets in their stored order, then the pressure
// history, then the current period if one is selected. Clearing comes before the document check,
// so a session without a document ends with an empty list rather than a stale one.
void TDocumentReport::BuildTestDataList(TDocumentSession& session, std::string_view language,
                                        TTestDataList& list) {
    list.Clear();
    TDataManager* document = session.DataManager();
    if (!document) {
        return;
    }
    const std::string time = ReadParamName("32.1", language);
    TTestDataManager& sets = document->TestData;
    for (int i = 0; i < sets.Count(); ++i) {
        TTestDataInformation& set = sets.GetItem(i);
        // Sets are read from the document file only when first needed. With no file, a set that is
        // not loaded is still listed, with whatever data it holds.
        if (!set.Loaded && document->DocumentFile) {
            sets.LoadData(*document->DocumentFile, i);
        }
        auto item = std::make_unique<TReportTestData>();
        item->XTitle = time;
        item->YTitle = ReadParamName(set.ParamCode, language);
        item->Unit = UnitOf(set.ParamCode, session.CurrentState.CurrentUnitName);
        item->TableKey = set.TableName;
        item->SourceFile = set.SourceFile;
        item->Data = std::make_shared<TTestDataRecord>(set.Data);
        item->Kind = TReportTestData::Imported;
        list.Add(std::move(item));
    }
    auto history = std::make_unique<TReportTestData>();
    history->XTitle = time;
    history->YTitle = ReadParamName("32.2", language);
    history->Unit = UnitOf("32.2", session.CurrentState.CurrentUnitName);
    // TReportSnapshot::FindTestDataIndex looks for this exact key under id 6221, and for "623"
    // under id 623. A key changed here must change there too.
    history->TableKey = "PressHistoryDataTable";
    history->Kind = TReportTestData::PressureHistory;
    history->Data = std::make_shared<TTestDataRecord>(
        OnPressureScale(&document->BaseData, document->AnalysisData.PressureHistory));
    list.Add(std::move(history));
    if (session.CurrentState.CurrentPeriodId > 0) {
        auto period = std::make_unique<TReportTestData>();
        period->XTitle = time;
        period->YTitle = ReadParamName("32.2", language);
        period->Unit = UnitOf("32.2", session.CurrentState.CurrentUnitName);
        period->TableKey = "623";
        period->Kind = TReportTestData::CurrentPeriod;
        period->Data = std::make_shared<TTestDataRecord>(document->AnalysisData.CurrentData);
        list.Add(std::move(period));
    }
}

} // namespace tavix
