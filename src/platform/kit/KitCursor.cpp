/*
 * Decodes cursor files into RGBA pictures and keeps the loaded ones under numeric ids, together
 * with the current cursor and a display count. DecodeCursorFile checks sizes and offsets before it
 * reads pixels, and LoadFromFile stores a picture only when decoding succeeds. SystemCursor holds
 * the state itself and passes changes on to an optional output, so it also works with none
 * attached; an output attached later is given the current state. Id 0 stands for no cursor and for
 * a failed load.
 */
#include "platform/kit/KitCursor.h"

#include "platform/kit/KitFile.h"
#include "platform/kit/KitInput.h"

#include <cmath>

namespace kit
{

namespace
{

// Little-endian: the bytes 34 12 read as 0x1234. There is no bounds check here, so the caller must
// already know that at + 1 lies inside the data.
uint32_t CursorU16(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8;
}

uint32_t CursorU32(const std::vector<uint8_t>& b, size_t at)
{
    return CursorU16(b, at) | CursorU16(b, at + 2) << 16;
}

// Returns false so that a check can record its reason and leave in one statement.
bool CursorFail(std::string& error, const char* why)
{
    error = why;
    return false;
}

} // namespace

// Decodes the first picture in the file. The result is built in a local and moved out at the end,
// so a failure leaves image untouched and only sets error.
bool DecodeCursorFile(const std::vector<uint8_t>& bytes, CursorImage& image, std::string& error)
{
    constexpr size_t kDirectorySize = 6;
    constexpr size_t kEntrySize = 16;
    constexpr uint32_t kHeaderSize = 40;
    const uint64_t fileSize = bytes.size();
    if (fileSize < kDirectorySize)
        return CursorFail(error, "shorter than a cursor directory");
    if (CursorU16(bytes, 0) != 0 || CursorU16(bytes, 2) != 2)
        return CursorFail(error, "not a cursor file");
    const uint32_t count = CursorU16(bytes, 4);
    if (count == 0)
        return CursorFail(error, "no cursor in the directory");
    if (kDirectorySize + static_cast<uint64_t>(count) * kEntrySize > fileSize)
        return CursorFail(error, "the directory runs past the end of the file");
    // the first entry is the cursor
    const size_t entry = kDirectorySize;
    const uint32_t hotspotX = CursorU16(bytes, entry + 4);
    const uint32_t hotspotY = CursorU16(bytes, entry + 6);
    const uint64_t dataSize = CursorU32(bytes, entry + 8);
    const uint64_t offset = CursorU32(bytes, entry + 12);
    // The sum is taken in 64 bits, so two large 32-bit values cannot wrap round and pass the
    // check.
    if (offset < kDirectorySize + static_cast<uint64_t>(count) * kEntrySize || offset + dataSize > fileSize)
        return CursorFail(error, "the picture lies outside the file");
    if (dataSize < kHeaderSize)
        return CursorFail(error, "the picture is shorter than its header");
    const size_t at = static_cast<size_t>(offset);
    const uint32_t headerSize = CursorU32(bytes, at);
    // A longer header is accepted, since the colour table is located by this size and not by the
    // fixed 40.
    if (headerSize < kHeaderSize || headerSize > dataSize)
        return CursorFail(error, "the picture's header has a bad size");
    // Read as signed, so a negative height fails the range check below.
    const auto width = static_cast<int32_t>(CursorU32(bytes, at + 4));
    const auto doubleHeight = static_cast<int32_t>(CursorU32(bytes, at + 8));
    const uint32_t bits = CursorU16(bytes, at + 14);
    const uint32_t compression = CursorU32(bytes, at + 16);
    const uint32_t colorsUsed = CursorU32(bytes, at + 32);
    // the header's height covers the colour rows and the mask
    if (width < 1 || width > CursorImage::kMaxSize || doubleHeight < 2 || doubleHeight % 2 != 0 ||
        doubleHeight / 2 > CursorImage::kMaxSize)
        return CursorFail(error, "the picture's size is not 1 to 256 pixels a side");
    // A 32 x 32 cursor stores a height of 64.
    const int32_t height = doubleHeight / 2;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return CursorFail(error, "the picture's bit depth is not 1, 4, 8, 24 or 32");
    if (compression != 0)
        return CursorFail(error, "the picture is compressed");
    if (hotspotX >= static_cast<uint32_t>(width) || hotspotY >= static_cast<uint32_t>(height))
        return CursorFail(error, "the hotspot lies outside the picture");
    uint64_t paletteCount = 0;
    if (bits <= 8)
    {
        // A count of 0 means the full table, 16 colours at 4 bits.
        paletteCount = colorsUsed != 0 ? colorsUsed : (1u << bits);
        if (paletteCount > (1u << bits))
            return CursorFail(error, "the colour table is larger than the bit depth allows");
    }
    // Rows are padded to whole 4-byte units: 33 pixels take 8 bytes in the mask, and 36 in the
    // colour rows at 8 bits.
    const uint64_t colorStride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
    const uint64_t maskStride = (static_cast<uint64_t>(width) + 31) / 32 * 4;
    const uint64_t paletteAt = offset + headerSize;
    const uint64_t colorAt = paletteAt + paletteCount * 4;
    const uint64_t maskAt = colorAt + colorStride * static_cast<uint64_t>(height);
    // The loops below index bytes without further checks and depend on this one, which covers the
    // header, table, colour rows and mask together.
    if (maskAt + maskStride * static_cast<uint64_t>(height) > offset + dataSize)
        return CursorFail(error, "the picture's rows run past its data");

    CursorImage out;
    out.width = width;
    out.height = height;
    out.hotspotX = static_cast<int32_t>(hotspotX);
    out.hotspotY = static_cast<int32_t>(hotspotY);
    out.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    bool anyAlpha = false;
    for (int32_t y = 0; y < height; ++y)
    {
        // rows are stored bottom first
        const uint64_t row = colorAt + colorStride * static_cast<uint64_t>(height - 1 - y);
        const uint64_t maskRow = maskAt + maskStride * static_cast<uint64_t>(height - 1 - y);
        for (int32_t x = 0; x < width; ++x)
        {
            uint8_t* pixel = &out.rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4];
            uint32_t blue = 0;
            uint32_t green = 0;
            uint32_t red = 0;
            uint32_t alpha = 255;
            if (bits >= 24)
            {
                const auto p = static_cast<size_t>(row + static_cast<uint64_t>(x) * (bits / 8));
                blue = bytes[p];
                green = bytes[p + 1];
                red = bytes[p + 2];
                if (bits == 32)
                {
                    alpha = bytes[p + 3];
                    anyAlpha = anyAlpha || alpha != 0;
                }
            }
            else
            {
                const uint64_t bit = static_cast<uint64_t>(x) * bits;
                const uint32_t byte = bytes[static_cast<size_t>(row + bit / 8)];
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 shifts by 4 and x
                // = 1 by 0.
                const uint32_t shift = 8 - bits - static_cast<uint32_t>(bit % 8);
                const uint32_t index = (byte >> shift) & ((1u << bits) - 1);
                // An index past a shortened colour table stays black; looking it up would read
                // bytes that belong to the rows.
                if (index < paletteCount)
                {
                    const auto p = static_cast<size_t>(paletteAt + index * 4);
                    blue = bytes[p];
                    green = bytes[p + 1];
                    red = bytes[p + 2];
                }
            }
            const uint32_t maskByte = bytes[static_cast<size_t>(maskRow + static_cast<uint64_t>(x) / 8)];
            const bool transparent = ((maskByte >> (7 - x % 8)) & 1) != 0;
            pixel[0] = static_cast<uint8_t>(red);
            pixel[1] = static_cast<uint8_t>(green);
            pixel[2] = static_cast<uint8_t>(blue);
            // A set mask bit means transparent. At 32 bits the picture's own alpha is kept for
            // now, and the mask is used only if that alpha turns out to be zero throughout.
            pixel[3] = bits == 32 ? static_cast<uint8_t>(alpha) : (transparent ? 0 : 255);
        }
    }
    // a 32-bit picture without any alpha is shaped by its mask
    if (bits == 32 && !anyAlpha)
    {
        // This needs a second pass, because only after the last pixel is it known that no alpha
        // was set.
        for (int32_t y = 0; y < height; ++y)
        {
            const uint64_t maskRow = maskAt + maskStride * static_cast<uint64_t>(height - 1 - y);
            for (int32_t x = 0; x < width; ++x)
            {
                const uint32_t maskByte = bytes[static_cast<size_t>(maskRow + static_cast<uint64_t>(x) / 8)];
                const bool transparent = ((maskByte >> (7 - x % 8)) & 1) != 0;
                out.rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4 + 3] =
                    transparent ? 0 : 255;
            }
        }
    }
    image = std::move(out);
    return true;
}

