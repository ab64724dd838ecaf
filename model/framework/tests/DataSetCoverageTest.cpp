// The program's data set (data/ of the repository, installed as share/tavix) is
// complete for what the code asks of it: every parameter code of the base data,
// the flow segments, the characteristic points and the model table has a symbol,
// bounds, a unit in each unit system and a name in both languages; every model
// code has a display name; every message key used by the sources has a text in
// both languages; every file parses. Later work that adds keys extends the data
// set, and these tests keep it complete: a missing parameter code goes into
// tools/dataset/params.tsv, a message into tools/dataset/messages.tsv, and
// tools/dataset/generate_dataset.py then rewrites the files under data/Config.

#include "FrameworkTestSupport.h"

#include "tavix/core/BaseParamCodes.h"
#include "tavix/core/ChartSettings.h"
#include "tavix/core/Constants.h"
#include "tavix/core/Encoding.h"
#include "tavix/core/IniFile.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/TextFile.h"
#include "tavix/model/CharacterDot.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/model/FlowSegmentKinds.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/model/Param.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace tavix {
namespace {

const fs::path SourceDir = TAVIX_SOURCE_DIR;
const fs::path DataDir = SourceDir / "data";
const std::vector<std::string> Languages = {"chinese", "english"};
const std::vector<std::string> UnitSystems = {"StandUnit", "FieldUnit"};

std::string ProblemList(const std::vector<TReaderProblem>& problems) {
    std::string text;
    for (const TReaderProblem& p : problems) {
        text += p.File.filename().string() + " [" + p.Key + "]: " + p.Message + "\n";
    }
    return text;
}

// One row of the model table (model/framework/data/models.tsv), by column name.
using TModelRow = std::map<std::string, std::string>;

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream stream(line);
    std::string cell;
    while (std::getline(stream, cell, '\t')) {
        cells.push_back(cell);
    }
    return cells;
}

std::vector<TModelRow> ReadModelTable() {
    std::ifstream file(SourceDir / "model/framework/data/models.tsv");
    std::vector<TModelRow> rows;
    std::vector<std::string> header;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::vector<std::string> cells = SplitTabs(line);
        if (header.empty()) {
            header = cells;
            continue;
        }
        TModelRow row;
        for (std::size_t i = 0; i < header.size(); ++i) {
            row[header[i]] = i < cells.size() ? cells[i] : std::string();
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, ',')) {
        part = std::string(TrimBlanks(part));
        if (!part.empty()) {
            parts.push_back(part);
        }
    }
    return parts;
}

// The key under which a model's name is read: the code with its third letter
// folded to "A" unless it is "G".
std::string Folded(std::string code) {
    if (code.size() >= 3 && code[2] != 'G') {
        code[2] = 'A';
    }
    return code;
}

// Every parameter code that the framework, the base data and the model table
// ask for, each with where it comes from.
std::map<std::string, std::string> RequiredParamCodes() {
    std::map<std::string, std::string> codes;
    for (std::string_view code : BaseParamCodes) {
        codes.emplace(code, "base parameters");
    }
    for (const TFlowSegmentKindInfo& kind : FlowSegmentKinds()) {
        std::string from = std::string(kind.ClassName);
        codes.emplace("17.15", from);
        codes.emplace("17.14", from);
        for (int fluid = 0; fluid <= 9; ++fluid) {
            for (const std::string& code : KindLineCodes(kind, fluid)) {
                codes.emplace(code, from);
            }
            for (const std::string& code : KindResultCodes(kind, fluid)) {
                codes.emplace(code, from);
            }
        }
    }
    // Characteristic and diagnostic points, the initial pressure every model
    // appends, the units of the coordinate systems.
    for (const char* code : {"1.4", "17.1", "17.2", "17.3", "17.20", "32.1", "32.2", "32.3"}) {
        codes.emplace(code, "framework");
    }
    // The multiphase codes and their phase sub-codes.
    for (std::string_view code : SpecialFluidParamCodes) {
        codes.emplace(code, "multiphase codes");
        for (int i = 1; i <= 3; ++i) {
            codes.emplace(SubCode(code, i), "multiphase sub-codes");
        }
    }
    for (const TModelRow& row : ReadModelTable()) {
        for (const std::string& code : SplitCommas(row.at("param_codes"))) {
            codes.emplace(code, row.at("class"));
        }
    }
    return codes;
}

class DataSetCoverage : public ::testing::Test {
protected:
    test::TFrameworkData Data{DataDir};
};

