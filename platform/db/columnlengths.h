#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>

// The characters each typed-text column holds, as the schema declares it: TEXT(n) and CODE(n)
// of the neutral DDL (platform/db/dialect.h), a table made again losing its earlier columns, a
// column widened later taking its new length. SQLite stores a longer text whole and PostgreSQL
// refuses it (or, for a CODE column, stores it whole too): the boxes, the grids and the last
// check of every written statement take the length from here, so that both keep the same texts.
// Characters as PostgreSQL counts them: a character beyond the basic plane is one.
class ColumnLengths {
public:
    ColumnLengths() = default;
    ColumnLengths(const ColumnLengths&) = delete;
    ColumnLengths& operator=(const ColumnLengths&) = delete;

    // Reads the declarations of a neutral DDL script: "create table", "alter table ... add
    // [column]" and "alter table ... alter column ... type". Other statements are passed over.
    void declare(const QString& neutralScript);

    // The characters the column holds; 0 when it is not a typed text of the schema. Names are
    // compared without regard to case.
    int textLength(const QString& table, const QString& column) const;

    struct Column {
        QString table;
        QString column;
        int length = 0;
    };
    QList<Column> columns() const; // every text column, by table and column name

    // The length of the column each placeholder of a written statement goes into, by the
    // placeholder's lower-case name: "insert into t (a, b) values (:x, :y)", "update t set a= :x"
    // and an insert's "on conflict ... do update set a= :x". A placeholder inside an expression
    // is not a column's value and has none. Kept for each statement text.
    QHash<QString, int> placeholderLengths(const QString& statement) const;

private:
    QHash<QString, int> findPlaceholderLengths(const QString& statement) const;
    void addSetList(const QString& table, const QString& sets, QHash<QString, int>& out) const;
    static void take(QHash<QString, int>& out, const QString& placeholder, int length);

    QHash<QString, QHash<QString, int>> tables_; // lower-case names
    mutable QMutex mutex_;
    mutable QHash<QString, QHash<QString, int>> byStatement_;
};
