#pragma once
// The report window without widgets: its set-up on a document, what it shows for
// the focused catalogue node, the edits and ticks the user makes, and the start of
// an export. The widget class draws what the presenter holds and forwards the
// user's actions to it.

#include "tavix/report/Templates.h"
#include "tavix/reportwindow/RecordGrid.h"
#include "tavix/reportwindow/ReportWindow.h"
#include "tavix/reportwindow/TestDataView.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tavix {

class TDocumentSession;
class TModel;

struct TReportSetup {
    int ReportKind = 0; // 0 basic, 1 standard, 2 oilfield report
    std::string Language = "chinese";
    TReportFolders Folders;
    // The texts the multi-layer flag swaps ("message292" -> "message293").
    std::string MultiWellCaption, MultiWellTimeCaption;
};

// What the window shows for the focused node.
struct TNodeView {
    enum class TKind { None, Items, Memo, Records, Picture, TestData };
    TKind Kind = TKind::None;
    int TableId = -1;
    std::string Caption; // the table's template caption
    TReportTable* Items = nullptr;
    TRecReportTable* Records = nullptr;
    TRecordGridHeader Header;
    std::vector<TRecordGridRow> Rows;
    const TReportPicData* Picture = nullptr;
    std::string PictureFormat;     // "png", "emf" or empty (not a picture)
    TDeriveAnalyData Grid;         // the test-data grid
    std::vector<bool> GridVisible; // per column; empty: all shown
    int RedRow = -1;               // the current period's row of the rate history
    bool HasEntryForm = false;     // the data-management button opens a form (an entry
                                   // form or a well data window)
    // A memo with ready phrases (the test's purpose): the tool bar over the memo
    // is shown with these choices; other memos hide it.
    bool HasMemoChoices = false;
    std::vector<std::string> MemoChoices;
    // The record grid's column widths: fixed (the first column 160, the others 80)
    // for the table whose columns are too many to fit the width, else fitted.
    bool FixedRecordWidths = false;
};

// The set-up of a report kind in a language: the installed and the user's
// report folders and the multi-layer captions of the language.
TReportSetup ReportSetupOf(int reportKind, const std::string& language);

// The name of a flow-period type (FlowPeriodTypeName.ini of the language, by the
// type's number) as the report shows it (ReportFlowPeriodTypeName); the model's
// name of ModelName.ini under its code for the fluid kind (ModelNameCode).
// Empty when the list has none.
std::string ReportFlowPeriodTypeText(const std::string& language, int fluidKind, int periodType,
                                     bool injecting = true);
std::string ReportModelName(const std::string& language, int fluidKind, const std::string& code);
// The model's name for the medium its held values leave: the dual-porosity
// interference model with the storativity ratio omega held at 1 is a
// homogeneous reservoir (the fissures hold all the storage), named so; every
// other model by its code.
std::string ReportModelName(const std::string& language, int fluidKind, const TModel* model);

class TReportPresenter {
public:
    TReportPresenter(TDocumentSession& session, IReportFill& fill, IReportExport& exporter);

    // Loads the template set of the report kind and the document's fluid kind,
    // the document's pictures and test-data tables and the catalogue with its
    // defaults; swaps the multi-layer caption when Additional_Info.ini says so;
    // collects what is ticked and shows the first node. ETemplateError when the set
    // cannot be loaded (nothing is shown then).
    void InitReportWindow(const TReportSetup& setup);

    TReportTables& Tables() { return Tables_; }
    TReportDocument& Document() { return Document_; }
    TCatalogue& Catalogue() { return Catalogue_; }
    const TTemplateSet* TemplateSet() const { return Set_.get(); }
    bool MultiLayer() const { return MultiLayer_; }

    // Fills the node's table and makes it the shown one.
    const TNodeView& ShowNode(TCatalogueNode* node);
    const TNodeView& View() const { return View_; }
    TCatalogueNode* CurrentNode() const { return Current_; }

