/*
 * Fills a folder with symbolic links named by port number, the folder that map() hands on as a
 * PortMap.
 */
#include "support/PortLinks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <utility>

namespace sorvana::test {

// own_ is declared before folder_, so the temporary folder exists by the time its path is read.
PortLinks::PortLinks() : own_(std::make_unique<QTemporaryDir>()), folder_(own_->path()) {}

PortLinks::PortLinks(QString folder) : folder_(std::move(folder)) {}

void PortLinks::link(int portNumber, const QString& target) const
{
    ASSERT_TRUE(QDir().mkpath(folder_)) << folder_.toStdString();
    const QString name = QDir(folder_).filePath(QStringLiteral("com%1").arg(portNumber));
    // QFile::link() fails when the name is taken, so an earlier link must go first.
    QFile::remove(name);
    ASSERT_TRUE(QFile::link(target, name)) << name.toStdString();
}

void PortLinks::leaveOthersUnreachable() const
{
    ASSERT_TRUE(QDir().mkpath(folder_)) << folder_.toStdString();
    const QString nowhere = QDir(folder_).filePath(QStringLiteral("no-such-device"));
    for (int n = kFirstPortNumber; n <= kLastPortNumber; ++n) {
        const QString name = QDir(folder_).filePath(QStringLiteral("com%1").arg(n));
        // exists() follows a link and is false when its target is absent; isSymLink() keeps such a
        // link from being linked again.
        if (QFileInfo(name).isSymLink() || QFileInfo::exists(name))
            continue;
        ASSERT_TRUE(QFile::link(nowhere, name)) << name.toStdString();
    }
}

}  // namespace sorvana::test
