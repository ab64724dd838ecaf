/*
 * Builds a made-up well test report through TWordPrimitives, and separately makes a placeholder
 * template and fills it. For the report, the language picks one set of texts, the first section is
 * set up, and content is then appended in reading order, with the writer asked along the way how
 * much room the page still has. Section indexes are noted as the breaks are inserted, because the
 * later headers and footers are written only once the content is complete. On the template side,
 * the filling step finds its targets by placeholder text, by bookmark name and by being the last
 * table, so the two functions must change together.
 */
#include "DemoDocument.h"

#include "DemoPictures.h"

#include "tavix/word/Template.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace tavix::word::demo {
namespace {

// All wording of the report in one language, so that the building code holds no text of its own
// apart from style names and the layer values. The table writers index rows by column without a
// check, so each row needs as many entries as its title list. Some positions are fixed in code
// too: the remark must stay column 8 of the zones and column 3 of the flow periods, because those
// columns are tested for being empty and then deleted.
struct TTexts {
    std::string Title, Caption, Contents, ContentsHeader, AppendixHeader, Organisation, Date;
    std::vector<std::pair<std::string, std::string>> Cover;
    std::string Overview, OverviewText, WellData, WellDataTable, Layers, LayersTable;
    std::vector<std::string> WellDataTitles;
    std::vector<std::vector<std::string>> WellDataRows;
    std::vector<std::string> LayerTitles;
    std::string Results, Zones, ZonesTable, BandFormation, BandTest;
    std::vector<std::string> ZoneTitles;
    std::vector<std::vector<std::string>> ZoneRows;
    std::string Methods, MethodsTable;
    std::vector<std::string> MethodTitles;
    std::vector<std::vector<std::string>> MethodRows;
    std::string Empty, Periods, PeriodsTable;
    std::vector<std::string> PeriodTitles;
    std::vector<std::vector<std::string>> PeriodRows;
    std::string Remarks, RemarksText;
    std::string Figures, Diagnosis, DiagnosisFigure, Conventional, ConventionalFigure;
    std::string Data, PressureData, Number, Time, Pressure;
};

TTexts Chinese() {
    TTexts t;
    t.Title = "塔维1井试井分析报告";
    t.Caption = "试井分析报告";
    // Spaced out for the large line on the contents page; the running header uses the unspaced
    // ContentsHeader.
    t.Contents = "目   录";
    t.ContentsHeader = "目录";
    t.AppendixHeader = "附录";
    t.Organisation = "塔维油田勘探开发研究院";
    t.Date = "2024年5月";
    t.Cover = {{"井    名", "塔维1井"},
               {"井    别", "探井"},
               {"测试层位", "沙三段"},
               {"测试井段", "2715.0 m -- 2731.5 m"},
               {"解释人", "王工"}};
    t.Overview = "概述";
    t.OverviewText = "本井于2024年4月进行压力恢复测试，测试资料齐全、质量可靠。本报告给出"
                     "井的基础数据、解释结果与测试数据，解释所用模型为均质油藏、井筒储集与表皮。";
    t.WellData = "井基础数据";
    t.WellDataTable = "井基础数据表";
    t.WellDataTitles = {"参数", "数值", "单位"};
    t.WellDataRows = {{"井半径", "0.0889", "m"},
                      {"有效厚度", "16.5", "m"},
                      {"孔隙度", "0.18", "小数"},
                      {"原油粘度", "2.35", "mPa·s"},
                      {"综合压缩系数", "1.2e-3", "1/MPa"}};
    t.Layers = "测试层段";
    t.LayersTable = "测试层段表";
    t.LayerTitles = {"序号", "顶深(m)", "底深(m)", "厚度(m)"};
    t.Results = "解释结果";
    t.Zones = "分层结果";
    t.ZonesTable = "分层解释结果表";
    t.BandFormation = "储层参数";
    t.BandTest = "测试结果";
    t.ZoneTitles = {"序号",       "层位", "顶深(m)",   "底深(m)", "厚度(m)", "孔隙度(%)",
                    "渗透率(mD)", "备注", "压力(MPa)", "温度(℃)", "解释结论"};
    // The eighth entry, the remark, is blank in all three rows, so this language takes the path in
    // MergeKind22 that drops the column.
    t.ZoneRows = {
        {"1", "沙三上", "2715.0", "2720.4", "5.4", "17.2", "45.1", "", "27.31", "96.2", "油层"},
        {"2", "沙三中", "2721.8", "2726.0", "4.2", "15.8", "21.7", "", "27.40", "96.8", "油层"},
        {"3", "沙三下", "2727.3", "2731.5", "4.2", "12.1", "3.6", "", "27.52", "97.3", "差油层"}};
    t.Methods = "多种方法结果";
    t.MethodsTable = "各方法解释结果对比表";
    t.MethodTitles = {"参数", "双对数拟合", "半对数", "霍纳法"};
    // Permeability and skin each come in two rows whose blanks complement each other: 21.6 stands
    // alone under the first method, while 22.0 and 21.2 sit in a later row under the other two.
    // These rows go through FillTableRow, not through the plain cell loop.
    t.MethodRows = {{"渗透率(mD)", "21.6", "", ""},
                    {"表皮系数", "2.31", "", ""},
                    {"渗透率(mD)", "", "22.0", "21.2"},
                    {"表皮系数", "", "2.45", ""},
                    {"地层压力(MPa)", "27.42", "27.40", "27.45"}};
    t.Empty = "未选记录";
    t.Periods = "流动期";
    t.PeriodsTable = "流动期表";
    t.PeriodTitles = {"流动期", "类型", "备注", "持续时间(h)"};
    t.PeriodRows = {{"1", "开井生产", "", "48.0"}, {"2", "关井恢复", "", "72.0"}};
    t.Remarks = "结论与建议";
    t.RemarksText = "该井储层渗透性中等，近井地带存在轻微污染，建议酸化解堵后投产。";
    t.Figures = "图件";
    t.Diagnosis = "模型诊断";
    t.DiagnosisFigure = "双对数诊断图";
    t.Conventional = "常规分析";
    t.ConventionalFigure = "半对数曲线";
    t.Data = "测试数据";
    t.PressureData = "压力恢复数据";
    t.Number = "序号";
    t.Time = "时间(h)";
    t.Pressure = "压力(MPa)";
    return t;
}

// Mirrors Chinese() field by field with the same numbers of rows and columns, since the building
// code does not branch on language once the texts are chosen. A field left out here would stay an
// empty string or list and, for a title list, break the indexing.
TTexts English() {
    TTexts t;
    t.Title = "Tavix-1 Well Test Analysis Report";
    t.Caption = "Well test analysis report";
    t.Contents = "Contents";
    t.ContentsHeader = "Contents";
    t.AppendixHeader = "Appendix";
    t.Organisation = "Tavix Oilfield Research Institute";
    t.Date = "May 2024";
    t.Cover = {{"Well", "Tavix-1"},
               {"Well type", "Exploration"},
               {"Formation", "Es3"},
               {"Interval", "2715.0 m -- 2731.5 m"},
               {"Analyst", "J. Wang"}};
    t.Overview = "Overview";
    t.OverviewText =
        "A pressure build-up test was run in April 2024; the data are complete and "
        "reliable. This report gives the well data, the interpretation results and the "
        "test data; the model is a homogeneous reservoir with wellbore storage and skin.";
    t.WellData = "Well data";
    t.WellDataTable = "Well data";
    t.WellDataTitles = {"Parameter", "Value", "Unit"};
    t.WellDataRows = {{"Well radius", "0.0889", "m"},
                      {"Net thickness", "16.5", "m"},
                      {"Porosity", "0.18", "fraction"},
                      {"Oil viscosity", "2.35", "mPa·s"},
                      {"Total compressibility", "1.2e-3", "1/MPa"}};
    t.Layers = "Tested interval";
    t.LayersTable = "Tested interval";
    t.LayerTitles = {"No.", "Top (m)", "Bottom (m)", "Thickness (m)"};
    t.Results = "Interpretation results";
    t.Zones = "Results by zone";
    t.ZonesTable = "Results by zone";
    t.BandFormation = "Formation";
    t.BandTest = "Test results";
    t.ZoneTitles = {"No.",    "Zone",   "Top (m)", "Bottom (m)", "h (m)",     "φ (%)",
                    "k (mD)", "Remark", "p (MPa)", "T (℃)",      "Conclusion"};
    // Unlike the Chinese rows, two of these carry a remark ("cored" and "tight"), so column 8
    // stays and MergeKind22 takes its eleven-column path.
    t.ZoneRows = {
        {"1", "Es3-U", "2715.0", "2720.4", "5.4", "17.2", "45.1", "cored", "27.31", "96.2", "oil"},
        {"2", "Es3-M", "2721.8", "2726.0", "4.2", "15.8", "21.7", "", "27.40", "96.8", "oil"},
        {"3", "Es3-L", "2727.3", "2731.5", "4.2", "12.1", "3.6", "tight", "27.52", "97.3", "poor"}};
    t.Methods = "Results by method";
    t.MethodsTable = "Results by method";
    t.MethodTitles = {"Parameter", "Log-log match", "Semi-log", "Horner"};
    t.MethodRows = {{"k (mD)", "21.6", "", ""},
                    {"Skin", "2.31", "", ""},
                    {"k (mD)", "", "22.0", "21.2"},
                    {"Skin", "", "2.45", ""},
                    {"pi (MPa)", "27.42", "27.40", "27.45"}};
    t.Empty = "No rows chosen";
    t.Periods = "Flow periods";
    t.PeriodsTable = "Flow periods";
    t.PeriodTitles = {"Period", "Kind", "Remark", "Duration (h)"};
    t.PeriodRows = {{"1", "Drawdown", "", "48.0"}, {"2", "Build-up", "", "72.0"}};
    t.Remarks = "Conclusions";
    t.RemarksText = "The zone has a moderate permeability and a slightly damaged near-well "
                    "region; an acid treatment before production is recommended.";
    t.Figures = "Figures";
    t.Diagnosis = "Model diagnosis";
    t.DiagnosisFigure = "Log-log diagnostic plot";
    t.Conventional = "Conventional analysis";
    t.ConventionalFigure = "Semi-log plot";
    t.Data = "Test data";
    t.PressureData = "Build-up data";
    t.Number = "No.";
    t.Time = "Time (h)";
    t.Pressure = "Pressure (MPa)";
    return t;
}

// Four decimals whatever the size, so 0.01 becomes "0.0100" and the columns line up. snprintf is
// bounded by the buffer and would cut a longer result short.
std::string Fixed4(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", v);
    return text;
}

// The document setup of the standard export: page, styles, the first section's
// header with the logo and its upper-Roman page numbers.
void SetupDocument(TWordPrimitives& w, const TTexts& texts, const std::string& logo) {
    // Everything below works on the last section, which is the first one only because this runs
    // before any section break is inserted. Calling it later would put the cover's page setup on
    // another section.
    TDocument& doc = w.EditDocument();
    doc.Title = texts.Title;
    TPageSetup& page = doc.Sections.back().Page;
    page.TopMargin = page.BottomMargin = 70.9;
    page.LeftMargin = 70.9;
    page.RightMargin = 56.7;
    page.Gutter = 11.35;
    page.HeaderDistance = 56.7;
    page.FooterDistance = 49.6;
    page.LinesPerPage = 42;
    // Gives the cover page a header and footer of its own, which is why the footer is written
    // twice at the end of this function.
    doc.Sections.back().TitlePage = true;
    doc.Sections.back().NumberFormat = TPageNumberFormat::UpperRoman;

    doc.Styles.DefaultParagraph.LineSpacing = TLineSpacing{TLineRule::Multiple, 1.5};
    doc.Styles.DefaultRun.FontEastAsia = kFontSong;
    doc.Styles.DefaultRun.Size = 12;
    const double sizes[] = {16, 14, 12, 10.5, 9};
    for (int level = 1; level <= 5; ++level) {
        // Styles are looked up by their Chinese names in both languages, and the result is used
        // directly, so the names must match the document's style table. The sizes run from 16 for
        // level 1 down to 9 for level 5.
        TStyle* h = doc.Styles.Find("标题 " + std::to_string(level));
        h->Run.Size = sizes[level - 1];
        h->Run.Bold = true;
        h->Run.FontAscii = kFontSong;
        h->Run.FontEastAsia = kFontSong;
        h->Run.FontHAnsi = "Times New Roman";
        // Set explicitly, because the default paragraph format above asks for 1.5 lines and
        // headings should not take that over.
        h->Paragraph.LineSpacing = TLineSpacing{};
        h->Paragraph.SpaceBefore = 14;
        h->Paragraph.SpaceAfter = 14;
    }
    doc.Styles.Find("正文")->Run.Size = 12;
    doc.Styles.Find("正文")->Run.Bold = false;

    TSection& first = doc.Sections.back();
    // This must remain the first picture added to the document: BuildDemoReport reuses it for the
    // later headers as index 0 and does not add the image again.
    const int logoPicture = doc.AddPicture(logo);
    auto header = [&](THeaderFooter& h, const std::string& text) {
        // Cleared first, so the header holds exactly one paragraph with the logo in front of the
        // text.
        h.Paragraphs.clear();
        TParagraph& p = h.AddParagraph();
        p.StyleId = doc.Styles.Find("页眉")->Id;
        TRunFormat f;
        f.Size = 10.5;
        TInline picture;
        picture.Kind = TInlineKind::Picture;
        picture.Drawing = {logoPicture, 50, 22, true, 0, -10};
        p.Content.push_back(picture);
        p.AddText(text, f);
        p.Format.Align = TAlign::Center;
    };
    auto pageNumbers = [&](THeaderFooter& f) {
        f.Paragraphs.clear();
        TParagraph& p = f.AddParagraph();
        p.StyleId = doc.Styles.Find("页脚")->Id;
        p.Format.Align = TAlign::Center;
        TRunFormat size;
        size.Size = 9;
        // The "1" is the text stored with the field; Word replaces it with the real page number
        // when it lays out the page.
        p.AddField(" PAGE ", "1", size);
    };
    header(first.Header(), texts.Caption);
    pageNumbers(first.Footer());
    // The first page gets its number here but not the caption and logo, as header() is called for
    // the default kind alone.
    pageNumbers(first.Footer(THeaderKind::First));
}

// Writes a captioned table of exactly three columns. It starts with two rows, the titles and a
// spare one; each record gets a new row above the spare, which is deleted at the end. Five records
// therefore grow the table from 2 rows to 7 and leave 6. Titles and rows need at least three
// entries each.
void WriteValueTable(TWordPrimitives& w, const std::string& caption,
                     const std::vector<std::string>& titles,
                     const std::vector<std::vector<std::string>>& rows) {
    w.AddTableCaption(caption, 0);
    w.NewParagraph();
    TTable& t = w.AddTableNarrowColumn4(3, 2, 2);
    t.Align = TAlign::Center;
    for (int c = 1; c <= 3; ++c) {
        t.InsertText(1, c, titles[c - 1]);
    }
    for (const auto& row : rows) {
        const int r = w.AddRowAboveSpareRow(t);
        for (int c = 1; c <= 3; ++c) {
            t.InsertText(r, c, row[c - 1]);
        }
    }
    w.DeleteSpareRow(t);
    w.NewParagraph();
}

// A record table under the spare-row convention.
TTable& WriteRecordTable(TWordPrimitives& w, const std::string& caption, int kind,
                         const std::vector<std::string>& titles,
                         const std::vector<std::vector<std::string>>& rows) {
    w.AddTableCaption(caption, 0);
    w.NewParagraph();
    const int columns = static_cast<int>(titles.size());
    // The column count follows the titles, and the two starting rows are the titles and the spare
    // row.
    TTable& t = w.AddTableNarrowColumn4(columns, 2, kind);
    t.Align = TAlign::Center;
    for (int c = 1; c <= columns; ++c) {
        t.InsertText(1, c, titles[c - 1]);
    }
    for (const auto& row : rows) {
        if (kind == 27) {
            // Kind 27 passes the whole record and the table instead of a row number, so the choice
            // of the row to fill lies with FillTableRow. The other kinds add one row per record.
            w.FillTableRow(t, TTextRow(row), columns);
        } else {
            const int r = w.AddRowAboveSpareRow(t);
            for (int c = 1; c <= columns; ++c) {
                t.InsertText(r, c, row[c - 1]);
            }
        }
    }
    w.DeleteSpareRow(t);
    // No paragraph is added after the table, unlike in WriteValueTable, so the caller can still
    // merge cells or drop columns through this reference before it goes on writing.
    return t;
}

// The two header rows of a Kind 22 table: its bands over the column titles.
void MergeKind22(TWordPrimitives& w, TTable& t, const std::string& band1,
                 const std::string& band3) {
    // Tested before the band row goes in, while row 1 still holds the titles. Deleting column 8
    // leaves ten columns, which shifts the merges below.
    const bool deleted = TWordPrimitives::IsTableColumnEmpty(t, 8);
    if (deleted) {
        t.DeleteColumn(8);
    }
    t.AddRowBefore(1);
    // MergeCells takes column before row, the reverse of InsertText: this joins rows 1 and 2 of
    // column 1, and the next call joins columns 2 to 7 of row 1. Each merge renumbers the cells to
    // its right in row 1, so the order of the calls matters.
    w.MergeCells(t, 1, 1, 1, 2);
    w.MergeCells(t, 2, 1, 7, 1);
    if (deleted) {
        // After columns 2 to 7 became cell 2, cells 3 and 4 of row 1 are pressure and temperature.
        // Once they are joined, the conclusion is cell 4 in row 1 but still column 10 in row 2,
        // hence the uneven coordinates of the next call.
        w.MergeCells(t, 3, 1, 4, 1);
        w.MergeCells(t, 4, 1, 10, 2);
        t.InsertText(1, 2, band1);
        t.InsertText(1, 3, band3);
    } else {
        // With the remark kept, cell 3 of row 1 is the remark and joins column 8 below it.
        // Pressure and temperature are then cells 4 and 5, and the conclusion ends up as cell 5
        // over column 11. The second band text therefore goes into cell 4 here, not cell 3.
        w.MergeCells(t, 3, 1, 8, 2);
        w.MergeCells(t, 4, 1, 5, 1);
        w.MergeCells(t, 5, 1, 11, 2);
        t.InsertText(1, 2, band1);
        t.InsertText(1, 4, band3);
    }
    w.TableChanged(t);
}

// Lays the points out in two blocks of number, time and pressure side by side, split into as many
// tables as the pages need. Each part is filled down the left block and then down the right one,
// so numbers run on from part to part.
void WriteTestDataTable(TWordPrimitives& w, const TTexts& texts) {
    std::vector<double> time(kDemoTestPoints), pressure(kDemoTestPoints);
    for (int k = 0; k < kDemoTestPoints; ++k) {
        // Times grow by 6 % per point, evenly spaced on a logarithmic axis, and the pressure
        // follows a smooth logarithmic rise: the first point is 0.01 with 18.2 + 1.9 ln(1.4) =
        // 18.8393.
        time[k] = 0.01 * std::pow(1.06, k);
        pressure[k] = 18.2 + 1.9 * std::log1p(40 * time[k]);
    }
    // Moves the caption to a new page when fewer than three lines remain, so that it does not
    // stand alone above the page edge.
    if (w.LinesLeftOnPage() < 3) {
        w.InsertBreak(TBreakKind::Page);
    }
    w.AddTableCaption(texts.PressureData, 2);
    w.NewParagraph();
    int first = 1;
    while (first <= kDemoTestPoints) {
        if (first > 1) {
            // The break has to come before RowsForNextPart is asked, since the answer depends on
            // where the next part starts.
            w.BreakAfterPart();
        }
        const int avail = w.RowsForNextPart(), left = kDemoTestPoints - first + 1, half = left / 2;
        // One row is the header, so a part holds 2 * (rows - 1) points. With avail 10 and 40
        // points left, half is 20 and the part takes all 10 rows, or 18 points. A remainder that
        // fits gets just enough rows: 6 points need 4, and 5 points also need 4 because the odd
        // one takes a row in the left block.
        const int rows = half >= avail - 1 ? avail : left % 2 == 0 ? half + 1 : half + 2;
        TTable& t = w.AddTableNarrowColumn4(6, rows, -1);
        t.Align = TAlign::Center;
        const int n = std::min(2 * (rows - 1), left);
        for (int c = 0; c < 6; c += 3) {
            t.InsertText(1, c + 1, texts.Number);
            t.InsertText(1, c + 2, texts.Time);
            t.InsertText(1, c + 3, texts.Pressure);
        }
        for (int k = 0; k < n; ++k) {
            const int point = first + k;
            // The right block starts once the left one is full. With 10 rows, k = 8 goes to row 10
            // of the left block and k = 9 to row 2, column 4.
            const bool second = k >= rows - 1;
            const int r = 2 + (second ? k - (rows - 1) : k), c = second ? 4 : 1;
            t.InsertText(r, c, std::to_string(point));
            t.InsertText(r, c + 1, Fixed4(time[point - 1]));
            t.InsertText(r, c + 2, Fixed4(pressure[point - 1]));
        }
        w.TableChanged(t);
        first += n;
    }
}

} // namespace

