// Import templates: the working template, matching and applying, and templates
// that cannot be read.

#include "ImportTestSupport.h"

#include "tavix/gaugedata/ImportTemplates.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

using test::TTempDir;

// The root element is left open on purpose; Load adds the templates of the test and the closing
// tag.
constexpr const char* kSample = R"(<templates>
  <template title="Sample" startrow="1" columns="1">
    <head>no information</head>
    <column id="0" istime="0" isskip="-1" catpion="忽略" unit="" proportion="1" type="忽略"/>
  </template>
)";

void Load(TImportTemplates& t, const TTempDir& dir, const std::string& templates) {
    t.Load(dir.Write("File_Modals.xml", std::string(kSample) + templates + "</templates>\n"));
}

// Only field 0 is marked as date or time. That element is written without a check, so fields must
// be at least 1.
TTemplateShape Shape(int startRow, int fields, std::string flags = "") {
    TTemplateShape shape;
    shape.StartRow = startRow;
    shape.FieldCount = fields;
    shape.DateTimeFields.assign(static_cast<size_t>(fields), false);
    shape.DateTimeFields[0] = true;
    shape.HeaderText = "line 1\r\nline 2";
    shape.CaptionFlags = std::move(flags);
    return shape;
}

// The start row, the column count, the head and istime come from the shape, while type is taken
// over from the column of "Sample". The two calls differ only in the start row, so the value 6
// shows that the second one won.
TEST(ImportTemplates, WorkingTemplateCopiesSample) {
    TTempDir dir;
    TImportTemplates t;
    Load(t, dir, "");
    t.CreateWorkingTemplate(Shape(3, 3, "时间压力"));
    t.CreateWorkingTemplate(Shape(6, 3, "时间压力")); // replaces the first one
    const pugi::xml_node working = t.FindTemplate(kWorkingTemplateTitle);
    ASSERT_TRUE(working);
    EXPECT_EQ(working.next_sibling(), pugi::xml_node()); // the last child, and only one
    EXPECT_STREQ(working.attribute("startrow").value(), "6");
    EXPECT_STREQ(working.attribute("columns").value(), "3");
    EXPECT_STREQ(working.child("head").text().get(), "line 1\r\nline 2");
    EXPECT_STREQ(working.child("head").attribute("flags").value(), "时间压力");
    // A date or time field is written as "-1" and any other as "0", so only id 0 gets "-1" here.
    for (int id = 0; id < 3; ++id) {
        const pugi::xml_node column = t.FindTemplateColumn(kWorkingTemplateTitle, id);
        ASSERT_TRUE(column) << id;
        EXPECT_STREQ(column.attribute("istime").value(), id == 0 ? "-1" : "0");
        EXPECT_STREQ(column.attribute("type").value(), "忽略");
    }
    // Three fields give the ids 0 to 2, so id 3 has no element.
    EXPECT_FALSE(t.FindTemplateColumn(kWorkingTemplateTitle, 3));
    // A document holding only "Sample" never offers anything.
    EXPECT_FALSE(t.FindMatchingTemplate());
}

