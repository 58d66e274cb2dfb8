/*
 * Looks up one version text of a file by its key. On Windows the system's version functions read
 * the file's resource; elsewhere the file's bytes are handed to versionTagValue, which is built on
 * both. Failures come back as an empty string, so a caller cannot tell a missing file from a
 * missing key.
 */
#include "platform/FileVersionInfo.h"

#include <QFile>

#include <algorithm>

#ifdef _WIN32
#include <windows.h>

#include <vector>
#endif

namespace sorvana {

namespace {

// Longest value taken from a tag; longer runs are no version text.
constexpr qsizetype kLongestTagValue = 256;

// Bytes from 0x80 up pass, so UTF-8 values are accepted. The cast matters where char is signed:
// those bytes would be negative and fail the comparison.
bool printable(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x20 && u != 0x7f;
}

}  // namespace

QString versionTagValue(const QByteArray& bytes, const QString& key)
{
    const QByteArray tag = QByteArray(kVersionTagPrefix) + key.toUtf8() + '=';
    // A rejected hit does not end the search; it goes on one byte further, so a later well-formed
    // tag of the same key is still found.
    for (qsizetype at = bytes.indexOf(tag); at >= 0; at = bytes.indexOf(tag, at + 1)) {
        const qsizetype start = at + tag.size();
        const qsizetype end = bytes.indexOf('\0', start);
        if (end < 0 || end - start > kLongestTagValue)
            continue;
        const QByteArray value = bytes.mid(start, end - start);
        // An empty value passes this test too, so a tag with nothing after "=" ends the search
        // with an empty result.
        if (std::all_of(value.begin(), value.end(), printable))
            return QString::fromUtf8(value);
    }
    return {};
}

#ifdef _WIN32

QString fileVersionValue(const QString& filePath, const QString& key)
{
    const std::wstring path = filePath.toStdWString();
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    if (size == 0)
        return {};
    std::vector<unsigned char> data(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, data.data()))
        return {};
    QString subBlock = QStringLiteral("\\") + key;  // without a translation list nothing is found
    void* translation = nullptr;
    UINT translationSize = 0;
    // One translation entry is two 16-bit words, hence at least 4 bytes. The words 0x0407 and
    // 0x04B0 with the key "ProductVersion" give "\StringFileInfo\040704b0\ProductVersion".
    if (VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", &translation, &translationSize) &&
        translationSize >= 4) {
        const auto* words = static_cast<const WORD*>(translation);
        subBlock = QStringLiteral("\\StringFileInfo\\%1%2\\%3")
                       .arg(words[0], 4, 16, QLatin1Char('0'))
                       .arg(words[1], 4, 16, QLatin1Char('0'))
                       .arg(key);
    }
    void* value = nullptr;
    UINT length = 0;
    const std::wstring query = subBlock.toStdWString();
    if (!VerQueryValueW(data.data(), query.c_str(), &value, &length) || !value || length == 0)
        return {};
    return QString::fromWCharArray(static_cast<const wchar_t*>(value));  // up to the first zero
}

#else

QString fileVersionValue(const QString& filePath, const QString& key)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Mapped, so a large library costs no copy; read as a whole where mapping fails.
    if (const qint64 size = file.size(); size > 0) {
        if (uchar* mapped = file.map(0, size)) {
            // The byte array only refers to the mapped memory, so the value has to be extracted
            // before unmap; the returned string holds its own characters.
            const QString value =
                versionTagValue(QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), qsizetype(size)), key);
            file.unmap(mapped);
            return value;
        }
    }
    return versionTagValue(file.readAll(), key);
}

#endif

}  // namespace sorvana
