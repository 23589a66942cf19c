#pragma once
// The links of an item in a ring closed by a sentinel: the owner of the ring
// embeds one item of the same type as the ring's end marker, and the items
// link in a circle through it. The attribute sets of both document trees of
// the base library (BLXmlAttribute, BinaryXMLAttribute) are kept this way.
// The sentinel is never handed out: Next and Previous give null there.

template <class Item>
class BLRingLinks
{
public:
    BLRingLinks(const BLRingLinks&) = delete;
    BLRingLinks& operator=(const BLRingLinks&) = delete;

    // Null at the end of the ring.
    Item* Next() const { return mNext == nullptr || mNext->mIsSentinel ? nullptr : mNext; }
    Item* Previous() const { return mPrev == nullptr || mPrev->mIsSentinel ? nullptr : mPrev; }

protected:
    BLRingLinks() = default;
    // The item's own virtual destructor does the deleting.
    ~BLRingLinks() = default;

    // The operations below are called on the sentinel.

    // Makes this item the sentinel of an empty ring.
    void MakeSentinel()
    {
        mPrev = Self();
        mNext = Self();
        mIsSentinel = true;
    }
    // Null when the ring is empty.
    Item* FirstItem() const { return mNext == Self() ? nullptr : mNext; }
    Item* LastItem() const { return mPrev == Self() ? nullptr : mPrev; }
    // The first item that match(item) accepts, or null.
    template <class Match>
    Item* FindItem(Match match) const
    {
        for (Item* item = mNext; item != Self(); item = item->mNext)
        {
            if (match(*item))
                return item;
        }
        return nullptr;
    }
    // Adopts item as the last one of the ring.
    void LinkLast(Item* item)
    {
        item->mPrev = mPrev;
        item->mNext = Self();
        mPrev->mNext = item;
        mPrev = item;
    }
    // Unlinks an item of the ring (never the sentinel) and deletes it.
    static void DeleteItem(Item* item)
    {
        item->mPrev->mNext = item->mNext;
        item->mNext->mPrev = item->mPrev;
        delete item;
    }
    void DeleteAllItems()
    {
        while (mNext != Self())
            DeleteItem(mNext);
    }

private:
    Item* Self() { return static_cast<Item*>(this); }
    const Item* Self() const { return static_cast<const Item*>(this); }

    Item* mPrev = nullptr;
    Item* mNext = nullptr;
    bool mIsSentinel = false;
};
