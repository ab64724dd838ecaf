// Edits of report items on a real document: a value written back where the item
// is bound, an unreadable date or number refused with the document value kept;
// and the name texts the view shows in place of codes.

#include "tavix/reportwindow/ItemView.h"

#include "../../../../document/tests/DocumentTestModel.h"
#include "../../../../document/tests/DocumentTestSupport.h"
#include "tavix/core/MessageText.h"
#include "tavix/document/DataManager.h"
#include "tavix/reportwindow/ReportPresenter.h"
#include "tavix/tools/DemoDocument.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

struct TItemFixture {
    TItemFixture() {
        Session.CurrentState.CurrentLanguageName = "chinese";
        Session.CurrentState.CurrentUnitName = "StandUnit";
        WriteDemoDocument(Session, Env.Temp / "oil.tavix", {.State = TDemoState::PeriodSelected});
        Document.SetBase(&Session.DataManager()->BaseData);
    }
    TReportData Item(int dataType, const char* editType, TDocKey key) {
        TReportData item(dataType);
        item.EditType = editType;
        item.Bind(&Document, std::move(key));
        return item;
    }
    test::TDocumentEnv Env;
    TDocumentSession Session;
    TReportDocument Document;
};

TEST(ItemView, EditsAreWrittenOrRefusedWithTheValueKept) {
    TItemFixture f;
    TReportData date = f.Item(1, "tp_date", {TDocTable::TestInfos, -1, "TestDate"});
    TReportData depth = f.Item(6, "tp_float", {TDocTable::BaseParam, -1, "2.1"});
    TReportData name = f.Item(1, "tp_string", {TDocTable::WellBaseInfo, -1, "WellName"});
    TReportData label = f.Item(1, "tp_down_none", {TDocTable::WellBaseInfo, -1, "WellSort"});

    ASSERT_EQ(EditItemValue(date, "2024/5/6"), "");
    EXPECT_EQ(date.GetText(), "2024-05-06");
    ASSERT_EQ(EditItemValue(depth, "12,5"), "");
    EXPECT_EQ(depth.GetText(), "12.5");
    ASSERT_EQ(EditItemValue(name, "北 1-2 井"), "");
    EXPECT_EQ(f.Session.DataManager()->BaseData.WellBaseInfo.WellName, "北 1-2 井");

    struct TRefused {
        TReportData* Item;
        const char* Text;
        const char* Kept;
    };
    for (const TRefused& c :
         {TRefused{&date, "2024-13-40", "2024-05-06"}, TRefused{&date, "明天", "2024-05-06"},
          TRefused{&date, "", "2024-05-06"}, TRefused{&depth, "十", "12.5"},
          TRefused{&label, "x", ""}}) {
        const std::string before = c.Item->GetText();
        EXPECT_EQ(EditItemValue(*c.Item, c.Text), "message304") << c.Text;
        EXPECT_EQ(c.Item->GetText(), before) << c.Text;
    }
    depth.EnableEdit = false;
    EXPECT_EQ(EditItemValue(depth, "3"), "message304");
    EXPECT_EQ(depth.GetText(), "12.5");
}

// A text item takes what its document field holds, in characters of any
// language, and refuses one more with the field's name and limit, the value kept.
TEST(ItemView, TextsBeyondTheirFieldAreRefusedWithItsLimit) {
    TItemFixture f;
    TReportData title = f.Item(1, "tp_string", {TDocTable::Others, -1, "ReportID"});
    TReportData well = f.Item(1, "tp_string", {TDocTable::WellBaseInfo, -1, "WellName"});
    TReportData depth = f.Item(6, "tp_float", {TDocTable::BaseParam, -1, "2.1"});
    EXPECT_EQ(ItemTextLimit(title), 100);
    EXPECT_EQ(ItemTextLimit(well), 40);
    EXPECT_EQ(ItemTextLimit(depth), std::nullopt);
    struct TCase {
        TReportData* Item;
        std::string Fits;
    };
    std::string chinese100, mixed40;
    for (int i = 0; i < 100; ++i)
        chinese100 += "试";
    for (int i = 0; i < 13; ++i)
        mixed40 += "A井-";
    mixed40 += "层";
    for (const TCase& c : {TCase{&title, chinese100}, TCase{&well, mixed40}}) {
        ASSERT_EQ(EditItemValue(*c.Item, c.Fits), "") << c.Fits;
        EXPECT_EQ(c.Item->GetText(), c.Fits);
        EXPECT_EQ(EditItemValue(*c.Item, c.Fits + "x"), "message5901");
        EXPECT_EQ(c.Item->GetText(), c.Fits);
    }
    const std::string said = ItemLimitMessage(title, "english");
    EXPECT_NE(said.find("Report title"), std::string::npos) << said;
    EXPECT_NE(said.find("100"), std::string::npos) << said;
    EXPECT_NE(ItemLimitMessage(title, "chinese").find("解释报告题目"), std::string::npos);
}

TEST(ItemView, ModelAndFlowPeriodNames) {
    EXPECT_EQ(ModelNameCode(2, "AAAAAAAAAA"), "AACAAAAAAA");
    EXPECT_EQ(ModelNameCode(0, "ABCAAAAAAA"), "ABAAAAAAAA");
    EXPECT_EQ(ModelNameCode(7, "AAAAAAAAAA"), "AAAAAAAAAA");

    // The interference model is named for the medium its held values leave:
    // omega held at 1 is no dual porosity; fitted, or held elsewhere, it is.
    auto model = NewModel<test::TDocumentTestModel>();
    model->ModelCode = "CAAAAABAAA";
    TParam& omega = model->Params.Add("19.2");
    const std::string dual = ReportModelName("english", 2, "CAAAAABAAA");
    ASSERT_NE(dual.find("dual porosity"), std::string::npos) << dual;
    struct TOmega {
        double Value;
        bool Fitted;
        bool Homogeneous;
    };
    for (const TOmega& c :
         {TOmega{1.0, false, true}, TOmega{1.0, true, false}, TOmega{0.1, false, false}}) {
        omega.Value = c.Value;
        omega.Selected = c.Fitted;
        for (const char* language : {"english", "chinese"}) {
            const std::string name = ReportModelName(language, 2, model.get());
            EXPECT_EQ(name, c.Homogeneous ? GetMessageText("message7264", language)
                                          : ReportModelName(language, 2, "CAAAAABAAA"))
                << c.Value << c.Fitted << language;
        }
    }
    EXPECT_NE(GetMessageText("message7264", "english").find("homogeneous"), std::string::npos);
    EXPECT_EQ(ReportModelName("english", 2, static_cast<const TModel*>(nullptr)), "");

    struct TCase {
        int Fluid;
        const char* Name;
        const char* Shown;
    };
    // Names laid out with two columns per Chinese character: kind 1 shows
    // columns 1-8 and 19-26, others 1-16; a character is never cut.
    for (const TCase& c : {
             TCase{0, "压力恢复", "压力恢复"},
             TCase{0, "压力恢复试井（关井）阶段", "压力恢复试井（关"},
             TCase{0, "ab压力恢复试井阶段", "ab压力恢复试井阶"},
             TCase{0, "a压力恢复试井阶段", "a压力恢复试井阶"}, // "段" would straddle column 16
             TCase{1, "注水井压降（油）注水井压降（水）", "注水井压水井压降"},
             TCase{1, "abc", "abc"},
         }) {
        EXPECT_EQ(ReportFlowPeriodTypeName(c.Fluid, c.Name), c.Shown) << c.Name;
    }
}

} // namespace
} // namespace tavix
