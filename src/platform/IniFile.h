#pragma once
// A settings file with the rules of Windows INI files: "[Section]" lines followed by
// "Key=Value" lines, names matched without regard to case, blanks around names and
// values ignored. Every read and every write goes to the file itself; nothing is kept
// between calls, so the file may change in between.
//
// Text: a file that is valid UTF-8 (with or without byte-order mark) and holds non-ASCII
// characters is read and written as UTF-8; every other file, and every new file, is
// Windows-1252 with CRLF line ends, as the Windows program writes it. A write changes
// only the line of its key (or adds one) and leaves every other byte of the file as it
// was: comments, blank lines, unknown sections, line ends and the encoding.

#include <QString>

namespace sorvana {

class IniFile {
public:
    // Larger files are not settings files: reads see none of their keys and writes
    // refuse to replace them.
    static constexpr qint64 kMaxFileSize = 1024 * 1024;

    explicit IniFile(QString path);

    const QString& path() const { return path_; }

    // The value of the first `key` in the first `section` of that name, without its
    // surrounding blanks and without one pair of enclosing quotes ('…' or "…"); the
    // default when the file, the section or the key is missing or the file cannot be read.
    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;

    // Sets the value of the key in place, or adds the key at the end of its section, or
    // the section at the end of the file. The file is replaced as a whole or not at all.
    // False when nothing was written: the file or its folder is read-only (by the
    // permission bits, even for a user who could override them), the file is too large
    // or unreadable, or a name is empty or cannot be written as a name (line breaks,
    // "]" in a section name, "=" in a key name, a key name starting with ";" or "[").
    // Line breaks in the value are written as blanks.
    bool writeString(const QString& section, const QString& key, const QString& value);

private:
    QString path_;
};

}  // namespace sorvana
