#pragma once
// The document file: the one road between the in-memory document and the
// database file that stores it.
//
// TAbstractTavixFile declares every operation on a stored document and keeps the
// state any storage shares; TTinydbTavixFile (TinydbTavixFile.h) implements them
// on the embedded database engine. Records are plain structs; texts are UTF-8.
//
// Lifecycle as the in-memory document uses it:
//   TTinydbTavixFile f;
//   New file:   f.CreateDocument(info)           (creates, opens, first rows)
//   Load:       f.Open(info); f.UpgradeOldDocument();   then the Read... calls
//   Save:       the Write... calls, then f.Compact()
//   End:        f.Close()
// Open and CreateDocument raise EDocumentFileError on failure (and report it
// through the notifier too); writers raise on any failure of the engine, so that a
// save never reports success after a lost write. Readers of a table that does not
// exist leave their argument as it was passed, unless said otherwise.

#include "tavix/core/ArrayTypes.h"
#include "tavix/core/Constants.h"
#include "tavix/core/Errors.h"
#include "tavix/core/StandardConditions.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tavix {

using TaryInteger = std::vector<int>;
using TaryBoolean = std::vector<bool>;

// A failure of the document file (engine error, text too long for its column,
// file that is not a document); the text names the file, table or column.
class EDocumentFileError : public ETavixError {
public:
    using ETavixError::ETavixError;
};

// A document written by a newer version of the program: its layout mark is above
// the one this version writes. Its tables may hold columns this version does not
// know, so it is not read (a save would write this version's layout under the
// newer mark and drop them).
class ENewerDocument : public EDocumentFileError {
public:
    ENewerDocument(std::string file, int stored, int current);
    int Stored() const { return Stored_; }
    int Current() const { return Current_; }

private:
    int Stored_, Current_;
};

// A save refused before it wrote anything: the disk holding the target has less
// room than the save needs at its peak (bytes).
class ENoRoomToSave : public EDocumentFileError {
public:
    ENoRoomToSave(std::string folder, uint64_t needed, uint64_t available);
    const std::string& Folder() const { return Folder_; }
    uint64_t Needed() const { return Needed_; }
    uint64_t Available() const { return Available_; }

private:
    std::string Folder_;
    uint64_t Needed_, Available_;
};

// A text longer than its column holds. The forms limit their fields to the
// columns (DocumentTextLimit), so a text the program accepted never raises it;
// the window that reports it names the field by Table and Column.
class ETextTooLong : public EDocumentFileError {
public:
    ETextTooLong(std::string table, std::string column, int limit, size_t characters);
    const std::string& Table() const { return Table_; }
    const std::string& Column() const { return Column_; }
    int Limit() const { return Limit_; } // characters
    size_t Characters() const { return Characters_; }

private:
    std::string Table_, Column_;
    int Limit_;
    size_t Characters_;
};

// The characters a fixed-length text column of the document holds, in any
// language (the file keeps room for the longest GB18030 form of each); nothing
// for a column of no fixed length or an unknown one.
std::optional<int> DocumentTextLimit(std::string_view table, std::string_view column);

// Every fixed-length text column of the document's tables, with its limit.
struct TDocumentTextColumn {
    std::string Table;
    std::string Column;
    int Limit = 0; // characters
};
std::vector<TDocumentTextColumn> DocumentTextColumns();

// One column value of the generic access (GetFieldValue/SetFieldValue); the
// empty alternative is "no value".
using TDocVariant = std::variant<std::monostate, bool, int64_t, double, std::string>;

// Messages the document file shows; the GUI implements it, tests fake it.
class IDocumentFileNotifier {
public:
    virtual ~IDocumentFileNotifier() = default;
    // A message of the language files by key ("message6", "message2"), with an
    // optional text appended (a table name).
    virtual void ShowMessageKey(const std::string& key, const std::string& suffix) = 0;
    // A fixed text of the system ("文件保存错误！").
    virtual void ShowText(const std::string& text) = 0;
};

// ---- Records -----------------------------------------------------------------------------------

struct TFileInformationRecord {
    std::string FileName; // full path; empty while the document was never saved
    bool CompressBlobs = false;
    uint8_t CompressLevel = 0;
    std::string CompressAlgoName;
    bool Encrypt = false;
    std::string EncryptAlgoName;
    std::string Password;
    bool operator==(const TFileInformationRecord&) const = default;
};

