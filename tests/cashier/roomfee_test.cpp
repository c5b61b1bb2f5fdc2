#include "cashier/cashierlist.h"

#include <gtest/gtest.h>

namespace {

const QDateTime start(QDate(2026, 12, 16), QTime(9, 0, 0));

QDateTime after(int minutes, int seconds = 0) {
    return start.addSecs(minutes * 60 + seconds);
}

} // namespace

// The base fee covers 120 minutes; each whole hour after them adds the hourly fee.
TEST(RoomTimeFee, BaseFeeThenWholeHours) {
    const struct {
        QDateTime now;
        double fee;
        QString time;
    } cases[] = {
        {after(0), 10, "0"},     {after(90), 10, "0"},
        {after(120), 10, "0"},   {after(120, 59), 10, "0"},
        {after(150), 10, "30"},  {after(179), 10, "59"},
        {after(181), 15, "61"},  {after(185), 15, "65"},
        {after(245), 20, "125"}, {after(26 * 60 + 10), 130, "1450"}, // whole days count
        {after(-30), 10, "0"},                                       // a start after the clock: no time used
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now.toString().toStdString());
        const cashierlist::RoomFee fee = cashierlist::roomTimeFee(start, c.now, 10, 5);
        EXPECT_DOUBLE_EQ(fee.fee, c.fee);
        EXPECT_DOUBLE_EQ(fee.unitPrice, c.fee);
        EXPECT_DOUBLE_EQ(fee.quantity, 1);
        EXPECT_EQ(fee.time, c.time);
    }
    EXPECT_DOUBLE_EQ(cashierlist::roomTimeFee(start, after(300), 0, 0).fee, 0) << "a station without fees";
    EXPECT_DOUBLE_EQ(cashierlist::roomTimeFee({}, after(300), 8, 5).fee, 8)
        << "without a start, the base fee";
}

// The grace rule charges the whole hours and the rest as an hour past 45 minutes, else as half
// an hour; whole days are not lost.
TEST(RoomTimeFee, GraceRule) {
    const struct {
        QDateTime now;
        double hours;
        QString time;
    } cases[] = {
        {after(170), 3, "02:50:00"},       {after(160), 2.5, "02:40:00"},
        {after(130, 20), 2.5, "02:10:20"}, {after(165), 2.5, "02:45:00"},
        {after(166), 3, "02:46:00"},       {after(120), 2.5, "02:00:00"},
        {after(0), 0.5, "00:00:00"},       {after(26 * 60 + 10), 26.5, "26:10:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time.toStdString());
        const cashierlist::RoomFee fee = cashierlist::graceFee(start, c.now, 6, 45);
        EXPECT_DOUBLE_EQ(fee.quantity, c.hours);
        EXPECT_DOUBLE_EQ(fee.unitPrice, 6);
        EXPECT_DOUBLE_EQ(fee.fee, 6 * c.hours);
        EXPECT_EQ(fee.time, c.time);
    }
}