    // An edit of the value of item row `row` of the shown table: written back to
    // the document, which is marked modified. The message key of a refusal, empty
    // when the value was taken.
    std::string EditItem(int row, const std::string& text);
    // A ready phrase chosen over the shown memo: appended on a line of its own to
    // the memo's text unless the text already holds it, and written back to the
    // document, which is then marked modified (so that closing asks to save it).
    // True when the text changed.
    bool ChooseMemoText(const std::string& choice);
    // The tick of a shown record row (a top-level row, or a child of a group row).
    void SetRecordRowOutput(int row, int child, bool checked);
    // The tick of item row `row` of the shown item table.
    void SetItemOutput(int row, bool checked);
    // Every tick the user gives an item or record row is kept from the click on:
    // each later filling of its table (another node shown and this one again, the
    // collection of an export) gives the row the user's tick in place of the saved
    // or template one, until the window is set up again.
    bool HasKeptTicks() const { return !KeptTicks_.empty(); }

    // The catalogue's tool bar: every node ticked or unticked; the catalogue
    // rebuilt with the saved defaults (LoadDefaultBtn) or whole and ticked
    // (ResetBtn); the ticks saved as the template's defaults (SaveDefaultBtn, then
    // rebuilt with them). The shown node is dropped by a rebuild.
    void SetAllTicks(bool checked);
    void ReloadCatalogue(bool applyDefaults);
    void SaveCatalogueDefaults();
    // SaveStateBtn: the ticks and kept values of the filled tables written into the
    // set's content file and Additional_Info.ini (EFileError when one cannot be).
    void SaveReportState();
    // After an entry form closed with OK: the node is filled and shown again, so
    // its items read the resized arrays afresh.
    void RefreshCurrentNode();

    // Both export buttons and the main window's export and preview commands: the
    // current period's grid captured when none is, what is ticked collected
    // again, then the export of the window's catalogue and tables, so that what is
    // exported is what the catalogue shows ticked (a table unticked after the last
    // collection is never exported).
    // Before it, a ticked text section the user has not written (UnwrittenSections)
    // is named through ConfirmUnwritten; without its yes nothing is exported, with
    // it the export goes on and leaves those sections out.
    void ExportReport(bool preview);
    // The captions of the ticked text sections (test purpose, conclusions, data
    // description, flow regimes) whose text is empty, and of the ticked test-data
    // tables that hold no points (the export leaves both out), as last collected.
    std::vector<std::string> UnwrittenSections() const;
    // Asked with the text naming them (in the report's language); none: the export
    // goes on.
    std::function<bool(const std::string& text)> ConfirmUnwritten;
    void ExportBtnClick() { ExportReport(false); }
    void Button1Click() { ExportReport(false); }
    const TDeriveAnalyData& CapturedGrid() const { return Captured_; }

private:
    void BuildTestDataList();
    TDeriveAnalyData TestDataGrid(const TReportTestData& entry) const;

    class TKeptTicksFill;
    // The user's ticks by table id: item rows by position, record rows by their
    // result key (position "#n" for a row without one).
    void KeepTick(int tableId, std::string key, bool checked);
    void ApplyKeptTicks(int tableId);
    TCatalogueSource CatalogueSource() const;

    TDocumentSession& Session_;
    IReportFill& Fill_;
    std::unique_ptr<IReportFill> Kept_; // Fill_, then the kept ticks
    std::map<int, std::map<std::string, bool>> KeptTicks_;
    IReportExport& Export_;
    TReportSetup Setup_;
    std::unique_ptr<TTemplateSet> Set_;
    TReportDocument Document_;
    TReportTables Tables_;
    TCatalogue Catalogue_;
    TNodeView View_;
    TCatalogueNode* Current_ = nullptr;
    TDeriveAnalyData Captured_;
    bool MultiLayer_ = false;
};

} // namespace tavix
