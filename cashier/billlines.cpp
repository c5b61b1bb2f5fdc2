/*
 * Moves bill lines between the database and memory, prices them and folds them for printing. The
 * column list supplies the text of every select and insert of lines, while bind and read address
 * the same columns by name, so all of them have to agree. Pricing changes the lines in place and
 * needs the item rules loaded first from those same lines. The totals add up whatever the lines
 * hold at that moment, so the total after discount follows a new rate only once price has run.
 * Merging and receipt ordering return new lists and leave the caller's lines as they were.
 */
#include "cashier/billlines.h"

#include "platform/db/query.h"

#include <QStringList>
#include <algorithm>

namespace billlines {

// iid has to stay first, because the insert of an open line drops the first name, and the names
// have to stay free of spaces, because each one becomes a placeholder as it stands. A column added
// here also needs a line in bind and one in read.
const QString columns =
    QStringLiteral("iid,xh,fjh,fjmc,zdlsh,sgdh,reallsh,rs,djsj,djrq,czy,xmmc,pyjsm,sl,yfhdj,"
                   "xsje,zkd,zkhje,fwy,dyf,kwsm,khkh,jzfs,jzsj,dw,tdyy,xmmcbz,zkdj,dl,xl,"
                   "jzr,bz,xhsj,hbbz");

bool BillLine::isFree() const {
    return xmmcbz.contains(QStringLiteral("赠单"));
}

// Either sign is enough: a quantity of -1 without the mark counts as returned. A line can be free
// and returned at once; kindOf settles which one wins.
bool BillLine::isReturned() const {
    return xmmcbz.contains(QStringLiteral("退单")) || sl < 0;
}

namespace {

// Builds names and placeholders from one list, so they cannot get out of step: table t with xh and
// fjh gives "insert into t(xh,fjh) values(:xh,:fjh)".
QString insertInto(const QString& table, const QStringList& names) {
    QStringList placeholders = names;
    for (QString& n : placeholders)
        n.prepend(u':');
    return QStringLiteral("insert into %1(%2) values(%3)")
        .arg(table, names.join(u','), placeholders.join(u','));
}

} // namespace

QString insertStatement(const char* table) {
    return insertInto(QString::fromLatin1(table), columns.split(u','));
}

QString insertOpenLineStatement() {
    return insertInto(QStringLiteral("ftxhmxlsb"), columns.split(u',').mid(1));
}

void bind(Query& q, const BillLine& l) {
    // Looking at the statement's text lets one function serve both kinds of insert: the one for
    // open lines has no :iid to bind.
    if (q.statement().contains(QStringLiteral(":iid")))
        q.bindInt(QStringLiteral("iid"), l.iid);
    q.bindInt(QStringLiteral("xh"), l.xh)
        .bind(QStringLiteral("fjh"), l.fjh)
        .bind(QStringLiteral("fjmc"), l.fjmc)
        .bind(QStringLiteral("zdlsh"), l.zdlsh)
        .bind(QStringLiteral("sgdh"), l.sgdh)
        .bind(QStringLiteral("reallsh"), l.reallsh)
        .bindInt(QStringLiteral("rs"), l.rs)
        .bindDateTime(QStringLiteral("djsj"), l.djsj)
        .bindDateTime(QStringLiteral("djrq"), l.djrq)
        .bind(QStringLiteral("czy"), l.czy)
        .bind(QStringLiteral("xmmc"), l.xmmc)
        .bind(QStringLiteral("pyjsm"), l.pyjsm)
        .bindNumber(QStringLiteral("sl"), l.sl)
        .bindMoney(QStringLiteral("yfhdj"), l.yfhdj)
        .bindMoney(QStringLiteral("xsje"), l.xsje)
        .bindNumber(QStringLiteral("zkd"), l.zkd)
        .bindMoney(QStringLiteral("zkhje"), l.zkhje)
        .bind(QStringLiteral("fwy"), l.fwy)
        .bind(QStringLiteral("dyf"), l.dyf)
        .bind(QStringLiteral("kwsm"), l.kwsm)
        .bind(QStringLiteral("khkh"), l.khkh)
        .bind(QStringLiteral("jzfs"), l.jzfs)
        .bindDateTime(QStringLiteral("jzsj"), l.jzsj)
        .bind(QStringLiteral("dw"), l.dw)
        .bind(QStringLiteral("tdyy"), l.tdyy)
        .bind(QStringLiteral("xmmcbz"), l.xmmcbz)
        .bindMoney(QStringLiteral("zkdj"), l.zkdj)
        .bind(QStringLiteral("dl"), l.dl)
        .bind(QStringLiteral("xl"), l.xl)
        .bind(QStringLiteral("jzr"), l.jzr)
        .bind(QStringLiteral("bz"), l.bz)
        .bind(QStringLiteral("xhsj"), l.xhsj)
        .bind(QStringLiteral("hbbz"), l.hbbz);
}

BillLine read(const Query& q) {
    BillLine l;
    l.iid = q.integer(QStringLiteral("iid"));
    l.xh = int(q.integer(QStringLiteral("xh")));
    l.fjh = q.text(QStringLiteral("fjh"));
    l.fjmc = q.text(QStringLiteral("fjmc"));
    l.zdlsh = q.text(QStringLiteral("zdlsh"));
    l.sgdh = q.text(QStringLiteral("sgdh"));
    l.reallsh = q.text(QStringLiteral("reallsh"));
    l.rs = int(q.integer(QStringLiteral("rs")));
    l.djsj = q.dateTime(QStringLiteral("djsj"));
    l.djrq = q.dateTime(QStringLiteral("djrq"));
    l.czy = q.text(QStringLiteral("czy"));
    l.xmmc = q.text(QStringLiteral("xmmc"));
    l.pyjsm = q.text(QStringLiteral("pyjsm"));
    l.sl = q.number(QStringLiteral("sl"));
    l.yfhdj = q.number(QStringLiteral("yfhdj"));
    l.xsje = q.number(QStringLiteral("xsje"));
    // A null rate means no discount, which is 10 in tenths and also the field's default; 0 would
    // mean a price of nothing.
    l.zkd = q.isNull(QStringLiteral("zkd")) ? 10 : q.number(QStringLiteral("zkd"));
    l.zkhje = q.number(QStringLiteral("zkhje"));
    l.fwy = q.text(QStringLiteral("fwy"));
    l.dyf = q.text(QStringLiteral("dyf"));
    l.kwsm = q.text(QStringLiteral("kwsm"));
    l.khkh = q.text(QStringLiteral("khkh"));
    l.jzfs = q.text(QStringLiteral("jzfs"));
    l.jzsj = q.dateTime(QStringLiteral("jzsj"));
    l.dw = q.text(QStringLiteral("dw"));
    l.tdyy = q.text(QStringLiteral("tdyy"));
    l.xmmcbz = q.text(QStringLiteral("xmmcbz"));
    l.zkdj = q.number(QStringLiteral("zkdj"));
    l.dl = q.text(QStringLiteral("dl"));
    l.xl = q.text(QStringLiteral("xl"));
    l.jzr = q.text(QStringLiteral("jzr"));
    l.bz = q.text(QStringLiteral("bz"));
    l.xhsj = q.text(QStringLiteral("xhsj"));
    l.hbbz = q.text(QStringLiteral("hbbz"));
    return l;
}

namespace {

// Runs the query itself, so every placeholder has to be bound before the call. No rows give an
// empty list.
QList<BillLine> readAll(Query& q) {
    q.exec();
    QList<BillLine> lines;
    while (q.next())
        lines << read(q);
    return lines;
}

} // namespace

QList<BillLine> workLines(Database& db, bool locked) {
    Query q(db, QStringLiteral("select %1 from ftjzmxlsb order by iid").arg(columns),
            locked ? Query::ForUpdate : Query::Plain);
    return readAll(q);
}

QList<BillLine> settledLines(Database& db, const QString& reallsh, bool locked) {
    Query q(db, QStringLiteral("select %1 from ftxhmxb where reallsh= :reallsh order by iid").arg(columns),
            locked ? Query::ForUpdate : Query::Plain);
    q.bind(QStringLiteral("reallsh"), reallsh);
    return readAll(q);
}

// Asks the database once per distinct name, however many lines carry it. Where several rows share
// a name, the one with the lowest iid decides. The map's keys are case-sensitive, so two spellings
// of a name are looked up separately.
ItemRuleMap itemRules(Database& db, const QList<BillLine>& lines) {
    ItemRuleMap rules;
    Query q(db, QStringLiteral("select sfcyyf,sfcyjf,sfcykc,ygtc from sfxmb where xmmc= :xmmc order by iid"));
    for (const BillLine& l : lines) {
        if (rules.contains(l.xmmc))
            continue;
        q.bind(QStringLiteral("xmmc"), l.xmmc).exec();
        ItemRules r;
        if (q.next()) {
            r.discountable = q.flag(QStringLiteral("sfcyyf"));
            r.earnsPoints = q.flag(QStringLiteral("sfcyjf"));
            r.stockKept = q.flag(QStringLiteral("sfcykc"));
            r.commission = q.number(QStringLiteral("ygtc"));
        }
        // Stored even when no row was found, so the default rules apply and the name is not
        // queried again.
        rules.insert(l.xmmc, r);
    }
    return rules;
}

// A name absent from the map silently gets the default rules, hence no discount, so the map should
// come from the lines being priced.
ItemRules rulesOf(const ItemRuleMap& rules, const BillLine& line) {
    return rules.value(line.xmmc);
}

// An amount of 200 at rate 8.5 becomes 200 × 8.5 / 10 = 170. Only zkd, zkhje and sometimes zkdj
// are written; xsje stays untouched, which is what makes repeated pricing harmless.
void price(QList<BillLine>& lines, const ItemRuleMap& rules, const Pricing& pricing) {
    for (BillLine& l : lines) {
        // Tested first, since a free line of a discountable item would otherwise be charged at the
        // discounted amount.
        if (l.isFree()) {
            l.zkd = 10;
            l.zkhje = 0;
        } else if (rulesOf(rules, l).discountable && l.sl != 0) {
            // Negative quantities come here too, so an item taken back is credited at the
            // discounted amount: -50 at rate 8 gives -40.
            l.zkd = pricing.rate;
            l.zkhje = l.xsje * pricing.rate / 10;
            if (pricing.discountsUnitPrice)
                l.zkdj = l.yfhdj * pricing.rate / 10;
        } else {
            l.zkd = 10;
            l.zkhje = l.xsje;
        }
    }
}

// Free lines count here with their full xsje, although price sets their zkhje to 0. Negative
// amounts lower the sum, and an empty list gives 0.
double totalBeforeDiscount(const QList<BillLine>& lines) {
    double sum = 0;
    for (const BillLine& l : lines)
        sum += l.xsje;
    return sum;
}

double totalAfterDiscount(const QList<BillLine>& lines) {
    double sum = 0;
    for (const BillLine& l : lines)
        sum += l.zkhje;
    return sum;
}

namespace {

enum class Kind { Paid, Free, Returned };

// Free is tested before returned, so a free line that is taken back is Free and never folds with
// paid returns.
Kind kindOf(const BillLine& l) {
    if (l.isFree())
        return Kind::Free;
    return l.isReturned() ? Kind::Returned : Kind::Paid;
}

// The flag of the kept line is checked as well, because the output also holds lines that must not
// absorb others. Prices are compared after rounding, so tiny floating-point differences do not
// split an item. Comparing the kind keeps 3 sold and 1 taken back as two lines instead of one line
// of 2.
bool foldsInto(const BillLine& kept, const BillLine& l) {
    return kept.hbbz == QStringLiteral("N") && kept.xmmc.compare(l.xmmc, Qt::CaseInsensitive) == 0 &&
           roundMoney(kept.yfhdj) == roundMoney(l.yfhdj) && kindOf(kept) == kindOf(l);
}

} // namespace

// Two "N" lines of one item at price 10, with quantities 2 and 1, become one line with quantity 3
// and amount 30. Each line is searched for among those already kept, so the earliest match absorbs
// it and the input order decides which iid survives.
QList<BillLine> merge(const QList<BillLine>& lines) {
    QList<BillLine> out;
    for (const BillLine& l : lines) {
        auto kept =
            l.hbbz == QStringLiteral("N")
                ? std::find_if(out.begin(), out.end(), [&](const BillLine& k) { return foldsInto(k, l); })
                : out.end();
        // Reached both by a line not flagged "N" and by one without a match. Appending may move
        // the list's storage and invalidate the iterator, so the loop goes on at once.
        if (kept == out.end()) {
            out << l;
            continue;
        }
        kept->sl += l.sl;
        kept->xsje += l.xsje;
        kept->zkhje += l.zkhje;
    }
    return out;
}

// Sorts its own copy. xl is compared by character code, not by the rules of a language. Lines with
// equal xl and iid, such as lines that have no id yet, keep their incoming order because the sort
// is stable.
QList<BillLine> inReceiptOrder(QList<BillLine> lines) {
    std::stable_sort(lines.begin(), lines.end(), [](const BillLine& a, const BillLine& b) {
        if (a.xl != b.xl)
            return a.xl < b.xl;
        return a.iid < b.iid;
    });
    return lines;
}

} // namespace billlines
