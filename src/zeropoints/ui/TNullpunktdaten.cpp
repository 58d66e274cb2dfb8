/*
 * Shows the zero points as a grid of entry fields with one note per row, and lets the operator
 * edit, take over, save and open them. Edits reach table_ through the change signals of the fields
 * and notes. Focus events, caught by eventFilter, mark the active row on entry and run checkFields
 * on leaving. build lays the window out at its design size, FormCreate records those sizes and
 * FormResize scales from them, so they have to run in that order. returnToMain is the common way
 * back to the main window.
 */
#include "zeropoints/ui/TNullpunktdaten.h"
#include "ui/Tastenfeld.h"

#include "platform/Dialogs.h"
#include "platform/WindowStacking.h"
#include "platform/widgets/OwnWindowStacking.h"
#include "platform/widgets/QtDialogs.h"
#include "platform/widgets/ScratchTextMeasure.h"
#include "core/FontFit.h"
#include "core/NumberText.h"
#include "ui/NoteMemo.h"
#include "ui/WidgetLook.h"
#include "zeropoints/ZeroPointChecks.h"
#include "zeropoints/ZeroPointFiles.h"
#include "zeropoints/ZeroPointSelection.h"
#include "zeropoints/ZeroPointWindowHost.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>
#include <limits>

namespace sorvana {

namespace {

const QColor kActiveRow(0, 128, 128);
const QColor kFieldText(0, 0, 255);

// Design of the window at its design client size of 778 x 532.
constexpr int kDesignWidth = 778;
constexpr int kDesignHeight = 532;
constexpr int kRowLabelLeft = 16;
constexpr int kRowLabelWidth = 41;
constexpr int kRowLabelHeight = 25;
constexpr int kHeaderTop = 8;
constexpr int kHeaderHeight = 24;
constexpr int kFieldLeft = 10;  // X field inside its panel
constexpr int kFieldTop = 4;    // every field inside its panel
constexpr int kTakeOverWidth = 161;
constexpr int kTakeOverHeight = 33;
constexpr int kNoteFontSize = 10;

// An entry field of the table. It holds whatever is typed or pasted (arithmetic may be
// long). Focus from the keyboard or the program selects the whole text; a click places
// the cursor. Enter stays in the field; Page Up and Page Down go to the row navigation.
class ZeroPointField : public QLineEdit {
public:
    explicit ZeroPointField(QWidget* parent) : QLineEdit(QStringLiteral("0"), parent)
    {
        // QLineEdit's default limit of 32767 characters would cut a longer text.
        setMaxLength(std::numeric_limits<int>::max());
        markNumberEntry(this);
    }
    std::function<void(int key)> onPageKey;

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        if (event->reason() != Qt::MouseFocusReason)
            selectAll();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            // Accepted and not passed to QLineEdit, so the key ends here even when onPageKey is
            // not set.
            event->accept();
            if (onPageKey)
                onPageKey(key);
            return;
        }
        QLineEdit::keyPressEvent(event);
        // QLineEdit ignores Enter after handling it; accepting it afterwards keeps it from
        // travelling on to the panel and the window.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            event->accept();
    }
};

// Gives Z for whatever is not X or Y; the callers pass the linear axes only.
const char* columnLetter(AxisId axis)
{
    return axis == AxisId::X ? "X" : axis == AxisId::Y ? "Y" : "Z";
}

// Carries no size, because the size is what FitFontSize is asked for.
FontSpec fontSpecOf(const QWidget* w)
{
    const QFont f = w->font();
    return FontSpec{f.family(), f.bold(), f.italic()};
}

int rounded(double v)
{
    return int(nearestEven(v));
}

void setWidth(QWidget* w, int width) { w->resize(width, w->height()); }
void setHeight(QWidget* w, int height) { w->resize(w->width(), height); }
void setLeft(QWidget* w, int left) { w->move(left, w->y()); }
void setTop(QWidget* w, int top) { w->move(w->x(), top); }

}  // namespace