TEST_F(DataSetCoverage, EveryFileParsesAsUtf8WithoutRepeatedKeys) {
    int files = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(DataDir)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".ini") {
            continue;
        }
        ++files;
        SCOPED_TRACE(entry.path().string());
        std::string bytes = ReadFileBytes(entry.path());
        EXPECT_TRUE(IsStrictUtf8(bytes)) << "not UTF-8";
        // The import's two rule lists and the column-property list hold one entry
        // per line, without sections.
        const std::string name = entry.path().filename().string();
        if (name == "RemoveChar.ini" || name == "IsDateTimeChars.ini" ||
            name == "TestDataParamSelectList.ini") {
            continue;
        }
        ASSERT_NO_THROW(TIniFile ini(entry.path()));
        TIniFile ini(entry.path());
        EXPECT_FALSE(ini.ReadSections().empty()) << "no section";
        // A key written twice in one section hides its second value. The
        // productivity choices are the exception: their sections are read line
        // by line, and one method stands on a line per well type.
        if (name == "Capacity.ini") {
            continue;
        }
        std::set<std::string> seen;
        std::string section;
        std::stringstream lines(bytes);
        std::string line;
        while (std::getline(lines, line)) {
            std::string_view text = TrimBlanks(line);
            if (text.empty() || text[0] == ';') {
                continue;
            }
            if (text[0] == '[') {
                section = std::string(text);
                continue;
            }
            std::string key(TrimBlanks(text.substr(0, text.find('='))));
            for (char& c : key) {
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            EXPECT_TRUE(seen.insert(section + key).second) << section << " " << key << " twice";
        }
    }
    EXPECT_GT(files, 40);
}

TEST_F(DataSetCoverage, EveryParameterCodeHasSymbolBoundsUnitsAndNames) {
    std::map<std::string, std::string> codes = RequiredParamCodes();
    ASSERT_GT(codes.size(), 150u);
    for (const auto& [code, from] : codes) {
        SCOPED_TRACE("code " + code + " (" + from + ")");
        TParamSymbolRecord symbol = ReadParamSymbol(code);
        EXPECT_FALSE(symbol.Symbol.empty());
        EXPECT_LT(symbol.MinValue, symbol.MaxValue);
        EXPECT_GE(symbol.Decimals, 0);
        for (const std::string& system : UnitSystems) {
            TParamUnitRecord unit = ReadParamUnit(code, system);
            EXPECT_TRUE(std::isfinite(unit.UnitFactor) && unit.UnitFactor > 0) << system;
        }
        for (const std::string& language : Languages) {
            EXPECT_FALSE(ReadParamName(code, language).empty()) << language;
        }
    }
    EXPECT_EQ(ProblemList(TakeReaderProblems()), "");
    EXPECT_TRUE(Data.Notifier.Messages().empty());
}

TEST_F(DataSetCoverage, SymbolsTheProgramLooksUpAreThere) {
    // The pressure simulation finds the initial pressure by "pi", the interference
    // window the permeability by "K", the boundary texts the distances by d, re, dk.
    const std::map<std::string, std::string> expected = {
        {"17.20", "pi"}, {"17.3", "K"},  {"11.1", "d"},  {"10.1", "re"}, {"13.1", "d1"},
        {"13.2", "d2"},  {"14.3", "d3"}, {"15.4", "d4"}, {"17.2", "S"},  {"17.1", "C"}};
    for (const auto& [code, symbol] : expected) {
        EXPECT_EQ(ReadParamSymbol(code).Symbol, symbol) << code;
    }
}

TEST_F(DataSetCoverage, StandUnitIsTheInternalSystem) {
    for (const auto& [code, from] : RequiredParamCodes()) {
        EXPECT_EQ(ReadParamUnit(code, "StandUnit").UnitFactor, 1.0) << code;
    }
    const std::map<std::string, std::string> labels = {
        {"17.20", "MPa"}, {"32.3", "m3/d"}, {"32.1", "h"},   {"1.1", "m"},
        {"3.3", "mPa.s"}, {"2.3", "1/MPa"}, {"17.3", "µm²"}, {"2.2", ""}};
    for (const auto& [code, label] : labels) {
        EXPECT_EQ(ReadParamUnit(code, "StandUnit").UnitLabel, label) << code;
    }
    EXPECT_EQ(ProblemList(TakeReaderProblems()), "");
}

