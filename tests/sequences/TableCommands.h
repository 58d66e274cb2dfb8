/*
 * Types numbers into the tool and zero point tables and moves whole tables to and from their
 * files, in the program and in the model alike. Each command first activates the main window,
 * then, if there is a bench, works the table's window and shows the main one again. The model's
 * change follows in both cases, and a readout cycle ends the step. The Drives object after each
 * command declares its controls for the check in Step.
 */
#pragma once
// The commands on the tables: a cell of "Tooldaten" or "Nullpunktdaten" typed anew, and
// each table saved to its file and opened from it again.

#include "Step.h"

#include "tools/ui/TTooldaten.h"
#include "zeropoints/ui/TNullpunktdaten.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace sorvana::sequences {

// The entry of a tool's field in "Tooldaten": length, diameter, their fine corrections.
inline QString toolEntryName(int tool, int field)
{
    // The names are irregular and must match the window's object names: field 1 is "T1d" for tool
    // 1 but "T2D" for tool 2, and the corrections end in "LK" and "Dk".
    switch (field) {
    case 0: return QStringLiteral("T%1L").arg(tool);
    case 1: return tool == 1 ? QStringLiteral("T1d") : QStringLiteral("T%1D").arg(tool);
    case 2: return QStringLiteral("T%1LK").arg(tool);
    default: return QStringLiteral("T%1Dk").arg(tool);
    }
}

// A tool's length, diameter or fine correction typed in "Tooldaten", then "Zurück".
struct ToolCell : Step {
    // Counted from 1, while `field` runs from 0 to 3 and is also the column in the model's table.
    int tool = 1;
    int field = 0;
    long long thousandths = 0;
    std::string text() const override
    {
        // Kept sequences store this line, so its order and spacing must stay readable to
        // parseStep: "ToolCell 2 1 12345" is tool 2, diameter, 12,345.
        return "ToolCell " + std::to_string(tool) + " " + std::to_string(field) + " " + std::to_string(thousandths);
    }
    void perform(Model& m, Bench* b) const override
    {
        activate(m, b, Window::Main);
        if (b != nullptr) {
            b->trigger("Tooldaten1");
            TTooldaten* w = b->run->windows.tools.get();
            b->show(w);
            b->type(b->find<QLineEdit>(w, toolEntryName(tool, field).toLatin1().constData()), typedText(thousandths, 3));
            b->click(b->find<QPushButton>(w, "Abbrechen_tooldaten"));
            b->show(&b->run->w);
        }
        // The same number as typed, in the row one below the tool number: tool 3, field 1 goes to
        // tools[2][1].
        m.tools[static_cast<std::size_t>(tool - 1)][static_cast<std::size_t>(field)] = Q::scaled(thousandths, 3);
        cycles(m, b);
    }
};

// Being inline, this is one object however many sources include the header, so the command
// registers once. The lambda runs later, when a bench with its windows exists.
inline const Drives toolCellDrives("ToolCell", [](Bench& b) {
    Controls c{b.run->w.findChild<QAction*>(QStringLiteral("Tooldaten1")), b.find(b.run->windows.tools.get(), "Abbrechen_tooldaten")};
    for (int t = 1; t <= kToolCount; ++t)
        for (int field = 0; field < 4; ++field)
            c.push_back(b.find(b.run->windows.tools.get(), toolEntryName(t, field).toLatin1().constData()));
    return c;
});

