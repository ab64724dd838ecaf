#pragma once
// Help pages and the About box.
//
// Help pages are files under <program data>/help/ opened with the desktop's
// default viewer. The page name comes from the calling form ("42.htm",
// "7.模型选择.html"); it must stay inside the help folder.

#include "tavix/ui/LanguageForm.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class QLabel;

namespace tavix {

// The file of a help page, or nothing when the name leaves the help folder
// (absolute, "..", empty) or the file does not exist.
std::optional<std::filesystem::path> HelpPageFile(const std::filesystem::path& programFolder,
                                                  std::string_view page);

// Opens a help page with the desktop's viewer. When the page is missing or the
// viewer cannot be started, says so in a box and returns false.
bool ShowHtmlHelp(QWidget* parent, std::string_view page);

// The contact lines of the About box, read from Config/About.ini [Contact]
// (Web, Email); empty when not configured.
struct TAboutContact {
    std::string Web;
    std::string Email;
};
TAboutContact ReadAboutContact(const std::filesystem::path& programFolder);
// The address a contact label opens: only http(s) addresses for the web line and
// a plain address for mail; empty when the text does not qualify.
std::string WebLinkOf(std::string_view web);
std::string MailLinkOf(std::string_view email);

class TAboutFrm : public TLanguageFrm {
    Q_OBJECT
public:
    explicit TAboutFrm(QWidget* parent = nullptr);
};

} // namespace tavix
