#include "ge_baselib/BLXmlString.h"

#include "ge_baselib/BLCharCase.h"
#include "platform/kit/KitMemory.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#if defined(VX_SANITIZERS) || defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VX_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define VX_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
constexpr bool kCacheByDefault = false;
#else
#define VX_POISON(p, n) ((void)(p), (void)(n))
#define VX_UNPOISON(p, n) ((void)(p), (void)(n))
constexpr bool kCacheByDefault = true;
#endif

namespace
{

// Allocations left before the test seam makes them fail; negative: no limit.
thread_local int32_t t_allocationsLeft = -1;

// The block list that this thread's allocations come from, or null.
thread_local BLXmlArena* t_arena = nullptr;

constexpr int64_t kMaxUnits = INT32_MAX / 2;

// The block cache. A document is made of many small blocks (nodes,
// attributes, names, short texts) that are taken and given back in great
// numbers, so blocks of up to 256 bytes are recycled: freed blocks wait on
// free lists of the thread that freed them, one per 16-byte size class, and
// new ones are cut from 64 KiB slabs. Every block carries a 16-byte header
// with its class (or kDirect for a block of the engine heap), so a block may
// be freed by any thread, with the cache on or off. The memory stays with the
// cache for later documents; the lists of a thread that ends go to a depot
// that any thread draws from before it cuts a new slab.
//
// In sanitizer builds the cache is off by default (every block its own heap
// allocation, so the sanitizers see each one); a test turns it on, and then
// free blocks and the slack above a requested size are poisoned.
struct BlockHeader
{
    BlockHeader* mNext;
    uint32_t mClass;
    uint32_t mUnused;
};
static_assert(sizeof(BlockHeader) == 16, "the header keeps payloads 16-byte aligned");

constexpr uint32_t kDirect = 0xFFFFFFFFu;
// A block of a document's block list: the header's link names the list, its
// spare word the payload's size.
constexpr uint32_t kArena = BLXmlArena::kBlockClass;
constexpr size_t kClassBytes = 16;
constexpr uint32_t kClassCount = 16;
constexpr size_t kSlabBytes = 64 * 1024;

std::atomic<bool> g_cacheOn{kCacheByDefault};

size_t ClassSize(uint32_t k)
{
    return (k + 1) * kClassBytes;
}

struct Depot
{
    std::mutex mLock;
    BlockHeader* mHeads[kClassCount] = {};
    // A bit per class whose list is not empty, read without the lock.
    std::atomic<uint32_t> mFilled{0};
    // Every slab, so that the leak checker sees the blocks as reachable.
    std::vector<void*> mSlabs;
};

// Never destroyed: threads may end (and hand in their lists) at exit.
Depot& GetDepot()
{
    static Depot* depot = new Depot();
    return *depot;
}

// A thread's lists. Plain data, so that reaching them costs no check of a
// thread-local constructor; CacheHandover below hands them on at the end.
struct ThreadCache
{
    BlockHeader* mHeads[kClassCount];
    // The last block of each list, so that a list is handed on in one step.
    BlockHeader* mTails[kClassCount];
    uint8_t* mSlab;
    size_t mLeft;
    bool mRegistered;
    // Blocks freed on this thread from now on (by objects that end at exit)
    // go straight to the depot.
    bool mEnded;
};

thread_local ThreadCache t_cache;

// Gives the thread's lists to the depot when the thread ends.
struct CacheHandover
{
    bool mTouched = false;
    ~CacheHandover()
    {
        ThreadCache& cache = t_cache;
        Depot& depot = GetDepot();
        std::lock_guard<std::mutex> guard(depot.mLock);
        for (uint32_t k = 0; k < kClassCount; ++k)
        {
            BlockHeader* head = cache.mHeads[k];
            if (head == nullptr)
                continue;
            cache.mTails[k]->mNext = depot.mHeads[k];
            depot.mHeads[k] = head;
            depot.mFilled.fetch_or(1u << k, std::memory_order_relaxed);
            cache.mHeads[k] = nullptr;
            cache.mTails[k] = nullptr;
        }
        cache.mEnded = true;
    }
};

thread_local CacheHandover t_handover;

// The first block a thread keeps makes sure its lists are handed on.
void Register(ThreadCache& cache)
{
    if (!cache.mRegistered)
    {
        cache.mRegistered = true;
        t_handover.mTouched = true;
    }
}

// A fresh block of class k: the depot's list when it has one, else one cut
// from the thread's slab.
BlockHeader* Refill(ThreadCache& cache, uint32_t k)
{
    Register(cache);
    const size_t need = sizeof(BlockHeader) + ClassSize(k);
    Depot& depot = GetDepot();
    if ((depot.mFilled.load(std::memory_order_relaxed) & (1u << k)) != 0 || cache.mLeft < need)
    {
        std::lock_guard<std::mutex> guard(depot.mLock);
        if (depot.mHeads[k] != nullptr)
        {
            // The depot's list, whose tail is not kept, is walked once.
            BlockHeader* block = depot.mHeads[k];
            depot.mHeads[k] = nullptr;
            depot.mFilled.fetch_and(~(1u << k), std::memory_order_relaxed);
            cache.mHeads[k] = block->mNext;
            cache.mTails[k] = nullptr;
            for (BlockHeader* b = cache.mHeads[k]; b != nullptr; b = b->mNext)
                cache.mTails[k] = b;
            return block;
        }
        if (cache.mLeft < need)
        {
            void* slab = kit::HeapAlloc(kSlabBytes);
            if (slab == nullptr)
                return nullptr;
            try
            {
                depot.mSlabs.push_back(slab);
            }
            catch (...)
            {
                kit::HeapFree(slab);
                return nullptr;
            }
            cache.mSlab = static_cast<uint8_t*>(slab);
            cache.mLeft = kSlabBytes;
        }
    }
    auto* block = reinterpret_cast<BlockHeader*>(cache.mSlab);
    cache.mSlab += need;
    cache.mLeft -= need;
    return block;
}

void* AllocBlock(size_t bytes)
{
    if (bytes == 0)
        bytes = 1;
    ThreadCache& cache = t_cache;
    if (!g_cacheOn.load(std::memory_order_relaxed) || bytes > kClassCount * kClassBytes || cache.mEnded)
    {
        if (bytes > SIZE_MAX - sizeof(BlockHeader))
            return nullptr;
        auto* block = static_cast<BlockHeader*>(kit::HeapAlloc(sizeof(BlockHeader) + bytes));
        if (block == nullptr)
            return nullptr;
        block->mClass = kDirect;
        return block + 1;
    }
    const auto k = static_cast<uint32_t>((bytes - 1) / kClassBytes);
    BlockHeader* block = cache.mHeads[k];
    if (block != nullptr)
    {
        cache.mHeads[k] = block->mNext;
        if (cache.mHeads[k] == nullptr)
            cache.mTails[k] = nullptr;
    }
    else if ((block = Refill(cache, k)) == nullptr)
    {
        return nullptr;
    }
    block->mNext = nullptr;
    block->mClass = k;
    VX_UNPOISON(block + 1, bytes);
    VX_POISON(reinterpret_cast<uint8_t*>(block + 1) + bytes, ClassSize(k) - bytes);
    return block + 1;
}

void FreeBlock(void* payload)
{
    BlockHeader* block = static_cast<BlockHeader*>(payload) - 1;
    if (block->mClass == kDirect)
    {
        kit::HeapFree(block);
        return;
    }
    if (block->mClass == kArena)
    {
        VX_POISON(payload, block->mUnused);
        reinterpret_cast<BLXmlArena*>(block->mNext)->Drop();
        return;
    }
    const uint32_t k = block->mClass;
    VX_POISON(payload, ClassSize(k));
    ThreadCache& cache = t_cache;
    if (cache.mEnded)
    {
        Depot& depot = GetDepot();
        std::lock_guard<std::mutex> guard(depot.mLock);
        block->mNext = depot.mHeads[k];
        depot.mHeads[k] = block;
        depot.mFilled.fetch_or(1u << k, std::memory_order_relaxed);
        return;
    }
    block->mNext = cache.mHeads[k];
    if (cache.mHeads[k] == nullptr)
    {
        Register(cache);
        cache.mTails[k] = block;
    }
    cache.mHeads[k] = block;
}

} // namespace

