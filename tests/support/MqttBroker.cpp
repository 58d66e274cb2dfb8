#include "support/MqttBroker.h"

#include "support/Waiting.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <mosquitto.h>

#include <arpa/inet.h>
#include <cerrno>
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

int boundSocket(int& port, bool listening)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t size = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) != 0 || (listening && ::listen(fd, 16) != 0)) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    port = ntohs(a.sin_port);
    return fd;
}

bool accepts(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

QString findProgram(const QString& name)
{
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin")});
    return path;
}

void initialiseLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

}  // namespace

int freeLocalPort()
{
    int port = 0;
    const int fd = boundSocket(port, false);
    if (fd >= 0)
        ::close(fd);
    return port;
}

// ---- broker ---------------------------------------------------------------------------

MqttBroker::MqttBroker() : MqttBroker(Options{}) {}

MqttBroker::MqttBroker(const Options& options) : options_(options)
{
    port_ = freeLocalPort();
    if (!options_.tlsCertFile.isEmpty())
        tlsPort_ = freeLocalPort();
    QStringList conf{QStringLiteral("per_listener_settings false"),
                     QStringLiteral("allow_anonymous %1").arg(options_.anonymous ? "true" : "false"),
                     options_.persistent ? QStringLiteral("persistence true\npersistence_location %1/").arg(dir_.path())
                                         : QStringLiteral("persistence false"),
                     QStringLiteral("log_dest file %1").arg(dir_.filePath(QStringLiteral("broker.log"))),
                     QStringLiteral("log_type all"),
                     // Started as root (CI), it would drop to the user "mosquitto", who cannot
                     // read this folder; as another user the line does nothing.
                     QStringLiteral("user root")};
    if (!options_.users.isEmpty()) {
        const QString passwords = dir_.filePath(QStringLiteral("passwords"));
        for (const auto& [user, password] : options_.users) {
            QStringList args{QStringLiteral("-b")};
            if (!QFile::exists(passwords))
                args << QStringLiteral("-c");
            args << passwords << user << password;
            QProcess::execute(findProgram(QStringLiteral("mosquitto_passwd")), args);
        }
        conf << QStringLiteral("password_file %1").arg(passwords);
    }
    conf << QStringLiteral("listener %1 127.0.0.1").arg(port_);
    if (tlsPort_ != 0)
        conf << QStringLiteral("listener %1 127.0.0.1").arg(tlsPort_) << QStringLiteral("cafile %1").arg(options_.tlsCaFile)
             << QStringLiteral("certfile %1").arg(options_.tlsCertFile)
             << QStringLiteral("keyfile %1").arg(options_.tlsKeyFile);
    QFile file(dir_.filePath(QStringLiteral("mosquitto.conf")));
    if (file.open(QIODevice::WriteOnly))
        file.write((conf.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

MqttBroker::~MqttBroker()
{
    kill();
}

bool MqttBroker::start()
{
    kill();
    const QByteArray program = findProgram(QStringLiteral("mosquitto")).toLocal8Bit();
    if (program.isEmpty())
        return false;
    QByteArray conf = dir_.filePath(QStringLiteral("mosquitto.conf")).toLocal8Bit();
    QByteArray c("-c");
    std::vector<char*> argv{const_cast<char*>(program.constData()), c.data(), conf.data(), nullptr};
    pid_t pid = -1;
    if (::posix_spawn(&pid, program.constData(), nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    pid_ = pid;
    return waitUntil([&] { return accepts(port_) && (tlsPort_ == 0 || accepts(tlsPort_)); }, 10000);
}

void MqttBroker::kill()
{
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    int status = 0;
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
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}

QString MqttBroker::address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port_);
}

QString MqttBroker::tlsAddress() const
{
    return QStringLiteral("localhost:%1").arg(tlsPort_);
}

QString MqttBroker::log() const
{
    QFile file(dir_.filePath(QStringLiteral("broker.log")));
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
    mosq_ = mosquitto_new(sessionId.isEmpty() ? nullptr : sessionId.constData(), sessionId.isEmpty(), this);
    mosquitto_connect_callback_set(mosq_, &MqttSubscriber::onConnect);
    mosquitto_disconnect_callback_set(mosq_, &MqttSubscriber::onDisconnect);
    mosquitto_subscribe_callback_set(mosq_, &MqttSubscriber::onSubscribe);
    mosquitto_message_callback_set(mosq_, &MqttSubscriber::onMessage);
    if (!user.isEmpty())
        mosquitto_username_pw_set(mosq_, user.toUtf8().constData(), password.toUtf8().constData());
    mosquitto_reconnect_delay_set(mosq_, 1, 2, false);
    mosquitto_connect_async(mosq_, "127.0.0.1", port, 30);
    mosquitto_loop_start(mosq_);
}

MqttSubscriber::~MqttSubscriber()
{
    // The network thread ends by itself once the disconnect is asked for (also while it waits
    // to reconnect). Cancelling it instead may leave one of the library's locks held, which
    // the destroy then frees.
    mosquitto_disconnect(mosq_);
    mosquitto_loop_stop(mosq_, false);
    mosquitto_destroy(mosq_);
}

void MqttSubscriber::onConnect(mosquitto* mosq, void* obj, int rc)
{
    auto* self = static_cast<MqttSubscriber*>(obj);
    if (rc == 0)
        mosquitto_subscribe(mosq, nullptr, self->filter_.constData(), 1);
}

void MqttSubscriber::onSubscribe(mosquitto*, void* obj, int, int, const int*)
{
    auto* self = static_cast<MqttSubscriber*>(obj);
    std::lock_guard lock(self->mutex_);
    self->subscribed_ = true;
}

void MqttSubscriber::onDisconnect(mosquitto*, void* obj, int)
{
    auto* self = static_cast<MqttSubscriber*>(obj);
    std::lock_guard lock(self->mutex_);
    self->subscribed_ = false;
}

void MqttSubscriber::onMessage(mosquitto*, void* obj, const mosquitto_message* m)
{
    auto* self = static_cast<MqttSubscriber*>(obj);
    Message message{QByteArray(m->topic), QByteArray(static_cast<const char*>(m->payload), m->payloadlen), m->retain,
                    m->qos};
    std::lock_guard lock(self->mutex_);
    self->messages_.append(message);
}

bool MqttSubscriber::waitSubscribed(int timeoutMs)
{
    return waitUntil(
        [&] {
            std::lock_guard lock(mutex_);
            return subscribed_;
        },
        timeoutMs);
}

// Copied element by element under the lock: a list that shared its storage with the one
// the network thread appends to would be read here while that thread moves its elements.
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
    std::lock_guard lock(mutex_);
    messages_.clear();
}

// ---- silent server --------------------------------------------------------------------

SilentServer::SilentServer()
{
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
    ext.write("subjectAltName=DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\n");
    ext.close();
    const QString days = QStringLiteral("2");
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
