#pragma once
#include "platform/WindowStacking.h"

namespace sorvana {

// Always-on-top for this program's own top-level windows, found by title. Windows of
// other programs are out of its reach and are left alone.
class OwnWindowStacking : public WindowStacking {
public:
    void setTopmost(const QString& title, bool topmost) override;
};

}  // namespace sorvana
