/*
 * Prices and settles rides, tops up cards and posts goods bills with plain SQL on a bare
 * connection. Each money operation opens a transaction, locks the card row, writes its records and
 * changes the balance relative to the stored value. A refusal rolls everything back, taken numbers
 * included. The helpers for numbers, points and lost cards run inside the caller's transaction and
 * neither commit nor roll back. Query statements are shared by text, so each is reset once its
 * rows are read and can then be bound again.
 */
#include "bench/baretwins.h"

#include "platform/db/query.h"
#include "rental/fee.h"
#include "rental/timingmode.h"
#include "shell/helpers.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace bare {

namespace {

// The flag columns hold these words themselves, so they are both bound and compared as UTF-8 text.
const std::string yes = "是";
const std::string no = "否";

// Column indexes looked up by name once, on the statement's first row, as a program that
// prepares its statements once would keep them; again for another statement of the same text
// (the other database's, in a run of both).
struct Columns {
    // Compared by address and never followed.
    const Statement* of = nullptr;
    std::vector<int> index;
    // One Columns must be given the same names each time, since the list is not looked at again
    // for the same statement. Call it after run(): PostgreSQL knows its columns only from a
    // result.
    void find(const Statement& s, std::initializer_list<const char*> names) {
        if (of == &s)
            return;
        of = &s;
        index.clear();
        for (const char* name : names)
            index.push_back(s.column(name));
    }
    // i is the position in the list of names, not the column's index in the table.
    int operator[](size_t i) const { return index[i]; }
};

// An amount as the layer binds money: four decimals, half to even.
double money(double amount) {
    return roundMoney(amount);
}

// Days from 1970-01-01 in the Gregorian calendar, negative before it. Years are counted from
// March, so the leap day falls at the end. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306
// and doe 135080; 4 * 146097 + 135080 - 719468 is 0.
std::int64_t daysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    // Rounds down for negative years too, where plain division would round toward zero.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    // The fraction gives the days before the month, counted from March: 0 for March, 31 for April,
    // 306 for January.
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return std::int64_t(era) * 146097 + doe - 719468;
}

// The mode's fee as computeTimedFee prices it.
double modeFee(const TimingMode& m, bool perMinute, std::int64_t seconds) {
    const std::int64_t minutes = seconds / 60;
    if (perMinute) {
        // The grace time is compared with the exact minutes, but the charge counts whole ones.
        // With 5 minutes of grace, 330 seconds pass this test and still cost 0; 1530 seconds at
        // 0.5 a minute cost (25 - 5) * 0.5 = 10.
        if (m.graceMinutes() >= double(seconds) / 60.0)
            return 0;
        return roundTo(m.avefzje * std::trunc(double(minutes) - m.graceMinutes()), 1);
    }
    // Full days cost hxs[24] each and only the remainder goes through the ladder: 3000 minutes are
    // 2 days and 120 minutes. An exact number of days skips the ladder.
    const std::int64_t days = minutes / 1440, rest = minutes - 1440 * days;
    const double dayPart = m.hxs[24] * double(days);
    return rest == 0 ? dayPart : dayPart + ladderPrice(m, double(rest));
}

// The largest number of a series in one table, bounded as the program bounds it.
std::string largest(Statement& s, const std::string& stem) {
    // The stem with its last character raised by one bounds the series from above: "CZ261216001"
    // gives "CZ261216002", which is excluded. The stem must not be empty.
    std::string above = stem;
    above.back() = char(above.back() + 1);
    s.text(1, stem + "%").text(2, stem).text(3, above).run();
    // max() over no rows still returns one row, holding null; the result is then empty.
    std::string out = s.next() && !s.isNull(0) ? s.text(0) : std::string();
    s.reset();
    return out;
}

