/*
 * Builds the windows and the objects between them, then answers the windows' host interfaces by
 * passing each request to the main window, another window, the device session or the readout core.
 * The constructor makes the main window first, since nearly everything after it is given a
 * reference to it, and hands it raw pointers to this object, the tables, the guides and the cycle
 * observers. Each readout cycle then runs through the observer list, starting with the motion
 * estimate. The destructor stops the timers and takes those pointers back before the members go.
 */
#include "app/ProgramWindows.h"

#include "plans/ui/TArbeitsplan.h"

#include "app/MenuWiring.h"
#include "app/CommandLine.h"
#include "boltcircle/ui/TLochbild.h"
#include "boltcircle/ui/TTeilkreis.h"
#include "compensation/CompensationSettings.h"
#include "compensation/ScaleCompensation.h"
#include "compensation/ui/TKalibrieren.h"
#include "core/NumberText.h"
#include "core/ReadingCheck.h"
#include "core/SensorLibrary.h"
#include "info/ui/TInfo.h"
#include "output/ui/TDatenausgabe.h"
#include "readout/AxisOperations.h"
#include "rotary/ui/TB_Achse_Form.h"
#include "tools/ui/TTooldaten.h"
#include "ui/WidgetLook.h"
#include "zeropoints/ui/TNullpunktdaten.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <functional>
#include <utility>
#include <vector>

