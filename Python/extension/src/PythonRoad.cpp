#include "tavix/python/PythonRoad.h"

#include "tavix/model/ModelFactory.h"
#include "tavix/model/ModelTable.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace tavix::python {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The margin of a value inside a domain: negative outside it.
double Margin(families::TDomain domain, double v) {
    using families::TDomain;
    if (!std::isfinite(v)) {
        return -std::numeric_limits<double>::infinity();
    }
    switch (domain) {
    case TDomain::Any:
        return 0.0;
    case TDomain::NonNegative:
    case TDomain::Positive:
        return v;
    case TDomain::AboveOne:
    case TDomain::Count:
        return v - 1.0;
    case TDomain::OpenFraction:
    case TDomain::UpToOne:
        return std::min(v, 1.0 - v);
    }
    return -1.0;
}

const TModelTableEntry* EntryOf(std::string_view codeOrClass) {
    if (const TModelTableEntry* entry = FindModelTableClass(codeOrClass)) {
        return entry;
    }
    return TModelFactory::EntryForCode(codeOrClass);
}

} // namespace

TWellDataRecord RoadWell(double phi, double mu, double ct, double rw, double b, double h) {
    TWellDataRecord well;
    well.phi() = phi;
    well.mu() = mu;
    well.Ct() = ct;
    well.rw() = rw;
    well.B() = b;
    well.h() = h;
    well.q() = 1.0;
    return well;
}

TRoadModel::TRoadModel(std::unique_ptr<TModel> model) : Model_(std::move(model)) {}

std::unique_ptr<TRoadModel> TRoadModel::ForRow(std::string_view codeOrClass,
                                               const TModelContext& context) {
    const TModelTableEntry* entry = EntryOf(codeOrClass);
    std::unique_ptr<TModel> model =
        entry != nullptr
            ? TModelFactory().CreateModel(
                  std::string(entry->Code),
                  {.Language = "chinese", .UnitSystem = "StandUnit", .Context = context})
            : nullptr;
    if (model == nullptr) {
        throw ENotFound("no model of the program is created for \"" + std::string(codeOrClass) +
                        "\"");
    }
    return std::unique_ptr<TRoadModel>(new TRoadModel(std::move(model)));
}

std::unique_ptr<TRoadModel> TRoadModel::ForIdentifier(std::string_view id, int theta1, int type,
                                                      const TModelContext& context) {
    const TPythonModelRow row = FindPythonModelRow(id, theta1, type);
    if (row.Entry == nullptr) {
        throw ENotFound(IsKnownPythonModelId(id)
                            ? "no model of the program answers " + std::string(id) +
                                  " with theta1 " + std::to_string(theta1) + " and type " +
                                  std::to_string(type)
                            : "no model of the program answers " + std::string(id));
    }
    // The two identifiers of a "|" pair are the two block shapes (spheres, then
    // slabs): the model is made with the shape of the one asked.
    TModelContext shaped = context;
    if (std::string_view(row.Entry->PythonModelId).find('|') != std::string_view::npos) {
        shaped.BlockShapeSetting = row.Variant == 1 ? "2" : "1";
    }
    std::unique_ptr<TRoadModel> road = ForRow(row.Entry->Code, shaped);
    auto* member = dynamic_cast<families::TMemberModel*>(road->Model_.get());
    const std::string who = std::string(id) + " (" + std::string(row.Entry->ClassName) + ")";
    if (member == nullptr || !member->HasKernel()) {
        throw ENotProvided("model not provided: " + who +
                           " has no Laplace-space kernel in the program yet");
    }
    if (member->Spec().Transform.Apply != nullptr) {
        throw ENotProvided("model not provided: " + who +
                           " transforms its pressure after the inversion");
    }
    member->IdentifierVariant = row.Variant;
    return road;
}

std::string_view TRoadModel::ModelName() const {
    return Model_->ModelName;
}

families::TMemberModel& TRoadModel::Member() {
    auto* member = dynamic_cast<families::TMemberModel*>(Model_.get());
    if (member == nullptr || !member->HasKernel()) {
        throw ENotProvided("model not provided: " + Model_->ModelCode +
                           " has no Laplace-space kernel in the program");
    }
    return *member;
}

std::vector<TRoadVariable> TRoadModel::Variables() const {
    std::vector<TRoadVariable> variables;
    const TParamItems& params = Model_->Params;
    for (int i = 0; i + 1 < params.Count(); ++i) {
        const TParam& p = params[i];
        variables.push_back(
            {p.Code, p.Name, p.Symbol, p.UnitLabel, p.MinValue, p.MaxValue, p.Value});
    }
    return variables;
}

std::vector<std::string> TRoadModel::DimensionlessCodes() const {
    std::vector<std::string> codes;
    const TParamItems& list = Model_->DimensionlessParams;
    for (int i = 0; i < list.Count(); ++i) {
        int n = 0;
        for (int j = 0; j <= i; ++j) {
            n += list[j].Code == list[i].Code ? 1 : 0;
        }
        codes.push_back(families::AddressOf(list[i].Code, n));
    }
    return codes;
}

