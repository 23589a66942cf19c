#pragma once
// BLXmlString: the wide text buffer of the XML layer. Every node value,
// attribute name and attribute value is one of these, built character by
// character while parsing, so it keeps its length and grows by doubling.
//
// - A string without buffer (default constructed, or made from a null
//   pointer) reads as the empty text everywhere: GetText gives u"".
// - Narrow text is widened byte by byte (Latin-1), as everywhere in the
//   program.
// - Buffers come from the engine heap, or from a document's block list
//   while it is parsed (BLXmlArena). An allocation that fails leaves the
//   string as it was and is reported through the result; nothing throws.
//   The parser turns such a failure into a parse error.
// - Equals / Less / Greater ignore case (locale-free folding); all three are
//   false when either side has no buffer, and Equals also needs equal
//   lengths.

#include <cstddef>
#include <cstdint>
#include <cstring>

class BLXmlString
{
public:
    BLXmlString() = default;
    BLXmlString(const char* text);
    BLXmlString(const char16_t* text);
    BLXmlString(const BLXmlString& other);
    BLXmlString(BLXmlString&& other) noexcept;
    ~BLXmlString();

    BLXmlString& operator=(const char* text);
    BLXmlString& operator=(const char16_t* text);
    BLXmlString& operator=(const BLXmlString& other);
    BLXmlString& operator=(BLXmlString&& other) noexcept;

    int32_t Length() const { return mLength; }
    int32_t GetCapacity() const { return mCapacity; }
    bool HasBuffer() const { return mText != nullptr; }
    bool IsEmpty() const { return mLength == 0; }
    // Never null: the empty text for a string without buffer.
    const char16_t* GetText() const { return mText != nullptr ? mText : u""; }
    char16_t GetAt(int32_t index) const { return index >= 0 && index < mLength ? mText[index] : u'\0'; }

    // Index of the first occurrence of c at or after start; -1 when there is
    // none or start is not below the length.
    int32_t Find(char16_t c, int32_t start = 0) const;

    bool Equals(const BLXmlString& other) const;
    bool Less(const BLXmlString& other) const;
    bool Greater(const BLXmlString& other) const;

    // Appends; false (string unchanged) when the buffer cannot grow. A null
    // text appends nothing.
    bool Append(char16_t c);
    bool Append(const char16_t* text, int32_t count);
    bool Append(const char16_t* text);
    bool Append(const BLXmlString& other);
    bool Append(const char* text);

    // Drops the text and makes an empty buffer of n units (n >= 1). False
    // (string left without buffer) when the buffer cannot be had.
    bool Reserve(int32_t n);
    // Makes room for units more to be appended without growing, keeping the
    // text; false (string unchanged) when the buffer cannot grow.
    bool MakeRoom(int64_t units);
    // Makes the text empty, keeping the buffer.
    void Clear();
    // Frees the buffer.
    void Release();
    // Lets the buffer go with the object that holds the string, which goes
    // too: a block of `arena` is only counted into `given`, for the caller
    // to give back with BLXmlArena::DropBlocks; any other buffer is freed.
    // The string is left as it stands and is not used again.
    inline void DropCounted(const class BLXmlArena& arena, int64_t& given) const;
    // Reserve(byteCount / 2 + 1), then appends byteCount / 2 code units.
    bool FromUtf16(const char16_t* units, int32_t byteCount);

private:
    bool Grow(int64_t capacity);
    bool AssignUnits(const char16_t* text, int32_t count);

    char16_t* mText = nullptr;
    // In units, terminator included; 0 without buffer.
    int32_t mCapacity = 0;
    int32_t mLength = 0;
};

// The allocation behind every buffer, node and attribute of the XML layer.
// Null when the engine heap is exhausted (or a test made it fail). Blocks of
// up to 256 bytes are recycled through a cache (see BLXmlString.cpp); any
// thread may free a block that another took. While a BLXmlArenaScope is
// active, blocks come from its list instead; those are freed by the thread
// that uses the list's document.
void* BLXmlAlloc(size_t bytes);
void BLXmlFree(void* block);

// Turns the block cache on or off (on by default, off in sanitizer builds so
// that every block is its own heap allocation). Blocks taken either way may
// be freed either way.
void BLXmlSetBlockCache(bool on);

