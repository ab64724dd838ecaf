// Every bounded member computes the reservoir its name describes.
//
// The twin table: a member of a family that has a limit in which it becomes a
// member of another family (no storage change, omega = 1, alike layers or
// zones, no threshold gradient, Newtonian flow, full penetration) is set to
// that limit and compared with that family's member whose display name has the
// same boundary words (the vertical well's family, or the two-zone composite's
// for a composite that keeps its zones), over tD 1e2 to 1e9, with a distance
// that differs on every side: a side string or a layout that pairs the
// distances with other sides than the name's computes another reservoir and
// misses its twin by per cents. The pairs are found from the model table's
// names (model_names_zh.tsv), never from a list of pairs; the members' side
// kinds and the meaning of each distance come from the names and from the
// convention of the families' lists (the first distance the upper side, then
// the middle of a U or the left side, the lower, the right). Bounds: 5e-4 of
// pD where the limit is the same problem inverted with the same terms, 2e-3
// with other terms, 0.3 % where the limit keeps another form of the skin.
//
// The name check: every member with a curve whose name names its boundary
// reaches, late, what the name says: a constant-pressure side or face a steady
// pD, a closed channel or U its half slope, a closed circle or rectangle the
// closed system's unit slope (at the family's limit, the rectangle's area from
// the pseudo-steady derivative), a fault or a closed wedge (at the limit) its
// radial level; a 120-degree wedge on the bisector is deaf to its second
// distance.
//
// One ctest entry per family (TwinTable_<family>); each prints its pairs, the
// limit, the worst difference and the members it does not cover, with why.

#include "CsvRows.h"
#include "MemberMaking.h"
#include "tavix/families/common/MemberModel.h"
#include "tavix/model/ModelTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using namespace tavix;
using namespace tavix::families;

