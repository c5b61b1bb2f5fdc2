#pragma once

#include "platform/db/database.h"
#include "shell/dbware.h"
#include "shell/global.h"
#include "tests/support/fixedclock.h"
#include "tests/support/scripteddialogs.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Where a test database lives. SQLite: a file in the test's own program folder.
// PostgreSQL: the server that the libpq environment names (PGHOST, PGPORT, PGUSER,
// PGDATABASE; scripts/test provides one), in a schema of this test process.
namespace testdb {
bool postgresAvailable();
ConnectionSettings settings(Backend backend, const QString& folder, const QString& schemaSuffix = {});
// A connection of Qt's own PostgreSQL driver to the server of `s`, under `name`, in its schema;
// not open when the server cannot be reached.
QSqlDatabase qtPostgres(const ConnectionSettings& s, const QString& name);
} // namespace testdb

// The fixture of every database test, run once per backend: a program folder of its own
// (VELOQUANT_HOME) with dat/ and the report templates, the settings object on its own ini
// file, the data module with both connections open on a database holding the full schema
// and nothing but its seed rows, fresh shared state, scripted dialogs and a fixed clock.
class DbTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override;
    void TearDown() override;

    Database& db() { return dbhouse->adoacccon; }
    Database& scratch() { return dbhouse->bdado; }
    QString home() const { return home_.path(); }
    // What a second connection to the test's database opens with (the two-desk tests).
    ConnectionSettings dbSettings() const { return testdb::settings(GetParam(), home_.path()); }

    // Counts the rows of a table; a condition may follow ("where khkh= :k" style is not
    // needed: tests read their own rows with Query).
    qint64 rowCount(const QString& table);

    ScriptedDialogs dialogs;
    FixedClock clock;

private:
    QTemporaryDir home_;
    std::unique_ptr<Tdbhouse> dataModule_;
};

// Runs every TEST_P of the suite on both backends: ".../SQLite" and ".../PostgreSQL".
#define VQ_DB_TESTS(Suite)                                                                                   \
    INSTANTIATE_TEST_SUITE_P(                                                                                \
        Backends, Suite, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),                            \
        [](const ::testing::TestParamInfo<Backend>& info) { return backendName(info.param).toStdString(); })
