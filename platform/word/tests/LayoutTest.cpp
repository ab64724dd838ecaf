// The layout tracker behind LinesLeftOnPage and SpaceLeftOnPage: lines of the page
// grid used by tables of one-line rows, the page-sized test-data tables, breaks,
// a caption kept with its table, and the page numbers of the contents.

#include "DemoDocument.h"

#include "tavix/word/Primitives.h"

#include <gtest/gtest.h>

namespace tavix::word {
namespace {

// The page setup of the standard report: A4, 42 lines a page.
TWordPrimitives ReportWriter() {
    TWordPrimitives w;
    TPageSetup& page = w.EditDocument().Sections.back().Page;
    page.TopMargin = page.BottomMargin = page.LeftMargin = 70.9;
    page.RightMargin = 56.7;
    page.Gutter = 11.35;
    page.LinesPerPage = 42;
    return w;
}

TTable& NumberTable(TWordPrimitives& w, int rows) {
    TTable& t = w.AddTableNarrowColumn4(6, rows, -1);
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= 6; ++c) {
            const bool number = c == 1 || c == 4; // the narrow columns hold the point numbers
            t.InsertText(r, c, r == 1 ? "序号" : number ? std::to_string(r) : "12.3456");
        }
    }
    w.TableChanged(t);
    return t;
}

TEST(Layout, TablesOfOneLineRowsUseOneGridLineARow) {
    TWordPrimitives w = ReportWriter();
    EXPECT_NEAR(w.LineHeight(), (841.9 - 2 * 70.9) / 42, 1e-9);
    EXPECT_EQ(w.LinesLeftOnPage(), 42);
    EXPECT_NEAR(w.SpaceLeftOnPage(), w.TextHeight(), 1e-9);
    // The last paragraph stands right under the table and its outside lines (half
    // a point above and under it): 31 whole lines are left, not 32.
    NumberTable(w, 10);
    EXPECT_EQ(w.LinesLeftOnPage(), 31);
    NumberTable(w, 30);
    EXPECT_EQ(w.LinesLeftOnPage(), 1);
    w.NewParagraph(); // the page is full: the new paragraph starts the next page
    EXPECT_EQ(w.LinesLeftOnPage(), 42);
    EXPECT_EQ(w.PageCount(), 2);
    // A row with more text than its cell holds is not written exact and takes more lines.
    TTable& t = w.AddTable(3, 2, 0);
    t.InsertText(2, 1, std::string(60, 'x'));
    EXPECT_LT(w.LinesLeftOnPage(), 40);
}

// The test-data chapter's split: each part fills what is left of its page and a
// page break under it starts the next at the top of the next page.
TEST(Layout, PageSizedTablesStartEachAtTheTopOfAPage) {
    TWordPrimitives w = ReportWriter();
    w.WriteParagraph("测试数据", TAlign::Left, 16, "标题 1");
    w.NewParagraph();
    std::vector<const TTable*> parts;
    int left = 200;
    while (left > 0) {
        if (!parts.empty()) {
            w.BreakAfterPart();
        }
        const int rows = std::min(w.RowsForNextPart(), (left + 1) / 2 + 1);
        parts.push_back(&NumberTable(w, rows));
        left -= 2 * (rows - 1);
    }
    ASSERT_GE(parts.size(), 3u);
    for (size_t k = 0; k < parts.size(); ++k) {
        size_t block = 0;
        while (std::get_if<TTable>(w.Document().Body[block].get()) != parts[k]) {
            ++block;
        }
        const auto place = w.Layout().Place(block);
        EXPECT_EQ(place.Page, place.LastPage) << "part " << k; // a part never runs over
        EXPECT_EQ(place.Page, static_cast<int>(k)) << "part " << k;
        if (k > 0) {
            EXPECT_EQ(place.Top, 0) << "part " << k;
        }
        // It fills its page but for the line after it, and two lines more for
        // the first part, under the heading.
        if (k + 1 < parts.size()) {
            const double spare = (k == 0 ? 3 : 1) * w.LineHeight();
            EXPECT_LE(place.Bottom, w.TextHeight() - spare + 1e-6) << "part " << k;
            EXPECT_GT(place.Bottom, w.TextHeight() - spare - w.LineHeight()) << "part " << k;
        }
    }
}

