#pragma once
// The state of the connection to the broker, as the window "Datenausgabe" shows it.

#include <QString>

namespace sorvana {

struct OutputStatus {
    enum class Phase { Off, Refused, Connecting, Connected, Waiting } phase = Phase::Off;
    QString broker;            // "host:port"
    QString message;           // Refused: why; Waiting: what went wrong last
    qint64 retryAtMs = 0;      // Waiting: the next attempt, on the steady clock
    quint64 droppedHoles = 0;  // hole-log lines given up because the queue was full
};

// The steady clock of retryAtMs, in milliseconds.
qint64 outputClockMs();

// "verbunden mit werkstatt-pc:1883", "keine Verbindung – neuer Versuch in 4 s" and the
// like, a reason and the count of dropped hole-log lines on lines of their own.
QString outputStatusText(const OutputStatus& status, qint64 nowMs);

}  // namespace sorvana