// One row of the test-table directory (ManagerTable).
struct TGlbRecord {
    int Id = 0;
    int Cw = 0;
    std::string Bm;
    std::string Wjm;
    std::string Sjsm;
    int Nr = 0;
    bool Selected = false;
    bool operator==(const TGlbRecord&) const = default;
};
using TarryGlbRecord = std::vector<TGlbRecord>; // element 0 blank, rows from 1

// One ParamTable row.
struct TParamRecord {
    std::string Id;
    std::string Name;
    std::string Symbol;
    std::string ParamType;
    double MinValue = 0;
    double MaxValue = 0;
    double Value = 0;
    double MatchValue = 0;
    std::string ParamUnit;
    double Proportion = 0;
    bool Flag = false;
    bool operator==(const TParamRecord&) const = default;
};

// The one CurrentStateTable row.
struct TCurrentState {
    std::string CurrentLanguageName;
    std::string CurrentUnitName;
    std::string CurrenModelId;
    int CurrentPeriodId = 0;
    int CurrentPeriodType = 0;
    int CurrentCoorId = 0;
    int CurrentCharacterDotId = 0;
    int CurrentSegmId = 0;
    double FristPiontX = 0;
    double FristPiontY = 0;
    std::string CurrentCalcModelParamId;
    int CurrentDerivativeID = 0;
    int CurrentMultiplyID = 0;
    std::string CurrentFrmName;
    std::string ChartControlToolBool;
    std::string DrawLineToolBool;
    std::string PrepareToolBool;
    std::string ShortAnalyseToolBool;
    std::string CharacterAnalyseToolBool;
    int BorderID = 0;
    std::string CurrentPressureName;
    std::string CurrentTableName;
    bool operator==(const TCurrentState&) const = default;
};

struct TFlowSegmentInformationRecord {
    int SegmId = -1;
    std::string SegmName;
    double SegmStartDot = 0;
    int SegmStartDotNum = 0;
    double SegmEndDot = 0;
    int SegmEndDotNum = 0;
    std::string ChartName;
    bool SegmCalced = false;
    bool operator==(const TFlowSegmentInformationRecord&) const = default;
};

struct TLineInformationRecord {
    int LineId = 0;
    int CoorTypeId = 0;
    int AnalMethTypeId = 0;
    std::string LineName;
    std::string LineColor;
    int LineDot = 0;
    int ChartTypeId = 0;
    double LineSlop = 0;
    bool operator==(const TLineInformationRecord&) const = default;
};

struct TResultParamRecord {
    bool Flag = false;
    std::string Id;
    std::string Name;
    std::string Symbol;
    std::string ParamUnit;
    int ChartTypeId = 0;
    int CoorTypeId = 0;
    int AnalMethTypeId = 0;
    double ParamResult = 0;
    bool operator==(const TResultParamRecord&) const = default;
};
using TaryResultParams = std::vector<TResultParamRecord>; // zero-based, table order

// One stored chart picture (ChartInformationTable row).
struct TChartPictureRecord {
    int ChartTypeId = 0;
    int CoorTypeId = 0;
    int AnalMethTypeId = 0;
    std::string ChartName;
    std::string ChartTitle;
    std::vector<uint8_t> Picture; // the exported picture file's bytes
    // "png", "emf"; empty in a row of a document that was not upgraded.
    std::string PictureFormat;
    bool operator==(const TChartPictureRecord&) const = default;
};
using TChartPictureList = std::vector<TChartPictureRecord>;

// The picture formats of the chart pictures: this program writes PNG; documents
// of the earlier program hold Windows metafiles.
inline constexpr const char* PngPictureFormat = "png";
inline constexpr const char* EmfPictureFormat = "emf";
// The format the bytes carry by their signature ("png" or "emf"); empty for
// anything else.
std::string PictureFormatOfBytes(const std::vector<uint8_t>& bytes);
// The format of a stored picture: the row's format, or the signature's where the
// row has none. Empty when the bytes are not a picture of that format (a damaged
// row): such a picture cannot be shown.
std::string StoredPictureFormat(const TChartPictureRecord& picture);

