// The template editor: a template written by the writer and filled; a document
// shaped as Word writes it (split placeholders, localised style ids, bookmarks
// between paragraphs, nested tables); and the bad templates, as one table.

#include "DemoDocument.h"
#include "DemoPictures.h"
#include "WordTestUtil.h"

#include "tavix/core/TextFile.h"
#include "tavix/word/DocxWriter.h"
#include "tavix/word/Errors.h"
#include "tavix/word/Template.h"

#include <cmath>
#include <cstdlib>
#include <set>

namespace tavix::word {
namespace {

using namespace test;

std::string Text(const pugi::xml_document& doc, const char* xpath) {
    std::string text;
    for (auto n : doc.select_nodes(xpath)) {
        text += n.node().text().get();
    }
    return text;
}

TEST(Template, WrittenTemplateIsFilled) {
    const std::string original = DocumentBytes(demo::BuildDemoTemplate());
    // The writer stores "[JX]" in three runs, as Word does after typing corrections.
    auto before = PartXml(original, "word/document.xml");
    std::vector<std::string> runs;
    for (auto t : before->select_nodes("//w:p[w:r/w:t='J']/w:r/w:t")) {
        runs.emplace_back(t.node().text().get());
    }
    EXPECT_EQ(runs, (std::vector<std::string>{"井型：[", "J", "X]",
                                              "，井名：[JM]，测试日期：[施工日期]"}));

    TDocxTemplate t = TDocxTemplate::OpenBytes("ostrel.docx", original);
    EXPECT_EQ(t.ReplacePlaceholder("[JX]", "直井\n<A&B>\x01"), 1);
    EXPECT_EQ(t.ReplacePlaceholder("[JM]", "塔维1井"), 2);
    EXPECT_EQ(t.ReplacePlaceholder("[JX]", "again"), 0);
    EXPECT_NE(t.BodyText().find("井型：直井 <A&B>，井名：塔维1井，"), std::string::npos);
    EXPECT_EQ(t.StyleIdOf("标题 2"), "Heading2");
    t.InsertPictureAtBookmark("CHART_WYCSDST", demo::MakeChartPng(640, 480, 96), 82);
    TTemplateTable table = t.LastTable();
    ASSERT_EQ(table.RowCount(), 2);
    for (int k = 1; k <= 3; ++k) { // Word's way: add a last row, fill the one before it
        table.AppendRow();
        table.InsertText(k + 1, 1, std::to_string(k));
        table.InsertText(k + 1, 4, std::to_string(20 + k));
    }
    table.DeleteRow(table.RowCount());
    t.UpdateFieldsOnOpen();
    const std::string filled = t.SaveToBytes();

    const auto parts = Parts(filled);
    for (const auto& [name, bytes] : parts) {
        if (name.size() > 4 && name.substr(name.size() - 4) == ".xml") {
            EXPECT_EQ(CheckElementOrder(*Xml(bytes)), "") << name;
        }
    }
    auto main = Xml(parts.at("word/document.xml"));
    const std::string body = Text(*main, "//w:t");
    EXPECT_EQ(body.find("[JX]"), std::string::npos);
    EXPECT_EQ(body.find("[JM]"), std::string::npos);
    EXPECT_NE(parts.at("word/document.xml").find("&lt;A&amp;B&gt;"), std::string::npos);
    // The picture stands right after the bookmark, at 82 % of its natural size.
    auto drawing = main->select_node("//w:bookmarkStart[@w:name='CHART_WYCSDST']/"
                                     "following-sibling::w:r[1]//wp:extent")
                       .node();
    ASSERT_TRUE(drawing);
    EXPECT_EQ(drawing.attribute("cx").as_llong(), std::llround(480 * 0.82 * 12700));
    EXPECT_EQ(drawing.attribute("cy").as_llong(), std::llround(360 * 0.82 * 12700));
    EXPECT_TRUE(parts.count("word/media/tavix_image1.png"));
    EXPECT_NE(parts.at("[Content_Types].xml").find("Extension=\"png\""), std::string::npos);
    // The last table: its header and the three points.
    auto rows = main->select_nodes("(//w:body/w:tbl)[last()]/w:tr");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(Text(*main, "((//w:body/w:tbl)[last()]/w:tr)[4]/w:tc[1]//w:t"), "3");
    EXPECT_EQ(Text(*main, "((//w:body/w:tbl)[last()]/w:tr)[4]/w:tc[4]//w:t"), "23");
    // The result opens again.
    EXPECT_NO_THROW(TDocxTemplate::OpenBytes("filled.docx", filled));
}

TEST(Template, FirstSectionTakesTheExportsHeaderFooterAndMargins) {
    TDocxTemplate t =
        TDocxTemplate::OpenBytes("Ostrel.docx", DocumentBytes(demo::BuildDemoTemplate()));
    const std::vector<TPicture> logo = {MakePicture(demo::MakeChartPng(200, 88, 96))};
    THeaderFooter header;
    TParagraph& caption = header.AddParagraph();
    TInline picture;
    picture.Kind = TInlineKind::Picture;
    picture.Drawing = {0, 50, 22, true, 0, -10};
    caption.Content.push_back(picture);
    caption.AddText("试井解释报告");
    t.SetFirstSectionHeader(THeaderKind::Default, header, logo);
    THeaderFooter footer;
    footer.AddParagraph().AddField(" PAGE ", "1", {});
    t.SetFirstSectionFooter(THeaderKind::First, footer);
    t.SetFirstSectionPageNumbers(TPageNumberFormat::UpperRoman);
    TPageSetup page;
    page.TopMargin = 70.9;
    t.SetPageMargins(page, true);
    TRunFormat mark;
    mark.Size = 10.5;
    t.AppendParagraph(mark);
    EXPECT_THROW(t.SetFirstSectionHeader(THeaderKind::First, header),
                 EWordError); // no picture given

    const auto parts = Parts(t.SaveToBytes());
    auto main = Xml(parts.at("word/document.xml"));
    auto rels = Xml(parts.at("word/_rels/document.xml.rels"));
    auto sect = main->select_node("//w:body/w:sectPr").node();
    auto refs = sect.select_nodes("w:headerReference[@w:type='default']");
    ASSERT_EQ(refs.size(), 1u);
    const std::string id = refs.first().node().attribute("r:id").value();
    const std::string target = rels->select_node(("//Relationship[@Id='" + id + "']").c_str())
                                   .node()
                                   .attribute("Target")
                                   .value();
    auto headerXml = Xml(parts.at("word/" + target));
    EXPECT_EQ(Text(*headerXml, "//w:t"), "试井解释报告");
    EXPECT_TRUE(headerXml->select_node("//wp:anchor//a:blip"));
    EXPECT_TRUE(parts.count("word/_rels/" + target + ".rels"));
    EXPECT_EQ(sect.select_nodes("w:footerReference[@w:type='first']").size(), 1u);
    EXPECT_STREQ(sect.child("w:pgNumType").attribute("w:fmt").value(), "upperRoman");
    EXPECT_STREQ(sect.child("w:pgMar").attribute("w:top").value(), "1418");
    EXPECT_TRUE(sect.child("w:titlePg"));
    EXPECT_EQ(CheckElementOrder(*main), "");
    // The new last paragraph stands before the section properties.
    auto last = sect.previous_sibling();
    EXPECT_STREQ(last.select_node("w:pPr/w:rPr/w:sz").node().attribute("w:val").value(), "21");
    EXPECT_NE(parts.at("[Content_Types].xml").find("/word/" + target), std::string::npos);
    // Drawing ids stay unique across the document and its headers.
    t.InsertPictureAtBookmark("CHART_WYCSDST", demo::MakeChartPng(64, 48, 96), 82);
    std::set<std::string> ids;
    size_t drawings = 0;
    for (const auto& [name, bytes] : Parts(t.SaveToBytes())) {
        if (name.rfind("word/", 0) == 0 && name.find(".xml") + 4 == name.size()) {
            const auto xml = Xml(bytes); // the nodes live as long as their document
            for (auto d : xml->select_nodes("//wp:docPr")) {
                ids.insert(d.node().attribute("id").value());
                ++drawings;
            }
        }
    }
    EXPECT_EQ(drawings, 2u);
    EXPECT_EQ(ids.size(), drawings);
}

TEST(Template, WordMadeDocumentIsFilled) {
    const std::string body =
        // a placeholder split by proofing marks and revision ids
        R"(<w:p w:rsidR="00A1"><w:r w:rsidRPr="00B2"><w:t xml:space="preserve">顶深 </w:t></w:r>)"
        R"(<w:r><w:t>[</w:t></w:r><w:proofErr w:type="spellStart"/><w:r w:rsidR="00C3">)"
        R"(<w:rPr><w:lang w:eastAsia="zh-CN"/></w:rPr><w:t>储层</w:t></w:r><w:proofErr w:type="spellEnd"/>)"
        R"(<w:r><w:t>顶深]</w:t></w:r><w:r><w:t xml:space="preserve"> m</w:t></w:r></w:p>)"
        R"(<w:p><w:pPr><w:pStyle w:val="1"/></w:pPr><w:r><w:t>概况</w:t></w:r></w:p>)"
        R"(<w:p><w:fldSimple w:instr=" TOC \o &quot;1-3&quot; "><w:r><w:t>目录</w:t></w:r></w:fldSimple></w:p>)"
        // a bookmark between paragraphs
        R"(<w:bookmarkStart w:id="0" w:name="YLST"/><w:bookmarkEnd w:id="0"/>)"
        R"(<w:p><w:pPr><w:jc w:val="center"/></w:pPr></w:p>)"
        // a table holding a table, then the last table
        R"(<w:tbl><w:tr><w:tc><w:p/><w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl><w:p/></w:tc></w:tr></w:tbl>)"
        R"(<w:p/><w:tbl><w:tblPr><w:tblW w:w="0" w:type="auto"/></w:tblPr><w:tr>)"
        R"(<w:tc><w:p><w:r><w:rPr><w:b/></w:rPr><w:t>序号</w:t></w:r></w:p></w:tc>)"
        R"(<w:tc><w:p><w:r><w:t>时间</w:t></w:r></w:p></w:tc></w:tr>)"
        R"(<w:tr w14:paraId="1A2B3C4D"><w:tc><w:p><w:pPr><w:rPr><w:sz w:val="18"/></w:rPr></w:pPr></w:p></w:tc>)"
        R"(<w:tc><w:p/></w:tc></w:tr></w:tbl><w:p/>)";
    const std::string styles =
        R"(<w:style w:type="paragraph" w:default="1" w:styleId="a"><w:name w:val="Normal"/></w:style>)"
        R"(<w:style w:type="paragraph" w:styleId="1"><w:name w:val="heading 1"/><w:basedOn w:val="a"/>)"
        R"(<w:rPr><w:rFonts w:asciiTheme="majorHAnsi" w:eastAsiaTheme="majorEastAsia"/><w:sz w:val="44"/></w:rPr></w:style>)";
    auto parts = WordLikeParts(body, styles);
    auto& types = parts["[Content_Types].xml"];
    types.replace(types.find("document.main+xml"), 17, "template.main+xml"); // a .dotx
    TTempDir dir;
    const auto file = dir.Write("Marwen.dotx", Zip(parts));
    TDocxTemplate t = TDocxTemplate::Open(file);
    EXPECT_EQ(t.ReplacePlaceholder("[储层顶深]", "2715.0"), 1);
    EXPECT_NE(t.BodyText().find("顶深 2715.0 m"), std::string::npos);
    // Styles by built-in name, whatever their ids.
    EXPECT_EQ(t.StyleIdOf("标题 1"), "1");
    EXPECT_EQ(t.StyleIdOf("Normal"), "a");
    EXPECT_EQ(t.BaseStyleIdOf("heading 1"), "a");
    TRunFormat song;
    song.SetFontName("宋体");
    song.Size = 16;
    t.FormatStyle("标题 1", song);
    TRunFormat small;
    small.Size = 10;
    t.FormatStyle("table of figures", small);
    EXPECT_EQ(t.StyleIdOf("table of figures"), "TableofFigures");
    t.SetTablesParagraphStyle(t.StyleIdOf("table of figures"));
    EXPECT_TRUE(t.HasTableOfContents());
    EXPECT_EQ(t.BookmarkNames(), std::vector<std::string>{"YLST"});
    t.InsertPictureAtBookmark("YLST", demo::MakeChartEmf(100, 50), 82);
    EXPECT_EQ(t.TableCount(), 2); // the nested table is not counted
    TTemplateTable last = t.LastTable();
    EXPECT_EQ(last.CellText(1, 1), "序号");
    last.AppendRow();
    last.InsertText(2, 1, "1");
    last.InsertText(2, 2, "0.5000");
    last.SetRowsAlignment(TAlign::Center);

    const auto saved = Parts(t.SaveToBytes());
    auto main = Xml(saved.at("word/document.xml"));
    auto style = Xml(saved.at("word/styles.xml"));
    // The set fonts replace the theme fonts, which would win over them.
    auto fonts = style->select_node("//w:style[@w:styleId='1']/w:rPr/w:rFonts").node();
    EXPECT_STREQ(fonts.attribute("w:eastAsia").value(), "宋体");
    EXPECT_FALSE(fonts.attribute("w:eastAsiaTheme"));
    EXPECT_FALSE(fonts.attribute("w:asciiTheme"));
    EXPECT_EQ(CheckElementOrder(*style), "");
    // The picture went into the paragraph after the bookmark, after its properties.
    auto pictureParagraph = main->select_node("//w:bookmarkEnd/following-sibling::w:p[1]").node();
    EXPECT_STREQ(pictureParagraph.first_child().name(), "w:pPr");
    EXPECT_TRUE(pictureParagraph.select_node("w:r/w:drawing/wp:inline"));
    EXPECT_TRUE(saved.count("word/media/tavix_image1.emf"));
    // The new row's text takes the paragraph mark's size; the copied row id is dropped.
    EXPECT_STREQ(main->select_node("(//w:body/w:tbl)[2]/w:tr[2]/w:tc[1]//w:r/w:rPr/w:sz")
                     .node()
                     .attribute("w:val")
                     .value(),
                 "18");
    EXPECT_EQ(main->select_nodes("//w:tr[@w14:paraId]").size(), 1u);
    EXPECT_EQ(Text(*main, "(//w:body/w:tbl)[2]/w:tr[2]//w:t"), "10.5000");
    EXPECT_STREQ(
        main->select_node("(//w:body/w:tbl)[2]/w:tblPr/w:jc").node().attribute("w:val").value(),
        "center");
    EXPECT_EQ(CheckElementOrder(*main), "");
    // Table paragraphs in the style; the template's content type is now a document's.
    EXPECT_EQ(main->select_nodes("//w:tbl//w:p[w:pPr/w:pStyle/@w:val='TableofFigures']").size(),
              main->select_nodes("//w:tbl//w:p").size());
    EXPECT_NE(saved.at("[Content_Types].xml").find("document.main+xml"), std::string::npos);
    EXPECT_EQ(saved.at("[Content_Types].xml").find("template.main+xml"), std::string::npos);
    // Settings made for the update, with their relationship.
    t.UpdateFieldsOnOpen();
    const auto again = Parts(t.SaveToBytes());
    EXPECT_TRUE(again.count("word/settings.xml"));
    EXPECT_NE(again.at("word/_rels/document.xml.rels").find("settings.xml"), std::string::npos);
}

TEST(Template, BadTemplatesGiveAClearErrorNamingTheFile) {
    const auto good = WordLikeParts("<w:p/>");
    auto with = [&](const std::string& part, const std::string& bytes) {
        auto parts = good;
        parts[part] = bytes;
        return Zip(parts);
    };
    auto without = [&](const std::string& part) {
        auto parts = good;
        parts.erase(part);
        return Zip(parts);
    };
    const std::string zip = Zip(good);
    std::string badCrc = zip;
    badCrc[zip.find("word/document.xml") + 30] ^= 0x55; // inside the deflated document
    const std::string w =
        R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";
    struct TCase {
        const char* Name;
        std::string Bytes;
        std::string Message;
    };
    const std::vector<TCase> cases = {
        {"not a zip", "just some text", "not a zip package"},
        {"cut-off zip", zip.substr(0, zip.size() / 2), "zip package is damaged"},
        {"damaged part", badCrc, "is damaged"},
        {"Word 97-2003", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(512, 0),
         "Word 97-2003 document (.doc)"},
        {"no content types", without("[Content_Types].xml"), "[Content_Types].xml is missing"},
        {"no main part", without("word/document.xml"), "main document part is missing"},
        {"no package relationships", without("_rels/.rels"), "main document part is missing"},
        {"oversized part", with("word/media/big.bin", std::string(3 << 20, 'x')),
         "part word/media/big.bin is larger than 2 MiB"},
        {"DTD",
         with("word/document.xml",
              "<!DOCTYPE w:document SYSTEM \"x.dtd\"><w:document " + w + "><w:body/></w:document>"),
         "DTDs and entities are refused"},
        {"entity",
         with("word/styles.xml",
              "<?xml version=\"1.0\"?><!DOCTYPE s [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
              "\"&a;&a;&a;&a;\">]><w:styles " +
                  w + ">&b;</w:styles>"),
         "DTDs and entities are refused"},
        {"not well-formed", with("word/document.xml", "<w:document " + w + "><w:body>"),
         "not well-formed XML"},
        {"macro-enabled",
         with(
             "[Content_Types].xml",
             R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Override PartName="/word/document.xml" ContentType="application/vnd.ms-word.document.macroEnabled.main+xml"/></Types>)"),
         "macro-enabled"},
        {"Strict",
         with(
             "word/document.xml",
             R"(<w:document xmlns:w="http://purl.oclc.org/ooxml/wordprocessingml/main"><w:body/></w:document>)"),
         "Strict Open XML"},
        {"no body", with("word/document.xml", "<w:document " + w + "/>"), "has no body"},
    };
    TTemplateOptions options;
    options.Limits.MaxPartBytes = 2 << 20;
    TTempDir dir;
    for (const auto& c : cases) {
        const auto file = dir.Write("bad.docx", c.Bytes);
        try {
            TDocxTemplate::Open(file, options);
            ADD_FAILURE() << c.Name << ": accepted";
        } catch (const EWordError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("'bad.docx'"), std::string::npos) << c.Name << ": " << message;
            EXPECT_NE(message.find(c.Message), std::string::npos) << c.Name << ": " << message;
        }
    }
    // Things a good template lacks are reported by name.
    TDocxTemplate t = TDocxTemplate::OpenBytes("Ostrel.docx", zip);
    auto message = [](auto&& f) {
        try {
            f();
        } catch (const EWordError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { t.ReplaceRequiredPlaceholder("[KH]", "1"); }),
              "Document 'Ostrel.docx' has no placeholder \"[KH]\"");
    EXPECT_EQ(
        message([&] { t.InsertPictureAtBookmark("BDST", demo::MakeChartPng(64, 48, 96), 82); }),
        "Document 'Ostrel.docx' has no bookmark 'BDST'");
    EXPECT_EQ(message([&] { t.LastTable(); }), "Document 'Ostrel.docx' has no table");
    EXPECT_FALSE(t.HasTableOfContents());
}

TEST(Template, DeeplyNestedPartsAreWalkedWithoutExhaustingTheStack) {
    std::string body = "<w:p>";
    for (int k = 0; k < 200000; ++k) {
        body += "<w:customXml>";
    }
    body += "<w:r><w:t>[JX]</w:t></w:r>";
    for (int k = 0; k < 200000; ++k) {
        body += "</w:customXml>";
    }
    body += "</w:p>";
    TDocxTemplate t = TDocxTemplate::OpenBytes("deep.docx", Zip(WordLikeParts(body)));
    EXPECT_EQ(t.ReplacePlaceholder("[JX]", "直井"), 1);
    EXPECT_EQ(TDocxTemplate::OpenBytes("saved.docx", t.SaveToBytes()).BodyText(), "直井\n");
}

// A Word 97-2003 document is refused, or converted by LibreOffice when asked.
TEST(Template, LegacyDocumentIsConvertedByLibreOfficeWhenAsked) {
    TTempDir dir;
    const auto docx = dir / "Ostrel.docx";
    SaveDocument(demo::BuildDemoTemplate(), docx);
    const std::string command =
        "cd '" + dir.Path().string() + "' && soffice -env:UserInstallation=file://" +
        (dir / "profile").string() + " --headless --convert-to doc Ostrel.docx >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "LibreOffice is needed for this check";
    const auto doc = dir / "Ostrel.doc";
    ASSERT_TRUE(IsLegacyWordDocument(ReadFileBytes(doc)));
    EXPECT_THROW(TDocxTemplate::Open(doc), EWordError);
    TTemplateOptions options;
    options.ConvertLegacyDocuments = true;
    TDocxTemplate t = TDocxTemplate::Open(doc, options);
    EXPECT_EQ(t.Name(), "Ostrel.doc");
    EXPECT_EQ(t.ReplacePlaceholder("[JX]", "直井"), 1);
    EXPECT_TRUE(t.HasBookmark("CHART_WYCSDST"));
}

} // namespace
} // namespace tavix::word
