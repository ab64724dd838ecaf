// Which distance is which side, for the models whose display name another
// shares: the two 30-degree mixed wedges of the threshold-gradient family are
// told apart by their sides, in both languages; a rectangle's distances name
// their sides in the order of its row, the homogeneous closed rectangle's
// first side facing its second.

#include "tavix/modelselect/MemberSides.h"

#include "tavix/model/ModelTable.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace tavix
