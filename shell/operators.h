#pragma once

#include "platform/grid/tablegrid.h"

#include <QString>
#include <optional>

class Database;

// The rules of the operators list (userk) that the operators window and its grid run: what a
// row must hold to be saved, who may change the super user's row, deleting an operator with
// its grants, and the password change. Passwords are checked only through passwordMatches.
namespace operators {

// A row as the operator typed it; iid 0 for a new one.
struct OperatorEntry {
    qint64 iid = 0;
    QString dm;
    QString loginuser;
    QString userid;
};

// Why a row cannot be saved: the message, the caption it is shown with and the field whose
// box gets the focus (empty for none).
struct Refusal {
    QString message;
    QString caption;
    QString field;
};

// The checks of a save in their order: code, name and id present, the id three digits, the
// super user's row saved only by the super user and keeping its code, the id used by no other
// operator. `savingOperator` is the code of the operator logged in.
std::optional<Refusal> refuseEntry(Database& db, const OperatorEntry& entry, const QString& savingOperator);

// The check run inside the transaction that writes a row of the grid: the checks above (the
// code trimmed first), a new operator only with its password, and the grants of an operator
// whose code changes moved to the new code.
PostCheck postCheck(const QString& savingOperator);

// The stored code of a row; empty when it is gone.
QString storedCode(Database& db, qint64 iid);

// Whether another operator than `exceptIid` has this id.
bool idTaken(Database& db, const QString& userid, qint64 exceptIid);

enum class DeleteResult { Deleted, LastOperator, SuperUser, Gone };
// Deletes the operator and its grants in one transaction, so that a later operator with the
// same code does not inherit them. The super user and the last operator stay.
DeleteResult deleteOperator(Database& db, qint64 iid);

enum class PasswordChange { Changed, WrongOldPassword };
// Sets the operator's new password when the old one matches the stored hash.
PasswordChange changePassword(Database& db, const QString& code, const QString& oldPassword,
                              const QString& newPassword);

// A password an operator can log in with: digits only, one to seven of them.
bool isOperatorPassword(const QString& text);

// Gives every operator whose id another operator with a smaller iid has already the smallest
// free three-digit id, then makes the id unique by index: two operators with one id would
// share bill numbers.
void makeOperatorIdsUnique(Database& db);

} // namespace operators
