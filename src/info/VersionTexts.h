#pragma once
// The version texts of the program and of the sensor library file: read once when the
// info window is created, shown there and written by the settings save.

#include <QString>

namespace sorvana {

struct VersionTexts {
    QString comments;          // "Kommentar"
    QString libraryVersion;    // product version of the sensor library file, empty without one
    QString fileVersion;       // of the program
    QString productVersion;    // of the program
    QString copyright;
};

// The maker's texts in the program's own version information.
inline const QString kMakerName = QStringLiteral("Tarvenik Messtechnik GmbH");
inline const QString kMakerWebAddress = QStringLiteral("https://www.tarvenik.example");

// Keys of version information, as the version reader knows them.
inline const QString kProductVersionKey = QStringLiteral("ProductVersion");
inline const QString kFileVersionKey = QStringLiteral("FileVersion");
inline const QString kLegalCopyrightKey = QStringLiteral("LegalCopyright");
inline const QString kCommentsKey = QStringLiteral("Comments");

// The program's own version information, compiled into the program.
VersionTexts ownVersionTexts();

// The program's texts plus the product version of `libraryPath` (empty when that file
// is missing or carries none).
VersionTexts readVersionTexts(const QString& libraryPath);

// The texts as read when the info window was created (`rememberVersionTexts`); before
// that the program's own texts with an empty library version. The settings save writes these.
VersionTexts programVersionTexts();
void rememberVersionTexts(const VersionTexts& texts);

// The five labels of the info window, prefix and text.
struct VersionLabels {
    QString label10;  // comment alone
    QString label1;   // library version
    QString label3;   // file version
    QString label8;   // product version
    QString label5;   // legal notice
};
VersionLabels versionLabels(const VersionTexts& texts);

// The device line of the info window: the description of an identified USB device
// (device version not 0), otherwise the connection text of the status bar.
QString deviceText(double deviceVersion, const QString& deviceDescription, const QString& statusText);

}  // namespace sorvana
