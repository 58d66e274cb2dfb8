/*
 * Gathers the version texts and lays them out as labels. readVersionTexts adds the library's
 * version to the program's own constants; rememberVersionTexts stores a set that
 * programVersionTexts returns from then on.
 */
#include "info/VersionTexts.h"

#include "platform/FileVersionInfo.h"

#include <optional>

#ifndef SORVANA_FILE_VERSION
// Used only when the build defines no version itself.
#define SORVANA_FILE_VERSION "1.0.113.0"
#endif

namespace sorvana {

namespace {

// Empty until rememberVersionTexts is called; being local to the function, it is constructed at
// first use.
std::optional<VersionTexts>& remembered()
{
    static std::optional<VersionTexts> texts;
    return texts;
}

}  // namespace

VersionTexts ownVersionTexts()
{
    // On Windows these are also the program file's version resource (see the resource
    // script of the Windows build); here they are the program's constants.
    VersionTexts v;
    v.comments = QStringLiteral("Digitalanzeige für Fräsmaschinen");
    v.fileVersion = QStringLiteral(SORVANA_FILE_VERSION);
    v.productVersion = QStringLiteral(SORVANA_FILE_VERSION);
    v.copyright = QStringLiteral("© 2026 ") + kMakerName;
    return v;
}

VersionTexts readVersionTexts(const QString& libraryPath)
{
    VersionTexts v = ownVersionTexts();
    // The library's product version is what is read, not its file version.
    v.libraryVersion = fileVersionValue(libraryPath, kProductVersionKey);
    return v;
}

// Before anything is remembered this gives the program's constants, with no library version filled
// in.
VersionTexts programVersionTexts()
{
    return remembered().value_or(ownVersionTexts());
}

void rememberVersionTexts(const VersionTexts& texts)
{
    remembered() = texts;
}

VersionLabels versionLabels(const VersionTexts& t)
{
    VersionLabels l;
    l.label10 = t.comments;
    l.label1 = QStringLiteral("DLL Version        : ") + t.libraryVersion;
    l.label3 = QStringLiteral("Dateiversion        : ") + t.fileVersion;
    l.label8 = QStringLiteral("Produktversion    : ") + t.productVersion;
    l.label5 = QStringLiteral("Copyright             : ") + t.copyright;
    return l;
}

// A version of 0 stands for no identified device, so the connection state is shown instead.
QString deviceText(double deviceVersion, const QString& deviceDescription, const QString& statusText)
{
    return deviceVersion != 0 ? deviceDescription : statusText;
}

}  // namespace sorvana
