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

// Removal and writing in place honour the permission bits of the file and its folder, also
// for a user who may override them: a folder that may not be written keeps its files, and
// only a file that may be written is written over.
TEST(AtomicFile, RemovalAndWritingInPlaceAsThePermissionsAllow)
{
    constexpr QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    constexpr QFile::Permissions readOnlyFolder = readOnly | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    struct Case {
        bool folderWritable, fileWritable;
        bool removed, overwritten;
    };
    const Case cases[] = {
        {true, true, true, true},
        {false, true, false, true},
        {true, false, false, false},
        {false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "folder " << c.folderWritable << ", file " << c.fileWritable);
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("kept.jsonl"));
        ASSERT_TRUE(replaceFile(path, "{\"a\":1}\n"));
        const QFile::Permissions folderBefore = QFile::permissions(dir.path());
        if (!c.fileWritable)
            QFile::setPermissions(path, readOnly);
        if (!c.folderWritable)
            QFile::setPermissions(dir.path(), readOnlyFolder);
        EXPECT_EQ(overwriteFile(path, "{\"b\":2}\n"), c.overwritten);
        EXPECT_EQ(readAll(path), c.overwritten ? QByteArray("{\"b\":2}\n") : QByteArray("{\"a\":1}\n"));
        EXPECT_EQ(removeFile(path), c.removed);
        EXPECT_EQ(QFile::exists(path), !c.removed);
        QFile::setPermissions(dir.path(), folderBefore);
    }
    QTemporaryDir dir;
    EXPECT_TRUE(removeFile(QDir(dir.path()).filePath(QStringLiteral("none")))) << "no file is removed already";
    EXPECT_FALSE(overwriteFile(QDir(dir.path()).filePath(QStringLiteral("none")), "x")) << "nothing is made in place";
}

}  // namespace
}  // namespace sorvana