struct TWellBaseInfoRecord {
    std::string WellName;
    int WellType = 0;
    int LiquidType = 0;
    std::string WellSort, WellOfOilField, WellOfMineSort, WellOfTeam, AreaName, LayerName,
        Orientation, Position, RGJD, FinishedDate, StartDate, TurnDate, YLSH_Instance,
        SKBK_Instance, Memo;
    std::string On_WellInfo_Tbl, Xdstlqx_Tbl, LayerInfo_Tbl, GasBuildup_Tbl, ProduceInfo_Tbl,
        LJ_ProduceInfo_Tbl;
    bool operator==(const TWellBaseInfoRecord&) const = default;
};

struct TTestInfosRecord {
    int TestWellType = 0;
    std::string TestDate, StartTime, Cs_Company, Jc_Code, Zl_Opinion;
    std::string Instrument_Tbl, Course_Tbl, LYLWTD_Tbl, GJQLYLW_Tbl, JYJWTD_Tbl, GJJYJW_Tbl,
        YMCsData_Tbl;
    int LiquidAMethod = 0;
    bool IsMultiWellModel = false;
    bool IsMultiLayerModel = false;
    bool IsMultiOpenModel = false;
    int IsUseFinishedInfo = 0;
    bool IsMultiFlowRate = false;
    bool IsCalc_Ct = false;
    int ActivePressIndex = 0;
    // The standard conditions of the gas volumes (degrees C, MPa); a document
    // written before they were stored reads the default pair.
    double StandardTemperature = MetricStandardConditions.Temperature;
    double StandardPressure = MetricStandardConditions.Pressure;
    TStandardConditions Standard() const { return {StandardTemperature, StandardPressure}; }
    void SetStandard(const TStandardConditions& s) {
        StandardTemperature = s.Temperature;
        StandardPressure = s.Pressure;
    }
    // Whether a gas well analysed on pseudo-pressure reads its shut-ins on
    // pseudo-time (TGasPseudoTime): 0 as the program proposes (a document
    // written before the choice was stored reads 0), 1 chosen, 2 declined.
    int GasPseudoTime = 0;
    bool operator==(const TTestInfosRecord&) const = default;
};

// ---- Linked auxiliary tables: one text member per column, in column order -------------------

