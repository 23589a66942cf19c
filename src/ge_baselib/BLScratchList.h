#pragma once
// A list borrowed for the length of one walk or query. Hot paths of every
// tick that need a short-lived list (a copy of the scene grid's shared
// results that the walk's own steps may overwrite, the volumes a collision
// query hands back) borrow one from a per-thread pool instead of building a
// new vector: the list comes back emptied but keeps its room, so after the
// first ticks the walk costs no allocation. Walks may nest: each borrows its
// own list.

#include <memory>
#include <vector>

template <typename T>
class BLScratchList
{
public:
    BLScratchList() : mList(Borrow()) {}
    ~BLScratchList() { GiveBack(std::move(mList)); }
    BLScratchList(const BLScratchList&) = delete;
    BLScratchList& operator=(const BLScratchList&) = delete;

    // The list holds a copy of the given items (its earlier entries go).
    void CopyFrom(const std::vector<T>& items) { mList->assign(items.begin(), items.end()); }
    std::vector<T>& Get() { return *mList; }
    const std::vector<T>& Get() const { return *mList; }
    typename std::vector<T>::const_iterator begin() const { return mList->begin(); }
    typename std::vector<T>::const_iterator end() const { return mList->end(); }

private:
    using Pool = std::vector<std::unique_ptr<std::vector<T>>>;
    static Pool& Free()
    {
        thread_local Pool pool;
        return pool;
    }
    static std::unique_ptr<std::vector<T>> Borrow()
    {
        Pool& pool = Free();
        if (pool.empty())
            return std::make_unique<std::vector<T>>();
        std::unique_ptr<std::vector<T>> list = std::move(pool.back());
        pool.pop_back();
        return list;
    }
    static void GiveBack(std::unique_ptr<std::vector<T>> list)
    {
        list->clear();
        Free().push_back(std::move(list));
    }

    std::unique_ptr<std::vector<T>> mList;
};
