/*
 * Turns a password and a challenge into the text for a hello, and checks such a text, by hashing
 * twice with keyed BLAKE2b. The password hashed under the fixed key gives a second key, and that
 * key hashes the challenge, so passwords of different lengths all yield 64 digits. Both sides must
 * digest the same challenge, so the host has to keep the one it sent until the hello is checked.
 */
#include "net/NetJoinPassword.h"

#include <sodium.h>

#include <array>
#include <cstdint>
#include <vector>

namespace
{

// The program's own key for the password's key; not a secret, it only
// keeps these digests apart from every other use of BLAKE2b.
constexpr std::array<unsigned char, 32> kJoinPasswordKey = {
    'V', 'X', '4', '1', '0', '0', ' ', 'j', 'o', 'i', 'n', ' ', 'p', 'a', 's', 's',
    'w', 'o', 'r', 'd', ' ', 'd', 'i', 'g', 'e', 's', 't', ' ', 'k', 'e', 'y', '1'};

constexpr size_t kDigestBytes = 32;

} // namespace

JoinChallenge MakeJoinChallenge()
{
    JoinChallenge challenge{};
    // once per program; it opens the system's random source
    static const bool ready = sodium_init() >= 0;
    (void)ready;
    randombytes_buf(challenge.data(), challenge.size());
    return challenge;
}

BLWString DigestJoinPassword(const BLWString& password, const JoinChallenge& challenge)
{
    if (password.IsEmpty())
        return BLWString();
    BLWString folded = password;
    folded.ToLower();
    const int32_t length = folded.Length();
    // the UTF-16 units little-endian, so both ends hash the same bytes
    std::vector<unsigned char> bytes;
    bytes.reserve(static_cast<size_t>(length) * 2);
    for (int32_t i = 0; i < length; ++i)
    {
        const char16_t unit = folded.GetAt(i);
        // Low byte first: u'a' (0x0061) goes in as 61 00.
        bytes.push_back(static_cast<unsigned char>(unit & 0xff));
        bytes.push_back(static_cast<unsigned char>(unit >> 8));
    }
    std::array<unsigned char, crypto_generichash_KEYBYTES> key{};
    crypto_generichash(key.data(), key.size(), bytes.data(), bytes.size(), kJoinPasswordKey.data(),
                       kJoinPasswordKey.size());
    // A plain memset on memory that is about to be freed could be optimised away; sodium_memzero
    // is not.
    sodium_memzero(bytes.data(), bytes.size());
    std::array<unsigned char, kDigestBytes> digest{};
    crypto_generichash(digest.data(), digest.size(), challenge.data(), challenge.size(), key.data(),
                       key.size());
    sodium_memzero(key.data(), key.size());
    static const char16_t kHex[] = u"0123456789abcdef";
    // One unit more than the 64 digits; it stays zero and ends the string.
    char16_t text[kDigestBytes * 2 + 1] = {};
    for (size_t i = 0; i < kDigestBytes; ++i)
    {
        // High half first: a digest byte 0xa7 gives "a7".
        text[i * 2] = kHex[digest[i] >> 4];
        text[i * 2 + 1] = kHex[digest[i] & 0x0f];
    }
    return BLWString(text);
}

bool JoinPasswordMatches(const BLWString& received, const BLWString& password, const JoinChallenge& challenge)
{
    const BLWString expected = DigestJoinPassword(password, challenge);
    const int32_t length = expected.Length();
    // The expected length is 0 or 64, so this early exit tells no more than whether a password is
    // set. Equal lengths also keep the comparison below inside both texts.
    if (received.Length() != length)
        return false;
    if (length == 0)
        return true;
    return sodium_memcmp(received.GetText(), expected.GetText(),
                         static_cast<size_t>(length) * sizeof(char16_t)) == 0;
}
