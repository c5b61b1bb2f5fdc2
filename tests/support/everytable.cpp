#include "tests/support/everytable.h"

#include "platform/db/dialect.h"
#include "platform/db/query.h"

namespace everytable {

namespace {

enum class Kind { Skip, Integer, Number, Boolean, Date, DateTime, Text, Bytes };

struct Column {
    QString name;
    Kind kind;
};

// A column's kind by its declared type. SQLite declares dates and times as plain "text"
// (sized texts are varchar), so there they get a date, which they store as text alike.
Kind kindOf(Backend backend, QString type, bool identity) {
    type = type.toLower();
    if (identity)
        return Kind::Skip;
    if (type.contains(u"int"))
        return Kind::Integer;
    if (type.contains(u"numeric") || type.contains(u"real") || type.contains(u"double") ||
        type.contains(u"float"))
        return Kind::Number;
    if (type == u"boolean")
        return Kind::Boolean;
    if (type.startsWith(u"timestamp"))
        return Kind::DateTime;
    if (type == u"date" || (backend == Backend::SQLite && type == u"text"))
        return Kind::Date;
    if (type == u"blob" || type == u"bytea")
        return Kind::Bytes;
    return Kind::Text;
}

QList<Column> columnsOf(Database& db, const QString& table) {
    const bool sqlite = db.backend() == Backend::SQLite;
    Query q(db, sqlite ? QStringLiteral("select name, type, pk as ident from pragma_table_info(:t)")
                       : QStringLiteral("select column_name as name, data_type as type, "
                                        "case when is_identity = :yes then 1 else 0 end as ident "
                                        "from information_schema.columns where table_schema = "
                                        "current_schema() and table_name = :t order by ordinal_position"));
    q.bind(QStringLiteral("t"), table);
    if (!sqlite)
        q.bind(QStringLiteral("yes"), QStringLiteral("YES"));
    q.exec();
    QList<Column> columns;
    while (q.next()) {
        const QString type = q.text(QStringLiteral("type"));
        // On SQLite only an integer primary key is filled by the database.
        const bool identity =
            q.integer(QStringLiteral("ident")) == 1 && (!sqlite || type.toLower() == u"integer");
        columns.append({q.text(QStringLiteral("name")), kindOf(db.backend(), type, identity)});
    }
    return columns;
}

void bindValue(Query& q, const Column& c, int n, const QDate& day) {
    const QDate date = day.addDays(n - 2);
    switch (c.kind) {
    case Kind::Integer:
        q.bindInt(c.name, n);
        return;
    case Kind::Number:
        q.bindNumber(c.name, n + 0.1234);
        return;
    case Kind::Boolean:
        q.bindBool(c.name, n % 2 == 1);
        return;
    case Kind::Date:
        q.bindDate(c.name, date);
        return;
    case Kind::DateTime:
        q.bindDateTime(c.name, date.startOfDay());
        return;
    case Kind::Bytes:
        q.bindBytes(c.name, QByteArray::number(n));
        return;
    case Kind::Text:
        q.bind(c.name, QString::number(n));
        return;
    case Kind::Skip:
        return;
    }
}

// The program's tables: those of the shop's data, not the database layer's own bookkeeping
// (the steps applied, the marks that commits leave).
QStringList programTables(Database& db) {
    QStringList tables = dialect::tableNames(db);
    tables.removeAll(QStringLiteral("schema_steps"));
    tables.removeAll(QStringLiteral("commit_marks"));
    return tables;
}

} // namespace

QMap<QString, QStringList> contents(Database& db) {
    QMap<QString, QStringList> tables;
    for (const QString& table : programTables(db)) {
        // The table names come from the database's own catalogue.
        Query q(db, QStringLiteral("select * from ") + table);
        q.exec();
        QStringList rows;
        while (q.next()) {
            QStringList values;
            for (const QString& column : q.columns())
                values << q.value(column).toString();
            rows << values.join(u'|');
        }
        rows.sort();
        tables.insert(table, rows);
    }
    return tables;
}

void addThreeRows(Database& db, const QDate& day) {
    for (const QString& table : programTables(db)) {
        QList<Column> columns = columnsOf(db, table);
        columns.removeIf([](const Column& c) { return c.kind == Kind::Skip; });
        QStringList names, parameters;
        for (const Column& c : columns) {
            names << c.name;
            parameters << u':' + c.name;
        }
        // Table and column names come from the database's own catalogue.
        const QString statement = QStringLiteral("insert into %1(%2) values(%3)")
                                      .arg(table, names.join(u','), parameters.join(u','));
        for (int n = 1; n <= 3; ++n) {
            Query q(db, statement);
            for (const Column& c : columns)
                bindValue(q, c, n, day);
            q.exec();
        }
    }
}

} // namespace everytable
