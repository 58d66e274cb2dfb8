/*
 * Searches the command line for two purposes. answerInfoOptions() works on the raw arguments and
 * prints at once, while planFileOption() works on Qt's list and only returns a path. Neither
 * complains about arguments it does not know.
 */
#include "app/CommandLine.h"

#include "info/VersionTexts.h"
#include "platform/HelpViewer.h"
#include "platform/ProgramFolder.h"

#include <QFileInfo>

#include <cstdio>
#include <cstring>

namespace sorvana {

std::optional<int> answerInfoOptions(int argc, char** argv)
{
    // The first match decides: "--help --version" prints only the usage.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            const VersionTexts v = ownVersionTexts();
            std::printf("Sorvana Fräsen %s\n%s\n%s\n", qPrintable(v.productVersion), qPrintable(v.comments),
                        qPrintable(v.copyright));
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            // The arguments after the text fill its %s places in order, so a change to one needs
            // the same change to the other.
            std::printf(
                "Aufruf: sorvana-fraesen [%s ORDNER] [%s DATEI]\n"
                "Digitalanzeige für handbediente Fräsmaschinen.\n\n"
                "  %s ORDNER  Programmordner: Einstellungsdatei %s, Ordner ports,\n"
                "                           Sensorbibliothek, Hilfedatei (Vorgabe: der Ordner des Programms)\n"
                "  %s DATEI             diesen Arbeitsplan beim Start öffnen\n"
                "  --version                Version ausgeben und beenden\n"
                "  --help                   diese Hilfe ausgeben und beenden\n\n"
                "Die Hilfe im Programm (Taste F1) steht in \"%s\" im Programmordner\n"
                "oder neben der Programmdatei.\n",
                qPrintable(kProgramFolderOption), qPrintable(kPlanOption), qPrintable(kProgramFolderOption),
                qPrintable(kSettingsFileName), qPrintable(kPlanOption), qPrintable(kHelpFileName));
            return 0;
        }
    }
    return std::nullopt;
}

QString planFileOption(const QStringList& arguments)
{
    const QString withValue = kPlanOption + QLatin1Char('=');
    QString chosen;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        // The file name is skipped once taken, so it is never read as an option itself. A "--plan"
        // at the very end has no value and is ignored.
        if (arguments[i] == kPlanOption && i + 1 < arguments.size())
            chosen = arguments[++i];
        else if (arguments[i].startsWith(withValue))
            chosen = arguments[i].mid(withValue.size());
    }
    // An empty value counts as a choice too: "--plan=a --plan=" ends with no plan.
    return chosen.isEmpty() ? QString() : QFileInfo(chosen).absoluteFilePath();
}

}  // namespace sorvana
