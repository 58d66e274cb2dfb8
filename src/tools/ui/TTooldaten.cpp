/*
 * Shows the tool table as an editable window and keeps the two in step. Each edit goes to the
 * table as text at once, and the table's signals bring changes made elsewhere back into entries
 * and notes; comparing before writing ends that circle. Leaving an entry asks the host for a
 * recompute. Saving, opening and going back run with busy_ raised, so that the focus and
 * activation changes they cause start no second recompute or closing. The layout is scaled from
 * the sizes that FormCreate records, in an order of steps that FormResize depends on.
 */
#include "tools/ui/TTooldaten.h"
#include "ui/Tastenfeld.h"

#include "platform/Dialogs.h"
#include "platform/WindowStacking.h"
#include "platform/widgets/ScratchTextMeasure.h"
#include "core/FontFit.h"
#include "core/NumberText.h"
#include "ui/NoteMemo.h"
#include "ui/WidgetLook.h"
#include "tools/ToolFiles.h"
#include "tools/ToolRecompute.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>

#include <algorithm>
#include <limits>

namespace sorvana {

namespace {

const QColor kRowColour(0, 128, 128);

FileDialogSpec toolFileDialog(const QString& programFolder)
{
    return {programFolder, QStringLiteral("Tooldaten|*.tol"), QStringLiteral("tol")};
}

// Gives the object name of an entry, such as "T3LK" for the length correction of tool 3. The
// diameter of tool 1 is the exception with its small letter, "T1d" beside "T2D".
QString entryName(ToolEntryRef ref)
{
    switch (ref.field) {
    case ToolField::Length:
        return QStringLiteral("T%1L").arg(ref.tool);
    case ToolField::Diameter:
        return ref.tool == 1 ? QStringLiteral("T1d") : QStringLiteral("T%1D").arg(ref.tool);
    case ToolField::LengthFine:
        return QStringLiteral("T%1LK").arg(ref.tool);
    case ToolField::DiameterFine:
        break;
    }
    return QStringLiteral("T%1Dk").arg(ref.tool);
}

// The size is left out, as it is what the fit in FormResize looks for.
FontSpec fontSpecOf(const QWidget* w)
{
    const QFont f = w->font();
    return {f.family(), f.bold(), f.italic()};
}

// The colour shows only because the constructor turns on autoFillBackground for the panels.
void setPanelColour(QFrame* panel, QColor colour)
{
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, colour);
    panel->setPalette(p);
}

}  // namespace

// Disconnected here because QObject's own destructor would do it only after the members that the
// slots use are gone.
TTooldaten::~TTooldaten()
{
    // The table may outlive the window.
    disconnect(&table_, nullptr, this, nullptr);
}

