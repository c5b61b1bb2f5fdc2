/*
 * Switches a card's gsb rows between "Y" and "N". Both changes lock the fkb row first, so two
 * desks working on one card take turns, and both return without a commit when there is nothing to
 * change.
 */
#include "cards/cardloss.h"

#include "platform/db/query.h"

namespace {

const QString lost = QStringLiteral("Y");
const QString normal = QStringLiteral("N");

// The card's row, locked until the change commits: a reissue or refund of the card at
// another desk waits for it, or it for them. Empty when the card is gone.
std::optional<QString> lockCard(Database& db, const QString& khkh) {
    Query card(db, "select * from fkb where khkh= :khkh", Query::ForUpdate);
    card.bind("khkh", khkh);
    card.exec();
    if (!card.next())
        return std::nullopt;
    return card.text("khmc");
}

} // namespace

LossChange reportCardLost(Database& db, const QString& khkh) {
    Transaction transaction(db);
    const std::optional<QString> khmc = lockCard(db, khkh);
    if (!khmc)
        return LossChange::NoCard;
    // The null test is needed because in SQL a NULL gsflag is not "different from Y", and such a
    // row would be skipped.
    Query set(db, "update gsb set gsflag=:hgfdds1 where khkh=:hddgf2 and (gsflag<> :was or gsflag is null)");
    set.bind("hgfdds1", lost).bind("hddgf2", khkh).bind("was", lost);
    set.exec();
    // No row changed means either that the card is already lost or that it has no row. The select
    // tells which, and the fkb lock keeps another report from adding a row in between.
    if (set.rowsAffected() == 0) {
        Query row(db, "select * from gsb where khkh= :khkh");
        row.bind("khkh", khkh);
        row.exec();
        if (row.next())
            return LossChange::AlreadySo;
        Query add(db, "insert into gsb(khkh,sfzh,gsflag) values(:khkh2,:sfzh2,:gsflag2)");
        add.bind("khkh2", khkh).bind("sfzh2", *khmc).bind("gsflag2", lost);
        add.exec();
    }
    transaction.commit();
    return LossChange::Changed;
}

LossChange cancelLossReport(Database& db, const QString& khkh) {
    Transaction transaction(db);
    if (!lockCard(db, khkh))
        return LossChange::NoCard;
    // Touches only "Y" rows and adds none, so a card without a register row ends as AlreadySo.
    Query set(db, "update gsb set gsflag=:hgf1 where khkh=:hgf2 and gsflag= :was");
    set.bind("hgf1", normal).bind("hgf2", khkh).bind("was", lost);
    set.exec();
    if (set.rowsAffected() == 0)
        return LossChange::AlreadySo;
    transaction.commit();
    return LossChange::Changed;
}
