// report-export: the report of a document written as .docx from the command line,
// the standard report with the catalogue's defaults or a customer format filled
// from its template; and the customer formats' default templates written.
//   report-export DOCUMENT OUT.docx [--language chinese|english] [--kind 0|1|2]
//                 [--format semblor|brenhold] [--template FILE] [--without-test-data]
//                 [--every-item]
//   report-export --write-template semblor|brenhold OUT.docx

#include "tavix/core/Notifier.h"
#include "tavix/core/ReportFiles.h"
#include "tavix/document/DataManager.h"
#include "tavix/report/export/CustomExport.h"
#include "tavix/report/export/DocumentReport.h"
#include "tavix/report/export/StandardExport.h"

#include <exception>
#include <iostream>
#include <optional>
#include <string>

namespace {

// Sends the library's message boxes to stderr and answers each with true at once, so a run from a
// script does not wait for a user.
class TStderrNotifier : public tavix::INotifier {
public:
    bool ShowMessageBox(std::string_view caption, std::string_view text,
                        tavix::TMessageKind) override {
        std::cerr << "report-export: " << caption << ": " << text << "\n";
        return true;
    }
};

// Passes on status texts and drops the progress counts, which would flood a log.
class TStatusLines : public tavix::IExportProgress {
public:
    void Status(const std::string& text) override {
        std::cerr << "report-export: " << text << "\n";
    }
    void SaveProgress(int, int) override {}
    void TotalProgress(int, int) override {}
};

// Returns the exit code so that main can complain and leave in one statement: 2 for a wrong
// command line, against 1 for an export that failed and 0 for success.
int Usage(const std::string& problem) {
    std::cerr << "report-export: " << problem << "\n"
              << "usage: report-export DOCUMENT OUT.docx [--language chinese|english] "
                 "[--kind 0|1|2] [--format semblor|brenhold] [--template FILE] "
                 "[--without-test-data] [--every-item]\n"
                 "       report-export --write-template semblor|brenhold OUT.docx\n";
    return 2;
}

// The match is exact, capitals included. An unknown name gives no value, which main turns into a
// usage error.
std::optional<tavix::TCustomFormat> FormatNamed(const std::string& name) {
    if (name == "semblor") {
        return tavix::TCustomFormat::Semblor;
    }
    if (name == "brenhold") {
        return tavix::TCustomFormat::Brenhold;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    using namespace tavix;
    // Arguments that are no option, in the order given: the document and then the output, or just
    // the output with --write-template.
    std::vector<std::string> files;
    std::string language = "chinese", templateFile;
    std::optional<TCustomFormat> format, writeTemplate;
    int kind = 1;
    bool withoutTestData = false, everyItem = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that lacks its value fails its own test and falls through to the "unexpected
        // argument" refusal, as with --kind at the end of the line. A value is taken as it stands,
        // even when it begins with two dashes.
        const bool hasValue = i + 1 < argc;
        if (arg == "--language" && hasValue) {
            language = argv[++i];
            // The short forms zh and en are accepted as well and turned into the full names used
            // from here on.
            language = language == "zh" ? "chinese" : language == "en" ? "english" : language;
            if (language != "chinese" && language != "english") {
                return Usage("no language is named " + language);
            }
        } else if (arg == "--kind" && hasValue) {
            const std::string k = argv[++i];
            // Compared as text before the conversion, so std::stoi gets a single known digit and
            // cannot throw; "01" is refused.
            if (k != "0" && k != "1" && k != "2") {
                return Usage("no report kind is " + k);
            }
            kind = std::stoi(k);
        } else if ((arg == "--format" || arg == "--write-template") && hasValue) {
            // The increment moves i on to the value, so argv[i] in the message below is the name
            // that was not recognised.
            const auto f = FormatNamed(argv[++i]);
            if (!f) {
                return Usage(std::string("no customer format is named ") + argv[i]);
            }
            (arg == "--format" ? format : writeTemplate) = f;
        } else if (arg == "--template" && hasValue) {
            templateFile = argv[++i];
        } else if (arg == "--every-item") {
            everyItem = true; // every catalogue item ticked, not the set's defaults
        } else if (arg == "--without-test-data") {
            withoutTestData = true;
        } else if (arg.rfind("--", 0) == 0) {
            // This test must follow the known options. An argument with a single dash is not
            // caught by it and counts as a file name.
            return Usage("unexpected argument " + arg);
        } else {
            files.push_back(arg);
        }
    }
    TStderrNotifier notifier;
    // Declared after the notifier it points to, so it is destroyed first and does not outlive it.
    // Both stand outside the try block and still exist while an exception is handled.
    TScopedNotifier scoped(&notifier);
    try {
        // Writing a template needs no document, so it is done and left before a session is made;
        // it takes precedence over --format.
        if (writeTemplate) {
            if (files.size() != 1) {
                return Usage("one output file is needed");
            }
            WriteCustomTemplate(*writeTemplate, files[0]);
            return 0;
        }
        if (files.size() != 2) {
            return Usage("a document and an output file are needed");
        }
        TDocumentSession session;
        // The language and units are set before the document is opened, so they are already in
        // place when it is read.
        session.CurrentState.CurrentLanguageName = language;
        session.CurrentState.CurrentUnitName = "StandUnit";
        session.Open(files[0]);
        session.DataManager()->SetLanguage(language);
        TExportControl control;
        TStatusLines progress;
        TExportResult result;
        // The two ways of export read different options: --template counts for a customer format,
        // while --kind, --without-test-data and --every-item count for the standard report.
        if (format) {
            TCustomSources sources;
            sources.Language = language;
            sources.UnitSystem = "StandUnit";
            sources.AdditionalInfo = AdditionalInfoFileName(language);
            sources.InstalledAdditionalInfo = InstalledAdditionalInfoFileName(language);
            // The user's content file and the installed one share a name and differ in their
            // folder; both paths are handed over.
            sources.Content = UserReportFolder(language) / CustomContentName(*format);
            sources.InstalledContent = InstalledReportFolder(language) / CustomContentName(*format);
            TCustomSnapshot snapshot = TakeCustomSnapshot(*format, *session.DataManager(),
                                                          session.AnalysisParams, sources);
            // A template from the command line replaces the snapshot's own, which has to happen
            // before the export is built from the snapshot.
            if (!templateFile.empty()) {
                snapshot.Template = templateFile;
            }
            result = TCustomWordReportExport(snapshot, control, progress).Run(files[1]);
        } else {
            // The last argument asks for the set's default items, hence the negation of
            // --every-item.
            const TDocumentReport report(session, kind, language, !everyItem);
            TSnapshotOptions options;
            options.ReportKind = kind;
            options.Language = language;
            options.WithoutTestData = withoutTestData;
            const TReportSnapshot snapshot = report.Snapshot(options);
            result = TWordReportExport(snapshot, control, progress).Run(files[1]);
        }
        // Notes are printed whether or not the report was written, ahead of the message that
        // explains a failure.
        for (const std::string& note : result.Notes) {
            std::cerr << "report-export: " << note << "\n";
        }
        if (!result.Written()) {
            std::cerr << "report-export: " << result.Message << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        // Failures that arrive as exceptions, such as one thrown while opening the document, end
        // with the same exit code as a report that was not written.
        std::cerr << "report-export: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
