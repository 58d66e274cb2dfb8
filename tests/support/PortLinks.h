#pragma once
// A ports folder for tests: links named "comN" there make devices the program's "COM" N.

#include "platform/PortMap.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace sorvana::test {

class PortLinks {
public:
    // A temporary folder of its own, removed with this object.
    PortLinks();
    // `folder` (e.g. a program folder's "ports"), made on the first link.
    explicit PortLinks(QString folder);

    void link(int portNumber, const QString& target) const;
    // Every number not linked yet gets a link to nowhere, so a port search never reaches
    // the serial devices of the machine the tests run on.
    void leaveOthersUnreachable() const;
    PortMap map() const { return PortMap(folder_); }
    QString path() const { return folder_; }

private:
    std::unique_ptr<QTemporaryDir> own_;
    QString folder_;
};

}  // namespace sorvana::test
