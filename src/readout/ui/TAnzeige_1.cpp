/*
 * Builds the main window's controls and menu in the constructor, then works from two timers.
 * Timer1 ticks until USB_Install can apply the settings, announce the device start and start
 * Schleife; each Schleife tick runs cycle_, which calls back through the CycleHost methods to show
 * digits, captions and status. Resizes, letter changes and error changes go through FormResize,
 * which passes the current state to the layout rule and applies the result by object name. Exit
 * requests meet in EndeClick; core_.state.closing, set by shutDown, then lets the window close.
 */
#include "readout/ui/TAnzeige_1.h"

#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/WindowStacking.h"
#include "settings/SettingsFile.h"
#include "readout/AxisDisplay.h"
#include "readout/ui/DatumRecorder.h"
#include "readout/ui/MainWindowPeers.h"
#include "settings/AxisSettingsForm.h"
#include "tools/ToolTable.h"
#include "zeropoints/ZeroPointTable.h"
#include "ui/MenuItems.h"
#include "ui/RadioGroup.h"
#include "ui/Tastenfeld.h"
#include "ui/UpDown.h"
#include "ui/ValueBox.h"
#include "ui/WidgetLook.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>

#include <cmath>
#include <exception>

namespace sorvana {

namespace {

const QString kQuestionTitle = QStringLiteral("     Abfrage ??");
const int kDesignValueFontSize = designFontSize(QStringLiteral("PaintBox1"));

QString name(const char* n) { return QString::fromLatin1(n); }

}  // namespace

// settingsFile_ reads the folder from services_, not from the parameter, which has been moved from
// by then; this relies on services_ being declared before settingsFile_ in the class. The font
// sizes are filled in so that a letter mark added before the first layout pass already has a size
// to use.
TAnzeige_1::TAnzeige_1(ReadoutCore& core, Services services, QWidget* parent)
    : QMainWindow(parent), core_(core), services_(std::move(services)),
      settingsFile_(settingsFilePath(services_.programFolder)), cycle_(core, *this)
{
    valueFontSize_.fill(kDesignValueFontSize);
    FormCreate();
}

TAnzeige_1::~TAnzeige_1() = default;

void TAnzeige_1::FormCreate()
{
    setObjectName(QStringLiteral("Anzeige_1"));
    setWindowTitle(QStringLiteral("Fräsen für Sorvana Velmora und Tarvenik USB  V1.0.113.0"));
    setFont(digitFont(9));
    setProperty("helpKeyword", QStringLiteral("Willkommen"));
    setProperty("helpContext", 200);

    client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    // The window is still hidden, so Qt holds the resize event back until the first show. That
    // matters because resizeEvent uses MainMenu1 and designLayout_, which are set further down.
    resize(792, 533);

    for (AxisId a : kLinearAxes)
        buildAxisBlock(a);
    buildToolAndZeroPointArea();
    buildStatusBar();
    buildMenu();
    // The design places and fonts; the layout rule scales them from here on.
    designLayout_ = makeDesignLayout();
    // Collects the named descendants, also those nested inside the axis blocks, so the layout can
    // reach a control by its object name alone. This must follow the build calls: a control
    // created later is not in controls_, and the layout's results pass it by. Of two equal names
    // only the one found later stays.
    for (QWidget* w : client->findChildren<QWidget*>())
        if (!w->objectName().isEmpty())
            controls_.insert(w->objectName(), w);
    // Also fills geometry_, which each layout pass hands to the layout rule as the current places.
    applyGeometry(designGeometry());
    for (const DesignControl& c : designControls())
        if (QWidget* w = controls_.value(QString::fromLatin1(c.name)))
            setFontSize(w, c.fontSize);
    connectAxisControls();
    connectSelectors();
    watchKeysAndFocus();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, &TAnzeige_1::USB_Install);
    Timer1->start();

    // Not started here, unlike Timer1: USB_Install does that after StartClick and the device start
    // signal.
    Schleife = new QTimer(this);
    Schleife->setObjectName(QStringLiteral("Schleife"));
    Schleife->setInterval(10);
    connect(Schleife, &QTimer::timeout, this, &TAnzeige_1::SchleifeTimer);

