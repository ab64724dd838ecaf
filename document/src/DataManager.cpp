// The document root and the New / Open / Save / Save As / Close sequences.

#include "tavix/document/DataManager.h"
#include "tavix/document/MultiphaseValues.h"

#include "tavix/core/DmMain.h"
#include "tavix/core/Errors.h"
#include "tavix/core/Folders.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/Notifier.h"
#include "tavix/core/PseudoPressureTable.h"
#include "tavix/core/TextFile.h"
#include "tavix/document/DocumentState.h"
#include "tavix/document/RecentFileManager.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/model/Model.h"
#include "tavix/model/WellData.h"
#include "tavix/tinydb/Database.h"

#if __has_include("tavix/document/TinydbTavixFile.h")
#include "tavix/document/TinydbTavixFile.h"
#define TAVIX_HAS_TINYDB_DOCUMENT_FILE 1
#endif

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <sys/statvfs.h>
#include <unistd.h>

namespace tavix {

namespace fs = std::filesystem;

TDocumentFileKind DefaultDocumentFileKind() {
    TDocumentFileKind kind;
    kind.Create = []() -> std::unique_ptr<TAbstractTavixFile> {
#ifdef TAVIX_HAS_TINYDB_DOCUMENT_FILE
        return std::make_unique<TTinydbTavixFile>();
#else
        throw EDocumentFileError("this build has no document file implementation");
#endif
    };
    kind.IsDocumentFile = [](const fs::path& fileName) {
        return tinydb::TTinyDatabase::IsDatabaseFile(fileName.string());
    };
    kind.IsInUse = [](const fs::path& fileName) {
        return tinydb::TTinyDatabase::IsInUse(fileName.string());
    };
    return kind;
}

// ---- TDataManager ------------------------------------------------------------------------------

TDataManager::TDataManager(std::unique_ptr<TAbstractTavixFile> file, std::string_view language,
                           std::string_view unitSystem)
    : BaseData(language, unitSystem), DocumentFile(std::move(file)) {
    if (!DocumentFile)
        throw std::invalid_argument("TDataManager: no document file");
    ResetCoordinateSystems(language, unitSystem);
    AnalysisData.RecordClock = [this]() -> const TGasShutInClock& { return GasClock(); };
}

TDataManager::~TDataManager() {
    try {
        if (DocumentFile)
            DocumentFile->Close();
    } catch (...) {
    }
}

void TDataManager::SetLanguage(std::string_view language) {
    BaseData.SetLanguage(language);
    TestData.SetLanguage(language);
    Coordinates.SetLanguage(language);
}

void TDataManager::SetUnitSystem(std::string_view unitSystem) {
    BaseData.SetUnitSystem(unitSystem);
    TestData.SetUnitSystem(unitSystem);
    Coordinates.SetUnitSystem(unitSystem);
}

void TDataManager::ResetCoordinateSystems(std::string_view language, std::string_view unitSystem) {
    Coordinates.Clear();
    const std::string lang = language.empty() ? CurrentLanguageName() : std::string(language);
    auto coordinate = std::make_unique<TCoordinate>(1, lang, this);
    coordinate->SetDocument(this);
    // The axis titles of the language first; the units append their labels.
    coordinate->SetLanguage(lang);
    if (!unitSystem.empty())
        coordinate->SetUnitSystem(unitSystem);
    Coordinates.Add(std::move(coordinate));
    Coordinates.CurrentIndex = 0;
}

std::vector<int> CoordinateNumbersFor(double periodRate, int period) {
    if (periodRate == 0)
        return {1, 2, 3, 4, 5};
    if (period == 1)
        return {1};
    return {1, 5};
}

void TDataManager::BuildPeriodCoordinateSystems(int period, std::string_view language,
                                                std::string_view unitSystem, int requested) {
    const TTestDataRecord& rates = AnalysisData.RateHistory;
    const auto row = static_cast<size_t>(std::max(period, 0)) + 1;
    const double rate = period >= 0 && row < rates.Value.size() ? rates.Value[row] : 0.0;
    Coordinates.Clear();
    for (const int number : CoordinateNumbersFor(rate, period)) {
        auto coordinate = std::make_unique<TCoordinate>(number, language, this);
        coordinate->SetDocument(this);
        Coordinates.Add(std::move(coordinate));
    }
    Coordinates.CurrentIndex = requested >= 0 && requested < Coordinates.Count() ? requested : 0;
    TCoordinate& current = Coordinates.GetItem(Coordinates.CurrentIndex);
    current.SetLanguage(language);
    if (!unitSystem.empty())
        current.SetUnitSystem(unitSystem);
}

bool TDataManager::PrepareAnalysisData() {
    TAnalysisDataManager& a = AnalysisData;
    if (a.CurrentData.Count <= 0)
        return true;
    const std::string caption = "提示";
    try {
        a.FlowPeriods = a.RateHistory;
        // An observation well (the interference test kinds 2 and 3 of the well
        // form) is measured from the static level; the formation pressure
        // typed stands for it on the pressure scale only.
        const int testWellType = BaseData.TestInfos.TestWellType;
        a.ObservationWell = testWellType == 2 || testWellType == 3;
        const TParam* formation = BaseData.BaseParams.FindByCode("2.8");
        a.StaticLevel.reset();
        if (a.ObservationWell && BaseData.TestInfos.LiquidAMethod != 0 && formation &&
            formation->Value > 0 && std::isfinite(formation->Value))
            a.StaticLevel = formation->Value;
        if (BaseData.TestInfos.LiquidAMethod != 0) {
            if (a.PressureHistory.Count <= 0)
                a.PressureHistory = a.CurrentData;
            return true;
        }
        const TMPDataRecord& table = BaseData.PseudoPressureTable;
        const bool hasTable = table.Count > 0 && !table.PseudoPressure.empty();
        if (a.PressureHistory.Count <= 0 && hasTable) {
            // The table's pressures (the fixed PVT grid for a table the program
            // built) against its pseudo-pressures, from index 1.
            const size_t n = std::min(table.Pressure.size(), table.PseudoPressure.size());
            if (n == 0)
                throw EDocumentFileError("the pseudo-pressure table has no points");
            TaryDouble pressures(n + 1, 0.0), pseudo(n + 1, 0.0);
            for (size_t i = 0; i < n; ++i) {
                pressures[i + 1] = table.Pressure[i];
                pseudo[i + 1] = table.PseudoPressure[i];
            }
            a.PressureHistory.Time = a.CurrentData.Time;
            a.PressureHistory.Count = a.CurrentData.Count;
            InterpolateTableSmooth(pressures, pseudo, a.CurrentData.Value, a.PressureHistory.Value);
            return true;
        }
        if (hasTable)
            return true;
        GetNotifier().ShowMessageBox(caption, "计算出错，请调整PVT参数！",
                                     TMessageKind::Information);
        return false;
    } catch (const std::exception&) {
        GetNotifier().ShowMessageBox(caption, "计算出错，请输入或调整参数后再尝试！",
                                     TMessageKind::Information);
        return false;
    }
}

int TDataManager::FluidKind() const {
    return BaseData.WellBaseInfo.LiquidType;
}

int TDataManager::AnalysisMethod() const {
    return BaseData.TestInfos.LiquidAMethod;
}

double TDataManager::BaseValue(int position) const {
    if (position < 0 || position >= BaseData.BaseParams.Count())
        throw std::out_of_range("base parameter " + std::to_string(position) + " out of range");
    return BaseData.BaseParams[position].Value;
}

namespace {

// Some layer of the table has a rate that is a number other than 0.
bool AnyLayerRate(const TaryLayerInfo_Oil& layers) {
    return std::any_of(layers.begin(), layers.end(), [](const TLayerInfo_OilRecord& r) {
        double rate = 0;
        const char* first = r.Czll.data();
        const char* last = first + r.Czll.size();
        const auto [end, error] = std::from_chars(first, last, rate);
        return error == std::errc() && end == last && rate != 0;
    });
}

} // namespace

TModelContext TakeModelContext(const TDataManager& document, std::string_view blockShapeSetting,
                               const TWellDataRecord* well) {
    const TBaseDataManager& base = document.BaseData;
    TModelContext context;
    context.BaseValues = BaseValuesOf(document);
    for (const TLayerInfo_OilRecord& r : base.LayerInfoOil) {
        context.LayerInfo_Oil.push_back({r.LayerName, r.Yxhd, r.Kxd, r.Zhysxs, r.Czll});
    }
    for (const TOn_WellInfoRecord& r : base.OnWellInfo) {
        context.On_WellInfo.push_back({r.WellName, r.X_Pos, r.Y_Pos, r.Q_Pos, r.Tp_Pos});
    }
    context.FractureSpacings = base.FractureSpacings;
    context.FractureHalfLengths = base.FractureHalfLengths;
    const TGasBuildupRecord& g = base.GasBuildup;
    context.GasBuildup = TContextGasComposition{g.C1,  g.C2, g.C3, g.iC4, g.nC4, g.iC5,
                                                g.nC5, g.C6, g.C7, g.N2,  g.H2S, g.CO2};
    context.Standard = base.TestInfos.Standard();
    context.BlockShapeSetting = std::string(blockShapeSetting);
    const TTestDataRecord& points = document.AnalysisData.CurrentData;
    for (int i = 1; i <= points.Count && static_cast<std::size_t>(i) < points.Time.size(); ++i) {
        context.TestDataTimes.push_back(points.Time[static_cast<std::size_t>(i)]);
    }
    if (well != nullptr) {
        context.CurrentWellData = *well;
    }
    return context;
}

TModelContext TDocumentSession::ModelContext() const {
    const TDataManager* document = DataManager();
    return document != nullptr
               ? TakeModelContext(*document, CurrentState.PrepareToolBool, &AnalysisParams)
               : TModelContext{};
}

namespace {
double HistoryValue(const TFlowHistoryRecord& h, const TaryDouble& values, int row) {
    if (row < 1 || row > h.Count || static_cast<size_t>(row) >= values.size())
        return 0;
    return values[static_cast<size_t>(row)];
}
} // namespace

double TDataManager::RateHistoryWaterCut(int row) const {
    return HistoryValue(AnalysisData.ExRateHistory, AnalysisData.ExRateHistory.Fw, row);
}

double TDataManager::RateHistoryGasOilRatio(int row) const {
    return HistoryValue(AnalysisData.ExRateHistory, AnalysisData.ExRateHistory.GOR, row);
}

// ---- A gas well's pseudo-time ------------------------------------------------------------------

namespace {

double BaseParamValue(const TBaseDataManager& base, const char* code) {
    const TParam* p = base.BaseParams.FindByCode(code);
    return p ? p->Value : 0.0;
}

// The gas's conditions for its property tables: the reference pressure and
// the reservoir temperature, the gravity and the impurities of the well data.
TGasTableConditions GasConditions(const TBaseDataManager& base) {
    TGasTableConditions gas;
    gas.ReferencePressure = BaseParamValue(base, "2.8");
    gas.Temperature = BaseParamValue(base, "2.9");
    gas.Gamma = BaseParamValue(base, "6.1");
    gas.yN2 = base.GasComposition.size() > 0 ? base.GasComposition[0] : 0.0;
    gas.yCO2 = base.GasComposition.size() > 1 ? base.GasComposition[1] : 0.0;
    gas.yH2S = base.GasComposition.size() > 2 ? base.GasComposition[2] : 0.0;
    return gas;
}

// The measured record's times and pressures (MPa) from index 0, each time after
// the one before.
void MeasuredPoints(const TTestDataRecord& data, std::vector<double>& t, std::vector<double>& p) {
    const int n = std::min<int>(
        data.Count, static_cast<int>(std::min(data.Time.size(), data.Value.size())) - 1);
    for (int i = 1; i <= n; ++i) {
        const double ti = data.Time[static_cast<size_t>(i)];
        const double pi = data.Value[static_cast<size_t>(i)];
        if (std::isfinite(ti) && std::isfinite(pi) && (t.empty() || ti > t.back())) {
            t.push_back(ti);
            p.push_back(pi);
        }
    }
}

} // namespace

bool TDataManager::GasPseudoTimeApplies() const {
    const int kind = FluidKind();
    return AnalysisMethod() == 0 && (kind == 2 || kind == 6 || kind == 7) &&
           BaseData.PseudoPressureTable.Count > 0;
}

double TDataManager::DeepestDrawdown() const {
    const double pi = BaseParamValue(BaseData, "2.8");
    const TTestDataRecord& data = AnalysisData.CurrentData;
    double lowest = pi;
    for (int i = 1; i <= data.Count && static_cast<size_t>(i) < data.Value.size(); ++i) {
        if (std::isfinite(data.Value[static_cast<size_t>(i)]))
            lowest = std::min(lowest, data.Value[static_cast<size_t>(i)]);
    }
    return pi > 0 ? std::max(0.0, (pi - lowest) / pi) : 0.0;
}

bool TDataManager::GasPseudoTimeProposed() const {
    return GasPseudoTimeApplies() && DeepestDrawdown() > GasPseudoTimeDrawdown;
}

bool TDataManager::GasPseudoTime() const {
    if (!GasPseudoTimeApplies() || GasPseudoTimeOutOfRange())
        return false;
    switch (BaseData.TestInfos.GasPseudoTime) {
    case 1:
        return true;
    case 2:
        return false;
    default:
        return GasPseudoTimeProposed();
    }
}

std::optional<TDataManager::TPressureRange> TDataManager::GasPseudoTimeOutOfRange() const {
    const TMPDataRecord& table = BaseData.PseudoPressureTable;
    const size_t n = std::min({static_cast<size_t>(std::max(table.Count, 0)), table.Pressure.size(),
                               table.PseudoPressure.size()});
    std::vector<double> t, p;
    MeasuredPoints(AnalysisData.CurrentData, t, p);
    if (n < 2 || p.empty())
        return std::nullopt;
    // Index 0 is the origin (pressure 0): the table reads from its first point.
    TPressureRange r;
    r.TableLow = table.Pressure[1];
    r.TableHigh = table.Pressure[n - 1];
    r.RecordLow = *std::min_element(p.begin(), p.end());
    r.RecordHigh = *std::max_element(p.begin(), p.end());
    if (r.RecordLow >= r.TableLow && r.RecordHigh <= r.TableHigh)
        return std::nullopt;
    return r;
}

const TGasShutInClock& TDataManager::GasClock() const {
    const bool on = GasPseudoTime();
    const TTestDataRecord& q = AnalysisData.RateHistory;
    const TTestDataRecord& data = AnalysisData.CurrentData;
    const TBaseDataManager& base = BaseData;
    // What the clock is made of; the same key gives the same clock.
    std::vector<double> key = {on ? 1.0 : 0.0};
    if (on) {
        for (const char* code : {"2.8", "2.9", "6.1"})
            key.push_back(BaseParamValue(base, code));
        for (size_t i = 0; i < 3 && i < base.GasComposition.size(); ++i)
            key.push_back(base.GasComposition[i]);
        key.insert(key.end(), q.Time.begin(), q.Time.end());
        key.insert(key.end(), q.Value.begin(), q.Value.end());
        key.push_back(static_cast<double>(data.Count));
        key.insert(key.end(), data.Time.begin(), data.Time.end());
        key.insert(key.end(), data.Value.begin(), data.Value.end());
    }
    if (key == GasClockKey_)
        return GasClock_;
    GasClock_ = TGasShutInClock();
    GasClockKey_.clear();
    if (on) {
        std::vector<std::pair<double, double>> shutIns;
        bool flowed = false;
        const int rows =
            std::min<int>(q.Count, static_cast<int>(std::min(q.Time.size(), q.Value.size())) - 1);
        for (int i = 2; i <= rows; ++i) {
            const auto k = static_cast<size_t>(i);
            if (q.Value[k] == 0.0 && flowed && q.Time[k] > q.Time[k - 1])
                shutIns.emplace_back(q.Time[k - 1], q.Time[k]);
            flowed = flowed || q.Value[k] != 0.0;
        }
        std::vector<double> t, p;
        MeasuredPoints(data, t, p);
        if (!shutIns.empty() && t.size() >= 2) {
            GasClock_ = TGasShutInClock(GasConditions(base), t, p,
                                        shutIns); // throws before the key is kept
        }
    }
    GasClockKey_ = std::move(key);
    return GasClock_;
}

std::optional<double> TDataManager::FlowingGasMuCtChange(int periodId) const {
    const TTestDataRecord& q = AnalysisData.RateHistory;
    const auto k = static_cast<size_t>(periodId);
    if (!GasPseudoTimeApplies() || periodId < 1 || k + 1 >= q.Value.size() ||
        static_cast<int>(k) + 1 > q.Count || q.Value[k + 1] == 0.0)
        return std::nullopt;
    const double start = q.Time[k], end = q.Time[k + 1];
    const TTestDataRecord& data = AnalysisData.CurrentData;
    std::optional<double> lowest;
    for (int i = 1; i <= data.Count && static_cast<size_t>(i) < data.Value.size(); ++i) {
        const auto j = static_cast<size_t>(i);
        if (j < data.Time.size() && data.Time[j] > start && data.Time[j] <= end &&
            std::isfinite(data.Value[j]))
            lowest = std::min(lowest.value_or(data.Value[j]), data.Value[j]);
    }
    if (!lowest)
        return std::nullopt;
    try {
        return GasMuCgRatio(GasConditions(BaseData), *lowest);
    } catch (const ETavixError&) {
        return std::nullopt;
    }
}

TTestDataRecord TDataManager::OnGasClock(const TTestDataRecord& record) const {
    TTestDataRecord out = record;
    try {
        const TGasShutInClock& clock = GasClock();
        if (!clock.Identity()) {
            for (size_t i = 1; i < out.Time.size(); ++i)
                out.Time[i] = clock(out.Time[i]);
        }
    } catch (const ETavixError&) {
        // Gas data that give no pseudo-time: the record on test time, as the
        // period's plots and the match then read it.
    }
    return out;
}

namespace {

std::string WithValues(std::string text, const std::vector<std::string>& values) {
    for (size_t i = values.size(); i-- > 0;) {
        const std::string hole = "%" + std::to_string(i + 1);
        for (size_t at = text.find(hole); at != std::string::npos;
             at = text.find(hole, at + values[i].size()))
            text.replace(at, hole.size(), values[i]);
    }
    return text;
}

} // namespace

// ---- Files -------------------------------------------------------------------------------------

namespace {

// A fresh name beside target for the working copy a save writes into.
fs::path TempBeside(const fs::path& target) {
    fs::path parent = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::string pattern = (parent / ("." + target.filename().string() + ".saving-XXXXXX")).string();
    int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        throw EDocumentFileError("cannot create a file beside " + target.string() + ": " +
                                 std::strerror(errno));
    ::close(fd);
    return fs::path(pattern);
}

// Removes what saves or upgrades of target that were cut short left beside it:
// working copies and the files made on their way (".<name>.saving-..." or
// ".<name>.upgrade...", with any further leading dots and endings), unless an
// open holds one. Called only while this program holds target (the open's lock
// or the save's), so no other save onto it can be under way; a symbolic link of
// such a name is not ours and stays.
void RemoveLeftovers(const fs::path& target, const std::function<bool(const fs::path&)>& inUse) {
    fs::path parent = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const std::string saving = target.filename().string() + ".saving-";
    const std::string upgrade = target.filename().string() + ".upgrade.";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(parent, ec)) {
        const std::string name = entry.path().filename().string();
        const size_t dots = name.find_first_not_of('.');
        if (dots == 0 || dots == std::string::npos ||
            (name.compare(dots, saving.size(), saving) != 0 &&
             name.compare(dots, upgrade.size(), upgrade) != 0))
            continue;
        std::error_code e;
        if (entry.is_symlink(e) || !entry.is_regular_file(e) || (inUse && inUse(entry.path())))
            continue;
        fs::remove(entry.path(), e);
    }
}

// A save writes a working copy beside the target and compacts it into a second
// copy before the rename; while the tables are rewritten the working copy grows
// to about twice the document, and the compacted one is about 1.4 times it, so at
// its peak a save has up to some 3.4 times the document beside it (4.4 times
// with the document itself, as measured on a 126 MB document; a save that
// rewrites little has twice the document beside it, which
// DocumentSave.TheSpaceCheckCoversTheSavesPeak samples).
// The test data waiting in memory count with their samples' bytes.
constexpr double kSavePeakFactor = 3.6;
constexpr uint64_t kSaveSlack = 4u << 20;

uint64_t SaveSpaceNeeded(const TAbstractTavixFile& file) {
    uint64_t pending = 0;
    for (const TOriginalData& o : file.OriginalData())
        if (o.Changed)
            pending += (o.Data.Time.size() + o.Data.Value.size()) * 12;
    const auto image = static_cast<uint64_t>(std::max<int64_t>(file.ImageSize(), 0));
    return static_cast<uint64_t>(static_cast<double>(image + pending) * kSavePeakFactor) +
           kSaveSlack;
}

// Refuses a save, before anything is written, that the disk of target's folder
// cannot hold at its peak; a folder whose room cannot be read is let through
// (the save then reports what fails).
void RequireRoomToSave(const fs::path& target, const TAbstractTavixFile& file) {
    const fs::path parent = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    uint64_t available = 0;
    if (const auto& test = TDocumentSession::AvailableSpaceForTests()) {
        available = test(parent);
    } else {
        struct statvfs st {};
        if (::statvfs(parent.c_str(), &st) != 0)
            return;
        available = static_cast<uint64_t>(st.f_bavail) * st.f_frsize;
    }
    const uint64_t needed = SaveSpaceNeeded(file);
    if (available < needed)
        throw ENoRoomToSave(parent.string(), needed, available);
}

TFileInformationRecord InfoFor(const fs::path& fileName) {
    TFileInformationRecord info;
    info.FileName = fileName.string();
    return info;
}

} // namespace

