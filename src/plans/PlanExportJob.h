#pragma once
// An export written into its file while the program goes on: one piece of the file at a
// time from the event loop of the window thread, a millisecond apart, so that the readout
// cycle runs between the pieces and the digits keep moving. The file is replaced as a
// whole once its last piece is written; until then, and when a piece fails, the old file
// stays as it was.

#include "plans/PlanExport.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

namespace sorvana {

class FileReplacement;

// The targets one piece holds.
inline constexpr int kExportPieceTargets = 250;

class PlanExportJob : public QObject {
    Q_OBJECT
public:
    PlanExportJob(std::unique_ptr<PlanExportWriter> writer, const QString& path, QObject* parent = nullptr);
    ~PlanExportJob() override;

    // The first piece comes from the event loop; finished() says how it ended.
    void start();

signals:
    void progressed(long long written, long long total);
    // Empty when the file was written, else the message naming it.
    void finished(const QString& failure);

private:
    void writePiece();
    void finish(const QString& failure);

    std::unique_ptr<PlanExportWriter> writer_;
    QString path_;
    std::unique_ptr<FileReplacement> file_;
    QTimer timer_;
};

}  // namespace sorvana
