#pragma once
// The archive string table: network messages send a string in full the first
// time and as its index afterwards. Sender and receiver each keep a table;
// both add the same strings in the same order, so the indices agree. Entries
// are never evicted or skipped, and Clear at every session start puts both
// sides back in step.
//
// Wire form of one string, through any archive:
//   WriteBool(true), WriteChar per character, WriteChar(0)   a new string
//   WriteBool(false), WriteInt(index)                          a known one
// Look-up ignores case: a text that differs from an earlier one only in case
// travels as the earlier one's index and arrives with the earlier spelling.
// Wide strings travel as their narrow form and come back widened.
//
// A reader refuses a peer that pushes its table past kMaxStrings strings or
// kMaxBytes bytes of text: the read fails and the session treats the stream
// as broken (SetLimits changes the budget). A new string longer than
// kMaxTextLength characters is cut to that length on the reader's side (all
// its characters are still consumed, and the cut text is added). Main thread
// only.

#include "ge_baselib/BLMapTree.h"
#include "ge_baselib/BLRingBuffer.h"
#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLString.h"

#include <cstdint>

class EArchive;

// The program's table is made on demand by the game controller (Create;
// GetInstance is null before) and deleted once at exit.
class EArchiveStringTable : public BLSingleton<EArchiveStringTable>
{
public:
    static constexpr int32_t kMaxTextLength = 1023;
    static constexpr int32_t kMaxStrings = 1 << 18;
    static constexpr int64_t kMaxBytes = int64_t{16} << 20;

    EArchiveStringTable();
    virtual ~EArchiveStringTable();

    // Forgets every string: the next string added gets index 0.
    void Clear();
    // Appends a copy (even of a text the table holds already) and answers its
    // index; the look-up keeps the first index of a text. Null is "".
    int32_t AddString(const char* text);

    void WriteString(EArchive* archive, const char* text);
    void WriteString(EArchive* archive, const char16_t* text);
    void WriteString(EArchive* archive, const BLString& text);
    void WriteString(EArchive* archive, const BLWString& text);
    // False, with out unchanged, when the archive runs dry, the index is not
    // in the table or the peer went past the table's budget. A new text
    // that the archive ends inside, or one past the budget, also marks the
    // archive (EArchive::MarkReadFailed): from there on the two tables
    // differ, so the rest of the message cannot be trusted.
    bool ReadString(EArchive* archive, BLString* out);
    bool ReadString(EArchive* archive, BLWString* out);

    // The reader's budget; the constants above unless changed.
    void SetLimits(int32_t maxStrings, int64_t maxBytes);

    int32_t GetCount() const { return mRing.GetCount(); }
    int64_t GetBytes() const { return mBytes; }
    // The string with the index, or null.
    const char* GetString(int32_t index) const;
    // The index a text would be sent as, or -1 when it would go in full.
    int32_t Find(const char* text) const;

private:
    // saved nowhere: rebuilt by every session
    BLMapTree<BLString, int32_t> mLookup;
    BLRingBuffer<char*> mRing;
    int64_t mBytes = 0;
    int32_t mMaxStrings = kMaxStrings;
    int64_t mMaxBytes = kMaxBytes;
};
