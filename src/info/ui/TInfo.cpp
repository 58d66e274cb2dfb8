/*
 * Builds the info window, fills it once and refreshes its device line on activation. The
 * constructor creates the widgets in design coordinates, then FormCreate scales and places the
 * window, reads the version texts and shares them through rememberVersionTexts. Later control
 * comes from events: changeEvent turns gaining or losing activation into FormActivate or
 * FormDeactivate, and eventFilter turns a click on the link label into Label11Click.
 */
#include "info/ui/TInfo.h"

#include "platform/widgets/OperatorScale.h"

#include "device/KelvrinLibrary.h"
#include "info/InfoHost.h"
#include "platform/UrlOpener.h"
#include "platform/WindowStacking.h"
#include "platform/widgets/DesktopUrlOpener.h"
#include "ui/WidgetLook.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace sorvana {

TInfo::TInfo(InfoHost& host, WindowStacking& stacking, UrlOpener& urls, const QString& programFolder,
             QWidget* parent)
    : QWidget(parent, Qt::Window), host_(host), stacking_(stacking), urls_(urls), programFolder_(programFolder)
{
    setObjectName(QStringLiteral("Info"));
    setWindowTitle(QStringLiteral("Info"));
    setProperty("helpKeyword", QStringLiteral("Info"));
    setFont(controlFont(10));

    // Design places at 120 pixels per inch.
    auto versionLabel = [this](const char* name, int top) {
        QLabel* l = makeLabel(this, QString::fromLatin1(name), QString(), controlFont(11), Qt::black);
        // 40 + 711 = 751, which leaves the same 40 pixels free on the right of the 791 wide
        // design.
        l->setGeometry(40, top, 711, 28);
        return l;
    };
    Label10 = versionLabel("Label10", 24);
    Label1 = versionLabel("Label1", 64);
    Label3 = versionLabel("Label3", 96);
    Label8 = versionLabel("Label8", 128);
    Label5 = versionLabel("Label5", 160);
    Label2 = versionLabel("Label2", 200);
    Label2->setText(QStringLiteral("     "));

    Label11 = makeLabel(this, QStringLiteral("Label11"), kMakerWebAddress, controlFont(14), Qt::blue);
    QFont link = Label11->font();
    link.setUnderline(true);
    Label11->setFont(link);
    Label11->setCursor(Qt::PointingHandCursor);
    Label11->setGeometry(40, 244, 711, 34);
    // QLabel has no clicked signal, so the click is recognised in eventFilter.
    Label11->installEventFilter(this);

    info_ok = makeButton(this, QStringLiteral("info_ok"), QStringLiteral("ok"));
    info_ok->setGeometry(346, 300, 100, 36);
    connect(info_ok, &QPushButton::clicked, this, &TInfo::info_okClick);

    // Must come last: it sets text on labels whose pointers are null until created above.
    FormCreate();
}

void TInfo::FormCreate()
{
    scaleDesign(this, QSize(kDesignWidth, kDesignHeight), operatorScale(this));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Uses the size after scaling. At 791 x 498 on a 1920 x 1080 screen at the origin, the top
        // left corner lands at (564, 291).
        QRect placed(QPoint(), size());
        placed.moveCenter(screen->geometry().center());
        move(placed.topLeft());
    }

    texts_ = readVersionTexts(QDir(programFolder_).filePath(sensorLibraryFileName()));
    rememberVersionTexts(texts_);
    const VersionLabels labels = versionLabels(texts_);
    Label10->setText(labels.label10);
    Label1->setText(labels.label1);
    Label3->setText(labels.label3);
    Label8->setText(labels.label8);
    Label5->setText(labels.label5);
}

void TInfo::FormActivate()
{
    // Asked anew on each activation, because the device or connection may have changed since the
    // last one.
    Label2->setText(deviceText(host_.deviceVersion(), host_.deviceDescription(), host_.connectionStatusText()));
}

void TInfo::FormDeactivate()
{
    raiseTopWindows(stacking_);
}

void TInfo::info_okClick()
{
    // The window stays open; it goes behind the main window.
    stacking_.setTopmost(kBAxisWindowTitle, true);
    host_.bringMainWindowToFront();
}

void TInfo::Label11Click()
{
    urls_.open(QUrl(kMakerWebAddress));
}

void TInfo::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A hidden window neither refreshes the device line nor raises other windows.
    if (event->type() == QEvent::ActivationChange && isVisible()) {
        if (isActiveWindow())
            FormActivate();
        else
            FormDeactivate();
    }
}

bool TInfo::eventFilter(QObject* watched, QEvent* event)
{
    // The position is relative to the label, so a press dragged off it and released outside opens
    // nothing.
    if (watched == Label11 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && Label11->rect().contains(
            static_cast<QMouseEvent*>(event)->position().toPoint())) {
        Label11Click();
        // Consumes the release; the label itself no longer receives it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace sorvana
