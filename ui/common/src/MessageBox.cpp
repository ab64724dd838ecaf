#include "tavix/ui/common/MessageBox.h"

#include "tavix/core/IniFile.h"
#include "tavix/core/MessageText.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace tavix {

namespace {

int ResultOf(int index, const std::string& caption) {
    auto is = [&](std::string_view a) { return SameTextAscii(caption, a); };
    if (index == 0) {
        if (caption == "确定" || is("OK")) {
            return IdOk;
        }
        if (caption == "是" || is("YES")) {
            return IdYes;
        }
    } else if (index == 1) {
        if (caption == "取消" || is("CANCEL")) {
            return IdCancel;
        }
        if (caption == "否" || is("NO")) {
            return IdNo;
        }
    } else if (caption == "取消" || is("CANCEL")) {
        return IdCancel;
    }
    return 0;
}

} // namespace

TMessageBoxButtons MessageBoxButtons(std::string_view language, std::string_view style) {
    TMessageBoxButtons b{{{true, "OK", 0, 0}, {true, "Cancel", 0, 1}, {true, "&Help", 0, 2}}};
    const bool chinese = language == "chinese";
    const bool english = language == "english";
    std::array<const char*, 3> captions{nullptr, nullptr, nullptr};
    bool known = true;
    if (style == "MB_OK") {
        captions = {chinese ? "确定" : "OK", nullptr, nullptr};
    } else if (style == "MB_OKCANCEL") {
        captions = {chinese ? "确定" : "OK", chinese ? "取消" : "CANCEL", nullptr};
    } else if (style == "MB_YES") {
        captions = {chinese ? "是" : "YES", nullptr, nullptr};
    } else if (style == "MB_YESNO") {
        captions = {chinese ? "是" : "YES", chinese ? "否" : "NO", nullptr};
    } else if (style == "MB_YESNOCANCEL") {
        captions = {chinese ? "是" : "YES", chinese ? "否" : "NO", chinese ? "取消" : "CANCEL"};
    } else {
        known = false;
    }
    if (known && (chinese || english)) {
        for (size_t i = 0; i < 3; ++i) {
            b[i].Visible = captions[i] != nullptr;
            if (captions[i]) {
                b[i].Caption = captions[i];
            }
        }
    }
    for (size_t i = 0; i < 3; ++i) {
        b[i].Result = ResultOf(static_cast<int>(i), b[i].Caption);
    }
    // Without the third button the visible ones move to the right edge.
    if (!b[2].Visible) {
        if (b[0].Visible && b[1].Visible) {
            b[1].Slot = 2;
            b[0].Slot = 1;
        } else if (b[0].Visible) {
            b[0].Slot = 2;
        } else if (b[1].Visible) {
            b[1].Slot = 2;
        }
    }
    return b;
}

Tzzmessagebox::Tzzmessagebox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("zzmessagebox"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setMinimumSize(326, 134);
    auto* outer = new QVBoxLayout(this);
    auto* upper = new QWidget(this);
    upper->setObjectName(QStringLiteral("pnl2"));
    upper->setAutoFillBackground(true);
    QPalette pal = upper->palette();
    pal.setColor(QPalette::Window, Qt::white);
    upper->setPalette(pal);
    auto* upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(10, 10, 10, 10);
    Label_ = new QLabel(upper);
    Label_->setObjectName(QStringLiteral("lbl1"));
    Label_->setAlignment(Qt::AlignCenter);
    Label_->setWordWrap(true);
    upperLayout->addWidget(Label_);
    outer->addWidget(upper, 1);
    auto* lower = new QWidget(this);
    lower->setObjectName(QStringLiteral("pnl1"));
    lower->setFixedHeight(41);
    auto* grid = new QGridLayout(lower);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnStretch(0, 1);
    const char* names[3] = {"Button1", "Button2", "Button3"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(lower);
        button->setObjectName(QString::fromLatin1(names[i]));
        button->setAutoDefault(false);
        Buttons_[static_cast<size_t>(i)] = button;
        connect(button, &QPushButton::clicked, this, [this, i] {
            int result = Layout_[static_cast<size_t>(i)].Result;
            if (result != 0) {
                Result_ = result;
                done(result);
            }
        });
    }
    Buttons_[0]->setDefault(true);
    outer->addWidget(lower);
    showmessageboxs("", "", "", "");
}

void Tzzmessagebox::showmessageboxs(const std::string& text, const std::string& caption,
                                    const std::string& language, const std::string& style) {
    // Fixed Chinese texts of the code read in the box's language.
    const QString shown = QString::fromStdString(LocalizeFixedText(text, language));
    Label_->setText(shown);
    setWindowTitle(QString::fromStdString(LocalizeFixedText(caption, language)));
    // Wide enough for the longest line (a file path, a reason) up to a limit, and
    // as high as the wrapped text needs: nothing is cut off.
    const QFontMetrics metrics(Label_->font());
    int widest = 0;
    for (const QString& line : shown.split(QLatin1Char('\n'))) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    // At most half the screen wide, so that the box fits over the middle of its
    // window on a small screen too: a longer line wraps (a path after a '/').
    const QScreen* on = parentWidget() ? parentWidget()->screen() : screen();
    const int most = on ? std::clamp(on->availableGeometry().width() / 2 - 48, 280, 860) : 860;
    Label_->setMinimumWidth(std::clamp(widest + 8, 280, most));
    Label_->setMinimumHeight(std::max(0, Label_->heightForWidth(Label_->minimumWidth())));
    Layout_ = MessageBoxButtons(language, style);
    auto* grid = static_cast<QGridLayout*>(Buttons_[0]->parentWidget()->layout());
    for (size_t i = 0; i < 3; ++i) {
        grid->removeWidget(Buttons_[i]);
    }
    for (size_t i = 0; i < 3; ++i) {
        Buttons_[i]->setText(QString::fromStdString(Layout_[i].Caption));
        Buttons_[i]->setVisible(Layout_[i].Visible);
        grid->addWidget(Buttons_[i], 0, Layout_[i].Slot + 1);
    }
    // The layouts still hold the sizes of the text before: made again first,
    // else the box keeps its old size (the least one, as it is made without
    // a text) and cuts a long text off.
    Label_->parentWidget()->updateGeometry();
    layout()->invalidate();
    layout()->activate();
    adjustSize();
}

void Tzzmessagebox::reject() {
    // Escape and the box's close button never lose work: with a Cancel button
    // shown they are Cancel (on "Save it? YES/NO/CANCEL", No would drop the
    // changes); else Escape acts as the second button while it is shown (the No
    // of a YES/NO question, whose No keeps everything as it is).
    for (size_t i = 0; i < 3; ++i) {
        if (Buttons_[i]->isVisibleTo(this) && Layout_[i].Result == IdCancel) {
            Result_ = IdCancel;
            done(IdCancel);
            return;
        }
    }
    if (Buttons_[1]->isVisibleTo(this) && Layout_[1].Result != 0) {
        Result_ = Layout_[1].Result;
        done(Result_);
        return;
    }
    Result_ = IdCancel;
    done(IdCancel);
}

int ShowMessageDialog(QWidget* parent, const std::string& text, const std::string& caption,
                      const std::string& language, const std::string& style) {
    Tzzmessagebox box(parent);
    box.showmessageboxs(text, caption, language, style);
    box.exec();
    return box.Result();
}

} // namespace tavix
