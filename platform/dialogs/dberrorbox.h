#pragma once

#include "platform/db/dberror.h"
#include "platform/dialogs/dialogs.h"

// Shows a database failure in an error box: the message of its kind, after the window's own
// words for a failed operation where it has them (DbError::message), the database's own text
// folded away in the details. The log gets that text too.
void showDbError(const DbError& error, const QString& failed = {},
                 const QString& caption = applicationTitle());
