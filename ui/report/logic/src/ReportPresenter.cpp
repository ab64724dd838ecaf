#include "tavix/reportwindow/ReportPresenter.h"

#include "tavix/core/Errors.h"
#include "tavix/core/Folders.h"
#include "tavix/core/IniFile.h"
#include "tavix/core/MessageText.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/DocumentState.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/model/Model.h"
#include "tavix/model/Units.h"
#include "tavix/report/ReportIds.h"
#include "tavix/report/SavedState.h"
#include "tavix/reportwindow/EntryForms.h"
#include "tavix/reportwindow/ItemView.h"

#include <algorithm>

namespace tavix {

namespace {

// A record from index 1 of the first count points of two arrays from index 1:
// no more points than both arrays hold, and an empty record (no slot 0 either)
// when one of them is empty.
std::shared_ptr<const TTestDataRecord> CopyPoints(int count, const TaryDouble& t,
                                                  const TaryDouble& v) {
    auto data = std::make_shared<TTestDataRecord>();
    const size_t held = std::min(t.size(), v.size());
    if (held == 0) {
        return data;
    }
    data->Count = std::clamp(count, 0, static_cast<int>(held) - 1);
    const auto points = static_cast<std::ptrdiff_t>(data->Count) + 1;
    data->Time.assign(t.begin(), t.begin() + points);
    data->Value.assign(v.begin(), v.begin() + points);
    return data;
}

bool BooleanText(const std::string& text) {
    std::string t = text;
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    return t == "true" || t == "1" || t == "-1";
}

bool IsFilledId(int id) {
    return (id >= 0 && id <= 610) || id == 6157 || id == 6158 || id == 6159 || id == 6160 ||
           id == 6161 || id == 6175 || id == 6182 || id == 6193;
}

} // namespace

TReportSetup ReportSetupOf(int reportKind, const std::string& language) {
    TReportSetup setup;
    setup.ReportKind = reportKind;
    setup.Language = language;
    setup.Folders = DefaultReportFolders();
    setup.MultiWellCaption = GetMessageText("message292", language);
    setup.MultiWellTimeCaption = GetMessageText("message293", language);
    return setup;
}

// The window's fill: the document's, then the user's ticks over it.
class TReportPresenter::TKeptTicksFill : public IReportFill {
public:
    explicit TKeptTicksFill(TReportPresenter& presenter) : Presenter_(presenter) {}
    void FillNodeData(const TCatalogueNode& node, TReportTables& tables,
                      TReportDocument& document) override {
        Presenter_.Fill_.FillNodeData(node, tables, document);
        const int id = CatalogueIdOf(node.Index);
        // Memo 43 shows the interpretation model's name when a model is open.
        TReportTable* memo = id == 43 ? tables.ItemTable(43) : nullptr;
        if (memo && memo->Count() > 0 && !document.ModelDisplayName.empty()) {
            TReportData& item = memo->GetItem(0);
            try {
                item.SetValue(document.ModelDisplayName);
            } catch (const ETavixError&) {
                // A document without the memo's row: the memo shows the report's
                // own text of the name.
                item.Bind(&document, TDocKey{TDocTable::ReportTexts, -1, "ModelDisplayName"});
            }
        }
        Presenter_.ApplyKeptTicks(id);
    }

private:
    TReportPresenter& Presenter_;
};

TReportPresenter::TReportPresenter(TDocumentSession& session, IReportFill& fill,
                                   IReportExport& exporter)
    : Session_(session), Fill_(fill), Kept_(std::make_unique<TKeptTicksFill>(*this)),
      Export_(exporter) {}

namespace {

// A value of a name list of the language's folder; empty when the file, the
// section or the key is missing.
std::string NameListValue(const std::string& language, const char* file, const char* section,
                          const std::string& key) {
    try {
        const TIniFile ini(Folders().ProgramFolder / "Config" / "language" / language / file);
        return ini.ReadString(section, key, "");
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

std::string ReportFlowPeriodTypeText(const std::string& language, int fluidKind, int periodType,
                                     bool injecting) {
    return ReportFlowPeriodTypeName(fluidKind,
                                    NameListValue(language, "FlowPeriodTypeName.ini",
                                                  "FlowPeriodTypeName", std::to_string(periodType)),
                                    injecting);
}

std::string ReportModelName(const std::string& language, int fluidKind, const std::string& code) {
    return code.empty() ? std::string()
                        : NameListValue(language, "ModelName.ini", "ModelName",
                                        ModelNameCode(fluidKind, code));
}

std::string ReportModelName(const std::string& language, int fluidKind, const TModel* model) {
    if (!model) {
        return {};
    }
    if (model->ModelCode == "CAAAAABAAA") {
        const TParam* omega = model->Params.FindByCode("19.2");
        if (omega && !omega->Selected && omega->Value == 1.0) {
            return GetMessageText("message7264", language);
        }
    }
    return ReportModelName(language, fluidKind, model->ModelCode);
}

namespace {

// The key a record row's tick is kept under.
std::string RecordTickKey(const TReportRecData& record, int index) {
    return record.StateKey.empty() ? "#" + std::to_string(index) : record.StateKey;
}

} // namespace

void TReportPresenter::KeepTick(int tableId, std::string key, bool checked) {
    KeptTicks_[tableId][std::move(key)] = checked;
}

void TReportPresenter::ApplyKeptTicks(int tableId) {
    const auto kept = KeptTicks_.find(tableId);
    if (kept == KeptTicks_.end()) {
        return;
    }
    if (TReportTable* items = Tables_.ItemTable(tableId)) {
        for (int i = 0; i < items->Count(); ++i) {
            if (auto tick = kept->second.find(std::to_string(i)); tick != kept->second.end()) {
                items->GetItem(i).IsOut = tick->second;
            }
        }
    }
    if (TRecReportTable* records = Tables_.RecordTable(tableId)) {
        for (int i = 0; i < records->Count(); ++i) {
            TReportRecData& record = records->GetItem(i);
            if (auto tick = kept->second.find(RecordTickKey(record, i));
                tick != kept->second.end()) {
                record.IsOut = tick->second;
            }
        }
    }
}

void TReportPresenter::SetItemOutput(int row, bool checked) {
    if (View_.Items == nullptr || row < 0 || row >= View_.Items->Count()) {
        return;
    }
    View_.Items->GetItem(row).IsOut = checked;
    KeepTick(View_.TableId, std::to_string(row), checked);
}

TCatalogueSource TReportPresenter::CatalogueSource() const {
    const TDataManager* document = Session_.DataManager();
    const std::string* code = Session_.CurrentModel ? &Session_.CurrentModel->ModelCode : nullptr;
    return CatalogueSourceOf(document, &Tables_.Pictures(), code, Setup_.Language);
}

void TReportPresenter::SetAllTicks(bool checked) {
    Catalogue_.SetAllTicks(checked);
}

void TReportPresenter::ReloadCatalogue(bool applyDefaults) {
    if (!Set_) {
        return;
    }
    View_ = {};
    Current_ = nullptr;
    Catalogue_.Reload(Set_->Tree.GetRoot(), applyDefaults, CatalogueSource());
    if (MultiLayer_) {
        SwapMultiLayerCaption(Catalogue_, Setup_.MultiWellCaption, Setup_.MultiWellTimeCaption);
    }
}

void TReportPresenter::SaveCatalogueDefaults() {
    if (!Set_) {
        return;
    }
    tavix::SaveCatalogueDefaults(*Set_, Catalogue_);
    ReloadCatalogue(true);
}

void TReportPresenter::SaveReportState() {
    if (!Set_) {
        return;
    }
    const TDataManager* document = Session_.DataManager();
    TReportStateFiles files = OpenReportStateFiles(Set_->Paths, Setup_.Language);
    tavix::SaveReportState(Tables_, document ? document->BaseData.WellBaseInfo.WellType : 0, files);
}

void TReportPresenter::InitReportWindow(const TReportSetup& setup) {
    Setup_ = setup;
    View_ = {};
    Current_ = nullptr;
    KeptTicks_.clear();
    TDataManager* document = Session_.DataManager();
    const int fluid = document ? document->BaseData.WellBaseInfo.LiquidType : 0;
    Set_ = LoadTemplateSet(setup.ReportKind, fluid, setup.Language, setup.Folders);
    Document_.SetBase(document ? &document->BaseData : nullptr);
    Document_.DocumentKey = document ? ReportDocumentKey(Session_.FileName().string()) : "";
    // The texts the report's values point at: the current period's type and the
    // model's name, in the report's language.
    // A water well's period is named an injection only when the well injects.
    const bool injecting = document && InjectsInPeriod(document->AnalysisData.RateHistory,
                                                       Session_.CurrentState.CurrentPeriodId);
    Document_.FlowPeriodTypeText = ReportFlowPeriodTypeText(
        setup.Language, fluid, Session_.CurrentState.CurrentPeriodType, injecting);
    Document_.ModelDisplayName =
        ReportModelName(setup.Language, fluid, Session_.CurrentModel.get());
    // A gas well's shut-ins analysed on pseudo-time: the model's paragraph says so.
    if (document && document->GasPseudoTime() && !Document_.ModelDisplayName.empty()) {
        Document_.ModelDisplayName += (setup.Language == "chinese" ? "；" : "; ") +
                                      GetMessageText("message6308", setup.Language);
    }

    // The pictures as stored, whatever their format: one that cannot be shown
    // still has its node and shows a placeholder naming it.
    TChartPictureList pictures;
    if (document && document->DocumentFile) {
        document->DocumentFile->ReadChartPictures(pictures);
    }
    Tables_.Pictures().Assign(pictures);
    BuildTestDataList();

    const std::string code = Session_.CurrentModel ? Session_.CurrentModel->ModelCode : "";
    TCatalogueSource source = CatalogueSourceOf(
        document, &Tables_.Pictures(), Session_.CurrentModel ? &code : nullptr, setup.Language);
    Catalogue_.Reload(Set_->Tree.GetRoot(), true, source);

    const TReportStateFile additional(Set_->Paths.UserAdditionalInfo, Set_->Paths.AdditionalInfo,
                                      setup.Language);
    MultiLayer_ = BooleanText(additional.Text(kMultiWellTpSection, "IS_TP", "false"));
    if (MultiLayer_) {
        SwapMultiLayerCaption(Catalogue_, setup.MultiWellCaption, setup.MultiWellTimeCaption);
    }
    CollectCheckedItems(Catalogue_, Tables_, *Kept_, Document_);
    if (!Catalogue_.Roots().empty()) {
        ShowNode(Catalogue_.Roots().front().get());
    }
}

void TReportPresenter::BuildTestDataList() {
    Tables_.TestData().Clear();
    TDataManager* document = Session_.DataManager();
    if (!document) {
        return;
    }
    const std::string& language = Setup_.Language;
    const std::string time = GetMessageText("message4310", language);
    const TAnalysisDataManager& a = document->AnalysisData;
    const std::string& unitSystem = Session_.CurrentState.CurrentUnitName;
    // Each table in the unit system's unit of its quantity, the title's
    // internal label replaced by the shown one ("Pressure(MPa)" -> "Pressure(psi)").
    auto add = [&](std::string key, std::string x, std::string y,
                   std::shared_ptr<const TTestDataRecord> data, int kind, const std::string& code) {
        auto entry = std::make_unique<TReportTestData>();
        entry->Unit = UnitOf(code, unitSystem);
        const std::string internal = InternalUnitLabel(code);
        if (const size_t at = y.find("(" + internal + ")");
            !internal.empty() && at != std::string::npos && !entry->Unit.UnitLabel.empty()) {
            y.replace(at + 1, internal.size(), entry->Unit.UnitLabel);
        }
        entry->TableKey = std::move(key);
        entry->XTitle = std::move(x);
        entry->YTitle = std::move(y);
        entry->Data = std::move(data);
        entry->Kind = kind;
        Tables_.TestData().Add(std::move(entry));
        return Tables_.TestData().Count() - 1;
    };
    // The imported data sets ("621,TestTable<n>"), each under its quantity's
    // name: those recorded in the current pressure table's file beside it (a
    // temperature, a rate), not the pressure table itself nor the sets of other
    // files. The file is the one the state names, else the current table's own.
    TTestDataManager& sets = document->TestData;
    const TCurrentState& state = Session_.CurrentState;
    std::string pressureFile = state.CurrentPressureName;
    if (pressureFile.empty()) {
        if (const int current = sets.IndexOfTableName(state.CurrentTableName); current >= 0) {
            pressureFile = sets.GetItem(current).SourceFile;
        }
    }
    for (int i = 0; i < sets.Count(); ++i) {
        TTestDataInformation& set = sets.GetItem(i);
        if (pressureFile.empty() || set.SourceFile != pressureFile ||
            set.TableName == state.CurrentTableName) {
            continue;
        }
        if (!set.Loaded && document->DocumentFile) {
            sets.LoadData(*document->DocumentFile, i);
        }
        const int at = add(set.TableName, time, ReadParamName(set.ParamCode, language),
                           std::make_shared<TTestDataRecord>(set.Data), TReportTestData::Imported,
                           set.ParamCode);
        Tables_.TestData().GetItem(at).SourceFile = set.SourceFile;
    }
    // Pressures, also of a gas analysed on pseudo-pressure.
    const TTestDataRecord history = OnPressureScale(&document->BaseData, a.PressureHistory);
    add("PressHistoryDataTable", time, GetMessageText("message4311", language),
        CopyPoints(history.Count, history.Time, history.Value), TReportTestData::PressureHistory,
        "32.2");
    add("Ex_FlowRateHistoryDataTable", time, GetMessageText("message4312", language),
        CopyPoints(a.ExRateHistory.Count, a.ExRateHistory.Time, a.ExRateHistory.Q),
        TReportTestData::RateHistory, document->FluidKind() == 2 ? "32.6" : "32.3");
    // The current period in pressures; a gas analysed on pseudo-pressure shows the
    // pressures its pseudo-pressures stand for, and the pseudo-pressures in a
    // column of their own, in the pressure unit (a normalised pseudo-pressure is
    // a pressure).
    if (a.PeriodData.Count > 0) {
        const bool pseudo = document->BaseData.TestInfos.LiquidAMethod == 0;
        auto points = CopyPoints(a.PeriodData.Count, a.PeriodData.T, a.PeriodData.P);
        const int at = add("623", time, GetMessageText("message4311", language),
                           pseudo ? std::make_shared<const TTestDataRecord>(
                                        OnPressureScale(&document->BaseData, *points))
                                  : points,
                           TReportTestData::CurrentPeriod, "32.2");
        if (pseudo) {
            TReportTestData& entry = Tables_.TestData().GetItem(at);
            entry.PseudoPressure = points;
            // Named as normalised (at the initial pressure, which the report's
            // reservoir data give and its plots' axes state).
            entry.PseudoTitle = GetMessageText("message4313", language) + "(" +
                                UnitOf("32.2", unitSystem).UnitLabel + ")";
        }
    }
}

TDeriveAnalyData TReportPresenter::TestDataGrid(const TReportTestData& entry) const {
    const std::string number = GetMessageText("message4268", Setup_.Language);
    static const TTestDataRecord None;
    // What the grid shows: a copy of the points with the values in the table's
    // unit (the document's points stay as they are).
    std::vector<std::unique_ptr<TTestDataRecord>> shown;
    const auto inUnit = [&shown](const TReportTestData& e) -> const TTestDataRecord* {
        if (!e.Data) {
            return nullptr;
        }
        auto copy = std::make_unique<TTestDataRecord>(*e.Data);
        for (double& v : copy->Value) {
            v = Show(e.Unit, v).Value();
        }
        shown.push_back(std::move(copy));
        return shown.back().get();
    };
    // The further quantities: every other data set of the current pressure table's
    // source file (a temperature or a rate recorded beside the pressure), each
    // matched to the shown data by time.
    std::vector<TFurtherQuantity> further;
    if (entry.PseudoPressure) {
        TReportTestData pseudo;
        pseudo.Data = entry.PseudoPressure;
        pseudo.Unit = entry.Unit;
        further.push_back({entry.PseudoTitle, inUnit(pseudo)});
    }
    if (entry.Kind == TReportTestData::Imported || entry.Kind == TReportTestData::CurrentPeriod) {
        const TCurrentState& state = Session_.CurrentState;
        const TTestDataList& list = Tables_.TestData();
        for (int i = 0; i < list.Count(); ++i) {
            const TReportTestData& other = list.GetItem(i);
            if (&other != &entry && other.Kind == TReportTestData::Imported && other.Data &&
                !state.CurrentPressureName.empty() &&
                other.SourceFile == state.CurrentPressureName &&
                other.TableKey != state.CurrentTableName && other.TableKey != entry.TableKey) {
                further.push_back({other.YTitle, inUnit(other)});
            }
        }
    }
    const TTestDataRecord* points = inUnit(entry);
    return BuildTestDataGrid(number, entry.XTitle, entry.YTitle, points ? *points : None, further,
                             false);
}

const TNodeView& TReportPresenter::ShowNode(TCatalogueNode* node) {
    View_ = {};
    Current_ = node;
    if (node == nullptr) {
        return View_;
    }
    const int id = CatalogueIdOf(node->Index);
    const int whole = ParseCatalogueId(node->Index);
    View_.TableId = id;
    if (whole >= 0 && IsFilledId(whole)) {
        Kept_->FillNodeData(*node, Tables_, Document_);
        View_.Caption = Set_ ? Set_->Tables.ReadTemplateCaption(node->Index) : std::string();
        View_.HasEntryForm = EntryFormOfTable(id) != nullptr || !WellDataFormOfTable(id).empty();
        switch (ReportTableKindOf(id)) {
        case TReportTableKind::Item:
            View_.Kind = TNodeView::TKind::Items;
            View_.Items = Tables_.ItemTable(id);
            break;
        case TReportTableKind::Memo:
            View_.Kind = TNodeView::TKind::Memo;
            View_.Items = Tables_.ItemTable(id);
            // The test's purpose offers the template's ready phrases of its item.
            if (id == 1 && View_.Items && View_.Items->Count() > 0 && Set_) {
                View_.HasMemoChoices = true;
                Set_->Tables.ReadRecordSelects(View_.Items->GetItem(0).RecordID,
                                               View_.Items->TableID, View_.MemoChoices);
            }
            break;
        case TReportTableKind::Record:
        case TReportTableKind::Result:
            View_.Kind = TNodeView::TKind::Records;
            View_.Records = Tables_.RecordTable(id);
            View_.FixedRecordWidths = id == 44;
            if (View_.Records) {
                View_.Header = BuildRecordGridHeader(*View_.Records, View_.Caption);
                View_.Rows = BuildRecordGridRows(*View_.Records,
                                                 static_cast<int>(View_.Header.Columns.size()),
                                                 RecordGridModeOf(id));
            }
            break;
        case TReportTableKind::None:
            break;
        }
        return View_;
    }
    const std::string testDataId = node->Index == "623" ? "623,623" : node->Index;
    if (id == 621 || id == 622 || id == 623 || id == 6221 || id == 6222) {
        const int at = FindTestData(testDataId, Tables_.TestData());
        const TDataManager* document = Session_.DataManager();
        if (at >= 0 && document &&
            Tables_.TestData().GetItem(at).Kind == TReportTestData::RateHistory) {
            const TReportTestData& entry = Tables_.TestData().GetItem(at);
            const TAnalysisDataManager& a = document->AnalysisData;
            auto text = [this](const char* key) { return GetMessageText(key, Setup_.Language); };
            TFlowHistoryGrid grid =
                BuildFlowHistoryGrid(a.ExRateHistory, document->BaseData.WellBaseInfo.LiquidType,
                                     a.PeriodData.Count > 0 ? a.PeriodId : -1,
                                     {text("message4268"), entry.XTitle, entry.YTitle,
                                      text("message299"), text("message303"), text("message302"),
                                      "", text("message300"), text("message301")});
            View_.Kind = TNodeView::TKind::TestData;
            View_.Grid = std::move(grid.Columns);
            View_.GridVisible = std::move(grid.Visible);
            View_.RedRow = grid.RedRow;
        } else if (at >= 0) {
            View_.Kind = TNodeView::TKind::TestData;
            View_.Grid = TestDataGrid(Tables_.TestData().GetItem(at));
            if (Tables_.TestData().GetItem(at).Kind == TReportTestData::CurrentPeriod &&
                Captured_.empty()) {
                Captured_ = View_.Grid;
            }
        }
        return View_;
    }
    const int picture = FindPicture(node->Index, Tables_.Pictures());
    if (picture >= 0) {
        View_.Kind = TNodeView::TKind::Picture;
        View_.Picture = &Tables_.Pictures().GetItem(picture);
        View_.PictureFormat = PictureFormatOfBytes(View_.Picture->Picture);
    }
    return View_;
}

std::string TReportPresenter::EditItem(int row, const std::string& text) {
    if (View_.Items == nullptr || row < 0 || row >= View_.Items->Count()) {
        return "message304";
    }
    std::string refused = EditItemValue(View_.Items->GetItem(row), text);
    if (refused.empty()) {
        Session_.SetModified(true);
    }
    return refused;
}

bool TReportPresenter::ChooseMemoText(const std::string& choice) {
    if (View_.Kind != TNodeView::TKind::Memo || View_.Items == nullptr ||
        View_.Items->Count() == 0 || choice.empty()) {
        return false;
    }
    TReportData& item = View_.Items->GetItem(0);
    const std::string memo = item.GetText();
    if (memo.find(choice) != std::string::npos) {
        return false;
    }
    if (!EditItemValue(item, memo + choice + "\r\n").empty()) {
        return false;
    }
    // The document's text changed: unmarked, closing would drop it without a
    // question.
    Session_.SetModified(true);
    return true;
}

void TReportPresenter::SetRecordRowOutput(int row, int child, bool checked) {
    if (View_.Records == nullptr || row < 0 || row >= static_cast<int>(View_.Rows.size())) {
        return;
    }
    TRecordGridRow* shown = &View_.Rows[static_cast<size_t>(row)];
    if (child >= 0) {
        if (child >= static_cast<int>(shown->Children.size())) {
            return;
        }
        shown = &shown->Children[static_cast<size_t>(child)];
    }
    shown->Checked = checked;
    if (SetRecordGridRowOutput(*View_.Records, *shown, checked)) {
        for (int index : shown->Records) {
            if (index >= 0 && index < View_.Records->Count()) {
                KeepTick(View_.TableId, RecordTickKey(View_.Records->GetItem(index), index),
                         checked);
            }
        }
    }
}

void TReportPresenter::RefreshCurrentNode() {
    ShowNode(Current_);
}

std::vector<std::string> TReportPresenter::UnwrittenSections() const {
    std::vector<std::string> captions;
    for (const TCatalogueNode* node : Catalogue_.Nodes()) {
        const int id = ParseCatalogueId(node->Index);
        if (!node->Checked) {
            continue;
        }
        // A ticked test-data table with no points to write (the current
        // period's grid, or a data set or history the document does not hold)
        // is left out of the report: it is named too.
        if (id == 623) {
            if (Captured_.empty() || Captured_.front().Texts.empty()) {
                captions.push_back(node->Caption);
            }
            continue;
        }
        // (A data set's entry names its table after a comma; the group's own
        // node holds none.)
        if ((id == 621 || id == 6221 || id == 6222) && node->Index.find(',') != std::string::npos) {
            const int at = FindTestData(node->Index, Tables_.TestData());
            const TReportTestData* entry = at >= 0 ? &Tables_.TestData().GetItem(at) : nullptr;
            if (!entry || !entry->Data || entry->Data->Count <= 0) {
                captions.push_back(node->Caption);
            }
            continue;
        }
        if (id != 1 && id != 5 && id != 41 && id != 42) {
            continue;
        }
        const TReportTable* table = Tables_.ItemTable(id);
        const bool written =
            table && table->Count() > 0 && !word::TrimText(table->GetItem(0).GetText()).empty();
        if (!written) {
            captions.push_back(node->Caption);
        }
    }
    return captions;
}

void TReportPresenter::ExportReport(bool preview) {
    if (Captured_.empty()) {
        const int at = FindTestData("623,623", Tables_.TestData());
        if (at >= 0) {
            Captured_ = TestDataGrid(Tables_.TestData().GetItem(at));
        }
    }
    // The pictures as the document keeps them now, as the tables are read
    // from it now: a plot filed again while this window was open (a refit
    // accepted) reaches the report with the values its tables give.
    if (const TDataManager* document = Session_.DataManager(); document && document->DocumentFile) {
        TChartPictureList pictures;
        document->DocumentFile->ReadChartPictures(pictures);
        Tables_.Pictures().Refresh(pictures);
    }
    CollectCheckedItems(Catalogue_, Tables_, *Kept_, Document_);
    // The tables were filled again: the view is made afresh from them.
    ShowNode(Current_);
    if (const std::vector<std::string> unwritten = UnwrittenSections();
        !unwritten.empty() && ConfirmUnwritten) {
        std::string names;
        for (const std::string& caption : unwritten) {
            names +=
                (names.empty() ? "" : GetMessageText("message4326", Setup_.Language)) + caption;
        }
        if (!ConfirmUnwritten(GetMessageText("message4325", Setup_.Language) + names +
                              GetMessageText("message4309", Setup_.Language))) {
            return;
        }
    }
    TExportStart start;
    start.Preview = preview;
    start.ReportKind = Setup_.ReportKind;
    start.Language = Setup_.Language;
    start.MultiLayer = MultiLayer_;
    start.TestDataGrid = Captured_;
    // The raw-data choice is kept beside the multi-layer choice, in the user's
    // Additional_Info.ini; the export window may outlive this presenter.
    if (Set_) {
        const TTemplateSetPaths paths = Set_->Paths;
        const std::string language = Setup_.Language;
        const TReportStateFile additional(paths.UserAdditionalInfo, paths.AdditionalInfo, language);
        start.RawData = ParseRawDataChoice(additional.Text(kExportChoicesSection, kRawDataKey, ""));
        start.KeepRawData = [paths, language](TRawDataChoice rawData) {
            TReportStateFile file(paths.UserAdditionalInfo, paths.AdditionalInfo, language);
            file.SetText(kExportChoicesSection, kRawDataKey, RawDataChoiceText(rawData));
            file.Save();
        };
    }
    Export_.StartExport(Catalogue_, Tables_, start);
}

} // namespace tavix
