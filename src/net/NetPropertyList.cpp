/*
 * Parses, prints, compares and merges sorted key and value texts held in a map. Parse runs each
 * character through Feed, a small state machine that collects mKey and mValue and stores an entry
 * when a separator arrives. Lists made by CreatePropertyList, Clone and Diff come from one shared
 * pool, and the caller gives them back with ReleasePropertyList.
 */
#include "net/NetPropertyList.h"

#include "net/NetObjectPool.h"

namespace
{

// Never destroyed, like the other network pools.
NetObjectPool<NetPropertyList>& ListPool()
{
    static auto* pool = new NetObjectPool<NetPropertyList>(1);
    return *pool;
}

} // namespace

NetPropertyList* CreatePropertyList()
{
    return ListPool().Take();
}

void ReleasePropertyList(NetPropertyList* list)
{
    if (list != nullptr)
        ListPool().Return(list);
}

size_t GetPropertyListsInUse()
{
    return ListPool().GetInUseCount();
}

bool NetPropertyList::IsStorable(const std::string& text)
{
    // The explicit length 3 is needed to make the 0 byte part of the search set; without it the
    // string would end after the ';'.
    return !text.empty() && text.find_first_of(std::string("=;\0", 3)) == std::string::npos;
}

// For "a=1;b=2", '=' switches from key to value, ';' stores a=1 and switches back, and the closing
// 0 stores b=2. Once in kError the state ignores further characters.
void NetPropertyList::Feed(char c)
{
    if (mState == kKey)
    {
        if (c == '\0' || c == ';')
            mState = kError;
        else if (c == '=')
            mState = mKey.empty() ? kError : kValue;
        else
            mKey.push_back(c);
    }
    else if (mState == kValue)
    {
        if (c == '\0' || c == ';')
        {
            mEntries[mKey] = mValue;
            mKey.clear();
            mValue.clear();
            mState = kKey;
        }
        else if (c == '=')
            mState = kError;
        else
            mValue.push_back(c);
    }
}

bool NetPropertyList::Parse(const std::string& text)
{
    Clear();
    mState = kKey;
    for (size_t i = 0; i < text.size() && mState != kError; ++i)
        Feed(text[i]);
    // The 0 closes the last entry. It is also what rejects an empty text or a trailing ';',
    // because it then arrives while a key is expected.
    if (mState != kError)
        Feed('\0');
    if (mState == kError)
    {
        // Drops entries stored before the error was met. Clear leaves mState alone, so
        // GetParseState still answers kError afterwards.
        Clear();
        return false;
    }
    return true;
}

void NetPropertyList::ToString(std::string& out) const
{
    out.clear();
    for (const auto& [key, value] : mEntries)
    {
        out += key;
        out += '=';
        out += value;
        out += ';';
    }
    if (!out.empty())
        out.pop_back();
}

bool NetPropertyList::Set(const std::string& key, const std::string& value)
{
    if (!IsStorable(key) || !IsStorable(value))
        return false;
    mEntries[key] = value;
    return true;
}

bool NetPropertyList::Get(const std::string& key, std::string& value) const
{
    const auto found = mEntries.find(key);
    if (found == mEntries.end())
        return false;
    value = found->second;
    return true;
}

bool NetPropertyList::Remove(const std::string& key)
{
    return mEntries.erase(key) != 0;
}

bool NetPropertyList::Equals(const NetPropertyList& other) const
{
    return mEntries == other.mEntries;
}

NetPropertyList* NetPropertyList::Clone() const
{
    NetPropertyList* copy = CreatePropertyList();
    copy->mEntries = mEntries;
    copy->mKey = mKey;
    copy->mValue = mValue;
    copy->mState = mState;
    return copy;
}

void NetPropertyList::Merge(const NetPropertyList& other)
{
    for (const auto& [key, value] : other.mEntries)
        mEntries[key] = value;
}

// Looks only at the other list's keys: {a=1, b=2} against {b=3, c=4} gives {b=3, c=4}, and the
// missing a is not reported. Merging the result here therefore brings in the other list's values
// but removes nothing.
NetPropertyList* NetPropertyList::Diff(const NetPropertyList& other) const
{
    NetPropertyList* changes = CreatePropertyList();
    for (const auto& [key, value] : other.mEntries)
    {
        const auto mine = mEntries.find(key);
        if (mine == mEntries.end() || mine->second != value)
            changes->mEntries[key] = value;
    }
    if (changes->mEntries.empty())
    {
        ReleasePropertyList(changes);
        return nullptr;
    }
    return changes;
}

void NetPropertyList::Clear()
{
    mEntries.clear();
    mKey.clear();
    mValue.clear();
}
