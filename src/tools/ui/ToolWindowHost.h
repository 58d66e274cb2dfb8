#pragma once
// What the tool window needs of the rest of the program: the main window's recompute and
// tool number, its file label, the switch back to it and the readout timer.

#include <QString>

namespace sorvana {

class Dialogs;
class TextMeasure;
class WindowStacking;

class ToolWindowHost {
public:
    virtual ~ToolWindowHost() = default;
    // One pass of the main window's recompute ("Tooltabelle"): checks the table, shows its
    // messages, resets rejected entries, gives the focus through TTooldaten::focusEntry
    // while the tool window is shown.
    virtual void recompute() = 0;
    // Text of the main window's tool number Werkzeug_Nr.
    virtual QString selectedToolText() const = 0;
    // Sets Werkzeug_Nr (its change runs the recompute).
    virtual void setSelectedToolText(const QString& text) = 0;
    // Text of the main window's label ToolDatei.
    virtual void setToolFileLabel(const QString& text) = 0;
    // Shows and raises the main window.
    virtual void showMainWindow() = 0;
    // Stops the readout timer.
    virtual void pauseReadout() = 0;
    // Starts the readout timer again when a measuring device is connected.
    virtual void resumeReadoutIfConnected() = 0;
};

struct ToolWindowServices {
    ToolWindowHost& host;
    Dialogs& dialogs;
    WindowStacking& stacking;
    TextMeasure& measure;
    QString programFolder;  // where the file dialogs start
};

}  // namespace sorvana
