#include "tavix/report/export/CustomExport.h"

#include "tavix/core/NumberFormat.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/DocumentState.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/model/Param.h"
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

// A result in its code's display decimals, as the standard report's tables show
// it: the stored form printed k as 0.0505629566005239.
std::string ResultText(const std::string& code, double x) {
    TParamSymbolRecord symbol;
    if (!std::isfinite(x) || !FindParamSymbol(code, symbol) || symbol.Decimals < 0)
        return NumberText(x);
    return FormatNumber(symbol.Decimals, x);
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
    TAbstractTavixFile* file = document.DocumentFile.get();
    for (const auto& p : ResultPlaceholders()) {
        TParam buffer("17.1");
        if (file && LoadResultParam(*file, p.Key, 91, 0, 3, buffer, sources.UnitSystem)) {
            s.Values.emplace_back(p.Placeholder, ResultText(p.Key, buffer.Value));
        } else {
            s.Values.emplace_back(p.Placeholder, std::nullopt);
        }
    }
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
