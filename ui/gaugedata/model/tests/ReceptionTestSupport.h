#pragma once
// The data reception tests' surroundings: the document tests' program data and
// per-user folders with a real document on the database file in a temporary
// folder, a prompt that records what the logic says, and a way to build a record
// column by column.

#include "DocumentTestSupport.h"

#include "tavix/core/MessageText.h"
#include "tavix/core/TextFile.h"
#include "tavix/document/DataManager.h"
#include "tavix/gaugedata/TestDataInput.h"
#include "tavix/model/ConfigFiles.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavix::test {

class TRecordingPrompt : public IReceptionPrompt {
public:
    void Inform(const std::string& text, const std::string& caption = {}) override {
        Texts.push_back(text);
        Captions.push_back(caption);
    }
    bool AskYesNo(const std::string& text, const std::string&) override {
        Questions.push_back(text);
        return Answer;
    }
    std::string Last() const { return Texts.empty() ? std::string() : Texts.back(); }

    std::vector<std::string> Texts;
    std::vector<std::string> Captions;
    std::vector<std::string> Questions;
    bool Answer = true;
};

// A message text of the shipped data set.
inline std::string Msg(const char* key, const char* language = "chinese") {
    return GetMessageText(key, language);
}

// The document tests' surroundings with a document open in a session and the
// reception logic over it.
class TReceptionEnv : public TDocumentEnv {
public:
    explicit TReceptionEnv(std::string language = "chinese") {
        Main->Language = language;
        Session.CurrentState.CurrentLanguageName = language;
        Session.CurrentState.CurrentUnitName = "StandUnit";
        Session.New(DocumentFile());
        Input = std::make_unique<TTestDataInput>(&Session, Prompt, language, "StandUnit");
    }
    ~TReceptionEnv() {
        Input.reset();
        Session.Close();
    }

    std::filesystem::path DocumentFile() const { return Temp.Path() / "well.tavix"; }
    TDataManager& Document() { return *Session.DataManager(); }
    TTestDataInput& In() { return *Input; }

    // Saves, closes and opens the document again, as the user would.
    void SaveAndReopen() {
        Session.Save();
        Session.Close();
        Session.Open(DocumentFile());
    }
    // The points of a stored data set, loaded from the document.
    TTestDataRecord Points(int index) {
        TTestDataManager& list = Document().TestData;
        list.LoadData(*Document().DocumentFile, index);
        TTestDataRecord r = list.GetItem(index).Data;
        list.UnloadData(index);
        return r;
    }

    TDocumentSession Session;
    TRecordingPrompt Prompt;
    std::unique_ptr<TTestDataInput> Input;
};

inline bool SameRecord(const TTestDataRecord& a, const TTestDataRecord& b) {
    return a.Count == b.Count && a.Time == b.Time && a.Value == b.Value;
}

// The cells of a column of the record.
inline std::vector<std::string> ColumnCells(const TTestDataInput& in, int column) {
    std::vector<std::string> cells;
    const TDataColumn& c = in.Columns().GetColumn(column);
    for (int r = 0; r < c.GetCount(); ++r) {
        cells.emplace_back(c.Cell(r));
    }
    return cells;
}

// A column of a record: title, code, unit, factor and cells.
struct TColumnSpec {
    std::string Title;
    std::string Code; // "" leaves the column unassigned; "32.1" makes it the time column
    std::vector<std::string> Cells;
    double Factor = 1;
    std::string Unit = "";
};

// A record of the columns given (all of the same length) after the "No." column.
inline TDataColumns MakeRecord(const std::vector<TColumnSpec>& specs,
                               const std::string& language = "chinese") {
    TDataColumns columns;
    TDataColumn& numbers = columns.AddColumn();
    const size_t rows = specs.empty() ? 0 : specs[0].Cells.size();
    for (size_t r = 0; r < rows; ++r) {
        numbers.AppendCell(std::to_string(r + 1));
    }
    for (const TColumnSpec& spec : specs) {
        TDataColumn& column = columns.AddColumn();
        for (const std::string& cell : spec.Cells) {
            column.AppendCell(cell);
        }
        column.ParamName = spec.Title.empty() ? Msg("message306", language.c_str()) : spec.Title;
        column.ParamCode = spec.Code.empty() ? Msg("message306", language.c_str()) : spec.Code;
        column.UnitName = spec.Unit;
        column.Proportion = spec.Factor;
        column.NotUsed = spec.Code.empty();
        column.IsTime = spec.Code == "32.1";
    }
    return columns;
}

// A source of data sets written straight through the document layer, one set
// per code (kind from the code), each of Points points at 0.1, 0.2 ... h with the
// value Base + k for point k. The tables are held until the next save. Returns
// the table names.
inline std::vector<std::string> AddSource(TDataManager& doc, const std::string& source,
                                          const std::vector<std::string>& codes, int points,
                                          double base = 0) {
    TAbstractTavixFile& file = *doc.DocumentFile;
    std::vector<std::string> allCodes = {""};
    std::vector<int> kinds = {0};
    for (const std::string& code : codes) {
        allCodes.push_back(code);
        kinds.push_back(ConvertDataTitle(code));
    }
    std::vector<std::string> tables;
    doc.TestData.AddDataSets(file, source, allCodes, kinds, tables);
    TTestDataRecord r{points, {0}, {0}};
    for (int k = 1; k <= points; ++k) {
        r.Time.push_back(0.1 * k);
        r.Value.push_back(base + k);
    }
    for (size_t j = 1; j < tables.size(); ++j) {
        file.AddOriginalData(r, tables[j]);
    }
    tables.erase(tables.begin());
    return tables;
}

inline void SetRecord(TTestDataInput& in, const std::vector<TColumnSpec>& specs,
                      const std::string& name = "gauge") {
    in.SetColumns(MakeRecord(specs, in.Language()));
    in.SetDataName(name);
}

} // namespace tavix::test
