#include "tavix/core/XmlObject.h"
#include "TempDir.h"
#include "tavix/core/Errors.h"
#include "tavix/core/TextFile.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

using test::TTempDir;

constexpr std::string_view kOutline = R"(<?xml version="1.0" encoding="UTF-8"?>
<Report>
  <Item Name="Well" Order="1"/>
  <Item Order="2"/>
  <Item Name="Test" Order="3"/>
  <Item Name="Test" Order="4"/>
</Report>
)";

TEST(TXmlObject, FindChildByAttribute) {
    TTempDir dir;
    TXmlObject xml;
    xml.LoadFromFile(dir.Write("outline.xml", kOutline));
    EXPECT_STREQ(xml.GetRoot().name(), "Report");
    // The first of two matches; a child without the attribute is skipped.
    EXPECT_STREQ(xml.FindChildByAttribute("Name", "Test").attribute("Order").value(), "3");
    EXPECT_STREQ(xml.FindChildByAttribute("Order", "2").attribute("Order").value(), "2");
    EXPECT_FALSE(xml.FindChildByAttribute("Name", "Missing"));
}

TEST(TXmlObject, SaveAndLoadBack) {
    TTempDir dir;
    TXmlObject empty;
    empty.SaveToFile(dir / "empty.xml"); // a never loaded document is written too
    EXPECT_TRUE(std::filesystem::exists(dir / "empty.xml"));

    TXmlObject xml;
    xml.Document().append_child("Root").append_child("Node").append_attribute("Name") =
        "\xE5\x8E\x8B\xE5\x8A\x9B";
    xml.SaveToFile(dir / "out.xml");
    TXmlObject back;
    back.LoadFromFile(dir / "out.xml");
    EXPECT_TRUE(back.FindChildByAttribute("Name", "\xE5\x8E\x8B\xE5\x8A\x9B"));
}

TEST(TXmlObject, ReadsFilesDeclaredInTheChineseCodePage) {
    TTempDir dir;
    TXmlObject xml;
    xml.LoadFromFile(dir.Write("gbk.xml", "<?xml version=\"1.0\" encoding=\"GB2312\"?>"
                                          "<R><I Name=\"\xD1\xB9\xC1\xA6\"/></R>"));
    EXPECT_TRUE(xml.FindChildByAttribute("Name", "\xE5\x8E\x8B\xE5\x8A\x9B"));

    // Saved again (as UTF-8), the file must not still claim the code page: the
    // next load would decode the UTF-8 bytes as GBK and garble every text.
    xml.SaveToFile(dir / "saved.xml");
    TXmlObject back;
    back.LoadFromFile(dir / "saved.xml");
    EXPECT_TRUE(back.FindChildByAttribute("Name", "\xE5\x8E\x8B\xE5\x8A\x9B"));
    // The document in memory keeps its declaration.
    EXPECT_STREQ(xml.Document().first_child().attribute("encoding").value(), "GB2312");
}

TEST(TXmlObject, BadFilesRaiseTheLoadErrorAndKeepTheDocument) {
    TTempDir dir;
    TXmlObject xml;
    xml.LoadFromFile(dir.Write("good.xml", kOutline));
    for (auto path : {dir / "missing.xml", dir.Write("broken.xml", "<Report><Item></Report>"),
                      dir.Write("empty.xml", "")}) {
        try {
            xml.LoadFromFile(path);
            ADD_FAILURE() << path << " loaded";
        } catch (const EXmlError& e) {
            EXPECT_EQ(std::string_view(e.what()), kXmlLoadError);
        }
    }
    EXPECT_TRUE(xml.FindChildByAttribute("Name", "Well"));
}

} // namespace
} // namespace tavix
