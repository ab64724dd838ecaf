#pragma once
// The numbers of the analysis windows' edit fields and table cells.

#include <QString>

#include <cmath>
#include <optional>

namespace tavix {

// The number of a text, none when it is empty or no number.
inline std::optional<double> NumberOf(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

// The text of a number (ten significant digits), empty for none.
inline QString TextOf(const std::optional<double>& v) {
    return v ? QString::number(*v, 'g', 10) : QString();
}

} // namespace tavix
