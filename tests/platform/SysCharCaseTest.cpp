/*
 * Checks case folding of single Latin-1 bytes against a table, then the comparison and lowering of
 * whole strings under several C locales. Both tests expect one fixed answer for each input,
 * whatever the process locale is.
 */
#include "platform/system/SysCharCase.h"

#include <gtest/gtest.h>

#include <clocale>

TEST(SysCharCase, FoldsAsciiAndLatin1LettersOnly)
{
    struct Case
    {
        int byte;
        int lower;
        int upper;
    };
    // Covers both ends of each letter range and their neighbours. 0xD7 and 0xF7 are signs, not
    // letters, yet lie 0x20 apart like a case pair, so a bare offset would fold them wrongly.
    const Case cases[] = {
        {'A', 'a', 'A'},    {'Z', 'z', 'Z'},    {'a', 'a', 'A'},    {'@', '@', '@'},    {'[', '[', '['},
        {'`', '`', '`'},    {'{', '{', '{'},    {0xC0, 0xE0, 0xC0}, {0xDE, 0xFE, 0xDE}, {0xE0, 0xE0, 0xC0},
        {0xFE, 0xFE, 0xDE}, {0xD7, 0xD7, 0xD7}, {0xF7, 0xF7, 0xF7}, {0xDF, 0xDF, 0xDF}, {0xFF, 0xFF, 0xFF},
        {0xB5, 0xB5, 0xB5}, {0xBF, 0xBF, 0xBF}, {0x00, 0x00, 0x00},
    };
    for (const Case& c : cases)
    {
        const auto byte = static_cast<uint8_t>(c.byte);
        EXPECT_EQ(sys::FoldLower(byte), c.lower) << c.byte;
        EXPECT_EQ(sys::FoldUpper(byte), c.upper) << c.byte;
        EXPECT_EQ(static_cast<uint8_t>(sys::FoldLower(static_cast<char>(byte))), c.lower) << c.byte;
    }
}

TEST(SysCharCase, ComparisonIgnoresTheProcessLocale)
{
    // whatever locale the process runs in, the answers stay the same
    const char* old = std::setlocale(LC_CTYPE, nullptr);
    // Copied because a later setlocale call may overwrite the string it returned.
    const std::string saved = old != nullptr ? old : "C";
    for (const char* locale : {"C", "C.UTF-8", "de_DE.ISO-8859-1", "tr_TR.UTF-8"})
    {
        std::setlocale(LC_CTYPE, locale);
        EXPECT_TRUE(sys::EqualsNoCase("PrintScreen", "printscreen")) << locale;
        EXPECT_TRUE(sys::EqualsNoCase("\xC4rger", "\xE4RGER")) << locale;
        EXPECT_TRUE(sys::EqualsNoCase("ITEM", "item")) << locale;
        EXPECT_FALSE(sys::EqualsNoCase("\xD7", "\xF7")) << locale;
        EXPECT_FALSE(sys::EqualsNoCase("abc", "abcd")) << locale;
        EXPECT_EQ(sys::FoldedLower("Models/\xC9T\xC9.GLB"), "models/\xE9t\xE9.glb") << locale;
    }
    std::setlocale(LC_CTYPE, saved.c_str());
}
