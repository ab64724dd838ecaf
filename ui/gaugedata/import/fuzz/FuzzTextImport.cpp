/*
 * Runs one input through the text import, then through template matching and time conversion,
 * checking what each stage leaves behind. The same record passes through all the stages, so each
 * works on columns the one before may have changed. Refused files and unreadable times are caught
 * as normal results, while a failed check leaves as std::logic_error, which nothing here catches.
 * An independent count of data lines is compared with the imported rows.
 */
#include "FuzzTextImport.h"

#include "tavix/core/Encoding.h"
#include "tavix/gaugedata/TextImport.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace tavix::importfuzz {
namespace {

// The shipped rules, with a letter entry and a word added so that the fuzzer
// also meets those roads of the line and field tests.
const TImportRules& Rules() {
    // Built on the first call and kept for later inputs, so the import and CountDataLines judge
    // lines by the same lists.
    static const TImportRules rules{
        {" ", ".", "-", ":", "/", ",", "+", "s"},
        {"-", ":", "/", "时", "分", "秒", "hh"},
        {"时间", "日期", "time", "date"},
        {"压力", "press", "MPa"},
    };
    return rules;
}

constexpr const char* kTemplates = R"(<templates>
  <template title="Sample" startrow="1" columns="1">
    <head>no information</head>
    <column id="0" istime="0" isskip="-1" catpion="" unit="" proportion="1" type=""/>
  </template>
  <template title="Two" startrow="2" columns="2">
    <head flags="TimePressure"/>
    <column id="0" istime="-1" isskip="0" catpion="Time" unit="dd-mm-yy" proportion="1" type="32.1"/>
    <column id="1" istime="0" isskip="0" catpion="P" unit="MPa" proportion="1" type="32.2"/>
  </template>
  <template title="Three" startrow="1" columns="3">
    <head/>
    <column id="0" istime="True" unit="mm-dd-yy"/>
  </template>
</templates>)";

void Require(bool condition, const char* what) {
    if (!condition) {
        throw std::logic_error(what);
    }
}

// The data lines from the first one on, counted with the plain line test, line
// by line as the import splits them.
size_t CountDataLines(std::string_view text) {
    size_t rows = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = pos;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r') {
            ++end;
        }
        const std::string_view line = text.substr(pos, end - pos);
        if (line.size() <= kMaxImportLineBytes && IsImportDataLine(line, Rules())) {
            ++rows;
        }
        // Steps over the break; for "1\r\n2" the first line ends at 1 and the next starts at 3.
        pos = end + 1;
        if (end < text.size() && text[end] == '\r' && pos < text.size() && text[pos] == '\n') {
            ++pos;
        }
    }
    return rows;
}

} // namespace

int FuzzTextImport(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TImportedRecord record;
    try {
        record = ImportTextBytes(bytes, "fuzz.txt", Rules());
    } catch (const EImportError&) {
        return 0;
    }
    TDataColumns& columns = record.Columns;
    const int rows = columns.GetRowCount();
    Require(rows > 0, "an imported record without rows");
    Require(columns.GetCount() == record.Shape.FieldCount + 1, "columns and field count differ");
    for (int c = 0; c < columns.GetCount(); ++c) {
        Require(columns.GetColumn(c).GetCount() == rows, "a column of another length");
    }
    for (int r = 0; r < rows; ++r) {
        Require(columns.GetColumn(0).Cell(r) == std::to_string(r + 1), "rows misnumbered");
    }
    // The fast line test of the import agrees with the plain one on every line.
    const TTextEncoding encoding = DetectTextEncoding(bytes);
    // Other encodings are decoded before the import splits lines, so their raw bytes cannot be
    // counted here.
    if (encoding == TTextEncoding::Utf8) {
        Require(CountDataLines(bytes) == static_cast<size_t>(rows), "a data line lost or gained");
    }

    TImportTemplates templates;
    templates.Xml().Document().load_string(kTemplates);
    MatchImportTemplate(templates, record);
    if (record.Template) {
        ApplyTemplate(*record.Template, columns);
    }
    // Field c - 1 belongs to column c, since column 0 holds row numbers. Marking follows
    // ApplyTemplate, which would otherwise overwrite the flag.
    for (int c = 1; c < columns.GetCount(); ++c) {
        if (record.Shape.DateTimeFields[static_cast<size_t>(c - 1)]) {
            columns.GetColumn(c).IsTime = true;
        }
        if (!columns.GetColumn(c).IsTime) {
            continue;
        }
        // A full copy, because conversion rewrites the cells in place.
        const TDataColumn before = columns.GetColumn(c);
        try {
            columns.ConvertTimeColumn(c);
        } catch (const ETimeConvertError& e) {
            Require(e.Row() >= 0 && e.Row() < rows, "a bad time row outside the column");
            for (int r = 0; r < rows; ++r) {
                Require(columns.GetColumn(c).Cell(r) == before.Cell(r), "a refused column changed");
            }
        }
    }
    return 0;
}

} // namespace tavix::importfuzz
