/*
 * Keeps import templates in an XML document, where the first element child of a template is its
 * head and the later ones describe columns. A working template is built from "Sample" and the
 * shape of an imported text, and FindMatchingTemplate then looks for a stored template with the
 * same start row, column count and caption flags. ReadTemplate turns a template into plain
 * settings, which ApplyTemplate writes to the data columns. The working template must therefore
 * exist before matching.
 */
#include "tavix/gaugedata/ImportTemplates.h"

#include "tavix/core/IniFile.h"
#include "tavix/core/TextUtils.h"
#include "tavix/gaugedata/DataColumns.h"

#include <charconv>
#include <string>

namespace tavix {
namespace {

// An existing attribute is overwritten in place, so none appears twice. The std::string supplies
// the terminating zero that a string_view may lack.
void SetAttribute(pugi::xml_node node, const char* name, std::string_view value) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) {
        a = node.append_attribute(name);
    }
    a.set_value(std::string(value).c_str());
}

// The element children of a template after its head.
template <typename F>
void ForEachColumnElement(pugi::xml_node templ, F f) {
    // The first element is the head and is passed over; comments and text between elements are
    // skipped. F returns false to stop early. A null template gives no calls, since pugixml's null
    // nodes have no children or siblings.
    pugi::xml_node child = templ.first_child();
    while (child && child.type() != pugi::node_element) {
        child = child.next_sibling();
    }
    for (child = child.next_sibling(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && !f(child)) {
            return;
        }
    }
}

pugi::xml_node FirstColumnElement(pugi::xml_node templ) {
    pugi::xml_node found;
    ForEachColumnElement(templ, [&](pugi::xml_node column) {
        found = column;
        return false;
    });
    return found;
}

pugi::xml_node HeadOf(pugi::xml_node templ) {
    for (pugi::xml_node child : templ.children()) {
        if (child.type() == pugi::node_element) {
            return child;
        }
    }
    return {};
}

// The whole text must be the number: "12px" fails although value then already holds 12, so value
// counts only on true.
bool ReadInteger(std::string_view text, int& value) {
    text = TrimBlanks(text);
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

[[noreturn]] void BadAttribute(pugi::xml_node templ, const char* name, std::string_view value) {
    throw EImportTemplateError("导入模板“" + std::string(templ.attribute("title").value()) +
                               "”的属性 " + name + " 无法识别：" + std::string(value));
}

// A Boolean attribute: a number (0 false, any other true) or True/False; a
// missing attribute is false.
bool ReadBoolean(pugi::xml_node templ, pugi::xml_node column, const char* name) {
    const pugi::xml_attribute a = column.attribute(name);
    if (!a) {
        return false;
    }
    const std::string_view text = TrimBlanks(a.value());
    if (SameTextAscii(text, "true")) {
        return true;
    }
    if (SameTextAscii(text, "false")) {
        return false;
    }
    double number = 0;
    if (!ParseCellNumber(text, number)) {
        BadAttribute(templ, name, text);
    }
    return number != 0;
}

} // namespace

void TImportTemplates::Load(const std::filesystem::path& fileName) {
    // The document is emptied first, so templates of an earlier file do not survive a failed load.
    Xml_.Document().reset();
    Xml_.LoadFromFile(fileName);
}

pugi::xml_node TImportTemplates::FindTemplate(std::string_view title) const {
    return Xml_.FindChildByAttribute("title", title);
}

pugi::xml_node TImportTemplates::FindColumnElement(pugi::xml_node templ, int id) {
    pugi::xml_node found;
    ForEachColumnElement(templ, [&](pugi::xml_node column) {
        int value = 0;
        // An element whose id is no integer is skipped here, whereas ReadTemplate throws for it.
        // With duplicate ids the first one wins.
        if (ReadInteger(column.attribute("id").value(), value) && value == id) {
            found = column;
            return false;
        }
        return true;
    });
    return found;
}

pugi::xml_node TImportTemplates::FindTemplateColumn(std::string_view title, int id) const {
    const pugi::xml_node templ = FindTemplate(title);
    return templ ? FindColumnElement(templ, id) : pugi::xml_node();
}

void TImportTemplates::DeleteTemplate(std::string_view title) {
    const pugi::xml_node templ = FindTemplate(title);
    if (templ) {
        templ.parent().remove_child(templ);
    }
}

// Builds a template with column ids 0 to fieldCount - 1 from "Sample"; a count of 3 gives the ids
// 0, 1 and 2. One column remains even for a count of 0. Any earlier working template is removed
// first, also when "Sample" then proves unusable.
pugi::xml_node TImportTemplates::CreateWorkingTemplate(int fieldCount) {
    DeleteTemplate(kWorkingTemplateTitle);
    const pugi::xml_node sample = FindTemplate(kSampleTemplateTitle);
    if (!FirstColumnElement(sample)) {
        throw EImportTemplateError("导入模板文件中没有带列元素的模板“Sample”");
    }
    pugi::xml_node working = Xml_.GetRoot().append_copy(sample);
    SetAttribute(working, "title", kWorkingTemplateTitle);
    pugi::xml_node head = HeadOf(working);
    head.text().set("no information");
    // The first column element stays; the others of the copy go, and the first
    // is repeated without children for ids 1..N-1.
    pugi::xml_node first = FirstColumnElement(working);
    // Everything behind the first column goes, text and comments included, so that the copies
    // appended below follow it directly.
    while (pugi::xml_node extra = first.next_sibling()) {
        working.remove_child(extra);
    }
    SetAttribute(first, "id", "0");
    for (int id = 1; id < fieldCount; ++id) {
        pugi::xml_node column = working.append_copy(first);
        column.remove_children();
        SetAttribute(column, "id", std::to_string(id));
    }
    return working;
}

