/*
 * Picks the program folder from the command line, falling back to the application folder, and
 * builds the settings path inside whichever folder it is given.
 */
#include "platform/ProgramFolder.h"

#include <QDir>

namespace sorvana {

QString programFolder(const QStringList& arguments, const QString& applicationDir)
{
    const QString withValue = kProgramFolderOption + QLatin1Char('=');
    QString chosen;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == kProgramFolderOption && i + 1 < arguments.size()) {
            if (!arguments[i + 1].isEmpty())
                chosen = arguments[i + 1];
            // The value is skipped even when empty, so it is not itself parsed as an option.
            ++i;
        } else if (arg.startsWith(withValue) && arg.size() > withValue.size()) {
            chosen = arg.mid(withValue.size());
        }
    }
    return chosen.isEmpty() ? applicationDir : QDir(chosen).absolutePath();
}

QString settingsFilePath(const QString& folder)
{
    return QDir(folder).filePath(kSettingsFileName);
}

}  // namespace sorvana
