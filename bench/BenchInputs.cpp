// The generated inputs: prototype-like XML documents from a fixed seed.

#include "BenchSupport.h"

#include <map>
#include <random>

namespace
{

// Builds the XML documents used by the XML benchmarks and converts text between UTF-8 and
// UTF-16LE. BuildDocument makes the UTF-8 text, XmlText keeps one copy per requested size, and
// XmlUtf16File derives the marked UTF-16 image from that copy. Both caches live until the program
// ends, so callers may hold the returned references. The two converters are also called inside
// timed loops, where their cost belongs to the figure.
const char* const kKinds[] = {"Vehicle", "Person", "House", "Tree", "Hydrant", "Barrier", "Light", "Debris"};
// pick(16) indexes this list, so its length must stay 16. "Straße" and "café" bring in characters
// of two UTF-8 bytes, so the converters meet more than ASCII.
const char* const kWords[] = {"engine",    "ladder", "hose",   "siren",  "stretcher", "crane",
                              "barrier",   "smoke",  "fire",   "rescue", "police",    "patrol",
                              "ambulance", "depot",  "Straße", "café"};

// Adds whole prototypes until the text holds at least `chars` bytes, then closes the root. The
// result is therefore somewhat longer than asked, and a size of 0 gives an empty root element.
std::string BuildDocument(size_t chars)
{
    std::mt19937 random(4100);
    // Gives 0 to n - 1; n must be positive.
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); };
    // A value from 0 to 999.99 cut to six characters: 12345 becomes "123.45" and 505 becomes
    // "5.0500". The decimal point always survives the cut, so CopyElement in the XML benchmarks
    // stores these as floats, not ints.
    auto number = [&]() { return std::to_string(pick(100000) / 100.0).substr(0, 6); };
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<Prototypes version=\"3\">\n";
    for (int id = 0; text.size() < chars; ++id)
    {
        text += "    <Prototype name=\"Proto_" + std::to_string(id) + "\" type=\"" + kKinds[pick(8)] +
                "\" mass=\"" + number() + "\" flags=\"" + std::to_string(pick(256)) + "\">\n";
        text += "        <Model file=\"models/" + std::string(kWords[pick(16)]) + "_" +
                std::to_string(pick(50)) + ".gltf\" scale=\"" + number() + "\" lod=\"" +
                std::to_string(pick(4)) + "\"/>\n";
        text += "        <Physics shape=\"box\" x=\"" + number() + "\" y=\"" + number() + "\" z=\"" +
                number() + "\" friction=\"" + number() + "\"/>\n";
        // One to four children, drawn before the tag is written so that the count attribute agrees
        // with the loop below.
        const int children = 1 + pick(4);
        text += "        <Children count=\"" + std::to_string(children) + "\">\n";
        for (int c = 0; c < children; ++c)
        {
            // Three numbers in one attribute, separated by spaces, so this value does not parse as
            // a single number.
            text += "            <Child name=\"" + std::string(kWords[pick(16)]) + "\" offset=\"" + number() +
                    " " + number() + " " + number() + "\" angle=\"" + number() + "\"/>\n";
        }
        text += "        </Children>\n";
        // The &amp; gives parsers an entity to decode in each prototype.
        text += "        <Description>A " + std::string(kWords[pick(16)]) + " &amp; its " + kWords[pick(16)] +
                ", used by the " + kWords[pick(16)] + " unit</Description>\n";
        text += "    </Prototype>\n";
    }
    text += "</Prototypes>\n";
    return text;
}

} // namespace

const std::string& bench::XmlText(size_t chars)
{
    // Map nodes do not move when other sizes are added, so references returned earlier stay valid.
    static std::map<size_t, std::string> cache;
    auto it = cache.find(chars);
    if (it == cache.end())
        it = cache.emplace(chars, BuildDocument(chars)).first;
    return it->second;
}

// `chars` counts UTF-8 bytes. Nearly all of them are ASCII and become two bytes each, so 10 MiB
// asked for gives an image of close to 20 MiB.
const std::vector<uint8_t>& bench::XmlUtf16File(size_t chars)
{
    static std::map<size_t, std::vector<uint8_t>> cache;
    auto it = cache.find(chars);
    if (it == cache.end())
    {
        // The little-endian byte-order mark. Code that passes the image to Utf16LeToUtf8 must step
        // over these two bytes.
        std::vector<uint8_t> file = {0xFF, 0xFE};
        const std::string& text = XmlText(chars);
        std::vector<uint8_t> units;
        Utf8ToUtf16Le(text.data(), text.size(), units);
        file.insert(file.end(), units.begin(), units.end());
        it = cache.emplace(chars, std::move(file)).first;
    }
    return it->second;
}

