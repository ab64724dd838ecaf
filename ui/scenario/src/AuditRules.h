#pragma once
// The rules of the audit run (Audit.h) on one text a window shows, without
// widgets: a unit label of the other unit system, a word of the other
// language, a number shown with more digits than a field's format gives.

#include <QSet>
#include <QString>
#include <QStringList>

namespace tavix {

// The unit labels of the unit system not chosen that the chosen one does not
// share, each in the files' form ("m3/d") and in its printed one ("m³/d").
QStringList LabelsOnlyOf(const QStringList& other, const QStringList& chosen);

// The first label of `labels` the text shows as a unit: a label of two or more
// characters standing alone (after the start, a blank, a bracket, a digit or a
// colon; before the end, a blank, a bracket, a comma, a colon, a semicolon or
// "/"); a label of one or two letters only in brackets ("(m)") or after a
// number ("12 m", "52.16   mD").
// Empty when it shows none.
QString UnitLabelIn(const QString& text, const QStringList& labels);

// Text of the other language: in Chinese, the first Latin word of four or more
// letters that is no unit label or allowed name (symbols of one to three
// letters, "k", "Kh", "PPD", are the program's own); in English, the first
// Chinese character. Empty when there is none.
QString OtherLanguageIn(const QString& text, bool chinese, const QSet<QString>& allowed);

// The first decimal number of the text shown with more digits than a field's
// format gives: more than seven significant digits (the unit files'
// factors hold seven; a fixed format's trailing zeros do not count)
// ("0.290000000928", "339.078616789373"). Whole numbers and numbers in
// scientific form with a short mantissa pass.
QString OverlongNumberIn(const QString& text);

} // namespace tavix
