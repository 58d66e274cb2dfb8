#include "plans/PlanExport.h"

#include "plans/PlanKeys.h"
#include "plans/PlanTargets.h"

#include "core/CsvCell.h"
#include "core/NumberText.h"

#include <QStringList>

#include <algorithm>
#include <utility>

namespace sorvana {

namespace {

constexpr int kMostCommentCharacters = 80;
constexpr int kDegreeDecimals = 3;

int lengthDecimals(LengthUnit unit) { return unit == LengthUnit::Inch ? 4 : 3; }

// A fixed number without the sign of a zero ("-0,000" is "0,000").
QString fixed(double value, int decimals, const QLocale& locale)
{
    QString text = formatFixed(value, decimals, locale);
    if (text.startsWith(QLatin1Char('-'))
        && std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; }))
        text.remove(0, 1);
    return text;
}

// The targets of a step in the plan's unit, rounded as the export writes them.
struct ExportTarget {
    std::optional<double> x, y, z, b;
};

std::vector<ExportTarget> exportTargets(const PlanStep& step, LengthUnit unit)
{
    const int d = lengthDecimals(unit);
    const StepTargets targets = stepTargets(step, unit, TargetDisplay{unit, d, d, d, kDegreeDecimals});
    auto inUnit = [unit](std::optional<double> mm) {
        return mm ? std::optional<double>(toShownUnit(*mm, unit)) : std::nullopt;
    };
    std::vector<ExportTarget> out;
    for (const GuideTarget& t : targets.run.targets)
        out.push_back({inUnit(t.x), inUnit(t.y), std::nullopt, t.b});
    out.front().z = inUnit(targets.z);
    return out;
}

// The walk through a plan's targets, a few at a time: the head, for each step its lines
// before, one line per target and its lines after, the end.
class StepWalker : public PlanExportWriter {
public:
    explicit StepWalker(Plan plan) : plan_(std::move(plan)), total_(planHoleCount(plan_.steps)) {}

    bool writeSome(QByteArray& out, int targets) final
    {
        QString text;
        if (!started_) {
            head(text);
            started_ = true;
        }
        while (step_ < plan_.steps.size() && targets > 0) {
            const PlanStep& step = plan_.steps[step_];
            if (!inStep_) {
                targets_ = exportTargets(step, plan_.unit);
                stepHead(text, static_cast<int>(step_) + 1, step);
                inStep_ = true;
            }
            for (; hole_ < targets_.size() && targets > 0; ++hole_, --targets, ++written_)
                target(text, static_cast<int>(step_) + 1, step, static_cast<int>(hole_), targets_[hole_]);
            if (hole_ == targets_.size()) {
                stepEnd(text, step);
                ++step_;
                hole_ = 0;
                inStep_ = false;
                targets_.clear();
            }
        }
        const bool done = step_ == plan_.steps.size();
        if (done)
            end(text);
        out += encode(text);
        return !done;
    }
    long long written() const final { return written_; }
    long long total() const final { return total_; }

protected:
    const Plan& plan() const { return plan_; }
    int decimals() const { return lengthDecimals(plan_.unit); }

    virtual void head(QString& out) = 0;
    virtual void stepHead(QString&, int /*number*/, const PlanStep&) {}
    virtual void target(QString& out, int number, const PlanStep& step, int hole, const ExportTarget& t) = 0;
    virtual void stepEnd(QString&, const PlanStep&) {}
    virtual void end(QString&) {}
    virtual QByteArray encode(const QString& text) const = 0;

private:
    Plan plan_;
    long long total_ = 0;
    long long written_ = 0;
    bool started_ = false;
    size_t step_ = 0;
    bool inStep_ = false;
    size_t hole_ = 0;
    std::vector<ExportTarget> targets_;  // of the step under way
};

