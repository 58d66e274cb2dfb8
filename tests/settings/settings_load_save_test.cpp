// The settings load decided from real files and the model, and the save collected from
// the model, without windows.
#include "settings/SettingsLoadSave.h"
#include "settings/SettingsValues.h"
#include "support/TemporaryIniFile.h"

#include <QLocale>

#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace sorvana {
namespace {

// Checks how the texts of a settings file become a decision about new model values, and how the
// model is collected into texts to be saved. The load tests first move the model away from its
// start, so that a value kept from the model can be told from a program default. They then put an
// ini file in place, or none, and compare the decision with the expected texts, numbers and
// messages. The save tests look at the collected texts key by key, and one writes them to a file
// and loads them against a fresh model. The German locale makes "1,5" read as 1.5.
const QLocale kGerman(QLocale::German, QLocale::Germany);

// A model that differs from the program's start in every setting the load may keep.
void changeModel(ReadoutCore& core)
{
    core.ComClick = 9;
    core.bAxisWindowOn = false;
    core.thirdAxisRotary = true;
    core.axisCount = 2;
    for (AxisId a : kAllAxes) {
        // The numbers differ from axis to axis, 0.5, 1.5, 2.5 and 3.5 for X, Y, Z and B, so a
        // mix-up of channels shows. Only the numbers change here: the typed texts keep their
        // start, so a save after this still writes "1" for Y although its number is 1.5.
        core.settingsOf(a).periodLength = 0.5 + channelOf(a);
        core.settingsOf(a).decimals = 1 + channelOf(a);
        core.settingsOf(a).reversed = a == AxisId::Y;
        core.axis(a).appliedReferenceShift = -2.0 - channelOf(a);
    }
    // A load without "Anzeige" has to bring back "X", so this name shows that names, unlike the
    // numbers, are not kept from the model.
    core.settingsOf(AxisId::X).name = QStringLiteral("U");
}

class SettingsLoadTest : public test::TemporaryIniFile {
protected:
    // Puts the file, reads it back and decides. The model comes in as const and is only a source
    // of values to keep, so a caller can compare the decision with it afterwards.
    SettingsLoadDecision load(const QByteArray& file, const ReadoutCore& core)
    {
        // A null array means that no file is written. An empty array that is not null would still
        // create a file, with nothing in it.
        if (!file.isNull())
            put(file);
        return decideSettingsLoad(readSettings(ini), core, kGerman);
    }
};

TEST_F(SettingsLoadTest, WithoutAnzeigeTheDefaultsAndTheModelsNumbers)
{
    ReadoutCore core;
    changeModel(core);
    // No file at all, and a file whose other keys are all there but "Anzeige".
    const QByteArray files[] = {QByteArray(),
                                "[Schnittstelle]\r\nCOM=4\r\n[B-Achse]\r\nB-Achse=true\r\n[Achsenname]\r\n1.=Q\r\n"
                                "[Referenzpunktverschiebung]\r\nReferenzpunktverschiebung X=abc\r\n"
                                "[Achse]\r\nDritte Achse auf Drehachse=false\r\n"};
    // The pass without a file has to come first, because nothing removes the file between passes
    // and the second one leaves its file behind.
    for (const QByteArray& file : files) {
        const SettingsLoadDecision d = load(file, core);
        EXPECT_FALSE(d.saved);
        for (AxisId a : kAllAxes) {
            const int c = channelOf(a);
            // The field texts go to the defaults while the numbers below stay with the model. For
            // Y the period length reads "1" as text and 1.5 as number.
            EXPECT_EQ(d.fieldTexts[int(SettingField::ReferenceShift)][c], QStringLiteral("0"));
            EXPECT_EQ(d.fieldTexts[int(SettingField::PeriodLength)][c], QStringLiteral("1"));
            EXPECT_EQ(d.fieldTexts[int(SettingField::Decimals)][c], QStringLiteral("3"));
            EXPECT_EQ(d.periodLength[c], core.settingsOf(a).periodLength) << "the numbers checked before stay";
            EXPECT_EQ(d.decimals[c], core.settingsOf(a).decimals);
            EXPECT_EQ(d.reversed[c], core.settingsOf(a).reversed);
            EXPECT_EQ(d.appliedReferenceShift[c], core.axis(a).appliedReferenceShift);
        }
        // Axis count and names fall back to the defaults, 3 instead of the model's 2 and "X"
        // instead of "U". Port, B window switch and rotary switch stay as the model has them.
        EXPECT_EQ(d.axisCount, 3);
        EXPECT_EQ(d.names, (std::array<QString, 3>{"X", "Y", "Z"}));
        EXPECT_EQ(d.comPort, 9) << "COM is not read";
        EXPECT_FALSE(d.bAxisWindowOn);
        EXPECT_FALSE(d.showBAxisWindow);
        EXPECT_TRUE(d.thirdAxisRotary);
        // The second file holds "abc" as shift of X, yet no message comes up: without "Anzeige"
        // its other keys are not evaluated.
        EXPECT_FALSE(d.showsSettingsWindow());
    }
}

// One key of a saved file and what the load makes of it; everything else as the model has it.
struct KeyCase {
    // Becomes the last part of the test name, so it may hold only letters, digits and underscores
    // and has to be unique in the list.
    const char* name;
    const char* lines;  // lines after "[Anzeige]\r\nAnzeige=...", Windows-1252
    // Kept as text, so that a case can also give a count the load does not accept, such as "4".
    const char* axisCount;
    // A plain function pointer, so the lambdas in the list cannot capture anything. The model is
    // handed in because several cases expect its values to be kept.
    void (*check)(const SettingsLoadDecision&, const ReadoutCore&);
};

// GoogleTest finds this by the namespace of KeyCase. Without it a failing case would be printed as
// the raw bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring in that base a second time.
class SettingsLoadKeys : public SettingsLoadTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SettingsLoadKeys, Decides)
{
    const KeyCase& c = GetParam();
    ReadoutCore core;
    changeModel(core);
    // The case's lines follow the "Anzeige" line, so they have to begin with a section header of
    // their own. The leading QByteArray makes the plus signs join texts, since two char pointers
    // cannot be added.
    const QByteArray file = QByteArray("[Anzeige]\r\nAnzeige=") + c.axisCount + "\r\n" + c.lines;
    const SettingsLoadDecision d = load(file, core);
    // Any text after "Anzeige=" in the list counts as a saved file, even the unusable "4". The
    // checks below mean nothing without this, hence the ASSERT.
    ASSERT_TRUE(d.saved);
    c.check(d, core);
}

