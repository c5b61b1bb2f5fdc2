#include "cards/cardbatch.h"

#include "cards/cardtypes.h"
#include "platform/db/query.h"
#include "platform/text/typedtext.h"
#include "platform/usererror.h"

#include <QSet>
#include <utility>

namespace {

bool allDigits(const QString& text) {
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The next number of the same width; longer than the width after the last one (9…9).
QString nextNumber(QString number) {
    for (qsizetype i = number.size() - 1; i >= 0; --i) {
        if (number[i] != u'9') {
            number[i] = QChar(number[i].unicode() + 1);
            return number;
        }
        number[i] = u'0';
    }
    return u'1' + number;
}

QString existingNumberMessage(const QString& khkh) {
    return QStringLiteral("卡号%1已经存在，不能重复发卡！").arg(khkh);
}

// Refuses the batch when one of its numbers is already a card's number, or another card's
// chip serial (a swipe of that chip would find the batch card), naming the first such number.
void refuseNumbersInUse(Database& db, const QStringList& numbers) {
    const QSet<QString> batch(numbers.begin(), numbers.end());
    // Every number of the batch lies between the first and the last in any collation of
    // digits; the rows in between are sorted out here.
    Query q(db, "select khkh,snr from fkb where (khkh>= :k0 and khkh<= :k1) or (snr>= :s0 and snr<= :s1)");
    q.bind("k0", numbers.first())
        .bind("k1", numbers.last())
        .bind("s0", numbers.first())
        .bind("s1", numbers.last());
    q.exec();
    QString first;
    QString message;
    const auto consider = [&](const QString& number, const QString& text) {
        if (batch.contains(number) && (first.isEmpty() || number < first)) {
            first = number;
            message = text;
        }
    };
    while (q.next()) {
        const QString khkh = q.text("khkh");
        const QString snr = q.text("snr");
        if (snr != khkh)
            consider(snr, QStringLiteral("ID卡编号%1已经是卡号为%2的卡在用，不能重复！").arg(snr, khkh));
        consider(khkh, existingNumberMessage(khkh));
    }
    if (!first.isEmpty())
        throw UserError(message);
}

// The batch-issued cards of the issue dates, by number, each with whether it is out on a ride.
// A batch card is an other card whose loss-register row carries the batch date.
QList<std::pair<QString, bool>> readBatchCards(Database& db, const QDate& from, const QDate& to,
                                               Query::Locking locking) {
    Query q(db,
            "select khkh,sfzy from fkb where dbkrq>= :rq0 and dbkrq<= :rq1 and kbz= :kbz and khkh in "
            "(select khkh from gsb where drq is not null) order by khkh",
            locking);
    q.bindDate("rq0", from).bindDate("rq1", to).bind("kbz", "否");
    q.exec();
    QList<std::pair<QString, bool>> cards;
    while (q.next())
        cards.append({q.text("khkh"), q.text("sfzy") == QStringLiteral("是")});
    return cards;
}

} // namespace

QStringList batchCardTypes(Database& db) {
    const QStringList builtIn = cardtypes::builtIn();
    QStringList types;
    Query q(db, "select * from fyklxb order by iid");
    q.exec();
    while (q.next())
        if (!builtIn.contains(q.text("klx")))
            types << q.text("klx");
    return types;
}

QStringList batchCardNumbers(const Database& db, const CardBatch& b) {
    if (b.klx.isEmpty())
        throw UserError(QStringLiteral("卡类型不能为空！"));
    if (!b.date.isValid())
        throw UserError(QStringLiteral("发卡日期不能为空！"));
    if (b.first.isEmpty())
        throw UserError(QStringLiteral("开始卡号不能为空！"));
    if (b.last.isEmpty())
        throw UserError(QStringLiteral("结束卡号不能为空！"));
    checkTypedTexts(db, QStringLiteral("fkb"),
                    {{QStringLiteral("开始卡号"), b.first, QStringLiteral("khkh")},
                     {QStringLiteral("结束卡号"), b.last, QStringLiteral("khkh")}});
    if (b.first.size() != b.last.size())
        throw UserError(QStringLiteral("开始卡号和结束卡号长度不一致"));
    if (!allDigits(b.first) || !allDigits(b.last))
        throw UserError(QStringLiteral("开始卡号和结束卡号只能是数字！"));
    // Digits of one length compare as their numbers do.
    if (b.last < b.first)
        throw UserError(QStringLiteral("结束卡号不能小于开始卡号！"));
    QStringList numbers;
    for (QString n = b.first; n.size() == b.first.size() && n <= b.last; n = nextNumber(n)) {
        if (numbers.size() == kMostCardsInABatch)
            throw UserError(QStringLiteral("一次最多批量发卡%1张，请分批生成！").arg(kMostCardsInABatch));
        numbers << n;
    }
    return numbers;
}

int issueTemporaryCardBatch(Database& db, const CardBatch& b) {
    const QStringList numbers = batchCardNumbers(db, b);
    if (cardtypes::builtIn().contains(b.klx))
        throw UserError(QStringLiteral("批量发卡只能发临时卡，不能发%1！").arg(b.klx));
    const QDateTime issued(b.date, QTime(0, 0));

    Transaction transaction(db);
    transaction.describe(numbers.size() == 1 ? b.first : b.first + QStringLiteral("—") + b.last);
    // An issue at another desk waits until the batch is written, and the batch sees the cards
    // issued before it.
    takeCardIssueTurn(db);
    refuseNumbersInUse(db, numbers);

    Query card(db,
               "insert into fkb(khkh,khmc,sfzh,addr,tell,bkrq,cvalue,mm,ye,dbkrq,jsr,csrq,kzk,fd,kbz,bzsm,"
               "klx,cx,snr,czy,yxrq) values(:t0,:t1,:t2,:t3,:t4,:t5,:t6,:t7,:t8,:t9,:t10,:t11,:t12,:t13,"
               ":t14,:t15,:t16,:cx,:snr,:czy,:yxrq)");
    card.bind("t2", "").bind("t3", "").bind("t4", "");
    card.bindDateTime("t5", issued)
        .bindMoney("t6", 0)
        .bind("t7", "")
        .bindMoney("t8", 0)
        .bindDate("t9", b.date);
    card.bind("t10", b.operatorName).bind("t11", "").bindNumber("t12", 10).bind("t13", b.branch);
    card.bind("t14", "否").bind("t15", "").bind("t16", b.klx).bind("cx", b.cx).bind("czy", b.operatorName);
    card.bindNull("yxrq");
    Query loss(db, "insert into gsb(khkh,sfzh,gsflag,drq) values(:khkh2,:sfzh2,:gsflag2,:drq)");
    loss.bind("sfzh2", "").bind("gsflag2", "N").bindDateTime("drq", issued);
    Query voucher(db,
                  "insert into bkpzh(khkh,bkrq,khmc,jbr,cvalue,ye) values(:kh,:bkrq1,:mc1,:jbr1,:cv1,:tj99)");
    voucher.bindDateTime("bkrq1", issued)
        .bind("jbr1", b.operatorName)
        .bindMoney("cv1", 0)
        .bindMoney("tj99", 0);
    for (const QString& n : numbers) {
        card.bind("t0", n).bind("t1", n).bind("snr", n);
        try {
            card.exec();
        } catch (const DbError& e) {
            // The card number's key: a card written by a way that does not take the turn above.
            if (e.kind() == DbError::Kind::Duplicate)
                throw UserError(existingNumberMessage(n));
            throw;
        }
        loss.bind("khkh2", n);
        loss.exec();
        voucher.bind("kh", n).bind("mc1", n);
        voucher.exec();
    }
    transaction.commit();
    return int(numbers.size());
}

QStringList batchCards(Database& db, const QDate& from, const QDate& to) {
    QStringList cards;
    for (const auto& [khkh, riding] : readBatchCards(db, from, to, Query::Plain))
        cards << khkh;
    return cards;
}

int purgeIssuedCardsByDate(Database& db, const QDate& from, const QDate& to) {
    Transaction transaction(db);
    // Locked: a ride cannot start on a card while it is deleted.
    const QList<std::pair<QString, bool>> cards = readBatchCards(db, from, to, Query::ForUpdate);
    for (const auto& [khkh, riding] : cards)
        if (riding)
            throw UserError(QStringLiteral("卡号%1正在租用，还没有结账，不能清除！").arg(khkh));
    Query vouchers(db, "delete from bkpzh where khkh= :khkh");
    Query loss(db, "delete from gsb where khkh= :khkh");
    Query card(db, "delete from fkb where khkh= :khkh");
    for (const auto& [khkh, riding] : cards) {
        for (Query* statement : {&vouchers, &loss, &card}) {
            statement->bind("khkh", khkh);
            statement->exec();
        }
    }
    transaction.commit();
    return int(cards.size());
}
