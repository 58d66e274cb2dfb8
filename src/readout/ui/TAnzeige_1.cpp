#include "readout/ui/TAnzeige_1.h"

#include "compensation/CompensationSettings.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/WindowStacking.h"
#include "settings/SettingsFile.h"
#include "readout/AxisDisplay.h"
#include "readout/ui/MainWindowPeers.h"
#include "settings/AxisSettingsForm.h"
#include "tools/ToolTable.h"
#include "zeropoints/ZeroPointTable.h"
#include "ui/RadioGroup.h"
#include "ui/Tastenfeld.h"
#include "ui/UpDown.h"
#include "ui/ValueBox.h"
#include "ui/WidgetLook.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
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
    resize(792, 533);

    for (AxisId a : kLinearAxes)
        buildAxisBlock(a);
    buildToolAndZeroPointArea();
    buildStatusBar();
    buildMenu();
    buildDatumMenu();
    // The design places and fonts; the layout rule scales them from here on.
    designLayout_ = makeDesignLayout();
    for (QWidget* w : client->findChildren<QWidget*>())
        if (!w->objectName().isEmpty())
            controls_.insert(w->objectName(), w);
    applyGeometry(designGeometry());
    for (const DesignControl& c : designControls())
        if (QWidget* w = controls_.value(QString::fromLatin1(c.name)))
            setFontSize(w, c.fontSize);
    connectAxisControls();
    connectSelectors();
    connectMenu();
    watchKeysAndFocus();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, &TAnzeige_1::USB_Install);
    Timer1->start();

    Schleife = new QTimer(this);
    Schleife->setObjectName(QStringLiteral("Schleife"));
    Schleife->setInterval(10);
    connect(Schleife, &QTimer::timeout, this, &TAnzeige_1::SchleifeTimer);

    setStatusText(QStringLiteral("Auswertelektronik nicht verbunden"));
}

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

    b.axisButton = makeButton(b.block, name(n.axisButton), QStringLiteral("&") + axisLetter(axis));
    b.clear = makeButton(b.block, name(n.clear), QStringLiteral("CE"));
    b.presetEntry = makeEntry(b.block, name(n.presetEntry));
    b.preset = makeButton(b.block, name(n.preset), QStringLiteral("Setzen"));
    b.zero = makeButton(b.block, name(n.zero), QStringLiteral("Nullen"));
    b.reference = makeButton(b.block, name(n.reference), QStringLiteral("Ref"));
    b.reference->setEnabled(false);
    b.errorBar = makeErrorBar(b.block, name(n.errorBar));
    // Beside the letter while the axis's scale is error-compensated; its place and size
    // follow the letter's (placeCompensationMarks).
    b.compensationMark = makeLabel(b.panel, QStringLiteral("Kompensation") + axisLetter(axis), QStringLiteral("K"),
                                   digitFont(16), Qt::darkBlue);
    b.compensationMark->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    b.compensationMark->hide();

    const bool length = axis == AxisId::Z;
    const QString kind = length ? QStringLiteral("Längenkorrektur") : QStringLiteral("Radiuskorrektur");
    auto* group = new RadioGroup(kind + QStringLiteral(" in "), client);
    b.compensation = group;
    b.compensation->setObjectName(name(n.group));
    b.compensation->setFont(controlFont());
    const QString items[3] = {kind + QStringLiteral("   +"), kind + QStringLiteral("    -"), kind + QStringLiteral("  Aus")};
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
        StatusBar1->addWidget(statusPanels[i], i);
    }
    statusPanels[0]->setFixedWidth(kDesignStatusPanel0Width);
    statusPanels[1]->setMinimumWidth(kDesignStatusPanel1Width);
    JournalHinweis = new QLabel(QStringLiteral("Nullpunktjournal wird nicht geschrieben"), StatusBar1);
    JournalHinweis->setObjectName(QStringLiteral("JournalHinweis"));
    setTextColour(JournalHinweis, Qt::red);
    StatusBar1->addPermanentWidget(JournalHinweis);
    JournalHinweis->hide();
}

QString TAnzeige_1::statusText(int panel) const
{
    return statusPanels.at(panel)->text();
}

void TAnzeige_1::setStatusText(const QString& text)
{
    statusPanels[0]->setText(text);
    statusPanels[0]->repaint();
}

void TAnzeige_1::setDeviceSession(DeviceSession* device)
{
    device_ = device;
    cycle_.setDeviceSource(device);
}

