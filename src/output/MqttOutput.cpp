#include "output/MqttOutput.h"

#include "output/OutputJson.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>

#include <mosquitto.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace sorvana {

// A hole-log line as it goes to the broker, until the broker confirms it.
struct HoleLine {
    quint64 id = 0;
    QByteArray payload;  // the message "bohrung"
    bool kept = false;   // it stands in the file of unconfirmed lines
};

struct MqttOutput::Shared {
    mutable std::mutex mutex;
    std::condition_variable wake;      // a stop or a new configuration
    std::condition_variable finished;  // a network thread ended
    quint64 generation = 0;            // a network thread works while its generation is current
    std::set<quint64> running;         // the generations whose thread has not ended yet
    bool accepting = false;            // a broker is configured: hole-log lines are queued
    std::optional<PositionSnapshot> position;  // the newest, not yet taken
    std::deque<HoleLine> holes;                // not yet confirmed, oldest first
    quint64 nextHole = 1;
    QString machine;                           // of the broker configured, for the messages
    QString keptPath;                          // the file of unconfirmed lines; empty: none
    quint64 keptVersion = 0;                   // of the kept lines, counted up at each change
    OutputStatus status;

    // The file is written by one thread at a time, never with an older list after a newer.
    std::mutex fileMutex;
    quint64 keptWritten = 0;
    QString keptFailure;  // under fileMutex: what the operator was told last; empty while it works
    QByteArray keptOnDisk;  // under fileMutex: what the file holds (empty: no file, or an empty one)
    // A failure of the file not yet taken by the window thread (the text under `mutex`).
    std::atomic<bool> keptProblemWaiting{false};
    QString keptProblem;

    // Under `mutex`: the kept lines as they stand now, to be written by writeKept.
    struct KeptSnapshot {
        QString path;
        quint64 version = 0;
        QByteArray bytes;
        bool confirmation = false;  // lines leave the file (the broker confirmed them)
    };
    KeptSnapshot keptSnapshot(bool confirmation)
    {
        KeptSnapshot s{keptPath, ++keptVersion, {}, confirmation};
        for (const HoleLine& line : holes)
            if (line.kept)
                s.bytes += line.payload + '\n';
        return s;
    }
    // Not under `mutex`: writes the snapshot unless a newer one was written already; the
    // file goes when no line is kept. In a folder that may not be written a file that may
    // is written in place (emptied rather than removed), so that confirmed lines are not
    // sent again at the next start. A failure is handed to the operator, once until the
    // file works again: a line that could not be kept, or confirmed ones that stay.
    void writeKept(const KeptSnapshot& s)
    {
        if (s.path.isEmpty())
            return;
        std::lock_guard lock(fileMutex);
        if (s.version <= keptWritten || s.bytes == keptOnDisk)
            return;
        keptWritten = s.version;
        const bool removing = s.bytes.isEmpty();
        const bool done = removing ? removeFile(s.path) || overwriteFile(s.path, {})
                                   : replaceFile(s.path, s.bytes) || overwriteFile(s.path, s.bytes);
        if (done) {
            keptOnDisk = s.bytes;
            keptFailure.clear();
            return;
        }
        const QString failure = s.confirmation ? keptFileNotClearedMessage(s.path) : keptFileNotWrittenMessage(s.path);
        if (failure == keptFailure)
            return;
        keptFailure = failure;
        std::lock_guard state(mutex);
        keptProblem = failure;
        keptProblemWaiting = true;
    }
};

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kLoopWaitMs = 50;        // the network thread looks at the queue this often
constexpr int kKeepAliveSeconds = 15;
constexpr size_t kHolesInFlight = 50;  // published and not yet confirmed, at most

QString connackText(int rc)
{
    switch (rc) {
    case 1: return QStringLiteral("der Broker lehnt die Protokollversion ab");
    case 2: return QStringLiteral("der Broker lehnt die Kennung ab");
    case 3: return QStringLiteral("der Broker ist nicht verfügbar");
    case 4: return QStringLiteral("Benutzer oder Passwort abgelehnt");
    case 5: return QStringLiteral("nicht berechtigt");
    default: return QStringLiteral("der Broker lehnt die Verbindung ab (Code %1)").arg(rc);
    }
}

