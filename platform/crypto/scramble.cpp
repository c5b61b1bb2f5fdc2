/*
 * Turns a text into its keyed digest; Qt takes message before key.
 */
#include "platform/crypto/scramble.h"

#include <QMessageAuthenticationCode>

QString lock(const QString& key, const QString& text) {
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(text.toUtf8(), key.toUtf8(), QCryptographicHash::Sha256).toHex());
}
