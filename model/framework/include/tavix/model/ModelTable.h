#pragma once
// The model table: one row per model class (code, class, display name, family,
// parent, Python model identifier, parameter codes, flow segment), and one row
// for each code recognised without a class. The rows are data
// (model/framework/data/models.tsv, the names from model_names_zh.tsv); the
// build compiles them and their sorted key index into constant data, so the
// families read their identity from here, and the factory (model/factory)
// creates the classes of the families the table marks built.

#include <span>
#include <string_view>
#include <vector>

namespace tavix {

enum class TModelTableStatus : unsigned char {
    Active,   // the code creates the class
    Masked,   // the code carries a disabling suffix; only the same text matches
    NoClass,  // the code is recognised and creates nothing
    Shadowed, // the class declares a code another row owns; not registered
};

struct TModelTableEntry {
    std::string_view Code;          // the key, whole (a masked code with its suffix)
    std::string_view ClassName;     // empty for a code without a class
    std::string_view Name;          // the class's display name (Chinese); empty when unknown
    std::string_view Family;        // folder under model/families/; empty without a class
    int Subsystem;                  // 4 or 22..50; 0 without a class
    std::string_view Parent;        // parent class, where known
    std::string_view PythonModelId; // "|" between the identifiers of the block shapes
    std::string_view ParamCodes;    // fit-list parameter codes, comma-separated
    std::string_view FlowSegments;  // flow-segment kinds the class adds
    TModelTableStatus Status;
    std::string_view DeclaredCode; // what the class sets in ModelCode
    bool Built;                    // the family provides the class
    int PythonTheta1;              // BasicPar "theta1" of the identifier: the wedge's angle, or 90
    int PythonType;                // BasicPar "type" of the identifier
    bool Numerical;                // the Python side's numerical models answer the identifier
    // Whether the selection offers the row: false where its note begins "not
    // offered" (a row that nothing can compute stays creatable for its code).
    bool Offered;
};

struct TModelFamilyEntry {
    std::string_view Name;
    int Subsystem;
};

// Every row, in table order.
std::span<const TModelTableEntry> ModelTable();
// Every known family.
std::span<const TModelFamilyEntry> ModelFamilies();
const TModelFamilyEntry* FindModelFamily(std::string_view name);
// Whether any row of the family creates its class (false for an unknown name): a
// family is switched on row by row.
bool IsModelFamilyBuilt(std::string_view name);

// The row whose key equals the text exactly (bytes, case-sensitive, whole), among
// the active, masked and no-class rows; nullptr when there is none. The text is
// compared as given: the factory folds the code before it asks.
const TModelTableEntry* FindModelTableEntry(std::string_view key);

// The row of a class (its one row), or nullptr.
const TModelTableEntry* FindModelTableClass(std::string_view className);

// The row's parameter codes, split at the commas.
std::vector<std::string_view> ModelTableParamCodes(const TModelTableEntry& entry);

// The created row that answers a Python model identifier with BasicPar "theta1"
// and "type" (the wedges of one identifier differ in theta1, the fracture
// spacings in type; a value that no two rows of the identifier differ in is not
// compared), and which identifier of its "|" pair was asked (Variant); Entry
// nullptr when none does. Rows the Python side's numerical models answer,
// shadowed rows and rows of families not built are not among them.
struct TPythonModelRow {
    const TModelTableEntry* Entry = nullptr;
    int Variant = 0;
};
TPythonModelRow FindPythonModelRow(std::string_view id, int theta1, int type);
// Whether some created row answers the identifier, whatever theta1 and type.
bool IsKnownPythonModelId(std::string_view id);

namespace model_table {
// Filled by the generated sources.
struct TModelTableKey {
    std::string_view Code;
    int Row;
};
struct TPythonModelKey {
    std::string_view Id;
    int Theta1;
    int Type;
    int Row;
    int Variant;
};
std::span<const TModelTableEntry> Entries();
std::span<const TModelFamilyEntry> Families();
std::span<const TModelTableKey> Keys();
// Sorted by identifier (bytes), theta1, type.
std::span<const TPythonModelKey> PythonKeys();
} // namespace model_table

} // namespace tavix