// ---- TDocumentSession --------------------------------------------------------------------------

TDocumentSession::TDocumentSession(TDocumentFileKind kind) : Kind_(std::move(kind)) {
    if (!Kind_.Create || !Kind_.IsDocumentFile)
        throw std::invalid_argument("TDocumentSession: incomplete document file kind");
}

TDocumentSession::~TDocumentSession() {
    Close();
}

bool TDocumentSession::IsModified() const {
    if (!Document_)
        return false;
    // A write that waits in memory for the save is a change, whichever window
    // made it.
    const TAbstractTavixFile& file = *Document_->DocumentFile;
    return file.Modified || file.HeldChanges() != file.UnchangedAt;
}

void TDocumentSession::SetModified(bool modified) {
    if (!Document_)
        return;
    TAbstractTavixFile& file = *Document_->DocumentFile;
    file.Modified = modified;
    if (!modified)
        file.UnchangedAt = file.HeldChanges();
}

fs::path TDocumentSession::FileName() const {
    if (!Document_)
        return {};
    return fs::path(Document_->DocumentFile->FileInformation.FileName);
}

bool TDocumentSession::IsDocumentFile(const fs::path& fileName) const {
    std::error_code ec;
    return fs::is_regular_file(fileName, ec) && Kind_.IsDocumentFile(fileName);
}

