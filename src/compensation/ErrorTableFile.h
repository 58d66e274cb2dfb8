#pragma once
// The error table of an axis: the file "Kompensation_X.csv" (Y, Z, B alike) in the
// program folder, one point a line, "Position;Fehler" in mm (degrees for B) with the
// locale's decimal separator (a comma on German systems):
//
//   Position;Fehler
//   0;0
//   100;0,010
//   200;0,020
//
// The heading line may be there as the first line; empty lines are ignored. Positions are
// counted from the axis's reference mark and strictly ascending; at most 256 points. On
// B the positions lie from 0 to 360 degrees. A table that breaks a rule is not used at
// all: the axis then runs without it, and the operator is told the file and the line.

#include "core/ReadoutCore.h"

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <optional>
#include <vector>

namespace sorvana {

inline constexpr int kMaxTablePoints = 256;
// Larger files are no error table.
inline constexpr qint64 kMaxTableFileSize = 1024 * 1024;
// Errors beyond this (mm, or degrees on B) are no scale's error but a wrong file.
inline constexpr double kLargestTableError = 100;
// Positions as far out as an axis is preset.
inline constexpr double kLargestTablePosition = 10000000;

// "Kompensation_X.csv".
QString errorTableFileName(AxisId axis);

struct ErrorTableRead {
    std::vector<ErrorTablePoint> points;  // empty when there is no usable table
    // What the operator is told about a table that cannot be used; none when the table is
    // good or there is no file.
    std::optional<QString> message;
};

// The table in `bytes`, read from the file `shownPath` (named in the message) for `axis`.
ErrorTableRead parseErrorTable(const QByteArray& bytes, const QString& shownPath, AxisId axis,
                               const QLocale& locale = QLocale());

// The axis's table file in `folder`: no file, no table and no message.
ErrorTableRead readErrorTable(const QString& folder, AxisId axis, const QLocale& locale = QLocale());

// Stands for the points: equal tables give the same text, changed points another one.
QString errorTableFingerprint(const std::vector<ErrorTablePoint>& points);

}  // namespace sorvana