QString failureText(int rc, int error)
{
    switch (rc) {
    case MOSQ_ERR_ERRNO:
        if (error == ECONNREFUSED)
            return QStringLiteral("Verbindung abgewiesen");
        if (error == EHOSTUNREACH || error == ENETUNREACH || error == ETIMEDOUT)
            return QStringLiteral("Rechner nicht erreichbar");
        return QStringLiteral("Netzwerkfehler (%1)").arg(qt_error_string(error));
    case MOSQ_ERR_EAI:
        return QStringLiteral("Rechnername unbekannt");
    case MOSQ_ERR_TLS:
    case MOSQ_ERR_TLS_HANDSHAKE:
        return QStringLiteral("TLS-Verbindung gescheitert: das Zertifikat des Brokers ist mit der CA-Datei nicht bestätigt");
    case MOSQ_ERR_NO_CONN:
    case MOSQ_ERR_CONN_LOST:
        return QStringLiteral("Verbindung verloren");
    case MOSQ_ERR_PROTOCOL:
    case MOSQ_ERR_MALFORMED_PACKET:
        return QStringLiteral("Protokollfehler");
    default:
        return QStringLiteral("Fehler %1").arg(rc);
    }
}

// One network thread: connections to one broker, one after another, until its generation
// is no longer current.
class Link {
public:
    Link(std::shared_ptr<MqttOutput::Shared> shared, OutputConfig config, OutputLimits limits, quint64 generation)
        : shared_(std::move(shared)), config_(std::move(config)), limits_(limits), generation_(generation),
          statusTopic_(config_.topic("status")), positionTopic_(config_.topic("position")),
          holeTopic_(config_.topic("bohrung"))
    {
    }

    void run()
    {
        auto pause = limits_.firstPause;
        while (current()) {
            const bool wasConnected = connectOnce();
            if (!current())
                break;
            if (wasConnected)
                pause = limits_.firstPause;
            const qint64 retryAt = outputClockMs() + pause.count();
            setStatus(OutputStatus::Phase::Waiting, config_.broker.text() + QStringLiteral(": ") + reason_, retryAt);
            std::unique_lock lock(shared_->mutex);
            shared_->wake.wait_for(lock, pause, [&] { return shared_->generation != generation_; });
            lock.unlock();
            pause = std::min(pause * 2, limits_.longestPause);
        }
        finish();
    }

private:
    bool current() const
    {
        std::lock_guard lock(shared_->mutex);
        return shared_->generation == generation_;
    }

    void setStatus(OutputStatus::Phase phase, const QString& message = {}, qint64 retryAt = 0)
    {
        std::lock_guard lock(shared_->mutex);
        if (shared_->generation != generation_)
            return;
        shared_->status.phase = phase;
        shared_->status.broker = config_.broker.text();
        shared_->status.message = message;
        shared_->status.retryAtMs = retryAt;
    }

    // One connection from the attempt to its end; true when the broker accepted it.
    bool connectOnce()
    {
        connected_ = false;
        everConnected_ = false;
        refusal_ = -1;
        offlineMid_ = -1;
        offlineConfirmed_ = false;
        setStatus(OutputStatus::Phase::Connecting);
        mosquitto* mosq = mosquitto_new(nullptr, true, this);
        if (mosq == nullptr) {
            reason_ = QStringLiteral("kein Speicher");
            return false;
        }
        const bool accepted = prepare(mosq) && serve(mosq);
        mosquitto_destroy(mosq);
        // What the broker did not confirm goes again, in its order, with the next connection.
        inFlight_.clear();
        sent_.clear();
        return accepted;
    }

    bool prepare(mosquitto* mosq)
    {
        mosquitto_connect_callback_set(mosq, &Link::onConnect);
        mosquitto_disconnect_callback_set(mosq, &Link::onDisconnect);
        mosquitto_publish_callback_set(mosq, &Link::onPublish);
        static const QByteArray offline("offline");
        int rc = mosquitto_will_set(mosq, statusTopic_.constData(), int(offline.size()), offline.constData(), 1, true);
        if (rc == MOSQ_ERR_SUCCESS && !config_.user.isEmpty())
            rc = mosquitto_username_pw_set(mosq, config_.user.toUtf8().constData(),
                                           config_.password ? config_.password->constData() : nullptr);
        if (rc == MOSQ_ERR_SUCCESS && config_.tls) {
            rc = mosquitto_tls_set(mosq, QFile::encodeName(config_.caFile).constData(), nullptr, nullptr, nullptr, nullptr);
            if (rc == MOSQ_ERR_SUCCESS)
                rc = mosquitto_tls_opts_set(mosq, 1 /* verify the peer */, nullptr, nullptr);
            if (rc == MOSQ_ERR_SUCCESS)
                rc = mosquitto_tls_insecure_set(mosq, false);  // the broker's name is checked too
            if (rc != MOSQ_ERR_SUCCESS) {
                reason_ = unreadableCaFileMessage(config_.caFile);
                return false;
            }
        }
        if (rc != MOSQ_ERR_SUCCESS) {
            reason_ = failureText(rc, errno);
            return false;
        }
        errno = 0;
        rc = mosquitto_connect_async(mosq, config_.broker.host.toUtf8().constData(), config_.broker.port,
                                     kKeepAliveSeconds);
        if (rc != MOSQ_ERR_SUCCESS) {
            reason_ = failureText(rc, errno);
            return false;
        }
        return true;
    }