void TAnzeige_1::setSensorLibrary(SensorLibrary* library)
{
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
    Timer1->stop();
    StartClick();
    // The datums of the last run, kept for the axes whose reference marks are found again.
    if (journal_ != nullptr) {
        if (const auto message = journal_->open(services_.programFolder))
            services_.dialogs.error(*message);
        showJournalMessage();
    }
    emit deviceStartDue();
    Schleife->start();
}

void TAnzeige_1::updateClock()
{
    const QLocale locale;
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QLatin1Char('t'));
    const QDateTime now = QDateTime::currentDateTime();
    statusPanels[1]->setText(QStringLiteral(" ") + locale.toString(now.date(), QLocale::ShortFormat) + QStringLiteral("  ")
                             + locale.toString(now.time(), timeFormat.trimmed()));
}

void TAnzeige_1::SchleifeTimer()
{
    Schleife->stop();
    // Whatever happens inside, the readout goes on with the next cycle.
    struct RestartAtEnd {
        QTimer* timer;
        ~RestartAtEnd() { timer->start(); }
    } restart{Schleife};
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
    Schleife->stop();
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

void TAnzeige_1::showTableWindow(void (MainWindowPeers::*showWindow)())
{
    // The B window steps back so it does not cover the window shown.
    lowerBWindow(services_.stacking);
    if (peers_ != nullptr)
        (peers_->*showWindow)();
}

void TAnzeige_1::shutDown()
{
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
    event->ignore();
    EndeClick();
}

void TAnzeige_1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (settingsMessageShown_)
        return;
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
    missingSettingsCheckPending_ = false;
}

void TAnzeige_1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        for (AxisBlock& b : blocks_)
            b.valueBox->update();
}

void TAnzeige_1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    scaleMenus();
    FormResize();
}

void TAnzeige_1::scaleMenus()
{
    // The menu bar and its menus grow with the window like the rest of it: 9 points
    // in the design window (533 high with its menu bar of about 20).
    const int size = std::max(9, int(std::lround(9.0 * height() / 553.0)));
    QFont font = MainMenu1->font();
    if (font.pointSize() == size)
        return;
    font.setPointSize(size);
    MainMenu1->setFont(font);
    for (QMenu* m : findChildren<QMenu*>())
        m->setFont(font);
}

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
    // The digits leave room for the axis letter. The letters are as wide as the largest
    // digits the panel height allows, which the first pass finds; a second pass fits the
    // digits beside letters of that width.
    runLayoutPass();
    if (fitLettersToText())
        runLayoutPass();
    client->update();
}

void TAnzeige_1::runLayoutPass()
{
    layoutClient_ = client->size();
    LayoutRequest request;
    request.client = client->size();
    request.geometry = geometry_;
    for (AxisId a : kLinearAxes)
        request.errorShown[channelOf(a)] = core_.axis(a).errorShown;
    request.closing = core_.state.closing;
    if (peers_ != nullptr)
        request.bWindowFrame = peers_->bAxisWindowFrame();
    const LayoutResult result = sorvana::FormResize(request, designLayout_, services_.measure);

    applyGeometry(result.geometry);
    for (auto it = result.fontSizes.cbegin(); it != result.fontSizes.cend(); ++it)
        if (QWidget* w = controls_.value(it.key()))
            setFontSize(w, it.value());
    for (AxisId a : kLinearAxes)
        valueFontSize_[channelOf(a)] = result.valueFontSize[channelOf(a)];
    statusPanels[0]->setFixedWidth(result.statusPanelWidth);
    placeCompensationMarks();
    if (result.bWindowTopLeft)
        placeBWindow();
}

void TAnzeige_1::placeCompensationMarks()
{
    // A superscript beside the letter: a third of the digits' size, from the letter's
    // right edge, on the letter's top line. The digits stand right-aligned far from it.
    for (AxisId a : kLinearAxes) {
        AxisBlock& b = blocks_[channelOf(a)];
        QLabel* mark = b.compensationMark;
        setFontSize(mark, std::max(7, int(std::lround(valueFontSize_[channelOf(a)] / 3.0))));
        const QRect letter = b.letter->geometry();
        const QSize size = mark->sizeHint();
        mark->setGeometry(QRect(QPoint(letter.right() + 2, letter.top()), size).intersected(b.panel->rect()));
        mark->raise();
    }
}

