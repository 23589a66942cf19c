/*
 * Sends texts through one string table into a message and reads them back through a second table,
 * then compares texts, counts and message sizes. Received turns the written archive into a
 * separate reading archive, so the two tables share nothing but the bits of the message. They
 * agree because the reader adds new strings in the order in which the writer met them, so messages
 * have to be read completely and in order. Further tests feed hand-made bits, small limits and an
 * overlong text to the reading side.
 */
#include "ge_baselib/EArchiveStringTable.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/EMemoryArchive.h"
#include "net/NetBitStream.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

class EArchiveStringTableTest : public ::testing::Test
{
protected:
    // Runs before each test body, so the stream factory is in place before the first archive is
    // made.
    void SetUp() override { NetInstallBitStreamFactory(); }

    std::unique_ptr<EMemoryArchive> Received(const EMemoryArchive& writer)
    {
        return std::make_unique<EMemoryArchive>(*writer.GetStream());
    }
};

} // namespace

TEST_F(EArchiveStringTableTest, RepeatsTravelAsIndicesIgnoringCase)
{
    EArchiveStringTable sender;
    EArchiveStringTable receiver;
    EMemoryArchive message;
    sender.WriteString(&message, "Car");
    // A new string is one flag bit, then 8 bits for each character and the terminator: "Car" takes
    // 1 + 32 = 33 bits.
    EXPECT_EQ(message.GetSize(), 1 + 8 * 4);
    sender.WriteString(&message, "car");
    sender.WriteString(&message, BLWString(u"CAR"));
    // A repeat is the flag bit plus a 32-bit index, also 33 bits, whatever its case or character
    // width.
    EXPECT_EQ(message.GetSize(), 33 + 33 + 33);
    EXPECT_EQ(sender.GetCount(), 1);

    auto reader = Received(message);
    for (int i = 0; i < 3; ++i)
    {
        BLString out("before");
        ASSERT_TRUE(receiver.ReadString(reader.get(), &out));
        // An index stands for the stored text, so "car" and "CAR" come back in the first spelling.
        EXPECT_STREQ(out.GetText(), "Car");
    }
    EXPECT_EQ(receiver.GetCount(), 1);
}

TEST_F(EArchiveStringTableTest, EveryAddedStringTakesTheNextIndex)
{
    EArchiveStringTable table;
    EXPECT_EQ(table.AddString("a"), 0);
    EXPECT_EQ(table.AddString("b"), 1);
    // AddString does not look for an existing text: the second "a" gets index 2, while Find keeps
    // answering 0.
    EXPECT_EQ(table.AddString("a"), 2);
    EXPECT_EQ(table.Find("A"), 0); // the first index of a text is kept
    EXPECT_STREQ(table.GetString(2), "a");
    EXPECT_EQ(table.GetString(3), nullptr);

    EMemoryArchive message;
    table.WriteString(&message, "a");
    auto reader = Received(message);
    bool isNew = true;
    int32_t index = -1;
    reader->ReadBool(&isNew);
    reader->ReadInt(&index);
    EXPECT_FALSE(isNew);
    EXPECT_EQ(index, 0);

    table.Clear();
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_EQ(table.Find("a"), -1);
    // After Clear the indices start at 0 again, and a null text is stored as an empty one.
    EXPECT_EQ(table.AddString(nullptr), 0);
    EXPECT_STREQ(table.GetString(0), "");
}

TEST_F(EArchiveStringTableTest, EmptyTextIsANewStringOfOneZeroCharacter)
{
    EArchiveStringTable sender;
    EArchiveStringTable receiver;
    EMemoryArchive message;
    sender.WriteString(&message, "");
    sender.WriteString(&message, static_cast<const char*>(nullptr));
    // The empty text costs the flag and a lone zero character, 9 bits. The null text then matches
    // it and goes as an index, 33 bits, which gives 42.
    EXPECT_EQ(message.GetSize(), 1 + 8 + 33);
    auto reader = Received(message);
    BLWString out(u"x");
    ASSERT_TRUE(receiver.ReadString(reader.get(), &out));
    EXPECT_EQ(out.Length(), 0);
    out = BLWString(u"y");
    ASSERT_TRUE(receiver.ReadString(reader.get(), &out));
    EXPECT_EQ(out.Length(), 0);
    EXPECT_EQ(receiver.GetCount(), 1);
}

TEST_F(EArchiveStringTableTest, IndexOutsideTheTableLeavesTheTargetUnchanged)
{
    EArchiveStringTable receiver;
    // With one string in the table index 0 is valid, so index 1 is the nearest one outside.
    receiver.AddString("one");
    const struct
    {
        const char* what;
        void (*write)(EMemoryArchive& message);
    } cases[] = {
        {"index past the end",
         [](EMemoryArchive& m)
         {
             m.WriteBool(false);
             m.WriteInt(1);
         }},
        {"negative index",
         [](EMemoryArchive& m)
         {
             m.WriteBool(false);
             m.WriteInt(-1);
         }},
        {"huge index",
         [](EMemoryArchive& m)
         {
             m.WriteBool(false);
             m.WriteInt(1 << 30);
         }},
        {"stream ends inside a new string",
         [](EMemoryArchive& m)
         {
             // The character has no terminator after it; the count checked at the end shows that
             // the partial text was not added.
             m.WriteBool(true);
             m.WriteChar('a');
         }},
    };
    for (const auto& c : cases)
    {
        EMemoryArchive message;
        c.write(message);
        auto reader = Received(message);
        BLString out("keep");
        EXPECT_FALSE(receiver.ReadString(reader.get(), &out)) << c.what;
        EXPECT_STREQ(out.GetText(), "keep") << c.what;
    }
    EXPECT_EQ(receiver.GetCount(), 1);
}

