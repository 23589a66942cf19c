#pragma once
// NetPropertyList: a sorted set of text keys and values, the content of the
// discovery datagrams and of the master server's messages. Its text form is
// key=value entries joined by ';' in ascending byte order of the keys, with
// no ';' after the last; the empty list has the empty text.
//
// Set refuses a key or a value that is empty or holds '=', ';' or a 0
// byte, so every list prints to a text that parses back into the same
// list. Parse accepts an empty value ("a=" gives the entry a with an empty
// value, printed again as "a=").
//
// Lists come from a locked pool (CreatePropertyList / ReleasePropertyList);
// one list is used on one thread at a time.

#include <cstddef>
#include <map>
#include <string>

class NetPropertyList
{
public:
    enum State : int
    {
        kKey = 0,
        kValue = 1,
        kError = 2,
    };

    NetPropertyList() = default;
    virtual ~NetPropertyList() = default;
    NetPropertyList(const NetPropertyList&) = delete;
    NetPropertyList& operator=(const NetPropertyList&) = delete;

    // Replaces the entries by those of the text; false (and empty) when the
    // text is empty, ends in ';', holds an entry without '=' or with an
    // empty key, or a second '=' in one entry. A repeated key keeps its
    // last value.
    virtual bool Parse(const std::string& text);
    virtual void ToString(std::string& out) const;
    virtual bool Set(const std::string& key, const std::string& value);
    virtual bool Get(const std::string& key, std::string& value) const;
    virtual size_t Count() const { return mEntries.size(); }
    virtual bool Remove(const std::string& key);
    // Same entries with the same values.
    virtual bool Equals(const NetPropertyList& other) const;
    // A new pooled list with the same entries and parser state.
    virtual NetPropertyList* Clone() const;
    // Every entry of the other list is set here (values replaced).
    virtual void Merge(const NetPropertyList& other);
    // A new pooled list of the other list's entries that are missing here
    // or hold another value; null when there are none.
    virtual NetPropertyList* Diff(const NetPropertyList& other) const;
    virtual void Clear();

    std::string ToText() const
    {
        std::string out;
        ToString(out);
        return out;
    }
    bool Has(const std::string& key) const { return mEntries.count(key) != 0; }
    const std::map<std::string, std::string>& GetEntries() const { return mEntries; }
    int GetParseState() const { return mState; }

    // Whether Set takes the text as a key or a value.
    static bool IsStorable(const std::string& text);

private:
    void Feed(char c);

    std::map<std::string, std::string> mEntries;
    std::string mKey;
    std::string mValue;
    int mState = kKey;
};

NetPropertyList* CreatePropertyList();
// Null and lists the pool did not hand out are left alone.
void ReleasePropertyList(NetPropertyList* list);
size_t GetPropertyListsInUse();