void TAnzeige_1::showCompensationMark(AxisId axis, CompensationMark state)
{
    AxisBlock& b = blocks_[channelOf(axis)];
    const bool awaiting = state == CompensationMark::AwaitingReference;
    const QString text = compensationMarkText(awaiting);
    const QString tip =
        state == CompensationMark::None ? QString() : compensationMarkTip(axis, core_.compensationOf(axis), awaiting);
    const QString shown = state == CompensationMark::None ? QString() : text + QLatin1Char('\n') + tip;
    QString& was = compensationTips_[channelOf(axis)];
    if (shown == was)
        return;
    was = shown;
    b.compensationMark->setVisible(state != CompensationMark::None);
    if (state == CompensationMark::None)
        return;
    b.compensationMark->setText(text);
    b.compensationMark->setToolTip(tip);
    setTextColour(b.compensationMark, awaiting ? QColor(Qt::gray) : QColor(Qt::darkBlue));
    placeCompensationMarks();
}

void TAnzeige_1::applyGeometry(const GeometryTable& rects)
{
    for (auto it = rects.cbegin(); it != rects.cend(); ++it) {
        geometry_.insert(it.key(), it.value());
        if (QWidget* w = controls_.value(it.key()))
            w->setGeometry(it.value());
    }
}

bool TAnzeige_1::fitLettersToText()
{
    bool changed = false;
    const FontSpec font = arialBold();
    for (AxisId a : kLinearAxes) {
        QLabel* letter = blocks_[channelOf(a)].letter;
        const int panelHeight = blocks_[channelOf(a)].panel->height();
        const int size = LargestSizeWithinHeight(services_.measure, font, panelHeight);
        const QString sample = letter->text().isEmpty() ? QStringLiteral("W") : letter->text();
        QRect r = geometry_.value(letter->objectName(), letter->geometry());
        const int width = TextWidthAtSize(services_.measure, sample, font, size) + 4;
        if (r.width() == width && r.height() == blocks_[channelOf(a)].panel->height())
            continue;
        r.setWidth(width);
        r.setTop(0);
        r.setHeight(blocks_[channelOf(a)].panel->height());
        applyGeometry({{letter->objectName(), r}});
        changed = true;
    }
    return changed;
}

void TAnzeige_1::placeBWindow()
{
    // The B window's client area takes the place of the Z length-compensation group.
    if (peers_ == nullptr)
        return;
    const QRect group = blocks_[2].compensation->geometry();
    peers_->placeBAxisWindowClient(QRect(client->mapToGlobal(group.topLeft()), group.size()));
}

// ---- presentation ------------------------------------------------------------------

