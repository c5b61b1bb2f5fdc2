#pragma once

#include "platform/usererror.h"

#include <QString>

// Money and points are decimals at four places, not binary fractions. A stored balance,
// total paid in, deposit or points value is the exact decimal at four places after every
// change, on both databases (PostgreSQL's numeric(19,4) is that decimal; a SQLite number or a
// double precision points column holds the double nearest to it), and every comparison of a
// stored amount with one typed or computed is made at those places:
//  - in C++, both sides brought to the places by roundMoney (points too) before they are
//    compared: amountBelow, positiveAmount;
//  - in SQL, a relative update writes its sum through amountSql ("ye=" + amountSql("ye- :t0")),
//    a guard compares amountSql("ye") with an amount that Query::bindMoney (or bindPoints)
//    bound, which rounds to the same places.
// Distinct decimals at four places stay in order as the nearest doubles, so a card can always
// spend exactly what its window shows.
inline constexpr int kAmountPlaces = 4;

// The largest magnitude a number may have: every money column holds four decimals and
// fifteen integer digits on both databases, so a typed or computed number reaches them only
// when it is finite and below this.
inline constexpr double kNumberLimit = 1e15;

// Rounds to n decimals: the value times 10^n (1 when n <= 0), in extended precision, rounded
// to the nearest integer with ties to the even neighbour, divided by 10^n. So 0.125 -> 0.12
// and 0.375 -> 0.38 at two decimals, 2.5 -> 2 at none; 0.155 -> 0.15 because 0.155 is a
// little less than that in binary.
double roundTo(double value, int decimals);

// An amount of money or points at its places: roundTo(amount, kAmountPlaces).
double roundMoney(double amount);

// Money as the operator reads it, at two decimals: roundTo(amount, 2) written with both places.
// So 70.3 - 70 gives "0.30" rather than its binary tail, 69.99 - 70 "-0.01", and a difference
// that rounds to nothing "0.00", never "-0.00".
QString moneyText(double amount);

// amount x percent / 100 rounded once, half to even, at `decimals` places, worked out on the
// decimals themselves rather than on their binary neighbours: the amount at its places and the
// percent as the shortest decimal that reads back as its double. So 25.01 at 0.5 % is 0.12505,
// which gives 0.13 at two places and 0.125 at four (the binary product lies a little off the
// tie). A number that is not finite gives a result that is not finite either.
double percentOf(double amount, double percent, int decimals);

// Whether `amount` is less than `than` at the places.
bool amountBelow(double amount, double than);

// Whether `amount` is more than 0 at the places: 0.00001 is not, as the database would store 0.
bool positiveAmount(double amount);

// The SQL of a money or points expression at the places, one text for both databases:
// "round(cast(<expression> as numeric),4)".
QString amountSql(const QString& expression);

// Whether a number may be stored: finite and of a magnitude below kNumberLimit.
bool storableNumber(double value);

// The message that refuses a number that cannot be stored; `shown` is the text typed or the
// value as the program computed it.
QString numberOutOfRangeMessage(const QString& shown);

// The refusal of a number that cannot be stored, told apart from other refusals of a typed text.
class NumberOutOfRange : public UserError {
public:
    using UserError::UserError;
};

// Throws NumberOutOfRange with numberOutOfRangeMessage unless the value may be stored. The
// message shows `shown` (the text typed), or the value as numberText writes it when `shown` is
// empty.
void refuseUnstorable(double value, const QString& shown = {});
