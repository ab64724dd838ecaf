// The upgrade of documents written by older versions. A document written or
// upgraded by this version carries a layout version mark (kDocumentLayoutVersion);
// each step runs only for documents whose mark is below the layout that step
// brought, so no step runs twice on a document (the rate-history conversion
// would otherwise shift a current history once more on every load).

#include "FileInternals.h"
#include "Schema.h"
#include "tavix/document/TinydbTavixFile.h"
#include "tavix/tinydb/Database.h"
#include "tavix/tinydb/Table.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace tavix {

using namespace docfile;
using tinydb::TField;
using tinydb::TTinyTable;

namespace {

const char* kEx = "Ex_FlowRateHistoryDataTable";
const char* kBasic = "FlowRateHistoryDataTable";

struct TCell {
    std::string Text;
    int64_t Int = 0;
    double Real = 0;
    bool Flag = false;
    std::vector<uint8_t> Bytes;
};

// Rebuilds a table with the current layout, keeping its rows: each column's value
// is carried over by name and converted to the column's current kind; columns the
// old table lacks start empty.
void RebuildKeepingRows(TTinydbTavixFile& f, const TSchema& s) {
    if (!f.OpenTable(s.Name))
        return;
    TTinyTable& t = f.Cursor();
    std::vector<std::vector<TCell>> rows;
    for (t.First(); !t.Eof(); t.Next()) {
        std::vector<TCell> row(s.Columns.size());
        for (size_t i = 0; i < s.Columns.size(); ++i) {
            const TColumnDef& c = s.Columns[i];
            TField* from = t.FindField(c.Name);
            if (!from)
                continue;
            switch (c.Type) {
            case docschema::I:
                row[i].Int = GetInt(t, c.Name, 0);
                break;
            case docschema::F:
                row[i].Real = GetFloat(t, c.Name, 0);
                break;
            case docschema::B:
                row[i].Flag = from->AsBoolean();
                break;
            case docschema::BLOB:
                row[i].Bytes = from->IsBlob() ? from->AsBytes() : std::vector<uint8_t>();
                break;
            default:
                row[i].Text = from->AsString();
                break;
            }
        }
        rows.push_back(std::move(row));
    }
    f.ReplaceTable(s, [&](TTinyTable& n) {
        for (const std::vector<TCell>& row : rows) {
            n.Append();
            PostOrCancel(n, [&] {
                for (size_t i = 0; i < s.Columns.size(); ++i) {
                    const TColumnDef& c = s.Columns[i];
                    switch (c.Type) {
                    case docschema::I:
                        SetInt(n, c.Name, row[i].Int);
                        break;
                    case docschema::F:
                        SetFloat(n, c.Name, row[i].Real);
                        break;
                    case docschema::B:
                        SetBool(n, c.Name, row[i].Flag);
                        break;
                    case docschema::BLOB:
                        n.FieldByName(c.Name).SetAsBytes(row[i].Bytes);
                        break;
                    default:
                        SetText(n, c.Name, row[i].Text);
                        break;
                    }
                }
            });
        }
    });
}

// A table of an older layout rebuilt on the current one, its rows kept, and
// each row given the values its new columns start with.
void RebuildSettingNewColumns(TTinydbTavixFile& f, const TSchema& s,
                              const std::function<void(TTinyTable&)>& setNew) {
    RebuildKeepingRows(f, s);
    if (!f.OpenTable(s.Name))
        return;
    TTinyTable& t = f.Cursor();
    for (t.First(); !t.Eof(); t.Next()) {
        t.Edit();
        PostOrCancel(t, [&] { setNew(t); });
    }
}

// The bytes of source into the open file fd, flushed to the disk.
void CopyInto(const std::filesystem::path& source, int fd) {
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        throw EDocumentFileError("cannot upgrade the document " + source.string() + ": " +
                                 std::strerror(errno));
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(in);
            throw EDocumentFileError("cannot upgrade the document " + source.string() + ": " +
                                     std::strerror(error));
        }
        if (n == 0)
            break;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(fd, buffer.data() + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                const int error = errno;
                ::close(in);
                throw EDocumentFileError("cannot upgrade the document " + source.string() + ": " +
                                         std::strerror(error));
            }
            done += w;
        }
    }
    ::close(in);
    if (::fsync(fd) != 0)
        throw EDocumentFileError("cannot upgrade the document " + source.string() + ": " +
                                 std::strerror(errno));
}

} // namespace

