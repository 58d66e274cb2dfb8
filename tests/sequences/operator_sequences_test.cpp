// Random operator sequences through the real windows (offscreen): presets with plain
// numbers and arithmetic of any length, Nullen, CE, Ref with its mark found, Halbieren,
// undo and redo, Zoll, tools and zero points with their compensation, the bolt-hole
// circle, a USB unit that stops delivering, and restarts with the datum journal; all on
// scales with error compensation (linear factors and error tables from the program folder).
// After every step the properties below must hold whatever came before; RapidCheck
// shrinks a failing sequence to a short one and prints it with the way to run it again.
//
// The run is the same every time (a fixed seed, in tests/CMakeLists.txt). To explore:
//   RC_PARAMS="seed=1234 max_success=500" build/tests/test_sequences

#include "app/ProgramWindows.h"
#include "boltcircle/ui/TTeilkreis.h"
#include "core/SensorLibrary.h"
#include "platform/Dialogs.h"
#include "platform/WindowStacking.h"
#include "platform/widgets/ScratchTextMeasure.h"
#include "ui/ValueBox.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

// Texts in RapidCheck's reports as text.
inline void showValue(const QString& text, std::ostream& os) { os << '"' << text.toStdString() << '"'; }

namespace sorvana {
namespace {

// ---- the operator's steps ----------------------------------------------------------------

enum class Kind {
    Preset,      // terms (thousandths of the unit shown), as one number or as arithmetic
    Nullen,
    CE,
    Ref,         // the mark is found a cycle later
    Halbieren,
    Undo,
    Redo,
    UndoRun,     // undo the last `n` changes one by one, then redo them
    Zoll,
    Tool,        // tool number n, compensation mode `mode` on `axis`
    ZeroPoint,   // zero point n
    Move,        // the machine moves `axis` by n counts
    Unplug,      // the USB unit stops delivering, or delivers again
    Circle,      // the circle window: `mode` 0 open, confirm the centre and Start; 1 Weiter; 2 Ende;
                 // 3 the main window in front; 4 open it only
    Restart,     // `mode` 0: "Ja" to taking over the datums of the last run, 1: "Nein"
};

struct Step {
    Kind kind = Kind::Nullen;
    int axis = 0;  // X, Y, Z
    int n = 0;
    int mode = 0;
    std::vector<std::int64_t> terms;
    bool arithmetic = false;
};

const char* kindName(Kind k)
{
    static const char* const names[] = {"Preset", "Nullen", "CE", "Ref", "Halbieren", "Undo", "Redo", "UndoRun",
                                        "Zoll", "Tool", "ZeroPoint", "Move", "Unplug", "Circle", "Restart"};
    return names[static_cast<int>(k)];
}

}  // namespace
}  // namespace sorvana

