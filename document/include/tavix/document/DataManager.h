#pragma once
// The open document in memory.
//
// TDataManager is the document root: it owns the document file (the open
// database), the base data, the test data sets, the analysis data and the
// coordinate systems of the plots, and it is the document view the models and
// flow segments read (base values, fluid kind, analysis method).
//
// TDocumentSession holds the one open document of the program with the state
// that goes with it (current state, current model, analysis record) and runs
// New, Open, Save, Save As and Close without any window. The open document's
// file changes only when the user saves: whatever the program or its windows
// write into the document waits in memory (the file is opened with
// OpenDocument), so a close without saving leaves the file byte for byte as it
// was, and such a write counts as a change (IsModified). Every save is atomic:
// the document as it reads is copied into a working copy beside the target, the
// managers are written into it, and it is compacted, flushed and renamed over
// the target; a failure leaves the old file as it was and is reported by an
// exception, with the document still modified. Save As leaves the file the
// document came from as it was. The document's
// file stays open and locked throughout, and the new file is locked before it
// takes the target's name. A target that another open holds (the document open
// in another instance of the program or another program) is refused before anything is written.

#include "tavix/core/PseudoPressureTable.h"
#include "tavix/core/StraightLineWellData.h"
#include "tavix/document/AnalysisDataManager.h"
#include "tavix/document/BaseDataManager.h"
#include "tavix/document/TavixFile.h"
#include "tavix/document/TestDataManager.h"
#include "tavix/model/Coordinate.h"
#include "tavix/model/DocumentView.h"
#include "tavix/model/Element.h"
#include "tavix/model/ModelContext.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavix {

// A document refused because another open holds it (another instance of the
// program or another program); the text is the user's, in the session's language.
class EDocumentInUse : public EDocumentFileError {
public:
    using EDocumentFileError::EDocumentFileError;
};

class TModel;
struct TModelCreation;
class TRecentFileManager;

// How document files are made and recognised: the database implementation in
// the program, a fake in tests. IsInUse (optional) tells whether another open
// holds a file.
struct TDocumentFileKind {
    std::function<std::unique_ptr<TAbstractTavixFile>()> Create;
    std::function<bool(const std::filesystem::path&)> IsDocumentFile;
    std::function<bool(const std::filesystem::path&)> IsInUse;
};
// The document file on the embedded database engine.
TDocumentFileKind DefaultDocumentFileKind();

class TDataManager : public TAbstractElement, public IDocumentView {
public:
    // A document root with an unopened file; coordinate system 1 in the language
    // and unit system given.
    TDataManager(std::unique_ptr<TAbstractTavixFile> file, std::string_view language = {},
                 std::string_view unitSystem = {});
    // Closes the file; nothing is written.
    ~TDataManager() override;
    TDataManager(const TDataManager&) = delete;
    TDataManager& operator=(const TDataManager&) = delete;

    TAnalysisDataManager AnalysisData;
    TBaseDataManager BaseData;
    TCoordinateItems Coordinates;
    std::unique_ptr<TAbstractTavixFile> DocumentFile;
    TTestDataManager TestData;

    void SetLanguage(std::string_view language) override;
    void SetUnitSystem(std::string_view unitSystem) override;
    void ResetCoordinateSystems(std::string_view language, std::string_view unitSystem);
    // The coordinate list made again for flow period `period` (its rate is the
    // rate history's row period + 1, CoordinateNumbersFor); the current index
    // becomes requested when the list has it, else 0. Language and units are
    // applied to the current system only; the others take theirs when they
    // become current.
    void BuildPeriodCoordinateSystems(int period, std::string_view language,
                                      std::string_view unitSystem, int requested);

    // Makes the flow periods and the pressure history ready for an analysis.
    // False (after a message) when the pseudo-pressure conversion has no table.
    bool PrepareAnalysisData();

    // The document view.
    int FluidKind() const override;
    int AnalysisMethod() const override;
    double BaseValue(int position) const override;
    double RateHistoryWaterCut(int row) const override;
    double RateHistoryGasOilRatio(int row) const override;