// Long by design: the demonstration report's content in the order it reads,
// cover, contents, chapters and appendices, each a few calls.
TWordPrimitives BuildDemoReport(const std::string& language) {
    // Chinese is the fallback: any value other than exactly "en" selects it, and the caption words
    // then keep their defaults.
    const bool zh = language != "en";
    const TTexts texts = zh ? Chinese() : English();
    TCaptionWords words;
    if (!zh) {
        words = {"Figure ", "Table ", "Appendix "};
    }
    TWordPrimitives w(words);
    SetupDocument(w, texts, MakeChartPng(200, 88, 96, 230));

    // Cover: title, spacing from the space left, the cover lines, the organisation.
    w.NewParagraph();
    w.WriteTitleLine(texts.Title, 26, TAlign::Center, true);
    // The five cover lines plus three make n = 8. If 600 is left, m is 15 and 8 blank paragraphs
    // push the lines down; if m is below n, none are added.
    const int n = static_cast<int>(texts.Cover.size()) + 3;
    const int m = static_cast<int>(std::nearbyint(w.SpaceLeftOnPage() / 40));
    for (int k = 0; m >= n && k < m - n + 1; ++k) {
        w.NewParagraph();
    }
    for (const auto& [caption, value] : texts.Cover) {
        w.WriteTitleLine(caption, 14, TAlign::Left, true).Format.FirstLineIndent = 113.4;
        // Written without a new paragraph in between, so caption and value share one line and the
        // indent set above.
        w.WriteTitleLine(":  " + value, 14, TAlign::Left, false);
        w.NewParagraph();
    }
    // Measured again after the cover lines, so the organisation and date move towards the foot of
    // the page. This quotient is cut, not rounded: 290 gives 7 and thus 5 blank paragraphs, and
    // anything under 120 gives none.
    const int k = static_cast<int>(w.SpaceLeftOnPage() / 40);
    for (int i = 0; i < k - 2; ++i) {
        w.NewParagraph();
    }
    w.NewParagraph();
    w.WriteTitleLine(texts.Organisation, 18, TAlign::Center, true).Format.FirstLineIndent = 0;
    w.NewParagraph();
    w.WriteTitleLine(texts.Date, 18, TAlign::Center, true);
    w.NewParagraph();
    w.InsertBreak(TBreakKind::SectionNextPage);

    // Contents.
    TParagraph& contents = w.WriteParagraph(texts.Contents, TAlign::Center, 20, "");
    TRunFormat bold;
    bold.Bold = true;
    contents.SetFont(bold);
    w.NewParagraph();
    w.InsertTableOfContents();
    w.NewParagraph();
    // Kept as an index, not a reference, because further breaks still add sections. Starting from
    // one section, the contents get 1, the body 2 and the appendix 3.
    const int contentsSection = static_cast<int>(w.Document().Sections.size()) - 1;
    w.InsertBreak(TBreakKind::SectionNextPage);
    const int bodySection = static_cast<int>(w.Document().Sections.size()) - 1;

    // Chapter 1: text, a value table, a heading 3 with a table of kind 8.
    w.WriteParagraph(texts.Overview, TAlign::Left, 16, "标题 1");
    w.WriteParagraph(texts.OverviewText, TAlign::Justify, 12, "");
    w.NewParagraph();
    w.WriteParagraph(texts.WellData, TAlign::Left, 14, "标题 2");
    WriteValueTable(w, texts.WellDataTable, texts.WellDataTitles, texts.WellDataRows);
    w.WriteParagraph(texts.Layers, TAlign::Left, 12, "标题 3");
    w.AddTableCaption(texts.LayersTable, 0);
    w.NewParagraph();
    TTable& layers = w.AddTable(4, 2, 8);
    layers.Align = TAlign::Center;
    for (int c = 1; c <= 4; ++c) {
        layers.InsertText(1, c, texts.LayerTitles[c - 1]);
    }
    const int r = w.AddRowAboveSpareRow(layers);
    for (auto [c, v] : {std::pair{1, "1"}, std::pair{2, "2715.0"}, std::pair{3, "2731.5"},
                        std::pair{4, "16.5"}}) {
        layers.InsertText(r, c, v);
    }
    w.DeleteSpareRow(layers);
    w.NewParagraph();

    // Chapter 2: the record tables with their merges and column deletions.
    w.WriteParagraph(texts.Results, TAlign::Left, 16, "标题 1");
    w.WriteParagraph(texts.Zones, TAlign::Left, 14, "标题 2");
    TTable& zones = WriteRecordTable(w, texts.ZonesTable, 22, texts.ZoneTitles, texts.ZoneRows);
    MergeKind22(w, zones, texts.BandFormation, texts.BandTest);
    w.NewParagraph();
    w.WriteParagraph(texts.Methods, TAlign::Left, 14, "标题 2");
    WriteRecordTable(w, texts.MethodsTable, 27, texts.MethodTitles, texts.MethodRows);
    w.NewParagraph();
    // A record chapter with no row chosen takes its heading and number back.
    w.WriteParagraph(texts.Empty, TAlign::Left, 14, "标题 2");
    w.DeleteLastParagraphs();
    // Without this the deleted heading would leave a gap: it was the third level 2 heading of the
    // chapter, and the flow periods now take that number.
    w.UndoHeadingNumber("标题 2");
    w.WriteParagraph(texts.Periods, TAlign::Left, 14, "标题 2");
    TTable& periods =
        WriteRecordTable(w, texts.PeriodsTable, 23, texts.PeriodTitles, texts.PeriodRows);
    // Both languages leave this remark blank, so the duration moves from column 4 to column 3. The
    // column is removed on the table itself, so the writer is told of the change afterwards.
    if (TWordPrimitives::IsTableColumnEmpty(periods, 3)) {
        periods.DeleteColumn(3);
        w.TableChanged(periods);
    }
    w.NewParagraph();
    w.InsertBreak(TBreakKind::Page);
    w.WriteParagraph(texts.Remarks, TAlign::Left, 14, "标题 2");
    w.WriteParagraph(texts.RemarksText, TAlign::Justify, 12, "");
    w.NewParagraph();
    w.InsertBreak(TBreakKind::SectionNextPage);

    // Appendix A: the chart pictures (PNG, and EMF as older documents hold them).
    w.WriteHeading(texts.Figures, TAlign::Left, "标题 1", 1);
    // Taken after the last section break of the report, so it stays the final index.
    const int appendixSection = static_cast<int>(w.Document().Sections.size()) - 1;
    w.WriteHeading(texts.Diagnosis, TAlign::Left, "标题 2", 1);
    w.InsertPicture(MakeChartPng(640, 480, 96));
    w.NewParagraph();
    w.AddFigureCaption(texts.DiagnosisFigure);
    w.NewParagraph();
    w.NewParagraph();
    w.WriteHeading(texts.Conventional, TAlign::Left, "标题 2", 1);
    w.InsertPicture(MakeChartEmf(160, 100));
    w.NewParagraph();
    w.AddFigureCaption(texts.ConventionalFigure);
    w.NewParagraph();
    w.NewParagraph();

    // Appendix B: the test data in page-sized tables.
    w.WriteHeading(texts.Data, TAlign::Left, "标题 1", 2);
    WriteTestDataTable(w, texts);

    // Headers and footers of the sections: contents, body (Arabic from 1), appendix.
    TDocument& doc = w.EditDocument();
    const int logo = 0; // the picture SetupDocument added first
    auto header = [&](TSection& s, const std::string& text) {
        // Makes the first page of the section use the ordinary header written below instead of a
        // separate first-page one.
        s.TitlePage = false;
        TParagraph& p = s.Header().AddParagraph();
        p.StyleId = doc.Styles.Find("页眉")->Id;
        TInline picture;
        picture.Kind = TInlineKind::Picture;
        picture.Drawing = {logo, 50, 22, true, 0, -10};
        p.Content.push_back(picture);
        TRunFormat f;
        f.Size = 10.5;
        p.AddText(text, f);
    };
    header(doc.Sections[contentsSection], texts.ContentsHeader);
    TSection& body = doc.Sections[bodySection];
    header(body, texts.Caption);
    TParagraph& number = body.Footer().AddParagraph();
    number.StyleId = doc.Styles.Find("页脚")->Id;
    number.Format.Align = TAlign::Center;
    TRunFormat small;
    small.Size = 9;
    number.AddField(" PAGE ", "1", small);
    // Restarts the count at the overview, so cover and contents do not shift the body's page
    // numbers. The appendix sets only its number format and no start value of its own.
    body.StartNumber = 1;
    body.NumberFormat = TPageNumberFormat::Decimal;
    TSection& appendix = doc.Sections[appendixSection];
    header(appendix, texts.AppendixHeader);
    appendix.NumberFormat = TPageNumberFormat::Decimal;
    // Runs last, when all headings and the page numbering are in place.
    w.UpdateTableOfContents();
    return w;
}

