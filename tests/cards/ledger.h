#pragma once

#include "platform/db/query.h"
#include "tests/support/twodesks.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <utility>

// What the two-desk tests read back: the ledger of a card, the numbers used, the desks' failures.
namespace ledger {

// One change of a card's balance as a voucher or receipt showed it: before and after.
using Step = std::pair<double, double>;

// How many steps do not fit into one chain from `start` to `end`, in whatever order the
// desks ran them: every step must begin where another one (or the start) ended. A voucher
// that showed a balance read before another desk changed it breaks the chain.
inline int brokenLinks(double start, double end, const QList<Step>& steps) {
    QMap<qint64, int> open; // balance in ten-thousandths -> starts minus ends
    const auto key = [](double v) { return std::llround(v * 10000); };
    ++open[key(start)];
    --open[key(end)];
    for (const auto& [before, after] : steps) {
        --open[key(before)];
        ++open[key(after)];
    }
    int broken = 0;
    for (int n : open)
        broken += n > 0 ? n : 0;
    return broken;
}

// A one-number statement's result (its column "v"); 0 for none.
inline double number(Database& db, const QString& statement, const QString& khkh = {}) {
    Query q(db, statement);
    if (!khkh.isEmpty())
        q.bind("k", khkh);
    q.exec();
    return q.next() ? q.number("v") : 0;
}

// The values of a statement's column "v", as text.
inline QStringList column(Database& db, const QString& statement) {
    Query q(db, statement);
    q.exec();
    QStringList values;
    while (q.next())
        values << q.text("v");
    return values;
}

// A desk may be refused (it is told why), never fail with anything else.
inline void expectNoFailures(const std::array<twodesks::Desk, 2>& desks) {
    for (const auto& d : desks)
        EXPECT_TRUE(d.failures.isEmpty()) << d.failures.join(u'\n').toStdString();
}

// Numbers that occur more than once in the list.
inline int repeated(const QStringList& numbers) {
    QMap<QString, int> seen;
    for (const QString& n : numbers)
        ++seen[n];
    int twice = 0;
    for (int n : seen)
        twice += n > 1 ? n - 1 : 0;
    return twice;
}

} // namespace ledger
