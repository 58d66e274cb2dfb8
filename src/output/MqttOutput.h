#pragma once
// The MQTT client of the data output (libmosquitto) on a network thread of its own. The
// window thread only hands over: the newest position into a slot (never waiting: when the
// network thread holds the slot this moment, the caller offers again next cycle) and hole-log
// lines into a bounded queue. The network thread connects, publishes, reconnects after
// growing pauses (up to 30 s) and never holds the hand-over lock while it does I/O.
//
// Published under sorvana/<machine>/: "status" ("online" retained while connected,
// "offline" as the last will and on a clean stop), "position" (at most ten a second, only
// on change, not retained) and "bohrung" (QoS 1, each line until the broker confirmed it).

#include "core/HoleRecord.h"
#include "output/OutputConfig.h"
#include "output/OutputStatus.h"
#include "output/PositionSnapshot.h"

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QString>

namespace sorvana {

struct OutputLimits {
    int holeQueueBound = 1000;                        // lines kept until the broker confirms them
    std::chrono::milliseconds firstPause{1000};       // before the first new attempt
    std::chrono::milliseconds longestPause{30000};    // the pauses double up to this
    std::chrono::milliseconds answerWait{10000};      // for the broker's answer to the connect
    std::chrono::milliseconds positionInterval{100};  // at most ten positions a second
    std::chrono::milliseconds goodbyeBound{300};      // "offline" and disconnect at a stop
    std::chrono::milliseconds stopBound{500};        // the window thread waits no longer
};

// The file in the program folder that keeps the hole-log lines the broker has not
// confirmed when the program ends.
inline const QString kUnconfirmedHoleLinesFile = QStringLiteral("Bohrprotokoll_unbestätigt.jsonl");

// The messages kept in a file of unconfirmed lines (one per line), at most `bound`; lines
// that are no message of this program's are left out.
std::vector<QByteArray> readKeptHoleLines(const QString& path, int bound);

// What the operator is told when the file of unconfirmed lines cannot take a line, and when
// lines the broker has confirmed cannot leave it (rewritten, emptied or removed).
QString keptFileNotWrittenMessage(const QString& path);
QString keptFileNotClearedMessage(const QString& path);

class MqttOutput : public HolePublisher {
public:
    explicit MqttOutput(OutputLimits limits = {});
    ~MqttOutput() override;
    MqttOutput(const MqttOutput&) = delete;
    MqttOutput& operator=(const MqttOutput&) = delete;

    // Ends what runs (bounded, as stop()), then: off, refused with its message, or a new
    // network thread for the broker. Hole-log lines not yet confirmed stay queued.
    void apply(const OutputDecision& decision);
    // "offline" and disconnect within a short bound, then the thread ends. A thread that the
    // system holds longer (a name lookup that does not answer) is left to end on its own;
    // it touches nothing of this object's.
    void stop();

    // Window thread. False when the slot was busy this moment: offer again later.
    bool offerPosition(const PositionSnapshot& snapshot);
    // Window thread. False when the output is off or the queue is full (the line is counted
    // as dropped in the status).
    bool publishHole(const HoleRecord& record) override;
    // The file where the lines the broker has not confirmed are kept, from the moment they
    // are queued until it confirms them, across a stop and the end of the program; lines
    // kept there by a former run are queued first, at once.
    void keepUnconfirmedIn(const QString& path);
    // Window thread, never waiting long: the newest failure to write or remove that file
    // not yet taken (keptFileNotWrittenMessage, keptFileNotClearedMessage), once each.
    std::optional<QString> takeKeptFileProblem();

    bool running() const;
    OutputStatus status() const;

    struct Shared;

private:
    OutputLimits limits_;
    std::shared_ptr<Shared> shared_;
};

}  // namespace sorvana
