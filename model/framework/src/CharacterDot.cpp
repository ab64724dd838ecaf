#include "tavix/model/CharacterDot.h"

#include "tavix/model/ConfigFiles.h"

#include <cmath>

namespace tavix {

// ---- TCharacterDot ----------------------------------------------------------

void TCharacterDot::Create() {
    Picked = false;
    DefineResultParams();
}

void TCharacterDot::DefineResultParams() {
    Results = std::make_unique<TParamItems>();
}

void TCharacterDot::SetLanguage(std::string_view language) {
    Name = ReadCharacterDotName(Id, language);
    if (Results) {
        Results->SetLanguage(language);
    }
}

void TCharacterDot::SetUnitSystem(std::string_view unitSystem) {
    if (Results) {
        Results->SetUnitSystem(unitSystem);
    }
}

void TCharacterDot::Calculate(int, int, const TWellDataRecord&) {
    Picked = true;
}

TCharacterDot1::TCharacterDot1() {
    Id = "1";
}

void TCharacterDot1::DefineResultParams() {
    TCharacterDot::DefineResultParams();
    Results->Add("1.4");
    Results->Add("1.4");
}

// ---- TzhtzCharacterDot --------------------------------------------------------

void TzhtzCharacterDot::Create() {
    Picked = false;
    DefineResultParams();
}

void TzhtzCharacterDot::DefineResultParams() {
    Results = std::make_unique<TParamItems>();
}

void TzhtzCharacterDot::SetLanguage(std::string_view language) {
    Name = ReadZhtzCharacterDotName(Id, language);
    if (Results) {
        Results->SetLanguage(language);
    }
}

void TzhtzCharacterDot::SetUnitSystem(std::string_view unitSystem) {
    if (Results) {
        Results->SetUnitSystem(unitSystem);
    }
}

void TzhtzCharacterDot::UnselectResults() {
    if (Results) {
        Results->UnselectAll();
    }
}

void TzhtzCharacterDot::Calculate(int, int, const TWellDataRecord&) {
    Picked = true;
}

TzhtzCharacterDot1::TzhtzCharacterDot1() {
    Id = "1";
    Name = "井筒储存特征点";
}

void TzhtzCharacterDot1::DefineResultParams() {
    TzhtzCharacterDot::DefineResultParams();
    Results->Add("17.1");
}

void TzhtzCharacterDot1::Calculate(int a, int testKind, const TWellDataRecord& well) {
    TzhtzCharacterDot::Calculate(a, testKind, well);
    TParam& storage = Results->GetItem(0);
    if (testKind >= 0 && testKind <= 2) {
        storage.Value = StorageFromPoint(well, PointY, PointX);
    } else if (testKind == 3 || testKind == 4) {
        storage.Value = StorageFromPointPerRate(well, PointY, PointX);
    }
    storage.Selected = true;
}

TzhtzCharacterDot2::TzhtzCharacterDot2() {
    Id = "2";
    Name = "导数峰值特征点";
}

void TzhtzCharacterDot2::DefineResultParams() {
    TzhtzCharacterDot::DefineResultParams();
    Results->Add("17.3");
    Results->Add("17.2");
}

void TzhtzCharacterDot2::Calculate(int a, int testKind, const TWellDataRecord& well) {
    TzhtzCharacterDot::Calculate(a, testKind, well);
    double k = PermFromDerivativeLevel(well, PointDerivative);
    TParam& perm = Results->GetItem(0);
    TParam& skin = Results->GetItem(1);
    perm.Value = k;
    skin.Value = SkinFromRadialPointLn(well, PointY, PointDerivative, k, PointX);
    perm.Selected = true;
    skin.Selected = true;
}

TzhtzCharacterDot3::TzhtzCharacterDot3() {
    Id = "3";
    Name = "径向流特征点";
}

TzhtzCharacterDot4::TzhtzCharacterDot4() {
    Id = "4";
    Name = "双线性流";
}

// ---- Lists ---------------------------------------------------------------------

void TCharacterDotItems::SetLanguage(std::string_view language) {
    for (auto& dot : Items_) {
        dot->SetLanguage(language);
    }
}

void TCharacterDotItems::SetUnitSystem(std::string_view unitSystem) {
    for (auto& dot : Items_) {
        dot->SetUnitSystem(unitSystem);
    }
}

void TzhtzCharacterDotItems::SetLanguage(std::string_view language) {
    for (auto& dot : Items_) {
        dot->SetLanguage(language);
    }
}

void TzhtzCharacterDotItems::SetUnitSystem(std::string_view unitSystem) {
    for (auto& dot : Items_) {
        dot->SetUnitSystem(unitSystem);
    }
}

void TzhtzCharacterDotItems::ResetPicked() {
    for (auto& dot : Items_) {
        dot->Picked = false;
    }
}

// ---- Formulas --------------------------------------------------------------------

double StorageFromPoint(const TWellDataRecord& W, double a1, double a2) {
    return std::fabs(W.q() * W.B() / 24.0 * (a1 / a2));
}

double StorageFromPointPerRate(const TWellDataRecord& W, double a1, double a2) {
    return a1 / a2 * W.B() / 24.0;
}

double PermFromDerivativeLevel(const TWellDataRecord& W, double a1) {
    return std::fabs(0.000921 * W.q() * W.B() * W.mu() / (W.h() * a1));
}

double PermFromDerivativeLevelPerRate(const TWellDataRecord& W, double a1) {
    return 0.000921 * W.B() * W.mu() / (W.h() * a1);
}

namespace {
// phi mu Ct rw^2
double DiffusivityGroup(const TWellDataRecord& W) {
    return W.phi() * W.mu() * W.Ct() * W.rw() * W.rw();
}
// phi h Ct rw^2
double StorageGroup(const TWellDataRecord& W) {
    return W.phi() * W.h() * W.Ct() * W.rw() * W.rw();
}
// |0.000921 q mu B / (h a)|: the permeability of a derivative level.
double LevelPermeability(const TWellDataRecord& W, double a) {
    return std::fabs(0.000921 * W.q() * W.mu() * W.B() / (W.h() * a));
}
} // namespace

double SkinFromRadialPointLn(const TWellDataRecord& W, double a1, double a2, double a3, double a4) {
    return 0.5 * (a1 / a2 - std::log(a3 * a4 / DiffusivityGroup(W)) - 2.09);
}

double SkinFromRadialPoint(const TWellDataRecord& W, double a1, double a2, double a3, double a4) {
    return 0.5 * (a1 / a2 - std::log(a3 * a4 / DiffusivityGroup(W)) - 0.80907);
}

double CharPointStorageTerm(const TWellDataRecord& W, double a1, double a2, double a3, double a4) {
    return (0.1228 * W.mu() * a1 / (W.h() * a2)) * (0.5 * a4 / a3 + 0.42);
}

double CharPointStorageTerm2(const TWellDataRecord& W, double a1, double a2, double a3, double a4) {
    double K = LevelPermeability(W, a4);
    return std::fabs((0.1228 * W.mu() * a1 / (W.h() * a2)) * (0.5 * a3 / K + 0.42));
}

double CharPointRateTerm(const TWellDataRecord& W, double a1, double a2, double a3) {
    return std::fabs(0.015 * W.q() * W.B() * a1 /
                     (0.0007736 * W.q() * W.mu() * W.B() / (a3 * W.h()) + a2));
}

double CharPointRateTerm2(const TWellDataRecord& W, double a1, double a2, double a3) {
    return std::fabs(0.015 * W.q() * W.B() * a1 / (0.84 * a3 + a2));
}

double CharPointPermeability(const TWellDataRecord& W, double a1, double a2, double a3) {
    double q = std::fabs(W.q());
    return std::fabs(0.0007736 * q * W.mu() * W.B() / W.h() / (0.015 * q * W.B() * a2 / a1 - a3));
}

double CharPointSkin(const TWellDataRecord& W, double a1, double a2, double a3) {
    return 0.921 * std::pow(a1 / a2, 1.1) - 0.5 * std::log(0.1592 * a3 / StorageGroup(W));
}

double CharPointSkin2(const TWellDataRecord& W, double a1, double a2, double a3) {
    double K = LevelPermeability(W, a3);
    return 0.921 * std::pow(a1 / K, 1.1) - 0.5 * std::log(0.1592 * a2 / StorageGroup(W));
}

bool InRange(double value, double maxValue, double minValue) {
    bool aboveMin = minValue == 0.0 ? value > 0.0 : value >= minValue;
    return aboveMin && value <= maxValue;
}

} // namespace tavix