// The next number of a series (the stem and `digits` more), one above the largest stored in
// `table`.`column` or handed out, registered as taken.
std::string takeNumber(Connection& c, const std::string& table, const std::string& column,
                       const std::string& stem, int digits, const Moment& now) {
    // Table and column are joined into the text because placeholders stand for values only. Each
    // pair thus has its own prepared statement.
    Statement& stored = c.statement("select max(" + column + ") as expr1000 from " + table + " where " +
                                    column + " like $1 and " + column + ">= $2 and " + column + "< $3");
    Statement& handedOut = c.statement("select max(number) as expr1000 from bill_numbers where number like "
                                       "$1 and number>= $2 and number< $3");
    Statement& take =
        c.statement("insert into bill_numbers(number,taken) values($1,$2) on conflict (number) do nothing");
    // Another connection may take the same number between the read and the insert. The insert then
    // changes no row, and the loop reads the largest numbers again.
    for (;;) {
        // Comparing as strings works because the serials are padded with zeros to one width.
        const std::string last = std::max(largest(stored, stem), largest(handedOut, stem));
        // The serial starts at position 11, after two letters, six digits of date and an
        // operatorId that must therefore have three characters. "XH26121600100041" gives 41, so
        // "XH26121600100042" is next. The first number of a series ends in 1.
        const int serial = last.empty() ? 0 : std::stoi(last.substr(11, size_t(digits)));
        char number[40];
        std::snprintf(number, sizeof number, "%s%0*d", stem.c_str(), digits, serial + 1);
        take.text(1, number).text(2, now.text).run();
        if (take.changes() == 1)
            return number;
    }
}

// Books the points of an amount for a card whose type has a points rate, as the program does.
void bookPoints(Connection& c, const std::string& khkh, const std::string& khmc, const std::string& klx,
                double amount, const std::string& operatorName, const std::string& djh, const Moment& now,
                bool rounded) {
    Statement& type = c.statement("select * from fyklxb where klx= $1 ");
    type.text(1, klx).run();
    static Columns tc;
    double jfl = 0;
    if (type.next()) {
        tc.find(type, {"jfl"});
        jfl = type.number(tc[0]);
    }
    type.reset();
    // A card type that is not found, or has no rate, earns nothing, and neither the log nor the
    // card is touched.
    if (jfl == 0)
        return;
    const double points = percentOf(amount, jfl, kAmountPlaces);
    // The log keeps both figures, the points at kAmountPlaces and the amount really added to the
    // card, which differ only when `rounded` is set.
    const double added = rounded ? percentOf(amount, jfl, 2) : points;
    Statement& log = c.statement("insert into js_jfb(khkh,khmc,klx,drq,xhje,jf,czy,djh,bzsm,yjfzj) "
                                 "values($1,$2,$3,$4,$5,$6,$7,$8,$9,$10)");
    log.text(1, khkh).text(2, khmc).text(3, klx).text(4, now.day).number(5, money(amount)).number(6, points);
    log.text(7, operatorName).text(8, djh).null(9).number(10, added).run();
    // Added to the stored value in SQL, so points booked by someone else meanwhile are kept.
    Statement& card = c.statement("update fkb set yjf=round(cast(yjf+ $1 as numeric),4)  where khkh= $2 ");
    card.number(1, added).text(2, khkh).run();
}

// Whether the card is reported lost, as the saves read it inside their transactions.
bool lost(Connection& c, const std::string& khkh) {
    Statement& loss = c.statement("select * from gsb where khkh= $1 and gsflag= $2");
    loss.text(1, khkh).text(2, "Y").run();
    // One row is enough; the reset drops the others.
    const bool found = loss.next();
    loss.reset();
    return found;
}

} // namespace

Moment::Moment(std::time_t t) : seconds(t) {
    // All three texts come from the same local time, so the day in a bill number agrees with the
    // recorded date.
    std::tm local{};
    localtime_r(&t, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    text = buffer;
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d 00:00:00", &local);
    day = buffer;
    std::strftime(buffer, sizeof buffer, "%y%m%d", &local);
    stem = buffer;
}

// No time zone is applied, so the difference between two results follows the clock face even
// across a daylight-saving change. "1970-01-02 01:00:00" gives 90000. Parts missing at the end
// count as 0, so a bare date means midnight.
std::int64_t wallSeconds(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s);
    return daysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
}

