#pragma once
// The hole log "Bohrprotokoll.csv" in the program folder: one line for every hole done,
// with where it should be, where the machine stood and whether that was within the
// tolerance. Semicolons and decimal commas, so a German spreadsheet opens it; the header
// once per file; each line appended and written through to the disk on its own, so a
// crash loses at most the line being written. Never rewritten.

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

    // Appends the line of `record` (after the header when the file is new or empty).
    // A line that cannot be written gives the text for the operator, once until writing
    // works again; the guide goes on either way.
    std::optional<QString> append(const HoleRecord& record);

    static QByteArray headerLine();
    static QByteArray line(const HoleRecord& record);

private:
    bool write(const HoleRecord& record);

    QString path_;
    bool failing_ = false;
};

}  // namespace sorvana
