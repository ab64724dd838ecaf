#include "tavix/ui/common/Help.h"

#include "tavix/ui/common/LanguageForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <system_error>

namespace fs = std::filesystem;

namespace tavix {

namespace {

std::optional<fs::path> PageIn(const fs::path& folder, const fs::path& relative) {
    std::error_code ec;
    fs::path file = folder / relative;
    if (!fs::is_regular_file(file, ec))
        return std::nullopt;
    return file;
}

QString Text(const std::string& language, const char* chinese, const char* english) {
    return language == "english" ? QString::fromUtf8(english) : QString::fromUtf8(chinese);
}

} // namespace

std::optional<fs::path> HelpPageFile(const fs::path& programFolder, std::string_view page,
                                     std::string_view language) {
    if (page.empty() || page.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    fs::path relative{std::string(page)};
    if (relative.is_absolute() || relative.has_root_name()) {
        return std::nullopt;
    }
    for (const fs::path& part : relative) {
        if (part == ".." || part == ".") {
            return std::nullopt;
        }
    }
    const fs::path help = programFolder / "help";
    if (language == "english")
        if (auto file = PageIn(help / "english", relative))
            return file;
    return PageIn(help, relative);
}

THelpViewer::THelpViewer(QWidget* parent, std::string language)
    : QDialog(parent), Browser_(new QTextBrowser(this)), Language_(std::move(language)) {
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(Text(Language_, "帮助", "Help"));
    setAttribute(Qt::WA_DeleteOnClose);
    Browser_->setObjectName(QStringLiteral("HelpBrowser"));
    // Links to other pages open here; nothing leaves for another program.
    Browser_->setOpenExternalLinks(false);
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    const auto button = [&](const char* name, const char* chinese, const char* english) {
        auto* b = new QPushButton(Text(Language_, chinese, english), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* contents = button("ContentsBtn", "目录", "Contents");
    QPushButton* back = button("BackBtn", "后退", "Back");
    QPushButton* forward = button("ForwardBtn", "前进", "Forward");
    buttons->addStretch(1);
    QPushButton* close = button("CloseBtn", "关闭", "Close");
    layout->addLayout(buttons);
    layout->addWidget(Browser_, 1);
    connect(contents, &QPushButton::clicked, this, [this] {
        if (auto file = HelpPageFile(ActiveProgramFolder(), "index.html", Language_))
            ShowPage(*file);
    });
    connect(back, &QPushButton::clicked, Browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, Browser_, &QTextBrowser::forward);
    connect(Browser_, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
    connect(Browser_, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    resize(820, 640);
}

void THelpViewer::ShowPage(const fs::path& file) {
    Browser_->setSource(QUrl::fromLocalFile(QString::fromStdString(file.string())));
}

fs::path THelpViewer::Page() const {
    return fs::path(Browser_->source().toLocalFile().toStdString());
}

bool ShowHtmlHelp(QWidget* parent, std::string_view page) {
    const std::string language = ActiveLanguage();
    std::optional<fs::path> file = HelpPageFile(ActiveProgramFolder(), page, language);
    if (!file) {
        QMessageBox::information(
            parent, Text(language, "提示信息", "Information"),
            Text(language, "帮助页面未安装: ", "The help page is not installed: ") +
                QString::fromUtf8(page.data(), static_cast<qsizetype>(page.size())));
        return false;
    }
    QWidget* owner = parent ? parent->window() : nullptr;
    THelpViewer* viewer =
        owner ? owner->findChild<THelpViewer*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!viewer) {
        viewer = new THelpViewer(owner, language);
        // Over a modal form the viewer is modal itself (without blocking the
        // caller): it is the window in front until it is closed.
        viewer->setWindowModality(owner && owner == QApplication::activeModalWidget()
                                      ? Qt::ApplicationModal
                                      : Qt::NonModal);
    }
    viewer->ShowPage(*file);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return true;
}

namespace {

// The help button of a window: a push button reading "帮助" or "Help".
QAbstractButton* HelpButtonOf(QWidget* window) {
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        // "帮  助" and "&Help" count too.
        QString text = b->text().remove(QLatin1Char('&'));
        text.remove(QLatin1Char(' '));
        if ((text == QStringLiteral("帮助") || text == QLatin1String("Help")) && b->isVisible() &&
            b->isEnabled() && b->window() == window)
            return b;
    }
    return nullptr;
}

class THelpKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier ||
            !watched->isWidgetType())
            return false;
        QWidget* window = static_cast<QWidget*>(watched)->window();
        if (qobject_cast<THelpViewer*>(window))
            return false;
        // A window's own page: the focus inside an analysis window of the main
        // window, whose top-level window is the main window.
        for (QWidget* w = static_cast<QWidget*>(watched); w; w = w->parentWidget()) {
            const std::string page = HelpPageOf(w);
            if (page.empty())
                continue;
            event->accept();
            if (event->type() == QEvent::KeyPress)
                ShowHtmlHelp(w, page);
            return true;
        }
        QAbstractButton* help = HelpButtonOf(window);
        if (!help)
            return false;
        event->accept();
        if (event->type() == QEvent::KeyPress)
            help->click();
        return true;
    }
};

} // namespace

void SetHelpPage(QWidget* window, std::string_view page) {
    if (window)
        window->setProperty("tavixHelpPage", QString::fromStdString(std::string(page)));
}

std::string HelpPageOf(const QWidget* window) {
    return window ? window->property("tavixHelpPage").toString().toStdString() : std::string();
}

void InstallHelpKey() {
    static QObject* installed = nullptr;
    if (installed || !qApp)
        return;
    installed = new THelpKeyFilter(qApp);
    qApp->installEventFilter(installed);
}

} // namespace tavix