Fee timedFee(Connection& c, const std::string& item, const std::string& card, std::int64_t seconds,
             double kzk, double riders) {
    Statement& modes = c.statement("select * from js_jsb where sflb= $1");
    Statement& goods =
        c.statement("select sum(zkhje) as expr1001 from js_spxhmxb where khkh= $1 and sfjz= $2");
    modes.text(1, item).run();
    TimingMode m;
    // Stays true when the item has no row; a default TimingMode is then priced by the minute.
    bool perMinute = true;
    if (modes.next()) {
        static Columns col;
        col.find(modes, {"xs1",   "xs2",   "xs3",   "xs4",   "xs5",   "xs6",   "xs7",   "xs8",   "xs9",
                         "xs10",  "xs11",  "xs12",  "xs13",  "xs14",  "xs15",  "xs16",  "xs17",  "xs18",
                         "xs19",  "xs20",  "xs21",  "xs22",  "xs23",  "xs24",  "xs25",  "hxs1",  "hxs2",
                         "hxs3",  "hxs4",  "hxs5",  "hxs6",  "hxs7",  "hxs8",  "hxs9",  "hxs10", "hxs11",
                         "hxs12", "hxs13", "hxs14", "hxs15", "hxs16", "hxs17", "hxs18", "hxs19", "hxs20",
                         "hxs21", "hxs22", "hxs23", "hxs24", "byje",  "bbtje", "bgyje", "qyf",   "avefzje"});
        // Positions in the list above start at 0 while xs and hxs are filled from 1: xs1 to xs25
        // are at 0 to 24, hxs1 to hxs24 at 25 to 48, and the single fields follow from 49.
        for (int k = 1; k <= 25; ++k)
            m.xs[k] = modes.number(col[k - 1]);
        for (int k = 1; k <= 24; ++k)
            m.hxs[k] = modes.number(col[24 + k]);
        m.byje = modes.number(col[49]);
        m.bbtje = modes.number(col[50]);
        m.bgyje = modes.number(col[51]);
        // Anything but "否" means per-minute pricing, an empty or null flag too.
        perMinute = modes.text(col[52]) != no;
        m.avefzje = modes.number(col[53]);
    }
    modes.reset();
    Fee fee;
    // Whole minutes only: 5459 seconds are 90 minutes, or 1.5 hours.
    fee.hours = roundTo(double(seconds / 60) / 60.0, 1);
    const double f0 = modeFee(m, perMinute, seconds);
    fee.timeFee = riders != 1 ? f0 * riders : f0;
    // kzk counts in tenths: at 8, a fee of 50 becomes 40.
    fee.discounted = kzk * fee.timeFee / 10;
    goods.text(1, card).text(2, no).run();
    // With no open lines the sum is null, which reads as 0.
    fee.goods = goods.next() ? goods.number(0) : 0;
    goods.reset();
    fee.total = fee.discounted + fee.goods;
    return fee;
}