    setStatusText(QStringLiteral("Auswertelektronik nicht verbunden"));
}

// The buttons are children of b.block and the digits' controls of b.panel, but the compensation
// group belongs to client. Its geometry is therefore in client coordinates, which placeBWindow
// counts on.
void TAnzeige_1::buildAxisBlock(AxisId axis)
{
    const AxisControls& n = kAxisControls[channelOf(axis)];
    AxisBlock& b = blocks_[channelOf(axis)];
    b.block = new QWidget(client);
    b.block->setObjectName(name(n.block));
    b.panel = new QFrame(b.block);
    b.panel->setObjectName(name(n.panel));
    b.letter = makeLabel(b.panel, name(n.letter), axisLetter(axis), digitFont(kDesignValueFontSize), Qt::red);
    b.letter->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // on the digits' line
    b.valueBox = new ValueBox(b.panel);
    b.valueBox->setObjectName(name(n.valueBox));
    b.valueBox->setFont(digitFont(kDesignValueFontSize));
    setTextColour(b.valueBox, Qt::red);
    b.rename = new QLineEdit(axisLetter(axis), b.panel);
    b.rename->setObjectName(name(n.rename));
    b.rename->setFont(digitFont(kDesignValueFontSize));
    setTextColour(b.rename, Qt::red);
    b.rename->hide();
    // Empty: it must not catch the clicks meant for the letter.
    makeLabel(b.panel, name(n.edgeLabel), QString(), digitFont(9), Qt::red)
        ->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The ampersand makes the letter a keyboard mnemonic: "&X" shows X and answers Alt+X.
    b.axisButton = makeButton(b.block, name(n.axisButton), QStringLiteral("&") + axisLetter(axis));
    b.clear = makeButton(b.block, name(n.clear), QStringLiteral("CE"));
    b.presetEntry = makeEntry(b.block, name(n.presetEntry));
    b.preset = makeButton(b.block, name(n.preset), QStringLiteral("Setzen"));
    b.zero = makeButton(b.block, name(n.zero), QStringLiteral("Nullen"));
    b.reference = makeButton(b.block, name(n.reference), QStringLiteral("Ref"));
    // Stays off until setReferenceButtonsEnabled(true) is called, directly or through
    // enableReferenceButtons.
    b.reference->setEnabled(false);
    b.errorBar = makeErrorBar(b.block, name(n.errorBar));

    // Z corrects the length, X and Y the radius, and one word serves both caption and items: the
    // group of Z is titled "Längenkorrektur in " and its last item reads "Längenkorrektur  Aus".
    const bool length = axis == AxisId::Z;
    const QString kind = length ? QStringLiteral("Längenkorrektur") : QStringLiteral("Radiuskorrektur");
    auto* group = new RadioGroup(kind + QStringLiteral(" in "), client);
    b.compensation = group;
    b.compensation->setObjectName(name(n.group));
    b.compensation->setFont(controlFont());
    const QString items[3] = {kind + QStringLiteral("   +"), kind + QStringLiteral("    -"), kind + QStringLiteral("  Aus")};
    // Item names are the group's name plus the index, so a group RadioGroup1 holds RadioGroup1_0
    // to RadioGroup1_2. Index 0 is plus, 1 is minus and 2 is off, the state the window starts
    // with.
    for (int i = 0; i < 3; ++i)
        b.compensationItems[i] = group->addItem(items[i], name(n.group) + QStringLiteral("_%1").arg(i));
    b.compensationItems[2]->setChecked(true);
}

