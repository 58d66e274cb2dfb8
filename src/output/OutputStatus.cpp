/*
 * Puts the connection state into the German text for the operator and supplies the clock for its
 * countdown. The nowMs passed in must come from outputClockMs, because retryAtMs is measured on
 * that clock.
 */
#include "output/OutputStatus.h"

#include <algorithm>
#include <chrono>

namespace sorvana {

qint64 outputClockMs()
{
    using namespace std::chrono;
    // The steady clock does not jump when the system time is set, so the countdown stays right.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QString outputStatusText(const OutputStatus& s, qint64 nowMs)
{
    QString text;
    switch (s.phase) {
    case OutputStatus::Phase::Off:
        text = QStringLiteral("Datenausgabe aus (kein Broker eingetragen)");
        break;
    case OutputStatus::Phase::Refused:
        text = s.message;
        break;
    case OutputStatus::Phase::Connecting:
        text = QStringLiteral("Verbindung mit %1 wird aufgebaut …").arg(s.broker);
        break;
    case OutputStatus::Phase::Connected:
        text = QStringLiteral("verbunden mit %1").arg(s.broker);
        break;
    case OutputStatus::Phase::Waiting: {
        // Rounds up and shows at least 1: 3001 ms left gives 4 s, and an overdue attempt still
        // reads 1 s.
        const qint64 seconds = std::max<qint64>(1, (s.retryAtMs - nowMs + 999) / 1000);
        text = QStringLiteral("keine Verbindung – neuer Versuch in %1 s").arg(seconds);
        if (!s.message.isEmpty())
            text += QLatin1Char('\n') + s.message;
        break;
    }
    }
    // Added in whatever phase, so lost lines stay visible after a reconnect.
    if (s.droppedHoles > 0)
        text += QStringLiteral("\n%1 Zeilen des Bohrprotokolls verworfen (Warteschlange voll)").arg(s.droppedHoles);
    return text;
}

}  // namespace sorvana
