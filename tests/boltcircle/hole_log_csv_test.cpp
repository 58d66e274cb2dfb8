// Texts from outside in the CSV files a spreadsheet opens: a plan's name in the hole log and
// the notes of its steps in the plan's CSV export, both written by the real windows into the
// program folder and read back by Python's csv module. A text that begins like a formula
// stays a text, a quote or a semicolon swallows no rows and splits no cells, and both files
// write a text alike.

#include "app/PlanWiring.h"
#include "app/ProgramWindows.h"
#include "plans/ui/TArbeitsplan.h"
#include "support/WindowsFixture.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace sorvana {
namespace {

// The rows of a semicolon CSV file as Python's csv module reads them.
QList<QStringList> readCsv(const QString& path)
{
    static const char* script = "import csv, json, sys\n"
                                "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                                "    json.dump(list(csv.reader(f, delimiter=';')), sys.stdout)\n";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script), path});
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    QList<QStringList> rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray())
            cells << cell.toString();
        rows << cells;
    }
    return rows;
}

struct HoleLogCsv : test::WindowsFixture {
    TArbeitsplan& plan = windows.plans->window();

    HoleLogCsv()
    {
        core.state.cycleCount = 1;  // past the first cycle's port search
        for (AxisId axis : {AxisId::X, AxisId::Y})
            core.settingsOf(axis).periodLength = 0.001;
        core.bAxisWindowOn = false;  // positions of X, Y and Z
        deviceDelivers();
        showMainWindow();
    }
    void machineAt(double x, double y)
    {
        core.sample.channelValue[channelOf(AxisId::X)] = x * 1000;
        core.sample.channelValue[channelOf(AxisId::Y)] = y * 1000;
        w.SchleifeTimer();
    }
    template <typename T = QWidget>
    T* control(const char* name)
    {
        T* c = plan.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void click(const char* button) { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }
    // The text into the entry, taken with Enter.
    void enter(const char* entry, const QString& text)
    {
        QLineEdit* e = control<QLineEdit>(entry);
        e->setFocus();
        e->setText(text);
        QTest::keyClick(e, Qt::Key_Return);
    }
    QString path(const char* name) const { return QDir(folder.path()).filePath(QString::fromUtf8(name)); }
};

TEST_F(HoleLogCsv, TextsFromOutsideStayTextsInTheHoleLogAndTheExport)
{
    struct Text {
        const char* written;
        const char* read;  // what the spreadsheet's cell holds
    };
    const Text texts[] = {
        {R"(=HYPERLINK("http://beispiel.invalid";"Klick"))", R"('=HYPERLINK("http://beispiel.invalid";"Klick"))"},
        {"+49 Bohrung", "'+49 Bohrung"},
        {"-Seite B", "'-Seite B"},
        {"@SUMME(A1:A9)", "'@SUMME(A1:A9)"},
        {R"("Flansch)", R"("Flansch)"},
        {"Flansch; Seite A", "Flansch; Seite A"},
    };
    const int n = static_cast<int>(std::size(texts));

    // A plan of one position per text, each text its note.
    w.action("Arbeitsplan1")->trigger();
    for (int i = 0; i < n; ++i) {
        machineAt(10 * (i + 1), 5);
        click("PositionUebernehmen");
        enter("Hinweis", QString::fromUtf8(texts[i].written));
    }
    ASSERT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
    dialogs.chooseFile(path("Plan.csv"));
    click("CsvExportieren");

    // The plan run once under each text as its name: every position into the hole log.
    for (const Text& name : texts) {
        enter("Name", QString::fromUtf8(name.written));
        click("Abarbeiten");
        for (int i = 0; i < n; ++i) {
            machineAt(10 * (i + 1), 5);
            click("Weiter");
        }
        click("Bearbeiten");
    }
    dialogs.shown.erase(dialogs.shown.begin());  // the export's file dialog
    ASSERT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('\n')).toStdString();

    const QList<QStringList> exported = readCsv(path("Plan.csv"));
    ASSERT_EQ(exported.size(), n + 1) << "the header and one row per position";
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(texts[i].written);
        ASSERT_EQ(exported[i + 1].size(), 7);
        EXPECT_EQ(exported[i + 1][0], QString::number(i + 1));
        EXPECT_EQ(exported[i + 1][6], QString::fromUtf8(texts[i].read));
    }

    const QList<QStringList> log = readCsv(path("Bohrprotokoll.csv"));
    ASSERT_EQ(log.size(), 1 + n * n) << "the plan header and every position of every run";
    EXPECT_EQ(log[0].value(15), QStringLiteral("Arbeitsplan"));
    for (int run = 0; run < n; ++run) {
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE(QStringLiteral("%1, position %2").arg(QString::fromUtf8(texts[run].written)).arg(i + 1).toStdString());
            const QStringList& line = log[1 + run * n + i];
            ASSERT_EQ(line.size(), 20);
            EXPECT_EQ(line[2], QStringLiteral("Position"));
            EXPECT_EQ(line[4], QStringLiteral("%1,000").arg(10 * (i + 1))) << "target X";
            EXPECT_EQ(line[15], QString::fromUtf8(texts[run].read));
            EXPECT_EQ(line[18], QString::number(i + 1)) << "the step";
        }
    }
}

}  // namespace
}  // namespace sorvana
