#pragma once

#include <QString>
#include <functional>

class Query;

// A list window's statement, built from its filled boxes, with the values to bind: for
// QueryGrid::open, and for the totals that take the same conditions.
struct ListSelect {
    QString statement;
    std::function<void(Query&)> bind;
};
