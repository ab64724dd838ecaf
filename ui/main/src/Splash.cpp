#include "tavix/ui/main/Splash.h"

#include "tavix/ui/common/QtText.h"
#include "tavix/ui/main/MainWindowLogic.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

namespace tavix {

TSplashFrm::TSplashFrm(QWidget* parent, int intervalMs) : TLanguageFrm(parent) {
    setObjectName(QStringLiteral("SplashFrm"));
    setWindowTitle(QStringLiteral("启动视频"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(477, 322);
    auto* version = new QLabel(ToQString(VersionMark(ActiveLanguage())), this);
    Version_ = version;
    version->setObjectName(QStringLiteral("Label1"));
    QFont f(QStringLiteral("Times New Roman"));
    f.setPixelSize(12);
    f.setBold(true);
    version->setFont(f);
    version->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    version->adjustSize();
    version->move(width() - version->width() - 12, height() - version->height() - 10);
    Timer_.setInterval(intervalMs);
    connect(&Timer_, &QTimer::timeout, this, [this] {
        if (Ticks_ < TickCount) {
            ++Ticks_;
        }
    });
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->geometry().center() - rect().center());
    }
}

void TSplashFrm::ApplyLanguage(const std::string& language) {
    TLanguageFrm::ApplyLanguage(language);
    Version_->setText(ToQString(VersionMark(language)));
    Version_->adjustSize();
    Version_->move(width() - Version_->width() - 12, height() - Version_->height() - 10);
}

void TSplashFrm::showEvent(QShowEvent* event) {
    TLanguageFrm::showEvent(event);
    repaint();
    Timer_.start();
}

void TSplashFrm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 128, 128));
    p.setPen(QColor(0, 96, 96));
    p.drawRect(rect().adjusted(1, 1, -2, -2));
    p.setPen(Qt::white);
    QFont title = font();
    title.setPixelSize(44);
    title.setBold(true);
    p.setFont(title);
    p.drawText(rect().adjusted(0, 0, 0, -80), Qt::AlignCenter, QStringLiteral("Tavix"));
    QFont sub = font();
    sub.setPixelSize(20);
    p.setFont(sub);
    p.drawText(rect().adjusted(0, 60, 0, 0), Qt::AlignCenter, QStringLiteral("试井解释软件平台"));
}

TSplashFrm* StartSplash(int intervalMs) {
    auto* splash = new TSplashFrm(nullptr, intervalMs);
    splash->setAttribute(Qt::WA_DeleteOnClose);
    auto* poll = new QTimer(splash);
    QObject::connect(poll, &QTimer::timeout, splash, [splash] {
        if (splash->Ticks() >= TSplashFrm::TickCount) {
            splash->close();
        }
    });
    poll->start(50);
    splash->show();
    splash->raise();
    return splash;
}

} // namespace tavix
