#include "FuzzReadDocument.h"

#include "tavix/core/Notifier.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/TinydbTavixFile.h"
#include "tavix/model/DocumentView.h"
#include "tavix/tinydb/Database.h"
#include "tavix/tinydb/Fields.h"
#include "tavix/tinydb/Table.h"

#include <cstdlib>
#include <exception>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavix::docfuzz {

namespace fs = std::filesystem;

namespace {

// A private folder for the document under test, removed when the process ends.
class TWorkFolder {
public:
    TWorkFolder() {
        std::string pattern = (fs::temp_directory_path() / "tavix-docfuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder");
        Path_ = pattern;
    }
    ~TWorkFolder() {
        std::error_code ec;
        fs::remove_all(Path_, ec);
    }
    const fs::path& Path() const { return Path_; }

private:
    fs::path Path_;
};

TFileInformationRecord Info(const fs::path& p) {
    TFileInformationRecord i;
    i.FileName = p.string();
    return i;
}

// Messages the loaders show go nowhere while fuzzing.
class TQuietNotifier : public INotifier {
public:
    bool ShowMessageBox(std::string_view, std::string_view, TMessageKind kind) override {
        return kind != TMessageKind::OkCancel;
    }
};

template <typename F>
void Try(F&& f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}

// Every reader of the document file, each on its own: one table's fault must not
// keep the others from being read.
void ReadEveryTable(TTinydbTavixFile& f) {
    TarryGlbRecord list;
    Try([&] { f.ReadTestTableList(true, list); });
    for (const TGlbRecord& g : list) {
        Try([&] {
            TTestDataRecord r;
            f.ReadTimeDataTable(g.Bm, r);
        });
        Try([&] {
            TFlowHistoryRecord r;
            f.ReadFlowHistoryTable(g.Bm, r);
        });
    }
    Try([&] { (void)f.NextTestTableName(); });
    Try([&] {
        TCurrentState s;
        f.ReadCurrentState(s);
    });
    Try([&] {
        for (int i = 0; i < 4; ++i) {
            TFlowSegmentInformationRecord r;
            f.ReadFlowSegment(i, r);
        }
    });
    Try([&] {
        TChartPictureList pics;
        f.ReadChartPictures(pics);
        for (const TChartPictureRecord& p : pics) {
            TLineInformationRecord line;
            line.LineId = 1;
            line.ChartTypeId = p.ChartTypeId;
            line.CoorTypeId = p.CoorTypeId;
            line.AnalMethTypeId = p.AnalMethTypeId;
            TTestDataRecord points;
            Try([&] { (void)f.ReadLine(line, points); });
            std::vector<TExplainRecord> notes;
            Try([&] {
                (void)f.ReadExplainInfos(p.ChartTypeId, p.CoorTypeId, p.AnalMethTypeId, notes);
            });
        }
    });
    Try([&] {
        TaryResultParams results;
        f.ReadResultParams(results);
    });
    Try([&] {
        TParamRecord p;
        f.ReadParam("17.1", p);
    });
    Try([&] {
        TWellBaseInfoRecord w;
        f.ReadWellBaseInfo(w);
    });
    Try([&] {
        TTestInfosRecord t;
        f.ReadTestInfos(t);
    });
    Try([&] {
        TFlowHistoryRecord r;
        f.ReadFlowHistoryTable("Ex_FlowRateHistoryDataTable", r);
    });
#define TAVIX_READ(Name, Arg)                                                                      \
    Try([&] {                                                                                      \
        Arg value{};                                                                               \
        f.Read##Name(value);                                                                       \
    });
    TAVIX_READ(OnWellInfoTable, TaryOn_WellInfo)
    TAVIX_READ(OilAndWaterTable, TaryOilAndWater)
    TAVIX_READ(OilAndGasTable, TaryOilAndGas)
    TAVIX_READ(GasAndWaterTable, TaryGasAndWater)
    TAVIX_READ(LayerInfoOilTable, TaryLayerInfo_Oil)
    TAVIX_READ(LayerInfoGasTable, TaryLayerInfo_Gas)
    TAVIX_READ(GasBuildupTable, TGasBuildupRecord)
    TAVIX_READ(ProduceInfo1Table, TaryProduceInfo_1)
    TAVIX_READ(ProduceInfo2Table, TaryProduceInfo_2)
    TAVIX_READ(ProduceInfo3Table, TaryProduceInfo_3)
    TAVIX_READ(LJProduceInfoTable, TaryLJ_ProduceInfo)
    TAVIX_READ(InstrumentInfoTable, TInstrumentInfoRecord)
    TAVIX_READ(CourseTable, TaryCourse)
    TAVIX_READ(LYLWTDTable, TaryLYLWTD)
    TAVIX_READ(GJQLYLWTable, TaryGJQLYLW)
    TAVIX_READ(JYJWTDTable, TaryJYJWTD)
    TAVIX_READ(GJJYJWTable, TaryGJJYJW)
    TAVIX_READ(YYMCsDataTable, TaryYYMCsData)
    TAVIX_READ(OthersDataTable, TOthersRecord)
    TAVIX_READ(FractureSpacTable, TaryDouble)
    TAVIX_READ(FractureHalfLongTable, TaryDouble)
    TAVIX_READ(FractureConductivityTable, TaryDouble)
    TAVIX_READ(SuctionParamDataTable, TSuctionParamRecord)
    TAVIX_READ(TMIParamDataTable, TMicroInjectionRecord)
    TAVIX_READ(TSlopeTable, TSlopeRecord)
    TAVIX_READ(MultiphaseFlowDataTable, MultiphaseFlowDataRecord)
#undef TAVIX_READ
    Try([&] { (void)f.ReadTestDateTable(); });
    Try([&] { (void)f.ReadBoforeNameTable(); });
    Try([&] { (void)f.ReadCurrentNameTable(); });
    Try([&] { (void)f.ReadAutoNHMnjyTable(); });
    Try([&] { (void)f.ReadManualTunTable(); });
    Try([&] {
        TaryInteger flags;
        f.ReadPVTParamsIsCalTable(flags, 0);
    });
    Try([&] {
        std::vector<TFlowBandRecord> bands;
        (void)f.ReadFlowBandInfoTable(bands);
    });
}

// The document as the program loads it: upgrade, then the managers' loaders.
void LoadAsTheProgramDoes(const fs::path& file) {
    TDataManager doc(std::make_unique<TTinydbTavixFile>());
    TAbstractTavixFile& f = *doc.DocumentFile;
    f.Open(Info(file));
    Try([&] { f.UpgradeOldDocument(); });
    Try([&] { doc.BaseData.LoadFromFile(f); });
    Try([&] { doc.TestData.LoadFromFile(f, false); });
    TCurrentState state;
    Try([&] { f.ReadCurrentState(state); });
    Try([&] { doc.AnalysisData.LoadFromFile(f, state, doc.BaseData); });
    Try([&] { (void)doc.PrepareAnalysisData(); });
    ReadEveryTable(dynamic_cast<TTinydbTavixFile&>(f));
}

} // namespace