// The body's room under the report's header and above its footer, against the
// rows LibreOffice 7.4 sets on such a page (A4, margins of 70.9 pt, 42 grid
// lines of 16.65 pt, header and footer 56.7 and 49.6 pt from the edges, tables of
// one-line rows with half-point outside lines): 41 rows without a header, 40
// under a one-line header, 39 under two lines. A page-sized part is the lines
// left less one, with the line under it.
TEST(Layout, HeadersAndTableLinesTakeTheirRoomFromThePage) {
    struct TCase {
        int HeaderLines;
        int RowsThatFit; // LibreOffice's
    };
    for (const TCase& c : {TCase{0, 41}, TCase{1, 40}, TCase{2, 39}}) {
        TWordPrimitives w = ReportWriter();
        TSection& section = w.EditDocument().Sections.back();
        section.Page.HeaderDistance = 56.7;
        section.Page.FooterDistance = 49.6;
        for (int k = 0; k < c.HeaderLines; ++k) {
            section.Header().AddParagraph().AddText("Appendix");
        }
        if (c.HeaderLines > 0) {
            section.Footer().AddParagraph().AddText("12");
        }
        const int part = w.RowsForNextPart();
        EXPECT_LE(part, c.RowsThatFit) << c.HeaderLines << " header lines";
        EXPECT_GE(part, c.RowsThatFit - 2) << c.HeaderLines << " header lines";
        NumberTable(w, part);
        EXPECT_EQ(w.PageCount(), 1) << c.HeaderLines << " header lines";
        EXPECT_GE(w.LinesLeftOnPage(), 1) << "the line under the part is on its page";
    }
}

// Lines as LibreOffice 7.4 sets them with the report's fonts (宋体 and Times New
// Roman, substituted here): the distance between the tops of two paragraphs on
// its rendered pages (pdftotext -bbox), on the report's grid of 16.65 pt and off
// it. Latin text is 1.164 font sizes a line and Chinese text 1.448, so a 14 pt
// Latin heading takes one grid line and a 12 pt Chinese one two; at 1.5 lines a
// paragraph's first line has half its natural height on top of its grid lines
// and the lines after it 1.5 grid lines. Two paragraphs of 14 pt spacing before
// and after stand 14 pt apart.
TEST(Layout, LinesAreAsTallAsLibreOfficeSetsThem) {
    struct TCase {
        const char* Text;
        double Size;
        double Spacing; // lines
        bool Grid;
        int Lines;
        double Around;   // space before and after
        double Rendered; // LibreOffice's, points
    };
    const TCase cases[] = {
        {"Hxg", 14, 1, true, 1, 0, 16.65},     {"Hxg", 16, 1, true, 1, 0, 33.3},
        {"中文测试", 12, 1, true, 1, 0, 33.3}, {"中文测试", 10.5, 1, true, 1, 0, 16.65},
        {"Hxg", 10.5, 1, false, 1, 0, 12.25},  {"中文测试", 10.5, 1, false, 1, 0, 15.2},
        {"Hxg", 16, 1, false, 1, 0, 18.65},    {"中文测试", 16, 1, false, 1, 0, 23.15},
        {"Hxg", 10.5, 1.5, true, 1, 0, 22.7},  {"Hxg", 12, 1.5, true, 3, 0, 73.5},
        {"中文", 12, 1.5, true, 1, 0, 42.0},   {"Hxg", 14, 1.5, false, 1, 0, 24.45},
        {"Hxg", 14, 1, true, 1, 14, 30.6},     {"Hxg", 14, 1, false, 1, 14, 30.3},
    };
    for (const TCase& c : cases) {
        TWordPrimitives w = ReportWriter();
        w.EditDocument().Sections.back().Page.LinesPerPage = c.Grid ? 42 : 0;
        for (int k = 0; k < 2; ++k) {
            TParagraph& p = w.EditDocument().AppendParagraph();
            p.Format.SpaceBefore = p.Format.SpaceAfter = c.Around;
            p.Format.LineSpacing = TLineSpacing{TLineRule::Multiple, c.Spacing};
            TRunFormat size;
            size.Size = c.Size;
            for (int line = 0; line < c.Lines; ++line) {
                if (line > 0) {
                    p.AddBreak(TInlineKind::LineBreak);
                }
                p.AddText(c.Text, size);
            }
        }
        const size_t n = w.EditDocument().Body.size(); // measured again from here
        TLayoutTracker& layout = w.Layout();
        EXPECT_NEAR(layout.Place(n - 1).Top - layout.Place(n - 2).Top, c.Rendered, 0.3)
            << c.Text << " " << c.Size << " pt, " << c.Spacing << " lines, grid " << c.Grid;
    }
}

