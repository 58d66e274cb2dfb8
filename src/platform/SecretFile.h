#pragma once
// Files that hold a secret (the broker's password): read only when no one but their owner
// can read them. The secret is handed on and never logged or shown; messages name the file only.

#include <QByteArray>
#include <QString>

#include <optional>

namespace sorvana {

// Larger files are no password files.
inline constexpr qint64 kSecretFileMaxSize = 4096;

struct SecretFileRead {
    std::optional<QByteArray> secret;  // the first line, without its line end
    QString message;                   // why there is none, German
};

// POSIX: refused when the group or others may read the file (its permission bits).
// Windows: refused when the file's access list lets anyone but its owner, the system and
// the administrators read it (written beside the POSIX one, not built on Linux).
SecretFileRead readSecretFile(const QString& path);

// The messages, with the path in the system's form.
QString secretFileReadableByOthersMessage(const QString& path);
QString secretFileUnreadableMessage(const QString& path);

}  // namespace sorvana
