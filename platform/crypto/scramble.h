#pragma once

#include <QString>

// The password scramble: a keyed HMAC-SHA-256 of the text's UTF-8 bytes, as lower-case hex
// (64 characters). Deterministic and equal exactly for equal texts; never reversible, so no
// password is ever stored in clear. The key is a setting of the installation.
QString lock(const QString& key, const QString& text);