// The steps change several tables one after the other, so they run on a copy
// beside the document; the copy replaces the document only once every step has
// succeeded and it is on disk. Any failure leaves the document as it was (and
// open), and is raised: a half-upgraded file without the mark would have its rate
// history shifted once more on the next load.
void TTinydbTavixFile::UpgradeOldDocument() {
    namespace fs = std::filesystem;
    RequireOpen();
    const int stored = StoredLayoutVersion();
    if (stored > kDocumentLayoutVersion)
        throw ENewerDocument(Database_->FileName(), stored, kDocumentLayoutVersion);
    if (stored == kDocumentLayoutVersion)
        return;
    CloseCursor();
    Database_->Flush();
    const fs::path target(Database_->FileName());
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string temp = (dir / ("." + target.filename().string() + ".upgrade.XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        throw EDocumentFileError("cannot upgrade the document " + target.string() + ": " +
                                 std::strerror(errno));
    // The copy is written through the descriptor mkstemp made the file with,
    // never through its name: whatever is put in its place meanwhile is not
    // followed.
    bool copied = false;
    try {
        CopyInto(target, fd);
        copied = true;
    } catch (const std::exception&) {
        ::close(fd);
        std::error_code ec;
        fs::remove(temp, ec);
        throw;
    }
    if (::close(fd) != 0 && copied) {
        std::error_code ec;
        fs::remove(temp, ec);
        throw EDocumentFileError("cannot upgrade the document " + target.string() + ": " +
                                 std::strerror(errno));
    }
    auto removeTemp = [&] {
        std::error_code ec;
        fs::remove(temp, ec);
    };

    std::unique_ptr<tinydb::TTinyDatabase> other;
    // Points the cursor and the database component back at the document.
    auto backToDocument = [&] {
        CloseCursor();
        Table_.reset();
        if (Database_->Connected())
            Database_->Close();
        std::swap(Database_, other);
        other.reset();
        Table_ = std::make_unique<TTinyTable>(*Database_);
    };
    try {
        other = std::make_unique<tinydb::TTinyDatabase>(Session_.get());
        other->SetDatabaseName(temp);
        other->SetFileName(temp);
        other->SetKeepConnection(true);
        other->Open();
        Table_.reset();
        std::swap(Database_, other);
        Table_ = std::make_unique<TTinyTable>(*Database_);
    } catch (const std::exception& e) {
        if (!Table_)
            Table_ = std::make_unique<TTinyTable>(*Database_);
        other.reset();
        removeTemp();
        throw EDocumentFileError("cannot upgrade the document " + target.string() + ": " +
                                 e.what());
    }
    try {
        if (stored < 1) { // documents of the earlier program, without a mark
            UpgradeCurrentState();
            UpgradeRateHistories();
            UpgradeChartTitles();
            UpgradeDirectory();
        }
        if (stored < 2)
            UpgradePictureFormats();
        if (stored < 3)
            UpgradeMicroInjectionParams();
        if (stored < 4)
            UpgradeMultiWellResults();
        if (stored < 5)
            UpgradeStandardConditions();
        // Layout 7 widens the report title: the same rebuild of the narrower
        // text columns, their texts kept.
        if (stored < 7)
            UpgradeTextColumns();
        if (stored < 8)
            UpgradeGasPseudoTime();
        if (stored < 9)
            UpgradeDeconvolutionRun();
        CloseCursor();
        WriteVersionMark();
        Database_->Flush();
    } catch (...) {
        backToDocument();
        removeTemp();
        throw;
    }
    backToDocument();

    // The upgraded copy takes the document's place; the document is reopened.
    Database_->Close();
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        removeTemp();
        Database_->Open();
        throw EDocumentFileError("cannot upgrade the document " + target.string() + ": " + why);
    }
    if (int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    Database_->Open();
}

// Step 1: the current-state table gains its later columns (and a model-code column
// wide enough for every code); its row is kept.
void TTinydbTavixFile::UpgradeCurrentState() {
    const TSchema& s = SchemaOf("CurrentStateTable");
    if (!TableExists(s.Name)) {
        EnsureTable(s);
        return;
    }
    if (LayoutIsCurrent(s))
        return;
    const bool empty = Table_->IsEmpty();
    RebuildKeepingRows(*this, s);
    if (empty) {
        OpenTable(s.Name);
        Table_->Append();
        Table_->Post();
    }
}

// Step 2: the rate history of the older layout held each period's rate one row
// early; it is shifted, and the extended rate history is created or rebuilt.
void TTinydbTavixFile::UpgradeRateHistories() {
    TTestDataRecord basic;
    ReadTimeDataTable(kBasic, basic);
    const int rc = basic.Count;
    TaryDouble q(static_cast<size_t>(rc) + 1, 0.0);
    for (int l = 2; l <= rc; ++l)
        q[static_cast<size_t>(l)] = basic.Value[static_cast<size_t>(l - 1)];
    TTestDataRecord shifted{rc, basic.Time, q};

    const bool older = rc >= 1 && basic.Value[1] != 0;
    auto hasQgn = [&] { return OpenTable(kEx) && Table_->FindField("Qgn") != nullptr; };
    if (older) {
        if (!TableExists(kEx)) {
            TFlowHistoryRecord ex;
            ex.Count = rc;
            const size_t n = static_cast<size_t>(rc) + 1;
            for (TaryDouble* a : {&ex.P, &ex.GOR, &ex.Fw, &ex.Qgn, &ex.Vap})
                a->assign(n, 0.0);
            ex.Time = basic.Time;
            ex.Q = q;
            ex.FlowType.assign(n, 0);
            ex.Used.assign(n, false);
            WriteFlowHistoryTable(ex, kEx);
        } else if (!hasQgn()) {
            RebuildExTable();
        }
        WriteTimeDataTable(shifted, kBasic);
    } else if (TableExists(kEx)) {
        if (!hasQgn())
            RebuildExTable();
    } else {
        // No extended table at all: create it, so that the steps after this one run.
        EnsureTable(FlowHistorySchema(kEx));
        AddTestTableEntry(2, 0, kEx, "system", "32.3", 1, false);
    }

    // Step 4: the extended history has at least as many rows as the basic one.
    if (!OpenTable(kEx))
        return;
    const int ec = Table_->RecordCount();
    const TTestDataRecord& src = older ? shifted : basic;
    for (int l = ec + 1; l <= rc; ++l) {
        Table_->Append();
        PostOrCancel(*Table_, [&] {
            SetFloat(*Table_, "Time", src.Time[static_cast<size_t>(l)]);
            SetFloat(*Table_, "Q", src.Value[static_cast<size_t>(l)]);
        });
    }
}

// The extended history of seven columns gains Qgn and Vap (zero), keeping its rows.
void TTinydbTavixFile::RebuildExTable() {
    if (!OpenTable(kEx))
        return;
    TFlowHistoryRecord ex;
    const int ec = Table_->RecordCount();
    const size_t n = static_cast<size_t>(ec) + 1;
    for (TaryDouble* a : {&ex.Time, &ex.Q, &ex.P, &ex.GOR, &ex.Fw, &ex.Qgn, &ex.Vap})
        a->assign(n, 0.0);
    ex.FlowType.assign(n, 0);
    ex.Used.assign(n, false);
    ex.Count = ec;
    size_t i = 1;
    for (Table_->First(); !Table_->Eof() && i < n; Table_->Next(), ++i) {
        ex.Time[i] = GetFloat(*Table_, "Time", 0);
        ex.Q[i] = GetFloat(*Table_, "Q", 0);
        ex.P[i] = GetFloat(*Table_, "P", 0);
        ex.GOR[i] = GetFloat(*Table_, "GOR", 0);
        ex.Fw[i] = GetFloat(*Table_, "FW", 0);
        // A damaged file may hold no number or one beyond the integer range here;
        // no flow type is made up from it.
        const double flowType = GetFloat(*Table_, "Flowtype", 0);
        if (!(std::fabs(flowType) < 2147483647.0))
            throw EDocumentFileError("column Flowtype of table " + std::string(kEx) + " holds " +
                                     std::to_string(flowType) + ", not a flow type");
        ex.FlowType[i] = static_cast<int>(std::lround(flowType));
        ex.Used[i] = GetBool(*Table_, "Used", false);
    }
    WriteFlowHistoryTable(ex, kEx);
}

// Step 3: one stored chart's old title.
void TTinydbTavixFile::UpgradeChartTitles() {
    if (!OpenTable("ChartInformationTable"))
        return;
    for (; !Table_->Eof(); Table_->Next()) {
        if (GetInt(*Table_, "ChartTypeId", 0) != 1 || GetInt(*Table_, "CoorTypeId", 0) != 0 ||
            GetInt(*Table_, "AnalMethTypeId", 0) != 3)
            continue;
        const std::string title = GetText(*Table_, "ChartTitle");
        const char* renamed = title == "测试全图"           ? "有因次历史拟合图"
                              : title == "test full figure" ? "History Match graph"
                                                            : nullptr;
        if (!renamed)
            continue;
        Table_->Edit();
        PostOrCancel(*Table_, [&] { SetText(*Table_, "ChartTitle", renamed); });
    }
}

// The other base tables: missing ones are created, older layouts (narrower text
// columns, TestInfosTable without StartTime) rebuilt with their rows kept.
void TTinydbTavixFile::UpgradeDirectory() {
    for (const TSchema& s : BaseSchemas()) {
        if (s.Name == "CurrentStateTable" || s.Name == kEx)
            continue;
        if (!TableExists(s.Name)) {
            EnsureTable(s);
            continue;
        }
        if (!LayoutIsCurrent(s))
            RebuildKeepingRows(*this, s);
    }
}

// Layout 2: the chart pictures gain their format; the rows stored before are
// the earlier program's metafiles.
void TTinydbTavixFile::UpgradePictureFormats() {
    const TSchema& s = SchemaOf("ChartInformationTable");
    if (!TableExists(s.Name)) {
        EnsureTable(s);
        return;
    }
    if (!LayoutIsCurrent(s))
        RebuildKeepingRows(*this, s);
    OpenTable(s.Name);
    for (; !Table_->Eof(); Table_->Next()) {
        if (!GetText(*Table_, "PictureFormat").empty())
            continue;
        Table_->Edit();
        PostOrCancel(*Table_, [&] { SetText(*Table_, "PictureFormat", EmfPictureFormat); });
    }
}

// Layout 3: the leak-off values of the micro-injection inputs become reals; the
// row keeps its whole numbers as they were.
void TTinydbTavixFile::UpgradeMicroInjectionParams() {
    const TSchema& s = SchemaOf("CreateTMIParamDataTable");
    if (TableExists(s.Name) && !LayoutIsCurrent(s))
        RebuildKeepingRows(*this, s);
}

// Layout 4: the results of the multi-well analyses. The earlier program filed
// the semi-log results of method 92 (chart 8) under other quantities' codes (the
// mobility-thickness under "17.11", the period's last pressure under "17.10", the
// skin under "20.10") and computed them with the permeability in mD where the
// formulas take um2: k and kh/mu came out 1013.25 times too large, the skin low
// by 1.1513 lg 1013.25 (and with it the skin's pressure drop and the flow
// efficiency), the radius of investigation with 3.975 in place of sqrt(14.4) and
// sqrt(1013.25) too large. The rows are renamed and converted; what depends on
// the data (a drawdown's reference pressure, the producing-time term) is
// recomputed when the analysis window refits its stored range. Renamed or
// converted rows take the name and unit the program files results with (none).
void TTinydbTavixFile::UpgradeMultiWellResults() {
    const TSchema& s = SchemaOf("ParamInformationTable");
    if (!TableExists(s.Name))
        return;
    TaryResultParams rows;
    ReadResultParams(rows);
    constexpr double mD = 1013.25;
    const double skinShift = 1.1513 * std::log10(mD);
    const auto semilog = [](const TResultParamRecord& r) {
        return r.ChartTypeId == 8 && r.CoorTypeId == 0 && r.AnalMethTypeId == 92;
    };
    const auto find = [&](const char* code) -> TResultParamRecord* {
        for (TResultParamRecord& r : rows)
            if (semilog(r) && r.Id == code)
                return &r;
        return nullptr;
    };
    bool changed = false;
    // The skin's pressure drop 0.8686 |m| S and the flow efficiency
    // 1 - dps / (pfe - pw) follow the skin; pfe - pw = dps / (1 - Ef) before.
    if (TResultParamRecord* drop = find("17.12"); drop && find("20.10")) {
        const TResultParamRecord* slope = find("17.15");
        const double old = drop->ParamResult;
        if (slope) {
            drop->ParamResult = old + 0.8686 * std::fabs(slope->ParamResult) * skinShift;
            drop->Name.clear();
            drop->ParamUnit.clear();
            changed = true;
            TResultParamRecord* eff = find("17.16");
            if (eff && old != 0 && eff->ParamResult != 1) {
                eff->ParamResult = 1 - drop->ParamResult * (1 - eff->ParamResult) / old;
                eff->Name.clear();
                eff->ParamUnit.clear();
            }
        }
    }
    for (TResultParamRecord& r : rows) {
        const bool cartesian = r.ChartTypeId == 2 && r.CoorTypeId == 0 && r.AnalMethTypeId == 91;
        if (cartesian && (r.Id == "17.5" || r.Id == "17.3" || r.Id == "37.9")) {
            r.ParamResult /= mD;
        } else if (semilog(r) && r.Id == "17.11") {
            r.Id = "17.5";
            r.Symbol = "kh/μ";
            r.ParamResult /= mD;
        } else if (semilog(r) && r.Id == "17.10") {
            r.Id = "17.11";
            r.Symbol = "pB";
        } else if (semilog(r) && r.Id == "20.10") {
            r.Id = "17.2";
            r.Symbol = "S";
            r.ParamResult += skinShift;
        } else if (semilog(r) && r.Id == "17.3") {
            r.ParamResult /= mD;
        } else if (semilog(r) && r.Id == "17.17") {
            r.ParamResult *= std::sqrt(14.4) / 3.975 / std::sqrt(mD);
        } else {
            continue;
        }
        r.Name.clear();
        r.ParamUnit.clear();
        changed = true;
    }
    if (!changed)
        return;
    ReplaceTable(s, [&](TTinyTable& n) {
        for (const TResultParamRecord& r : rows) {
            n.Append();
            PostOrCancel(n, [&] {
                SetBool(n, "Flag", r.Flag);
                SetText(n, "id", r.Id);
                SetText(n, "Name", r.Name);
                SetText(n, "Symbol", r.Symbol);
                SetText(n, "ParamUnit", r.ParamUnit);
                SetInt(n, "ChartTypeId", r.ChartTypeId);
                SetInt(n, "CoorTypeId", r.CoorTypeId);
                SetInt(n, "AnalMethTypeId", r.AnalMethTypeId);
                SetFloat(n, "ParamResult", r.ParamResult);
            });
        }
    });
}

// Layout 5: the test information gains the standard conditions of the gas
// volumes. A document of an older layout was analysed without a stated pair;
// it takes the default one (MetricStandardConditions), which the gas data
// form shows and lets the user change.
void TTinydbTavixFile::UpgradeStandardConditions() {
    const TSchema& s = SchemaOf("TestInfosTable");
    if (!TableExists(s.Name) || LayoutIsCurrent(s))
        return;
    RebuildSettingNewColumns(*this, s, [](TTinyTable& t) {
        SetFloat(t, "StandardTemperature", MetricStandardConditions.Temperature);
        SetFloat(t, "StandardPressure", MetricStandardConditions.Pressure);
    });
}

// Layout 8: the test information gains the gas pseudo-time choice. A document
// of an older layout made none: 0, the program proposes it (TGasPseudoTime).
void TTinydbTavixFile::UpgradeGasPseudoTime() {
    const TSchema& s = SchemaOf("TestInfosTable");
    if (!TableExists(s.Name) || LayoutIsCurrent(s))
        return;
    RebuildSettingNewColumns(*this, s, [](TTinyTable& t) { SetInt(t, "GasPseudoTime", 0); });
}

// Layout 9: the multiphase-flow table gains the deconvolution run, empty (no
// run kept), its other columns kept.
void TTinydbTavixFile::UpgradeDeconvolutionRun() {
    const TSchema& s = SchemaOf("MultiphaseFlowDataTable");
    if (!TableExists(s.Name) || LayoutIsCurrent(s))
        return;
    RebuildSettingNewColumns(*this, s, [](TTinyTable& t) { SetText(t, "DeconvolutionJson", ""); });
}

// Layout 6: text columns hold their size in characters of any language. A
// table of the same columns whose texts are narrower (sized in bytes before)
// is rebuilt with its rows; a table of another layout is left to its own
// writer, which rebuilds it when it writes.
void TTinydbTavixFile::UpgradeTextColumns() {
    std::vector<std::string> tables;
    for (const TDocumentTextColumn& c : DocumentTextColumns())
        if (tables.empty() || tables.back() != c.Table)
            tables.push_back(c.Table);
    for (const std::string& name : tables) {
        const TSchema& s = SchemaOf(name);
        if (!OpenTable(name))
            continue;
        TTinyTable& t = Cursor();
        bool sameColumns = t.FieldCount() == static_cast<int>(s.Columns.size());
        bool narrower = false;
        for (const TColumnDef& c : s.Columns) {
            TField* f = t.FindField(c.Name);
            if (!f || f->DataType() != c.Type) {
                sameColumns = false;
                break;
            }
            narrower = narrower || (c.Type == docschema::S && f->Size() < StoredTextBytes(c.Size));
        }
        CloseCursor();
        if (sameColumns && narrower)
            RebuildKeepingRows(*this, s);
    }
}

} // namespace tavix