namespace {

using G = TGeometry;

// ---- The boundary a display name describes ------------------------------------------

// The sides of each geometry in the order of its distances in the lists: 'O'
// the one side (a fault, a circle), 'U' the upper or first side, 'D' the lower
// or second, 'M' the middle of a U, 'L' the left side, 'R' the right.
std::string_view RolesOf(G geometry) {
    switch (geometry) {
    case G::Line:
    case G::Circle:
        return "O";
    case G::Channel:
    case G::Wedge:
        return "UD";
    case G::U:
        return "UMD";
    case G::Rectangle:
        return "ULDR";
    default:
        return "";
    }
}

// The members whose lists pair their distances otherwise: the homogeneous
// family's closed rectangle faces its first side with its second.
std::string_view RolesOfMember(std::string_view className, G geometry) {
    if (className == "TModel191") {
        return "UDLR";
    }
    return RolesOf(geometry);
}

struct TNamedBoundary {
    G Geometry = G::Other; // Other: the name names no boundary these checks read
    int Degrees = 0;
    std::string Kinds; // per side in RolesOf order: 'N', 'P'; empty for a mixed name
    bool Mixed = false;
    // A face of the layer at constant pressure (bottom water, a gas cap, a face
    // "定压" among the top and bottom's words): the whole reaches a steady pD.
    bool OpenFace = false;
};

bool operator==(const TNamedBoundary& a, const TNamedBoundary& b) {
    return a.Geometry == b.Geometry && a.Degrees == b.Degrees && a.Kinds == b.Kinds;
}

// Reads the words after the geometry's: "全封闭", "上边封闭下边定压",
// "中间封闭两边定压", "下定压其余封闭", "上左边封闭其余定压", "封闭断层" ...
std::optional<std::string> ReadKinds(std::string_view words, std::string_view roles) {
    std::string kinds(roles.size(), '?');
    const auto set = [&](char role, char kind) {
        const std::size_t at = roles.find(role);
        if (at != std::string_view::npos && kinds[at] == '?') {
            kinds[at] = kind;
        }
    };
    std::string named; // the sides named since the last kind word
    bool rest = false;
    bool assigned = false;
    std::size_t i = 0;
    const auto at = [&](std::string_view w) { return words.substr(i, w.size()) == w; };
    while (i < words.size()) {
        if (at("无限大")) {
            return std::nullopt; // a side that is no boundary: not these checks'
        }
        if (at("封闭") || at("定压")) {
            const char kind = at("封闭") ? 'N' : 'P';
            if (named.empty() && !rest) {
                if (assigned) {
                    break; // further words ("顶底边界封闭" ...) are not the sides'
                }
                kinds.assign(roles.size(), kind);
            } else if (rest) {
                for (char& k : kinds) {
                    k = k == '?' ? kind : k;
                }
            } else {
                for (char role : named) {
                    set(role, kind);
                }
            }
            named.clear();
            rest = false;
            assigned = true;
            i += 6;
            continue;
        }
        const std::pair<std::string_view, std::string_view> sides[] = {
            {"上", "U"}, {"下", "D"}, {"左", "L"}, {"右", "R"}, {"中间", "M"}, {"两边", "UD"}};
        bool matched = false;
        for (const auto& [word, role] : sides) {
            if (at(word)) {
                named += role;
                i += word.size();
                matched = true;
                break;
            }
        }
        if (matched) {
            continue;
        }
        if (at("其余")) {
            rest = true;
            i += 6;
            continue;
        }
        // Any other character (边, 断层, 储层, 全 ...): one UTF-8 character on.
        const unsigned char c = static_cast<unsigned char>(words[i]);
        i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    }
    if (kinds.find('?') != std::string::npos) {
        return std::nullopt;
    }
    return kinds;
}

TNamedBoundary ReadName(std::string_view name) {
    TNamedBoundary b;
    b.OpenFace = name.find("有底水") != std::string_view::npos ||
                 name.find("有气顶") != std::string_view::npos;
    // The top and bottom faces of a partially opened well are not lateral sides.
    if (const std::size_t faces = name.find("顶底"); faces != std::string_view::npos) {
        b.OpenFace = b.OpenFace || name.substr(faces).find("定压") != std::string_view::npos;
        name = name.substr(0, faces);
    }
    std::size_t after = std::string_view::npos;
    const auto find = [&](std::string_view word, G geometry) {
        if (after != std::string_view::npos) {
            return;
        }
        if (const std::size_t at = name.find(word); at != std::string_view::npos) {
            b.Geometry = geometry;
            after = at + word.size();
        }
    };
    find("方形", G::Rectangle);
    find("矩形", G::Rectangle);
    find("U型", G::U);
    find("平行", G::Channel);
    if (after == std::string_view::npos) {
        // "30度", "夹角120度": the angle's digits before "度".
        for (std::size_t at = name.find("度"); at != std::string_view::npos;
             at = name.find("度", at + 1)) {
            std::size_t first = at;
            while (first > 0 && name[first - 1] >= '0' && name[first - 1] <= '9') {
                --first;
            }
            if (first < at) {
                b.Geometry = G::Wedge;
                b.Degrees = std::stoi(std::string(name.substr(first, at - first)));
                after = at + 3;
                break;
            }
        }
    }
    find("直线", G::Line);
    find("圆形", G::Circle);
    if (after == std::string_view::npos) {
        const bool open = b.OpenFace;
        b = {};
        b.OpenFace = open;
        return b;
    }
    const std::string_view words = name.substr(after);
    if (words.find("混合") != std::string_view::npos) {
        b.Mixed = true;
        return b;
    }
    const std::optional<std::string> kinds = ReadKinds(words, RolesOf(b.Geometry));
    if (!kinds) {
        const bool open = b.OpenFace;
        b = {};
        b.OpenFace = open;
        return b;
    }
    b.Kinds = *kinds;
    return b;
}

// ---- The families' limits -----------------------------------------------------------

// A value of the dimensionless list, by its entry's label (or its code).
struct TSetting {
    std::string_view Entry;
    double Value;
};

// The limit in which a family's members become homogeneous members of the
// same boundaries (a changing storage is made neutral besides, by the row's
// own neutral setting). Exact: the limit is the homogeneous problem itself,
// held to 5e-4 of pD (two inversions, twelve or eight terms, different image
// sums); else to 0.3 %.
struct TFamilyLimit {
    std::string_view Family;
    std::vector<TSetting> Settings;
    std::string_view What;
    bool Exact = true;
    // The family of the twins where the limit keeps a reservoir of its own (a
    // composite's zones); empty: the well's family by the name's words.
    std::string_view Twin{};
    // The entries the twin takes from the member (its label there, the twin's).
    std::vector<std::pair<std::string_view, std::string_view>> Copied{};
};

// Every outer zone of a descriptor as the first (its mobility and diffusivity
// ratios 1); the open interval the whole layer.
std::vector<TSetting> AlikeZones() {
    std::vector<TSetting> settings = {{"51.1", 0.0}, {"b", 1.0}, {"M", 1.0}, {"eta", 1.0}};
    for (const char* label : {"M2", "eta2", "M3", "eta3", "M4", "eta4"}) {
        settings.push_back({label, 1.0});
    }
    return settings;
}

const std::vector<TFamilyLimit>& FamilyLimits() {
    static const std::vector<TFamilyLimit> limits = {
        {"model5", {}, "storage change neutral"},
        {"model6", {}, "storage change neutral"},
        {"model7", {}, "no leak (L 0)"},
        // The sand face without storage or skin: the well's CD and S alone, its
        // skin a drop between the storages where the twin's is the effective
        // radius (2e-3 apart at tD 1e2 while storage acts).
        {"model8", {{"CfD", 0.0}, {"Sf", 0.0}}, "no fracture storage (CfD 0, Sf 0)", false},
        {"model2", {{"M", 1.0}, {"eta", 1.0}}, "alike zones (M 1, eta 1)"},
        {"model3", {{"omega", 1.0}}, "omega 1"},
        {"model3F", {{"omega", 1.0}}, "omega 1, storage change neutral"},
        {"model3H", {{"omega", 1.0}}, "omega 1, storage change neutral"},
        {"model11", {{"omega", 1.0}}, "omega 1"},
        {"model11F", {{"omega", 1.0}}, "omega 1, storage change neutral"},
        {"model11H", {{"omega", 1.0}}, "omega 1, storage change neutral"},
        {"model10", {{"omega", 0.5}, {"kappa", 0.5}}, "alike layers (omega = kappa)"},
        {"model10F",
         {{"omega", 0.5}, {"kappa", 0.5}},
         "alike layers (omega = kappa), storage change neutral"},
        {"model10H",
         {{"omega", 0.5}, {"kappa", 0.5}},
         "alike layers (omega = kappa), storage change neutral"},
        {"model4", {{"omega", 0.5}, {"kappa", 0.5}}, "alike layers (omega = kappa)"},
        {"model4F",
         {{"omega", 0.5}, {"kappa", 0.5}},
         "alike layers (omega = kappa), storage change neutral"},
        {"model4H",
         {{"omega", 0.5}, {"kappa", 0.5}},
         "alike layers (omega = kappa), storage change neutral"},
        {"model15", {{"lambdaD", 0.0}}, "no threshold gradient (lambdaD 0)"},
        // The open interval the whole layer, from its top ("51.1" 0; the
        // layer's thickness is the interval's over b): the vertical series is
        // its first mode, the finite well; its skin a drop at the sand face where
        // the twin's is the effective radius (2e-3 apart at tD 1e2 in storage).
        {"model22", {{"51.1", 0.0}, {"b", 1.0}}, "full penetration (z1D 0, b 1)", false},
        {"model37", {{"51.1", 0.0}, {"b", 1.0}}, "full penetration (z1D 0, b 1)", false},
        // Newtonian flow: the power-law index 1 (the skin a drop at the sand
        // face, as above).
        {"model17", {{"n", 1.0}}, "Newtonian (n 1)", false},
        // The composites with a changing storage or a threshold gradient, at
        // their limit the two-zone composite family's members of their zones.
        {"model30",
         {},
         "storage change neutral",
         true,
         "model2",
         {{"M", "M"}, {"eta", "eta"}, {"r1D", "RD"}}},
        {"model29",
         {{"lambdaD", 0.0}},
         "no threshold gradient (lambdaD 0)",
         true,
         "model2",
         {{"M", "M"}, {"eta", "eta"}, {"r1D", "RD"}}},
        // The Python side's descriptors: every zone alike, the whole layer open.
        {"ModelMPY", AlikeZones(), "alike zones"},
        {"ModelMPY3", AlikeZones(), "alike zones, full penetration (z1D 0, b 1)", false},
        {"ModelMPY4", AlikeZones(), "alike zones, full penetration (z1D 0, b 1)", false},
        {"ModelMPY5", AlikeZones(), "alike zones"},
        {"ModelMPY6", AlikeZones(), "alike zones, full penetration (z1D 0, b 1)", false},
    };
    return limits;
}

const TFamilyLimit* LimitOf(std::string_view family) {
    for (const TFamilyLimit& limit : FamilyLimits()) {
        if (limit.Family == family) {
            return &limit;
        }
    }
    return nullptr;
}

// ---- Setting a member ---------------------------------------------------------------

int IndexOfEntry(const TMemberModel& m, std::string_view entry) {
    std::map<std::string_view, int> seen;
    for (const auto& part : m.Spec().Dimensionless.Parts) {
        for (const TListEntry& e : part) {
            ++seen[e.Code];
            if (e.Label == entry || e.Code == entry) {
                return TMemberModel::IndexOfAddress(m.DimensionlessParams,
                                                    AddressOf(e.Code, seen[e.Code]));
            }
        }
    }
    return -1;
}

bool Set(TMemberModel& m, std::string_view entry, double value) {
    const int at = IndexOfEntry(m, entry);
    if (at >= 0) {
        m.DimensionlessParams[at].Value = value;
    }
    return at >= 0;
}

void MakeStorageNeutral(TMemberModel& m) {
    const TStorageSpec& storage = m.Spec().Storage;
    if (storage.Apply == nullptr || storage.Neutral.Code.empty()) {
        return;
    }
    const TNeutralSetting& neutral = storage.Neutral;
    const int at = TMemberModel::IndexOfAddress(m.DimensionlessParams, neutral.Code);
    const int from = neutral.CopyFrom.empty()
                         ? -1
                         : TMemberModel::IndexOfAddress(m.DimensionlessParams, neutral.CopyFrom);
    if (at >= 0) {
        m.DimensionlessParams[at].Value =
            from >= 0 ? m.DimensionlessParams[from].Value : neutral.Value;
    }
}

// The distance of each side (well radii): a different one on every side.
double DistanceOf(char role) {
    switch (role) {
    case 'U':
        return 300.0;
    case 'M':
    case 'L':
        return 500.0;
    case 'D':
        return 800.0;
    case 'R':
        return 1100.0;
    default:
        return 0.0;
    }
}

// The 120-degree wedges whose well stands on the bisector by the first
// distance alone (their second is carried and has no effect).
bool OnBisector(const TMemberSpec& spec) {
    return spec.Boundary.Geometry == G::Wedge && spec.Boundary.Degrees == 120 &&
           spec.Boundary.Layout == OnTheBisector;
}

// Whether the row's list holds the distance in effective well radii (its fit
// value converts with the skin): the physical distance times e^S.
bool InEffectiveRadii(const TMemberSpec& spec, std::string_view code) {
    for (const TConversionRule& rule : spec.Conversion) {
        if (rule.To == code) {
            return rule.Kind == TConversion::RadiusWithSkin;
        }
    }
    return false;
}

// The member's distances by side: each code of its boundary takes its side's
// distance (a circle its radius), in the row's unit for it; on the bisector
// both distances the first.
void SetDistances(TMemberModel& m, std::string_view roles) {
    const TBoundarySpec& b = m.Spec().Boundary;
    const int skinAt = TMemberModel::IndexOfAddress(m.DimensionlessParams, m.Spec().Skin);
    const double skin = skinAt >= 0 ? m.DimensionlessParams[skinAt].Value : 0.0;
    for (std::size_t i = 0; i < b.Codes.size() && i < roles.size(); ++i) {
        const char role = OnBisector(m.Spec()) ? 'U' : roles[i];
        double d = DistanceOf(role);
        if (role == 'O') {
            d = b.Geometry == G::Circle ? 1000.0 : 300.0;
        }
        if (InEffectiveRadii(m.Spec(), b.Codes[i])) {
            d *= std::exp(skin);
        }
        const int at = TMemberModel::IndexOfAddress(m.DimensionlessParams, b.Codes[i]);
        if (at >= 0) {
            m.DimensionlessParams[at].Value = d;
        }
    }
}

TMemberModel* AsMember(const std::unique_ptr<TModel>& model) {
    return dynamic_cast<TMemberModel*>(model.get());
}

// A member's sides from its name, in the order of its roles; a mixed name says
// no order, and its row's own is the one it shows.
std::string KindsByName(const TNamedBoundary& named, const TMemberSpec& spec) {
    if (!named.Mixed) {
        return named.Kinds;
    }
    const std::string_view sides = spec.Boundary.Sides;
    return sides.size() == 2 && sides.find('N') != std::string_view::npos &&
                   sides.find('P') != std::string_view::npos
               ? std::string(sides)
               : std::string();
}

// ---- The homogeneous twins ------------------------------------------------------------

struct TTwin {
    const TModelTableEntry* Entry;
    TNamedBoundary Boundary; // in RolesOf order
};

// The family whose members are the well a name describes in a homogeneous
// reservoir: the vertical well's; none for a fracture, a horizontal well or
// several wells.
std::string_view WellFamilyOf(std::string_view name) {
    const auto has = [name](std::string_view word) {
        return name.find(word) != std::string_view::npos;
    };
    // The fractures' families read one fracture at different points (the
    // descriptors' uniform flux at its centre, the uniform-flux family's circle
    // at 0.732 half-lengths): no member of one is another's at a limit.
    if (has("水平井") || has("多井") || has("邻井") || has("垂直裂缝") || has("压裂")) {
        return {};
    }
    return "model1";
}

// A family's members with a curve and constant storage, by the boundary their
// names describe.
const std::vector<TTwin>& TwinMembers(std::string_view family) {
    static std::map<std::string_view, std::vector<TTwin>> byFamily;
    auto [it, added] = byFamily.try_emplace(family);
    if (!added) {
        return it->second;
    }
    std::vector<TTwin>& all = it->second;
    {
        for (const TModelTableEntry& entry : ModelTable()) {
            if (entry.Family != family || ModelCreator(entry) == nullptr) {
                continue;
            }
            const std::unique_ptr<TModel> model = test::MakeMember(entry.Code, "");
            const TMemberModel* m = AsMember(model);
            if (m == nullptr || !m->HasKernel() || m->Spec().Storage.Apply != nullptr ||
                m->Spec().Storage.Key != TStorageKey::Constant) {
                continue;
            }
            const TNamedBoundary named = ReadName(entry.Name);
            if (named.Geometry == G::Other || named.Mixed) {
                continue;
            }
            all.push_back({&entry, named});
        }
    }
    return all;
}

const TTwin* FindTwin(std::string_view family, const TNamedBoundary& boundary) {
    if (family.empty()) {
        return nullptr;
    }
    for (const TTwin& twin : TwinMembers(family)) {
        if (twin.Boundary == boundary) {
            return &twin;
        }
    }
    return nullptr;
}

// ---- The checks -------------------------------------------------------------------------

double LogDerivative(TModel& model, double t) {
    const double h = 0.05;
    return (model.DimensionlessPressure(t * std::exp(h)) -
            model.DimensionlessPressure(t * std::exp(-h))) /
           (2.0 * h);
}

struct TPairResult {
    double Worst = 0.0;
    double At = 0.0;
};

// The largest relative difference of pD from tD 1e2 to 1e9, two times a decade.
TPairResult Compare(TModel& member, TModel& twin) {
    TPairResult r;
    for (int i = 0; i <= 14; ++i) {
        const double t = std::pow(10.0, 2.0 + 0.5 * i);
        const double p = twin.DimensionlessPressure(t);
        const double q = member.DimensionlessPressure(t);
        const double d =
            std::isfinite(p) && std::isfinite(q) ? std::abs(q - p) / std::abs(p) : INFINITY;
        if (!(d <= r.Worst) || r.At == 0.0) {
            r.Worst = d;
            r.At = t;
        }
    }
    return r;
}

// The member set for a check: CD 100, S 1, no linear term, the family's limit
// (and a neutral storage) where it has one, each side's own distance.
void Prepare(TMemberModel& m, const TFamilyLimit* limit, std::string_view roles,
             double skin = 1.0) {
    m.Params[0].Value = 0.05;
    Set(m, "CD", 100.0);
    // The well's skin (a sand face's of its own, Sf, is the family's limit's).
    if (!Set(m, "S", skin)) {
        Set(m, m.Spec().Skin, skin);
    }
    // An outer pressure changing at the rate M ("M干扰") adds M tD to any
    // reservoir: the boundaries are checked without it.
    if (!m.Spec().LinearTerm.empty()) {
        Set(m, m.Spec().LinearTerm, 0.0);
    }
    if (std::string_view(m.Entry().Name).find("M干扰") != std::string_view::npos) {
        Set(m, "M", 0.0);
    }
    if (limit != nullptr) {
        for (const TSetting& s : limit->Settings) {
            Set(m, s.Entry, s.Value);
        }
        MakeStorageNeutral(m);
    }
    SetDistances(m, roles);
}

// The closed rectangle's area (well radii squared) from the pseudo-steady
// derivative: tD dpD/dtD = 2 pi tD/(A + 2 pi CD).
double AreaFromSlope(TModel& model, double t, double cd) {
    return 2.0 * M_PI * t / LogDerivative(model, t) - 2.0 * M_PI * cd;
}

// What the name says the member does late.
void ExpectWhatTheNameSays(TMemberModel& m, const TNamedBoundary& b, std::string_view kinds,
                           bool atLimit) {
    const bool open = b.OpenFace || kinds.find('P') != std::string_view::npos;
    const double d8 = LogDerivative(m, 1e8);
    const double d9 = LogDerivative(m, 1e9);
    if (open) {
        // Small and falling, or at the steady state within the inversion's noise.
        EXPECT_LT(std::abs(d9), 0.02) << "a constant-pressure side or face: pD levels off";
        EXPECT_LE(d9, std::max(d8, 0.0) + 1e-4)
            << "a constant-pressure side or face: pD levels off";
        return;
    }
    switch (b.Geometry) {
    case G::Circle:
    case G::Rectangle:
        EXPECT_NEAR(d9 / d8, 10.0, 0.3) << "closed: the unit slope";
        if (atLimit && b.Geometry == G::Rectangle) {
            const double area =
                (DistanceOf('U') + DistanceOf('D')) * (DistanceOf('L') + DistanceOf('R'));
            EXPECT_NEAR(AreaFromSlope(m, 1e9, 100.0), area, 0.01 * area)
                << "the closed rectangle's area from its pseudo-steady derivative";
        }
        break;
    case G::Channel:
    case G::U:
        EXPECT_NEAR(d9 / d8, std::sqrt(10.0), 0.1) << "a closed channel: the half slope";
        break;
    case G::Line:
        if (atLimit) {
            EXPECT_NEAR(d9, 1.0, 0.02) << "a sealing fault: the derivative doubles";
        }
        break;
    case G::Wedge:
        if (atLimit) {
            const double level = 180.0 / b.Degrees;
            EXPECT_NEAR(d9, level, 0.02 * level) << "a closed wedge: its share of radial flow";
        }
        break;
    default:
        break;
    }
}

// ---- The fractured wells against their physics -------------------------------------
//
// The fracture families have no member of another family at a limit (each
// reads its fracture at its own point): they are held instead to what the
// physics their names describe gives, row by row of fracture_checks.csv
// (tools/oracles/fracturechecks.py): the early linear and bilinear flow, the
// pseudo-radial skin, the uniform-flux fracture read at the well (or at 0.732
// half-lengths, the infinite-conductivity equivalent), the finite-conductivity
// fracture solved on graded segments (beside a line, in a circle with its
// exact field, in a dual-porosity reservoir), and each boundary's limit (the
// steady levels, the doubled derivative, the pseudo-steady rise, the distant
// boundary). A row names one or more classes; a changing-storage member is
// set to its neutral storage.

struct TPhysicsRow {
    std::string Family;
    std::string Check;
    std::vector<std::string> Classes;
    std::vector<std::pair<std::string, double>> Values;
    double T = 0.0;
    std::optional<double> P;
    std::optional<double> Dp;
    double Rel = 0.0;
    double Abs = 0.0;
    std::optional<double> Dtol;
};

std::vector<std::string> SplitAt(const std::string& text, char at) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (from <= text.size()) {
        const std::size_t to = std::min(text.find(at, from), text.size());
        if (to > from) {
            parts.push_back(text.substr(from, to - from));
        }
        from = to + 1;
    }
    return parts;
}

