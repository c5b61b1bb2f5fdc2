#pragma once

#include "bench/bare.h"

#include <ctime>
#include <string>
#include <vector>

// The money operations written bare: the statements each one runs in the program, in the
// same order with the same values, on a bare::Connection. Texts are UTF-8, moments the
// program's "yyyy-MM-dd HH:mm:ss".
namespace bare {

// A moment as the program binds it, with the parts the statements need.
struct Moment {
    explicit Moment(std::time_t t);
    std::string text; // "2026-12-16 18:00:00"
    std::string day;  // "2026-12-16 00:00:00"
    std::string stem; // "261216", as bill numbers carry the day
    std::time_t seconds;
};

// Seconds since the epoch of a stored "yyyy-MM-dd HH:mm:ss" read as wall-clock time.
std::int64_t wallSeconds(const std::string& text);

// computeTimedFee of a ladder or per-minute item: the timing mode and the goods on account.
struct Fee {
    double timeFee = 0, discounted = 0, goods = 0, total = 0, hours = 0;
};
Fee timedFee(Connection& c, const std::string& item, const std::string& card, std::int64_t seconds,
             double kzk, double riders);

// The swipe of a riding member card by number, serial or phone, its fee and goods on account,
// and its settlement in one transaction (the card locked and still riding from the start
// shown, bill number taken, record, the ride ended and the card debited by a guarded update,
// points, goods lines). Returns the bill number, empty when the ride was refused.
std::string settleMemberRide(Connection& c, const std::string& typed, const Moment& now,
                             const std::string& operatorId, const std::string& operatorName);

// topUpCard: the card locked, the voucher number of the operator's business day, the
// voucher, the credit relative to the stored values (and the branch code when the card's
// differs), in one transaction. `amount` is paid in cash. Returns the new balance.
double topUp(Connection& c, const std::string& khkh, const std::string& khmc, const std::string& klx,
             const std::string& skfs, double amount, const Moment& now, const std::string& operatorId,
             const std::string& operatorName, const std::string& branch);

struct GoodsLine {
    std::string spbh, spmc, dw;
    double dj, sl, je, zk, zkhje;
};
struct GoodsBill {
    std::string djh, khkh, khmc, klx;
    std::vector<GoodsLine> lines;
};
// goodsposting::checkout of a bill paid from the balance: the card locked, the guarded debit,
// the lines, the points, in one transaction. Returns the balance after.
double checkout(Connection& c, const GoodsBill& bill, const Moment& now, const std::string& operatorName);

} // namespace bare
