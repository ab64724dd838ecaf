/*
 * Holds the eleven inputs of a pressure conversion in one array, moves them between the defaults,
 * the document and the input struct, and runs the conversion on a stored table. The field enum,
 * the field table and the array share one index, so a value finds its key, parameter code and
 * message by position. A zero counts as a value not given. The run takes its flow and shut-in
 * periods as an argument, in the form the period search returns, and adds the converted series as
 * a new data set unless a check stops it first.
 */
#include "tavix/borehole/CondensateForm.h"

#include "tavix/core/DefaultValues.h"
#include "tavix/core/MessageText.h"
#include "tavix/document/DataManager.h"

namespace tavix {

namespace {

constexpr const char* Section = "NxqZsPressure";

// Must stay in the order of CondensateFields: the same number indexes that table and Values, so a
// field inserted in one place alone would pair values with the wrong key and code.
enum Field { H2, Qsg2, Qo2, Gsg2, Gtg2, Qtg2, D2, Tei2, Go2, Gt2, F2 };

TParam* Base(TDataManager& doc, const char* code) {
    return doc.BaseData.BaseParams.FindByCode(code);
}

} // namespace

const std::array<TCondensateField, 11> CondensateFields = {{
    {"H2", "49.1", "message476"},
    {"qsg2", "48.3", "message467"},
    {"qo2", "48.4", "message468"},
    {"gsg2", "48.5", "message469"},
    {"gtg2", "48.6", "message470"},
    {"qtg2", "48.2", "message466"},
    {"d2", "48.8", "message472"},
    {"Tei2", "48.9", "message473"},
    {"go2", "48.7", "message471"},
    {"gt2", "49.0", "message474"},
    {"F2", "49.2", "message475"},
}};

std::string TCondensateForm::MissingText(std::string_view language) const {
    std::string names;
    // The order of the names in the message is set here, apart from the storage order of the
    // table.
    for (Field f : {Qtg2, Qsg2, Qo2, Gsg2, Gtg2, Go2, D2, Tei2, Gt2, F2, H2}) {
        if (Values[f] == 0.0) {
            names += GetMessageText(CondensateFields[f].Missing, language);
        }
    }
    if (names.empty()) {
        return {};
    }
    return GetMessageText("message158", language) + names + GetMessageText("message159", language);
}

void TCondensateForm::ReadDefaults(const TDefaultValues& defaults) {
    for (std::size_t i = 0; i < Values.size(); ++i) {
        Values[i] = defaults.ReadFloat(Section, CondensateFields[i].Key, 0.0);
    }
}

void TCondensateForm::WriteDefaults(TDefaultValues& defaults) const {
    std::vector<std::pair<std::string, double>> values;
    for (std::size_t i = 0; i < Values.size(); ++i) {
        values.emplace_back(CondensateFields[i].Key, Values[i]);
    }
    defaults.WriteFloats(Section, values);
}

bool TCondensateForm::ReadDocument(const TDataManager& document) {
    // Gathered in a local array first, so one absent or zero parameter returns false and leaves
    // Values as they were.
    std::array<double, 11> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const TParam* p = document.BaseData.BaseParams.FindByCode(CondensateFields[i].Code);
        values[i] = p ? p->Value : 0.0;
        if (values[i] == 0.0) {
            return false;
        }
    }
    Values = values;
    return true;
}

void TCondensateForm::WriteDocument(TDataManager& document) const {
    for (std::size_t i = 0; i < Values.size(); ++i) {
        if (TParam* p = Base(document, CondensateFields[i].Code)) {
            p->Value = Values[i];
        }
    }
}

TCondensateInputs TCondensateForm::Inputs() const {
    TCondensateInputs in;
    in.Depth = Values[H2];
    in.GasRate = Values[Qsg2];
    in.OilRate = Values[Qo2];
    in.GasGravity = Values[Gsg2];
    in.OilGravity = Values[Gtg2];
    in.Viscosity = Values[Qtg2];
    in.TubingDiameter = Values[D2];
    in.SurfaceTemperature = Values[Tei2];
    in.DepthTemperature = Values[Go2];
    in.WellboreRadius = Values[Gt2];
    in.JouleThomson = Values[F2];
    return in;
}

