#include "cards/subsystem.h"

#include "cards/mmsr.h"
#include "cards/savechecks.h"
#include "shell/dbware.h"
#include "shell/handlers.h"
#include "shell/subsystem.h"

// Beside this file: the windows (windows.cpp) and the schema steps (schema.cpp).
void registerCardWindows();
QList<SchemaStep> cardsSchemaSteps();

void registerCards() {
    static const bool done = [] {
        registerShell();
        registerCardWindows();
        registerSchemaSteps(cardsSchemaSteps());
        registerCardSaveChecks();
        // The card password prompt: one instance for the whole run.
        addRunPart({[] { Formmmsr = new TFormmmsr; },
                    [] {
                        delete Formmmsr;
                        Formmmsr = nullptr;
                    }});
        return true;
    }();
    (void)done;
}
