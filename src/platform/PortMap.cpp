/*
 * Resolves a port number to a device path in two stages. On POSIX systems a per-port entry in the
 * ports folder is looked up first; when none is found, and on Windows from the start, the fixed
 * numbering rule decides. An empty result means that the number has no device.
 */
#include "platform/PortMap.h"

#include <QDir>
#include <QFileInfo>

namespace sorvana {

PortMap::PortMap(QString portsFolder) : portsFolder_(std::move(portsFolder)) {}

PortMap PortMap::forProgram(const QString& programFolder)
{
    const QString fromEnvironment = qEnvironmentVariable("SORVANA_PORTS_DIR");
    if (!fromEnvironment.isEmpty())
        return PortMap(fromEnvironment);
    return PortMap(QDir(programFolder).filePath(QStringLiteral("ports")));
}

QString PortMap::defaultDevicePath(int portNumber)
{
#ifdef _WIN32
    if (portNumber < kFirstPortNumber || portNumber > kLastPortNumber)
        return {};
    // The prefix is needed from COM10 on; Windows opens only the single-digit names without it.
    return QStringLiteral("\\\\.\\COM%1").arg(portNumber);
#else
    struct Block {
        int first;
        const char* device;
    };
    static constexpr Block blocks[] = {{1, "/dev/ttyS"}, {33, "/dev/ttyUSB"}, {65, "/dev/ttyACM"}};
    constexpr int kBlockSize = 32;
    for (const Block& block : blocks) {
        // Port 34 falls into the block starting at 33 and gives /dev/ttyUSB1; port 97 is past the
        // last block and gives no device.
        if (portNumber >= block.first && portNumber < block.first + kBlockSize)
            return QString::fromLatin1(block.device) + QString::number(portNumber - block.first);
    }
    return {};
#endif
}

QString PortMap::devicePath(int portNumber) const
{
#ifndef _WIN32
    if (portNumber >= kFirstPortNumber && portNumber <= kLastPortNumber && !portsFolder_.isEmpty()) {
        const QDir folder(portsFolder_);
        // The lower-case name wins when both exist.
        for (const QString& name : {QStringLiteral("com%1"), QStringLiteral("COM%1")}) {
            const QString link = folder.filePath(name.arg(portNumber));
            // A dangling link still names the port: opening it then fails, as it should.
            if (QFileInfo(link).exists() || QFileInfo(link).isSymLink())
                return link;
        }
    }
#endif
    return defaultDevicePath(portNumber);
}

}  // namespace sorvana