    // ---- A gas well's pseudo-time
    //
    // Within a shut-in the gas near the well is compressed back from the
    // flowing pressure, its viscosity and compressibility (and the wellbore's
    // storage) change several fold, and on real time the buildup is no
    // solution of the liquid equation the models solve; read on the gas's
    // normalised pseudo-time it is again (TGasShutInClock). The plots of a
    // period, its straight lines, the match and every model curve then run on
    // that clock.
    //
    // Whether the document can be read so: a gas kind (2 gas, 6 coal-bed or
    // shale gas, 7 gas-water) analysed on pseudo-pressure with a table.
    bool GasPseudoTimeApplies() const;
    // The deepest fall of the measured pressures below the initial pressure
    // ("2.8"), as a fraction of it; 0 without data.
    double DeepestDrawdown() const;
    // Whether the program proposes pseudo-time: the pressure falls by more than
    // GasPseudoTimeDrawdown of the initial pressure.
    bool GasPseudoTimeProposed() const;
    // Whether the shut-ins are read on pseudo-time: the user's choice
    // (TTestInfosRecord::GasPseudoTime), the proposal when none was made;
    // never while the record's pressures leave the table's range.
    bool GasPseudoTime() const override;
    // The measured pressures and the pseudo-pressure table's range (MPa) when
    // the pressures leave it (no pseudo-time can be read there); nothing when
    // they lie within it.
    struct TPressureRange {
        double RecordLow = 0, RecordHigh = 0, TableLow = 0, TableHigh = 0;
    };
    std::optional<TPressureRange> GasPseudoTimeOutOfRange() const;
    // The clock of the record: pseudo-time within every shut-in after a flow
    // (TGasShutInClock over the measured pressures, the reference pressure
    // "2.8", the temperature "2.9", the gas gravity "6.1" and the gas
    // composition's impurities) when GasPseudoTime holds; else every time
    // unchanged. Made again only when the
    // record, the rates or the gas data changed. Throws ETavixError when the
    // gas data give no pseudo-time.
    const TGasShutInClock& GasClock() const;
    // A gas well's flowing period analysed on pseudo-pressure (GasPseudoTimeApplies)
    // keeps test time: the gas's mu cg at the period's lowest measured pressure
    // over that at the initial pressure ("2.8"), the change of diffusivity near
    // the well that leaves the match's k and S approximate; nothing for a
    // shut-in, another fluid or method, or gas data that give no value.
    // periodId: the flow period from 1 (its rate the rate history's row
    // periodId + 1).
    std::optional<double> FlowingGasMuCtChange(int periodId) const;
    // A record (a rate history, a period's times) with its times read on
    // GasClock; unchanged where the gas data give no pseudo-time.
    TTestDataRecord OnGasClock(const TTestDataRecord& record) const;

private:
    mutable std::vector<double> GasClockKey_;
    mutable TGasShutInClock GasClock_;
};

// The fall below the initial pressure above which the program proposes
// pseudo-time for a gas well's shut-ins.
inline constexpr double GasPseudoTimeDrawdown = 0.2;
// A flowing gas period's change of mu cg near the well above which the match's
// note says that k and S are approximate.
inline constexpr double FlowingGasMuCtNoted = 1.25;

// The coordinate systems a period offers, by number: a shut-in period (rate 0)
// all five, the first period when it flows only 1, any other flowing period 1
// and 5.
std::vector<int> CoordinateNumbersFor(double periodRate, int period);

// The models' snapshot of a document: its base values, oil layer table,
// offset-well table, fracture spacings and half-lengths, gas composition and the
// times of its selected pressure data (the test data), with
// the block-shape setting and the current well record the caller holds (none
// when Well is null). The snapshot shares nothing with the document.
TModelContext TakeModelContext(const TDataManager& document,
                               std::string_view blockShapeSetting = {},
                               const TWellDataRecord* well = nullptr);

class TDocumentSession {
public:
    explicit TDocumentSession(TDocumentFileKind kind = DefaultDocumentFileKind());
    ~TDocumentSession();
    TDocumentSession(const TDocumentSession&) = delete;
    TDocumentSession& operator=(const TDocumentSession&) = delete;

