/*
 * Turns the operator's settings into a decision: off, refused with a German message, or a config
 * ready for connecting. decideOutput leads the way: it parses the broker text, derives the
 * machine's name and from that its topic level, then checks the CA file and reads the password
 * file, and returns at the first problem. No state is kept between calls. The topic level made
 * here is what outputTopic later puts between the root and the leaf, so the name must be cleaned
 * before it gets there.
 */
#include "output/OutputConfig.h"

#include "platform/SecretFile.h"

#include <QDir>
#include <QFileInfo>

namespace sorvana {

namespace {

// "/" would open a further topic level, and "+" and "#" are MQTT's wildcards, which a published
// topic must not contain. The two ranges are the control characters: below 0x20, and DEL with
// those up to 0x9F.
bool isForbiddenInLevel(char16_t c)
{
    return c == u'/' || c == u'+' || c == u'#' || c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Letters of any script pass, so a computer name with an umlaut is accepted. The colon is left out
// because it separates the port.
bool isHostCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('_');
}

std::optional<int> parsePort(QStringView text)
{
    // Five characters at most keep the number at 99999 or less, so toInt cannot overflow before
    // the range check.
    if (text.isEmpty() || text.size() > 5)
        return std::nullopt;
    // toInt alone would also take a sign, so "+80" has to be turned away here. Leading zeros pass:
    // "00080" gives 80.
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const int port = text.toInt();
    if (port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

}  // namespace

QString BrokerAddress::text() const
{
    // A host with a colon is an IPv6 address; without the brackets its last group could not be
    // told from the port.
    const QString shownHost = host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    return shownHost + QLatin1Char(':') + QString::number(port);
}

std::optional<BrokerAddress> parseBroker(const QString& text, int defaultPort)
{
    const QString t = text.trimmed();
    BrokerAddress address;
    address.port = defaultPort;
    QStringView portText;
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype close = t.indexOf(QLatin1Char(']'));
        // indexOf gives -1 when the bracket is never closed and 1 for the empty "[]"; both are
        // refused.
        if (close < 2)
            return std::nullopt;
        address.host = t.mid(1, close - 1);
        // Dots are let through for IPv6 addresses with an IPv4 tail, such as ::ffff:10.0.0.1.
        for (QChar c : std::as_const(address.host))
            if (!(c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')) || c == QLatin1Char(':')
                  || c == QLatin1Char('.')))
                return std::nullopt;
        // "[::1]" leaves nothing here and keeps the default port; "[::1]:1883" leaves ":1883".
        // Other text after the bracket is refused.
        const QStringView rest = QStringView(t).sliced(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':')))
                return std::nullopt;
            portText = rest.sliced(1);
            if (portText.isEmpty())
                return std::nullopt;
        }
    } else {
        // The first colon splits. An IPv6 address without brackets therefore fails: "fe80::1"
        // becomes host "fe80" and port ":1", which parsePort refuses.
        const qsizetype colon = t.indexOf(QLatin1Char(':'));
        address.host = colon < 0 ? t : t.left(colon);
        if (colon >= 0) {
            portText = QStringView(t).sliced(colon + 1);
            // "host:" is refused instead of quietly getting the default port.
            if (portText.isEmpty())
                return std::nullopt;
        }
        if (address.host.isEmpty() || address.host.startsWith(QLatin1Char('-')))
            return std::nullopt;
        for (QChar c : std::as_const(address.host))
            if (!isHostCharacter(c))
                return std::nullopt;
    }
    if (!portText.isEmpty()) {
        const auto port = parsePort(portText);
        if (!port)
            return std::nullopt;
        address.port = *port;
    }
    return address;
}

QString machineName(const QString& setting, const QString& hostName)
{
    const QString name = setting.trimmed().isEmpty() ? hostName.trimmed() : setting.trimmed();
    // The limit counts UTF-16 units, so the cut can fall between the halves of a surrogate pair.
    // The lone first half is then dropped, which leaves 99 units.
    QString cut = name.left(kMachineNameMaxLength);
    if (!cut.isEmpty() && cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

QString machineTopicLevel(const QString& name)
{
    QString level;
    level.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        // A complete pair is copied whole, and the extra ++i skips its second half; otherwise that
        // half would be taken for a lone one in the next round. Replacements are one for one:
        // "Halle 1/Nord+2" becomes "Halle 1_Nord_2".
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            level += c;
            level += name[++i];
        } else if (c.isSurrogate() || isForbiddenInLevel(c.unicode())) {
            level += QLatin1Char('_');
        } else {
            level += c;
        }
    }
    return level.isEmpty() ? QStringLiteral("_") : level;
}

QByteArray outputTopic(const QString& machineLevel, const char* leaf)
{
    return (kTopicRoot + QLatin1Char('/') + machineLevel + QLatin1Char('/') + QLatin1String(leaf)).toUtf8();
}

QString invalidBrokerMessage(const QString& broker)
{
    return QStringLiteral("Der Broker „%1“ ist keine gültige Angabe. Bitte Rechner und Port angeben, "
                          "zum Beispiel werkstatt-pc:1883.")
        .arg(broker);
}

QString missingCaFileMessage()
{
    return QStringLiteral("Für TLS fehlt die CA-Datei.");
}

QString unreadableCaFileMessage(const QString& path)
{
    return QStringLiteral("Die CA-Datei „%1“ kann nicht gelesen werden.").arg(QDir::toNativeSeparators(path));
}

QString missingUserMessage()
{
    return QStringLiteral("Zur Passwortdatei fehlt der Benutzer.");
}

OutputDecision decideOutput(const DataOutputSettings& settings, const QString& hostName)
{
    // A fresh decision is Off, so an empty or blank broker needs no more than this return.
    OutputDecision d;
    if (settings.broker.trimmed().isEmpty())
        return d;
    // What was already put into the config stays there in a refusal; with Kind::Refused only the
    // message counts.
    auto refuse = [&](const QString& message) {
        d.kind = OutputDecision::Kind::Refused;
        d.message = message;
        return d;
    };
    // "werkstatt-pc" alone gives port 8883 with TLS and 1883 without; a port in the text wins over
    // both.
    const auto broker = parseBroker(settings.broker, settings.tls ? kDefaultTlsBrokerPort : kDefaultBrokerPort);
    if (!broker)
        return refuse(invalidBrokerMessage(settings.broker.trimmed()));
    OutputConfig& c = d.config;
    c.broker = *broker;
    c.machine = machineName(settings.machine, hostName);
    c.machineLevel = machineTopicLevel(c.machine);
    c.tls = settings.tls;
    // Without TLS the CA file is not looked at and stays empty in the config, even when the
    // settings name one.
    if (c.tls) {
        c.caFile = settings.caFile.trimmed();
        if (c.caFile.isEmpty())
            return refuse(missingCaFileMessage());
        const QFileInfo ca(c.caFile);
        if (!ca.isFile() || !ca.isReadable())
            return refuse(unreadableCaFileMessage(c.caFile));
    }
    c.user = settings.user.trimmed();
    const QString passwordFile = settings.passwordFile.trimmed();
    // A user without a password file is accepted; a password file without a user is not.
    if (!passwordFile.isEmpty()) {
        if (c.user.isEmpty())
            return refuse(missingUserMessage());
        SecretFileRead read = readSecretFile(passwordFile);
        if (!read.secret)
            return refuse(read.message);
        c.password = std::move(read.secret);
    }
    // Set last, so a config that failed any check above cannot leave as Connect.
    d.kind = OutputDecision::Kind::Connect;
    return d;
}

}  // namespace sorvana
