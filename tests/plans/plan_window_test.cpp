// The window "Arbeitsplan" on the offscreen platform with a host double that stands where
// the test puts it and records what it is asked: the operator teaches positions, edits
// values with arithmetic, moves steps, saves and opens plans, and runs a plan for two
// parts with "Weiter" and "Zurück". The readout cycle's readings are handed to the
// window's guide as the cycle hands them. Expected values are worked out by hand.

#include "plans/PlanHost.h"
#include "plans/ui/TArbeitsplan.h"
#include "support/ScriptedDialogs.h"
#include "ui/Tastenfeld.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

#include "support/QtPrinters.h"

namespace sorvana {
namespace {

class RecordingHost : public PlanHost {
public:
    TaughtPosition shownPosition() const override { return at; }
    std::optional<QString> readingsRefusal(std::span<const AxisId> axes) const override
    {
        askedFor.emplace_back(axes.begin(), axes.end());
        return refusal;
    }
    LengthUnit lengthUnit() const override { return LengthUnit::Millimetre; }
    int shownDecimals(AxisId) const override { return 3; }
    std::optional<int> toolInForce() const override { return tool; }
    void setToolInForce(int t) override
    {
        tool = t;
        toolsSet.push_back(t);
    }
    std::optional<int> zeroPointInForce() const override { return zeroPoint; }
    void setZeroPointInForce(int z) override
    {
        zeroPoint = z;
        zeroPointsSet.push_back(z);
    }
    TableInForce tableInForce(PlanTable) const override { return {}; }
    std::optional<QString> tableFileProblem(PlanTable, const QString&) const override { return std::nullopt; }
    bool openTable(PlanTable, const QString&) override { return true; }
    bool switchRadiusCompensationOff() override { return false; }
    bool distanceToGo() const override { return toGo; }
    void setDistanceToGo(bool on) override { toGo = on; }
    bool logHole(const HoleRecord& record) override
    {
        holes.push_back(record);
        return true;
    }
    void showMainWindow() override { ++mainWindowShown; }
    void showStatus(const QString& text) override { statusTexts << text; }
    QString programFolder() const override { return folder; }
    void rememberPlan(const QString& path) override { remembered << path; }

    TaughtPosition at = TaughtPosition{0, 0, 0, std::nullopt, std::nullopt};
    std::optional<QString> refusal;
    mutable std::vector<std::vector<AxisId>> askedFor;  // the axes of every readingsRefusal
    int tool = 0;
    int zeroPoint = 0;
    std::vector<int> toolsSet, zeroPointsSet;
    bool toGo = false;
    std::vector<HoleRecord> holes;
    int mainWindowShown = 0;
    QString folder;
    QStringList remembered;
    QStringList statusTexts;
};

struct PlanWindow : ::testing::Test {
    QTemporaryDir folder;
    test::ScriptedDialogs dialogs;
    RecordingHost host;
    std::unique_ptr<TArbeitsplan> window;

