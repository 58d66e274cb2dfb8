#pragma once
// A real MQTT broker for the tests: Debian's mosquitto on ports of 127.0.0.1 held for it,
// with a minimal configuration of its own in a temporary folder; a subscriber that collects
// what the broker delivers (libmosquitto); a server that accepts connections and never
// answers; and test certificates made with the openssl command line.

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

    // Starts; true once the broker itself listens on its ports. They are held for it from
    // the construction on, also while it is stopped, against every socket but one that
    // allows the address's reuse as a broker's does. Should its first start find a port
    // taken all the same, it starts on other ones; a start again keeps the ports its
    // clients know and tries until they are free again or the hang limit has passed.
    bool start();
    // Ends it with SIGKILL, as a crash or a pulled cable would: no goodbye to its clients.
    void kill();
    // Ends it with SIGTERM: it closes the connections and saves what it keeps (persistent).
    void stop();
    bool running() const { return pid_ > 0; }

    // The ports, for good once start() succeeded.
    int port() const { return port_.number; }
    int tlsPort() const { return tlsPort_.number; }
    QString address() const;     // "127.0.0.1:<port>"
    QString tlsAddress() const;  // "localhost:<tls port>" (the certificate's name)
    QString log() const;
    QString folder() const { return dir_.path(); }
    // Lines of the log with "New client connected".
    int clientConnections() const;

private:
    // A port of 127.0.0.1 held by a bound socket that does not listen: the broker may
    // listen on it too (both allow the address's reuse), while others cannot bind it and
    // the system gives it to no outgoing connection.
    struct HeldPort {
        int number = 0;
        int fd = -1;
        void takeAnother();
        void release();
    };

    void writeConfiguration() const;
    bool spawn();
    bool listensOnItsPorts() const;
    bool ended();

    Options options_;
    QTemporaryDir dir_;
    HeldPort port_;
    HeldPort tlsPort_;
    bool everStarted_ = false;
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
    // The messages received since the last call, taken out of the list.
    QList<Message> takeMessages();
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
