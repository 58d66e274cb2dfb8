#pragma once
// Test helpers of the serial link: a recording host, waiting without serving events, and
// the box's bytes. The box simulator, pseudo-terminals, the ports folder, the recording
// pause and the hang guard are shared with the whole-program tests (tests/support).

#include "device/SerialLink.h"
#include "support/BoxSimProcess.h"
#include "support/PortLinks.h"
#include "support/PseudoTerminal.h"
#include "support/ReaderThread.h"
#include "support/RecordingPause.h"
#include "support/Waiting.h"

#include <QStringList>

#include <functional>
#include <string>
#include <vector>

namespace sorvana::test {

class RecordingHost : public SerialLinkHost {
public:
    void setStatusText(const QString& text) override { statusTexts << text; }
    void setReferenceButtonsEnabled(bool enabled) override { referenceButtons.push_back(enabled); }
    void enableReadoutTimer() override { ++readoutTimerEnabled; }
    void enableClearPortCommand() override { ++clearPortEnabled; }

    QStringList statusTexts;
    std::vector<bool> referenceButtons;
    int readoutTimerEnabled = 0;
    int clearPortEnabled = 0;
};

// Waits without serving the window thread's events (the reader's rendezvous then waits).
bool waitWithoutEvents(const std::function<bool()>& done, int timeoutMs = 10000);

// A 33-byte frame for counts in thousandths (each value as sign, 5 places, point, 3 places).
std::string frameFor(int x, int y, int z);

// The identification answer as the box sends it.
std::string identificationAnswerBytes();

}  // namespace sorvana::test
