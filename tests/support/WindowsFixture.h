#pragma once
// All eight windows of the program on the offscreen platform, with scripted dialogs, a
// recording window-stacking double and an empty program folder.

#include "platform/WindowStacking.h"
#include "platform/widgets/ScratchTextMeasure.h"
#include "app/ProgramWindows.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace sorvana::test {

class RecordingStacking : public WindowStacking {
public:
    void setTopmost(const QString& title, bool topmost) override
    {
        calls << (title + (topmost ? QStringLiteral(" on") : QStringLiteral(" off")));
    }
    QStringList calls;
};

struct WindowsFixture : ::testing::Test {
    QTemporaryDir folder;
    ReadoutCore core;
    ScriptedDialogs dialogs;
    ScratchTextMeasure measure;
    RecordingStacking stacking;
    ProgramWindows windows{core, {dialogs, measure, stacking, folder.path()}};
    TAnzeige_1& w = *windows.main;
    // The start sequence runs only when a test calls it, not when a test happens to
    // serve the event loop 10 ms after the windows were made.
    const bool timer1ActiveAtCreation = stopStartTimer();
    bool stopStartTimer()
    {
        const bool active = w.Timer1->isActive();
        w.Timer1->stop();
        return active;
    }

    // A USB unit that delivers its positions (as the library reports one), so the digits
    // are measured ones; the tests put the counts into the sample themselves.
    void deviceDelivers()
    {
        core.state.libraryActive = true;
        core.sample.status = 1.0;
        core.sample.version = 100;
    }

    // Shows the main window as the program does, lets the message of its first show (no
    // settings file here) come, and forgets it.
    void showMainWindow()
    {
        w.show();
        QApplication::processEvents();
        dialogs.shown.clear();
    }
};

}  // namespace sorvana::test