// Field-unit factors against the published conversion constants of NIST Special
// Publication 811 (2008), Appendix B.8: pound-force per square inch 6.894757E+03
// Pa; barrel (US, for petroleum, 42 gallons) 1.589873E-01 m3; foot 3.048E-01 m;
// centipoise 1.0E-03 Pa s; darcy 9.869233E-13 m2. The unit files hold seven
// significant digits, so the factors agree to a few parts in 10^7.
TEST_F(DataSetCoverage, FieldUnitFactorsMatchPublishedConstants) {
    const double psi = 6.894757e3;  // Pa
    const double bbl = 1.589873e-1; // m3
    const double ft = 0.3048;       // m
    const double darcy = 9.869233e-13;
    const double mpa = 1e6, um2 = 1e-12, mD = darcy / 1000;
    struct TCase {
        const char* Code;
        const char* Label;
        double Factor; // display value per internal value
    };
    const TCase cases[] = {
        {"17.20", "psi", mpa / psi},                   // pressure, MPa
        {"32.3", "STB/d", 1 / bbl},                    // rate, m3/d
        {"32.6", "Mscf/d", 1 / (ft * ft * ft) / 1000}, // gas rate, m3/d
        {"1.1", "ft", 1 / ft},                         // length, m
        {"1.2", "ft2", 1 / (ft * ft)},                 // area, m2
        {"3.3", "cp", 1.0},                            // viscosity, mPa s
        {"2.3", "1/psi", psi / mpa},                   // compressibility, 1/MPa
        {"17.3", "mD", um2 / mD},                      // permeability, um2
        {"17.4", "mD.ft", um2 / mD / ft},              // flow capacity, um2 m
        {"17.1", "bbl/psi", (1 / bbl) / (mpa / psi)},  // storage, m3/MPa
        {"32.1", "h", 1.0},                            // time, h
    };
    for (const TCase& c : cases) {
        TParamUnitRecord unit = ReadParamUnit(c.Code, "FieldUnit");
        EXPECT_EQ(unit.UnitLabel, c.Label) << c.Code;
        EXPECT_NEAR(unit.UnitFactor / c.Factor, 1.0, 2e-6) << c.Code;
    }
    // One internal unit always maps to the same field unit, whatever the code;
    // but gas rates, which are m3/d as other rates are, show in Mscf/d.
    std::map<std::string, std::pair<double, std::string>> byLabel;
    for (const auto& [code, from] : RequiredParamCodes()) {
        TParamUnitRecord stand = ReadParamUnit(code, "StandUnit");
        TParamUnitRecord field = ReadParamUnit(code, "FieldUnit");
        if (field.UnitLabel == "Mscf/d") {
            EXPECT_EQ(stand.UnitLabel, "m3/d") << code;
            continue;
        }
        auto [it, added] =
            byLabel.emplace(stand.UnitLabel, std::pair(field.UnitFactor, field.UnitLabel));
        EXPECT_EQ(it->second.first, field.UnitFactor) << code << " " << stand.UnitLabel;
        EXPECT_EQ(it->second.second, field.UnitLabel) << code << " " << stand.UnitLabel;
    }
    EXPECT_EQ(ProblemList(TakeReaderProblems()), "");
}

TEST_F(DataSetCoverage, EveryModelCodeHasANameInBothLanguages) {
    std::vector<TModelRow> rows = ReadModelTable();
    ASSERT_GT(rows.size(), 1500u);
    int missing = 0;
    for (const TModelRow& row : rows) {
        std::vector<std::string> keys = {Folded(row.at("code"))};
        if (!row.at("declares").empty()) {
            keys.push_back(Folded(row.at("declares")));
        }
        for (const std::string& key : keys) {
            std::vector<std::string> forms = {key};
            if (key[2] == 'A') {
                // The report reads the name with the third letter of the fluid kind.
                for (char fluid : std::string("BCDEF")) {
                    forms.push_back(key.substr(0, 2) + fluid + key.substr(3));
                }
            }
            for (const std::string& form : forms) {
                for (const std::string& language : Languages) {
                    if (ReadModelName(form, language).empty() && ++missing <= 20) {
                        ADD_FAILURE() << "no " << language << " name for " << form;
                    }
                }
            }
        }
    }
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(ReadModelName("AAAAAAAAAA", "chinese"), "均质无限大");
    EXPECT_EQ(ReadModelName("AAAAAAAAAA", "english"), "Vertical well, homogeneous, infinite model");
    // The English name says what the Chinese one does, where a letter means
    // another thing beside another boundary.
    EXPECT_EQ(ReadModelName("AAAAAAPJAA", "english"),
              "Vertical well, two-zone rectangular composite, rectangle, closed model");
    EXPECT_EQ(ProblemList(TakeReaderProblems()), "");
}

