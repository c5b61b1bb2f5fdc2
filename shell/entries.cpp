/*
 * Keeps the window factories in a table keyed by menu item.
 */
#include "shell/entries.h"

#include <QHash>

namespace {

QHash<QString, WindowFactory>& factories() {
    static QHash<QString, WindowFactory> table;
    return table;
}

} // namespace

void registerWindow(const QString& item, WindowFactory factory) {
    // Registering an item again replaces its earlier factory.
    factories().insert(item, std::move(factory));
}

const WindowFactory* registeredWindow(const QString& item) {
    const auto it = factories().constFind(item);
    // The pointer leads into the table, so a later registerWindow can invalidate it.
    return it == factories().constEnd() ? nullptr : &it.value();
}