// Expects input without the mark, which would otherwise come out as the three bytes EF BB BF. An
// odd last byte is ignored, and empty input gives an empty string.
std::string bench::Utf16LeToUtf8(const uint8_t* bytes, size_t size)
{
    // Measured first, then written through a pointer into a string of the
    // exact size: the kind of transcoder a program would put in front of a
    // UTF-8 library (fresh pages are dear on this machine, so no slack).
    size_t length = 0;
    for (size_t i = 0; i + 1 < size; i += 2)
    {
        const uint32_t c = static_cast<uint32_t>(bytes[i] | bytes[i + 1] << 8);
        // A surrogate pair is two units but one character of four UTF-8 bytes, so the second unit
        // is skipped here. The writing pass must use this same test, because it writes through a
        // bare pointer into the length measured here.
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < size)
        {
            length += 4;
            i += 2;
        }
        else
        {
            length += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        }
    }
    std::string out(length, '\0');
    auto* o = reinterpret_cast<uint8_t*>(out.data());
    const uint8_t* const start = o;
    for (size_t i = 0; i + 1 < size; i += 2)
    {
        uint32_t c = static_cast<uint32_t>(bytes[i] | bytes[i + 1] << 8);
        if (c < 0x80)
        {
            *o++ = static_cast<uint8_t>(c);
            continue;
        }
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < size)
        {
            const uint32_t low = static_cast<uint32_t>(bytes[i + 2] | bytes[i + 3] << 8);
            // D83D DE80 gives 0x10000 + 0xF400 + 0x280 = 0x1F680, written below as F0 9F 9A 80.
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        // The ß of "Straße" is 0xDF and becomes C3 9F.
        if (c < 0x800)
        {
            *o++ = static_cast<uint8_t>(0xC0 | c >> 6);
            *o++ = static_cast<uint8_t>(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            *o++ = static_cast<uint8_t>(0xE0 | c >> 12);
            *o++ = static_cast<uint8_t>(0x80 | (c >> 6 & 0x3F));
            *o++ = static_cast<uint8_t>(0x80 | (c & 0x3F));
        }
        else
        {
            *o++ = static_cast<uint8_t>(0xF0 | c >> 18);
            *o++ = static_cast<uint8_t>(0x80 | (c >> 12 & 0x3F));
            *o++ = static_cast<uint8_t>(0x80 | (c >> 6 & 0x3F));
            *o++ = static_cast<uint8_t>(0x80 | (c & 0x3F));
        }
    }
    out.resize(static_cast<size_t>(o - start));
    return out;
}

// Appends to `out` without clearing it, so a caller can put the byte-order mark there first. It
// expects well-formed UTF-8, as a sequence's length is judged from its lead byte.
void bench::Utf8ToUtf16Le(const char* text, size_t size, std::vector<uint8_t>& out)
{
    // Enough for any input: one to three bytes become one unit and four become two, so no byte
    // needs more than two bytes of output.
    out.reserve(out.size() + size * 2);
    const auto* p = reinterpret_cast<const uint8_t*>(text);
    const uint8_t* end = p + size;
    auto put = [&](uint32_t unit)
    {
        out.push_back(static_cast<uint8_t>(unit));
        out.push_back(static_cast<uint8_t>(unit >> 8));
    };
    while (p < end)
    {
        uint32_t c = *p++;
        // The longest form is tested first, because a lead byte of 0xF0 or more also passes the
        // two tests below. The check on the bytes left keeps p[2] inside the input.
        if (c >= 0xF0 && end - p >= 3)
        {
            c = (c & 0x07) << 18 | (p[0] & 0x3Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
            p += 3;
        }
        else if (c >= 0xE0 && end - p >= 2)
        {
            c = (c & 0x0F) << 12 | (p[0] & 0x3Fu) << 6 | (p[1] & 0x3Fu);
            p += 2;
        }
        else if (c >= 0xC0 && end - p >= 1)
        {
            // C3 9F gives 3 << 6 | 0x1F = 0xDF, stored as DF 00.
            c = (c & 0x1F) << 6 | (p[0] & 0x3Fu);
            p += 1;
        }
        if (c >= 0x10000)
        {
            // Characters above 0xFFFF need a surrogate pair: 0x1F680 less 0x10000 is 0xF680, which
            // splits into D83D and DE80.
            put(0xD800 + ((c - 0x10000) >> 10));
            put(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
        else
        {
            put(c);
        }
    }
}