void TAnzeige_1::buildToolAndZeroPointArea()
{
    Label_T = makeLabel(client, QStringLiteral("Label_T"), QStringLiteral("T"), controlFont(), Qt::black);
    Werkzeug_Nr = new QLineEdit(client);
    Werkzeug_Nr->setObjectName(QStringLiteral("Werkzeug_Nr"));
    markNumberEntry(Werkzeug_Nr);
    UpDown1 = new UpDown(0, 10, client);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->setBuddy(Werkzeug_Nr);
    ToolDatei = makeLabel(client, QStringLiteral("ToolDatei"), QStringLiteral("Keine"), controlFont(), Qt::black);
    MemTool = new QPlainTextEdit(client);
    MemTool->setObjectName(QStringLiteral("MemTool"));

    Label_N = makeLabel(client, QStringLiteral("Label_N"), QStringLiteral("N"), controlFont(), Qt::darkGreen);
    Nullpunkt_NR = new QLineEdit(client);
    Nullpunkt_NR->setObjectName(QStringLiteral("Nullpunkt_NR"));
    markNumberEntry(Nullpunkt_NR);
    UpDown2 = new UpDown(0, 10, client);
    UpDown2->setObjectName(QStringLiteral("UpDown2"));
    UpDown2->setBuddy(Nullpunkt_NR);
    NullpDatei = makeLabel(client, QStringLiteral("NullpDatei"), QStringLiteral("Keine"), controlFont(), Qt::black);
    MemNullpunkt = new QPlainTextEdit(client);
    MemNullpunkt->setObjectName(QStringLiteral("MemNullpunkt"));
    QLabel* empty = makeLabel(client, QStringLiteral("Label17"), QString(), controlFont(), Qt::black);
    empty->setAttribute(Qt::WA_TransparentForMouseEvents);
    empty->resize(0, 0);
}

void TAnzeige_1::buildStatusBar()
{
    // Part of the client area, like every other control, so the layout rule places it.
    StatusBar1 = new QStatusBar(client);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // Panel 0 has the width the layout gives it; the clock takes the rest of the bar.
    for (int i = 0; i < 2; ++i) {
        statusPanels[i] = new QLabel(StatusBar1);
        statusPanels[i]->setObjectName(QStringLiteral("StatusBar1_Panel%1").arg(i));
        // The index doubles as the stretch factor: 0 holds panel 0 at its own width, 1 lets panel
        // 1 grow.
        StatusBar1->addWidget(statusPanels[i], i);
    }
    statusPanels[0]->setFixedWidth(kDesignStatusPanel0Width);
    statusPanels[1]->setMinimumWidth(kDesignStatusPanel1Width);
}

void TAnzeige_1::addStatusWidget(QWidget* widget)
{
    StatusBar1->addPermanentWidget(widget);
}

// Panel 0 is the message and panel 1 the clock; at() throws std::out_of_range for any other
// number.
QString TAnzeige_1::statusText(int panel) const
{
    return statusPanels.at(panel)->text();
}

void TAnzeige_1::setStatusText(const QString& text)
{
    statusPanels[0]->setText(text);
    // Painted at once rather than with a later event, so a message appears even when the caller
    // goes on with long work before it returns to the event loop.
    statusPanels[0]->repaint();
}

void TAnzeige_1::setDeviceSession(DeviceSession* device)
{
    // Clicks and cycle must share one session, so both are set together. With a null device_,
    // InstallComClick and setSensorLibrary do nothing.
    device_ = device;
    cycle_.setDeviceSource(device);
}

void TAnzeige_1::setSensorLibrary(SensorLibrary* library)
{
    // A library given before the session is not kept for later, so setDeviceSession has to come
    // first.
    if (device_ != nullptr)
        device_->useLibrary(library);
}

// ---- start sequence, cycle, exit -------------------------------------------------

void TAnzeige_1::USB_Install()
{
    // The start sequence waits until the operator has answered the message of the first
    // show (or any other box), so its own questions never stack on top of it.
    if (missingSettingsCheckPending_ || QApplication::activeModalWidget() != nullptr)
        return;
    // The early return above leaves Timer1 running, so the check repeats every 10 ms until nothing
    // stands in the way. Past it the timer must stop, or the whole start sequence would run again
    // on a later tick.
    Timer1->stop();
    StartClick();
    // The order counts: StartClick applies the settings before listeners start the device session,
    // and directly connected listeners have finished before Schleife is started here.
    emit deviceStartDue();
    Schleife->start();
}

