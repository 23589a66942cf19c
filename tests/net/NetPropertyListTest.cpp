// Property lists: the text form both ways, the refusals of Set that keep
// every list printable and parsable again, and the set operations the
// master-server advertising builds on.

#include "net/NetPropertyList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

// Lists belong to a pool, so the smart pointer must hand them back through ReleasePropertyList and
// not delete them.
struct Releaser
{
    void operator()(NetPropertyList* list) const { ReleasePropertyList(list); }
};
using List = std::unique_ptr<NetPropertyList, Releaser>;

List Make(const std::string& text)
{
    List list(CreatePropertyList());
    // ASSERT_TRUE cannot be used in a function that returns a value, so a bad text is reported
    // here and the test goes on with the list.
    EXPECT_TRUE(list->Parse(text)) << text;
    return list;
}

TEST(NetPropertyList, ParseAcceptsAndRefusesTexts)
{
    struct Case
    {
        std::string text;
        bool accepted;
        std::string printed; // accepted texts only
        size_t count;
    };
    // A repeated key keeps its last value, and an empty value is accepted although an empty key is
    // not. In the last text a NUL byte separates entries like ';', and the explicit length of 7 is
    // needed to carry the string past it.
    const Case cases[] = {
        {"game=A;mod=B", true, "game=A;mod=B", 2},
        {"mod=B;game=A", true, "game=A;mod=B", 2},
        {"a=", true, "a=", 1},
        {"a=;b=2", true, "a=;b=2", 2},
        {"k=1;k=2", true, "k=2", 1},
        {"x y=a b", true, "x y=a b", 1},
        {"", false, "", 0},
        {"a=1;", false, "", 0},
        {"=1", false, "", 0},
        {"a=1=2", false, "", 0},
        {"a", false, "", 0},
        {"a=1;b", false, "", 0},
        {";", false, "", 0},
        {"a=1;;b=2", false, "", 0},
        {std::string("a=1\0b=2", 7), true, "a=1;b=2", 2},
    };
    for (const Case& c : cases)
    {
        List list(CreatePropertyList());
        // The old entry must vanish in either outcome. A refused text leaves the list empty,
        // without the entries before the damage: "a=1;b" does not keep a=1.
        list->Set("old", "entry");
        EXPECT_EQ(list->Parse(c.text), c.accepted) << c.text;
        EXPECT_EQ(list->Count(), c.count) << c.text;
        EXPECT_EQ(list->ToText(), c.printed) << c.text;
    }
}

TEST(NetPropertyList, OutputIsSortedBytewise)
{
    List list(CreatePropertyList());
    EXPECT_TRUE(list->Set("b", "2"));
    EXPECT_TRUE(list->Set("B", "3"));
    EXPECT_TRUE(list->Set("a", "1"));
    // The byte 0xE4 has to compare as unsigned to come last; as a signed char it would be negative
    // and sort before "B". A key also precedes the longer keys it begins, so "a" comes before
    // "aa".
    EXPECT_TRUE(list->Set("\xE4", "4"));
    EXPECT_TRUE(list->Set("aa", "5"));
    EXPECT_EQ(list->ToText(), "B=3;a=1;aa=5;b=2;\xE4=4");
    List empty(CreatePropertyList());
    EXPECT_EQ(empty->ToText(), "");
}

// Whatever Set stores prints to a text that parses back into the same list:
// a ';' or '=' inside a value could otherwise smuggle in keys.
TEST(NetPropertyList, SetRefusesWhatWouldNotParseBack)
{
    struct Case
    {
        std::string key;
        std::string value;
        bool stored;
    };
    // Set is stricter than Parse, which takes "name=" with its empty value. The lengths given for
    // the strings with a NUL keep that byte in; without them the key would be plain "n" and be
    // stored.
    const Case cases[] = {
        {"name", "Bob", true},
        {"", "x", false},
        {"name", "", false},
        {"name", "Bob;server_addr=6.6.6.6", false},
        {"na=me", "x", false},
        {"name", "a=b", false},
        {"na;me", "x", false},
        {std::string("n\0", 2), "x", false},
        {"name", std::string("B\0ob", 4), false},
    };
    for (const Case& c : cases)
    {
        List list(CreatePropertyList());
        EXPECT_EQ(list->Set(c.key, c.value), c.stored) << c.key << "/" << c.value;
        EXPECT_EQ(list->Count(), c.stored ? 1u : 0u);
        List again(CreatePropertyList());
        if (c.stored)
        {
            ASSERT_TRUE(again->Parse(list->ToText()));
            EXPECT_TRUE(again->Equals(*list));
        }
    }
}

