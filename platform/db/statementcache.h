#pragma once

#include "platform/db/statement.h"

#include <QSet>
#include <QString>
#include <memory>
#include <unordered_map>
#include <vector>

// The prepared statements of one connection, by text. A statement is taken for one use and
// given back; two uses of one text at once get two statements. The least recently used
// texts go when more than `capacity` statements are kept.
class StatementCache {
public:
    explicit StatementCache(int capacity = 256) : capacity_(capacity) {}
    ~StatementCache() { releaseAll(); }
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // A kept statement of this text, or nullptr when none is free.
    std::unique_ptr<Statement> take(const QString& text);
    // Marks a freshly prepared statement as of this generation and taken.
    void adopt(Statement& statement);
    // Keeps a statement after its use: its rows are let go of first. One of an earlier
    // generation, dead or broken is thrown away.
    void giveBack(std::unique_ptr<Statement> statement);

    // A transaction begins or ends: every statement taken lets go of its read (Statement::endRead).
    void endReads();
    // The schema changed: the kept statements go, and those taken go when given back.
    void dropKept();
    // The connection closes: every statement lets go of its native handle now.
    void releaseAll();

    quint64 generation() const { return generation_; }
    int nextSerial() { return ++serial_; }

private:
    void evictOldest();
    void letGoOfKept(void (Statement::*how)());

    struct Kept {
        std::vector<std::unique_ptr<Statement>> free;
        quint64 lastUse = 0;
    };
    std::unordered_map<QString, Kept> kept_;
    QSet<Statement*> taken_;
    int keptCount_ = 0;
    int capacity_;
    quint64 generation_ = 1;
    quint64 tick_ = 0;
    int serial_ = 0;
};