void TAnzeige_1::updateClock()
{
    const QLocale locale;
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // The long time format can carry the time zone as t: "HH:mm:ss t" becomes "HH:mm:ss " here and
    // loses the last blank in trimmed() below.
    timeFormat.remove(QLatin1Char('t'));
    const QDateTime now = QDateTime::currentDateTime();
    statusPanels[1]->setText(QStringLiteral(" ") + locale.toString(now.date(), QLocale::ShortFormat) + QStringLiteral("  ")
                             + locale.toString(now.time(), timeFormat.trimmed()));
}

void TAnzeige_1::SchleifeTimer()
{
    // Stopped for the length of the cycle: a dialog opened inside it would run an event loop, and
    // a tick arriving there would start a second cycle within the first. The 10 ms therefore count
    // from the end of a cycle, not from its start.
    Schleife->stop();
    // Whatever happens inside, the readout goes on with the next cycle.
    struct RestartAtEnd {
        QTimer* timer;
        // Runs after a normal end and after either catch, since restart is declared outside the
        // try block. It starts the timer in each case, so a stop of Schleife made inside the cycle
        // does not outlast it.
        ~RestartAtEnd() { timer->start(); }
    } restart{Schleife};
    // Exceptions end here with a log line, because Qt does not support them leaving a slot and
    // passing through its event loop.
    try {
        updateClock();
        cycle_.run();
    } catch (const std::exception& e) {
        qWarning("readout cycle: %s", e.what());
    } catch (...) {
        qWarning("readout cycle: unknown failure");
    }
}

void TAnzeige_1::EndeClick()
{
    // The readout rests while the questions are open; each path that keeps the program running
    // calls resumeReadoutIfConnected before it returns.
    Schleife->stop();
    // Yes cancels this exit: the table's window comes up and the flag is cleared, so the next exit
    // asks again only if the flag was set anew. No goes on without saving. With both tables
    // changed and yes each time, the first "Ende" stops at the zero points, the second at the
    // tools, and the third reaches the final question.
    if (zeroPointTable_ != nullptr && zeroPointTable_->zeroPointDataChanged
        && services_.dialogs.question(
            kQuestionTitle, QStringLiteral("Nullpunktdaten wurden geändert !\r\rSoll die Änderung gespeichert werden ? "))) {
        showTableWindow(&MainWindowPeers::showZeroPointWindow);
        zeroPointTable_->zeroPointDataChanged = false;
        resumeReadoutIfConnected();
        return;
    }
    if (toolTable_ != nullptr && toolTable_->toolDataChanged()
        && services_.dialogs.question(
            kQuestionTitle, QStringLiteral("Tooldaten wurden geändert !\r\rSoll die Änderung gespeichert werden ? "))) {
        showTableWindow(&MainWindowPeers::showToolWindow);
        toolTable_->setToolDataChanged(false);
        resumeReadoutIfConnected();
        return;
    }
    if (!services_.dialogs.question(kQuestionTitle, QStringLiteral("Soll das Programm verlassen werden ? "))) {
        resumeReadoutIfConnected();
        return;
    }
    shutDown();
}

// Both tables share this path, and the caller names the peer method to run. Without peers only the
// lowering of the B window happens.
void TAnzeige_1::showTableWindow(void (MainWindowPeers::*showWindow)())
{
    // The B window steps back so it does not cover the window shown.
    lowerBWindow(services_.stacking);
    if (peers_ != nullptr)
        (peers_->*showWindow)();
}

void TAnzeige_1::shutDown()
{
    // Listeners connected directly close the device session before closing is set and the event
    // loop ends. Once closing is set, closeEvent accepts the close and moveEvent no longer places
    // the B window.
    emit deviceShutdownDue();
    core_.state.closing = true;
    // Ends the message loop at once: a quit would first ask every window to close, and
    // the main window refuses closes that do not come from here.
    QCoreApplication::exit(0);
}

