#pragma once
// Helpers of the window tests of every window library: one offscreen
// application for the process, the test executable's fixture program data
// (tests/data/home of the library, a small language tree) and a private
// TAVIX_HOME; temporary folders are the core's (core/tests/TempDir.h). A window
// library's tests reach this header through the include folders ui/common/tests
// and core/tests.

#include "TempDir.h"
#include "tavix/core/Folders.h"
#include "tavix/ui/common/LanguageForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace tavix::test {

// The application object of the test process, on the offscreen platform. It is
// never deleted: widgets of static objects may outlive main.
inline QApplication& TestApplication() {
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "tavix_ui_tests";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *app;
}

// A copy of the fixture program data under a temporary TAVIX_HOME (share/ is the
// program data); made once per process. Returns the program data folder.
inline std::filesystem::path UseFixtureHome() {
    static TTempDir home;
    static bool done = [] {
        std::filesystem::copy(std::filesystem::path(TAVIX_TEST_DATA_DIR) / "home", home.Path(),
                              std::filesystem::copy_options::recursive);
        ::setenv("TAVIX_HOME", home.Path().c_str(), 1);
        ResetFolders();
        return true;
    }();
    (void)done;
    return home.Path() / "share";
}

// The folders of a program under test: the given program data, and the config,
// data (created) and runtime folders below a private folder.
inline TFolders TestProgramFolders(const std::filesystem::path& programFolder,
                                   const std::filesystem::path& privateFolder) {
    TFolders folders;
    folders.ProgramFolder = programFolder;
    folders.ConfigFolder = privateFolder / "config";
    folders.DataFolder = privateFolder / "data";
    folders.RuntimeFolder = privateFolder / "run";
    std::filesystem::create_directories(folders.DataFolder);
    return folders;
}

// Points TAVIX_HOME at a folder while it lives, then puts the previous value
// back. A home without share/ of its own runs on the build's program data.
class TScopedTavixHome {
public:
    explicit TScopedTavixHome(const std::filesystem::path& home) {
        Env_.emplace("TAVIX_HOME", home.string());
        ResetFolders();
    }
    ~TScopedTavixHome() {
        Env_.reset();
        ResetFolders();
    }

private:
    std::optional<TScopedEnv> Env_;
};

} // namespace tavix::test

namespace tavix::test {

// The Caption keys ApplyFormLanguage looks up for the components of a form (the
// same walk: nested windows other than menus, and nested language-aware forms,
// are left out). Labels whose text the program sets while running are skipped.
inline void CollectCaptionKeys(QObject* parent, const std::set<std::string>& runtimeTexts,
                               std::set<std::string>& keys) {
    for (QObject* child : parent->children()) {
        if (auto* widget = qobject_cast<QWidget*>(child)) {
            const bool ownWindow = widget->isWindow() && qobject_cast<QMenu*>(widget) == nullptr;
            if (ownWindow || dynamic_cast<ILanguageAware*>(widget) != nullptr) {
                continue;
            }
        }
        const std::string name = child->objectName().toStdString();
        const bool named = !name.empty() && name.rfind("qt_", 0) != 0 && !runtimeTexts.count(name);
        if (named && (qobject_cast<QLabel*>(child) || qobject_cast<QCheckBox*>(child) ||
                      qobject_cast<QRadioButton*>(child) || qobject_cast<QPushButton*>(child) ||
                      qobject_cast<QAction*>(child) || qobject_cast<QMenu*>(child) ||
                      qobject_cast<QGroupBox*>(child))) {
            keys.insert(name + ".Caption");
        }
        if (auto* tabs = qobject_cast<QTabWidget*>(child)) {
            for (int i = 0; i < tabs->count(); ++i) {
                keys.insert(tabs->widget(i)->objectName().toStdString() + ".Caption");
            }
        }
        CollectCaptionKeys(child, runtimeTexts, keys);
    }
}

// Expects the caption keys of a form (CollectCaptionKeys, and the form's own
// caption) in the form's section of both form language files of the program data.
inline void ExpectFormTextsInBothLanguages(QWidget* form, const std::set<std::string>& runtimeTexts,
                                           const std::filesystem::path& programData) {
    std::set<std::string> keys;
    CollectCaptionKeys(form, runtimeTexts, keys);
    const std::string section = form->objectName().toStdString();
    keys.insert(section + ".Caption");
    for (const char* language : {"chinese", "english"}) {
        const TIniFile ini(programData / "Config" / "language" / (std::string(language) + ".ini"));
        for (const std::string& key : keys) {
            EXPECT_TRUE(ini.ValueExists(section, key))
                << language << " [" << section << "] " << key;
        }
    }
}

// Makes sure the application object exists for the test that holds it.
struct TApplicationUser {
    TApplicationUser() { TestApplication(); }
};
} // namespace tavix::test