// Keys a case does not write read as "Error", as in a file that lacks them.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsLoadKeys, ::testing::Values(
    KeyCase{"AxisCountOne", "", "1",
            [](const SettingsLoadDecision& d, const ReadoutCore&) { EXPECT_EQ(d.axisCount, 1); }},
    KeyCase{"OtherAxisCountKeepsTheModels", "", "4",
            [](const SettingsLoadDecision& d, const ReadoutCore&) { EXPECT_EQ(d.axisCount, 2); }},
    KeyCase{"MissingComKeepsThePort", "", "3",
            [](const SettingsLoadDecision& d, const ReadoutCore&) { EXPECT_EQ(d.comPort, 9); }},
    KeyCase{"ComIsRead", "[Schnittstelle]\r\nCOM=4\r\n", "3",
            [](const SettingsLoadDecision& d, const ReadoutCore&) { EXPECT_EQ(d.comPort, 4); }},
    KeyCase{"ComNoWholeNumberIsNoPort", "[Schnittstelle]\r\nCOM=COM4\r\n", "3",
            [](const SettingsLoadDecision& d, const ReadoutCore&) { EXPECT_EQ(d.comPort, 0); }},
    KeyCase{"MissingBAchseShowsTheBWindow", "", "3",
            [](const SettingsLoadDecision& d, const ReadoutCore&) {
                // The model has the B window off, so this value can only come from the file. A
                // missing key reads "Error", and anything but "false" means on.
                EXPECT_TRUE(d.bAxisWindowOn);
                EXPECT_TRUE(d.showBAxisWindow);
            }},
    KeyCase{"BAchseFalse", "[B-Achse]\r\nB-Achse=false\r\n", "3",
            [](const SettingsLoadDecision& d, const ReadoutCore&) {
                EXPECT_FALSE(d.bAxisWindowOn);
                EXPECT_FALSE(d.showBAxisWindow);
            }},
    KeyCase{"RotaryOnlyOnTrue", "[Achse]\r\nDritte Achse auf Drehachse=True\r\n", "3",
            [](const SettingsLoadDecision& d, const ReadoutCore&) { EXPECT_FALSE(d.thirdAxisRotary); }},
    KeyCase{"NamesAsWrittenEmptyIncludedCutToOneCharacter", "[Achsenname]\r\n1.=\r\n2.=vw\r\n", "3",
            [](const SettingsLoadDecision& d, const ReadoutCore&) {
                // An empty name is a valid name and stays empty, "vw" is cut to "v", and the
                // missing third name reads "Error" and is cut to "E".
                EXPECT_EQ(d.names, (std::array<QString, 3>{"", "v", "E"})) << "a missing name reads \"Error\"";
            }},
    KeyCase{"DirectionsUmkehrWinsNeitherKeepsTheModels",
            "[Z\xe4hlrichtung]\r\nNormal X=true\r\nUmkehr X=true\r\nNormal Y=true\r\nUmkehr B=true\r\n", "3",
            [](const SettingsLoadDecision& d, const ReadoutCore&) {
                // X has both keys, and the reverse one wins. Y has only "Normal", which overrules
                // the model's true. Z has neither and keeps the model's false, and B is reversed
                // by its own key.
                EXPECT_EQ(d.reversed, (std::array<bool, 4>{true, false, false, true}));
            }},
    KeyCase{"GoodNumbersNoMessage",
            "[Referenzpunktverschiebung]\r\nReferenzpunktverschiebung X=1,5\r\nReferenzpunktverschiebung Y=-2\r\n"
            "Referenzpunktverschiebung Z=123456789\r\nReferenzpunktverschiebung B=400\r\n"
            "[Periodenl\xe4nge]\r\nPeriodenl\xe4nge X=0,001\r\nPeriodenl\xe4nge Y=150\r\nPeriodenl\xe4nge Z=-1\r\n"
            "Periodenl\xe4nge B=1\r\n[Nachkommastelle]\r\nNachkommastelle X=7\r\nNachkommastelle Y=2,5\r\n"
            "Nachkommastelle Z=-9999\r\nNachkommastelle B=9999\r\n",
            "3",
            [](const SettingsLoadDecision& d, const ReadoutCore&) {
                EXPECT_EQ(d.fieldTexts[int(SettingField::ReferenceShift)][2], QStringLiteral("123456789"));
                EXPECT_EQ(d.appliedReferenceShift, (std::array<double, 4>{1.5, -2, 123456789, 400}))
                    << "no range check at load";
                // 150 and -1 are taken over without a message: at load a period length only has to
                // be a number.
                EXPECT_EQ(d.periodLength, (std::array<double, 4>{0.001, 150, -1, 1}));
                // The number of decimals is kept as a double, so 2.5 is not rounded, and 9999 and
                // -9999 still pass without a message.
                EXPECT_EQ(d.decimals, (std::array<double, 4>{7, 2.5, -9999, 9999}));
                EXPECT_FALSE(d.showsSettingsWindow());
            }},
    KeyCase{"MissingNumbersEachReported",
            "[Referenzpunktverschiebung]\r\nReferenzpunktverschiebung X=1\r\n", "3",
            [](const SettingsLoadDecision& d, const ReadoutCore& core) {
                EXPECT_EQ(d.fieldTexts[int(SettingField::PeriodLength)][0], QStringLiteral("Error"));
                // Eight messages, one for each of the four period lengths and the four decimals.
                // The shifts report into a list of their own.
                EXPECT_EQ(d.numberMessages, QStringList(8, QStringLiteral("Keine Zahl bitte neu eingeben !")));
                EXPECT_EQ(d.periodLength[3], core.settingsOf(AxisId::B).periodLength);
                EXPECT_EQ(d.decimals[0], core.settingsOf(AxisId::X).decimals);
                // The shifts stop at the first text that is no number.
                EXPECT_EQ(d.shiftMessages, QStringList{QStringLiteral("Keine Zahl bitte neu eingeben !")});
                // X is read before the missing Y stops the shifts, so X gets 1 while Y and B keep
                // the model's -3 and -5.
                EXPECT_EQ(d.appliedReferenceShift[0], 1);
                EXPECT_EQ(d.appliedReferenceShift[1], core.axis(AxisId::Y).appliedReferenceShift);
                EXPECT_EQ(d.appliedReferenceShift[3], core.axis(AxisId::B).appliedReferenceShift);
                // The messages bring up the settings window, so that the operator can correct the
                // fields that show "Error".
                EXPECT_TRUE(d.showsSettingsWindow());
            }},
    KeyCase{"DecimalsOutOfLoadRangeReportedYetKept",
            "[Periodenl\xe4nge]\r\nPeriodenl\xe4nge X=1\r\nPeriodenl\xe4nge Y=1\r\nPeriodenl\xe4nge Z=1\r\n"
            "Periodenl\xe4nge B=1\r\n[Nachkommastelle]\r\nNachkommastelle X=10000\r\nNachkommastelle Y=3\r\n"
            "Nachkommastelle Z=-10000\r\nNachkommastelle B=x\r\n",
            "3",
            [](const SettingsLoadDecision& d, const ReadoutCore& core) {
                // The period lengths are all good, so the three messages belong to the decimals of
                // X, Z and B, in this order. The limit lies between 9999, which passes in the case
                // above, and 10000.
                EXPECT_EQ(d.numberMessages,
                          (QStringList{"Zahl zu groß bitte neu eingeben !", "Zahl zu groß bitte neu eingeben !",
                                       "Keine Zahl bitte neu eingeben !"}));
                // A number out of range is reported and still taken. Only a text that is no number
                // leaves the model's value, here 4 for B.
                EXPECT_EQ(d.decimals[0], 10000);
                EXPECT_EQ(d.decimals[2], -10000);
                EXPECT_EQ(d.decimals[3], core.settingsOf(AxisId::B).decimals);
            }},
    // A result the settings window wrote for an expression can be longer than anyone
    // types: it is read back whole, never cut to another number.
    KeyCase{"LongTextReadWhole",
            "[Periodenl\xe4nge]\r\nPeriodenl\xe4nge X=0,333333333333333\r\n", "3",
            [](const SettingsLoadDecision& d, const ReadoutCore&) {
                EXPECT_EQ(d.fieldTexts[int(SettingField::PeriodLength)][0], QStringLiteral("0,333333333333333"));
                EXPECT_EQ(d.periodLength[0], 0.333333333333333);
            }}),
    [](const ::testing::TestParamInfo<KeyCase>& p) { return std::string(p.param.name); });

