#pragma once
// The zero-point file (240 bytes: X1..X10, Y1..Y10, Z1..Z10 as little-endian doubles)
// and its ten note files "<base>Nul<k>.mem", which lie in the zero-point file's folder.

#include "platform/TableFiles.h"
#include "zeropoints/ZeroPointTable.h"

#include <QString>

namespace sorvana {

// Writes the thirty numbers; replaces an existing file only as a whole.
FileFailure saveZeroPointFile(const QString& path, const ZeroPointNumbers& numbers);

// Reads the first 240 bytes; a shorter file fails, anything behind them is ignored.
struct ZeroPointFileRead {
    ZeroPointNumbers numbers{};
    FileFailure failure;
};
ZeroPointFileRead loadZeroPointFile(const QString& path);

// The note file of a row, in the folder of the zero-point file:
// ".../Platte.nul", 4 -> ".../PlatteNul4.mem".
QString zeroPointNotePath(const QString& zeroPointFilePath, int row);

// What "Speichern" does with a chosen file: the coordinates, then the ten notes. It
// stops at the first file that cannot be written; `failure` then names it.
struct ZeroPointSave {
    FileFailure failure;
    QString fileLabel;  // the file name without its folder, for the main window
};
ZeroPointSave saveZeroPointTable(const QString& path, const ZeroPointTable& table);

// What "Öffnen" makes of a chosen file, worked out on a copy of the table. When the
// coordinates cannot be read, `loaded` is false and the table stays as it was. Once they
// are read, the copy gets the file as its filePath, their texts (general number format;
// a text that differs marks it changed) and the notes: a note file that cannot be read is
// created from the row's current note; when that fails too, `failure` says so and the
// later rows keep theirs.
struct ZeroPointOpen {
    bool loaded = false;
    ZeroPointTable table;
    QString fileLabel;
    FileFailure failure;
};
ZeroPointOpen openZeroPointTable(const QString& path, const ZeroPointTable& current);

}  // namespace sorvana
