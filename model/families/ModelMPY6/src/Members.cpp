// The member table of the partially opened uniform-flux fracture descriptors:
// each row the shared fractured-well descriptor row of its code, with the
// members it equals when its circle moves away or its changing storage is
// neutral (the constant-storage infinite members are ModelPO's).

#include "tavix/families/ModelMPY6/Models.h"

namespace tavix::ModelMPY6 {

namespace {

using families::FractureDescriptorRow;

constexpr families::TMemberSpec Members[] = {
    FractureDescriptorRow("TModelMPY61", "AAAAAHAKAAA", {.Infinite = "TModelPO17"}),
    FractureDescriptorRow("TModelMPY62", "AAAAAHAKBAA", {.Infinite = "TModelPO17"}),
    FractureDescriptorRow("TModelMPY63", "AAAAAHEKAAA", {.Infinite = "TModelPO21"}),
    FractureDescriptorRow("TModelMPY64", "AAAAAHEKBAA", {.Infinite = "TModelPO21"}),
    FractureDescriptorRow("TModelMPY61F", "AAAABHAKAAA",
                          {.Infinite = "TModelMPY65F", .ConstantStorage = "TModelMPY61"}),
    FractureDescriptorRow("TModelMPY62F", "AAAABHAKBAA",
                          {.Infinite = "TModelMPY65F", .ConstantStorage = "TModelMPY62"}),
    FractureDescriptorRow("TModelMPY63F", "AAAABHEKAAA",
                          {.Infinite = "TModelMPY66F", .ConstantStorage = "TModelMPY63"}),
    FractureDescriptorRow("TModelMPY64F", "AAAABHEKBAA",
                          {.Infinite = "TModelMPY66F", .ConstantStorage = "TModelMPY64"}),
    FractureDescriptorRow("TModelMPY65F", "AAAABHAAAAA", {.ConstantStorage = "TModelPO17"}),
    FractureDescriptorRow("TModelMPY66F", "AAAABHEAAAA", {.ConstantStorage = "TModelPO21"}),
    FractureDescriptorRow("TModelMPY65H", "AAAACHAAAAA", {.ConstantStorage = "TModelPO17"}),
    FractureDescriptorRow("TModelMPY66H", "AAAACHEAAAA", {.ConstantStorage = "TModelPO21"}),
    FractureDescriptorRow("TModelMPY61H", "AAAACHAKAAA",
                          {.Infinite = "TModelMPY65H", .ConstantStorage = "TModelMPY61"}),
    FractureDescriptorRow("TModelMPY62H", "AAAACHAKBAA",
                          {.Infinite = "TModelMPY65H", .ConstantStorage = "TModelMPY62"}),
    FractureDescriptorRow("TModelMPY63H", "AAAACHEKAAA",
                          {.Infinite = "TModelMPY66H", .ConstantStorage = "TModelMPY63"}),
    FractureDescriptorRow("TModelMPY64H", "AAAACHEKBAA",
                          {.Infinite = "TModelMPY66H", .ConstantStorage = "TModelMPY64"}),
    FractureDescriptorRow("TModelMPY65W", "AAAAFHAAAAA"),
    FractureDescriptorRow("TModelMPY66W", "AAAAFHEAAAA"),
    FractureDescriptorRow("TModelMPY61W", "AAAAFHAKAAA", {.Infinite = "TModelMPY65W"}),
    FractureDescriptorRow("TModelMPY62W", "AAAAFHAKBAA", {.Infinite = "TModelMPY65W"}),
    FractureDescriptorRow("TModelMPY63W", "AAAAFHEKAAA", {.Infinite = "TModelMPY66W"}),
    FractureDescriptorRow("TModelMPY64W", "AAAAFHEKBAA", {.Infinite = "TModelMPY66W"}),
    FractureDescriptorRow("TModelMPY67F", "AAAABHAAAAB", {.ConstantStorage = "TModelPO18"}),
    FractureDescriptorRow("TModelMPY68F", "AAAABHEAAAB", {.ConstantStorage = "TModelPO22"}),
    FractureDescriptorRow("TModelMPY67H", "AAAACHAAAAB", {.ConstantStorage = "TModelPO18"}),
    FractureDescriptorRow("TModelMPY68H", "AAAACHEAAAB", {.ConstantStorage = "TModelPO22"}),
    FractureDescriptorRow("TModelMPY67W", "AAAAFHAAAAB"),
    FractureDescriptorRow("TModelMPY68W", "AAAAFHEAAAB"),
    FractureDescriptorRow("TModelMPY69F", "AAAABHAAAAD", {.ConstantStorage = "TModelPO20"}),
    FractureDescriptorRow("TModelMPY610F", "AAAABHEAAAD", {.ConstantStorage = "TModelPO24"}),
    FractureDescriptorRow("TModelMPY69H", "AAAACHAAAAD", {.ConstantStorage = "TModelPO20"}),
    FractureDescriptorRow("TModelMPY610H", "AAAACHEAAAD", {.ConstantStorage = "TModelPO24"}),
    FractureDescriptorRow("TModelMPY69W", "AAAAFHAAAAD"),
    FractureDescriptorRow("TModelMPY610W", "AAAAFHEAAAD"),
    FractureDescriptorRow("TModelMPY611F", "AAAABHAAAAC", {.ConstantStorage = "TModelPO19"}),
    FractureDescriptorRow("TModelMPY612F", "AAAABHEAAAC", {.ConstantStorage = "TModelPO23"}),
    FractureDescriptorRow("TModelMPY611H", "AAAACHAAAAC", {.ConstantStorage = "TModelPO19"}),
    FractureDescriptorRow("TModelMPY612H", "AAAACHEAAAC", {.ConstantStorage = "TModelPO23"}),
    FractureDescriptorRow("TModelMPY612W", "AAAAFHEAAAC"),
    FractureDescriptorRow("TModelMPY611W", "AAAAFHAAAAC"),
};

} // namespace

std::span<const families::TMemberSpec> MemberTable() {
    return Members;
}

} // namespace tavix::ModelMPY6
