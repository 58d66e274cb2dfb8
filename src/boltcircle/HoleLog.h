#pragma once
// The hole log "Bohrprotokoll.csv" in the program folder: one line for every hole done,
// with where it should be, where the machine stood and whether that was within the
// tolerance. Semicolons and decimal commas, so a German spreadsheet opens it; the header
// once per file; each line appended and written through to the disk on its own, so a
// crash loses at most the line being written. Never rewritten.
//
// A hole done in a plan ("Arbeitsplan") carries five cells more at the end: the plan's
// name, the part and the number of parts, the step and the number of steps. Their names
// stand in the plan header, which is the header of a file that begins with such a line;
// a file begun without plan (also one from before plans) gets the plan header as a line
// of its own before its first plan line, once: every cell below a header is named by it.

#include "core/HoleRecord.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace sorvana {

inline const QString kHoleLogFileName = QStringLiteral("Bohrprotokoll.csv");

class HoleLog {
public:
    explicit HoleLog(const QString& programFolder);
    QString path() const { return path_; }

    // Appends the line of `record` (after the header when the file is new or empty, and
    // after the plan header where the file has none yet and the record is a plan's).
    // A line that cannot be written gives the text for the operator, once until writing
    // works again; the guide goes on either way.
    std::optional<QString> append(const HoleRecord& record);

    // The header of the holes without plan, and the one that also names the plan cells.
    static QByteArray headerLine();
    static QByteArray planHeaderLine();
    static QByteArray line(const HoleRecord& record);

private:
    bool write(const HoleRecord& record);
    bool hasPlanHeader(qint64 size);

    QString path_;
    bool failing_ = false;
    // The plan header was found in the file or written to it, while it was `knownSize`
    // bytes or more; a file that has shrunk since is another one and is looked at again.
    bool planHeader_ = false;
    qint64 knownSize_ = 0;
};

}  // namespace sorvana
