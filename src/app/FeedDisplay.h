#pragma once
// "Einstellungen → Vorschub anzeigen": while it is checked, the feed of the machine
// ("500 mm/min", in Zoll "19,7 in/min") stands small under the letter of the axis that
// moves (the one moving fastest when several do), steady at a constant feed, and goes
// within a second of the machine stopping. Remembered by "Speichern" (`[Anzeige]
// Vorschub`), read by every load of the settings.

#include "readout/ReadoutObserver.h"

#include <array>

class QAction;

namespace sorvana {

class Dialogs;
class LetterMark;
class MotionWatch;
class TAnzeige_1;
struct ReadoutCore;

class FeedDisplay : public ReadoutObserver {
public:
    FeedDisplay(const ReadoutCore& core, const MotionWatch& motion, TAnzeige_1& main, Dialogs& dialogs);

    bool shown() const { return shown_; }
    // After the motion watch has taken the cycle.
    void presented(const std::array<AxisPicture, 4>& pictures, bool deviceDelivers) override;

private:
    void show(bool on);
    void saveSetting();

    const ReadoutCore& core_;
    const MotionWatch& motion_;
    TAnzeige_1& main_;
    Dialogs& dialogs_;
    std::array<LetterMark*, 3> notes_{};
    QAction* item_ = nullptr;
    bool shown_ = false;
};

}  // namespace sorvana