class CsvWriter final : public StepWalker {
public:
    using StepWalker::StepWalker;

private:
    void head(QString& out) override
    {
        out += QChar(0xFEFF);  // the byte-order mark, so that a spreadsheet reads UTF-8
        out += QStringLiteral("Schritt;Loch;X (%1);Y (%1);Z (%1);B (Grad);Hinweis\r\n").arg(unitText(plan().unit));
    }
    void target(QString& out, int number, const PlanStep& step, int hole, const ExportTarget& t) override
    {
        const int d = decimals();
        const QLocale& german = planLocale();
        auto cell = [&](std::optional<double> v, int decimals) { return v ? fixed(*v, decimals, german) : QString(); };
        const QStringList cells{QString::number(number), QString::number(hole + 1), cell(t.x, d), cell(t.y, d),
                                cell(t.z, d),            cell(t.b, kDegreeDecimals), csvCell(step.note)};
        out += cells.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    QByteArray encode(const QString& text) const override { return text.toUtf8(); }
};

// ---- G-code -------------------------------------------------------------------------------

// "(Schritt 2: Bohren)", or "(Schritt 2)" without a text.
QString gcodeComment(const QString& title, const QString& text)
{
    const QString shown = gcodeCommentText(text);
    return shown.isEmpty() ? QStringLiteral("(%1)").arg(title) : QStringLiteral("(%1: %2)").arg(title, shown);
}

QString gcodeNumber(double value, int decimals)
{
    return fixed(value, decimals, QLocale::c());
}

QString gcodeWord(QChar letter, std::optional<double> value, int decimals)
{
    return value ? QLatin1Char(' ') + letter + gcodeNumber(*value, decimals) : QString();
}

// A feed as short as it reads: "100", "4.5".
QString feedNumber(double feed)
{
    QString text = gcodeNumber(feed, 4);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// The work offset of zero point 1..9.
QString workOffset(int zeroPoint)
{
    return zeroPoint <= 6 ? QStringLiteral("G%1").arg(53 + zeroPoint) : QStringLiteral("G59.%1").arg(zeroPoint - 6);
}

bool hasWorkOffset(int zeroPoint) { return zeroPoint >= 1 && zeroPoint <= 9; }

// A step lowers Z where it stands: a B division, and a position with Z but without X or Y.
bool drillsWhereItStands(const PlanStep& step)
{
    return step.kind == StepKind::Division || (step.kind == StepKind::Position && step.z && !(step.x && step.y));
}

class GCodeWriter final : public StepWalker {
public:
    GCodeWriter(Plan plan, const GCodeOptions& options) : StepWalker(std::move(plan)), options_(options) {}

private:
    void line(QString& out, const QString& text) { out += text + QStringLiteral("\r\n"); }
    QString length(double value) const { return gcodeNumber(value, decimals()); }
    void toSafeHeight(QString& out) { line(out, QStringLiteral("G0 Z") + length(options_.safeHeight)); }

    void head(QString& out) override
    {
        const bool inches = plan().unit == LengthUnit::Inch;
        line(out, gcodeComment(QStringLiteral("Arbeitsplan"), plan().name));
        line(out, QStringLiteral("(Einheit %1, Sicherheitshoehe %2, R %3, Tiefe %4)")
                      .arg(unitText(plan().unit), length(options_.safeHeight), length(options_.rPlane),
                           length(options_.depth)));
        line(out, QStringLiteral("G17 %1 G90").arg(inches ? QStringLiteral("G20") : QStringLiteral("G21")));
        line(out, QStringLiteral("G40 G49 G80"));
        line(out, QStringLiteral("G94 F") + feedNumber(options_.feed));
    }

    void stepHead(QString& out, int number, const PlanStep& step) override
    {
        line(out, gcodeComment(QStringLiteral("Schritt %1").arg(number), step.note));
        bool frameChanged = std::exchange(first_, false);
        if (options_.toolChanges && step.tool && step.tool != tool_) {
            if (std::exchange(spindleOn_, false))
                line(out, QStringLiteral("M5"));
            line(out, QStringLiteral("T%1 M6").arg(*step.tool));
            line(out, QStringLiteral("G43 H%1").arg(*step.tool));
            tool_ = step.tool;
            frameChanged = true;
        }
        if (step.zeroPoint && step.zeroPoint != zeroPoint_) {
            line(out, workOffset(*step.zeroPoint));
            zeroPoint_ = step.zeroPoint;
            frameChanged = true;
        }
        // In the tool's length and the zero point now in force, Z is above the part again
        // before anything moves in the plane.
        if (frameChanged)
            toSafeHeight(out);
        if (!std::exchange(spindleOn_, true))
            line(out, QStringLiteral("S%1 M3").arg(options_.spindleSpeed));
    }

    // The cycle's words after the hole's X and Y: depth, R plane, peck, feed.
    QString cycleWords() const
    {
        QString words = QStringLiteral(" Z") + length(options_.depth) + QStringLiteral(" R") + length(options_.rPlane);
        if (options_.cycle == DrillCycle::G83)
            words += QStringLiteral(" Q") + length(options_.peck);
        return words + QStringLiteral(" F") + feedNumber(options_.feed);
    }
    QString cycleStart() const { return QStringLiteral("G98 ") + drillCycleText(options_.cycle); }

    void target(QString& out, int, const PlanStep& step, int hole, const ExportTarget& t) override
    {
        const int d = decimals();
        switch (step.kind) {
        case StepKind::Position:
            // B turns and X, Y move at the safe height; then Z goes to the step's Z with the feed.
            if (t.b)
                line(out, QStringLiteral("G0") + gcodeWord(u'B', t.b, kDegreeDecimals));
            if (t.x || t.y)
                line(out, QStringLiteral("G0") + gcodeWord(u'X', t.x, d) + gcodeWord(u'Y', t.y, d));
            if (t.z) {
                line(out, QStringLiteral("G1") + gcodeWord(u'Z', t.z, d) + QStringLiteral(" F") + feedNumber(options_.feed));
                toSafeHeight(out);
            }
            return;
        case StepKind::Division:
            // A B word in a drilling cycle is refused: B turns first, the cycle drills where
            // the spindle stands.
            line(out, QStringLiteral("G0") + gcodeWord(u'B', t.b, kDegreeDecimals));
            line(out, cycleStart() + cycleWords());
            line(out, QStringLiteral("G80"));
            return;
        case StepKind::Circle:
        case StepKind::Row:
        case StepKind::Grid:
            const QString plane = gcodeWord(u'X', t.x, d) + gcodeWord(u'Y', t.y, d);
            line(out, hole == 0 ? cycleStart() + plane + cycleWords() : plane.mid(1));
            return;
        }
    }

    void stepEnd(QString& out, const PlanStep& step) override
    {
        if (step.kind == StepKind::Position)
            return;  // at the safe height already
        if (step.kind != StepKind::Division)
            line(out, QStringLiteral("G80"));
        toSafeHeight(out);
    }

    void end(QString& out) override
    {
        line(out, QStringLiteral("M5"));
        line(out, QStringLiteral("M30"));
    }

    QByteArray encode(const QString& text) const override { return text.toLatin1(); }

    GCodeOptions options_;
    bool first_ = true;
    bool spindleOn_ = false;
    std::optional<int> tool_;
    std::optional<int> zeroPoint_;
};

}  // namespace

std::unique_ptr<PlanExportWriter> planCsvWriter(Plan plan)
{
    return std::make_unique<CsvWriter>(std::move(plan));
}

std::unique_ptr<PlanExportWriter> planGCodeWriter(Plan plan, const GCodeOptions& options)
{
    return std::make_unique<GCodeWriter>(std::move(plan), options);
}

std::optional<QString> gcodeProblem(const Plan& plan, const GCodeOptions& options)
{
    bool xKnown = false;
    bool yKnown = false;
    std::optional<int> zeroPoint;
    for (size_t s = 0; s < plan.steps.size(); ++s) {
        const PlanStep& step = plan.steps[s];
        auto refuse = [&](const QString& why) { return QStringLiteral("Schritt %1: %2").arg(s + 1).arg(why); };
        if (step.zeroPoint && !hasWorkOffset(*step.zeroPoint))
            return refuse(QStringLiteral("Für Nullpunkt %1 hat die CNC keine Nullpunktverschiebung; G54 bis G59.3 "
                                         "sind die Nullpunkte 1 bis 9.")
                              .arg(*step.zeroPoint));
        if (options.toolChanges && step.tool == 0)
            return refuse(QStringLiteral("Werkzeug 0 kann die CNC nicht einwechseln; bitte Werkzeug 1 bis 10 wählen "
                                         "oder ohne Werkzeugwechsel exportieren."));
        // X and Y of another zero point are not where they are in this one.
        if (step.zeroPoint && step.zeroPoint != zeroPoint) {
            zeroPoint = step.zeroPoint;
            xKnown = yKnown = false;
        }
        if (drillsWhereItStands(step) && !((xKnown || step.x) && (yKnown || step.y)))
            return refuse(QStringLiteral("X und Y sind hier nicht bekannt; davor muss eine Position mit X und Y im "
                                         "selben Nullpunkt stehen."));
        const bool pattern = step.kind != StepKind::Position && step.kind != StepKind::Division;
        xKnown = xKnown || pattern || step.x.has_value();
        yKnown = yKnown || pattern || step.y.has_value();
    }
    return std::nullopt;
}

QString gcodeCommentText(const QString& text)
{
    static const QList<std::pair<QChar, QString>> spelled{{u'ä', QStringLiteral("ae")}, {u'ö', QStringLiteral("oe")},
                                                          {u'ü', QStringLiteral("ue")}, {u'Ä', QStringLiteral("Ae")},
                                                          {u'Ö', QStringLiteral("Oe")}, {u'Ü', QStringLiteral("Ue")},
                                                          {u'ß', QStringLiteral("ss")}};
    QString out;
    for (QChar c : text) {
        auto found = std::find_if(spelled.begin(), spelled.end(), [c](const auto& p) { return p.first == c; });
        if (found != spelled.end())
            out += found->second;
        else if (c.unicode() >= 0x20 && c.unicode() < 0x7F && !QStringLiteral("();%").contains(c))
            out += c;
        else
            out += QLatin1Char(' ');
    }
    return out.simplified().left(kMostCommentCharacters).trimmed();
}

}  // namespace sorvana