class SettingsSaveTest : public test::TemporaryIniFile {};

TEST_F(SettingsSaveTest, CollectsFromTheModel)
{
    ReadoutCore core;
    changeModel(core);
    // An empty name has to be saved as empty and not replaced by the letter of the axis.
    core.settingsOf(AxisId::Z).name = QString();
    core.settingsOf(AxisId::X).periodLengthText = QStringLiteral("abc");  // saved as typed
    core.settingsOf(AxisId::B).decimalsText = QStringLiteral("2,5");
    core.settingsOf(AxisId::Y).referenceShift = QStringLiteral("-12,5");
    // The last text is the device information for the case that no unit has answered; the other
    // texts go into the file as they are given.
    const SettingsSaveContext context{"Kommentar", "2.1", "1.0.1", "1.0", "(c)", "Velmora an COM9 angeschlossen!"};
    const SettingsTexts t = collectSettingsForSave(core, context);
    EXPECT_EQ(t[SettingsKey::Kommentar], QStringLiteral("Kommentar"));
    EXPECT_EQ(t[SettingsKey::Copyright], QStringLiteral("(c)"));
    EXPECT_EQ(t[SettingsKey::Com], QStringLiteral("9"));
    EXPECT_EQ(t[SettingsKey::DeviceInfo], QStringLiteral("Velmora an COM9 angeschlossen!"));
    EXPECT_EQ(t[SettingsKey::BAxis], QStringLiteral("false"));
    EXPECT_EQ(t[SettingsKey::AxisCount], QStringLiteral("2"));
    EXPECT_EQ(t[SettingsKey::NameX], QStringLiteral("U"));
    EXPECT_EQ(t[SettingsKey::NameY], QStringLiteral("Y"));
    EXPECT_EQ(t[SettingsKey::NameZ], QString());
    for (AxisId a : kAllAxes) {
        // Both direction keys are written for each axis with opposite values, so a later load
        // finds exactly one of them true and does not have to fall back on its model.
        const bool reversed = a == AxisId::Y;
        EXPECT_EQ(t[normalKey(a)], settingsBoolText(!reversed));
        EXPECT_EQ(t[reverseKey(a)], settingsBoolText(reversed));
    }
    EXPECT_EQ(t[periodLengthKey(AxisId::X)], QStringLiteral("abc"));
    // The typed text is saved, not the number: changeModel set 1.5 for Y, but its text is still
    // "1". The shift of X below is "0" for the same reason, although its applied number is -2.
    EXPECT_EQ(t[periodLengthKey(AxisId::Y)], QStringLiteral("1"));
    EXPECT_EQ(t[decimalsKey(AxisId::B)], QStringLiteral("2,5"));
    EXPECT_EQ(t[referenceShiftKey(AxisId::Y)], QStringLiteral("-12,5"));
    EXPECT_EQ(t[referenceShiftKey(AxisId::X)], QStringLiteral("0"));
    EXPECT_EQ(t[SettingsKey::ThirdAxisRotary], QStringLiteral("true"));

    // With this status and a description in the model, the same context gives another device text:
    // the description goes before the context's last entry.
    core.sample.status = 1.0;
    core.state.deviceDescription = QStringLiteral("Tarvenik DX-2");
    EXPECT_EQ(collectSettingsForSave(core, context)[SettingsKey::DeviceInfo], QStringLiteral("Tarvenik DX-2"))
        << "a USB unit that answers describes itself";
}

