#include "cards/cardlookup.h"

#include "platform/crypto/scramble.h"
#include "platform/db/query.h"
#include "shell/installation.h"

QString findCardNumber(Database& db, const QString& numberSerialOrPhone) {
    if (numberSerialOrPhone.isEmpty())
        return {}; // would match every card without a phone
    Query q(db, "select * from fkb where snr= :snr or khkh= :khkh or tell= :tell order by iid");
    q.bind("snr", numberSerialOrPhone).bind("khkh", numberSerialOrPhone).bind("tell", numberSerialOrPhone);
    q.exec();
    return q.first() ? q.text("khkh") : QString();
}

bool isCardLost(Database& db, const QString& khkh) {
    Query q(db, "select * from gsb where khkh= :sw and gsflag= :ddefg");
    q.bind("sw", khkh).bind("ddefg", "Y");
    q.exec();
    return q.first();
}

QString scrambledCardPassword(const QString& plain) {
    return lock(installation().scrambleKey, plain);
}

QString scrambledDefaultCardPassword() {
    return scrambledCardPassword(installation().defaultCardPassword);
}
