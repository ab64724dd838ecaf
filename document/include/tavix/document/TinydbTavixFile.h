#pragma once
// The document file on the embedded database engine: one database component and
// one table cursor, re-pointed at the table each operation needs.
//
// The database stays connected (and so locked against a second writer) from Open
// to Close. Open writes in journal mode: each engine operation and each whole
// table rewrite is one atomic step, which a crash, a kill or a full disk cannot
// leave half done. The document a user works on (OpenDocument, and the file a
// save puts in place, HoldChanges) is held: the engine keeps every write in memory, each
// operation a step that an error undoes, and never writes the file; the windows'
// direct writes (a chart picture, a line, an emptied result table) wait there
// with the rest until a save writes the whole document into a working copy
// (WriteCopy), which writes without the journal until MoveInPlace puts it in
// place (a failed save drops the copy whole). A whole table is rewritten in one
// step; a single row is changed in place. A text longer than
// its column is refused with EDocumentFileError (nothing is cut). New documents carry a layout
// version mark in the engine's free ext-data block; UpgradeOldDocument works only on documents
// without it and sets it afterwards.

#include "tavix/document/TavixFile.h"

#include <functional>
#include <memory>

namespace tavix::tinydb {
class TTinySession;
class TTinyDatabase;
class TTinyTable;
} // namespace tavix::tinydb

namespace tavix {

class TTinydbTavixFile : public TAbstractTavixFile {
public:
    explicit TTinydbTavixFile(IDocumentFileNotifier* notifier = nullptr);
    ~TTinydbTavixFile() override;

    // The cursor pointed at the table, opened, on its first row; false when the
    // table does not exist.
    bool OpenTable(const std::string& name);
    // Drops TestInfosTable and creates it with the current layout (no row).
    bool RecreateTestInfosTable();
    // The layout version mark of the open document; 0 for a document without one.
    int StoredLayoutVersion();
    tinydb::TTinyDatabase& Database() { return *Database_; }

    void UpgradeOldDocument() override;
    void Close() override;
    void Open(const TFileInformationRecord& info) override;
    void OpenWorkingCopy(const TFileInformationRecord& info) override;
    void OpenDocument(const TFileInformationRecord& info) override;
    void HoldChanges() override;
    void WriteCopy(const std::string& target) override;
    void TakeContentOf(const std::string& fileName) override;
    uint64_t HeldChanges() const override;
    int64_t ImageSize() const override;
    // Another document to read from: a shared lock (refused while a program holds
    // the file for writing), no journal and no upgrade; every write raises. An
    // older layout is read as it is.
    void OpenReadOnly(const TFileInformationRecord& info);
    void MoveInPlace(const std::string& fileName, bool claimTarget) override;
    void Flush() override;
    void CreateDocument(const TFileInformationRecord& info) override;
    bool Compact() override;
    void SetFileInformation(const TFileInformationRecord& info) override;
    bool TableExists(const std::string& name) override;

    TDocVariant GetFieldValue(const std::string& tableName, const std::string& fieldName,
                              const std::string& filter) override;
    void SetFieldValue(const std::string& tableName, const std::string& fieldName,
                       const TDocVariant& value, const std::string& filter) override;
    int GetRecordCount(const std::string& name) override;
    void EmptyTable(const std::string& name) override;

    void DeleteTestTable(const std::string& name) override;
    bool LocateSourceFile(const std::string& fileName) override;
    std::string NextTestTableName() override;
    void ReadTestTableList(bool includeSystem, TarryGlbRecord& list) override;
    void AddTestTableEntry(int id, int cw, const std::string& bm, const std::string& wjm,
                           const std::string& sjsm, int nr, bool selected) override;
    void UpdateTestTableEntry(const std::string& bm, const std::string& sjsm, int nr) override;
    void SetTestTableSelected(const std::string& bm, bool selected) override;
    void DeleteRowsByBm(const std::string& tableName, const std::string& bm) override;

    void ReadParam(const std::string& code, TParamRecord& r) override;
    void WriteParam(const std::string& id, const std::string& name, const std::string& symbol,
                    const std::string& paramType, double minValue, double maxValue, double value,
                    double matchValue, const std::string& paramUnit, double proportion,
                    bool flag) override;

    void ReadCurrentState(TCurrentState& s) override;
    void WriteCurrentState(const TCurrentState& s) override;