void* BLXmlAlloc(size_t bytes)
{
    if (t_allocationsLeft == 0)
        return nullptr;
    void* block = t_arena != nullptr ? t_arena->Alloc(bytes) : AllocBlock(bytes);
    if (block != nullptr && t_allocationsLeft > 0)
        --t_allocationsLeft;
    return block;
}

void BLXmlFree(void* block)
{
    if (block != nullptr)
        FreeBlock(block);
}

void BLXmlSetAllocationLimit(int32_t count)
{
    t_allocationsLeft = count < 0 ? -1 : count;
}

void BLXmlSetBlockCache(bool on)
{
    g_cacheOn.store(on, std::memory_order_relaxed);
}

// ---------------------------------------------------------------------------
// Block lists

namespace
{

// Pages start small (most documents are a few kilobytes of settings) and
// double up to kMaxPageBytes; a block of more than a quarter of that gets a
// page of its own.
constexpr size_t kFirstPageBytes = 4 * 1024;
constexpr size_t kMaxPageBytes = 1024 * 1024;
constexpr size_t kPageHeaderBytes = 16;

// Writes the header of a block of `list` at `at`, with `payload` bytes
// behind it; the payload.
void* StampArenaBlock(void* at, BLXmlArena* list, size_t payload)
{
    auto* block = static_cast<BlockHeader*>(at);
    block->mNext = reinterpret_cast<BlockHeader*>(list);
    block->mClass = kArena;
    block->mUnused = static_cast<uint32_t>(payload);
    return block + 1;
}

} // namespace