void TDocumentSession::Install(std::unique_ptr<TDataManager> document) {
    Close();
    Document_ = std::move(document);
}

void TDocumentSession::Close() {
    if (!Document_)
        return;
    // Closed without a save, the document's changes are given up: the copy that
    // kept them against a crash goes with them.
    DiscardRecoveryCopy(FileName());
    CurrentModel.reset();
    Document_.reset();
}

void TDocumentSession::WriteDocument(TDataManager& document, TAbstractTavixFile& file) {
    document.BaseData.SaveToFile(file);
    document.AnalysisData.SaveToFile(file, document.BaseData);
    if (CurrentState.CurrentPeriodId >= 0 && !CurrentState.CurrenModelId.empty() && CurrentModel) {
        SaveModelParamResults(file, CurrentModel.get());
        SaveFlowSegments(CurrentModel->FlowSegments, file);
        // The segment last worked on, whose plot the straight-line window
        // shows again when the document is reopened.
        CurrentState.CurrentSegmId = CurrentModel->FlowSegments.CurrentIndex;
    }
    CurrentState.CurrentCoorId = document.Coordinates.CurrentIndex;
    SaveCurrentState(file, CurrentState);
}

bool TDocumentSession::HoldsFile(const fs::path& fileName) const {
    if (!Document_)
        return false;
    std::error_code ec;
    const fs::path own = FileName();
    return !own.empty() && fs::equivalent(own, fileName, ec);
}