    void ReadFlowSegment(int number, TFlowSegmentInformationRecord& r) override;
    void WriteFlowSegment(int segmId, const std::string& segmName, const std::string& chartName,
                          double segmStartDot, int segmStartDotNum, double segmEndDot,
                          int segmEndDotNum, bool segmCalced) override;

    bool ReadChartPicture(std::vector<uint8_t>& picture, int& chartTypeId, int& analMethTypeId,
                          int& coorTypeId, std::string& chartName,
                          std::string& chartTitle) override;
    void WriteChartPicture(const std::vector<uint8_t>& picture, int chartTypeId, int analMethTypeId,
                           int coorTypeId, const std::string& chartName,
                           const std::string& chartTitle,
                           const std::string& pictureFormat) override;
    void ReadChartPictures(TChartPictureList& list) override;
    bool ReadLine(TLineInformationRecord& r, TTestDataRecord& points) override;
    void WriteLine(int lineId, int chartTypeId, int coorTypeId, int analMethTypeId,
                   const std::string& lineName, const std::string& lineColor, double lineDot,
                   double lineSlop, const TTestDataRecord& points) override;

    bool ReadResultParam(const std::string& code, int chartTypeId, int coorTypeId,
                         int analMethTypeId, TResultParamRecord& r) override;
    void WriteResultParam(bool flag, const std::string& id, const std::string& name,
                          const std::string& symbol, const std::string& paramResult,
                          const std::string& paramUnit, int chartTypeId, int coorTypeId,
                          int analMethTypeId) override;
    void ReadResultParams(TaryResultParams& list) override;
    void DeleteResultParamsOfMethod(int analMethTypeId) override;
    void DeleteResultParam(const std::string& code, int chartTypeId, int coorTypeId,
                           int analMethTypeId) override;

    void ReadWellBaseInfo(TWellBaseInfoRecord& w) override;
    void WriteWellBaseInfo(const TWellBaseInfoRecord& w) override;
    void ReadTestInfos(TTestInfosRecord& t) override;
    void WriteTestInfos(const TTestInfosRecord& t) override;

    void CreateTimeDataTable(const std::string& name) override;
    void RecreateTimeDataTable(const std::string& name) override;
    void ReadTimeDataTable(const std::string& name, TTestDataRecord& r) override;
    void WriteTimeDataTable(const TTestDataRecord& r, const std::string& name) override;
    bool CreateAPressHistoryDataTable() override;
    void WriteAPressHistoryDataTable(const TTestDataRecord& r, const std::string& name) override;
    void ReadAPressHistoryDataTable(const std::string& name, TTestDataRecord& r) override;
    void ReadFlowHistoryTable(const std::string& name, TFlowHistoryRecord& r) override;
    void WriteFlowHistoryTable(const TFlowHistoryRecord& r, const std::string& name) override;
    void AddOriginalData(const TTestDataRecord& r, const std::string& name) override;
    void RemoveOriginalData(const std::string& name) override;
    void ReadOriginalData(const std::string& name, TTestDataRecord& r) override;

#define TAVIX_AUX_OPS(Name, Arg)                                                                   \
    bool Create##Name() override;                                                                  \
    void Write##Name(const Arg& value) override;                                                   \
    void Read##Name(Arg& value) override;
    TAVIX_AUX_OPS(OnWellInfoTable, TaryOn_WellInfo)
    TAVIX_AUX_OPS(OilAndWaterTable, TaryOilAndWater)
    TAVIX_AUX_OPS(OilAndGasTable, TaryOilAndGas)
    TAVIX_AUX_OPS(GasAndWaterTable, TaryGasAndWater)
    TAVIX_AUX_OPS(LayerInfoOilTable, TaryLayerInfo_Oil)
    TAVIX_AUX_OPS(LayerInfoGasTable, TaryLayerInfo_Gas)
    TAVIX_AUX_OPS(GasBuildupTable, TGasBuildupRecord)
    TAVIX_AUX_OPS(ProduceInfo1Table, TaryProduceInfo_1)
    TAVIX_AUX_OPS(ProduceInfo2Table, TaryProduceInfo_2)
    TAVIX_AUX_OPS(ProduceInfo3Table, TaryProduceInfo_3)
    TAVIX_AUX_OPS(LJProduceInfoTable, TaryLJ_ProduceInfo)
    TAVIX_AUX_OPS(InstrumentInfoTable, TInstrumentInfoRecord)
    TAVIX_AUX_OPS(CourseTable, TaryCourse)
    TAVIX_AUX_OPS(LYLWTDTable, TaryLYLWTD)
    TAVIX_AUX_OPS(GJQLYLWTable, TaryGJQLYLW)
    TAVIX_AUX_OPS(JYJWTDTable, TaryJYJWTD)
    TAVIX_AUX_OPS(GJJYJWTable, TaryGJJYJW)
    TAVIX_AUX_OPS(YYMCsDataTable, TaryYYMCsData)
    TAVIX_AUX_OPS(OthersDataTable, TOthersRecord)
    TAVIX_AUX_OPS(FractureSpacTable, TaryDouble)
    TAVIX_AUX_OPS(FractureHalfLongTable, TaryDouble)
    TAVIX_AUX_OPS(FractureConductivityTable, TaryDouble)
    TAVIX_AUX_OPS(SuctionParamDataTable, TSuctionParamRecord)
    TAVIX_AUX_OPS(TMIParamDataTable, TMicroInjectionRecord)
    TAVIX_AUX_OPS(TSlopeTable, TSlopeRecord)
    TAVIX_AUX_OPS(MultiphaseFlowDataTable, MultiphaseFlowDataRecord)
#undef TAVIX_AUX_OPS
    bool CreateTestDateTable() override;
    void WriteTestDateTable(const std::string& text) override;
    std::string ReadTestDateTable() override;
    bool CreateBoforeNameTable() override;
    void WriteBoforeNameTable(const std::string& text) override;
    std::string ReadBoforeNameTable() override;
    bool CreateCurrentNameTable() override;
    void WriteCurrentNameTable(const std::string& text) override;
    std::string ReadCurrentNameTable() override;
    bool CreateAutoNHMnjyTable() override;
    void WriteAutoNHMnjyTable(bool value) override;
    bool ReadAutoNHMnjyTable() override;
    bool CreateManualTunTable() override;
    void WriteManualTunTable(bool value) override;
    bool ReadManualTunTable() override;
    bool CreatePVTParamsIsCalTable() override;
    void WritePVTParamsIsCalTable(const TaryInteger& flags) override;
    void ReadPVTParamsIsCalTable(TaryInteger& flags, int liquidType) override;