namespace rc {

template <>
struct Arbitrary<sorvana::Step> {
    static Gen<sorvana::Step> arbitrary()
    {
        using sorvana::Kind;
        using sorvana::Step;
        // Terms mostly of everyday size, sometimes beyond the preset bounds.
        const auto term = gen::weightedOneOf<std::int64_t>({
            {6, gen::inRange<std::int64_t>(-200000, 200000)},
            {2, gen::inRange<std::int64_t>(-99999999, 99999999)},
            {1, gen::inRange<std::int64_t>(-20000000000, 20000000000)},
        });
        const auto axis = gen::inRange(0, 3);
        return gen::weightedOneOf<Step>({
            {6, gen::build<Step>(gen::set(&Step::kind, gen::just(Kind::Preset)), gen::set(&Step::axis, axis),
                                 gen::set(&Step::terms, gen::nonEmpty(gen::resize(4, gen::container<std::vector<std::int64_t>>(term)))),
                                 gen::set(&Step::arithmetic, gen::arbitrary<bool>()))},
            {3, gen::build<Step>(gen::set(&Step::kind, gen::element(Kind::Nullen, Kind::CE, Kind::Halbieren)),
                                 gen::set(&Step::axis, axis))},
            {2, gen::build<Step>(gen::set(&Step::kind, gen::just(Kind::Ref)), gen::set(&Step::axis, axis))},
            {4, gen::build<Step>(gen::set(&Step::kind, gen::element(Kind::Undo, Kind::Redo)))},
            {3, gen::build<Step>(gen::set(&Step::kind, gen::just(Kind::UndoRun)), gen::set(&Step::n, gen::inRange(1, 6)))},
            {1, gen::build<Step>(gen::set(&Step::kind, gen::just(Kind::Zoll)))},
            {2, gen::build<Step>(gen::set(&Step::kind, gen::just(Kind::Tool)), gen::set(&Step::axis, axis),
                                 gen::set(&Step::n, gen::inRange(0, 11)), gen::set(&Step::mode, gen::inRange(0, 3)))},
            {2, gen::build<Step>(gen::set(&Step::kind, gen::just(Kind::ZeroPoint)), gen::set(&Step::n, gen::inRange(0, 11)))},
            {4, gen::build<Step>(gen::set(&Step::kind, gen::just(Kind::Move)), gen::set(&Step::axis, axis),
                                 gen::set(&Step::n, gen::inRange(-50000, 50000)))},
            {1, gen::build<Step>(gen::set(&Step::kind, gen::just(Kind::Unplug)))},
            {6, gen::build<Step>(gen::set(&Step::kind, gen::just(Kind::Circle)), gen::set(&Step::mode, gen::inRange(0, 5)))},
            {2, gen::build<Step>(gen::set(&Step::kind, gen::just(Kind::Restart)), gen::set(&Step::mode, gen::inRange(0, 2)))},
        });
    }
};

}  // namespace rc

namespace sorvana {
namespace {

// RapidCheck prints a failing sequence through this.
void showValue(const Step& s, std::ostream& os)
{
    os << kindName(s.kind);
    switch (s.kind) {
    case Kind::Preset:
        os << " " << "XYZ"[s.axis] << (s.arithmetic ? " arithmetic" : " number");
        for (std::int64_t t : s.terms)
            os << " " << t;
        break;
    case Kind::Nullen:
    case Kind::CE:
    case Kind::Ref:
    case Kind::Halbieren:
        os << " " << "XYZ"[s.axis];
        break;
    case Kind::Tool:
        os << " T" << s.n << " " << "XYZ"[s.axis] << " mode " << s.mode;
        break;
    case Kind::ZeroPoint:
    case Kind::UndoRun:
        os << " " << s.n;
        break;
    case Kind::Move:
        os << " " << "XYZ"[s.axis] << " " << s.n;
        break;
    case Kind::Circle:
    case Kind::Restart:
        os << " " << s.mode;
        break;
    default:
        break;
    }
}

}  // namespace
}  // namespace sorvana

namespace sorvana {
namespace {

// ---- the device ------------------------------------------------------------------------

// A USB unit (model DX-1, with reference marks) as the library reports it. A reference
// run answers "approach" in the next reading and "found" in the one after.
class UsbUnit : public SensorLibrary {
public:
    void install(DeviceSample& s) override
    {
        s.status = 1;
        s.productId = 0x2A01;
    }
    void sensorwert(DeviceSample& s) override
    {
        for (int c = 0; c < 4; ++c) {
            if (runs[c] > 0 && --runs[c] == 0)
                reference[c] = 16;
            s.channelValue[c] = counts[c];
            s.channelReferenceState[c] = reference[c];
        }
        s.status = delivering ? 1 : 0;
        s.version = 105;
        s.productId = 0x2A01;
    }
    void referenceRun(int axisNumber) override
    {
        reference[axisNumber - 1] = 2;
        runs[axisNumber - 1] = 2;
    }
    void close() override {}