TEST_F(DataSetCoverage, FlowSegmentsPointsAndSeriesHaveNames) {
    for (const TFlowSegmentKindInfo& kind : FlowSegmentKinds()) {
        EXPECT_EQ(ReadFlowSegmentName(kind.SegmentId, "chinese"), kind.DefaultName);
        EXPECT_FALSE(ReadFlowSegmentName(kind.SegmentId, "english").empty()) << kind.SegmentId;
    }
    for (const std::string& language : Languages) {
        SCOPED_TRACE(language);
        for (int i = 1; i <= 11; ++i) {
            EXPECT_FALSE(ReadSeriesName(std::to_string(i), language).empty()) << i;
        }
        for (int i = 1; i <= 5; ++i) {
            EXPECT_FALSE(ReadCoordinateTypeName(std::to_string(i), language).empty()) << i;
        }
        for (int i = 1; i <= 4; ++i) {
            EXPECT_FALSE(ReadZhtzCharacterDotName(std::to_string(i), language).empty()) << i;
        }
        EXPECT_FALSE(ReadCharacterDotName("1", language).empty());
        TChartSubTitleRecord subtitles = ReadChartSubTitles(language);
        EXPECT_FALSE(subtitles.SubTitle1.empty());
        EXPECT_FALSE(subtitles.SubTitle2.empty());
        test::TFakeDocument gas;
        gas.Fluid = 2;
        for (int i = 1; i <= 5; ++i) {
            EXPECT_FALSE(ReadCoordinateSymbol(i, language, nullptr).empty()) << i;
            EXPECT_FALSE(ReadCoordinateSymbol(i, language, &gas).empty()) << i;
        }
    }
    EXPECT_EQ(ProblemList(TakeReaderProblems()), "");
}

TEST_F(DataSetCoverage, CoordinateFilesHoldTheTitlesOfEveryPlot) {
    const char* sections[] = {"CSQT",     "SDST",  "XXT",     "XXLT",   "SXXLT",
                              "QMLT",     "BDST",  "PPDT",    "SLPDT",  "YLDSXXT",
                              "MNFXBDST", "LSNHT", "WYCSDST", "YYCSDST"};
    for (const std::string& language : Languages) {
        for (const char* folder : {"Coordinate", "GasCoordinate", "GasPseudoTimeCoordinate"}) {
            for (int n = 1; n <= 5; ++n) {
                fs::path file = LanguageFolderPath(language) / folder /
                                ("Coordinate" + std::to_string(n) + ".ini");
                SCOPED_TRACE(file.string());
                ASSERT_TRUE(fs::is_regular_file(file));
                TIniFile ini(file);
                for (const char* section : sections) {
                    EXPECT_FALSE(ini.ReadString(section, "bottom", "").empty()) << section;
                    EXPECT_FALSE(ini.ReadString(section, "left", "").empty()) << section;
                    if (std::string(section) != "SDST") {
                        EXPECT_FALSE(ini.ReadString(section, "title", "").empty()) << section;
                    }
                }
                EXPECT_FALSE(ini.ReadString("CSQT", "right", "").empty());
            }
        }
    }
}

// The message keys the program's own sources use ("message" and a number in
// quotes), outside the tests.
std::set<std::string> MessageKeysInSources() {
    const std::regex key("\"(message[1-9][0-9]*)\"");
    const std::regex comment("(//|#)[^\n]*");
    const std::set<std::string> extensions = {".cpp", ".h", ".py"};
    std::set<std::string> keys;
    for (const char* layer :
         {"core", "specfun", "platform", "model", "document", "ui", "app", "Python"}) {
        fs::path root = SourceDir / layer;
        if (!fs::exists(root)) {
            continue;
        }
        for (auto it = fs::recursive_directory_iterator(root);
             it != fs::recursive_directory_iterator(); ++it) {
            const fs::path& path = it->path();
            std::string name = path.filename().string();
            if (it->is_directory() &&
                (name == "tests" || name == "fuzz" || name == "__pycache__")) {
                it.disable_recursion_pending();
                continue;
            }
            if (!it->is_regular_file() || extensions.count(path.extension().string()) == 0) {
                continue;
            }
            // Keys named in comments are no uses.
            std::string text = std::regex_replace(ReadFileBytes(path), comment, "");
            for (std::sregex_iterator m(text.begin(), text.end(), key), end; m != end; ++m) {
                keys.insert((*m)[1]);
            }
        }
    }
    return keys;
}

