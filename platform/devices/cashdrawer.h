#pragma once

#include <QByteArray>
#include <QString>

// The cash drawer hangs on the receipt printer's port: the printer's pulse command ESC p with
// pin 0, on-time 60 and off-time 255 opens it.
inline const QByteArray kCashDrawerCommand = QByteArray::fromHex("1b70003cff");

// Writes the drawer command to the device file in one write. A device that is missing or
// refuses the write is ignored: the receipt counts as printed all the same. A missing path
// is never created.
void kickCashDrawer(const QString& devicePath);
