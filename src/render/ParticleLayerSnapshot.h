#pragma once
// The byte cursors of the particle effect snapshot: little-endian fields
// without alignment; a text is an int32 length and that many characters.
// Every put and get checks the room left first; once one fails, the cursor
// stays failed and moves no more.

#include "platform/kit/KitMath.h"

#include <cstdint>
#include <cstring>
#include <string>

struct ParticleCurve;

class SnapshotWriter
{
public:
    SnapshotWriter(uint8_t* buffer, size_t capacity) : mAt(buffer), mLeft(buffer != nullptr ? capacity : 0) {}

    bool Ok() const { return mOk; }
    size_t Written() const { return mWritten; }

    void Bytes(const void* data, size_t size)
    {
        if (!mOk || size > mLeft)
        {
            mOk = false;
            return;
        }
        if (size > 0)
            std::memcpy(mAt, data, size);
        mAt += size;
        mLeft -= size;
        mWritten += size;
    }
    void Byte(bool value) { U8(value ? 1 : 0); }
    void U8(uint8_t value) { Bytes(&value, 1); }
    void Int(int32_t value) { Bytes(&value, 4); }
    void Float(float value) { Bytes(&value, 4); }
    void Vec3(const kit::Vector& v)
    {
        Float(v.x);
        Float(v.y);
        Float(v.z);
    }
    void Matrix(const kit::Matrix3& m) { Bytes(m.m, sizeof(m.m)); }
    void Text(const std::string& text)
    {
        Int(static_cast<int32_t>(text.size()));
        Bytes(text.data(), text.size());
    }
    void Curve(const ParticleCurve& curve);
    // Adds to the int32 written back bytes before the cursor.
    void AddToIntBefore(size_t back, int32_t value)
    {
        if (!mOk || back > mWritten || back < 4)
            return;
        int32_t current = 0;
        std::memcpy(&current, mAt - back, 4);
        current += value;
        std::memcpy(mAt - back, &current, 4);
    }

private:
    uint8_t* mAt;
    size_t mLeft;
    size_t mWritten = 0;
    bool mOk = true;
};

class SnapshotReader
{
public:
    // Particle slots (pool records and attached-effect slots) one snapshot
    // may make in all: a damaged block cannot ask for more memory than
    // real effects use.
    static constexpr int64_t kSlotBudget = 262144;

    SnapshotReader(const uint8_t* data, size_t size) : mAt(data), mLeft(data != nullptr ? size : 0) {}

    bool Ok() const { return mOk; }
    void Fail() { mOk = false; }
    size_t Read() const { return mRead; }
    size_t Left() const { return mOk ? mLeft : 0; }

    bool Bytes(void* out, size_t size)
    {
        if (!mOk || size > mLeft)
        {
            mOk = false;
            return false;
        }
        if (size > 0)
            std::memcpy(out, mAt, size);
        mAt += size;
        mLeft -= size;
        mRead += size;
        return true;
    }
    bool Byte()
    {
        uint8_t value = 0;
        Bytes(&value, 1);
        return value != 0;
    }
    uint8_t U8()
    {
        uint8_t value = 0;
        Bytes(&value, 1);
        return value;
    }
    int32_t Int()
    {
        int32_t value = 0;
        Bytes(&value, 4);
        return value;
    }
    float Float()
    {
        float value = 0.0f;
        Bytes(&value, 4);
        return value;
    }
    kit::Vector Vec3()
    {
        const float x = Float();
        const float y = Float();
        const float z = Float();
        return kit::Vector(x, y, z);
    }
    void Matrix(kit::Matrix3& m) { Bytes(m.m, sizeof(m.m)); }
    // A length that is negative or longer than what is left fails.
    std::string Text()
    {
        const int32_t length = Int();
        if (!mOk || length < 0 || static_cast<size_t>(length) > mLeft)
        {
            mOk = false;
            return std::string();
        }
        std::string text(reinterpret_cast<const char*>(mAt), static_cast<size_t>(length));
        Bytes(text.data(), text.size());
        return text;
    }
    void Curve(ParticleCurve& curve);
    // Takes count slots from the budget; false (failed) past it.
    bool TakeSlots(int64_t count)
    {
        if (count < 0 || count > mBudget)
        {
            mOk = false;
            return false;
        }
        mBudget -= count;
        return true;
    }

private:
    const uint8_t* mAt;
    size_t mLeft;
    size_t mRead = 0;
    bool mOk = true;
    int64_t mBudget = kSlotBudget;
};