TRoadFactors TRoadModel::Dimensionless(std::span<const double> x, const TWellDataRecord& well,
                                       std::vector<double>& xD) {
    TParamItems& params = Model_->Params;
    if (static_cast<int>(x.size()) != params.Count() - 1) {
        throw std::invalid_argument("the model has " + std::to_string(params.Count() - 1) +
                                    " variables, x has " + std::to_string(x.size()));
    }
    for (std::size_t i = 0; i < x.size(); ++i) {
        params[static_cast<int>(i)].Value = x[i];
    }
    Model_->ToDimensionless(well);
    xD.clear();
    for (const auto& p : Model_->DimensionlessParams) {
        xD.push_back(p->Value);
    }
    // The storage unit on the row's reference length (rw unless it names one).
    double length = well.rw();
    if (const auto* member = dynamic_cast<const families::TMemberModel*>(Model_.get())) {
        if (const std::string_view code = member->Spec().Length.Code; !code.empty()) {
            const int i = families::TMemberModel::IndexOfAddress(params, code);
            length = i >= 0 ? params[i].Value : NaN;
        }
    }
    TRoadFactors factors;
    factors.C0t = Model_->TimeFactor(well);
    factors.C0p = Model_->PressureFactor(well);
    factors.C0q = 1.0 / std::abs(well.q());
    factors.C0C =
        1.0 / (2.0 * std::numbers::pi * well.phi() * well.Ct() * well.h() * length * length);
    return factors;
}

std::vector<double> TRoadModel::DomainMargins(std::span<const double> x,
                                              const TWellDataRecord& well) {
    std::vector<double> xD;
    Dimensionless(x, well, xD);
    std::vector<double> margins;
    const families::TMemberSpec& spec = Member().Spec();
    std::size_t position = 0;
    for (const auto& part : spec.Dimensionless.Parts) {
        for (const families::TListEntry& entry : part) {
            if (entry.Domain != families::TDomain::Any && position < xD.size()) {
                margins.push_back(Margin(entry.Domain, xD[position]));
            }
            ++position;
        }
    }
    // The per-fracture entries follow the parts.
    if (const families::TDomain domain = spec.PerFracture.Entry.Domain;
        !spec.PerFracture.Codes.empty() && domain != families::TDomain::Any) {
        for (; position < xD.size(); ++position) {
            margins.push_back(Margin(domain, xD[position]));
        }
    }
    if (const std::string_view code = spec.Storage.NeedsPositive; !code.empty()) {
        const int i = families::TMemberModel::IndexOfAddress(Model_->DimensionlessParams, code);
        margins.push_back(
            i >= 0 ? Margin(families::TDomain::Positive, xD[static_cast<std::size_t>(i)]) : -1.0);
    }
    return margins;
}

void TRoadModel::SetDimensionless(std::span<const double> xD) {
    TParamItems& list = Model_->DimensionlessParams;
    if (static_cast<int>(xD.size()) != list.Count()) {
        throw std::invalid_argument("the model has " + std::to_string(list.Count()) +
                                    " dimensionless values, xD has " + std::to_string(xD.size()));
    }
    for (std::size_t i = 0; i < xD.size(); ++i) {
        list[static_cast<int>(i)].Value = xD[i];
    }
}

void TRoadModel::Laplace(std::span<const double> xD, std::span<const double> s,
                         std::span<double> out) {
    families::TMemberModel& member = Member();
    SetDimensionless(xD);
    Status_.clear();
    for (std::size_t i = 0; i < s.size() && i < out.size(); ++i) {
        out[i] = member.PythonRoadLaplace(s[i]);
        if (std::isnan(out[i]) && Status_.empty()) {
            Status_ = member.Status;
        }
    }
}

void TRoadModel::Curve(std::span<const double> xD, std::span<const double> tD,
                       std::span<double> out) {
    SetDimensionless(xD);
    Status_.clear();
    for (std::size_t i = 0; i < tD.size() && i < out.size(); ++i) {
        out[i] = Model_->DimensionlessPressure(tD[i]);
        if (std::isnan(out[i]) && Status_.empty()) {
            Status_ = Model_->Status;
        }
    }
}

std::vector<families::TMemberModel::TInversionShare>
TRoadModel::Inversion(std::span<const double> xD, std::span<const double> tD) {
    families::TMemberModel& member = Member();
    SetDimensionless(xD);
    std::vector<families::TMemberModel::TInversionShare> shares;
    shares.reserve(tD.size());
    for (const double t : tD) {
        shares.push_back(member.InversionShareAt(t));
    }
    return shares;
}

std::vector<double> TRoadModel::StepTimes(std::span<const double> xD) {
    families::TMemberModel& member = Member();
    SetDimensionless(xD);
    return member.StepTableTimes();
}

std::vector<double> TRoadModel::LawFactors(std::span<const double> xD, std::span<const double> s) {
    families::TMemberModel& member = Member();
    SetDimensionless(xD);
    std::vector<double> out;
    out.reserve(s.size());
    for (const double x : s) {
        out.push_back(member.StorageLawFactor(x));
    }
    return out;
}

std::vector<double> TRoadModel::StepPressures(std::span<const double> xD,
                                              std::span<const double> table,
                                              std::span<const double> tD) {
    families::TMemberModel& member = Member();
    SetDimensionless(xD);
    std::vector<double> out;
    out.reserve(tD.size());
    for (const double t : tD) {
        out.push_back(member.StepPressureOver(table, t));
    }
    return out;
}

} // namespace tavix::python
