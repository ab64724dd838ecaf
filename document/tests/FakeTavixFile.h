#pragma once
// An in-memory document file for the tests of the in-memory document. Each
// document lives in a process-wide store; the file on disk holds only its key
// ("FAKETAVIX <key>"), so copying, renaming and removing files behave as with a
// real document: a file opened under another path than the one its key was
// written for gets its own copy of the content.
//
// FailAfterWrites(n) makes the n+1-th write from now raise, to test saves that
// fail half way; FailMoveInPlace() makes a save fail at its very end.

#include "tavix/document/DataManager.h"
#include "tavix/document/TavixFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace tavix::testing_fake {

struct FakeDb {
    std::set<std::string> Tables;
    std::map<std::string, TParamRecord> Params;
    TCurrentState State;
    std::map<int, TFlowSegmentInformationRecord> Segments;
    std::vector<TResultParamRecord> Results;
    std::map<std::string, TTestDataRecord> TimeTables;
    std::map<std::string, TFlowHistoryRecord> FlowHistories;
    std::vector<TGlbRecord> Directory;
    TWellBaseInfoRecord Well;
    TTestInfosRecord Test;
    bool HasWell = false, HasTest = false;
    std::string TestDate, BeforeName, CurrentName;
    bool AutoNH = false, ManualTun = false;
    TaryInteger PVTFlags;
#define FAKE_AUX_MEMBER(Name, Arg)                                                                 \
    Arg Name{};                                                                                    \
    bool Has##Name = false;
    FAKE_AUX_MEMBER(OnWellInfoTable, TaryOn_WellInfo)
    FAKE_AUX_MEMBER(OilAndWaterTable, TaryOilAndWater)
    FAKE_AUX_MEMBER(OilAndGasTable, TaryOilAndGas)
    FAKE_AUX_MEMBER(GasAndWaterTable, TaryGasAndWater)
    FAKE_AUX_MEMBER(LayerInfoOilTable, TaryLayerInfo_Oil)
    FAKE_AUX_MEMBER(LayerInfoGasTable, TaryLayerInfo_Gas)
    FAKE_AUX_MEMBER(GasBuildupTable, TGasBuildupRecord)
    FAKE_AUX_MEMBER(ProduceInfo1Table, TaryProduceInfo_1)
    FAKE_AUX_MEMBER(ProduceInfo2Table, TaryProduceInfo_2)
    FAKE_AUX_MEMBER(ProduceInfo3Table, TaryProduceInfo_3)
    FAKE_AUX_MEMBER(LJProduceInfoTable, TaryLJ_ProduceInfo)
    FAKE_AUX_MEMBER(InstrumentInfoTable, TInstrumentInfoRecord)
    FAKE_AUX_MEMBER(CourseTable, TaryCourse)
    FAKE_AUX_MEMBER(LYLWTDTable, TaryLYLWTD)
    FAKE_AUX_MEMBER(GJQLYLWTable, TaryGJQLYLW)
    FAKE_AUX_MEMBER(JYJWTDTable, TaryJYJWTD)
    FAKE_AUX_MEMBER(GJJYJWTable, TaryGJJYJW)
    FAKE_AUX_MEMBER(YYMCsDataTable, TaryYYMCsData)
    FAKE_AUX_MEMBER(OthersDataTable, TOthersRecord)
    FAKE_AUX_MEMBER(FractureSpacTable, TaryDouble)
    FAKE_AUX_MEMBER(FractureHalfLongTable, TaryDouble)
    FAKE_AUX_MEMBER(FractureConductivityTable, TaryDouble)
    FAKE_AUX_MEMBER(SuctionParamDataTable, TSuctionParamRecord)
    FAKE_AUX_MEMBER(TMIParamDataTable, TMicroInjectionRecord)
    FAKE_AUX_MEMBER(TSlopeTable, TSlopeRecord)
    FAKE_AUX_MEMBER(MultiphaseFlowDataTable, MultiphaseFlowDataRecord)
#undef FAKE_AUX_MEMBER
};

struct FakeEntry {
    FakeDb Db;
    std::string Path;
};

inline std::map<int, FakeEntry>& Store() {
    static std::map<int, FakeEntry> store;
    return store;
}
inline int& NextKey() {
    static int key = 1;
    return key;
}
inline int& WritesLeft() {
    static int left = -1;
    return left;
}
inline void FailAfterWrites(int n) {
    WritesLeft() = n;
}
// Makes the next MoveInPlace (the last step of a save) raise.
inline bool& FailMoveInPlace() {
    static bool fail = false;
    return fail;
}

