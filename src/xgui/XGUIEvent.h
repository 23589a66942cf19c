#pragma once
// The toolkit's event record, the same for input (the desktop to an
// element's HandleInput; the source is the desktop) and for notifications
// (an element to its listener; the source is the element). Each of the two
// values is a float (positions, sizes) or an int (key codes, wheel counts,
// milliseconds) as the kind says; values a kind does not use are 0.
//
// Input kinds: 1 mouse entered, 2 left, 3 moved (x, y); 4/5 left, 6/7
// right, 8/9 middle button pressed/released (x, y); 10 wheel (counter,
// change); 11 double click (x, y); 12/13 key pressed/released (code); 14
// character typed (32 ... 127); 15 hotkey (code with modifier bits).
//
// Notification kinds: 1-3 left, right, middle released over no window
// (x, y); 4 wheel; 5 activated or clicked; 6, 7 right and middle pressed;
// 8 item double-clicked; 9 still held (ms); 10 selection or value changed;
// 11 a picture was drawn; 12 resized (w, h); 13, 14 key pressed/released;
// 15 given the focus by the desktop; 16-18 moved with the left, right or
// middle button held; 19 once a frame; 20 close clicked; 21-24 the file
// requester's and message box's answers.

#include <cstdint>
#include <cstring>

class XGUIElement;

struct XGUIEvent
{
    enum Input : int32_t
    {
        kMouseEnter = 1,
        kMouseLeave = 2,
        kMouseMove = 3,
        kLeftDown = 4,
        kLeftUp = 5,
        kRightDown = 6,
        kRightUp = 7,
        kMiddleDown = 8,
        kMiddleUp = 9,
        kWheel = 10,
        kDoubleClick = 11,
        kKeyDown = 12,
        kKeyUp = 13,
        kCharacter = 14,
        kHotkey = 15,
    };
    enum Notification : int32_t
    {
        kBackgroundLeftUp = 1,
        kBackgroundRightUp = 2,
        kBackgroundMiddleUp = 3,
        kBackgroundWheel = 4,
        kClicked = 5,
        kRightPressed = 6,
        kMiddlePressed = 7,
        kItemDoubleClicked = 8,
        kHeld = 9,
        kChanged = 10,
        kPictureDrawn = 11,
        kResized = 12,
        kKeyPressed = 13,
        kKeyReleased = 14,
        kActivated = 15,
        kLeftDrag = 16,
        kRightDrag = 17,
        kMiddleDrag = 18,
        kFrame = 19,
        kClose = 20,
    };

    int32_t type = 0;
    XGUIElement* source = nullptr;
    uint32_t value1 = 0;
    uint32_t value2 = 0;

    static XGUIEvent Floats(int32_t type, XGUIElement* source, float a, float b)
    {
        XGUIEvent e;
        e.type = type;
        e.source = source;
        std::memcpy(&e.value1, &a, 4);
        std::memcpy(&e.value2, &b, 4);
        return e;
    }
    static XGUIEvent Ints(int32_t type, XGUIElement* source, int32_t a, int32_t b)
    {
        XGUIEvent e;
        e.type = type;
        e.source = source;
        e.value1 = static_cast<uint32_t>(a);
        e.value2 = static_cast<uint32_t>(b);
        return e;
    }
    float Float1() const { return AsFloat(value1); }
    float Float2() const { return AsFloat(value2); }
    int32_t Int1() const { return static_cast<int32_t>(value1); }
    int32_t Int2() const { return static_cast<int32_t>(value2); }

private:
    static float AsFloat(uint32_t bits)
    {
        float f = 0.0f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
};

// What hears an element's notifications; the base handles nothing.
class XGUIListener
{
public:
    virtual ~XGUIListener() = default;
    // True when handled.
    virtual bool OnEvent(const XGUIEvent& /*event*/) { return false; }
};
