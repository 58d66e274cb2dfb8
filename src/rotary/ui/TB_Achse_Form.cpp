/*
 * Builds the B-axis window, scales it and turns its clicks and keys into changes of B's datum.
 * Readings come in through showValue and showError, which both write the digits, the degree sign
 * and the error bar, so each replaces what the other left. Clicks go the other way: a handler
 * wraps a rotary operation in a lambda and hands it to the host's changeDatum, which runs it and
 * returns its message. Construction order matters, because scaling works from the places recorded
 * in design_ once the controls exist, and starts from them each time instead of from the current
 * sizes.
 */
#include "rotary/ui/TB_Achse_Form.h"

#include "platform/widgets/OperatorScale.h"

#include "platform/Dialogs.h"
#include "readout/AxisDisplay.h"
#include "core/ReadoutCore.h"
#include "ui/WidgetLook.h"
#include "rotary/RotaryOperations.h"
#include "rotary/RotaryWindowHost.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace sorvana {

namespace {

// CustomizeWindowHint drops Qt's default title bar buttons, so only the title asked for here
// remains and the bar offers no close button.
constexpr Qt::WindowFlags kWindowFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
// Client 521 x 158 at 120 pixels per inch.
constexpr int kDesignWidth = 417;
// Converted to 96 pixels per inch: 521 * 96 / 120 = 416.8, rounded to 417, and 158 * 96 / 120 =
// 126.4, rounded to 126.
constexpr int kDesignHeight = 126;

int scaled(int v, double factor) { return int(std::lround(v * factor)); }

}  // namespace

TB_Achse_Form::TB_Achse_Form(ReadoutCore& core, Dialogs& dialogs, RotaryWindowHost& host, QWidget* parent)
    : QWidget(parent, kWindowFlags), core_(core), dialogs_(dialogs), host_(host)
{
    build();
}