TNullpunktdaten::TNullpunktdaten(const ZeroPointWindowServices& services, QWidget* parent)
    : QWidget(parent, Qt::Window),
      table_(services.table),
      host_(services.host),
      dialogs_(services.dialogs),
      stacking_(services.stacking),
      measure_(services.measure),
      programFolder_(services.programFolder)
{
    setObjectName(QStringLiteral("Nullpunktdaten"));
    setWindowTitle(QStringLiteral("Nullpunktdaten"));
    setProperty("helpKeyword", QStringLiteral("Nullpunkttabelle"));
    // The order matters: build makes the widgets, FormCreate measures them, and showTable replaces
    // the "0" each field is made with by the text of the table.
    build();
    FormCreate();
    showTable();
}

TNullpunktdaten::~TNullpunktdaten() = default;

void TNullpunktdaten::build()
{
    resize(kDesignWidth, kDesignHeight);
    const int panelLeft = kRowLabelLeft + kRowLabelWidth + 15;
    const int takeOverLeft = kDesignWidth - kTakeOverWidth - 50;
    // At the design size panelLeft is 72 and takeOverLeft 567, so the panel is 445 wide. The
    // fields become 135 wide and start at 10, 155 and 300, which leaves 10 pixels before, between
    // and behind them.
    const int panelWidth = takeOverLeft - 50 - panelLeft;
    const int fieldWidth = rounded((panelWidth - 40) / 3.0);
    const int columnLeft[3] = {kFieldLeft, fieldWidth + 10 + rounded((panelWidth - 3 * fieldWidth - 20) / 2.0),
                               panelWidth - (fieldWidth + 10)};
    const int unitTop = kHeaderTop + kHeaderHeight + 5;
    const int firstPanelTop = unitTop + kHeaderHeight + 5;
    // (532 - (37 + 24 + 10 + 150)) / 10 is 31.1, so a panel is 31 high. With the gap of 10 the
    // rows follow each other every 41 pixels from 66 on, and the tenth ends at 466.
    const int panelHeight = rounded((kDesignHeight - (unitTop + kHeaderHeight + 10 + 150)) / 10.0);

    const char* const units[3] = {"mm", "mm", " mm"};
    for (AxisId axis : kLinearAxes) {
        const int c = channelOf(axis);
        QLabel* header = makeLabel(this, QStringLiteral("Label_%1").arg(QLatin1String(columnLetter(axis))),
                                   QLatin1String(columnLetter(axis)), controlFont(12), Qt::black);
        header->setAlignment(Qt::AlignCenter);
        header->setGeometry(panelLeft + columnLeft[c], kHeaderTop, fieldWidth, kHeaderHeight);
        headers_[c] = header;
        QLabel* unit = makeLabel(this, QStringLiteral("mm_%1").arg(QLatin1String(columnLetter(axis))),
                                 QLatin1String(units[c]), controlFont(12), Qt::black);
        unit->setAlignment(Qt::AlignCenter);
        unit->setGeometry(panelLeft + columnLeft[c], unitTop, fieldWidth, kHeaderHeight);
        units_[c] = unit;
    }

    QWidget* previous = nullptr;
    // The Tab order is the order of the chain calls: the three fields and the note of each row,
    // then the take-over buttons, then the file buttons. Moving a call moves its widget in that
    // order.
    auto chain = [&previous](QWidget* next) {
        if (previous != nullptr)
            setTabOrder(previous, next);
        previous = next;
    };
    QFont fieldFont = controlFont(12);
    for (int row = 1; row <= kZeroPointRows; ++row) {
        const int top = firstPanelTop + (row - 1) * (panelHeight + 10);
        QLabel* label = makeLabel(this, QStringLiteral("LabelN%1").arg(row), QStringLiteral("N%1").arg(row),
                                  controlFont(12), Qt::black);
        label->setGeometry(kRowLabelLeft, top, kRowLabelWidth, kRowLabelHeight);
        rowLabels_[row - 1] = label;

        auto* panel = new QFrame(this);
        panel->setObjectName(QStringLiteral("PanelN%1").arg(row));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Raised);
        panel->setAutoFillBackground(true);
        panel->setGeometry(panelLeft, top, panelWidth, panelHeight);
        panels_[row - 1] = panel;

        for (AxisId axis : kLinearAxes) {
            auto* edit = new ZeroPointField(panel);
            edit->setObjectName(QStringLiteral("N%1%2").arg(QLatin1String(columnLetter(axis))).arg(row));
            edit->setFont(fieldFont);
            setTextColour(edit, kFieldText);
            edit->setGeometry(columnLeft[channelOf(axis)], kFieldTop, fieldWidth, panelHeight - 2 * kFieldTop);
            // Lets the window see the focus events of the field; NXEnter and the entry check
            // depend on it.
            edit->installEventFilter(this);
            edit->onPageKey = [this, row](int key) { nxLKeyDown(row, key); };
            // Connected after the field was made with its "0", so that first text does not reach
            // the table.
            connect(edit, &QLineEdit::textChanged, this, [this, row, axis](const QString& t) { n(row, axis, t); });
            field(row, axis) = edit;
            chain(edit);
        }

        auto* note = new QPlainTextEdit(this);
        note->setObjectName(QStringLiteral("Memon%1").arg(row));
        // Without this, Tab would be typed into the note instead of moving on along the chain.
        note->setTabChangesFocus(true);
        QFont noteFont(QStringLiteral("Arial"));
        noteFont.setPointSize(kNoteFontSize);
        note->setFont(noteFont);
        // The ten notes lie on top of each other, so one is shown at a time; NXEnter switches
        // them.
        note->setVisible(row == 1);
        // showingTable_ is set while showTable fills the memos, so that filling one does not write
        // its text back into the table.
        connect(note, &QPlainTextEdit::textChanged, this, [this, row, note] {
            if (!showingTable_)
                table_.setNoteText(row, noteOfMemo(note));
        });
        notes_[row - 1] = note;
        chain(note);
    }
    // The notes take the place of rows 4 to 7 beside the panels: top 66 + 3 * 41 = 189, height 4 *
    // 41 - 10 = 154, which ends 10 pixels above the file buttons.
    const int noteTop = firstPanelTop + 3 * (panelHeight + 10);
    for (QPlainTextEdit* note : notes_)
        note->setGeometry(takeOverLeft - 25, noteTop, kTakeOverWidth + 50, 4 * (panelHeight + 10) - 10);

    for (AxisId axis : kLinearAxes) {
        const int c = channelOf(axis);
        QPushButton* b = makeButton(this, QStringLiteral("%1_uebernehmen").arg(QLatin1String(columnLetter(axis))),
                                    QStringLiteral("%1  übernehmen").arg(QLatin1String(columnLetter(axis))));
        b->setGeometry(takeOverLeft, firstPanelTop + c * (panelHeight + 10), kTakeOverWidth, kTakeOverHeight);
        connect(b, &QPushButton::clicked, this, [this, axis] { takeOver(axis); });
        takeOverButtons_[c] = b;
        chain(b);
    }
    Speichern_Nullpunktdaten = makeButton(this, QStringLiteral("Speichern_Nullpunktdaten"), QStringLiteral("&Speichern"));
    oeffnen = makeButton(this, QStringLiteral("oeffnen"), QStringLiteral("&Öffnen"));
    Abbrechen_Nullpunktdaten = makeButton(this, QStringLiteral("Abbrechen_Nullpunktdaten"), QStringLiteral("&Zurück"));
    // Zero-based, so the three file buttons stand beside rows 8, 9 and 10.
    int fileRow = 7;
    for (QPushButton* b : {Speichern_Nullpunktdaten, oeffnen, Abbrechen_Nullpunktdaten}) {
        b->setGeometry(takeOverLeft, firstPanelTop + fileRow++ * (panelHeight + 10), kTakeOverWidth, kTakeOverHeight);
        chain(b);
    }
    connect(Speichern_Nullpunktdaten, &QPushButton::clicked, this, &TNullpunktdaten::Speichern_NullpunktdatenClick);
    connect(oeffnen, &QPushButton::clicked, this, &TNullpunktdaten::oeffnenClick);
    connect(Abbrechen_Nullpunktdaten, &QPushButton::clicked, this, &TNullpunktdaten::Abbrechen_NullpunktdatenClick);

    // A panel fills itself with its Window colour, so the button colour is put there; NXEnter
    // changes the same role to mark a row.
    for (QFrame* panel : panels_) {
        QPalette p = panel->palette();
        p.setColor(QPalette::Window, p.color(QPalette::Button));
        panel->setPalette(p);
    }
    // Takes effect when the window is shown, so FormCreate still reads the design size.
    setWindowState(Qt::WindowMaximized);
}