    bool CreateExplainInfoTable() override;
    void WriteExplainInfo(const TExplainRecord& r) override;
    bool ReadExplainInfos(int chartTypeId, int coorTypeId, int analMethTypeId,
                          std::vector<TExplainRecord>& list) override;
    bool DeleteExplainInfo(int chartTypeId, int coorTypeId, int analMethTypeId,
                           int explainId) override;
    bool CreateFlowBandInfoTable() override;
    void WriteFlowBandInfoTable(const std::vector<TFlowBandRecord>& list) override;
    bool ReadFlowBandInfoTable(std::vector<TFlowBandRecord>& list) override;

    // Table-driven helpers (public for the implementation's free functions).
    struct TSchema;
    tinydb::TTinyTable& Cursor() {
        return *Table_;
    }
    bool EnsureTable(const TSchema& schema);
    bool LayoutIsCurrent(const TSchema& schema);
    void ReplaceTable(const TSchema& schema, const std::function<void(tinydb::TTinyTable&)>& fill);
    void SetLink(const std::string& parent, const std::string& column, const std::string& table);

private:
    // Removes the ParamInformationTable rows for which matches() holds (it reads
    // the current row of the cursor).
    void DeleteResultRows(const std::function<bool()>& matches);
    void RequireOpen() const;
    void CloseCursor();
    enum class TWrites { Journal, Direct, ReadOnly, Held };
    void OpenDatabase(const TFileInformationRecord& info, TWrites writes);
    void WriteVersionMark();
    void UpgradeCurrentState();
    void UpgradeRateHistories();
    void UpgradeChartTitles();
    void UpgradeDirectory();
    void UpgradePictureFormats();
    void UpgradeMicroInjectionParams();
    void UpgradeMultiWellResults();
    void UpgradeStandardConditions();
    void UpgradeGasPseudoTime();
    void UpgradeDeconvolutionRun();
    void UpgradeTextColumns();
    void RebuildExTable();

    IDocumentFileNotifier* Notifier_;
    // A session of its own, so that documents of one process never clash by name.
    std::unique_ptr<tinydb::TTinySession> Session_;
    std::unique_ptr<tinydb::TTinyDatabase> Database_;
    std::unique_ptr<tinydb::TTinyTable> Table_;
};

} // namespace tavix
