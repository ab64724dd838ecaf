#pragma once
// The two customer report formats: what their templates must hold (every
// placeholder, the bookmarks of the format, a table of contents, and as last
// table the pressure-history table of a header row and one empty row of four
// columns), where their values come from, and the default templates written with
// our own writer from that list, so that no binary template is kept in the
// repository. A customer's own Word-made .docx may take a template's place.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

enum class TCustomFormat { Semblor = 1, Brenhold = 2 };

struct TKeyedPlaceholder {
    const char* Key; // INI key, parameter code
    const char* Placeholder;
    const char* Label; // the default template's label in front of it
};

// Additional_Info.ini [CoverTable], in the order of the fill.
const std::vector<TKeyedPlaceholder>& CoverPlaceholders();
// The format's content file [WellBaseInfoTable], in the order of the fill ("[CW]"
// first, before the water compressibility of the document values).
const std::vector<TKeyedPlaceholder>& WellPlaceholders();
// Results of the dimensionless log-log plot (chart 91, coordinates 0, method 3).
const std::vector<TKeyedPlaceholder>& ResultPlaceholders();

// A value of the document: the well name, a field of the well record or a base
// parameter by code.
struct TDocumentPlaceholder {
    enum class TSource { WellName, WellField, BaseParam };
    const char* Placeholder;
    TSource Source;
    int Field;        // WellField
    const char* Code; // BaseParam
    const char* Label;
};
const std::vector<TDocumentPlaceholder>& DocumentPlaceholders();

struct TPictureBookmark {
    const char* PictureKey; // "0,3,TBDSTChart"
    const char* Bookmark;
    const char* Label;
};
const std::vector<TPictureBookmark>& PictureBookmarks(TCustomFormat format);

// Every placeholder a template of the formats holds, each once, in the fill order.
std::vector<std::string> RequiredPlaceholders();

// "Ostrel.docx" (Semblor) or "Marwen.docx" (Brenhold) under Report/Modals/.
std::string CustomTemplateName(TCustomFormat format);
// The installed template of the format.
std::filesystem::path CustomTemplateFile(TCustomFormat format);
// The format's content file in the language's report folder ("oil/Ostrel_content.srpt").
std::string CustomContentName(TCustomFormat format);

// Writes the default template of the format.
void WriteCustomTemplate(TCustomFormat format, const std::filesystem::path& file);

} // namespace tavix
