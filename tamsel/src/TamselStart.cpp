// Start of the program: run-time, panel, trace session.
#include "Tamsel.h"

#include "cvi_panel.h"
#include "gorvid.h"

// Returns the panel handle, or -1 when the run-time or panel load fails.
int TamselStart(char* argv[]) {
    if (InitCVIRTEEx(nullptr, argv, nullptr) == 0) return -1;
    SetStdioWindowOptions(10000, 1, 1);
    const int panel = LoadPanel(0, TAMSEL_PANEL_PATH, TAMSEL_PANEL_RESOURCE);
    if (panel < 0) return -1;
    DisplayPanel(panel);
    // Tracing starts only once the panel is shown, so a failed start opens no trace file.
    iErrStatus = tracer_init("TERMINAL:1:FILE:1:MAXFILES:010:FILENAME:tracefile", &sesTracer);
    iErrStatus = GorvidPut_SesTracer(sesTracer);
    iErrStatus = tracer_openFile(sesTracer);
    return panel;
}
