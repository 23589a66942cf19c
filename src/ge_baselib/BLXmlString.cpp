#include "ge_baselib/BLXmlString.h"

#include "ge_baselib/BLCharCase.h"
#include "platform/kit/KitMemory.h"

#include <cstring>
#include <utility>

namespace
{

// Allocations left before the test seam makes them fail; negative: no limit.
thread_local int32_t t_allocationsLeft = -1;

constexpr int64_t kMaxUnits = INT32_MAX / 2;

} // namespace

void* BLXmlAlloc(size_t bytes)
{
    if (t_allocationsLeft == 0)
        return nullptr;
    void* block = kit::HeapAlloc(bytes);
    if (block != nullptr && t_allocationsLeft > 0)
        --t_allocationsLeft;
    return block;
}

void BLXmlFree(void* block)
{
    kit::HeapFree(block);
}

void BLXmlSetAllocationLimit(int32_t count)
{
    t_allocationsLeft = count < 0 ? -1 : count;
}

BLXmlString::BLXmlString(const char* text)
{
    *this = text;
}

BLXmlString::BLXmlString(const char16_t* text)
{
    *this = text;
}

BLXmlString::BLXmlString(const BLXmlString& other)
{
    *this = other;
}

BLXmlString::BLXmlString(BLXmlString&& other) noexcept
    : mText(std::exchange(other.mText, nullptr)), mCapacity(std::exchange(other.mCapacity, 0)),
      mLength(std::exchange(other.mLength, 0))
{
}

BLXmlString::~BLXmlString()
{
    Release();
}

void BLXmlString::Release()
{
    BLXmlFree(mText);
    mText = nullptr;
    mCapacity = 0;
    mLength = 0;
}

bool BLXmlString::AssignUnits(const char16_t* text, int32_t count)
{
    if (!Reserve(count + 1))
        return false;
    std::memcpy(mText, text, static_cast<size_t>(count) * sizeof(char16_t));
    mText[count] = 0;
    mLength = count;
    return true;
}

BLXmlString& BLXmlString::operator=(const char* text)
{
    if (text == nullptr)
    {
        Release();
        return *this;
    }
    const size_t length = std::strlen(text);
    if (length >= static_cast<size_t>(kMaxUnits) || !Reserve(static_cast<int32_t>(length) + 1))
        return *this;
    BLWidenCopy(mText, length + 1, text);
    mLength = static_cast<int32_t>(length);
    return *this;
}

BLXmlString& BLXmlString::operator=(const char16_t* text)
{
    if (text == nullptr)
    {
        Release();
        return *this;
    }
    if (text >= mText && text < mText + mCapacity)
    {
        // Own text: take a copy first.
        BLXmlString copy(text);
        return *this = std::move(copy);
    }
    const size_t length = BLWcslen(text);
    if (length < static_cast<size_t>(kMaxUnits))
        AssignUnits(text, static_cast<int32_t>(length));
    return *this;
}

BLXmlString& BLXmlString::operator=(const BLXmlString& other)
{
    if (this == &other)
        return *this;
    if (other.mText == nullptr)
        Release();
    else
        AssignUnits(other.mText, other.mLength);
    return *this;
}

BLXmlString& BLXmlString::operator=(BLXmlString&& other) noexcept
{
    if (this != &other)
    {
        Release();
        mText = std::exchange(other.mText, nullptr);
        mCapacity = std::exchange(other.mCapacity, 0);
        mLength = std::exchange(other.mLength, 0);
    }
    return *this;
}

int32_t BLXmlString::Find(char16_t c, int32_t start) const
{
    if (start < 0)
        start = 0;
    for (int32_t i = start; i < mLength; ++i)
    {
        if (mText[i] == c)
            return i;
    }
    return -1;
}

bool BLXmlString::Equals(const BLXmlString& other) const
{
    if (mText == nullptr || other.mText == nullptr || mLength != other.mLength)
        return false;
    return BLWcsicmp(mText, other.mText) == 0;
}

bool BLXmlString::Less(const BLXmlString& other) const
{
    return mText != nullptr && other.mText != nullptr && BLWcsicmp(mText, other.mText) < 0;
}

bool BLXmlString::Greater(const BLXmlString& other) const
{
    return mText != nullptr && other.mText != nullptr && BLWcsicmp(mText, other.mText) > 0;
}

bool BLXmlString::Grow(int64_t capacity)
{
    if (capacity > kMaxUnits)
        return false;
    auto* text = static_cast<char16_t*>(BLXmlAlloc(static_cast<size_t>(capacity) * sizeof(char16_t)));
    if (text == nullptr)
        return false;
    if (mText != nullptr)
        std::memcpy(text, mText, static_cast<size_t>(mLength) * sizeof(char16_t));
    text[mLength] = 0;
    BLXmlFree(mText);
    mText = text;
    mCapacity = static_cast<int32_t>(capacity);
    return true;
}

bool BLXmlString::Append(char16_t c)
{
    if (mText == nullptr)
    {
        if (!Grow(2))
            return false;
    }
    else if (mLength + 1 >= mCapacity)
    {
        if (!Grow(static_cast<int64_t>(mCapacity) * 2))
            return false;
    }
    mText[mLength++] = c;
    mText[mLength] = 0;
    return true;
}

bool BLXmlString::Append(const char16_t* text, int32_t count)
{
    if (text == nullptr || count <= 0)
        return true;
    const int64_t needed = static_cast<int64_t>(mLength) + count + 2;
    if (mCapacity < needed)
    {
        // The text may live in this buffer: keep the old one until copied.
        if (text >= mText && text < mText + mCapacity)
        {
            BLXmlString copy;
            if (!copy.AssignUnits(text, count))
                return false;
            return Append(copy.mText, count);
        }
        if (!Grow(needed * 2))
            return false;
    }
    std::memmove(mText + mLength, text, static_cast<size_t>(count) * sizeof(char16_t));
    mLength += count;
    mText[mLength] = 0;
    return true;
}

bool BLXmlString::Append(const char16_t* text)
{
    if (text == nullptr)
        return true;
    const size_t length = BLWcslen(text);
    if (length >= static_cast<size_t>(kMaxUnits))
        return false;
    return Append(text, static_cast<int32_t>(length));
}

bool BLXmlString::Append(const BLXmlString& other)
{
    if (other.mLength == 0)
        return true;
    const int64_t sum = static_cast<int64_t>(mLength) + other.mLength;
    if (mCapacity < sum + 1 && &other != this)
    {
        if (!Grow(sum * 2))
            return false;
    }
    return Append(other.mText, other.mLength);
}

bool BLXmlString::Append(const char* text)
{
    if (text == nullptr)
        return true;
    for (; *text; ++text)
    {
        if (!Append(BLWidenChar(*text)))
            return false;
    }
    return true;
}

bool BLXmlString::Reserve(int32_t n)
{
    if (n < 1)
        n = 1;
    Release();
    return Grow(n);
}

void BLXmlString::Clear()
{
    mLength = 0;
    if (mText != nullptr)
        mText[0] = 0;
}

bool BLXmlString::FromUtf16(const char16_t* units, int32_t byteCount)
{
    if (byteCount < 0)
        byteCount = 0;
    if (!Reserve(byteCount / 2 + 1))
        return false;
    return Append(units, byteCount / 2);
}
