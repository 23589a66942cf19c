#pragma once
// A typed pool of network objects (transports, connections, jobs, code-tree
// nodes, ...) over the base library's locked block pool: safe from any
// thread, doubling when empty, memory kept until the pool itself goes away.
// Objects are built in zero-filled blocks and destroyed in place on return.

#include "ge_baselib/LockedBlockPool.h"

#include <cstddef>
#include <new>
#include <utility>

template <class T>
class NetObjectPool
{
    static_assert(alignof(T) <= alignof(std::max_align_t), "pool blocks are only max_align_t aligned");

public:
    explicit NetObjectPool(size_t initialCount) : mBlocks(sizeof(T), initialCount) {}

    template <class... Args>
    T* Take(Args&&... args)
    {
        void* block = mBlocks.Acquire();
        try
        {
            return new (block) T(std::forward<Args>(args)...);
        }
        catch (...)
        {
            mBlocks.Release(block);
            throw;
        }
    }

    // An object that this pool did not hand out, or that was already
    // returned, is left alone.
    bool Return(T* object) { return mBlocks.Release(object, &Destroy); }

    size_t GetInUseCount() const { return mBlocks.GetInUseCount(); }
    size_t GetBlockCount() const { return mBlocks.GetBlockCount(); }

private:
    static void Destroy(void* block) { static_cast<T*>(block)->~T(); }

    LockedBlockPool mBlocks;
};
