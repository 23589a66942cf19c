// The join password as it travels: a keyed digest of the case-folded text,
// never the text itself, compared by the host in constant time.

#include "net/NetJoinPassword.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

std::u16string Units(const BLWString& text)
{
    return std::u16string(text.GetText() != nullptr ? text.GetText() : u"");
}

TEST(NetJoinPasswordTest, ANonEmptyPasswordTravelsAsSixtyFourHexDigitsThatHideIt)
{
    const BLWString digest = DigestJoinPassword(BLWString(u"Secret"));
    const std::u16string units = Units(digest);
    ASSERT_EQ(units.size(), 64u);
    for (char16_t unit : units)
        EXPECT_TRUE((unit >= u'0' && unit <= u'9') || (unit >= u'a' && unit <= u'f'))
            << static_cast<int>(unit);
    EXPECT_EQ(units.find(u"ecret"), std::u16string::npos);
    // the same password in any letter case gives the same digest, another
    // password another one
    EXPECT_EQ(Units(DigestJoinPassword(BLWString(u"sECRET"))), units);
    EXPECT_NE(Units(DigestJoinPassword(BLWString(u"Secret "))), units);
    EXPECT_TRUE(DigestJoinPassword(BLWString()).IsEmpty());
}

TEST(NetJoinPasswordTest, TheHostAdmitsTheDigestOfItsPasswordInAnyCaseAndNothingElse)
{
    struct Case
    {
        const char16_t* hostPassword;
        BLWString received;
        bool admitted;
    };
    const Case cases[] = {
        {u"", BLWString(), true},
        {u"", DigestJoinPassword(BLWString(u"x")), false},
        {u"Secret", DigestJoinPassword(BLWString(u"SECRET")), true},
        {u"Secret", DigestJoinPassword(BLWString(u"Secrets")), false},
        // the password in clear is not the password any more
        {u"Secret", BLWString(u"Secret"), false},
        {u"Secret", BLWString(), false},
        // one digit changed, and the digest's upper-case spelling
        {u"Secret", BLWString(u"0000000000000000000000000000000000000000000000000000000000000000"), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(
            std::string(c.received.ToNarrow().GetText() != nullptr ? c.received.ToNarrow().GetText() : ""));
        EXPECT_EQ(JoinPasswordMatches(c.received, BLWString(c.hostPassword)), c.admitted);
    }
    BLWString upper = DigestJoinPassword(BLWString(u"Secret"));
    upper.ToUpper();
    EXPECT_FALSE(JoinPasswordMatches(upper, BLWString(u"Secret")));
}

} // namespace
