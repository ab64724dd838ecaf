#pragma once
// Help pages: HTML files under <program data>/help/ (the Chinese pages) and
// help/english/ (their English forms), shown in the program's own help viewer.
// The page name comes from the calling form ("42.htm", "7.模型选择.html"); it
// must stay inside the help folder. "index.html" is the contents page.

#include <QDialog>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class QTextBrowser;
class QWidget;

namespace tavix {

// The file of a help page in a language ("english" takes help/english/ when the
// page is there, any other language help/), or nothing when the name leaves the
// help folder (absolute, "..", empty) or the file does not exist.
std::optional<std::filesystem::path> HelpPageFile(const std::filesystem::path& programFolder,
                                                  std::string_view page,
                                                  std::string_view language = {});

// The help viewer: a window over the calling form with the page, links between
// pages, back, forward and the contents page.
class THelpViewer : public QDialog {
    Q_OBJECT
public:
    THelpViewer(QWidget* parent, std::string language);
    void ShowPage(const std::filesystem::path& file);
    QTextBrowser* Browser() const { return Browser_; }
    // The file shown.
    std::filesystem::path Page() const;

private:
    QTextBrowser* Browser_;
    std::string Language_;
};

// Opens a help page in the help viewer of the calling form's window (one viewer
// per window, reused). When the page is missing, says so in a box and returns
// false.
bool ShowHtmlHelp(QWidget* parent, std::string_view page);

// F1 anywhere in the program: the page of the window the focus is in (its own,
// SetHelpPage, on it or a window around it inside the main window), else the
// help button of the window in front (a button reading "帮助" or "Help") is
// pressed; a window without either lets the key go on (the main window's F1
// opens the contents page, or the page of its active analysis window).
// Installed once on the application.
void InstallHelpKey();

// The help page of a window that has no help button (an analysis window inside
// the main window): F1 in it, or while it is the main window's active one,
// opens that page.
void SetHelpPage(QWidget* window, std::string_view page);
// The page SetHelpPage gave a widget; empty when none.
std::string HelpPageOf(const QWidget* window);

} // namespace tavix