int FuzzReadDocument(const uint8_t* data, size_t size) {
    static TWorkFolder folder;
    static TQuietNotifier quiet;
    TScopedNotifier scoped(&quiet);
    const fs::path file = folder.Path() / "doc.tavix";
    {
        std::error_code ec;
        fs::remove(file, ec);
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out)
            return 0;
    }
    // First the file as it is, read only through the document file.
    try {
        TTinydbTavixFile f;
        f.Open(Info(file));
        ReadEveryTable(f);
        f.Close();
    } catch (const std::exception&) {
        return 0;
    }
    try {
        LoadAsTheProgramDoes(file);
    } catch (const std::exception&) {
    }
    return 0;
}

void WriteSeedDocuments(const fs::path& dir) {
    fs::create_directories(dir);
    // Seeds of an earlier run are written anew.
    for (const char* name : {"new.tavix", "filled.tavix", "old.tavix"})
        fs::remove(dir / name);
    {
        TTinydbTavixFile f;
        f.CreateDocument(Info(dir / "new.tavix"));
        f.Close();
    }
    {
        TTinydbTavixFile f;
        f.CreateDocument(Info(dir / "filled.tavix"));
        TTestDataRecord p;
        p.Count = 5;
        p.Time = {0, 0, 1, 2, 3, 4};
        p.Value = {0, 30, 29, 28.5, 28.2, 28.1};
        f.WriteTimeDataTable(p, "PressHistoryDataTable");
        TTestDataRecord q;
        q.Count = 2;
        q.Time = {0, 0, 2};
        q.Value = {0, 10, 0};
        f.WriteTimeDataTable(q, "FlowRateHistoryDataTable");
        f.AddTestTableEntry(2, 0, "TestTable0", "/data/gauge.txt", "32.2", 2, true);
        f.WriteTimeDataTable(p, "TestTable0");
        TCurrentState s;
        s.CurrenModelId = "AAAAAAAAAA";
        s.CurrentPeriodId = 1;
        s.CurrentPeriodType = 1;
        s.CurrentCoorId = 1;
        f.WriteCurrentState(s);
        f.WriteChartPicture(std::vector<uint8_t>(64, 7), 1, 3, 0, "Chart", "压力历史", "png");
        f.WriteLine(1, 1, 0, 3, "semilog", "red", 2, 1.5, q);
        f.WriteResultParam(true, "17.1", "storage", "C", "0.5", "m3/MPa", 1, 0, 3);
        f.WriteParam("17.1", "storage", "C", "", 0, 1, 0.5, 0, "m3/MPa", 1, true);
        f.WriteFlowSegment(1, "radial", "Chart", 1.0, 2, 3.0, 4, true);
        TWellBaseInfoRecord w;
        w.WellName = "井1";
        f.WriteWellBaseInfo(w);
        TaryLayerInfo_Gas layers(1);
        layers[0].LayerName = "G1";
        f.WriteLayerInfoGasTable(layers);
        f.WriteFlowBandInfoTable({TFlowBandRecord{1.0, 2, "flow"}});
        f.Close();
    }
    {
        // An old layout: no version mark, narrower columns, the old rate history.
        const std::string file = (dir / "old.tavix").string();
        tinydb::TTinyDatabase::CreateDatabase(file);
        tinydb::TTinySession session("seed-old");
        tinydb::TTinyDatabase db(&session);
        db.SetDatabaseName(file);
        db.SetFileName(file);
        db.Open();
        using namespace tinydb;
        db.CreateTable("ManagerTable",
                       {MakeFieldItem("Id", ftInteger), MakeFieldItem("Cw", ftInteger),
                        MakeFieldItem("Bm", ftString, 30), MakeFieldItem("Wjm", ftString, 200),
                        MakeFieldItem("Sjsm", ftString, 20), MakeFieldItem("Nr", ftInteger),
                        MakeFieldItem("Selected", ftBoolean)});
        db.CreateTable("FlowRateHistoryDataTable",
                       {MakeFieldItem("Time", ftFloat), MakeFieldItem("Data", ftFloat)});
        db.CreateTable("CurrentStateTable", {MakeFieldItem("CurrentPeriodId", ftInteger),
                                             MakeFieldItem("CurrentSegmId", ftString, 10),
                                             MakeFieldItem("CurrenModelId", ftString, 11)});
        {
            TTinyTable t(db);
            t.SetTableName("ManagerTable");
            t.Open();
            t.AppendRecord({int64_t(2), int64_t(0), std::string("FlowRateHistoryDataTable"),
                            std::string("system"), std::string("32.3"), int64_t(1), false});
            t.Close();
            t.SetTableName("FlowRateHistoryDataTable");
            t.Open();
            t.AppendRecord({0.0, 5.0});
            t.AppendRecord({10.0, 8.0});
            t.Close();
            t.SetTableName("CurrentStateTable");
            t.Open();
            t.AppendRecord({int64_t(0), std::string("1"), std::string("AAAAAAAAAA")});
            t.Close();
        }
        db.Close();
    }
}

} // namespace tavix::docfuzz
