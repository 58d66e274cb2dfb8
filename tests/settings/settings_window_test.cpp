// The settings file as the program loads and saves it, and the axis-settings window, on
// real files in a temporary program folder.

#include "readout/ReadoutCycle.h"
#include "rotary/ui/TB_Achse_Form.h"
#include "settings/ui/TReferenzpunktverschiebungform.h"
#include "support/WindowsFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace sorvana {
namespace {

// Drives the main window and the axis-settings window over a settings file in a temporary folder.
// StartClick loads the file and the save commands write it; in between, the typed texts go into
// the model, and leaving a field turns its text into a number and reports a bad one. Messages are
// collected in the dialogs object, where the tests compare them. To imitate a restart, a test
// builds a second set of windows with a new model on the same folder, so that changed values can
// only come from the file. File contents are given as Windows-1252 bytes.
struct SettingsWindowFixture : test::WindowsFixture {
    // Only a shorter name for the window. The base class is built first, so the windows exist when
    // this reference is bound.
    TReferenzpunktverschiebungform& settings = *windows.axisSettings;
    // The edits as the operator finds them, by the names of the form.
    QLineEdit* field(SettingField kind, AxisId axis)
    {
        // Rows follow the values of SettingField and columns follow channelOf, X, Y, Z, B, so both
        // orders have to stay in step with them. The uneven capitals are needed, because findChild
        // compares names exactly.
        static const char* const names[3][4] = {
            {"RefverschiebungX", "Refverschiebungy", "Refverschiebungz", "Refverschiebungb"},
            {"PeriodenlaengeX", "PeriodenlaengeY", "PeriodenlaengeZ", "Periodenlaengeb"},
            {"NachkommastelleX", "NachkommastelleY", "NachkommastelleZ", "Nachkommastelleb"}};
        // For the period length of Y this looks up names[1][1], "PeriodenlaengeY".
        auto* edit = settings.findChild<QLineEdit*>(QString::fromLatin1(names[int(kind)][channelOf(axis)]));
        // ASSERT_NE cannot be used in a function that returns a value, so a wrong name is only
        // noted here.
        EXPECT_NE(edit, nullptr);
        return edit;
    }
    // This has to be the name the program itself uses in its folder, otherwise the tests would
    // write one file and the program read another.
    QString iniPath() const { return folder.filePath(QStringLiteral("Sorvana_Fräsen.ini")); }
    // Writes the bytes unchanged, so umlauts have to be given as Windows-1252 escapes. The file is
    // closed when f goes out of scope, which puts the content on disk before the program reads it.
    void writeIni(const QByteArray& cp1252)
    {
        QFile f(iniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(cp1252);
    }
};

TEST_F(SettingsWindowFixture, NoFileStartsWithTheDefaults)
{
    // Without a file the load is silent, and field texts and model numbers have to agree: "1" with
    // 1.0 and "3" with 3.0.
    w.StartClick();
    EXPECT_TRUE(dialogs.shown.empty());
    for (AxisId a : kAllAxes) {
        EXPECT_EQ(field(SettingField::ReferenceShift, a)->text(), QStringLiteral("0"));
        EXPECT_EQ(field(SettingField::PeriodLength, a)->text(), QStringLiteral("1"));
        EXPECT_EQ(field(SettingField::Decimals, a)->text(), QStringLiteral("3"));
        EXPECT_EQ(core.settingsOf(a).periodLength, 1.0);
        EXPECT_EQ(core.settingsOf(a).decimals, 3.0);
    }
    EXPECT_TRUE(w.action("XYZ1")->isChecked());
    EXPECT_EQ(w.block(AxisId::Y).letter->text(), QStringLiteral("Y"));
    EXPECT_EQ(core.ComClick, 0);
}

TEST_F(SettingsWindowFixture, SaveThenLoadRestoresEverySetting)
{
    w.StartClick();
    w.XY1Click();
    // Setting the text alone does not rename the axis; the exit handler called next takes the name
    // over.
    w.block(AxisId::X).rename->setText(QStringLiteral("U"));
    w.x_umbenennenExit();
    w.block(AxisId::Z).rename->setText(QString());
    w.z_umbenennenExit();
    w.UmkehryClick();
    w.umkehrbClick();
    w.B_AchseClick();  // off
    // The fields are filled without being left, so no field check runs here. The save takes the
    // texts as they stand.
    field(SettingField::ReferenceShift, AxisId::X)->setText(QStringLiteral("-12,5"));
    field(SettingField::PeriodLength, AxisId::Z)->setText(QStringLiteral("0,005"));
    field(SettingField::Decimals, AxisId::B)->setText(QStringLiteral("4"));
    settings.dritte_Achse_als_Drehachse->setChecked(true);
    core.ComClick = 7;
    w.Speichern1Click();
    ASSERT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();

    // A new model, new windows and new dialogs on the same folder act as the restarted program.
    ReadoutCore again;
    test::ScriptedDialogs dialogs2;
    ProgramWindows second(again, {dialogs2, measure, stacking, folder.path()});
    TAnzeige_1& w2 = *second.main;
    w2.StartClick();
    EXPECT_TRUE(dialogs2.shown.empty()) << dialogs2.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(w2.action("XY1")->isChecked());
    // The second main window is never shown, so isVisible would be false for the block in any
    // case. isVisibleTo asks whether it would appear along with its window.
    EXPECT_FALSE(w2.block(AxisId::Z).block->isVisibleTo(&w2));
    EXPECT_EQ(w2.block(AxisId::X).letter->text(), QStringLiteral("U"));
    EXPECT_EQ(w2.block(AxisId::Z).letter->text(), QString()) << "an empty name is saved and loaded";
    // The new name also has to reach the captions built from it, not only the axis letter.
    EXPECT_EQ(w2.block(AxisId::X).compensation->title(), QStringLiteral("Radiuskorrektur in U"));
    EXPECT_TRUE(again.settingsOf(AxisId::Y).reversed);
    EXPECT_TRUE(again.settingsOf(AxisId::B).reversed);
    EXPECT_FALSE(again.settingsOf(AxisId::X).reversed);
    EXPECT_FALSE(w2.action("B_Achse")->isChecked());
    EXPECT_EQ(second.axisSettings->fieldText(SettingField::ReferenceShift, AxisId::X), QStringLiteral("-12,5"));
    EXPECT_DOUBLE_EQ(again.axis(AxisId::X).appliedReferenceShift, -12.5);
    EXPECT_DOUBLE_EQ(again.settingsOf(AxisId::Z).periodLength, 0.005);
    EXPECT_DOUBLE_EQ(again.settingsOf(AxisId::B).decimals, 4);
    EXPECT_TRUE(second.axisSettings->dritte_Achse_als_Drehachse->isChecked());
    EXPECT_TRUE(again.thirdAxisRotary);
    EXPECT_EQ(again.ComClick, 7);
}

TEST_F(SettingsWindowFixture, FileWithoutAnzeigeIsLikeNoFile)
{
    // The period length 0,5 is valid, and still the field shows the default "1". The \xe4 escape
    // ends before the "n" because that is no hexadecimal digit; a letter from a to f behind it
    // would be swallowed.
    writeIni("[Schnittstelle]\r\nCOM=4\r\n[Achsenname]\r\n1.=Q\r\n[Periodenl\xe4nge]\r\nPeriodenl\xe4nge X=0,5\r\n");
    w.StartClick();
    EXPECT_EQ(core.ComClick, 0) << "COM is not read without \"Anzeige\"";
    EXPECT_EQ(w.block(AxisId::X).letter->text(), QStringLiteral("X"));
    EXPECT_EQ(field(SettingField::PeriodLength, AxisId::X)->text(), QStringLiteral("1"));
}

TEST_F(SettingsWindowFixture, WindowsFileLoadsWithItsUmlautKeys)
{
    writeIni("[Anzeige]\r\nAnzeige=3\r\n[Achsenname]\r\n1.=X\r\n2.=Y\r\n3.=Z\r\n"
             "[Z\xe4hlrichtung]\r\nNormal X=true\r\nUmkehr X=true\r\n"
             "[Referenzpunktverschiebung]\r\nReferenzpunktverschiebung X=1\r\nReferenzpunktverschiebung Y=2\r\n"
             "Referenzpunktverschiebung Z=3\r\nReferenzpunktverschiebung B=4\r\n"
             "[Periodenl\xe4nge]\r\nPeriodenl\xe4nge X=0,001\r\nPeriodenl\xe4nge Y=1\r\nPeriodenl\xe4nge Z=1\r\n"
             "Periodenl\xe4nge B=1\r\n[Nachkommastelle]\r\nNachkommastelle X=7\r\nNachkommastelle Y=3\r\n"
             "Nachkommastelle Z=3\r\nNachkommastelle B=3\r\n");
    w.StartClick();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(core.settingsOf(AxisId::X).reversed) << "\"Umkehr\" wins over \"Normal\"";
    EXPECT_DOUBLE_EQ(core.settingsOf(AxisId::X).periodLength, 0.001);
    // Leaving the field would refuse 7, as the limit there is 4. The load is wider, so the value
    // comes in without a message.
    EXPECT_DOUBLE_EQ(core.settingsOf(AxisId::X).decimals, 7) << "7 is taken at load";
    EXPECT_TRUE(w.action("B_Achse")->isChecked()) << "a missing \"B-Achse\" means shown";
    EXPECT_TRUE(windows.bAxis->isVisible());
}

TEST_F(SettingsWindowFixture, FieldChecksOnLeavingAField)
{
    struct Case {
        SettingField kind;
        AxisId axis;
        const char* text;
        const char* message;
    };
    // The rows try values on both sides of the limits: -99999,99 passes and -100000 does not, 4
    // decimals pass and 5 do not. An empty message means that leaving the field has to be quiet.
    // No text may exceed nine characters, as setText cuts longer ones.
    const Case cases[] = {
        {SettingField::ReferenceShift, AxisId::X, "-99999,99", ""},  // the fields take 9 characters
        {SettingField::ReferenceShift, AxisId::X, "-100000", "Zahl zu groß bitte neu eingeben !"},
        {SettingField::ReferenceShift, AxisId::B, "359,9999", ""},
        {SettingField::ReferenceShift, AxisId::B, "360", "Zahl kleiner 0 oder > 359,999 bitte neu eingeben !"},
        {SettingField::ReferenceShift, AxisId::B, "-0,000001", ""},
        {SettingField::PeriodLength, AxisId::Y, "0", "Zahl zu groß bitte neu eingeben !"},
        {SettingField::PeriodLength, AxisId::Y, "99,99", ""},
        {SettingField::Decimals, AxisId::Z, "4", ""},
        {SettingField::Decimals, AxisId::Z, "5", "Zahl zu groß oder zu klein bitte neu eingeben !"},
        {SettingField::Decimals, AxisId::Z, "-1", "Zahl zu groß oder zu klein bitte neu eingeben !"},
        {SettingField::Decimals, AxisId::Z, "2,5", ""},
        {SettingField::Decimals, AxisId::Z, "", "Keine Zahl bitte neu eingeben !"},
    };
    settings.show();
    // Focus changes reach the fields only in the active window, and the check hangs on the field
    // losing its focus.
    QApplication::setActiveWindow(&settings);
    for (const Case& c : cases) {
        QLineEdit* f = field(c.kind, c.axis);
        f->setFocus();
        f->setText(QString::fromUtf8(c.text));
        // Cleared after the text is set, so that only messages from leaving the field are counted.
        dialogs.shown.clear();
        // Leaves the field as the Tab key would. The reason matters: a mouse click on this same
        // button cancels without a check, as a later test shows.
        settings.Abbrechen->setFocus(Qt::TabFocusReason);
        const QStringList expected = *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{};
        EXPECT_EQ(dialogs.texts(), expected) << c.text;
        EXPECT_EQ(f->text(), QString::fromUtf8(c.text)) << "the field keeps its text";
        if (*c.message) {
            // The focus has jumped back to the bad field. Were its text not corrected, the next
            // row would leave it again by its own setFocus and get an extra message.
            EXPECT_TRUE(f->hasFocus()) << "the field gets the focus back: " << c.text;
            f->setText(QStringLiteral("1"));  // corrected, so leaving it is quiet
            settings.Abbrechen->setFocus(Qt::TabFocusReason);
        }
    }
    // The last row for Z was the empty text, replaced by the correction "1", so 1 remains and not
    // 2.5. Y and B end on rows without a message and keep those values.
    EXPECT_DOUBLE_EQ(core.settingsOf(AxisId::Z).decimals, 1);
    EXPECT_DOUBLE_EQ(core.settingsOf(AxisId::Y).periodLength, 99.99);
    EXPECT_DOUBLE_EQ(core.axis(AxisId::B).appliedReferenceShift, -0.000001);
}

TEST_F(SettingsWindowFixture, CancelRestoresTheSavedTextAndItsNumber)
{
    // The load fills the fields with the defaults, and these are the texts that cancelling goes
    // back to.
    w.StartClick();
    QLineEdit* period = field(SettingField::PeriodLength, AxisId::X);
    period->setText(QStringLiteral("150"));
    // Calls the check directly, without any focus change, to get the out-of-range 150 into the
    // model.
    settings.checkPeriodLength(AxisId::X);
    EXPECT_DOUBLE_EQ(core.settingsOf(AxisId::X).periodLength, 150) << "stored although out of range";
    settings.abbrechenClick();
    EXPECT_EQ(period->text(), QStringLiteral("1"));
    // The number has to go back together with the text, otherwise the model would go on with 150
    // while the field shows "1".
    EXPECT_DOUBLE_EQ(core.settingsOf(AxisId::X).periodLength, 1);
    EXPECT_FALSE(settings.isVisible());
}

TEST_F(SettingsWindowFixture, SavedInvalidTextIsReportedByTheNextLoad)
{
    w.StartClick();
    field(SettingField::PeriodLength, AxisId::Y)->setText(QStringLiteral("abc"));
    dialogs.shown.clear();
    settings.SpeichernClick();  // saves, then loads again: the field check and the load both report
    // Looks only for the presence of the message, because the field check and the load can both
    // add it to the list.
    EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("Keine Zahl bitte neu eingeben !")));
    EXPECT_TRUE(settings.isVisible()) << "the load shows the window with the bad field";
    QFile f(iniPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The bad text is in the file just as it was typed; saving neither refuses nor repairs it.
    EXPECT_TRUE(f.readAll().contains("Periodenl\xe4nge Y=abc"));

    ReadoutCore again;
    test::ScriptedDialogs atRestart;
    ProgramWindows restarted(again, {atRestart, measure, stacking, folder.path()});
    restarted.main->StartClick();
    // After the restart exactly one message is expected, since the period length of Y is the only
    // bad text and no field check adds to it.
    EXPECT_EQ(atRestart.texts(), QStringList{QStringLiteral("Keine Zahl bitte neu eingeben !")});
    EXPECT_TRUE(restarted.axisSettings->isVisible());
}

TEST_F(SettingsWindowFixture, ReadOnlyFileGivesTheWriteMessageAndLosesNothing)
{
    const QByteArray original = "[Anzeige]\r\nAnzeige=2\r\n";
    writeIni(original);
    // The path goes through encodeName because of the umlaut in the file name. On POSIX systems
    // this mode does not stop a file from being replaced by another one, as that depends on the
    // rights of the folder, so the message is worth testing.
    ASSERT_EQ(::chmod(QFile::encodeName(iniPath()).constData(), 0444), 0);
    // The file is not loaded first, so the model has its start values with three axes. Any write
    // would therefore change the "Anzeige=2" compared below.
    w.Speichern1Click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("In %1 kann nicht geschrieben werden").arg(iniPath())});
    QFile f(iniPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), original);
}