// Builds all controls, then connects the table, then lays out the design. Entries and notes get
// their first texts before their change signals are connected, so filling them does not count as
// an edit.
TTooldaten::TTooldaten(ToolTable& table, const ToolWindowServices& services, QWidget* parent)
    : QWidget(parent, Qt::Window),
      table_(table),
      host_(services.host),
      dialogs_(services.dialogs),
      stacking_(services.stacking),
      measure_(services.measure),
      programFolder_(services.programFolder)
{
    setObjectName(QStringLiteral("Tooldaten"));
    setWindowTitle(QStringLiteral("Tooldaten"));
    setProperty("helpKeyword", QStringLiteral("Tooltabelle"));
    setWindowState(Qt::WindowMaximized);

    const QFont labelFont = controlFont(10);
    auto heading = [&](const char* name, const QString& text) {
        QLabel* l = makeLabel(this, QString::fromLatin1(name), text, labelFont, Qt::black);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    Laenge = heading("Laenge", QStringLiteral("Länge"));
    TDurchmesser = heading("TDurchmesser", QStringLiteral("Ø"));
    fein = heading("fein", QStringLiteral("Feinkorrektur"));
    Labelmm1 = heading("Labelmm1", QStringLiteral("mm"));
    Labelmm2 = heading("Labelmm2", QStringLiteral("mm"));
    LabelLmm = heading("LabelLmm", QStringLiteral("L mm"));
    LabelDurschmesser_mm = heading("LabelDurschmesser_mm", QStringLiteral("Ø mm"));

    QFont entryFont = controlFont(10);
    for (int t = 1; t <= kToolCount; ++t) {
        const auto i = static_cast<size_t>(t - 1);
        rowLabels_[i] = makeLabel(this, QStringLiteral("T%1").arg(t), QStringLiteral("T%1").arg(t), labelFont, Qt::black);
        auto* panel = new QFrame(this);
        panel->setObjectName(QStringLiteral("PanelT%1").arg(t));
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setAutoFillBackground(true);
        panel->setFocusPolicy(Qt::NoFocus);
        panels_[i] = panel;
        for (ToolField f : kToolFields) {
            auto* e = new QLineEdit(table_.text(t, f), panel);
            const ToolEntryRef ref{t, f};
            e->setObjectName(entryName(ref));
            markNumberEntry(e);
            e->setFont(entryFont);
            setTextColour(e, Qt::blue);
            // An entry holds whatever is typed or pasted: arithmetic may be long.
            e->setMaxLength(std::numeric_limits<int>::max());
            e->installEventFilter(this);
            // ref is captured by value, since the loop variable is gone by the time the signal
            // comes.
            connect(e, &QLineEdit::textChanged, this, [this, ref] { T1LChange(ref); });
            entries_[i][static_cast<int>(f)] = e;
        }
        auto* memo = new QPlainTextEdit(this);
        memo->setObjectName(QStringLiteral("Memot%1").arg(t));
        // Must stay ahead of the connect below: a change of note 10 starts a recompute, which
        // would then run in a half-built window.
        showNoteInMemo(memo, table_.note(t).text);
        memo->setFont(controlFont(10));
        memo->setTabChangesFocus(true);  // Tab goes on to the next row, as everywhere
        memo->setVisible(t == 1);
        connect(memo, &QPlainTextEdit::textChanged, this, [this, t] { noteEdited(t); });
        memos_[i] = memo;
    }
    Speichern_Tooldaten = makeButton(this, QStringLiteral("Speichern_Tooldaten"), QStringLiteral("&Speichern"));
    toeffnen = makeButton(this, QStringLiteral("toeffnen"), QStringLiteral("&Öffnen"));
    Abbrechen_tooldaten = makeButton(this, QStringLiteral("Abbrechen_tooldaten"), QStringLiteral("&Zurück"));
    connect(Speichern_Tooldaten, &QPushButton::clicked, this, &TTooldaten::Speichern_TooldatenClick);
    connect(toeffnen, &QPushButton::clicked, this, &TTooldaten::toeffnenClick);
    connect(Abbrechen_tooldaten, &QPushButton::clicked, this, &TTooldaten::Abbrechen_tooldatenClick);

    // Keyboard order: each row's four entries, then its note; then the three buttons.
    QWidget* previous = nullptr;
    // setTabOrder links two widgets at a time, so the last one is remembered; the first call only
    // stores its widget.
    auto chain = [&previous](QWidget* next) {
        if (previous != nullptr)
            QWidget::setTabOrder(previous, next);
        previous = next;
    };
    for (int t = 1; t <= kToolCount; ++t) {
        for (ToolField f : kToolFields)
            chain(edit({t, f}));
        chain(memos_[static_cast<size_t>(t - 1)]);
    }
    chain(Speichern_Tooldaten);
    chain(toeffnen);
    chain(Abbrechen_tooldaten);

    connect(&table_, &ToolTable::entryTextChanged, this, [this](int tool, ToolField f) { showEntryText({tool, f}); });
    connect(&table_, &ToolTable::noteChanged, this, &TTooldaten::showNoteText);

    FormCreate();
}

// Places the controls at their design positions and records the sizes that FormResize scales from.
// All controls must exist by now.
void TTooldaten::FormCreate()
{
    // The design: client 778 x 521.
    design_.clientWidth = 778;
    design_.clientHeight = 521;
    for (QLabel* l : {Laenge, TDurchmesser, fein, Labelmm1, Labelmm2, LabelLmm, LabelDurschmesser_mm})
        l->setGeometry(0, 17, 100, 27);
    Laenge->move(78, 17);
    TDurchmesser->move(196, 17);
    fein->setGeometry(314, 17, 218, 27);
    for (QLabel* l : {Labelmm1, Labelmm2, LabelLmm, LabelDurschmesser_mm})
        l->move(l->x(), 49);
    for (int t = 1; t <= kToolCount; ++t) {
        const auto i = static_cast<size_t>(t - 1);
        // Rows are 28 high with a gap of 10, which makes the step of 38: row 1 stands at 81, row
        // 10 at 423.
        const int top = 81 + (t - 1) * 38;
        rowLabels_[i]->setGeometry(t == 10 ? 9 : 20, top, 33, 21);
        panels_[i]->setGeometry(68, top, 480, 28);
        for (ToolField f : kToolFields)
            edit({t, f})->setGeometry(10 + static_cast<int>(f) * 118, 2, 100, 24);
        // All ten notes lie on the same spot; rowEnter shows the one of the current row.
        memos_[i]->setGeometry(578, 81, 180, 250);
    }
    Speichern_Tooldaten->setGeometry(578, 341, 180, 33);
    toeffnen->setGeometry(578, 384, 180, 33);
    Abbrechen_tooldaten->setGeometry(578, 427, 180, 33);

    design_.t1Width = rowLabels_[0]->width();
    design_.t1Height = rowLabels_[0]->height();
    design_.laengeHeight = Laenge->height();
    design_.memoWidth = memos_[0]->width();
    design_.memoHeight = memos_[0]->height();
    design_.memoFontSize = memos_[0]->font().pointSize();
    design_.saveHeight = Speichern_Tooldaten->height();
    // Comes last because the resize event scales from design_, which has to be filled completely
    // by then.
    resize(design_.clientWidth, design_.clientHeight);
}

QLineEdit* TTooldaten::edit(ToolEntryRef ref) const
{
    return entries_[static_cast<size_t>(ref.tool - 1)][static_cast<int>(ref.field)];
}

// Finds the entry by comparing pointers. ref is written only when true is returned; for other
// objects it stays as it was.
bool TTooldaten::entryOf(const QObject* object, ToolEntryRef& ref) const
{
    for (int t = 1; t <= kToolCount; ++t)
        for (ToolField f : kToolFields)
            if (edit({t, f}) == object) {
                ref = {t, f};
                return true;
            }
    return false;
}

// The FocusIn this causes passes through eventFilter, so the row is coloured and its note shown
// without a separate call.
void TTooldaten::focusEntry(ToolEntryRef ref)
{
    edit(ref)->setFocus(Qt::OtherFocusReason);
}

void TTooldaten::showTableTexts()
{
    for (int t = 1; t <= kToolCount; ++t) {
        for (ToolField f : kToolFields)
            showEntryText({t, f});
        showNoteText(t);
    }
}

void TTooldaten::showEntryText(ToolEntryRef ref)
{
    QLineEdit* e = edit(ref);
    const QString text = table_.text(ref.tool, ref.field);
    // While the user types, the table announces the text that already stands here. Setting it
    // again would move the cursor to the end and discard the undo history.
    if (e->text() != text)
        e->setText(text);
}

void TTooldaten::showNoteText(int tool)
{
    QPlainTextEdit* memo = memos_[static_cast<size_t>(tool - 1)];
    if (noteOfMemo(memo) == table_.note(tool).text)
        return;
    // The flag stops noteEdited from writing the memo's text back into the table while the table
    // is the source. It does not stop the recompute that a change of note 10 starts.
    showingNote_ = true;
    showNoteInMemo(memo, table_.note(tool).text);
    showingNote_ = false;
}

// Runs on every change of the text, so the table may hold half-typed input. The number stays the
// old one until a check is applied.
void TTooldaten::T1LChange(ToolEntryRef ref)
{
    table_.setText(ref.tool, ref.field, edit(ref)->text());
}

void TTooldaten::T1dExit()
{
    recompute();
}

void TTooldaten::recompute()
{
    // A counter and not a flag, because the button handlers raise it too and call this method
    // inside. While it is above 0, a message box that takes the focus starts neither another
    // recompute nor the closing of the window.
    ++busy_;
    // Arithmetic left in an entry shows its result before anything takes the number,
    // also while the tool number is empty and the recompute checks nothing.
    for (const ToolEntryText& r : checkToolEntries(table_).results)
        table_.setText(r.entry.tool, r.entry.field, r.text);
    host_.recompute();
    --busy_;
}

// Shows the messages while the rejected texts still stand in their entries, then resets them and
// gives the focus to the last one rejected. Entries that are already in order pass without a
// message.
void TTooldaten::checkEntries()
{
    const ToolEntriesCheck check = checkToolEntries(table_);
    for (const QString& m : check.messages)
        dialogs_.error(m);
    applyToTable(check, table_);
    if (!check.resets.empty())
        focusEntry(check.resets.back());
}

// Walks over all rows, so the colour and the note of the row left behind are taken back in the
// same pass and exactly one note is visible.
void TTooldaten::rowEnter(int tool)
{
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    for (int t = 1; t <= kToolCount; ++t) {
        const auto i = static_cast<size_t>(t - 1);
        setPanelColour(panels_[i], t == tool ? kRowColour : buttonFace);
        memos_[i]->setVisible(t == tool);
    }
}

// Wraps at both ends: Page Up in row 1 goes to row 10, Page Down in row 10 to row 1. The focus
// lands on the length whatever column it came from. The entry left behind loses the focus, which
// brings on the usual recompute.
void TTooldaten::rowKeyDown(int tool, int key)
{
    if (key == Qt::Key_PageUp)
        focusEntry({tool == 1 ? kToolCount : tool - 1, ToolField::Length});
    else if (key == Qt::Key_PageDown)
        focusEntry({tool == kToolCount ? 1 : tool + 1, ToolField::Length});
}

// For tool 10 the recompute follows each change of the memo, typed or shown from the table.
void TTooldaten::noteEdited(int tool)
{
    if (!showingNote_)
        table_.setNoteText(tool, noteOfMemo(memos_[static_cast<size_t>(tool - 1)]));
    if (tool == kToolCount)
        Memot10Change();
}

void TTooldaten::Memot10Change()
{
    recompute();
}

// Watches the entries only and passes each event on, so an entry still handles its own keys and
// focus. The exit is ignored while busy_ is raised, since the focus then moves because of the
// program's own boxes and windows.
bool TTooldaten::eventFilter(QObject* watched, QEvent* event)
{
    ToolEntryRef ref;
    if (entryOf(watched, ref)) {
        if (event->type() == QEvent::FocusIn)
            rowEnter(ref.tool);
        else if (isFocusExit(event) && busy_ == 0)
            T1dExit();
        else if (event->type() == QEvent::KeyPress)
            rowKeyDown(ref.tool, static_cast<QKeyEvent*>(event)->key());
    }
    return QWidget::eventFilter(watched, event);
}

void TTooldaten::Abbrechen_tooldatenClick()
{
    // Showing the main window and hiding this one take the activation away; without the raised
    // counter changeEvent would call this handler again.
    ++busy_;
    recompute();
    host_.showMainWindow();
    hide();
    raiseTopWindows(stacking_);
    --busy_;
}

void TTooldaten::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The event comes on gaining as well as on losing the activation, and only the loss counts. A
    // hidden window has nothing to leave, and a raised busy_ means that a handler is already
    // moving the windows.
    if (event->type() != QEvent::ActivationChange || isActiveWindow() || !isVisible() || busy_ > 0)
        return;
    // Left for another window of the program; a box or dialog of its own (the keypad of
    // one of its entries included), or a window of another program, does not count.
    QWidget* now = QApplication::activeWindow();
    if (now == nullptr || now == this || QApplication::activeModalWidget() != nullptr
        || (now->parentWidget() != nullptr && now->parentWidget()->window() == this))
        return;
    Abbrechen_tooldatenClick();
}

