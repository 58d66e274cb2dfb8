// Windows password files: the file's access list (DACL) decides, as the permission bits do
// on POSIX. The file is refused when an entry allows reading to anyone other than its
// owner, the local system and the administrators (Everyone, Users, Authenticated Users,
// another account). Written against the documented API; not built on the Linux build.
#ifdef _WIN32

#include "platform/SecretFile.h"

#include <QFile>

#include <aclapi.h>
#include <windows.h>

namespace sorvana {

namespace {

bool othersMayRead(const wchar_t* path)
{
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(path, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner,
                              nullptr, &dacl, nullptr, &descriptor)
        != ERROR_SUCCESS)
        return true;
    bool others = dacl == nullptr;  // no list at all: everyone has full access
    for (DWORD i = 0; !others && i < dacl->AceCount; ++i) {
        ACE_HEADER* header = nullptr;
        if (!GetAce(dacl, i, reinterpret_cast<void**>(&header)) || header->AceType != ACCESS_ALLOWED_ACE_TYPE)
            continue;
        auto* ace = reinterpret_cast<ACCESS_ALLOWED_ACE*>(header);
        PSID sid = &ace->SidStart;
        const bool reads = (ace->Mask & (FILE_READ_DATA | GENERIC_READ | GENERIC_ALL)) != 0;
        const bool trusted = EqualSid(sid, owner) || IsWellKnownSid(sid, WinLocalSystemSid)
                             || IsWellKnownSid(sid, WinBuiltinAdministratorsSid);
        others = reads && !trusted;
    }
    LocalFree(descriptor);
    return others;
}

}  // namespace

SecretFileRead readSecretFile(const QString& path)
{
    SecretFileRead result;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > kSecretFileMaxSize) {
        result.message = secretFileUnreadableMessage(path);
        return result;
    }
    if (othersMayRead(reinterpret_cast<const wchar_t*>(path.utf16()))) {
        result.message = secretFileReadableByOthersMessage(path);
        return result;
    }
    QByteArray bytes = file.read(kSecretFileMaxSize + 1);
    const qsizetype end = bytes.indexOf('\n');
    QByteArray line = end >= 0 ? bytes.left(end) : bytes;
    if (line.endsWith('\r'))
        line.chop(1);
    result.secret = line;
    return result;
}

}  // namespace sorvana

#endif
