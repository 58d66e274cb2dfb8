#pragma once
// How the main window's operations change a datum: the application records each change
// (undo and redo, the journal file) and says what the recording found out.

#include "core/ReadoutCore.h"
#include "journal/JournalFormat.h"

#include <functional>

namespace sorvana {

class DatumRecorder {
public:
    virtual ~DatumRecorder() = default;
    // Runs `operation`, the operator's change of the datum of `axis`, as one step of `kind`.
    virtual void recordDatumChange(AxisId axis, DatumKind kind, const std::function<void()>& operation) = 0;
};

}  // namespace sorvana
