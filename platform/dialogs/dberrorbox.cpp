/*
 * Writes the database's own text to the log before opening the box, so it is recorded while the
 * box waits.
 */
#include "platform/dialogs/dberrorbox.h"

#include <QDebug>

void showDbError(const DbError& error, const QString& failed, const QString& caption) {
    qWarning().noquote() << "database:" << error.details();
    dialogs().messageBox(error.message(failed), caption, MessageButtons::Ok, MessageIcon::Error,
                         error.details());
}
