#pragma once
// The dual-porosity family with transient interporosity flow and H-type
// changing storage: model11's root and members (tavix/families/model11/Models.h)
// with the early/late H law applied to the whole bounded response.
// The family has no 30-degree member with both sides at constant pressure:
// its code creates nothing.

#include "tavix/families/model11/Models.h"

namespace tavix {

namespace model11H {
// Every row of the family, the root first (model11's rows with the H law).
std::span<const families::TMemberSpec> MemberTable();
} // namespace model11H

class TModel11H : public families::TComputingMember {
public:
    TModel11H() : TModel11H("TModel11H") {}

protected:
    explicit TModel11H(std::string_view className)
        : TComputingMember(model11H::MemberTable(), className) {}
};

class TTransientDualPorosityHDescriptor : public families::TDescriptorMember {
protected:
    explicit TTransientDualPorosityHDescriptor(std::string_view className)
        : TDescriptorMember(model11H::MemberTable(), className) {}
};

TAVIX_MEMBER_CLASS(TModel11H11, TTransientDualPorosityHDescriptor)
TAVIX_MEMBER_CLASS(TModel11H12, TTransientDualPorosityHDescriptor)
TAVIX_MEMBER_CLASS(TModel11H21, TModel11H)
TAVIX_MEMBER_CLASS(TModel11H22, TModel11H)
TAVIX_MEMBER_CLASS(TModel11H23, TModel11H)
TAVIX_MEMBER_CLASS(TModel11H31, TModel11H)
TAVIX_MEMBER_CLASS(TModel11H32, TModel11H)
TAVIX_MEMBER_CLASS(TModel11H33, TModel11H)
TAVIX_MEMBER_CLASS(TModel11H34, TModel11H)
TAVIX_MEMBER_CLASS(TModel11H35, TModel11H)
TAVIX_MEMBER_CLASS(TModel11H36, TModel11H)
TAVIX_MEMBER_CLASS(TModel11H41, TModel11H)
TAVIX_MEMBER_CLASS(TModel11H43, TModel11H)
TAVIX_MEMBER_CLASS(TModel11H51, TModel11H)
TAVIX_MEMBER_CLASS(TModel11H52, TModel11H)
TAVIX_MEMBER_CLASS(TModel11H53, TModel11H)
TAVIX_MEMBER_CLASS(TModel11H61, TTransientDualPorosityHDescriptor)
TAVIX_MEMBER_CLASS(TModel11H62, TTransientDualPorosityHDescriptor)
TAVIX_MEMBER_CLASS(TModel11H71, TModel11H)
TAVIX_MEMBER_CLASS(TModel11H72, TModel11H)
TAVIX_MEMBER_CLASS(TModel11H73, TModel11H)
TAVIX_MEMBER_CLASS(TModel11H81, TModel11H)
TAVIX_MEMBER_CLASS(TModel11H82, TModel11H)
TAVIX_MEMBER_CLASS(TModel11H83, TModel11H)
TAVIX_MEMBER_CLASS(TModel11H91, TModel11H)
TAVIX_MEMBER_CLASS(TModel11H92, TModel11H)
TAVIX_MEMBER_CLASS(TModel11H93, TModel11H)
TAVIX_MEMBER_CLASS(TModel11H94, TModel11H)
TAVIX_MEMBER_CLASS(TModel11H95, TModel11H)
TAVIX_MEMBER_CLASS(TModel11H96, TModel11H)

} // namespace tavix