std::optional<double> Number(const std::string& cell) {
    if (cell.empty()) {
        return std::nullopt;
    }
    return std::stod(cell);
}

const std::vector<TPhysicsRow>& PhysicsRows() {
    static const std::vector<TPhysicsRow> rows = [] {
        std::vector<TPhysicsRow> all;
        for (const auto& cells : test::ReadCsvRows("fracture_checks.csv")) {
            if (cells.size() < 9) {
                continue;
            }
            TPhysicsRow r;
            r.Family = cells[0];
            r.Check = cells[1];
            r.Classes = SplitAt(cells[2], '|');
            for (const std::string& pair : SplitAt(cells[3], ' ')) {
                const std::size_t eq = pair.find('=');
                r.Values.emplace_back(pair.substr(0, eq), std::stod(pair.substr(eq + 1)));
            }
            r.T = std::stod(cells[4]);
            r.P = Number(cells[5]);
            r.Dp = Number(cells[6]);
            r.Rel = std::stod(cells[7]);
            r.Abs = std::stod(cells[8]);
            r.Dtol = cells.size() > 9 ? Number(cells[9]) : std::nullopt;
            all.push_back(std::move(r));
        }
        return all;
    }();
    return rows;
}

bool HasPhysicsRows(std::string_view family) {
    return std::any_of(PhysicsRows().begin(), PhysicsRows().end(),
                       [family](const TPhysicsRow& r) { return r.Family == family; });
}

