#pragma once
// The join password of a protected game as it travels in the client's
// hello: never the password itself, and never the same twice. When a
// connection is accepted the host sends it a fresh random challenge; the
// client's hello carries the hex text of a keyed BLAKE2b digest (libsodium)
// of that challenge under a key drawn from the lower-cased UTF-16 units of
// the password. The host digests its own password over the same challenge
// and compares in constant time, so letter case does not matter, the
// password is never on the wire, in a log or on screen, and a captured
// hello does not join again (the next connection has another challenge).
// An empty password travels empty.
//
// What a password does not do: it does not hide the game's traffic, and a
// captured challenge with its hello lets an eavesdropper try guesses
// offline at the hash's speed; a long password is the defence there. The
// host slows down guesses online (EMPServer's wait after a refusal).

#include "ge_baselib/BLWString.h"

#include <array>
#include <cstddef>
#include <cstdint>

constexpr size_t kJoinChallengeBytes = 32;
using JoinChallenge = std::array<uint8_t, kJoinChallengeBytes>;

// A fresh challenge from the system's random source.
JoinChallenge MakeJoinChallenge();

// The text that travels for the password: empty for an empty password, else
// 64 lower-case hex digits.
BLWString DigestJoinPassword(const BLWString& password, const JoinChallenge& challenge);

// Whether the text received in a hello admits a client to a game protected
// by the password, over the challenge that client was sent (an empty
// password admits only an empty text).
bool JoinPasswordMatches(const BLWString& received, const BLWString& password,
                         const JoinChallenge& challenge);
