/*
 * Keeps the current and previous down state of keys and mouse buttons, so that comparing the two
 * shows what changed in a frame. Each BeginFrame copies current to previous and must run before
 * that frame's input arrives, or a new press would land in both states and its edge would be lost.
 * Key events can pass through a queue that spreads quick changes over several polls, while mouse
 * buttons change at once and are announced to listeners. One shared manager holds the keyboard and
 * the mouse.
 */
#include "platform/kit/KitInput.h"

#include "platform/system/SysCharCase.h"

#include <algorithm>

namespace kit
{

// Built on the first call and shared afterwards, so the returned reference stays valid.
// FindKeyCode searches it in order and takes the first match.
const std::vector<KeyName>& GetKeyNames()
{
    // The two-letter umlauts are the code page's single bytes.
    static const std::vector<KeyName> names = {
        {"Escape", 89}, {"Return", 75}, {"Space", 94},  {"Up", 90},        {"Down", 91},
        {"Left", 92},   {"Right", 93},  {"Delete", 84}, {"Backspace", 70}, {"Tab", 71},
        {"Home", 85},   {"End", 86},    {"PgUp", 87},   {"PgDown", 88},    {"LCtrl", 66},
        {"RCtrl", 67},  {"LShift", 64}, {"RShift", 65}, {"LAlt", 68},      {"RAlt", 69},
        {"-", 97},      {"/", 198},     {"\\", 197},    {"=", 192},        {"1", 111},
        {"2", 112},     {"3", 113},     {"4", 114},     {"5", 115},        {"6", 116},
        {"7", 117},     {"8", 118},     {"9", 119},     {"0", 110},        {"F1", 172},
        {"F2", 173},    {"F3", 174},    {"F4", 175},    {"F5", 176},       {"F6", 177},
        {"F7", 178},    {"F8", 179},    {"F9", 180},    {"F10", 181},      {"F11", 182},
        {"F12", 183},   {",", 95},      {".", 96},      {"A", 127},        {"B", 128},
        {"C", 129},     {"D", 130},     {"E", 131},     {"F", 132},        {"G", 133},
        {"H", 134},     {"I", 135},     {"J", 136},     {"K", 137},        {"L", 138},
        {"M", 139},     {"N", 140},     {"O", 141},     {"P", 142},        {"Q", 143},
        {"R", 144},     {"S", 145},     {"T", 146},     {"U", 147},        {"V", 148},
        {"W", 149},     {"X", 150},     {"Y", 151},     {"Z", 152},        {"\xDC", 204},
        {"\xD6", 206},  {"\xC4", 207},  {"\xDF", 202},  {"<", 209},        {"Enter", 157},
        {"NP1", 160},   {"NP2", 161},   {"NP3", 162},   {"NP4", 163},      {"NP5", 164},
        {"NP6", 165},   {"NP7", 166},   {"NP8", 167},   {"NP9", 168},      {"NP0", 159},
        {"NP+", 156},   {"NP-", 155},   {"NP.", 158},   {"NP/", 153},      {"PrintScreen", 123},
    };
    return names;
}

// ScrollLock and Insert are answered ahead of the table, which does not list them. An unknown name
// gives -1, which Keyboard's setter and queries ignore, so the result can be passed on unchecked.
int32_t FindKeyCode(const std::string& name)
{
    if (sys::EqualsNoCase(name, "ScrollLock"))
        return kKeyCodeScrollLock;
    if (sys::EqualsNoCase(name, "Insert"))
        return kKeyCodeInsert;
    for (const KeyName& key : GetKeyNames())
    {
        if (sys::EqualsNoCase(key.name, name))
            return key.code;
    }
    return -1;
}

namespace
{

bool ValidCode(int32_t code)
{
    return code >= 0 && code < kKeyCodeCount;
}

} // namespace

void Keyboard::Init(int32_t mode, bool exclusive)
{
    mMode = mode;
    mExclusive = exclusive;
    mInitialized = true;
}

// Also lifts all keys, so none is still held after a later Init, which does not clear them.
void Keyboard::DeInit()
{
    Reset();
    mInitialized = false;
}

void Keyboard::SetKeyDown(int32_t code, bool down)
{
    // Only the current state changes; the previous one stays until BeginFrame, which is what makes
    // the change visible as a press or release.
    if (ValidCode(code))
        mDown[code] = down;
}

bool Keyboard::IsKeyDown(int32_t code) const
{
    return ValidCode(code) && mDown[code];
}

bool Keyboard::WasKeyDown(int32_t code) const
{
    return ValidCode(code) && mWasDown[code];
}

// Clears both states together, so a key that was held does not show up as just released.
void Keyboard::Reset()
{
    for (int32_t i = 0; i < kKeyCodeCount; ++i)
        mDown[i] = mWasDown[i] = false;
}

void Keyboard::BeginFrame()
{
    for (int32_t i = 0; i < kKeyCodeCount; ++i)
        mWasDown[i] = mDown[i];
}

namespace
{

// Shift, Ctrl and Alt: held with the key they change, so they go down in
// the same poll as it.
bool IsModifier(int32_t code)
{
    return code >= 64 && code <= 69;
}

} // namespace

// Starts a new poll: the limits are lifted first, then events held back by the last poll get their
// turn before newer ones.
void KeyEventFeed::BeginPoll(Keyboard& keyboard)
{
    std::fill(std::begin(mChangedThisPoll), std::end(mChangedThisPoll), false);
    mPressedThisPoll = false;
    Apply(keyboard);
}

void KeyEventFeed::Feed(Keyboard& keyboard, int32_t code, bool down)
{
    // Apply uses the code as an array index without a check, so bad codes must be stopped here.
    if (code < 0 || code >= kKeyCodeCount)
        return;
    // a flood while the frames stall: the oldest go in at once, still in order
    while (mPending.size() >= kMaxPending)
    {
        // Goes past the limits of the poll, trading a possibly unseen tap for a bounded queue.
        keyboard.SetKeyDown(mPending.front().code, mPending.front().down);
        mPending.pop_front();
    }
    mPending.push_back(Event{code, down});
    Apply(keyboard);
}

// Leaves the keyboard alone: a key whose release was still queued stays down until it is lifted
// some other way.
void KeyEventFeed::Clear()
{
    mPending.clear();
}

// Lets through one change per key and one non-modifier press per poll. If A goes down and up
// within one poll, the press is applied and the release waits for the next BeginPoll, so the tap
// is seen. With Shift, A and B pressed together, Shift and A go in and B waits.
void KeyEventFeed::Apply(Keyboard& keyboard)
{
    while (!mPending.empty())
    {
        const Event event = mPending.front();
        // a key's repeat, or a release of a key already up, changes nothing
        if (keyboard.IsKeyDown(event.code) == event.down)
        {
            mPending.pop_front();
            continue;
        }
        const bool press = event.down && !IsModifier(event.code);
        // Stops at the first event that must wait instead of skipping it, since letting later ones
        // overtake would change the order of typing.
        if (mChangedThisPoll[event.code] || (press && mPressedThisPoll))
            return;
        keyboard.SetKeyDown(event.code, event.down);
        mChangedThisPoll[event.code] = true;
        mPressedThisPoll = mPressedThisPoll || press;
        mPending.pop_front();
    }
}

void Mouse::Init(int32_t /*mode*/, bool /*exclusive*/, bool /*hideCursor*/)
{
    mInitialized = true;
}

void Mouse::DeInit()
{
    Reset();
    mInitialized = false;
}

// Movement adds up over several calls in a frame: from 10 to 15 and then 12 gives a delta of 2.
void Mouse::SetPosition(float x, float y)
{
    mDeltaX += x - mX;
    mDeltaY += y - mY;
    mX = x;
    mY = y;
}

void Mouse::SetButtonDown(int32_t button, bool down)
{
    if (button < 0 || button >= kButtonCount)
        return;
    // Stored before the listeners are told, so one that asks IsButtonDown sees the new state. A
    // repeated state is announced again.
    mDown[button] = down;
    // by index: a listener may leave while it is told
    for (size_t i = 0; i < mListeners.size(); ++i)
    {
        MouseButtonListener* listener = mListeners[i];
        if (down)
            listener->OnMouseButtonDown(button);
        else
            listener->OnMouseButtonUp(button);
    }
}

// Null and repeated listeners are ignored, so nobody is told twice. Only the pointer is kept: a
// listener must be removed before it is destroyed.
void Mouse::AddButtonListener(MouseButtonListener* listener)
{
    if (listener != nullptr && std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end())
        mListeners.push_back(listener);
}

void Mouse::RemoveButtonListener(MouseButtonListener* listener)
{
    std::erase(mListeners, listener);
}

bool Mouse::IsButtonDown(int32_t button) const
{
    return button >= 0 && button < kButtonCount && mDown[button];
}

bool Mouse::WasButtonDown(int32_t button) const
{
    return button >= 0 && button < kButtonCount && mWasDown[button];
}

// The position is kept, so the next SetPosition measures from the last known place. Listeners hear
// nothing of buttons lifted here.
void Mouse::Reset()
{
    mDeltaX = mDeltaY = mWheel = 0.0f;
    for (int32_t i = 0; i < kButtonCount; ++i)
        mDown[i] = mWasDown[i] = false;
}

void Mouse::BeginFrame()
{
    // Movement and wheel belong to a single frame and restart at zero, unlike the buttons, which
    // carry over.
    mDeltaX = mDeltaY = mWheel = 0.0f;
    for (int32_t i = 0; i < kButtonCount; ++i)
        mWasDown[i] = mDown[i];
}

void InputDeviceManager::BeginFrame()
{
    mKeyboard.BeginFrame();
    mMouse.BeginFrame();
}

InputDeviceManager& GetInputDeviceManager()
{
    static InputDeviceManager manager;
    return manager;
}

} // namespace kit
