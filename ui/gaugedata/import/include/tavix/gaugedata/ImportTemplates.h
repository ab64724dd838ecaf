#pragma once
// Import templates: for one layout of recorder file, which field is the time,
// which fields are skipped, and the title, unit, scale factor and parameter code
// of every column. They live in the XML document "Config/File_Modals.xml":
//
//   <templates>
//     <template title="Sample" startrow="1" columns="1">
//       <head flags="...">free note</head>
//       <column id="0" istime="0" isskip="1" catpion="..." unit="..." proportion="1" type="..."/>
//     </template>
//     ...
//   </templates>
//
// Only the element name "head" is looked for; everything else is found by
// position and attribute. The first template, "Sample", is the pattern of the
// working template "Template" that an import makes to describe its file; a saved
// template of the same shape (start row, field count, caption lines) is offered
// to the user, and on consent its column settings are copied into the columns.

#include "tavix/core/ArrayTypes.h"
#include "tavix/core/Errors.h"
#include "tavix/core/XmlObject.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

class TDataColumns;

inline constexpr std::string_view kSampleTemplateTitle = "Sample";
inline constexpr std::string_view kWorkingTemplateTitle = "Template";

// What an import found out about its file, as the working template records it.
struct TTemplateShape {
    int StartRow = 0;   // 1-based line of the first data line
    int FieldCount = 0; // fields of a data line after joining date and time
    std::vector<bool> DateTimeFields;
    std::string HeaderText;   // the lines before the data, joined by CR LF
    std::string CaptionFlags; // the caption lines, "|"-joined; empty when none
};

// The settings of one column element, read and checked.
struct TTemplateColumn {
    int Id = 0;
    bool IsTime = false;
    bool IsSkip = false;
    std::string Caption;
    std::string Unit;
    double Proportion = 1;
    std::string Type; // parameter code, or the unassigned entry's text
};

// A saved template that fits a file: its title and its column elements by id.
struct TTemplateMatch {
    std::string Title;
    std::vector<TTemplateColumn> Columns;
};

// A template whose attributes cannot be read.
class EImportTemplateError : public ETavixError {
public:
    using ETavixError::ETavixError;
};

class TImportTemplates {
public:
    // Empties the document and loads the file; EXmlError ("载入Xml文件时发生错误！")
    // when it is missing or malformed.
    void Load(const std::filesystem::path& fileName);
    TXmlObject& Xml() { return Xml_; }

    // The first template titled Title; an empty node when none.
    pugi::xml_node FindTemplate(std::string_view title) const;
    // The first column element after the head of a template whose id is Id.
    static pugi::xml_node FindColumnElement(pugi::xml_node templ, int id);
    pugi::xml_node FindTemplateColumn(std::string_view title, int id) const;
    // Removes the first template titled Title.
    void DeleteTemplate(std::string_view title);

    // Makes the working template for N fields: a copy of "Sample" titled
    // "Template", head text "no information", its first column element repeated
    // with ids 0..N-1, appended last. EImportTemplateError when there is no "Sample"
    // or it has no column element.
    pugi::xml_node CreateWorkingTemplate(int fieldCount);
    // The working template describing a file: start row, field count, header
    // text, the date or time fields marked istime "-1", the caption flags.
    pugi::xml_node CreateWorkingTemplate(const TTemplateShape& shape);

    // The first template after "Sample" (not the working one) whose startrow and
    // columns equal the working template's, as texts, and whose head flags equal
    // its flags (two missing flags are equal). An empty node when none fits or
    // there is no working template.
    pugi::xml_node FindMatchingTemplate() const;

    // Reads every column element of a template. EImportTemplateError naming the
    // template and the attribute when a Boolean, id or factor cannot be read, or
    // a factor is zero.
    static TTemplateMatch ReadTemplate(pugi::xml_node templ);

private:
    TXmlObject Xml_;
};

// Copies the settings of a matched template into data columns 1.. of the
// columns: the element with id m - 1 gives column m its time flag, NotUsed
// (from isskip), title, unit, factor and parameter code. Columns without an
// element keep their settings.
void ApplyTemplate(const TTemplateMatch& match, TDataColumns& columns);

// The caption flags of a file's header lines: from the last line upwards, the
// first two lines that name both a time and a pressure quantity, blanks and tabs
// removed, joined by "|" in the order found.
std::string CaptionFlagsOf(const TaryString& headerLines, const TaryString& timeFilters,
                           const TaryString& pressFilters);

} // namespace tavix
