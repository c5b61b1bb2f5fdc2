#pragma once

#include "platform/db/database.h"

#include <QString>

// Makes every insert into (or update of, or delete from) one table fail, as a full disk or a
// lost server would, for as long as it lives; the trigger goes again with it (a PostgreSQL
// test schema outlives the test).
class FailingWrites {
public:
    enum class Write { Insert, Update, Delete };

    FailingWrites(Database& db, const QString& table, Write write = Write::Insert);
    ~FailingWrites();
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;

private:
    Database& db_;
    QString table_;
    QString trigger_;
};
