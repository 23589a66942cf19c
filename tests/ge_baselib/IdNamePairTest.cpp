/*
 * Checks that an id and name pair starts out empty, and that copies keep their own text after the
 * source string, the list node or another copy changes or goes away.
 */
#include "ge_baselib/IdNamePair.h"
#include "ge_baselib/BLList.h"

#include <gtest/gtest.h>

TEST(IdNamePair, CopiesOwnTheirNames)
{
    IdNamePair empty;
    EXPECT_EQ(empty.mId, 0);
    EXPECT_TRUE(empty.mName.IsEmpty());

    BLList<IdNamePair> list;
    {
        BLWString name(u"Engine 12");
        list.PushBack(IdNamePair(12, name));
        name = u"changed";
    }
    IdNamePair copy = list.GetHead()->mItem;
    list.Clear();
    EXPECT_EQ(copy.mId, 12);
    EXPECT_EQ(copy.mName, BLWString(u"Engine 12"));
    IdNamePair assigned;
    assigned = copy;
    copy.mName = u"other";
    EXPECT_EQ(assigned.mName, BLWString(u"Engine 12"));
}