TEST(ImportTemplates, MatchingAndApplying) {
    TTempDir dir;
    TImportTemplates t;
    // Both templates ask for start row 12 and three columns, so only the flags tell them apart.
    // The isskip values use the number and the word spellings, and "No flags" describes only the
    // column with id 1.
    Load(t, dir, R"(
  <template title="Gauge A" startrow="12" columns="3">
    <head flags="时间压力|井名">A</head>
    <column id="0" istime="-1" isskip="0" catpion="时间" unit="yy-mm-dd" proportion="1" type="32.1"/>
    <column id="1" istime="0" isskip="False" catpion="压力" unit="MPa" proportion="1" type="32.2"/>
    <column id="2" istime="0" isskip="True" catpion="忽略" unit="" proportion="1" type="忽略"/>
  </template>
  <template title="No flags" startrow="12" columns="3">
    <head/>
    <column id="1" istime="0" isskip="0" catpion="温度" unit="℃" proportion="1000" type="32.7"/>
  </template>
)");
    struct TCase {
        int StartRow;
        std::string Flags;
        const char* Offered; // "" when nothing fits
    };
    const TCase cases[] = {
        {12, "时间压力|井名", "Gauge A"},
        {13, "时间压力|井名", ""}, // first data line one line later
        {12, "时间压力", ""},      // other caption lines
        {12, "", "No flags"},      // two missing flags are equal
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.StartRow);
        // FindMatchingTemplate takes no shape; it compares against the working template, which
        // therefore has to be created first. Each pass replaces the one of the pass before.
        t.CreateWorkingTemplate(Shape(c.StartRow, 3, c.Flags));
        const pugi::xml_node match = t.FindMatchingTemplate();
        // An empty node stands for no match and is compared as "".
        EXPECT_STREQ(match ? match.attribute("title").value() : "", c.Offered);
    }

    t.CreateWorkingTemplate(Shape(12, 3, "时间压力|井名"));
    const TTemplateMatch match = TImportTemplates::ReadTemplate(t.FindMatchingTemplate());
    TDataColumns columns;
    // Four columns for three template ids: column 0 holds the row number, so the element with id n
    // sets column n + 1.
    for (int c = 0; c < 4; ++c) {
        columns.AddColumn().AppendCell("1");
    }
    ApplyTemplate(match, columns);
    const TDataColumn& time = columns.GetColumn(1);
    const TDataColumn& pressure = columns.GetColumn(2);
    EXPECT_TRUE(time.IsTime);
    EXPECT_EQ(time.ParamCode, "32.1");
    EXPECT_FALSE(pressure.IsTime);
    EXPECT_FALSE(pressure.NotUsed);
    EXPECT_EQ(pressure.ParamName, "压力");
    EXPECT_EQ(pressure.UnitName, "MPa");
    EXPECT_EQ(pressure.Proportion, 1);
    EXPECT_EQ(pressure.ParamCode, "32.2");
    // The element with id 2 has isskip "True", which marks column 3 as not used.
    EXPECT_TRUE(columns.GetColumn(3).NotUsed);
    EXPECT_EQ(columns.TimeColumnIndex(), 1);
    // Neither the time column nor the skipped one counts as data, which leaves the pressure
    // column.
    EXPECT_EQ(columns.CountDataColumns(), 1);

    // Columns without an element keep their settings.
    t.CreateWorkingTemplate(Shape(12, 3));
    // The copy already carries the settings of "Gauge A", so a setting that was kept can be told
    // from a default. "No flags" has only id 1: column 2 changes to 32.7, and column 1 stays at
    // 32.1.
    TDataColumns other = columns;
    ApplyTemplate(TImportTemplates::ReadTemplate(t.FindMatchingTemplate()), other);
    EXPECT_EQ(other.GetColumn(1).ParamCode, "32.1");
    EXPECT_EQ(other.GetColumn(2).ParamCode, "32.7");
    EXPECT_EQ(other.GetColumn(2).Proportion, 1000);
}

// Each case spoils one attribute of a single column, and the error text must name both the
// template and that attribute.
TEST(ImportTemplates, UnreadableTemplatesAreRefusedWithTheirName) {
    TTempDir dir;
    struct TCase {
        const char* Column;
        const char* Attribute;
    };
    // The flags "yes" and "1x" are refused, as are an id that is not a number, a proportion of
    // zero and one with two commas.
    const TCase cases[] = {
        {R"(<column id="0" istime="yes"/>)", "istime"},
        {R"(<column id="0" isskip="1x"/>)", "isskip"},
        {R"(<column id="zero"/>)", "id"},
        {R"(<column id="0" proportion="0"/>)", "proportion"},
        {R"(<column id="0" proportion="1,2,3"/>)", "proportion"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Column);
        TImportTemplates t;
        // Loading has to succeed, because the document is well-formed XML; the values are refused
        // only when ReadTemplate reads them.
        Load(t, dir,
             std::string(R"(<template title="Bad" startrow="2" columns="1"><head/>)") + c.Column +
                 "</template>");
        try {
            TImportTemplates::ReadTemplate(t.FindTemplate("Bad"));
            // A nonfatal failure, so the remaining cases still run.
            ADD_FAILURE() << "read";
        } catch (const EImportTemplateError& e) {
            EXPECT_NE(std::string(e.what()).find("Bad"), std::string::npos);
            EXPECT_NE(std::string(e.what()).find(c.Attribute), std::string::npos);
        }
    }

    TImportTemplates noSample;
    noSample.Load(
        dir.Write("none.xml", "<templates><template title=\"X\"><head/></template></templates>"));
    // A document without "Sample" can be loaded, but there is nothing to copy the working template
    // from. A missing file fails in Load itself, with a different exception type.
    EXPECT_THROW(noSample.CreateWorkingTemplate(Shape(2, 2)), EImportTemplateError);
    EXPECT_THROW(noSample.Load(dir.Path() / "missing.xml"), EXmlError);
}

// A line counts only if it holds both a time word and a pressure word, in either language and
// regardless of ASCII case.
TEST(ImportTemplates, CaptionFlags) {
    const TaryString time{"时间", "time"};
    const TaryString pressure{"压力", "press"};
    // The lines are taken from the last to the first, with blanks and tabs removed and "|" between
    // them. "井名" holds neither word and is left out, as are the blank lines.
    EXPECT_EQ(CaptionFlagsOf({"Time\tPressure", "井名", "时间 压力", "", "  "}, time, pressure),
              "时间压力|TimePressure");
    // At most two lines are kept. All three would qualify, but counting from the end C and B fill
    // the places and A is dropped.
    EXPECT_EQ(CaptionFlagsOf({"A time press", "B time press", "C time press"}, time, pressure),
              "Ctimepress|Btimepress");
    // The two words stand on different lines here, so neither line qualifies.
    EXPECT_EQ(CaptionFlagsOf({"时间", "压力"}, time, pressure), "");
}

} // namespace
} // namespace tavix