TEST_F(SettingsWindowFixture, ReadoutTakesChangedShiftAndRotarySwitchInTheNextCycle)
{
    w.StartClick();
    core.setReferenceState(AxisId::X, kReferenceFound);
    // The field is not left here. The new shift still has to show in the position at the next
    // cycle, which is 2.5 as no channel value has been set.
    field(SettingField::ReferenceShift, AxisId::X)->setText(QStringLiteral("2,5"));
    ReadoutCycle cycle(core, w);
    cycle.run();
    EXPECT_DOUBLE_EQ(core.axis(AxisId::X).position, 2.5);
    // Index 2 is the channel of Z. With the rotary switch on, its value 40 has to appear at B,
    // while Z shows 0.
    core.sample.channelValue[2] = 40;
    core.state.libraryActive = false;
    settings.dritte_Achse_als_Drehachse->setChecked(true);
    cycle.run();
    EXPECT_DOUBLE_EQ(core.axis(AxisId::B).position, 40);
    EXPECT_DOUBLE_EQ(core.axis(AxisId::Z).position, 0);
}

TEST_F(SettingsWindowFixture, WindowStackingAroundTheSettingsWindow)
{
    w.ReferenzpunktverschiebungClick();
    EXPECT_TRUE(settings.isVisible());
    settings.FormDeactivate();
    // The whole list is compared, so the order counts as well: B-Achse goes off first, then
    // B-Achse and DXF erstellen come on, with no further call in between.
    EXPECT_EQ(stacking.calls, (QStringList{QStringLiteral("B-Achse off"), QStringLiteral("B-Achse on"),
                                           QStringLiteral("DXF erstellen on")}));
}

}  // namespace
}  // namespace sorvana

