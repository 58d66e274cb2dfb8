/*
 * Loads a shared library by absolute path from an ordered list of folders and manages its handle.
 * trustedLibraryFolders puts the program folder before the given system folders; loadFromFolders
 * goes through such a list and passes existing files to SharedLibrary::open. The differences
 * between Windows and dlopen systems are held in openNative, resolveNative and closeNative. A
 * SharedLibrary owns its handle alone, so entry points taken from it must not be called after it
 * is unloaded or destroyed.
 */
#include "platform/LibraryLoader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace sorvana {

namespace {

#ifdef _WIN32

void* openNative(const QString& path, QString* error)
{
    // No "file not found" or "bad image" boxes from the system while loading.
    DWORD previousMode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    // The library's own dependencies are looked for beside it, not in the working directory.
    HMODULE module = LoadLibraryExW(native.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    // The code is fetched before the error mode is restored, because a further system call may
    // overwrite it.
    const DWORD code = module ? 0 : GetLastError();
    SetThreadErrorMode(previousMode, nullptr);
    if (!module && error)
        *error = QStringLiteral("LoadLibraryExW failed with error %1").arg(code);
    return reinterpret_cast<void*>(module);
}

EntryPoint resolveNative(void* handle, const char* name)
{
    return reinterpret_cast<EntryPoint>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

void closeNative(void* handle)
{
    FreeLibrary(static_cast<HMODULE>(handle));
}

#else

void* openNative(const QString& path, QString* error)
{
    const QByteArray native = QFile::encodeName(path);
    // RTLD_NOW binds all undefined functions at once, so a missing one makes the load fail here
    // and not at a later call. RTLD_LOCAL keeps the library's symbols out of the lookup for
    // libraries loaded afterwards.
    void* handle = dlopen(native.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle && error) {
        // dlerror describes the latest failure and clears it, so it is called once and its result
        // kept.
        const char* reason = dlerror();
        *error = reason ? QString::fromLocal8Bit(reason) : QStringLiteral("dlopen failed");
    }
    return handle;
}

EntryPoint resolveNative(void* handle, const char* name)
{
    return reinterpret_cast<EntryPoint>(dlsym(handle, name));
}

void closeNative(void* handle)
{
    dlclose(handle);
}

// Debian's multiarch folder name of the architecture this program was built for.
QString multiarchFolderName()
{
#if defined(__x86_64__)
    return QStringLiteral("x86_64-linux-gnu");
#elif defined(__aarch64__)
    return QStringLiteral("aarch64-linux-gnu");
#elif defined(__i386__)
    return QStringLiteral("i386-linux-gnu");
#elif defined(__arm__) && defined(__ARM_PCS_VFP)
    return QStringLiteral("arm-linux-gnueabihf");
#elif defined(__riscv) && __riscv_xlen == 64
    return QStringLiteral("riscv64-linux-gnu");
#else
    return QString();
#endif
}

#endif

}  // namespace

SharedLibrary::~SharedLibrary()
{
    unload();
}

// The source is left with a null handle, so its destructor closes nothing and the library stays
// loaded for the new owner.
SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), path_(std::move(other.path_))
{
}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept
{
    // Without this test, assigning an object to itself would unload the library it is meant to
    // keep.
    if (this != &other) {
        unload();
        handle_ = std::exchange(other.handle_, nullptr);
        path_ = std::move(other.path_);
    }
    return *this;
}

SharedLibrary SharedLibrary::open(const QString& absolutePath, QString* error)
{
    SharedLibrary library;
    // A bare file name would make the system's loader search its own list of folders, so it is
    // refused before openNative sees it.
    if (absolutePath.isEmpty() || QDir::isRelativePath(absolutePath)) {
        if (error)
            *error = QStringLiteral("not an absolute path: %1").arg(absolutePath);
        return library;
    }
    library.handle_ = openNative(absolutePath, error);
    if (library.handle_)
        library.path_ = absolutePath;
    return library;
}

EntryPoint SharedLibrary::resolve(const char* name) const
{
    return handle_ ? resolveNative(handle_, name) : nullptr;
}

void SharedLibrary::unload()
{
    // The handle is cleared as it is closed, so calling unload again, or destroying the object
    // afterwards, does not close it twice.
    if (handle_)
        closeNative(std::exchange(handle_, nullptr));
    path_.clear();
}

QStringList systemLibraryFolders()
{
#ifdef _WIN32
    wchar_t buffer[MAX_PATH + 1] = {};
    // When the buffer is too small the function returns the size it needs, not a copied length; a
    // result above MAX_PATH therefore means that the buffer holds no usable path.
    const UINT length = GetSystemDirectoryW(buffer, MAX_PATH);
    if (length == 0 || length > MAX_PATH)
        return {};
    return {QDir::fromNativeSeparators(QString::fromWCharArray(buffer, static_cast<int>(length)))};
#else
    QStringList folders{QStringLiteral("/usr/local/lib")};
    const QString multiarch = multiarchFolderName();
    // An architecture without a known folder name gets just the two general folders. On x86-64 the
    // middle entry is "/usr/lib/x86_64-linux-gnu".
    if (!multiarch.isEmpty())
        folders << QStringLiteral("/usr/lib/") + multiarch;
    folders << QStringLiteral("/usr/lib");
    return folders;
#endif
}

QStringList trustedLibraryFolders(const QString& programFolder, const QStringList& systemFolders)
{
    QStringList folders;
    if (!programFolder.isEmpty() && QDir::isAbsolutePath(programFolder))
        folders << programFolder;
    folders << systemFolders;
    return folders;
}

// A folder without the file is passed over silently. A file that exists but fails to load adds its
// reason, and the search goes on, so a broken copy in the program folder does not hide a working
// one in a system folder.
SharedLibrary loadFromFolders(const QString& fileName, const QStringList& folders, QString* error)
{
    QStringList reasons;
    for (const QString& folder : folders) {
        if (folder.isEmpty() || QDir::isRelativePath(folder))
            continue;
        const QString candidate = QDir::cleanPath(QDir(folder).filePath(fileName));
        if (!QFileInfo(candidate).isFile())
            continue;
        QString reason;
        SharedLibrary library = SharedLibrary::open(candidate, &reason);
        if (library.isLoaded())
            return library;
        reasons << reason;
    }
    // "Not found" is reported only when no load was tried; otherwise the reasons are joined in
    // folder order, one below the other. On success the caller's error text is left untouched,
    // even if earlier folders failed.
    if (error)
        *error = reasons.isEmpty() ? QStringLiteral("%1 not found").arg(fileName) : reasons.join(u'\n');
    return {};
}

}  // namespace sorvana