std::string TDocumentSession::InUseText(const fs::path& fileName, bool opening) const {
    // The lock says only that some open holds the file: another instance of
    // this program, or another program.
    return WithValues(
        GetMessageText(opening ? "message7172" : "message7171", CurrentState.CurrentLanguageName),
        {fileName.string()});
}

bool& TDocumentSession::RenameBeforeWritingForTests() {
    static bool broken = false;
    return broken;
}

std::function<uint64_t(const fs::path&)>& TDocumentSession::AvailableSpaceForTests() {
    static std::function<uint64_t(const fs::path&)> space;
    return space;
}

void TDocumentSession::SaveInto(TDataManager& document, const fs::path& target, bool copyOnly) {
    if (target.empty())
        throw EDocumentFileError("the document has no file name");
    TAbstractTavixFile& file = *document.DocumentFile;
    const fs::path own = file.FileInformation.FileName;
    std::error_code ec;
    const bool hasOwn = !own.empty() && fs::is_regular_file(own, ec);
    // The target is this program's own when the document (or the one New
    // replaces) is that file: its lock is ours and guards it through the save.
    // Any other file there is claimed when it is replaced, and refused now when
    // another open holds it.
    const bool ours =
        !copyOnly && (HoldsFile(target) || (hasOwn && fs::equivalent(own, target, ec)));
    if (!ours && fs::exists(target, ec) && Kind_.IsInUse && Kind_.IsInUse(target))
        throw EDocumentInUse(InUseText(target, false));
    if (ours)
        RemoveLeftovers(target, Kind_.IsInUse);
    RequireRoomToSave(target, file);

    // The document stays open, and its file locked, until the new file is in
    // place under the target's name, locked too.
    std::unique_ptr<TAbstractTavixFile> fresh = Kind_.Create();
    const fs::path temp = TempBeside(target);
    // The test-data cache goes with the file object that writes it; the marks of
    // what still needs writing come back with it when the save fails.
    std::vector<int> changed;
    for (const TOriginalData& o : file.OriginalData())
        changed.push_back(o.Changed);
    bool cacheMoved = false;
    const auto giveCacheBack = [&] {
        file.OriginalData() = std::move(fresh->OriginalData());
        for (size_t i = 0; i < changed.size() && i < file.OriginalData().size(); ++i)
            file.OriginalData()[i].Changed = changed[i];
    };
    try {
        if (hasOwn) {
            // Windows write some things (pictures, lines, emptied tables) into
            // the open document, where they wait in memory: the working copy
            // starts as the document reads now, and the open file stays as it is.
            file.WriteCopy(temp.string());
            fs::permissions(temp, fs::status(own).permissions(), ec);
        } else {
            fs::remove(temp);
            fresh->CreateDocument(InfoFor(temp));
            fresh->Close();
        }
        fresh->OpenWorkingCopy(InfoFor(temp));
        fresh->OriginalData() = std::move(file.OriginalData());
        cacheMoved = true;
        if (RenameBeforeWritingForTests())
            fresh->MoveInPlace(target.string(), !ours);
        WriteDocument(document, *fresh);
        if (!fresh->Compact())
            throw EDocumentFileError("compacting " + temp.string() + " failed");
        fresh->Flush();
        // What the user changes next waits in memory for the next save.
        if (!copyOnly)
            fresh->HoldChanges();
        if (!RenameBeforeWritingForTests())
            fresh->MoveInPlace(target.string(), !ours);
    } catch (const std::exception& e) {
        if (cacheMoved)
            giveCacheBack();
        try {
            fresh->Close();
        } catch (...) {
        }
        fs::remove(temp, ec);
        // A text too long for its field keeps its kind: the window names the field.
        if (const auto* tooLong = dynamic_cast<const ETextTooLong*>(&e))
            throw *tooLong;
        throw EDocumentFileError("the document could not be saved to " + target.string() + ": " +
                                 e.what());
    }
    if (copyOnly) {
        // A copy only: the document goes on with its own file, and what still
        // needs writing still does.
        giveCacheBack();
        fresh->Close();
        return;
    }
    fresh->FileInformation.FileName = target.string();
    fresh->Modified = false;
    fresh->UnchangedAt = fresh->HeldChanges();
    try {
        file.Close();
    } catch (...) {
    }
    document.DocumentFile = std::move(fresh);
    if (RecentFiles)
        RecentFiles->AddFile(target.string());
    // The changes a recovery copy kept are in a saved file now.
    DiscardRecoveryCopy(target);
    if (!own.empty())
        DiscardRecoveryCopy(own);
}

