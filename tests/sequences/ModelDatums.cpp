// The model's datum changes: the operations, their journal, undo and redo.

#include "ModelRules.h"

#include <algorithm>

namespace sorvana::model {

Model::Outcome Model::outcomeOf(const std::vector<Axis>& axes, Kind kind, const std::array<Q, 4>& offsetBefore,
                                 const std::array<std::optional<Q>, 2>& centreBefore,
                                 const std::optional<std::array<Q, 4>>& factorBefore) const
{
    Outcome out;
    for (Axis a : axes) {
        Change c;
        c.axis = a;
        c.kind = kind;
        c.offsetBefore = offsetBefore[a];
        c.offsetAfter = offset[a];
        if (a == X || a == Y) {
            c.centreBefore = centreBefore[a];
            c.centreAfter = centre[a];
        }
        const Q shiftNow = shiftInForce(a);
        c.shiftBefore = shiftNow;
        c.tableBefore = tableInForce(a);
        // "Ref" holds its shift and table back until the mark is found again.
        c.shiftAfter = kind == Kind::Ref ? setup().shift[a] : shiftNow;
        c.tableAfter = kind == Kind::Ref ? !setup().table[a].empty() && !(a == Z && thirdRotary) : c.tableBefore;
        c.referencedBefore = referenced[a];
        c.referencedAfter = found(a);
        c.factorBefore = factorBefore ? (*factorBefore)[a] : factor[a];
        c.factorAfter = factor[a];
        const bool factorSame = c.factorBefore == c.factorAfter;
        const Q error = tableError(a);
        const Q shownBefore = c.offsetBefore + c.shiftBefore - (c.tableBefore ? error : Q(0));
        const Q shownAfter = c.offsetAfter + c.shiftAfter - (c.tableAfter ? error : Q(0));
        const bool centreSame = c.centreBefore == c.centreAfter;
        // A new factor is a step of its own, also where the offset stays.
        const bool changed = !(c.offsetBefore == c.offsetAfter) || !centreSame || !(shownBefore == shownAfter) || !factorSame;
        // A change below a billionth of a millimetre: the program, in doubles, may see one
        // or none.
        const bool closeCall
            = centreSame && factorSame && near(shownBefore, shownAfter, Q(1)) && near(c.offsetBefore, c.offsetAfter, Q(1));
        if (changed && !closeCall)
            out.step.push_back(c);
        if (changed || closeCall)
            out.ifRecorded.push_back(c);
        out.closeCall = out.closeCall || closeCall;
    }
    return out;
}

void Model::commit(const Outcome& outcome, bool recorded)
{
    const Step& step = outcome.closeCall ? (recorded ? outcome.ifRecorded : Step{}) : outcome.step;
    if (step.empty())
        return;
    undo.push_back(step);
    if (undo.size() > 100)
        undo.erase(undo.begin());
    redo.clear();
    for (const Change& c : step) {
        referenced[c.axis] = c.referencedAfter;
        remember(c.axis);
    }
}

void Model::remember(Axis a)
{
    kept[a] = Kept{offset[a], referenced[a], reversed[a], thirdRotary, factor[a]};
}

Model::Outcome Model::preset(Axis a, const Q& typedValue)
{
    const QString tooLarge = QStringLiteral("Zahl zu groß bitte neu eingeben !");
    const QString tooSmall = QStringLiteral("Zahl zu klein bitte neu eingeben !");
    if (a == B && (typedValue < Q(0) || typedValue > Q(360)))
        return {{}, {}, false, typedValue < Q(0) ? tooSmall : tooLarge};
    // Typed in the unit shown; the bounds hold for the millimetres it means.
    const Q value = a != B && inches ? typedValue * kInch : typedValue;
    if (a != B && (value >= Q(10000000) || value <= Q(-10000000)))
        return {{}, {}, false, value > Q(0) ? tooLarge : tooSmall};
    const std::array<Q, 4> before = offset;
    offset[a] = value - (shown(a) - offset[a]);
    return outcomeOf({a}, Kind::Setzen, before, centre);
}

Model::Outcome Model::nullen(Axis a)
{
    const std::array<Q, 4> before = offset;
    if (!(shown(a) == Q(0)))
        offset[a] -= shown(a);
    return outcomeOf({a}, Kind::Nullen, before, centre);
}

Model::Outcome Model::ce(Axis a)
{
    const std::array<Q, 4> before = offset;
    offset[a] = Q(0);
    return outcomeOf({a}, Kind::CE, before, centre);
}

Model::Outcome Model::ref(Axis a)
{
    const std::array<Q, 4> before = offset;
    offset[a] = Q(0);
    return outcomeOf({a}, Kind::Ref, before, centre);
}

Model::Outcome Model::halve(Axis a)
{
    const std::array<Q, 4> before = offset;
    offset[a] -= shown(a) / Q(2);
    return outcomeOf({a}, Kind::Halbieren, before, centre);
}

Model::Outcome Model::confirmCentre()
{
    const std::array<std::optional<Q>, 2> before = centre;
    for (Axis a : {X, Y})
        centre[a] = Q(delivered[a]) * setup().period[a];
    return outcomeOf({Y, X}, Kind::Kreismitte, offset, before);
}

Model::Outcome Model::calibrate(Axis a, const Q& newFactor)
{
    // The datum in force stays where it is on the machine: the scale's reading D where the
    // spindle reads 0 is found, and the offset takes the new factor's share of D.
    const Q target = zeroPointOf(a) - offset[a] - shiftInForce(a);  // what the compensated scale reads at D
    const Q k = factor[a] / kMillion;
    Q datum = target / (Q(1) + k);
    if (tableInForce(a)) {
        const std::vector<TablePoint>& t = setup().table[a];
        // p (1 + k) - e(p) = target, on the piece of the table where it holds.
        const auto solveFlat = [&](const Q& error) { return (target + error) / (Q(1) + k); };
        datum = solveFlat(t.front().error);
        if (datum > t.front().position) {
            datum = solveFlat(t.back().error);
            if (datum < t.back().position)
                for (std::size_t i = 0; i + 1 < t.size(); ++i) {
                    const Q slope = (t[i + 1].error - t[i].error) / (t[i + 1].position - t[i].position);
                    const Q p = (target + t[i].error - t[i].position * slope) / (Q(1) + k - slope);
                    if (p >= t[i].position && p <= t[i + 1].position) {
                        datum = p;
                        break;
                    }
                }
        }
    }
    const std::array<Q, 4> before = offset;
    const std::array<Q, 4> factorBefore = factor;
    // Kept to a femtometre: far below anything shown, and the fractions stay short across
    // many calibrations.
    offset[a] -= rounded(rounded(datum, 12) * (newFactor - factor[a]) / kMillion, 15);
    factor[a] = newFactor;
    return outcomeOf({a}, Kind::Kalibrieren, before, centre, factorBefore);
}

namespace {

void applyChange(Model& m, const Model::Change& c, bool forward)
{
    const Axis a = c.axis;
    const Q& target = forward ? c.offsetAfter : c.offsetBefore;
    // A datum step (also one that changed nothing then, recorded as a close call): the axis
    // shows again what it showed then, whatever shift and table act now. The circle's centre
    // leaves the datum alone.
    if (c.kind != Kind::Kreismitte || !(c.offsetBefore == c.offsetAfter) || !(c.shiftBefore == c.shiftAfter)
        || c.tableBefore != c.tableAfter) {
        const Q shiftNow = m.shiftInForce(a);
        const bool tableNow = m.tableInForce(a);
        const bool refAgain = forward && c.kind == Kind::Ref;
        const Q shiftThen = !forward ? c.shiftBefore : refAgain ? shiftNow : c.shiftAfter;
        const bool tableThen = !forward ? c.tableBefore : refAgain ? tableNow : c.tableAfter;
        Q offset = target + shiftThen - shiftNow;
        if (tableThen != tableNow)
            offset += tableThen ? -m.tableError(a) : m.tableError(a);
        m.offset[a] = offset;
    }
    if ((a == X || a == Y) && c.centreBefore != c.centreAfter)
        m.centre[a] = forward ? c.centreAfter : c.centreBefore;
    // Kalibrieren's step brings its factor back with the datum.
    if (!(c.factorBefore == c.factorAfter))
        m.factor[a] = forward ? c.factorAfter : c.factorBefore;
    m.referenced[a] = (forward ? c.referencedAfter : c.referencedBefore) && m.found(a);
    m.remember(a);
}

// ", wieder Faktor 100,00 µm/m" after an undo (", Faktor …" after a redo) for each change
// of the step that changed the factor.
QString factorsText(const Model::Step& step, bool forward)
{
    QString text;
    for (const Model::Change& c : step) {
        if (c.factorBefore == c.factorAfter)
            continue;
        text += (forward ? QStringLiteral(", Faktor ") : QStringLiteral(", wieder Faktor "))
                + fixedText(forward ? c.factorAfter : c.factorBefore, 2) + QStringLiteral(" µm/m");
    }
    return text;
}

QString stepNames(const Model& m, const Model::Step& step)
{
    QStringList names;
    for (const Model::Change& c : step)
        names << m.nameOf(c.axis);
    return names.join(QStringLiteral(", "));
}

}  // namespace

QString Model::undoStep()
{
    if (undo.empty())
        return QStringLiteral("Nichts rückgängig zu machen");
    const Step step = undo.back();
    undo.pop_back();
    for (auto it = step.rbegin(); it != step.rend(); ++it)
        applyChange(*this, *it, false);
    redo.push_back(step);
    return stepNames(*this, step) + QStringLiteral(": ") + kindText(step.front().kind) + QStringLiteral(" rückgängig gemacht")
           + factorsText(step, false);
}

QString Model::redoStep()
{
    if (redo.empty())
        return QStringLiteral("Nichts zu wiederholen");
    const Step step = redo.back();
    redo.pop_back();
    for (const Change& c : step)
        applyChange(*this, c, true);
    undo.push_back(step);
    return stepNames(*this, step) + QStringLiteral(": ") + kindText(step.front().kind) + QStringLiteral(" wiederhergestellt")
           + factorsText(step, true);
}

void Model::forgetCircleCentres()
{
    const auto isCentre = [](const Step& s) { return s.front().kind == Kind::Kreismitte; };
    undo.erase(std::remove_if(undo.begin(), undo.end(), isCentre), undo.end());
    redo.erase(std::remove_if(redo.begin(), redo.end(), isCentre), redo.end());
}

void Model::chooseTool(int t, Axis a, Mode m)
{
    tool = t;
    mode[a] = m;
}

}  // namespace sorvana::model