std::optional<TCondensatePeriods> CondensatePeriodsOf(const TDataManager& document) {
    // Boundary k (from 1) starts period k, whose rate is Value[k + 1]; the last
    // period runs on to the end of the record.
    const TTestDataRecord& f = document.AnalysisData.FlowPeriods;
    // Slot 0 of both arrays is padding, so four slots hold at most three boundaries. Empty arrays
    // give -1 and the loop does not run.
    const int n =
        std::min<int>(f.Count, static_cast<int>(std::min(f.Time.size(), f.Value.size())) - 1);
    // A rate past the end reads as 0, so flow in the last stored rate counts as followed by a
    // shut-in.
    auto rate = [&f](int k) {
        return k + 1 < static_cast<int>(f.Value.size()) ? f.Value[static_cast<std::size_t>(k) + 1]
                                                        : 0.0;
    };
    std::optional<TCondensatePeriods> found;
    // Later matches overwrite earlier ones, so the last flow period followed by a zero rate wins.
    // With Time {0, 0, 24, 96} and Value {0, 0, 5, 0}, k = 1 gives flow from 0 to 24 and shut-in
    // until 96. Without a further boundary 1e300 stands for an open end.
    for (int k = 1; k < n; ++k) {
        if (rate(k) != 0.0 && rate(k + 1) == 0.0) {
            const double end = k + 2 <= n ? f.Time[static_cast<std::size_t>(k) + 2] : 1e300;
            found = TCondensatePeriods{f.Time[static_cast<std::size_t>(k)],
                                       f.Time[static_cast<std::size_t>(k) + 1], end};
        }
    }
    return found;
}

TCondensateRun RunCondensateConversion(TDataManager& document, const std::string& tableName,
                                       const TCondensateInputs& inputs,
                                       const TCondensatePeriods& periods, bool loadedSets) {
    TCondensateRun run;
    TTestDataManager& list = document.TestData;
    TAbstractTavixFile* file = document.DocumentFile.get();
    const int index = list.IndexOfTableName(tableName);
    if (!file || index < 0) {
        return run;
    }
    try {
        list.LoadData(*file, index);
        // Copied before UnloadData, because the samples are read from it afterwards.
        const TTestDataRecord data = list.GetItem(index).Data;
        run.SourceName = list.GetItem(index).SourceFile + "^1";
        list.UnloadData(index);
        const std::size_t stored = std::min(data.Time.size(), data.Value.size());
        const std::size_t n = std::min<std::size_t>(
            static_cast<std::size_t>(std::max(0, data.Count)), stored > 0 ? stored - 1 : 0);
        const TaryDouble times(data.Time.begin() + 1,
                               data.Time.begin() + 1 + static_cast<std::ptrdiff_t>(n));
        const TaryDouble pressures(data.Value.begin() + 1,
                                   data.Value.begin() + 1 + static_cast<std::ptrdiff_t>(n));
        std::optional<TCondensateResult> result =
            ConvertCondensateRecord(times, pressures, inputs, periods);
        if (!result) {
            run.Outcome = TCondensateOutcome::NoPeriods;
            return run;
        }
        // Set ahead of the checks below, so the caller gets the converted series even when nothing
        // is stored.
        run.Result = *result;
        for (int i = 0; i < list.Count(); ++i) {
            if (list.GetItem(i).SourceFile == run.SourceName) {
                run.Outcome = TCondensateOutcome::Exists;
                return run;
            }
        }
        if (loadedSets) {
            run.Outcome = TCondensateOutcome::SetsLoaded;
            return run;
        }
        std::vector<std::string> names;
        list.AddDataSets(*file, run.SourceName, {"", "32.2"}, {0, 9}, names);
        // The series goes to the second data set; if fewer names come back, at() throws and the
        // run ends as Failed.
        run.TableName = names.at(1);
        TTestDataRecord record;
        record.Count = static_cast<int>(result->Times.size());
        // One padding slot goes in front and Count leaves it out: three results give Count 3 and
        // arrays of four.
        record.Time.assign(1, 0.0);
        record.Value.assign(1, 0.0);
        record.Time.insert(record.Time.end(), result->Times.begin(), result->Times.end());
        record.Value.insert(record.Value.end(), result->Pressures.begin(), result->Pressures.end());
        file->AddOriginalData(record, run.TableName);
        run.Outcome = TCondensateOutcome::Added;
    } catch (const std::exception&) {
        run.Outcome = TCondensateOutcome::Failed;
    }
    return run;
}

} // namespace tavix
