#pragma once

#include "platform/db/database.h"

#include <QString>
#include <optional>

// A discount amount granted at the cashier list by an operator allowed to grant discounts, up
// to that operator's own limit (userk.yfjejx). What is granted is kept in the setting stryfje.
namespace discountgrant {

struct Grantor {
    QString code;
    double limit = 0; // an empty limit is 0
};

// The operator with this code whose password is the one typed; nullopt for an unknown code and
// for a wrong password alike. Throws DbError.
std::optional<Grantor> findGrantor(Database& db, const QString& code, const QString& password);

// The amount typed. Refuses (UserError) an empty amount or "0" with "请输入优惠金额！", and a text
// that is not an amount of money with "优惠金额格式输入不对！".
double amountFromText(const QString& text);

// Whether the grantor may grant the amount: not above the limit.
bool withinLimit(const Grantor& grantor, double amount);
QString overLimitMessage(const Grantor& grantor);

} // namespace discountgrant
