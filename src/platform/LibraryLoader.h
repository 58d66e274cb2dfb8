#pragma once
// Loading a shared library at run time from trusted folders only.
//
// Every try uses an absolute file path: the program folder first, then the system's
// library folders. The working directory and search paths from the environment are
// never consulted, so a library planted there is not picked up.

#include <QString>
#include <QStringList>

namespace sorvana {

// Any entry point; cast to its real type by whoever knows the signature.
using EntryPoint = void (*)();

// One loaded shared library; unloads it when destroyed. Move-only.
class SharedLibrary {
public:
    SharedLibrary() = default;
    ~SharedLibrary();
    SharedLibrary(SharedLibrary&& other) noexcept;
    SharedLibrary& operator=(SharedLibrary&& other) noexcept;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Loads the file at an absolute path, with the system's error dialogs suppressed.
    // A relative path is refused. On failure the result is not loaded and `error`, if
    // given, receives the system's reason.
    static SharedLibrary open(const QString& absolutePath, QString* error = nullptr);

    bool isLoaded() const { return handle_ != nullptr; }
    QString path() const { return path_; }
    // The entry point exported by exactly this name, or nullptr.
    EntryPoint resolve(const char* name) const;
    void unload();

private:
    void* handle_ = nullptr;
    QString path_;
};

// The system's own library folders, absolute, in search order. Linux: /usr/local/lib,
// /usr/lib/<multiarch>, /usr/lib. Windows: the system folder (System32).
QStringList systemLibraryFolders();

// The program folder (when it is an absolute path) followed by `systemFolders`.
// An empty or relative program folder is left out: it would name the working directory.
QStringList trustedLibraryFolders(const QString& programFolder, const QStringList& systemFolders);

// Loads `fileName` from the first folder that holds a loadable file of that name.
// Relative folders in the list are skipped.
SharedLibrary loadFromFolders(const QString& fileName, const QStringList& folders, QString* error = nullptr);

}  // namespace sorvana
