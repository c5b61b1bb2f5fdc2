#include "cards/cardlookup.h"

#include "platform/crypto/passwordhash.h"
#include "platform/db/query.h"
#include "shell/installation.h"


QString findCardNumber(Database& db, const QString& numberSerialOrPhone) {
    if (numberSerialOrPhone.isEmpty())
        return {}; // would match every card without a phone
    Query q(db, "select * from fkb where snr= :snr or khkh= :khkh or tell= :tell order by iid");
    q.bind("snr", numberSerialOrPhone).bind("khkh", numberSerialOrPhone).bind("tell", numberSerialOrPhone);
    q.exec();
    // A number that is one card's number and another holder's phone is the first card's:
    // the rows come by iid, so the first of the best kind wins.
    QString bySerial, byPhone;
    while (q.next()) {
        if (q.text("khkh") == numberSerialOrPhone)
            return q.text("khkh");
        if (bySerial.isEmpty() && q.text("snr") == numberSerialOrPhone)
            bySerial = q.text("khkh");
        if (byPhone.isEmpty())
            byPhone = q.text("khkh");
    }
    return bySerial.isEmpty() ? byPhone : bySerial;
}

bool isCardLost(Database& db, const QString& khkh) {
    Query q(db, "select * from gsb where khkh= :sw and gsflag= :ddefg");
    q.bind("sw", khkh).bind("ddefg", "Y");
    q.exec();
    return q.first();
}

QString cardPasswordHash(const QString& plain) {
    return hashPassword(plain);
}

// The default password is no secret (it guards the cards whose type asks for none, and the
// installation's settings name it): one hash of it serves every such card of the run.
QString defaultCardPasswordHash() {
    return runWideHash(installation().defaultCardPassword);
}