    // The current state; its language and unit-system names are the program's and
    // survive every New and Open.
    TCurrentState CurrentState;
    std::unique_ptr<TModel> CurrentModel;
    TWellDataRecord AnalysisParams;
    // Set by the main window; either may stay unset (no model restored, no list).
    // The session gives the factory the document the model is for and the
    // program's language and unit system; the main window passes its factory,
    // adding the Python bridge:
    //   session.ModelFactory = [&f](const std::string& c, const TModelCreation& m) {
    //       return f.CreateModel(c, m); };
    std::function<std::unique_ptr<TModel>(const std::string& code, const TModelCreation& creation)>
        ModelFactory;
    TRecentFileManager* RecentFiles = nullptr;
    // The main window's option that enables storing chart pictures.
    bool StoreChartPictures = false;
    // After a load: the stored model code gave no model ("message54" and the
    // code are among NotRestored).
    bool ModelMissing = false;
    // After a load: the model is layered with layer rates (2nd letter "A", 7th
    // "R") and the oil-layer table gives some layer a non-zero rate ("Czll"); the
    // main window then ticks its layer-rates option ("考虑流量").
    bool LayerRatesAtLoad = false;
    // Rewrites a model code of an older scheme (the main window's
    // ConvertOldModelCode); a load tries the rewritten code when no model answers
    // the stored one, and the current state keeps the code that made the model.
    std::function<std::string(const std::string& code)> ConvertModelCode;
    // After a load: what of the stored state could not be restored (the model, a
    // coordinate system, a layer count), one text each in the program's language; the
    // document opened with the rest and its file is unchanged.
    std::vector<std::string> NotRestored;
    // The document opened last analyses on pseudo-pressure but its stored table
    // is missing or unfit: the program rebuilds it (and reports when it cannot).
    bool PseudoPressureRebuildNeeded = false;

    TDataManager* DataManager() { return Document_.get(); }
    const TDataManager* DataManager() const { return Document_.get(); }

    bool IsOpen() const { return Document_ != nullptr; }
    // The snapshot a model is made or refreshed with: the open document's, with
    // the current state's block shape and the analysis well record; an empty one
    // without a document.
    TModelContext ModelContext() const;
    // The document was changed since it was opened or saved: marked so, or
    // written into (the writes wait in memory for the save).
    bool IsModified() const;
    // The editing windows mark the document changed; false also counts what
    // was written so far as no change.
    void SetModified(bool modified);
    // The file of the open document; empty when none is open.
    std::filesystem::path FileName() const;
    bool IsDocumentFile(const std::filesystem::path& fileName) const;

    // The scratch document New creates: "Default.tavix" in the per-user data folder.
    static std::filesystem::path DefaultScratchFile();
    // A fresh document saved at once as scratchFile (an older one is replaced; the
    // folder is created when missing).
    void New(const std::filesystem::path& scratchFile);
    // Loads a document; on failure the document open before stays open.
    void Open(const std::filesystem::path& fileName);
    // Writes the document into its own file.
    void Save();
    // Writes the document into fileName and makes it the document's file; the
    // file it came from is not written.
    void SaveAs(const std::filesystem::path& fileName);