    std::array<double, 4> counts{};
    std::array<double, 4> reference{};
    std::array<int, 4> runs{};
    bool delivering = true;
};

// Message boxes as the operator answers them: "Ja" to the circle centre, to taking over
// the datum of the last run as the step says, "Nein" to every other question.
class OperatorAnswers : public Dialogs {
public:
    void error(const QString& text) override { errors << text; }
    bool question(const QString&, const QString& text) override
    {
        questions << text;
        return takeOver && text.startsWith(QStringLiteral("Nullpunkt von "));
    }
    bool takeOver = true;
    bool confirm(const QString& text) override
    {
        questions << text;
        return text == QStringLiteral("Steht die Fräsmaschine im Kreismittelpunkt?");
    }
    std::optional<QString> saveFileName(const FileDialogSpec&) override { return std::nullopt; }
    std::optional<QString> openFileName(const FileDialogSpec&) override { return std::nullopt; }
    QStringList errors;
    QStringList questions;
};

struct NoStacking : WindowStacking {
    void setTopmost(const QString&, bool) override {}
};

// ---- what the digits should read ---------------------------------------------------------

// `units` of 10^-decimals as the digits show them: "-12,345".
QString fixedText(std::int64_t units, int decimals)
{
    const bool negative = units < 0;
    const std::string digits = std::to_string(negative ? -units : units);
    std::string whole = digits.size() > static_cast<size_t>(decimals) ? digits.substr(0, digits.size() - decimals) : "0";
    std::string fraction = digits.size() > static_cast<size_t>(decimals) ? digits.substr(digits.size() - decimals) : digits;
    fraction.insert(0, static_cast<size_t>(decimals) - fraction.size(), '0');
    return QString::fromStdString((negative ? "-" : "") + whole + "," + fraction);
}

// A preset typed as one number, or as arithmetic of the terms: "12,5+(-3,25)-0,125".
QString presetText(const Step& s, int decimals)
{
    if (!s.arithmetic) {
        std::int64_t sum = 0;
        for (std::int64_t t : s.terms)
            sum += t;
        return fixedText(sum, decimals);
    }
    QString text;
    for (std::int64_t t : s.terms) {
        if (!text.isEmpty())
            text += t < 0 ? QStringLiteral("-") : QStringLiteral("+");
        else if (t < 0)
            text += QStringLiteral("-");
        text += fixedText(t < 0 ? -t : t, decimals);
    }
    return text;
}

// ---- one run of the program --------------------------------------------------------------

constexpr std::array<AxisId, 3> kLinear{AxisId::X, AxisId::Y, AxisId::Z};

// The tables every run of the program works with.
void fillTables(ProgramWindows& w)
{
    for (int t = 1; t <= kToolCount; ++t) {
        w.toolTable.setText(t, ToolField::Diameter, QString::number(t * 2));         // radius t mm
        w.toolTable.setText(t, ToolField::Length, QStringLiteral("%1,5").arg(t * 10)); // length 10t + 0,5
    }
    for (int r = 1; r <= 10; ++r)
        for (AxisId a : kLinear)
            w.zeroPointTable.setCoordinate(r, a, QStringLiteral("%1,25").arg(r * 7 + channelOf(a)));
}

// The scales' error compensation every run finds in the program folder: X a factor and a
// table, Y a table, Z a factor. The tables act once the marks are found.
void writeCompensation(const QString& folder)
{
    const std::pair<const char*, QByteArray> files[] = {
        {"Sorvana_Fräsen.ini", "[Fehlerkompensation]\r\nLinear X=240\r\nLinear Z=-125\r\n"},
        {"Kompensation_X.csv", "Position;Fehler\r\n-100;-0,012\r\n0;0\r\n50;0,004\r\n150;0,011\r\n"},
        {"Kompensation_Y.csv", "-200;0,02\n0;0\n200;-0,03\n"},
    };
    for (const auto& [name, bytes] : files) {
        QFile f(QDir(folder).filePath(QString::fromUtf8(name)));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write the compensation files");
    }
}

class Program {
public:
    explicit Program(const QString& folder, UsbUnit& unit)
        : windows_(core_, ProgramServices{dialogs_, measure_, stacking_, folder}), w(*windows_.main)
    {
        w.Timer1->stop();
        // The settings load of the start: it brings the compensation.
        w.StartClick();
        RC_ASSERT(core_.compensationOf(AxisId::X).linearFactor == 240.0);
        RC_ASSERT(core_.compensationOf(AxisId::X).table.size() == 4U);
        RC_ASSERT(core_.compensationOf(AxisId::Y).table.size() == 3U);
        RC_ASSERT(core_.compensationOf(AxisId::Z).linearFactor == -125.0);
        for (AxisId a : kAllAxes)
            core_.settingsOf(a).periodLength = 0.001;
        // Reference marks some way from the machine zero, as on a real machine.
        core_.settingsOf(AxisId::X).referenceShift = QStringLiteral("10");
        core_.settingsOf(AxisId::Y).referenceShift = QStringLiteral("-5,5");
        core_.settingsOf(AxisId::Z).referenceShift = QStringLiteral("2,25");
        fillTables(windows_);
        w.setSensorLibrary(&unit);
        core_.state.libraryActive = true;
        unit.install(core_.sample);
        core_.state.cycleCount = 1;  // a USB unit answers: no port search
        windows_.journal.open(folder);
        windows_.showMain();
        w.activateWindow();
        (void)QTest::qWaitForWindowActive(&w, 10000);
        cycle();
        // The program folder has its settings file (with the factors): the start says nothing.
    }
    ~Program() { w.setSensorLibrary(nullptr); }

