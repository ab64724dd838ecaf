// The early/late storage laws of the two-skin families: with the early storage
// equal to the late one every member is its constant-storage twin; the codes the
// one-skin families once held create the two-skin classes.

#include "../../model10/tests/Model10Checks.h"
#include "tavix/families/model4/Models.h"

using namespace tavix;
using test::Make;
using test::Set;

namespace {

// With CaD = CD the law is exactly 1: the same Laplace-space value member by
// member, and the same curve (to the eight-term inversion's 1e-3 where the H rows'
// twelve terms meet their twins' eight).
TEST(Model4ChangingStorage, NeutralStorageGivesTheConstantStorageTwins) {
    const auto twins = model4::MemberTable();
    for (auto kind : {families::TStorageKind::F, families::TStorageKind::H}) {
        const auto rows = model4::ChangingStorageTable(kind);
        ASSERT_EQ(rows.size(), twins.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(std::string(rows[i].ClassName));
            auto changing = Make(rows[i].ClassName);
            auto constant = Make(twins[i].ClassName);
            ASSERT_TRUE(changing && constant);
            Set(*changing, "60.8", test::Get(*changing, "9.1"));
            for (double s : {1e-6, 1e-3, 1.0, 1e3}) {
                const double p = constant->LaplaceSolution(s);
                EXPECT_NEAR(changing->LaplaceSolution(s), p, 1e-13 * std::abs(p)) << s;
            }
            const double tolerance = rows[i].StehfestTerms == twins[i].StehfestTerms ? 1e-12 : 1e-3;
            for (double t = 1e-1; t <= 1e8; t *= 100.0) {
                const double p = constant->DimensionlessPressure(t);
                EXPECT_NEAR(changing->DimensionlessPressure(t), p, tolerance * std::abs(p)) << t;
            }
        }
    }
}

TEST(Model4ChangingStorage, TakenBackCodesCreateTheTwoSkinClasses) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"AAAABADDCA", "TModel4F33"},
        {"AAAABADGAA", "TModel4F51"},
        {"AAAACADDCA", "TModel4H33"},
        {"AAAACADGAA", "TModel4H51"},
    };
    for (const auto& [code, cls] : cases) {
        auto model = TModelFactory().CreateModel(std::string(code));
        ASSERT_NE(model, nullptr) << code;
        EXPECT_EQ(model->ModelCode, code);
        const auto* member = dynamic_cast<const families::TMemberModel*>(model.get());
        ASSERT_NE(member, nullptr) << code;
        EXPECT_EQ(member->Spec().ClassName, cls);
    }
}

} // namespace
