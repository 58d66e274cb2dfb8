#include "app/CommandLine.h"

#include "info/VersionTexts.h"
#include "platform/HelpViewer.h"
#include "platform/ProgramFolder.h"

#include <cstdio>
#include <cstring>

namespace sorvana {

std::optional<int> answerInfoOptions(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            const VersionTexts v = ownVersionTexts();
            std::printf("Sorvana Fräsen %s\n%s\n%s\n", qPrintable(v.productVersion), qPrintable(v.comments),
                        qPrintable(v.copyright));
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf(
                "Aufruf: sorvana-fraesen [%s ORDNER]\n"
                "Digitalanzeige für handbediente Fräsmaschinen.\n\n"
                "  %s ORDNER  Programmordner: Einstellungsdatei %s, Ordner ports,\n"
                "                           Sensorbibliothek, Hilfedatei (Vorgabe: der Ordner des Programms)\n"
                "  --version                Version ausgeben und beenden\n"
                "  --help                   diese Hilfe ausgeben und beenden\n\n"
                "Die Hilfe im Programm (Taste F1) steht in \"%s\" im Programmordner\n"
                "oder neben der Programmdatei.\n",
                qPrintable(kProgramFolderOption), qPrintable(kProgramFolderOption), qPrintable(kSettingsFileName),
                qPrintable(kHelpFileName));
            return 0;
        }
    }
    return std::nullopt;
}

}  // namespace sorvana
