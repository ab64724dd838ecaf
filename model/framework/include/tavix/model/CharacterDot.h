#pragma once
// Characteristic points: points the engineer picks on the log-log diagnostic
// plot (the wellbore-storage point, the derivative peak, the radial-flow point,
// the bilinear-flow point). From a picked point and the well data they give
// quick estimates of storage, permeability and skin; the model families use the
// points again in their estimates. Every model owns one list of each kind.
//
// Points are made in two steps so that the kind's result list is defined by its
// own override: construct, then Create() (NewCharacterDot does both).

#include "tavix/model/Element.h"
#include "tavix/model/OwnedList.h"
#include "tavix/model/Param.h"
#include "tavix/model/WellData.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace tavix {

class TCharacterDot : public TAbstractElement {
public:
    bool Picked = false;
    std::string Id;
    std::string Name;
    std::unique_ptr<TParamItems> Results;

    // Picked := false, then DefineResultParams.
    void Create();

    // Name := the Id's entry in CharacterDotName.ini, then the results' names.
    void SetLanguage(std::string_view language) override;
    void SetUnitSystem(std::string_view unitSystem) override;

    // Marks the point picked; the base computes nothing more.
    virtual void Calculate(int a, int b, const TWellDataRecord& well);

protected:
    // Results := a new empty list; kinds append their codes after calling it.
    virtual void DefineResultParams();
};

// Id "1"; two results, both coded "1.4".
class TCharacterDot1 : public TCharacterDot {
public:
    TCharacterDot1();

protected:
    void DefineResultParams() override;
};

// Diagnostic points. PointX, PointDerivative and PointY are stored by the code
// that picks the point: for point 1, PointY the elapsed time (h) and PointX the
// pressure change (MPa); for points 2 and 3, PointDerivative the level of the
// pressure derivative (MPa), PointY the pressure change (MPa) and PointX the
// elapsed time (h).
class TzhtzCharacterDot : public TAbstractElement {
public:
    bool Picked = false;
    std::string Id;
    std::string Name;
    std::unique_ptr<TParamItems> Results;
    double PointX = 0;
    double PointDerivative = 0;
    double PointY = 0;

    void Create();

    // Name := the Id's entry in zhtzCharacterDotName.ini (the constructor's
    // default name stays only until then), then the results' names.
    void SetLanguage(std::string_view language) override;
    void SetUnitSystem(std::string_view unitSystem) override;
    // Selected := false on every result.
    void UnselectResults();

    // Marks the point picked; the kinds then compute from the point and Well.
    // TestKind is the current period's test kind (1 to 4); A is not used.
    virtual void Calculate(int a, int testKind, const TWellDataRecord& well);

protected:
    virtual void DefineResultParams();
};

// Wellbore-storage point: result "17.1".
class TzhtzCharacterDot1 : public TzhtzCharacterDot {
public:
    TzhtzCharacterDot1();
    // Test kinds 0, 1, 2: StorageFromPoint(W, PointY, PointX); 3, 4:
    // StorageFromPointPerRate(W, PointY, PointX); other kinds keep the value.
    // The result is selected in every case.
    void Calculate(int a, int testKind, const TWellDataRecord& well) override;

protected:
    void DefineResultParams() override;
};

// Derivative-peak point: results "17.3" permeability and "17.2" skin.
class TzhtzCharacterDot2 : public TzhtzCharacterDot {
public:
    TzhtzCharacterDot2();
    void Calculate(int a, int testKind, const TWellDataRecord& well) override;

protected:
    void DefineResultParams() override;
};

// Radial-flow point: results "17.3" and "17.2", computed as for point 2.
class TzhtzCharacterDot3 : public TzhtzCharacterDot2 {
public:
    TzhtzCharacterDot3();
};

// Bilinear-flow point: no results; Calculate only marks it picked.
class TzhtzCharacterDot4 : public TzhtzCharacterDot {
public:
    TzhtzCharacterDot4();
};

// Constructs a point and runs Create().
template <class T, class... A>
std::unique_ptr<T> NewCharacterDot(A&&... args) {
    auto dot = std::make_unique<T>(std::forward<A>(args)...);
    dot->Create();
    return dot;
}

class TCharacterDotItems : public TOwnedList<TCharacterDot> {
public:
    void SetLanguage(std::string_view language);
    void SetUnitSystem(std::string_view unitSystem);
};

class TzhtzCharacterDotItems : public TOwnedList<TzhtzCharacterDot> {
public:
    void SetLanguage(std::string_view language);
    void SetUnitSystem(std::string_view unitSystem);
    // Picked := false on every point.
    void ResetPicked();
};

// ---- Closed-form estimates of the points and the families ------------------
// W is the well data (Ct 1/MPa, q m3/d, phi, h m, B, mu mPa s, rw m); a1..a4 the
// further arguments in order. Metric field units: pressures MPa, times h.

// |q B / 24 (a1/a2)|: storage (m3/MPa) from a unit-slope point (a1 time h, a2 dp MPa).
double StorageFromPoint(const TWellDataRecord& W, double a1, double a2);
// a1/a2 B/24: the same per unit rate (rate-normalised plots).
double StorageFromPointPerRate(const TWellDataRecord& W, double a1, double a2);
// |0.000921 q B mu / (h a1)|: permeability (um2) from the derivative level a1.
double PermFromDerivativeLevel(const TWellDataRecord& W, double a1);
// 0.000921 B mu / (h a1): the same per unit rate.
double PermFromDerivativeLevelPerRate(const TWellDataRecord& W, double a1);
// 0.5 (a1/a2 - ln(a3 a4 / (phi mu Ct rw^2)) - 2.09).
double SkinFromRadialPointLn(const TWellDataRecord& W, double a1, double a2, double a3, double a4);
// 0.5 (a1/a2 - ln(a3 a4 / (phi mu Ct rw^2)) - 0.80907).
double SkinFromRadialPoint(const TWellDataRecord& W, double a1, double a2, double a3, double a4);
// (0.1228 mu a1 / (h a2)) (0.5 a4/a3 + 0.42).
double CharPointStorageTerm(const TWellDataRecord& W, double a1, double a2, double a3, double a4);
// |(0.1228 mu a1 / (h a2)) (0.5 a3/K + 0.42)| with K = |0.000921 q mu B / (h a4)|.
double CharPointStorageTerm2(const TWellDataRecord& W, double a1, double a2, double a3, double a4);
// |0.015 q B a1 / (0.0007736 q mu B / (a3 h) + a2)|.
double CharPointRateTerm(const TWellDataRecord& W, double a1, double a2, double a3);
// |0.015 q B a1 / (0.84 a3 + a2)|.
double CharPointRateTerm2(const TWellDataRecord& W, double a1, double a2, double a3);
// |0.0007736 |q| mu B / h / (0.015 |q| B a2/a1 - a3)|.
double CharPointPermeability(const TWellDataRecord& W, double a1, double a2, double a3);
// 0.921 (a1/a2)^1.1 - 0.5 ln(0.1592 a3 / (phi h Ct rw^2)).
double CharPointSkin(const TWellDataRecord& W, double a1, double a2, double a3);
// 0.921 (a1/K)^1.1 - 0.5 ln(0.1592 a2 / (phi h Ct rw^2)) with K = |0.000921 q mu B / (h a3)|.
double CharPointSkin2(const TWellDataRecord& W, double a1, double a2, double a3);
// MinValue <= Value <= MaxValue, with a strict lower end (0 < Value) when
// MinValue is 0. The matching windows check parameters against their bounds with it.
bool InRange(double value, double maxValue, double minValue);

} // namespace tavix