// ---- SystemCursor

uint32_t SystemCursor::LoadFromFile(const std::string& name, std::string* error)
{
    // Counts attempts, so failed loads are included.
    ++mLoadCount;
    std::vector<uint8_t> bytes;
    std::string why;
    CursorImage image;
    if (!ReadWholeFile(name, bytes))
        why = "cannot be read";
    else if (!DecodeCursorFile(bytes, image, why))
        why = "is damaged: " + why;
    // An empty reason marks success; each failure above leaves some text in it.
    if (!why.empty())
    {
        if (error != nullptr)
            *error = why;
        return 0;
    }
    // Taken only after a successful decode, so a failed load uses up no id.
    const uint32_t id = mNextId++;
    mCursors.emplace(id, std::move(image));
    return id;
}

bool SystemCursor::Destroy(uint32_t id)
{
    const auto found = mCursors.find(id);
    if (found == mCursors.end())
        return false;
    // The current cursor is deselected and the output told to forget it while the picture still
    // exists. Erasing first would leave the output with a pointer to a picture that is gone.
    if (mCurrent == id)
        Set(0);
    if (mOutput != nullptr)
        mOutput->ForgetCursor(id);
    mCursors.erase(found);
    return true;
}

// Selects a cursor and returns the id that was current before. An unknown id acts like 0: the
// output receives id 0 and a null picture.
uint32_t SystemCursor::Set(uint32_t id)
{
    const uint32_t previous = mCurrent;
    const CursorImage* image = GetImage(id);
    mCurrent = image != nullptr ? id : 0;
    if (mOutput != nullptr)
        mOutput->SetCursor(mCurrent, image);
    return previous;
}

