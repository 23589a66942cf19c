#pragma once
// The join password of a protected game as it travels in the client's
// hello: never the password itself. A non-empty password travels as the hex
// text of a keyed BLAKE2b digest (libsodium) of its lower-cased UTF-16 units
// under the program's fixed key; an empty one travels empty. The host
// digests its own password the same way and compares in constant time, so
// letter case still does not matter and the password is never on the wire,
// in a log or on screen. (A captured hello can still be replayed into the
// same game, as with a password in clear.)

#include "ge_baselib/BLWString.h"

// The text that travels for the password: empty for an empty password, else
// 64 lower-case hex digits.
BLWString DigestJoinPassword(const BLWString& password);

// Whether the text received in a hello admits a client to a game protected
// by the password (an empty password admits only an empty text).
bool JoinPasswordMatches(const BLWString& received, const BLWString& password);
