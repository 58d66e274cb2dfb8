/*
 * Turns F1 presses seen by an application-wide event filter into keyword, context or topic calls
 * on the help viewer. An open menu is handled by menuHelp, which climbs the menus for a number and
 * falls back to windowHelp; that climbs the owning windows for a keyword and falls back to the
 * welcome topic. Each request then checks the help file and hands its path to the viewer. In the
 * main window F1 normally arrives as the shortcut of its help action instead.
 */
#include "app/HelpRequests.h"

#include "platform/Dialogs.h"
#include "platform/HelpViewer.h"
#include "platform/widgets/ChmHelpViewer.h"
#include "platform/widgets/DesktopUrlOpener.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>

namespace sorvana {

namespace {

const QString kWelcomeTopic = QStringLiteral("Willkommen");

bool isHelpKey(const QEvent* event)
{
    // Both kinds of event are QKeyEvents, so this test has to come before the cast.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    // The keypad flag is masked out; F1 with Shift, Ctrl or Alt is not a help key.
    return key->key() == Qt::Key_F1 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

int contextOf(const QObject* o)
{
    // A missing or non-numeric property converts to 0, so 0 means "no context" to the callers, as
    // does a null object.
    return o ? o->property("helpContext").toInt() : 0;
}

}  // namespace

HelpRequests::HelpRequests(Dialogs& dialogs, HelpViewer& viewer, QStringList helpFolders, QObject* parent)
    : QObject(parent), dialogs_(dialogs), viewer_(viewer), folders_(std::move(helpFolders))
{
    // An empty folder name would make QDir look in the working directory. Removing duplicates
    // keeps the first of each, so the search order stays.
    folders_.removeAll(QString());
    folders_.removeDuplicates();
}

void HelpRequests::setMainWindow(QWidget* main)
{
    // Held as a QPointer: once the window is destroyed, originOf matches nothing and answers
    // OtherWindow.
    main_ = main;
    if (!main)
        return;
    if (auto* hilfe = main->findChild<QAction*>(QStringLiteral("Hilfe1")))
        connect(hilfe, &QAction::triggered, this, [this] { showHelpTopic(kWelcomeTopic, Origin::MainWindow); });
}

QString HelpRequests::helpFilePath() const
{
    for (const QString& folder : folders_) {
        const QString path = QDir(folder).filePath(kHelpFileName);
        if (QFileInfo(path).isFile())
            return path;
    }
    // The caller cannot tell this fallback from a hit, which is why checkHelpFile tests the path
    // again.
    return folders_.isEmpty() ? kHelpFileName : QDir(folders_.first()).filePath(kHelpFileName);
}

QString HelpRequests::missingFileMessage(Origin origin)
{
    // The main window's handler words it with two blanks, the program-wide one with one.
    const QString lead = origin == Origin::MainWindow ? QStringLiteral("Die Hilfesatei  ") : QStringLiteral("Die Hilfesatei ");
    return lead + kHelpFileName + QStringLiteral(" konnte nicht gefunden werden!");
}

bool HelpRequests::checkHelpFile(Origin origin)
{
    if (QFileInfo(helpFilePath()).isFile())
        return true;
    dialogs_.error(missingFileMessage(origin));
    return false;
}

void HelpRequests::showHelpKeyword(const QString& keyword, Origin origin)
{
    checkHelpFile(origin);
    // The path is worked out anew after the check, so a file that has turned up meanwhile is used.
    viewer_.showKeyword(helpFilePath(), keyword);
}

void HelpRequests::showHelpContext(int context, Origin origin)
{
    checkHelpFile(origin);
    viewer_.showContext(helpFilePath(), context);
}

void HelpRequests::showHelpTopic(const QString& topic, Origin origin)
{
    checkHelpFile(origin);
    viewer_.showTopic(helpFilePath(), topic);
}

HelpRequests::Origin HelpRequests::originOf(const QWidget* widget) const
{
    // The walk crosses window borders: a dialog whose parent chain reaches the main window counts
    // as the main window. A null widget gives OtherWindow.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == main_)
            return Origin::MainWindow;
    return Origin::OtherWindow;
}

void HelpRequests::menuHelp(const QMenu* menu)
{
    // The highlighted item's number, else that of the submenu it opens, else the menus above.
    const QAction* item = menu->activeAction();
    int context = contextOf(item);
    if (!context && item && item->menu())
        context = contextOf(item->menu());
    // Starts with the open menu itself and stops at the first number or the first parent that is
    // no menu, such as the menu bar. If an item has 0, its menu 0 and that menu's action 40, the
    // request is for 40.
    for (const QWidget* m = menu; !context && qobject_cast<const QMenu*>(m); m = m->parentWidget())
        context = contextOf(m) ? contextOf(m) : contextOf(static_cast<const QMenu*>(m)->menuAction());
    if (context) {
        showHelpContext(context, originOf(menu));
        return;
    }
    // A popup menu counts as a window of its own, so the search begins with its parent; a null
    // parent ends at the welcome topic.
    windowHelp(menu->parentWidget());
}

void HelpRequests::windowHelp(QWidget* widget)
{
    // The window's keyword; a box or dialog without one takes that of the window it belongs to.
    for (QWidget* w = widget ? widget->window() : nullptr; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        const QString keyword = w->property("helpKeyword").toString();
        if (!keyword.isEmpty()) {
            showHelpKeyword(keyword, originOf(w));
            return;
        }
    }
    showHelpTopic(kWelcomeTopic, originOf(widget));
}

bool HelpRequests::eventFilter(QObject* watched, QEvent* event)
{
    // Key events also pass through window objects that are no widgets. They are let through so
    // that Qt can forward them to the widget with the focus.
    if (!isHelpKey(event) || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    if (auto* menu = qobject_cast<QMenu*>(widget)) {
        // In an open menu F1 belongs to the highlighted item, not to the shortcut of "Hilfe".
        event->accept();
        // Both events of a press are consumed, but only the KeyPress asks for help, so one press
        // gives one request.
        if (event->type() == QEvent::KeyPress)
            menuHelp(menu);
        return true;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // In the main window itself F1 is the shortcut of "Hilfe"; in every other window,
        // its dialogs included, F1 is that window's help.
        if (widget->window() == main_)
            return false;
        // Accepting the override makes Qt deliver the key as a KeyPress instead of running a
        // shortcut; that press then reaches windowHelp below.
        event->accept();
        return true;
    }
    windowHelp(widget);
    // Keeps the key from the widget and from its parents, for which this filter would otherwise
    // run again.
    return true;
}

namespace {

class InstalledHelp final : public ProgramHelp {
public:
    InstalledHelp(QWidget* mainWindow, Dialogs& dialogs, const QStringList& folders)
        : viewer_(urls_), requests_(dialogs, viewer_, folders)
    {
        requests_.setMainWindow(mainWindow);
        qApp->installEventFilter(&requests_);
        // The viewer is the context object, so the connection ends with it and the lambda cannot
        // run on a destroyed viewer.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, &viewer_, [this] { viewer_.close(); });
    }
    // Uses qApp, so this object has to be destroyed before the application object.
    ~InstalledHelp() override { qApp->removeEventFilter(&requests_); }
    HelpRequests& requests() override { return requests_; }
    HelpViewer& viewer() override { return viewer_; }

private:
    // The order of these members matters: the viewer is built on the opener and the requests on
    // the viewer, and they are destroyed in reverse.
    DesktopUrlOpener urls_;
    ChmHelpViewer viewer_;
    HelpRequests requests_;
};

}  // namespace

std::unique_ptr<ProgramHelp> installProgramHelp(QWidget* mainWindow, Dialogs& dialogs, const QString& programFolder)
{
    return std::make_unique<InstalledHelp>(mainWindow, dialogs,
                                           QStringList{programFolder, QCoreApplication::applicationDirPath()});
}

}  // namespace sorvana