// FormResize scales from these sizes each time and not from the current ones, so rounding does not
// add up over many resizes.
void TNullpunktdaten::FormCreate()
{
    design_.width = width();
    design_.height = height();
    design_.rowLabelWidth = rowLabels_[0]->width();
    design_.rowLabelHeight = rowLabels_[0]->height();
    design_.headerHeight = headers_[0]->height();
    design_.takeOverWidth = takeOverButtons_[0]->width();
    design_.takeOverHeight = takeOverButtons_[0]->height();
    design_.noteFontSize = notes_[0]->font().pointSize();
}

void TNullpunktdaten::showTable()
{
    // Each setText comes back through n with the text the table already holds, so showing the
    // table does not mark it changed.
    for (AxisId axis : kLinearAxes)
        for (int row = 1; row <= kZeroPointRows; ++row)
            setFieldText(row, axis, table_.coordinate(row, axis));
    showingTable_ = true;
    for (int row = 1; row <= kZeroPointRows; ++row)
        showNoteInMemo(notes_[row - 1], table_.entry(row).note.text);
    showingTable_ = false;
}

void TNullpunktdaten::setAxisNames(const QString& x, const QString& y, const QString& z)
{
    const QString names[3] = {x, y, z};
    for (int c = 0; c < 3; ++c) {
        headers_[c]->setText(names[c]);
        takeOverButtons_[c]->setText(names[c] + QStringLiteral(" übernehmen"));
    }
}

