// The window registry: registered classes are made by their factory with the
// opener's context, any other class by the stub that says the window is not
// built yet, in the language of the shipped form files.

#include "GuiTestSupport.h"

#include "tavix/ui/common/WindowRegistry.h"

#include <QDialog>
#include <QLabel>

#include <gtest/gtest.h>

#include <stdexcept>

namespace fs = std::filesystem;
using namespace tavix;

TEST(WindowRegistry, RegisteredFactoryOrStub) {
    test::TApplicationUser app;
    TWindowRegistry registry;
    QWidget parent;
    const TWindowContext* seen = nullptr;
    registry.Register("TWellInfoFrm", [&](const TWindowContext& context) {
        seen = &context;
        auto dialog = std::make_unique<QDialog>(context.Parent);
        dialog->setObjectName("WellInfoFrm");
        return dialog;
    });
    const TWindowContext context{&parent, nullptr, nullptr};

    std::unique_ptr<QWidget> made = registry.Create("TWellInfoFrm", context);
    EXPECT_EQ(seen, &context);
    EXPECT_EQ(made->objectName(), "WellInfoFrm");
    EXPECT_EQ(made->parentWidget(), &parent);

    std::unique_ptr<QWidget> stub = registry.Create("TAutoMatchFrm", context);
    auto* frm = dynamic_cast<TStubWindowFrm*>(stub.get());
    ASSERT_NE(frm, nullptr);
    EXPECT_EQ(frm->ClassName(), "TAutoMatchFrm");
    EXPECT_EQ(frm->windowTitle(), "TAutoMatchFrm");
    EXPECT_TRUE(registry.IsRegistered("TWellInfoFrm"));
    EXPECT_FALSE(registry.IsRegistered("TAutoMatchFrm"));
    EXPECT_EQ(registry.ClassNames(), std::vector<std::string>{"TWellInfoFrm"});
}

TEST(WindowRegistry, RefusesAmbiguousOrEmptyRegistrations) {
    test::TApplicationUser app;
    TWindowRegistry registry;
    auto dialog = [](const TWindowContext&) { return std::make_unique<QDialog>(); };
    registry.Register("TWellInfoFrm", dialog);
    EXPECT_THROW(registry.Register("TWellInfoFrm", dialog), std::logic_error);
    EXPECT_THROW(registry.Register("", dialog), std::logic_error);
    EXPECT_THROW(registry.Register("TFluidFrm", nullptr), std::logic_error);
    registry.Register("TBrokenFrm", [](const TWindowContext&) { return nullptr; });
    EXPECT_THROW(registry.Create("TBrokenFrm", {}), std::logic_error);

    // Operations: run by name once registered, refused twice or empty.
    int runs = 0;
    registry.RegisterOperation("ExportAnalysisData", [&runs](const TWindowContext&) { ++runs; });
    EXPECT_THROW(registry.RegisterOperation("ExportAnalysisData", [](const TWindowContext&) {}),
                 std::logic_error);
    EXPECT_THROW(registry.RegisterOperation("ExportModelCurve", nullptr), std::logic_error);
    EXPECT_TRUE(registry.Run("ExportAnalysisData", {}));
    EXPECT_FALSE(registry.Run("ExportModelCurve", {}));
    EXPECT_EQ(runs, 1);
}

TEST(WindowRegistry, StubSaysSoInEitherLanguage) {
    test::TApplicationUser app;
    const fs::path programData = fs::path(TAVIX_SOURCE_DIR) / "data";
    TStubWindowFrm stub("TAutoMatchFrm");
    ApplyFormLanguage(&stub, "english", programData);
    EXPECT_EQ(stub.Text()->text(), "This window is not built yet.");
    ApplyFormLanguage(&stub, "chinese", programData);
    EXPECT_EQ(stub.Text()->text(), "此窗口尚未完成。");
    EXPECT_EQ(stub.windowTitle(), "TAutoMatchFrm") << "the caption stays the class name";
}