TDocument BuildDemoTemplate() {
    TWordPrimitives w;
    TDocument& doc = w.EditDocument();
    doc.Title = "Ostrel";
    w.WriteTitleLine("[JM]试井解释报告", 22, TAlign::Center, true);
    w.NewParagraph();
    // "[JX]" typed in three goes, as Word stores it: three runs of their own.
    TParagraph& split = w.EditDocument().LastParagraph();
    // The three formats keep the pieces of the placeholder in separate runs, so a replacement that
    // searched run by run would not find "[JX]". The line also repeats "[JM]" from the title,
    // giving that placeholder two occurrences.
    TRunFormat plain, bold, other;
    bold.Bold = true;
    other.Italic = true;
    split.AddText("井型：", plain);
    split.AddText("[", plain);
    split.AddText("J", bold);
    split.AddText("X]", other);
    split.AddText("，井名：[JM]，测试日期：[施工日期]", plain);
    w.NewParagraph();
    w.NewParagraph();
    w.InsertTableOfContents();
    w.NewParagraph();
    w.WriteParagraph("解释成果", TAlign::Left, 16, "标题 1");
    w.WriteParagraph("渗透率 [K] mD，表皮系数 [S]。", TAlign::Left, 12, "");
    w.NewParagraph();
    w.WriteParagraph("双对数曲线", TAlign::Left, 14, "标题 2");
    TParagraph& mark = w.EditDocument().LastParagraph();
    TInline start;
    start.Kind = TInlineKind::BookmarkStart;
    start.Text = "CHART_WYCSDST";
    start.BookmarkId = w.EditDocument().NewBookmarkId();
    // Copying the start mark gives both ends the same name and id, which is what pairs them in
    // Word. Nothing lies between them: the bookmark only marks a position for the picture.
    TInline end = start;
    end.Kind = TInlineKind::BookmarkEnd;
    mark.Content.push_back(start);
    mark.Content.push_back(end);
    mark.Format.Align = TAlign::Center;
    w.NewParagraph();
    w.WriteParagraph("压力历史", TAlign::Left, 14, "标题 2");
    // One title row and one empty row, with the third column untitled. FillDemoTemplate relies on
    // this shape: it writes its first point to row 2 and skips column 3.
    TTable& history = w.AddTable(4, 2, 0);
    for (auto [c, title] : {std::pair{1, "序号"}, std::pair{2, "时间(h)"}, std::pair{3, ""},
                            std::pair{4, "压力(MPa)"}}) {
        history.InsertText(1, c, title);
    }
    w.NewParagraph();
    w.UpdateTableOfContents();
    // EditDocument returns a reference, so without the move the whole document would be copied
    // although w ends here.
    return std::move(w.EditDocument());
}

