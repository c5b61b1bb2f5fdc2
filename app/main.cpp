#include "platform/memory.h"
#include "shell/startup.h"

#include <QApplication>

int main(int argc, char** argv) {
    keepFreedMemory();
    QApplication app(argc, argv);
    return runApplication(app);
}
