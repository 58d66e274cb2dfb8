/*
 * Builds the German messages that readSecretFile returns in place of a secret; they carry the path
 * in native form and nothing from the file's content.
 */
#include "platform/SecretFile.h"

#include <QDir>

namespace sorvana {

QString secretFileReadableByOthersMessage(const QString& path)
{
    return QStringLiteral("Die Passwortdatei „%1“ können auch andere Benutzer lesen. Sie wird nicht verwendet; "
                          "nur ihr Eigentümer darf sie lesen können.")
        .arg(QDir::toNativeSeparators(path));
}

QString secretFileUnreadableMessage(const QString& path)
{
    return QStringLiteral("Die Passwortdatei „%1“ kann nicht gelesen werden.").arg(QDir::toNativeSeparators(path));
}

}  // namespace sorvana
