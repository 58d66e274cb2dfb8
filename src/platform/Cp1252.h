#pragma once
// Windows-1252, the code page of settings files written by the Windows program:
// Latin-1 with printable characters in 0x80..0x9F.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace sorvana {

// Every byte becomes one character. The five bytes that Windows-1252 leaves unassigned
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control character of the same number, as on
// Windows, so that decoding and encoding again gives back the same bytes.
QString decodeCp1252(QByteArrayView bytes);

// Every character becomes one byte; a character that Windows-1252 cannot hold becomes '?'
// (a surrogate pair counts as one character).
QByteArray encodeCp1252(QStringView text);

}  // namespace sorvana
