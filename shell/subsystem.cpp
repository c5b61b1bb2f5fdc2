#include "shell/subsystem.h"

#include "shell/dbware.h"

// Beside this file: the windows (windows.cpp) and the schema steps (schema.cpp).
void registerShellWindows();
QList<SchemaStep> shellSchemaSteps();

void registerShell() {
    static const bool done = [] {
        registerShellWindows();
        registerSchemaSteps(shellSchemaSteps());
        return true;
    }();
    (void)done;
}