    // Serves one connection until it ends or the generation changes; true when accepted.
    bool serve(mosquitto* mosq)
    {
        const auto answerBy = Clock::now() + limits_.answerWait;
        bool announced = false;
        for (;;) {
            errno = 0;
            const int rc = mosquitto_loop(mosq, kLoopWaitMs, 1);
            const int error = errno;
            if (!current()) {
                if (connected_)
                    goodbye(mosq);
                return everConnected_;
            }
            if (refusal_ > 0) {
                reason_ = connackText(refusal_);
                return false;
            }
            if (rc != MOSQ_ERR_SUCCESS || (everConnected_ && !connected_)) {
                reason_ = failureText(rc == MOSQ_ERR_SUCCESS ? MOSQ_ERR_CONN_LOST : rc, error);
                return everConnected_;
            }
            if (!connected_) {
                if (Clock::now() > answerBy) {
                    reason_ = QStringLiteral("keine Antwort des Brokers");
                    return false;
                }
                continue;
            }
            if (!announced) {
                announced = true;
                static const QByteArray online("online");
                mosquitto_publish(mosq, nullptr, statusTopic_.constData(), int(online.size()), online.constData(), 1, true);
                setStatus(OutputStatus::Phase::Connected);
                positionDue_ = true;  // the subscribers learn where the machine stands
            }
            takePosition();
            sendHoles(mosq);
            sendPosition(mosq);
        }
    }

    void takePosition()
    {
        std::lock_guard lock(shared_->mutex);
        if (shared_->position) {
            pendingPosition_ = std::move(shared_->position);
            shared_->position.reset();
        }
    }

    // The oldest lines not yet sent on this connection, as many as may be in flight.
    void sendHoles(mosquitto* mosq)
    {
        if (inFlight_.size() >= kHolesInFlight)
            return;
        std::vector<HoleLine> next;
        {
            std::lock_guard lock(shared_->mutex);
            for (const HoleLine& line : shared_->holes) {
                if (inFlight_.size() + next.size() >= kHolesInFlight)
                    break;
                if (!sent_.contains(line.id))
                    next.push_back(line);
            }
        }
        for (const HoleLine& line : next) {
            int mid = 0;
            if (mosquitto_publish(mosq, &mid, holeTopic_.constData(), int(line.payload.size()), line.payload.constData(),
                                  1, false)
                != MOSQ_ERR_SUCCESS)
                return;  // the loop finds out what happened to the connection
            inFlight_.emplace_back(mid, line.id);
            sent_.insert(line.id);
        }
    }

    void sendPosition(mosquitto* mosq)
    {
        if (!pendingPosition_ && positionDue_ && lastSent_)
            pendingPosition_ = lastSent_;
        if (!pendingPosition_)
            return;
        if (!positionDue_ && lastSent_ && pendingPosition_->sameReading(*lastSent_)) {
            pendingPosition_.reset();
            return;
        }
        const auto now = Clock::now();
        if (lastSentAt_ && now - *lastSentAt_ < limits_.positionInterval)
            return;  // the newest waits for its turn
        // A broker that takes less than is sent: nothing piles up in the library, the newest waits.
        if (mosquitto_want_write(mosq))
            return;
        const QByteArray json
            = positionJson(*pendingPosition_, config_.machine, localOffsetFromUtc(pendingPosition_->shownAtMs));
        if (mosquitto_publish(mosq, nullptr, positionTopic_.constData(), int(json.size()), json.constData(), 0, false)
            != MOSQ_ERR_SUCCESS)
            return;
        lastSent_ = std::move(pendingPosition_);
        pendingPosition_.reset();
        lastSentAt_ = now;
        positionDue_ = false;
    }

