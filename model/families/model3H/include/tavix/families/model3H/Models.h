#pragma once
// The dual-porosity family with pseudo-steady interporosity flow and H-type
// changing storage: model3's root and members (tavix/families/model3/Models.h)
// with the early/late H law ("21.5" the early storage and "21.4" its time in
// hours; the descriptors' dimensionless "60.8" and "60.9") applied to the whole
// bounded response, the boundary members as the root.

#include "tavix/families/model3/Models.h"

namespace tavix {

namespace model3H {
// Every row of the family, the root first (model3's rows with the H law).
std::span<const families::TMemberSpec> MemberTable();
} // namespace model3H

class TModel3H : public families::TComputingMember {
public:
    TModel3H() : TModel3H("TModel3H") {}

protected:
    explicit TModel3H(std::string_view className)
        : TComputingMember(model3H::MemberTable(), className) {}
};

class TDualPorosityHDescriptor : public families::TDescriptorMember {
protected:
    explicit TDualPorosityHDescriptor(std::string_view className)
        : TDescriptorMember(model3H::MemberTable(), className) {}
};

TAVIX_MEMBER_CLASS(TModel311H, TDualPorosityHDescriptor)
TAVIX_MEMBER_CLASS(TModel312H, TDualPorosityHDescriptor)
TAVIX_MEMBER_CLASS(TModel321H, TDualPorosityHDescriptor)
TAVIX_MEMBER_CLASS(TModel322H, TDualPorosityHDescriptor)
TAVIX_MEMBER_CLASS(TModel323H, TModel3H)
TAVIX_MEMBER_CLASS(TModel331H, TModel3H)
TAVIX_MEMBER_CLASS(TModel332H, TModel3H)
TAVIX_MEMBER_CLASS(TModel333H, TModel3H)
TAVIX_MEMBER_CLASS(TModel334H, TModel3H)
TAVIX_MEMBER_CLASS(TModel335H, TModel3H)
TAVIX_MEMBER_CLASS(TModel341H, TModel3H)
TAVIX_MEMBER_CLASS(TModel342H, TModel3H)
TAVIX_MEMBER_CLASS(TModel343H, TModel3H)
TAVIX_MEMBER_CLASS(TModel351H, TModel3H)
TAVIX_MEMBER_CLASS(TModel352H, TModel3H)
TAVIX_MEMBER_CLASS(TModel353H, TModel3H)
TAVIX_MEMBER_CLASS(TModel361H, TDualPorosityHDescriptor)
TAVIX_MEMBER_CLASS(TModel362H, TDualPorosityHDescriptor)
TAVIX_MEMBER_CLASS(TModel371H, TModel3H)
TAVIX_MEMBER_CLASS(TModel372H, TModel3H)
TAVIX_MEMBER_CLASS(TModel373H, TModel3H)
TAVIX_MEMBER_CLASS(TModel381H, TModel3H)
TAVIX_MEMBER_CLASS(TModel382H, TModel3H)
TAVIX_MEMBER_CLASS(TModel383H, TModel3H)
TAVIX_MEMBER_CLASS(TModel391H, TModel3H)
TAVIX_MEMBER_CLASS(TModel392H, TModel3H)
TAVIX_MEMBER_CLASS(TModel393H, TModel3H)
TAVIX_MEMBER_CLASS(TModel394H, TModel3H)
TAVIX_MEMBER_CLASS(TModel395H, TModel3H)
TAVIX_MEMBER_CLASS(TModel396H, TModel3H)
TAVIX_MEMBER_CLASS(TModel336H, TModel3H)

} // namespace tavix
