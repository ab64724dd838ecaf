#pragma once
// The command buttons of the ribbon pages: a caption too wide for one line is
// set on two, broken where it reads well (at a blank, after a hyphen, between
// two Chinese characters), so that on a 1366-pixel screen every button is as
// wide as its text and no caption is cut.

#include <QToolButton>

class QAction;
class QFontMetrics;

namespace tavix {

// The caption on one line, or on two when it is wider than maxLineWidth (a
// Chinese caption: than six characters) and a break makes it narrower: the
// break whose wider line is the narrowest.
QString WrappedCaption(const QString& caption, const QFontMetrics& metrics, int maxLineWidth);

class TRibbonButton : public QToolButton {
    Q_OBJECT
public:
    // The widest a caption stays on one line.
    static constexpr int OneLineWidth = 60;
    // The narrowest a button is (in a window narrower than its page).
    static constexpr int MinimumWidth = 44;

    TRibbonButton(QAction* action, QWidget* parent);

    // The caption's lines with a small margin on either side, inside the
    // frame, rather than the style's wider padding: a ribbon page holds a
    // score of buttons.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void actionEvent(QActionEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void WrapText();
};

} // namespace tavix
