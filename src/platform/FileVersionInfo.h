#pragma once
// Version information that a file carries, read without running or loading the file.
//
// Windows: the file's version resource. The first entry of its translation list
// ("\VarFileInfo\Translation") gives language and code page; the value is looked up under
// "\StringFileInfo\<language><code page>\<key>" (four lower-case hex digits each).
//
// Elsewhere a file carries its values as tags in its bytes, one per key:
//     "VERSIONINFO " <key> "=" <value> NUL
// (for example "VERSIONINFO ProductVersion=1.2.0.0"). The file is scanned, never loaded.

#include <QByteArray>
#include <QString>

namespace sorvana {

inline constexpr char kVersionTagPrefix[] = "VERSIONINFO ";

// The text stored under `key` in `filePath`'s version information, up to its first zero
// character; empty when the file, its version information or the key is missing.
QString fileVersionValue(const QString& filePath, const QString& key);

// The value of the tag `key` in `bytes` (the tagged form above); empty when there is none.
// A value ends at the first zero byte; a tag without one, or with characters that are no
// printable text, is no tag.
QString versionTagValue(const QByteArray& bytes, const QString& key);

}  // namespace sorvana
