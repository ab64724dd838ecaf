// The boundary kinds the factory gives a model (TModel::BorderId): the word
// beside each boundary distance, read as the labels read it, against what the
// model's own display name and member row say of its sides.

#include "tavix/model/ModelBorder.h"
#include "MemberMaking.h"
#include "tavix/core/BoundaryKind.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/model/ModelTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavix {
namespace {

// The word of each distance symbol of the made model, as the labels put it.
std::string WordOf(const TModel& model, std::string_view symbol) {
    return GetBoundaryTypeText(model.ModelCode, model.BorderId, symbol);
}

// Whether the labels put a word after the symbol of one of that many
// boundaries: "d" or "re" for one, "d1".."dn" for several (a distance with
// another symbol, "L", carries none).
bool NamesABoundary(std::string_view symbol, std::size_t boundaries) {
    if (boundaries == 1) {
        return symbol == "d" || symbol == "re";
    }
    return symbol.size() == 2 && symbol[0] == 'd' && symbol[1] >= '1' &&
           symbol[1] < static_cast<char>('1' + boundaries);
}

constexpr std::string_view C = BoundaryClosedText;
constexpr std::string_view P = BoundaryConstantPressureText;

// The words follow the names: "直线定压" one constant-pressure fault, "U型中间
// 封闭两边定压" the middle side closed and the two others at constant pressure,
// "方形上左边封闭其余定压" the upper and left sides closed; a model without outer
// boundaries gets none.
TEST(ModelBorder, TheWordsBesideTheDistancesFollowTheModelsNames) {
    struct TCase {
        const char* Code;
        const char* Why;
        std::vector<std::pair<const char*, std::string_view>> Words;
    };
    const TCase cases[] = {
        {"AAAAAAABAA", "均质直线封闭", {{"d", C}}},
        {"AAAAAAABBA", "均质直线定压", {{"d", P}}},
        {"AAAAAAAKAA", "均质圆形封闭断层", {{"re", C}}},
        {"AAAAAAAKBA", "均质圆形定压断层", {{"re", P}}},
        {"AAAAAAACAA", "均质平行全封闭储层", {{"d1", C}, {"d2", C}}},
        {"AAAAAAACBA", "均质平行全定压储层", {{"d1", P}, {"d2", P}}},
        {"AAAAAAAFCA", "均质90度上边封闭下边定压", {{"d1", C}, {"d2", P}}},
        {"AAAAAAADGA", "均质U型中间封闭两边定压", {{"d1", P}, {"d2", C}, {"d3", P}}},
        {"AAAAAAADAA", "均质U型全封闭断层", {{"d1", C}, {"d2", C}, {"d3", C}}},
        {"AAAAAAAJBA", "均质方形全定压", {{"d1", P}, {"d2", P}, {"d3", P}, {"d4", P}}},
        {"AAAAAAAJOA", "均质方形上左边封闭其余定压", {{"d1", C}, {"d2", C}, {"d3", P}, {"d4", P}}},
        {"AAAAAAAAAA", "infinite: no word", {{"d", ""}, {"re", ""}, {"d1", ""}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Code) + " " + c.Why);
        const std::unique_ptr<TModel> model = TModelFactory().CreateModel(c.Code);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->BorderId, ModelBorderId(c.Code));
        for (const auto& [symbol, word] : c.Words) {
            EXPECT_EQ(WordOf(*model, symbol), word) << symbol;
            // The symbol is one the model's list shows.
            if (!word.empty()) {
                EXPECT_NE(model->Params.FindBySymbol(symbol), nullptr) << symbol;
            }
        }
    }
    EXPECT_EQ(ModelBorderId("ZZZZZZZBAA"), 0); // no row
    EXPECT_EQ(ModelBorderId(""), 0);
}

// Over every created member whose row has closed and constant-pressure sides:
// the distance parameter of each side (by its code) carries that side's word.
TEST(ModelBorder, EveryMembersDistancesCarryTheirSidesWords) {
    int checked = 0;
    for (const TFamilyMembers& family : model_table::FamilyMembers()) {
        for (const families::TMemberSpec& spec : family.Table()) {
            const TModelTableEntry* entry = FindModelTableClass(spec.ClassName);
            if (entry == nullptr || ModelCreator(*entry) == nullptr) {
                continue;
            }
            const families::TBoundarySpec& b = spec.Boundary;
            if (b.Codes.empty() || b.Codes.size() != b.Sides.size() ||
                b.Sides.find_first_not_of("NP") != std::string_view::npos ||
                (b.Layout == families::OnTheBisector && b.Sides[0] != b.Sides[1]) ||
                BoundaryCount(entry->Code.size() > 7 ? entry->Code[7] : 'A') == 0) {
                continue;
            }
            const std::unique_ptr<TModel> model = test::MakeMember(entry->Code, "");
            ASSERT_NE(model, nullptr) << entry->ClassName;
            for (std::size_t i = 0; i < b.Codes.size(); ++i) {
                // The fit parameter a dimensionless distance converts from.
                std::string_view fit = b.Codes[i];
                for (const families::TConversionRule& rule : spec.Conversion) {
                    if (rule.To == b.Codes[i]) {
                        fit = rule.From;
                    }
                }
                const TParam* p = model->Params.FindByCode(std::string(fit));
                if (p == nullptr || (b.Layout == families::OnTheBisector && i > 0) ||
                    !NamesABoundary(p->Symbol, b.Sides.size())) {
                    continue;
                }
                EXPECT_EQ(WordOf(*model, p->Symbol), b.Sides[i] == 'P' ? P : C)
                    << entry->ClassName << " " << entry->Code << " " << p->Code << " " << p->Symbol;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 100);
}

} // namespace
} // namespace tavix