BLXmlArena* BLXmlArena::Create()
{
    void* memory = kit::HeapAlloc(sizeof(BLXmlArena));
    if (memory == nullptr)
        return nullptr;
    auto* arena = new (memory) BLXmlArena();
    arena->mNextPageBytes = kFirstPageBytes;
    return arena;
}

#if defined(VX_SANITIZERS) || defined(__SANITIZE_ADDRESS__)
void BLXmlArena::Forget(void* block)
{
    VX_POISON(block, (static_cast<BlockHeader*>(block) - 1)->mUnused);
}
#endif

void BLXmlArena::Release()
{
    Drop();
}

void BLXmlArena::Destroy()
{
    for (Page* page = mPages; page != nullptr;)
    {
        Page* next = page->mNext;
        VX_UNPOISON(page, page->mBytes);
        kit::HeapFree(page);
        page = next;
    }
    this->~BLXmlArena();
    kit::HeapFree(this);
}

void BLXmlArena::Reset()
{
    if (IsShared() || mPages == nullptr)
        return;
    for (Page* page = mPages->mNext; page != nullptr;)
    {
        Page* next = page->mNext;
        VX_UNPOISON(page, page->mBytes);
        kit::HeapFree(page);
        page = next;
    }
    mPages->mNext = nullptr;
    mCursor = reinterpret_cast<uint8_t*>(mPages) + kPageHeaderBytes;
    mLeft = mPages->mBytes - kPageHeaderBytes;
    VX_POISON(mCursor, mLeft);
}

int32_t BLXmlArena::PageCount() const
{
    int32_t count = 0;
    for (const Page* page = mPages; page != nullptr; page = page->mNext)
        ++count;
    return count;
}

bool BLXmlArena::NewPage(size_t need)
{
    static_assert(sizeof(Page) <= kPageHeaderBytes, "blocks start 16 bytes into a page");
    const size_t bytes = mNextPageBytes >= kPageHeaderBytes + need ? mNextPageBytes : kPageHeaderBytes + need;
    auto* page = static_cast<Page*>(kit::HeapAlloc(bytes));
    if (page == nullptr)
        return false;
    page->mNext = mPages;
    page->mBytes = bytes;
    mPages = page;
    mCursor = reinterpret_cast<uint8_t*>(page) + kPageHeaderBytes;
    mLeft = bytes - kPageHeaderBytes;
    VX_POISON(mCursor, mLeft);
    if (mNextPageBytes < kMaxPageBytes)
        mNextPageBytes *= 2;
    return true;
}

void* BLXmlArena::Alloc(size_t bytes)
{
    // The common case: a block that the current page still holds.
    if (bytes - 1 < kMaxPageBytes / 4)
    {
        const size_t payload = (bytes + kClassBytes - 1) & ~(kClassBytes - 1);
        const size_t need = sizeof(BlockHeader) + payload;
        if (need <= mLeft)
        {
            void* block = mCursor;
            mCursor += need;
            mLeft -= need;
            VX_UNPOISON(block, sizeof(BlockHeader) + bytes);
            ++mRefs;
            return StampArenaBlock(block, this, payload);
        }
    }
    return AllocSlow(bytes);
}

void* BLXmlArena::AllocSlow(size_t bytes)
{
    if (bytes == 0)
        return Alloc(1);
    if (bytes > kMaxUnits * sizeof(char16_t) + kMaxPageBytes)
        return nullptr;
    const size_t payload = (bytes + kClassBytes - 1) & ~(kClassBytes - 1);
    const size_t need = sizeof(BlockHeader) + payload;
    if (need <= kMaxPageBytes / 4)
    {
        // A new page, which Alloc then cuts the block from.
        return NewPage(need) ? Alloc(bytes) : nullptr;
    }
    // A page of its own, behind the page blocks are cut from.
    auto* page = static_cast<Page*>(kit::HeapAlloc(kPageHeaderBytes + need));
    if (page == nullptr)
        return nullptr;
    page->mBytes = kPageHeaderBytes + need;
    if (mPages != nullptr)
    {
        page->mNext = mPages->mNext;
        mPages->mNext = page;
    }
    else
    {
        page->mNext = nullptr;
        mPages = page;
    }
    ++mRefs;
    return StampArenaBlock(reinterpret_cast<uint8_t*>(page) + kPageHeaderBytes, this, payload);
}

BLXmlArenaScope::BLXmlArenaScope(BLXmlArena* arena) : mPrevious(t_arena)
{
    t_arena = arena;
}

BLXmlArenaScope::~BLXmlArenaScope()
{
    t_arena = mPrevious;
}

// ---------------------------------------------------------------------------
// Strings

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

bool BLXmlString::MakeRoom(int64_t units)
{
    // an append needs its units, the terminator and one more
    const int64_t needed = static_cast<int64_t>(mLength) + units + 2;
    if (units <= 0 || needed <= mCapacity)
        return true;
    return Grow(needed);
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
