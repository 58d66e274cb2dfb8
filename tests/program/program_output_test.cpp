// The real program with a broker (Debian's mosquitto, support/MqttBroker.h): the box
// simulator holds X at 100 and the "position" topic says so; the state is "online" while
// the program runs, "offline" after "Ende" and, as the broker's last will, after the
// process was killed; and "Ende" ends the program at once when the broker never answers.
//   cmake --build build --target test_program && build/tests/test_program --gtest_filter='ProgramOutput*'

#include "ProgramOnScreen.h"

#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "settings/DataOutputSettings.h"
#include "support/MqttBroker.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <csignal>

namespace sorvana::program {
namespace {

using Message = test::MqttSubscriber::Message;

class ProgramOutput : public ProgramOnScreen {
protected:
    void outputTo(const QString& broker)
    {
        IniFile file(settingsFilePath(folder.path()));
        DataOutputSettings s;
        s.broker = broker;
        s.machine = QStringLiteral("Fräse 1");
        ASSERT_EQ(writeDataOutputSettings(file, s), std::nullopt);
    }
    static bool online(const Message& m) { return m.payload == "online"; }
    static bool offline(const Message& m) { return m.payload == "offline"; }

    const QByteArray statusTopic = QByteArrayLiteral("sorvana/Fräse 1/status");
};

TEST_F(ProgramOutput, PositionTopicShowsXWhereTheBoxHoldsIt)
{
    test::MqttBroker broker;
    ASSERT_TRUE(broker.start());
    test::MqttSubscriber subscriber(broker.port(), "sorvana/#");
    ASSERT_TRUE(subscriber.waitSubscribed());
    outputTo(broker.address());
    ASSERT_TRUE(box->commandAndWait(QStringLiteral("hold 100 0 0")));
    startProgram();

    const auto position = subscriber.waitFor("sorvana/Fräse 1/position", [](const Message& m) {
        const QJsonObject o = QJsonDocument::fromJson(m.payload).object();
        return o.value(QStringLiteral("X")).toDouble() == 100 && o.value(QStringLiteral("live")).toBool();
    });
    ASSERT_TRUE(position) << "no position with X = 100; last: "
                          << (subscriber.messages().isEmpty() ? "none" : subscriber.messages().last().payload.constData());
    EXPECT_TRUE(position->payload.contains("\"X\":100.000,\"Y\":0.000,\"Z\":0.000")) << position->payload.constData();
    EXPECT_TRUE(subscriber.waitFor(statusTopic, online));
}

TEST_F(ProgramOutput, EndeLeavesOfflineAndAKilledProgramLeavesItAsTheLastWill)
{
    test::MqttBroker broker;
    ASSERT_TRUE(broker.start());
    outputTo(broker.address());

    // "Ende": the program says goodbye itself, and disconnects cleanly.
    startProgram();
    {
        test::MqttSubscriber subscriber(broker.port(), "sorvana/#");
        ASSERT_TRUE(subscriber.waitFor(statusTopic, online));
        const WindowId question = askToEnd();
        ASSERT_NE(question, 0u);
        answerJaAndExpectEnd(question);
        const auto last = subscriber.waitFor(statusTopic, offline);
        ASSERT_TRUE(last);
        EXPECT_TRUE(broker.log().contains(QStringLiteral(" disconnected."))) << "no clean disconnect:\n" << qPrintable(broker.log());
    }
    {
        test::MqttSubscriber later(broker.port(), "sorvana/#");
        const auto retained = later.waitFor(statusTopic, [](const Message& m) { return m.retained; });
        ASSERT_TRUE(retained);
        EXPECT_EQ(retained->payload, QByteArray("offline"));
    }

    // Killed: no goodbye; the broker publishes the last will.
    startProgram();
    {
        test::MqttSubscriber subscriber(broker.port(), "sorvana/#");
        ASSERT_TRUE(subscriber.waitFor(statusTopic, [](const Message& m) { return m.payload == "online"; }));
        subscriber.clear();
        ASSERT_EQ(::kill(program->pid(), SIGKILL), 0);
        ASSERT_TRUE(program->waitForEnd(kPatienceMs));
        ASSERT_TRUE(subscriber.waitFor(statusTopic, offline)) << "no last will after kill -9";
    }
    test::MqttSubscriber later(broker.port(), "sorvana/#");
    const auto retained = later.waitFor(statusTopic, [](const Message& m) { return m.retained; });
    ASSERT_TRUE(retained);
    EXPECT_EQ(retained->payload, QByteArray("offline"));
}

TEST_F(ProgramOutput, EndeEndsAtOnceWhenTheBrokerNeverAnswers)
{
    // Something accepts the connection and never speaks MQTT.
    test::SilentServer silent;
    ASSERT_GT(silent.port(), 0);
    outputTo(QStringLiteral("127.0.0.1:%1").arg(silent.port()));
    startProgram();
    ASSERT_TRUE(waitForXToMove()) << "frames do not flow";
    const WindowId question = askToEnd();
    ASSERT_NE(question, 0u);
    answerJaAndExpectEnd(question);
}

}  // namespace
}  // namespace sorvana::program