inline constexpr const char* Magic = "FAKETAVIX ";

inline bool IsFakeDocument(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::string word;
    in >> word;
    return word + " " == Magic;
}

class FakeTavixFile : public TAbstractTavixFile {
public:
    FakeDb* Db = nullptr;

    // ---- lifecycle
    void UpgradeOldDocument() override {}
    void Close() override {
        Db = nullptr;
        IsOpen = false;
    }
    void Open(const TFileInformationRecord& info) override {
        std::ifstream in(info.FileName, std::ios::binary);
        std::string word;
        int key = 0;
        if (!(in >> word >> key) || word + " " != Magic || !Store().count(key))
            throw EDocumentFileError(info.FileName + " is not a document");
        FakeEntry& e = Store()[key];
        if (e.Path != info.FileName) {
            int fresh = NextKey()++;
            Store()[fresh] = FakeEntry{Store()[key].Db, info.FileName};
            in.close();
            std::ofstream(info.FileName, std::ios::binary | std::ios::trunc) << Magic << fresh;
            key = fresh;
        }
        Db = &Store()[key].Db;
        FileInformation = info;
        IsOpen = true;
    }
    void CreateDocument(const TFileInformationRecord& info) override {
        int key = NextKey()++;
        Store()[key] = FakeEntry{FakeDb{}, info.FileName};
        Store()[key].Db.Tables = {"CurrentStateTable", "ParamTable", "ManagerTable"};
        {
            std::ofstream out(info.FileName, std::ios::binary | std::ios::trunc);
            out << Magic << key;
            if (!out)
                throw EDocumentFileError("cannot create " + info.FileName);
        }
        Db = &Store()[key].Db;
        FileInformation = info;
        IsOpen = true;
    }
    bool Compact() override { return Db != nullptr; }
    void MoveInPlace(const std::string& fileName, bool) override {
        Write();
        if (FailMoveInPlace()) {
            FailMoveInPlace() = false;
            throw EDocumentFileError("the file cannot be put in place (test)");
        }
        std::filesystem::rename(FileInformation.FileName, fileName);
        for (auto& [key, entry] : Store())
            if (&entry.Db == Db)
                entry.Path = fileName;
        FileInformation.FileName = fileName;
    }
    bool TableExists(const std::string& name) override {
        return Db && (Db->Tables.count(name) || Db->TimeTables.count(name));
    }

    // ---- generic
    TDocVariant GetFieldValue(const std::string& t, const std::string& f,
                              const std::string&) override {
        Need();
        if (t != "CurrentStateTable")
            return {};
        if (f == "CurrentPeriodId")
            return int64_t{Db->State.CurrentPeriodId};
        if (f == "FristPiontX")
            return Db->State.FristPiontX;
        if (f == "FristPiontY")
            return Db->State.FristPiontY;
        return {};
    }
    void SetFieldValue(const std::string& t, const std::string& f, const TDocVariant& v,
                       const std::string&) override {
        Write();
        if (t != "CurrentStateTable")
            return;
        if (f == "CurrentPeriodId")
            Db->State.CurrentPeriodId = static_cast<int>(std::get<int64_t>(v));
        else if (f == "FristPiontX")
            Db->State.FristPiontX = std::get<double>(v);
        else if (f == "FristPiontY")
            Db->State.FristPiontY = std::get<double>(v);
    }
    int GetRecordCount(const std::string&) override { return 0; }
    void EmptyTable(const std::string& name) override {
        Write();
        if (name == "FlowSegmentInformationTable")
            Db->Segments.clear();
        if (name == "ParamInformationTable")
            Db->Results.clear();
    }

