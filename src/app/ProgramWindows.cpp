#include "app/ProgramWindows.h"

#include "boltcircle/ui/TTeilkreis.h"
#include "info/ui/TInfo.h"
#include "rotary/ui/TB_Achse_Form.h"
#include "tools/ui/TTooldaten.h"
#include "ui/WidgetLook.h"
#include "zeropoints/ui/TNullpunktdaten.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace sorvana {

namespace {

void setCaption(QWidget* window, const char* objectName, const QString& caption)
{
    if (auto* label = window->findChild<QLabel*>(QString::fromLatin1(objectName)))
        label->setText(caption);
    else if (auto* button = window->findChild<QPushButton*>(QString::fromLatin1(objectName)))
        button->setText(caption);
}

}  // namespace

ProgramWindows::ProgramWindows(ReadoutCore& core, TAnzeige_1::Services services)
{
    main = std::make_unique<TAnzeige_1>(core, services);
    zeroPoints = std::make_unique<TNullpunktdaten>();
    axisSettings = std::make_unique<TReferenzpunktverschiebungform>(core, services.dialogs, services.stacking);
    tools = std::make_unique<TTooldaten>();
    boltCircle = std::make_unique<TTeilkreis>();
    info = std::make_unique<TInfo>();
    bAxis = std::make_unique<TB_Achse_Form>();
    portDialog = std::make_unique<TSerielle_Schnittstelle_oeffnen>(core, services.stacking, main.get());

    main->setPeers(this);
    axisSettings->setHost(this);
    portDialog->setHost(this);
}

ProgramWindows::~ProgramWindows()
{
    // The main window's timers must not run into windows already gone.
    main->Timer1->stop();
    main->Schleife->stop();
    main->setPeers(nullptr);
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
    TB_Achse_Form& w = *bAxis;
    if (picture.errorCode != 0) {
        if (picture.rotaryErrorFontSize)
            setFontSize(w.AnzeigeB, *picture.rotaryErrorFontSize);
        w.AnzeigeB->setText(picture.text);
        setErrorBarRed(w.Fehler4, true);
        return;
    }
    setErrorBarRed(w.Fehler4, false);
    setFontSize(w.AnzeigeB, w.Grad->font().pointSize());
    w.AnzeigeB->setText(picture.text);
}

void ProgramWindows::setRotaryReferenceCaption(const QString& caption)
{
    if (bAxis->Referenzpunkt_b->text() != caption)
        bAxis->Referenzpunkt_b->setText(caption);
}

void ProgramWindows::setRotaryReferenceEnabled(bool enabled)
{
    bAxis->Referenzpunkt_b->setEnabled(enabled);
}

QSize ProgramWindows::bAxisWindowFrame() const
{
    return bAxis->frameGeometry().size() - bAxis->size();
}

void ProgramWindows::placeBAxisWindowClient(const QPoint& globalTopLeft)
{
    const QPoint frameOffset = bAxis->geometry().topLeft() - bAxis->frameGeometry().topLeft();
    bAxis->move(globalTopLeft - frameOffset);
}

void ProgramWindows::setAxisNames(const std::array<QString, 3>& names)
{
    axisSettings->setAxisNames(names);
    setCaption(boltCircle.get(), "Label_X", names[0]);
    setCaption(boltCircle.get(), "Label_Y", names[1]);
    static const char* const columns[3] = {"Label_X", "Label_Y", "Label_Z"};
    static const char* const takeOver[3] = {"X_uebernehmen", "Y_uebernehmen", "Z_uebernehmen"};
    for (int a = 0; a < 3; ++a) {
        setCaption(zeroPoints.get(), columns[a], names[a]);
        setCaption(zeroPoints.get(), takeOver[a], names[a] + QStringLiteral(" übernehmen"));
    }
}

void ProgramWindows::setCircleToolNumber(const QString&)
{
}

// ---- AxisSettingsHost ----------------------------------------------------------------

void ProgramWindows::saveAndReloadSettings()
{
    main->update();
    main->Speichern1Click();
    main->StartClick();
}

void ProgramWindows::bringMainWindowToFront()
{
    main->raise();
}

// ---- PortDialogHost ------------------------------------------------------------------

void ProgramWindows::setStatusText(const QString& text)
{
    main->setStatusText(text);
}

void ProgramWindows::openChosenPort()
{
    main->InstallComClick();
}

}  // namespace sorvana