void TNullpunktdaten::setFieldText(int row, AxisId axis, const QString& text)
{
    // Writes to the widget only; the table follows through textChanged, which QLineEdit emits when
    // the text differs.
    field(row, axis)->setText(text);
}

// ---- rows, focus and the entry check ------------------------------------------------

// Every text change of a field, typed or set by the program; a different text marks the
// table changed.
void TNullpunktdaten::n(int row, AxisId axis, const QString& text)
{
    table_.setCoordinate(row, axis, text);
}

// currentRow_ keeps its value when the focus goes on to a note or button, which is how takeOver
// knows the row it writes to.
void TNullpunktdaten::NXEnter(int row)
{
    for (int r = 1; r <= kZeroPointRows; ++r) {
        QFrame* panel = panels_[r - 1];
        QPalette p = panel->palette();
        p.setColor(QPalette::Window, r == row ? kActiveRow : palette().color(QPalette::Button));
        panel->setPalette(p);
    }
    for (int r = 1; r <= kZeroPointRows; ++r)
        notes_[r - 1]->setVisible(r == row);
    currentRow_ = row;
}

void TNullpunktdaten::NX1Exit()
{
    checkFields();
}

bool TNullpunktdaten::checkFields()
{
    if (checking_)
        return true;  // the check itself moves the focus between fields
    // The message boxes and focusvergabe below cause focus changes that lead back here through
    // eventFilter; the flag ends those nested calls at once.
    checking_ = true;
    // Arithmetic is replaced first. setFieldText carries the result into table_ by way of n, so
    // the validation below judges the text that the operator sees.
    for (const ZeroPointFieldText& r : arithmeticResults(table_))
        setFieldText(r.row, r.axis, r.text);
    const std::vector<ZeroPointFieldFailure> failures = validateZeroPoints(table_);
    // The failures are a finished list, so the table may change while it is worked through. With a
    // text that is no number in X2 and 10000 in Z1, two messages appear in that order, both fields
    // become "0" and the focus goes to Z1.
    for (const ZeroPointFieldFailure& f : failures) {
        dialogs_.error(f.message);
        setFieldText(f.row, f.axis, QStringLiteral("0"));
    }
    // Done while checking_ is still set, so the focus change starts no second check; NXEnter still
    // marks the row.
    if (!failures.empty())
        focusvergabe(failures.back().row, failures.back().axis);
    checking_ = false;
    // False although the failed fields now hold a valid "0": the caller learns that texts were
    // replaced and can stop.
    return failures.empty();
}