std::string settleMemberRide(Connection& c, const std::string& typed, const Moment& now,
                             const std::string& operatorId, const std::string& operatorName) {
    // The swipe: the card whose number, serial or holder's phone was typed.
    Statement& find = c.statement("select * from fkb where snr= $1 or khkh= $2 or tell= $3 order by iid");
    // The typed text may be any of the three, so it is bound three times and the loop sorts out
    // which one matched.
    find.text(1, typed).text(2, typed).text(3, typed).run();
    std::string khkh, bySerial, byPhone;
    while (find.next()) {
        static Columns col;
        col.find(find, {"khkh", "snr"});
        std::string number = find.text(col[0]);
        // An exact card number beats a serial or phone found earlier, so the search can stop.
        if (number == typed) {
            khkh = number;
            break;
        }
        if (bySerial.empty() && find.text(col[1]) == typed)
            bySerial = number;
        // Takes the first row however it matched. It counts only when no row equals the typed text
        // by number or serial, which leaves a phone or a code equal only by the database's own
        // comparison.
        if (byPhone.empty())
            byPhone = number;
    }
    find.reset();
    if (khkh.empty())
        khkh = bySerial.empty() ? byPhone : bySerial;

    // The card as the swipe reads it.
    Statement& card = c.statement("select * from fkb where khkh= $1");
    card.text(1, khkh).run();
    if (!card.next())
        throw std::runtime_error("no card " + khkh);
    static Columns cc;
    cc.find(card, {"khkh", "snr",  "tell", "mm",   "klx",  "sfzy", "kbz", "khmc", "cx",    "bzsm", "ye",
                   "kzk",  "xhrs", "yjyj", "yxrq", "kssj", "sdsj", "sdf", "xmz",  "sfzhz", "lxdh", "zwmc"});
    std::vector<std::string> texts;
    // Positions 10 to 13 are numbers and are left out, so later texts move down by four: kssj, 15
    // in the list, is texts[11].
    for (const size_t i : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 14u, 15u, 16u, 17u, 18u, 19u, 20u, 21u})
        texts.push_back(card.text(cc[i]));
    // This balance may be out of date by the time of settling; the decision rests on storedYe,
    // read under the lock.
    [[maybe_unused]] const double shownBalance = card.number(cc[10]);
    const double kzk = card.number(cc[11]), riders = card.number(cc[12]);
    [[maybe_unused]] const double deposit = card.number(cc[13]);
    card.reset();
    const std::string klx = texts[4], khmc = texts[7], item = texts[8], remark = texts[9], kssj = texts[11];

    // The fee and the open goods lines.
    const Fee fee = timedFee(c, item, khkh, wallSeconds(now.text) - wallSeconds(kssj), kzk, riders);
    Statement& open =
        c.statement("select iid,zkhje from js_spxhmxb where khkh= $1 and sfjz= $2 order by iid");
    open.text(1, khkh).text(2, no).run();
    // The ids are kept so that exactly the lines added up here are marked paid; one added later
    // stays open.
    std::vector<std::int64_t> lines;
    double goods = 0;
    while (open.next()) {
        lines.push_back(open.integer(0));
        goods += open.number(1);
    }
    open.reset();
    goods = money(goods);
    // The debit is rounded separately and is the figure used for the balance check, the guard and
    // the update.
    const double total = fee.discounted + goods, debit = roundTo(total, 2);

    // The card locked and still riding from the start the swipe showed; the bill number; the
    // stored balance covers the total.
    c.begin();
    Statement& locked = c.statement(c.lockingRead("select * from fkb where khkh= $1 "));
    locked.text(1, khkh).run();
    static Columns lc;
    bool riding = false;
    std::string storedStart;
    double storedYe = 0;
    if (locked.next()) {
        lc.find(locked, {"sfzy", "kssj", "ye"});
        storedStart = locked.text(lc[1]);
        storedYe = locked.number(lc[2]);
        // The start must match too: a card returned and taken out again since the swipe is riding,
        // but on another ride, and must not be charged this fee.
        riding = locked.text(lc[0]) == yes && storedStart == kssj;
    }
    locked.reset();
    if (!riding) {
        c.execute("rollback");
        return {};
    }
    // Taken only once the ride is confirmed. The rollbacks below also undo its registration, so a
    // refused ride uses up no number.
    const std::string djh = takeNumber(c, "js_jsmxb", "djh", "XH" + now.stem + operatorId, 5, now);
    if (lost(c, khkh) || amountBelow(storedYe, debit)) {
        c.execute("rollback");
        return {};
    }

    Statement& record = c.statement(
        "insert into js_jsmxb(djh,khkh,khmc,klx,kzk,sflb,dwje,kssj,jssj,sc,zje,zkhje,yye,xye,rq,"
        "drq,czy,kbz,bzsm,spzkhje,zjer,xhrs,skfs)"
        " values($1,$2,$3,$4,$5,$6,$7,$8,$9,$10,$11,$12,$13,$14,$15,$16,$17,$18,$19,$20,$21,$22,$23) ");
    record.text(1, djh).text(2, khkh).text(3, khmc).text(4, klx).number(5, kzk).text(6, item).number(7, 0);
    // The start comes from the locked row; the check above made sure it equals the one the fee was
    // computed from.
    record.text(8, storedStart).text(9, now.text).number(10, fee.hours).number(11, money(fee.timeFee));
    record.number(12, money(fee.discounted)).number(13, money(storedYe)).number(14, money(storedYe - total));
    record.text(15, now.text).text(16, now.day).text(17, operatorName).text(18, yes).text(19, remark);
    record.number(20, money(goods)).number(21, money(total)).number(22, riders).text(23, "会员卡").run();

    // The ride ends only if it still rides from that start, the debit relative and covered.
    Statement& end = c.statement("update fkb set kssj= $1,sfzy= $2,ye=round(cast(ye- $3 as numeric),4),"
                                 "bzsm= $4,sdf= $5,sdsj= $6,cx= $7,yjyj= $8,dqxhje= $9,sc= $10,yjrq= $11,"
                                 "czy= $12,xhrs= $13,xmz= $14,sfzhz= $15,lxdh= $16 where khkh= $17 and "
                                 "sfzy= $18 and kssj= $19 and round(cast(ye as numeric),4)>= $20 ");
    // sfzy is set through $2 and tested through $18, and the debit is bound as both $3 and $20,
    // once to subtract and once to compare. With 30.00 stored and a debit of 12.50 the row is
    // changed to 17.50; with 10.00 stored no row matches.
    end.null(1).text(2, no).number(3, money(debit)).text(4, "").text(5, no).null(6).text(7, "").number(8, 0);
    end.number(9, 0).number(10, 0).null(11).text(12, "").number(13, 0).text(14, "").text(15, "").text(16, "");
    end.text(17, khkh).text(18, yes).text(19, kssj).number(20, money(debit)).run();
    // No changed row means that the ride or the balance no longer fits, and the record inserted
    // above goes too.
    if (end.changes() != 1) {
        c.execute("rollback");
        return {};
    }

    bookPoints(c, khkh, khmc, klx, total, operatorName, djh, now, true);
    Statement& paid =
        c.statement("update js_spxhmxb set djh= $1,sfjz= $2 where khkh= $3 and sfjz= $4 and iid= $5");
    for (const std::int64_t iid : lines) {
        paid.text(1, djh).text(2, yes).text(3, khkh).text(4, no).integer(5, iid).run();
        // A line already marked paid no longer matches sfjz. This throws instead of returning an
        // empty number, as the total already charged includes that line.
        if (paid.changes() != 1) {
            c.execute("rollback");
            throw std::runtime_error("a goods line was paid elsewhere");
        }
    }
    c.execute("commit");
    return djh;
}

