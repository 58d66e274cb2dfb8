/*
 * Turns one line of a regression file back into the command it stands for, so that a kept sequence
 * can be replayed. The first word picks the command type, and the words after it are read in order
 * from the same stream into that command's fields. Axis letters and named choices go through two
 * small lookups, which throw on a word they do not know, as does an unknown first word. Plan and
 * probing steps are handed on to parsers of their own.
 */
#include "RegressionFiles.h"

#include "AxisCommands.h"
#include "GuideCommands.h"
#include "ProbingCommands.h"
#include "TableCommands.h"
#include "PlanCommands.h"

#include <sstream>
#include <stdexcept>

namespace sorvana::sequences {

namespace {

// Being noreturn, it may stand as the last statement of a function that returns a value, as in
// nameIndex and parseStep.
[[noreturn]] void unknownStep(const std::string& line)
{
    throw std::runtime_error("a regression file has a step the test does not know: " + line);
}

// The letter's position in kAxisLetters becomes the Axis value, so both must keep the same order.
// The size check refuses a missing word or one of several letters.
Axis axisOf(const std::string& letter, const std::string& line)
{
    const std::size_t at = letter.size() == 1 ? std::string(kAxisLetters).find(letter[0]) : std::string::npos;
    if (at == std::string::npos)
        unknownStep(line);
    return static_cast<Axis>(at);
}

// The index of `name` among `names`; a name not among them fails the replay loudly.
template <std::size_t N>
int nameIndex(const char* const (&names)[N], const std::string& name, const std::string& line)
{
    // Callers cast the position to an enum or compare it with 1, so reordering a name list changes
    // what existing files mean.
    for (std::size_t i = 0; i < N; ++i)
        if (name == names[i])
            return static_cast<int>(i);
    unknownStep(line);
}

}  // namespace

CommandPtr parseStep(const std::string& line)
{
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "Preset") {
        auto c = std::make_shared<Preset>();
        std::string axis;
        in >> axis >> c->style;
        c->axis = axisOf(axis, line);
        // Takes numbers until the line ends or a word is not one, so a preset may have any number
        // of terms, also none.
        for (long long t; in >> t;)
            c->terms.push_back(t);
        return c;
    }
    // The index doubles as the DatumButton::Which value: "Halbieren" is found at 2 and cast from
    // 2.
    for (int which = 0; which < 4; ++which) {
        static const char* const names[] = {"Nullen", "CE", "Halbieren", "Ref"};
        if (kind == names[which]) {
            auto c = std::make_shared<DatumButton>();
            std::string axis, mark;
            in >> axis >> mark;
            c->which = static_cast<DatumButton::Which>(which);
            c->axis = axisOf(axis, line);
            // Only the word "nomark" clears the flag; a line that ends after the axis leaves it
            // set.
            c->mark = mark != "nomark";
            return c;
        }
    }
    if (kind == "Undo" || kind == "Redo") {
        auto c = std::make_shared<UndoRedo>();
        c->undo = kind == "Undo";
        return c;
    }
    if (kind == "Zoll")
        return std::make_shared<Zoll>();
    if (kind == "Tool") {
        auto c = std::make_shared<Tool>();
        std::string axis;
        // Stays 2, Mode::Off, when the line ends before the mode.
        int mode = 2;
        in >> c->number >> axis >> mode;
        c->axis = axisOf(axis, line);
        c->mode = static_cast<Mode>(mode);
        return c;
    }
    if (kind == "ZeroPoint") {
        auto c = std::make_shared<ZeroPoint>();
        in >> c->number;
        return c;
    }
    if (kind == "Move") {
        auto c = std::make_shared<Move>();
        in >> c->channel >> c->delta;
        return c;
    }
    if (kind == "Reverse") {
        auto c = std::make_shared<Reverse>();
        std::string axis;
        in >> axis;
        c->axis = axisOf(axis, line);
        return c;
    }
    if (kind == "Rotary")
        return std::make_shared<ThirdAxisRotary>();
    if (kind == "Feed") {
        auto c = std::make_shared<Feed>();
        in >> c->channel >> c->perCycle >> c->count;
        return c;
    }
    if (kind == "ToolCell") {
        auto c = std::make_shared<ToolCell>();
        in >> c->tool >> c->field >> c->thousandths;
        // Tools count from 1 here, and the model's table has ten rows of four numbers, so tool 0
        // (none in force) has no cell.
        if (c->tool < 1 || c->tool > 10 || c->field < 0 || c->field > 3)
            unknownStep(line);
        return c;
    }
    if (kind == "ZeroPointCell") {
        auto c = std::make_shared<ZeroPointCell>();
        std::string axis;
        in >> c->row >> axis >> c->thousandths;
        c->axis = axisOf(axis, line);
        // The zero point table holds X, Y and Z only, so B has no cell to fill.
        if (c->row < 1 || c->row > 10 || c->axis == model::B)
            unknownStep(line);
        return c;
    }
    if (kind == "TableFile") {
        auto c = std::make_shared<TableFile>();
        std::string table, op;
        in >> table >> op;
        static const char* const tables[] = {"zeropoints", "tools"};
        static const char* const ops[] = {"open", "save"};
        c->tools = nameIndex(tables, table, line) == 1;
        c->save = nameIndex(ops, op, line) == 1;
        return c;
    }
    if (kind == "Rename") {
        auto c = std::make_shared<Rename>();
        std::string axis;
        in >> axis >> c->name;
        c->axis = axisOf(axis, line);
        // B keeps its own name. A new name is a single word, since reading stops at white space,
        // and a missing one stays empty and is refused.
        if (c->axis == model::B || c->name.empty())
            unknownStep(line);
        return c;
    }
    if (kind == "Unplug")
        return std::make_shared<Unplug>();
    if (kind == "Calibrate") {
        auto c = std::make_shared<Calibrate>();
        std::string axis;
        in >> axis >> c->delta >> c->ppm;
        c->axis = axisOf(axis, line);
        return c;
    }
    if (kind == "Activate") {
        auto c = std::make_shared<Activate>();
        std::string name;
        in >> name;
        // In the order of the enum Window, so "Circle" at 2 gives Window::Circle. Window::Probing
        // has no word here, and a line naming it throws.
        static const char* const names[] = {"Main", "BWindow", "Circle", "Lochbild", "Settings", "Calibration", "Plan"};
        c->window = static_cast<Window>(nameIndex(names, name, line));
        return c;
    }
    if (kind == "Circle") {
        auto c = std::make_shared<Circle>();
        std::string op;
        in >> op;
        static const char* const names[] = {"open", "centre", "start", "weiter", "ende", "closebox", "restweg"};
        c->op = static_cast<Circle::Op>(nameIndex(names, op, line));
        // Only a start carries numbers; the other operations end with their name.
        if (c->op == Circle::Start)
            in >> c->holes >> c->diameter >> c->offset;
        return c;
    }
    if (kind == "Lochbild") {
        auto c = std::make_shared<Lochbild>();
        std::string op;
        in >> op;
        static const char* const names[] = {"open", "start", "weiter", "ende", "closebox", "restweg"};
        c->op = static_cast<Lochbild::Op>(nameIndex(names, op, line));
        if (c->op == Lochbild::Start) {
            std::string pattern;
            long long frame = 0;
            in >> pattern >> c->startX >> c->startY >> c->spacing >> c->rowSpacing >> c->quarter >> c->count >> c->rows >> frame;
            static const char* const patterns[] = {"row", "grid", "division"};
            // Runs parallel to the words above: "grid" at 1 picks kinds[1], Pattern::Grid. A new
            // pattern needs an entry in both.
            static constexpr Pattern kinds[] = {Pattern::Row, Pattern::Grid, Pattern::Division};
            c->pattern = kinds[nameIndex(patterns, pattern, line)];
            c->frameOnly = frame != 0;
        }
        return c;
    }
    if (kind == "Plan")
        return parsePlanStep(line);
    // This parser gets the stream already past the first word, whereas the plan's gets only the
    // whole line and has to read it from the start.
    if (kind == "Probing")
        return parseProbingStep(in, line);
    if (kind == "Restart") {
        auto c = std::make_shared<Restart>();
        std::string answer;
        in >> answer;
        static const char* const answers[] = {"nein", "ja"};
        // "ja" is at 1 and gives true, "nein" gives false; a missing answer throws instead of
        // counting as no.
        c->takeOver = nameIndex(answers, answer, line) == 1;
        return c;
    }
    // Also reached by an empty line, whose kind stays empty.
    unknownStep(line);
}

}  // namespace sorvana::sequences