void TAnzeige_1::closeEvent(QCloseEvent* event)
{
    // Every way of closing the window asks the same questions as "Ende"; once the
    // operator has confirmed the exit, the window goes.
    if (core_.state.closing) {
        event->accept();
        return;
    }
    // The event stays refused even if the operator then agrees to leave, because shutDown ends the
    // message loop instead of closing the window through this event.
    event->ignore();
    EndeClick();
}

void TAnzeige_1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (settingsMessageShown_)
        return;
    // Set on the first show whether or not the file is missing, so showing the window again does
    // not repeat the check.
    settingsMessageShown_ = true;
    // Once the window is on the screen, so the message stands over the readout.
    missingSettingsCheckPending_ = true;
    QTimer::singleShot(0, this, &TAnzeige_1::reportMissingSettingsFile);
}

void TAnzeige_1::reportMissingSettingsFile()
{
    if (!QFileInfo::exists(settingsFile_.path()))
        services_.dialogs.error(QStringLiteral("Die Datei Sorvana_Fräsen.ini konnte nicht gefunden werden! Die Anzeige "
                                               "wird mit den Standard Werten gestartet"));
    // Cleared with or without a message, and only after the error call has returned; until then
    // USB_Install turns back on each tick.
    missingSettingsCheckPending_ = false;
}

void TAnzeige_1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        for (AxisBlock& b : blocks_)
            b.valueBox->update();
}

// Example for the menu size: a height of 1080 gives 9 * 1080 / 553 = 17.6, rounded to 18 points.
// Smaller windows do not go below 9.
void TAnzeige_1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The menu bar and its menus grow with the window like the rest of it: 9 points in the
    // design window (533 high with its menu bar of about 20).
    setMenuFontSize(this, MainMenu1, std::max(9, int(std::lround(9.0 * height() / 553.0))));
    FormResize();
}

// Waits for the first layout pass, since before it the compensation group has only its design
// place to offer the B window.
void TAnzeige_1::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // A window manager may move the client area (below its title bar) after the layout
    // placed the B window over the Z length-compensation group.
    if (!core_.state.closing && layoutRuns_ > 0)
        placeBWindow();
}

void TAnzeige_1::FormResize()
{
    ++layoutRuns_;
    runLayoutPass();
    client->update();
}

// Gathers what the layout depends on, lets the rule compute it, then applies the result in a fixed
// order: places first, then fonts, and last the letter marks and the B window, which read the
// places just set.
void TAnzeige_1::runLayoutPass()
{
    layoutClient_ = client->size();
    LayoutRequest request;
    request.client = client->size();
    request.geometry = geometry_;
    for (AxisId a : kLinearAxes) {
        // Error state and letter are inputs of the layout, so paintLinearAxis has to ask for a new
        // pass when either changes.
        request.errorShown[channelOf(a)] = core_.axis(a).errorShown;
        request.letters[channelOf(a)] = letterOf(a);
    }
    request.closing = core_.state.closing;
    if (peers_ != nullptr)
        request.bWindowFrame = peers_->bAxisWindowFrame();
    // The qualifier picks the free layout function; plain FormResize would mean this class's own
    // method, which takes no arguments.
    const LayoutResult result = sorvana::FormResize(request, designLayout_, services_.measure);

    applyGeometry(result.geometry);
    for (auto it = result.fontSizes.cbegin(); it != result.fontSizes.cend(); ++it)
        if (QWidget* w = controls_.value(it.key()))
            setFontSize(w, it.value());
    // Kept because paintLinearAxis sets the value box's font from it on each paint, and the letter
    // marks are placed with it.
    for (AxisId a : kLinearAxes)
        valueFontSize_[channelOf(a)] = result.valueFontSize[channelOf(a)];
    statusPanels[0]->setFixedWidth(result.statusPanelWidth);
    placeLetterMarks();
    // bWindowTopLeft only tells whether the B window needs placing; its value is not used, since
    // placeBWindow works from the compensation group.
    if (result.bWindowTopLeft)
        placeBWindow();
}