struct TOn_WellInfoRecord {
    std::string WellName, X_Pos, Y_Pos, Q_Pos, Tp_Pos;
    bool operator==(const TOn_WellInfoRecord&) const = default;
};
struct TOilAndWaterRecord {
    std::string Sw, Krw, Kro;
    bool operator==(const TOilAndWaterRecord&) const = default;
};
struct TOilAndGasRecord {
    std::string Sg, Krg, Kro;
    bool operator==(const TOilAndGasRecord&) const = default;
};
struct TGasAndWaterRecord {
    std::string Sg, Krg, Krw;
    bool operator==(const TGasAndWaterRecord&) const = default;
};
struct TLayerInfo_OilRecord {
    std::string LayerName, LayerNo, Skjd, Yxhd, Skhd, Dcstl, Kxd, Zhysxs, Bpyz, Ytnd, Hybhd, Result,
        Czll, Gd;
    bool operator==(const TLayerInfo_OilRecord&) const = default;
};
struct TLayerInfo_GasRecord {
    std::string LayerName, LayerNo, Skjd, Yxhd, Skhd, Dcstl, Kxd, Zhysxs, Bpyz, Ytnd, Hqbhd, Result,
        Czll, Gd;
    bool operator==(const TLayerInfo_GasRecord&) const = default;
};
// Gas composition, mole fractions.
struct TGasBuildupRecord {
    double C1 = 0, C2 = 0, C3 = 0, iC4 = 0, nC4 = 0, iC5 = 0, nC5 = 0, C6 = 0, C7 = 0, N2 = 0,
           H2S = 0, CO2 = 0;
    bool operator==(const TGasBuildupRecord&) const = default;
};
struct TProduceInfo_1_Record {
    std::string No, Time, Jdyl, Cyl, Cql, Cyol, Csl, LdqType;
    bool operator==(const TProduceInfo_1_Record&) const = default;
};
struct TProduceInfo_2_Record {
    std::string No, Time, Jdyl, Zsl, LdqType;
    bool operator==(const TProduceInfo_2_Record&) const = default;
};
struct TProduceInfo_3_Record {
    std::string No, Time, Jdyl, Cql, Cyol, Csl, LdqType;
    bool operator==(const TProduceInfo_3_Record&) const = default;
};
struct TLJ_ProduceInfoRecord {
    std::string LWellName, No, Time, Pression, Flux;
    bool operator==(const TLJ_ProduceInfoRecord&) const = default;
};
struct TInstrumentInfoRecord {
    std::string Yq_Name, Yq_Type, Yq_Num, Yq_Sccj, Yq_Yllc, Yq_Yljd, Yq_Wdlc, Yq_Wdjd;
    bool operator==(const TInstrumentInfoRecord&) const = default;
};
struct TCourseRecord {
    std::string Date, Time, Infomation;
    bool operator==(const TCourseRecord&) const = default;
};
struct TLYLWTDRecord {
    std::string Depth, Pression, LyTd, Temperature, LwTd;
    bool operator==(const TLYLWTDRecord&) const = default;
};
struct TGJQLYLWRecord {
    std::string Date, Name, Depth, LPression, LTemperature;
    bool operator==(const TGJQLYLWRecord&) const = default;
};
struct TJYJWTDRecord {
    std::string Depth, Pression, LyTd, Temperature, LwTd;
    bool operator==(const TJYJWTDRecord&) const = default;
};
struct TGJJYJWRecord {
    std::string Date, Name, Depth, LPression, LTemperature;
    bool operator==(const TGJJYJWRecord&) const = default;
};
struct TYYMCsDataRecord {
    std::string Date, Time, LjTime, Kind, YmDepth, T_Pression;
    bool operator==(const TYYMCsDataRecord&) const = default;
};
using TaryOn_WellInfo = std::vector<TOn_WellInfoRecord>;
using TaryOilAndWater = std::vector<TOilAndWaterRecord>;
using TaryOilAndGas = std::vector<TOilAndGasRecord>;
using TaryGasAndWater = std::vector<TGasAndWaterRecord>;
using TaryLayerInfo_Oil = std::vector<TLayerInfo_OilRecord>;
using TaryLayerInfo_Gas = std::vector<TLayerInfo_GasRecord>;
using TaryProduceInfo_1 = std::vector<TProduceInfo_1_Record>;
using TaryProduceInfo_2 = std::vector<TProduceInfo_2_Record>;
using TaryProduceInfo_3 = std::vector<TProduceInfo_3_Record>;
using TaryLJ_ProduceInfo = std::vector<TLJ_ProduceInfoRecord>;
using TaryCourse = std::vector<TCourseRecord>;
using TaryLYLWTD = std::vector<TLYLWTDRecord>;
using TaryGJQLYLW = std::vector<TGJQLYLWRecord>;
using TaryJYJWTD = std::vector<TJYJWTDRecord>;
using TaryGJJYJW = std::vector<TGJJYJWRecord>;
using TaryYYMCsData = std::vector<TYYMCsDataRecord>;

// ---- Single-row settings ----------------------------------------------------------------------

// Report cover data and report texts.
struct TOthersRecord {
    std::string ReportID, WellCode, WellSort, Block, JsDate, JsRen, JdRen, ShRen, SdRen, JsDanwei,
        SgDanwei;
    std::string Intention, Explain, FlowType, ModelType, AdviceMemo;
    bool operator==(const TOthersRecord&) const = default;
};
// Data thinning settings.
struct TSuctionParamRecord {
    bool IsBool = false;
    double Press = 0; // MPa
    bool ChckBxYc = false;
    int CmbxDs = 8;
    bool operator==(const TSuctionParamRecord&) const = default;
};
// Mini-injection settings.
struct TMicroInjectionRecord {
    double V = 0, tp = 0, h = 0, hf = 0, n = 0, v1 = 0, E = 0;
    double a = 0, Ka = 0; // leak-off values: reals (whole numbers up to layout 2)
    double alpha = 0, y = 0, pstar = 0;
    std::string fmodel, Gc;
    bool fBool = false;
    bool operator==(const TMicroInjectionRecord&) const = default;
};
struct TSlopeRecord {
    double LtStart = 0, LtEnd = 0, RtStart = 0, RtEnd = 0, InJStart = 0, InJEnd = 0;
    bool operator==(const TSlopeRecord&) const = default;
};
struct TJsonRecord {
    std::string First, Second;
    bool operator==(const TJsonRecord&) const = default;
};
using MTJsonRecord = std::vector<TJsonRecord>;
struct MultiphaseFlowDataRecord {
    std::string TWellboreJson, TXSQXJson, TYLMGJson, TXFXXJson;
    MTJsonRecord MTLTDU, MTDPC;
    std::string Mi, ppnJson, TPTJson, TITEAJson, TITJPJson, TMultJson;
    // The deconvolution window's last run: its result and choices (empty: none).
    std::string DeconvolutionJson;
    bool operator==(const MultiphaseFlowDataRecord&) const = default;
};

