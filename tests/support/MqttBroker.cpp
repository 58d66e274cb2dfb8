/*
 * Gives tests a mosquitto broker on loopback ports, a client that collects its messages, a server
 * that stays mute, and certificates for TLS. Bound sockets hold the broker's ports; start() writes
 * the configuration, spawns the program and polls /proc until that very process listens on them.
 * pid_ is above zero while there is a child to reap, and kill(), stop() and ended() reset it once
 * they have reaped it. The subscriber's callbacks run on the library's network thread and share
 * messages_ and subscribed_ with the test's thread under mutex_.
 */
#include "support/MqttBroker.h"

#include "support/Waiting.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>

#include <mosquitto.h>

#include <arpa/inet.h>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>
#include <vector>

extern char** environ;

namespace sorvana::test {

namespace {

// A socket bound to a port of 127.0.0.1 the system chooses; -1 when none was had.
int boundSocket(int& port, bool listening, bool reusable = false)
{
    // Close-on-exec keeps the socket out of spawned programs; a child that inherited it would go
    // on holding the port after the test had closed it.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t size = sizeof a;
    // The chain stops at the first failure. Address reuse has to be set before the bind, and
    // getsockname() then replaces the port 0 in `a` with the one the system chose. `port` is
    // written on success alone, so a failed call leaves the caller's number as it was.
    if (fd < 0 || (reusable && ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0)
        || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) != 0 || (listening && ::listen(fd, 16) != 0)) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    port = ntohs(a.sin_port);
    return fd;
}

// The inodes of the sockets listening on `port` of 127.0.0.1, from the system's TCP table
// (local address and port in hexadecimal; the state 0A is listening).
QSet<QByteArray> listeningSockets(int port)
{
    QSet<QByteArray> inodes;
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return inodes;
    // The table prints the address as one number, which reverses its bytes on a little-endian
    // machine. Port 1883 is 75B in hexadecimal and is padded to four digits, giving
    // "0100007F:075B".
    const QByteArray local = "0100007F:" + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        // With the padding simplified away, field 1 is the local address, 3 the state and 9 the
        // inode. The size check also skips the empty text after the last newline.
        if (f.size() > 9 && f[1] == local && f[3] == "0A")
            inodes.insert(f[9]);
    }
    return inodes;
}

