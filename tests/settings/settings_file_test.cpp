// Saving and loading the settings file through the real INI adapter on real files.
#include "platform/IniFile.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsValues.h"
#include "support/TemporaryIniFile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace sorvana {
namespace {

// The base supplies `ini` for the calls under test, and `path`, `put` and `bytes` to prepare and
// inspect the same file directly.
class SettingsFileTest : public test::TemporaryIniFile {};

// A state as the save collects it, every text different.
SettingsTexts sampleTexts()
{
    // Firma is left unset on purpose: writeSettings supplies that text itself, so sampleFile()
    // contains it all the same.
    SettingsTexts t;
    t[SettingsKey::Kommentar] = QStringLiteral("Digitalanzeige");
    t[SettingsKey::DllFileVersion] = QStringLiteral("2.1.0.7");
    t[SettingsKey::ExeFileVersion] = QStringLiteral("1.0.113.0");
    t[SettingsKey::ExeProductVersion] = QStringLiteral("1.0");
    t[SettingsKey::Copyright] = QStringLiteral("(c) 2024");
    t[SettingsKey::Com] = QStringLiteral("3");
    t[SettingsKey::DeviceInfo] = QStringLiteral("Velmora an COM3 angeschlossen!");
    t[SettingsKey::BAxis] = QStringLiteral("false");
    t[SettingsKey::AxisCount] = QStringLiteral("2");
    t[SettingsKey::NameX] = QStringLiteral("U");
    t[SettingsKey::NameY] = QStringLiteral("V");
    t[SettingsKey::NameZ] = QStringLiteral("W");
    // The first four entries are the Normal flags and the last four the Umkehr flags, each in the
    // order X, Y, Z, B. Y, for example, takes entry 1, "false", and entry 5, "true", so the two
    // flags of an axis are opposites.
    const QStringList directions{"true", "false", "true", "true", "false", "true", "false", "false"};
    const std::array<AxisId, 4> axes = kAllAxes;
    for (size_t i = 0; i < 4; ++i) {
        t[normalKey(axes[i])] = directions[i];
        t[reverseKey(axes[i])] = directions[i + 4];
        // The axis index becomes part of the text, which exposes mixed-up axes: X gets "-1,0" and
        // B gets "-1,3". The period lengths and decimals below count from 1 instead, so X gets
        // "0,001" and "1".
        t[referenceShiftKey(axes[i])] = QStringLiteral("-1,%1").arg(i);
        t[periodLengthKey(axes[i])] = QStringLiteral("0,00%1").arg(i + 1);
        t[decimalsKey(axes[i])] = QString::number(i + 1);
    }
    t[SettingsKey::ThirdAxisRotary] = QStringLiteral("true");
    t[SettingsKey::Inches] = QStringLiteral("false");
    t[SettingsKey::Keypad] = QStringLiteral("false");
    t[SettingsKey::DistanceToGo] = QStringLiteral("false");
    return t;
}

// The file a save of sampleTexts() writes, in Windows-1252 with CRLF.
QByteArray sampleFile()
{
    // The text is built as UTF-16 and then converted, so each ä becomes the single byte E4, which
    // Latin-1 and Windows-1252 share. A plain byte literal would carry whatever encoding the
    // compiler uses for narrow strings. The order of sections and keys belongs to the expectation,
    // because the tests compare whole files.
    return QStringLiteral(
               "[Info]\r\n"
               "Firma=Tarvenik Messtechnik GmbH\r\n"
               "[Versionsinfo]\r\n"
               "Kommentar=Digitalanzeige\r\n"
               "Dateiversion DLL=2.1.0.7\r\n"
               "Dateiversion EXE=1.0.113.0\r\n"
               "Produktversion EXE=1.0\r\n"
               "Copyright=(c) 2024\r\n"
               "[Schnittstelle]\r\n"
               "COM=3\r\n"
               "Info=Velmora an COM3 angeschlossen!\r\n"
               "[B-Achse]\r\n"
               "B-Achse=false\r\n"
               "[Anzeige]\r\n"
               "Anzeige=2\r\n"
               "[Achsenname]\r\n"
               "1.=U\r\n"
               "2.=V\r\n"
               "3.=W\r\n"
               "[Zählrichtung]\r\n"
               "Normal X=true\r\n"
               "Normal Y=false\r\n"
               "Normal Z=true\r\n"
               "Normal B=true\r\n"
               "Umkehr X=false\r\n"
               "Umkehr Y=true\r\n"
               "Umkehr Z=false\r\n"
               "Umkehr B=false\r\n"
               "[Referenzpunktverschiebung]\r\n"
               "Referenzpunktverschiebung X=-1,0\r\n"
               "Referenzpunktverschiebung Y=-1,1\r\n"
               "Referenzpunktverschiebung Z=-1,2\r\n"
               "Referenzpunktverschiebung B=-1,3\r\n"
               "[Periodenlänge]\r\n"
               "Periodenlänge X=0,001\r\n"
               "Periodenlänge Y=0,002\r\n"
               "Periodenlänge Z=0,003\r\n"
               "Periodenlänge B=0,004\r\n"
               "[Nachkommastelle]\r\n"
               "Nachkommastelle X=1\r\n"
               "Nachkommastelle Y=2\r\n"
               "Nachkommastelle Z=3\r\n"
               "Nachkommastelle B=4\r\n"
               "[Achse]\r\n"
               "Dritte Achse auf Drehachse=true\r\n"
               "[Einheit]\r\n"
               "Zoll=false\r\n"
               "[Bedienung]\r\n"
               "Tastenfeld=false\r\n"
               "[Lochbild]\r\n"
               "Restweg=false\r\n")
        .toLatin1();
}

TEST_F(SettingsFileTest, NewFileHasEveryKeyInSaveOrder)
{
    // No file has been put in place, so this save has to create it. An empty result means success.
    EXPECT_FALSE(writeSettings(ini, sampleTexts()).has_value());
    EXPECT_EQ(bytes(), sampleFile());
}

TEST_F(SettingsFileTest, FirmaIsAlwaysTheCompanyName)
{
    SettingsTexts texts = sampleTexts();
    // A text supplied by the caller must not reach the file under this key.
    texts[SettingsKey::Firma] = QStringLiteral("jemand anders");
    ASSERT_FALSE(writeSettings(ini, texts).has_value());
    EXPECT_EQ(ini.readString(QStringLiteral("Info"), QStringLiteral("Firma"), QString()), kCompanyName);
}

TEST_F(SettingsFileTest, LoadReadsBackWhatTheSaveWrote)
{
    const SettingsTexts saved = sampleTexts();
    ASSERT_FALSE(writeSettings(ini, saved).has_value());
    const SettingsTexts loaded = readSettings(ini);
    // The comparison is on raw text: "0,001" must come back with its comma, as reading does no
    // number parsing.
    for (SettingsKey key : settingsLoadOrder())
        EXPECT_EQ(loaded[key], saved[key]) << settingsKeyName(key).key.toString().toStdString();
    for (SettingsKey key : {SettingsKey::Firma, SettingsKey::Kommentar, SettingsKey::DeviceInfo})
        EXPECT_TRUE(loaded[key].isEmpty()) << "the load does not read " << settingsKeyName(key).key.toString().toStdString();
    EXPECT_TRUE(settingsWereSaved(loaded));
}

TEST_F(SettingsFileTest, MissingFileReadsErrorEverywhere)
{
    // Nothing was put on disk. "Error" is the text that stands for a key that was not found; the
    // number parsers in the load report it as no number.
    const SettingsTexts loaded = readSettings(ini);
    for (SettingsKey key : settingsLoadOrder())
        EXPECT_EQ(loaded[key], QStringLiteral("Error"));
    EXPECT_FALSE(settingsWereSaved(loaded));
}

TEST_F(SettingsFileTest, FileWithoutAnzeigeCountsAsNeverSaved)
{
    // The missing Anzeige key alone makes the state count as never saved, yet the other keys are
    // still read, so COM returns "4".
    put("[Schnittstelle]\r\nCOM=4\r\n[B-Achse]\r\nB-Achse=false\r\n");
    const SettingsTexts loaded = readSettings(ini);
    EXPECT_FALSE(settingsWereSaved(loaded));
    EXPECT_EQ(loaded[SettingsKey::Com], QStringLiteral("4"));
}

TEST_F(SettingsFileTest, MissingBAchseMeansWindowOn)
{
    // Anzeige is present, so the file counts as saved and the missing B-Achse is judged by itself:
    // its "Error" text switches the window on.
    put("[Anzeige]\r\nAnzeige=3\r\n");
    const SettingsTexts loaded = readSettings(ini);
    ASSERT_TRUE(settingsWereSaved(loaded));
    EXPECT_EQ(loaded[SettingsKey::BAxis], QStringLiteral("Error"));
    EXPECT_TRUE(bAxisWindowOn(loaded));
}

TEST_F(SettingsFileTest, NormalAndUmkehrBothTrueMeansReversed)
{
    // Umkehr wins over Normal when a file sets both. The conversion to Latin-1 matters because the
    // section name contains an ä.
    put(QStringLiteral("[Anzeige]\r\nAnzeige=3\r\n[Zählrichtung]\r\nNormal X=true\r\nUmkehr X=true\r\n").toLatin1());
    EXPECT_EQ(loadedReversed(readSettings(ini), AxisId::X), std::optional<bool>(true));
}

TEST_F(SettingsFileTest, EmptyNameIsWrittenAndReadAsEmpty)
{
    SettingsTexts texts = sampleTexts();
    // An empty text must differ from a missing key: the save writes "2.=" instead of dropping the
    // line, and the load returns an empty text, not "Error".
    texts[nameKey(AxisId::Y)] = QString();
    ASSERT_FALSE(writeSettings(ini, texts).has_value());
    EXPECT_TRUE(bytes().contains("\r\n2.=\r\n"));
    const QString name = readSettings(ini)[nameKey(AxisId::Y)];
    EXPECT_TRUE(name.isEmpty()) << name.toStdString();
}

TEST_F(SettingsFileTest, SavingTwiceWritesTheSameKeysInPlace)
{
    ASSERT_FALSE(writeSettings(ini, sampleTexts()).has_value());
    SettingsTexts changed = sampleTexts();
    changed[SettingsKey::Com] = QStringLiteral("12");
    changed[decimalsKey(AxisId::B)] = QStringLiteral("2,5");
    ASSERT_FALSE(writeSettings(ini, changed).has_value());
    QByteArray expected = sampleFile();
    // Both replacements hit exactly one line. The device text contains "COM3" without an equals
    // sign, so the first pattern does not touch it. The second save must therefore change two
    // values and leave every other byte alone.
    expected.replace("COM=3\r\n", "COM=12\r\n").replace("Nachkommastelle B=4", "Nachkommastelle B=2,5");
    EXPECT_EQ(bytes(), expected);
}

TEST_F(SettingsFileTest, ExistingFileKeepsItsOrderAndForeignLines)
{
    // Info stands before COM here, the reverse of the save order, and a comment, a blank line and
    // an unknown section surround the known keys. Existing keys must be updated where they stand;
    // sections the file lacks follow at the end, starting with [Info], the first in save order.
    const QByteArray before = QStringLiteral(
                                  "; von Hand angelegt\r\n"
                                  "[Anzeige]\r\nAnzeige=1\r\n\r\n"
                                  "[Fremd]\r\nSchlüssel=bleibt\r\n"
                                  "[Schnittstelle]\r\nInfo=alt\r\nCOM=7\r\n")
                                  .toLatin1();
    put(before);
    ASSERT_FALSE(writeSettings(ini, sampleTexts()).has_value());
    const QByteArray after = bytes();
    EXPECT_TRUE(after.startsWith(QStringLiteral("; von Hand angelegt\r\n"
                                                "[Anzeige]\r\nAnzeige=2\r\n\r\n"
                                                "[Fremd]\r\nSchlüssel=bleibt\r\n"
                                                "[Schnittstelle]\r\nInfo=Velmora an COM3 angeschlossen!\r\nCOM=3\r\n"
                                                "[Info]\r\n")
                                     .toLatin1()))
        << after.toStdString();
    // One match proves that the old COM line was overwritten and no second one added; "COM3" in
    // the device text does not match the pattern.
    EXPECT_EQ(after.count("COM="), 1);
}

TEST_F(SettingsFileTest, ReadOnlyFileFailsAtTheFirstKeyAndStaysAsItWas)
{
    put("[Anzeige]\r\nAnzeige=1\r\n");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther));
    const auto failure = writeSettings(ini, sampleTexts());
    ASSERT_TRUE(failure.has_value());
    // Firma is the first key of the save order, so a failure reported for it shows that the save
    // gave up at once instead of trying the remaining keys.
    EXPECT_EQ(failure->key, SettingsKey::Firma);
    EXPECT_EQ(failure->message, QStringLiteral("In %1 kann nicht geschrieben werden").arg(QDir::toNativeSeparators(path)));
    EXPECT_EQ(bytes(), QByteArray("[Anzeige]\r\nAnzeige=1\r\n"));
}