    // ---- Changes kept against a crash
    // The file changes only when the user saves. A window whose edits must
    // outlive a crash or a kill before the next save (the pre-processing edits)
    // keeps the document as it stands in a recovery copy in the per-user data
    // folder, never in the document's file. A save, Save As or Close drops it;
    // one that a session left behind is offered when that document is opened
    // next, as long as its file is still the one the copy was made from.
    struct TRecoveryCopy {
        std::filesystem::path File;
        std::string Written; // when, local time, "yyyy-mm-dd hh:mm:ss"
    };
    static std::filesystem::path RecoveryFolder();
    // The copy a session left of the document in fileName; none when there is
    // none, or when the file has changed since the copy was made (such a copy
    // is dropped).
    static std::optional<TRecoveryCopy> RecoveryCopyOf(const std::filesystem::path& fileName);
    // The open document as it stands into its recovery copy (written whole
    // beside it and renamed into place): neither the document nor its file
    // changes. Raises EDocumentFileError when it cannot; nothing for a document
    // without a file.
    void SaveRecoveryCopy();
    // Opens fileName as Open does, with the document its recovery copy holds:
    // the file stays as it is until a save, and the document counts as changed.
    void OpenRecovered(const std::filesystem::path& fileName);
    // The copies whose session ended without closing its document (the program
    // died: a crash, a kill, the system's end) and whose document is still the
    // file the copy was made from, the latest first; a copy of a session still
    // running (its process is alive) is none of them.
    struct TOrphanedCopy {
        std::filesystem::path Document;
        std::string Written;
    };
    static std::vector<TOrphanedCopy> OrphanedRecoveryCopies();
    // Drops the recovery copy of fileName's document, if there is one.
    static void DiscardRecoveryCopy(const std::filesystem::path& fileName) noexcept;

    // For the crash tests only: a deliberately broken save that renames the
    // working copy into place before writing into it.
    static bool& RenameBeforeWritingForTests();
    // For the tests only: the free bytes a save finds in a folder, in place of
    // the file system's figure.
    static std::function<uint64_t(const std::filesystem::path&)>& AvailableSpaceForTests();
    // Frees the open document without saving.
    void Close();

private:
    // Writes the document into target. With copyOnly the new file is closed
    // once it is in place and the document keeps its own file and marks (a
    // recovery copy); otherwise the new file becomes the document's.
    void SaveInto(TDataManager& document, const std::filesystem::path& target,
                  bool copyOnly = false);
    void OpenFile(const std::filesystem::path& fileName, const std::filesystem::path* content);
    void WriteDocument(TDataManager& document, TAbstractTavixFile& file);
    bool HoldsFile(const std::filesystem::path& fileName) const;
    std::string InUseText(const std::filesystem::path& fileName, bool opening) const;
    std::unique_ptr<TDataManager> Load(const std::filesystem::path& fileName);
    void Install(std::unique_ptr<TDataManager> document);
    // The current model of a document being opened, with its flow segments,
    // parameters and layer count; null (and ModelMissing) where it cannot be
    // made. What cannot be restored is added to notRestored.
    std::unique_ptr<TModel> RestoreModel(TDataManager& doc, TCurrentState& state,
                                         TWellDataRecord& params,
                                         std::vector<std::string>& notRestored);

    TDocumentFileKind Kind_;
    std::unique_ptr<TDataManager> Document_;
};

// The analysis state after the test data changed: no period, no period data, no
// pressure history (nor current pressure data). Nothing without a document.
void ResetAnalysisState(TDocumentSession& session);

// The name of a document text field the user types (DocumentFieldName.ini of
// the language: "Table.Column"); the column's own name when it has none.
std::string DocumentFieldName(std::string_view table, std::string_view column,
                              std::string_view language);
// The user's text of a save refused for a text too long for its field: the
// field's name, its limit and the text's length in characters (message5900).
std::string TextTooLongMessage(const ETextTooLong& error, std::string_view language);
// The user's text of a document refused for its newer layout: the document's
// format number and the newest this version reads (message7163).
std::string NewerDocumentMessage(const ENewerDocument& error, std::string_view language);
// The user's text of a save that failed on the file system: the program's own
// reason for the failure the engine's text names (a read-only disk, a full one,
// no permission, a name too long, a missing folder, a file planted in a working
// file's place), and a general one otherwise, naming the target (message7165 to
// message7173). The engine's text goes to the log, not to the user.
std::string SaveFailureMessage(std::string_view engineText, const std::filesystem::path& target,
                               std::string_view language);
// The user's text of a save refused for want of room on the disk: the room the
// save needs, the folder and the room it has, in MB (message7164).
std::string NoRoomToSaveMessage(const ENoRoomToSave& error, std::string_view language);
// The same text for a limit met at the field as the user types (message5901).
std::string FieldLimitMessage(std::string_view table, std::string_view column, int limit,
                              std::string_view language);

} // namespace tavix