// Test seam: after `count` more successful XML allocations every further one
// fails, until the limit is lifted with a negative count.
void BLXmlSetAllocationLimit(int32_t count);

// A document's block list. A parse takes the tree's nodes, attributes, names
// and values from its document's list instead of one heap block each: the
// blocks lie side by side in pages, and the pages go back to the heap
// together.
//
// Every block of the list counts as one reference to it, as does the
// document. A block is freed with BLXmlFree like any other (that only drops
// its reference), so a node, attribute or text that outlives its document or
// leaves it (adopted by another document through AppendChild, a value moved
// out) keeps the whole list alive until it is freed itself; a value that
// grows moves into a heap block and gives its reference back. The pages are
// freed when the last reference goes.
//
// A list is used by one thread at a time, as its document is.
class BLXmlArena
{
public:
    // A new list holding the caller's reference; null when memory runs out.
    static BLXmlArena* Create();
    // Drops the caller's reference.
    void Release();
    // True while blocks of the list are in use besides the caller's
    // reference.
    bool IsShared() const { return mRefs > 1; }
    // The pages kept for later blocks (the first one only) when the list is
    // not shared; nothing otherwise.
    void Reset();
    // Pages and blocks held, for tests.
    int32_t PageCount() const;
    int64_t LiveBlocks() const { return mRefs - 1; }

    // A block of at least `bytes` with the 16-byte header of the XML layer's
    // blocks; null when memory runs out.
    void* Alloc(size_t bytes);
    // One block given back (through BLXmlFree).
    void Drop()
    {
        if (--mRefs == 0)
            Destroy();
    }
    // True for a block (from BLXmlAlloc) that this list holds.
    bool Holds(const void* block) const
    {
        struct
        {
            const void* mList;
            uint32_t mClass;
        } header;
        std::memcpy(&header.mList, static_cast<const uint8_t*>(block) - 16, sizeof header.mList);
        std::memcpy(&header.mClass, static_cast<const uint8_t*>(block) - 8, sizeof header.mClass);
        return header.mList == this && header.mClass == kBlockClass;
    }
    // Gives back `count` blocks that the list holds and their owners no
    // longer use, all at once; the list may go. In sanitizer builds each
    // such block is to be marked with Forget first.
    void DropBlocks(int64_t count)
    {
        mRefs -= count;
        if (mRefs == 0)
            Destroy();
    }
    // Marks a held block as freed for the sanitizers (nothing otherwise).
#if defined(VX_SANITIZERS) || defined(__SANITIZE_ADDRESS__)
    static void Forget(void* block);
#else
    static void Forget(void*) {}
#endif

    // The class word of a held block's header.
    static constexpr uint32_t kBlockClass = 0xFFFFFFFEu;

    BLXmlArena(const BLXmlArena&) = delete;
    BLXmlArena& operator=(const BLXmlArena&) = delete;

private:
    struct Page
    {
        Page* mNext;
        size_t mBytes;
    };

    BLXmlArena() = default;
    ~BLXmlArena() = default;
    // Alloc when the block needs a new page or one of its own.
    void* AllocSlow(size_t bytes);
    bool NewPage(size_t need);
    void Destroy();

    // The page blocks are cut from first; pages of single large blocks
    // follow it.
    Page* mPages = nullptr;
    uint8_t* mCursor = nullptr;
    size_t mLeft = 0;
    size_t mNextPageBytes = 0;
    int64_t mRefs = 1;
};

void BLXmlString::DropCounted(const BLXmlArena& arena, int64_t& given) const
{
    if (mText == nullptr)
        return;
    if (arena.Holds(mText))
    {
        BLXmlArena::Forget(mText);
        ++given;
        return;
    }
    BLXmlFree(mText);
}

// While one lives, BLXmlAlloc on this thread takes its blocks from the list
// (from the heap for a null list).
class BLXmlArenaScope
{
public:
    explicit BLXmlArenaScope(BLXmlArena* arena);
    ~BLXmlArenaScope();
    BLXmlArenaScope(const BLXmlArenaScope&) = delete;
    BLXmlArenaScope& operator=(const BLXmlArenaScope&) = delete;

private:
    BLXmlArena* mPrevious;
};