void TNullpunktdaten::focusvergabe(int row, AxisId axis)
{
    // A reason other than the mouse makes ZeroPointField select its whole text, so typing replaces
    // it.
    field(row, axis)->setFocus(Qt::OtherFocusReason);
}

// Goes round at both ends: Page Up in row 1 leads to row 10, Page Down in row 10 to row 1. The
// focus lands in the X field whichever column it came from.
void TNullpunktdaten::nxLKeyDown(int row, int key)
{
    if (key == Qt::Key_PageUp)
        focusvergabe(row == 1 ? kZeroPointRows : row - 1, AxisId::X);
    else if (key == Qt::Key_PageDown)
        focusvergabe(row == kZeroPointRows ? 1 : row + 1, AxisId::X);
}

bool TNullpunktdaten::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        for (AxisId axis : kLinearAxes) {
            for (int row = 1; row <= kZeroPointRows; ++row) {
                // Compares with all thirty fields, as the event does not tell row or axis; at most
                // one of them matches.
                if (watched != field(row, axis))
                    continue;
                if (event->type() == QEvent::FocusIn)
                    NXEnter(row);
                else if (isFocusExit(event))
                    NX1Exit();
            }
        }
    }
    // The result of the base class lets the event go on to the field, which needs it for its
    // cursor and selection.
    return QWidget::eventFilter(watched, event);
}

void TNullpunktdaten::keyPressEvent(QKeyEvent* event)
{
    // FormKeyPress answers through the accepted flag of the event; a key it ignores gets QWidget's
    // usual handling.
    FormKeyPress(event);
    if (!event->isAccepted())
        QWidget::keyPressEvent(event);
}

void TNullpunktdaten::FormKeyPress(QKeyEvent* event)
{
    // Only keys that reach the window itself: the fields keep their Enter.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QWidget* focus = focusWidget();
    // A key that a focused child let pass also arrives here, but then focus is that child and the
    // key is ignored.
    if (enter && (focus == nullptr || focus == this)) {
        focusNextChild();
        event->accept();
        return;
    }
    event->ignore();
}

void TNullpunktdaten::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TNullpunktdaten::FormShow()
{
    const std::optional<int> n = selectionNumber(host_.selectionText());
    if (!n)
        return;  // not a whole number: the focus stays where it was
    // 0, no zero point, leads to row 1 like 1 itself. Negative numbers and those above 10 move
    // nothing.
    if (*n == 0 || *n == 1)
        focusvergabe(1, AxisId::X);
    else if (*n >= 2 && *n <= kZeroPointRows)
        focusvergabe(*n, AxisId::X);
}

void TNullpunktdaten::closeEvent(QCloseEvent* event)
{
    FormCloseQuery();
    event->accept();
}

// Closing by the title bar is "Zurück"; the close is allowed.
void TNullpunktdaten::FormCloseQuery()
{
    // False because closing ends no save, so the readout is left as it is.
    returnToMain(false);
}