// Per check: the comparisons, the worst use of the bound in pD (|difference|
// over rel pD + abs) and in the log derivative, and where.
struct TCheckFigures {
    int Count = 0;
    double WorstP = 0.0;   // relative difference of pD at the worst use (absolute:
    bool Absolute = false; // where the row bounds it absolutely)
    double WorstPUse = 0.0;
    std::string WorstPAt;
    double WorstD = 0.0; // difference of t dpD/dt at its worst use
    double WorstDUse = 0.0;
    std::string WorstDAt;
};

void CheckPhysics(const std::string& family) {
    std::map<std::string, TCheckFigures> figures;
    std::vector<std::string> order;
    for (const TPhysicsRow& row : PhysicsRows()) {
        if (row.Family != family) {
            continue;
        }
        for (const std::string& cls : row.Classes) {
            SCOPED_TRACE(cls + " " + row.Check + " tD " + std::to_string(row.T));
            const std::unique_ptr<TModel> model = test::MakeMemberClass(cls, "");
            TMemberModel* m = AsMember(model);
            ASSERT_NE(m, nullptr) << cls;
            for (const auto& [code, value] : row.Values) {
                ASSERT_TRUE(Set(*m, code, value)) << cls << " has no entry " << code;
            }
            // A changing storage changes a storage: without one (CD 0) only the
            // constant-storage member of the row is asked.
            const int cd = IndexOfEntry(*m, "CD");
            if (m->Spec().Storage.Apply != nullptr && cd >= 0 &&
                m->DimensionlessParams[cd].Value == 0.0) {
                continue;
            }
            MakeStorageNeutral(*m);
            if (!figures.contains(row.Check)) {
                order.push_back(row.Check);
            }
            TCheckFigures& f = figures[row.Check];
            ++f.Count;
            char at[96];
            std::snprintf(at, sizeof at, "%s tD %.3g", cls.c_str(), row.T);
            if (row.P) {
                const double p = m->DimensionlessPressure(row.T);
                const double bound = row.Rel * std::abs(*row.P) + row.Abs;
                EXPECT_LE(std::abs(p - *row.P), bound) << "pD " << p << " against " << *row.P;
                const double use = std::isfinite(p) ? std::abs(p - *row.P) / bound : INFINITY;
                if (!(use <= f.WorstPUse)) {
                    f.WorstPUse = use;
                    // Relative, or absolute where the row's bound is.
                    f.WorstP = std::abs(p - *row.P) / (row.Rel > 0.0 ? std::abs(*row.P) : 1.0);
                    f.WorstPAt = at;
                    f.Absolute = row.Rel == 0.0;
                }
            }
            if (row.Dp && row.Dtol) {
                const double d = LogDerivative(*m, row.T);
                EXPECT_LE(std::abs(d - *row.Dp), *row.Dtol)
                    << "t dpD/dt " << d << " against " << *row.Dp;
                const double use = std::isfinite(d) ? std::abs(d - *row.Dp) / *row.Dtol : INFINITY;
                if (!(use <= f.WorstDUse)) {
                    f.WorstDUse = use;
                    f.WorstD = std::abs(d - *row.Dp);
                    f.WorstDAt = at;
                }
            }
        }
    }
    for (const std::string& check : order) {
        const TCheckFigures& f = figures[check];
        std::printf("  physics: %-48s %4d  pD worst %.1e%s (%.0f %% of its bound, %s)",
                    check.c_str(), f.Count, f.WorstP, f.Absolute ? " absolute" : "",
                    100.0 * f.WorstPUse, f.WorstPAt.empty() ? "-" : f.WorstPAt.c_str());
        if (!f.WorstDAt.empty()) {
            std::printf("; t dpD/dt worst %.1e (%.0f %%, %s)", f.WorstD, 100.0 * f.WorstDUse,
                        f.WorstDAt.c_str());
        }
        std::printf("\n");
    }
}

