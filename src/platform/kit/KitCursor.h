#pragma once
// The kit's system cursor: cursor pictures loaded from ".cur" files, the one
// shown over the window, a display count that shows or hides it, and the
// pointer's position in the window's client pixels.
//
// Cursors are loaded through the kit's file reader (KitFile.h) and named by
// identifiers (0 is none). The display count starts at 0; Show(true) raises
// it and Show(false) lowers it by one, and the cursor is shown while the
// count is 0 or more. An output shows the pictures (the window backend's,
// as SDL2 cursors); without one, everything is only recorded,
// so that tests can look at it. The pointer's position is the kit mouse's
// (KitInput.h); moving it moves the kit mouse too, and the window backend
// warps the real pointer. Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kit
{

// A decoded cursor picture: width x height pixels of red, green, blue and
// alpha bytes, top row first, and the pixel that sits at the pointer.
struct CursorImage
{
    static constexpr int32_t kMaxSize = 256;

    int32_t width = 0;
    int32_t height = 0;
    int32_t hotspotX = 0;
    int32_t hotspotY = 0;
    std::vector<uint8_t> rgba;
};

// Reads the first picture of a ".cur" file (an icon directory of type 2
// whose entries hold a 40-byte bitmap header, a colour table for 1, 4 and
// 8 bits a pixel, the colour rows and the 1-bit mask, uncompressed; 32-bit
// pictures carry their own alpha). Every count, offset and size is checked
// against the file before anything is allocated; false with the reason in
// error for anything else.
bool DecodeCursorFile(const std::vector<uint8_t>& bytes, CursorImage& image, std::string& error);

// What an output with a real pointer does for the system cursor: show the
// picture over the window (id 0 and a null image: the system's arrow),
// forget a cursor, show or hide it, move the pointer to client pixels, and
// tell a key's state at this moment (false when it cannot tell). The window
// backend installs itself while its window is open.
class CursorOutput
{
public:
    virtual ~CursorOutput() = default;
    virtual void SetCursor(uint32_t id, const CursorImage* image) = 0;
    virtual void ForgetCursor(uint32_t id) = 0;
    virtual void ShowCursor(bool shown) = 0;
    virtual void WarpPointer(int32_t x, int32_t y) = 0;
    virtual bool ReadKeyNow(int32_t code, bool& down) = 0;
};

class SystemCursor
{
public:
    // Loads a ".cur" file; 0 when it cannot be read or decoded (error, when
    // given, says why).
    uint32_t LoadFromFile(const std::string& name, std::string* error = nullptr);
    // Forgets the cursor; the shown cursor reverts to the system's arrow when
    // it was that one. False for an unknown identifier.
    bool Destroy(uint32_t id);
    // The cursor shown over the window from now on; 0 or an unknown
    // identifier shows the system's arrow. Answers the previous one.
    uint32_t Set(uint32_t id);
    uint32_t GetCurrent() const { return mCurrent; }
    const CursorImage* GetImage(uint32_t id) const;

    // Raises or lowers the display count by one and answers the new count.
    int32_t Show(bool show);
    int32_t GetDisplayCount() const { return mDisplayCount; }
    bool IsShown() const { return mDisplayCount >= 0; }

    // The pointer in the window's client pixels (truncated).
    void GetPosition(int32_t& x, int32_t& y) const;
    void SetPosition(int32_t x, int32_t y);

    // Whether the key (a kit key code) is down at this moment: the backend's
    // pending events are taken in first, the kit keyboard answers when the
    // backend does not know.
    bool IsKeyDownNow(int32_t code) const;

    // The output that shows it (null: the kit's records only); a new one is
    // given the current cursor and display state at once.
    void SetOutput(CursorOutput* output);
    CursorOutput* GetOutput() const { return mOutput; }

    // What was asked of it, for tests.
    int32_t GetLoadCount() const { return mLoadCount; }
    int32_t GetLiveCount() const { return static_cast<int32_t>(mCursors.size()); }
    // Forgets every cursor and puts the count and the counters back.
    void Reset();

private:
    std::map<uint32_t, CursorImage> mCursors;
    CursorOutput* mOutput = nullptr;
    uint32_t mNextId = 1;
    uint32_t mCurrent = 0;
    int32_t mDisplayCount = 0;
    int32_t mLoadCount = 0;
};

SystemCursor& GetSystemCursor();

} // namespace kit
