#pragma once

#include "platform/db/database.h"

#include <QString>

// Voiding a consumption record and undoing the void. Each runs in one transaction: the cards
// it changes are locked first, then the record, whose state changes only from the one the
// operator saw (a compare-and-set), so that of two desks voiding one record one refunds it
// and the other is told. Both throw UserError (nothing written) for a refusal and DbError.

// What a void or its undoing moved.
struct VoidOutcome {
    QString card;       // the card whose balance moved; empty when none did
    double money = 0;   // given back to it (a void) or taken again (the undoing)
    double points = 0;  // taken back from the record's card (a void) or given again
    int goodsLines = 0; // goods lines the void deleted
};

// "消费作废": the record as voided; what it took from a stored value goes back to the card
// that paid (jzkh when set, otherwise the record's card when it paid from its stored value):
// a ride's rounded debit, the amount or uses of a charge. The points rows booked under the
// record's bill number are marked voided and their points taken back as they were booked,
// and the goods lines paid with the record are deleted. Refused when the record is already
// voided, or when its card has been refunded or reissued since (nothing could go back to it).
VoidOutcome voidConsumption(Database& db, qint64 iid);

// "取消作废": the reverse, from the points rows the void marked; the money is taken again
// only while the card's stored value holds it. Refused when the record is not voided, when
// its void deleted goods lines (they cannot be brought back), or when the card has been
// refunded or reissued since.
VoidOutcome unvoidConsumption(Database& db, qint64 iid);

inline const QString kAlreadyVoidedMessage = QStringLiteral("此卡已经作废了，不用再作废");
inline const QString kNotVoidedMessage = QStringLiteral("此卡还没有作废，不用取消");
inline const QString kRecordGoneMessage = QStringLiteral("此消费记录已不存在，请重新查询！");
inline const QString kVoidCardGoneMessage =
    QStringLiteral("卡号为%1的卡已退卡或挂失补办，消费金额和积分无法退回，不能作废！");
inline const QString kUnvoidCardGoneMessage = QStringLiteral("卡号为%1的卡已退卡或挂失补办，不能取消作废！");
inline const QString kUnvoidGoodsGoneMessage =
    QStringLiteral("此记录作废时已删除了随计时结账的商品消费，无法恢复，不能取消作废！");
inline const QString kUnvoidBalanceMessage = QStringLiteral("卡中金额(余次)不足，不能取消作废！");
