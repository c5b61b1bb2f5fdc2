#include "platform/devices/cashdrawer.h"

#include <QFile>

void kickCashDrawer(const QString& devicePath) {
    if (devicePath.isEmpty())
        return;
    QFile device(devicePath);
    // Append: a device ignores it, and a plain file standing in for one keeps every kick.
    if (!device.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly))
        return;
    device.write(kCashDrawerCommand);
    device.flush();
    device.close();
}
