#pragma once

#include <QString>
#include <functional>

class Query;

// A list statement of a station window with the values it binds, for its grid, a report or an
// export.
struct Listing {
    QString statement;
    std::function<void(Query&)> bind;
};