// ---- Monotone curves --------------------------------------------------------------------
//
// A well produced at a constant rate draws its pressure down the more, the
// longer it flows: pD rises and its log derivative is positive, whatever the
// reservoir, held here to -1e-3 (the inversion's noise). Once the derivative
// has fallen below 1e-2 towards a constant-pressure boundary's steady state,
// the inversion's ringing about that state decides its sign: up to 2.6e-3
// where the state is reached abruptly (a constant-pressure circle), held to
// -4e-3. A member may have no value where its model ends (the
// pressure-sensitive transform's limit) if it says why. Every fracture member
// of the families held to their physics is asked from tD 1e-3 to 1e10, four
// times a decade, at its defaults (a line at its default distance, 50
// half-lengths), and the constant-storage members without storage and skin.

constexpr double DerivativeNoise = 1e-3;
constexpr double SteadyStateRinging = 4e-3;

void CheckMonotone(const std::string& family) {
    int members = 0;
    double lowest = INFINITY; // the lowest derivative over its noise bound
    double lowestD = INFINITY;
    std::string lowestAt;
    for (const TModelTableEntry& entry : ModelTable()) {
        if (entry.Family != family || ModelCreator(entry) == nullptr ||
            std::string_view(entry.Name).find("裂缝") == std::string_view::npos) {
            continue;
        }
        for (const bool bare : {false, true}) {
            const std::unique_ptr<TModel> model = test::MakeMember(entry.Code, "");
            TMemberModel* m = AsMember(model);
            if (m == nullptr || m->NumericalModel || !m->HasKernel()) {
                break;
            }
            m->Params[0].Value = 0.05;
            if (bare) {
                if (m->Spec().Storage.Apply != nullptr || !Set(*m, "CD", 0.0)) {
                    continue;
                }
                if (!Set(*m, "S", 0.0)) {
                    Set(*m, m->Spec().Skin, 0.0);
                }
            }
            MakeStorageNeutral(*m);
            members += bare ? 0 : 1;
            SCOPED_TRACE(std::string(entry.ClassName) + (bare ? " without storage" : ""));
            bool steady = false;
            for (int i = 0; i <= 52; ++i) {
                const double t = std::pow(10.0, -3.0 + 0.25 * i);
                constexpr double h = 0.05;
                const double early = m->DimensionlessPressure(t * std::exp(-h));
                const double late = m->DimensionlessPressure(t * std::exp(h));
                if (!std::isfinite(late)) {
                    EXPECT_TRUE(std::isfinite(early)) << "no value at tD " << t;
                    EXPECT_FALSE(m->Status.empty()) << "no value and no reason at tD " << t;
                    break;
                }
                const double d = (late - early) / (2.0 * h);
                steady = steady || (m->Spec().Invariants.Late == TLate::LevelsOff && d < 1e-2);
                const double noise = steady ? SteadyStateRinging : DerivativeNoise;
                EXPECT_GT(d, -noise) << "pD falls at tD " << t;
                if (d / noise < lowest) {
                    lowest = d / noise;
                    lowestD = d;
                    char at[96];
                    std::snprintf(at, sizeof at, "%s%s tD %.3g",
                                  std::string(entry.ClassName).c_str(), bare ? " (no storage)" : "",
                                  t);
                    lowestAt = at;
                }
            }
        }
    }
    std::printf("  monotone: %d fracture members; t dpD/dt at its lowest against its noise "
                "bound: %.1e, bound %.0e (%s)\n",
                members, lowestD, -lowestD / lowest, lowestAt.c_str());
}