namespace sorvana {

// The order in this body carries dependencies. The journal wiring, the device session and the data
// output need the main window; the guides are added once their windows exist; the plan wiring
// needs both table windows and the arbiter. Before moving a line, check which pointers it
// dereferences: a unique_ptr not yet filled is null here.
ProgramWindows::ProgramWindows(ReadoutCore& core, const ProgramServices& services)
    : core_(core), dialogs_(services.dialogs), programFolder_(services.programFolder), holeLog_(services.programFolder)
{
    main = std::make_unique<TAnzeige_1>(
        core, TAnzeige_1::Services{services.dialogs, services.measure, services.stacking, services.programFolder});
    // The hosts are private bases: the windows see only their own interface.
    ZeroPointWindowHost& zeroPointHost = *this;
    ToolWindowHost& toolHost = *this;
    BoltCircleHost& circleHost = *this;
    RotaryWindowHost& rotaryHost = *this;
    InfoHost& infoHost = *this;
    zeroPoints = std::make_unique<TNullpunktdaten>(ZeroPointWindowServices{
        zeroPointTable, zeroPointHost, services.dialogs, services.stacking, services.measure, services.programFolder});
    axisSettings = std::make_unique<TReferenzpunktverschiebungform>(core, services.dialogs, services.stacking);
    tools = std::make_unique<TTooldaten>(
        toolTable, ToolWindowServices{toolHost, services.dialogs, services.stacking, services.measure, services.programFolder});
    boltCircle = std::make_unique<TTeilkreis>(services.dialogs, services.stacking, circleHost);
    info = std::make_unique<TInfo>(infoHost, services.stacking, urls_, services.programFolder);
    bAxis = std::make_unique<TB_Achse_Form>(core, services.dialogs, rotaryHost);
    bAxisPlacement_ = std::make_unique<BWindowPlacement>(*bAxis);
    portDialog = std::make_unique<TSerielle_Schnittstelle_oeffnen>(core, services.stacking, main.get());
    CalibrationHost& calibrationHost = *this;
    calibration = std::make_unique<TKalibrieren>(core, calibrationHost, services.dialogs, services.stacking,
                                                 services.programFolder);
    // Before the device session: the start sequence reads the journal before the device starts.
    journalWiring = std::make_unique<JournalWiring>(journal, core, *main, services.dialogs, services.programFolder);

    // The session reports the serial link's outcome in the main window, whose clicks and
    // readout cycle go through it; the start sequence and the exit start and close it.
    device = std::make_unique<DeviceSession>(
        core, *main, services.dialogs,
        DeviceSessionSetup{services.programFolder, services.librarySearch, services.pause});
    // The main window gets a plain pointer while this object keeps ownership, so the destructor
    // has to clear it before the session is deleted.
    main->setDeviceSession(device.get());
    QObject::connect(main.get(), &TAnzeige_1::deviceStartDue, main.get(), [this] { device->start(); });
    QObject::connect(main.get(), &TAnzeige_1::deviceShutdownDue, main.get(), [this] { device->close(); });
    // The compensation is read from the same settings file, so it is loaded again each time
    // settings have been applied.
    QObject::connect(main.get(), &TAnzeige_1::settingsApplied, main.get(), [this] { loadCompensation(); });

    // The data output reads its settings at the start and says goodbye to the broker at the
    // exit; the readout cycle hands it what it showed.
    motion = std::make_unique<MotionWatch>(core);
    // Tool, zero point and feed are passed as functions, so the output gets their values at the
    // moment it calls them rather than those of the start.
    dataOutput = std::make_unique<DataOutput>(
        core, main->settingsFile(),
        DataOutput::Selections{[this] { return main->toolNumberText(); }, [this] { return main->zeroPointSelectionText(); },
                               [this] { return motion->estimate().feed(); }});
    dataOutput->keepUnconfirmedLinesIn(services.programFolder);
    dataOutput->tellOperatorBy([this](const QString& text) { main->setStatusText(text); });
    dataOutputWindow = std::make_unique<TDatenausgabe>(*dataOutput, services.dialogs, services.stacking);
    // Qt runs the slots of a signal in the order they were connected. The device therefore starts
    // before the data output, and at the exit it is closed before the output stops.
    QObject::connect(main.get(), &TAnzeige_1::deviceStartDue, main.get(), [this] { dataOutput->start(); });
    QObject::connect(main.get(), &TAnzeige_1::deviceShutdownDue, main.get(), [this] { dataOutput->stop(); });

    // From here on the main window can call back into this object, while some members, such as
    // plans, are still empty.
    main->setPeers(this);
    main->setTables(&toolTable, &zeroPointTable);
    holePatterns = std::make_unique<TLochbild>(services.dialogs, circleHost);
    // One guide speaks to the digits at a time: the one the operator works with.
    guides.add(boltCircle->guide());
    guides.add(holePatterns->guide());
    plans = std::make_unique<PlanWiring>(
        PlanWiring::Parts{core, *main, circleHost, services.dialogs, guides, toolTable, *tools, zeroPointTable,
                          *zeroPoints, services.programFolder});
    // Without a plan on the command line the path is empty, and the wiring offers the last plan
    // instead.
    plans->openAtStart(planFileOption(QCoreApplication::arguments()));
    main->setHoleGuidance(&guides);
    axisSettings->setHost(this);
    portDialog->setHost(this);
    keypad = std::make_unique<KeypadController>(core, [this] { return dialogLook(); });
    // Installed on the application, the filter sees the events of all windows, including those
    // created later, so no entry field has to be registered.
    qApp->installEventFilter(keypad.get());
    // Has to stand between the plan wiring and the observer list: it puts the plan window into the
    // menu, and it creates feed and probing, which the list below takes as pointers.
    addFeatureItems(services.stacking);

    // After every cycle: the motion first, then what reads it.
    compensationMarks = std::make_unique<CompensationMarks>(core, *main, *bAxis);
    // The feed display, the feed value of the data output and the probing window all draw on the
    // motion estimate. Placed ahead of it in this list, they would work with the estimate of the
    // previous cycle.
    for (ReadoutObserver* o : std::initializer_list<ReadoutObserver*>{motion.get(), feed.get(), compensationMarks.get(),
                                                                      dataOutput.get(), plans.get(), probing.get()})
        observers_.add(o);
    // Set last, when all observers exist. The main window keeps the address of a member of this
    // object, which the destructor takes back.
    main->setReadoutObserver(&observers_);
}

void ProgramWindows::addFeatureItems(WindowStacking& stacking)
{
    // The option item gets a reading and a writing function instead of a copy of the state, so the
    // core remains the one place where the setting is kept.
    addOptionItem(
        *main, "Zoll1", QStringLiteral("Zoll"), [this] { return core_.lengthUnit == LengthUnit::Inch; },
        [this](bool on) { setLengthUnit(on); });
    addOptionItem(
        *main, "Tastenfeld1", QStringLiteral("Tastenfeld"), [this] { return core_.keypadOn; },
        [this](bool on) { core_.keypadOn = on; });
    feed = std::make_unique<FeedDisplay>(core_, *motion, *main, dialogs_);
    QMenu* settings = main->menu("Einstellungen1");
    addWindowItem(*main, stacking, settings, "Kalibrieren1", QStringLiteral("Kalibrieren …"), 2100, {calibration.get()});
    addWindowItem(*main, stacking, settings, "Datenausgabe1", QStringLiteral("Datenausgabe …"), 0, {dataOutputWindow.get()});
    // Lochbild is read together with the B window (its divisions of B).
    QAction* lochbild = addWindowItem(*main, stacking, main->menu("Bearbeiten"), "Lochbild1", QStringLiteral("Lochbild"), 800,
                                      {holePatterns.get(), false, true});
    // Probing shows Lochbild by triggering its menu action, so the result is the same as when the
    // operator picks the item. That is why the action is kept from the call above and why
    // Lochbild's item must be added first.
    probing = std::make_unique<ProbingWiring>(ProbingWiring::Parts{
        core_, *main, *motion, *journalWiring, toolTable, zeroPointTable, *zeroPoints, *holePatterns,
        [lochbild] { lochbild->trigger(); }, dialogs_, stacking});
    // The plan of a batch of parts.
    addWindowItem(*main, stacking, main->menu("Bearbeiten"), "Arbeitsplan1", QStringLiteral("Arbeitsplan …"), 2300,
                  {&plans->window(), false, true});
}

// The comparison is with the unit the windows were last told, not with the core's previous unit.
// If the core came to inches by another way, a call with true still finds unitShown_ at
// millimetres and updates both windows; a second call with true returns early, so nothing is
// converted or relabelled twice.
void ProgramWindows::setLengthUnit(bool inches)
{
    core_.lengthUnit = inches ? LengthUnit::Inch : LengthUnit::Millimetre;
    // Lochbild keeps its tolerance's length in the other unit and relabels its targets.
    if (core_.lengthUnit == unitShown_)
        return;
    unitShown_ = core_.lengthUnit;
    holePatterns->showUnits();
    plans->window().showUnits();
}

DialogLook ProgramWindows::dialogLook() const
{
    // Read from the button at each call, so the keypad, which holds a function and not a copy,
    // gets the present font and size.
    const QPushButton* setzen = main->block(AxisId::X).preset;
    return {setzen->font(), setzen->size()};
}

ProgramWindows::~ProgramWindows()
{
    // Taken off while the keypad still exists, so that no event of the teardown below reaches it.
    qApp->removeEventFilter(keypad.get());
    // The main window's timers must not run into windows already gone.
    main->Timer1->stop();
    main->Schleife->stop();
    // Members are destroyed in reverse order of declaration, so the main window outlives the other
    // windows, the wiring and the observer list. Each pointer it was given is cleared here;
    // otherwise it would point at destroyed objects until its own end.
    main->setPeers(nullptr);
    main->setTables(nullptr, nullptr);
    main->setDatumRecorder(nullptr);
    main->setHoleGuidance(nullptr);
    main->setReadoutObserver(nullptr);
    // The window holds a reference to the data output and therefore goes first.
    dataOutputWindow.reset();
    dataOutput.reset();
    // The serial reader ends and the library is released while the windows still exist.
    main->setDeviceSession(nullptr);
    device.reset();
}

void ProgramWindows::showMain()
{
    // Maximised; the size is set as well, for desktops without a window manager.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        main->setGeometry(screen->availableGeometry());
    main->showMaximized();
}

// ---- MainWindowPeers ----------------------------------------------------------------

void ProgramWindows::showZeroPointWindow()
{
    showInFront(zeroPoints.get());
}

void ProgramWindows::showToolWindow()
{
    showInFront(tools.get());
}

void ProgramWindows::showBoltCircleWindow()
{
    showInFront(boltCircle.get());
}

void ProgramWindows::showInfoWindow()
{
    showInFront(info.get());
}

void ProgramWindows::loadCompensation()
{
    // The qualified name is needed because the member function of the same name hides the free
    // one. The new values are put into the core before the messages are shown, so whatever runs
    // while an error box is open already uses them.
    CompensationLoad load = sorvana::loadCompensation(main->settingsFile(), programFolder_);
    core_.compensation = std::move(load.axes);
    for (const QString& message : load.messages)
        dialogs_.error(message);
}

AxisSettingsForm& ProgramWindows::axisSettingsForm()
{
    return *axisSettings;
}

void ProgramWindows::offerPorts(const QList<int>& portNumbers)
{
    portDialog->setPorts(portNumbers);
}

void ProgramWindows::showPortDialog()
{
    showInFront(portDialog.get());
}

void ProgramWindows::setBAxisWindowVisible(bool visible)
{
    bAxis->setVisible(visible);
}

void ProgramWindows::showRotaryAxis(const AxisPicture& picture)
{
    // An error code takes the place of the value: the picture's text, colour and remaining
    // distance are passed on when the code is 0.
    if (picture.errorCode != 0)
        bAxis->showError(picture.errorCode);
    else
        bAxis->showValue(picture.text, picture.colour, picture.remaining);
}

void ProgramWindows::setRotaryReferenceCaption(const QString& caption)
{
    bAxis->setReferenceCaption(caption);
}

void ProgramWindows::setRotaryReferenceEnabled(bool enabled)
{
    bAxis->setReferenceEnabled(enabled);
}

QSize ProgramWindows::bAxisWindowFrame() const
{
    // What the desktop's frame adds to the window in width and height: a frame geometry of 408 x
    // 330 around a window of 400 x 300 gives 8 x 30. Without a frame it is 0 x 0.
    return bAxis->frameGeometry().size() - bAxis->size();
}

void ProgramWindows::placeBAxisWindowClient(const QRect& globalRect)
{
    bAxisPlacement_->place(globalRect);
}

void ProgramWindows::setAxisNames(const std::array<QString, 3>& names)
{
    axisSettings->setAxisNames(names);
    boltCircle->setAxisNames(names[0], names[1]);
    holePatterns->setAxisNames(names[0], names[1]);
    // plans is the last of these windows' owners to be made, after the main window already knows
    // its peers, so a call during construction may find it empty and skips it.
    if (plans)
        plans->setAxisNames(names);
    calibration->setAxisNames(names);
    zeroPoints->setAxisNames(names[0], names[1], names[2]);
}

void ProgramWindows::setCircleToolNumber(const QString& text)
{
    boltCircle->setToolNumber(text);
}

bool ProgramWindows::toolWindowShown() const
{
    return tools->isVisible();
}

void ProgramWindows::focusToolEntry(ToolEntryRef entry)
{
    tools->focusEntry(entry);
}

// ---- AxisSettingsHost ----------------------------------------------------------------

void ProgramWindows::saveAndReloadSettings()
{
    // update() merely schedules a repaint. The save must precede the start: the other way round,
    // the reload would find the settings as they were before the change.
    main->update();
    main->Speichern1Click();
    main->StartClick();
}

void ProgramWindows::bringMainWindowToFront()
{
    main->raise();
    main->activateWindow();
}

// ---- PortDialogHost, RotaryWindowHost -------------------------------------------------

void ProgramWindows::setStatusText(const QString& text)
{
    main->setStatusText(text);
}

void ProgramWindows::openChosenPort()
{
    main->InstallComClick();
}

void ProgramWindows::referenceRun(int axisNumber)
{
    // The window passes a plain axis number, which is looked up among the known axes; a number
    // that matches none sends no command and gives no message.
    for (AxisId a : kAllAxes)
        if (axisNumberOf(a) == axisNumber)
            device->sendReferenceCommand(a);
}

QString ProgramWindows::changeDatum(DatumKind kind, const std::function<QString()>& operation)
{
    // The main window's changeDatum takes an operation without a result, so the text is carried
    // out through the captured variable. It stays empty if the operation reports nothing.
    QString message;
    main->changeDatum(AxisId::B, kind, [&] { message = operation(); });
    return message;
}

// ---- ToolWindowHost ---------------------------------------------------------------------

void ProgramWindows::recompute()
{
    main->Tooltabelle();
}

QString ProgramWindows::selectedToolText() const
{
    return main->toolNumberText();
}

void ProgramWindows::setSelectedToolText(const QString& text)
{
    main->setToolNumberText(text);
}

void ProgramWindows::setToolFileLabel(const QString& text)
{
    main->setToolFileLabel(text);
}

// One body overrides this method for each host interface that declares it with this signature. A
// change made for one window therefore reaches the others too; the same holds for the other
// methods the hosts share.
void ProgramWindows::showMainWindow()
{
    showInFront(main.get());
}

void ProgramWindows::pauseReadout()
{
    main->pauseReadout();
}

void ProgramWindows::resumeReadoutIfConnected()
{
    main->resumeReadoutIfConnected();
}

// ---- ZeroPointWindowHost ----------------------------------------------------------------

QString ProgramWindows::selectionText() const
{
    return main->zeroPointSelectionText();
}

void ProgramWindows::setSelectionText(const QString& text)
{
    main->setZeroPointSelectionText(text);
}

void ProgramWindows::reevaluateSelection()
{
    main->Nullpunkt_NRChange();
}

double ProgramWindows::capturedPosition(AxisId axis) const
{
    return core_.axis(axis).capturedPosition;
}

void ProgramWindows::setZeroPointFileLabel(const QString& fileName)
{
    main->setZeroPointFileLabel(fileName);
}

// ---- BoltCircleHost -------------------------------------------------------------------

void ProgramWindows::resumeReadout()
{
    main->resumeReadout();
}

void ProgramWindows::confirmCircleCentre()
{
    // Both axes are recorded as one step, so an undo takes back the whole centre and not just one
    // of its coordinates.
    journalWiring->recordTogether({AxisId::Y, AxisId::X}, DatumKind::Kreismitte, [this] {
        main->Teilapparat_NullenyClick();
        main->Teilapparat_NullenxClick();
    });
}

void ProgramWindows::clearCircleCentre()
{
    core_.axis(AxisId::X).circleCentre.reset();
    core_.axis(AxisId::Y).circleCentre.reset();
    // An undo or redo never brings back the centre of a circle that has ended.
    journal.forgetCircleCentres();
}

bool ProgramWindows::switchRadiusCompensationOff()
{
    return main->switchRadiusCompensationOff();
}

void ProgramWindows::showReadingsRed()
{
    boltCircle->guide().showReadingsRed();
}

void ProgramWindows::setToolNumberText(const QString& text)
{
    main->setToolNumberText(text);
}

bool ProgramWindows::lengthsInInches() const
{
    return core_.lengthUnit == LengthUnit::Inch;
}

bool ProgramWindows::distanceToGo() const
{
    return core_.distanceToGo;
}

void ProgramWindows::setDistanceToGo(bool on)
{
    // One setting for every guide: both windows show it.
    core_.distanceToGo = on;
    boltCircle->setDistanceToGo(on);
    holePatterns->setDistanceToGo(on);
    // Still empty if a guide window calls during construction; the plan wiring can ask
    // distanceToGo() for the setting later.
    if (plans)
        plans->showDistanceToGo(on);
}

bool ProgramWindows::rotaryAxisShown() const
{
    return core_.bAxisWindowOn;
}

int ProgramWindows::shownDecimals(AxisId axis) const
{
    const double setting = core_.settingsOf(axis).decimals;
    // B is an angle, so the choice of inches or millimetres does not touch its decimals; the other
    // axes go through the unit. The qualifier reaches the free function, which this member would
    // otherwise hide.
    return axis == AxisId::B ? decimalsCount(setting) : sorvana::shownDecimals(core_.lengthUnit, setting);
}

bool ProgramWindows::logHole(const HoleRecord& record)
{
    // Every guide's "Weiter" (and "Ende" on the last hole) ends here: nothing frozen or
    // faulty is logged as a hole done, in any guide.
    const HoleAxes given = givenAxes(record);
    // Just the axes present in the record are judged: a hole given in X and Y can be logged
    // although B delivers no valid reading. False is returned for refused readings alone; if the
    // log file cannot be written, the answer is still true.
    std::vector<AxisId> judged;
    if (given.x)
        judged.push_back(AxisId::X);
    if (given.y)
        judged.push_back(AxisId::Y);
    if (given.b)
        judged.push_back(AxisId::B);
    if (const auto refusal = readingsRefusal(core_, judged)) {
        dialogs_.error(*refusal);
        return false;
    }
    // A log that cannot be written says so once; the guide goes on. The line also goes to
    // the shop floor when a broker is set.
    if (const auto message = holeLog_.append(record))
        dialogs_.error(*message);
    // Empty before the constructor makes it and after the destructor has dropped it, while guide
    // windows exist in both phases. The record is published even when the file refused the line.
    if (dataOutput)
        dataOutput->publishHole(record);
    return true;
}

// ---- CalibrationHost -------------------------------------------------------------------

void ProgramWindows::takeOverFactor(AxisId axis, double factor)
{
    main->changeDatum(axis, DatumKind::Kalibrieren, [&] {
        // The offset comes first: offsetKeepingDatum gets the new factor as an argument and
        // expects the core as it still is. Swapped, it would be handed a core that already
        // contains the new factor. Both assignments sit in one datum change, so offset and factor
        // belong to the same step.
        core_.axis(axis).setOffset = offsetKeepingDatum(core_, axis, factor);
        core_.compensationOf(axis).linearFactor = factor;
    });
}

// ---- InfoHost ----------------------------------------------------------------------------

double ProgramWindows::deviceVersion() const
{
    return core_.sample.version;
}

QString ProgramWindows::deviceDescription() const
{
    return core_.state.deviceDescription;
}

QString ProgramWindows::connectionStatusText() const
{
    return main->statusText(0);
}

QStringList ProgramWindows::compensationLines() const
{
    // Built afresh from the core at each call, one line per axis in the order of kAllAxes, so a
    // factor taken over by the calibration is included the next time the lines are asked for.
    QStringList lines;
    for (AxisId a : kAllAxes)
        lines << compensationSummary(a, core_.compensationOf(a));
    return lines;
}

}  // namespace sorvana
