#pragma once
// A real MQTT broker for the tests: Debian's mosquitto on 127.0.0.1 with a free port and a
// minimal configuration of its own in a temporary folder; a subscriber that collects what
// the broker delivers (libmosquitto); a server that accepts connections and never answers;
// and test certificates made with the openssl command line.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

struct mosquitto;
struct mosquitto_message;

namespace sorvana::test {

// A port on 127.0.0.1 that nothing listens on at this moment.
int freeLocalPort();

class MqttBroker {
public:
    struct Options {
        bool anonymous = true;
        // "user:password" lines; written as the broker's password file (mosquitto_passwd).
        QList<std::pair<QString, QString>> users;
        // A second listener with TLS (certificate and key of the broker, its CA).
        QString tlsCertFile;
        QString tlsKeyFile;
        QString tlsCaFile;
        // Sessions and queued messages kept across a stop() and start() (not across kill()).
        bool persistent = false;
    };
    MqttBroker();
    explicit MqttBroker(const Options& options);
    ~MqttBroker();
    MqttBroker(const MqttBroker&) = delete;
    MqttBroker& operator=(const MqttBroker&) = delete;

    // Starts (again, on the same ports); true once it accepts connections.
    bool start();
    // Ends it with SIGKILL, as a crash or a pulled cable would: no goodbye to its clients.
    void kill();
    // Ends it with SIGTERM: it closes the connections and saves what it keeps (persistent).
    void stop();
    bool running() const { return pid_ > 0; }

    int port() const { return port_; }
    int tlsPort() const { return tlsPort_; }
    QString address() const;     // "127.0.0.1:<port>"
    QString tlsAddress() const;  // "localhost:<tls port>" (the certificate's name)
    QString log() const;
    QString folder() const { return dir_.path(); }
    // Lines of the log with "New client connected".
    int clientConnections() const;

private:
    Options options_;
    QTemporaryDir dir_;
    int port_ = 0;
    int tlsPort_ = 0;
    int pid_ = -1;
};

class MqttSubscriber {
public:
    struct Message {
        QByteArray topic;
        QByteArray payload;
        bool retained = false;
        int qos = 0;
    };
    // Subscribes to `topicFilter` (QoS 1) on the broker's plain listener. With a `sessionId`
    // the session is kept by the broker while the subscriber is away (clean session off).
    MqttSubscriber(int port, const QByteArray& topicFilter, const QString& user = {}, const QString& password = {},
                   const QByteArray& sessionId = {});
    ~MqttSubscriber();
    MqttSubscriber(const MqttSubscriber&) = delete;
    MqttSubscriber& operator=(const MqttSubscriber&) = delete;

    // Waits (serving the window thread) until the subscription stands (again, after the
    // broker was away).
    bool waitSubscribed(int timeoutMs = 10000);
    QList<Message> messages() const;
    QList<Message> messagesOn(const QByteArray& topic) const;
    // Waits for a message on `topic` for which `accept` holds; the first such.
    std::optional<Message> waitFor(const QByteArray& topic, const std::function<bool(const Message&)>& accept,
                                   int timeoutMs = 20000) const;
    void clear();

private:
    static void onConnect(mosquitto*, void*, int);
    static void onSubscribe(mosquitto*, void*, int, int, const int*);
    static void onDisconnect(mosquitto*, void*, int);
    static void onMessage(mosquitto*, void*, const mosquitto_message*);

    mosquitto* mosq_ = nullptr;
    QByteArray filter_;
    mutable std::mutex mutex_;
    QList<Message> messages_;
    bool subscribed_ = false;
};

// Accepts TCP connections (the kernel completes them) and never reads or answers.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A certificate authority and a broker certificate for "localhost" and 127.0.0.1 signed
// by it, made with the openssl command line in a temporary folder; and a second,
// unrelated authority.
struct TestCertificates {
    TestCertificates();
    bool made = false;
    QString error;
    QTemporaryDir dir;
    QString caFile;
    QString otherCaFile;
    QString serverCert;
    QString serverKey;
};

}  // namespace sorvana::test