void TAnzeige_1::placeLetterMarks()
{
    for (AxisId a : kLinearAxes) {
        const AxisBlock& b = blocks_[channelOf(a)];
        // The marks hang directly under the panel that addLetterMark gave them, so no separate
        // list of them is kept.
        for (LetterMark* mark : b.panel->findChildren<LetterMark*>(Qt::FindDirectChildrenOnly))
            mark->placeBeside(b.letter->geometry(), valueFontSize_[channelOf(a)]);
    }
}

LetterMark* TAnzeige_1::addLetterMark(AxisId axis, const QString& objectName, LetterMark::Line line)
{
    const AxisBlock& b = blocks_[channelOf(axis)];
    auto* mark = new LetterMark(objectName, line, b.panel);
    // Placed at once, so the mark stands beside its letter even if no layout pass follows.
    mark->placeBeside(b.letter->geometry(), valueFontSize_[channelOf(axis)]);
    return mark;
}

// The rectangles are merged into geometry_: names not in rects keep their last place. A name
// without a widget is still recorded, so the next layout request carries it.
void TAnzeige_1::applyGeometry(const GeometryTable& rects)
{
    for (auto it = rects.cbegin(); it != rects.cend(); ++it) {
        geometry_.insert(it.key(), it.value());
        if (QWidget* w = controls_.value(it.key()))
            w->setGeometry(it.value());
    }
}

AxisLetter TAnzeige_1::letterOf(AxisId axis) const
{
    return {core_.settingsOf(axis).name, distanceToGo_[channelOf(axis)]};
}

void TAnzeige_1::placeBWindow()
{
    // The B window's client area takes the place of the Z length-compensation group.
    if (peers_ == nullptr)
        return;
    // The geometry is relative to client and has to become a screen position: a group at (600,
    // 300) in a client area starting at (10, 50) on the screen gives (610, 350). The size is
    // passed on unchanged.
    const QRect group = blocks_[2].compensation->geometry();
    peers_->placeBAxisWindowClient(QRect(client->mapToGlobal(group.topLeft()), group.size()));
}

// ---- presentation ------------------------------------------------------------------

void TAnzeige_1::showAxis(AxisId axis, const AxisPicture& picture)
{
    // B has no entry in blocks_, which holds X, Y and Z, so its picture goes to the peers and is
    // dropped when there are none.
    if (axis == AxisId::B) {
        if (peers_ != nullptr)
            peers_->showRotaryAxis(picture);
        return;
    }
    paintLinearAxis(axis, picture);
}

void TAnzeige_1::paintLinearAxis(AxisId axis, const AxisPicture& picture)
{
    AxisBlock& b = blocks_[channelOf(axis)];
    // The cycle has already switched the axis's error state: the layout fits the digits
    // to the new text.
    if (picture.errorLayoutChanged)
        FormResize();
    setErrorBarRed(b.errorBar, picture.errorCode != 0);
    // Read after the layout pass above, which may have changed the size.
    setFontSize(b.valueBox, valueFontSize_[channelOf(axis)]);
    const QColor digits = picture.colour == ReadingColour::Green  ? QColor(Qt::green)
                          : picture.colour == ReadingColour::Grey ? QColor(Qt::gray)
                                                                  : QColor(Qt::red);
    setTextColour(b.valueBox, digits);
    // The letter knows only green and red, so grey digits stand beside a red letter.
    setTextColour(b.letter, picture.colour == ReadingColour::Green ? QColor(Qt::green) : QColor(Qt::red));
    // "X→": the digits are the distance still to go.
    distanceToGo_[channelOf(axis)] = picture.remaining;
    // letterOf reads distanceToGo_, so the flag has to be set first. The comparison below keeps a
    // repaint cheap: a layout pass follows only when the letter really changes, say from "X" to
    // "X→", and not with each picture the cycle sends.
    const QString letter = letterText(letterOf(axis));
    if (b.letter->text() != letter) {
        b.letter->setText(letter);
        FormResize();
    }
    b.valueBox->drawText(picture.text);
}

// ---- CycleHost ---------------------------------------------------------------------