    void cycle()
    {
        w.SchleifeTimer();
        QApplication::processEvents();
    }
    QString digits(AxisId a) const { return w.block(a).valueBox->text().trimmed(); }
    std::array<QString, 3> allDigits() const { return {digits(AxisId::X), digits(AxisId::Y), digits(AxisId::Z)}; }
    QColor colour(AxisId a) const { return w.block(a).valueBox->palette().color(QPalette::WindowText); }
    bool inches() const { return core_.lengthUnit == LengthUnit::Inch; }
    int decimals() const { return inches() ? 4 : 3; }
    void trigger(const char* name) { w.findChild<QAction*>(QString::fromLatin1(name))->trigger(); }
    template <typename T = QWidget>
    T* circleControl(const char* name) const
    {
        return windows_.boltCircle->findChild<T*>(QString::fromLatin1(name));
    }
    bool circleInFront() const
    {
        return QGuiApplication::focusWindow() != nullptr && QGuiApplication::focusWindow() == windows_.boltCircle->windowHandle();
    }
    void bringToFront(QWidget* window)
    {
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window, 10000);
    }

    ReadoutCore core_;
    OperatorAnswers dialogs_;
    ScratchTextMeasure measure_;
    NoStacking stacking_;
    ProgramWindows windows_;
    TAnzeige_1& w;
};

// A change of a datum whose digits changed, in a row of such changes with nothing else
// between them: undoing them one by one gives back the digits before each, and redoing
// them the digits after each.
struct Change {
    std::array<QString, 3> before;
    std::array<QString, 3> after;
};

class Bench {
public:
    Bench()
    {
        writeCompensation(folder_.path());
        start();
    }

    void run(const Step& s);
    void checkAlways(const Step& s);

private:
    void start()
    {
        program_.reset();
        program_ = std::make_unique<Program>(folder_.path(), unit_);
        changes_.clear();
        centreConfirmed_ = false;
    }
    Program& p() { return *program_; }
    void datumStep(const Step& s, const std::function<void()>& click);
    void preset(const Step& s);
    void undoRun(int n);
    void circle(int mode);
    void restart(bool takeOver);