// What the save collects, written and read back, gives the model it came from.
TEST_F(SettingsSaveTest, SaveThenLoadGivesTheModelBack)
{
    ReadoutCore core;
    changeModel(core);
    core.settingsOf(AxisId::Z).name = QStringLiteral("W");
    core.settingsOf(AxisId::X).referenceShift = QStringLiteral("-12,5");
    core.settingsOf(AxisId::Z).periodLengthText = QStringLiteral("0,005");
    core.settingsOf(AxisId::B).decimalsText = QStringLiteral("4");
    // The context stays empty because the values compared below all come from the model. A write
    // that worked returns no message.
    ASSERT_FALSE(writeSettings(ini, collectSettingsForSave(core, {})).has_value());

    // The file is loaded against a model in its start state, so changed values such as port 9 and
    // the name "U" can only have come from the file.
    const ReadoutCore atStart;
    const SettingsLoadDecision d = decideSettingsLoad(readSettings(ini), atStart, kGerman);
    ASSERT_TRUE(d.saved);
    EXPECT_EQ(d.fieldTexts, modelFieldTexts(core));
    EXPECT_EQ(d.comPort, 9);
    EXPECT_FALSE(d.bAxisWindowOn);
    EXPECT_TRUE(d.thirdAxisRotary);
    EXPECT_EQ(d.axisCount, 2);
    EXPECT_EQ(d.names, (std::array<QString, 3>{"U", "Y", "W"}));
    EXPECT_EQ(d.reversed, (std::array<bool, 4>{false, true, false, false}));
    // The numbers are made from the saved texts. Y, Z and B get 0 from their text "0" and not the
    // -3, -4 and -5 that changeModel put into the model.
    EXPECT_EQ(d.appliedReferenceShift, (std::array<double, 4>{-12.5, 0, 0, 0}));
    EXPECT_EQ(d.periodLength, (std::array<double, 4>{1, 1, 0.005, 1}));
    EXPECT_EQ(d.decimals, (std::array<double, 4>{3, 3, 3, 4}));
    EXPECT_FALSE(d.showsSettingsWindow());
}

}  // namespace
}  // namespace sorvana

namespace sorvana {
namespace {

TEST(SettingsInches, RememberedUnderItsOwnKeyAndMillimetresWithoutIt)
{
    ReadoutCore core;
    core.lengthUnit = LengthUnit::Inch;
    // No file is involved here: the collected texts go straight into the load decision, with the
    // locale left at its default.
    const SettingsTexts saved = collectSettingsForSave(core, {});
    EXPECT_EQ(saved[SettingsKey::Inches], QStringLiteral("true"));
    EXPECT_EQ(settingsKeyName(SettingsKey::Inches).section, u"Einheit");

    SettingsTexts texts = saved;
    EXPECT_EQ(decideSettingsLoad(texts, ReadoutCore{}).lengthUnit, LengthUnit::Inch);
    // "Error" is what a missing key reads as, so a file without this key gives millimetres instead
    // of a message.
    texts[SettingsKey::Inches] = QStringLiteral("Error");  // a file of the Windows program
    EXPECT_EQ(decideSettingsLoad(texts, ReadoutCore{}).lengthUnit, LengthUnit::Millimetre);
}

}  // namespace
}  // namespace sorvana
