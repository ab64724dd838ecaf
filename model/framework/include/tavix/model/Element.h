#pragma once
// Elements: every object of the analysis that the user sees with a name and a
// unit (a model, a parameter, a flow segment, a characteristic point, a
// coordinate system, the document's data managers). An element is told the
// current language and unit system and then fetches its display texts and unit
// labels from the data files of the program data folder.
//
// Every element has exactly one owner (a list or a field) that destroys it.

#include <string_view>

namespace tavix {

// Lets a caller set the language on any element without knowing its class.
class ILanguageElement {
public:
    virtual ~ILanguageElement() = default;
    // Language is a language folder name such as "chinese" or "english".
    virtual void SetLanguage(std::string_view language) = 0;
};

// Lets a caller set the unit system on any element without knowing its class.
class IUnitElement {
public:
    virtual ~IUnitElement() = default;
    // UnitSystem is a unit-system name such as "StandUnit".
    virtual void SetUnitSystem(std::string_view unitSystem) = 0;
};

class TAbstractElement : public ILanguageElement, public IUnitElement {
public:
    ~TAbstractElement() override = default;

    void SetLanguage(std::string_view language) override = 0;
    void SetUnitSystem(std::string_view unitSystem) override = 0;
    // An element keeps its values in the internal units whatever the unit
    // system: values are converted where they are shown or typed (Units.h),
    // never in place.

protected:
    TAbstractElement() = default;
    TAbstractElement(const TAbstractElement&) = default;
    TAbstractElement& operator=(const TAbstractElement&) = default;
};

} // namespace tavix
