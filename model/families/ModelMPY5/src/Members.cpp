// The member table of the vertical-fracture composite and no-storage
// descriptors: each row the shared fractured-well descriptor row of its code,
// with the members it equals when its circle moves away or its changing storage
// is neutral. The infinite-conductivity and finite-conductivity composites'
// infinite siblings (TModelMPY6, TModelMPY3) are tested where they are built.

#include "tavix/families/ModelMPY5/Models.h"

namespace tavix::ModelMPY5 {

namespace {

using families::FractureDescriptorRow;

constexpr families::TMemberSpec Members[] = {
    // Uniform flux: two zones in a circle, against the fracture family's
    // uniform-flux composite (read at the centre).
    FractureDescriptorRow("TModelMPY51", "AAAAADEKAA", {.Infinite = "TModel1201"}),
    FractureDescriptorRow("TModelMPY52", "AAAAADEKBA", {.Infinite = "TModel1201"}),
    FractureDescriptorRow("TModelMPY51F", "AAAABDEKAA",
                          {.Infinite = "TModel1201F", .ConstantStorage = "TModelMPY51"}),
    FractureDescriptorRow("TModelMPY52F", "AAAABDEKBA",
                          {.Infinite = "TModel1201F", .ConstantStorage = "TModelMPY52"}),
    FractureDescriptorRow("TModelMPY51H", "AAAACDEKAA",
                          {.Infinite = "TModel1201H", .ConstantStorage = "TModelMPY51"}),
    FractureDescriptorRow("TModelMPY52H", "AAAACDEKBA",
                          {.Infinite = "TModel1201H", .ConstantStorage = "TModelMPY52"}),
    FractureDescriptorRow("TModelMPY51W", "AAAAFDEKAA", {.Infinite = "TModelMPY53W"}),
    FractureDescriptorRow("TModelMPY52W", "AAAAFDEKBA", {.Infinite = "TModelMPY53W"}),
    FractureDescriptorRow("TModelMPY53", "AAAAFDAAAA"),
    FractureDescriptorRow("TModelMPY53F", "AAAAFDAKAA", {.Infinite = "TModelMPY53"}),
    FractureDescriptorRow("TModelMPY53H", "AAAAFDAKBA", {.Infinite = "TModelMPY53"}),
    FractureDescriptorRow("TModelMPY53W", "AAAAFDEAAA"),
    // Infinite conductivity.
    FractureDescriptorRow("TModelMPY54", "AAAAACEKAA"),
    FractureDescriptorRow("TModelMPY55", "AAAAACEKBA"),
    FractureDescriptorRow("TModelMPY54F", "AAAABCEKAA", {.ConstantStorage = "TModelMPY54"}),
    FractureDescriptorRow("TModelMPY55F", "AAAABCEKBA", {.ConstantStorage = "TModelMPY55"}),
    FractureDescriptorRow("TModelMPY54H", "AAAACCEKAA", {.ConstantStorage = "TModelMPY54"}),
    FractureDescriptorRow("TModelMPY55H", "AAAACCEKBA", {.ConstantStorage = "TModelMPY55"}),
    FractureDescriptorRow("TModelMPY54W", "AAAAFCEKAA", {.Infinite = "TModelMPY56W"}),
    FractureDescriptorRow("TModelMPY55W", "AAAAFCEKBA", {.Infinite = "TModelMPY56W"}),
    FractureDescriptorRow("TModelMPY56", "AAAAFCAAAA"),
    FractureDescriptorRow("TModelMPY56F", "AAAAFCAKAA", {.Infinite = "TModelMPY56"}),
    FractureDescriptorRow("TModelMPY56H", "AAAAFCAKBA", {.Infinite = "TModelMPY56"}),
    FractureDescriptorRow("TModelMPY56W", "AAAAFCEAAA"),
    // Finite conductivity.
    FractureDescriptorRow("TModelMPY57", "AAAAABEKAA"),
    FractureDescriptorRow("TModelMPY58", "AAAAABEKBA"),
    FractureDescriptorRow("TModelMPY57F", "AAAABBEKAA", {.ConstantStorage = "TModelMPY57"}),
    FractureDescriptorRow("TModelMPY58F", "AAAABBEKBA", {.ConstantStorage = "TModelMPY58"}),
    FractureDescriptorRow("TModelMPY57H", "AAAACBEKAA", {.ConstantStorage = "TModelMPY57"}),
    FractureDescriptorRow("TModelMPY58H", "AAAACBEKBA", {.ConstantStorage = "TModelMPY58"}),
    FractureDescriptorRow("TModelMPY57W", "AAAAFBEKAA", {.Infinite = "TModelMPY59W"}),
    FractureDescriptorRow("TModelMPY58W", "AAAAFBEKBA", {.Infinite = "TModelMPY59W"}),
    FractureDescriptorRow("TModelMPY59", "AAAAFBAAAA"),
    FractureDescriptorRow("TModelMPY59F", "AAAAFBAKAA", {.Infinite = "TModelMPY59"}),
    FractureDescriptorRow("TModelMPY59H", "AAAAFBAKBA", {.Infinite = "TModelMPY59"}),
    FractureDescriptorRow("TModelMPY59W", "AAAAFBEAAA"),
};

} // namespace

std::span<const families::TMemberSpec> MemberTable() {
    return Members;
}

} // namespace tavix::ModelMPY5