    PlanWindow()
    {
        host.folder = folder.path();
        window = std::make_unique<TArbeitsplan>(dialogs, host);
    }
    void open()
    {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 10000));
    }
    QString path(const char* name) const { return QDir(folder.path()).filePath(QString::fromLatin1(name)); }
    template <typename T = QWidget>
    T* control(const char* name)
    {
        T* c = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void click(const char* button) { QTest::mouseClick(control<QAbstractButton>(button), Qt::LeftButton); }
    // Alt and the underlined letter, where the focus is. The button then shows itself
    // pressed a moment before its click comes: the test waits for what the click does.
    void mnemonic(Qt::Key key, const std::function<bool()>& done)
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : window.get(), key, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor(done, 10000)) << "Alt+" << QKeySequence(key).toString().toStdString();
    }
    // Types into the entry as the operator does and leaves it with Tab.
    void type(const char* entry, const QString& text)
    {
        QLineEdit* e = control<QLineEdit>(entry);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Tab);
    }
    QString entry(const char* name) { return control<QLineEdit>(name)->text(); }
    QColor vorgabenColour() { return control<QLabel>("Vorgaben")->palette().color(QPalette::WindowText); }
    QString label(const char* name) { return control<QLabel>(name)->text(); }
    QTableWidget* table() { return control<QTableWidget>("Schritte"); }
    void selectStep(int row)
    {
        QTableWidget* t = table();
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(t->item(row, 0)).center());
        ASSERT_EQ(t->currentRow(), row);
    }
    // One row of the table: note, tool, zero point, kind, values, tolerance.
    QStringList row(int r)
    {
        QStringList cells;
        for (int c = 0; c < table()->columnCount(); ++c)
            cells << table()->item(r, c)->text();
        return cells;
    }
    QStringList values()
    {
        QStringList out;
        for (int r = 0; r < table()->rowCount(); ++r)
            out << table()->item(r, 4)->text();
        return out;
    }
    QStringList questions() const
    {
        QStringList out;
        for (const auto& box : dialogs.shown)
            if (box.kind == test::ShownBox::Confirm)
                out << box.text;
        return out;
    }
    QString lastError() const
    {
        for (auto b = dialogs.shown.rbegin(); b != dialogs.shown.rend(); ++b)
            if (b->kind == test::ShownBox::Error)
                return b->text;
        return {};
    }
    void writeFile(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readFile(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void openThroughDialog(const QString& file)
    {
        dialogs.chooseFile(file);
        click("Oeffnen");
    }
    // The readout cycle's readings: the spindle at x / y mm, B at b degrees.
    void machineAt(double x, double y, double b = 0)
    {
        window->guide().update(GuideReadings{x, y, x, y, b});
    }
};

// Three positions taught where the machine stands (Alt+P and the button), a value changed
// with arithmetic, a wrong one refused, a step moved up, a note, a tool and the name typed;
// saved through the dialog as the file reads by hand, and opened again.
TEST_F(PlanWindow, TeachEditMoveSaveAndOpenAgain)
{
    open();
    host.at = TaughtPosition{10, 20, -3, std::nullopt, std::nullopt};
    mnemonic(Qt::Key_P, [&] { return table()->rowCount() == 1; });
    host.at = TaughtPosition{30.25, 40, -3, std::nullopt, std::nullopt};
    click("PositionUebernehmen");
    host.at = TaughtPosition{50, 60.5, 0, std::nullopt, std::nullopt};
    mnemonic(Qt::Key_P, [&] { return table()->rowCount() == 3; });
    ASSERT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(values(), (QStringList{"X=10 Y=20 Z=-3", "X=30,25 Y=40 Z=-3", "X=50 Y=60,5 Z=0"}));
    EXPECT_EQ(table()->currentRow(), 2) << "the step just taught";

    // Step 2's X: 12 + 6,35 / 2 = 15,175.
    selectStep(1);
    EXPECT_EQ(entry("X"), QStringLiteral("30,25"));
    type("X", QStringLiteral("12+6,35/2"));
    EXPECT_EQ(entry("X"), QStringLiteral("15,175"));
    EXPECT_EQ(values()[1], QStringLiteral("X=15,175 Y=40 Z=-3"));
    type("X", QStringLiteral("abc"));
    EXPECT_EQ(lastError(), QStringLiteral("Keine Zahl bitte neu eingeben !"));
    EXPECT_EQ(entry("X"), QStringLiteral("15,175")) << "the plan's value again";
    EXPECT_EQ(values()[1], QStringLiteral("X=15,175 Y=40 Z=-3"));
    type("Werkzeug", QStringLiteral("11"));
    EXPECT_EQ(lastError(), QStringLiteral("Bitte Werkzeug Nr. von 0 - 10 eingeben !"));
    dialogs.shown.clear();

    // Step 3 up to second place.
    selectStep(2);
    click("NachOben");
    EXPECT_EQ(values(), (QStringList{"X=10 Y=20 Z=-3", "X=50 Y=60,5 Z=0", "X=15,175 Y=40 Z=-3"}));
    EXPECT_EQ(table()->currentRow(), 1);
    type("Hinweis", QStringLiteral("Anschlag links"));
    selectStep(0);
    type("Werkzeug", QStringLiteral("3"));
    type("Name", QStringLiteral("Flansch"));
    EXPECT_EQ(row(0), (QStringList{"", "3", "", "Position", "X=10 Y=20 Z=-3", ""}));
    EXPECT_EQ(row(1), (QStringList{"Anschlag links", "", "", "Position", "X=50 Y=60,5 Z=0", ""}));

    // A new plan has no file yet: "Speichern" asks for one.
    const QString file = path("Flansch.plan");
    dialogs.chooseFile(file);
    click("Speichern");
    ASSERT_EQ(dialogs.shown.size(), 1u) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(dialogs.shown[0].kind, test::ShownBox::SaveFile);
    EXPECT_EQ(dialogs.shown[0].file.folder, folder.path());
    EXPECT_EQ(dialogs.shown[0].file.filter, QStringLiteral("Arbeitsplan|*.plan"));
    EXPECT_EQ(readFile(file), QByteArray("Sorvana Arbeitsplan 1\r\n"
                                         "Name=Flansch\r\n"
                                         "Werkzeugdatei=\r\n"
                                         "Nullpunktdatei=\r\n"
                                         "Einheit=mm\r\n"
                                         "\r\n"
                                         "Schritt 1\r\n"
                                         "Werkzeug=3\r\n"
                                         "Position X=10 Y=20 Z=-3\r\n"
                                         "\r\n"
                                         "Schritt 2\r\n"
                                         "Hinweis=Anschlag links\r\n"
                                         "Position X=50 Y=60,5 Z=0\r\n"
                                         "\r\n"
                                         "Schritt 3\r\n"
                                         "Position X=15,175 Y=40 Z=-3\r\n"
                                         "\r\n"));
    EXPECT_EQ(host.remembered, QStringList{file});

    // Saved: "Neu" asks nothing and empties the window; "Öffnen" brings the plan back.
    dialogs.shown.clear();
    click("Neu");
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(table()->rowCount(), 0);
    EXPECT_EQ(entry("Name"), QString());
    openThroughDialog(file);
    EXPECT_EQ(dialogs.unscripted, 0);
    EXPECT_EQ(entry("Name"), QStringLiteral("Flansch"));
    EXPECT_EQ(values(), (QStringList{"X=10 Y=20 Z=-3", "X=50 Y=60,5 Z=0", "X=15,175 Y=40 Z=-3"}));
    EXPECT_EQ(row(1)[0], QStringLiteral("Anschlag links"));
    EXPECT_EQ(host.remembered, (QStringList{file, file}));
}

// Every number of the window takes the keypad; the texts do not.
TEST_F(PlanWindow, NumberEntriesTakeTheKeypad)
{
    for (const char* name : {"Teile", "Werkzeug", "Nullpunkt", "Toleranz", "X", "Y", "Z", "B", "Durchmesser", "Winkel",
                             "Abstand", "Anzahl", "Reihenabstand", "Reihen"})
        EXPECT_EQ(numberEntryOf(control<QLineEdit>(name)), control<QLineEdit>(name)) << name;
    for (const char* name : {"Name", "Hinweis", "Werkzeugdatei", "Nullpunktdatei"})
        EXPECT_EQ(numberEntryOf(control<QLineEdit>(name)), nullptr) << name;
}

// "Position übernehmen" asks for the axes it takes whether their readings may be taken; a
// refusal is said and nothing is taken.
TEST_F(PlanWindow, NoPositionIsTakenWithoutReadings)
{
    open();
    host.at = TaughtPosition{1, 2, std::nullopt, 90, std::nullopt};
    host.refusal = QStringLiteral("Keine Messwerte: B zeigt einen Gerätefehler");
    click("PositionUebernehmen");
    EXPECT_EQ(lastError(), QStringLiteral("Keine Messwerte: B zeigt einen Gerätefehler"));
    EXPECT_EQ(host.askedFor, (std::vector<std::vector<AxisId>>{{AxisId::X, AxisId::Y, AxisId::B}}));
    EXPECT_EQ(table()->rowCount(), 0);
    EXPECT_FALSE(window->document().changed());
}

// "Ende" (and the close box) with unsaved changes: "Ja" saves through the dialog, "Nein"
// drops them; either way the window goes and the main window comes to the front.
TEST_F(PlanWindow, EndeAsksForUnsavedChanges)
{
    struct Case {
        bool closeBox;
        bool save;
    };
    for (const Case c : {Case{false, true}, Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(std::string(c.closeBox ? "close box, " : "Ende, ") + (c.save ? "Ja" : "Nein"));
        window = std::make_unique<TArbeitsplan>(dialogs, host);
        dialogs.shown.clear();
        host.mainWindowShown = 0;
        open();
        click("PositionUebernehmen");
        const QString file = path(c.closeBox ? "Zu.plan" : c.save ? "Ja.plan" : "Nein.plan");
        dialogs.answer({c.save});
        if (c.save)
            dialogs.chooseFile(file);
        if (c.closeBox)
            window->close();
        else
            click("Ende");
        EXPECT_EQ(questions(), QStringList{"Der Arbeitsplan wurde geändert. Speichern?"});
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(host.mainWindowShown, 1);
        EXPECT_EQ(QFile::exists(file), c.save);
        // Shown again: the plan as saved, or as before the changes.
        open();
        EXPECT_EQ(table()->rowCount(), c.save ? 1 : 0);
        dialogs.shown.clear();
        click("Ende");
        EXPECT_TRUE(questions().isEmpty()) << "nothing unsaved";
        EXPECT_EQ(dialogs.unscripted, 0);
    }
}

// A damaged plan is not opened: the message names the file and the line, and the plan in
// the window, with its unsaved changes, stays as it was.
TEST_F(PlanWindow, DamagedFileIsSaidAndThePlanInTheWindowStays)
{
    open();
    host.at = TaughtPosition{1, 2, std::nullopt, std::nullopt, std::nullopt};
    click("PositionUebernehmen");
    type("Name", QStringLiteral("Halter"));
    const QString damaged = path("Kaputt.plan");
    writeFile(damaged, "Sorvana Arbeitsplan 1\r\n"
                       "Name=Kaputt\r\n"
                       "Einheit=mm\r\n"
                       "\r\n"
                       "Schritt 1\r\n"
                       "Position X=1 Y=2\r\n"
                       "\r\n"
                       "Schritt 2\r\n"
                       "Position X=12.5 Y=0\r\n");
    dialogs.answer({false});  // the unsaved changes: not saved now
    openThroughDialog(damaged);
    EXPECT_EQ(questions(), QStringList{"Der Arbeitsplan wurde geändert. Speichern?"});
    EXPECT_EQ(lastError(), QStringLiteral("Der Arbeitsplan ") + QDir::toNativeSeparators(damaged)
                               + QStringLiteral(" kann nicht geöffnet werden.\nZeile 9: X=: \"12.5\" ist keine Zahl "
                                                "(mit Dezimalkomma schreiben, z. B. 12,5)."));
    EXPECT_EQ(entry("Name"), QStringLiteral("Halter"));
    EXPECT_EQ(values(), QStringList{"X=1 Y=2"});
    EXPECT_TRUE(host.remembered.isEmpty());
    // Still unsaved: Ende asks.
    dialogs.shown.clear();
    dialogs.answer({false});
    click("Ende");
    EXPECT_EQ(questions(), QStringList{"Der Arbeitsplan wurde geändert. Speichern?"});
}

// Two parts of a plan of a position (tool 3, zero point 1, tolerance 0,05) and a row of two
// holes 10 apart (tool 4, the default tolerance 0,02): the counters, the targets, the
// questions for tool and zero point where they change the ones in force, "Zurück" across
// holes and parts, and one hole-log record for every target done with the plan's context.
TEST_F(PlanWindow, RunForTwoPartsWithWeiterAndZurueck)
{
    const QString file = path("Deckel.plan");
    writeFile(file, "Sorvana Arbeitsplan 1\r\n"
                    "Name=Deckel\r\n"
                    "Einheit=mm\r\n"
                    "\r\n"
                    "Schritt 1\r\n"
                    "Hinweis=Spannen, Anschlag links\r\n"
                    "Werkzeug=3\r\n"
                    "Nullpunkt=1\r\n"
                    "Toleranz=0,05\r\n"
                    "Position X=10 Y=20\r\n"
                    "\r\n"
                    "Schritt 2\r\n"
                    "Werkzeug=4\r\n"
                    "Lochreihe X=0 Y=0 Abstand=10 Anzahl=2\r\n");
    open();
    openThroughDialog(file);
    ASSERT_EQ(table()->rowCount(), 2) << dialogs.texts().join(QLatin1Char('\n')).toStdString();

    type("Teile", QStringLiteral("0"));
    click("Abarbeiten");
    EXPECT_EQ(lastError(), QStringLiteral("Bitte die Anzahl der Teile von 1 bis 9999 eingeben !"));
    EXPECT_TRUE(control("Schritte")->isVisible()) << "no run";

    dialogs.answer({true, false, true, false, true, true, false, true});
    type("Teile", QStringLiteral("1+1"));
    EXPECT_EQ(entry("Teile"), QStringLiteral("2"));
    click("Abarbeiten");
    EXPECT_FALSE(control("Schritte")->isVisible());
    EXPECT_EQ(label("Teil"), QStringLiteral("Teil 1 von 2"));
    EXPECT_EQ(label("Schritt"), QStringLiteral("Schritt 1 von 2 – Position"));
    EXPECT_EQ(label("Loch"), QString());
    EXPECT_EQ(label("HinweisGross"), QStringLiteral("Spannen, Anschlag links"));
    EXPECT_EQ(label("ZielX"), QStringLiteral("10,000"));
    EXPECT_EQ(label("ZielY"), QStringLiteral("20,000"));
    EXPECT_FALSE(control("ZielZ")->isVisible());
    // "Nein" to zero point 1: the one in force is shown, marked, with the plan's.
    EXPECT_EQ(label("Vorgaben"), QStringLiteral("Werkzeug 3   Nullpunkt 0 (Plan: 1)   Toleranz 0,05 mm"));
    EXPECT_EQ(vorgabenColour(), QColor(Qt::red));
    EXPECT_FALSE(control("Zurueck")->isEnabled());

    // 0,04 off in X: within 0,05.
    machineAt(10.04, 20);
    EXPECT_TRUE(window->guide().green(AxisId::X));
    click("Weiter");
    EXPECT_EQ(label("Schritt"), QStringLiteral("Schritt 2 von 2 – Lochreihe"));
    EXPECT_EQ(label("Loch"), QStringLiteral("Loch 1 von 2"));
    EXPECT_EQ(label("HinweisGross"), QString());
    EXPECT_EQ(label("Vorgaben"), QStringLiteral("Werkzeug 4   Nullpunkt 0 (Plan: 1)   Toleranz 0,02 mm"));
    machineAt(0.01, 0);
    click("Weiter");
    EXPECT_EQ(label("Loch"), QStringLiteral("Loch 2 von 2"));
    EXPECT_EQ(label("ZielX"), QStringLiteral("10,000"));
    click("Zurueck");
    EXPECT_EQ(label("Loch"), QStringLiteral("Loch 1 von 2"));
    EXPECT_EQ(label("ZielX"), QStringLiteral("0,000"));
    machineAt(0, 0);
    click("Weiter");
    // 0,03 off: beyond 0,02.
    machineAt(10.03, 0);
    EXPECT_FALSE(window->guide().green(AxisId::X));
    click("Weiter");
    EXPECT_EQ(label("Teil"), QStringLiteral("Teil 2 von 2"));
    EXPECT_EQ(label("Schritt"), QStringLiteral("Schritt 1 von 2 – Position"));
    EXPECT_EQ(label("Vorgaben"), QStringLiteral("Werkzeug 3   Nullpunkt 1   Toleranz 0,05 mm"));
    EXPECT_EQ(vorgabenColour(), QColor(Qt::black));
    // Back over the part: step 2 of part 1 at its last hole; "Nein" to tool 4.
    click("Zurueck");
    EXPECT_EQ(label("Teil"), QStringLiteral("Teil 1 von 2"));
    EXPECT_EQ(label("Loch"), QStringLiteral("Loch 2 von 2"));
    EXPECT_EQ(label("Vorgaben"), QStringLiteral("Werkzeug 3 (Plan: 4)   Nullpunkt 1   Toleranz 0,02 mm"));
    EXPECT_EQ(vorgabenColour(), QColor(Qt::red));
    click("Weiter");
    machineAt(10, 20);
    click("Weiter");
    machineAt(0, 0);
    click("Weiter");
    machineAt(10, 0);
    click("Weiter");
    EXPECT_EQ(label("HinweisGross"), QStringLiteral("Alle Teile fertig."));
    EXPECT_FALSE(control("Weiter")->isEnabled());
    EXPECT_TRUE(control("Zurueck")->isEnabled());
    EXPECT_FALSE(window->guide().running());

    EXPECT_EQ(questions(), (QStringList{"Werkzeug 3 einsetzen?", "Nullpunkt 1 wählen?",     // part 1 starts
                                        "Werkzeug 4 einsetzen?", "Nullpunkt 1 wählen?",     // its row
                                        "Werkzeug 3 einsetzen?", "Nullpunkt 1 wählen?",     // part 2
                                        "Werkzeug 4 einsetzen?",                            // back to part 1's row
                                        "Werkzeug 4 einsetzen?"}));                         // part 2's row
    EXPECT_EQ(dialogs.unscripted, 0);
    EXPECT_EQ(host.toolsSet, (std::vector<int>{3, 4, 3, 4}));
    EXPECT_EQ(host.zeroPointsSet, std::vector<int>{1});

    struct Logged {
        const char* pattern;
        int number;
        int part;
        int step;
        double actualX;
        bool inTolerance;
    };
    const Logged logged[] = {
        {"Position", 1, 1, 1, 10.04, true}, {"Lochreihe", 1, 1, 2, 0.01, true}, {"Lochreihe", 1, 1, 2, 0, true},
        {"Lochreihe", 2, 1, 2, 10.03, false}, {"Lochreihe", 2, 1, 2, 10.03, false}, {"Position", 1, 2, 1, 10, true},
        {"Lochreihe", 1, 2, 2, 0, true}, {"Lochreihe", 2, 2, 2, 10, true},
    };
    ASSERT_EQ(host.holes.size(), std::size(logged));
    for (size_t i = 0; i < std::size(logged); ++i) {
        SCOPED_TRACE(i);
        const HoleRecord& r = host.holes[i];
        EXPECT_EQ(r.pattern, QString::fromLatin1(logged[i].pattern));
        EXPECT_EQ(r.number, logged[i].number);
        EXPECT_EQ(r.plan, (HolePlanContext{QStringLiteral("Deckel"), logged[i].part, 2, logged[i].step, 2}));
        EXPECT_DOUBLE_EQ(r.actualX, logged[i].actualX);
        EXPECT_EQ(r.inTolerance, logged[i].inTolerance);
        EXPECT_EQ(givenAxes(r), (HoleAxes{true, true, false}));
    }
    EXPECT_DOUBLE_EQ(host.holes[0].targetY, 20);
    EXPECT_NEAR(host.holes[0].deviationX, 0.04, 1e-9);

    // "Bearbeiten" ends the run: the table is back, the guide says nothing.
    click("Zurueck");
    EXPECT_TRUE(window->guide().running());
    click("Bearbeiten");
    EXPECT_TRUE(control("Schritte")->isVisible());
    EXPECT_FALSE(window->guide().running());
}

// ---- a run cut off ----------------------------------------------------------------------

// Three positions, the first with tool 3, run for three parts and cut off after part 2's
// first position: the window goes away without any of its handlers, as a killed program's.
struct CutOffRun : PlanWindow {
    QString plan = path("Serie.plan");
    QString stateFile = QDir(folder.path()).filePath(QStringLiteral("Arbeitsplan_Lauf.txt"));
    const QString question = QStringLiteral(
        "Der Lauf des Arbeitsplans „Serie“ wurde bei Teil 2 von 3, Schritt 2 von 3 unterbrochen. Dort weitermachen?");

    CutOffRun()
    {
        writeFile(plan, "Sorvana Arbeitsplan 1\r\nName=Serie\r\nEinheit=mm\r\n"
                        "Schritt\r\nWerkzeug=3\r\nPosition X=10 Y=20\r\n"
                        "Schritt\r\nPosition X=30 Y=20\r\n"
                        "Schritt\r\nPosition X=30 Y=40\r\n");
    }
    void runAndPullThePlug()
    {
        host.tool = 0;  // asked for at step 1
        open();
        openThroughDialog(plan);
        type("Teile", QStringLiteral("3"));
        dialogs.answer({true});
        click("Abarbeiten");
        for (int i = 0; i < 4; ++i)
            click("Weiter");
        ASSERT_EQ(label("Teil"), QStringLiteral("Teil 2 von 3"));
        ASSERT_EQ(questions().last(), QStringLiteral("Werkzeug 3 einsetzen?"));
        ASSERT_EQ(label("Schritt"), QStringLiteral("Schritt 2 von 3 – Position"));
        window.reset();
    }
    // The next session: its window, and the plan opened at the start as the wiring opens it.
    void startAgain()
    {
        host = RecordingHost{};
        host.folder = folder.path();
        dialogs.shown.clear();
        window = std::make_unique<TArbeitsplan>(dialogs, host);
        ASSERT_TRUE(window->openPlan(plan));
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 10000));
    }
    bool running() { return !control("Abarbeitung")->isHidden(); }
};