// Many messages, many repeats: both sides must agree on every string.
TEST_F(EArchiveStringTableTest, WriterAndReaderStayInStepAcrossMessages)
{
    EArchiveStringTable sender;
    EArchiveStringTable receiver;
    std::mt19937 rng(5);
    std::vector<std::string> names;
    for (int i = 0; i < 60; ++i)
        names.push_back("Unit_" + std::to_string(i) + (i % 2 ? "_FD" : "_pol"));
    // The 750 strings come from 60 names, so later messages consist largely of indices into what
    // earlier messages added.
    for (int m = 0; m < 30; ++m)
    {
        EMemoryArchive message;
        std::vector<std::string> sent;
        for (int k = 0; k < 25; ++k)
        {
            const std::string& name = names[rng() % names.size()];
            sent.push_back(name);
            // Narrow and wide writes alternate; both forms of a name have to find the same entry.
            if (k % 2)
                sender.WriteString(&message, name.c_str());
            else
                sender.WriteString(&message, BLString(name.c_str()).ToWide());
            message.WriteInt(k); // values between the strings
        }
        auto reader = Received(message);
        for (int k = 0; k < 25; ++k)
        {
            BLString out;
            int32_t v = -1;
            ASSERT_TRUE(receiver.ReadString(reader.get(), &out));
            // A string read that took one bit too many or too few would spoil this value.
            ASSERT_EQ(reader->ReadInt(&v), 32);
            ASSERT_EQ(v, k);
            ASSERT_EQ(std::string(out.GetText()), sent[k]);
        }
    }
    ASSERT_EQ(receiver.GetCount(), sender.GetCount());
    for (int32_t i = 0; i < sender.GetCount(); ++i)
        EXPECT_STREQ(receiver.GetString(i), sender.GetString(i));
}

TEST_F(EArchiveStringTableTest, PeerOverTheBudgetIsRefused)
{
    EArchiveStringTable sender;
    EArchiveStringTable receiver;
    // Four short texts stay far below 1000 bytes, so the limit of three strings is the one that
    // refuses "d".
    receiver.SetLimits(3, 1000);
    EMemoryArchive message;
    for (const char* s : {"a", "b", "c", "d"})
        sender.WriteString(&message, s);
    auto reader = Received(message);
    BLString out;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(receiver.ReadString(reader.get(), &out));
    out = "keep";
    EXPECT_FALSE(receiver.ReadString(reader.get(), &out));
    EXPECT_STREQ(out.GetText(), "keep");
    EXPECT_EQ(receiver.GetCount(), 3);

    // the byte budget counts each text with its terminator
    EArchiveStringTable small;
    small.SetLimits(100, 10);
    EMemoryArchive bytes;
    EArchiveStringTable writer;
    writer.WriteString(&bytes, "abcd"); // 5
    writer.WriteString(&bytes, "efgh"); // 10
    writer.WriteString(&bytes, "i");    // 12: over
    auto bytesReader = Received(bytes);
    EXPECT_TRUE(small.ReadString(bytesReader.get(), &out));
    EXPECT_TRUE(small.ReadString(bytesReader.get(), &out));
    EXPECT_FALSE(small.ReadString(bytesReader.get(), &out));
    // A total equal to the limit is accepted, and the refused text adds nothing to it.
    EXPECT_EQ(small.GetBytes(), 10);
}

TEST_F(EArchiveStringTableTest, OverlongNewStringIsCutButFullyConsumed)
{
    EArchiveStringTable sender;
    EArchiveStringTable receiver;
    const std::string longText(1500, 'x');
    EMemoryArchive message;
    sender.WriteString(&message, longText.c_str());
    // The marker value shows that the reader skipped the characters it cut off instead of leaving
    // them in the stream.
    message.WriteInt(77);
    sender.WriteString(&message, longText.c_str()); // now an index
    auto reader = Received(message);
    BLString out;
    ASSERT_TRUE(receiver.ReadString(reader.get(), &out));
    EXPECT_EQ(out.Length(), EArchiveStringTable::kMaxTextLength);
    int32_t v = 0;
    ASSERT_EQ(reader->ReadInt(&v), 32);
    EXPECT_EQ(v, 77);
    ASSERT_TRUE(receiver.ReadString(reader.get(), &out));
    EXPECT_EQ(out.Length(), EArchiveStringTable::kMaxTextLength);
    EXPECT_EQ(receiver.GetCount(), sender.GetCount());
}

TEST_F(EArchiveStringTableTest, ProgramTableIsMadeOnce)
{
    EArchiveStringTable* table = EArchiveStringTable::Create();
    EXPECT_EQ(EArchiveStringTable::Create(), table);
    EXPECT_EQ(EArchiveStringTable::GetInstance(), table);
    EArchiveStringTable::Destroy();
    EXPECT_EQ(EArchiveStringTable::GetInstance(), nullptr);
    // Destroying again when no table exists must do nothing.
    EArchiveStringTable::Destroy();
}
