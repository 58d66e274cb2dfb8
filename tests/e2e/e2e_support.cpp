/*
 * Prepares, runs and inspects one complete program inside a temporary folder. writeSettingsFile
 * lays down the settings, startProgram builds the windows over the fixture's own services, and
 * readout cycles then run either directly through runCycles or from the event loop while
 * waitForShown polls. Results are read back from the value boxes, from the record of the scripted
 * dialogs and, through iniValue, from the settings file on disk. ExclusiveHolder stands apart from
 * this and occupies a port the way a competing process would.
 */
#include "e2e_support.h"

#include "platform/ProgramFolder.h"
#include "ui/ValueBox.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace sorvana::e2e {

namespace {

// The order is that of SettingsSpec::referenceShifts, so entry 3 is written under
// "Referenzpunktverschiebung B".
const char* const kAxisLetters[] = {"X", "Y", "Z", "B"};

}  // namespace

void writeSettingsFile(const QString& folder, const SettingsSpec& spec)
{
    QStringList lines;
    if (spec.com)
        lines << QStringLiteral("[Schnittstelle]") << QStringLiteral("COM=%1").arg(*spec.com);
    lines << QStringLiteral("[B-Achse]") << QStringLiteral("B-Achse=false");
    lines << QStringLiteral("[Anzeige]") << QStringLiteral("Anzeige=3");
    lines << QStringLiteral("[Achsenname]") << QStringLiteral("1.=X") << QStringLiteral("2.=Y") << QStringLiteral("3.=Z");
    lines << QStringLiteral("[Referenzpunktverschiebung]");
    for (int a = 0; a < 4; ++a)
        lines << QStringLiteral("Referenzpunktverschiebung %1=%2").arg(QLatin1String(kAxisLetters[a]), spec.referenceShifts[a]);
    lines << QStringLiteral("[Periodenlänge]");
    for (const char* letter : kAxisLetters)
        lines << QStringLiteral("Periodenlänge %1=%2").arg(QLatin1String(letter), spec.periodLength);
    lines << QStringLiteral("[Nachkommastelle]");
    for (const char* letter : kAxisLetters)
        lines << QStringLiteral("Nachkommastelle %1=3").arg(QLatin1String(letter));

    QFile file(settingsFilePath(folder));
    // A fatal assertion leaves only this helper: the calling test is marked as failed but runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.fileName().toStdString();
    file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
}

QString iniValue(const QString& filePath, const QString& section, const QString& key)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<no file>");
    QString current;
    // Splitting at the line feed leaves a carriage return at the end of a CRLF line; untrimmed, no
    // section line would end in its bracket.
    for (QString line : QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Position 0 is refused as well, so a line with an empty key cannot match, and the first
        // match wins. Blanks straight after the equals sign stay in the value: "COM= 3" gives "
        // 3".
        if (equals > 0 && current.compare(section, Qt::CaseInsensitive) == 0
            && line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1);
    }
    return QStringLiteral("<missing>");
}

// ---- another program's hold on a port -----------------------------------------------------

ExclusiveHolder::ExclusiveHolder(const QString& device)
{
    fd_ = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // The lock is advisory and stops only programs that ask for it; exclusive mode makes the
    // kernel itself refuse further opens by unprivileged processes. If either fails, nothing is
    // held and holds() is false.
    if (fd_ >= 0 && (::flock(fd_, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd_, TIOCEXCL) != 0)) {
        ::close(fd_);
        fd_ = -1;
    }
}

ExclusiveHolder::~ExclusiveHolder()
{
    if (fd_ >= 0) {
        ::ioctl(fd_, TIOCNXCL);
        ::close(fd_);
    }
}

bool ExclusiveHolder::stillExclusive() const
{
    int exclusive = 0;
    return fd_ >= 0 && ::ioctl(fd_, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
}

// ---- the program --------------------------------------------------------------------------

void ProgramTest::SetUp()
{
    ASSERT_TRUE(folder.isValid());
    // The ports folder of the program folder, not one named from outside.
    qunsetenv("SORVANA_PORTS_DIR");
    test::clearSensorSimulatorSettings();
    librarySearch.usbSupportMarker = programPath(QStringLiteral("no-usb-support"));
}

void ProgramTest::TearDown()
{
    // The windows go first, while the simulator at the other end of their port and the services
    // they were built on still exist.
    windows.reset();
    box.reset();
    test::clearSensorSimulatorSettings();
}

void ProgramTest::startProgram()
{
    ProgramServices services{dialogs, measure, stacking, folder.path(), librarySearch, pause};
    windows = std::make_unique<ProgramWindows>(core, services);
    w().USB_Install();
}

QString ProgramTest::programPath(const QString& name) const
{
    return QDir(folder.path()).filePath(name);
}

QString ProgramTest::settingsPath() const
{
    return settingsFilePath(folder.path());
}

QString ProgramTest::shown(AxisId axis)
{
    return w().block(axis).valueBox->text().trimmed();
}

bool ProgramTest::waitForShown(const std::array<QString, 3>& xyz, int timeoutMs)
{
    return waitUntil(
        [&] { return shown(AxisId::X) == xyz[0] && shown(AxisId::Y) == xyz[1] && shown(AxisId::Z) == xyz[2]; },
        timeoutMs);
}

void ProgramTest::runCycles(int count)
{
    // No event loop runs between the calls, so the number of cycles is exact as far as this loop
    // goes.
    for (int i = 0; i < count; ++i)
        w().SchleifeTimer();
}

QStringList ProgramTest::errorTexts() const
{
    QStringList texts;
    for (const test::ShownBox& b : dialogs.shown)
        if (b.kind == test::ShownBox::Error)
            texts << b.text;
    return texts;
}

}  // namespace sorvana::e2e