// Order to keep: create the controls, connect them, install the filters, record the design, then
// scale. A named control created after the recording would keep its size while the others scale.
void TB_Achse_Form::build()
{
    setObjectName(QStringLiteral("B_Achse_Form"));
    setWindowTitle(QStringLiteral("B-Achse"));
    setProperty("helpKeyword", QStringLiteral("Dreh-Achse"));
    resize(kDesignWidth, kDesignHeight);

    // The value on top; under it the buttons in two rows, so that their captions read from
    // arm's length in the small place the window has over the Z group.
    auto* panel5 = new QWidget(this);
    panel5->setObjectName(QStringLiteral("Panel5"));
    panel5->setGeometry(0, 0, 417, 58);
    auto* rowPanel = new QWidget(this);
    rowPanel->setObjectName(QStringLiteral("Anzeige_z"));
    rowPanel->setGeometry(0, 58, 417, 62);

    // Wide enough for "B→" while the digits are the distance still to go.
    Label18 = makeLabel(panel5, QStringLiteral("Label18"), QStringLiteral("B"), digitFont(36), Qt::red);
    Label18->setGeometry(6, 2, 94, 54);
    // Empty until the first reading, as the digits of X, Y and Z.
    AnzeigeB = makeLabel(panel5, QStringLiteral("AnzeigeB"), QString(), digitFont(36), Qt::red);
    AnzeigeB->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AnzeigeB->setGeometry(102, 2, 280, 54);
    Grad = makeLabel(panel5, QStringLiteral("Grad"), QString(), digitFont(36), Qt::red);
    Grad->setGeometry(384, 2, 30, 54);
    // While B's scale is error-compensated: "K" (or "K?" while its table waits for the
    // reference mark) at the left of the value, where the right-aligned angle never reaches.
    KompensationB = makeLabel(AnzeigeB, QStringLiteral("KompensationB"), QStringLiteral("K"), digitFont(10), Qt::darkBlue);
    KompensationB->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    KompensationB->setGeometry(2, 2, 30, 20);
    KompensationB->hide();

    Button3 = makeButton(rowPanel, QStringLiteral("Button3"), QStringLiteral("&B"));
    Button3->setGeometry(6, 2, 40, 28);
    Nulpunktb_loeschen = makeButton(rowPanel, QStringLiteral("Nulpunktb_loeschen"), QStringLiteral("CE"));
    Nulpunktb_loeschen->setGeometry(50, 2, 70, 28);
    Nulpunktb_loeschen->setToolTip(
        QStringLiteral(" Werte die durch das SETZEN oder NULLEN Button gesetzt worden sind werden gelöscht "));
    Setzen_B = makeEntry(rowPanel, QStringLiteral("Setzen_B"));
    Setzen_B->setGeometry(124, 2, 160, 28);
    Setzen_B->setToolTip(QStringLiteral(" Wert der in die Anzeige geschrieben werden soll eingeben "));
    Setzenb = makeButton(rowPanel, QStringLiteral("Setzenb"), QStringLiteral("Setzen"));
    Setzenb->setGeometry(288, 2, 123, 28);
    Setzenb->setToolTip(QStringLiteral(" Wert wird in die Anzeige geschrieben "));
    Zaehlerb_Nullen = makeButton(rowPanel, QStringLiteral("Zaehlerb_Nullen"), QStringLiteral("Nullen"));
    Zaehlerb_Nullen->setGeometry(6, 32, 200, 28);
    Zaehlerb_Nullen->setToolTip(QStringLiteral(" Die Anzeige wird genullt "));
    Referenzpunkt_b = makeButton(rowPanel, QStringLiteral("Referenzpunkt_b"), QStringLiteral("Ref"));
    Referenzpunkt_b->setGeometry(210, 32, 201, 28);
    // Stays disabled until setReferenceEnabled switches it on.
    Referenzpunkt_b->setEnabled(false);

    Fehler4 = makeErrorBar(this, QStringLiteral("Fehler4"));
    Fehler4->setGeometry(6, 120, 405, 5);

    connect(Button3, &QPushButton::clicked, this, &TB_Achse_Form::Button3Click);
    connect(Nulpunktb_loeschen, &QPushButton::clicked, this, &TB_Achse_Form::Nulpunktb_loeschenClick);
    connect(Setzenb, &QPushButton::clicked, this, &TB_Achse_Form::SetzenbClick);
    connect(Zaehlerb_Nullen, &QPushButton::clicked, this, &TB_Achse_Form::Zaehlerb_NullenClick);
    connect(Referenzpunkt_b, &QPushButton::clicked, this, &TB_Achse_Form::Referenzpunkt_bClick);

    // The window sees every key before its controls (Enter moves on like Tab), and the
    // entry acts when it gets and loses the focus.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // Records the unscaled places before FormCreate scales for the first time. Unnamed widgets and
    // those Qt names "qt_..." are left out, as their parent control lays them out itself.
    for (QWidget* w : findChildren<QWidget*>())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            design_.push_back({w, w->geometry(), w->font().pointSize()});

    FormCreate();
}

void TB_Achse_Form::FormCreate()
{
    scaleToScreen();
    // Always on top from the start; the flag is set before the window is first shown,
    // so nothing is moved or activated.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void TB_Achse_Form::scaleToScreen()
{
    // Designed for 1024 x 768; other screens scale it by their height.
    double factor = 1.0;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize size = screen->geometry().size();
        // A screen 1080 high gives 1080 / 768 = 1.40625, so the window becomes 586 x 177. The
        // width plays no part in the factor.
        if (size != QSize(1024, 768) && size.height() > 0)
            factor = size.height() / 768.0;
    }
    scaleFromDesign(factor, factor);
}