double topUp(Connection& c, const std::string& khkh, const std::string& khmc, const std::string& klx,
             const std::string& skfs, double amount, const Moment& now, const std::string& operatorId,
             const std::string& operatorName, const std::string& branch) {
    // Every way out from here must commit or roll back, or the connection would stay inside the
    // transaction.
    c.begin();
    // The card locked first, then the voucher number.
    Statement& card = c.statement(c.lockingRead("select * from fkb where khkh= $1"));
    card.text(1, khkh).run();
    if (!card.next()) {
        c.execute("rollback");
        throw std::runtime_error("no card " + khkh);
    }
    static Columns cc;
    cc.find(card, {"ye", "fd"});
    // Computed from the locked row, so it agrees with what the relative update stores: 20 and a
    // top-up of 100 give 120 in the voucher, on the card and as the result.
    const double before = card.number(cc[0]), after = money(before + amount);
    const std::string fd = card.text(cc[1]);
    card.reset();
    if (lost(c, khkh)) {
        c.execute("rollback");
        throw std::runtime_error("lost card " + khkh);
    }
    // Four digits here, where ride bills have five; the stem has the same 11 characters.
    const std::string voucher = takeNumber(c, "czpzb", "czpzh", "CZ" + now.stem + operatorId, 4, now);
    Statement& row =
        c.statement("insert into czpzb(czpzh,khkh,khmc,sfzh,yye,xye,czrq,czje,jsr,dczrq,xsje,fd,skfs,"
                    "yxrq,klx) values($1,$2,$3,$4,$5,$6,$7,$8,$9,$10,$11,$12,$13,$14,$15)");
    row.text(1, voucher).text(2, khkh).text(3, khmc).text(4, "").number(5, money(before)).number(6, after);
    row.text(7, now.text).number(8, money(amount)).text(9, operatorName).text(10, now.day);
    row.number(11, money(amount)).text(12, branch).text(13, skfs).null(14).text(15, klx).run();
    // Relative to the stored values.
    Statement& credit = c.statement("update fkb set ye=round(cast(ye+ $1 as numeric),4),"
                                    "cvalue=round(cast(cvalue+ $2 as numeric),4),yxrq= $3 where khkh=$4");
    // The amount goes to both the balance and the running cvalue, and yxrq is cleared.
    credit.number(1, money(amount)).number(2, money(amount)).null(3).text(4, khkh).run();
    if (credit.changes() != 1) {
        c.execute("rollback");
        throw std::runtime_error("no card " + khkh);
    }
    // Cards already on this branch are spared the extra update.
    if (fd != branch) {
        Statement& moved = c.statement("update fkb set fd= $1 where khkh= $2");
        moved.text(1, branch).text(2, khkh).run();
    }
    c.execute("commit");
    return after;
}

