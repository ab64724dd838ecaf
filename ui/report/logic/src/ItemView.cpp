/*
 * Checks and stores edits of report items, and derives the model codes and flow period names a
 * report shows. EditItemValue and ItemTextLimit both choose by the editor that ItemEditorOf finds
 * for the edit type, so a new type must be added there. EditItemValue returns a message key, or an
 * empty string once the value is set.
 */
#include "tavix/reportwindow/ItemView.h"

#include "tavix/core/Encoding.h"
#include "tavix/core/Errors.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/Units.h"
#include "tavix/report/SavedState.h"

#include <algorithm>

namespace tavix {

TItemEditor ItemEditorOf(std::string_view editType) {
    if (editType == "tp_float") {
        return TItemEditor::Number;
    }
    if (editType == "tp_date") {
        return TItemEditor::Date;
    }
    if (editType == "tp_down") {
        return TItemEditor::Choice;
    }
    if (editType == "tp_down_none") {
        return TItemEditor::Label;
    }
    // Any other edit type, an empty one included, is edited as free text.
    return TItemEditor::Text;
}

std::string EditItemValue(TReportData& item, const std::string& text) {
    static const std::string Refused = "message304";
    if (!item.EnableEdit || !item.HasValueRef()) {
        return Refused;
    }
    try {
        switch (ItemEditorOf(item.EditType)) {
        case TItemEditor::Label:
            return Refused;
        case TItemEditor::Number:
            // Typed in the unit the item is shown in; stored in the internal one.
            item.SetValue(item.Quantity.empty()
                              ? ParseReportNumber(text)
                              : Internal(item.Unit, TShownValue(ParseReportNumber(text))));
            break;
        case TItemEditor::Date: {
            // An unreadable date is refused; it never becomes today's date.
            const std::optional<TCivilDate> date = ParseReportDate(text);
            if (!date) {
                return Refused;
            }
            item.SetValue(FormatReportDate(*date));
            break;
        }
        default:
            // The limit counts characters, not bytes: a Chinese character of three UTF-8 bytes
            // counts once. Without a limit the text may have any length.
            if (const std::optional<int> limit = ItemTextLimit(item);
                limit && Utf8CharacterCount(text) > static_cast<size_t>(*limit)) {
                return "message5901";
            }
            item.SetValue(text);
            break;
        }
    } catch (const EConvertError&) {
        return Refused;
    }
    return {};
}

std::optional<int> ItemTextLimit(const TReportData& item) {
    const TItemEditor editor = ItemEditorOf(item.EditType);
    if (!item.HasValueRef() || (editor != TItemEditor::Text && editor != TItemEditor::Choice)) {
        return std::nullopt;
    }
    return DocumentTextLimit(DocTableName(item.ValueKey().Table), item.ValueKey().Field);
}

std::string ItemLimitMessage(const TReportData& item, std::string_view language) {
    const std::optional<int> limit = ItemTextLimit(item);
    return FieldLimitMessage(DocTableName(item.ValueKey().Table), item.ValueKey().Field,
                             limit.value_or(0), language);
}

std::string ModelNameCode(int fluidKind, std::string code) {
    if (fluidKind >= 0 && fluidKind <= 5 && code.size() >= 3) {
        // Kinds 0 to 5 become A to F in the third character: kind 2 turns "CAAAAABAAA" into
        // "CACAAABAAA". Other kinds and shorter codes pass unchanged.
        code[2] = static_cast<char>('A' + fluidKind);
    }
    return code;
}

namespace {

// The characters of the UTF-8 text whose columns (ASCII one, others two) lie
// wholly within columns first to last, counted from 1.
std::string CharactersInColumns(std::string_view text, int first, int last) {
    std::string out;
    int column = 1;
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        const int width = lead < 0x80 ? 1 : 2;
        // A wide character must fit whole: with last = 8, one starting at column 7 is kept, while
        // one starting at 8 would end at 9 and is dropped.
        if (column >= first && column + width - 1 <= last) {
            out.append(text.substr(i, length));
        }
        column += width;
        i += length;
    }
    return out;
}

} // namespace

std::string ReportFlowPeriodTypeName(int fluidKind, std::string_view name, bool injecting) {
    if (fluidKind == 1 && injecting) {
        // Of a name in Chinese characters this joins characters 1 to 4 and 10 to 13. Columns past
        // the end of the name add nothing.
        return CharactersInColumns(name, 1, 8) + CharactersInColumns(name, 19, 26);
    }
    return CharactersInColumns(name, 1, 16);
}

bool InjectsInPeriod(const TTestDataRecord& rates, int periodId) {
    // Rates are held from index 1. An empty array gives n = -1, the loop does not run and the
    // answer is false.
    const int n = std::min<int>(rates.Count, static_cast<int>(rates.Value.size()) - 1);
    // periodId counts from 0, so its rate is at periodId + 1. A zero rate looks back to the last
    // non-zero one: for rates -50, 0 and periodId 1 it reads 0, then -50, and returns true.
    for (int i = std::min(periodId + 1, n); i >= 1; --i) {
        const double q = rates.Value[static_cast<std::size_t>(i)];
        if (q != 0) {
            return q < 0;
        }
    }
    return false;
}

} // namespace tavix