pugi::xml_node TImportTemplates::CreateWorkingTemplate(const TTemplateShape& shape) {
    // The plain working template comes first, because the loop below needs its column elements to
    // mark them by id.
    pugi::xml_node working = CreateWorkingTemplate(shape.FieldCount);
    SetAttribute(working, "startrow", std::to_string(shape.StartRow));
    SetAttribute(working, "columns", std::to_string(shape.FieldCount));
    pugi::xml_node head = HeadOf(working);
    head.text().set(shape.HeaderText.c_str());
    for (size_t k = 0; k < shape.DateTimeFields.size(); ++k) {
        if (shape.DateTimeFields[k]) {
            // The index in DateTimeFields is the column id. ReadBoolean takes any number but 0 as
            // true, so "-1" marks a time column.
            SetAttribute(FindColumnElement(working, static_cast<int>(k)), "istime", "-1");
        }
    }
    if (!shape.CaptionFlags.empty()) {
        SetAttribute(head, "flags", shape.CaptionFlags);
    } else {
        // The head is a copy of the one in "Sample" and could bring flags along, which would then
        // spoil the matching.
        head.remove_attribute("flags");
    }
    return working;
}

// Compares the attributes as text, so "5" and "05" differ, and a missing attribute equals an empty
// one. Of several matches the first in the document is returned; without a working template the
// result is a null node.
pugi::xml_node TImportTemplates::FindMatchingTemplate() const {
    const pugi::xml_node working = FindTemplate(kWorkingTemplateTitle);
    if (!working) {
        return {};
    }
    const std::string_view startRow = working.attribute("startrow").value();
    const std::string_view columns = working.attribute("columns").value();
    const std::string_view flags = HeadOf(working).attribute("flags").value();
    bool first = true;
    for (pugi::xml_node templ : Xml_.GetRoot().children()) {
        if (templ.type() != pugi::node_element) {
            continue;
        }
        if (first) {
            first = false; // "Sample" never matches
            continue;
        }
        if (std::string_view(templ.attribute("title").value()) != kWorkingTemplateTitle &&
            startRow == templ.attribute("startrow").value() &&
            columns == templ.attribute("columns").value() &&
            flags == HeadOf(templ).attribute("flags").value()) {
            return templ;
        }
    }
    return {};
}

TTemplateMatch TImportTemplates::ReadTemplate(pugi::xml_node templ) {
    TTemplateMatch match;
    match.Title = templ.attribute("title").value();
    ForEachColumnElement(templ, [&](pugi::xml_node element) {
        TTemplateColumn column;
        if (!ReadInteger(element.attribute("id").value(), column.Id) || column.Id < 0) {
            BadAttribute(templ, "id", element.attribute("id").value());
        }
        column.IsTime = ReadBoolean(templ, element, "istime");
        column.IsSkip = ReadBoolean(templ, element, "isskip");
        column.Caption = element.attribute("catpion").value();
        column.Unit = element.attribute("unit").value();
        column.Type = element.attribute("type").value();
        if (const pugi::xml_attribute p = element.attribute("proportion")) {
            // A decimal comma is accepted, so "0,5" is one half. Zero is refused like an
            // unreadable value, and a missing attribute leaves the default of TTemplateColumn.
            if (!ParseCellNumber(p.value(), column.Proportion) || column.Proportion == 0) {
                BadAttribute(templ, "proportion", p.value());
            }
        }
        match.Columns.push_back(std::move(column));
        return true;
    });
    return match;
}

// Template id k belongs to data column k + 1, so id 0 sets column 1 and column 0 is left alone.
// Columns without a setting keep what they have, and with duplicate ids the first setting wins.
// Cell texts are not changed.
void ApplyTemplate(const TTemplateMatch& match, TDataColumns& columns) {
    for (int m = 1; m < columns.GetCount(); ++m) {
        for (const TTemplateColumn& setting : match.Columns) {
            if (setting.Id != m - 1) {
                continue;
            }
            TDataColumn& column = columns.GetColumn(m);
            column.IsTime = setting.IsTime;
            column.NotUsed = setting.IsSkip;
            column.ParamName = setting.Caption;
            column.UnitName = setting.Unit;
            column.Proportion = setting.Proportion;
            column.ParamCode = setting.Type;
            break;
        }
    }
}

std::string CaptionFlagsOf(const TaryString& headerLines, const TaryString& timeFilters,
                           const TaryString& pressFilters) {
    std::string flags;
    int found = 0;
    // Goes upwards from the last header line and takes at most two caption lines, the lowest
    // first. If "Time Press" and, below it, "h MPa" both count as captions, the result is
    // "hMPa|TimePress".
    for (auto it = headerLines.rbegin(); it != headerLines.rend() && found < 2; ++it) {
        if (TrimBlanks(*it).empty() || !IsHeaderLine(*it, timeFilters, pressFilters)) {
            continue;
        }
        std::string line;
        for (char c : *it) {
            // Blanks and tabs are dropped so that files differing only in column spacing get the
            // same flags and match the same template.
            if (c != ' ' && c != '\t') {
                line.push_back(c);
            }
        }
        flags += (found++ ? "|" : "") + line;
    }
    return flags;
}

} // namespace tavix
