// The INI adapter against files it cannot trust or cannot write: binary garbage, huge
// files, things that are no files, read-only files and folders.
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>
#include <utility>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace sorvana {
namespace {

// Puts chosen bytes, a folder or a pipe where the adapter expects its ini file, then reads and
// writes through the adapter and checks the outcome. The fixture gives each test a fresh temporary
// folder, one file path in it and an adapter bound to that path; the file itself does not exist
// until a test makes it. put() and bytesOf() go around the adapter, so the content on disk is
// compared byte for byte. Tests that take permissions away first write their file and then hold a
// PermissionsGuard until they end.
class IniRobustnessTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test works on paths without a
    // folder behind them.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    static void put(const QString& file, const QByteArray& bytes)
    {
        // Opening with WriteOnly truncates, and the destructor of f flushes and closes, so the
        // bytes are on disk when put() returns. A failed assertion leaves only put(), not the test
        // that called it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    static QByteArray bytesOf(const QString& file)
    {
        QFile f(file);
        // A file that cannot be opened looks like an empty one here, which is why the callers
        // compare with content that is not empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The order of these members matters: path is built from dir, and ini from path.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Sorvana_Fräsen.ini"));
    IniFile ini{path};
};

// Restores the permissions of a file or folder when the test ends, so that the
// temporary folder can be removed.
class PermissionsGuard {
public:
    // The old permissions are read through file_, because the parameter has been moved from by
    // then. This needs file_ to be declared before before_.
    PermissionsGuard(QString file, QFile::Permissions now)
        : file_(std::move(file)), before_(QFile::permissions(file_))
    {
        QFile::setPermissions(file_, now);
    }
    // The guard is a local of the test body, so this runs before the fixture removes its folder.
    ~PermissionsGuard() { QFile::setPermissions(file_, before_); }

private:
    QString file_;
    QFile::Permissions before_;
};

constexpr QFile::Permissions kReadOnly = QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther;
// On a folder the execute bits allow reaching the files inside. Only creating, renaming and
// deleting entries is blocked, so the tests can still list the folder and read its file.
constexpr QFile::Permissions kReadOnlyFolder = kReadOnly | QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;

// A byte literal with its NUL bytes.
template <size_t N>
QByteArray bytesLiteral(const char (&text)[N])
{
    // N counts the terminating NUL of the literal as well: "a\0b" has N = 4 and gives 3 bytes.
    return QByteArray(text, N - 1);
}

QByteArray randomBytes(std::mt19937& gen, int size)
{
    // The distribution is not defined for char types, hence int and the cast below.
    std::uniform_int_distribution<int> byte(0, 255);
    QByteArray out(size, Qt::Uninitialized);
    for (char& c : out)
        c = static_cast<char>(byte(gen));
    return out;
}

// Random bytes, and random lines built from the characters that matter to the parser.
QByteArray inkyBytes(std::mt19937& gen, int size)
{
    static const char pieces[] = {'[', ']', '=', ';', '\r', '\n', ' ', '\t', '\0', '"', '\'', 'a', 'K', '\xE4', '\xC3', '\xEF'};
    // The array is a brace list without a terminator, so its 16 entries give the indexes 0 to 15.
    std::uniform_int_distribution<int> pick(0, sizeof pieces - 1);
    QByteArray out;
    for (int i = 0; i < size; ++i)
        out.append(pieces[pick(gen)]);
    return out;
}

TEST_F(IniRobustnessTest, GarbageReadsAndTakesAWriteThatReadsBack)
{
    // The fixed seed repeats the same garbage on each run, so the round number in a message is
    // enough to find a failing input again.
    std::mt19937 gen(20240611);
    for (int round = 0; round < 200; ++round) {
        // The sizes are spread from 0 to 2997: round 0 gives an empty file, round 81 gives 2997
        // and round 82 wraps to 34.
        const int size = round * 37 % 3000;
        const QByteArray garbage = round % 2 ? randomBytes(gen, size) : inkyBytes(gen, size);
        put(path, garbage);
        (void)ini.readString(QStringLiteral("A"), QStringLiteral("K"), QStringLiteral("Error"));
        (void)ini.readString(QStringLiteral("Zählrichtung"), QStringLiteral("Normal X"), QStringLiteral("Error"));
        ASSERT_TRUE(ini.writeString(QStringLiteral("Zählrichtung"), QStringLiteral("Normal X"), QStringLiteral("wahr")))
            << "round " << round;
        // Section and key are asked for in another case than they were written, so the lookup has
        // to ignore case.
        EXPECT_EQ(ini.readString(QStringLiteral("zählrichtung"), QStringLiteral("normal x"), QString()), QStringLiteral("wahr"))
            << "round " << round;
    }
}

TEST_F(IniRobustnessTest, NulBytesAndBrokenLines)
{
    put(path, bytesLiteral("[A\0B]\r\nk\0=1\r\n[A]\r\n=ohne Name\r\n[\r\nk=\0\0x\r\nkein Gleich\r\n"));
    // Neither the section "A\0B" nor the key "k\0" may pass for A and k, and the lone "[" does not
    // end section A. The value keeps its NULs; the explicit length 3 is needed because the literal
    // would otherwise end at its first byte.
    EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("k"), QString()), QString(QLatin1String("\0\0x", 3)));
    ASSERT_TRUE(ini.writeString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("2")));
    // Only the value of k changes; the broken lines around it come back byte for byte.
    EXPECT_EQ(bytesOf(path), bytesLiteral("[A\0B]\r\nk\0=1\r\n[A]\r\n=ohne Name\r\n[\r\nk=2\r\nkein Gleich\r\n"));
}