fs::path TDocumentSession::DefaultScratchFile() {
    return Folders().DataFolder / "Default.tavix";
}

void TDocumentSession::New(const fs::path& scratchFile) {
    if (!scratchFile.parent_path().empty())
        EnsureFolder(scratchFile.parent_path());
    auto document = std::make_unique<TDataManager>(Kind_.Create(), CurrentState.CurrentLanguageName,
                                                   CurrentState.CurrentUnitName);
    document->BaseData.GasComposition = DefaultGasComposition;
    document->BaseData.ComponentMolarMasses = DefaultComponentMolarMasses;
    document->BaseData.TestInfos.LiquidAMethod = -1;

    // The new document starts without model, period or selected data.
    TCurrentState state;
    state.CurrentLanguageName = CurrentState.CurrentLanguageName;
    state.CurrentUnitName = CurrentState.CurrentUnitName;
    state.CurrentPeriodId = -1;
    state.CurrentPeriodType = -1;
    TCurrentState previous = std::move(CurrentState);
    auto previousModel = std::move(CurrentModel);
    CurrentState = state;
    try {
        SaveInto(*document, scratchFile);
    } catch (...) {
        CurrentState = std::move(previous);
        CurrentModel = std::move(previousModel);
        throw;
    }
    Install(std::move(document));
    CurrentState = state;
    AnalysisParams = TWellDataRecord{};
    ClearMultiphaseSettings(DataManager()->BaseData.MultiphaseSettings);
    DataManager()->BaseData.PseudoPressureTable = TMPDataRecord{};
    PseudoPressureRebuildNeeded = false;
}

