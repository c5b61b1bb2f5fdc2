#pragma once

#include <QString>

class Database;

// The grants of the rights catalogue to an operator (yhqxb, keyed by the operator's code):
// a group row names a top menu (fcd) and enables nothing itself; an item row names a menu
// item (scd) and enables it at the operator's next login. Each operator has at most one row
// per name. Codes are trimmed, as the operators window stores them; each operation is one
// transaction, so nothing is left half-granted.
namespace grants {

// The group's row and a row for every item of the group.
void grantGroup(Database& db, const QString& code, const QString& group);
// The item's row with the row of its group.
void grantItem(Database& db, const QString& code, const QString& group, const QString& item);
// Every group and every item, in place of the operator's other rows.
void grantAll(Database& db, const QString& code);

void revokeGrant(Database& db, qint64 iid);
// Every row of the operator; the number of rows deleted.
int revokeAll(Database& db, const QString& code);

} // namespace grants
