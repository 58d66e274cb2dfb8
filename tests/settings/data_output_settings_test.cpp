// The section "[Datenausgabe]" of the settings file: read with empty defaults, written
// alone, every other byte of the file kept.

#include "settings/DataOutputSettings.h"
#include "support/TemporaryIniFile.h"

namespace sorvana {
namespace {

using DataOutputSettingsFile = test::TemporaryIniFile;

TEST_F(DataOutputSettingsFile, WithoutTheSectionTheOutputIsOff)
{
    put("[Anzeige]\r\nAnzeige=3\r\n");
    EXPECT_EQ(readDataOutputSettings(ini), DataOutputSettings{});
}

TEST_F(DataOutputSettingsFile, WritesOnlyItsKeysAndReadsThemBack)
{
    // A file of the Windows program (Windows-1252) with a section this program does not know.
    const QByteArray before("[Anzeige]\r\nAnzeige=2\r\n[Z\xE4hlrichtung]\r\nUmkehr X=true\r\n[Fremd]\r\nA=1\r\n");
    put(before);
    DataOutputSettings s{QStringLiteral("werkstatt-pc:1883"), QStringLiteral("Fräse 1"), true, QStringLiteral("/etc/ca.crt"),
                         QStringLiteral("fraese"), QStringLiteral("/home/op/.mqtt-passwort")};
    EXPECT_EQ(writeDataOutputSettings(ini, s), std::nullopt);
    EXPECT_EQ(bytes(), before
                           + "[Datenausgabe]\r\nBroker=werkstatt-pc:1883\r\nMaschine=Fr\xE4se 1\r\nTLS=true\r\n"
                             "CA-Datei=/etc/ca.crt\r\nBenutzer=fraese\r\nPasswortdatei=/home/op/.mqtt-passwort\r\n");
    EXPECT_EQ(readDataOutputSettings(ini), s);

    s.broker.clear();
    s.tls = false;
    EXPECT_EQ(writeDataOutputSettings(ini, s), std::nullopt);
    EXPECT_EQ(readDataOutputSettings(ini), s);
    EXPECT_TRUE(bytes().startsWith(before));
}

TEST_F(DataOutputSettingsFile, AReadOnlyFileSaysSo)
{
    put("[Anzeige]\r\nAnzeige=3\r\n");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner));
    DataOutputSettings s;
    s.broker = QStringLiteral("b");
    EXPECT_EQ(writeDataOutputSettings(ini, s),
              QStringLiteral("In %1 kann nicht geschrieben werden").arg(path));
}

}  // namespace
}  // namespace sorvana
