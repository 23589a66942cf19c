// The line and text operations of BLFile. Wide text in files is UTF-16LE.

#include "ge_baselib/BLCharCase.h"
#include "ge_baselib/BLFile.h"

#include <cstring>

// Fills the buffer with one read, cuts it at the first line feed and seeks back over the surplus.
// The result counts the bytes consumed, line end included, so a blank line gives 1 or 2, not 0.
int32_t BLFile::ReadLine(char* buffer, int32_t size)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    const int32_t n = Read(buffer, size);
    int32_t result = n;
    for (int32_t i = 0; i < n; ++i)
    {
        if (buffer[i] != '\n')
            continue;
        buffer[i] = '\0';
        if (i > 0 && buffer[i - 1] == '\r')
            buffer[i - 1] = '\0';
        // Give back what was read past the line.
        if (i + 1 < n)
            Seek(-(n - (i + 1)), 2);
        // With "ab\r\ncdef" read, n is 8 and i is 3: the seek goes back 4 bytes and the result is
        // 4.
        result = i + 1;
        break;
    }
    if (!HasError() && result < size)
        buffer[result] = '\0';
    return result;
}

// Reads one unit at a time, so no seek back is needed. The result counts stored units without the
// line end: a blank line gives 0, as the end of the file does.
int32_t BLFile::ReadLineW(char16_t* buffer, int32_t count)
{
    if (buffer == nullptr || count <= 0)
        return 0;
    int32_t stored = 0;
    while (stored < count)
    {
        uint8_t unit[2];
        if (Read(unit, 2) != 2)
            break;
        const auto c = static_cast<char16_t>(unit[0] | (unit[1] << 8));
        // Drops a carriage return wherever it stands, not only before a line feed.
        if (c == 13)
            continue;
        if (c == 10)
            break;
        buffer[stored++] = c;
    }
    if (stored < count)
        buffer[stored] = 0;
    return stored;
}

// The result is in bytes: with 16 read and the zero at unit 2, the seek goes back 10 and 4 is
// returned, though 6 were consumed.
int32_t BLFile::ReadTextZW(char16_t* buffer, int32_t count)
{
    if (buffer == nullptr || count <= 0)
        return 0;
    const int32_t n = Read(buffer, count * 2);
    const int32_t units = n / 2;
    for (int32_t i = 0; i < units; ++i)
    {
        // Rebuilds each unit in place from its bytes, whatever the machine's byte order.
        const auto* bytes = reinterpret_cast<const uint8_t*>(buffer + i);
        buffer[i] = static_cast<char16_t>(bytes[0] | (bytes[1] << 8));
        if (buffer[i] != 0)
            continue;
        // Give back what was read past the terminator.
        const int32_t after = 2 * (i + 1);
        if (after < n)
            Seek(-(n - after), 2);
        return 2 * i;
    }
    if (!HasError() && units < count)
        buffer[units] = 0;
    return n;
}

int32_t BLFile::ReadStringZ(BLWString& text)
{
    // One unit of the string's buffer stays for the terminator, so the text
    // is always terminated, however long the text in the file is.
    if (text.GetCapacity() < 2)
        return 0;
    // A capacity of 64 reads at most 63 units; the rest of a longer text stays in the file.
    const int32_t count = text.GetCapacity() - 1;
    char16_t* buffer = text.GetBuffer();
    const int32_t result = ReadTextZW(buffer, count);
    buffer[count] = 0;
    return result;
}

int32_t BLFile::WriteText(const char* text)
{
    if (text == nullptr)
        return 0;
    return Write(text, static_cast<int32_t>(std::strlen(text)));
}

namespace
{

// Writes count units of text (and a terminator when asked) as UTF-16LE.
int32_t WriteUnits(BLFile& file, const char16_t* text, size_t count, bool terminate)
{
    // Holds 256 units: 300 and a terminator go out as 512 and 90 bytes.
    uint8_t piece[512];
    int32_t written = 0;
    size_t i = 0;
    const size_t total = count + (terminate ? 1 : 0);
    while (i < total)
    {
        size_t used = 0;
        while (i < total && used < sizeof piece)
        {
            const char16_t c = i < count ? text[i] : char16_t(0);
            piece[used++] = static_cast<uint8_t>(c);
            piece[used++] = static_cast<uint8_t>(c >> 8);
            ++i;
        }
        const int32_t n = file.Write(piece, static_cast<int32_t>(used));
        written += n;
        if (n != static_cast<int32_t>(used))
            break;
    }
    return written;
}

} // namespace

int32_t BLFile::WriteTextW(const char16_t* text)
{
    if (text == nullptr)
        return 0;
    return WriteUnits(*this, text, BLWcslen(text), false);
}

int32_t BLFile::WriteTextWZ(const char16_t* text)
{
    // Null still writes a terminator, which ReadTextZW reads back as an empty text; WriteTextW
    // writes nothing for null.
    if (text == nullptr)
        return WriteUnits(*this, u"", 0, true);
    return WriteUnits(*this, text, BLWcslen(text), true);
}

int32_t BLFile::WriteString(const BLWString& text)
{
    return WriteTextWZ(text.GetText());
}