    QTemporaryDir folder_;
    UsbUnit unit_;
    std::unique_ptr<Program> program_;
    std::vector<Change> changes_;
    bool centreConfirmed_ = false;
};

void Bench::datumStep(const Step&, const std::function<void()>& click)
{
    const auto before = p().allDigits();
    click();
    p().cycle();
    p().cycle();
    p().cycle();
    const auto after = p().allDigits();
    if (before == after)
        changes_.clear();  // no visible change: the row of changes ends here
    else
        changes_.push_back({before, after});
}

void Bench::preset(const Step& s)
{
    const AxisId axis = kLinear[s.axis];
    const int decimals = p().decimals();
    std::int64_t units = 0;
    for (std::int64_t t : s.terms)
        units += t;
    const QString text = presetText(s, decimals);
    const auto before = p().allDigits();
    const int errorsBefore = p().dialogs_.errors.size();
    QComboBox* entry = p().w.block(axis).presetEntry;
    entry->setFocus();
    entry->lineEdit()->selectAll();
    QTest::keyClicks(entry->lineEdit(), text);
    RC_ASSERT(entry->currentText() == text);
    QTest::mouseClick(p().w.block(axis).preset, Qt::LeftButton);
    p().cycle();
    // The bounds hold for the millimetres the number means: 10^7 mm.
    const double mm = p().inches() ? double(units) * 254.0 / 100000.0 : double(units) / 1000.0;
    const bool tooLarge = p().inches() ? units * 254 >= std::int64_t(100000) * 10000000 : units >= std::int64_t(10000000000);
    const bool tooSmall = p().inches() ? -units * 254 >= std::int64_t(100000) * 10000000 : -units >= std::int64_t(10000000000);
    (void)mm;
    if (tooLarge || tooSmall) {
        RC_ASSERT(p().dialogs_.errors.size() == errorsBefore + 1);
        RC_ASSERT(p().dialogs_.errors.last()
                  == (tooLarge ? QStringLiteral("Zahl zu groß bitte neu eingeben !") : QStringLiteral("Zahl zu klein bitte neu eingeben !")));
        RC_ASSERT(p().allDigits() == before);
        entry->clearEditText();
        changes_.clear();
        return;
    }
    RC_ASSERT(p().dialogs_.errors.size() == errorsBefore);
    // An accepted preset shows exactly the number typed, in the unit shown.
    RC_ASSERT(p().digits(axis) == fixedText(units, decimals));
    const auto after = p().allDigits();
    if (before == after)
        changes_.clear();
    else
        changes_.push_back({before, after});
}

void Bench::undoRun(int n)
{
    const int k = std::min<int>(n, static_cast<int>(changes_.size()));
    if (k == 0)
        return;
    for (int i = 1; i <= k; ++i) {
        p().trigger("Rueckgaengig1");
        p().cycle();
        RC_ASSERT(p().allDigits() == changes_[changes_.size() - i].before);
    }
    for (int i = k; i >= 1; --i) {
        p().trigger("Wiederholen1");
        p().cycle();
        RC_ASSERT(p().allDigits() == changes_[changes_.size() - i].after);
    }
}

void Bench::circle(int mode)
{
    TTeilkreis& c = *p().windows_.boltCircle;
    auto click = [&](const char* name) {
        QPushButton* b = p().circleControl<QPushButton>(name);
        if (!c.isVisible() || !b->isVisible() || !b->isEnabled())
            return false;
        p().bringToFront(&c);
        QTest::mouseClick(b, Qt::LeftButton);
        return true;
    };
    switch (mode) {
    case 0:
        p().trigger("Teilkreis1");
        p().bringToFront(&c);
        if (click("Button1")) {
            centreConfirmed_ = true;
            // The centre lies exactly where the operator confirmed it.
            p().cycle();
            RC_ASSERT(p().core_.axis(AxisId::X).centreRelativePosition == 0.0);
            RC_ASSERT(p().core_.axis(AxisId::Y).centreRelativePosition == 0.0);
        }
        click("Start10");
        break;
    case 1:
        click("Weiter");
        break;
    case 2:
        if (click("Ende"))
            centreConfirmed_ = false;
        break;
    case 3:
        p().bringToFront(&p().w);
        break;
    default:
        p().trigger("Teilkreis1");
        p().bringToFront(&c);
        break;
    }
    for (int i = 0; i < 3; ++i)
        p().cycle();
}

void Bench::restart(bool takeOver)
{
    // Take the digits of the axes as they stand; the next run starts with the same
    // tables, unit and selections, and every axis finds its mark again.
    const auto before = p().allDigits();
    const bool inches = p().inches();
    const QString tool = p().w.toolNumberText();
    const QString zeroPoint = p().w.zeroPointSelectionText();
    std::array<int, 3> modes{};
    for (int a = 0; a < 3; ++a)
        for (int m = 0; m < 3; ++m)
            if (p().w.block(kLinear[a]).compensationItems[m]->isChecked())
                modes[a] = m;
    const auto referenced = unit_.reference;
    unit_.reference = {};
    unit_.runs = {};
    start();
    p().dialogs_.takeOver = takeOver;
    p().w.action("Zoll1")->setChecked(inches);
    p().w.setToolNumberText(tool);
    p().w.setZeroPointSelectionText(zeroPoint);
    for (int a = 0; a < 3; ++a)
        p().w.block(kLinear[a]).compensationItems[modes[a]]->click();
    p().cycle();
    unit_.reference = referenced;  // the marks are found again
    for (int i = 0; i < 3; ++i)
        p().cycle();
    // Every axis whose datum of the last run was offered back and taken ("Ja") shows
    // with the same counts the same value as before the restart. (After "Nein" the datum
    // as it then stood is the one the next run offers: never an older one.)
    for (int a = 0; a < 3; ++a) {
        const QString question = QStringLiteral("Nullpunkt von %1 aus der letzten Sitzung übernehmen?").arg(QChar("XYZ"[a]));
        if (takeOver && p().dialogs_.questions.contains(question))
            RC_ASSERT(p().digits(kLinear[a]) == before[static_cast<size_t>(a)]);
    }
}

void Bench::run(const Step& s)
{
    TAnzeige_1& w = p().w;
    const AxisId axis = kLinear[s.axis];
    switch (s.kind) {
    case Kind::Preset:
        preset(s);
        break;
    case Kind::Nullen:
        datumStep(s, [&] { QTest::mouseClick(w.block(axis).zero, Qt::LeftButton); });
        break;
    case Kind::CE:
        datumStep(s, [&] { QTest::mouseClick(w.block(axis).clear, Qt::LeftButton); });
        break;
    case Kind::Ref:
        if (w.block(axis).reference->isEnabled())
            datumStep(s, [&] { QTest::mouseClick(w.block(axis).reference, Qt::LeftButton); });
        break;
    case Kind::Halbieren:
        datumStep(s, [&] {
            w.findChild<QAction*>(w.block(axis).valueBox->objectName() + QStringLiteral("_Halbieren"))->trigger();
        });
        break;
    case Kind::Undo:
    case Kind::Redo:
        p().trigger(s.kind == Kind::Undo ? "Rueckgaengig1" : "Wiederholen1");
        p().cycle();
        changes_.clear();
        break;
    case Kind::UndoRun:
        undoRun(s.n);
        break;
    case Kind::Zoll:
        p().trigger("Zoll1");
        p().cycle();
        changes_.clear();
        break;
    case Kind::Tool:
        w.setToolNumberText(QString::number(s.n));
        w.block(axis).compensationItems[s.mode]->click();
        p().cycle();
        changes_.clear();
        break;
    case Kind::ZeroPoint:
        w.setZeroPointSelectionText(QString::number(s.n));
        p().cycle();
        changes_.clear();
        break;
    case Kind::Move:
        unit_.counts[s.axis] += s.n;
        p().cycle();
        changes_.clear();
        break;
    case Kind::Unplug:
        unit_.delivering = !unit_.delivering;
        p().cycle();
        changes_.clear();
        break;
    case Kind::Circle:
        circle(s.mode);
        changes_.clear();
        break;
    case Kind::Restart:
        restart(s.mode == 0);
        break;
    }
    checkAlways(s);
}

void Bench::checkAlways(const Step&)
{
    // Red digits are measured ones: grey while the unit does not deliver.
    for (AxisId a : kLinear) {
        const QColor c = p().colour(a);
        if (!unit_.delivering)
            RC_ASSERT(c == QColor(Qt::gray));
        else
            RC_ASSERT(c != QColor(Qt::gray));
        // Green only for the circle, and only while its window is the one in front.
        if (c == QColor(Qt::green))
            RC_ASSERT(a != AxisId::Z && p().circleInFront());
    }
    // No centre shift outlives its circle.
    if (!centreConfirmed_) {
        RC_ASSERT(!p().core_.axis(AxisId::X).circleCentre.has_value());
        RC_ASSERT(!p().core_.axis(AxisId::Y).circleCentre.has_value());
    }
    // No message but those the steps call for.
    for (const QString& e : p().dialogs_.errors)
        RC_ASSERT(e == QStringLiteral("Zahl zu groß bitte neu eingeben !") || e == QStringLiteral("Zahl zu klein bitte neu eingeben !")
                  || e == QStringLiteral("Radiuskorrektur wurde geändert !!!"));
}

RC_GTEST_PROP(OperatorSequences, PropertiesHoldAfterEveryStep, (const std::vector<Step>& steps))
{
    Bench bench;
    for (const Step& s : steps)
        bench.run(s);
}

}  // namespace
}  // namespace sorvana
