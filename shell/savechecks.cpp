/*
 * Keeps two registries for the whole run, one save check per table and one calculation per list
 * query, and supplies the small tests and corrections that checks are built from. Registration has
 * to come before the lookup that needs it, and a second registration under the same key replaces
 * the first. Table names are matched in any case, list query names exactly.
 */
#include "shell/savechecks.h"

#include "platform/db/query.h"

#include <QHash>

namespace {

// Built on the first call, so a registration can come at any time without depending on the order
// in which globals are set up.
QHash<QString, SaveCheck>& saveChecks() {
    static QHash<QString, SaveCheck> checks;
    return checks;
}

QHash<QString, CalculatedFields>& calculatedFields() {
    static QHash<QString, CalculatedFields> fields;
    return fields;
}

} // namespace

void registerSaveCheck(const QString& table, SaveCheck check) {
    saveChecks().insert(table.toLower(), std::move(check));
}

SaveCheck saveCheckFor(const QString& table) {
    return saveChecks().value(table.toLower());
}

void registerCalculatedFields(const QString& listQuery, CalculatedFields fields) {
    calculatedFields().insert(listQuery, std::move(fields));
}

void computeCalculatedFields(const QString& listQuery, RowValues& row) {
    // A query without a registration yields an empty function, which tests false, and the row
    // stays as fetched.
    if (const CalculatedFields fields = calculatedFields().value(listQuery))
        fields(row);
}

namespace savecheck {

bool exists(Database& db, const QString& statement, const QString& param, const QString& value) {
    Query q(db, statement);
    q.bind(param, value);
    q.exec();
    return q.next() && q.number(QStringLiteral("expr1001")) > 0;
}

SaveCheckResult missingField(const RowValues& row,
                             std::initializer_list<std::pair<const char*, const char*>> needed) {
    for (const auto& [column, caption] : needed)
        if (row.isEmpty(column))
            return SaveCheckResult::refuse(QString::fromUtf8(caption) + QStringLiteral("不能为空！"),
                                           QString::fromLatin1(column));
    return SaveCheckResult::post();
}

void defaultIfEmpty(RowValues& row, const QString& column, const QVariant& value) {
    if (row.isEmpty(column))
        row.setValue(column, value);
}

void trim(RowValues& row, const char* column) {
    // An empty field is skipped, so a null is not turned into an empty string.
    if (!row.isEmpty(column))
        row.setValue(column, row.text(column).trimmed());
}

// The one name in param serves twice, as the statement's placeholder and as the column read from
// the row. The statement also needs an iid placeholder; a missing id is bound as 0.
bool heldByAnother(Database& db, const QString& statement, const QString& param, const RowValues& row) {
    Query q(db, statement);
    q.bind(param, row.text(param)).bindInt("iid", row.value("iid").toLongLong());
    q.exec();
    return q.next() && q.number(QStringLiteral("expr1001")) > 0;
}

} // namespace savecheck
