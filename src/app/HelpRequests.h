#pragma once
// Help requests of the whole program: F1 in a window asks for that window's help
// keyword (property "helpKeyword"), F1 on a highlighted menu item for its help context
// number (property "helpContext", else that of the menu above it), and the main window's
// menu item "Hilfe" (`Hilfe1`, shortcut F1) for the topic "Willkommen". Before a request
// goes to the help viewer, the help file is looked for; a missing file is reported and
// the request goes on all the same.

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace sorvana {

class Dialogs;
class HelpViewer;
class UrlOpener;

class HelpRequests : public QObject {
    Q_OBJECT
public:
    // Where a request comes from: the main window (its own handler) or another window
    // (the program-wide handler). Their messages differ.
    enum class Origin { MainWindow, OtherWindow };

    // `helpFolders`: where the help file is looked for, in order; the first is the one
    // named when the file is in none of them.
    HelpRequests(Dialogs& dialogs, HelpViewer& viewer, QStringList helpFolders, QObject* parent = nullptr);

    // The main window: its requests are the main window's; its action "Hilfe1" shows "Willkommen".
    void setMainWindow(QWidget* main);

    // The help file where it was found; else the path in the first folder.
    QString helpFilePath() const;
    // The message for a missing help file, as the given handler words it.
    static QString missingFileMessage(Origin origin);

    void showHelpKeyword(const QString& keyword, Origin origin);
    void showHelpContext(int context, Origin origin);
    void showHelpTopic(const QString& topic, Origin origin);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // False when the file is missing (the message has been shown).
    bool checkHelpFile(Origin origin);
    Origin originOf(const QWidget* widget) const;
    void menuHelp(const class QMenu* menu);
    void windowHelp(QWidget* widget);

    Dialogs& dialogs_;
    HelpViewer& viewer_;
    QStringList folders_;
    QPointer<QWidget> main_;
};

// Everything the program's help needs, kept for the run.
class ProgramHelp {
public:
    virtual ~ProgramHelp() = default;
    virtual HelpRequests& requests() = 0;
    virtual HelpViewer& viewer() = 0;
};

// Installs the help for the whole application: the help viewer window, the F1 handling
// in every window and the main window's "Hilfe" item. The help file is looked for in
// `programFolder`, then beside the program file. The viewer closes when the program ends.
std::unique_ptr<ProgramHelp> installProgramHelp(QWidget* mainWindow, Dialogs& dialogs, const QString& programFolder);

}  // namespace sorvana
