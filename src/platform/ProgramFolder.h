#pragma once
// The program folder: where the settings file (and the sensor library) live. It is the
// folder of the program file unless the command line names another one.

#include <QString>
#include <QStringList>

namespace sorvana {

inline const QString kSettingsFileName = QStringLiteral("Sorvana_Fräsen.ini");
inline const QString kProgramFolderOption = QStringLiteral("--program-folder");

// `arguments` as QCoreApplication::arguments() gives them (the first is the program
// itself). "--program-folder <dir>" or "--program-folder=<dir>" names the folder; the
// last such option wins; an option without a folder, or with an empty one, is ignored.
// A relative folder is taken relative to the working directory at the time of the call.
// Without the option the result is `applicationDir`.
QString programFolder(const QStringList& arguments, const QString& applicationDir);

// The settings file in `folder`.
QString settingsFilePath(const QString& folder);

}  // namespace sorvana