// "Ja": the plan's tool question as at "Abarbeiten", then part 2 at step 2, and its positions
// logged as part 2 of 3; every "Weiter" keeps the new place. "Ende" forgets the run: the next
// session offers nothing.
TEST_F(CutOffRun, JaGoesOnWhereTheRunStood)
{
    ASSERT_NO_FATAL_FAILURE(runAndPullThePlug());
    ASSERT_NO_FATAL_FAILURE(startAgain());
    dialogs.answer({true, true});
    window->offerInterruptedRun();
    EXPECT_EQ(questions(), (QStringList{question, QStringLiteral("Werkzeug 3 einsetzen?")}));
    EXPECT_EQ(host.tool, 3);
    ASSERT_TRUE(running());
    EXPECT_EQ(label("Teil"), QStringLiteral("Teil 2 von 3"));
    EXPECT_EQ(label("Schritt"), QStringLiteral("Schritt 2 von 3 – Position"));
    EXPECT_EQ(label("ZielX"), QStringLiteral("30,000"));
    EXPECT_EQ(label("ZielY"), QStringLiteral("20,000"));
    EXPECT_EQ(entry("Teile"), QStringLiteral("3"));
    EXPECT_TRUE(control("Zurueck")->isEnabled());

    machineAt(30, 20);
    click("Weiter");
    ASSERT_EQ(host.holes.size(), 1u);
    EXPECT_EQ(host.holes[0].plan, (HolePlanContext{QStringLiteral("Serie"), 2, 3, 2, 3}));
    EXPECT_TRUE(host.holes[0].inTolerance);
    EXPECT_EQ(label("Schritt"), QStringLiteral("Schritt 3 von 3 – Position"));
    EXPECT_TRUE(readFile(stateFile).endsWith("Teile=3\r\nTeil=2\r\nSchritt=3\r\nLoch=1\r\n")) << readFile(stateFile).toStdString();

    click("Ende");
    EXPECT_FALSE(QFile::exists(stateFile));
    ASSERT_NO_FATAL_FAILURE(startAgain());
    window->offerInterruptedRun();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

// "Nein": the plan in its table as today, "Abarbeiten" from part 1; the run is forgotten, so
// the next session does not offer it again.
TEST_F(CutOffRun, NeinKeepsThePlanInItsTable)
{
    ASSERT_NO_FATAL_FAILURE(runAndPullThePlug());
    ASSERT_NO_FATAL_FAILURE(startAgain());
    dialogs.answer({false});
    window->offerInterruptedRun();
    EXPECT_EQ(questions(), QStringList{question});
    EXPECT_FALSE(running());
    EXPECT_TRUE(host.statusTexts.isEmpty());
    EXPECT_FALSE(QFile::exists(stateFile));
    dialogs.answer({true});
    click("Abarbeiten");
    EXPECT_EQ(label("Teil"), QStringLiteral("Teil 1 von 1"));
    EXPECT_EQ(label("Schritt"), QStringLiteral("Schritt 1 von 3 – Position"));

    ASSERT_NO_FATAL_FAILURE(runAndPullThePlug());
    ASSERT_NO_FATAL_FAILURE(startAgain());
    dialogs.answer({false});
    window->offerInterruptedRun();
    ASSERT_NO_FATAL_FAILURE(startAgain());
    window->offerInterruptedRun();
    EXPECT_TRUE(dialogs.shown.empty()) << "offered once: " << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

// The plan file changed since the run was cut off: not offered, said in the status bar.
TEST_F(CutOffRun, AChangedPlanIsNotOffered)
{
    ASSERT_NO_FATAL_FAILURE(runAndPullThePlug());
    writeFile(plan, readFile(plan).replace("X=30 Y=40", "X=30 Y=45"));
    ASSERT_NO_FATAL_FAILURE(startAgain());
    window->offerInterruptedRun();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(host.statusTexts, QStringList{QStringLiteral("Der Arbeitsplan „Serie“ wurde seit dem unterbrochenen Lauf "
                                                           "geändert: der Lauf wird nicht fortgesetzt.")});
    EXPECT_FALSE(running());
    EXPECT_FALSE(QFile::exists(stateFile));
}


// "Restweg" is the one setting of every guide: the window shows and changes the host's.
TEST_F(PlanWindow, RestwegIsTheSharedSetting)
{
    host.toGo = true;
    open();
    click("PositionUebernehmen");
    click("Abarbeiten");
    auto* restweg = control<QAbstractButton>("Restweg");
    EXPECT_TRUE(restweg->isChecked()) << "taken from the host when the window became active";
    const int middle = restweg->height() / 2;
    QTest::mouseClick(restweg, Qt::LeftButton, {}, QPoint(middle, middle));
    EXPECT_FALSE(host.toGo);
    window->setDistanceToGo(true);
    EXPECT_TRUE(restweg->isChecked());
}

}  // namespace
}  // namespace sorvana