void TTooldaten::closeEvent(QCloseEvent* event)
{
    // Closing by the title bar goes the same way as the button. The test for visibility keeps a
    // window that is already hidden from recomputing and raising the main window once more.
    if (busy_ == 0 && isVisible())
        Abbrechen_tooldatenClick();
    event->accept();
}

void TTooldaten::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, for example on restoring a minimised
    // window; the focus then stays where the user left it.
    if (!event->spontaneous())
        FormShow();
}

void TTooldaten::FormShow()
{
    const std::optional<int> tool = parseToolNumber(host_.selectedToolText());
    if (!tool || *tool < kToolNumberMin || *tool > kToolNumberMax)
        return;  // no tool that has a row: no entry gets the focus
    // Tool 0 has no row, so it leads to row 1; "7" leads to row 7.
    focusEntry({std::max(*tool, 1), ToolField::Length});
}

// Order matters: the entries are put right first, then the readout pauses for the dialog and the
// writing. Both ways out resume the readout and lower busy_ again. A cancelled dialog skips the
// save and leaves the window just as a completed save does.
void TTooldaten::Speichern_TooldatenClick()
{
    ++busy_;
    // The numbers saved are those the entries show, also when the focus never left the
    // entry being edited (the button pressed by its shortcut): the recompute runs as for
    // leaving it, and when it checks nothing (no tool number) the save checks the entries
    // itself, with the recompute's messages and resets.
    recompute();
    checkEntries();
    host_.pauseReadout();
    const std::optional<QString> path = dialogs_.saveFileName(toolFileDialog(programFolder_));
    if (path) {
        const ToolSaveResult saved = saveToolFile(table_, *path);
        // Tested apart from the failure, because a note file can fail after the tool file was
        // written; the label then names the new file although an error follows.
        if (saved.toolFileWritten)
            host_.setToolFileLabel(saved.bareName);
        if (saved.failure) {
            // Nothing switched: the window stays for another try, the readout goes on.
            dialogs_.error(*saved.failure);
            host_.resumeReadoutIfConnected();
            --busy_;
            return;
        }
    }
    host_.showMainWindow();
    hide();
    host_.resumeReadoutIfConnected();
    stacking_.setTopmost(kBAxisWindowTitle, true);
    --busy_;
}

