/*
 * Moves statements between two sets: kept_ owns the idle ones by text, while taken_ only points at
 * those a caller owns. A caller that gets nullptr from take() prepares a statement itself and
 * registers it with adopt(); both ways end in giveBack(). Raising generation_ makes statements
 * still in use stale, so they are discarded on return.
 */
#include "platform/db/statementcache.h"

namespace {

// Copies of one text kept at most: more are needed only while uses of it nest.
constexpr size_t kCopiesPerText = 4;

} // namespace

std::unique_ptr<Statement> StatementCache::take(const QString& text) {
    const auto found = kept_.find(text);
    if (found == kept_.end() || found->second.free.empty())
        return nullptr;
    std::unique_ptr<Statement> statement = std::move(found->second.free.back());
    found->second.free.pop_back();
    if (found->second.free.empty())
        kept_.erase(found);
    --keptCount_;
    taken_.insert(statement.get());
    statement->clearValues();
    return statement;
}

void StatementCache::adopt(Statement& statement) {
    statement.generation = generation_;
    taken_.insert(&statement);
}

void StatementCache::giveBack(std::unique_ptr<Statement> statement) {
    if (!statement)
        return;
    // This comes before every way out that destroys the statement, or endReads() would follow a
    // dangling pointer.
    taken_.remove(statement.get());
    if (statement->dead())
        return;
    if (statement->broken || statement->generation != generation_) {
        statement->discard();
        return;
    }
    statement->reset();
    Kept& kept = kept_[statement->text()];
    kept.lastUse = ++tick_;
    if (kept.free.size() >= kCopiesPerText) {
        statement->discard();
        return;
    }
    kept.free.push_back(std::move(statement));
    // Eviction removes a text with all its copies: at 257 kept and a capacity of 256, an oldest
    // text with three copies leaves 254.
    if (++keptCount_ > capacity_)
        evictOldest();
}

void StatementCache::endReads() {
    for (Statement* statement : std::as_const(taken_))
        statement->endRead();
}

void StatementCache::evictOldest() {
    auto oldest = kept_.end();
    for (auto it = kept_.begin(); it != kept_.end(); ++it)
        if (!it->second.free.empty() &&
            (oldest == kept_.end() || it->second.lastUse < oldest->second.lastUse))
            oldest = it;
    if (oldest == kept_.end())
        return;
    for (auto& statement : oldest->second.free)
        statement->discard();
    keptCount_ -= int(oldest->second.free.size());
    kept_.erase(oldest);
}

void StatementCache::letGoOfKept(void (Statement::*how)()) {
    for (auto& [text, kept] : kept_)
        for (auto& statement : kept.free)
            ((*statement).*how)();
    kept_.clear();
    keptCount_ = 0;
}

// Statements in use keep their old generation number, which giveBack() compares.
void StatementCache::dropKept() {
    letGoOfKept(&Statement::discard);
    ++generation_;
}

void StatementCache::releaseAll() {
    letGoOfKept(&Statement::release);
    // Callers still own these objects, so they are released but not destroyed.
    for (Statement* statement : std::as_const(taken_))
        statement->release();
    taken_.clear();
    ++generation_;
}
