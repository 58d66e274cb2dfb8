// The version reader on this platform: tags in a file's bytes, never loading the file.

#include "platform/FileVersionInfo.h"
#include "support/SimulatedSensorLibrary.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sorvana::test {
namespace {

// Checks the search for a version key first on byte strings built in memory, then on the simulated
// library as a file. A value needs a zero byte as its end and is refused if it contains a control
// byte; a missing key or file gives an empty string.
TEST(VersionTag, FoundOnlyAsAWholeTag)
{
    using namespace std::string_literals;
    struct Case {
        std::string bytes;
        const char* key;
        const char* expected;
    };
    // The s suffix keeps embedded zero bytes in the string. Literals are split after \x7f and \x01
    // because the E or 2 that follows would be read as another hex digit. In the fifth case the
    // first value is refused and the search goes on to 4.1.
    const Case cases[] = {
        {"\x7f" "ELF..VERSIONINFO ProductVersion=1.2.0.0\0..."s, "ProductVersion", "1.2.0.0"},
        {"VERSIONINFO FileVersion=3.0\0VERSIONINFO ProductVersion=2.5\0"s, "ProductVersion", "2.5"},
        {"VERSIONINFO ProductVersion=1.2.0.0"s, "ProductVersion", ""},                     // no end
        {"VERSIONINFO ProductVersion=1\x01" "2\0"s, "ProductVersion", ""},                 // no text
        {"VERSIONINFO ProductVersion=\x01\0VERSIONINFO ProductVersion=4.1\0"s, "ProductVersion", "4.1"},
        {"VERSIONINFO Comments=x\0"s, "ProductVersion", ""},
        {""s, "ProductVersion", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(versionTagValue(QByteArray(c.bytes.data(), qsizetype(c.bytes.size())), QString::fromLatin1(c.key)),
                  QString::fromLatin1(c.expected))
            << c.bytes;
}

TEST(VersionTag, TheSimulatedLibraryCarriesItsProductVersion)
{
    EXPECT_EQ(fileVersionValue(simulatedLibraryPath(), QStringLiteral("ProductVersion")), QStringLiteral("1.2.0.0"));
    EXPECT_EQ(fileVersionValue(simulatedLibraryPath(), QStringLiteral("Comments")), QString());
    QTemporaryDir empty;
    EXPECT_EQ(fileVersionValue(empty.filePath(QStringLiteral("libkelvrin.so")), QStringLiteral("ProductVersion")),
              QString());
}

}  // namespace
}  // namespace sorvana::test