// ---- Notes, bands, series ---------------------------------------------------------------------

struct TExplainRecord {
    int ChartTypeID = 0, CoorTypeID = 0, AnalMethTypeID = 0, ExplainID = 0;
    int ArrowPosLeft = 0, ArrowPosTop = 0;
    std::string ExplainText;
    int ExplainPosLeft = 0, ExplainPosTop = 0, ExplainWidth = 0, ExplainHeight = 0;
    bool operator==(const TExplainRecord&) const = default;
};
struct TFlowBandRecord {
    double Time = 0;
    int FlowTypeID = 0;
    std::string FlowTitle;
    bool operator==(const TFlowBandRecord&) const = default;
};

// The extended rate history; arrays of Count + 1 elements, row i in element i.
struct TFlowHistoryRecord {
    int Count = 0;
    TaryDouble Time, Q, P, GOR, Fw;
    TaryInteger FlowType;
    TaryBoolean Used;
    TaryDouble Qgn, Vap;
    bool operator==(const TFlowHistoryRecord&) const = default;
};

// One entry of the test-data cache: a series held in memory until the save.
struct TOriginalData {
    std::string Name;
    bool Selected = false;
    int Changed = 0;
    TTestDataRecord Data;
};
using TAryOriginalData = std::vector<TOriginalData>;

// ---- Helpers shared by the stored forms -------------------------------------------------------

// A real in the stored decimal form: shortest general form, at most 15 significant
// digits, "." always, exponent as "E-5" / "E15". Never depends on the locale.
std::string FormatStoredFloat(double x);
// Reads a stored real ("." or, when no "." is present and only one comma, ",");
// raises EConvertError when the text is not a number.
double ParseStoredFloat(std::string_view text);
// The array text of numbers and of pairs: the core's list text (JoinArrayText,
// JoinPairListText of tavix/core/Constants.h) over the stored forms of the
// numbers; read back with the core's SplitArrayText and SplitPairListText.
std::string JoinArrayText(const TaryDouble& values);
std::string JoinArrayText(const TaryInteger& values);
std::string JoinArrayText(const MTJsonRecord& pairs);
MTJsonRecord SplitPairArrayText(std::string_view text);

// The LineData text of a stored chart line: one "x,y;" line per point (CR LF
// after each), numbers in the stored form; and back (points from index 1).
std::string FormatLineData(const TTestDataRecord& points);
TTestDataRecord ParseLineData(std::string_view text);

// The ParamTable key of base parameter `index` (0..149). The table of base codes
// holds two codes twice; the later occurrence is stored under the code followed by
// "#2" so that both values survive a save.
std::string BaseParamStorageId(int index);

// Whether a name has the form the directory gives test data tables:
// "TestTable" followed by 1 to 9 digits.
bool IsTestTableName(std::string_view name);

// The name of the version mark kept in the engine's free ext-data block, and the
// layout version written by this program. Every change of a stored layout raises
// it by one and adds one upgrade step (document/src/Upgrade.cpp) that runs only
// for documents whose mark is below the new number:
//   1  the layouts of the first version (documents without a mark are upgraded)
//   2  chart pictures carry their format ("png"; older rows "emf")
//   3  the micro-injection leak-off values "a" and "Ka" are reals
//   4  the multi-well results under the system's codes, k and kh/mu in um2
//   5  the test information holds the standard conditions of the gas volumes
//   6  text columns sized in characters: room for the longest GB18030 form of
//      each character
//   7  the report title (ReportID) holds 100 characters
//   8  the test information holds the gas pseudo-time choice
//   9  the multiphase-flow table holds the deconvolution run
inline constexpr int kDocumentLayoutVersion = 9;

