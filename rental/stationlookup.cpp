#include "rental/stationlookup.h"

#include "platform/db/query.h"

bool StationCard::depositNotCovered() const {
    return member && roundMoney(ye) < roundMoney(deposit);
}

std::optional<StationCard> lookUpStationCard(Database& db, const QString& serialText,
                                             const QString& cardNumber) {
    // The serial finds the card; the number on the chip must be that card's, or the chip was
    // written for another card.
    Query card(db, QStringLiteral("select * from fkb where snr= :snr and khkh= :khkh  "));
    card.bind(QStringLiteral("snr"), serialText).bind(QStringLiteral("khkh"), cardNumber);
    card.exec();
    if (serialText.isEmpty() || cardNumber.isEmpty() || !card.next())
        return std::nullopt;
    StationCard found;
    found.khkh = card.text(QStringLiteral("khkh"));
    found.klx = card.text(QStringLiteral("klx"));
    found.cx = card.text(QStringLiteral("cx"));
    found.member = card.text(QStringLiteral("kbz")) == QStringLiteral("是");
    found.ye = card.number(QStringLiteral("ye"));
    // A card without an item (a member card between rides) owes no deposit.
    Query item(db, QStringLiteral("select * from js_xmb where sflb= :sflb "));
    item.bind(QStringLiteral("sflb"), found.cx);
    item.exec();
    if (item.next())
        found.deposit = item.number(QStringLiteral("je"));
    return found;
}
