#include "tavix/ui/common/ProgramStyle.h"

namespace tavix {

int TProgramStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                             QStyleHintReturn* returnData) const {
    if (hint == QStyle::SH_ComboBox_Popup) {
        return 0; // a list below the box, not a menu over it
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

} // namespace tavix
