/*
 * Sets the declared text column lengths against the catalogue of a live database, on the backend
 * the test parameter names. The schema steps supply the declared list and realColumns() the real
 * one, keyed alike by table and column. The test walks both ways, so a column known to one side
 * alone is reported as well as one whose length differs. Mismatches gather in one list, so a
 * single run shows them all, and a few lengths are then pinned by number.
 */
#include "platform/db/columnlengths.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "tests/support/dbfixture.h"

#include <QMap>
#include <QRegularExpression>

// The column lengths the windows and statements hold texts to are those the database has: the
// one place that knows them cannot drift from the schema it is read from.
class SchemaLengths : public DbTest {
protected:
    struct Column {
        QString type; // varchar, citext, text, ...
        int length = 0;
    };
    // Every column of the program's tables, by "table.column".
    QMap<QString, Column> realColumns() {
        QMap<QString, Column> found;
        if (GetParam() == Backend::PostgreSQL) {
            // current_schema() keeps out tables of the same name in other schemas. udt_name is
            // read because it says varchar where data_type would say "character varying", and the
            // test compares with the short name.
            Query q(db(), "select table_name, column_name, udt_name, character_maximum_length as n "
                          "from information_schema.columns where table_schema = current_schema()");
            q.exec();
            while (q.next())
                found.insert(q.text("table_name") + u'.' + q.text("column_name"),
                             {q.text("udt_name"), int(q.integer("n"))});
        } else {
            // The pattern is anchored at both ends: varchar(20) becomes type varchar with length
            // 20, while text keeps its own type name and length 0.
            static const QRegularExpression varchar(QStringLiteral(R"(^varchar\((\d+)\)$)"),
                                                    QRegularExpression::CaseInsensitiveOption);
            Query q(db(), "select m.name as t, p.name as c, p.type as type from sqlite_master m "
                          "join pragma_table_info(m.name) p where m.type = :kind");
            q.bind("kind", "table").exec();
            while (q.next()) {
                const QRegularExpressionMatch m = varchar.match(q.text("type"));
                // The map's keys are case-sensitive and SQLite reports names as they were
                // declared, so both parts are lowered to meet the declared names.
                found.insert(q.text("t").toLower() + u'.' + q.text("c").toLower(),
                             {m.hasMatch() ? QStringLiteral("varchar") : q.text("type"),
                              m.hasMatch() ? m.captured(1).toInt() : 0});
            }
        }
        found.remove(QStringLiteral("schema_steps.id")); // the steps' own register
        return found;
    }
};

TEST_P(SchemaLengths, EveryTextColumnHasTheLengthTheDatabaseGaveIt) {
    const std::shared_ptr<const ColumnLengths> lengths = SchemaRunner(mainSchemaSteps()).columnLengths();
    ASSERT_EQ(db().columnLengths()->columns().size(), lengths->columns().size())
        << "the database was given them";
    const QMap<QString, Column> real = realColumns();
    const bool pg = GetParam() == Backend::PostgreSQL;
    QStringList wrong;
    // For a column declared as 80, a real length of 60 passes on SQLite and 100 does not; on
    // PostgreSQL both are wrong.
    for (const ColumnLengths::Column& c : lengths->columns()) {
        const QString name = c.table + u'.' + c.column;
        const auto r = real.constFind(name);
        if (r == real.constEnd())
            wrong << name + QStringLiteral(": no such column");
        else if (pg && r->type == QStringLiteral("citext"))
            continue; // CODE(n): no length on the server, held to n by the program
        else if (r->type != QStringLiteral("varchar"))
            wrong << name + QStringLiteral(": ") + r->type;
        // SQLite keeps the length a column was made with; a widened one says less there.
        else if (pg ? r->length != c.length : r->length > c.length)
            wrong << QStringLiteral("%1: %2 in the database, %3 declared")
                         .arg(name)
                         .arg(r->length)
                         .arg(c.length);
    }
    // The way back: textLength() giving 0 counts as undeclared. The key is cut at its first dot,
    // so userk.dm asks for table userk and column dm.
    for (auto r = real.constBegin(); r != real.constEnd(); ++r)
        if ((r->type == QStringLiteral("varchar") || r->type == QStringLiteral("citext")) &&
            lengths->textLength(r.key().section(u'.', 0, 0), r.key().section(u'.', 1)) == 0)
            wrong << r.key() + QStringLiteral(": a text column without a declared length");
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
    EXPECT_EQ(lengths->textLength("czpzb", "skfs"), 20);
    EXPECT_EQ(lengths->textLength("fkb", "bzsm"), 245) << "widened after it was made";
    EXPECT_EQ(lengths->textLength("ftb", "fjmc"), 80) << "made again by the station lists";
    EXPECT_EQ(lengths->textLength("ftxhmxb", "xmmcbz"), 120) << "a bill line table made by code";
}

VQ_DB_TESTS(SchemaLengths);