namespace {

// The block-shape setting of a transient dual-porosity model ("AC" at
// characters 6 and 7 of its code), read before the model is made, which takes
// the shape of its matrix blocks from it: "1" spheres, "2" slabs. A document
// written before the setting held the shape ("-1" or nothing there) opens with
// spheres without a word; a text that names no shape is named, and spheres are
// used. Any other model has no block shape: "-1".
void RestoreBlockShapeSetting(std::string_view code, TCurrentState& state,
                              const std::string& language, std::vector<std::string>& notRestored) {
    std::string& text = state.PrepareToolBool;
    if (code.size() < 7 || code.substr(5, 2) != "AC") {
        text = "-1";
        return;
    }
    if (text == "1" || text == "2")
        return;
    if (!text.empty() && text != "-1")
        notRestored.push_back(GetMessageText("message4132", language) + text);
    text = "1";
}

// The selected period's data: the systems the period offers, the stored one
// current again; one the period does not offer gives the first, and is named.
// Without a period or test data, no period is current.
void RestorePeriod(TDataManager& doc, TCurrentState& state, TWellDataRecord& params,
                   const std::string& language, std::vector<std::string>& notRestored) {
    if (doc.TestData.Count() > 0 && state.CurrentPeriodId >= 0 && state.CurrentPeriodType >= 0) {
        doc.BuildPeriodCoordinateSystems(state.CurrentPeriodId, state.CurrentLanguageName,
                                         state.CurrentUnitName, state.CurrentCoorId);
        if (doc.Coordinates.CurrentIndex != state.CurrentCoorId)
            notRestored.push_back(GetMessageText("message4131", language) +
                                  std::to_string(state.CurrentCoorId));
        state.CurrentCoorId = doc.Coordinates.CurrentIndex;
        TAnalysisDataManager& a = doc.AnalysisData;
        a.PeriodId = state.CurrentPeriodId;
        a.ExtractCurrentPeriod();
        a.ComputeDeltas();
        const int coordinate = doc.Coordinates.GetItem(doc.Coordinates.CurrentIndex).Number;
        a.ComputePeriodData(state.CurrentPeriodId, state.CurrentPeriodType, coordinate, params);
    } else if (state.CurrentPeriodId < 0 || state.CurrentPeriodType < 0) {
        state.CurrentPeriodId = -1;
        state.CurrentPeriodType = -1;
    }
}

} // namespace

// Opening reads the file into a new document first, restores the model and
// the period on it, and only then installs it as the session's document.
void TDocumentSession::Open(const fs::path& fileName) {
    OpenFile(fileName, nullptr);
}

void TDocumentSession::OpenRecovered(const fs::path& fileName) {
    const std::optional<TRecoveryCopy> copy = RecoveryCopyOf(fileName);
    if (!copy)
        throw EDocumentFileError("no changes of " + fileName.string() + " were kept");
    OpenFile(fileName, &copy->File);
}

void TDocumentSession::OpenFile(const fs::path& fileName, const fs::path* content) {
    if (!IsDocumentFile(fileName))
        throw EDocumentFileError(fileName.string() + " is not a document of this program");
    auto document = std::make_unique<TDataManager>(Kind_.Create(), CurrentState.CurrentLanguageName,
                                                   CurrentState.CurrentUnitName);
    TAbstractTavixFile& file = *document->DocumentFile;
    file.Close();
    if (Kind_.IsInUse && Kind_.IsInUse(fileName))
        throw EDocumentInUse(InUseText(fileName, true));
    // Nothing the program or the user changes reaches the file before a save.
    file.OpenDocument(InfoFor(fileName));
    // The document is ours now (its lock): what saves of it that were cut short
    // left beside it goes.
    RemoveLeftovers(fileName, Kind_.IsInUse);
    // The changes a recovery copy kept, in memory like any change.
    if (content)
        file.TakeContentOf(content->string());
    file.FileInformation.FileName = fileName.string();
    try {
        file.UpgradeOldDocument();
    } catch (const ENewerDocument&) {
        // Not read at all: nothing of the newer layout may be lost by a save.
        throw;
    } catch (const std::exception& e) {
        // An old layout that cannot be upgraded is read as it is; the file was not
        // changed (the upgraded copy is discarded), and the user is told.
        const std::string language = CurrentLanguageName();
        GetNotifier().ShowMessageBox(GetMessageText("message1", language),
                                     GetMessageText("message3922", language) + e.what(),
                                     TMessageKind::Warning);
    }
    TDataManager& doc = *document;
    doc.BaseData.LoadFromFile(file);
    doc.TestData.LoadFromFile(file, false);

    TCurrentState state;
    file.ReadCurrentState(state);
    state.CurrentLanguageName = CurrentState.CurrentLanguageName;
    state.CurrentUnitName = CurrentState.CurrentUnitName;
    if (!state.CurrentUnitName.empty())
        doc.BaseData.SetUnitSystem(state.CurrentUnitName);

    doc.AnalysisData.LoadFromFile(file, state, doc.BaseData);
    int source = doc.TestData.IndexOfTableName(state.CurrentTableName);
    if (source >= 0)
        state.CurrentPressureName = doc.TestData.GetItem(source).SourceFile;

    TWellDataRecord params{};
    LoadBaseParamsIntoWellData(&doc, state.CurrentPeriodId, params);

    std::vector<std::string> notRestored;
    std::unique_ptr<TModel> model = RestoreModel(doc, state, params, notRestored);

    // A document analysed on pseudo-pressure stays so: a stored table that is
    // missing or unfit is rebuilt by the program after the open (the pressure
    // history keeps what was stored meanwhile), never replaced by plain pressure.
    TTestInfosRecord& infos = doc.BaseData.TestInfos;
    if (infos.LiquidAMethod == -1)
        infos.LiquidAMethod = 1;
    PseudoPressureRebuildNeeded =
        infos.LiquidAMethod == 0 && CheckPseudoPressureTable(doc.BaseData.PseudoPressureTable);
    if (PseudoPressureRebuildNeeded)
        doc.AnalysisData.FlowPeriods = doc.AnalysisData.RateHistory;
    else
        doc.PrepareAnalysisData();

    RestorePeriod(doc, state, params, state.CurrentLanguageName, notRestored);
    // What the load itself wrote (an older layout upgraded, a table made) is
    // no change of the user's; it waits for the next save with the rest.
    file.Modified = content != nullptr;
    file.UnchangedAt = file.HeldChanges();

    Install(std::move(document));
    CurrentState = std::move(state);
    CurrentModel = std::move(model);
    AnalysisParams = params;
    NotRestored = std::move(notRestored);
    if (RecentFiles)
        RecentFiles->AddFile(fileName.string());
}

