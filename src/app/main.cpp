// Program entry: the application, its eight windows in their fixed order, the message loop.

#include "platform/widgets/QtDialogs.h"
#include "platform/widgets/ScratchTextMeasure.h"
#include "readout/ReadoutCore.h"
#include "readout/ui/ProgramWindows.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sorvana Fräsen"));
    QApplication::setApplicationDisplayName(QStringLiteral("Sorvana Fräsen"));
    QApplication::setQuitOnLastWindowClosed(false);

    sorvana::ReadoutCore core;
    sorvana::QtDialogs dialogs;
    sorvana::ScratchTextMeasure measure;
    sorvana::ProgramWindows windows(core, {dialogs, measure, QCoreApplication::applicationDirPath()});
    dialogs.setParent(windows.main.get());
    windows.showMain();
    return QApplication::exec();
}