TEST(Layout, BreaksAndCaptionsMoveToTheNextPage) {
    TWordPrimitives w = ReportWriter();
    w.WriteParagraph("正文", TAlign::Left, 12, "");
    w.InsertBreak(TBreakKind::SectionContinuous); // same page
    EXPECT_EQ(w.PageCount(), 1);
    w.InsertBreak(TBreakKind::Page);
    EXPECT_EQ(w.PageCount(), 2);
    EXPECT_EQ(w.LinesLeftOnPage(), 42);
    w.InsertBreak(TBreakKind::SectionNextPage);
    EXPECT_EQ(w.PageCount(), 3);
    // A caption on the last line keeps with the table under it.
    NumberTable(w, 40);
    ASSERT_EQ(w.LinesLeftOnPage(), 1);
    TParagraph& caption = w.AddTableCaption("数据", 2);
    const size_t captionBlock = w.Document().Body.size() - 1;
    EXPECT_EQ(w.Layout().Place(captionBlock).Page, 2); // fits while nothing follows it
    w.NewParagraph();
    TTable& table = NumberTable(w, 5);
    EXPECT_EQ(w.Layout().Place(captionBlock).Page, 3);
    EXPECT_EQ(w.Layout().Place(captionBlock).Top, 0);
    EXPECT_EQ(std::get_if<TTable>(w.Document().Body[captionBlock + 1].get()), &table);
    EXPECT_EQ(w.Layout().Place(captionBlock + 1).Page, 3);
    EXPECT_TRUE(caption.Format.KeepNext.value_or(false));
}

TEST(Layout, AHeadingKeptWithACaptionKeptWithATableMovesWithThem) {
    TWordPrimitives w = ReportWriter();
    NumberTable(w, 37);
    ASSERT_EQ(w.LinesLeftOnPage(), 4);
    // Heading 2 (12 + 2 grid lines + 12 pt) and the caption fit in the 82 points
    // left, the table's first row no longer: the three go to the next page together.
    w.WriteParagraph("结果", TAlign::Left, 14, "标题 2");
    const size_t heading = w.Document().Body.size() - 2;
    w.AddTableCaption("数据", 0);
    w.NewParagraph();
    NumberTable(w, 3);
    EXPECT_EQ(w.Layout().Place(heading).Page, 1);
    EXPECT_EQ(w.Layout().Place(heading + 1).Page, 1);
}

TEST(Layout, SpaceLeftIsMeasuredFromTheLastLine) {
    TWordPrimitives w = ReportWriter();
    std::string text; // 100 Chinese characters at 10.5 pt: three lines of the text width
    for (int i = 0; i < 100; ++i) {
        text += "试";
    }
    w.WriteParagraph(text, TAlign::Left, 10.5, "");
    EXPECT_EQ(w.LinesLeftOnPage(), 42);
    EXPECT_NEAR(w.SpaceLeftOnPage(), w.TextHeight() - 2 * w.LineHeight(), 1e-6);
}

TEST(Layout, PageNumbersFollowTheSections) {
    const std::vector<std::tuple<int, TPageNumberFormat, const char*>> cases = {
        {4, TPageNumberFormat::UpperRoman, "IV"}, {1999, TPageNumberFormat::UpperRoman, "MCMXCIX"},
        {9, TPageNumberFormat::LowerRoman, "ix"}, {28, TPageNumberFormat::UpperLetter, "BB"},
        {3, TPageNumberFormat::LowerLetter, "c"}, {12, TPageNumberFormat::Decimal, "12"},
        {0, TPageNumberFormat::UpperRoman, "0"},
    };
    for (const auto& [number, format, text] : cases) {
        EXPECT_EQ(FormatPageNumber(number, format), text) << number;
    }
    // The demonstration report: the cover and the contents in Roman numbers, the
    // body from 1, the appendix going on from the body.
    TWordPrimitives w = demo::BuildDemoReport("zh");
    TLayoutTracker& layout = w.Layout();
    EXPECT_EQ(layout.PageLabel(0), "I");
    const auto& doc = w.Document();
    std::vector<std::string> contents;
    for (const auto& b : doc.Body) {
        if (const auto* toc = std::get_if<TToc>(b.get())) {
            for (const auto& e : toc->Entries) {
                contents.push_back(e.Text + " " + e.Page);
            }
        }
    }
    ASSERT_GE(contents.size(), 10u);
    EXPECT_EQ(contents.front(), "1 概述 1");
    std::string appendix;
    for (const auto& c : contents) {
        if (c.rfind("附录A", 0) == 0) {
            appendix = c;
        }
    }
    EXPECT_EQ(appendix.substr(0, appendix.rfind(' ')), "附录A 图件");
    EXPECT_GT(std::stoi(appendix.substr(appendix.rfind(' ') + 1)), 1);
}

} // namespace
} // namespace tavix::word