void TTooldaten::toeffnenClick()
{
    ++busy_;
    // Set before the dialog opens, so it holds even when the dialog is cancelled. Loading a
    // different note 10 starts a recompute while the table is being replaced, and tool 0 takes no
    // numbers from it.
    host_.setSelectedToolText(QStringLiteral("0"));
    const std::optional<QString> path = dialogs_.openFileName(toolFileDialog(programFolder_));
    if (path) {
        host_.setToolFileLabel(*path);
        loadFile(*path);
    }
    --busy_;
}

// Opens a given path without a dialog. True means that the numbers were loaded and no note file
// failed.
bool TTooldaten::openFile(const QString& path)
{
    ++busy_;
    host_.setSelectedToolText(QStringLiteral("0"));
    const bool whole = loadFile(path);
    --busy_;
    return whole;
}

// Entries and notes refresh themselves through the table's signals. False does not mean that
// nothing changed: when a note file can be neither read nor written, the new numbers are already
// in the table.
bool TTooldaten::loadFile(const QString& path)
{
    const ToolOpenResult opened = openToolFile(table_, path);
    if (opened.numbersLoaded)
        host_.setToolFileLabel(opened.bareName);
    if (opened.failure)
        dialogs_.error(*opened.failure);
    return opened.numbersLoaded && !opened.failure;
}

