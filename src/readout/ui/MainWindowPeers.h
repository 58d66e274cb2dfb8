#pragma once
// What the main window asks of the program's other windows. The application knows them
// all and answers; the main window knows none of them.

#include "core/ReadoutCore.h"
#include "readout/CycleHost.h"
#include "tools/ToolTable.h"

#include <QList>
#include <QPoint>
#include <QSize>

#include <array>

namespace sorvana {

class AxisSettingsForm;

class MainWindowPeers {
public:
    virtual ~MainWindowPeers() = default;

    // Showing a secondary window in front of the main window.
    virtual void showZeroPointWindow() = 0;
    virtual void showToolWindow() = 0;
    virtual void showBoltCircleWindow() = 0;
    virtual void showInfoWindow() = 0;
    virtual AxisSettingsForm& axisSettingsForm() = 0;
    // The port dialog: the found ports go into its list; show it when the operator wants it.
    virtual void offerPorts(const QList<int>& portNumbers) = 0;
    virtual void showPortDialog() = 0;

    // The B-axis window: shown or hidden, its value and reference button, its place.
    virtual void setBAxisWindowVisible(bool visible) = 0;
    virtual void showRotaryAxis(const AxisPicture& picture) = 0;
    virtual void setRotaryReferenceCaption(const QString& caption) = 0;
    virtual void setRotaryReferenceEnabled(bool enabled) = 0;
    // Outer size less client size of the B window, and the move of its client area.
    virtual QSize bAxisWindowFrame() const = 0;
    // The B window's client area takes the place of the Z length-compensation group.
    virtual void placeBAxisWindowClient(const QRect& globalRect) = 0;

    // The names of X, Y and Z changed: every caption that carries them follows.
    virtual void setAxisNames(const std::array<QString, 3>& names) = 0;
    // The bolt-hole circle's tool number follows the main window's.
    virtual void setCircleToolNumber(const QString& text) = 0;
    // The tool window: whether it is shown, and the entry the recompute gives the focus.
    virtual bool toolWindowShown() const = 0;
    virtual void focusToolEntry(ToolEntryRef entry) = 0;
};

}  // namespace sorvana
