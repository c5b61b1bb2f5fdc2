#pragma once

#include "platform/crypto/passwordhash.h"

#include <QHash>
#include <QMutex>
#include <QString>

// A stored password hash for the rows a fixture writes. A hash costs tens of milliseconds, so
// the test program makes one per password text and every row with that password shares it.
inline QString storedPasswordHash(const QString& password) {
    static QMutex mutex;
    static QHash<QString, QString> hashes;
    const QMutexLocker locker(&mutex);
    auto it = hashes.find(password);
    if (it == hashes.end())
        it = hashes.insert(password, hashPassword(password));
    return *it;
}
