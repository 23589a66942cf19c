#include "ge_baselib/BLTokenizer.h"

#include "ge_baselib/ConsoleVar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

std::vector<std::string> Words(const char* text)
{
    BLTokenizer t{BLString(text)};
    std::vector<std::string> out;
    for (int32_t i = 0; i < t.Count(); ++i)
        out.push_back(t.GetToken(i).GetText());
    return out;
}

std::vector<std::string> Statements(const char* line)
{
    BLTokenizer t(BLString(line), BLTokenizer::kStatements);
    std::vector<std::string> out;
    for (int32_t i = 0; i < t.Count(); ++i)
        out.push_back(t.GetToken(i).GetText());
    return out;
}

using List = std::vector<std::string>;

ConsoleVar tok_user("tok_user", "x");
ConsoleVar tok_num("tok_num", 42);

} // namespace

TEST(BLTokenizer, WordsSplitAtBlanksAndCommasOutsideQuotes)
{
    struct Case
    {
        const char* text;
        List words;
    };
    const Case cases[] = {
        {"set a, b", {"set", "a", "b"}},
        {"  ,, lead and trail ,  ", {"lead", "and", "trail"}},
        {"say \"a, b\" c", {"say", "\"a, b\"", "c"}},
        {"x\"y z\"w", {"x\"y z\"w"}},
        {"open \"never closed, here", {"open", "\"never closed, here"}},
        {"", {}},
        {" , ", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Words(c.text), c.words);
    }
    EXPECT_EQ(BLTokenizer(BLString(static_cast<const char*>(nullptr))).Count(), 0);
}

TEST(BLTokenizer, TokenOutsideTheRangeAnswersError)
{
    BLTokenizer t{BLString("a b")};
    EXPECT_STREQ(t.GetToken(2).GetText(), "Error");
    EXPECT_STREQ(t.GetToken(-1).GetText(), "Error");
    t.ClearToken(1);
    t.ClearToken(7);
    EXPECT_STREQ(t.GetToken(1).GetText(), "");
    EXPECT_EQ(t.Count(), 2);

    BLWTokenizer w{BLWString(u"eins, \"zwei drei\"")};
    ASSERT_EQ(w.Count(), 2);
    EXPECT_TRUE(w.GetToken(1) == u"\"zwei drei\"");
    EXPECT_TRUE(w.GetToken(2) == u"Error");
}

TEST(BLTokenizer, StatementsSplitAtDollarBlankAndSubstituteVariables)
{
    const std::string longName(200, 'n');
    const std::string atLimit(BLTokenizer::kMaxVarName, 'n');
    struct Case
    {
        std::string line;
        List statements;
    };
    const Case cases[] = {
        {"echo a $ echo b", {"echo a ", "echo b"}},
        {"echo $tok_user!", {"echo "}},
        {"echo $tok_user$!", {"echo x!"}},
        {"echo $TOK_USER and $tok_num", {"echo x and 42"}},
        {"echo $tok_user$tok_num$", {"echo xtok_num"}},
        {"echo 5$$", {"echo 5$"}},
        {"echo \"$tok_user $ b\"", {"echo \"$tok_user $ b\""}},
        {"echo $unknown rest", {"echo  rest"}},
        {"   lead", {"lead"}},
        {"$ $ a $  $ b", {"a ", "b"}},
        {"a $ ", {"a "}},
        {"echo $" + longName + " gone", {"echo "}},
        {"echo $" + atLimit + "x", {"echo "}},
        {"echo $" + atLimit, {"echo "}},
        {"", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Statements(c.line.c_str()), c.statements);
    }
}
