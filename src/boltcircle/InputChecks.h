#pragma once
// What the bolt-hole circle does with its inputs when the focus leaves them, and before
// a run: the message to show, which text is put back, where the focus goes.

#include <QString>

#include <optional>

namespace sorvana {

// The edits of the bolt-hole circle that are checked.
enum class CircleInput { Locher, Durchmesser, Winkelver, Tolaranz, Werkzeug_Nr1 };

// Everything a failed check asks for. Messages are error boxes with yes and no.
struct InputCheck {
    bool ok = true;
    CircleInput input = CircleInput::Locher;  // the edit the check is about
    QString message;                           // empty when there is nothing to say
    QString textBefore;                        // put into the edit before the message (null: none)
    QString textOnYes;                         // put into the edit on yes (null: none)
    bool focusOnYes = false;                   // the edit gets the focus back on yes
    bool runLayoutHidden = false;              // "Weiter" and the value labels hidden, inputs shown
    bool startOnYes = false;                   // "Start" shown on yes
    bool inputLayoutBefore = false;            // the input layout as "Ändern", focus on the edit, before the message
};

// The numbers of a run, once all inputs passed their checks.
struct CircleInputs {
    int holes = 12;        // N, at least 1
    double diameter = 100; // D, whole part 1 .. 2147483647
    double offset = 0;     // phi0 in degrees
    double tolerance = 0.02;
};

// Leaving "Teilung" or "Winkelverschiebung": the number of holes must be a whole number
// of at least 1, the angle offset a number. On success `holes` and `offset` are set.
InputCheck checkDivision(const QString& holesText, const QString& offsetText, int* holes = nullptr,
                         double* offset = nullptr);
// Leaving "Teilkreis in mm": a number whose whole part lies in 1 .. 2147483647.
InputCheck checkDiameter(const QString& diameterText, double* diameter = nullptr);
// Leaving the tolerance: a number; otherwise "0,02" and the input layout come back.
InputCheck checkTolerance(const QString& toleranceText, double* tolerance = nullptr);

// "Start" and "Weiter" compute only with inputs that pass every check. The first failing
// input gives its message with the input layout restored and the focus on that input.
InputCheck checkRunInputs(const QString& holesText, const QString& diameterText, const QString& offsetText,
                          const QString& toleranceText, CircleInputs* inputs);

// Tool number typed in the circle window.
struct ToolNumberCheck {
    QString message;             // empty: fine
    QString textOnYes;           // put into the edit on yes (null: none)
    bool focusOnYes = false;
    std::optional<QString> pass; // text handed to the main window's tool number
};
// While typing: empty passes "0"; a whole number 0..10 passes as typed; anything else
// asks for a number from 0 to 10 and, on yes, puts "0" back.
ToolNumberCheck checkToolNumberChange(const QString& text);
// Leaving the edit: empty gets the same message and the focus back on yes.
ToolNumberCheck checkToolNumberExit(const QString& text);

// Message texts.
inline const QString kTeilungMessage = QStringLiteral("Bitte geben Sie die Teilung an !");
inline const QString kTeilungZeroMessage = QStringLiteral("Bitte einen gültigen Wert eingeben größer 0 !");
inline const QString kWinkelverMessage = QStringLiteral("Bitte geben Sie die Winkelverschiebung an !");
inline const QString kDurchmesserMessage = QStringLiteral("Bitte geben Sie den Durchmesser an !");
inline const QString kDurchmesserRangeMessage = QStringLiteral("Bitte geben sie eine Zahl von 1 bis 2147483647 ein !");
inline const QString kDurchmesserZeroMessage = QStringLiteral("Bitte geben Sie den Durchmesser größer 0 an !");
inline const QString kTolaranzMessage = QStringLiteral("Bitte geben Sie die Tolaranz an !");
inline const QString kToolNumberMessage = QStringLiteral("Bitte Werkzeug Nr. von 0 - 10 eingeben !");
inline const QString kDefaultTolerance = QStringLiteral("0,02");

}  // namespace sorvana
