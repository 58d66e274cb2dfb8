// The error table files Kompensation_<axis>.csv as the settings load reads them from the
// program folder, and the linear factors of [Fehlerkompensation]: good files become the
// axis's compensation; a bad one is said with its file and line and the axis runs without
// it.

#include "compensation/CompensationSettings.h"
#include "compensation/ErrorTableFile.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

#include "support/QtPrinters.h"

namespace sorvana {
namespace {

// Runs loadCompensation on real files in a fresh temporary folder and compares the messages and
// the per-axis compensation it returns. Each test gets its own fixture, and folder stands before
// ini because the path of ini is built from it. The looped tests write one case, load, compare and
// clear away, so that no case sees the file of the one before. Refused tables are expected to give
// the full text built by unusable, which makes a changed wording fail here as well.
struct TableFolder : ::testing::Test {
    QTemporaryDir folder;
    IniFile ini{settingsFilePath(folder.path())};

    QString tablePath(AxisId axis) const { return QDir(folder.path()).filePath(errorTableFileName(axis)); }
    // Truncate lets a second call for the same axis replace the first table completely. The file
    // closes when f leaves scope, so the bytes are on disk before the caller loads. A failed
    // ASSERT ends only this helper; the calling test goes on.
    void writeTable(AxisId axis, const QByteArray& bytes) const
    {
        QFile f(tablePath(axis));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // The reason is passed without its final full stop, which the template adds. All three texts
    // go into one arg call, so a percent sign in the path or the reason is not taken for a
    // placeholder.
    QString unusable(AxisId axis, const QString& reason) const
    {
        return QStringLiteral("Die Kompensationstabelle \"%1\" kann nicht verwendet werden.\n%2.\n%3 wird ohne diese "
                              "Tabelle angezeigt.")
            .arg(QDir::toNativeSeparators(tablePath(axis)), reason, axisLetter(axis));
    }
};

TEST_F(TableFolder, GoodTablesAreTakenAsWritten)
{
    struct Case {
        const char* what;
        AxisId axis;
        QByteArray bytes;
        std::vector<ErrorTablePoint> points;
    };
    // The files use the decimal comma, the expected points C++ doubles: "25,5;0,002" must become
    // {25.5, 0.002}. The third case shows that the heading is matched regardless of case and
    // surrounding blanks.
    const Case cases[] = {
        {"heading, CR LF", AxisId::X, "Position;Fehler\r\n0;0\r\n100;0,010\r\n200;0,020\r\n",
         {{0, 0}, {100, 0.010}, {200, 0.020}}},
        {"no heading, no last line end", AxisId::Y, "-50;-0,006\n0;0\n25,5;0,002", {{-50, -0.006}, {0, 0}, {25.5, 0.002}}},
        {"byte-order mark, blanks and empty lines", AxisId::Z, "\xEF\xBB\xBFposition ; FEHLER\n\n  -1 ; 0,5 \n\n\n2;-0,25\n\n",
         {{-1, 0.5}, {2, -0.25}}},
        {"B from 0 to 360", AxisId::B, "0;0\n90;0,01\n360;0\n", {{0, 0}, {90, 0.01}, {360, 0}}},
        {"one point", AxisId::X, "10;0,003\n", {{10, 0.003}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeTable(c.axis, c.bytes);
        const CompensationLoad load = loadCompensation(ini, folder.path());
        EXPECT_TRUE(load.messages.isEmpty()) << load.messages.join(QLatin1Char('\n')).toStdString();
        const AxisCompensation& got = load.axes[channelOf(c.axis)];
        EXPECT_EQ(got.table, c.points);
        EXPECT_EQ(got.tableFile, errorTableFileName(c.axis));
        EXPECT_FALSE(got.tableFingerprint.isEmpty());
        QFile::remove(tablePath(c.axis));
    }
}

TEST_F(TableFolder, MalformedTablesAreSaidWithTheirLineAndLeaveTheAxisWithoutTable)
{
    QByteArray tooMany;
    // Positions ascend and every error is 0, so nothing but the number of points can be the reason
    // for refusal.
    for (int i = 0; i <= kMaxTablePoints; ++i)  // 257 points, the last one on line 257
        tooMany += QByteArray::number(i) + ";0\n";
    struct Case {
        const char* what;
        AxisId axis;
        QByteArray bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"no number", AxisId::X, "0;0\n100;abc\n", "Zeile 2: \"abc\" ist keine Zahl"},
        {"decimal point", AxisId::X, "Position;Fehler\n0;0\n100;0.010\n", "Zeile 3: \"0.010\" ist keine Zahl"},
        {"empty field", AxisId::Y, "0;\n", "Zeile 1: \"\" ist keine Zahl"},
        {"not ascending", AxisId::X, "0;0\n100;0,01\n50;0,005\n",
         "Zeile 3: Die Position 50 ist kleiner als die Position der Zeile 2 – die Positionen müssen aufsteigen"},
        {"twice the same position", AxisId::Z, "0;0\n\n100;0,01\n100;0,02\n", "Zeile 4: Die Position 100 steht schon in Zeile 3"},
        {"more than 256 points", AxisId::X, tooMany, "Zeile 257: Mehr als 256 Punkte"},
        {"three fields", AxisId::X, "0;0;1\n",
         "Zeile 1: Erwartet wird \"Position;Fehler\" (zwei Zahlen, durch ein Semikolon getrennt)"},
        {"one field", AxisId::Y, "0\n", "Zeile 1: Erwartet wird \"Position;Fehler\" (zwei Zahlen, durch ein Semikolon getrennt)"},
        {"heading after a point", AxisId::X, "0;0\nPosition;Fehler\n", "Zeile 2: \"Position\" ist keine Zahl"},
        {"only a heading", AxisId::X, "Position;Fehler\r\n\r\n", "Die Datei enthält keinen Punkt"},
        {"empty file", AxisId::X, "", "Die Datei enthält keinen Punkt"},
        {"error of 150 mm", AxisId::X, "0;150\n", "Zeile 1: Der Fehler 150 ist größer als 100"},
        {"position out of reach", AxisId::X, "0;0\n1e8;0\n", "Zeile 2: Die Position 100000000 ist zu groß"},
        {"B beyond 360", AxisId::B, "0;0\n370;0,01\n", "Zeile 2: Die Position 370 liegt nicht zwischen 0 und 360 Grad"},
        {"B below 0", AxisId::B, "-10;0\n", "Zeile 1: Die Position -10 liegt nicht zwischen 0 und 360 Grad"},
        {"binary", AxisId::X, QByteArray("\x00\x01\xff;\x02", 5), "Zeile 1: \"??ÿ\" ist keine Zahl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeTable(c.axis, c.bytes);
        const CompensationLoad load = loadCompensation(ini, folder.path());
        // The whole list is compared, so a second message for the same file would fail too.
        EXPECT_EQ(load.messages, QStringList{unusable(c.axis, QString::fromUtf8(c.reason))});
        EXPECT_TRUE(load.axes[channelOf(c.axis)].table.empty());
        EXPECT_TRUE(load.axes[channelOf(c.axis)].tableFile.isEmpty());
        EXPECT_FALSE(load.axes[channelOf(c.axis)].compensates());
        // A table left behind for another axis would add its own message to the next case.
        QFile::remove(tablePath(c.axis));
    }
}

TEST_F(TableFolder, FilesThatCannotBeReadAreSaid)
{
    // A folder under the table's name: the path exists but holds no file to read.
    ASSERT_TRUE(QDir(folder.path()).mkdir(errorTableFileName(AxisId::Y)));
    QFile large(tablePath(AxisId::Z));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    const QByteArray line(1023, ' ');
    // 1025 lines of 1024 bytes are 1049600 bytes, 1024 more than 1048576.
    for (int i = 0; i <= 1024; ++i)  // a little over 1 MB of blank lines
        large.write(line + '\n');
    // Writes out what is still buffered; large stays in scope during the load.
    large.close();
    const CompensationLoad load = loadCompensation(ini, folder.path());
    // The order counts: Y is reported before Z. The extra parentheses keep the macro from
    // splitting the list at its comma.
    EXPECT_EQ(load.messages, (QStringList{unusable(AxisId::Y, QStringLiteral("Das ist keine Datei, sondern ein Ordner oder Gerät")),
                                          unusable(AxisId::Z, QStringLiteral("Die Datei ist größer als 1 MB"))}));
    EXPECT_TRUE(load.axes[channelOf(AxisId::Y)].table.empty());
    EXPECT_TRUE(load.axes[channelOf(AxisId::Z)].table.empty());
}

TEST_F(TableFolder, NoFileNoTableAndNothingSaid)
{
    const CompensationLoad load = loadCompensation(ini, folder.path());
    EXPECT_TRUE(load.messages.isEmpty());
    for (const AxisCompensation& c : load.axes)
        EXPECT_FALSE(c.compensates());
}

TEST_F(TableFolder, FingerprintFollowsThePointsNotTheWriting)
{
    // Index 0 is taken as the channel of X. Heading, blanks, line ends and trailing zeros may
    // differ without changing the fingerprint, while 0,011 instead of 0,010 must change it.
    writeTable(AxisId::X, "0;0\n100;0,010\n");
    const QString first = loadCompensation(ini, folder.path()).axes[0].tableFingerprint;
    writeTable(AxisId::X, "Position;Fehler\r\n 0 ; 0,000 \r\n100;0,01\r\n");
    EXPECT_EQ(loadCompensation(ini, folder.path()).axes[0].tableFingerprint, first);
    writeTable(AxisId::X, "0;0\n100;0,011\n");
    EXPECT_NE(loadCompensation(ini, folder.path()).axes[0].tableFingerprint, first);
}

TEST_F(TableFolder, LinearFactorsFromTheSettingsFile)
{
    struct Case {
        const char* text;  // "Linear X=" ..., nullptr: no key
        double factor;
        const char* message;  // first line of the message, nullptr: none
    };
    // Both limits are themselves allowed: 10000 passes, 10000,01 does not. A missing key is
    // silent, but a key with an empty value is reported.
    const Case cases[] = {
        {nullptr, 0, nullptr},
        {"240", 240, nullptr},
        {"-35,5", -35.5, nullptr},
        {"10000", 10000, nullptr},
        {"-10000", -10000, nullptr},
        {"10000,01", 0, "Zahl zu groß bitte neu eingeben !"},
        {"-20000", 0, "Zahl zu klein bitte neu eingeben !"},
        {"240.5", 0, "Keine Zahl bitte neu eingeben !"},
        {"abc", 0, "Keine Zahl bitte neu eingeben !"},
        {"", 0, "Keine Zahl bitte neu eingeben !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(no key)");
        // Removes the key written by the previous case, so that nullptr really means no key.
        QFile::remove(ini.path());
        if (c.text) {
            ASSERT_TRUE(ini.writeString(QStringLiteral("Fehlerkompensation"), QStringLiteral("Linear Y"), QString::fromUtf8(c.text)));
        }
        const CompensationLoad load = loadCompensation(ini, folder.path());
        // Checked for refused texts too: they must leave the factor at 0.
        EXPECT_DOUBLE_EQ(load.axes[channelOf(AxisId::Y)].linearFactor, c.factor);
        if (c.message == nullptr) {
            EXPECT_TRUE(load.messages.isEmpty());
            continue;
        }
        // The message repeats the text as typed in the file, not a parsed number. arg belongs to
        // the second literal only, since the call binds tighter than the plus.
        EXPECT_EQ(load.messages,
                  QStringList{QString::fromUtf8(c.message)
                              + QStringLiteral("\n[Fehlerkompensation] Linear Y=%1 (erlaubt sind -10000 bis 10000 µm/m); Y wird "
                                               "ohne lineare Kompensation angezeigt.")
                                    .arg(QString::fromUtf8(c.text))});
    }
}

}  // namespace
}  // namespace sorvana
