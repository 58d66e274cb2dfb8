#pragma once
// What the keys of the on-screen keypad do to the text being typed. The keypad works on
// a copy of the entry's text; "OK" gives it to the entry, "Abbrechen" throws it away.

#include <QLocale>
#include <QString>
#include <QStringList>

namespace sorvana {

// The keys as they are labelled, row by row.
inline const QString kKeyBackspace = QStringLiteral("\u232B");  // ⌫ the last character goes
inline const QString kKeyPlusMinus = QStringLiteral("\u00B1");  // ± the sign of the number
inline const QString kKeyMinus = QStringLiteral("\u2212");      // − subtraction, typed as "-"
inline const QString kKeyClear = QStringLiteral("C");           // the whole text goes

// The text after pressing `key` (one of the labels above, a digit, the locale's decimal
// separator, "+", "*", "/", "(" or ")").
// ± on a number changes its sign ("12,5" ↔ "-12,5"); on arithmetic it negates the whole
// ("12+3" → "-(12+3)", and back); on an empty text it begins a negative number.
QString pressKey(const QString& text, const QString& key, const QLocale& locale = QLocale());

}  // namespace sorvana
