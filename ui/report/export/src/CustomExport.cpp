#include "tavix/report/export/CustomExport.h"

#include "tavix/core/NumberFormat.h"
#include "tavix/core/UnitLabel.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/DocumentState.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/model/Param.h"
#include "tavix/model/Units.h"
#include "tavix/report/CommaText.h"
#include "tavix/report/SavedState.h"
#include "tavix/report/export/StandardExport.h"
#include "tavix/word/Errors.h"
#include "tavix/word/Template.h"

#include <algorithm>
#include <cmath>

namespace tavix {

using namespace word;

namespace {

// The text after the first comma of the entry; empty without a comma. The flag
// before it is not looked at.
std::string AdditionalValue(const TReportStateFile& file, std::string_view section,
                            std::string_view key) {
    const TStateEntry entry = file.Entry(section, key);
    return entry.Parts.size() > 1 ? entry.Parts[1] : std::string();
}

std::string NumberText(double x) {
    return std::isfinite(x) ? FormatReportNumber(x) : std::string();
}

// A result (internal unit) as the standard report's tables print it: in the
// report's unit system, to its code's display decimals (the stored form printed
// k as 0.0505629566005239), and with its unit, which the template's caption
// cannot know: "51.233 mD" in field units.
std::string ResultText(const std::string& code, double x, const std::string& unitSystem) {
    const TParamUnitRecord unit =
        UnitOf(code, unitSystem.empty() ? InternalUnitSystem : std::string_view(unitSystem));
    const double shown = Show(unit, x).Value();
    TParamSymbolRecord symbol;
    std::string text = !FindParamSymbol(code, symbol) || symbol.Decimals < 0
                           ? NumberText(shown)
                           : FormatNumber(PrintedDecimals(unit, symbol.Decimals), shown);
    const std::string label = ShownUnitLabel(unit.UnitLabel);
    return label.empty() ? text : text + " " + label;
}

// The code whose unit and decimals the mobility k/mu is printed in: the total
// mobility's (um2/(mPa s)). The template's [KU] is the mobility; the code it
// is filed under, "17.6", is the second permeability of the dual-permeability
// and cave models, a permeability, so that row is not what [KU] shows.
constexpr const char* MobilityCode = "32.12";

// The value of a result placeholder: the match's stored row (log-log chart 91,
// coordinates 0, method 3), else what the match's stored permeability gives
// with the well's thickness and viscosity (k h, k h / mu, k / mu), else for the
// end-point pressure the last pressure of the current flow period. Not finite
// when the document gives none.
double ResultValue(const TKeyedPlaceholder& p, TDataManager& document, const TWellDataRecord& well,
                   const std::string& unitSystem) {
    TAbstractTavixFile* file = document.DocumentFile.get();
    const auto stored = [&](const std::string& code) {
        TParam buffer("17.1");
        return file && LoadResultParam(*file, code, 91, 0, 3, buffer, unitSystem) ? buffer.Value
                                                                                  : std::nan("");
    };
    const std::string_view placeholder = p.Placeholder;
    if (placeholder != "[KU]") {
        if (const double v = stored(p.Key); std::isfinite(v)) {
            return v;
        }
    }
    const auto positive = [](double v) { return std::isfinite(v) && v > 0; };
    const double k = stored("17.3");
    if (placeholder == "[KH]" && positive(well.h())) {
        return k * well.h();
    }
    if (placeholder == "[KHU]" && positive(well.h()) && positive(well.mu())) {
        return k * well.h() / well.mu();
    }
    if (placeholder == "[KU]" && positive(well.mu())) {
        return k / well.mu();
    }
    if (placeholder == "[PL]") {
        const TData& period = document.AnalysisData.PeriodData;
        const auto last = static_cast<size_t>(period.Count);
        if (period.Count > 0 && last < period.P.size()) {
            return period.P[last];
        }
    }
    return std::nan("");
}

} // namespace

TCustomSnapshot TakeCustomSnapshot(TCustomFormat format, TDataManager& document,
                                   const TWellDataRecord& wellRecord,
                                   const TCustomSources& sources) {
    TCustomSnapshot s;
    s.Format = format;
    s.Template = CustomTemplateFile(format);
    s.Texts = LoadExportTexts(sources.Language);
    s.LogoBytes = LogoBytes(InstalledLogoFile());
    const TReportStateFile additional(sources.AdditionalInfo, sources.InstalledAdditionalInfo,
                                      sources.Language);
    for (const auto& p : CoverPlaceholders()) {
        s.Values.emplace_back(p.Placeholder, AdditionalValue(additional, "CoverTable", p.Key));
    }
    const TReportStateFile content(sources.Content, sources.InstalledContent, sources.Language);
    for (const auto& p : WellPlaceholders()) {
        s.Values.emplace_back(p.Placeholder, AdditionalValue(content, "WellBaseInfoTable", p.Key));
    }
    // A result the document gives no value for reads empty, as a cover item
    // without one does: the customer never reads the bare placeholder.
    for (const auto& p : ResultPlaceholders()) {
        const double value = ResultValue(p, document, wellRecord, sources.UnitSystem);
        const std::string code =
            std::string_view(p.Placeholder) == "[KU]" ? MobilityCode : std::string(p.Key);
        s.Values.emplace_back(p.Placeholder, std::isfinite(value)
                                                 ? ResultText(code, value, sources.UnitSystem)
                                                 : std::string());
    }
    TAbstractTavixFile* file = document.DocumentFile.get();
    for (const auto& p : DocumentPlaceholders()) {
        std::string value;
        switch (p.Source) {
        case TDocumentPlaceholder::TSource::WellName:
            value = document.BaseData.WellBaseInfo.WellName;
            break;
        case TDocumentPlaceholder::TSource::WellField:
            value = NumberText(wellRecord[static_cast<size_t>(p.Field)]);
            break;
        case TDocumentPlaceholder::TSource::BaseParam:
            if (const TParam* param = document.BaseData.BaseParams.FindByCode(p.Code)) {
                value = NumberText(param->Value);
            }
            break;
        }
        s.Values.emplace_back(p.Placeholder, value);
    }
    if (file) {
        TChartPictureList pictures;
        file->ReadChartPictures(pictures);
        TPicDataList list;
        list.Assign(pictures);
        for (int i = 0; i < list.Count(); ++i) {
            s.Pictures.push_back(list.GetItem(i));
        }
    }
    s.PressHistory = std::make_shared<TTestDataRecord>(document.AnalysisData.PressureHistory);
    return s;
}

namespace {

// The template holds every placeholder and picture bookmark of its format and
// the pressure-history table; what it lacks is named in one error.
void CheckTemplate(const TDocxTemplate& t, const TCustomSnapshot& s) {
    const std::string text = t.BodyText();
    std::vector<std::string> missing;
    for (const auto& [placeholder, value] : s.Values) {
        if (text.find(placeholder) == std::string::npos &&
            std::find(missing.begin(), missing.end(), placeholder) == missing.end()) {
            missing.push_back(placeholder);
        }
    }
    for (const auto& b : PictureBookmarks(s.Format)) {
        if (!t.HasBookmark(b.Bookmark)) {
            missing.push_back(std::string("bookmark ") + b.Bookmark);
        }
    }
    if (!missing.empty()) {
        std::string list;
        for (const auto& m : missing) {
            list += (list.empty() ? "" : ", ") + m;
        }
        throw EWordError(s.Template.string() + ": " + list);
    }
    (void)t.LastTable(); // the pressure-history table must be there
}

// Each step below returns false once the user has cancelled.

// The placeholders, in the order given ("[CW]" by the well item first).
bool ReplacePlaceholders(TDocxTemplate& t, const TCustomSnapshot& s, TExportControl& control) {
    for (const auto& [placeholder, value] : s.Values) {
        if (!control.Checkpoint()) {
            return false;
        }
        if (value) {
            t.ReplacePlaceholder(placeholder, *value);
        }
    }
    return true;
}

// The pictures at their bookmarks: the first stored picture of each key. A
// picture that cannot be written is left out with a note.
bool InsertPictures(TDocxTemplate& t, const TCustomSnapshot& s, TExportControl& control,
                    TExportResult& result) {
    for (const auto& b : PictureBookmarks(s.Format)) {
        if (!control.Checkpoint()) {
            return false;
        }
        const std::vector<std::string> key = SplitCommaText(b.PictureKey);
        for (const TReportPicData& p : s.Pictures) {
            if (std::to_string(p.CoorTypeId) == key[0] &&
                std::to_string(p.AnalMethTypeId) == key[1] && p.ChartName == key[2]) {
                try {
                    t.InsertPictureAtBookmark(b.Bookmark,
                                              std::string(p.Picture.begin(), p.Picture.end()), 82);
                } catch (const EWordError& e) {
                    result.Notes.push_back(s.Texts.PictureLeftOut + p.ChartTitle + " (" + e.what() +
                                           ")");
                }
                break;
            }
        }
    }
    return true;
}

// The pressure history in the last table: columns 1, 2 and 4, the template's
// own empty last row dropped.
bool FillPressureTable(TDocxTemplate& t, const TCustomSnapshot& s, TExportControl& control,
                       IExportProgress& progress) {
    TTemplateTable table = t.LastTable();
    table.SetRowsAlignment(TAlign::Center);
    const int count = s.PressHistory ? s.PressHistory->Count : 0;
    progress.SaveProgress(0, count);
    for (int k = 1; k <= count; ++k) {
        if (!control.Checkpoint()) {
            return false;
        }
        table.AppendRow();
        const int row = k + 1;
        table.InsertText(row, 1, std::to_string(k));
        table.InsertText(row, 2, FormatFixed4(s.PressHistory->Time.at(static_cast<size_t>(k))));
        table.InsertText(row, 4, FormatFixed4(s.PressHistory->Value.at(static_cast<size_t>(k))));
        progress.SaveProgress(k, count);
    }
    if (count >= 1) {
        table.DeleteRow(table.RowCount());
    }
    return true;
}

} // namespace

TCustomWordReportExport::TCustomWordReportExport(const TCustomSnapshot& snapshot,
                                                 TExportControl& control, IExportProgress& progress)
    : S_(snapshot), Control_(control), Progress_(progress) {}

// The export's steps in order: the template checked, the document set up, the
// placeholders, the pictures, the pressure table and the save, with a cancel
// check between them.
TExportResult TCustomWordReportExport::Run(const std::filesystem::path& target) {
    TExportResult result;
    auto cancelled = [&] {
        result.Outcome = TExportResult::TOutcome::Cancelled;
        result.Message = S_.Texts.Cancelled;
        return result;
    };
    Progress_.Status(S_.Texts.Preparing);
    if (!Control_.Checkpoint()) {
        return cancelled();
    }
    std::optional<TDocxTemplate> opened;
    try {
        opened.emplace(TDocxTemplate::Open(S_.Template));
        CheckTemplate(*opened, S_);
    } catch (const std::exception& e) {
        result.Message = S_.Texts.TemplateFailed + e.what();
        return result;
    }
    TDocxTemplate& t = *opened;
    try {
        // The document setup: caption and logo in the first header, upper-Roman
        // page numbers, the margins, the heading styles and those of the tables.
        Progress_.Status(S_.Texts.Setup);
        std::vector<TPicture> logo;
        if (!S_.LogoBytes.empty()) {
            try {
                logo.push_back(MakePicture(S_.LogoBytes));
            } catch (const EWordError& e) {
                result.Notes.push_back(S_.Texts.PictureLeftOut + "Res/Pluvaret.jpg: " + e.what());
            }
        }
        SetUpCustomReport(t, logo, S_.Texts.ReportCaption);
        Progress_.Status(S_.Texts.Exporting);
        if (!ReplacePlaceholders(t, S_, Control_) || !InsertPictures(t, S_, Control_, result) ||
            !FillPressureTable(t, S_, Control_, Progress_)) {
            return cancelled();
        }
        TRunFormat mark;
        mark.SetFontName(kFontSong);
        mark.Size = 10.5;
        t.AppendParagraph(mark);
        Progress_.Status(S_.Texts.Contents);
        if (t.HasTableOfContents()) {
            t.UpdateFieldsOnOpen();
        }
    } catch (const std::exception& e) {
        result.Message = S_.Texts.ExportFailed + e.what();
        return result;
    }
    Progress_.Status(S_.Texts.Saving);
    if (!Control_.Checkpoint()) {
        return cancelled();
    }
    try {
        t.Save(target);
    } catch (const std::exception& e) {
        result.Message = ReportSaveFailure(S_.Texts, e.what(), target);
        return result;
    }
    result.Outcome = TExportResult::TOutcome::Written;
    return result;
}

} // namespace tavix
