// Choosing the program folder from the command line, and the settings file in it.
#include "platform/ProgramFolder.h"

#include <QDir>

#include <gtest/gtest.h>

#include <ostream>

namespace sorvana {
namespace {

// Feeds argument lists to programFolder() and compares the folder it picks, with this constant as
// the fallback when the arguments name none. The table of cases runs through one parameterized
// test; the relative folder and the settings file path have tests of their own.
const QString kAppDir = QStringLiteral("/opt/sorvana/bin");

struct FolderCase {
    const char* what;
    QStringList arguments;
    QString expected;
};

// GoogleTest finds this by its name and prints the short description instead of the raw bytes of
// the struct.
void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.what; }

class ProgramFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ProgramFolderTest, ChosenFromArguments)
{
    const FolderCase& c = GetParam();
    EXPECT_EQ(programFolder(c.arguments, kAppDir), c.expected) << c.what;
}

// The first argument is skipped as the program's own name, even if it looks like the option. With
// "/srv/a" and then "/srv/b" the later one counts, and an empty or missing value falls back to the
// constant.
INSTANTIATE_TEST_SUITE_P(Cases, ProgramFolderTest, ::testing::Values(
    FolderCase{"no arguments", {"/opt/sorvana/bin/sorvana-fraesen"}, "/opt/sorvana/bin"},
    FolderCase{"separate value", {"prog", "--program-folder", "/srv/demo"}, "/srv/demo"},
    FolderCase{"joined value", {"prog", "--program-folder=/srv/demo"}, "/srv/demo"},
    FolderCase{"umlaut and blank in the folder", {"prog", "--program-folder=/srv/Fräsen Halle"}, "/srv/Fräsen Halle"},
    FolderCase{"other arguments around it", {"prog", "-x", "--program-folder", "/srv/a", "datei"}, "/srv/a"},
    FolderCase{"last one wins", {"prog", "--program-folder=/srv/a", "--program-folder", "/srv/b"}, "/srv/b"},
    FolderCase{"option without value at the end", {"prog", "--program-folder"}, "/opt/sorvana/bin"},
    FolderCase{"empty joined value", {"prog", "--program-folder="}, "/opt/sorvana/bin"},
    FolderCase{"empty separate value", {"prog", "--program-folder", ""}, "/opt/sorvana/bin"},
    FolderCase{"the program itself is no option", {"--program-folder=/srv/x"}, "/opt/sorvana/bin"},
    FolderCase{"similar option is ignored", {"prog", "--program-folders=/srv/x"}, "/opt/sorvana/bin"},
    FolderCase{"folder cleaned", {"prog", "--program-folder=/srv//demo/./x/.."}, "/srv/demo"}));

TEST(ProgramFolder, RelativeFolderIsMadeAbsolute)
{
    // A relative folder is resolved against the working directory, not against the program's own
    // folder.
    EXPECT_EQ(programFolder({"prog", "--program-folder", "demo"}, kAppDir), QDir::current().absoluteFilePath("demo"));
}

TEST(ProgramFolder, SettingsFileInFolder)
{
    EXPECT_EQ(settingsFilePath(QStringLiteral("/srv/demo")), QStringLiteral("/srv/demo/Sorvana_Fräsen.ini"));
    // A slash at the end must not be doubled.
    EXPECT_EQ(settingsFilePath(QStringLiteral("/srv/demo/")), QStringLiteral("/srv/demo/Sorvana_Fräsen.ini"));
}

}  // namespace
}  // namespace sorvana
