// The error compensation through the real windows and the real readout cycle: factors
// and tables from the program folder, the digits the value boxes show, the mark at the
// axis letter, the status bar, the datum operations and undo on compensated values, the
// main window's "Speichern", and the calibration window "Kalibrieren" with the settings
// file it writes.

#include "app/ProgramWindows.h"
#include "compensation/ui/TKalibrieren.h"
#include "info/ui/TInfo.h"
#include "platform/ProgramFolder.h"
#include "rotary/ui/TB_Achse_Form.h"
#include "support/WindowsFixture.h"
#include "ui/Tastenfeld.h"
#include "ui/ValueBox.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "support/QtPrinters.h"

namespace sorvana {
namespace {

// Every axis counts in micrometres (period length 0,001): 100000 counts are 100 mm.
struct Compensated : test::WindowsFixture {
    Compensated() { core.state.cycleCount = 1; }  // past the first cycle's port search

    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }
    void writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    QByteArray settingsBytes() const
    {
        QFile f(w.settingsFile().path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The settings load as at start, then the counts' scale.
    void start()
    {
        showMainWindow();
        windows.journal.open(folder.path());
        w.StartClick();
        for (AxisId a : kAllAxes)
            core.settingsOf(a).periodLength = 0.001;
    }
    void countsAt(AxisId axis, double counts) { core.sample.channelValue[channelOf(axis)] = counts; }
    void cycle() { w.SchleifeTimer(); }
    QString digits(AxisId axis) const { return w.block(axis).valueBox->text().trimmed(); }
    QLabel* mark(AxisId axis) const { return w.findChild<QLabel*>(QStringLiteral("Kompensation") + axisLetter(axis)); }
    void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    void trigger(const char* name) { w.action(name)->trigger(); }
    void preset(AxisId axis, const QString& text)
    {
        QComboBox* entry = w.block(axis).presetEntry;
        entry->setFocus();
        entry->lineEdit()->selectAll();
        QTest::keyClicks(entry->lineEdit(), text);
        click(w.block(axis).preset);
    }
};

TEST_F(Compensated, LinearFactorsActOnTheScaleAndEveryOperationWorksOnWhatIsShown)
{
    writeFile(kSettingsFileName, "[Fehlerkompensation]\r\nLinear X=240\r\nLinear Z=-125\r\n");
    start();
    ASSERT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
    countsAt(AxisId::X, 100000);
    countsAt(AxisId::Y, 5000);
    countsAt(AxisId::Z, 200000);
    cycle();
    EXPECT_EQ(digits(AxisId::X), QStringLiteral("100,024"));  // 100 x (1 + 240 x 10^-6)
    EXPECT_EQ(digits(AxisId::Y), QStringLiteral("5,000"));
    EXPECT_EQ(digits(AxisId::Z), QStringLiteral("199,975"));  // 200 x (1 - 125 x 10^-6)
    EXPECT_TRUE(mark(AxisId::X)->isVisible());
    EXPECT_EQ(mark(AxisId::X)->text(), QStringLiteral("K"));
    EXPECT_EQ(mark(AxisId::X)->toolTip(), QStringLiteral("Fehlerkompensation X: linear 240 µm/m"));
    EXPECT_FALSE(mark(AxisId::Y)->isVisible());
    EXPECT_EQ(mark(AxisId::Z)->toolTip(), QStringLiteral("Fehlerkompensation Z: linear -125 µm/m"));
    EXPECT_GT(mark(AxisId::X)->x(), w.block(AxisId::X).letter->geometry().right()) << "beside the letter";

    // Each step on X, then where X stands and what it shows.
    struct Step {
        const char* what;
        std::function<void()> act;
        double counts;
        const char* shown;
    };
    const Step steps[] = {
        {"Setzen 50", [&] { preset(AxisId::X, QStringLiteral("50")); }, 100000, "50,000"},
        // 10 mm on the scale are 10,0024 mm: 50 + 10,0024.
        {"moved 10 mm", [] {}, 110000, "60,002"},
        {"Nullen", [&] { click(w.block(AxisId::X).zero); }, 110000, "0,000"},
        // -50 x 1,00024 = -50,012.
        {"moved back 50 mm", [] {}, 60000, "-50,012"},
        {"Halbieren", [&] { w.findChild<QAction*>(QStringLiteral("PaintBox1_Halbieren"))->trigger(); }, 60000, "-25,006"},
        {"undo", [&] { trigger("Rueckgaengig1"); }, 60000, "-50,012"},
        // Without a datum: 60 x 1,00024 = 60,0144.
        {"CE", [&] { click(w.block(AxisId::X).clear); }, 60000, "60,014"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        countsAt(AxisId::X, s.counts);
        cycle();
        EXPECT_EQ(digits(AxisId::X), QString::fromUtf8(s.shown));
    }
    // The info window names each axis's compensation.
    windows.info->show();
    windows.info->activateWindow();
    (void)QTest::qWaitForWindowActive(windows.info.get(), 10000);
    EXPECT_EQ(windows.info->findChild<QLabel*>(QStringLiteral("Kompensation1"))->text(), QStringLiteral("X: linear 240 µm/m"));
    EXPECT_EQ(windows.info->findChild<QLabel*>(QStringLiteral("Kompensation2"))->text(),
              QStringLiteral("Y: keine Fehlerkompensation"));
    EXPECT_EQ(windows.info->findChild<QLabel*>(QStringLiteral("Kompensation3"))->text(), QStringLiteral("Z: linear -125 µm/m"));
}

// The table counts from the reference mark: it acts from the moment the mark is found,
// on the scale's reading before the reference shift is added.
TEST_F(Compensated, ErrorTableActsOnceTheReferenceMarkIsFound)
{
    writeFile(QStringLiteral("Kompensation_X.csv"), "Position;Fehler\r\n0;0\r\n100;0,010\r\n200;0,020\r\n");
    start();
    core.settingsOf(AxisId::X).referenceShift = QStringLiteral("10");
    deviceDelivers();
    core.state.deviceIdentified = true;
    w.setStatusText(QStringLiteral("Velmora verbunden!"));
    countsAt(AxisId::X, 150000);
    cycle();
    EXPECT_EQ(digits(AxisId::X), QStringLiteral("150,000"));
    EXPECT_EQ(w.statusText(0), QStringLiteral("X: Fehlerkompensation erst nach der Referenzmarke"));
    EXPECT_EQ(mark(AxisId::X)->text(), QStringLiteral("K?"));
    EXPECT_EQ(mark(AxisId::X)->toolTip(), QStringLiteral("Fehlerkompensation X: Tabelle Kompensation_X.csv (3 Punkte)\nDie "
                                                         "Tabelle wirkt erst, wenn die Referenzmarke gefunden ist."));
    // The notice goes when the table acts; what it covered comes back.
    core.setReferenceState(AxisId::X, kReferenceFound);
    cycle();
    EXPECT_EQ(w.statusText(0), QStringLiteral("Velmora verbunden!"));

    struct Step {
        const char* what;
        double reference;
        double counts;
        const char* shown;
    };
    const Step steps[] = {
        // 150 - 0,015 (halfway between 0,010 and 0,020) + 10.
        {"mark found", kReferenceFound, 150000, "159,985"},
        // Beyond the last point its error holds: 250 - 0,020 + 10.
        {"beyond the table", kReferenceFound, 250000, "259,980"},
        {"new reference run", kReferenceNone, 250000, "250,000"},
        {"found again, back in the table", kReferenceFound, 50000, "59,995"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        w.setStatusText(QStringLiteral("Velmora an COM1 angeschlossen!"));
        core.setReferenceState(AxisId::X, s.reference);
        countsAt(AxisId::X, s.counts);
        cycle();
        EXPECT_EQ(digits(AxisId::X), QString::fromUtf8(s.shown));
        EXPECT_EQ(mark(AxisId::X)->text(), s.reference == kReferenceFound ? QStringLiteral("K") : QStringLiteral("K?"));
        EXPECT_EQ(w.statusText(0), QStringLiteral("Velmora an COM1 angeschlossen!")) << "said once a run";
    }
}

TEST_F(Compensated, UndoOfRefGivesBackTheDigitsWithTheTableInForceOrNot)
{
    writeFile(QStringLiteral("Kompensation_X.csv"), "0;0\n100;0,010\n200;0,020\n");
    start();
    w.setReferenceButtonsEnabled(true);  // as with a device that has been identified
    core.settingsOf(AxisId::X).referenceShift = QStringLiteral("10");
    countsAt(AxisId::X, 150000);
    struct Case {
        const char* what;
        bool markFoundAgain;
        const char* afterRef;
    };
    const Case cases[] = {
        {"mark not yet found again", false, "150,000"},  // neither shift nor table
        {"mark found again", true, "159,985"},           // 150 - 0,015 + 10
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core.setReferenceState(AxisId::X, kReferenceFound);
        cycle();
        click(w.block(AxisId::X).clear);
        cycle();
        ASSERT_EQ(digits(AxisId::X), QStringLiteral("159,985"));
        click(w.block(AxisId::X).zero);
        cycle();
        ASSERT_EQ(digits(AxisId::X), QStringLiteral("0,000"));

        click(w.block(AxisId::X).reference);
        core.setReferenceState(AxisId::X, c.markFoundAgain ? kReferenceFound : kReferenceNone);
        cycle();
        EXPECT_EQ(digits(AxisId::X), QString::fromUtf8(c.afterRef));
        trigger("Rueckgaengig1");
        cycle();
        EXPECT_EQ(digits(AxisId::X), QStringLiteral("0,000")) << "what X showed before Ref";
        trigger("Wiederholen1");
        cycle();
        EXPECT_EQ(digits(AxisId::X), QString::fromUtf8(c.afterRef)) << "what X showed after Ref";
        trigger("Rueckgaengig1");
        trigger("Rueckgaengig1");
        cycle();
        EXPECT_EQ(digits(AxisId::X), QStringLiteral("159,985")) << "what X showed before Nullen";
    }
}

// X counting the other way ("Umkehr"): the scale's reading has the direction in it, so the
// factor lengthens the negative reading and the table is read at negative positions.
TEST_F(Compensated, AReversedAxisIsCorrectedInTheDirectionItCounts)
{
    writeFile(kSettingsFileName, "[Fehlerkompensation]\r\nLinear X=240\r\n");
    writeFile(QStringLiteral("Kompensation_X.csv"), "-200;-0,020\n0;0\n");
    start();
    ASSERT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
    trigger("Umkehrx");
    ASSERT_TRUE(core.settingsOf(AxisId::X).reversed);
    struct Step {
        double reference;
        double counts;
        const char* shown;
    };
    const Step steps[] = {
        // Before the mark the factor alone: -150 x 1,00024 = -150,036.
        {kReferenceNone, 150000, "-150,036"},
        // e(-150) = -0,015, halfway to the first point, taken off: -150,036 + 0,015.
        {kReferenceFound, 150000, "-150,021"},
        // Beyond the first point its error holds: -250,06 + 0,020.
        {kReferenceFound, 250000, "-250,040"},
        // Beyond the last point its error 0 holds: 50 x 1,00024.
        {kReferenceFound, -50000, "50,012"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.counts);
        core.setReferenceState(AxisId::X, s.reference);
        countsAt(AxisId::X, s.counts);
        cycle();
        EXPECT_EQ(digits(AxisId::X), QString::fromUtf8(s.shown));
    }
}

// B's factor and table through the readout cycle into the B window: the factor on the
// whole reading, the table on the reading modulo 360, closing the circle from its last
// point (180°, 0,2°) to its first one turn on (360°, 0°).
TEST_F(Compensated, BIsCorrectedRoundTheCircleInTheBWindow)
{
    writeFile(kSettingsFileName, "[Fehlerkompensation]\r\nLinear B=1000\r\n");
    writeFile(QStringLiteral("Kompensation_B.csv"), "0;0\n180;0,2\n");
    start();
    ASSERT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(core.bAxisWindowOn);
    windows.bAxis->show();  // as at a start with settings saved with the B window shown
    QLabel* b = windows.bAxis->findChild<QLabel*>(QStringLiteral("AnzeigeB"));
    QLabel* bMark = windows.bAxis->findChild<QLabel*>(QStringLiteral("KompensationB"));
    ASSERT_NE(b, nullptr);
    ASSERT_NE(bMark, nullptr);
    struct Step {
        double reference;
        double counts;  // millidegrees
        const char* shown;
        const char* mark;
    };
    const Step steps[] = {
        // Before the mark the factor alone: 90 x 1,001.
        {kReferenceNone, 90000, "90,090", "K?"},
        // e(90) = 0,1: 90,09 - 0,1.
        {kReferenceFound, 90000, "89,990", "K"},
        // On the way back to the first point: e(270) = 0,1; 270,27 - 0,1.
        {kReferenceFound, 270000, "270,170", "K"},
        // Past a whole turn: 400 x 1,001 = 400,4; e(40) = 0,2 x 40 / 180 = 0,0444;
        // 400,3556 is 40,356 on the circle.
        {kReferenceFound, 400000, "40,356", "K"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.counts);
        core.setReferenceState(AxisId::B, s.reference);
        countsAt(AxisId::B, s.counts);
        cycle();
        EXPECT_EQ(b->text().trimmed(), QString::fromUtf8(s.shown));
        EXPECT_TRUE(bMark->isVisible());
        EXPECT_EQ(bMark->text(), QString::fromUtf8(s.mark));
    }
}

// A datum set before the table could act reads compensated once the mark is found: the
// operator is told once, in the status bar, with the axis's name in force.
TEST_F(Compensated, ADatumSetBeforeTheTableActsIsSaidOnce)
{
    writeFile(QStringLiteral("Kompensation_X.csv"), "0;0\n100;0,010\n200;0,020\n");
    start();
    deviceDelivers();
    w.block(AxisId::X).rename->setText(QStringLiteral("U"));
    w.renameStep(AxisId::X);
    countsAt(AxisId::X, 150000);
    cycle();
    click(w.block(AxisId::X).zero);
    cycle();
    ASSERT_EQ(digits(AxisId::X), QStringLiteral("0,000"));
    core.setReferenceState(AxisId::X, kReferenceFound);
    cycle();
    EXPECT_EQ(digits(AxisId::X), QStringLiteral("-0,015")) << "the table's error at 150 taken off";
    EXPECT_EQ(w.statusText(0), QStringLiteral("U: Die Fehlerkompensation wirkt ab jetzt, der gesetzte Nullpunkt zeigt nun "
                                              "kompensiert"));
    w.setStatusText(QStringLiteral("Tarvenik DX-1 verbunden!"));
    core.setReferenceState(AxisId::X, kReferenceNone);
    cycle();
    core.setReferenceState(AxisId::X, kReferenceFound);
    cycle();
    EXPECT_EQ(w.statusText(0), QStringLiteral("Tarvenik DX-1 verbunden!")) << "said once a run";
}

// While the third input is the rotary axis, B is read from Z's channel: its table acts
// after the mark of that channel, not after a mark on B's own channel that never comes.
TEST_F(Compensated, BOnTheThirdInputActsAfterZsMark)
{
    writeFile(QStringLiteral("Kompensation_B.csv"), "0;0\n180;0,2\n");
    start();
    windows.axisSettings->setThirdAxisRotary(true);
    ASSERT_TRUE(core.thirdAxisRotary);
    windows.bAxis->show();
    QLabel* b = windows.bAxis->findChild<QLabel*>(QStringLiteral("AnzeigeB"));
    QLabel* bMark = windows.bAxis->findChild<QLabel*>(QStringLiteral("KompensationB"));
    countsAt(AxisId::Z, 90000);
    cycle();
    EXPECT_EQ(b->text().trimmed(), QStringLiteral("90,000"));
    EXPECT_EQ(bMark->text(), QStringLiteral("K?"));
    core.setReferenceState(AxisId::Z, kReferenceFound);
    cycle();
    EXPECT_EQ(b->text().trimmed(), QStringLiteral("89,900")) << "e(90) = 0,1 taken off";
    EXPECT_EQ(bMark->text(), QStringLiteral("K"));
}

TEST_F(Compensated, MalformedTableIsSaidAndTheAxisRunsWithoutIt)
{
    writeFile(QStringLiteral("Kompensation_Y.csv"), "0;0\n100;0,01\n50;0,005\n");
    start();
    ASSERT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("Die Kompensationstabelle \"%1\" kann nicht verwendet werden.\nZeile 3: Die Position 50 "
                                         "ist kleiner als die Position der Zeile 2 – die Positionen müssen aufsteigen.\nY "
                                         "wird ohne diese Tabelle angezeigt.")
                              .arg(QDir::toNativeSeparators(path(QStringLiteral("Kompensation_Y.csv"))))});
    core.setReferenceState(AxisId::Y, kReferenceFound);
    countsAt(AxisId::Y, 75000);
    cycle();
    EXPECT_EQ(digits(AxisId::Y), QStringLiteral("75,000"));
    EXPECT_FALSE(mark(AxisId::Y)->isVisible());
}

// "Speichern" writes every setting it knows and leaves [Fehlerkompensation] as it stands,
// a text that is no number included; a file without the section gets none.
TEST_F(Compensated, SpeichernKeepsTheFactorsAsTheyStand)
{
    const QByteArray section = "[Fehlerkompensation]\r\nLinear X=240\r\nLinear Y=abc\r\n";
    writeFile(kSettingsFileName, section);
    start();
    ASSERT_EQ(dialogs.shown.size(), 1u);  // Y's factor is no number
    trigger("Speichern1");
    const QByteArray saved = settingsBytes();
    EXPECT_TRUE(saved.startsWith(section)) << saved.toStdString();
    EXPECT_EQ(saved.count("Fehlerkompensation"), 1);
    EXPECT_TRUE(saved.contains("[Anzeige]\r\nAnzeige=3\r\n"));

    QFile::remove(w.settingsFile().path());
    trigger("Speichern1");
    EXPECT_FALSE(settingsBytes().contains("Fehlerkompensation"));
    EXPECT_FALSE(settingsBytes().contains("Linear"));
}

// ---- the calibration window --------------------------------------------------------------

struct Calibrating : Compensated {
    // A whole settings file as "Speichern" wrote it, with a factor of 100 in force on X,
    // and changes the operator has not saved since (a reference shift typed, Zoll on).
    QByteArray fileBefore;
    TKalibrieren* window = nullptr;

    void open()
    {
        writeFile(kSettingsFileName, "[Fehlerkompensation]\r\nLinear X=100\r\nLinear Y=12,5\r\n");
        start();
        trigger("Speichern1");
        fileBefore = settingsBytes();
        ASSERT_TRUE(fileBefore.contains("[Anzeige]\r\nAnzeige=3\r\n"));
        ASSERT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
        windows.axisSettings->findChild<QLineEdit*>(QStringLiteral("RefverschiebungX"))->setText(QStringLiteral("7"));
        trigger("Zoll1");
        trigger("Kalibrieren1");
        window = windows.calibration.get();
        ASSERT_TRUE(window->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, 10000));
        ASSERT_EQ(settingsBytes(), fileBefore);
    }
    template <class T = QLabel>
    T* control(const char* name) const
    {
        T* c = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QString shown(const char* label) const { return control(label)->text(); }
    void take(const char* button, double counts, AxisId axis = AxisId::X)
    {
        countsAt(axis, counts);
        cycle();
        click(control<QPushButton>(button));
    }
    // Types into an entry and leaves it, as the operator does.
    void type(const char* entry, const QString& text)
    {
        QLineEdit* e = control<QLineEdit>(entry);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        control<QRadioButton>("AchseX")->setFocus();
    }
    // The settings file before with X's factor as `factorText`.
    QByteArray fileWithFactor(const char* factorText) const
    {
        QByteArray expected = fileBefore;
        expected.replace("Linear X=100\r\n", QByteArray("Linear X=") + factorText + "\r\n");
        return expected;
    }
};

TEST_F(Calibrating, OutsideAndInsideWithAProbeTakeOnlyTheFactorIntoTheFile)
{
    open();
    EXPECT_EQ(shown("BisherigerFaktor"), QStringLiteral("Bisheriger Faktor: 100,00 µm/m"));
    EXPECT_EQ(numberEntryOf(control<QLineEdit>("Nennmass")), control<QLineEdit>("Nennmass")) << "the keypad serves it";
    EXPECT_EQ(numberEntryOf(control<QLineEdit>("Tasterdurchmesser")), control<QLineEdit>("Tasterdurchmesser"));
    struct Case {
        const char* what;
        double first;   // counts at the first face, then at the second
        double second;
        const char* nominal;  // as typed, and as the entry shows it once left
        const char* nominalShown;
        const char* diameter;
        const char* diameterShown;
        bool inside;
        const char* firstShown;  // the scale's own positions, without the factor in force
        const char* secondShown;
        const char* measured;
        const char* factor;
        const char* factorKept;
        const char* gaugeReads;
    };
    const Case cases[] = {
        // An edge finder of 10 over a gauge of 100, touched from the right: the centres
        // moved 110 and the scale read 109,976; 110 / 109,976 - 1 = 218,23 µm/m.
        {"outside with an edge finder", 0, -109976, "50+50", "100", "10", "10", false, "0,000 mm", "-109,976 mm",
         "99,976 mm", "218,23 µm/m", "218,23", "100,000 mm"},
        // A slot of 50 touched inside with a probe of 6: the centres moved 44 and the scale
        // read 43,99; 44 / 43,99 - 1 = 227,32 µm/m.
        {"inside with a probe", -20000, 23990, "50", "50", "12/2", "6", true, "-20,000 mm", "23,990 mm", "49,990 mm",
         "227,32 µm/m", "227,32", "50,000 mm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        click(control<QRadioButton>("AchseX"));
        take("ErsteFlaeche", c.first);
        take("ZweiteFlaeche", c.second);
        EXPECT_EQ(shown("ErsteFlaecheWert"), QString::fromUtf8(c.firstShown));
        EXPECT_EQ(shown("ZweiteFlaecheWert"), QString::fromUtf8(c.secondShown));
        type("Nennmass", QString::fromUtf8(c.nominal));
        type("Tasterdurchmesser", QString::fromUtf8(c.diameter));
        EXPECT_EQ(control<QLineEdit>("Nennmass")->text(), QString::fromUtf8(c.nominalShown));
        EXPECT_EQ(control<QLineEdit>("Tasterdurchmesser")->text(), QString::fromUtf8(c.diameterShown));
        click(control<QRadioButton>(c.inside ? "Innen" : "Aussen"));
        EXPECT_EQ(shown("GemesseneLaenge"), QString::fromUtf8(c.measured));
        EXPECT_EQ(shown("NeuerFaktor"), QString::fromUtf8(c.factor));
        EXPECT_EQ(shown("EndmassZeigt"), QString::fromUtf8(c.gaugeReads));

        click(control<QPushButton>("Uebernehmen"));
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(settingsBytes(), fileWithFactor(c.factorKept)) << "only X's factor is written";
        EXPECT_EQ(shown("BisherigerFaktor"), QStringLiteral("Bisheriger Faktor: %1 µm/m").arg(QString::fromUtf8(c.factorKept)));
        EXPECT_EQ(shown("Hinweis"), QStringLiteral("X: Faktor %1 µm/m übernommen und gespeichert.").arg(QString::fromUtf8(c.factorKept)));
    }
    // The factor is in force: in inches (Zoll is on), 0,02 mm beyond the second face of the
    // slot the scale reads 24,01 mm; 24,01 x 1,00022732 = 24,01545795 mm = 0,9455 in.
    countsAt(AxisId::X, 24010);
    cycle();
    EXPECT_EQ(digits(AxisId::X), QStringLiteral("0,9455"));
}

// Y and Z calibrated one after the other: each factor goes to its own axis and its own
// key of the settings file, and acts on that axis's digits (in inches: Zoll is on).
TEST_F(Calibrating, YAndZTakeTheirFactorsIntoTheirKeys)
{
    open();
    struct Case {
        const char* axisButton;
        AxisId axis;
        const char* factorBefore;
        double first;
        double second;
        const char* nominal;
        const char* diameter;
        bool inside;
        const char* firstShown;
        const char* secondShown;
        const char* measured;
        const char* factor;
        double factorInForce;
        const char* section;  // the settings file begins with it
        const char* digits;   // at 254000 counts
    };
    const Case cases[] = {
        // Y (12,5 in force) over a gauge of 100 with an edge finder of 10: the centres moved
        // 110, the scale read 109,989; 110 / 109,989 - 1 = 100,01 µm/m. 254 mm then show
        // 254 x 1,00010001 = 254,0254 mm = 10,0010 in.
        {"AchseY", AxisId::Y, "12,50", 0, 109989, "100", "10", false, "0,000 mm", "109,989 mm", "99,989 mm", "100,01",
         100.01, "[Fehlerkompensation]\r\nLinear X=100\r\nLinear Y=100,01\r\n", "10,0010"},
        // Z (none so far) in a slot of 40 with a probe of 4: the centres moved 36, the scale
        // read 35,982; 36 / 35,982 - 1 = 500,25 µm/m, a new key at the end of the section.
        // 254 x 1,00050025 = 254,12706 mm = 10,0050 in.
        {"AchseZ", AxisId::Z, "0,00", -5000, 30982, "40", "4", true, "-5,000 mm", "30,982 mm", "39,982 mm", "500,25",
         500.25, "[Fehlerkompensation]\r\nLinear X=100\r\nLinear Y=100,01\r\nLinear Z=500,25\r\n", "10,0050"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axisButton);
        click(control<QRadioButton>(c.axisButton));
        EXPECT_EQ(shown("BisherigerFaktor"), QStringLiteral("Bisheriger Faktor: %1 µm/m").arg(QString::fromUtf8(c.factorBefore)));
        take("ErsteFlaeche", c.first, c.axis);
        take("ZweiteFlaeche", c.second, c.axis);
        EXPECT_EQ(shown("ErsteFlaecheWert"), QString::fromUtf8(c.firstShown));
        EXPECT_EQ(shown("ZweiteFlaecheWert"), QString::fromUtf8(c.secondShown));
        type("Nennmass", QString::fromUtf8(c.nominal));
        type("Tasterdurchmesser", QString::fromUtf8(c.diameter));
        click(control<QRadioButton>(c.inside ? "Innen" : "Aussen"));
        EXPECT_EQ(shown("GemesseneLaenge"), QString::fromUtf8(c.measured));
        EXPECT_EQ(shown("NeuerFaktor"), QString::fromUtf8(c.factor) + QStringLiteral(" µm/m"));

        click(control<QPushButton>("Uebernehmen"));
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(core.compensationOf(c.axis).linearFactor, c.factorInForce);
        EXPECT_EQ(core.compensationOf(AxisId::X).linearFactor, 100);
        const QByteArray saved = settingsBytes();
        EXPECT_TRUE(saved.startsWith(c.section)) << saved.toStdString();
        countsAt(c.axis, 254000);
        cycle();
        EXPECT_EQ(digits(c.axis), QString::fromUtf8(c.digits));
    }
}

// A new factor keeps the datum where it is on the machine: set 400 mm from the scale's
// zero, X still reads 0,000 there with the new factor, and distances from it are measured
// with the new factor. One step of undo gives the old offset and the old factor back
// together, in force and in the settings file, and says so; redo brings both again.
TEST_F(Calibrating, TheDatumStaysWhereItIsWhenTheFactorChanges)
{
    open();
    trigger("Zoll1");  // back to millimetres
    countsAt(AxisId::X, 400000);
    cycle();
    click(w.block(AxisId::X).zero);
    cycle();
    ASSERT_EQ(digits(AxisId::X), QStringLiteral("0,000"));
    click(control<QRadioButton>("AchseX"));
    // A gauge of 100 read as 99,985: 100 / 99,985 - 1 = 150,0225 µm/m, kept as 150,02.
    take("ErsteFlaeche", 400000);
    take("ZweiteFlaeche", 499985);
    type("Nennmass", QStringLiteral("100"));
    type("Tasterdurchmesser", QStringLiteral("0"));
    click(control<QRadioButton>("Aussen"));
    ASSERT_EQ(shown("NeuerFaktor"), QStringLiteral("150,02 µm/m"));
    click(control<QPushButton>("Uebernehmen"));
    ASSERT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
    countsAt(AxisId::X, 400000);
    cycle();
    EXPECT_EQ(digits(AxisId::X), QStringLiteral("0,000")) << "the datum did not move";
    countsAt(AxisId::X, 500000);
    cycle();
    EXPECT_EQ(digits(AxisId::X), QStringLiteral("100,015")) << "100 x 1,00015002";
    ASSERT_EQ(settingsBytes(), fileWithFactor("150,02"));

    struct Step {
        const char* item;
        const char* said;
        double factor;
        const char* kept;         // in the settings file
        const char* shownFactor;  // in the window
        const char* at500;        // X at 500000 counts, 100 mm beyond the datum
    };
    const Step steps[] = {
        {"Rueckgaengig1", "X: Kalibrieren rückgängig gemacht, wieder Faktor 100,00 µm/m", 100, "100", "100,00", "100,010"},
        {"Wiederholen1", "X: Kalibrieren wiederhergestellt, Faktor 150,02 µm/m", 150.02, "150,02", "150,02", "100,015"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.item);
        trigger(s.item);
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(w.statusText(0), QString::fromUtf8(s.said));
        EXPECT_EQ(core.compensationOf(AxisId::X).linearFactor, s.factor);
        EXPECT_EQ(settingsBytes(), fileWithFactor(s.kept)) << "the factor in force is the one kept";
        // The window says what came back, and shows the factor in force.
        EXPECT_EQ(shown("Hinweis"), QString::fromUtf8(s.said));
        EXPECT_EQ(shown("BisherigerFaktor"), QStringLiteral("Bisheriger Faktor: %1 µm/m").arg(QString::fromUtf8(s.shownFactor)));
        countsAt(AxisId::X, 400000);
        cycle();
        EXPECT_EQ(digits(AxisId::X), QStringLiteral("0,000")) << "the datum stays where it was on the machine";
        countsAt(AxisId::X, 500000);
        cycle();
        EXPECT_EQ(digits(AxisId::X), QString::fromUtf8(s.at500));
    }
}

// While the third input is the rotary axis B, Z has no length to calibrate: choosing it
// says so, its faces are not taken and "Übernehmen" is refused with that reason.
TEST_F(Calibrating, ZIsRefusedWhileItIsTheRotaryAxis)
{
    open();
    windows.axisSettings->setThirdAxisRotary(true);
    ASSERT_TRUE(core.thirdAxisRotary);
    const QString refusal =
        QStringLiteral("Z ist jetzt die Drehachse B (3. Achse als Drehachse) und kann nicht als Länge kalibriert werden.");
    click(control<QRadioButton>("AchseZ"));
    EXPECT_EQ(shown("Hinweis"), refusal);
    take("ErsteFlaeche", 1000, AxisId::Z);
    take("ZweiteFlaeche", 101000, AxisId::Z);
    EXPECT_EQ(dialogs.texts(), (QStringList{refusal, refusal}));
    EXPECT_EQ(shown("ErsteFlaecheWert"), QStringLiteral("–"));
    EXPECT_EQ(shown("ZweiteFlaecheWert"), QStringLiteral("–"));
    type("Nennmass", QStringLiteral("100"));
    dialogs.shown.clear();
    click(control<QPushButton>("Uebernehmen"));
    EXPECT_EQ(dialogs.texts(), QStringList{refusal});
    EXPECT_EQ(shown("Hinweis"), refusal);
    EXPECT_EQ(core.compensationOf(AxisId::Z).linearFactor, 0);
    EXPECT_EQ(settingsBytes(), fileBefore);

    // X and Y are lengths still; Z is again once the third input is Z.
    click(control<QRadioButton>("AchseX"));
    EXPECT_EQ(shown("Hinweis"), QStringLiteral("Beide Flächen antasten und übernehmen."));
    windows.axisSettings->setThirdAxisRotary(false);
    click(control<QRadioButton>("AchseZ"));
    EXPECT_EQ(shown("Hinweis"), QStringLiteral("Beide Flächen antasten und übernehmen."));
}

// The axes carry their names in force in the window.
TEST_F(Calibrating, AxesShowTheirNames)
{
    open();
    w.block(AxisId::Y).rename->setText(QStringLiteral("V"));
    w.renameStep(AxisId::Y);
    EXPECT_EQ(control<QRadioButton>("AchseY")->text(), QStringLiteral("V"));
    EXPECT_EQ(control<QRadioButton>("AchseX")->text(), QStringLiteral("X"));
}

TEST_F(Calibrating, AMeasurementOfNoLengthIsRefusedAndChangesNothing)
{
    open();
    take("ErsteFlaeche", 12500);
    take("ZweiteFlaeche", 12500);
    type("Nennmass", QStringLiteral("100"));
    EXPECT_EQ(shown("NeuerFaktor"), QStringLiteral("–"));
    click(control<QPushButton>("Uebernehmen"));
    const QString refusal = QStringLiteral("Beide Flächen wurden an derselben Stelle übernommen: der gemessene Weg ist 0. Bitte "
                                           "die zweite Fläche antasten und erneut übernehmen.");
    EXPECT_EQ(dialogs.texts(), QStringList{refusal});
    EXPECT_EQ(shown("Hinweis"), refusal);
    EXPECT_EQ(core.compensationOf(AxisId::X).linearFactor, 100);
    EXPECT_EQ(settingsBytes(), fileBefore);

    // An edge finder wider than the travel over the gauge: 5 - 10 is no length either.
    dialogs.shown.clear();
    take("ZweiteFlaeche", 17500);
    type("Tasterdurchmesser", QStringLiteral("10"));
    click(control<QPushButton>("Uebernehmen"));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Die gemessene Länge ist -5,000 mm – eine Länge von 0 oder weniger "
                                                          "kann nicht kalibriert werden. Bitte beide Flächen neu antasten und "
                                                          "den Tasterdurchmesser prüfen.")});
    EXPECT_EQ(settingsBytes(), fileBefore);

    // A text that is no number is said when the entry is left.
    dialogs.shown.clear();
    type("Nennmass", QStringLiteral("100mm"));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Keine Zahl bitte neu eingeben !")});
}

}  // namespace
}  // namespace sorvana