    // ---- directory
    void DeleteTestTable(const std::string& name) override {
        Write();
        Db->TimeTables.erase(name);
        DeleteRowsByBm("ManagerTable", name);
    }
    bool LocateSourceFile(const std::string& fileName) override {
        Need();
        return std::any_of(Db->Directory.begin(), Db->Directory.end(),
                           [&](const TGlbRecord& r) { return r.Wjm == fileName; });
    }
    std::string NextTestTableName() override {
        Need();
        int n = 0;
        auto take = [&n](const std::string& bm) {
            if (bm.rfind("TestTable", 0) == 0)
                n = std::max(n, std::atoi(bm.c_str() + 9));
        };
        for (const auto& r : Db->Directory)
            take(r.Bm);
        for (const auto& o : OriginalData())
            take(o.Name);
        return "TestTable" + std::to_string(n + 1);
    }
    void ReadTestTableList(bool includeSystem, TarryGlbRecord& list) override {
        Need();
        list.assign(1, TGlbRecord{});
        for (const auto& r : Db->Directory)
            if (includeSystem || r.Wjm != "system")
                list.push_back(r);
    }
    void AddTestTableEntry(int id, int cw, const std::string& bm, const std::string& wjm,
                           const std::string& sjsm, int nr, bool selected) override {
        Write();
        Db->Directory.push_back(TGlbRecord{id, cw, bm, wjm, sjsm, nr, selected});
    }
    void UpdateTestTableEntry(const std::string& bm, const std::string& sjsm, int nr) override {
        Write();
        for (auto& r : Db->Directory)
            if (r.Bm == bm) {
                r.Sjsm = sjsm;
                r.Nr = nr;
            }
    }
    void SetTestTableSelected(const std::string& bm, bool selected) override {
        Write();
        for (auto& r : Db->Directory)
            if (r.Bm == bm)
                r.Selected = selected;
    }
    void DeleteRowsByBm(const std::string&, const std::string& bm) override {
        Write();
        auto& d = Db->Directory;
        d.erase(std::remove_if(d.begin(), d.end(), [&](const TGlbRecord& r) { return r.Bm == bm; }),
                d.end());
    }

    // ---- parameters, state, segments, results
    void ReadParam(const std::string& code, TParamRecord& r) override {
        Need();
        auto it = Db->Params.find(code);
        if (it == Db->Params.end())
            r.Id = "0";
        else
            r = it->second;
    }
    void WriteParam(const std::string& id, const std::string& name, const std::string& symbol,
                    const std::string& paramType, double minValue, double maxValue, double value,
                    double matchValue, const std::string& paramUnit, double proportion,
                    bool flag) override {
        Write();
        Db->Params[id] = TParamRecord{id,    name,       symbol,    paramType,  minValue, maxValue,
                                      value, matchValue, paramUnit, proportion, flag};
    }
    void ReadCurrentState(TCurrentState& s) override {
        Need();
        s = Db->State;
    }
    void WriteCurrentState(const TCurrentState& s) override {
        Write();
        Db->State = s;
    }
    void ReadFlowSegment(int number, TFlowSegmentInformationRecord& r) override {
        Need();
        auto it = Db->Segments.find(number);
        if (it != Db->Segments.end())
            r = it->second;
    }
    void WriteFlowSegment(int segmId, const std::string& segmName, const std::string& chartName,
                          double a, int an, double b, int bn, bool calced) override {
        Write();
        Db->Segments[segmId] =
            TFlowSegmentInformationRecord{segmId, segmName, a, an, b, bn, chartName, calced};
    }
    bool ReadChartPicture(std::vector<uint8_t>&, int&, int&, int&, std::string&,
                          std::string&) override {
        return false;
    }
    void WriteChartPicture(const std::vector<uint8_t>&, int, int, int, const std::string&,
                           const std::string&, const std::string&) override {
        Write();
    }
    void ReadChartPictures(TChartPictureList&) override {}
    bool ReadLine(TLineInformationRecord&, TTestDataRecord&) override { return false; }
    void WriteLine(int, int, int, int, const std::string&, const std::string&, double, double,
                   const TTestDataRecord&) override {
        Write();
    }
    bool ReadResultParam(const std::string& code, int c, int co, int a,
                         TResultParamRecord& r) override {
        Need();
        for (const auto& x : Db->Results)
            if (x.Id == code && x.ChartTypeId == c && x.CoorTypeId == co && x.AnalMethTypeId == a) {
                r = x;
                return true;
            }
        return false;
    }
    void WriteResultParam(bool flag, const std::string& id, const std::string& name,
                          const std::string& symbol, const std::string& paramResult,
                          const std::string& paramUnit, int c, int co, int a) override {
        Write();
        double v = ParseStoredFloat(paramResult);
        auto& rs = Db->Results;
        rs.erase(std::remove_if(rs.begin(), rs.end(),
                                [&](const TResultParamRecord& x) {
                                    return x.Id == id && x.ChartTypeId == c && x.CoorTypeId == co &&
                                           x.AnalMethTypeId == a;
                                }),
                 rs.end());
        rs.push_back(TResultParamRecord{flag, id, name, symbol, paramUnit, c, co, a, v});
    }
    void ReadResultParams(TaryResultParams& list) override { list = Db->Results; }
    void DeleteResultParamsOfMethod(int) override { Write(); }
    void DeleteResultParam(const std::string&, int, int, int) override { Write(); }

