#include "platform/db/schema.h"
#include "cashier/basedata.h"
#include "platform/db/dialect.h"

#include <QFile>

namespace {

// The first grid tables lacked the station columns, typed their flags as amounts and compared
// names with case. They are made anew from the list script and keep their rows and ids.
struct OldTable {
    const char* name;
    QStringList indexes;
    const char* columns; // copied as they are
    const char* values;  // what the old rows give for them
};

const OldTable oldTables[] = {
    {"ftb",
     {"ftb_fjh", "ftb_fjmc"},
     "iid,xh,fjh,fjmc,fjzt,ftlx,edrs,sfjf,xybxs,dybxs,bxfy",
     "iid,xh,fjh,fjmc,fjzt,ftlx,edrs,sfjf<>0,xybxs,dybxs,bxfy"},
    {"sfxmb",
     {"sfxmb_xmmc"},
     "iid,xh,xmmc,dl,xl,dw,cbdj,yhhdj,sfcykc,sfcyjf,sfcyyf,pyjsm,ygtc",
     "iid,xh,xmmc,dl,xl,dw,cbdj,yhhdj,sfcykc,sfcyjf,sfcyyf,pyjsm,ygtc"},
    {"fwydjb",
     {"fwydjb_ygxm"},
     "iid,xh,ygxm,ygxb,nl,gw,bmmc,jtzz,lxfs,sfzh,pyjsm",
     "iid,xh,ygxm,ygxb,nl,gw,bmmc,jtzz,lxfs,sfzh,pyjsm"},
};

QString stationListsDdl() {
    QFile file(QStringLiteral(":/cashier/schema/0120_station_lists.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("cannot read the station lists' script"));
    return QString::fromUtf8(file.readAll());
}

void remakeStationLists(Database& db) {
    for (const OldTable& t : oldTables) {
        for (const QString& index : t.indexes)
            db.execute(QStringLiteral("drop index %1").arg(index));
        db.execute(QStringLiteral("alter table %1 rename to %1_0100").arg(QString::fromLatin1(t.name)));
    }
    for (const QString& statement :
         dialect::splitStatements(dialect::translateDdl(stationListsDdl(), db.backend())))
        db.execute(statement);
    for (const OldTable& t : oldTables) {
        const QString name = QString::fromLatin1(t.name);
        db.execute(QStringLiteral("insert into %1 (%2) select %3 from %1_0100")
                       .arg(name, QString::fromLatin1(t.columns), QString::fromLatin1(t.values)));
        db.execute(QStringLiteral("drop table %1_0100").arg(name));
        // SQLite's sequence follows the ids inserted; PostgreSQL's identity is told.
        if (db.backend() == Backend::PostgreSQL)
            db.execute(QStringLiteral("select setval(pg_get_serial_sequence('%1', 'iid'), "
                                      "coalesce(max(iid), 0) + 1, false) from %1")
                           .arg(name));
    }
}

// A bill line has one layout in four tables, so that lines move between them by whole-row
// copies, column by column in this order: the open lines of the occupied stations (their iid
// given by the database), the work lines of the checkout in progress, the settled lines and
// the scratch copy of one settled bill paid later. In the last three iid is a plain column
// carrying the open line's id; a room-time fee line, which has no open line, takes a negative
// id that no open line can have.
const char* const lineColumns =
    "xh integer, fjh CODE(40), fjmc TEXT(80), zdlsh TEXT(20), sgdh TEXT(30), reallsh TEXT(20), "
    "rs smallint default 0, djsj DATETIME, djrq DATETIME, czy TEXT(20), xmmc CODE(80), pyjsm TEXT(40), "
    "sl FLOAT default 0, yfhdj MONEY default 0, xsje MONEY default 0, zkd FLOAT default 10, "
    "zkhje MONEY default 0, fwy TEXT(40), dyf TEXT(4), kwsm TEXT(60), khkh TEXT(30), jzfs TEXT(40), "
    "jzsj DATETIME, dw TEXT(20), tdyy TEXT(100), xmmcbz TEXT(120), zkdj MONEY default 0, dl TEXT(40), "
    "xl TEXT(40), jzr TEXT(20), bz TEXT(80), xhsj TEXT(40), hbbz TEXT(4)";

const struct {
    const char* table;
    const char* id;
    const char* indexed; // columns looked up, each with an index
} lineTables[] = {{"ftxhmxlsb", "IDENTITY", "fjh"},
                  {"ftjzmxlsb", "integer", "fjh"},
                  {"ftxhmxb", "integer", "reallsh djrq"},
                  {"ftqdbj", "integer", ""}};

QString lineTableDdl(const char* table, const char* id) {
    return QStringLiteral("create table %1 (iid %2, %3)")
        .arg(QString::fromLatin1(table), QString::fromLatin1(id), QString::fromLatin1(lineColumns));
}

QString lineTablesDdl() {
    QStringList statements;
    for (const auto& t : lineTables)
        statements << lineTableDdl(t.table, t.id) + u';';
    return statements.join(u'\n');
}

void createLineTables(Database& db) {
    for (const auto& t : lineTables) {
        const QString table = QString::fromLatin1(t.table);
        db.execute(dialect::translateDdl(lineTableDdl(t.table, t.id), db.backend()));
        for (const QString& column : QString::fromLatin1(t.indexed).split(u' ', Qt::SkipEmptyParts))
            db.execute(QStringLiteral("create index %1_%2 on %1 (%2)").arg(table, column));
    }
}

// The settlement reports pick the lines of bills paid later by the start of their remark
// ("签单转", "欠款结帐转"): an index that serves a like with a fixed start on each database.
void indexLineRemarks(Database& db) {
    db.execute(db.backend() == Backend::PostgreSQL
                   ? QStringLiteral("create index ftxhmxb_bz on ftxhmxb (bz varchar_pattern_ops)")
                   : QStringLiteral("create index ftxhmxb_bz on ftxhmxb (bz collate nocase)"));
}

// SQLite groups by sorting: a year's 3,000,000 settled lines took seconds to sort for the
// income by subcategory and the sales by item. From these indexes those reports read only
// the columns they sum, already in the order they group by (the item's name as stored, with
// the classes it may be narrowed to), and the waiters' commission list reads its rows in its
// order from the index that takes the place of its ordering one. PostgreSQL groups by
// hashing and reads its own indexes: it needs none of them.
void indexLongReports(Database& db) {
    if (db.backend() != Backend::SQLite)
        return;
    db.execute(QStringLiteral("create index ftxhmxb_income on ftxhmxb (xl, jzsj, zkhje)"));
    db.execute(QStringLiteral(
        "create index ftxhmxb_sales on ftxhmxb (xmmc collate binary, jzsj, dl, xl, sl, xsje, zkhje)"));
    db.execute(QStringLiteral("drop index ygtcb_ygxm_iid"));
    db.execute(
        QStringLiteral("create index ygtcb_list on ygtcb (ygxm, iid, rq, xmmc, xmdj, sl, dwtcje, ztcje)"));
}

} // namespace

QList<SchemaStep> cashierSchemaSteps() {
    return {
        SchemaStep::sql(QStringLiteral("cashier/schema/0100_grid_tables")),
        SchemaStep::sql(QStringLiteral("cashier/schema/0110_bill_number_register")),
        SchemaStep::run(QStringLiteral("cashier/schema/0120_station_lists"), remakeStationLists,
                        SchemaStep::Kind::Structure)
            .declaring(stationListsDdl()),
        SchemaStep::sql(QStringLiteral("cashier/schema/0130_station_base_data")),
        // A stock row carries its item's search code, as long as the item's.
        SchemaStep::widenText(QStringLiteral("cashier/schema/0135_stock_search_code"),
                              QStringLiteral("cpkcb"), QStringLiteral("pyjsm"), 80),
        SchemaStep::run(QStringLiteral("cashier/schema/0140_station_settings_rows"),
                        basedata::seedSettingsRows),
        SchemaStep::sql(QStringLiteral("cashier/schema/0200_generated_points")),
        SchemaStep::sql(QStringLiteral("cashier/schema/0210_stock_documents")),
        // The stock sheets take their item's search code whole.
        SchemaStep::widenText(QStringLiteral("cashier/schema/0211_stock_in_search_code"),
                              QStringLiteral("cprkb"), QStringLiteral("pyjsm"), 80),
        SchemaStep::widenText(QStringLiteral("cashier/schema/0212_stock_out_search_code"),
                              QStringLiteral("cpckb"), QStringLiteral("pyjsm"), 80),
        SchemaStep::run(QStringLiteral("cashier/schema/0205_bill_line_tables"), createLineTables,
                        SchemaStep::Kind::Structure)
            .declaring(lineTablesDdl()),
        SchemaStep::sql(QStringLiteral("cashier/schema/0220_station_bills")),
        SchemaStep::sql(QStringLiteral("cashier/schema/0230_settlement_report_indexes")),
        SchemaStep::run(QStringLiteral("cashier/schema/0231_line_remark_index"), indexLineRemarks,
                        SchemaStep::Kind::Structure),
        SchemaStep::sql(QStringLiteral("cashier/schema/0250_bill_stock_taken")),
        SchemaStep::sql(QStringLiteral("cashier/schema/0251_station_reservations")),
        SchemaStep::sql(QStringLiteral("cashier/schema/0260_settlement_list_order")),
        SchemaStep::sql(QStringLiteral("cashier/schema/0261_marked_lines")),
        SchemaStep::run(QStringLiteral("cashier/schema/0270_long_report_indexes"), indexLongReports,
                        SchemaStep::Kind::Structure),
        // The main categories the reports sum by, in a database seeded with the earlier ones.
        SchemaStep::run(QStringLiteral("cashier/schema/0280_reported_categories"),
                        basedata::adoptReportedCategories, SchemaStep::Kind::Structure),
    };
}