// Whether process `pid` itself listens on `port`: one of its descriptors links to
// "socket:[inode]" of a listening socket.
bool listensOn(pid_t pid, int port)
{
    const QSet<QByteArray> listening = listeningSockets(port);
    const QByteArray fds = "/proc/" + QByteArray::number(pid) + "/fd";
    DIR* dir = ::opendir(fds.constData());
    if (dir == nullptr)
        return false;
    bool found = false;
    while (const dirent* entry = ::readdir(dir)) {
        char target[64] = {};
        const QByteArray link = fds + '/' + entry->d_name;
        const ssize_t n = ::readlink(link.constData(), target, sizeof target - 1);
        // readlink() fails for "." and "..", which are no links; they give an empty text that
        // matches nothing.
        const QByteArray text(target, n > 0 ? n : 0);
        // "socket:[" has eight characters, so "socket:[12345]" becomes "12345]" and then "12345",
        // the form the inode has in the table.
        if (text.startsWith("socket:[") && text.endsWith(']') && listening.contains(text.mid(8).chopped(1))) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// The sbin folders are often not in an ordinary user's PATH, so they are searched second. The
// result is empty when the program is in neither place.
QString findProgram(const QString& name)
{
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin")});
    return path;
}

// The library must be initialised before mosquitto_new(); the once flag lets every subscriber ask
// for it.
void initialiseLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

}  // namespace

// ---- broker ---------------------------------------------------------------------------

void MqttBroker::HeldPort::takeAnother()
{
    release();
    // Bound but not listening, with address reuse on. When this fails, fd is -1 while number keeps
    // its old value, so fd is what tells whether a port is held.
    fd = boundSocket(number, false, true);
}

void MqttBroker::HeldPort::release()
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

MqttBroker::MqttBroker() : MqttBroker(Options{}) {}

MqttBroker::MqttBroker(const Options& options) : options_(options)
{
    // Held before the first start, so port() already has a number. It may still change during the
    // first successful start(), so clients should ask for it after that.
    port_.takeAnother();
    if (!options_.tlsCertFile.isEmpty())
        tlsPort_.takeAnother();
    const QString passwords = dir_.filePath(QStringLiteral("passwords"));
    for (const auto& [user, password] : options_.users) {
        QStringList args{QStringLiteral("-b")};
        // -c creates the file and would overwrite an existing one. With two users the first call
        // gets it and the second adds to the file.
        if (!QFile::exists(passwords))
            args << QStringLiteral("-c");
        args << passwords << user << password;
        QProcess::execute(findProgram(QStringLiteral("mosquitto_passwd")), args);
    }
}

MqttBroker::~MqttBroker()
{
    // The broker has to end before the members are destroyed, because dir_ removes the folder it
    // logs to.
    kill();
    port_.release();
    tlsPort_.release();
}

void MqttBroker::writeConfiguration() const
{
    // With per_listener_settings off, the anonymous and password settings hold for both listeners.
    QStringList conf{QStringLiteral("per_listener_settings false"),
                     QStringLiteral("allow_anonymous %1").arg(options_.anonymous ? "true" : "false"),
                     options_.persistent ? QStringLiteral("persistence true\npersistence_location %1/").arg(dir_.path())
                                         : QStringLiteral("persistence false"),
                     QStringLiteral("log_dest file %1").arg(dir_.filePath(QStringLiteral("broker.log"))),
                     QStringLiteral("log_type all"),
                     // Started as root (CI), it would drop to the user "mosquitto", who cannot
                     // read this folder; as another user the line does nothing.
                     QStringLiteral("user root")};
    if (!options_.users.isEmpty())
        conf << QStringLiteral("password_file %1").arg(dir_.filePath(QStringLiteral("passwords")));
    conf << QStringLiteral("listener %1 127.0.0.1").arg(port_.number);
    // The certificate lines belong to the listener named last before them, so the TLS listener has
    // to follow the plain one. Placed earlier they would turn the plain port into a TLS port.
    if (tlsPort_.fd >= 0)
        conf << QStringLiteral("listener %1 127.0.0.1").arg(tlsPort_.number) << QStringLiteral("cafile %1").arg(options_.tlsCaFile)
             << QStringLiteral("certfile %1").arg(options_.tlsCertFile)
             << QStringLiteral("keyfile %1").arg(options_.tlsKeyFile);
    QFile file(dir_.filePath(QStringLiteral("mosquitto.conf")));
    if (file.open(QIODevice::WriteOnly))
        file.write((conf.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

bool MqttBroker::spawn()
{
    const QByteArray program = findProgram(QStringLiteral("mosquitto")).toLocal8Bit();
    if (program.isEmpty())
        return false;
    // argv points into these local arrays, so they have to live until posix_spawn() has returned.
    QByteArray conf = dir_.filePath(QStringLiteral("mosquitto.conf")).toLocal8Bit();
    QByteArray c("-c");
    std::vector<char*> argv{const_cast<char*>(program.constData()), c.data(), conf.data(), nullptr};
    // The broker logs to its file. Its standard streams go nowhere, so that a broker left
    // behind by a test program that ended abruptly never holds the test runner's pipes.
    posix_spawn_file_actions_t streams;
    posix_spawn_file_actions_init(&streams);
    for (int fd : {0, 1, 2})
        posix_spawn_file_actions_addopen(&streams, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, program.constData(), &streams, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&streams);
    // posix_spawn() returns an error number, or 0 on success. pid_ is set on success alone, so
    // running() stays false after a failure.
    if (spawned != 0)
        return false;
    pid_ = pid;
    return true;
}

bool MqttBroker::listensOnItsPorts() const
{
    // Without a TLS port the plain listener is enough; with one, both must be up before the broker
    // counts as started.
    return listensOn(pid_, port_.number) && (tlsPort_.fd < 0 || listensOn(pid_, tlsPort_.number));
}

bool MqttBroker::ended()
{
    int status = 0;
    // waitpid() gives 0 while the broker runs and its pid once it has ended. That call reaps the
    // child, so pid_ must be dropped here: the system may give the number to another process,
    // which a later kill() would hit.
    if (pid_ <= 0 || ::waitpid(pid_, &status, WNOHANG) != pid_)
        return false;
    pid_ = -1;
    return true;
}

bool MqttBroker::start()
{
    // A broker still running is ended first, so start() also serves as an abrupt restart.
    kill();
    if (port_.fd < 0 || (!options_.tlsCertFile.isEmpty() && tlsPort_.fd < 0))
        return false;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // Written anew in each round, because the ports may have changed since the last one.
        writeConfiguration();
        if (!spawn())
            return false;
        // A broker that cannot bind a port ends at once ("Address already in use").
        waitUntil([&] { return ended() || listensOnItsPorts(); }, kHangLimitMs);
        // The wait ends when the broker has ended, when it listens, or when the time is up; this
        // check tells success from the other two.
        if (pid_ > 0 && listensOnItsPorts()) {
            everStarted_ = true;
            return true;
        }
        // Ends a broker that runs but does not listen on all its ports. After ended() has reaped
        // it, this does nothing.
        kill();
        if (clock.elapsed() > kHangLimitMs)
            return false;
        if (everStarted_) {
            waitUntil([] { return false; }, 100);  // its clients know these ports: a moment later
            continue;
        }
        // No start has succeeded yet, so no client relies on the old numbers and the next round
        // can try fresh ports.
        port_.takeAnother();
        if (tlsPort_.fd >= 0)
            tlsPort_.takeAnother();
    }
}

void MqttBroker::kill()
{
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    // Waits until the process is gone, so no zombie remains and its sockets are closed on return.
    // A signal may interrupt the wait, which is then taken up again.
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}

void MqttBroker::stop()
{
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    // The broker saves its sessions while it shuts down; waiting for its end means that a
    // following start() finds them complete.
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}

QString MqttBroker::address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port_.number);
}

QString MqttBroker::tlsAddress() const
{
    return QStringLiteral("localhost:%1").arg(tlsPort_.number);
}

QString MqttBroker::log() const
{
    QFile file(dir_.filePath(QStringLiteral("broker.log")));
    // Read afresh on every call; empty while the broker has not yet created the file.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

int MqttBroker::clientConnections() const
{
    return static_cast<int>(log().count(QStringLiteral("New client connected")));
}

// ---- subscriber -----------------------------------------------------------------------

MqttSubscriber::MqttSubscriber(int port, const QByteArray& topicFilter, const QString& user, const QString& password,
                               const QByteArray& sessionId)
    : filter_(topicFilter)
{
    initialiseLibrary();
    // Without a session id the library makes one up, which it allows only with a clean session.
    // `this` comes back to the callbacks as `obj`.
    mosq_ = mosquitto_new(sessionId.isEmpty() ? nullptr : sessionId.constData(), sessionId.isEmpty(), this);
    // The callbacks are set before the network thread starts, as it may call them right away.
    mosquitto_connect_callback_set(mosq_, &MqttSubscriber::onConnect);
    mosquitto_disconnect_callback_set(mosq_, &MqttSubscriber::onDisconnect);
    mosquitto_subscribe_callback_set(mosq_, &MqttSubscriber::onSubscribe);
    mosquitto_message_callback_set(mosq_, &MqttSubscriber::onMessage);
    if (!user.isEmpty())
        mosquitto_username_pw_set(mosq_, user.toUtf8().constData(), password.toUtf8().constData());
    mosquitto_reconnect_delay_set(mosq_, 1, 2, false);
    // Does not wait for the connection, which the network thread carries on; waitSubscribed()
    // tells when the subscription stands.
    mosquitto_connect_async(mosq_, "127.0.0.1", port, 30);
    mosquitto_loop_start(mosq_);
}

MqttSubscriber::~MqttSubscriber()
{
    // The network thread ends by itself once the disconnect is asked for (also while it waits
    // to reconnect). Cancelling it instead may leave one of the library's locks held, which
    // the destroy then frees.
    mosquitto_disconnect(mosq_);
    // Waits for the network thread to end. Its callbacks use mutex_ and messages_, so none may run
    // once the members are destroyed.
    mosquitto_loop_stop(mosq_, false);
    mosquitto_destroy(mosq_);
}

void MqttSubscriber::onConnect(mosquitto* mosq, void* obj, int rc)
{
    auto* self = static_cast<MqttSubscriber*>(obj);
    // Subscribing here rather than once in the constructor renews the subscription after each
    // reconnection, which a clean session needs. A refused connection has a nonzero rc and
    // subscribes to nothing.
    if (rc == 0)
        mosquitto_subscribe(mosq, nullptr, self->filter_.constData(), 1);
}

void MqttSubscriber::onSubscribe(mosquitto*, void* obj, int, int, const int*)
{
    auto* self = static_cast<MqttSubscriber*>(obj);
    std::lock_guard lock(self->mutex_);
    // Set on the broker's answer, not on the request: a message published before that could be
    // missed.
    self->subscribed_ = true;
}

void MqttSubscriber::onDisconnect(mosquitto*, void* obj, int)
{
    auto* self = static_cast<MqttSubscriber*>(obj);
    std::lock_guard lock(self->mutex_);
    // Makes waitSubscribed() wait for the next subscription after a broken connection.
    self->subscribed_ = false;
}

void MqttSubscriber::onMessage(mosquitto*, void* obj, const mosquitto_message* m)
{
    auto* self = static_cast<MqttSubscriber*>(obj);
    // The library frees the message after the callback, so topic and payload are copied. The
    // payload is taken by its length, since it may contain zero bytes or be empty.
    Message message{QByteArray(m->topic), QByteArray(static_cast<const char*>(m->payload), m->payloadlen), m->retain,
                    m->qos};
    std::lock_guard lock(self->mutex_);
    self->messages_.append(message);
}

bool MqttSubscriber::waitSubscribed(int timeoutMs)
{
    return waitUntil(
        [&] {
            // Locked inside each check and not around the wait; otherwise onSubscribe() could not
            // set the flag waited for.
            std::lock_guard lock(mutex_);
            return subscribed_;
        },
        timeoutMs);
}

// Copied element by element under the lock: a list that shared its storage with the one
// the network thread appends to would be read here while that thread moves its elements.
QList<MqttSubscriber::Message> MqttSubscriber::takeMessages()
{
    std::lock_guard lock(mutex_);
    // The list is handed over and replaced by an empty one under a single lock, so a message
    // arriving meanwhile is neither lost nor returned twice.
    return std::exchange(messages_, {});
}

QList<MqttSubscriber::Message> MqttSubscriber::messages() const
{
    std::lock_guard lock(mutex_);
    QList<Message> copy;
    copy.reserve(messages_.size());
    for (const Message& m : std::as_const(messages_))
        copy.append(m);
    return copy;
}

QList<MqttSubscriber::Message> MqttSubscriber::messagesOn(const QByteArray& topic) const
{
    std::lock_guard lock(mutex_);
    QList<Message> on;
    for (const Message& m : std::as_const(messages_))
        if (m.topic == topic)
            on << m;
    return on;
}

std::optional<MqttSubscriber::Message> MqttSubscriber::waitFor(const QByteArray& topic,
                                                               const std::function<bool(const Message&)>& accept,
                                                               int timeoutMs) const
{
    std::optional<Message> found;
    waitUntil(
        [&] {
            // Each round searches the kept messages from the start, so one that came before the
            // call counts too, and `accept` may see the same message several times. It runs on
            // copies with the lock released, so it may itself call methods such as messages().
            for (const Message& m : messagesOn(topic))
                if (accept(m)) {
                    found = m;
                    return true;
                }
            return false;
        },
        timeoutMs);
    return found;
}

void MqttSubscriber::clear()
{
    // Call this before waiting for a new message that an older one on the same topic would also
    // satisfy.
    std::lock_guard lock(mutex_);
    messages_.clear();
}

// ---- silent server --------------------------------------------------------------------

SilentServer::SilentServer()
{
    // The listening socket is enough for clients to connect. If none was had, port() stays 0.
    fd_ = boundSocket(port_, true);
}

SilentServer::~SilentServer()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// ---- certificates ---------------------------------------------------------------------

TestCertificates::TestCertificates()
{
    const QString openssl = findProgram(QStringLiteral("openssl"));
    if (openssl.isEmpty()) {
        error = QStringLiteral("no openssl (scripts/bootstrap installs it)");
        return;
    }
    auto path = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    auto run = [&](const QStringList& args) {
        QProcess p;
        p.start(openssl, args);
        // waitForFinished() is also false when the program could not be started. The failed
        // command and its error output are added to `error` for the test to show.
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            error += QStringLiteral("openssl %1: %2\n").arg(args.join(QLatin1Char(' ')), QString::fromLocal8Bit(p.readAllStandardError()));
            return false;
        }
        return true;
    };
    caFile = path("ca.crt");
    otherCaFile = path("other-ca.crt");
    serverCert = path("server.crt");
    serverKey = path("server.key");
    QFile ext(path("server.ext"));
    if (!ext.open(QIODevice::WriteOnly))
        return;
    // Clients check the host they connected to against these names, so both spellings of the
    // loopback host are listed.
    ext.write("subjectAltName=DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\n");
    // Closed so that the text is on disk before openssl reads it in the last step.
    ext.close();
    const QString days = QStringLiteral("2");
    // The order matters: the last step signs the request of the third with the authority of the
    // first. The chain stops at the first failure, so `made` is true only when all four succeeded.
    // -nodes leaves the keys without a passphrase, which the broker would otherwise need at its
    // start.
    made = run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", path("ca.key"), "-out", caFile, "-days", days,
                "-subj", "/CN=Sorvana Test CA"})
           && run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", path("other-ca.key"), "-out", otherCaFile,
                   "-days", days, "-subj", "/CN=Other Test CA"})
           && run({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", serverKey, "-out", path("server.csr"), "-subj",
                   "/CN=localhost"})
           && run({"x509", "-req", "-in", path("server.csr"), "-CA", caFile, "-CAkey", path("ca.key"), "-CAcreateserial",
                   "-out", serverCert, "-days", days, "-extfile", path("server.ext")});
}

}  // namespace sorvana::test