void TAnzeige_1::setReferenceCaption(AxisId axis, const QString& caption)
{
    if (axis == AxisId::B) {
        if (peers_ != nullptr)
            peers_->setRotaryReferenceCaption(caption);
        return;
    }
    QPushButton* button = blocks_[channelOf(axis)].reference;
    if (button->text() != caption)
        button->setText(caption);
}

QString TAnzeige_1::statusText() const
{
    return statusText(0);
}

void TAnzeige_1::referenceFound(AxisId axis)
{
    emit referenceMarkFound(axis);
}

void TAnzeige_1::hideLinearReferenceButtons()
{
    // Reaches X, Y and Z only; the reference button of B is handled through the peers and is not
    // touched here.
    for (AxisBlock& b : blocks_)
        b.reference->hide();
}


void TAnzeige_1::disablePeriodLengthEdits()
{
    if (peers_ != nullptr)
        peers_->axisSettingsForm().disablePeriodLengths();
}

void TAnzeige_1::refreshValueBox(AxisId axis)
{
    // B is skipped because it has no value box in this window.
    if (axis != AxisId::B)
        blocks_[channelOf(axis)].valueBox->clear();
}

QString TAnzeige_1::readComSetting()
{
    // Without the qualifier the name would mean this method itself, which takes no argument.
    return sorvana::readComSetting(settingsFile_);
}

void TAnzeige_1::setReferenceButtonsEnabled(bool enabled)
{
    // One call switches all four axes: X, Y and Z directly, B through the peers if they are set.
    for (AxisBlock& b : blocks_)
        b.reference->setEnabled(enabled);
    if (peers_ != nullptr)
        peers_->setRotaryReferenceEnabled(enabled);
}

void TAnzeige_1::enableReferenceButtons()
{
    setReferenceButtonsEnabled(true);
}

void TAnzeige_1::enableReadoutTimer()
{
    // Starting a timer that already runs only begins its interval anew, so a second call does not
    // add ticks.
    Schleife->start();
}

void TAnzeige_1::enableClearPortCommand()
{
    // The lookup goes by object name, so "loeschen" must stay the same here and in buildMenu.
    action("loeschen")->setEnabled(true);
}

void TAnzeige_1::InstallComClick()
{
    // The cycle's openSerialPort request ends here as well.
    if (device_ != nullptr)
        device_->openSerialPort();
}

// ---- menu --------------------------------------------------------------------------

QAction* TAnzeige_1::action(const char* objectName) const
{
    // Searches all descendants of the window and returns null when none carries the name.
    return findChild<QAction*>(name(objectName));
}

QMenu* TAnzeige_1::menu(const char* objectName) const
{
    return findChild<QMenu*>(name(objectName));
}

