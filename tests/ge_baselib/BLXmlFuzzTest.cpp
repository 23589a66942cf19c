// Random damage to a valid XML document and a valid BinaryXML image, with a
// fixed seed and a bounded number of runs. Run under the sanitizers, these
// find reads past the text, overflows and unbounded recursion; the
// assertions check that every failure is reported and that nothing parsed
// is unstable.

#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/BinaryXMLDocument.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace
{

// Holds a declaration, a comment, named, decimal and hexadecimal references, an unquoted value
// (v=x), platform conditions in two casings, CDATA and DOCTYPE sections and an end tag whose case
// differs from its start tag. The test below first asserts that this text parses without an error,
// so anything added here must also parse unchanged.
const char16_t kDocument[] = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
                             u"<!-- sample &amp; more -->\n"
                             u"<config name=\"units\" count='3'>\n"
                             u"  <unit id=\"1\" label=\"Fire &quot;engine&quot;\" v=x/>\n"
                             u"  <unit id=\"2\">Heavy   &#x41;&lt;pump&gt;  &apos;&#65;</unit>\n"
                             u"  <if platform=\"WINDOWS\"><a/><b c=\"d\"/></if>\n"
                             u"  <IF platform=\"OTHER\"><e/>tail</IF>\n"
                             u"  <![CDATA[ x ]]><!DOCTYPE y>\n"
                             u"  <empty></EMPTY><?pi data?>\n"
                             u"</config>\n";

// Characters that matter to the parser, and a few that do not.
const char16_t kAlphabet[] = u"<>/=\"'&#x;!?-_:. \t\nifIFaAzZ09\u00E9\u20AC";

// Makes one to six random edits to a copy of the text. The generator comes in by reference, so its
// state moves on and the next run gets different edits.
std::u16string Mutate(const std::u16string& text, std::mt19937& rng)
{
    std::u16string out = text;
    const int edits = 1 + static_cast<int>(rng() % 6);
    // The loop stops once the text is empty, because the next position is taken modulo the size,
    // and a size of zero would divide by zero.
    for (int e = 0; e < edits && !out.empty(); ++e)
    {
        const size_t at = rng() % out.size();
        switch (rng() % 6)
        {
        case 0: // replace
            // The -1 leaves out the terminating zero of kAlphabet. No edit can then put a zero in
            // the middle of the text, so c_str() still hands the parser all of it.
            out[at] = kAlphabet[rng() % (sizeof(kAlphabet) / sizeof(char16_t) - 1)];
            break;
        case 1: // insert
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(at),
                       kAlphabet[rng() % (sizeof(kAlphabet) / sizeof(char16_t) - 1)]);
            break;
        case 2: // delete a run
            // Asks for one to eight characters; erase stops at the end of the string when fewer
            // are left.
            out.erase(at, 1 + rng() % 8);
            break;
        case 3: // duplicate a run
            // substr makes a separate string before the insert, so the source run may overlap the
            // insertion point. It is also cut short at the end of the text.
            out.insert(at, out.substr(rng() % out.size(), 1 + rng() % 40));
            break;
        case 4: // cut the end
            // A position of 0 leaves an empty text, which the test expects to be reported with a
            // code of its own.
            out.resize(at);
            break;
        default: // swap two characters
            std::swap(out[at], out[rng() % out.size()]);
            break;
        }
    }
    return out;
}

// Gives the text that WriteToString produces, so that two trees can be compared with a plain
// string comparison.
std::u16string Compact(const BLXmlNode& node)
{
    BLXmlString out;
    node.WriteToString(out);
    return std::u16string(out.GetText());
}

} // namespace

TEST(BLXmlFuzz, MutatedDocumentsParseOrFailCleanly)
{
    std::mt19937 rng(20240613);
    const std::u16string original(kDocument);
    {
        BLXmlDocument document;
        document.Parse(original.c_str());
        // Without this check a sample that fails by itself would make every later failure look
        // like the work of a mutation.
        ASSERT_FALSE(document.Error()) << document.ErrorCode();
    }
    int failed = 0;
    for (int run = 0; run < 3000; ++run)
    {
        const std::u16string text = Mutate(original, rng);
        const std::u16string before = text;
        BLXmlDocument document;
        document.Parse(text.c_str());
        ASSERT_EQ(text, before) << "the caller's text was changed";
        if (document.Error())
        {
            ++failed;
            const int32_t code = document.ErrorCode();
            // The conditional binds more loosely than &&, so this reads as: code 13 is right only
            // for an empty text, and any other code must lie from 4 to 9.
            EXPECT_TRUE(code == 13 ? text.empty() : code >= 4 && code <= 9) << code;
        }
        // Whatever was kept prints, copies and parses again without harm.
        BLXmlString printed;
        EXPECT_TRUE(document.Print(printed, 0));
        // Clone returns a heap copy that the test owns and deletes. It is made for failed
        // documents too, so a partly built tree must also copy and print alike.
        BLXmlNode* copy = document.Clone();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(Compact(*copy), Compact(document));
        delete copy;
        BLXmlDocument again;
        // The result is not checked, since what is kept from a failed document need not parse; the
        // run only has to get through it.
        again.Parse(printed.GetText());

        // The same text as a file image: UTF-16LE behind a byte-order mark,
        // sometimes with an odd byte cut off (then read as Latin-1).
        std::string image = "\xFF\xFE";
        for (char16_t unit : text)
        {
            // Low byte first, then high byte: U+20AC becomes AC 20.
            image += static_cast<char>(unit);
            image += static_cast<char>(unit >> 8);
        }
        // Every third run loses its last byte. The size test keeps the two bytes of the mark whole
        // when the text is empty.
        if (run % 3 == 0 && image.size() > 2)
            image.pop_back();
        BLXmlDocument fromFile;
        fromFile.ParseFileBytes(reinterpret_cast<const uint8_t*>(image.data()),
                                static_cast<int32_t>(image.size()));
        if (run % 3 != 0)
        {
            // Only whole images are compared, because one of odd length is read in another
            // encoding and may fail differently.
            EXPECT_EQ(fromFile.ErrorCode(), document.ErrorCode());
        }
    }
    // The mutations reach both outcomes.
    EXPECT_GT(failed, 300);
    // Of 3000 runs, at least 301 must fail and at least 101 must parse, so neither path goes
    // untested if Mutate or kDocument changes.
    EXPECT_LT(failed, 2900);
}