namespace sorvana {
namespace {

TEST_F(SettingsWindowFixture, CancelWorksWhileAFieldHoldsABadText)
{
    // Gives the field the saved text "3" that cancelling has to bring back.
    w.StartClick();
    settings.show();
    QApplication::setActiveWindow(&settings);
    QLineEdit* decimals = field(SettingField::Decimals, AxisId::X);
    decimals->setFocus();
    decimals->setText(QStringLiteral("abc"));
    dialogs.shown.clear();
    // A real click is needed, since it also moves the focus away from the bad field. A direct call
    // of abbrechenClick would skip the field check, which could report "abc" and take the focus
    // back before the cancel.
    QTest::mouseClick(settings.Abbrechen, Qt::LeftButton);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(decimals->text(), QStringLiteral("3"));
    EXPECT_FALSE(settings.isVisible());
}

}  // namespace
}  // namespace sorvana

namespace sorvana {
namespace {

TEST_F(SettingsWindowFixture, DeviceThatScalesItselfDisablesThePeriodLengths)
{
    // The call goes to the main window, but its effect is looked for in the settings window. The
    // shift fields have to stay usable.
    w.disablePeriodLengthEdits();
    for (AxisId a : kAllAxes) {
        EXPECT_FALSE(field(SettingField::PeriodLength, a)->isEnabled());
        EXPECT_TRUE(field(SettingField::ReferenceShift, a)->isEnabled());
    }
    // The captions of the period lengths are greyed along with their fields. They are found by
    // their form names, so renaming a label breaks this lookup.
    for (const char* label : {"Label5", "Label3", "Label4", "Label10"})
        EXPECT_FALSE(settings.findChild<QLabel*>(QString::fromLatin1(label))->isEnabled()) << label;
    EXPECT_TRUE(settings.findChild<QLabel*>(QStringLiteral("x_ref"))->isEnabled());
}

}  // namespace
}  // namespace sorvana

