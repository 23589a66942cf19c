/*
 * Turns repeated strings into small indices on their way through an archive. Writing looks the
 * text up first and sends either its index or the whole text, which it then appends to the table.
 * Reading mirrors this: an index is resolved from the table, while a full text is collected,
 * checked against the budget and appended. A ring holds the owned copies in index order, and a map
 * leads from a text to its first index. Both sides must therefore handle the same strings in the
 * same order from the same starting state.
 */
#include "ge_baselib/EArchiveStringTable.h"

#include "ge_baselib/BLSmallBlockAllocator.h"
#include "ge_baselib/EArchive.h"

#include <cstring>

namespace
{

// Deletes the program's table once at exit.
BLSingletonExitHolder<EArchiveStringTable> g_stringTableHolder;

int32_t Length(const char* text)
{
    return static_cast<int32_t>(std::strlen(text));
}

} // namespace

EArchiveStringTable::EArchiveStringTable()
{
    mRing.SetGrowStep(16);
}

EArchiveStringTable::~EArchiveStringTable()
{
    Clear();
}

void EArchiveStringTable::Clear()
{
    mLookup.Clear();
    for (int32_t i = 0; i < mRing.GetCount(); ++i)
    {
        // The allocator wants the block's size back, and it is recomputed from the text, so a
        // stored copy must never change its length.
        char* copy = mRing.At(i);
        BLSmallBlockAllocator::Free(copy, Length(copy) + 1);
    }
    mRing.Clear();
    mBytes = 0;
}

int32_t EArchiveStringTable::AddString(const char* text)
{
    if (text == nullptr)
        text = "";
    const int32_t size = Length(text) + 1;
    auto* copy = static_cast<char*>(BLSmallBlockAllocator::Alloc(size));
    if (copy == nullptr)
        BLRaiseOutOfMemory(__FILE__, __LINE__);
    std::memcpy(copy, text, static_cast<size_t>(size));
    // Taken before the push, the count is the new entry's position: with 3 strings held, the next
    // one gets index 3.
    const int32_t index = mRing.GetCount();
    try
    {
        mRing.Push(copy);
    }
    catch (...)
    {
        // The ring did not take the copy, so it is released here; byte total and look-up are still
        // untouched.
        BLSmallBlockAllocator::Free(copy, size);
        throw;
    }
    mBytes += size;
    const BLString key(copy);
    if (mLookup.Find(key) == nullptr)
        mLookup.Insert(key, index);
    return index;
}

void EArchiveStringTable::SetLimits(int32_t maxStrings, int64_t maxBytes)
{
    mMaxStrings = maxStrings;
    mMaxBytes = maxBytes;
}

const char* EArchiveStringTable::GetString(int32_t index) const
{
    if (index < 0 || index >= mRing.GetCount())
        return nullptr;
    return mRing.At(index);
}

int32_t EArchiveStringTable::Find(const char* text) const
{
    const auto* node = mLookup.Find(BLString(text != nullptr ? text : ""));
    return node != nullptr ? node->mValue : -1;
}

void EArchiveStringTable::WriteString(EArchive* archive, const char* text)
{
    if (archive == nullptr)
        return;
    if (text == nullptr)
        text = "";
    // The look-up has to come before AddString, or a new text would find itself and go out as an
    // index the reader lacks.
    const int32_t index = Find(text);
    if (index >= 0)
    {
        archive->WriteBool(false);
        archive->WriteInt(index);
        return;
    }
    archive->WriteBool(true);
    AddString(text);
    for (const char* p = text; *p != 0; ++p)
        archive->WriteChar(*p);
    archive->WriteChar(0);
}

void EArchiveStringTable::WriteString(EArchive* archive, const char16_t* text)
{
    const BLString narrow(text);
    WriteString(archive, narrow.GetText());
}

void EArchiveStringTable::WriteString(EArchive* archive, const BLString& text)
{
    WriteString(archive, text.GetText());
}

void EArchiveStringTable::WriteString(EArchive* archive, const BLWString& text)
{
    WriteString(archive, text.GetText());
}

bool EArchiveStringTable::ReadString(EArchive* archive, BLString* out)
{
    if (archive == nullptr || out == nullptr)
        return false;
    bool isNew = false;
    if (archive->ReadBool(&isNew) <= 0)
        return false;
    if (!isNew)
    {
        int32_t index = -1;
        if (archive->ReadInt(&index) <= 0)
            return false;
        const char* text = GetString(index);
        if (text == nullptr)
            return false; // the peer's table is not ours: out stays as it was
        *out = BLString(text);
        return true;
    }

    // Characters beyond the buffer are consumed and dropped, so the stream
    // stays in step and both tables still gain one entry.
    char buffer[kMaxTextLength + 1];
    int32_t length = 0;
    for (;;)
    {
        char c = 0;
        // the stream ends inside the text: the tables no longer agree
        if (archive->ReadChar(&c) <= 0)
        {
            archive->MarkReadFailed();
            return false;
        }
        if (c == 0)
            break;
        // One place stays free for the terminator: of 1030 characters, 1023 are kept and 7
        // dropped.
        if (length < kMaxTextLength)
            buffer[length++] = c;
    }
    buffer[length] = 0;
    // Checked before adding, with the same length + 1 that AddString counts: at 16777210 bytes
    // held, 5 characters just fit the default budget and 6 are refused.
    if (GetCount() >= mMaxStrings || mBytes + length + 1 > mMaxBytes)
    {
        archive->MarkReadFailed();
        return false;
    }
    AddString(buffer);
    *out = BLString(buffer);
    return true;
}

bool EArchiveStringTable::ReadString(EArchive* archive, BLWString* out)
{
    if (out == nullptr)
        return false;
    // Reading into a local string leaves out untouched when the read fails.
    BLString narrow;
    if (!ReadString(archive, &narrow))
        return false;
    *out = narrow.ToWide();
    return true;
}
