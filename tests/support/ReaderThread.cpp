/*
 * Adds up user and system time of this process's threads named "serial-reader", as /proc reports
 * them; the running check rests on the same scan.
 */
#include "support/ReaderThread.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>

#include <algorithm>

namespace sorvana::test {

long readerCpuTicks()
{
    long ticks = -1;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != "serial-reader")
            continue;
        QFile stat(tasks.filePath(task + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // Fields after the name in parentheses; utime and stime are the 14th and 15th.
        const QByteArray text = stat.readAll();
        // The name itself may hold spaces, so the split starts behind the last parenthesis: field
        // 3 gets index 0, and fields 14 and 15 get 11 and 12.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        // max() lifts the -1 to 0 at the first match, so a thread that has used no tick yet still
        // counts as running.
        ticks = std::max(ticks, 0L) + fields.value(11).toLong() + fields.value(12).toLong();
    }
    return ticks;
}

bool readerThreadRunning()
{
    return readerCpuTicks() >= 0;
}

}  // namespace sorvana::test
