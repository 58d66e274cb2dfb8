/*
 * Writes an export piece by piece from a timer into a replacement file, which is committed only
 * after the last piece. Every end of the job passes through finish(), which stops the timer and
 * lets go of the file before it signals.
 */
#include "plans/PlanExportJob.h"

#include "platform/AtomicFile.h"
#include "platform/TableFiles.h"

namespace sorvana {

PlanExportJob::PlanExportJob(std::unique_ptr<PlanExportWriter> writer, const QString& path, QObject* parent)
    : QObject(parent), writer_(std::move(writer)), path_(path)
{
    setObjectName(QStringLiteral("Export"));
    timer_.setInterval(1);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &PlanExportJob::writePiece);
}

// Defined here because the header only declares FileReplacement, and unique_ptr needs the complete
// type to delete it.
PlanExportJob::~PlanExportJob() = default;

void PlanExportJob::start()
{
    file_ = std::make_unique<FileReplacement>(path_);
    if (!file_->open()) {
        // Said from the event loop too, as every other end of the job.
        QTimer::singleShot(0, this, [this] { finish(cannotWriteFileMessage(path_)); });
        return;
    }
    timer_.start();
}

void PlanExportJob::writePiece()
{
    QByteArray piece;
    const bool more = writer_->writeSome(piece, kExportPieceTargets);
    if (!file_->write(piece)) {
        finish(cannotWriteFileMessage(path_));
        return;
    }
    emit progressed(writer_->written(), writer_->total());
    if (!more)
        finish(file_->commit() ? QString() : cannotWriteFileMessage(path_));
}

void PlanExportJob::finish(const QString& failure)
{
    timer_.stop();
    file_.reset();
    emit finished(failure);
}

}  // namespace sorvana