// A file that grows past the adapter's size limit during the save: the save stops at the
// first refused key, and what was written before stays.
TEST_F(SettingsFileTest, FailureMidwayKeepsTheKeysWrittenBefore)
{
    // One long comment line fills the file to exactly the limit: 2 bytes for "; ", kMaxFileSize -
    // 4 for the filler and 2 for the line end.
    QByteArray almostFull = "; ";
    almostFull.append(QByteArray(IniFile::kMaxFileSize - 4, 'x')).append("\r\n");
    ASSERT_EQ(almostFull.size(), IniFile::kMaxFileSize);
    put(almostFull);
    const auto failure = writeSettings(ini, sampleTexts());
    ASSERT_TRUE(failure.has_value());
    // A file exactly at the limit still accepts a write, so Firma goes in and pushes the size over
    // it. The next key, Kommentar, is then refused.
    EXPECT_EQ(failure->key, SettingsKey::Kommentar);
    // Ending on the Firma line shows both halves of the rule: the completed write is not rolled
    // back, and no [Versionsinfo] section was begun for the refused key.
    EXPECT_TRUE(bytes().endsWith("\r\n[Info]\r\nFirma=Tarvenik Messtechnik GmbH\r\n"));
}

TEST_F(SettingsFileTest, ComKeyAlone)
{
    ASSERT_FALSE(writeSettings(ini, sampleTexts()).has_value());
    EXPECT_EQ(readComSetting(ini), QStringLiteral("3"));
    // The return value reads the other way round from writeSettings: true means the port was
    // written, whereas writeSettings returns a value only on failure.
    ASSERT_TRUE(writeComPort(ini, 0));
    EXPECT_EQ(readComSetting(ini), QStringLiteral("0"));
    QByteArray expected = sampleFile();
    // QByteArray::replace changes `expected` in place and returns it, so this compares the whole
    // file: writing the port alone must leave all other keys as the full save wrote them.
    EXPECT_EQ(bytes(), expected.replace("COM=3\r\n", "COM=0\r\n"));
}

TEST(SettingsMessages, CannotWriteNamesTheFile)
{
    // Converting the whole expected sentence equals converting just the path, since the slashes
    // occur only there. On Windows both sides then show backslashes.
    EXPECT_EQ(cannotWriteMessage(QStringLiteral("/srv/demo/Sorvana_Fräsen.ini")),
              QDir::toNativeSeparators(QStringLiteral("In /srv/demo/Sorvana_Fräsen.ini kann nicht geschrieben werden")));
}

}  // namespace
}  // namespace sorvana
