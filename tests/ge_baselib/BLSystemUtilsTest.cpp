#include "ge_baselib/BLSystemUtils.h"

#include "ge_baselib/BLBaseSettings.h"
#include "platform/system/SysMachine.h"

#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

std::string Narrow(const BLWString& w)
{
    return w.ToNarrow().GetText();
}

class SeparatorScope
{
public:
    explicit SeparatorScope(const char16_t* sep) : mOld(s_thousands_separator.GetWideText())
    {
        s_thousands_separator.SetWideText(sep);
    }
    ~SeparatorScope() { s_thousands_separator.SetWideText(mOld); }

private:
    BLWString mOld;
};

} // namespace

TEST(BLSystemUtils, FormatNumberGroupsDigitsFromTheRight)
{
    SeparatorScope scope(u".");
    struct Case
    {
        float value;
        bool suffix;
        const char* text;
    };
    const Case cases[] = {
        {1234567.0f, false, "1.234.567"},
        {1234567.0f, true, "1.234.567,-"},
        {-1234.0f, false, "-1.234"},
        {-123456.0f, false, "-123.456"},
        {999.0f, false, "999"},
        {0.6f, false, "1"},
        {1000.0f, true, "1.000,-"},
        {0.0f, false, "0"},
        // above 2^24 the float's own rounding shows
        {123456789.0f, false, "123.456.792"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Narrow(FormatNumber(c.value, c.suffix)), c.text);
    }
    EXPECT_EQ(Narrow(FormatNumber(int32_t(-5000), true)), "-5.000,-");

    // The whole separator text goes in.
    SeparatorScope wide(u"' ");
    EXPECT_EQ(Narrow(FormatNumber(1234567.0f, false)), "1' 234' 567");
}

TEST(BLSystemUtils, InsertThousandsSeparatorsTakesEveryRunOfDigits)
{
    struct Case
    {
        const char16_t* text;
        const char* result;
    };
    const Case cases[] = {
        {u"Cost 12345 and 12", "Cost 12.345 and 12"},
        {u"1234", "1.234"},
        {u"1234567", "1.234.567"},
        {u"x123456y7654321", "x123.456y7.654.321"},
        {u"-1234.5678", "-1.234.5.678"},
        {u"", ""},
        {u"999", "999"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.result);
        BLWString text(c.text);
        InsertThousandsSeparators(text, u'.');
        EXPECT_EQ(Narrow(text), c.result);
    }
    SeparatorScope scope(u",x");
    BLWString text(u"12345");
    FormatNumberWithSeparator(text);
    EXPECT_EQ(Narrow(text), "12,345");
}

TEST(BLSystemUtils, FingerprintIsPinned)
{
    // The score and mod key files hold this value: it never changes for the
    // same inputs.
    const uint32_t intel[3] = {0x756E6547u, 0x49656E69u, 0x6C65746Eu}; // "GenuineIntel"
    const uint32_t none[3] = {0, 0, 0};
    EXPECT_EQ(MachineFingerprintOf(0x16, intel, "BOX"), 0x4F0B94E8u);
    // No processor query: leaf 0 and zero words.
    EXPECT_EQ(MachineFingerprintOf(0, none, "BOX"), 0x9DE9C29Fu);
    // Names are mixed sign-extended.
    EXPECT_EQ(MachineFingerprintOf(0x16, intel, "\xe4x"), 0x8347F925u);

    // A name longer than 15 characters mixes as the empty name.
    EXPECT_EQ(MachineFingerprintOf(0x16, intel, "SIXTEEN-CHARS-XY"), MachineFingerprintOf(0x16, intel, ""));
    EXPECT_NE(MachineFingerprintOf(0x16, intel, "FIFTEEN-CHARS-X"), MachineFingerprintOf(0x16, intel, ""));
    EXPECT_NE(MachineFingerprintOf(0x16, intel, "BOX"), MachineFingerprintOf(0x16, intel, "BOY"));
    EXPECT_NE(MachineFingerprintOf(0x16, intel, "BOX"), MachineFingerprintOf(0x16, none, "BOX"));
}

TEST(BLSystemUtils, FingerprintOfThisMachineIsStable)
{
    const uint32_t a = MachineFingerprint();
    const uint32_t next = NextFingerprintWord();
    EXPECT_EQ(MachineFingerprint(), a);
    EXPECT_EQ(NextFingerprintWord(), next);
    const sys::CpuVendor vendor = sys::QueryCpuVendor();
    EXPECT_EQ(a, MachineFingerprintOf(vendor.mHighestLeaf, vendor.mWords, sys::ComputerName().c_str()));
}

TEST(BLSystemUtils, ParseDateTimeReadsFixedPositions)
{
    BLFileTime t = 0;
    EXPECT_FALSE(ParseDateTime("2009-10-05 14:33:", t));
    EXPECT_FALSE(ParseDateTime(nullptr, t));
    EXPECT_EQ(t, 0u);
    ASSERT_TRUE(ParseDateTime("2009-10-05 14:33:20", t));
    BLCalendarTime c;
    ASSERT_TRUE(FileTimeToCalendar(t, c));
    EXPECT_EQ(c.mYear, 2009);
    EXPECT_EQ(c.mMonth, 10);
    EXPECT_EQ(c.mDay, 5);
    EXPECT_EQ(c.mHour, 14);
    EXPECT_EQ(c.mMinute, 33);
    EXPECT_EQ(c.mSecond, 20);
    EXPECT_EQ(c.mMilliseconds, 0);
    // The Unix epoch is a well-known file time.
    ASSERT_TRUE(ParseDateTime("1970/01/01T00.00.00", t));
    EXPECT_EQ(t, 116444736000000000ull);

    // Out-of-range fields leave the value as it was, and still answer true.
    const BLFileTime before = t;
    EXPECT_TRUE(ParseDateTime("2009-13-05 14:33:20", t));
    EXPECT_TRUE(ParseDateTime("2009-02-29 14:33:20", t));
    EXPECT_TRUE(ParseDateTime("abcdefghijklmnopqrs", t));
    EXPECT_EQ(t, before);
    EXPECT_TRUE(ParseDateTime("2008-02-29 23:59:59", t));
    ASSERT_TRUE(FileTimeToCalendar(t, c));
    EXPECT_EQ(c.mDay, 29);
    EXPECT_EQ(c.mSecond, 59);
}

TEST(BLSystemUtils, RunProgramStartsOnlyPrograms)
{
    class Counter : public BLProgressNotify
    {
    public:
        void Notify() override { ++mCount; }
        int mCount = 0;
    };
    static int minimized;
    minimized = 0;
    SetMainWindowMinimizer([] { ++minimized; });
    vxtest::TempDir dir;
    const auto document = dir.Write("patch.txt", "not a program");
    Counter counter;
    EXPECT_FALSE(RunProgram(BLString(document.string().c_str()), &counter));
    EXPECT_EQ(counter.mCount, 10);
    EXPECT_EQ(minimized, 1);
    EXPECT_TRUE(RunProgram(BLString("/bin/true"), nullptr, {"--ignored"}));
    SetMainWindowMinimizer(nullptr);
}
