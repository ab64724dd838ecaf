#pragma once
// Parameters identified by a code "group.index" ("17.3" permeability, "17.2"
// skin, "17.1" wellbore storage, "9.1" dimensionless storage ...), and ordered
// lists of them. Symbol, bounds and display decimals come from paramSymbol.ini,
// the display name from the language's ParamName.ini and the unit label and
// factor from the unit system's file (ConfigFiles.h).
//
// Values are kept in the internal units (MPa, m3/d, h, m, mPa s, 1/MPa, um2,
// degrees Celsius) whatever the unit system; they are converted where shown or
// typed (ToDisplay, FromDisplay; Units.h), never in place.

#include "tavix/model/ConfigFiles.h"
#include "tavix/model/Element.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

class TParam : public TAbstractElement {
public:
    // Stores Code and takes Symbol, bounds and Decimals from paramSymbol.ini.
    explicit TParam(std::string_view code);
    // The same from a symbol record already read.
    TParam(std::string_view code, const TParamSymbolRecord& symbol);
    // A code that means something else in this model than the code's own entry
    // says ("60.8" as an amplitude, not a storage): symbol, bounds, name and unit
    // from the entry Key ("60.8@CphiD"); the parameter keeps its code.
    TParam(std::string_view code, std::string_view key);

    bool Selected = false; // chosen for fitting, or a valid result to show
    std::string Code;      // the parameter code
    std::string Key;       // entry of the symbol, name and unit files; empty: the code's own
    bool Shown = true;     // listed in parameter tables
    double MatchValue = 0; // the value last accepted by matching or the user
    double MaxValue = 0;   // upper bound
    double MinValue = 0;   // lower bound
    std::string Name;      // display name in the current language
    std::string UnitLabel; // unit label in the current unit system
    int Decimals = 0;      // decimals shown
    double UnitFactor = 0; // factor of the current unit system; 0 until SetUnitSystem
    double UnitOffset = 0; // offset of the current unit system (temperatures)
    std::string Symbol;    // short symbol ("pi" is the initial pressure)
    double Value = 0;      // the value the models compute with

    // Name := the code's entry in ParamName.ini of the language.
    void SetLanguage(std::string_view language) override;
    // UnitLabel, UnitFactor and UnitOffset := the code's entry in the unit
    // system's file.
    void SetUnitSystem(std::string_view unitSystem) override;

    // The unit of the current unit system as a record (the conversion of Units.h).
    TParamUnitRecord Unit() const;
    // A value in the internal units shown in the current unit system, and back
    // (Show and Internal of Units.h on Unit()). Without a usable factor the value
    // is returned unchanged.
    double ToDisplay(double value) const;
    double FromDisplay(double displayValue) const;
    // A value in the internal units as the tables, notes and editors show it:
    // in the current unit system with the parameter's Decimals (more where the
    // unit's factor is below 1, ShownDecimals of Units.h), without the label.
    std::string ShownNumber(double value) const;
    // Whether UnitFactor can convert (finite and not 0).
    bool HasUnitFactor() const;
};

// An ordered list of parameters that owns them. Copying a list copies its
// parameters (a worker thread takes such a copy).
class TParamItems {
public:
    explicit TParamItems(std::string titleKey = {});
    TParamItems(const TParamItems& other);
    TParamItems& operator=(const TParamItems& other);
    TParamItems(TParamItems&&) noexcept = default;
    TParamItems& operator=(TParamItems&&) noexcept = default;
    ~TParamItems() = default;

    std::string TitleKey; // key of the list's title in BaseParamTypeName.ini; empty: no title
    std::string Title;    // the title read by SetLanguage

    int Count() const { return static_cast<int>(Items_.size()); }
    bool Empty() const { return Items_.empty(); }

    // Appends TParam(code) (TParam(code, key) for a key that is not empty) and
    // returns it.
    TParam& Add(std::string_view code, std::string_view key = {});
    TParam& Add(std::unique_ptr<TParam> param);
    // The item at Index (from 0); an index outside the list throws std::out_of_range.
    TParam& GetItem(int index);
    const TParam& GetItem(int index) const;
    TParam& operator[](int index) { return GetItem(index); }
    const TParam& operator[](int index) const { return GetItem(index); }

    // Index of the first item whose Code, trimmed of blanks, equals Code trimmed of
    // blanks (case-sensitive); -1 when none.
    int IndexOfCode(std::string_view code) const;
    // That item, or nullptr.
    TParam* FindByCode(std::string_view code);
    const TParam* FindByCode(std::string_view code) const;
    // The first item whose Symbol equals Symbol exactly (case-sensitive, untrimmed), or nullptr.
    TParam* FindBySymbol(std::string_view symbol);
    const TParam* FindBySymbol(std::string_view symbol) const;

    // Title := the title of TitleKey (when it is not empty), then every item in order.
    void SetLanguage(std::string_view language);
    void SetUnitSystem(std::string_view unitSystem);

    // Selected := false on every item.
    void UnselectAll();
    void Clear() { Items_.clear(); }

    auto begin() { return Items_.begin(); }
    auto end() { return Items_.end(); }
    auto begin() const { return Items_.begin(); }
    auto end() const { return Items_.end(); }

private:
    std::vector<std::unique_ptr<TParam>> Items_;
};

// Index in List of the first item whose Code, trimmed, equals Code, trimmed
// (case-sensitive); -1 when none.
int IndexOfParam(const TParamItems& list, std::string_view code);

// The sub-code i of a code: the same group with the index raised by i, the index
// written with at least two digits ("32.17", 1 -> "32.18"; "32.12", 3 -> "32.15").
// A code that is not "group.index" with a decimal index gives the empty text.
std::string SubCode(std::string_view code, int i);
// The third-phase partner of a code: its sub-code 3 ("32.17" -> "32.20").
std::string ThirdPhasePartner(std::string_view code);

// Whether a computed result counts as a value: neither exactly 0 nor undefined
// (NaN). An infinite result counts.
bool IsValidResultValue(double value);

// The item coded with the third-phase partner of Code loses its selection (nothing
// when the list has no such item).
void UnselectThirdPhaseResult(TParamItems& results, std::string_view code);
// For fluid kind 4 (oil-water) only: UnselectThirdPhaseResult for each multiphase
// code ("32.12", "32.17", "32.21", "32.25") present in the list.
void UnselectThirdPhaseResults(TParamItems& results, int fluidKind);
// The selection rule of results: the third-phase partners for fluid kind 4, then
// every selected item stays selected only when its value is valid
// (IsValidResultValue). Items that were not selected keep their flag.
void SelectValidResults(TParamItems& results, int fluidKind);

} // namespace tavix
