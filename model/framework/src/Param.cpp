/*
 * Keeps parameters with their limits, names and units, the lists that own them, and the rule by
 * which results lose their selection. A parameter gets its symbol, limits and decimals when it is
 * made; name and unit follow through SetLanguage and SetUnitSystem, which a list passes on to its
 * items. Conversions to and from display use the unit set last. For results, third-phase partners
 * are unselected first, then those whose value is zero or NaN.
 */
#include "tavix/model/Param.h"

#include "tavix/model/Units.h"

#include "tavix/core/Constants.h"
#include "tavix/core/IniFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>

namespace tavix {

// ---- TParam -------------------------------------------------------------------

TParam::TParam(std::string_view code) : TParam(code, ReadParamSymbol(code)) {}

TParam::TParam(std::string_view code, const TParamSymbolRecord& symbol)
    : Code(code), MaxValue(symbol.MaxValue), MinValue(symbol.MinValue), Decimals(symbol.Decimals),
      Symbol(symbol.Symbol) {}

// The symbol record is read under key where there is one, while Code stays the parameter's own.
// Key is set in the body because a delegating constructor takes no member initializers.
TParam::TParam(std::string_view code, std::string_view key)
    : TParam(code, ReadParamSymbol(key.empty() ? code : key)) {
    Key = key;
}

void TParam::SetLanguage(std::string_view language) {
    Name = ReadParamName(Key.empty() ? Code : Key, language);
}

void TParam::SetUnitSystem(std::string_view unitSystem) {
    TParamUnitRecord unit = ReadParamUnit(Key.empty() ? Code : Key, unitSystem);
    UnitLabel = unit.UnitLabel;
    UnitFactor = unit.UnitFactor;
    UnitOffset = unit.UnitOffset;
}

// A factor of 0, NaN or infinity counts as no factor.
bool TParam::HasUnitFactor() const {
    return std::isfinite(UnitFactor) && UnitFactor != 0.0;
}

TParamUnitRecord TParam::Unit() const {
    return {UnitLabel, UnitFactor, UnitOffset};
}

double TParam::ToDisplay(double value) const {
    return Show(Unit(), value).Value();
}

double TParam::FromDisplay(double displayValue) const {
    return Internal(Unit(), TShownValue(displayValue));
}

std::string TParam::ShownNumber(double value) const {
    return ShownText(Unit(), value, Decimals, false);
}

// ---- TParamItems ----------------------------------------------------------------

TParamItems::TParamItems(std::string titleKey) : TitleKey(std::move(titleKey)) {}

// The list owns its items through unique_ptr, so each parameter is cloned; pointers into the other
// list never refer to this one's items.
TParamItems::TParamItems(const TParamItems& other) : TitleKey(other.TitleKey), Title(other.Title) {
    Items_.reserve(other.Items_.size());
    for (const auto& item : other.Items_) {
        Items_.push_back(std::make_unique<TParam>(*item));
    }
}

TParamItems& TParamItems::operator=(const TParamItems& other) {
    if (this != &other) {
        // The copy is complete before this list changes, so an exception while cloning leaves the
        // old items in place. Pointers to the old items are invalid afterwards.
        TParamItems copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// The reference survives later additions: when the vector grows it moves the pointers, not the
// parameters.
TParam& TParamItems::Add(std::string_view code, std::string_view key) {
    Items_.push_back(key.empty() ? std::make_unique<TParam>(code)
                                 : std::make_unique<TParam>(code, key));
    return *Items_.back();
}

TParam& TParamItems::Add(std::unique_ptr<TParam> param) {
    // Refused here because the searches and setters dereference each item without a test.
    if (!param) {
        throw std::invalid_argument("TParamItems::Add: no parameter");
    }
    Items_.push_back(std::move(param));
    return *Items_.back();
}

TParam& TParamItems::GetItem(int index) {
    // Shares the bounds check of the const overload; the cast is allowed since this list is not
    // const here.
    return const_cast<TParam&>(static_cast<const TParamItems&>(*this).GetItem(index));
}

const TParam& TParamItems::GetItem(int index) const {
    if (index < 0 || index >= Count()) {
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    }
    return *Items_[static_cast<std::size_t>(index)];
}

// Blanks around either code are ignored, and of duplicate codes the first is found.
int TParamItems::IndexOfCode(std::string_view code) const {
    std::string_view wanted = TrimBlanks(code);
    for (int i = 0; i < Count(); ++i) {
        if (TrimBlanks(Items_[static_cast<std::size_t>(i)]->Code) == wanted) {
            return i;
        }
    }
    return -1;
}

TParam* TParamItems::FindByCode(std::string_view code) {
    int i = IndexOfCode(code);
    return i < 0 ? nullptr : Items_[static_cast<std::size_t>(i)].get();
}

const TParam* TParamItems::FindByCode(std::string_view code) const {
    int i = IndexOfCode(code);
    return i < 0 ? nullptr : Items_[static_cast<std::size_t>(i)].get();
}

// Unlike codes, symbols are compared untrimmed; the first match wins.
TParam* TParamItems::FindBySymbol(std::string_view symbol) {
    for (auto& item : Items_) {
        if (item->Symbol == symbol) {
            return item.get();
        }
    }
    return nullptr;
}

const TParam* TParamItems::FindBySymbol(std::string_view symbol) const {
    for (const auto& item : Items_) {
        if (item->Symbol == symbol) {
            return item.get();
        }
    }
    return nullptr;
}

void TParamItems::SetLanguage(std::string_view language) {
    if (!TitleKey.empty()) {
        Title = ReadBaseParamTypeName(TitleKey, language);
    }
    for (auto& item : Items_) {
        item->SetLanguage(language);
    }
}

void TParamItems::SetUnitSystem(std::string_view unitSystem) {
    for (auto& item : Items_) {
        item->SetUnitSystem(unitSystem);
    }
}

void TParamItems::UnselectAll() {
    for (auto& item : Items_) {
        item->Selected = false;
    }
}

// ---- Codes and the selection rule ------------------------------------------------

int IndexOfParam(const TParamItems& list, std::string_view code) {
    return list.IndexOfCode(code);
}

// Adds i to the number after the point and writes it with at least two digits: "37.1" with i = 3
// gives "37.04", "37.9" gives "37.12". A code without a point, with nothing before it, or with
// anything but a number after it gives an empty string.
std::string SubCode(std::string_view code, int i) {
    code = TrimBlanks(code);
    std::size_t point = code.find('.');
    if (point == std::string_view::npos || point == 0) {
        return {};
    }
    std::string_view group = code.substr(0, point);
    std::string_view index = code.substr(point + 1);
    int n = 0;
    auto [end, ec] = std::from_chars(index.data(), index.data() + index.size(), n);
    // The number must reach the end of the text, so "1.2a" and "1.2.3" are refused. from_chars
    // accepts a minus sign, hence the test for n < 0; the upper limit keeps n + i far from
    // overflow for small i.
    if (index.empty() || ec != std::errc() || end != index.data() + index.size() || n < 0 ||
        n > 1000000) {
        return {};
    }
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", n + i);
    return std::string(group) + "." + digits;
}

std::string ThirdPhasePartner(std::string_view code) {
    return SubCode(code, 3);
}

bool IsValidResultValue(double value) {
    // NaN compares unequal to 0, so it needs its own test; infinity passes as valid.
    return value != 0.0 && !std::isnan(value);
}

void UnselectThirdPhaseResult(TParamItems& results, std::string_view code) {
    std::string partner = ThirdPhasePartner(code);
    // An empty partner must not reach FindByCode, where it would match a parameter with a blank
    // code.
    if (partner.empty()) {
        return;
    }
    if (TParam* item = results.FindByCode(partner)) {
        item->Selected = false;
    }
}

// Acts for fluid kind 4 only. A partner loses its selection only if the code it derives from is
// itself in the results.
void UnselectThirdPhaseResults(TParamItems& results, int fluidKind) {
    if (fluidKind != 4) {
        return;
    }
    for (std::string_view code : SpecialFluidParamCodes) {
        if (IndexOfParam(results, code) != -1) {
            UnselectThirdPhaseResult(results, code);
        }
    }
}

// Only takes selections away: a result that was not selected stays so, however good its value.
void SelectValidResults(TParamItems& results, int fluidKind) {
    UnselectThirdPhaseResults(results, fluidKind);
    for (auto& item : results) {
        if (item->Selected) {
            item->Selected = IsValidResultValue(item->Value);
        }
    }
}

} // namespace tavix
