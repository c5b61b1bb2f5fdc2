#pragma once

#include "platform/db/database.h"

#include <QString>

// Changing a card's password when the holder knows the old one, and the super user's reset
// to the installation's reset password. The stored form is the password's hash (fkb.mm); a
// typed password is checked against it after the row is read, never in SQL.

// Sets the card's password to the new one (trimmed) when the old one (trimmed) is its
// password. False, with nothing written, when there is no such card, the old password is
// wrong, or the password was changed at another desk since it was read. Throws DbError.
bool changeCardPassword(Database& db, const QString& khkh, const QString& oldPassword,
                        const QString& newPassword);

// Sets the card's password to the installation's reset password. False, with nothing
// written, when no card has the number. Throws DbError.
bool resetCardPassword(Database& db, const QString& khkh);
