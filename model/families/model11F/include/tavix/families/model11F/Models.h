#pragma once
// The dual-porosity family with transient interporosity flow and F-type
// changing storage: model11's root and members (tavix/families/model11/Models.h)
// with the early/late F law applied to the whole bounded response.
#include "tavix/families/model11/Models.h"

namespace tavix {

namespace model11F {
// Every row of the family, the root first (model11's rows with the F law).
std::span<const families::TMemberSpec> MemberTable();
} // namespace model11F

class TModel11F : public families::TComputingMember {
public:
    TModel11F() : TModel11F("TModel11F") {}

protected:
    explicit TModel11F(std::string_view className)
        : TComputingMember(model11F::MemberTable(), className) {}
};

class TTransientDualPorosityFDescriptor : public families::TDescriptorMember {
protected:
    explicit TTransientDualPorosityFDescriptor(std::string_view className)
        : TDescriptorMember(model11F::MemberTable(), className) {}
};

TAVIX_MEMBER_CLASS(TModel11F11, TTransientDualPorosityFDescriptor)
TAVIX_MEMBER_CLASS(TModel11F12, TTransientDualPorosityFDescriptor)
TAVIX_MEMBER_CLASS(TModel11F21, TModel11F)
TAVIX_MEMBER_CLASS(TModel11F22, TModel11F)
TAVIX_MEMBER_CLASS(TModel11F23, TModel11F)
TAVIX_MEMBER_CLASS(TModel11F31, TModel11F)
TAVIX_MEMBER_CLASS(TModel11F32, TModel11F)
TAVIX_MEMBER_CLASS(TModel11F33, TModel11F)
TAVIX_MEMBER_CLASS(TModel11F34, TModel11F)
TAVIX_MEMBER_CLASS(TModel11F35, TModel11F)
TAVIX_MEMBER_CLASS(TModel11F36, TModel11F)
TAVIX_MEMBER_CLASS(TModel11F41, TModel11F)
TAVIX_MEMBER_CLASS(TModel11F42, TModel11F)
TAVIX_MEMBER_CLASS(TModel11F43, TModel11F)
TAVIX_MEMBER_CLASS(TModel11F51, TModel11F)
TAVIX_MEMBER_CLASS(TModel11F52, TModel11F)
TAVIX_MEMBER_CLASS(TModel11F53, TModel11F)
TAVIX_MEMBER_CLASS(TModel11F61, TTransientDualPorosityFDescriptor)
TAVIX_MEMBER_CLASS(TModel11F62, TTransientDualPorosityFDescriptor)
TAVIX_MEMBER_CLASS(TModel11F71, TModel11F)
TAVIX_MEMBER_CLASS(TModel11F72, TModel11F)
TAVIX_MEMBER_CLASS(TModel11F73, TModel11F)
TAVIX_MEMBER_CLASS(TModel11F81, TModel11F)
TAVIX_MEMBER_CLASS(TModel11F82, TModel11F)
TAVIX_MEMBER_CLASS(TModel11F83, TModel11F)
TAVIX_MEMBER_CLASS(TModel11F91, TModel11F)
TAVIX_MEMBER_CLASS(TModel11F92, TModel11F)
TAVIX_MEMBER_CLASS(TModel11F93, TModel11F)
TAVIX_MEMBER_CLASS(TModel11F94, TModel11F)
TAVIX_MEMBER_CLASS(TModel11F95, TModel11F)
TAVIX_MEMBER_CLASS(TModel11F96, TModel11F)

} // namespace tavix
