/*
 * Empties the table yhczrz with a single delete without a condition.
 */
#include "shell/operatorlog.h"

#include "platform/db/query.h"

namespace operatorlog {

void clear(Database& db) {
    Query q(db, QStringLiteral("delete from yhczrz "));
    q.exec();
}

} // namespace operatorlog
