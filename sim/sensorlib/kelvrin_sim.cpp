// The simulated sensor library: the four entry points of the maker's library, exported
// by exactly these names, backed by one simulated device per loaded copy.
//
// Settings, read from the environment when "install" is called:
//   KELVRIN_SIM_PID         product identifier, decimal or 0x hex (default 0x2A01)
//   KELVRIN_SIM_VERSION     device version x 100 (default 105)
//   KELVRIN_SIM_STATUS      1 connected, 0 no device (default 1)
//   KELVRIN_SIM_ERRORS      error codes from channel 0 on, e.g. "0,3,0,7" (default all 0)
//   KELVRIN_SIM_VALUES      counts from channel 0 on for "still"; negative numbers are
//                           sent as 24-bit two's complement (default channel i = 1000 (i+1))
//   KELVRIN_SIM_MOTION      "still" (default), "demo" or "pattern"
//   KELVRIN_SIM_REF_CYCLES  calls that report 2 after "Ref_punkt_anfahren" before 16 (default 100)
//   KELVRIN_SIM_CONTROL     a file re-read on every "sensorwert" call; its lines
//                           KELVRIN_SIM_STATUS=..., KELVRIN_SIM_ERRORS=..., KELVRIN_SIM_VALUES=...
//                           change the running device.

#include "SimulatedDevice.h"

// Calling convention of the maker's library; the program's binding uses the same.
#if defined(_WIN32) && !defined(_WIN64)
#define KELVRIN_CALL __stdcall
#else
#define KELVRIN_CALL
#endif

#if defined(_WIN32)
#define KELVRIN_EXPORT extern "C" __declspec(dllexport)
#else
#define KELVRIN_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// The library's product version, as a tag in its bytes that the program's version reader
// finds without loading the library (on Windows the DLL's version resource says the same).
#if defined(__GNUC__)
__attribute__((used))
#endif
static const char kVersionInfo[] = "VERSIONINFO ProductVersion=1.2.0.0";

namespace {

kelvrin_sim::Device& device()
{
    static kelvrin_sim::Device instance;
    return instance;
}

}  // namespace

KELVRIN_EXPORT void KELVRIN_CALL install(double /*undefined*/, double /*callerIdentification*/, double* status,
                                         double* version, double* unused1, double* productId, double* unused2)
{
    device().install(status, version, unused1, productId, unused2);
}

KELVRIN_EXPORT void KELVRIN_CALL sensorwert(
    double* v0, double* v1, double* v2, double* v3, double* v4, double* v5, double* v6, double* v7, double* v8,
    double* v9, double* v10, double* v11, double* r0, double* r1, double* r2, double* r3, double* r4, double* r5,
    double* r6, double* r7, double* r8, double* r9, double* r10, double* r11, double* e0, double* e1, double* e2,
    double* e3, double* e4, double* e5, double* e6, double* e7, double* e8, double* e9, double* e10, double* e11,
    double* status, double* version, double* unused1, double* unused2)
{
    device().sensorwert({{v0, v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, r0, r1, r2, r3, r4, r5, r6, r7,
                          r8, r9, r10, r11, e0, e1, e2, e3, e4, e5, e6, e7, e8, e9, e10, e11, status, version,
                          unused1, unused2}});
}

KELVRIN_EXPORT void KELVRIN_CALL Ref_punkt_anfahren(double axisNumber)
{
    device().referenceRun(axisNumber);
}

#ifndef KELVRIN_SIM_WITHOUT_CLOSE
KELVRIN_EXPORT void KELVRIN_CALL USBClose()
{
    device().close();
}
#endif
