#pragma once
// The item and memo view of the report window: the value editor an item takes,
// the edit of a value written back to the document, and the name texts the view
// shows in place of codes.

#include "tavix/core/ArrayTypes.h"
#include "tavix/report/ReportData.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavix {

enum class TItemEditor { Text, Number, Date, Choice, Label };
// "tp_float" a number (10 decimals), "tp_date" a date, "tp_down" an editable
// choice, "tp_down_none" a read-only label, any other a text.
TItemEditor ItemEditorOf(std::string_view editType);

// An edit of an item's value: a number item takes a number ("." or a single
// decimal comma), a date item a date (2024-05-06, 2024/5/6, 6.5.2024), stored as
// 2024-05-06. Returns the message key of the refusal ("message304") and leaves the
// document value as it was when the text does not read as the item's kind or the
// item may not be edited; empty when the value was written.
// A text longer than the document's field holds is refused with "message5901"
// (ItemLimitMessage says it), the value kept.
std::string EditItemValue(TReportData& item, const std::string& text);

// The characters a text item's document field holds; nothing for an item of
// another kind or a field of no fixed length.
std::optional<int> ItemTextLimit(const TReportData& item);
// The refusal of a text beyond that limit, naming the field and its limit.
std::string ItemLimitMessage(const TReportData& item, std::string_view language);

// The code whose ModelName.ini entry names the model for a fluid kind: the third
// letter becomes A to F for fluid kinds 0 to 5; other kinds keep the code.
std::string ModelNameCode(int fluidKind, std::string code);

// The flow-period type name as the report shows it: for a water well that
// injects (fluid kind 1, injecting) the characters in the name's first 8 and its
// 19th to 26th byte columns (the injection well's word after the slash),
// otherwise those in its first 16 (the producing well's: a water well pumped in
// an interference test is drawn down, not injected), counting a character
// outside ASCII as two columns (the width the names were laid out in). A
// character that would straddle the cut is left out whole, never sliced.
std::string ReportFlowPeriodTypeName(int fluidKind, std::string_view name, bool injecting = true);
// Whether the well injects in the current flow period: the period's rate (row
// periodId + 1 of the rate history, from index 1) is negative, or for a shut-in
// the last rate before it that is not 0.
bool InjectsInPeriod(const TTestDataRecord& rates, int periodId);

} // namespace tavix
