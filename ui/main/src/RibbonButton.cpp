#include "tavix/ui/main/RibbonButton.h"

#include <QAction>
#include <QActionEvent>
#include <QFontMetrics>
#include <QStyle>

#include <algorithm>

namespace tavix {

namespace {

bool IsWide(QChar c) {
    // The Chinese characters and their punctuation.
    return c.unicode() >= 0x2E80;
}

// Characters a line does not begin with, and ones it does not end with.
bool NoLineStart(QChar c) {
    return QStringLiteral("，。、；：？！）》”’,.;:?!)]").contains(c);
}
bool NoLineEnd(QChar c) {
    return QStringLiteral("（《“‘([").contains(c);
}

} // namespace

QString WrappedCaption(const QString& caption, const QFontMetrics& metrics, int maxLineWidth) {
    const QString text = caption.trimmed();
    // A Chinese caption of up to six characters reads best on one line.
    int oneLine = std::max(maxLineWidth, 0);
    if (std::any_of(text.begin(), text.end(), IsWide))
        oneLine = std::max(oneLine, metrics.horizontalAdvance(QString(6, QChar(0x4E2D))));
    if (text.contains(QLatin1Char('\n')) || metrics.horizontalAdvance(text) <= oneLine)
        return text;
    QString best = text;
    int bestWidth = metrics.horizontalAdvance(text);
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar before = text[i - 1], at = text[i];
        QString first, second;
        if (at == QLatin1Char(' ')) {
            first = text.left(i);
            second = text.mid(i + 1);
        } else if ((before == QLatin1Char('-') && i > 1 && text[i - 2] != QLatin1Char(' ')) ||
                   ((IsWide(before) || IsWide(at)) && before != QLatin1Char(' ') &&
                    !NoLineStart(at) && !NoLineEnd(before))) {
            first = text.left(i);
            second = text.mid(i);
        } else {
            continue;
        }
        first = first.trimmed();
        second = second.trimmed();
        if (first.isEmpty() || second.isEmpty())
            continue;
        const int width =
            std::max(metrics.horizontalAdvance(first), metrics.horizontalAdvance(second));
        // Of two as wide, the later break: the first line keeps the longer part.
        if (width <= bestWidth) {
            bestWidth = width;
            best = first + QLatin1Char('\n') + second;
        }
    }
    return best;
}

TRibbonButton::TRibbonButton(QAction* action, QWidget* parent) : QToolButton(parent) {
    setObjectName(QStringLiteral("btn_") + action->objectName());
    setDefaultAction(action);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setAutoRaise(true);
    setIconSize(QSize(28, 28));
    // As wide as the caption needs where the row has the room.
    setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
    WrapText();
}

QSize TRibbonButton::sizeHint() const {
    const QSize styled = QToolButton::sizeHint();
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const QSize lines = fontMetrics().size(Qt::TextShowMnemonic, text());
    const int width = std::max({MinimumWidth, lines.width() + 2 * frame + 4,
                                icon().isNull() ? 0 : iconSize().width() + 2 * frame});
    return {std::min(styled.width(), width), styled.height()};
}

QSize TRibbonButton::minimumSizeHint() const {
    // A window narrower than the page squeezes the buttons rather than the
    // page pushing the window past a small screen.
    return {MinimumWidth, sizeHint().height()};
}

void TRibbonButton::actionEvent(QActionEvent* event) {
    QToolButton::actionEvent(event);
    // The button takes its action's caption again on every change (a language
    // switch among them).
    if (event->type() == QEvent::ActionChanged && event->action() == defaultAction())
        WrapText();
}

void TRibbonButton::changeEvent(QEvent* event) {
    QToolButton::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        WrapText();
}

void TRibbonButton::WrapText() {
    if (QAction* action = defaultAction()) {
        const QString wrapped = WrappedCaption(action->iconText(), fontMetrics(), OneLineWidth);
        if (wrapped != text())
            setText(wrapped);
    }
}

} // namespace tavix