void TB_Achse_Form::fitClientTo(const QSize& size)
{
    // An empty size would scale the controls to nothing. An unchanged size needs no work, so the
    // layout may call this repeatedly.
    if (size.isEmpty() || size == this->size())
        return;
    // The two directions scale independently: a place of 834 x 126 gives fx = 2 and fy = 1, and
    // the fonts then keep their design size.
    scaleFromDesign(double(size.width()) / kDesignWidth, double(size.height()) / kDesignHeight);
}

void TB_Achse_Form::scaleFromDesign(double fx, double fy)
{
    // Fonts follow the smaller factor, so every text still fits its control.
    const double fonts = std::min(fx, fy);
    // Each geometry is relative to the control's own parent, so controls nested in a panel are
    // scaled once, not twice. Starting from the design also keeps rounding errors from adding up
    // over repeated calls.
    for (const DesignPlace& d : design_) {
        d.widget->setGeometry(scaled(d.geometry.x(), fx), scaled(d.geometry.y(), fy), scaled(d.geometry.width(), fx),
                              scaled(d.geometry.height(), fy));
        // A Qt font needs a point size above 0, hence the floor of 1 for very small windows.
        setFontSize(d.widget, std::max(1, scaled(d.pointSize, fonts)));
    }
    // Lifts the fixed size of an earlier call as well, and leaves the window at the size
    // fitClientTo compares with next time.
    setFixedSize(scaled(kDesignWidth, fx), scaled(kDesignHeight, fy));
    // The buttons read as large as their captions allow, as under the main digits.
    const int buttons = std::min(
        {fittedPointSize(Referenzpunkt_b->font(), QStringLiteral(" Ref4 anfahren "), Referenzpunkt_b->size()),
         fittedPointSize(Setzenb->font(), QStringLiteral(" Setzen "), Setzenb->size()),
         fittedPointSize(Nulpunktb_loeschen->font(), QStringLiteral(" CE "), Nulpunktb_loeschen->size())});
    for (QWidget* w : {static_cast<QWidget*>(Button3), static_cast<QWidget*>(Nulpunktb_loeschen),
                       static_cast<QWidget*>(Setzen_B), static_cast<QWidget*>(Setzenb),
                       static_cast<QWidget*>(Zaehlerb_Nullen), static_cast<QWidget*>(Referenzpunkt_b)})
        setFontSize(w, buttons);
}

// ---- presentation ------------------------------------------------------------------

void TB_Achse_Form::showValue(const QString& text, ReadingColour colour, bool remaining)
{
    setErrorBarRed(Fehler4, false);
    // Any colour other than grey and green falls back to red.
    const QColor shown = colour == ReadingColour::Grey    ? QColor(Qt::gray)
                         : colour == ReadingColour::Green ? QColor(Qt::green)
                                                          : QColor(Qt::red);
    setTextColour(AnzeigeB, shown);
    // The degree sign belongs to the digits.
    setTextColour(Grad, shown);
    Grad->setText(QStringLiteral("°"));
    // The axis letter follows green but stays red when the digits turn grey.
    setTextColour(Label18, colour == ReadingColour::Green ? QColor(Qt::green) : QColor(Qt::red));
    Label18->setText(remaining ? QStringLiteral("B\u2192") : QStringLiteral("B"));
    // showError may have given the digits another font size. The degree sign has the same design
    // size and showError leaves its font alone, so its current, scaled size restores the digits.
    setFontSize(AnzeigeB, Grad->font().pointSize());
    AnzeigeB->setText(text);
}

void TB_Achse_Form::setCompensationMark(const QString& text, const QString& tip, bool awaitingReference)
{
    // An empty text only hides the mark; its old text, tip and colour stay until the next call
    // that shows it.
    KompensationB->setVisible(!text.isEmpty());
    if (text.isEmpty())
        return;
    // Text, tip and colour are each compared first, so a call that changes nothing triggers no
    // update of the label.
    if (KompensationB->text() != text)
        KompensationB->setText(text);
    if (KompensationB->toolTip() != tip)
        KompensationB->setToolTip(tip);
    const QColor colour = awaitingReference ? QColor(Qt::gray) : QColor(Qt::darkBlue);
    if (KompensationB->palette().color(QPalette::WindowText) != colour)
        setTextColour(KompensationB, colour);
}