std::unique_ptr<TModel> TDocumentSession::RestoreModel(TDataManager& doc, TCurrentState& state,
                                                       TWellDataRecord& params,
                                                       std::vector<std::string>& notRestored) {
    ModelMissing = false;
    LayerRatesAtLoad = false;
    if (state.CurrenModelId.empty() || !ModelFactory)
        return nullptr;
    const std::string language = state.CurrentLanguageName;
    TAbstractTavixFile& file = *doc.DocumentFile;
    RestoreBlockShapeSetting(state.CurrenModelId, state, language, notRestored);
    // The model is made for the document being opened, in the program's
    // language and unit system.
    std::unique_ptr<TModel> model;
    std::string contextError;
    const auto make = [&](const std::string& code) {
        return ModelFactory(code,
                            {.Document = &doc,
                             .Language = state.CurrentLanguageName,
                             .UnitSystem = state.CurrentUnitName,
                             .Context = TakeModelContext(doc, state.PrepareToolBool, &params)});
    };
    try {
        model = make(state.CurrenModelId);
        // A code of an older scheme: its rewritten form, which the next save
        // stores.
        if (!model && ConvertModelCode) {
            const std::string converted = ConvertModelCode(state.CurrenModelId);
            if (converted != state.CurrenModelId && (model = make(converted)))
                state.CurrenModelId = converted;
        }
    } catch (const EModelContextError& error) {
        // The document's data do not make the model: the document opens
        // without it, and the user is told which entry is wrong.
        contextError = error.what();
    }
    if (!model && !contextError.empty()) {
        ModelMissing = true;
        GetNotifier().ShowMessageBox(GetMessageText("message1", state.CurrentLanguageName),
                                     GetMessageText("message3948", state.CurrentLanguageName) +
                                         contextError,
                                     TMessageKind::Warning);
        return nullptr;
    }
    if (!model) {
        // The document opens without its model; the code is named.
        ModelMissing = true;
        notRestored.push_back(GetMessageText("message54", language) + " " + state.CurrenModelId);
        return nullptr;
    }
    LoadFlowSegments(model->FlowSegments, file);
    // A document saved when the model offered more segments (a pseudo-radial
    // segment since dropped) opens on the first one.
    const bool segmentKept =
        state.CurrentSegmId >= 0 && state.CurrentSegmId < model->FlowSegments.Count();
    model->FlowSegments.CurrentIndex = segmentKept ? state.CurrentSegmId : 0;
    LoadModelParamResults(file, *model, state.CurrentUnitName);
    const std::string& code = model->ModelCode;
    LayerRatesAtLoad = code.size() >= 7 && code[1] == 'A' && code[6] == 'R' &&
                       AnyLayerRate(doc.BaseData.LayerInfoOil);
    return model;
}

void TDocumentSession::Save() {
    if (!Document_)
        throw EDocumentFileError("no document is open");
    SaveInto(*Document_, FileName());
}

void TDocumentSession::SaveAs(const fs::path& fileName) {
    if (!Document_)
        throw EDocumentFileError("no document is open");
    SaveInto(*Document_, fileName);
}

// ---- Recovery copies ----------------------------------------------------------------------------

