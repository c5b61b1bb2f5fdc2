#pragma once

#include "platform/db/resultrows.h"

#include <cstddef>
#include <vector>

struct sqlite3_stmt;

// The rows of a SQLite result, read in one pass, each cell kept as SQLite returned it (an
// integer, a real, a text or bytes, or NULL) one after the other in a few large blocks; a
// cell is converted as the statement converts it when something reads it. A year's list of
// bills takes a tenth of the memory of a QVariant (and a string) a cell, and far less time.
class SqliteRows final : public StoredRows {
public:
    explicit SqliteRows(int columns) : columns_(columns) {}
    ~SqliteRows() override;
    SqliteRows(const SqliteRows&) = delete;
    SqliteRows& operator=(const SqliteRows&) = delete;

    // Appends the statement's current row.
    void add(sqlite3_stmt* stmt);

    int size() const override { return int(rows_.size()); }
    QVariant value(int row, int column) const override;
    bool number(int row, int column, double* out) const override;
    // As the statement reads its current row: NULL, and an integer (or NULL, read as 0)
    // without the way through QVariant.
    bool isNull(int row, int column) const;
    bool integer(int row, int column, qint64* out) const;

private:
    struct Block {
        unsigned char* data;
        std::size_t size;
    };
    unsigned char* room(std::size_t bytes);
    const unsigned char* cell(int row, int column) const;

    int columns_;
    std::vector<const unsigned char*> rows_; // where each row begins
    std::vector<Block> blocks_;
    std::size_t used_ = 0;           // of the last block
    std::vector<unsigned char> row_; // the row being added
};
