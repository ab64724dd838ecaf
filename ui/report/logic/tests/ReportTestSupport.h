#pragma once
// Stand-ins for the report fill and the export, for the report window's tests:
// the fill makes a few items bound to the document and a few record rows, the
// export notes which tables it was given marked for output. And the bytes of
// pictures in the two stored formats.

#include "tavix/report/ReportIds.h"
#include "tavix/reportwindow/ReportWindow.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavix::test {

class TFillStandIn : public IReportFill {
public:
    std::vector<std::string> Filled;

    void FillNodeData(const TCatalogueNode& node, TReportTables& tables,
                      TReportDocument& document) override {
        Filled.push_back(node.Index);
        const int id = ParseCatalogueId(node.Index);
        if (TReportTable* t = tables.ItemTable(id)) {
            t->Clear();
            t->IsOut = node.Checked;
            t->TableID = node.Index;
            t->SetTitles({"输出", "项目", "值", "单位"});
            Item(*t, document, "1", "井号", "tp_string", {TDocTable::WellBaseInfo, -1, "WellName"});
            Item(*t, document, "2", "测试日期", "tp_date", {TDocTable::TestInfos, -1, "TestDate"});
            Item(*t, document, "3", "有效厚度", "tp_float", {TDocTable::BaseParam, -1, "2.1"}, "m");
        } else if (TRecReportTable* r = tables.RecordTable(id)) {
            r->Clear();
            r->IsOut = node.Checked;
            r->TableID = node.Index;
            if (ReportTableKindOf(id) == TReportTableKind::Result) {
                r->SetColumnTitles({"参数", "方法1", "方法2", "单位"});
                Row(*r, {"地层压力(p*)", "20.1", "", "MPa", "p*"});
                Row(*r, {"表皮系数(S)", "2.0", "", "", "S"});
                Row(*r, {"地层压力(p*)", "", "20.3", "MPa", "p*"});
            } else {
                r->SetBandCaptions({"井", "生产情况"});
                r->SetColumnTitles({"井名", "时间(h)", "产量(m3/d)"});
                r->SetColumnBands({"0", "1", "1"});
                Row(*r, {"W1", "10", "50", "k1"});
                Row(*r, {"W2", "12", "40", "k2"});
                Row(*r, {"W1", "24", "45", "k3"});
            }
        }
    }

private:
    static void Item(TReportTable& t, TReportDocument& document, const char* id,
                     const char* caption, const char* edit, TDocKey key, const char* symbol = "") {
        auto item = std::make_unique<TReportData>(std::string_view(edit) == "tp_float" ? 6 : 1);
        item->RecordID = id;
        item->Caption = caption;
        item->Symbol = symbol;
        item->EditType = edit;
        item->Bind(&document, std::move(key));
        t.Add(std::move(item));
    }
    static void Row(TRecReportTable& t, std::vector<std::string> cells) {
        auto row = std::make_unique<TReportRecData>(static_cast<int>(cells.size()));
        row->Cells = std::move(cells);
        for (int k = 0; k < row->ColCount(); ++k) {
            row->RefOwnCell(k);
        }
        row->IsOut = true;
        t.Add(std::move(row));
    }
};

class TExportStandIn : public IReportExport {
public:
    int Calls = 0;
    std::vector<int> OutTables; // the ids of the tables marked for output at the last call
    void StartExport(const TCatalogue&, TReportTables& tables, const TExportStart&) override {
        ++Calls;
        OutTables.clear();
        for (const auto& slot : TReportTables::Layout()) {
            const TReportTable* t = tables.ItemTable(slot.Id);
            const TRecReportTable* r = tables.RecordTable(slot.Id);
            if ((t && t->IsOut && t->Count() > 0) || (r && r->IsOut && r->Count() > 0)) {
                OutTables.push_back(slot.Id);
            }
        }
    }
};

// The header record of a metafile as the earlier program stored its charts:
// type 1 and the signature " EMF" at offset 40.
inline std::vector<uint8_t> EmfBytes() {
    std::vector<uint8_t> b(108, 0);
    b[0] = 1;
    b[40] = ' ';
    b[41] = 'E';
    b[42] = 'M';
    b[43] = 'F';
    return b;
}

} // namespace tavix::test