void TAnzeige_1::buildMenu()
{
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // Takes handlers without a parameter: triggered also sends the checked state, which Qt drops
    // for a slot that does not want it.
    const auto on = [this](QAction* item, void (TAnzeige_1::*handler)()) { connect(item, &QAction::triggered, this, handler); };
    on(addMenuItem(MainMenu1, "Ende1", QStringLiteral("Ende"), 1300), &TAnzeige_1::EndeClick);

    QMenu* settings = addSubmenu(MainMenu1, "Einstellungen1", QStringLiteral("Ei&nstellungen"), 1200);
    QMenu* port = addSubmenu(settings, "Schnittstelle1", QStringLiteral("Serielle Schnittstelle"));
    QAction* forgetPort = addMenuItem(port, "loeschen", QStringLiteral("Löschen"));
    // Off until enableClearPortCommand turns it on.
    forgetPort->setEnabled(false);
    on(forgetPort, &TAnzeige_1::loeschenClick);
    QMenu* axes = addSubmenu(settings, "Achse1", QStringLiteral("Achse"));
    // The next three handlers are setAxisCount with 1, 2 and 3.
    on(addCheckItem(axes, "X1", QStringLiteral("X"), false), &TAnzeige_1::X1Click);
    on(addCheckItem(axes, "XY1", QStringLiteral("X Y"), false), &TAnzeige_1::XY1Click);
    on(addCheckItem(axes, "XYZ1", QStringLiteral("X Y Z"), true), &TAnzeige_1::XYZ1Click);
    on(addCheckItem(axes, "B_Achse", QStringLiteral("B-Achse"), true), &TAnzeige_1::B_AchseClick);
    QMenu* rename = addSubmenu(axes, "Umbenennen1", QStringLiteral("Umbenennen"), 1500);
    on(addMenuItem(rename, "Xumbennenen", QStringLiteral("X")), &TAnzeige_1::XumbennenenClick);
    on(addMenuItem(rename, "yumbennenen", QStringLiteral("Y")), &TAnzeige_1::yumbennenenClick);
    on(addMenuItem(rename, "Zumbennenen", QStringLiteral("Z")), &TAnzeige_1::ZumbennenenClick);
    QMenu* direction = addSubmenu(axes, "Zaehlrichtung", QStringLiteral("Zählrichtung"), 1700);
    struct DirectionItems {
        const char* menu;
        const char* caption;
        const char* normal;
        const char* reversed;
        int helpContext;
        void (TAnzeige_1::*normalClick)();
        void (TAnzeige_1::*reversedClick)();
    };
    // One row for each axis, read by the loop below. The handlers all lead to setCountDirection:
    // for X, "Normalx" runs NormalxClick, which passes reversed as false, and "Umkehrx" runs
    // UmkehrxClick, which passes true. A handler put in the wrong row would turn another axis's
    // direction.
    const DirectionItems directions[4] = {
        {"x_zaehlrichtung", "X", "Normalx", "Umkehrx", 1700, &TAnzeige_1::NormalxClick, &TAnzeige_1::UmkehrxClick},
        {"Y_zaehlrichtung", "Y", "Normaly", "Umkehry", 1700, &TAnzeige_1::NormalyClick, &TAnzeige_1::UmkehryClick},
        {"Z_zaehlrichtung", "Z", "Normalz", "Umkehrz", 1700, &TAnzeige_1::NormalzClick, &TAnzeige_1::UmkehrzClick},
        {"B1", "B", "Normalb", "umkehrb", 0, &TAnzeige_1::NormalbClick, &TAnzeige_1::umkehrbClick}};
    for (const DirectionItems& d : directions) {
        QMenu* m = addSubmenu(direction, d.menu, name(d.caption), d.helpContext);
        on(addCheckItem(m, d.normal, QStringLiteral("Normal"), true), d.normalClick);
        on(addCheckItem(m, d.reversed, QStringLiteral("Zählrichtungsumkehr"), false), d.reversedClick);
    }
    on(addMenuItem(axes, "Referenzpunktverschiebung", QStringLiteral("Einstellungen"), 1800),
       &TAnzeige_1::ReferenzpunktverschiebungClick);
    on(addMenuItem(settings, "Speichern1", QStringLiteral("Speichern"), 1900), &TAnzeige_1::Speichern1Click);

    QMenu* work = addSubmenu(MainMenu1, "Bearbeiten", QStringLiteral("Werkzeuge"));
    on(addMenuItem(work, "Tooldaten1", QStringLiteral("Tooldaten"), 400), &TAnzeige_1::tooldatentabellenClick);
    on(addMenuItem(work, "Nullpunktdaten1", QStringLiteral("Nullpunktdaten"), 600), &TAnzeige_1::NullpunktdatentabellenClick);
    on(addMenuItem(work, "Teilkreis1", QStringLiteral("Teilkreis"), 800), &TAnzeige_1::teilkreiClick);

    QMenu* info = addSubmenu(MainMenu1, "Info2", QStringLiteral("    Info"), 1400);
    addMenuItem(info, "Hilfe1", QStringLiteral("Hilfe"))->setShortcut(QKeySequence(Qt::Key_F1));
    on(addMenuItem(info, "Info1", QStringLiteral("Info")), &TAnzeige_1::Info1Click);
}

}  // namespace sorvana
