/*
 * Keeps the tables that tie marks such as [JM] to report values, and builds a ready-made Word
 * template that carries those marks. WriteCustomTemplate walks the same lists that the accessors
 * hand out, so an entry added to a list also reaches the generated template. Text values are
 * marked by bracketed placeholders, pictures by named bookmarks. The format argument picks the
 * picture list and the file names. The lists are function-local statics, built on first use and
 * returned by reference, so callers can hold on to them but share one copy.
 */
#include "tavix/report/export/CustomTemplates.h"

#include "tavix/core/Folders.h"
#include "tavix/report/export/StandardExport.h"
#include "tavix/word/Primitives.h"

#include <set>

namespace tavix {

using namespace word;

// The order of the entries, not their keys, sets the order of the cover lines, because
// WriteCustomTemplate prints them as they stand here: key 8 comes after key 12 and before key 13.
// Sorting the list by key would move lines on the cover.
const std::vector<TKeyedPlaceholder>& CoverPlaceholders() {
    static const std::vector<TKeyedPlaceholder> list = {
        {"4", "[JX]", "井型"},
        {"5", "[QK]", "区块"},
        {"6", "[储层顶深]", "储层顶深(m)"},
        {"7", "[储层底深]", "储层底深(m)"},
        {"9", "[解释人]", "解释人"},
        {"10", "[校对人]", "校对人"},
        {"11", "[审核人]", "审核人"},
        {"12", "[解释单位]", "解释单位"},
        {"8", "[解释日期]", "解释日期"},
        {"13", "[施工单位]", "施工单位"},
        {"14", "[施工日期]", "施工日期"},
    };
    return list;
}

// The mark [CW] also occurs in DocumentPlaceholders with another label. The generated template
// uses the row from this list for it.
const std::vector<TKeyedPlaceholder>& WellPlaceholders() {
    static const std::vector<TKeyedPlaceholder> list = {
        {"4", "[GS]", "构造位置"},
        {"5", "[KB]", "补心海拔(m)"},
        {"6", "[DB]", "地面海拔(m)"},
        {"8", "[CW]", "测试层位"},
    };
    return list;
}

const std::vector<TKeyedPlaceholder>& ResultPlaceholders() {
    static const std::vector<TKeyedPlaceholder> list = {
        {"17.1", "[C]", "井筒储集系数"}, {"17.2", "[S]", "表皮系数"},
        {"17.3", "[K]", "渗透率"},       {"17.4", "[KH]", "地层系数"},
        {"17.5", "[KHU]", "流动系数"},   {"17.6", "[KU]", "流度"},
        {"17.11", "[PL]", "时段末压力"}, {"17.20", "[PI]", "原始地层压力"},
        {"17.17", "[R]", "探测半径"},
    };
    return list;
}

// The source decides which of the two middle fields counts. A WellField entry is picked by its
// number and leaves the text key empty; a BaseParam entry is picked by its text key and carries 0
// as filler. For [CT] the 0 is therefore a real field number, while for [CF] it means nothing and
// "2.4" is the key. WellName uses neither.
const std::vector<TDocumentPlaceholder>& DocumentPlaceholders() {
    using S = TDocumentPlaceholder::TSource;
    static const std::vector<TDocumentPlaceholder> list = {
        {"[JM]", S::WellName, 0, "", "井名"},
        {"[H]", S::WellField, 4, "", "有效厚度(m)"},
        {"[FQ]", S::WellField, 3, "", "孔隙度"},
        {"[CT]", S::WellField, 0, "", "综合压缩系数(1/MPa)"},
        {"[CF]", S::BaseParam, 0, "2.4", "岩石压缩系数(1/MPa)"},
        {"[SO]", S::WellField, 17, "", "含油饱和度"},
        {"[SW]", S::BaseParam, 0, "2.6", "含水饱和度"},
        {"[SG]", S::BaseParam, 0, "2.7", "含气饱和度"},
        {"[BO]", S::BaseParam, 0, "4.1", "原油体积系数"},
        {"[UO]", S::BaseParam, 0, "4.2", "原油粘度(mPa·s)"},
        {"[CO]", S::BaseParam, 0, "4.3", "原油压缩系数(1/MPa)"},
        {"[UW]", S::BaseParam, 0, "5.2", "地层水粘度(mPa·s)"},
        {"[BW]", S::BaseParam, 0, "5.1", "地层水体积系数"},
        {"[CW]", S::BaseParam, 0, "5.3", "地层水压缩系数(1/MPa)"},
        {"[TP]", S::WellField, 2, "", "生产时间(h)"},
        {"[H2]", S::WellField, 5, "", "井记录5"},
        {"[HW]", S::WellField, 6, "", "井记录6"},
        {"[A]", S::WellField, 7, "", "井记录7"},
        {"[B]", S::WellField, 8, "", "体积系数"},
        {"[RW]", S::WellField, 13, "", "井半径(m)"},
    };
    return list;
}

// Pairs each chart with the bookmark that marks its place, in the order the pictures appear in the
// template. The chart name alone is not unique: TCSQTChart stands twice in the second list, as
// "0,1,TCSQTChart" for YLST and "0,3,TCSQTChart" for YLSNHT, so the leading numbers belong to the
// key.
const std::vector<TPictureBookmark>& PictureBookmarks(TCustomFormat format) {
    static const std::vector<TPictureBookmark> semblor = {
        {"0,3,TWYCSDSTChart", "CHART_WYCSDST", "无因次双对数图"},
        {"0,3,TCSQTChart", "CHART_LSNHT", "历史拟合图"},
        {"0,3,TBDSTChart", "CHART_BDST", "半对数图"},
    };
    static const std::vector<TPictureBookmark> brenhold = {
        {"0,1,TCSQTChart", "YLST", "压力史图"},
        {"0,3,TYYCSDSTChart", "SDST", "双对数图"},
        {"0,3,TBDSTChart", "BDST", "半对数图"},
        {"0,3,TCSQTChart", "YLSNHT", "压力史拟合图"},
    };
    return format == TCustomFormat::Semblor ? semblor : brenhold;
}

// Joins the four lists in their own order and drops repeats. The set only answers whether a mark
// was seen before; the vector keeps the order. The 44 entries give 43 marks, since [CW] is listed
// twice and its first place, among the well items, wins.
std::vector<std::string> RequiredPlaceholders() {
    std::vector<std::string> list;
    std::set<std::string> seen;
    auto add = [&](const char* placeholder) {
        if (seen.insert(placeholder).second) {
            list.emplace_back(placeholder);
        }
    };
    for (const auto& p : CoverPlaceholders()) {
        add(p.Placeholder);
    }
    for (const auto& p : WellPlaceholders()) {
        add(p.Placeholder);
    }
    for (const auto& p : ResultPlaceholders()) {
        add(p.Placeholder);
    }
    for (const auto& p : DocumentPlaceholders()) {
        add(p.Placeholder);
    }
    return list;
}

// Must choose by the same test as CustomContentName and PictureBookmarks, or a template would be
// paired with another format's content file or bookmarks.
std::string CustomTemplateName(TCustomFormat format) {
    return format == TCustomFormat::Semblor ? "Ostrel.docx" : "Marwen.docx";
}

std::filesystem::path CustomTemplateFile(TCustomFormat format) {
    return Folders().ProgramFolder / "Report" / "Modals" / CustomTemplateName(format);
}

std::string CustomContentName(TCustomFormat format) {
    return format == TCustomFormat::Semblor ? "oil/Ostrel_content.srpt" : "oil/Marwen_content.srpt";
}

namespace {

// A two-column table of labels and placeholders.
void LabelTable(TWordPrimitives& w, const std::vector<std::pair<std::string, std::string>>& rows) {
    // AddTable takes the columns before the rows, whereas InsertText takes the row before the
    // column and counts both from 1, hence the r + 1.
    TTable& t = w.AddTable(2, static_cast<int>(rows.size()), 0);
    t.Align = TAlign::Center;
    for (size_t r = 0; r < rows.size(); ++r) {
        t.InsertText(static_cast<int>(r) + 1, 1, rows[r].first);
        t.InsertText(static_cast<int>(r) + 1, 2, rows[r].second);
    }
    w.TableChanged(t);
    w.NewParagraph();
}

// Adds an empty bookmark to whichever paragraph is last in the document, so it has to be called
// before the next NewParagraph. The end mark is a copy of the start mark with only its kind
// changed: both must carry the same id, or Word cannot match them as a pair.
void Bookmark(TWordPrimitives& w, const std::string& name) {
    TDocument& doc = w.EditDocument();
    TParagraph& p = doc.LastParagraph();
    TInline start;
    start.Kind = TInlineKind::BookmarkStart;
    start.Text = name;
    start.BookmarkId = doc.NewBookmarkId();
    TInline end = start;
    end.Kind = TInlineKind::BookmarkEnd;
    p.Content.push_back(start);
    p.Content.push_back(end);
    p.Format.Align = TAlign::Center;
}

} // namespace

void WriteCustomTemplate(TCustomFormat format, const std::filesystem::path& file) {
    TWordPrimitives w;
    TDocument& doc = w.EditDocument();
    doc.Title = format == TCustomFormat::Semblor ? "Ostrel" : "Marwen";
    doc.Sections.back().Page.LinesPerPage = 42;

    // Cover: the well name and the cover items.
    w.NewParagraph();
    w.WriteTitleLine("[JM]试井解释报告", 26, TAlign::Center, true);
    w.NewParagraph();
    w.NewParagraph();
    for (const auto& p : CoverPlaceholders()) {
        w.WriteTitleLine(PadCaption(p.Label), 14, TAlign::Left, true).Format.FirstLineIndent =
            113.4;
        w.WriteTitleLine(std::string(":  ") + p.Placeholder, 14, TAlign::Left, false);
        w.NewParagraph();
    }
    w.InsertBreak(TBreakKind::SectionNextPage);

    TParagraph& contents = w.WriteParagraph("目   录", TAlign::Center, 20, "");
    TRunFormat bold;
    bold.Bold = true;
    contents.SetFont(bold);
    w.NewParagraph();
    w.InsertTableOfContents();
    w.NewParagraph();
    w.InsertBreak(TBreakKind::SectionNextPage);

    // Both tables are filled through this one vector, so it is cleared between them; otherwise the
    // result table would repeat the well rows.
    std::vector<std::pair<std::string, std::string>> rows;
    w.WriteParagraph("井基本数据", TAlign::Left, 16, "标题 1");
    for (const auto& p : WellPlaceholders()) {
        rows.emplace_back(p.Label, p.Placeholder);
    }
    for (const auto& p : DocumentPlaceholders()) {
        // The well items above already gave [CW] a row, so the table gets 4 + 19 = 23 rows. The
        // string_view makes this a comparison of text rather than of pointers.
        if (std::string_view(p.Placeholder) != "[CW]") {
            rows.emplace_back(p.Label, p.Placeholder);
        }
    }
    LabelTable(w, rows);
    rows.clear();
    w.WriteParagraph("解释结果", TAlign::Left, 16, "标题 1");
    for (const auto& p : ResultPlaceholders()) {
        rows.emplace_back(p.Label, p.Placeholder);
    }
    LabelTable(w, rows);
    w.WriteParagraph("解释图件", TAlign::Left, 16, "标题 1");
    for (const auto& b : PictureBookmarks(format)) {
        w.WriteParagraph(b.Label, TAlign::Left, 14, "标题 2");
        Bookmark(w, b.Bookmark);
        w.NewParagraph();
    }
    w.WriteParagraph("压力历史", TAlign::Left, 16, "标题 1");
    // Four columns and two rows: headings go into columns 1, 2 and 4 of the first row, and column
    // 3 stays without one.
    TTable& history = w.AddTable(4, 2, 0);
    history.InsertText(1, 1, "序号");
    history.InsertText(1, 2, "时间(h)");
    history.InsertText(1, 4, "压力(MPa)");
    w.TableChanged(history);
    w.NewParagraph();
    // The contents table was inserted before any of the headings existed, so it is refreshed here,
    // after the last of them and before saving.
    w.UpdateTableOfContents();
    w.EditDocument().UpdateFieldsOnOpen = true;
    w.SaveAs(file);
}

} // namespace tavix
