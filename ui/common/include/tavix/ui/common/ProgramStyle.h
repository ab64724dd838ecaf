#pragma once
// The program's widget style: the platform's, except that a drop-down list
// opens below its box. The platform style may open it over the box with the
// current item under the pointer, so that a click where the list appears
// chooses the old item again.

#include <QProxyStyle>

namespace tavix {

class TProgramStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

} // namespace tavix