// ---- take-over ----------------------------------------------------------------------

void TNullpunktdaten::takeOver(AxisId axis)
{
    // currentRow_ is set by NXEnter; a value that names no row makes the button do nothing.
    if (currentRow_ < 1 || currentRow_ > kZeroPointRows)
        return;
    // Setting the text marks the table changed if it differs. The limit is not tested here:
    // checkFields looks at all fields when one is next left or the table is saved.
    setFieldText(currentRow_, axis, formatGeneral(host_.capturedPosition(axis)));
}

void TNullpunktdaten::X_uebernehmenClick() { takeOver(AxisId::X); }
void TNullpunktdaten::Y_uebernehmenClick() { takeOver(AxisId::Y); }
void TNullpunktdaten::Z_uebernehmenClick() { takeOver(AxisId::Z); }

// ---- files --------------------------------------------------------------------------

void TNullpunktdaten::Speichern_NullpunktdatenClick()
{
    // The ways out below all ask for the readout to be resumed: the two failures directly,
    // cancelling and success through returnToMain(true). A new return needs the same, or the
    // readout stays stopped.
    host_.pauseReadout();
    // The entry check of leaving a field, also when the focus never left it (the button
    // pressed by its shortcut) or a text came from a file: arithmetic shows its result,
    // and a field that fails gets "0" with its message; the operator then saves again.
    if (!checkFields()) {
        host_.resumeReadoutIfConnected();
        return;
    }
    const std::optional<QString> path = dialogs_.saveFileName(
        FileDialogSpec{programFolder_, QStringLiteral("Nullpunktdaten|*.nul"), QStringLiteral("nul")});
    // Cancelling the dialog leaves for the main window too; the change mark and the file path stay
    // as they were.
    if (!path) {
        returnToMain(true);
        return;
    }
    const ZeroPointSave saved = saveZeroPointTable(*path, table_);
    if (saved.failure) {
        // Nothing counts as saved: the changes stay marked and the window stays open.
        dialogs_.error(*saved.failure);
        host_.resumeReadoutIfConnected();
        return;
    }
    // Reached once the coordinates and all ten notes are written, so a failed note file keeps the
    // table marked changed.
    table_.zeroPointDataChanged = false;
    table_.filePath = *path;
    host_.setZeroPointFileLabel(saved.fileLabel);
    returnToMain(true);
}

void TNullpunktdaten::oeffnenClick()
{
    // Set before the dialog, so no zero point shifts the display while the table is exchanged. It
    // stays "0" when the dialog is cancelled.
    host_.setSelectionText(QStringLiteral("0"));
    const std::optional<QString> path = dialogs_.openFileName(
        FileDialogSpec{programFolder_, QStringLiteral("Nullpunktverschiebung|*.Nul"), QStringLiteral("nul")});
    if (path)
        loadFile(*path);
}

// Does what the open button does with a path already known, and reports whether the coordinates
// and notes all went through.
bool TNullpunktdaten::openFile(const QString& path)
{
    host_.setSelectionText(QStringLiteral("0"));
    return loadFile(path);
}

bool TNullpunktdaten::loadFile(const QString& path)
{
    const ZeroPointOpen opened = openZeroPointTable(path, table_);
    if (opened.loaded) {
        // Replaced before showTable runs: the fields then report texts that table_ already holds,
        // and its change mark stays as openZeroPointTable left it.
        table_ = opened.table;
        showTable();
        host_.setZeroPointFileLabel(opened.fileLabel);
    }
    // Can follow a successful load: when a note file could be neither read nor created, the
    // coordinates are taken over and shown, the message appears and the result is false.
    if (opened.failure)
        dialogs_.error(*opened.failure);
    return opened.loaded && !opened.failure;
}

void TNullpunktdaten::Abbrechen_NullpunktdatenClick()
{
    returnToMain(false);
}

