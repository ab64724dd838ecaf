// Which distance is which side, for the models whose display name another
// shares: the two 30-degree mixed wedges of the threshold-gradient family are
// told apart by their sides, in both languages; a rectangle's distances name
// their sides in the order of its row, the homogeneous closed rectangle's
// first side facing its second.

#include "tavix/modelselect/MemberSides.h"

#include "tavix/families/common/MemberSpec.h"
#include "tavix/model/ModelTable.h"
#include "tavix/modelselect/SelectionTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tavix {
namespace {

std::string CodeOf(std::string_view className) {
    const TModelTableEntry* entry = FindModelTableClass(className);
    return entry == nullptr ? std::string() : std::string(entry->Code);
}

TEST(MemberSides, TwoMembersOfOneNameAreToldApartByTheirSides) {
    const std::string a = CodeOf("TModel1536");
    const std::string b = CodeOf("TModel1537");
    ASSERT_EQ(FindModelTableEntry(a)->Name, FindModelTableEntry(b)->Name);
    EXPECT_TRUE(SharesItsName(a));
    EXPECT_TRUE(SharesItsName(b));
    for (const char* language : {"chinese", "english"}) {
        SCOPED_TRACE(language);
        const std::string ta = DistinguishingSidesText(a, language);
        const std::string tb = DistinguishingSidesText(b, language);
        EXPECT_FALSE(ta.empty());
        EXPECT_NE(ta, tb);
    }
    // The first side (upper) at constant pressure and the second no-flow, and
    // the other way round.
    EXPECT_EQ(SidesText(a, "english"), "Distance to wedge side 1 (12.1): upper side, constant "
                                       "pressure; Distance to wedge side 2 (12.2): lower side, "
                                       "no-flow");
    const std::string chinese = SidesText(b, "chinese");
    EXPECT_NE(chinese.find("上边封闭"), std::string::npos) << chinese;
    EXPECT_NE(chinese.find("下边定压"), std::string::npos) << chinese;
}

TEST(MemberSides, TheDistancesNameTheirSidesInTheRowsOrder) {
    // Upper, left, lower, right; the homogeneous closed rectangle pairs its
    // first distance with its second.
    const std::string leaky = SidesText(CodeOf("TModel791"), "english");
    EXPECT_LT(leaky.find("(15.1): upper"), leaky.find("(15.2): left")) << leaky;
    EXPECT_LT(leaky.find("(15.2): left"), leaky.find("(15.3): lower")) << leaky;
    EXPECT_LT(leaky.find("(15.3): lower"), leaky.find("(15.4): right")) << leaky;
    const std::string own = SidesText(CodeOf("TModel191"), "english");
    EXPECT_NE(own.find("(15.2): lower side"), std::string::npos) << own;
    EXPECT_NE(own.find("(15.3): left side"), std::string::npos) << own;
    // A U: upper, middle, lower; the leaky U closed in the middle and open on
    // both sides.
    const std::string u = SidesText(CodeOf("TModel733"), "english");
    EXPECT_NE(u.find("(14.1): upper side, constant pressure"), std::string::npos) << u;
    EXPECT_NE(u.find("(14.2): middle side, no-flow"), std::string::npos) << u;
    EXPECT_NE(u.find("(14.3): lower side, constant pressure"), std::string::npos) << u;
    // A 120-degree wedge on the bisector: one distance from both sides.
    const std::string wedge = SidesText(CodeOf("TModel381"), "english");
    EXPECT_NE(wedge.find("both sides (the well on the bisector), no-flow"), std::string::npos)
        << wedge;
    EXPECT_NE(wedge.find("(12.2): no effect on the pressure"), std::string::npos) << wedge;
    // A name of its own: nothing added; no model: nothing.
    EXPECT_FALSE(SharesItsName(CodeOf("TModel791")));
    EXPECT_EQ(DistinguishingSidesText(CodeOf("TModel791"), "english"), "");
    EXPECT_EQ(SidesText("ZZZZZZZZZZ", "english"), "");
}

// The boundary editor's sides of a code are the sides its member computes
// (held to its name by the twin table of the model factory's tests): the
// generated letters' sides where a family spells its codes by the common
// scheme, the member's own where it spells them otherwise (the leaky U closed
// in the middle, "F", is the homogeneous family's "G"; the dual-porosity
// rectangle closed on its upper side, "C", is the homogeneous family's "E";
// the threshold-gradient mixed wedge "C" has its first side at constant
// pressure). Every key stays one code's.
TEST(MemberSides, TheSelectionOffersEachModelWithTheSidesItComputes) {
    int compared = 0;
    int retold = 0;
    std::set<std::string> keys;
    const auto letters = LetterSelectionRows();
    const auto rows = SelectionRows();
    ASSERT_EQ(rows.size(), letters.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TSelectionRow& row = rows[i];
        EXPECT_EQ(row.Code, letters[i].Code);
        const TSelectionKey& k = row.Key;
        EXPECT_TRUE(keys.insert(std::string(k.Head) + "|" + std::string(k.Lists) + "|" + k.Outer +
                                "|" + std::to_string(k.Degrees) + "|" + std::string(k.Sides) + "|" +
                                std::string(k.TopBottom) + "|" + std::string(k.Suffix))
                        .second)
            << row.Code;
        const std::string own = EditorSidesOf(row.Code);
        if (own.empty() || own.size() != k.Sides.size() ||
            k.Sides.find('I') != std::string_view::npos) {
            continue;
        }
        ++compared;
        EXPECT_EQ(k.Sides, own) << row.Code;
        EXPECT_EQ(FindSelectionCode(k), row.Code);
        retold += letters[i].Key.Sides != k.Sides;
    }
    EXPECT_GT(compared, 500);
    // TModel733 ("U型中间封闭两边定压"): upper and lower side open, the middle
    // closed, whatever its letter "F" means elsewhere.
    EXPECT_EQ(EditorSidesOf(CodeOf("TModel733")), "PPN");
    EXPECT_EQ(EditorSidesOf(CodeOf("TModel133")), "PPN");
    EXPECT_EQ(EditorSidesOf(CodeOf("TModel393")), EditorSidesOf(CodeOf("TModel193")));
    EXPECT_GT(retold, 0);
}

} // namespace
} // namespace tavix