struct TCoverage {
    int Pairs = 0;
    int NameChecks = 0;
    std::vector<std::string> NotPaired; // member: why
};

// One member: its twin at the family's limit, and its name.
void CheckMember(const TModelTableEntry& entry, const std::string& shape, TCoverage& coverage) {
    SCOPED_TRACE(std::string(entry.ClassName) + " " + std::string(entry.Name));
    const std::unique_ptr<TModel> model = test::MakeMember(entry.Code, shape);
    TMemberModel* m = AsMember(model);
    ASSERT_NE(m, nullptr);
    const std::string cls(entry.ClassName);
    if (m->NumericalModel || !m->HasKernel()) {
        coverage.NotPaired.push_back(cls + ": no curve in the program (the Python side's)");
        return;
    }
    const TMemberSpec& spec = m->Spec();
    const TNamedBoundary named = ReadName(entry.Name);
    if (named.Geometry == G::Other) {
        if (named.OpenFace) {
            // Laterally unbounded behind a constant-pressure face: steady late.
            Prepare(*m, nullptr, std::string_view());
            ExpectWhatTheNameSays(*m, named, "", false);
            ++coverage.NameChecks;
        }
        if (spec.Boundary.Geometry != G::Infinite) {
            coverage.NotPaired.push_back(cls + ": its name names no lateral boundary");
        }
        return;
    }
    const std::string kinds = KindsByName(named, spec);
    ASSERT_FALSE(kinds.empty()) << "a mixed name on a row without one side of each kind";
    const std::string_view roles = RolesOfMember(entry.ClassName, named.Geometry);
    const bool bySides = spec.Boundary.Codes.size() == roles.size();
    const TFamilyLimit* limit = LimitOf(entry.Family);

    // The twin at the family's limit.
    TNamedBoundary canonical = named;
    canonical.Mixed = false;
    canonical.Kinds = kinds;
    const std::string_view twinFamily =
        limit != nullptr && !limit->Twin.empty() ? limit->Twin : WellFamilyOf(entry.Name);
    const TTwin* twin =
        limit != nullptr && bySides && !named.OpenFace ? FindTwin(twinFamily, canonical) : nullptr;
    if (entry.Family == "model1") {
        // The twins themselves: their names are checked below.
    } else if (!bySides) {
        coverage.NotPaired.push_back(cls + ": its boundary has no distance for each side");
    } else if (limit == nullptr) {
        coverage.NotPaired.push_back(cls + ": no limit in the homogeneous family" +
                                     (HasPhysicsRows(entry.Family)
                                          ? std::string(" (held to its physics below)")
                                          : std::string()));
    } else if (twin == nullptr) {
        coverage.NotPaired.push_back(
            cls + ": no member of " +
            (twinFamily.empty() ? std::string("its well") : std::string(twinFamily)) +
            " with its boundary" + (named.OpenFace ? " (a constant-pressure face)" : ""));
    } else {
        const std::unique_ptr<TModel> twinModel = test::MakeMember(twin->Entry->Code, shape);
        TMemberModel* t = AsMember(twinModel);
        ASSERT_NE(t, nullptr);
        // A well without storage, where the skin as a drop at the sand face and
        // the twin's effective radius part most early: both without skin.
        const bool withStorage = IndexOfEntry(*m, "CD") >= 0;
        const double skin = withStorage ? 1.0 : 0.0;
        Prepare(*m, limit, roles, skin);
        Prepare(*t, nullptr, RolesOfMember(twin->Entry->ClassName, named.Geometry), skin);
        for (const auto& [from, to] : limit->Copied) {
            const int at = IndexOfEntry(*m, from);
            ASSERT_GE(at, 0) << from;
            Set(*t, to, m->DimensionlessParams[at].Value);
        }
        if (!withStorage) {
            Set(*t, "CD", 0.0);
        }
        if (OnBisector(spec)) {
            // The twin's well on the bisector too.
            Set(*t, spec.Boundary.Codes[1], DistanceOf('U'));
        }
        const TPairResult r = Compare(*m, *t);
        // Where the two invert with different terms (a constant-pressure side's
        // twelve, a descriptor's eight), the fewer terms' accuracy after the
        // storage hump: 2e-3, as the contract's siblings.
        const double bound = !limit->Exact                                      ? 3e-3
                             : m->StehfestTermCount() == t->StehfestTermCount() ? 5e-4
                                                                                : 2e-3;
        EXPECT_LE(r.Worst, bound) << "against " << twin->Entry->ClassName << " at tD " << r.At;
        std::printf("  %-14s %-14s %-50s worst %.2e at tD %.0e (bound %.0e)%s\n", cls.c_str(),
                    std::string(twin->Entry->ClassName).c_str(), std::string(limit->What).c_str(),
                    r.Worst, r.At, bound, r.Worst <= bound ? "" : "  OUTSIDE");
        ++coverage.Pairs;
    }

    // The name check, at the limit where there is one.
    const std::unique_ptr<TModel> fresh = test::MakeMember(entry.Code, shape);
    TMemberModel* n = AsMember(fresh);
    Prepare(*n, limit, bySides ? roles : std::string_view());
    ExpectWhatTheNameSays(*n, canonical, kinds, limit != nullptr || entry.Family == "model1");
    if (OnBisector(spec)) {
        const double before = n->DimensionlessPressure(1e6);
        Set(*n, spec.Boundary.Codes[1], 3.0 * DistanceOf('D'));
        EXPECT_NEAR(n->DimensionlessPressure(1e6), before, 1e-12 * before)
            << "on the bisector: the second distance has no effect";
    }
    ++coverage.NameChecks;
}

