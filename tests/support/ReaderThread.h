#pragma once
// The serial reader thread ("serial-reader") of this process, seen through /proc.

namespace sorvana::test {

// Processor time the reader thread used so far, in clock ticks; -1 when there is no such thread.
long readerCpuTicks();

// A thread named "serial-reader" runs in this process.
bool readerThreadRunning();

}  // namespace sorvana::test