namespace {

fs::path CanonicalDocumentPath(const fs::path& fileName) {
    std::error_code ec;
    fs::path absolute = fs::absolute(fileName, ec);
    if (ec)
        return fileName.lexically_normal();
    fs::path canonical = fs::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal() : canonical;
}

// The copy's name: FNV-1a over the document's canonical path, so that two
// documents of one name in other folders keep copies of their own.
std::string RecoveryKey(const fs::path& fileName) {
    uint64_t hash = 1469598103934665603ull;
    for (const unsigned char c : CanonicalDocumentPath(fileName).string()) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// What the copy was made from: the document's path, its file's size and time
// of last writing (the file is not written while it is open, so a file with
// another size or time was saved since), and when the copy was written.
struct TRecoveryStamp {
    std::string Path;
    std::uintmax_t Size = 0;
    long long Time = 0;
    std::string Written;
    long long Owner = 0; // the process of the session that keeps the copy; 0: unknown
};

std::optional<TRecoveryStamp> FileStamp(const fs::path& fileName) {
    std::error_code ec;
    TRecoveryStamp stamp;
    stamp.Path = CanonicalDocumentPath(fileName).string();
    stamp.Size = fs::file_size(fileName, ec);
    if (ec)
        return std::nullopt;
    const auto time = fs::last_write_time(fileName, ec);
    if (ec)
        return std::nullopt;
    stamp.Time = static_cast<long long>(time.time_since_epoch().count());
    return stamp;
}

std::string StampText(const TRecoveryStamp& s) {
    return s.Path + "\n" + std::to_string(s.Size) + "\n" + std::to_string(s.Time) + "\n" +
           s.Written + "\n" + std::to_string(s.Owner) + "\n";
}

std::optional<TRecoveryStamp> ReadStamp(const fs::path& origin) {
    std::ifstream in(origin);
    TRecoveryStamp s;
    std::string size, time;
    if (!std::getline(in, s.Path) || !std::getline(in, size) || !std::getline(in, time) ||
        !std::getline(in, s.Written))
        return std::nullopt;
    const auto [sizeEnd, sizeError] =
        std::from_chars(size.data(), size.data() + size.size(), s.Size);
    const auto [timeEnd, timeError] =
        std::from_chars(time.data(), time.data() + time.size(), s.Time);
    if (sizeError != std::errc() || timeError != std::errc())
        return std::nullopt;
    // Copies of older versions name no owner: theirs is gone.
    std::string owner;
    if (std::getline(in, owner))
        std::from_chars(owner.data(), owner.data() + owner.size(), s.Owner);
    return s;
}

std::string LocalTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

} // namespace

fs::path TDocumentSession::RecoveryFolder() {
    // The data folder the program runs with (a test's own when it set one up).
    const TdmMain* main = TdmMain::Instance();
    return (main && !main->DataFolder.empty() ? main->DataFolder : Folders().DataFolder) /
           "recovery";
}

std::optional<TDocumentSession::TRecoveryCopy>
TDocumentSession::RecoveryCopyOf(const fs::path& fileName) {
    try {
        const std::string key = RecoveryKey(fileName);
        const fs::path copy = RecoveryFolder() / (key + ".tavix");
        const fs::path origin = RecoveryFolder() / (key + ".origin");
        std::error_code ec;
        if (!fs::is_regular_file(copy, ec) || !fs::is_regular_file(origin, ec))
            return std::nullopt;
        const std::optional<TRecoveryStamp> kept = ReadStamp(origin);
        const std::optional<TRecoveryStamp> now = FileStamp(fileName);
        if (!kept || !now || kept->Path != now->Path || kept->Size != now->Size ||
            kept->Time != now->Time) {
            // Made from another state of the file: its changes cannot go on it.
            DiscardRecoveryCopy(fileName);
            return std::nullopt;
        }
        return TRecoveryCopy{copy, kept->Written};
    } catch (const std::exception&) {
        // No data folder: no copy either.
        return std::nullopt;
    }
}

void TDocumentSession::SaveRecoveryCopy() {
    if (!Document_)
        return;
    const fs::path own = FileName();
    std::optional<TRecoveryStamp> stamp = own.empty() ? std::nullopt : FileStamp(own);
    if (!stamp)
        return;
    stamp->Written = LocalTimeText();
    stamp->Owner = static_cast<long long>(::getpid());
    const fs::path folder = RecoveryFolder();
    EnsureFolder(folder);
    const std::string key = RecoveryKey(own);
    WriteFileAtomic(folder / (key + ".origin"), StampText(*stamp));
    SaveInto(*Document_, folder / (key + ".tavix"), true);
}

std::vector<TDocumentSession::TOrphanedCopy> TDocumentSession::OrphanedRecoveryCopies() {
    std::vector<TOrphanedCopy> orphans;
    try {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(RecoveryFolder(), ec)) {
            if (entry.path().extension() != ".origin")
                continue;
            const std::optional<TRecoveryStamp> stamp = ReadStamp(entry.path());
            if (!stamp)
                continue;
            // A session still running keeps its copy up to date: not an orphan.
            const auto owner = static_cast<pid_t>(stamp->Owner);
            if (owner > 0 && (owner == ::getpid() || ::kill(owner, 0) == 0 || errno == EPERM))
                continue;
            // Offered only while its document is the file the copy was made from.
            if (const std::optional<TRecoveryCopy> copy = RecoveryCopyOf(stamp->Path))
                orphans.push_back({stamp->Path, copy->Written});
        }
    } catch (const std::exception&) {
        // No data folder: nothing was kept there.
    }
    // The latest first.
    std::sort(orphans.begin(), orphans.end(),
              [](const TOrphanedCopy& a, const TOrphanedCopy& b) { return a.Written > b.Written; });
    return orphans;
}

void TDocumentSession::DiscardRecoveryCopy(const fs::path& fileName) noexcept {
    if (fileName.empty())
        return;
    try {
        const std::string key = RecoveryKey(fileName);
        std::error_code ec;
        fs::remove(RecoveryFolder() / (key + ".tavix"), ec);
        fs::remove(RecoveryFolder() / (key + ".origin"), ec);
    } catch (const std::exception&) {
        // No data folder: nothing was kept there.
    }
}

void ResetAnalysisState(TDocumentSession& session) {
    TDataManager* d = session.DataManager();
    if (!d)
        return;
    d->AnalysisData.ClearPeriodData();
    ClearPressureHistory(d->AnalysisData);
    d->AnalysisData.PeriodId = -1;
    session.CurrentState.CurrentPeriodId = -1;
}

std::string DocumentFieldName(std::string_view table, std::string_view column,
                              std::string_view language) {
    const std::string key = std::string(table) + "." + std::string(column);
    std::string name = ReadLanguageText(key, language, "DocumentFieldName");
    return name.empty() ? std::string(column) : name;
}

std::string TextTooLongMessage(const ETextTooLong& error, std::string_view language) {
    return WithValues(GetMessageText("message5900", language),
                      {DocumentFieldName(error.Table(), error.Column(), language),
                       std::to_string(error.Limit()), std::to_string(error.Characters())});
}

std::string NewerDocumentMessage(const ENewerDocument& error, std::string_view language) {
    return WithValues(GetMessageText("message7163", language),
                      {std::to_string(error.Stored()), std::to_string(error.Current())});
}

namespace {

// The program's reason for a failure the system gave by its error number, as
// the engine's text carries it (the system's own words for the number).
struct TSaveFailure {
    std::vector<int> Errors;
    const char* Key;
};

const std::vector<TSaveFailure>& SaveFailures() {
    static const std::vector<TSaveFailure> failures = {
        {{EROFS}, "message7165"},           {{ENOSPC, EDQUOT, EFBIG}, "message7166"},
        {{EACCES, EPERM}, "message7167"},   {{ENAMETOOLONG}, "message7168"},
        {{ENOENT, ENOTDIR}, "message7169"}, {{ELOOP, EEXIST}, "message7173"},
    };
    return failures;
}

} // namespace

std::string SaveFailureMessage(std::string_view engineText, const fs::path& target,
                               std::string_view language) {
    for (const TSaveFailure& failure : SaveFailures())
        for (const int error : failure.Errors)
            if (engineText.find(std::strerror(error)) != std::string_view::npos)
                return WithValues(GetMessageText(failure.Key, language), {target.string()});
    return WithValues(GetMessageText("message7170", language), {target.string()});
}

std::string NoRoomToSaveMessage(const ENoRoomToSave& error, std::string_view language) {
    const auto megabytes = [](uint64_t bytes) {
        return std::to_string((bytes + (1u << 20) - 1) >> 20);
    };
    return WithValues(GetMessageText("message7164", language),
                      {megabytes(error.Needed()), error.Folder(), megabytes(error.Available())});
}

std::string FieldLimitMessage(std::string_view table, std::string_view column, int limit,
                              std::string_view language) {
    return WithValues(GetMessageText("message5901", language),
                      {DocumentFieldName(table, column, language), std::to_string(limit)});
}

} // namespace tavix