namespace sorvana {
namespace {

// The save writes the model, which the menu commands and the typed texts keep current.
TEST_F(SettingsWindowFixture, SaveWritesWhatTheOperatorLastChose)
{
    w.StartClick();
    w.action("X1")->trigger();
    // The B window is on after a start without a file, so one trigger turns it off.
    w.action("B_Achse")->trigger();
    EXPECT_EQ(core.axisCount, 1);
    EXPECT_FALSE(core.bAxisWindowOn);
    settings.show();
    QLineEdit* decimals = field(SettingField::Decimals, AxisId::X);
    decimals->setFocus();
    // Types behind the existing "3". The text has to be in the model after the key press, while
    // the field still has the focus.
    QTest::keyClicks(decimals, QStringLiteral("x"));
    EXPECT_EQ(core.settingsOf(AxisId::X).decimalsText, QStringLiteral("3x"));
    w.action("Speichern1")->trigger();
    QFile f(iniPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    // The line breaks on both sides make sure that the complete line is matched, so "Anzeige=12"
    // would not pass as "Anzeige=1".
    EXPECT_TRUE(written.contains("\r\nAnzeige=1\r\n")) << written.toStdString();
    EXPECT_TRUE(written.contains("\r\nB-Achse=false\r\n"));
    EXPECT_TRUE(written.contains("\r\nNachkommastelle X=3x\r\n")) << "saved as typed";
    // The second round turns the B window on again and picks two axes, to show that a later save
    // writes the new choices over those already in the file.
    w.action("B_Achse")->trigger();
    w.action("XY1")->trigger();
    w.action("Speichern1")->trigger();
    QFile rewritten(iniPath());  // the save replaces the file
    ASSERT_TRUE(rewritten.open(QIODevice::ReadOnly));
    const QByteArray again = rewritten.readAll();
    EXPECT_TRUE(again.contains("\r\nAnzeige=2\r\n"));
    EXPECT_TRUE(again.contains("\r\nB-Achse=true\r\n"));
}

}  // namespace
}  // namespace sorvana