TEST(BLXmlFuzz, MutatedBinaryImagesLoadOrFailCleanly)
{
    BinaryXMLDocument source("base:fuzz.k7p");
    auto* root = static_cast<BinaryXMLElement*>(source.LinkEndChild(new BinaryXMLElement("Prototype")));
    root->SetAttribute("Name", "truck");
    root->SetAttribute("Type", 3);
    root->SetAttribute("Mass", 1200.5f);
    root->SetAttribute("Scale", 0.125);
    root->SetAttribute(u"Label", u"L\u20AC");
    auto* child = static_cast<BinaryXMLElement*>(root->LinkEndChild(new BinaryXMLElement("Child")));
    child->SetAttribute("ID", -1);
    child->LinkEndChild(new BinaryXMLElement("Door"));
    root->LinkEndChild(new BinaryXMLDocument("inner"));
    std::string image(static_cast<size_t>(source.GetSize()), '\0');
    ASSERT_EQ(source.Write(image.data(), static_cast<int32_t>(image.size())),
              static_cast<int32_t>(image.size()));

    std::mt19937 rng(77);
    // Written over any four bytes, these can land on a count, length, kind or type. 0x7FFFFFFF and
    // 0x80000000 are the ends of the int32_t range, and 0xFFFFFFFF reads as -1.
    const uint32_t kInteresting[] = {0, 1, 2, 4, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0x3FFFFFFFu, 1000};
    int loaded = 0;
    for (int run = 0; run < 3000; ++run)
    {
        std::string bytes = image;
        const int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits && !bytes.empty(); ++e)
        {
            const size_t at = rng() % bytes.size();
            switch (rng() % 5)
            {
            case 0:
                bytes[at] = static_cast<char>(rng());
                break;
            case 1:
                // With fewer than four bytes left the edit is skipped, so some runs change less
                // than the edit count says.
                if (at + 4 <= bytes.size())
                {
                    const uint32_t v = kInteresting[rng() % (sizeof(kInteresting) / sizeof(kInteresting[0]))];
                    for (int k = 0; k < 4; ++k)
                        bytes[at + static_cast<size_t>(k)] = static_cast<char>(v >> (8 * k));
                }
                break;
            case 2:
                bytes.resize(at);
                break;
            case 3:
                bytes.insert(at, std::string(1 + rng() % 8, static_cast<char>(rng())));
                break;
            default:
                bytes.erase(at, 1 + rng() % 8);
                break;
            }
        }
        BinaryXMLDocument document;
        if (!document.LoadFromMemory(bytes.data(), static_cast<int32_t>(bytes.size())))
            continue;
        ++loaded;
        // A loaded tree writes an image that loads back to the same image.
        const int32_t size = document.GetSize();
        ASSERT_GT(size, 0);
        std::string written(static_cast<size_t>(size), '\0');
        ASSERT_EQ(document.Write(written.data(), size), size);
        BinaryXMLDocument reread;
        ASSERT_TRUE(reread.LoadFromMemory(written.data(), size));
        std::string again(static_cast<size_t>(reread.GetSize()), '\0');
        // The second image is compared with the first rewritten one and not with the damaged
        // bytes, because a load can leave out records, such as nodes of an unknown kind.
        ASSERT_EQ(reread.Write(again.data(), static_cast<int32_t>(again.size())), size);
        EXPECT_EQ(again, written);
        BLXmlDocument xml;
        // The result is ignored, since an attribute of an unknown type makes the conversion return
        // false.
        document.ToXml(&xml);
    }
    // Guards against the round trip above being skipped in nearly all runs.
    EXPECT_GT(loaded, 30);
}
