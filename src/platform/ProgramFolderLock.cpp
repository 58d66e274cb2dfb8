#include "platform/ProgramFolderLock.h"

#include <QDir>

namespace sorvana {

ProgramFolderLock::Outcome ProgramFolderLock::acquire(const QString& folder)
{
    lock_ = std::make_unique<QLockFile>(QDir(folder).filePath(kLockFileName));
    // The program runs for days: its lock never grows stale by age, only when its
    // process is gone.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0))
        return Outcome::Locked;
    const QLockFile::LockError error = lock_->error();
    lock_.reset();
    return error == QLockFile::LockFailedError ? Outcome::HeldByAnother : Outcome::Unavailable;
}

QString ProgramFolderLock::heldMessage(const QString& folder)
{
    return QStringLiteral("Sorvana Fräsen läuft bereits mit dem Programmordner\r\r%1\r\rDieses zweite Programm wird beendet; "
                          "das laufende Programm, seine Einstellungen, Tabellen und Nullpunkte bleiben unverändert.")
        .arg(QDir::toNativeSeparators(folder));
}

}  // namespace sorvana
