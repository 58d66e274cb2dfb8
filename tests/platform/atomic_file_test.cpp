// Files replaced as a whole: the old file stays until the new one is complete on disk.

#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace sorvana {
namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The disk takes only part of the new file (full, or a size limit as here): the save
// fails and the old file is whole, never a cut-off new one.
TEST(AtomicFile, AWriteTheDiskCutsShortLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Werkzeug.tol"));
    const QByteArray old(320, 'o');
    ASSERT_TRUE(replaceFile(path, old));

    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit before = limit;
    limit.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const bool replaced = replaceFile(path, QByteArray(320, 'n'));
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);

    EXPECT_FALSE(replaced);
    EXPECT_EQ(readAll(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Werkzeug.tol")})
        << "no half-written file is left beside it";
    EXPECT_TRUE(replaceFile(path, QByteArray(320, 'n'))) << "with room again the save works";
    EXPECT_EQ(readAll(path), QByteArray(320, 'n'));
}

}  // namespace
}  // namespace sorvana
