#pragma once
// A 32-bit number kept scrambled in memory, so that a memory editor that
// searches for the plain value does not find it: setting stores it under a
// key that changes with every set, reading gives the plain number back.
// It is no protection against anyone who reads this code. Header only.

#include <cstdint>

class ProtectedInt
{
public:
    ProtectedInt() { Set(0); }
    explicit ProtectedInt(int32_t value) { Set(value); }
    ProtectedInt(const ProtectedInt& other) { Set(other.Get()); }
    ProtectedInt& operator=(const ProtectedInt& other)
    {
        Set(other.Get());
        return *this;
    }
    ProtectedInt& operator=(int32_t value)
    {
        Set(value);
        return *this;
    }

    int32_t Get() const { return static_cast<int32_t>(mScrambled ^ mKey); }
    operator int32_t() const { return Get(); }

    void Set(int32_t value)
    {
        // a new key per set, mixed with where the holder lives
        mKey =
            mKey * 0x9E3779B1u + 0x7F4A7C15u + static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this) >> 4);
        mScrambled = static_cast<uint32_t>(value) ^ mKey;
    }

private:
    uint32_t mKey = 0x5EC0DE11u;
    uint32_t mScrambled = 0;
};
