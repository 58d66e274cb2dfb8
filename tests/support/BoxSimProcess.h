#pragma once
// The box simulator program as a child process of a test.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace sorvana::test {

// `velmora-sim --control` from the build's bin folder, ended by the destructor. It is
// started with posix_spawn: after a start through the toolkit's process class the thread
// sanitizer no longer saw the window thread's locks and reported races that are none.
class BoxSim {
public:
    explicit BoxSim(const QStringList& options = {});
    ~BoxSim();
    BoxSim(const BoxSim&) = delete;
    BoxSim& operator=(const BoxSim&) = delete;

    // The simulator's end of its line, as the program opens it.
    QString devicePath() const { return path_; }
    void command(const QString& line);
    // Sends a command and waits (serving the window thread) until the simulator confirmed it.
    bool commandAndWait(const QString& line);
    // Waits, serving the window thread, until the simulator reported `line`.
    bool waitForReport(const QString& line, int timeoutMs = 10000);
    // Every line reported since the start or the last clearReports(), after the path.
    QStringList reports();
    // The bytes the simulator received, as two-digit hex texts.
    QStringList received();
    void clearReports();

private:
    void readReports(int timeoutMs);
    void stop();

    int pid_ = -1;
    int toBox_ = -1;    // the simulator's stdin
    int fromBox_ = -1;  // its stdout
    QString path_;
    QStringList reports_;
    QByteArray partial_;
};

}  // namespace sorvana::test