// A zero point's X, Y or Z typed in "Nullpunktdaten", then "Zurück".
struct ZeroPointCell : Step {
    int row = 1;
    // X, Y or Z only: the declaration below names no entry for B.
    Axis axis = model::X;
    long long thousandths = 0;
    std::string text() const override
    {
        return "ZeroPointCell " + std::to_string(row) + " " + kAxisLetters[axis] + " " + std::to_string(thousandths);
    }
    void perform(Model& m, Bench* b) const override
    {
        activate(m, b, Window::Main);
        if (b != nullptr) {
            b->trigger("Nullpunktdaten1");
            TNullpunktdaten* w = b->run->windows.zeroPoints.get();
            b->show(w);
            // Row 3 of the Y axis gives "NY3".
            const std::string name = std::string("N") + kAxisLetters[axis] + std::to_string(row);
            b->type(b->find<QLineEdit>(w, name.c_str()), typedText(thousandths, 3));
            b->click(b->find<QPushButton>(w, "Abbrechen_Nullpunktdaten"));
            b->show(&b->run->w);
        }
        m.zeroPoints[static_cast<std::size_t>(row - 1)][axis] = Q::scaled(thousandths, 3);
        cycles(m, b);
    }
};

inline const Drives zeroPointCellDrives("ZeroPointCell", [](Bench& b) {
    Controls c{b.run->w.findChild<QAction*>(QStringLiteral("Nullpunktdaten1")), b.find(b.run->windows.zeroPoints.get(), "Abbrechen_Nullpunktdaten")};
    for (int row = 1; row <= 10; ++row)
        for (const char* axis : {"X", "Y", "Z"})
            c.push_back(b.find(b.run->windows.zeroPoints.get(), (std::string("N") + axis + std::to_string(row)).c_str()));
    return c;
});

// "Speichern" of a table to its file in the program folder, or "Öffnen" of that file and
// "Zurück": the numbers come back as saved, the tool or zero point in force is 0.
struct TableFile : Step {
    bool tools = true;
    bool save = true;
    std::string text() const override
    {
        return std::string("TableFile ") + (tools ? "tools" : "zeropoints") + (save ? " save" : " open");
    }
    void checkPreconditions(const Model& m) const override
    {
        // Saving is possible at any time, but opening needs a file the model already holds.
        const bool saved = tools ? m.toolFile.has_value() : m.zeroPointFile.has_value();
        RC_PRE(save || saved);
    }
    void perform(Model& m, Bench* b) const override
    {
        activate(m, b, Window::Main);
        if (b != nullptr) {
            b->trigger(tools ? "Tooldaten1" : "Nullpunktdaten1");
            // The two windows are different classes, so one side is cast to give the conditional a
            // common type.
            QWidget* w = tools ? static_cast<QWidget*>(b->run->windows.tools.get()) : b->run->windows.zeroPoints.get();
            b->show(w);
            // Set before the click, so the path is ready when the program asks for a file.
            b->run->dialogs.file = QDir(b->folder()).filePath(tools ? QStringLiteral("Werkzeuge.tol") : QStringLiteral("Nullpunkte.nul"));
            const char* button = tools ? (save ? "Speichern_Tooldaten" : "toeffnen") : (save ? "Speichern_Nullpunktdaten" : "oeffnen");
            b->click(b->find<QPushButton>(w, button));
            if (!save)
                b->click(b->find<QPushButton>(w, tools ? "Abbrechen_tooldaten" : "Abbrechen_Nullpunktdaten"));
            b->show(&b->run->w);
        }
        // Saving keeps the table as it stands now; cells typed later reach the model's file only
        // with another save.
        if (tools && save)
            m.toolFile = m.tools;
        else if (tools)
            m.openToolFile();
        else if (save)
            m.zeroPointFile = m.zeroPoints;
        else
            m.openZeroPointFile();
        cycles(m, b);
    }
};

// The menu items and the "Zurück" buttons are missing here because the two cell commands declare
// them, and the check uses the union of all declarations.
inline const Drives tableFileDrives("TableFile", [](Bench& b) {
    return Controls{b.find(b.run->windows.tools.get(), "Speichern_Tooldaten"), b.find(b.run->windows.tools.get(), "toeffnen"),
                    b.find(b.run->windows.zeroPoints.get(), "Speichern_Nullpunktdaten"), b.find(b.run->windows.zeroPoints.get(), "oeffnen")};
});

}  // namespace sorvana::sequences
