#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace sys {

// Users' passwords are never stored or compared in the clear: the user table
// keeps a salted, slow hash in the text form
//
//     pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>
//
// (PBKDF2-HMAC-SHA256, a random 16-byte salt, a 32-byte hash; 90 characters
// with the default iteration count, at most 92). The iteration count
// travels with the hash, so raising the default later does not invalidate
// stored passwords.
//
// A user without a password keeps an empty text: hashPassword("") is "", and
// only an empty candidate matches it. The single-user start without a login
// dialog depends on telling "no password" apart from every hash.

// Iterations of new hashes: a few tenths of a second on a current desktop, which
// a login pays once and a guesser pays for every guess.
inline constexpr int defaultPasswordIterations = 100000;
// Stored hashes with more iterations than this are refused as damaged, so that a
// tampered row cannot make a login spin for hours.
inline constexpr int maximumPasswordIterations = 10000000;

// The stored form of `password` (UTF-8) with a fresh random salt; "" for "".
// Throws sys::Error for iterations outside 1..maximumPasswordIterations.
QString hashPassword(const QString& password, int iterations = defaultPasswordIterations);

// Whether `password` is the one `stored` was made from. "" matches only "";
// a stored text that is not of the form above (clear text, damaged) matches
// nothing. The comparison of the hashes takes the same time wherever they
// differ, and an answer without a hash to compare (an empty or damaged stored
// text) comes no sooner than one against a hash of the default strength.
bool verifyPassword(const QString& password, const QString& stored);

// For an identifier nobody has: false, after the work verifyPassword spends on
// a hash of the default strength, so that how soon a login answers does not
// tell which identifiers exist.
bool verifyPasswordOfNobody(const QString& password);

// Whether `stored` is a hash of the form above (not empty, not clear text).
bool isPasswordHash(const QString& stored);

// PBKDF2 with HMAC-SHA256 (RFC 8018): `length` bytes derived from the password
// and salt in `iterations` rounds. Throws sys::Error for iterations or length
// below 1.
QByteArray pbkdf2Sha256(QByteArrayView password, QByteArrayView salt, int iterations, int length);

// Byte-wise equality whose time depends on the lengths only.
bool constantTimeEquals(QByteArrayView a, QByteArrayView b);

} // namespace sys
