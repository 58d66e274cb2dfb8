#pragma once
// Checks of the twelve setting fields (reference shift, period length, decimals of X, Y,
// Z and B): what the window shows and which number it stores. The window shows the
// messages one after another in error boxes and gives the field the focus back; the
// field keeps its text in every case.

#include "core/ReadoutCore.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace sorvana {

inline const QString kFieldNoNumber = QStringLiteral("Keine Zahl bitte neu eingeben !");
inline const QString kFieldTooLarge = QStringLiteral("Zahl zu groß bitte neu eingeben !");
inline const QString kFieldTooSmall = QStringLiteral("Zahl zu klein bitte neu eingeben !");
inline const QString kFieldRotaryRange = QStringLiteral("Zahl kleiner 0 oder > 359,999 bitte neu eingeben !");
inline const QString kFieldDecimalsRange = QStringLiteral("Zahl zu groß oder zu klein bitte neu eingeben !");

struct FieldCheck {
    QStringList messages;         // shown in this order; empty when the text is good
    std::optional<double> store;  // the number to store; nothing keeps the old one
    // Arithmetic typed into a field ("12+6,35/2") is replaced by its result, so the
    // settings file holds a plain number as before.
    std::optional<QString> resultText;
};

// Reference shift of an axis: valid above -100000 and below 100000 (B: above -0.00001
// and below 360), stored only when valid. Then the shift in force (the new one or
// `storedShift`) is checked against ±99999999.
FieldCheck checkReferenceShift(AxisId axis, const QString& text, double storedShift,
                               const QLocale& locale = QLocale());

// Period length: stored whenever it is a number; valid above 0 and below 100.
FieldCheck checkPeriodLength(const QString& text, const QLocale& locale = QLocale());

// Decimals: stored whenever it is a number (fractions too); valid from 0 to below 5.
FieldCheck checkDecimals(const QString& text, const QLocale& locale = QLocale());

// The settings load's own parses, looser than the window's checks. When a result has
// messages, the window is made visible before they are shown.

// Period length without a range check.
FieldCheck loadPeriodLength(const QString& text, const QLocale& locale = QLocale());

// Decimals: -10000 or less and 10000 or more are reported, yet stored.
FieldCheck loadDecimals(const QString& text, const QLocale& locale = QLocale());

// Reference shifts X, Y, Z, B without a range check. The first text that is no number
// ends the parse: it and the later axes keep their old shifts.
struct ReferenceShiftsLoad {
    std::array<std::optional<double>, 4> store;  // by channel of the axis
    QStringList messages;
};
ReferenceShiftsLoad loadReferenceShifts(const std::array<QString, 4>& texts, const QLocale& locale = QLocale());

}  // namespace sorvana
