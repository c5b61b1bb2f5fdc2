#include "platform/crypto/passwordhash.h"

#include <QHash>
#include <QMutex>
#include <new>
#include <sodium.h>
#include <stdexcept>

static_assert(crypto_pwhash_STRBYTES <= kPasswordHashWidth, "the hash column is too narrow");

namespace {

// libsodium wants one sodium_init before its first use; a static's start runs it once, on
// whichever thread comes first.
void ensureSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

} // namespace

QString hashPassword(const QString& password) {
    ensureSodium();
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::bad_alloc(); // its only failure: the memory it needs could not be had
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& typed, const QString& storedHash) {
    // A hash is short printable ASCII; anything else was never made here and is not handed on.
    if (storedHash.isEmpty() || storedHash.size() >= qsizetype(crypto_pwhash_STRBYTES))
        return false;
    for (QChar c : storedHash)
        if (c.unicode() < 0x21 || c.unicode() > 0x7e)
            return false;
    ensureSodium();
    const QByteArray stored = storedHash.toLatin1(); // NUL-terminated
    const QByteArray bytes = typed.toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size())) == 0;
}

QString runWideHash(const QString& text) {
    static QMutex mutex;
    static QHash<QString, QString> hashes;
    const QMutexLocker locker(&mutex);
    auto it = hashes.find(text);
    if (it == hashes.end())
        it = hashes.insert(text, hashPassword(text));
    return *it;
}
