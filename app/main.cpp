#include "cashier/subsystem.h"
#include "platform/memory.h"
#include "platform/qtchinese.h"
#include "shell/startup.h"

#include <QApplication>

int main(int argc, char** argv) {
    keepFreedMemory();
    useChineseLocale();
    QApplication app(argc, argv);
    // Every subsystem's windows, tables, rules and handlers, each after the ones below it.
    registerCashier();
    return runApplication(app);
}
