#pragma once
// A doubly linked list of items that its owner heads: the owner embeds a
// BLItemList<Item> (its first and last item, 16 bytes), every item derives
// from BLItemLinks<Item> and links to its neighbours, null at both ends. The
// attribute sets of both document trees of the base library (BLXmlAttribute,
// BinaryXMLAttribute) are kept this way: an element holds two pointers, not
// a whole end-marker attribute, and walking needs no end test beyond null.

template <class Item>
class BLItemList;

template <class Item>
class BLItemLinks
{
public:
    BLItemLinks(const BLItemLinks&) = delete;
    BLItemLinks& operator=(const BLItemLinks&) = delete;

    // Null at the end of the list.
    Item* Next() const { return mNext; }
    Item* Previous() const { return mPrev; }

protected:
    BLItemLinks() = default;
    // The item's own virtual destructor does the deleting.
    ~BLItemLinks() = default;

private:
    friend class BLItemList<Item>;

    Item* mPrev = nullptr;
    Item* mNext = nullptr;
};

template <class Item>
class BLItemList
{
public:
    BLItemList() = default;
    BLItemList(const BLItemList&) = delete;
    BLItemList& operator=(const BLItemList&) = delete;
    // The owner deletes the items (DeleteAll) in its own destructor.
    ~BLItemList() = default;

    // Null when the list is empty.
    Item* First() const { return mFirst; }
    Item* Last() const { return mLast; }
    // The first item that match(item) accepts, or null.
    template <class Match>
    Item* Find(Match match) const
    {
        for (Item* item = mFirst; item != nullptr; item = Links(item)->mNext)
        {
            if (match(*item))
                return item;
        }
        return nullptr;
    }
    // True when item is linked in this list (walks it).
    bool Holds(const Item* item) const
    {
        return item != nullptr && Find([item](const Item& linked) { return &linked == item; }) != nullptr;
    }
    // Adopts an unlinked item as the last one.
    void LinkLast(Item* item)
    {
        BLItemLinks<Item>* links = Links(item);
        links->mPrev = mLast;
        links->mNext = nullptr;
        if (mLast != nullptr)
            Links(mLast)->mNext = item;
        else
            mFirst = item;
        mLast = item;
    }
    // Unlinks an item of this list and deletes it.
    void Delete(Item* item)
    {
        BLItemLinks<Item>* links = Links(item);
        if (links->mPrev != nullptr)
            Links(links->mPrev)->mNext = links->mNext;
        else
            mFirst = links->mNext;
        if (links->mNext != nullptr)
            Links(links->mNext)->mPrev = links->mPrev;
        else
            mLast = links->mPrev;
        delete item;
    }
    void DeleteAll()
    {
        Item* item = mFirst;
        mFirst = nullptr;
        mLast = nullptr;
        while (item != nullptr)
        {
            Item* next = Links(item)->mNext;
            delete item;
            item = next;
        }
    }
    // Forgets the items without touching them (their owner freed them).
    void Drop()
    {
        mFirst = nullptr;
        mLast = nullptr;
    }

private:
    static BLItemLinks<Item>* Links(Item* item) { return item; }
    static const BLItemLinks<Item>* Links(const Item* item) { return item; }

    Item* mFirst = nullptr;
    Item* mLast = nullptr;
};
