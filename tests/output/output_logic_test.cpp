// The data output's decisions without a network: the JSON of "position" and "bohrung", the
// machine's name in the messages and in the topics, the broker text, what the settings
// mean (the password file's check included) and the state texts.

#include "output/OutputConfig.h"
#include "output/OutputJson.h"
#include "output/OutputStatus.h"
#include "support/QtPrinters.h"
#include "support/SimulatedSensorLibrary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <tuple>

#include <cmath>
#include <limits>

namespace sorvana {
namespace {

// positionJson has to drop these blanks before it reads a figure. The tests therefore put them in
// front of the axis texts, as the value boxes do, and expect JSON without them.
const QString kBlanks(16, QLatin1Char(' '));  // what the value boxes draw before the digits

// ---- position ---------------------------------------------------------------------------

struct PositionCase {
    // Becomes the end of the test's name through the lambda in the instantiation. GoogleTest
    // accepts only ASCII letters, digits and underscores there, and a name may not occur twice.
    const char* name;
    // Written with the decimal sign the case gives in decimalPoint. The digits must reach the JSON
    // unchanged, trailing zeros included: "100,000" becomes 100.000 and not 100.
    std::array<const char*, 4> texts;  // X, Y, Z as drawn, B as its label shows it
    // In the order X, Y, Z, B; 0 means no error. An axis with another number is sent as null and
    // its number goes into "fehler", which is missing when no axis has an error.
    std::array<int, 4> errors;
    const char* decimalPoint;
    LengthUnit unit;
    bool live;
    // Without a value "werkzeug" is null. That differs from tool 0, which is sent as the number 0.
    std::optional<int> tool;
    int zeroPoint;
    const char* feed;  // as the main window would show it, in the unit per minute
    // Milliseconds since 1970 in UTC. offsetSeconds moves them to local time and is also written
    // behind the time: 1735687800005 is 23:30:00.005 UTC on 31 December 2024, so -5 h gives 18:30
    // that day and +5:30 gives 05:00 on 1 January 2025.
    qint64 shownAtMs;
    int offsetSeconds;
    const char* expected;
};

class PositionJson : public ::testing::TestWithParam<PositionCase> {};

// Builds the snapshot from the case's plain texts and compares the whole message byte for byte, so
// the order of the members, the number of decimals and the UTF-8 of the machine's name are checked
// too.
TEST_P(PositionJson, CarriesTheShownFigures)
{
    const PositionCase& c = GetParam();
    PositionSnapshot s;
    for (size_t a = 0; a < 4; ++a) {
        const QString text = QString::fromUtf8(c.texts[a]);
        // X, Y and Z get the blanks as long as they show a figure. An error text stands without
        // them, and so does B, whose label does not pad. The empty last member means that no
        // distance to go is shown.
        s.axes[a] = ShownAxis{a < 3 && c.errors[a] == 0 ? kBlanks + text : text, c.errors[a], {}};
    }
    s.decimalPoint = QString::fromLatin1(c.decimalPoint);
    s.unit = c.unit;
    s.live = c.live;
    s.tool = c.tool;
    s.zeroPoint = c.zeroPoint;
    s.feed = QString::fromUtf8(c.feed);
    s.shownAtMs = c.shownAtMs;
    EXPECT_EQ(positionJson(s, QStringLiteral("Fräse 1"), c.offsetSeconds), QByteArray(c.expected));
}

// The third case has device errors: Y and B become null and are listed in "fehler" as 3 and 1,
// while "7" without decimals stays 7. The last case has texts that are no number although no error
// is set: NAN, -INF, and "1,5" where the decimal sign is a point. They become null without a
// "fehler" member. In the expected strings a hex escape runs on through following hex digits; \xA4
// ends here because an s comes next.
INSTANTIATE_TEST_SUITE_P(
    Cases, PositionJson,
    ::testing::Values(
        PositionCase{"MillimetresLive", {"100,000", "-12,500", "0,000", "90,000"}, {}, ",", LengthUnit::Millimetre, true, 3, 1,
                     "500", 1741940813589, 3600,
                     "{\"maschine\":\"Fr\xC3\xA4se 1\",\"zeit\":\"2025-03-14T09:26:53.589+01:00\",\"live\":true,"
                     "\"einheit\":\"mm\",\"X\":100.000,\"Y\":-12.500,\"Z\":0.000,\"B\":90.000,\"werkzeug\":3,\"nullpunkt\":1,"
                     "\"vorschub\":500}"},
        PositionCase{"InchesGreyWithoutToolNumber", {"3,9370", "-0,0005", "12,0000", "359,999"}, {}, ",", LengthUnit::Inch,
                     false, std::nullopt, 0, "19,7", 1735687800005, -5 * 3600,
                     "{\"maschine\":\"Fr\xC3\xA4se 1\",\"zeit\":\"2024-12-31T18:30:00.005-05:00\",\"live\":false,"
                     "\"einheit\":\"inch\",\"X\":3.9370,\"Y\":-0.0005,\"Z\":12.0000,\"B\":359.999,\"werkzeug\":null,"
                     "\"nullpunkt\":0,\"vorschub\":19.7}"},
        PositionCase{"DeviceErrorsInPlaceOfValues", {"5,000", "  Geschwindigkeitsfehler! ", "7", "Spannungsfehler! "},
                     {0, 3, 0, 1}, ",", LengthUnit::Millimetre, true, 0, 10, "0", 1735687800005, 5 * 3600 + 1800,
                     "{\"maschine\":\"Fr\xC3\xA4se 1\",\"zeit\":\"2025-01-01T05:00:00.005+05:30\",\"live\":true,"
                     "\"einheit\":\"mm\",\"X\":5.000,\"Y\":null,\"Z\":7,\"B\":null,\"werkzeug\":0,\"nullpunkt\":10,"
                     "\"vorschub\":0,\"fehler\":{\"Y\":3,\"B\":1}}"},
        PositionCase{"PointLocaleAndTextsThatAreNoNumber", {"-0.5", "NAN", "-INF", "1,5"}, {}, ".", LengthUnit::Millimetre,
                     true, 10, 2, "1250", 0, 0,
                     "{\"maschine\":\"Fr\xC3\xA4se 1\",\"zeit\":\"1970-01-01T00:00:00.000+00:00\",\"live\":true,"
                     "\"einheit\":\"mm\",\"X\":-0.5,\"Y\":null,\"Z\":null,\"B\":null,\"werkzeug\":10,\"nullpunkt\":2,"
                     "\"vorschub\":1250}"}),
    [](const auto& test) { return std::string(test.param.name); });

// While a hole guide shows the distance still to go, the axes still carry their
// positions; the distances come as their own member, only for the axes that show one.
TEST(PositionJsonWithRestweg, PositionsStayPositions)
{
    // Unit, zero point, feed and time are not set here, so the expected mm, 0, 0 and 1970 also pin
    // down the defaults of PositionSnapshot.
    PositionSnapshot s;
    // The third member of an axis is its distance to go, blanks included. X and Y have one and
    // appear in "restweg" as 0.020 and -0.005; Z and B leave it empty and are missing there,
    // though their positions are still sent.
    s.axes = {ShownAxis{kBlanks + QStringLiteral("44,641"), 0, kBlanks + QStringLiteral("0,020")},
              ShownAxis{kBlanks + QStringLiteral("30,000"), 0, kBlanks + QStringLiteral("-0,005")},
              ShownAxis{kBlanks + QStringLiteral("-2,000"), 0, {}}, ShownAxis{QStringLiteral("350,000"), 0, {}}};
    s.decimalPoint = QStringLiteral(",");
    s.live = true;
    s.tool = 0;
    EXPECT_EQ(positionJson(s, QStringLiteral("M1"), 0),
              QByteArray("{\"maschine\":\"M1\",\"zeit\":\"1970-01-01T00:00:00.000+00:00\",\"live\":true,"
                         "\"einheit\":\"mm\",\"X\":44.641,\"Y\":30.000,\"Z\":-2.000,\"B\":350.000,\"werkzeug\":0,"
                         "\"nullpunkt\":0,\"vorschub\":0,\"restweg\":{\"X\":0.020,\"Y\":-0.005}}"));
}

// ---- hole-log lines --------------------------------------------------------------------

TEST(HoleJson, LinearHoleAndBDivision)
{
    HoleRecord hole;
    // A fixed offset of 3600 s instead of the computer's own zone, so that "+01:00" comes out the
    // same wherever the test runs.
    hole.time = QDateTime(QDate(2025, 3, 14), QTime(9, 30, 12, 250), QTimeZone(3600));
    // The quotes inside the name check that the pattern is escaped like any other JSON string.
    hole.pattern = QStringLiteral("Teilkreis \"A\"");
    hole.number = 3;
    // Unlike the axis texts in "position", these are doubles and are written with as few digits as
    // they need: 34.6 stays 34.6 and 20 has no decimals.
    hole.targetX = 34.6;
    hole.targetY = 20;
    hole.actualX = 34.602;
    hole.actualY = 19.998;
    hole.deviationX = 0.002;
    hole.deviationY = -0.002;
    hole.inTolerance = true;
    EXPECT_EQ(holeJson(hole, QStringLiteral("M1")),
              QByteArray("{\"maschine\":\"M1\",\"zeit\":\"2025-03-14T09:30:12.250+01:00\",\"muster\":\"Teilkreis \\\"A\\\"\","
                         "\"bohrung\":3,\"soll\":{\"X\":34.6,\"Y\":20},\"ist\":{\"X\":34.602,\"Y\":19.998},"
                         "\"abweichung\":{\"X\":0.002,\"Y\":-0.002},\"inToleranz\":true,\"einheit\":\"mm\"}"));

    HoleRecord division;
    division.time = QDateTime(QDate(2025, 7, 1), QTime(14, 0), QTimeZone(7200));
    division.pattern = QStringLiteral("B-Teilung");
    division.number = 12;
    // Switches the message to the B axis: "soll", "ist" and "abweichung" then hold B alone,
    // without X and Y.
    division.division = true;
    division.targetB = 330;
    division.actualB = 330.125;
    division.deviationB = 0.125;
    division.unit = LengthUnit::Inch;  // B stays in degrees
    // A division must not look at X at all. If it did, this NaN would show up in the message as an
    // additional null.
    division.actualX = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(holeJson(division, QStringLiteral("M1")),
              QByteArray("{\"maschine\":\"M1\",\"zeit\":\"2025-07-01T14:00:00.000+02:00\",\"muster\":\"B-Teilung\","
                         "\"bohrung\":12,\"soll\":{\"B\":330},\"ist\":{\"B\":330.125},\"abweichung\":{\"B\":0.125},"
                         "\"inToleranz\":false,\"einheit\":\"deg\"}"));
    // JSON has no way to write infinity or NaN as a number, so null stands in for a value that is
    // not finite.
    EXPECT_EQ(jsonNumber(std::numeric_limits<double>::infinity()), QByteArray("null"));
}

// A hole done in a plan carries the plan; a position of a plan gives the axes it leads to.
TEST(HoleJson, PlanHolesCarryThePlan)
{
    HoleRecord row;
    row.time = QDateTime(QDate(2025, 3, 14), QTime(10, 2, 41, 118), QTimeZone(3600));
    row.pattern = QStringLiteral("Lochreihe");
    row.number = 2;
    // Assigns four members at once; the integer 10 is converted to double. The Y values stay at
    // their default and appear as 0, because a row of holes always gives both X and Y in these
    // messages.
    std::tie(row.targetX, row.actualX, row.deviationX, row.inTolerance) = std::tuple(10, 10.004, 0.004, true);
    // After the name come part 3 of 20 and step 2 of 5, written as "teil", "teile", "schritt" and
    // "schritte".
    row.plan = HolePlanContext{QStringLiteral("Flansch \"DN50\""), 3, 20, 2, 5};

    // Copied from row, so the time, the X values and the tolerance result carry over and only what
    // differs is set below.
    HoleRecord position = row;
    position.pattern = QStringLiteral("Position");
    position.number = 1;
    // The flags stand for X, Y and B in this order. X and B are on, so Y is left out of the
    // message, even though the record still holds a value for it.
    position.positionAxes = HoleAxes{true, false, true};
    std::tie(position.targetB, position.actualB, position.deviationB) = std::tuple(90, 90.01, 0.01);
    position.unit = LengthUnit::Inch;
    position.plan = HolePlanContext{QStringLiteral("P"), 1, 1, 1, 1};
    HoleRecord bAlone = position;
    // With B alone the unit becomes "deg" although the record says inch. As soon as X is included,
    // as in the case above, "einheit" names the length unit.
    bAlone.positionAxes = HoleAxes{false, false, true};

    const QByteArray head = "{\"maschine\":\"M1\",\"zeit\":\"2025-03-14T10:02:41.118+01:00\",";
    // Ends with two braces: one closes "plan", the other the whole message. What is put in front
    // must therefore leave the outer object open.
    const QByteArray planP = "\"plan\":{\"name\":\"P\",\"teil\":1,\"teile\":1,\"schritt\":1,\"schritte\":1}}";
    const std::pair<HoleRecord, QByteArray> cases[] = {
        {row, head + "\"muster\":\"Lochreihe\",\"bohrung\":2,\"soll\":{\"X\":10,\"Y\":0},\"ist\":{\"X\":10.004,\"Y\":0},"
                     "\"abweichung\":{\"X\":0.004,\"Y\":0},\"inToleranz\":true,\"einheit\":\"mm\","
                     "\"plan\":{\"name\":\"Flansch \\\"DN50\\\"\",\"teil\":3,\"teile\":20,\"schritt\":2,\"schritte\":5}}"},
        {position, head + "\"muster\":\"Position\",\"bohrung\":1,\"soll\":{\"X\":10,\"B\":90},\"ist\":{\"X\":10.004,\"B\":90.01},"
                          "\"abweichung\":{\"X\":0.004,\"B\":0.01},\"inToleranz\":true,\"einheit\":\"inch\"," + planP},
        {bAlone, head + "\"muster\":\"Position\",\"bohrung\":1,\"soll\":{\"B\":90},\"ist\":{\"B\":90.01},"
                        "\"abweichung\":{\"B\":0.01},\"inToleranz\":true,\"einheit\":\"deg\"," + planP},
    };
    for (const auto& [record, json] : cases)
        EXPECT_EQ(holeJson(record, QStringLiteral("M1")), json);
}

// ---- the machine's name ------------------------------------------------------------------

struct NameCase {
    QString name;
    // The quotes around the string belong to the expected value, since jsonString returns a
    // complete JSON string.
    QByteArray json;   // in the messages
    QString level;     // in the topics
};

class MachineName : public ::testing::TestWithParam<NameCase> {};

// The same name goes two ways: in JSON it is escaped and stays readable, in a topic the characters
// that cannot stand there are replaced by underscores.
TEST_P(MachineName, IsEscapedInJsonAndCannotAddTopicLevels)
{
    EXPECT_EQ(jsonString(GetParam().name), GetParam().json);
    EXPECT_EQ(machineTopicLevel(GetParam().name), GetParam().level);
}

// In a topic "/" separates levels and "+" and "#" are wildcards, so "Halle/3/+/#" becomes one
// level, "Halle_3____", with an underscore for each of the four. Control characters are replaced
// too, U+007F and U+0085 included; JSON gets them as escapes. Half a surrogate pair has no UTF-8
// form: JSON receives U+FFFD, the topic an underscore. An empty name still gives "_", so the level
// never disappears. Quotes, backslashes, blanks and characters outside ASCII stay as they are in
// the topic.
INSTANTIATE_TEST_SUITE_P(
    Cases, MachineName,
    ::testing::Values(NameCase{QStringLiteral("Fräse \"Nord\""), "\"Fr\xC3\xA4se \\\"Nord\\\"\"", QStringLiteral("Fräse \"Nord\"")},
                      NameCase{QStringLiteral("C:\\Halle\\2"), "\"C:\\\\Halle\\\\2\"", QStringLiteral("C:\\Halle\\2")},
                      NameCase{QStringLiteral("Halle/3/+/#"), "\"Halle/3/+/#\"", QStringLiteral("Halle_3____")},
                      NameCase{QString::fromUtf8("A\tB\nC\x01\x7F"), "\"A\\tB\\nC\\u0001\\u007f\"", QStringLiteral("A_B_C__")},
                      NameCase{QString::fromUtf8("Dreh\xC2\x85maschine"), "\"Dreh\\u0085maschine\"", QStringLiteral("Dreh_maschine")},
                      NameCase{QString::fromUtf8("\xE5\xB7\xA5\xE5\x85\xB7 \xF0\x9F\x94\xA9"),
                               "\"\xE5\xB7\xA5\xE5\x85\xB7 \xF0\x9F\x94\xA9\"",
                               QString::fromUtf8("\xE5\xB7\xA5\xE5\x85\xB7 \xF0\x9F\x94\xA9")},
                      NameCase{QString(QChar(0xD800)) + QStringLiteral("x"), "\"\xEF\xBF\xBDx\"", QStringLiteral("_x")},
                      NameCase{QString(), "\"\"", QStringLiteral("_")}));

// Shares its name with the parameterised suite without a clash, because GoogleTest registers that
// one as Cases/MachineName.
TEST(MachineName, IsTheComputersNameWhenTheSettingIsEmpty)
{
    EXPECT_EQ(machineName(QString(), QStringLiteral("werkstatt-pc")), QStringLiteral("werkstatt-pc"));
    // A name in the settings wins over the computer's. Blanks around it are removed, the one
    // inside stays.
    EXPECT_EQ(machineName(QStringLiteral("  Fräse 2 "), QStringLiteral("werkstatt-pc")), QStringLiteral("Fräse 2"));
    // A name that is too long is cut to the limit and not rejected.
    EXPECT_EQ(machineName(QString(300, QLatin1Char('m')), QString()).size(), kMachineNameMaxLength);
    EXPECT_EQ(outputTopic(QStringLiteral("Fräse 2"), "position"), QByteArray("sorvana/Fr\xC3\xA4se 2/position"));
}

// ---- broker ------------------------------------------------------------------------------

struct BrokerCase {
    QString text;
    bool valid;
    QString host;
    // Compared only when the text is valid; the rejected cases carry 0 as a filler.
    int port;
};

class BrokerText : public ::testing::TestWithParam<BrokerCase> {};

TEST_P(BrokerText, GivesHostAndPort)
{
    // 1883 is the port used when the text names none.
    const auto broker = parseBroker(GetParam().text, 1883);
    // Must come before the values are read: a rejected text gives an empty optional, and the
    // return below ends such a case once the rejection is confirmed.
    ASSERT_EQ(broker.has_value(), GetParam().valid) << qPrintable(GetParam().text);
    if (!broker)
        return;
    EXPECT_EQ(broker->host, GetParam().host);
    EXPECT_EQ(broker->port, GetParam().port);
}

// Brackets enclose an IPv6 address, whose own colons could otherwise be taken for the one before
// the port; the host comes back without them. Ports run from 1 to 65535, so 0 and 65536 are both
// refused. "host:" is refused as well: the default port applies when the colon is missing, not
// when the number behind it is.
INSTANTIATE_TEST_SUITE_P(Cases, BrokerText,
                         ::testing::Values(BrokerCase{QStringLiteral("werkstatt-pc:1883"), true, QStringLiteral("werkstatt-pc"), 1883},
                                           BrokerCase{QStringLiteral(" werkstatt-pc "), true, QStringLiteral("werkstatt-pc"), 1883},
                                           BrokerCase{QStringLiteral("10.0.0.5:8883"), true, QStringLiteral("10.0.0.5"), 8883},
                                           BrokerCase{QStringLiteral("[::1]:1884"), true, QStringLiteral("::1"), 1884},
                                           BrokerCase{QStringLiteral("[fe80::1]"), true, QStringLiteral("fe80::1"), 1883},
                                           BrokerCase{QStringLiteral("host:0"), false, {}, 0},
                                           BrokerCase{QStringLiteral("host:65536"), false, {}, 0},
                                           BrokerCase{QStringLiteral("host:"), false, {}, 0},
                                           BrokerCase{QStringLiteral("host:12x"), false, {}, 0},
                                           BrokerCase{QStringLiteral("a b:1883"), false, {}, 0},
                                           BrokerCase{QStringLiteral("a/b"), false, {}, 0},
                                           BrokerCase{QStringLiteral("-host"), false, {}, 0},
                                           BrokerCase{QStringLiteral("[::1"), false, {}, 0},
                                           BrokerCase{QStringLiteral("[::1]x"), false, {}, 0}));

// ---- the settings' meaning ----------------------------------------------------------------

DataOutputSettings settings(const QString& broker, const QString& machine = {}, bool tls = false, const QString& ca = {},
                              const QString& user = {}, const QString& passwordFile = {})
{
    // Filled by position, so the parameters must follow the order of the members of
    // DataOutputSettings. Two strings swapped here would still compile.
    return DataOutputSettings{broker, machine, tls, ca, user, passwordFile};
}

class OutputDecisionTest : public ::testing::Test {
protected:
    QString file(const char* name, const QByteArray& content, QFile::Permissions permissions)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        test::writeFile(path, content);
        // Set after writing, since the file has to exist first and one of the cases takes away the
        // owner's right to write. If this failed, the case would run with other permissions than
        // it names, hence the check.
        EXPECT_TRUE(QFile::setPermissions(path, permissions));
        return path;
    }
    // GoogleTest builds a new fixture for each test, so each gets its own directory, which is
    // deleted with its files at the end.
    QTemporaryDir dir;
};

TEST_F(OutputDecisionTest, OffRefusedOrConnect)
{
    // Only the first line of a PEM file. The Connect case below is satisfied with it, so the
    // decision does not depend on a complete certificate.
    const QString ca = file("ca.crt", "-----BEGIN CERTIFICATE-----\n", QFile::ReadOwner | QFile::WriteOwner);
    // A Windows line end and a second line: the password is the first line without its line end,
    // and the blank inside it is kept.
    const QString privatePassword = file("pw-private", "geheim 1\r\nzweite Zeile\n", QFile::ReadOwner | QFile::WriteOwner);
    // This file and the next each open reading to one further class of users, first the group and
    // then everybody else, so that both permission bits are checked separately.
    const QString groupPassword = file("pw-group", "geheim", QFile::ReadOwner | QFile::ReadGroup);
    const QString worldPassword = file("pw-world", "geheim", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    using Kind = OutputDecision::Kind;
    struct Case {
        DataOutputSettings settings;
        Kind kind;
        QString message;
    };
    // The row that connects must stay last, because the checks after the loop pick it by its
    // position. Most of the refused rows have one thing wrong, so the expected message shows which
    // check stopped them: TLS without a CA file, a password file without a user, a password file
    // others can read.
    const Case cases[] = {
        {settings({}), Kind::Off, {}},
        {settings(QStringLiteral("  ")), Kind::Off, {}},
        {settings(QStringLiteral("werkstatt pc")), Kind::Refused, invalidBrokerMessage(QStringLiteral("werkstatt pc"))},
        {settings(QStringLiteral("b:1883"), {}, true), Kind::Refused, missingCaFileMessage()},
        {settings(QStringLiteral("b:1883"), {}, true, dir.filePath(QStringLiteral("none.crt"))), Kind::Refused,
         unreadableCaFileMessage(dir.filePath(QStringLiteral("none.crt")))},
        {settings(QStringLiteral("b:1883"), {}, false, {}, {}, privatePassword), Kind::Refused, missingUserMessage()},
        {settings(QStringLiteral("b:1883"), {}, false, {}, QStringLiteral("u"), groupPassword), Kind::Refused,
         QStringLiteral("Die Passwortdatei „%1“ können auch andere Benutzer lesen. Sie wird nicht verwendet; nur ihr "
                        "Eigentümer darf sie lesen können.").arg(groupPassword)},
        {settings(QStringLiteral("b:1883"), {}, false, {}, QStringLiteral("u"), worldPassword), Kind::Refused,
         QStringLiteral("Die Passwortdatei „%1“ können auch andere Benutzer lesen. Sie wird nicht verwendet; nur ihr "
                        "Eigentümer darf sie lesen können.").arg(worldPassword)},
        {settings(QStringLiteral("b:1883"), {}, false, {}, QStringLiteral("u"), dir.filePath(QStringLiteral("none"))), Kind::Refused,
         QStringLiteral("Die Passwortdatei „%1“ kann nicht gelesen werden.").arg(dir.filePath(QStringLiteral("none")))},
        {settings(QStringLiteral("b"), QStringLiteral("Halle/1"), true, ca, QStringLiteral("u"), privatePassword), Kind::Connect, {}},
    };
    for (const Case& c : cases) {
        const OutputDecision d = decideOutput(c.settings, QStringLiteral("werkstatt-pc"));
        EXPECT_EQ(d.kind, c.kind) << qPrintable(c.settings.broker);
        EXPECT_EQ(d.message, c.message);
    }
    // Decided again to look at the configuration, which the loop does not compare.
    const OutputDecision d = decideOutput(cases[std::size(cases) - 1].settings, QStringLiteral("werkstatt-pc"));
    EXPECT_EQ(d.config.broker.port, 8883) << "TLS without a port: the TLS port";
    // The configuration keeps the name as entered, for the messages; the slash is replaced only
    // when a topic is formed, as the next check shows.
    EXPECT_EQ(d.config.machine, QStringLiteral("Halle/1"));
    EXPECT_EQ(d.config.topic("status"), QByteArray("sorvana/Halle_1/status"));
    EXPECT_EQ(d.config.password, QByteArray("geheim 1"));
    // Without a machine in the settings the computer's name ends up in the topic.
    EXPECT_EQ(decideOutput(settings(QStringLiteral("b")), QStringLiteral("werkstatt-pc")).config.topic("position"),
              QByteArray("sorvana/werkstatt-pc/position"));
}

// ---- state texts -------------------------------------------------------------------------

TEST(OutputStatusText, SaysWhatTheConnectionDoes)
{
    using Phase = OutputStatus::Phase;
    struct Case {
        OutputStatus status;
        qint64 now;
        QString text;
    };
    // Lets a case give only the members it needs. The order is that of OutputStatus: phase,
    // broker, message, time of the next try in ms, dropped lines.
    auto status = [](Phase phase, const QString& broker = {}, const QString& message = {}, qint64 retryAt = 0,
                     quint64 dropped = 0) { return OutputStatus{phase, broker, message, retryAt, dropped}; };
    // The wait is the time of the next try minus now. 10000 - 6001 leaves 3999 ms and is shown as
    // 4 s, not cut to 3. At 10500 the time has already passed, yet the text says 1 s and never 0
    // or less. An empty message adds no line of its own, and dropped lines are mentioned in the
    // case that has some. A refusal shows its message alone.
    const Case cases[] = {
        {status(Phase::Off), 0, QStringLiteral("Datenausgabe aus (kein Broker eingetragen)")},
        {status(Phase::Connected, QStringLiteral("werkstatt-pc:1883")), 0, QStringLiteral("verbunden mit werkstatt-pc:1883")},
        {status(Phase::Waiting, QStringLiteral("b:1"), QStringLiteral("b:1: Verbindung abgewiesen"), 10000), 6001,
         QStringLiteral("keine Verbindung – neuer Versuch in 4 s\nb:1: Verbindung abgewiesen")},
        {status(Phase::Waiting, QStringLiteral("b:1"), {}, 10000, 2), 10500,
         QStringLiteral("keine Verbindung – neuer Versuch in 1 s\n2 Zeilen des Bohrprotokolls verworfen (Warteschlange voll)")},
        {status(Phase::Refused, {}, QStringLiteral("Für TLS fehlt die CA-Datei.")), 0, QStringLiteral("Für TLS fehlt die CA-Datei.")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outputStatusText(c.status, c.now), c.text);
}

}  // namespace
}  // namespace sorvana