    // "offline" as the last word, confirmed, then a clean disconnect; all within the bound.
    // Without the confirmation the connection is just closed and the broker sends the will.
    void goodbye(mosquitto* mosq)
    {
        const auto until = Clock::now() + limits_.goodbyeBound;
        static const QByteArray offline("offline");
        if (mosquitto_publish(mosq, &offlineMid_, statusTopic_.constData(), int(offline.size()), offline.constData(), 1,
                              true)
            != MOSQ_ERR_SUCCESS)
            return;
        while (!offlineConfirmed_ && connected_ && Clock::now() < until)
            if (mosquitto_loop(mosq, 20, 1) != MOSQ_ERR_SUCCESS)
                return;
        if (!offlineConfirmed_)
            return;
        mosquitto_disconnect(mosq);
        while (connected_ && Clock::now() < until)
            if (mosquitto_loop(mosq, 20, 1) != MOSQ_ERR_SUCCESS)
                break;
    }

    void finish()
    {
        // Lines not confirmed stay in the shared queue, for the next broker or the next run.
        std::lock_guard lock(shared_->mutex);
        shared_->running.erase(generation_);
        shared_->finished.notify_all();
    }

    static void onConnect(mosquitto*, void* obj, int rc)
    {
        auto* link = static_cast<Link*>(obj);
        if (rc == 0) {
            link->connected_ = true;
            link->everConnected_ = true;
        } else {
            link->refusal_ = rc;
        }
    }

    static void onDisconnect(mosquitto*, void* obj, int)
    {
        static_cast<Link*>(obj)->connected_ = false;
    }

    static void onPublish(mosquitto*, void* obj, int mid)
    {
        auto* link = static_cast<Link*>(obj);
        if (mid == link->offlineMid_) {
            link->offlineConfirmed_ = true;
            return;
        }
        const auto it = std::find_if(link->inFlight_.begin(), link->inFlight_.end(),
                                     [&](const auto& entry) { return entry.first == mid; });
        if (it == link->inFlight_.end())
            return;  // a position or the status
        const quint64 id = it->second;
        link->inFlight_.erase(it);
        link->confirmed(id);
    }

    // The broker has the line: it leaves the queue, and the file when it was kept there,
    // so that it is never sent again.
    void confirmed(quint64 id)
    {
        std::optional<MqttOutput::Shared::KeptSnapshot> kept;
        {
            std::lock_guard lock(shared_->mutex);
            auto& holes = shared_->holes;
            const auto line = std::find_if(holes.begin(), holes.end(), [&](const HoleLine& l) { return l.id == id; });
            if (line == holes.end())
                return;
            const bool wasKept = line->kept;
            holes.erase(line);
            if (wasKept)
                kept = shared_->keptSnapshot(true);
        }
        if (kept)
            shared_->writeKept(*kept);
    }

    std::shared_ptr<MqttOutput::Shared> shared_;
    OutputConfig config_;
    OutputLimits limits_;
    quint64 generation_;
    QByteArray statusTopic_;
    QByteArray positionTopic_;
    QByteArray holeTopic_;
    QString reason_;

    // The connection being served.
    bool connected_ = false;
    bool everConnected_ = false;
    int refusal_ = -1;
    int offlineMid_ = -1;
    bool offlineConfirmed_ = false;

    std::set<quint64> sent_;                          // lines sent on this connection
    std::vector<std::pair<int, quint64>> inFlight_;   // message id and line, oldest first
    std::optional<PositionSnapshot> pendingPosition_;
    std::optional<PositionSnapshot> lastSent_;
    std::optional<Clock::time_point> lastSentAt_;
    bool positionDue_ = false;
};

}  // namespace

QString keptFileNotWrittenMessage(const QString& path)
{
    return QStringLiteral("In \"%1\" kann nicht geschrieben werden: Bohrungen, die der Broker bis zum Programmende "
                          "nicht bestätigt, erreichen ihn nicht mehr")
        .arg(QDir::toNativeSeparators(path));
}

QString keptFileNotClearedMessage(const QString& path)
{
    return QStringLiteral("\"%1\" kann nicht geändert werden: bestätigte Bohrungen werden beim nächsten Start noch "
                          "einmal gesendet")
        .arg(QDir::toNativeSeparators(path));
}

std::vector<QByteArray> readKeptHoleLines(const QString& path, int bound)
{
    std::vector<QByteArray> lines;
    QFile file(path);
    constexpr qint64 kLongestLine = 64 * 1024;
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLongestLine * bound)
        return lines;
    const QByteArray bytes = file.readAll();
    for (const QByteArray& line : bytes.split('\n')) {
        if (static_cast<int>(lines.size()) >= bound)
            break;
        // One message per line, as this program wrote it; anything else is no message.
        const QByteArray text = line.trimmed();
        if (text.size() < 2 || text.size() > kLongestLine || !text.startsWith('{') || !text.endsWith('}')
            || !text.isValidUtf8())
            continue;
        lines.push_back(text);
    }
    return lines;
}

