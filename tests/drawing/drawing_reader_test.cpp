// The DXF reader on files ezdxf wrote (make_fixtures.py, run with Debian's Python): R12 and
// R2018, with and without units, blocks inserted straight, turned, scaled and mirrored,
// arrays, mirrored entities, nested blocks; each compared with the geometry the script gave
// ezdxf and with ezdxf's own expansion into world coordinates. Damaged files, files beyond
// the limits and a block that holds itself are refused with a message naming a line.
// Numbers are read the same under a German C locale, and from a device that gives its bytes
// a few at a time.

#include "drawing/Drawing.h"
#include "drawing/HoleChoice.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <memory>

#include "support/QtPrinters.h"

namespace sorvana {
namespace {

// Reads DXF files made by a Python script and compares the holes, lines and arcs found with the
// script's manifest, which holds both the geometry as given and ezdxf's own expansion of the
// blocks. The script runs once for the whole suite, and its folder and manifest are shared by the
// tests, which only read them. Geometry is turned into rows of numbers in a form that does not
// depend on direction, and these rows are matched within a small tolerance. Other tests cover
// refusals with their line numbers, the limits, slow streams, and the way from holes to drilling
// positions.
constexpr double kClose = 1e-9;

class DrawingFixtures : public testing::Test {
protected:
    // The folder and manifest are static because this runs once, before the first test of the
    // suite. The assertions stop at the first thing missing: the folder, the script's end and exit
    // code, the manifest, its list of fixtures.
    static void SetUpTestSuite()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(folder_->isValid());
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(SORVANA_SOURCE_DIR "/tests/drawing/make_fixtures.py"), folder_->path()});
        ASSERT_TRUE(python.waitForFinished(120000)) << "make_fixtures.py did not end";
        ASSERT_EQ(python.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(python.exitCode(), 0) << "make_fixtures.py (needs python3-ezdxf) failed:\n"
                                        << python.readAllStandardError().toStdString();
        QFile file(folder_->filePath(QStringLiteral("manifest.json")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Text that is not valid JSON gives an empty object here, which the check on the fixtures
        // list below then reports.
        manifest_ = QJsonDocument::fromJson(file.readAll()).object();
        ASSERT_FALSE(manifest_.value(QStringLiteral("fixtures")).toArray().isEmpty());
    }
    // Destroying the temporary folder also deletes the generated files, so it waits until the last
    // test of the suite is over.
    static void TearDownTestSuite() { folder_.reset(); }

    void SetUp() override
    {
        // A failed assertion in SetUpTestSuite leaves only that function. Without this check the
        // tests would go on, and a loop over an empty manifest would find nothing to compare.
        if (!folder_ || manifest_.isEmpty())
            GTEST_FAIL() << "no fixtures";
    }

    static QString path(const QString& name) { return folder_->filePath(name); }
    static QJsonArray fixtures() { return manifest_.value(QStringLiteral("fixtures")).toArray(); }
    static QJsonObject fixture(const QString& name)
    {
        for (const QJsonValue v : fixtures())
            if (v.toObject().value(QStringLiteral("file")).toString() == name)
                return v.toObject();
        ADD_FAILURE() << "no fixture " << name.toStdString();
        return {};
    }
    static QByteArray bytes(const QString& name)
    {
        QFile file(path(name));
        // An ASSERT cannot stand in a function that returns a value, so a failed open is recorded
        // and the caller gets empty bytes.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    // The text of line `n` (from 1) of the file, without its blanks.
    static QString lineText(const QString& name, int n)
    {
        // Splitting at the line feed leaves the carriage return of a CR LF file at the end of the
        // line; the trimming below removes it together with the padding in front of group codes.
        const QList<QByteArray> lines = bytes(name).split('\n');
        // An impossible number gives a readable marker instead of an index outside the list, so a
        // comparison fails with the number in its message.
        if (n < 1 || n > lines.size())
            return QStringLiteral("<no line %1>").arg(n);
        return QString::fromLatin1(lines[n - 1].trimmed());
    }

    static inline std::unique_ptr<QTemporaryDir> folder_;
    static inline QJsonObject manifest_;
};

// Takes the first `width` numbers of each inner array. A missing or non-numeric cell becomes 0
// without a complaint, so `width` has to fit what the manifest holds.
std::vector<std::vector<double>> rows(const QJsonValue& value, int width)
{
    std::vector<std::vector<double>> out;
    for (const QJsonValue row : value.toArray()) {
        std::vector<double> r;
        for (int i = 0; i < width; ++i)
            r.push_back(row.toArray().at(i).toDouble());
        out.push_back(r);
    }
    return out;
}

bool sameRow(const std::vector<double>& a, const std::vector<double>& b)
{
    if (a.size() != b.size())
        return false;
    // The tolerance is absolute for small values and relative for large ones: an expected 0.5
    // allows 1e-9, an expected 1000 allows 1e-6. It is scaled by `b`, so the expected row goes
    // second.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i] - b[i]) > kClose * std::max(1.0, std::abs(b[i])))
            return false;
    return true;
}

// Every row of `expected` matched by one of `found`, each used once.
void expectSameRows(std::vector<std::vector<double>> found, const std::vector<std::vector<double>>& expected, const char* what)
{
    // Equal sizes together with one removal per match mean that nothing is left over in `found`. A
    // duplicate in the expected rows therefore needs its own duplicate in the drawing. `found` is
    // a copy, so the caller's rows stay whole.
    ASSERT_EQ(found.size(), expected.size()) << what;
    for (const auto& e : expected) {
        const auto match = std::find_if(found.begin(), found.end(), [&](const auto& f) { return sameRow(f, e); });
        ASSERT_NE(match, found.end()) << what << ": nothing at " << testing::PrintToString(e) << " in "
                                      << testing::PrintToString(found);
        found.erase(match);
    }
}

std::vector<double> holeRow(const DrawingHole& h) { return {h.x, h.y, h.diameter}; }

// A line by its ends, whichever comes first.
std::vector<double> lineRow(double x1, double y1, double x2, double y2)
{
    // Pairs compare by x first and by y only when x is equal. A line from (5, 0) to (1, 2) is thus
    // written as 1, 2, 5, 0, the same as the line drawn the other way round.
    if (std::make_pair(x1, y1) > std::make_pair(x2, y2))
        return {x2, y2, x1, y1};
    return {x1, y1, x2, y2};
}

double radians(double degrees) { return degrees * M_PI / 180; }

// An arc by its centre, radius, ends (whichever first) and the point halfway along it.
std::vector<double> arcRow(const DrawingArc& a)
{
    // Adding 360 keeps an arc across the zero direction positive: from 350 to 10 degrees gives 20.
    // Equal angles, or 0 and 360, give 0 here, which stands for the full circle.
    double sweep = std::fmod(a.endAngle - a.startAngle + 360, 360);
    if (sweep == 0)
        sweep = 360;
    const double mid = radians(a.startAngle + sweep / 2);
    std::vector<double> row{a.x, a.y, a.radius};
    // The ends alone would not tell an arc from the rest of its circle: 0 to 90 and 90 to 0
    // degrees have the same two ends. The halfway points, at 45 and 225 degrees, keep them apart.
    const std::vector<double> ends = lineRow(a.x + a.radius * std::cos(radians(a.startAngle)), a.y + a.radius * std::sin(radians(a.startAngle)),
                                             a.x + a.radius * std::cos(radians(a.endAngle)), a.y + a.radius * std::sin(radians(a.endAngle)));
    row.insert(row.end(), ends.begin(), ends.end());
    row.push_back(a.x + a.radius * std::cos(mid));
    row.push_back(a.y + a.radius * std::sin(mid));
    return row;
}

// Arcs written in the manifest as centre, radius, start and end angle.
DrawingArc givenArc(const std::vector<double>& r) { return {r[0], r[1], r[2], r[3], r[4], 0}; }

TEST_F(DrawingFixtures, EveryFileEzdxfWroteGivesTheHolesLinesAndArcsItWasGiven)
{
    // The reader must not lean on the C library's locale, which is German here.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",") << "the tests run in the German locale";
    int read = 0;
    for (const QJsonValue value : fixtures()) {
        const QJsonObject f = value.toObject();
        // Files that must be refused have a test of their own.
        if (f.contains(QStringLiteral("refused")))
            continue;
        const QString name = f.value(QStringLiteral("file")).toString();
        SCOPED_TRACE(name.toStdString());
        const DrawingRead result = readDrawingFile(path(name));
        ASSERT_TRUE(result.drawing) << result.message.toStdString();
        const Drawing& d = *result.drawing;
        ++read;

        // Holes as given, with their layer and the line of the entity that brought them.
        const QJsonArray given = f.value(QStringLiteral("holes")).toArray();
        // Checked before the loop, which uses the manifest's index on the drawing's holes.
        ASSERT_EQ(d.holes.size(), static_cast<size_t>(given.size()));
        std::vector<std::vector<double>> found;
        for (const DrawingHole& h : d.holes)
            found.push_back(holeRow(h));
        // Where the manifest promises an order, holes are compared one by one, along with their
        // layer and source line. Otherwise only the positions and diameters are matched, in
        // whatever order they come.
        if (f.value(QStringLiteral("ordered")).toBool()) {
            for (qsizetype i = 0; i < given.size(); ++i) {
                // One row holds x, y, diameter, the layer's name and the text expected on the
                // source line.
                const QJsonArray g = given[i].toArray();
                const DrawingHole& h = d.holes[i];
                SCOPED_TRACE(i);
                EXPECT_TRUE(sameRow(holeRow(h), {g[0].toDouble(), g[1].toDouble(), g[2].toDouble()}))
                    << testing::PrintToString(holeRow(h));
                // The layer is an index into the drawing's list, so its range is asserted before
                // it is used.
                ASSERT_GE(h.layer, 0);
                ASSERT_LT(h.layer, d.layers.size());
                EXPECT_EQ(d.layers[h.layer], g[3].toString());
                EXPECT_EQ(lineText(name, h.sourceLine), g[4].toString());
            }
        } else {
            expectSameRows(found, rows(f.value(QStringLiteral("holes")), 3), "holes as given");
        }
        // ... and as ezdxf expands the blocks itself.
        const QJsonObject oracle = f.value(QStringLiteral("oracle")).toObject();
        // The comparison with ezdxf's expansion is made for ordered files too, so a mistake in the
        // geometry written down by the script would also show.
        expectSameRows(found, rows(oracle.value(QStringLiteral("holes")), 3), "holes as ezdxf places them");

        std::vector<std::vector<double>> lines;
        for (const DrawingLine& l : d.lines)
            lines.push_back(lineRow(l.x1, l.y1, l.x2, l.y2));
        std::vector<std::vector<double>> oracleLines;
        for (const auto& r : rows(oracle.value(QStringLiteral("lines")), 4))
            oracleLines.push_back(lineRow(r[0], r[1], r[2], r[3]));
        expectSameRows(lines, oracleLines, "lines as ezdxf places them");
        std::vector<std::vector<double>> arcs;
        for (const DrawingArc& a : d.arcs)
            arcs.push_back(arcRow(a));
        std::vector<std::vector<double>> oracleArcs;
        // A row is centre, radius, two ends and the halfway point. Only the ends are put in order,
        // to match what arcRow builds; the halfway point has no direction and is taken over as it
        // is.
        for (auto r : rows(oracle.value(QStringLiteral("arcs")), 9)) {
            const std::vector<double> ends = lineRow(r[3], r[4], r[5], r[6]);
            oracleArcs.push_back({r[0], r[1], r[2], ends[0], ends[1], ends[2], ends[3], r[7], r[8]});
        }
        expectSameRows(arcs, oracleArcs, "arcs as ezdxf places them");
        // The geometry as given is optional in the manifest, while the expanded geometry is
        // compared for every file read here.
        if (f.contains(QStringLiteral("lines"))) {
            std::vector<std::vector<double>> givenLines;
            for (const auto& r : rows(f.value(QStringLiteral("lines")), 4))
                givenLines.push_back(lineRow(r[0], r[1], r[2], r[3]));
            expectSameRows(lines, givenLines, "lines as given");
        }
        if (f.contains(QStringLiteral("arcs"))) {
            std::vector<std::vector<double>> givenArcs;
            for (const auto& r : rows(f.value(QStringLiteral("arcs")), 5))
                givenArcs.push_back(arcRow(givenArc(r)));
            expectSameRows(arcs, givenArcs, "arcs as given");
            // Rows are built from sines and cosines and would hide an angle such as -90 or 450, so
            // the range from 0 to below 360 is checked on the angles themselves.
            for (const DrawingArc& a : d.arcs) {
                EXPECT_GE(a.startAngle, 0);
                EXPECT_LT(a.startAngle, 360);
                EXPECT_GE(a.endAngle, 0);
                EXPECT_LT(a.endAngle, 360);
            }
        }
        if (f.contains(QStringLiteral("layers"))) {
            QStringList layers;
            for (const QJsonValue l : f.value(QStringLiteral("layers")).toArray())
                layers.append(l.toString());
            EXPECT_EQ(d.layers, layers);
        }
        if (f.contains(QStringLiteral("units"))) {
            const QJsonObject u = f.value(QStringLiteral("units")).toObject();
            EXPECT_EQ(d.units.code, u.value(QStringLiteral("code")).toInt());
            EXPECT_EQ(d.units.millimetres, u.value(QStringLiteral("millimetres")).toDouble());
            // Where the manifest names no measurement, -1 is expected; a plain toInt would give 0,
            // which could be taken for a real value.
            EXPECT_EQ(d.units.measurement, u.value(QStringLiteral("measurement")).toInt(-1));
            // A factor of 0 in the manifest stands for a drawing without a known unit, for which
            // the function must return nothing rather than 0.
            EXPECT_EQ(fileMillimetresPerUnit(d).has_value(), u.value(QStringLiteral("millimetres")).toDouble() > 0);
        }
    }
    // The loop takes its cases from the manifest, so a lower bound keeps the test from passing
    // when few or no files were read.
    EXPECT_GE(read, 10);
}

TEST_F(DrawingFixtures, DamagedFilesAndBlocksThatHoldThemselvesAreRefusedNamingTheLine)
{
    int refused = 0;
    for (const QJsonValue value : fixtures()) {
        const QJsonObject f = value.toObject();
        if (!f.contains(QStringLiteral("refused")))
            continue;
        const QString name = f.value(QStringLiteral("file")).toString();
        SCOPED_TRACE(name.toStdString());
        const QJsonObject r = f.value(QStringLiteral("refused")).toObject();
        const DrawingRead result = readDrawingFile(path(name));
        ++refused;
        ASSERT_FALSE(result.drawing);
        // Lines count from 1, and the message must carry the same number as the result's field.
        ASSERT_GE(result.line, 1);
        EXPECT_TRUE(result.message.startsWith(QStringLiteral("Zeile %1: ").arg(result.line))) << result.message.toStdString();
        EXPECT_TRUE(result.message.contains(r.value(QStringLiteral("contains")).toString())) << result.message.toStdString();
        // The manifest may pin the place by the text found there, by the number, or by neither; a
        // number is checked only where the script gave one.
        if (r.value(QStringLiteral("lineText")).isString()) {
            EXPECT_EQ(lineText(name, result.line), r.value(QStringLiteral("lineText")).toString()) << result.message.toStdString();
        }
        if (r.value(QStringLiteral("line")).isDouble()) {
            EXPECT_EQ(result.line, r.value(QStringLiteral("line")).toInt());
        }
        // A file with n line feeds has at most n + 1 lines, the last one possibly empty. A file
        // that breaks off may be reported at that place but not beyond it.
        EXPECT_LE(result.line, bytes(name).count('\n') + 1);
    }
    EXPECT_GE(refused, 7);
}

TEST_F(DrawingFixtures, EachLimitEndsTheReadingWithItsMessage)
{
    struct Case {
        const char* file;
        DrawingLimits limits;
        const char* message;
    };
    // Each set of limits lowers a single value and leaves the others at their defaults, so the
    // message shows which limit ended the reading.
    DrawingLimits entities;
    entities.entities = 3;
    DrawingLimits items;
    items.items = 20;  // the array's 18 cells and their holes are more
    DrawingLimits depth;
    depth.depth = 2;
    DrawingLimits size;
    // The limit is written with a German thousands point in the message: 2000 becomes "2.000".
    size.bytes = 2000;
    DrawingLimits line;
    line.lineLength = 7;
    const Case cases[] = {
        {"r2018_mm.dxf", entities, "Die Zeichnung hat mehr als 3 Objekte."},
        {"arrays.dxf", items, "Die Zeichnung ergibt mit ihren Blöcken mehr als 20 Objekte."},
        {"nested.dxf", depth, "Die Blöcke sind tiefer als 2 Ebenen ineinander eingefügt."},
        {"r2018_mm.dxf", size, "Die Datei ist größer als 2.000 Bytes."},
        {"r2018_mm.dxf", line, "Die Zeile ist länger als 7 Zeichen."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const DrawingRead result = readDrawingFile(path(QString::fromLatin1(c.file)), c.limits);
        ASSERT_FALSE(result.drawing);
        // The prefix is built from the result's own line, so this checks the wording and that the
        // two agree. The exact place is checked below for the line length.
        EXPECT_EQ(result.message, QStringLiteral("Zeile %1: %2").arg(result.line).arg(QString::fromUtf8(c.message)));
    }
    // The line of the first line too long: "SECTION" and the codes fit, "$ACADVER" does not.
    EXPECT_EQ(readDrawingFile(path(QStringLiteral("r2018_mm.dxf")), line).line, 6);
    // Group codes and values alternate, so values stand on even lines: SECTION on 2, the section's
    // name on 4, the first variable on 6. "$ACADVER" has 8 characters, one more than the limit of
    // 7.
    EXPECT_EQ(lineText(QStringLiteral("r2018_mm.dxf"), 6), QStringLiteral("$ACADVER"));
    // The same files within the limits are read.
    for (const char* file : {"r2018_mm.dxf", "arrays.dxf", "nested.dxf"})
        EXPECT_TRUE(readDrawingFile(path(QString::fromLatin1(file))).drawing) << file;
}

// A device that gives a file's bytes a few at a time and cannot seek or tell its size, as a
// stream would: the reader must not need more.
class Trickle : public QIODevice {
public:
    explicit Trickle(QByteArray bytes) : bytes_(std::move(bytes)) {}
    bool isSequential() const override { return true; }
    // The base class keeps bytes it has already fetched in a buffer of its own. They must be
    // added, or the device would seem empty while some are still unread.
    qint64 bytesAvailable() const override { return bytes_.size() - at_ + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 most) override
    {
        // At most 7 bytes at a time, so longer lines are split over several reads and the breaks
        // fall in different places from line to line.
        const qint64 n = std::min<qint64>({most, 7, bytes_.size() - at_});
        // On a sequential device 0 would mean that nothing is there at the moment; -1 says that no
        // more will come.
        if (n <= 0)
            return -1;
        std::copy_n(bytes_.constData() + at_, n, data);
        at_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 at_ = 0;
};

TEST_F(DrawingFixtures, AStreamGivingAFewBytesAtATimeReadsAsTheFile)
{
    // The truncated file is in the list so that a refusal is compared as well; its message, line
    // number included, must be the same from the stream.
    for (const char* file : {"r12_plain.dxf", "r2018_blocks.dxf", "mirrored.dxf", "truncated.dxf"}) {
        SCOPED_TRACE(file);
        const DrawingRead fromFile = readDrawingFile(path(QString::fromLatin1(file)));
        Trickle stream(bytes(QString::fromLatin1(file)));
        ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
        const DrawingRead fromStream = readDrawing(stream);
        EXPECT_EQ(fromStream.message, fromFile.message);
        ASSERT_EQ(fromStream.drawing.has_value(), fromFile.drawing.has_value());
        if (!fromFile.drawing)
            continue;
        ASSERT_EQ(fromStream.drawing->holes.size(), fromFile.drawing->holes.size());
        // Compared without a tolerance: the same digits must give the same numbers, however the
        // bytes were cut up.
        for (size_t i = 0; i < fromFile.drawing->holes.size(); ++i)
            EXPECT_EQ(holeRow(fromStream.drawing->holes[i]), holeRow(fromFile.drawing->holes[i]));
        EXPECT_EQ(fromStream.drawing->arcs.size(), fromFile.drawing->arcs.size());
        EXPECT_EQ(fromStream.drawing->layers, fromFile.drawing->layers);
    }
}

TEST(DrawingReader, AFileThatIsNoDxfIsToldSo)
{
    struct Case {
        QByteArray bytes;
        const char* message;
    };
    const Case cases[] = {
        {"", "Zeile 1: Die Datei ist leer."},
        {"Sorvana Arbeitsplan 1\r\nName=Flansch\r\n", "Zeile 1: Die Datei ist keine DXF-Datei (sie beginnt nicht mit einem Gruppencode)."},
        {"  0\nCIRCLE\n 10\n1.0\n", "Zeile 2: Die Datei ist keine DXF-Datei (sie beginnt nicht mit SECTION)."},
    };
    for (const Case& c : cases) {
        QByteArray bytes = c.bytes;
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        const DrawingRead result = readDrawing(buffer);
        EXPECT_FALSE(result.drawing);
        EXPECT_EQ(result.message, QString::fromUtf8(c.message));
    }
}

// Nothing was read, so the message has no line prefix, and it gives the file's name without its
// folder.
TEST_F(DrawingFixtures, AFileThatCannotBeOpenedIsNamed)
{
    const DrawingRead result = readDrawingFile(path(QStringLiteral("Fehlt.dxf")));
    EXPECT_FALSE(result.drawing);
    EXPECT_EQ(result.message, QStringLiteral("Die Datei Fehlt.dxf kann nicht geöffnet werden."));
}

// Where the reader meets the choices: an inch drawing's holes grouped, labelled, ordered
// and measured from a corner, in millimetres.
TEST_F(DrawingFixtures, AnInchDrawingsHolesBecomeGroupsAndPositionsInMillimetres)
{
    const DrawingRead result = readDrawingFile(path(QStringLiteral("r2018_inch.dxf")));
    ASSERT_TRUE(result.drawing);
    const Drawing& d = *result.drawing;
    const std::optional<double> unit = fileMillimetresPerUnit(d);
    ASSERT_EQ(unit, 25.4);
    // Only the layer "Bohrungen": the point on "Körner" is left out.
    std::vector<bool> shown(d.layers.size(), false);
    // One flag for each layer, by the index that the holes carry.
    shown[d.layers.indexOf(QStringLiteral("Bohrungen"))] = true;
    const std::vector<HoleGroup> groups = groupHoles(d, *unit, shown);
    ASSERT_EQ(groups.size(), 3u);
    // Groups come in order of diameter, and labels are in the unit asked for: 6 inches are 152.4
    // mm, 8 are 203.2 mm, 8.5 are 215.9 mm.
    EXPECT_EQ(groupLabel(groups[0], LengthUnit::Millimetre), QStringLiteral("Ø 152,4 – 1 Bohrung"));
    EXPECT_EQ(groupLabel(groups[1], LengthUnit::Millimetre), QStringLiteral("Ø 203,2 – 1 Bohrung"));
    EXPECT_EQ(groupLabel(groups[2], LengthUnit::Millimetre), QStringLiteral("Ø 215,9 – 2 Bohrungen"));
    EXPECT_EQ(groupLabel(groups[2], LengthUnit::Inch), QStringLiteral("Ø 8,5 – 2 Bohrungen"));
    const std::vector<DrawingPoint> centres = centresInMillimetres(d, groups[2].holes, *unit);
    const DrawingPoint datum = datumPoint({DatumKind::Corner, {}, BoxCorner::LowerLeft}, centres);
    // The corner belongs to the box around the two centres (12.5, 7.25) and (-30.125, 40.5), in
    // inches. It takes its x from one and its y from the other, so no hole lies on it.
    EXPECT_EQ(datum, (DrawingPoint{-30.125 * 25.4, 7.25 * 25.4}));
    const std::vector<int> order = orderHoles(centres, HoleOrder::NearestNext, datum);
    // From the datum, hole 1 is 40.5 - 7.25 = 33.25 inches away and hole 0 is 12.5 + 30.125 =
    // 42.625, so the nearer hole 1 comes first.
    ASSERT_EQ(order, (std::vector<int>{1, 0}));
    const std::vector<DrawingPoint> inches = relativePositions({centres[order[0]], centres[order[1]]}, datum, LengthUnit::Inch);
    // The centres went to millimetres and back to inches, so the values are compared with a tiny
    // margin for rounding.
    EXPECT_NEAR(inches[0].x, 0, 1e-12);
    EXPECT_NEAR(inches[0].y, 40.5 - 7.25, 1e-12);
    EXPECT_NEAR(inches[1].x, 12.5 + 30.125, 1e-12);
    EXPECT_NEAR(inches[1].y, 0, 1e-12);
}

}  // namespace
}  // namespace sorvana