const CursorImage* SystemCursor::GetImage(uint32_t id) const
{
    // The pointer leads into the stored entry, so it must not be used after that cursor is
    // destroyed.
    const auto found = mCursors.find(id);
    return found != mCursors.end() ? &found->second : nullptr;
}

// Calls add up: from 0, two hides give -2 and it takes two shows to get back to 0. The output
// hears only of a change in IsShown, not of each call.
int32_t SystemCursor::Show(bool show)
{
    const bool wasShown = IsShown();
    mDisplayCount += show ? 1 : -1;
    if (wasShown != IsShown())
    {
        if (mOutput != nullptr)
            mOutput->ShowCursor(IsShown());
    }
    return mDisplayCount;
}

void SystemCursor::GetPosition(int32_t& x, int32_t& y) const
{
    const Mouse& mouse = GetInputDeviceManager().GetMouse();
    // Truncation goes towards zero, so 10.9 becomes 10 and -0.5 becomes 0.
    x = static_cast<int32_t>(std::trunc(mouse.GetX()));
    y = static_cast<int32_t>(std::trunc(mouse.GetY()));
}

void SystemCursor::SetPosition(int32_t x, int32_t y)
{
    // The mouse device is set as well as the real pointer, so the position is recorded even with
    // no output attached.
    GetInputDeviceManager().GetMouse().SetPosition(static_cast<float>(x), static_cast<float>(y));
    if (mOutput != nullptr)
        mOutput->WarpPointer(x, y);
}

bool SystemCursor::IsKeyDownNow(int32_t code) const
{
    bool down = false;
    // The output's reading counts only when ReadKeyNow returns true; otherwise the keyboard
    // device's state answers.
    if (mOutput != nullptr && mOutput->ReadKeyNow(code, down))
        return down;
    return GetInputDeviceManager().GetKeyboard().IsKeyDown(code);
}

void SystemCursor::Reset()
{
    // Going through Destroy also clears the current cursor and lets the output drop each picture.
    // Each pass erases one entry, so the loop ends.
    while (!mCursors.empty())
        Destroy(mCursors.begin()->first);
    // A count below zero means the pointer is hidden, so the output must be told before the count
    // is cleared.
    if (mDisplayCount < 0 && mOutput != nullptr)
        mOutput->ShowCursor(true);
    mDisplayCount = 0;
    mLoadCount = 0;
    // Ids start over, so one kept from before a reset may later name a different cursor.
    mNextId = 1;
}

void SystemCursor::SetOutput(CursorOutput* output)
{
    // The pointer is only borrowed: the output must outlive its use here, or be detached with null
    // first. The previous output is not notified.
    mOutput = output;
    if (mOutput == nullptr)
        return;
    // A new output has missed the earlier calls, so the current picture and visibility are sent to
    // it at once.
    mOutput->SetCursor(mCurrent, GetImage(mCurrent));
    mOutput->ShowCursor(IsShown());
}

SystemCursor& GetSystemCursor()
{
    // never destroyed: cursors released by objects that go at exit still
    // find it
    static auto* cursor = new SystemCursor();
    return *cursor;
}

} // namespace kit
