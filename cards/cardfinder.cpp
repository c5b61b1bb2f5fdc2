/*
 * Looks up one fkb row by typed text or exact card number; it takes no lock, so the result can be
 * outdated by the time a caller acts on it.
 */
#include "cards/cardfinder.h"

#include "platform/db/query.h"

std::optional<FoundCard> findCard(Database& db, const QString& typed, CardAlsoBy alsoBy) {
    if (typed.trimmed().isEmpty())
        return std::nullopt;
    Query q(db, alsoBy == CardAlsoBy::IdNumber
                    ? QStringLiteral("select * from fkb where khkh= :hgsdf1 or sfzh= :ddssf order by iid")
                    : QStringLiteral("select * from fkb where khkh= :hgsdf1 or snr= :ddssf order by iid"));
    q.bind("hgsdf1", typed).bind("ddssf", typed);
    q.exec();
    std::optional<FoundCard> found;
    while (q.next()) {
        const bool byNumber = q.text("khkh") == typed;
        // The first row is only a fallback: for the text 123, a card with serial 123 at iid 5
        // gives way to card number 123 at iid 9.
        if (!found || byNumber)
            found = FoundCard{q.text("khkh"), q.text("khmc"), q.text("klx"), q.number("ye")};
        if (byNumber)
            break;
    }
    return found;
}

std::optional<QString> holderOf(Database& db, const QString& khkh) {
    Query q(db, "select * from fkb where khkh= :khkh ");
    q.bind("khkh", khkh);
    q.exec();
    if (!q.next())
        return std::nullopt;
    return q.text("khmc");
}
