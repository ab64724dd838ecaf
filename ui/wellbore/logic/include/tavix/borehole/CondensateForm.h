#pragma once
// The condensate-gas wellhead-to-bottom-hole conversion dialog without widgets:
// its eleven inputs with their defaults ([NxqZsPressure] of DefaultValue.ini)
// and base parameters, the check that none is zero, the flowing and shut-in
// periods taken from the document's flow periods, and the converted record added
// to the document as a new data set named after its source with "^1".

#include "tavix/wellbore/CondensateConversion.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tavix {

class TDataManager;
class TDefaultValues;

// One input: its key in [NxqZsPressure], its base parameter and the message key
// that names it when it is missing.
struct TCondensateField {
    const char* Key;
    const char* Code;
    const char* Missing;
};
// In the dialog's order: H2, qsg2, qo2, gsg2, gtg2, qtg2, d2, Tei2, go2, gt2, F2.
extern const std::array<TCondensateField, 11> CondensateFields;

class TCondensateForm {
public:
    std::array<double, 11> Values{};

    // The text naming the inputs that are zero (message158, the inputs in the
    // order qtg2, qsg2, qo2, gsg2, gtg2, go2, d2, Tei2, gt2, F2, H2, message159);
    // empty when none is.
    std::string MissingText(std::string_view language) const;
    void ReadDefaults(const TDefaultValues& defaults);
    void WriteDefaults(TDefaultValues& defaults) const;
    // The document's values when all eleven are set; false (values kept) otherwise.
    bool ReadDocument(const TDataManager& document);
    void WriteDocument(TDataManager& document) const;
    // The computation's inputs (the viscosity as entered, mPa s).
    TCondensateInputs Inputs() const;
};

// The last flowing period followed by a shut-in period, from the document's flow
// periods; nothing when there is none.
std::optional<TCondensatePeriods> CondensatePeriodsOf(const TDataManager& document);

enum class TCondensateOutcome {
    Added,      // the new data set is held by the document until it is saved
    Exists,     // a converted set of that source name is there already
    SetsLoaded, // the data manager has loaded sets (message160)
    NoPeriods,  // no point in the flowing or the shut-in period (message4373)
    Failed,     // the source set could not be read or converted (message157)
};
struct TCondensateRun {
    TCondensateOutcome Outcome = TCondensateOutcome::Failed;
    std::string TableName;  // of the new set
    std::string SourceName; // "<source>^1"
    TCondensateResult Result;
};

// Converts the set of tableName and adds the result. loadedSets: whether the
// data manager's list of loaded sets is not empty.
TCondensateRun RunCondensateConversion(TDataManager& document, const std::string& tableName,
                                       const TCondensateInputs& inputs,
                                       const TCondensatePeriods& periods, bool loadedSets);

} // namespace tavix
