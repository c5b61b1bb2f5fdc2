/*
 * Runs a stock count from start to finish and exports its lines. startCount copies stock rows from
 * cpkcb to the sheet cppdb with the counted quantity pdsl preset; finishCount moves the lines on
 * to cppdbbak and writes the counted figures back to cpkcb. Both lock the rows they read and work
 * from lists in memory, and both touch several stock rows in name order, which applyChanges in
 * stock.cpp keeps too. The exports and the history only read.
 */
#include "cashier/stockcount.h"

#include "platform/db/query.h"
#include "platform/text/displaytext.h"

#include <algorithm>

namespace stockcount {

Start startCount(Database& db, const QString& category, bool clearPending, const QString& czy,
                 const QDate& day) {
    Transaction t(db);
    QStringList names;
    {
        // This first read takes no locks; it only finds the names, so that the rows can then be
        // locked one name after another in sorted order.
        Query q(db, QStringLiteral("select xmmc from cpkcb%1")
                        .arg(category.isEmpty() ? QString() : QStringLiteral(" where cplb= :cplb")));
        if (!category.isEmpty())
            q.bind(QStringLiteral("cplb"), category);
        q.exec();
        while (q.next())
            names << q.text(QStringLiteral("xmmc"));
    }
    // The counted stock rows are held before the sheet is looked at, in the order of their
    // names as every write of several stock rows holds them: a count started at the same moment
    // at another desk then waits, and finds this one's lines pending.
    names.sort();
    // The query below returns every row of a name, so a name left in twice would put its rows on
    // the sheet twice.
    names.removeDuplicates();
    struct Row {
        qint64 iid;
        QString cplb, xmmc, pyjsm, dw;
        double dj, kcsl;
    };
    QList<Row> rows;
    Query source(db,
                 QStringLiteral("select iid, cplb, xmmc, pyjsm, dw, dj, kcsl from cpkcb where xmmc= :xmmc"),
                 Query::ForUpdate);
    for (const QString& n : names) {
        // The values are read again under the lock, so the sheet gets the quantities as they stand
        // now; a row deleted since the first read simply yields nothing.
        source.bind(QStringLiteral("xmmc"), n).exec();
        while (source.next()) {
            // The lookup goes by name alone, so a row of the same name in another category turns
            // up here and is left out.
            if (!category.isEmpty() && source.text(QStringLiteral("cplb")) != category)
                continue;
            rows.append({source.integer(QStringLiteral("iid")), source.text(QStringLiteral("cplb")),
                         source.text(QStringLiteral("xmmc")), source.text(QStringLiteral("pyjsm")),
                         source.text(QStringLiteral("dw")), source.number(QStringLiteral("dj")),
                         source.number(QStringLiteral("kcsl"))});
        }
    }
    // The sheet lists them by category.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        // The rows arrive in name order because of the locking; this puts them in category order,
        // with iid deciding within a category.
        return a.cplb != b.cplb ? a.cplb < b.cplb : a.iid < b.iid;
    });

    Query pending(db, QStringLiteral("select count(*) as expr1001 from cppdb"));
    pending.exec();
    // The sheet is shared, so a pending count of any category stops this one, not just a count of
    // the same category.
    if (pending.next() && pending.integer(QStringLiteral("expr1001")) > 0) {
        // Leaving without a commit writes nothing and gives up the locks on the stock rows.
        if (!clearPending)
            return Start::PendingCount;
        // Empties the whole sheet, including lines of categories that the new count does not
        // cover.
        Query clear(db, QStringLiteral("delete from cppdb"));
        clear.exec();
    }
    Query line(db, QStringLiteral("insert into cppdb (cplb,xmmc,pyjsm,dw,dj,kcsl,pdsl,czy,pdrq) "
                                  "values (:cplb,:xmmc,:pyjsm,:dw,:dj,:kcsl,:pdsl,:czy,:pdrq)"));
    for (const Row& r : rows) {
        line.bind(QStringLiteral("cplb"), r.cplb).bind(QStringLiteral("xmmc"), r.xmmc);
        line.bind(QStringLiteral("pyjsm"), r.pyjsm).bind(QStringLiteral("dw"), r.dw);
        line.bindMoney(QStringLiteral("dj"), r.dj).bindNumber(QStringLiteral("kcsl"), r.kcsl);
        // The counted quantity starts as the book quantity, so a line nobody touches ends with a
        // difference of zero. With 12 in the book, typing 10 later gives -2.
        line.bindNumber(QStringLiteral("pdsl"), r.kcsl).bind(QStringLiteral("czy"), czy);
        line.bindDate(QStringLiteral("pdrq"), day).exec();
    }
    t.commit();
    // A category without stock rows also ends here, with an empty sheet.
    return Start::Started;
}