void TB_Achse_Form::showError(int code)
{
    // Without a size for this code the digits keep the font they have.
    if (const auto size = rotaryErrorFontSize(code))
        setFontSize(AnzeigeB, *size);
    AnzeigeB->setText(rotaryErrorText(code));
    // The text is no angle now, so the degree sign goes; showValue puts it back.
    Grad->clear();
    setErrorBarRed(Fehler4, true);
}

void TB_Achse_Form::setReferenceCaption(const QString& caption)
{
    if (Referenzpunkt_b->text() != caption)
        Referenzpunkt_b->setText(caption);
}

void TB_Achse_Form::setReferenceEnabled(bool enabled)
{
    Referenzpunkt_b->setEnabled(enabled);
}

// ---- handlers ----------------------------------------------------------------------

void TB_Achse_Form::Button3Click()
{
    // The "&B" in the caption makes Alt+B a shortcut for this button, which brings the keyboard
    // into the window at "CE".
    Nulpunktb_loeschen->setFocus();
}

void TB_Achse_Form::Nulpunktb_loeschenClick()
{
    Nulpunktb_loeschen->setFocus();
    // Clearing cannot be refused, so the operation returns an empty message and the host's answer
    // is not used.
    host_.changeDatum(DatumKind::CE, [this] {
        clearRotary(core_);
        return QString();
    });
}

void TB_Achse_Form::SetzenbClick()
{
    // Taken before the entry is cleared below; the lambda works on this copy.
    const QString typed = Setzen_B->currentText();
    const QString message = host_.changeDatum(DatumKind::Setzen, [&] { return presetRotary(core_, typed); });
    // Unlike the rows of the main window, a rejected text is not kept.
    Setzen_B->clearEditText();
    if (message.isEmpty())
        return;
    dialogs_.error(message);
    // After a rejected number the operator can type again at once; after a good one the focus is
    // left where it is.
    Setzen_B->setFocus();
}

void TB_Achse_Form::Zaehlerb_NullenClick()
{
    host_.changeDatum(DatumKind::Nullen, [this] {
        zeroRotary(core_);
        return QString();
    });
}

void TB_Achse_Form::Referenzpunkt_bClick()
{
    Nulpunktb_loeschen->setFocus();
    // Set inside the lambda, which changeDatum runs before it returns. If the operation were not
    // run it would stay false and no reference run would start.
    bool libraryRun = false;
    host_.changeDatum(DatumKind::Ref, [&] {
        libraryRun = requestRotaryReference(core_);
        return QString();
    });
    // The run is ordered only after the offset has been cleared and the change handed to the host.
    if (libraryRun)
        host_.referenceRun(axisNumberOf(AxisId::B));
}

void TB_Achse_Form::Setzen_BEnter()
{
    host_.setStatusText(QStringLiteral(" Wert der in die Anzeige geschrieben werden soll eingeben "));
}

void TB_Achse_Form::Setzen_BExit()
{
    // Each text left in the entry joins its drop-down list, so it can be picked again.
    Setzen_B->addItem(Setzen_B->currentText());
}

bool TB_Achse_Form::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Covers the main Enter key and the one on the number pad. Returning true ends the event
        // here, so the focused control never sees Enter and a button is not pressed by it.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    } else if (watched == Setzen_B || watched == Setzen_B->lineEdit()) {
        // Both the combo box and its inner line edit are checked, so a focus change is noticed
        // whichever of them receives the event.
        if (event->type() == QEvent::FocusIn)
            Setzen_BEnter();
        else if (isFocusExit(event))
            Setzen_BExit();
    }
    // Focus events are only observed and still reach the control, which needs them for its own
    // cursor and selection.
    return QWidget::eventFilter(watched, event);
}

}  // namespace sorvana