void TTooldaten::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

// Scales the layout to the window. The steps build on each other: later ones read positions and
// sizes set by earlier ones, and a font is fitted only after its control has its final size.
void TTooldaten::FormResize()
{
    // Before FormCreate has recorded the design there is nothing to scale from, and the factors
    // below would divide by 0.
    if (design_.clientWidth == 0)
        return;
    const int W = width();
    const int H = height();
    // Always relative to the design and not to the last size, so repeated resizing adds up no
    // rounding errors. A client area of 1556 x 1042 gives 2 for both factors.
    const double fx = double(W) / design_.clientWidth;
    const double fy = double(H) / design_.clientHeight;
    auto r = [](double v) { return static_cast<int>(nearestEven(v)); };
    auto fit = [this](QWidget* control, const QString& sample) {
        return FitFontSize(measure_, control->width(), control->height(), fontSpecOf(control), sample);
    };
    QLabel* T1 = rowLabels_[0];
    QFrame* PanelT1 = panels_[0];
    QPlainTextEdit* Memot1 = memos_[0];
    QLineEdit* T1L = edit({1, ToolField::Length});
    QLineEdit* T1d = edit({1, ToolField::Diameter});
    QLineEdit* T1LK = edit({1, ToolField::LengthFine});
    QLineEdit* T1Dk = edit({1, ToolField::DiameterFine});
    // The width is worked out from the panel's old left edge, before the panels move. The first
    // call therefore settles the left edge, and the second, with the final column on the right,
    // settles the width. At design size that is 578 - 20 - 68 = 490.
    auto placePanels = [&](int rightNeighbourLeft) {
        const int w = rightNeighbourLeft - r(20 * fx) - PanelT1->x();
        const int left = T1->x() + T1->width() + 15;
        for (QFrame* p : panels_)
            p->setGeometry(left, p->y(), w, p->height());
    };

    // 1-3: row captions
    T1->resize(r(design_.t1Width * fx), r(design_.t1Height * fy));
    for (QLabel* l : rowLabels_)
        l->resize(T1->size());
    const int captionSize = fit(T1, QStringLiteral("N10"));
    for (QLabel* l : rowLabels_)
        setFontSize(l, captionSize);
    // 4
    placePanels(Memot1->x());
    // 5-6: headings and units
    Laenge->resize(Laenge->width(), r(design_.laengeHeight * fy));
    for (QLabel* l : {TDurchmesser, fein, Labelmm1, Labelmm2, LabelLmm, LabelDurschmesser_mm})
        l->resize(l->width(), Laenge->height());
    Labelmm1->move(Labelmm1->x(), Laenge->y() + Laenge->height() + 5);
    for (QLabel* l : {Labelmm2, LabelLmm, LabelDurschmesser_mm})
        l->move(l->x(), Labelmm1->y());
    // 7-9: rows
    const int h = r((H - (Labelmm1->y() + Labelmm2->height() + 10 + 150)) / 10.0);
    for (QFrame* p : panels_)
        p->resize(p->width(), h);
    for (auto& row : entries_)
        for (QLineEdit* e : row)
            e->resize(e->width(), h - 2 * T1L->y());
    int top = Labelmm1->y() + Labelmm1->height() + 5;
    for (QFrame* p : panels_) {
        p->move(p->x(), top);
        top += h + 10;
    }
    // 10-11
    const int memoWidth = r(design_.memoWidth * fx);
    // Keeps a scaled margin of 20 to the right edge; at design size the left edge is 778 - 180 -
    // 20 = 578.
    Memot1->setGeometry(W - memoWidth - r(20 * fx), PanelT1->y(), memoWidth, r(design_.memoHeight * fy));
    for (int i = 0; i < kToolCount; ++i)
        rowLabels_[static_cast<size_t>(i)]->move(rowLabels_[static_cast<size_t>(i)]->x(), panels_[static_cast<size_t>(i)]->y());
    // 12: buttons under the note
    int buttonTop = Memot1->y() + Memot1->height() + r(10 * fy);
    for (QPushButton* b : {Speichern_Tooldaten, toeffnen, Abbrechen_tooldaten}) {
        b->setGeometry(Memot1->x(), buttonTop, Memot1->width(), r(design_.saveHeight * fy));
        buttonTop = b->y() + b->height() + r(10 * fy);
    }
    // 13-14
    placePanels(Speichern_Tooldaten->x());
    // Headings are children of the window and entries are children of a panel, so the panel's left
    // edge has to be added to line them up.
    Laenge->move(PanelT1->x() + T1L->x(), Laenge->y());
    Labelmm1->move(PanelT1->x() + T1L->x(), Labelmm1->y());
    // 15-18: columns
    const int w = r((PanelT1->width() - 50 - r(50 * fx)) / 4.0);
    for (auto& row : entries_)
        for (QLineEdit* e : row)
            e->resize(w, e->height());
    for (QLabel* l : {Laenge, Labelmm1, TDurchmesser, Labelmm2, LabelLmm, LabelDurschmesser_mm})
        l->resize(w, l->height());
    for (auto& row : entries_)
        row[int(ToolField::Diameter)]->move(w + 20, row[int(ToolField::Diameter)]->y());
    TDurchmesser->move(PanelT1->x() + T1d->x(), TDurchmesser->y());
    Labelmm2->move(PanelT1->x() + T1d->x(), Labelmm2->y());
    for (auto& row : entries_)
        row[int(ToolField::LengthFine)]->move(T1d->x() + w + r(50 * fx) + 10, row[int(ToolField::LengthFine)]->y());
    fein->move(PanelT1->x() + T1LK->x(), fein->y());
    LabelLmm->move(PanelT1->x() + T1LK->x(), LabelLmm->y());
    for (auto& row : entries_)
        row[int(ToolField::DiameterFine)]->move(PanelT1->width() - w - 10, row[int(ToolField::DiameterFine)]->y());
    // Spans both correction columns, from the left edge of the first to the right edge of the
    // second.
    fein->resize(T1Dk->x() - T1LK->x() + w, fein->height());
    LabelDurschmesser_mm->move(PanelT1->x() + T1Dk->x(), LabelDurschmesser_mm->y());
    // 19
    for (QPlainTextEdit* m : memos_)
        m->setGeometry(Memot1->geometry());
    // 20-23: fonts
    const int buttonSize = fit(Speichern_Tooldaten, Speichern_Tooldaten->text() + QStringLiteral("  "));
    for (QPushButton* b : {Speichern_Tooldaten, toeffnen, Abbrechen_tooldaten})
        setFontSize(b, buttonSize);
    // Follows the width alone and is not fitted to a sample, since a note has no fixed text to
    // measure.
    const int memoSize = r(design_.memoFontSize * fx);
    for (QPlainTextEdit* m : memos_)
        setFontSize(m, memoSize);
    const int headingSize = fit(Laenge, Laenge->text());
    for (QWidget* l : std::initializer_list<QWidget*>{Laenge, TDurchmesser, fein, Labelmm1, Labelmm2, LabelLmm, LabelDurschmesser_mm})
        setFontSize(l, headingSize);
    for (QFrame* p : panels_)
        setFontSize(p, headingSize);
    // The sample has the shape of the longest plain value in range, a sign, four digits and three
    // decimals, with a blank to spare. Longer arithmetic scrolls inside the entry.
    const int entrySize = fit(T1L, QStringLiteral("-8888,888 "));
    for (auto& row : entries_)
        for (QLineEdit* e : row)
            setFontSize(e, entrySize);
}

}  // namespace sorvana
