#include "tavix/ui/common/BaseDialog.h"

#include "tavix/core/IniFile.h"

#include <QAbstractSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>

namespace tavix {

TRequiredCheck CheckRequiredEntries(const std::vector<TRequiredEntry>& entries) {
    for (size_t i = 0; i < entries.size(); ++i) {
        const TRequiredEntry& e = entries[i];
        std::string message;
        if (e.Tag > 0) {
            if (!e.Visible || !e.Enabled || !e.IsTextEdit) {
                continue;
            }
            if (TrimBlanks(e.Text).empty()) {
                message = e.Hint.empty() ? std::string(RequiredEntryText) : e.Hint;
            } else if (e.Invalid) {
                message = InvalidEntryText;
            }
        } else if (e.IsTextEdit && e.Invalid) {
            message = InvalidEntryText;
        }
        if (!message.empty()) {
            return {false, static_cast<int>(i), message};
        }
    }
    return {};
}

TfmBase::TfmBase(QWidget* parent) : TLanguageFrm(parent) {
    setObjectName(QStringLiteral("fmBase"));
    setWindowTitle(QStringLiteral("fmBase"));
}

bool TfmBase::CheckRequiredInputs(QGroupBox* box) {
    if (!box) {
        return true;
    }
    std::vector<TRequiredEntry> entries;
    std::vector<QWidget*> widgets;
    for (QObject* child : box->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget) {
            continue;
        }
        TRequiredEntry e;
        e.Tag = widget->property("tag").toInt();
        e.Visible = !widget->isHidden();
        e.Enabled = widget->isEnabled();
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            e.IsTextEdit = true;
            e.Text = edit->text().toStdString();
        } else if (auto* number = qobject_cast<QAbstractSpinBox*>(widget)) {
            // A number box is an edit too: it marks a text it refused.
            e.IsTextEdit = true;
            e.Text = number->text().toStdString();
        }
        e.Invalid = widget->property("invalid").toBool();
        e.Hint = widget->toolTip().toStdString();
        entries.push_back(std::move(e));
        widgets.push_back(widget);
    }
    TRequiredCheck check = CheckRequiredEntries(entries);
    if (check.Passed) {
        return true;
    }
    QMessageBox::information(this, QString::fromUtf8(CheckCaption.data(), CheckCaption.size()),
                             QString::fromStdString(check.Message));
    QWidget* failed = widgets[static_cast<size_t>(check.FailedIndex)];
    if (failed->focusPolicy() != Qt::NoFocus) {
        failed->setFocus();
    }
    return false;
}

} // namespace tavix