class TFamilyTwins : public testing::Test {
public:
    explicit TFamilyTwins(std::string family) : Family_(std::move(family)) {}
    void TestBody() override {
        TCoverage coverage;
        std::printf("%s:\n", Family_.c_str());
        for (const TModelTableEntry& entry : ModelTable()) {
            if (entry.Family != Family_ || ModelCreator(entry) == nullptr) {
                continue;
            }
            const std::unique_ptr<TModel> probe = test::MakeMember(entry.Code, "");
            const TMemberModel* member = AsMember(probe);
            if (member == nullptr) {
                continue;
            }
            // The rows whose blocks are spheres or slabs: the first shape (the
            // twin's limit takes the blocks out).
            CheckMember(entry, member->ContextNeeds().Reads(ceBlockShape) ? "1" : "", coverage);
        }
        std::printf("  %d pairs, %d name checks\n", coverage.Pairs, coverage.NameChecks);
        for (const std::string& why : coverage.NotPaired) {
            std::printf("  not paired: %s\n", why.c_str());
        }
        if (HasPhysicsRows(Family_)) {
            CheckPhysics(Family_);
            CheckMonotone(Family_);
        }
    }

private:
    std::string Family_;
};

// One test per built family, registered from the model table.
const bool Registered = [] {
    std::set<std::string_view> families;
    for (const TModelTableEntry& entry : ModelTable()) {
        if (entry.Built && !entry.Family.empty()) {
            families.insert(entry.Family);
        }
    }
    for (std::string_view family : families) {
        const std::string name(family);
        testing::RegisterTest(("TwinTable_" + name).c_str(), "MembersAreTheReservoirsTheirNamesSay",
                              nullptr, nullptr, __FILE__, __LINE__,
                              [name]() -> testing::Test* { return new TFamilyTwins(name); });
    }
    return true;
}();