TEST_F(DataSetCoverage, EveryMessageKeyOfTheSourcesHasTextsInBothLanguages) {
    std::set<std::string> keys = MessageKeysInSources();
    // The main window's caption and the document messages come first.
    for (const char* k : {"message1", "message33", "message34", "message35", "message36",
                          "message43", "message53", "message54", "message404"}) {
        keys.insert(k);
    }
    for (const std::string& k : keys) {
        for (const std::string& language : Languages) {
            EXPECT_FALSE(GetMessageText(k, language).empty()) << k << " " << language;
        }
    }
    EXPECT_TRUE(Data.Notifier.Messages().empty());
}

TEST_F(DataSetCoverage, DefaultSettingsNameShippedFiles) {
    TIniFile config(DataDir / "config.ini");
    std::string language = config.ReadString("Language", "Language", "");
    std::string unit = config.ReadString("Unit", "Unit", "");
    EXPECT_EQ(language, "chinese");
    EXPECT_EQ(unit, "StandUnit");
    EXPECT_TRUE(fs::is_directory(LanguageFolderPath(language)));
    EXPECT_TRUE(fs::is_regular_file(ConfigFolderPath() / "Unit" / (unit + ".ini")));

    // White chart backgrounds (a missing key would give black) and the fonts.
    TIniFile chart(ConfigFolderPath() / "ChartConfig.ini");
    EXPECT_EQ(chart.ReadInteger("ChartColor", "Color", 0), 0xFFFFFF);
    EXPECT_EQ(chart.ReadInteger("SeriesSetting", "BkColor", 0), 0xFFFFFF);
    EXPECT_NE(chart.ReadInteger("ChartLabelSetting", "BkColor", 0), 0);
    TChartFontSettings fonts = ReadChartFontSettings();
    EXPECT_EQ(fonts.Title.Size, 14);
    EXPECT_TRUE(fonts.Title.Style.Empty());

    TIniFile series(ConfigFolderPath() / "SeriesConfig.ini");
    for (const char* style :
         {"ActualFlowRate", "ActualPressure", "ActualPSID", "GdPdGdPdT", "NEWP_GP_ST",
          "ActualPressureDerivative", "RevisePressure", "RevisePSID", "RevisePressureDerivative",
          "AcademicPressure", "AcademicPSID", "AcademicPressureDerivative"}) {
        EXPECT_TRUE(series.SectionExists(style)) << style;
    }
    // Measured points and model lines are drawn visibly and apart in colour.
    EXPECT_TRUE(series.ReadBool("ActualPressure", "Pointer.Visible", false));
    EXPECT_NE(series.ReadInteger("ActualPressure", "SeriesColor", 0),
              series.ReadInteger("ActualPressureDerivative", "SeriesColor", 0));
}

// The generated files are what the generator makes of its tables today (the
// model table, the flow-segment kinds, params.tsv, messages.tsv).
TEST_F(DataSetCoverage, GeneratedFilesMatchTheirTables) {
    const fs::path python = "/usr/bin/python3";
    std::string command = python.string() + " \"" +
                          (SourceDir / "tools/dataset/generate_dataset.py").string() + "\" --check";
    EXPECT_EQ(std::system(command.c_str()), 0)
        << "run tools/dataset/generate_dataset.py and commit the files it writes";
}

// Every model of a built family, created through the factory, loads its names,
// symbols and units without a single missing-entry report.
TEST_F(DataSetCoverage, ModelsOfBuiltFamiliesLoadWithoutReports) {
    TModelFactory factory;
    int created = 0;
    for (const TModelTableEntry& entry : ModelTable()) {
        if (!entry.Built || (entry.Status != TModelTableStatus::Active &&
                             entry.Status != TModelTableStatus::Masked)) {
            continue;
        }
        SCOPED_TRACE(std::string(entry.Code));
        std::unique_ptr<TModel> model = factory.CreateModel(std::string(entry.Code));
        ASSERT_NE(model, nullptr);
        ++created;
        for (const std::string& language : Languages) {
            model->SetLanguage(language);
            EXPECT_FALSE(model->ModelName.empty()) << language;
        }
        for (const std::string& system : UnitSystems) {
            model->SetUnitSystem(system);
        }
        EXPECT_EQ(ProblemList(TakeReaderProblems()), "");
        // A row's own meaning of a code ("60.8@CphiD") has its name in both
        // languages, like every code.
        for (TParamItems* list :
             {&model->Params, &model->DimensionlessParams, &model->SecondParams}) {
            for (const auto& param : *list) {
                if (param->Key.empty()) {
                    continue;
                }
                for (const std::string& language : Languages) {
                    EXPECT_FALSE(ReadParamName(param->Key, language).empty())
                        << param->Key << " " << language;
                }
            }
        }
    }
    EXPECT_GT(created, 0) << "the model table marks no family built";
}

} // namespace
} // namespace tavix