double checkout(Connection& c, const GoodsBill& bill, const Moment& now, const std::string& operatorName) {
    // Each line is rounded before adding, so the debit equals the sum of the stored lines: two
    // lines of 1.23456 make 2.4692, while rounding only at the end would give 2.4691.
    double total = 0;
    for (const GoodsLine& line : bill.lines)
        total += money(line.zkhje);
    total = money(total);
    c.begin();
    if (lost(c, bill.khkh)) {
        c.execute("rollback");
        throw std::runtime_error("lost card " + bill.khkh);
    }
    // The card locked, then debited only while its balance covers the bill.
    Statement& balance = c.statement(c.lockingRead("select ye from fkb where khkh= $1 "));
    balance.text(1, bill.khkh).run();
    // A missing card reads as 0 here; the update below then changes no row, and the bill fails as
    // a balance too low.
    const double before = balance.next() ? balance.number(0) : 0;
    balance.reset();
    Statement& debit = c.statement("update fkb set ye=round(cast(ye- $1 as numeric),4) where khkh= $2 and "
                                   "round(cast(ye as numeric),4)>= $3");
    debit.number(1, total).text(2, bill.khkh).number(3, total).run();
    // Checked before any line is inserted, so goods are posted only once they are paid for.
    if (debit.changes() != 1) {
        c.execute("rollback");
        throw std::runtime_error("balance too low");
    }
    Statement& insert = c.statement(
        "insert into js_spxhmxb(khkh,khmc,spbh,spmc,dw,dj,sl,je,zk,zkhje,drq,czy,djh,sfjz,sfczk,rq,qye) "
        "values($1,$2,$3,$4,$5,$6,$7,$8,$9,$10,$11,$12,$13,$14,$15,$16,$17)");
    for (const GoodsLine& line : bill.lines) {
        insert.text(1, bill.khkh).text(2, bill.khmc).text(3, line.spbh).text(4, line.spmc).text(5, line.dw);
        insert.number(6, money(line.dj))
            .number(7, line.sl)
            .number(8, money(line.je))
            .number(9, line.zk)
            .number(10, money(line.zkhje));
        insert.text(11, now.day).text(12, operatorName).text(13, bill.djh).text(14, yes).text(15, yes);
        // Every line of the bill records the balance from before the whole bill, not a running
        // one.
        insert.text(16, now.text).number(17, money(before)).run();
    }
    // Unlike a ride, the points go to the card at full precision.
    bookPoints(c, bill.khkh, bill.khmc, bill.klx, total, operatorName, bill.djh, now, false);
    c.execute("commit");
    // Derived from the locked read and so equal to the stored balance without reading it again.
    return money(before - total);
}

} // namespace bare
