// Finding and loading the sensor library: the simulated library, copied into temporary
// program and system folders, goes through the production loader.
#include "device/KelvrinLibrary.h"
#include "support/ScriptedDialogs.h"
#include "support/SimulatedSensorLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <dlfcn.h>
#endif

namespace sorvana {
namespace {

using test::placeSimulatedLibrary;
using test::SimulatedLibrary;

#ifndef _WIN32
// RTLD_NOLOAD makes dlopen return a handle if the file is already in the process and never load
// it, so asking does not change the answer. A successful call still raises the reference count,
// which dlclose has to lower again, or the check itself would keep the library loaded.
bool stillLoaded(const QString& path)
{
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}
#endif

class SensorLibraryLoading : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(programFolder.isValid());
        ASSERT_TRUE(systemFolder.isValid());
    }
    // USB support present (the marker is an existing folder); only the temporary
    // system folder stands for the system's library folders.
    SensorLibrarySearch search() const { return {{systemFolder.path()}, systemFolder.path()}; }
    QString libraryIn(const QTemporaryDir& folder) const { return folder.filePath(sensorLibraryFileName()); }

    QTemporaryDir programFolder;
    QTemporaryDir systemFolder;
    ReadoutCore core;
    test::ScriptedDialogs dialogs;
};

TEST_F(SensorLibraryLoading, CompleteLibraryInProgramFolderIsActiveAndInstalled)
{
    // The system folder stays empty here, so an active library can have come from the program
    // folder alone.
    placeSimulatedLibrary(programFolder.path(), SimulatedLibrary::Complete);

    auto library = startSensorLibrary(programFolder.path(), core, dialogs, search());

    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(core.state.libraryActive);
    EXPECT_EQ(core.sample.status, 1.0);  // "install" ran
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(SensorLibraryLoading, LibraryWithoutOneEntryPointIsDroppedSilentlyAndUnloaded)
{
    placeSimulatedLibrary(programFolder.path(), SimulatedLibrary::WithoutClose);
    // Set to true beforehand so that the check below proves the loader clears the flag, rather
    // than finding a default value.
    core.state.libraryActive = true;

    auto library = startSensorLibrary(programFolder.path(), core, dialogs, search());

    EXPECT_EQ(library, nullptr);
    EXPECT_FALSE(core.state.libraryActive);
    EXPECT_EQ(core.sample.status, 0.0);  // "install" was not called
    EXPECT_TRUE(dialogs.shown.empty());
#ifndef _WIN32
    // A null result alone would not show that the file was released; this asks the dynamic loader
    // itself.
    EXPECT_FALSE(stillLoaded(libraryIn(programFolder)));
#endif
}

TEST_F(SensorLibraryLoading, MissingLibraryShowsTheMessageOnce)
{
    auto library = startSensorLibrary(programFolder.path(), core, dialogs, search());

    EXPECT_EQ(library, nullptr);
    EXPECT_FALSE(core.state.libraryActive);
    // An ASSERT, because the next lines index the first entry and must not run on an empty list.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, test::ShownBox::Error);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Die Datei \"%1\" wurde nicht gefunden!").arg(sensorLibraryFileName()));
}

TEST_F(SensorLibraryLoading, WithoutUsbSupportNothingIsTriedOrShown)
{
    // The library is complete and in the right place, so the missing marker is the one thing that
    // can keep it from loading.
    placeSimulatedLibrary(programFolder.path(), SimulatedLibrary::Complete);
    SensorLibrarySearch noUsb = search();
    noUsb.usbSupportMarker = programFolder.filePath("no-usb-here");

    auto library = startSensorLibrary(programFolder.path(), core, dialogs, noUsb);

    EXPECT_EQ(library, nullptr);
    EXPECT_FALSE(core.state.libraryActive);
    EXPECT_TRUE(dialogs.shown.empty());
    // The start function returns null for a skipped, a missing and a dropped library alike; the
    // load state tells them apart, and of the three it is the missing one that brings up a
    // message.
    EXPECT_EQ(loadSensorLibrary(programFolder.path(), noUsb).state, LibraryLoadState::Skipped);
#ifndef _WIN32
    EXPECT_FALSE(stillLoaded(libraryIn(programFolder)));
#endif
}

TEST_F(SensorLibraryLoading, FilesThatAreNoLibraryCountAsMissing)
{
    struct Case {
        const char* what;
        QByteArray content;  // empty: a folder of the library's name
    };
    // The ELF literal is split after \x7f because E is a hex digit and would otherwise be read as
    // part of the escape. The explicit length 7 covers the four magic bytes and three more, far
    // less than a full header.
    const Case cases[] = {
        {"text file", "this is no shared object\n"},
        {"truncated ELF header", QByteArray("\x7f" "ELF\x02\x01\x01", 7)},
        {"folder", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case, so that the file or folder of the previous case cannot
        // influence this one.
        QTemporaryDir folder;
        const QString path = folder.filePath(sensorLibraryFileName());
        if (c.content.isEmpty()) {
            ASSERT_TRUE(QDir().mkdir(path));
        } else {
            test::writeFile(path, c.content);
        }
        // The system folder in search() is empty, so no good copy can hide how the unusable entry
        // is treated.
        const LibraryLoadResult result = loadSensorLibrary(folder.path(), search());
        EXPECT_EQ(result.state, LibraryLoadState::Missing);
        EXPECT_EQ(result.library, nullptr);
    }
}

TEST_F(SensorLibraryLoading, ProgramFolderComesBeforeSystemFolders)
{
    struct Case {
        const char* what;
        bool inProgramFolder;  // a copy is always in the second system folder
    };
    for (const Case& c : {Case{"only in a system folder", false}, Case{"in both", true}}) {
        SCOPED_TRACE(c.what);
        QTemporaryDir program, emptySystem, system;
        if (c.inProgramFolder)
            placeSimulatedLibrary(program.path(), SimulatedLibrary::Complete);
        placeSimulatedLibrary(system.path(), SimulatedLibrary::Complete);
        // The first system folder is empty and the second holds the copy, so the first case also
        // shows that the search goes on past a folder without the file.
        const SensorLibrarySearch places{{emptySystem.path(), system.path()}, system.path()};

        const LibraryLoadResult result = loadSensorLibrary(program.path(), places);

        ASSERT_EQ(result.state, LibraryLoadState::Active) << result.detail.toStdString();
        // The result hands out a base pointer, while the path is known to the concrete class. The
        // cast pointer refers into the result and is valid as long as that lives.
        const auto* bound = dynamic_cast<const KelvrinLibrary*>(result.library.get());
        ASSERT_NE(bound, nullptr);
        const QString expected = (c.inProgramFolder ? program : system).filePath(sensorLibraryFileName());
        // Canonical paths are compared because a temporary folder may be reached through a
        // symbolic link. They are empty for a file that does not exist, but the expected copy was
        // placed above, so two empty strings cannot match by accident.
        EXPECT_EQ(QFileInfo(bound->path()).canonicalFilePath(), QFileInfo(expected).canonicalFilePath());
    }
}

TEST_F(SensorLibraryLoading, IncompleteLibraryInProgramFolderIsNotReplacedByASystemCopy)
{
    // The first file found decides: the loader reports it as dropped although a complete copy
    // waits in the system folder.
    placeSimulatedLibrary(programFolder.path(), SimulatedLibrary::WithoutClose);
    placeSimulatedLibrary(systemFolder.path(), SimulatedLibrary::Complete);

    EXPECT_EQ(loadSensorLibrary(programFolder.path(), search()).state, LibraryLoadState::Dropped);
}

class WorkingDirectory : public SensorLibraryLoading {
protected:
    void SetUp() override
    {
        SensorLibraryLoading::SetUp();
        ASSERT_TRUE(workingFolder.isValid());
        // Saved before the change below, since the working directory belongs to the whole process
        // and later tests would inherit it.
        previous = QDir::currentPath();
        // One copy right in the working directory, one in a folder below it.
        placeSimulatedLibrary(workingFolder.path(), SimulatedLibrary::Complete);
        ASSERT_TRUE(QDir(workingFolder.path()).mkdir("sub"));
        placeSimulatedLibrary(workingFolder.filePath("sub"), SimulatedLibrary::Complete);
        ASSERT_TRUE(QDir::setCurrent(workingFolder.path()));
    }
    // Runs before the temporary folders are destroyed, so the process has left the working folder
    // by the time it is deleted.
    void TearDown() override { QDir::setCurrent(previous); }

    QTemporaryDir workingFolder;
    QString previous;
};

TEST_F(WorkingDirectory, LibraryThereIsNeverLoaded)
{
    // The system's real library folders must not hold a copy, or the test shows nothing.
    for (const QString& folder : systemLibraryFolders())
        if (QFileInfo::exists(QDir(folder).filePath(sensorLibraryFileName())))
            GTEST_SKIP() << "this system has the library installed in " << folder.toStdString();

    // The marker is an existing folder, so the search really takes place and the result is Missing
    // instead of Skipped.
    const SensorLibrarySearch realSystem{systemLibraryFolders(), systemFolder.path()};
    // The first entry is an absolute folder without a copy. The others are relative or empty and
    // would reach one of the two copies if they were resolved against the working directory.
    const QString programFolders[] = {programFolder.path(), "", ".", "./", "sub", "./sub"};
    for (const QString& programFolderText : programFolders) {
        SCOPED_TRACE(programFolderText.toStdString());
        const LibraryLoadResult result = loadSensorLibrary(programFolderText, realSystem);
        EXPECT_EQ(result.state, LibraryLoadState::Missing);
    }
    // The two layers below the loader are checked on their own, so that a refusal higher up cannot
    // hide that one of them accepts a relative path.
    EXPECT_FALSE(SharedLibrary::open(sensorLibraryFileName()).isLoaded());
    EXPECT_FALSE(SharedLibrary::open("sub/" + sensorLibraryFileName()).isLoaded());
    EXPECT_FALSE(loadFromFolders(sensorLibraryFileName(), {".", "", "sub"}).isLoaded());
#ifndef _WIN32
    EXPECT_FALSE(stillLoaded(workingFolder.filePath(sensorLibraryFileName())));
    EXPECT_FALSE(stillLoaded(workingFolder.filePath("sub/" + sensorLibraryFileName())));
#endif
}

TEST(SystemLibraryFolders, AreAllAbsolute)
{
    const QStringList folders = systemLibraryFolders();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(folders.isEmpty());
    for (const QString& folder : folders)
        EXPECT_TRUE(QDir::isAbsolutePath(folder)) << folder.toStdString();
}

TEST(UsbSupport, PresentOnlyWhenTheMarkerExists)
{
    QTemporaryDir folder;
    QFile file(folder.filePath("winusb.dll"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file stays empty: what counts is that the marker exists, not what it contains, and it
    // may be a file or a folder.
    file.close();

    EXPECT_TRUE(usbSupportPresent(folder.path()));
    EXPECT_TRUE(usbSupportPresent(file.fileName()));
    EXPECT_FALSE(usbSupportPresent(folder.filePath("missing")));
    EXPECT_FALSE(usbSupportPresent(QString()));
}

}  // namespace
}  // namespace sorvana
