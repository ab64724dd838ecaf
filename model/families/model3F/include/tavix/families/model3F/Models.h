#pragma once
// The dual-porosity family with pseudo-steady interporosity flow and F-type
// changing storage: model3's root and members (tavix/families/model3/Models.h)
// with the early/late F law ("21.5" the early storage and "21.4" its time in
// hours; the descriptors' dimensionless "60.8" and "60.9") applied to the whole
// bounded response, the boundary members as the root.

#include "tavix/families/model3/Models.h"

namespace tavix {

namespace model3F {
// Every row of the family, the root first (model3's rows with the F law).
std::span<const families::TMemberSpec> MemberTable();
} // namespace model3F

class TModel3F : public families::TComputingMember {
public:
    TModel3F() : TModel3F("TModel3F") {}

protected:
    explicit TModel3F(std::string_view className)
        : TComputingMember(model3F::MemberTable(), className) {}
};

class TDualPorosityFDescriptor : public families::TDescriptorMember {
protected:
    explicit TDualPorosityFDescriptor(std::string_view className)
        : TDescriptorMember(model3F::MemberTable(), className) {}
};

TAVIX_MEMBER_CLASS(TModel3F11, TDualPorosityFDescriptor)
TAVIX_MEMBER_CLASS(TModel3F12, TDualPorosityFDescriptor)
TAVIX_MEMBER_CLASS(TModel3F21, TDualPorosityFDescriptor)
TAVIX_MEMBER_CLASS(TModel3F22, TDualPorosityFDescriptor)
TAVIX_MEMBER_CLASS(TModel3F23, TModel3F)
TAVIX_MEMBER_CLASS(TModel3F31, TModel3F)
TAVIX_MEMBER_CLASS(TModel3F32, TModel3F)
TAVIX_MEMBER_CLASS(TModel3F33, TModel3F)
TAVIX_MEMBER_CLASS(TModel3F34, TModel3F)
TAVIX_MEMBER_CLASS(TModel3F35, TModel3F)
TAVIX_MEMBER_CLASS(TModel3F36, TModel3F)
TAVIX_MEMBER_CLASS(TModel3F41, TModel3F)
TAVIX_MEMBER_CLASS(TModel3F42, TModel3F)
TAVIX_MEMBER_CLASS(TModel3F43, TModel3F)
TAVIX_MEMBER_CLASS(TModel3F51, TModel3F)
TAVIX_MEMBER_CLASS(TModel3F52, TModel3F)
TAVIX_MEMBER_CLASS(TModel3F53, TModel3F)
TAVIX_MEMBER_CLASS(TModel3F61, TDualPorosityFDescriptor)
TAVIX_MEMBER_CLASS(TModel3F62, TDualPorosityFDescriptor)
TAVIX_MEMBER_CLASS(TModel3F71, TModel3F)
TAVIX_MEMBER_CLASS(TModel3F72, TModel3F)
TAVIX_MEMBER_CLASS(TModel3F73, TModel3F)
TAVIX_MEMBER_CLASS(TModel3F81, TModel3F)
TAVIX_MEMBER_CLASS(TModel3F82, TModel3F)
TAVIX_MEMBER_CLASS(TModel3F83, TModel3F)
TAVIX_MEMBER_CLASS(TModel3F91, TModel3F)
TAVIX_MEMBER_CLASS(TModel3F92, TModel3F)
TAVIX_MEMBER_CLASS(TModel3F93, TModel3F)
TAVIX_MEMBER_CLASS(TModel3F94, TModel3F)
TAVIX_MEMBER_CLASS(TModel3F95, TModel3F)
TAVIX_MEMBER_CLASS(TModel3F96, TModel3F)

} // namespace tavix