TEST(NetPropertyList, GetRemoveEqualsClone)
{
    List list = Make("a=1;b=2");
    std::string value = "unchanged";
    EXPECT_TRUE(list->Get("a", value));
    EXPECT_EQ(value, "1");
    // Keys differ by letter case, and a failed Get leaves the caller's string as it was.
    EXPECT_FALSE(list->Get("A", value));
    EXPECT_EQ(value, "1");

    List copy(list->Clone());
    EXPECT_TRUE(copy->Equals(*list));
    EXPECT_TRUE(copy->Remove("b"));
    EXPECT_FALSE(copy->Remove("b"));
    // Equality is tested from both sides because the copy is now a subset: a comparison that
    // walked just the copy's own entries would find a=1 in the list and miss b.
    EXPECT_FALSE(copy->Equals(*list));
    EXPECT_FALSE(list->Equals(*copy));
    EXPECT_EQ(list->Count(), 2u);

    List other = Make("a=1;b=3");
    EXPECT_FALSE(list->Equals(*other));
}

TEST(NetPropertyList, DiffAndMerge)
{
    struct Case
    {
        const char* mine;
        const char* theirs;
        const char* diff; // null: nothing differs
        const char* merged;
    };
    // The difference holds the entries of theirs that mine lacks or has with another value. Keys
    // found only in mine are not reported, so merging "a=2" into "a=1;z=9" keeps z=9, and a
    // removed key does not travel this way.
    const Case cases[] = {
        {"a=1;b=2", "a=1;b=2", nullptr, "a=1;b=2"}, {"a=1;b=2", "a=1;b=3", "b=3", "a=1;b=3"},
        {"a=1", "a=1;c=5", "c=5", "a=1;c=5"},       {"a=1;z=9", "a=2", "a=2", "a=2;z=9"},
        {"a=1;b=2", "b=2", nullptr, "a=1;b=2"},
    };
    for (const Case& c : cases)
    {
        List mine = Make(c.mine);
        List theirs = Make(c.theirs);
        // Counted after both operands are taken from the pool, so a list that Diff took and did
        // not give back would show as one more.
        const size_t inUse = GetPropertyListsInUse();
        List diff(mine->Diff(*theirs));
        if (c.diff == nullptr)
        {
            EXPECT_EQ(diff, nullptr) << c.theirs;
            EXPECT_EQ(GetPropertyListsInUse(), inUse) << "the empty difference went back to the pool";
        }
        else
        {
            ASSERT_NE(diff, nullptr) << c.theirs;
            EXPECT_EQ(diff->ToText(), c.diff);
            mine->Merge(*diff);
        }
        EXPECT_EQ(mine->ToText(), c.merged) << c.mine << " + " << c.theirs;
    }
}

TEST(NetPropertyList, PooledListsComeBackEmpty)
{
    const size_t before = GetPropertyListsInUse();
    // Raw pointers let the test choose the moment of each release. The first list goes back with
    // its entry still inside, and the one taken next must not show it.
    NetPropertyList* first = CreatePropertyList();
    first->Set("k", "v");
    NetPropertyList* second = CreatePropertyList();
    EXPECT_EQ(GetPropertyListsInUse(), before + 2);
    ReleasePropertyList(first);
    ReleasePropertyList(nullptr);
    NetPropertyList* third = CreatePropertyList();
    EXPECT_EQ(third->Count(), 0u);
    ReleasePropertyList(second);
    ReleasePropertyList(third);
    // The count returns to its start only if releasing null changed nothing.
    EXPECT_EQ(GetPropertyListsInUse(), before);
}

} // namespace