// ---- The interface ----------------------------------------------------------------------------

class TAbstractTavixFile {
public:
    TAbstractTavixFile() = default;
    virtual ~TAbstractTavixFile() = default;
    TAbstractTavixFile(const TAbstractTavixFile&) = delete;
    TAbstractTavixFile& operator=(const TAbstractTavixFile&) = delete;

    TFileInformationRecord FileInformation;
    bool Modified = false;
    bool IsOpen = false;

    // Lifecycle.
    virtual void UpgradeOldDocument() = 0;
    virtual void Close() { IsOpen = false; }
    virtual void Open(const TFileInformationRecord& /*info*/) { IsOpen = true; }
    // Opens the working copy a save writes into: a file beside the target that
    // nobody else knows yet, so its writes need no protection against being cut
    // short (a save that fails drops the whole file).
    virtual void OpenWorkingCopy(const TFileInformationRecord& info) { Open(info); }
    // Opens the document a user works on: it stays locked against a second
    // writer, and no write reaches the file until a save puts a new file in its
    // place; every write waits in memory (HeldChanges counts them) and closing
    // drops what waits.
    virtual void OpenDocument(const TFileInformationRecord& info) { Open(info); }
    // From now on every write waits in memory, as after OpenDocument (a save
    // turns its new file so before it becomes the document's file).
    virtual void HoldChanges() {}
    // Puts the open file in place under fileName, replacing the file there, and
    // keeps it open (and locked) under that name; from then on it is the
    // document's file. With claimTarget a file there that another open holds is
    // refused with EDocumentFileError and nothing changes.
    virtual void MoveInPlace(const std::string& fileName, bool claimTarget) = 0;
    // Writes the document as it reads now (what waits in memory included) into
    // a new file target, replacing one there, and forces it to the disk; the
    // open file is not written. Raises EDocumentFileError when it cannot.
    virtual void WriteCopy(const std::string& target) {
        Flush();
        std::filesystem::copy_file(FileInformation.FileName, target,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // The document reads as the document in another file (the recovery copy a
    // save wrote) from now on, held in memory like every write; the file itself
    // is not written. Raises EDocumentFileError (nothing changed) for a file
    // that is no sound document.
    virtual void TakeContentOf(const std::string& fileName) {
        throw EDocumentFileError("the document cannot take the content of " + fileName);
    }
    // The writes waiting in memory since the open, counted by operation; 0 for
    // a file that writes at once.
    virtual uint64_t HeldChanges() const { return 0; }
    // The size in bytes of the document as it reads now, what waits in memory
    // included; the file's size for a file that writes at once.
    virtual int64_t ImageSize() const {
        std::error_code ec;
        const auto size = std::filesystem::file_size(FileInformation.FileName, ec);
        return ec ? 0 : static_cast<int64_t>(size);
    }
    // HeldChanges when the document last counted as unchanged (the open, a
    // save, or the user's changes given up).
    uint64_t UnchangedAt = 0;
    // Forces what was written to the disk.
    virtual void Flush() {}
    virtual void CreateDocument(const TFileInformationRecord& info) = 0;
    virtual bool Compact() = 0;
    virtual void SetFileInformation(const TFileInformationRecord& /*info*/) {}
    virtual bool TableExists(const std::string& name) = 0;

    // Generic access.
    virtual TDocVariant GetFieldValue(const std::string& tableName, const std::string& fieldName,
                                      const std::string& filter) = 0;
    virtual void SetFieldValue(const std::string& tableName, const std::string& fieldName,
                               const TDocVariant& value, const std::string& filter) = 0;
    virtual int GetRecordCount(const std::string& name) = 0;
    virtual void EmptyTable(const std::string& name) = 0;

    // Test-table directory.
    // Drops a test data set's table and its directory row. Only a name the
    // directory gave a test set ("TestTable<n>" on a row of the test sets) is
    // deleted; any other name raises EDocumentFileError with nothing changed.
    virtual void DeleteTestTable(const std::string& name) = 0;
    virtual bool LocateSourceFile(const std::string& fileName) = 0;
    virtual std::string NextTestTableName() = 0;
    virtual void ReadTestTableList(bool includeSystem, TarryGlbRecord& list) = 0;
    virtual void AddTestTableEntry(int id, int cw, const std::string& bm, const std::string& wjm,
                                   const std::string& sjsm, int nr, bool selected) = 0;
    virtual void UpdateTestTableEntry(const std::string& bm, const std::string& sjsm, int nr) = 0;
    virtual void SetTestTableSelected(const std::string& bm, bool selected) = 0;
    virtual void DeleteRowsByBm(const std::string& tableName, const std::string& bm) = 0;

    // Parameters. ReadParam of a missing code sets R.Id to "0".
    virtual void ReadParam(const std::string& code, TParamRecord& r) = 0;
    virtual void WriteParam(const std::string& id, const std::string& name,
                            const std::string& symbol, const std::string& paramType,
                            double minValue, double maxValue, double value, double matchValue,
                            const std::string& paramUnit, double proportion, bool flag) = 0;
    // Base parameter by position: the stored row of BaseParamStorageId(index), or
    // for a document written before the duplicates were kept apart, the row of the
    // plain code. False when neither exists (R untouched).
    bool ReadBaseParam(int index, TParamRecord& r);
    void WriteBaseParam(int index, const TParamRecord& r);

    // Current state.
    virtual void ReadCurrentState(TCurrentState& s) = 0;
    virtual void WriteCurrentState(const TCurrentState& s) = 0;

    // Flow segments.
    virtual void ReadFlowSegment(int number, TFlowSegmentInformationRecord& r) = 0;
    virtual void WriteFlowSegment(int segmId, const std::string& segmName,
                                  const std::string& chartName, double segmStartDot,
                                  int segmStartDotNum, double segmEndDot, int segmEndDotNum,
                                  bool segmCalced) = 0;

    // Chart pictures and lines. The caller exports the chart; the bytes are stored.
    virtual bool ReadChartPicture(std::vector<uint8_t>& picture, int& chartTypeId,
                                  int& analMethTypeId, int& coorTypeId, std::string& chartName,
                                  std::string& chartTitle) = 0;
    virtual void WriteChartPicture(const std::vector<uint8_t>& picture, int chartTypeId,
                                   int analMethTypeId, int coorTypeId, const std::string& chartName,
                                   const std::string& chartTitle,
                                   const std::string& pictureFormat) = 0;
    virtual void ReadChartPictures(TChartPictureList& list) = 0;
    // Finds the line by R's four ids; fills R and the points (from index 1).
    virtual bool ReadLine(TLineInformationRecord& r, TTestDataRecord& points) = 0;
    virtual void WriteLine(int lineId, int chartTypeId, int coorTypeId, int analMethTypeId,
                           const std::string& lineName, const std::string& lineColor,
                           double lineDot, double lineSlop, const TTestDataRecord& points) = 0;

    // Result parameters. ParamResult is the value as text (empty: no value).
    virtual bool ReadResultParam(const std::string& code, int chartTypeId, int coorTypeId,
                                 int analMethTypeId, TResultParamRecord& r) = 0;
    virtual void WriteResultParam(bool flag, const std::string& id, const std::string& name,
                                  const std::string& symbol, const std::string& paramResult,
                                  const std::string& paramUnit, int chartTypeId, int coorTypeId,
                                  int analMethTypeId) = 0;
    virtual void ReadResultParams(TaryResultParams& list) = 0;
    virtual void DeleteResultParamsOfMethod(int analMethTypeId) = 0;
    // Removes the rows of one code under a chart, coordinate system and method.
    virtual void DeleteResultParam(const std::string& code, int chartTypeId, int coorTypeId,
                                   int analMethTypeId) = 0;

    // Well and test information.
    virtual void ReadWellBaseInfo(TWellBaseInfoRecord& w) = 0;
    virtual void WriteWellBaseInfo(const TWellBaseInfoRecord& w) = 0;
    virtual void ReadTestInfos(TTestInfosRecord& t) = 0;
    virtual void WriteTestInfos(const TTestInfosRecord& t) = 0;

    // Time series and the test-data cache.
    virtual void CreateTimeDataTable(const std::string& name) = 0;
    virtual void RecreateTimeDataTable(const std::string& name) = 0;
    virtual void ReadTimeDataTable(const std::string& name, TTestDataRecord& r) = 0;
    virtual void WriteTimeDataTable(const TTestDataRecord& r, const std::string& name) = 0;
    virtual bool CreateAPressHistoryDataTable() = 0;
    virtual void WriteAPressHistoryDataTable(const TTestDataRecord& r, const std::string& name) = 0;
    virtual void ReadAPressHistoryDataTable(const std::string& name, TTestDataRecord& r) = 0;
    virtual void ReadFlowHistoryTable(const std::string& name, TFlowHistoryRecord& r) = 0;
    virtual void WriteFlowHistoryTable(const TFlowHistoryRecord& r, const std::string& name) = 0;
    virtual void AddOriginalData(const TTestDataRecord& r, const std::string& name) = 0;
    virtual void RemoveOriginalData(const std::string& name) = 0;
    virtual void ReadOriginalData(const std::string& name, TTestDataRecord& r) = 0;
    // The cache itself (the analysis data's pending test tables).
    TAryOriginalData& OriginalData() { return OriginalData_; }
    const TAryOriginalData& OriginalData() const { return OriginalData_; }

    // Linked auxiliary tables.
#define TAVIX_AUX_OPS(Name, Arg)                                                                   \
    virtual bool Create##Name() = 0;                                                               \
    virtual void Write##Name(const Arg& value) = 0;                                                \
    virtual void Read##Name(Arg& value) = 0;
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

    // Single-row settings.
    TAVIX_AUX_OPS(OthersDataTable, TOthersRecord)
    TAVIX_AUX_OPS(FractureSpacTable, TaryDouble)
    TAVIX_AUX_OPS(FractureHalfLongTable, TaryDouble)
    TAVIX_AUX_OPS(FractureConductivityTable, TaryDouble)
    TAVIX_AUX_OPS(SuctionParamDataTable, TSuctionParamRecord)
    TAVIX_AUX_OPS(TMIParamDataTable, TMicroInjectionRecord)
    TAVIX_AUX_OPS(TSlopeTable, TSlopeRecord)
    TAVIX_AUX_OPS(MultiphaseFlowDataTable, MultiphaseFlowDataRecord)
#undef TAVIX_AUX_OPS
    virtual bool CreateTestDateTable() = 0;
    virtual void WriteTestDateTable(const std::string& text) = 0;
    virtual std::string ReadTestDateTable() = 0;
    virtual bool CreateBoforeNameTable() = 0;
    virtual void WriteBoforeNameTable(const std::string& text) = 0;
    virtual std::string ReadBoforeNameTable() = 0;
    virtual bool CreateCurrentNameTable() = 0;
    virtual void WriteCurrentNameTable(const std::string& text) = 0;
    virtual std::string ReadCurrentNameTable() = 0;
    // Flags: false when the table is missing or has no row.
    virtual bool CreateAutoNHMnjyTable() = 0;
    virtual void WriteAutoNHMnjyTable(bool value) = 0;
    virtual bool ReadAutoNHMnjyTable() = 0;
    virtual bool CreateManualTunTable() = 0;
    virtual void WriteManualTunTable(bool value) = 0;
    virtual bool ReadManualTunTable() = 0;
    // PVT calculation flags: 23 entries; liquidType is the well's fluid kind.
    virtual bool CreatePVTParamsIsCalTable() = 0;
    virtual void WritePVTParamsIsCalTable(const TaryInteger& flags) = 0;
    virtual void ReadPVTParamsIsCalTable(TaryInteger& flags, int liquidType) = 0;

    // Chart notes and flow bands.
    virtual bool CreateExplainInfoTable() = 0;
    virtual void WriteExplainInfo(const TExplainRecord& r) = 0;
    virtual bool ReadExplainInfos(int chartTypeId, int coorTypeId, int analMethTypeId,
                                  std::vector<TExplainRecord>& list) = 0;
    virtual bool DeleteExplainInfo(int chartTypeId, int coorTypeId, int analMethTypeId,
                                   int explainId) = 0;
    virtual bool CreateFlowBandInfoTable() = 0;
    virtual void WriteFlowBandInfoTable(const std::vector<TFlowBandRecord>& list) = 0;
    virtual bool ReadFlowBandInfoTable(std::vector<TFlowBandRecord>& list) = 0;

protected:
    TAryOriginalData OriginalData_;
};

} // namespace tavix
