#pragma once
// Checked reads of save-game records: a reader that remembers whether every
// value arrived, so that a record is read in its order and judged once at
// the end, and a test of a stored count against what the archive can still
// hold before anything is allocated for it.

#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/EArchive.h"
#include "ge_baselib/EMemoryArchive.h"
#include "platform/kit/KitMath.h"
#include "platform/kit/KitMemory.h"

#include <cstdint>
#include <typeinfo>

namespace saverecord
{

// Whether count records of at least minBytes each fit what the archive
// still holds: the bytes left of a file archive, the whole stream of a
// memory archive. Negative counts never fit.
inline bool CountFits(EArchive* archive, int64_t count, int64_t minBytes)
{
    if (count < 0)
        return false;
    if (count == 0)
        return true;
    // the memory archive is a final class: its exact type tells it
    if (typeid(*archive) == typeid(EMemoryArchive))
        return count * minBytes * 8 <= static_cast<int64_t>(static_cast<EMemoryArchive*>(archive)->GetSize());
    return archive->GetFileSize() > 0 && count * minBytes <= archive->GetBytesLeft();
}

class Reader
{
public:
    explicit Reader(EArchive* archive) : mArchive(archive) {}

    bool Ok() const { return mOk; }
    void Fail() { mOk = false; }
    EArchive* Archive() const { return mArchive; }

    // Once a value failed, the later ones are not read. A value must arrive
    // whole: a file archive answers its bytes, a memory archive its bits, and
    // a file that ends inside a value answers the bytes it had.
    void Int(int32_t& value)
    {
        if (mOk)
            mOk = Whole(mArchive->TakeInt(&value), 4);
    }
    void Count(uint32_t& value)
    {
        if (mOk)
            mOk = Whole(mArchive->TakeCount(&value), 4);
    }
    void Float(float& value)
    {
        if (mOk)
            mOk = Whole(mArchive->TakeFloat(&value), 4);
    }
    void Bool(bool& value)
    {
        if (mOk)
            mOk = Whole(mArchive->TakeBool(&value), 1);
    }
    void Byte(uint8_t& value)
    {
        bool on = value != 0;
        Bool(on);
        value = on ? 1 : 0;
    }
    void Vector(kit::Vector& value)
    {
        float v[3] = {value.x, value.y, value.z};
        Take([&] { return Whole(mArchive->TakeVector(v), 12); });
        value = kit::Vector(v[0], v[1], v[2], 1.0f);
    }
    void Float4(float value[4])
    {
        Take([&] { return Whole(mArchive->TakeFloat4(value), 16); });
    }
    void Quaternion(kit::Quaternion& value)
    {
        float v[4] = {value.x, value.y, value.z, value.w};
        Float4(v);
        value.x = v[0];
        value.y = v[1];
        value.z = v[2];
        value.w = v[3];
    }
    void Matrix(kit::Matrix3& value)
    {
        Take([&] { return Whole(mArchive->TakeMatrix3x3(value.m), 36); });
    }
    // An empty text empties the string; a text that cannot be read fails.
    void Text(BLString& value) { TextOf<char>(value); }
    void Text(BLWString& value) { TextOf<char16_t>(value); }
    // A count of records of at least minBytes each that fits the archive.
    void CountOf(uint32_t& value, int64_t minBytes)
    {
        Count(value);
        if (mOk && !CountFits(mArchive, value, minBytes))
            mOk = false;
    }
    void IntCountOf(int32_t& value, int64_t minBytes)
    {
        Int(value);
        if (mOk && !CountFits(mArchive, value, minBytes))
            mOk = false;
    }

private:
    static bool Whole(int32_t result, int32_t bytes) { return result == bytes || result == bytes * 8; }

    template <typename Char, typename String>
    void TextOf(String& value)
    {
        auto* memory = dynamic_cast<EMemoryArchive*>(mArchive);
        if (memory == nullptr)
        {
            Take([&] { return mArchive->ReadStringChecked(&value); });
            return;
        }
        // the stream's reader hands out a new buffer, null when the text
        // is not all there
        Take(
            [&]
            {
                Char* text = nullptr;
                if constexpr (sizeof(Char) == 1)
                    memory->ReadText(&text);
                else
                    memory->ReadWideText(&text);
                if (text == nullptr)
                    return false;
                value = String(text);
                kit::HeapFree(text);
                return true;
            });
    }

    template <typename Fn>
    void Take(Fn fn)
    {
        if (mOk && !fn())
            mOk = false;
    }

    EArchive* mArchive;
    bool mOk = true;
};

inline void WriteVector(EArchive* archive, const kit::Vector& value)
{
    const float v[3] = {value.x, value.y, value.z};
    archive->PutVector(v);
}

inline void WriteQuaternion(EArchive* archive, const kit::Quaternion& value)
{
    const float v[4] = {value.x, value.y, value.z, value.w};
    archive->PutFloat4(v);
}

} // namespace saverecord
