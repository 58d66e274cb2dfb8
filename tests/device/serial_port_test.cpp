// The serial-port adapter on real pseudo-terminals, the port map and the port search.

#include "platform/PortMap.h"
#include "platform/SerialPort.h"
#include "platform/SerialPortScan.h"

#include "serial_test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <future>
#include <termios.h>

namespace sorvana::test {
namespace {

// Drives a serial port on one end of a pseudo-terminal while the test plays the device on the
// other end, and then checks how port numbers become device paths. The last test joins both: links
// in a folder give numbers to pseudo-terminals, and the search has to report those it can open.
// The tests make their own terminals and folders. What they share is the environment variable
// SORVANA_PORTS_DIR, which one test changes and puts back.
TEST(SerialPortTest, OpensExclusively)
{
    PtyPair pty;
    SerialPort first;
    SerialPort second;
    ASSERT_TRUE(first.open(pty.path()));
    EXPECT_FALSE(second.open(pty.path())) << "a second opener must be refused";
    first.close();
    EXPECT_TRUE(second.open(pty.path())) << "closing must give the port free again";
}

// The plain file exists and can be opened for reading, so its refusal has to come from a check on
// the kind of file and not from a failed open. After three refusals the port must still count as
// closed.
TEST(SerialPortTest, RefusesWhatIsNoSerialDevice)
{
    QTemporaryDir dir;
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    SerialPort port;
    EXPECT_FALSE(port.open(plain.fileName()));
    EXPECT_FALSE(port.open(dir.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(port.open(QString()));
    EXPECT_FALSE(port.isOpen());
}

TEST(SerialPortTest, AppliesRawEightBitsNoParityOneStopBit)
{
    PtyPair pty;
    SerialPort port;
    ASSERT_TRUE(port.open(pty.path()));
    ASSERT_TRUE(port.setLineSettings(19200));
    ASSERT_TRUE(port.setTimeouts(40, 0));

    // The settings are read back from the terminal itself, so they show what the driver was given
    // and not what the port object remembers.
    const termios t = pty.programSettings();
    EXPECT_EQ(::cfgetospeed(&t), B19200);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    // A clear PARENB means no parity, a clear CSTOPB one stop bit, a clear CRTSCTS no hardware
    // handshake.
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    // With ICANON set, bytes would be held back until a line end came; with ISIG set, a byte such
    // as 0x03 could raise a signal instead of being read.
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
    // Each of these flags would alter or swallow data: IXON takes out 0x11 and 0x13, ICRNL turns
    // 0x0d into 0x0a, ISTRIP clears the eighth bit.
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL | INPCK | ISTRIP), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    // With VMIN at 1 the timer in VTIME starts only after the first byte. 40 ms is 0.4 tenths;
    // rounding down would give 0 and switch that timer off.
    EXPECT_EQ(t.c_cc[VMIN], 1);
    EXPECT_EQ(t.c_cc[VTIME], 1);  // 40 ms, in tenths of a second rounded up

    ASSERT_TRUE(port.setLineSettings(9600));
    EXPECT_EQ(port.baudRate(), 9600);
    EXPECT_EQ(pty.programBaudRate(), 9600);
    EXPECT_FALSE(port.setLineSettings(12345)) << "a speed the driver does not know";
}

TEST(SerialPortTest, ReadsWritesAndPurgesBytes)
{
    PtyPair pty;
    SerialPort port;
    ASSERT_TRUE(port.open(pty.path()));
    ASSERT_TRUE(port.setLineSettings(19200));

    EXPECT_EQ(port.readByte(), -1) << "nothing waiting yet";
    // The length is given because the first byte is zero and would end a plain C string. 0xff
    // checks that bytes come back as 0 to 255, since a sign-extended 0xff would look like the -1
    // for "nothing there".
    pty.write(std::string("\x00\x80\xffX", 4));
    ASSERT_EQ(port.waitForInput(), SerialPort::Wait::Ready);
    // Ready only promises some input, so the test waits for all four bytes before it reads them.
    ASSERT_TRUE(waitUntil([&] { return port.bytesWaiting() == 4; }));
    EXPECT_EQ(port.readByte(), 0x00);
    EXPECT_EQ(port.readByte(), 0x80);
    EXPECT_EQ(port.readByte(), 0xff);
    char rest[8];
    // Three of the four bytes are gone, so a request for eight returns the one left and does not
    // wait for more.
    EXPECT_EQ(port.readBytes(rest, 8), 1);
    EXPECT_EQ(rest[0], 'X');

    pty.write("stale bytes");
    ASSERT_TRUE(waitUntil([&] { return port.bytesWaiting() > 0; }));
    port.purge();
    EXPECT_EQ(port.bytesWaiting(), 0);
    EXPECT_EQ(port.readByte(), -1);

    ASSERT_TRUE(port.writeByte(0x148));  // the low byte goes out
    ASSERT_TRUE(port.writeByte(0x80));
    EXPECT_TRUE(waitUntil([&] { return pty.readAvailable() == "\x48\x80"; }));
}

TEST(SerialPortTest, HangUpMakesThePortGone)
{
    PtyPair pty;
    SerialPort port;
    ASSERT_TRUE(port.open(pty.path()));
    ASSERT_TRUE(port.setLineSettings(19200));
    pty.hangUp();
    EXPECT_EQ(port.waitForInput(), SerialPort::Wait::Gone);
    EXPECT_TRUE(port.isGone());
    EXPECT_EQ(port.readByte(), -1);
    EXPECT_EQ(port.waitForInput(), SerialPort::Wait::Gone) << "gone is final";
}

TEST(SerialPortTest, InterruptEndsAWaitAndLaterWaits)
{
    PtyPair pty;
    SerialPort port;
    ASSERT_TRUE(port.open(pty.path()));
    // A future from std::async blocks in its destructor until the task ends. The guard is declared
    // first and so is still there if a failed assertion leaves the test early.
    HangGuard guard(10, "interrupted wait");
    auto waiting = std::async(std::launch::async, [&] { return port.waitForInput(); });
    ASSERT_EQ(waiting.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout) << "must block without bytes";
    port.interruptWaits();
    EXPECT_EQ(waiting.get(), SerialPort::Wait::Interrupted);
    // The interrupt stays in force: this wait starts after it, with no byte waiting, and still
    // ends. Only the open further down makes the port wait normally again.
    EXPECT_EQ(port.waitForInput(), SerialPort::Wait::Interrupted);
    port.waitForInterrupt();  // returns at once

    ASSERT_TRUE(port.open(pty.path()));
    pty.write("X");
    EXPECT_EQ(port.waitForInput(), SerialPort::Wait::Ready) << "a reopened port waits again";
}

struct DefaultCase {
    int port;
    const char* device;
};

class SerialPortMapTest : public testing::TestWithParam<DefaultCase> {};

TEST_P(SerialPortMapTest, FollowsTheFixedRule)
{
    EXPECT_EQ(PortMap::defaultDevicePath(GetParam().port), QString::fromLatin1(GetParam().device));
    EXPECT_EQ(PortMap().devicePath(GetParam().port), QString::fromLatin1(GetParam().device));
}

// The pairs sit at both ends of each range of 32 numbers, where an error by one would show: 33 -
// 33 gives ttyUSB0, 64 - 33 gives ttyUSB31, and 65 starts again at ttyACM0.
INSTANTIATE_TEST_SUITE_P(SerialPortNumbers, SerialPortMapTest,
                         testing::Values(DefaultCase{1, "/dev/ttyS0"}, DefaultCase{32, "/dev/ttyS31"},
                                         DefaultCase{33, "/dev/ttyUSB0"}, DefaultCase{64, "/dev/ttyUSB31"},
                                         DefaultCase{65, "/dev/ttyACM0"}, DefaultCase{96, "/dev/ttyACM31"},
                                         DefaultCase{97, ""}, DefaultCase{256, ""}, DefaultCase{0, ""},
                                         DefaultCase{-3, ""}, DefaultCase{257, ""}));

TEST(SerialPortMapFolderTest, ALinkInThePortsFolderWins)
{
    PortLinks folder;
    folder.link(3, QStringLiteral("/dev/ttyUSB7"));
    folder.link(40, QStringLiteral("/nowhere/at/all"));
    QFile upper(QDir(folder.path()).filePath(QStringLiteral("COM9")));
    // This link is made by hand to get an upper-case name, which the map must find as well as the
    // lower-case ones.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/ttyACM2"), upper.fileName()));

    const PortMap map = folder.map();
    // The answer is the path of the link itself, not the device it points to.
    EXPECT_EQ(map.devicePath(3), QDir(folder.path()).filePath(QStringLiteral("com3")));
    EXPECT_EQ(map.devicePath(40), QDir(folder.path()).filePath(QStringLiteral("com40")))
        << "a dangling link still names the port";
    EXPECT_EQ(map.devicePath(9), upper.fileName());
    EXPECT_EQ(map.devicePath(4), QStringLiteral("/dev/ttyS3")) << "other numbers keep the fixed rule";
}

TEST(SerialPortMapFolderTest, ProgramMapUsesTheEnvironmentThenTheProgramFolder)
{
    const QByteArray saved = qgetenv("SORVANA_PORTS_DIR");
    qunsetenv("SORVANA_PORTS_DIR");
    EXPECT_EQ(PortMap::forProgram(QStringLiteral("/opt/sorvana")).portsFolder(), QStringLiteral("/opt/sorvana/ports"));
    qputenv("SORVANA_PORTS_DIR", "/tmp/my-ports");
    EXPECT_EQ(PortMap::forProgram(QStringLiteral("/opt/sorvana")).portsFolder(), QStringLiteral("/tmp/my-ports"));
    // A null value means the variable was not set at all, which differs from set but empty, so the
    // two are put back differently for later tests in this process.
    if (saved.isNull())
        qunsetenv("SORVANA_PORTS_DIR");
    else
        qputenv("SORVANA_PORTS_DIR", saved);
}

TEST(SerialPortScanTest, ListsPortsThatOpenAndLeavesOutPortsInUse)
{
    PtyPair free;
    PtyPair busy;
    PortLinks folder;
    // Numbers from 120 lie past the ttyS, ttyUSB and ttyACM ranges, so a real device of the
    // machine does not get in the way. Its ports may still be in the result, which is why single
    // numbers are looked up and the list is not compared as a whole.
    folder.link(120, free.path());
    folder.link(121, busy.path());
    folder.link(122, QStringLiteral("/nowhere/at/all"));
    SerialPort holder;
    ASSERT_TRUE(holder.open(busy.path()));

    const QList<int> found = findOpenablePorts(folder.map());
    EXPECT_TRUE(found.contains(120));
    EXPECT_FALSE(found.contains(121));
    EXPECT_FALSE(found.contains(122));
    EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
    SerialPort again;
    EXPECT_TRUE(again.open(free.path())) << "the search closes what it opened";
}

}  // namespace
}  // namespace sorvana::test