    // ---- well and test
    void ReadWellBaseInfo(TWellBaseInfoRecord& w) override {
        Need();
        if (Db->HasWell)
            w = Db->Well;
    }
    void WriteWellBaseInfo(const TWellBaseInfoRecord& w) override {
        Write();
        Db->Well = w;
        Db->HasWell = true;
    }
    void ReadTestInfos(TTestInfosRecord& t) override {
        Need();
        if (Db->HasTest)
            t = Db->Test;
    }
    void WriteTestInfos(const TTestInfosRecord& t) override {
        Write();
        Db->Test = t;
        Db->HasTest = true;
    }

    // ---- time series
    void CreateTimeDataTable(const std::string& name) override { Db->TimeTables[name]; }
    void RecreateTimeDataTable(const std::string& name) override { Db->TimeTables[name] = {}; }
    void ReadTimeDataTable(const std::string& name, TTestDataRecord& r) override {
        Need();
        auto it = Db->TimeTables.find(name);
        if (it != Db->TimeTables.end())
            r = it->second;
    }
    void WriteTimeDataTable(const TTestDataRecord& r, const std::string& name) override {
        Write();
        Db->TimeTables[name] = r;
    }
    bool CreateAPressHistoryDataTable() override { return true; }
    void WriteAPressHistoryDataTable(const TTestDataRecord& r, const std::string& n) override {
        WriteTimeDataTable(r, n);
    }
    void ReadAPressHistoryDataTable(const std::string& n, TTestDataRecord& r) override {
        ReadTimeDataTable(n, r);
    }
    void ReadFlowHistoryTable(const std::string& name, TFlowHistoryRecord& r) override {
        Need();
        auto it = Db->FlowHistories.find(name);
        if (it != Db->FlowHistories.end())
            r = it->second;
    }
    void WriteFlowHistoryTable(const TFlowHistoryRecord& r, const std::string& name) override {
        Write();
        Db->FlowHistories[name] = r;
    }
    void AddOriginalData(const TTestDataRecord& r, const std::string& name) override {
        OriginalData().push_back(TOriginalData{name, false, 1, r});
    }
    void RemoveOriginalData(const std::string& name) override {
        auto& o = OriginalData();
        o.erase(std::remove_if(o.begin(), o.end(),
                               [&](const TOriginalData& x) { return x.Name == name; }),
                o.end());
    }
    void ReadOriginalData(const std::string& name, TTestDataRecord& r) override {
        for (const auto& x : OriginalData())
            if (x.Name == name)
                r = x.Data;
    }

#define FAKE_AUX_OPS(Name, Arg)                                                                    \
    bool Create##Name() override {                                                                 \
        return true;                                                                               \
    }                                                                                              \
    void Write##Name(const Arg& value) override {                                                  \
        Write();                                                                                   \
        Db->Name = value;                                                                          \
        Db->Has##Name = true;                                                                      \
    }                                                                                              \
    void Read##Name(Arg& value) override {                                                         \
        Need();                                                                                    \
        if (Db->Has##Name)                                                                         \
            value = Db->Name;                                                                      \
    }
    FAKE_AUX_OPS(OnWellInfoTable, TaryOn_WellInfo)
    FAKE_AUX_OPS(OilAndWaterTable, TaryOilAndWater)
    FAKE_AUX_OPS(OilAndGasTable, TaryOilAndGas)
    FAKE_AUX_OPS(GasAndWaterTable, TaryGasAndWater)
    FAKE_AUX_OPS(LayerInfoOilTable, TaryLayerInfo_Oil)
    FAKE_AUX_OPS(LayerInfoGasTable, TaryLayerInfo_Gas)
    FAKE_AUX_OPS(GasBuildupTable, TGasBuildupRecord)
    FAKE_AUX_OPS(ProduceInfo1Table, TaryProduceInfo_1)
    FAKE_AUX_OPS(ProduceInfo2Table, TaryProduceInfo_2)
    FAKE_AUX_OPS(ProduceInfo3Table, TaryProduceInfo_3)
    FAKE_AUX_OPS(LJProduceInfoTable, TaryLJ_ProduceInfo)
    FAKE_AUX_OPS(InstrumentInfoTable, TInstrumentInfoRecord)
    FAKE_AUX_OPS(CourseTable, TaryCourse)
    FAKE_AUX_OPS(LYLWTDTable, TaryLYLWTD)
    FAKE_AUX_OPS(GJQLYLWTable, TaryGJQLYLW)
    FAKE_AUX_OPS(JYJWTDTable, TaryJYJWTD)
    FAKE_AUX_OPS(GJJYJWTable, TaryGJJYJW)
    FAKE_AUX_OPS(YYMCsDataTable, TaryYYMCsData)
    FAKE_AUX_OPS(OthersDataTable, TOthersRecord)
    FAKE_AUX_OPS(FractureSpacTable, TaryDouble)
    FAKE_AUX_OPS(FractureHalfLongTable, TaryDouble)
    FAKE_AUX_OPS(FractureConductivityTable, TaryDouble)
    FAKE_AUX_OPS(SuctionParamDataTable, TSuctionParamRecord)
    FAKE_AUX_OPS(TMIParamDataTable, TMicroInjectionRecord)
    FAKE_AUX_OPS(TSlopeTable, TSlopeRecord)
    FAKE_AUX_OPS(MultiphaseFlowDataTable, MultiphaseFlowDataRecord)
