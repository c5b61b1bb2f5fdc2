#pragma once

#include "platform/db/columnlengths.h"
#include "platform/db/database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// One step of a database's schema. Steps are applied once each, in list order, and their
// ids recorded in the table schema_steps, so that a later version adds tables and columns
// to an existing database without touching its rows.
struct SchemaStep {
    enum class Kind {
        Structure, // tables, columns, indexes, data changes: applied once
        Seed,      // rows that a new database starts with: applied once, and again by the
                   // test fixture after it empties the tables
    };
    QString id;        // "cards/schema/0100_card_types": the resource ":/<id>.sql"
    Kind kind = Kind::Structure;
    QString resource;  // neutral DDL or seed statements (see dialect::translateDdl), or
    std::function<void(Database&)> code; // a step that needs the program's own values
    QString declared;                    // what `code` makes, as neutral DDL, for the column lengths
    QStringList formerIds; // the ids the step had before it moved: a database that recorded one has it

    // The step under an id it was recorded with before (its table moved to another subsystem).
    SchemaStep formerly(const QString& formerId) &&;
    // A code step that makes the tables or columns of this neutral DDL.
    SchemaStep declaring(const QString& neutralDdl) &&;
    // The neutral DDL of the step: its resource's, or what its code declares. Throws DbError
    // when the resource cannot be read.
    QString neutralDdl() const;

    static SchemaStep sql(const QString& id, Kind kind = Kind::Structure);
    static SchemaStep run(const QString& id, std::function<void(Database&)> code,
                          Kind kind = Kind::Seed);
    // Makes a text column hold up to `length` characters (SQLite keeps any length already).
    static SchemaStep widenText(const QString& id, const QString& table, const QString& column, int length);
};

class SchemaRunner {
public:
    explicit SchemaRunner(QList<SchemaStep> steps) : steps_(std::move(steps)) {}

    // Applies every step the database has not seen yet; each step in its own transaction, and
    // gives the database the column lengths. Returns the number of steps applied. Throws
    // DbError naming the failed step.
    int apply(Database& db) const;

    // The characters each typed-text column holds after every step (the database is given them
    // when the steps are applied). Throws DbError when a step's resource cannot be read.
    std::shared_ptr<const ColumnLengths> columnLengths() const;

    // Empties every table (identities start again) and reapplies the seed steps.
    void resetRows(Database& db) const;

    const QList<SchemaStep>& steps() const { return steps_; }

private:
    void runStep(Database& db, const SchemaStep& step) const;

    QList<SchemaStep> steps_;
};
