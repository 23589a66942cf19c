#pragma once
// The kit's input devices: the keyboard's key states by the kit's key codes
// and the mouse's position, movement, wheel and buttons. The active backend
// feeds them once per frame (the headless backend from a script, tests
// directly); readers take the current state and the state of the frame
// before, so a press is a key that is down now and was not before.
//
// Key names are the kit's ("Escape", "PrintScreen", "A", "NP1"); the
// program's input layer builds its controls from this table.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace kit
{

inline constexpr int32_t kKeyCodeCount = 256;
// Scroll Lock has a code but no control name: the program asks for its
// state directly.
inline constexpr int32_t kKeyCodeScrollLock = 124;
// Insert likewise ("Insert" finds it).
inline constexpr int32_t kKeyCodeInsert = 83;

struct KeyName
{
    const char* name;
    int32_t code;
};

// The kit's 95 named keys in table order.
const std::vector<KeyName>& GetKeyNames();
// The code of a key name (case-insensitive; "ScrollLock" too), -1 when
// there is none.
int32_t FindKeyCode(const std::string& name);

class Keyboard
{
public:
    // Mode and flags are kept for readers; headless, nothing depends on them.
    void Init(int32_t mode, bool exclusive);
    void DeInit();
    bool IsInitialized() const { return mInitialized; }
    int32_t GetMode() const { return mMode; }
    bool IsExclusive() const { return mExclusive; }

    // Out-of-range codes are ignored / answer false.
    void SetKeyDown(int32_t code, bool down);
    bool IsKeyDown(int32_t code) const;
    bool WasKeyDown(int32_t code) const;
    // Every key up now and before.
    void Reset();
    // Copies the current state into the previous one; the backend calls it
    // before it feeds a new frame.
    void BeginFrame();

private:
    bool mInitialized = false;
    int32_t mMode = 0;
    bool mExclusive = false;
    bool mDown[kKeyCodeCount] = {};
    bool mWasDown[kKeyCodeCount] = {};
};

// Feeds a window's key events into the keyboard, one poll a frame. The game
// reads key states once a frame, so within one frame it cannot tell which of
// two keys went down first, and a key pressed and released between two polls
// (a quick tap while a heavy scene draws slowly) would never be seen. So the
// events are applied in the order they arrived, as far as a frame can show
// them: at most one key goes down per poll (Shift, Ctrl and Alt go with it),
// and each key changes at most once per poll (a tap is down for exactly one
// frame, a second tap of the same key is a second press). What a poll cannot
// show waits, in order, for the next.
class KeyEventFeed
{
public:
    // Events waiting beyond this many are applied at once, in order.
    static constexpr size_t kMaxPending = 128;

    // Before a poll's events: applies what the last polls held back.
    void BeginPoll(Keyboard& keyboard);
    void Feed(Keyboard& keyboard, int32_t code, bool down);
    // Forgets the held events (the keyboard was reset).
    void Clear();
    size_t GetPendingCount() const { return mPending.size(); }

private:
    struct Event
    {
        int32_t code;
        bool down;
    };

    void Apply(Keyboard& keyboard);

    std::deque<Event> mPending;
    bool mChangedThisPoll[kKeyCodeCount] = {};
    bool mPressedThisPoll = false;
};

// Told of every button event as it is fed: the index (0 left, 1 right,
// 2 middle) and whether the button went down or up. The kit raises one
// notification per event, also when the button already was in that state.
class MouseButtonListener
{
public:
    virtual ~MouseButtonListener() = default;
    virtual void OnMouseButtonDown(int32_t button) = 0;
    virtual void OnMouseButtonUp(int32_t button) = 0;
};

class Mouse
{
public:
    static constexpr int32_t kButtonCount = 3;

    void Init(int32_t mode, bool exclusive, bool hideCursor);
    void DeInit();
    bool IsInitialized() const { return mInitialized; }

    void SetPosition(float x, float y);
    float GetX() const { return mX; }
    float GetY() const { return mY; }
    // The movement and wheel steps fed since the last BeginFrame.
    float GetDeltaX() const { return mDeltaX; }
    float GetDeltaY() const { return mDeltaY; }
    void AddWheel(float steps) { mWheel += steps; }
    float GetWheel() const { return mWheel; }
    // Sets the button's state and notifies every listener (out-of-range
    // buttons are ignored).
    void SetButtonDown(int32_t button, bool down);
    bool IsButtonDown(int32_t button) const;
    // The listener stays the caller's; adding one twice adds it once.
    void AddButtonListener(MouseButtonListener* listener);
    void RemoveButtonListener(MouseButtonListener* listener);
    bool WasButtonDown(int32_t button) const;
    void Reset();
    void BeginFrame();

private:
    bool mInitialized = false;
    float mX = 0.0f;
    float mY = 0.0f;
    float mDeltaX = 0.0f;
    float mDeltaY = 0.0f;
    float mWheel = 0.0f;
    bool mDown[kButtonCount] = {};
    bool mWasDown[kButtonCount] = {};
    std::vector<MouseButtonListener*> mListeners;
};

class InputDeviceManager
{
public:
    Keyboard& GetKeyboard() { return mKeyboard; }
    Mouse& GetMouse() { return mMouse; }
    // Both devices are initialised.
    bool IsInitialized() const { return mKeyboard.IsInitialized() && mMouse.IsInitialized(); }
    // Starts a new frame on both devices.
    void BeginFrame();

private:
    Keyboard mKeyboard;
    Mouse mMouse;
};

InputDeviceManager& GetInputDeviceManager();

} // namespace kit