#undef FAKE_AUX_OPS

    bool CreateTestDateTable() override {
        return true;
    }
    void WriteTestDateTable(const std::string& t) override {
        Write();
        Db->TestDate = t;
    }
    std::string ReadTestDateTable() override {
        return Db->TestDate;
    }
    bool CreateBoforeNameTable() override {
        return true;
    }
    void WriteBoforeNameTable(const std::string& t) override {
        Write();
        Db->BeforeName = t;
    }
    std::string ReadBoforeNameTable() override {
        return Db->BeforeName;
    }
    bool CreateCurrentNameTable() override {
        return true;
    }
    void WriteCurrentNameTable(const std::string& t) override {
        Write();
        Db->CurrentName = t;
    }
    std::string ReadCurrentNameTable() override {
        return Db->CurrentName;
    }
    bool CreateAutoNHMnjyTable() override {
        return true;
    }
    void WriteAutoNHMnjyTable(bool v) override {
        Write();
        Db->AutoNH = v;
    }
    bool ReadAutoNHMnjyTable() override {
        return Db->AutoNH;
    }
    bool CreateManualTunTable() override {
        return true;
    }
    void WriteManualTunTable(bool v) override {
        Write();
        Db->ManualTun = v;
    }
    bool ReadManualTunTable() override {
        return Db->ManualTun;
    }
    bool CreatePVTParamsIsCalTable() override {
        return true;
    }
    void WritePVTParamsIsCalTable(const TaryInteger& flags) override {
        Write();
        Db->PVTFlags = flags;
    }
    void ReadPVTParamsIsCalTable(TaryInteger& flags, int) override {
        flags = Db->PVTFlags;
    }

    bool CreateExplainInfoTable() override {
        return true;
    }
    void WriteExplainInfo(const TExplainRecord&) override {
        Write();
    }
    bool ReadExplainInfos(int, int, int, std::vector<TExplainRecord>&) override {
        return false;
    }
    bool DeleteExplainInfo(int, int, int, int) override {
        return false;
    }
    bool CreateFlowBandInfoTable() override {
        return true;
    }
    void WriteFlowBandInfoTable(const std::vector<TFlowBandRecord>&) override {
        Write();
    }
    bool ReadFlowBandInfoTable(std::vector<TFlowBandRecord>&) override {
        return false;
    }

private:
    void Need() const {
        if (!Db)
            throw EDocumentFileError("the document is not open");
    }
    void Write() {
        Need();
        int& left = WritesLeft();
        if (left == 0) {
            left = -1;
            throw EDocumentFileError("disk full (test)");
        }
        if (left > 0)
            --left;
    }
};

inline TDocumentFileKind FakeKind() {
    TDocumentFileKind kind;
    kind.Create = [] { return std::make_unique<FakeTavixFile>(); };
    kind.IsDocumentFile = [](const std::filesystem::path& p) { return IsFakeDocument(p); };
    return kind;
}

} // namespace tavix::testing_fake
