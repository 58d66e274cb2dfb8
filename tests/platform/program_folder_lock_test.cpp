// One running program per program folder, and a lock a crash cannot leave stuck.

#include "platform/ProgramFolderLock.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sorvana {
namespace {

using Outcome = ProgramFolderLock::Outcome;

TEST(ProgramFolderLock, ASecondProgramOnTheFolderIsRefusedUntilTheFirstEnds)
{
    QTemporaryDir folder;
    ProgramFolderLock second;
    {
        ProgramFolderLock first;
        ASSERT_EQ(first.acquire(folder.path()), Outcome::Locked);
        EXPECT_EQ(second.acquire(folder.path()), Outcome::HeldByAnother);
        QTemporaryDir other;
        EXPECT_EQ(ProgramFolderLock().acquire(other.path()), Outcome::Locked) << "another folder is another program";
    }
    EXPECT_EQ(second.acquire(folder.path()), Outcome::Locked);
    EXPECT_TRUE(ProgramFolderLock::heldMessage(folder.path()).startsWith(QStringLiteral("Sorvana Fräsen läuft bereits")));
}

// The lock of a program that crashed names a process that is gone: the next start
// takes it over, however young the lock is.
TEST(ProgramFolderLock, TheLockOfACrashedProgramIsTakenOver)
{
    QTemporaryDir folder;
    QProcess gone;
    gone.start(QStringLiteral("true"), {});
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 deadPid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    QFile lock(QDir(folder.path()).filePath(kLockFileName));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(deadPid) + "\nSorvana Fräsen\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    ProgramFolderLock next;
    EXPECT_EQ(next.acquire(folder.path()), Outcome::Locked);
}

}  // namespace
}  // namespace sorvana
