/*
 * Pure text searches: each takes a shown string and returns the offending piece itself, or an
 * empty string when the text passes. LabelsOnlyOf prepares the list that UnitLabelIn expects, free
 * of empty labels and ordered longest first. The language and number searches match candidates
 * with a regular expression, then discard those that their context or digit count excuses. Nothing
 * is kept between calls except the compiled expressions.
 */
#include "AuditRules.h"

#include "tavix/core/UnitLabel.h"

#include <QRegularExpression>

namespace tavix {

namespace {

bool OpensUnit(QChar c) {
    return c.isSpace() || c.isDigit() || c == QLatin1Char('(') || c == QLatin1Char('[') ||
           c == QLatin1Char(':') || c == QChar(0xFF08) || c == QChar(0xFF1A) ||
           c == QLatin1Char('=');
}

// "/" closes a unit but does not open one, so the "d" of "m3/d" is never taken for a unit alone. A
// digit does not close one either, which keeps "m" from matching in "m3".
bool ClosesUnit(QChar c) {
    return c.isSpace() || c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char(',') ||
           c == QLatin1Char(':') || c == QLatin1Char(';') || c == QLatin1Char('/') ||
           c == QChar(0xFF09) || c == QChar(0xFF1A) || c == QChar(0xFF0C);
}

bool IsHan(QChar c) {
    return c.unicode() >= 0x3400 && c.unicode() <= 0x9FFF;
}

} // namespace

QStringList LabelsOnlyOf(const QStringList& other, const QStringList& chosen) {
    QSet<QString> shared;
    for (const QString& label : chosen) {
        shared.insert(label);
        shared.insert(QString::fromStdString(ShownUnitLabel(label.toStdString())));
    }
    QStringList only;
    for (const QString& label : other) {
        for (const QString& form :
             {label, QString::fromStdString(ShownUnitLabel(label.toStdString()))}) {
            // A label is dropped if either of its forms is shared. Empty forms must stay out
            // because UnitLabelIn advances its search by the label's length.
            if (!form.isEmpty() && !shared.contains(form) && !only.contains(form)) {
                only.append(form);
            }
        }
    }
    // The longest first: "m3/d" is found before "m".
    std::sort(only.begin(), only.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return only;
}

// The order of `labels` decides the result, not the position in the text: an earlier label wins
// even where a later one stands further left.
QString UnitLabelIn(const QString& text, const QStringList& labels) {
    for (const QString& label : labels) {
        qsizetype from = 0;
        while ((from = text.indexOf(label, from)) >= 0) {
            const qsizetype end = from + label.size();
            const QChar before = from > 0 ? text[from - 1] : QChar(' ');
            const QChar after = end < text.size() ? text[end] : QChar(' ');
            bool shown = OpensUnit(before) && ClosesUnit(after);
            // A label of one or two letters ("m", "in", "ft") may be a word or
            // a symbol: it is a unit only in brackets or after a number.
            if (shown && label.size() <= 2) {
                const bool bracketed = (before == QLatin1Char('(') || before == QChar(0xFF08)) &&
                                       (after == QLatin1Char(')') || after == QChar(0xFF09));
                qsizetype back = from - 1;
                while (back >= 0 && text[back] == QLatin1Char(' ')) {
                    --back;
                }
                // At least one blank must lie between number and label. In "12 m" the label is at
                // 3 and back stops at 1, on the "2", so it counts; in "12m" back stays at from - 1
                // and it does not.
                const bool afterNumber = back >= 0 && back < from - 1 && text[back].isDigit();
                shown = bracketed || afterNumber;
            }
            if (shown) {
                return label;
            }
            from = end;
        }
    }
    return {};
}

QString OtherLanguageIn(const QString& text, bool chinese, const QSet<QString>& allowed) {
    if (!chinese) {
        for (QChar c : text) {
            if (IsHan(c)) {
                return c;
            }
        }
        return {};
    }
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{4,}"));
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString found = m.captured();
        // A word inside a longer run of letters and digits is a name or a
        // code ("TModelMPY22", "AAAAAAAAAA"), not a sentence's word.
        const qsizetype start = m.capturedStart(), end = m.capturedEnd();
        // A word of a file's path or name ("/home/analyst", "demo-gauge.txt")
        // is the user's, not the program's.
        qsizetype from = start, to = end;
        // Widens the word to the whole run between blanks or Chinese characters, so "demo" is
        // judged as part of "demo-gauge.txt".
        while (from > 0 && !text[from - 1].isSpace() && !IsHan(text[from - 1])) {
            --from;
        }
        while (to < text.size() && !text[to].isSpace() && !IsHan(text[to])) {
            ++to;
        }
        static const QRegularExpression path(QStringLiteral("(^\\[?/|\\\\|\\.[A-Za-z]{2,5}\\]?$)"));
        const bool inPath = path.match(text.mid(from, to - from)).hasMatch();
        auto nameChar = [](QChar c) {
            return c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('_');
        };
        // isLetterOrNumber also holds for Chinese characters, hence the IsHan test: a Latin word
        // directly after one is still reported.
        const bool glued =
            inPath ||
            (start > 0 && ((text[start - 1].isLetterOrNumber() && !IsHan(text[start - 1])) ||
                           nameChar(text[start - 1]))) ||
            (end < text.size() && (text[end].isDigit() || nameChar(text[end])));
        // A lower-case entry allows every capitalisation of its word; an entry with capitals
        // allows only that exact spelling.
        if (!glued && !allowed.contains(found) && !allowed.contains(found.toLower())) {
            return found;
        }
    }
    return {};
}

QString OverlongNumberIn(const QString& text) {
    // The look-around skips dotted sequences such as "1.2.3" whole. An exponent may follow, so
    // only the mantissa's digits are counted.
    static const QRegularExpression number(
        QStringLiteral("(?<![\\w.])-?(\\d+)\\.(\\d+)(?![\\d.])"));
    for (auto it = number.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Zeros a fixed format pads with are the format's, not digits shown.
        const QString whole = m.captured(1);
        QString decimals = m.captured(2);
        while (decimals.endsWith(QLatin1Char('0'))) {
            decimals.chop(1);
        }
        QString digits = whole + decimals;
        // Leading zeros go after joining, so those behind the point go too: "0.00012345" leaves
        // 12345, five digits, and passes, while "0.290000000928" leaves twelve and is returned.
        while (digits.startsWith(QLatin1Char('0'))) {
            digits.remove(0, 1);
        }
        if (digits.size() > 7) {
            return m.captured();
        }
    }
    return {};
}

} // namespace tavix