void FillDemoTemplate(const std::filesystem::path& templateFile,
                      const std::filesystem::path& target, int points) {
    TDocxTemplate t = TDocxTemplate::Open(templateFile);
    // The document setup of the customer formats: the caption and the logo in the
    // first section's header, upper-Roman page numbers, the page margins, the
    // heading styles and those of the tables.
    const std::vector<TPicture> logo = {MakePicture(MakeChartPng(200, 88, 96, 230))};
    SetUpCustomReport(t, logo, "试井解释报告");

    // The angle brackets and the ampersand are markup characters in the XML of a docx, so this
    // value shows whether they arrive as plain text.
    t.ReplaceRequiredPlaceholder("[JX]", "直井 <A&B>");
    t.ReplaceRequiredPlaceholder("[JM]", "塔维1井");
    t.ReplaceRequiredPlaceholder("[施工日期]", "2024-04-12");
    t.ReplacePlaceholder("[K]", "21.6");
    t.ReplacePlaceholder("[S]", "2.31");
    t.InsertPictureAtBookmark("CHART_WYCSDST", MakeChartPng(640, 480, 96), 82);
    TTemplateTable table = t.LastTable();
    table.SetRowsAlignment(TAlign::Center);
    // Word's way: each point adds a last row and fills the one before it, so the
    // empty row left at the end is deleted.
    for (int k = 1; k <= points; ++k) {
        // The row is added before the text goes in, so an empty one always remains below: point 1
        // fills row 2 while row 3 is new. After n points there are n + 2 rows, and the deletion
        // below leaves n + 1.
        table.AppendRow();
        const int row = k + 1;
        table.InsertText(row, 1, std::to_string(k));
        table.InsertText(row, 2, Fixed4(0.5 * k));
        table.InsertText(row, 4, Fixed4(20 + std::log1p(k)));
    }
    // With no points nothing was appended, and the template's own empty row is kept under the
    // titles.
    if (points >= 1) {
        table.DeleteRow(table.RowCount());
    }
    TRunFormat mark;
    mark.SetFontName(kFontSong);
    mark.Size = 10.5;
    t.AppendParagraph(mark);
    // Page numbers in the contents are known only after Word lays out the filled text, so Word is
    // asked to refresh the fields on opening, and only if there is a contents list.
    if (t.HasTableOfContents()) {
        t.UpdateFieldsOnOpen();
    }
    t.Save(target);
}

} // namespace tavix::word::demo
