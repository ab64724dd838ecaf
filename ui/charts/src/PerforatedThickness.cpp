// The perforated thickness that the partial-completion segment's fit asks for.

#include "tavix/ui/charts/SeriesManager.h"

#include "tavix/core/MessageText.h"
#include "tavix/model/Units.h"
#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <cstdio>
#include <string>

namespace tavix {

namespace {

// Six significant digits at most, so a thickness of 12.3456789 is offered and named as 12.3457;
// the longest such text is far below the 32 bytes of the buffer.
std::string Formatted(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

} // namespace

// Half the formation thickness up to 10 m, and 10 m above that: 8 gives 4, 10 gives 5, 10.5 gives
// 10. The default thus stays below a usable formation thickness. A zero, negative or non-finite
// one sets no bound and gives 10.
double TChartSeriesManager::DefaultPerforatedThickness(double formationThickness) {
    const bool bounded = std::isfinite(formationThickness) && formationThickness > 0;
    return bounded && formationThickness <= 10 ? formationThickness / 2 : 10;
}

// Asks until the answer is above zero and, where the formation thickness is usable, strictly below
// it. The result is in metres. Cancelling returns the default, so the caller can't tell it from an
// accepted default.
double TChartSeriesManager::AskPerforatedThickness(double formationThickness) {
    const std::string language = Language();
    const bool bounded = std::isfinite(formationThickness) && formationThickness > 0;
    const double fallback = DefaultPerforatedThickness(formationThickness);
    const std::string caption = GetMessageText("message407", language);
    // Asked, compared and refused in the thickness unit of the unit system;
    // the answer is taken back to metres.
    const TParamUnitRecord unit = UnitOf("2.1", ActiveUnitSystem());
    const auto shown = [&unit](double metres) { return Formatted(Show(unit, metres).Value()); };
    std::string prompt = GetMessageText("message406", language);
    // Only the first "(m)" is replaced. Without a unit label the prompt keeps it, which agrees
    // with the "m" that the refusal below falls back to.
    if (const size_t at = prompt.find("(m)"); at != std::string::npos && !unit.UnitLabel.empty())
        prompt.replace(at, 3, "(" + unit.UnitLabel + ")");
    const auto refuse = [this](const std::string& text) { Say(text); };
    std::string value = shown(fallback);
    for (;;) {
        std::optional<std::string> answer;
        // A set AskText takes the place of the dialog and gets the same caption, prompt and
        // starting text; an empty optional from it counts as a cancel.
        if (AskText) {
            answer = AskText(caption, prompt, value);
        } else {
            QInputDialog dialog(QApplication::activeWindow());
            dialog.setObjectName(QStringLiteral("PerforatedThicknessDlg"));
            dialog.setWindowTitle(ToQString(caption));
            dialog.setLabelText(ToQString(prompt));
            dialog.setTextValue(ToQString(value));
            // Named, so that the scenarios reach the entry and the buttons (asking
            // for a button's text makes the dialog build them).
            dialog.setOkButtonText(dialog.okButtonText());
            if (auto* edit = dialog.findChild<QLineEdit*>())
                edit->setObjectName(QStringLiteral("ThicknessEdt"));
            if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
                if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
                    ok->setObjectName(QStringLiteral("OKBtn"));
                if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel))
                    cancel->setObjectName(QStringLiteral("CancelBtn"));
            }
            if (dialog.exec() == QDialog::Accepted)
                answer = ToUtf8(dialog.textValue());
        }
        if (!answer)
            return fallback;
        const std::optional<double> hp = ReadShownText(unit, *answer);
        // Text that gives no number is put back into the entry and asked for again, so the user
        // corrects it instead of retyping it.
        if (!hp) {
            value = *answer;
            continue;
        }
        // Written as a negation so that a NaN is refused too, as every comparison with it is
        // false.
        if (!(*hp > 0)) {
            refuse(GetMessageText("message405", language));
        } else if (bounded && !(*hp < formationThickness)) {
            // The limit itself is refused: with a formation of 8 m, an answer of 8 m comes here
            // and 7.9 m is returned.
            refuse(GetMessageText("message4826", language) + shown(formationThickness) + " " +
                   (unit.UnitLabel.empty() ? std::string("m") : unit.UnitLabel));
        } else {
            return *hp;
        }
        value = *answer;
    }
}

} // namespace tavix
