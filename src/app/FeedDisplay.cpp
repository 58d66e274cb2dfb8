/*
 * Shows the machine's feed under the letter of one moving axis. The menu item switches the display
 * through show(), which leaves the settings file alone; the choice is written when the main window
 * reports its settings saved. presented() reads the motion estimate, so that must have taken the
 * cycle first.
 */
#include "app/FeedDisplay.h"

#include "app/MenuWiring.h"
#include "app/MotionWatch.h"
#include "platform/Dialogs.h"
#include "readout/ui/TAnzeige_1.h"
#include "settings/OptionSettings.h"

#include <QAction>

namespace sorvana {

FeedDisplay::FeedDisplay(const ReadoutCore& core, const MotionWatch& motion, TAnzeige_1& main, Dialogs& dialogs)
    : core_(core), motion_(motion), main_(main), dialogs_(dialogs)
{
    for (AxisId a : kLinearAxes)
        notes_[channelOf(a)] = main_.addLetterMark(a, QStringLiteral("Vorschub") + axisLetter(a), LetterMark::Line::Bottom);
    item_ = addOptionItem(
        main_, "Vorschub1", QStringLiteral("Vorschub anzeigen"), [this] { return readFeedShown(main_.settingsFile()); },
        [this](bool on) { show(on); });
    // The menu item serves as context, so the connection ends with it.
    QObject::connect(&main_, &TAnzeige_1::settingsSaved, item_, [this] { saveSetting(); });
}

void FeedDisplay::show(bool on)
{
    shown_ = on;
    // presented() returns early while switched off, so the last feed has to be cleared here.
    if (!on)
        for (LetterMark* note : notes_)
            note->say(QString());
}

void FeedDisplay::saveSetting()
{
    if (const auto message = writeFeedShown(main_.settingsFile(), shown_))
        dialogs_.error(*message);
}

void FeedDisplay::presented(const std::array<AxisPicture, 4>&, bool deviceDelivers)
{
    if (!shown_)
        return;
    const MotionEstimate& motion = motion_.estimate();
    // Beside the axis moving fastest, or the first shown one that moves when that one is hidden.
    std::optional<AxisId> beside;
    if (deviceDelivers && motion.feed() > 0) {
        // The first moving axis is taken and gives way only to the main one. With X and Y moving
        // and Y the main axis, X is chosen, then replaced by Y.
        for (AxisId a : kLinearAxes)
            if (channelOf(a) < core_.axisCount && motion.moving(a) && (!beside || a == motion.mainAxis()))
                beside = a;
    }
    const QString text = beside ? feedText(motion.feed(), core_.lengthUnit) : QString();
    // An empty choice equals no axis, so every note is cleared.
    for (AxisId a : kLinearAxes)
        notes_[channelOf(a)]->say(a == beside ? text : QString());
}

}  // namespace sorvana