// The reading of the names, on the words the families use.
TEST(TwinTableNames, TheBoundaryWordsOfTheNamesAreRead) {
    const struct {
        std::string_view Name;
        G Geometry;
        int Degrees;
        std::string_view Kinds; // "" for a mixed name
    } cases[] = {
        {"均质泄露变井储U型中间封闭两边定压断层", G::U, 0, "PNP"},
        {"均质泄露变井储U型中间定压两边封闭断层", G::U, 0, "NPN"},
        {"均质U型上边定压中间定压下边封闭断层", G::U, 0, "PPN"},
        {"均质U型下定压其余封闭断层", G::U, 0, "NNP"},
        {"1个表皮的双渗透U型中间封闭其余定压储层", G::U, 0, "PNP"},
        {"均质F变井储方形全封闭", G::Rectangle, 0, "NNNN"},
        {"复合方形上下边封闭其余定压", G::Rectangle, 0, "NPNP"},
        {"均质方形上左边封闭其余定压", G::Rectangle, 0, "NNPP"},
        {"均质平行上边封闭下边定压储层", G::Channel, 0, "NP"},
        {"双重孔隙储层拟稳态单渗平行封闭模型", G::Channel, 0, "NN"},
        {"低速非达西(夹角30度混合)", G::Wedge, 30, ""},
        {"双孔拟稳态120度封闭断层", G::Wedge, 120, "NN"},
        {"均质60度上边定压下边封闭", G::Wedge, 60, "PN"},
        {"部分打开储层无限大(无底水、无气顶)直线定压", G::Line, 0, "P"},
        {"部分打开均匀流量垂直裂缝均质圆形封闭顶底边界（全封闭）模型", G::Circle, 0, "N"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Name));
        const TNamedBoundary b = ReadName(c.Name);
        EXPECT_EQ(b.Geometry, c.Geometry);
        EXPECT_EQ(b.Degrees, c.Degrees);
        EXPECT_EQ(b.Kinds, c.Kinds);
        EXPECT_EQ(b.Mixed, c.Kinds.empty());
    }
    // Names that name no lateral boundary, or a side that is none.
    for (std::string_view name : {"均质无限大", "部分打开有限导流垂直裂缝无限大顶底边界全封闭模型",
                                  "压裂直井三区线性复合矩形边界上无限大右定压其余封闭"}) {
        EXPECT_EQ(ReadName(name).Geometry, G::Other) << name;
    }
}

} // namespace