void TNullpunktdaten::returnToMain(bool endsSave)
{
    // The table may have other notes or coordinates by now, so the selection is evaluated again
    // before the main window comes up.
    host_.reevaluateSelection();
    // Saving is the action here that pauses the readout, so its end is what restarts it.
    if (endsSave)
        host_.resumeReadoutIfConnected();
    // Shown before this window hides, so one of the two stays on screen.
    host_.showMainWindow();
    hide();
    stacking_.setTopmost(kBAxisWindowTitle, true);
}

// ---- layout -------------------------------------------------------------------------

void TNullpunktdaten::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

// The numbered steps build on each other: the row names give the left edge of the panels, the
// take-over button their right edge, and the panels the place of the fields, headers, notes and
// buttons. A step moved ahead of its source would use sizes from the previous layout.
void TNullpunktdaten::FormResize()
{
    if (design_.width <= 0 || design_.height <= 0)
        return;  // before the design sizes are recorded
    const int W = width();
    const int H = height();
    const double rw = double(W) / design_.width;
    const double rh = double(H) / design_.height;
    QLabel* labelX = headers_[0];
    QLabel* mmX = units_[0];
    QLineEdit* nx1 = field(1, AxisId::X);
    QPushButton* xTakeOver = takeOverButtons_[0];
    // Reads the present width and height of the control, so each call has to come after that
    // control was resized.
    auto fit = [this](QWidget* control, const QString& sample) {
        return FitFontSize(measure_, control->width(), control->height(), fontSpecOf(control), sample);
    };

    // 1, 2: row names
    for (QLabel* l : rowLabels_)
        l->resize(rounded(design_.rowLabelWidth * rw), rounded(design_.rowLabelHeight * rh));
    // "N10" is the longest row name, so its size serves all ten labels.
    const int rowLabelSize = fit(rowLabels_[0], QStringLiteral("N10"));
    for (QLabel* l : rowLabels_)
        setFontSize(l, rowLabelSize);
    // 3, 4: headers and units
    for (int c = 0; c < 3; ++c) {
        setHeight(headers_[c], rounded(design_.headerHeight * rh));
        setHeight(units_[c], rounded(design_.headerHeight * rh));
    }
    for (QLabel* u : units_)
        setTop(u, labelX->y() + labelX->height() + 5);
    // 5, 6, 7, 8: rows
    const int ph = rounded((H - (mmX->y() + units_[1]->height() + 10 + 150)) / 10.0);
    // The top of the field inside its panel is taken off twice, giving the same margin below. At a
    // client height of 1000 the headers are 45 high and the units start at 58; ph is 73.7, rounded
    // to 74, and the fields get 74 - 2 * 4 = 66.
    const int fieldHeight = ph - 2 * nx1->y();
    for (int row = 1; row <= kZeroPointRows; ++row) {
        setHeight(panels_[row - 1], ph);
        for (AxisId axis : kLinearAxes)
            setHeight(field(row, axis), fieldHeight);
    }
    setTop(panels_[0], mmX->y() + mmX->height() + 5);
    // From top to bottom, because each panel takes its place from the one above.
    for (int row = 2; row <= kZeroPointRows; ++row)
        setTop(panels_[row - 1], panels_[row - 2]->y() + ph + 10);
    for (int row = 1; row <= kZeroPointRows; ++row)
        setTop(rowLabels_[row - 1], panels_[row - 1]->y());
    // 9: take-over X
    xTakeOver->resize(rounded(design_.takeOverWidth * rw), rounded(design_.takeOverHeight * rh));
    xTakeOver->move(W - xTakeOver->width() - rounded(50 * rw), panels_[0]->y());
    // 10, 11: panel widths
    QFrame* p1 = panels_[0];
    // The first panel is finished before the loop below copies its width and left edge to the
    // others. At a client width of 1556 it starts at 16 + 82 + 15 = 113 and is 1134 - 100 - 113 =
    // 921 wide.
    setLeft(p1, rowLabels_[0]->x() + rowLabels_[0]->width() + 15);
    setWidth(p1, xTakeOver->x() - rounded(50 * rw) - p1->x());
    for (int row = 2; row <= kZeroPointRows; ++row) {
        setWidth(panels_[row - 1], p1->width());
        setLeft(panels_[row - 1], p1->x());
    }
    // 12, 13, 14: columns
    const int fw = rounded((p1->width() - 40) / 3.0);
    for (int row = 1; row <= kZeroPointRows; ++row)
        for (AxisId axis : kLinearAxes)
            setWidth(field(row, axis), fw);
    for (int c = 0; c < 3; ++c) {
        setWidth(headers_[c], fw);
        setWidth(units_[c], fw);
    }
    // The middle column takes up what rounding leaves over. With a panel of 921, fw is 294, Y
    // starts at 314 and Z at 617, so the gaps between the fields are 10 and 9.
    const int yLeft = fw + 10 + rounded((p1->width() - 3 * fw - 20) / 2.0);
    const int zLeft = p1->width() - (fw + 10);
    for (int row = 1; row <= kZeroPointRows; ++row) {
        setLeft(field(row, AxisId::Y), yLeft);
        setLeft(field(row, AxisId::Z), zLeft);
    }
    // 15: headers over their columns
    for (AxisId axis : kLinearAxes) {
        // The fields are placed inside their panel but the headers in the window, so the left edge
        // of the panel is added.
        const int left = p1->x() + field(1, axis)->x();
        setLeft(headers_[channelOf(axis)], left);
        setLeft(units_[channelOf(axis)], left);
    }
    // 16: take-over Y and Z
    for (int c = 1; c < 3; ++c) {
        takeOverButtons_[c]->setGeometry(xTakeOver->x(), panels_[c]->y(), xTakeOver->width(), xTakeOver->height());
    }
    // 17: notes
    for (QPlainTextEdit* note : notes_) {
        // From the top of row 4 to 10 pixels above row 8, where the file buttons begin; it reaches
        // out equally on both sides of the take-over buttons.
        note->setGeometry(xTakeOver->x() - rounded(25 * rw), panels_[3]->y(),
                          2 * rounded(25 * rw) + xTakeOver->width(), panels_[7]->y() - panels_[3]->y() - 10);
    }
    // 18: file buttons
    QPushButton* fileButtons[3] = {Speichern_Nullpunktdaten, oeffnen, Abbrechen_Nullpunktdaten};
    for (int i = 0; i < 3; ++i)
        fileButtons[i]->setGeometry(xTakeOver->x(), panels_[7 + i]->y(), xTakeOver->width(), xTakeOver->height());
    // 19: button font
    const int buttonSize = fit(xTakeOver, xTakeOver->text() + QStringLiteral("  "));
    // The size comes from the X button with two blanks added as slack, and goes to all six buttons
    // so that they look alike.
    for (QPushButton* b : takeOverButtons_)
        setFontSize(b, buttonSize);
    for (QPushButton* b : fileButtons)
        setFontSize(b, buttonSize);
    // 20: note font
    for (QPlainTextEdit* note : notes_)
        setFontSize(note, rounded(design_.noteFontSize * rw));
    // 21: header font
    const int headerSize = fit(labelX, labelX->text());
    // The text of the X header sets the size for all headers and units.
    for (int c = 0; c < 3; ++c) {
        setFontSize(headers_[c], headerSize);
        setFontSize(units_[c], headerSize);
    }
    // 22: field font
    const int fieldSize = fit(nx1, QStringLiteral("-8888,888 "));
    // The sample has the sign, the four digits before and three behind the comma of the longest
    // number within the limit, -9999,999, and a blank to spare. Longer arithmetic scrolls in the
    // field.
    for (int row = 1; row <= kZeroPointRows; ++row)
        for (AxisId axis : kLinearAxes)
            setFontSize(field(row, axis), fieldSize);
}

}  // namespace sorvana
