// Program entry: the application, its eight windows in their fixed order, the message loop.

#include "app/CommandLine.h"
#include "app/HelpRequests.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramFolderLock.h"
#include "platform/widgets/X11WindowStacking.h"
#include "platform/widgets/QtDialogs.h"
#include "platform/widgets/ScratchTextMeasure.h"
#include "core/FontFit.h"
#include "core/ReadoutCore.h"
#include "app/ProgramWindows.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char** argv)
{
    if (const auto exitCode = sorvana::answerInfoOptions(argc, argv))
        return *exitCode;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sorvana Fräsen"));
    QApplication::setQuitOnLastWindowClosed(false);
    // The toolkit's own texts (file dialogs, context menus of entry fields) in German,
    // like every text of the program.
    QTranslator toolkitGerman;
    if (toolkitGerman.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&toolkitGerman);

    sorvana::ReadoutCore core;
    sorvana::QtDialogs dialogs;
    sorvana::ScratchTextMeasure scratch;
    sorvana::RememberingTextMeasure measure(scratch);  // the layout asks the same sizes again and again
    sorvana::X11WindowStacking stacking;
    const QString folder = sorvana::programFolder(QCoreApplication::arguments(), QCoreApplication::applicationDirPath());
    // A second program on the same folder touches nothing of the first one's.
    sorvana::ProgramFolderLock lock;
    if (lock.acquire(folder) == sorvana::ProgramFolderLock::Outcome::HeldByAnother) {
        dialogs.error(sorvana::ProgramFolderLock::heldMessage(folder));
        return 1;
    }
    sorvana::ProgramServices services{dialogs, measure, stacking, folder};
    // A machine whose USB support is not where the system usually keeps it (a container,
    // the demo) names a file or folder that stands for it.
    if (const QString marker = qEnvironmentVariable("SORVANA_USB_SUPPORT"); !marker.isEmpty())
        services.librarySearch.usbSupportMarker = marker;
    sorvana::ProgramWindows windows(core, services);
    dialogs.setParent(windows.main.get());
    // Every box as large as the main window's "Setzen", whatever the screen.
    dialogs.setLook([&windows] { return windows.dialogLook(); });
    const auto help = sorvana::installProgramHelp(windows.main.get(), dialogs, folder);
    windows.showMain();
    return QApplication::exec();
}