MqttOutput::MqttOutput(OutputLimits limits) : limits_(limits), shared_(std::make_shared<Shared>())
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { mosquitto_lib_init(); });
}

MqttOutput::~MqttOutput()
{
    stop();
}

void MqttOutput::stop()
{
    std::unique_lock lock(shared_->mutex);
    const quint64 ending = shared_->generation++;
    shared_->accepting = false;
    shared_->position.reset();
    shared_->status = OutputStatus{OutputStatus::Phase::Off, {}, {}, 0, shared_->status.droppedHoles};
    shared_->wake.notify_all();
    shared_->finished.wait_for(lock, limits_.stopBound, [&] { return !shared_->running.contains(ending); });
    // What the broker has not confirmed is kept in the file for the next run (and sent to
    // the next broker of this run, if any); a line confirmed later leaves the file again.
    if (shared_->keptPath.isEmpty())
        return;
    for (HoleLine& line : shared_->holes)
        line.kept = true;
    const Shared::KeptSnapshot kept = shared_->keptSnapshot(false);
    lock.unlock();
    shared_->writeKept(kept);
}

void MqttOutput::keepUnconfirmedIn(const QString& path)
{
    // Lines a former run kept: read as they were written, sent ahead of this run's lines.
    std::vector<QByteArray> payloads = readKeptHoleLines(path, limits_.holeQueueBound);
    {
        std::lock_guard lock(shared_->fileMutex);
        QFile file(path);
        shared_->keptOnDisk = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    std::lock_guard lock(shared_->mutex);
    shared_->keptPath = path;
    std::deque<HoleLine> lines;
    for (QByteArray& payload : payloads)
        lines.push_back({shared_->nextHole++, std::move(payload), true});
    for (HoleLine& line : shared_->holes)
        lines.push_back(std::move(line));
    shared_->holes = std::move(lines);
}

void MqttOutput::apply(const OutputDecision& decision)
{
    stop();
    std::unique_lock lock(shared_->mutex);
    OutputStatus& status = shared_->status;
    switch (decision.kind) {
    case OutputDecision::Kind::Off:
        return;
    case OutputDecision::Kind::Refused:
        status.phase = OutputStatus::Phase::Refused;
        status.message = decision.message;
        return;
    case OutputDecision::Kind::Connect:
        break;
    }
    status.phase = OutputStatus::Phase::Connecting;
    status.broker = decision.config.broker.text();
    shared_->machine = decision.config.machine;
    shared_->accepting = true;
    shared_->running.insert(shared_->generation);
    std::thread([link = std::make_shared<Link>(shared_, decision.config, limits_, shared_->generation)] {
        link->run();
    }).detach();
}

bool MqttOutput::offerPosition(const PositionSnapshot& snapshot)
{
    std::unique_lock lock(shared_->mutex, std::try_to_lock);
    if (!lock.owns_lock())
        return false;
    if (shared_->accepting)
        shared_->position = snapshot;
    return true;
}

bool MqttOutput::publishHole(const HoleRecord& record)
{
    std::unique_lock lock(shared_->mutex);
    if (!shared_->accepting)
        return false;
    if (shared_->holes.size() >= static_cast<std::size_t>(limits_.holeQueueBound)) {
        ++shared_->status.droppedHoles;
        return false;
    }
    // Kept in the file at once, until the broker confirms it: a line the file cannot take
    // is said while the operator is there, not lost unseen at the end.
    const bool keeping = !shared_->keptPath.isEmpty();
    shared_->holes.push_back({shared_->nextHole++, holeJson(record, shared_->machine), keeping});
    if (!keeping)
        return true;
    const Shared::KeptSnapshot kept = shared_->keptSnapshot(false);
    lock.unlock();
    shared_->writeKept(kept);
    return true;
}

std::optional<QString> MqttOutput::takeKeptFileProblem()
{
    if (!shared_->keptProblemWaiting.exchange(false))
        return std::nullopt;
    std::lock_guard lock(shared_->mutex);
    return shared_->keptProblem;
}

bool MqttOutput::running() const
{
    std::lock_guard lock(shared_->mutex);
    return shared_->accepting;
}

OutputStatus MqttOutput::status() const
{
    std::lock_guard lock(shared_->mutex);
    return shared_->status;
}

}  // namespace sorvana
