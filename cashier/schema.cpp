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

void remakeStationLists(Database& db) {
    for (const OldTable& t : oldTables) {
        for (const QString& index : t.indexes)
            db.execute(QStringLiteral("drop index %1").arg(index));
        db.execute(QStringLiteral("alter table %1 rename to %1_0100").arg(QString::fromLatin1(t.name)));
    }
    QFile file(QStringLiteral(":/cashier/schema/0120_station_lists.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("cannot read the station lists' script"));
    const QString script = dialect::translateDdl(QString::fromUtf8(file.readAll()), db.backend());
    for (const QString& statement : dialect::splitStatements(script))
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

} // namespace

QList<SchemaStep> cashierSchemaSteps() {
    return {
        SchemaStep::sql(QStringLiteral("cashier/schema/0100_grid_tables")),
        SchemaStep::sql(QStringLiteral("cashier/schema/0110_bill_number_register")),
        SchemaStep::run(QStringLiteral("cashier/schema/0120_station_lists"), remakeStationLists,
                        SchemaStep::Kind::Structure),
        SchemaStep::sql(QStringLiteral("cashier/schema/0130_station_base_data")),
        // A stock row carries its item's search code, as long as the item's.
        SchemaStep::widenText(QStringLiteral("cashier/schema/0135_stock_search_code"),
                              QStringLiteral("cpkcb"), QStringLiteral("pyjsm"), 80),
        SchemaStep::run(QStringLiteral("cashier/schema/0140_station_settings_rows"),
                        basedata::seedSettingsRows),
        SchemaStep::sql(QStringLiteral("cashier/schema/0200_generated_points")),
        SchemaStep::sql(QStringLiteral("cashier/schema/0210_station_bills")),
    };
}
