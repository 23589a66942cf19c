// The join password as it travels: a keyed digest over the host's
// challenge, never the text itself, compared by the host in constant time.

#include "net/NetJoinPassword.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

std::u16string Units(const BLWString& text)
{
    return std::u16string(text.GetText() != nullptr ? text.GetText() : u"");
}

JoinChallenge Challenge(uint8_t fill)
{
    JoinChallenge challenge{};
    challenge.fill(fill);
    return challenge;
}

TEST(NetJoinPasswordTest, ANonEmptyPasswordTravelsAsSixtyFourHexDigitsThatHideIt)
{
    const JoinChallenge challenge = Challenge(7);
    const BLWString digest = DigestJoinPassword(BLWString(u"Secret"), challenge);
    const std::u16string units = Units(digest);
    ASSERT_EQ(units.size(), 64u);
    for (char16_t unit : units)
        EXPECT_TRUE((unit >= u'0' && unit <= u'9') || (unit >= u'a' && unit <= u'f'))
            << static_cast<int>(unit);
    EXPECT_EQ(units.find(u"ecret"), std::u16string::npos);
    // the same password in any letter case gives the same digest, another
    // password or another challenge another one
    EXPECT_EQ(Units(DigestJoinPassword(BLWString(u"sECRET"), challenge)), units);
    EXPECT_NE(Units(DigestJoinPassword(BLWString(u"Secret "), challenge)), units);
    EXPECT_NE(Units(DigestJoinPassword(BLWString(u"Secret"), Challenge(8))), units);
    EXPECT_TRUE(DigestJoinPassword(BLWString(), challenge).IsEmpty());
}

TEST(NetJoinPasswordTest, TheHostAdmitsTheDigestOfItsPasswordOverItsChallengeAndNothingElse)
{
    const JoinChallenge sent = Challenge(1);
    struct Case
    {
        const char16_t* hostPassword;
        BLWString received;
        bool admitted;
    };
    const Case cases[] = {
        {u"", BLWString(), true},
        {u"", DigestJoinPassword(BLWString(u"x"), sent), false},
        {u"Secret", DigestJoinPassword(BLWString(u"SECRET"), sent), true},
        {u"Secret", DigestJoinPassword(BLWString(u"Secrets"), sent), false},
        // a hello captured on another connection does not join again
        {u"Secret", DigestJoinPassword(BLWString(u"Secret"), Challenge(2)), false},
        // the password in clear is not the password any more
        {u"Secret", BLWString(u"Secret"), false},
        {u"Secret", BLWString(), false},
        {u"Secret", BLWString(u"0000000000000000000000000000000000000000000000000000000000000000"), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(
            std::string(c.received.ToNarrow().GetText() != nullptr ? c.received.ToNarrow().GetText() : ""));
        EXPECT_EQ(JoinPasswordMatches(c.received, BLWString(c.hostPassword), sent), c.admitted);
    }
    // the digest's upper-case spelling is not the digest
    BLWString upper = DigestJoinPassword(BLWString(u"Secret"), sent);
    upper.ToUpper();
    EXPECT_FALSE(JoinPasswordMatches(upper, BLWString(u"Secret"), sent));
}

TEST(NetJoinPasswordTest, EveryChallengeIsFresh)
{
    const JoinChallenge first = MakeJoinChallenge();
    const JoinChallenge second = MakeJoinChallenge();
    EXPECT_NE(first, second);
    EXPECT_NE(first, JoinChallenge{});
}

} // namespace
