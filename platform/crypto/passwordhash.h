#pragma once

#include <QString>

// Stored passwords: salted slow hashes, never the password nor a fast digest of it. Card and
// operator passwords are short numbers, so a fast digest falls to trying every number; each
// try of an Argon2id hash (libsodium at its interactive limits: 64 MiB and some tens of
// milliseconds) costs as much as a login does.

// The longest stored form: a column that holds a hash is at least this wide.
inline constexpr int kPasswordHashWidth = 128;

// A fresh hash of the password's UTF-8 bytes, in libsodium's self-describing text form
// ("$argon2id$v=19$m=...,t=...,p=1$salt$hash", ASCII). Two hashes of one password differ.
// Throws std::bad_alloc when the memory the hash needs cannot be had.
QString hashPassword(const QString& password);

// Whether the typed password is the one the stored hash was made from. False for an empty,
// malformed or foreign stored value (a clear text, an old digest): it never matches.
bool verifyPassword(const QString& typed, const QString& storedHash);

// One hash of the text for the whole run, made at its first use: for the shipped passwords that
// are no secret (the default card password, a new database's first super-user password), so
// that every card or database given one does not pay a slow hash again.
QString runWideHash(const QString& text);
