/*
 * Fills list tables with one row each whose names are as long as their columns allow. add walks a
 * fixed table of rows, asks the database for each long column's length through of, and lets text
 * build a name of that length.
 */
#include "tests/support/longnames.h"

#include "cashier/stations.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QStringList>

namespace longnames {

namespace {

// A column goes into texts instead of longColumns when it needs a particular value, such as 否 in
// qyf, which a filler name would not give.
struct Row {
    const char* table;
    QStringList longColumns;                  // each at its full length
    QList<std::pair<QString, QString>> texts; // what the row needs to show in its list
};

} // namespace

// The loop leaves room for the closing character: length 7 gives six from the cycle, 很长的名字很, and
// then 尾. Length 1 gives 尾 alone, 0 or less an empty text.
QString text(int length) {
    static const QString cycle = QStringLiteral("很长的名字");
    QString name;
    for (int i = 0; i + 1 < length; ++i)
        name += cycle.at(i % cycle.size());
    return length > 0 ? name + u'尾' : name;
}

QString of(Database& db, const QString& table, const QString& column) {
    return text(db.textLength(table, column));
}

void add(Database& db) {
    const QList<Row> rows = {
        {"fyklxb", {"klx"}, {}},
        {"js_xmb", {"sflb"}, {}},
        {"js_jsb", {"sflb"}, {{"qyf", "否"}}},
        {"userk", {"dm", "loginuser", "userid"}, {}},
        {"fwydjb", {"ygxm", "gw", "bmmc"}, {}},
        {"qddwb", {"dwbh", "dwmc", "bz"}, {}},
        {"ftb", {"fjh", "fjmc", "ftlx"}, {{"fjzt", stations::freeState}}},
        {"sfxmb", {"xmmc", "dl", "xl", "dw"}, {}},
        {"cpkcb", {"cplb", "xmmc", "dw"}, {}},
        {"ftlxb", {"ftlx"}, {}},
        {"dwb", {"dwmc"}, {}},
        {"gwmcb", {"gwmc"}, {}},
        {"bmmcb", {"bmmc"}, {}},
        {"xlb", {"xllx"}, {}},
        {"tcmlb", {"tcmc"}, {}},
        {"x_wpb", {"wpbh", "wpmc", "dw"}, {}},
        {"js_spmcb", {"spbh", "spmc", "dw"}, {}},
    };
    for (const Row& row : rows) {
        // The same list names the columns and the parameters: dm and loginuser become
        // "(dm,loginuser) values(:dm,:loginuser)".
        QStringList columns = row.longColumns;
        for (const auto& [column, value] : row.texts)
            columns << column;
        // Table and column names are the fixed ones above.
        Query q(db, QStringLiteral("insert into %1(%2) values(:%3)")
                        .arg(QString::fromLatin1(row.table), columns.join(u','),
                             columns.join(QStringLiteral(",:"))));
        for (const QString& column : row.longColumns)
            q.bind(column, of(db, QString::fromLatin1(row.table), column));
        for (const auto& [column, value] : row.texts)
            q.bind(column, value);
        q.exec();
    }
}

} // namespace longnames
