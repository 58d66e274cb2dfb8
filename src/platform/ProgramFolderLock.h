#pragma once
// One running program per program folder: its settings file, tables and datum journal
// have one writer. The lock is a file in the folder that names the running process; a
// lock left by a program that crashed (its process is gone) is taken over, so a crash
// never keeps the program from starting again.

#include <QLockFile>
#include <QString>

#include <memory>

namespace sorvana {

inline const QString kLockFileName = QStringLiteral("Sorvana_Fräsen.lock");

class ProgramFolderLock {
public:
    enum class Outcome {
        Locked,         // this run is the one program of the folder
        HeldByAnother,  // another running program has the folder: this one must not start
        Unavailable,    // no lock can be made there (a folder the operator cannot write to)
    };

    // Takes the lock of `folder` for as long as this object lives.
    Outcome acquire(const QString& folder);

    // What the operator is told when another program has the folder.
    static QString heldMessage(const QString& folder);

private:
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace sorvana