void TAnzeige_1::showAxis(AxisId axis, const AxisPicture& picture)
{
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
    setFontSize(b.valueBox, valueFontSize_[channelOf(axis)]);
    const QColor digits = picture.colour == ReadingColour::Green  ? QColor(Qt::green)
                          : picture.colour == ReadingColour::Grey ? QColor(Qt::gray)
                                                                  : QColor(Qt::red);
    setTextColour(b.valueBox, digits);
    setTextColour(b.letter, picture.colour == ReadingColour::Green ? QColor(Qt::green) : QColor(Qt::red));
    // "X→": the digits are the distance still to go.
    const QString letter = core_.settingsOf(axis).name + (picture.remaining ? QStringLiteral("\u2192") : QString());
    if (b.letter->text() != letter) {
        b.letter->setText(letter);
        FormResize();
    }
    b.valueBox->drawText(picture.text);
    showCompensationMark(axis, picture.compensation);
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

void TAnzeige_1::hideLinearReferenceButtons()
{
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
    if (axis != AxisId::B)
        blocks_[channelOf(axis)].valueBox->clear();
}

QString TAnzeige_1::readComSetting()
{
    return sorvana::readComSetting(settingsFile_);
}

void TAnzeige_1::setReferenceButtonsEnabled(bool enabled)
{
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
    Schleife->start();
}

void TAnzeige_1::enableClearPortCommand()
{
    action("loeschen")->setEnabled(true);
}

void TAnzeige_1::InstallComClick()
{
    if (device_ != nullptr)
        device_->openSerialPort();
}

// ---- menu --------------------------------------------------------------------------

QAction* TAnzeige_1::action(const char* objectName) const
{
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

    auto item = [this](QWidget* into, const char* objectName, const QString& caption, int helpContext = 0) {
        auto* a = new QAction(caption, this);
        a->setObjectName(name(objectName));
        if (helpContext)
            a->setProperty("helpContext", helpContext);
        into->addAction(a);
        return a;
    };
    auto checkItem = [&](QWidget* into, const char* objectName, const QString& caption, bool checked) {
        QAction* a = item(into, objectName, caption);
        a->setCheckable(true);
        a->setChecked(checked);
        return a;
    };
    auto submenu = [](QWidget* into, const char* objectName, const QString& caption, int helpContext = 0) {
        auto* m = new QMenu(caption, into);
        m->setObjectName(name(objectName));
        m->menuAction()->setObjectName(name(objectName));
        if (helpContext) {
            m->setProperty("helpContext", helpContext);
            m->menuAction()->setProperty("helpContext", helpContext);
        }
        if (auto* bar = qobject_cast<QMenuBar*>(into))
            bar->addMenu(m);
        else
            static_cast<QMenu*>(into)->addMenu(m);
        return m;
    };

    QAction* ende = item(MainMenu1, "Ende1", QStringLiteral("Ende"), 1300);
    connect(ende, &QAction::triggered, this, &TAnzeige_1::EndeClick);

    QMenu* settings = submenu(MainMenu1, "Einstellungen1", QStringLiteral("Ei&nstellungen"), 1200);
    QMenu* port = submenu(settings, "Schnittstelle1", QStringLiteral("Serielle Schnittstelle"));
    item(port, "loeschen", QStringLiteral("Löschen"))->setEnabled(false);
    QMenu* axes = submenu(settings, "Achse1", QStringLiteral("Achse"));
    checkItem(axes, "X1", QStringLiteral("X"), false);
    checkItem(axes, "XY1", QStringLiteral("X Y"), false);
    checkItem(axes, "XYZ1", QStringLiteral("X Y Z"), true);
    checkItem(axes, "B_Achse", QStringLiteral("B-Achse"), true);
    QMenu* rename = submenu(axes, "Umbenennen1", QStringLiteral("Umbenennen"), 1500);
    item(rename, "Xumbennenen", QStringLiteral("X"));
    item(rename, "yumbennenen", QStringLiteral("Y"));
    item(rename, "Zumbennenen", QStringLiteral("Z"));
    QMenu* direction = submenu(axes, "Zaehlrichtung", QStringLiteral("Zählrichtung"), 1700);
    struct DirectionNames {
        const char* menu;
        const char* caption;
        const char* normal;
        const char* reversed;
        int helpContext;
    };
    const DirectionNames directions[4] = {{"x_zaehlrichtung", "X", "Normalx", "Umkehrx", 1700},
                                          {"Y_zaehlrichtung", "Y", "Normaly", "Umkehry", 1700},
                                          {"Z_zaehlrichtung", "Z", "Normalz", "Umkehrz", 1700},
                                          {"B1", "B", "Normalb", "umkehrb", 0}};
    for (const DirectionNames& d : directions) {
        QMenu* m = submenu(direction, d.menu, name(d.caption), d.helpContext);
        checkItem(m, d.normal, QStringLiteral("Normal"), true);
        checkItem(m, d.reversed, QStringLiteral("Zählrichtungsumkehr"), false);
    }
    item(axes, "Referenzpunktverschiebung", QStringLiteral("Einstellungen"), 1800);
    item(settings, "Speichern1", QStringLiteral("Speichern"), 1900);
    // X, Y and Z in inches; remembered by "Speichern".
    QAction* inches = checkItem(settings, "Zoll1", QStringLiteral("Zoll"), false);
    connect(inches, &QAction::toggled, this, &TAnzeige_1::setInches);
    // Number entries take the on-screen keypad; remembered by "Speichern".
    QAction* keypad = checkItem(settings, "Tastenfeld1", QStringLiteral("Tastenfeld"), false);
    connect(keypad, &QAction::toggled, this, &TAnzeige_1::setKeypad);
    // The scales' linear factors from a gauge block.
    item(settings, "Kalibrieren1", QStringLiteral("Kalibrieren …"), 2100);
    // Where the measured values go to the shop floor (a broker); its own window.
    item(settings, "Datenausgabe1", QStringLiteral("Datenausgabe …"));

    QMenu* work = submenu(MainMenu1, "Bearbeiten", QStringLiteral("Werkzeuge"));
    item(work, "Tooldaten1", QStringLiteral("Tooldaten"), 400);
    item(work, "Nullpunktdaten1", QStringLiteral("Nullpunktdaten"), 600);
    item(work, "Teilkreis1", QStringLiteral("Teilkreis"), 800);
    // Rows and grids of holes and the divisions of B.
    item(work, "Lochbild1", QStringLiteral("Lochbild"), 800);
    // The plan of a batch of parts; the application opens its window.
    item(work, "Arbeitsplan1", QStringLiteral("Arbeitsplan …"), 2300);

    QMenu* info = submenu(MainMenu1, "Info2", QStringLiteral("    Info"), 1400);
    item(info, "Hilfe1", QStringLiteral("Hilfe"))->setShortcut(QKeySequence(Qt::Key_F1));
    item(info, "Info1", QStringLiteral("Info"));
}

}  // namespace sorvana