TEST_F(IniRobustnessTest, OversizedFileIsNeitherReadNorReplaced)
{
    QByteArray big = "[A]\r\nk=1\r\n";
    // The filling alone has the maximum size, so the 10 bytes before it push the file over the
    // limit. The key stands at the very front, so reading just a first part of the file would find
    // it and fail the test.
    big.append(QByteArray(IniFile::kMaxFileSize, ';'));
    put(path, big);
    EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("Error")), QStringLiteral("Error"));
    EXPECT_FALSE(ini.writeString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("2")));
    EXPECT_EQ(bytesOf(path), big);
}

TEST_F(IniRobustnessTest, FileAtTheSizeLimitIsUsed)
{
    QByteArray full = "[A]\r\nk=1\r\n;";
    // The 11 bytes already present are subtracted, which makes the file exactly as large as the
    // limit.
    full.append(QByteArray(IniFile::kMaxFileSize - full.size(), 'x'));
    put(path, full);
    EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("k"), QString()), QStringLiteral("1"));
    // The new value is as long as the old one, so the result stays at the limit too.
    EXPECT_TRUE(ini.writeString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("2")));
}

TEST_F(IniRobustnessTest, FolderInPlaceOfTheFile)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QFileInfo(path).fileName()));
    EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("Error")), QStringLiteral("Error"));
    EXPECT_FALSE(ini.writeString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("1")));
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST_F(IniRobustnessTest, MissingFolder)
{
    IniFile nowhere(dir.filePath(QStringLiteral("fehlt/Sorvana_Fräsen.ini")));
    EXPECT_FALSE(nowhere.writeString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("1")));
    EXPECT_EQ(nowhere.readString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("Error")), QStringLiteral("Error"));
}

#ifdef Q_OS_UNIX
TEST_F(IniRobustnessTest, PipeInPlaceOfTheFileDoesNotBlock)
{
    // Opening a pipe for reading normally waits for a writer. There is none here, so an adapter
    // that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("Error")), QStringLiteral("Error"));
    EXPECT_FALSE(ini.writeString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("1")));
}
#endif

// The adapter judges by the permission bits, so these hold for root as well.
TEST_F(IniRobustnessTest, ReadOnlyFileIsNotWrittenButStillRead)
{
    const QByteArray before = "[A]\r\nk=1\r\n";
    put(path, before);
    PermissionsGuard guard(path, kReadOnly);
    EXPECT_FALSE(ini.writeString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("2")));
    // A new section has to be refused just like the changed value above.
    EXPECT_FALSE(ini.writeString(QStringLiteral("B"), QStringLiteral("neu"), QStringLiteral("2")));
    EXPECT_EQ(bytesOf(path), before);
    EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("k"), QString()), QStringLiteral("1"));
}

TEST_F(IniRobustnessTest, ReadOnlyFolderKeepsItsFile)
{
    const QByteArray before = "[A]\r\nk=1\r\n";
    put(path, before);
    PermissionsGuard guard(dir.path(), kReadOnlyFolder);
    // The file itself is still writable; the missing write permission of the folder alone has to
    // stop the write.
    EXPECT_FALSE(ini.writeString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("2")));
    EXPECT_EQ(bytesOf(path), before);
    // Hidden is included so that a leftover whose name begins with a dot would be counted too.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file left behind";
}

TEST_F(IniRobustnessTest, ReadOnlyFolderGetsNoNewFile)
{
    PermissionsGuard guard(dir.path(), kReadOnlyFolder);
    EXPECT_FALSE(ini.writeString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("1")));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(IniRobustnessTest, WriteKeepsThePermissionsOfTheFile)
{
    put(path, "[A]\r\nk=1\r\n");
    // Qt reports the rights of the current user next to those of the owner, so both sets are
    // needed for the exact comparison below.
    const QFile::Permissions ownerAndGroup = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser
        | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, ownerAndGroup));
    ASSERT_TRUE(ini.writeString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("2")));
    EXPECT_EQ(QFile::permissions(path), ownerAndGroup);
}

}  // namespace
}  // namespace sorvana
