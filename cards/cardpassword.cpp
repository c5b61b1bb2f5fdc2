/*
 * Replaces the hash in fkb.mm, either after the old password is verified or unconditionally for a
 * reset; each is a single update without an explicit transaction.
 */
#include "cards/cardpassword.h"

#include "cards/cardlookup.h"
#include "platform/crypto/passwordhash.h"
#include "platform/db/query.h"
#include "shell/installation.h"

bool changeCardPassword(Database& db, const QString& khkh, const QString& oldPassword,
                        const QString& newPassword) {
    Query card(db, "select * from fkb where khkh=:wwkh");
    card.bind("wwkh", khkh);
    card.exec();
    if (!card.next())
        return false;
    const QString stored = card.text("mm");
    if (!verifyPassword(oldPassword.trimmed(), stored))
        return false;
    // Only over the password just checked: one changed meanwhile is not replaced.
    Query update(db, "update fkb set mm=:iimms where khkh=:aaikh and mm= :was");
    update.bind("iimms", cardPasswordHash(newPassword.trimmed())).bind("aaikh", khkh).bind("was", stored);
    update.exec();
    // No row matches when the hash was replaced or the card removed after the read, and the caller
    // gets false.
    return update.rowsAffected() == 1;
}

bool resetCardPassword(Database& db, const QString& khkh) {
    // The old hash is not compared, so a reset wins over a password change that has read the row
    // but not yet written it.
    Query update(db, "update fkb set mm= :mm where khkh= :khkh ");
    update.bind("mm", cardPasswordHash(installation().cardResetPassword)).bind("khkh", khkh);
    update.exec();
    return update.rowsAffected() == 1;
}
