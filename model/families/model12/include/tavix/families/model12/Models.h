#pragma once
// The finite-conductivity fracture family (model12): a vertical well cut by one
// vertical fracture.
//   - TModel12, 12F, 12H: the fracture solved segment by segment (the shared
//     FiniteConductivityFracture), and 1211/1212, 1231/1232, 1251/1252 the same
//     fracture beside a straight line across its axis (the image fracture);
//   - the bilinear-flow closed forms: single porosity (1217, 1237, 1257),
//     pressure-sensitive (1214, 1234, 1254), dual porosity (1218, 1238, 1258),
//     dual porosity and pressure-sensitive (1213, 1233, 1253), with adsorption
//     (1220, 1240, 1260);
//   - the trilinear-flow closed forms: pressure-sensitive single (1215, 1235,
//     1255) and dual porosity (1216, 1236, 1256), with adsorption (1221, 1241,
//     1261), and the Python-identified dual-porosity members (1219, 1239, 1259);
//   - the uniform-flux fracture in a two-zone (1201) and a three-zone (1202)
//     radial composite.
// Each member refers its storage, time and conversions to one length: the
// half-length where its fit list has one, else the well radius (Members.cpp).

#include "tavix/families/common/MemberModel.h"

#include <span>

namespace tavix {

namespace model12 {
std::span<const families::TMemberSpec> MemberTable();
} // namespace model12

class TModel12 : public families::TComputingMember {
public:
    TModel12() : TModel12("TModel12") {}

protected:
    explicit TModel12(std::string_view className)
        : TComputingMember(model12::MemberTable(), className) {}
};

class TFiniteConductivityDescriptor : public families::TDescriptorMember {
protected:
    explicit TFiniteConductivityDescriptor(std::string_view className)
        : TDescriptorMember(model12::MemberTable(), className) {}
};

TAVIX_MEMBER_CLASS(TModel12F, TModel12)
TAVIX_MEMBER_CLASS(TModel12H, TModel12)
TAVIX_MEMBER_CLASS(TModel1211, TModel12)
TAVIX_MEMBER_CLASS(TModel1212, TModel12)
TAVIX_MEMBER_CLASS(TModel1231, TModel12)
TAVIX_MEMBER_CLASS(TModel1232, TModel12)
TAVIX_MEMBER_CLASS(TModel1251, TModel12)
TAVIX_MEMBER_CLASS(TModel1252, TModel12)
TAVIX_MEMBER_CLASS(TModel1217, TModel12)
TAVIX_MEMBER_CLASS(TModel1237, TModel12)
TAVIX_MEMBER_CLASS(TModel1257, TModel12)
TAVIX_MEMBER_CLASS(TModel1214, TModel12)
TAVIX_MEMBER_CLASS(TModel1234, TModel12)
TAVIX_MEMBER_CLASS(TModel1254, TModel12)
TAVIX_MEMBER_CLASS(TModel1218, TModel12)
TAVIX_MEMBER_CLASS(TModel1238, TModel12)
TAVIX_MEMBER_CLASS(TModel1258, TModel12)
TAVIX_MEMBER_CLASS(TModel1213, TModel12)
TAVIX_MEMBER_CLASS(TModel1233, TModel12)
TAVIX_MEMBER_CLASS(TModel1253, TModel12)
TAVIX_MEMBER_CLASS(TModel1220, TModel12)
TAVIX_MEMBER_CLASS(TModel1240, TModel12)
TAVIX_MEMBER_CLASS(TModel1260, TModel12)
TAVIX_MEMBER_CLASS(TModel1221, TModel12)
TAVIX_MEMBER_CLASS(TModel1241, TModel12)
TAVIX_MEMBER_CLASS(TModel1261, TModel12)
TAVIX_MEMBER_CLASS(TModel1215, TModel12)
TAVIX_MEMBER_CLASS(TModel1235, TModel12)
TAVIX_MEMBER_CLASS(TModel1255, TModel12)
TAVIX_MEMBER_CLASS(TModel1216, TModel12)
TAVIX_MEMBER_CLASS(TModel1236, TModel12)
TAVIX_MEMBER_CLASS(TModel1256, TModel12)
TAVIX_MEMBER_CLASS(TModel1219, TFiniteConductivityDescriptor)
TAVIX_MEMBER_CLASS(TModel1239, TFiniteConductivityDescriptor)
TAVIX_MEMBER_CLASS(TModel1259, TFiniteConductivityDescriptor)
TAVIX_MEMBER_CLASS(TModel1201, TModel12)
TAVIX_MEMBER_CLASS(TModel1201F, TModel12)
TAVIX_MEMBER_CLASS(TModel1201H, TModel12)
TAVIX_MEMBER_CLASS(TModel1202, TModel12)
TAVIX_MEMBER_CLASS(TModel1202F, TModel12)
TAVIX_MEMBER_CLASS(TModel1202H, TModel12)

} // namespace tavix