int finishCount(Database& db) {
    Transaction t(db);
    struct Line {
        qint64 iid;
        QString xmmc;
        double counted;
    };
    QList<Line> lines;
    {
        // The lines are locked and remembered by iid; the archiving and deleting below go by that
        // list, so a line added meanwhile is left on the sheet.
        Query q(db, QStringLiteral("select iid, xmmc, kcsl, pdsl from cppdb order by cplb, iid"),
                Query::ForUpdate);
        q.exec();
        while (q.next()) {
            // Only null means not counted and falls back to the book quantity. A typed 0 is a real
            // count and sets the stock to 0.
            const QString counted =
                q.isNull(QStringLiteral("pdsl")) ? QStringLiteral("kcsl") : QStringLiteral("pdsl");
            lines.append(
                {q.integer(QStringLiteral("iid")), q.text(QStringLiteral("xmmc")), q.number(counted)});
        }
    }
    // The line is copied inside the database with only pdsl replaced, so that the archive holds
    // the figure really applied even where the sheet had null. The cast gives the bare parameter
    // in the select list a type.
    Query archive(
        db, QStringLiteral("insert into cppdbbak (iid,cplb,xmmc,pyjsm,dw,dj,kcsl,kcje,pdsl,pdje,czy,pdrq) "
                           "select iid,cplb,xmmc,pyjsm,dw,dj,kcsl,kcje,cast(:pdsl as double precision),"
                           "pdje,czy,pdrq from cppdb where iid= :iid"));
    // Sets the quantity outright instead of adding to it: a count of 10 leaves 10 whatever the row
    // held before.
    Query apply(db, QStringLiteral("update cpkcb set kcsl= :kcsl where xmmc= :xmmc"));
    Query remove(db, QStringLiteral("delete from cppdb where iid= :iid"));
    for (const Line& line : lines) {
        // Archiving must come before the delete, because the insert reads the line from the sheet.
        archive.bindNumber(QStringLiteral("pdsl"), line.counted)
            .bindInt(QStringLiteral("iid"), line.iid)
            .exec();
        remove.bindInt(QStringLiteral("iid"), line.iid).exec();
    }
    // The stock rows are set in the order of their names, as every write of several does.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Line& a, const Line& b) { return a.xmmc < b.xmmc; });
    // Lines with equal names keep their sheet order, so the last one's count is what the stock
    // ends up with.
    for (const Line& line : lines)
        apply.bindNumber(QStringLiteral("kcsl"), line.counted).bind(QStringLiteral("xmmc"), line.xmmc).exec();
    t.commit();
    return static_cast<int>(lines.size());
}

// Negative means missing stock: 10 counted against 12 in the book gives -2.
double difference(double counted, double book) {
    return counted - book;
}

namespace {

// The table name goes into the statement as text, so it must be a fixed one, as both callers pass.
// The caption is decoded as UTF-8 because it holds Chinese characters.
TRowDatas exportRows(Database& db, const char* table, const char* dateCaption) {
    TRowDatas rows;
    rows << TColDatas{QStringLiteral("产品类别"),     QStringLiteral("项目名称"),
                      QStringLiteral("单位"),         QStringLiteral("库存数量"),
                      QStringLiteral("盘点数量"),     QStringLiteral("盈亏数量"),
                      QString::fromUtf8(dateCaption), QString()};
    Query q(db, QStringLiteral("select cplb, xmmc, dw, kcsl, pdsl, pdrq from %1 order by cplb, iid")
                    .arg(QString::fromLatin1(table)));
    q.exec();
    while (q.next()) {
        const double book = q.number(QStringLiteral("kcsl"));
        const double counted = q.number(QStringLiteral("pdsl"));
        // The three quantities must stay at indexes 3 to 5, which exportNumberColumns names as the
        // number cells.
        TColDatas row{q.text(QStringLiteral("cplb")),
                      q.text(QStringLiteral("xmmc")),
                      q.text(QStringLiteral("dw")),
                      numberText(book),
                      numberText(counted),
                      numberText(difference(counted, book)),
                      dateTimeText(q.dateTime(QStringLiteral("pdrq")))};
        for (int i = 0; i < 5; ++i)
            row << QString();
        rows << row;
    }
    return rows;
}

} // namespace

TRowDatas sheetExportRows(Database& db) {
    return exportRows(db, "cppdb", "盘点日期");
}

TRowDatas historyExportRows(Database& db) {
    return exportRows(db, "cppdbbak", "日期");
}

stock::Listing history(const QString& category, const QString& code) {
    return stock::byCategoryAndCode("cppdbbak", category, code);
}

} // namespace stockcount
