#pragma once
// The texts the report model shows or puts into its errors, by message key, in
// the language of the report; the English text when the language files lack one.

#include "tavix/core/MessageText.h"

#include <string>
#include <string_view>

namespace tavix {

struct TReportMessageKey {
    const char* Key;
    const char* English;
};

inline constexpr TReportMessageKey kTemplateUnusable = {"message3500",
                                                        "The report template cannot be used: "};
inline constexpr TReportMessageKey kTemplateNotXml = {"message3501",
                                                      "cannot be read or is not well-formed XML"};
inline constexpr TReportMessageKey kTemplateLacksAttribute = {"message3502",
                                                              "lacks the attribute "};
inline constexpr TReportMessageKey kTemplateRepeatsId = {"message3503", "repeats the id "};
inline constexpr TReportMessageKey kTemplateIdNotNumber = {
    "message3504", "has an id that is not a whole number: "};
inline constexpr TReportMessageKey kTemplateTooDeep = {"message3505", "is nested too deeply"};
inline constexpr TReportMessageKey kNoTemplateSet = {
    "message3506", "There is no report template for the report kind and fluid kind "};
inline constexpr TReportMessageKey kUserTreePassedOver = {
    "message3507", "The saved catalogue settings were passed over and the installed catalogue "
                   "is used. "};
inline constexpr TReportMessageKey kStateLinesSkipped = {
    "message3508", "These lines of a report settings file cannot be read and were skipped: "};
inline constexpr TReportMessageKey kStateLine = {"message3509", "line "};
inline constexpr TReportMessageKey kStateNoticeCaption = {"message3510", "Report settings"};

// The fill's messages.
inline constexpr TReportMessageKey kFillTableFailed = {
    "message4230", "The report table could not be filled, table "};
inline constexpr TReportMessageKey kFillMissingCodes = {
    "message4231", "These parameter codes are missing from the unit file or paramSymbol.ini and "
                   "are shown with factor 1 and 4 decimals: "};
inline constexpr TReportMessageKey kFillTooFewTitles = {
    "message4232",
    "The table template has too few column titles, so this table is not filled: needed "};
inline constexpr TReportMessageKey kFillTitlesHeld = {"message4233", "; the template has "};
inline constexpr TReportMessageKey kFillRowsLeftOut = {
    "message4970", "The table template has too few column titles, so the values of these rows "
                   "are left out of table "};
inline constexpr TReportMessageKey kFillRowsLeftOutNames = {"message4971", ": "};
inline constexpr TReportMessageKey kFillNotADate = {
    "message4234", "The test date is not a date and is shown as it is: "};
inline constexpr TReportMessageKey kFillNotATime = {
    "message4235", "The start time is not a time and is shown as it is: "};
inline constexpr TReportMessageKey kFillCaption = {"message4236", "Report data"};
// Marks of a results-table value: a model parameter the fit held at its value,
// and a semi-log line's result that the straight-line analysis found outside
// radial flow.
inline constexpr TReportMessageKey kResultHeld = {"message6100", " (held, not fitted)"};
inline constexpr TReportMessageKey kResultNotRadialFlow = {"message6101", " (not radial flow)"};
// A straight line of the results tables named by its number, where neither the
// document nor its segments name it.
inline constexpr TReportMessageKey kLineNumber = {"message7560", "Straight line"};
// The multi-well windows' drift of the neighbours' pressure (MPa/h), which they
// file under a line slope's code.
inline constexpr TReportMessageKey kDriftRate = {"message7880", "Pressure drift rate"};

inline std::string ReportMessage(const TReportMessageKey& key, std::string_view language) {
    std::string text = GetMessageText(key.Key, language);
    return text.empty() ? std::string(key.English) : text;
}

} // namespace tavix
