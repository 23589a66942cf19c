/*
 * Keeps a device's controls in a map by index and turns the polled keyboard state into dispatches,
 * fixed callbacks and queued text events. Init creates one control per key, and each Update walks
 * them in index order, comparing the polled state with the bytes in mKeyDown to tell presses,
 * repeats and releases apart. The device mode decides whether a change reaches bound actions, the
 * event queue or both. Text readers take the queued events out through PeekEvent and PopEvent,
 * while ReleaseAll lifts the held keys without queuing anything.
 */
#include "input/InputDevice.h"

#include "ge_baselib/BLConsole.h"
#include "platform/kit/KitInput.h"

#include <new>

namespace
{

const char* DeviceText(const BLString& text)
{
    return text.GetText() != nullptr ? text.GetText() : "";
}

// The kit's key codes of the keys that type characters.
constexpr int32_t kCodeSpace = 94;
constexpr int32_t kCodeMinus = 97;
constexpr int32_t kCodeEquals = 192;
constexpr int32_t kCodeComma = 95;
constexpr int32_t kCodePeriod = 96;
constexpr int32_t kCodeDigit0 = 110;
constexpr int32_t kCodeDigit9 = 119;
constexpr int32_t kCodeLetterA = 127;
constexpr int32_t kCodeLetterZ = 152;
constexpr int32_t kCodePad0 = 159;
constexpr int32_t kCodePad9 = 168;
constexpr int32_t kCodePadPlus = 156;
constexpr int32_t kCodePadMinus = 155;
constexpr int32_t kCodePadPeriod = 158;
constexpr int32_t kCodeUUmlaut = 204;
constexpr int32_t kCodeOUmlaut = 206;
constexpr int32_t kCodeAUmlaut = 207;
constexpr int32_t kCodeSharpS = 202;
constexpr int32_t kCodeLess = 209;

// Shift on the digit row, for 0 to 9 in turn.
constexpr char16_t kShiftedDigits[10] = {u'=', u'!', u'"', u'\u00A7', u'$', u'%', u'&', u'/', u'(', u')'};

} // namespace

// ---------------------------------------------------------------------------
// InputDevice

InputDevice::InputDevice(int32_t kind) : mName("Generic"), mKind(kind) {}

InputDevice::~InputDevice()
{
    // The map's pointers own the controls, so pointers obtained from the Get and Find methods
    // dangle once the device is gone.
    for (auto& [index, control] : mControlMap)
        delete control;
    mControlMap.clear();
}

InputControl* InputDevice::CreateControl(int32_t type, const BLString& serialName,
                                         const BLWString& displayName, int32_t code)
{
    auto* control = new (std::nothrow) InputControl(type, serialName, displayName, code);
    if (control == nullptr)
        return nullptr;
    // The count doubles as the next free index and rises only after the control is filed, so
    // indexes run from 0 without gaps and loops up to GetControlCount reach every control.
    if (!mControlMap.emplace(mControlCount, control).second)
    {
        delete control;
        return nullptr;
    }
    if (InputManager* manager = InputManager::GetInstance())
        manager->RegisterControl(control);
    ++mControlCount;
    return control;
}

InputControl* InputDevice::GetControl(int32_t index) const
{
    const auto found = mControlMap.find(index);
    return found != mControlMap.end() ? found->second : nullptr;
}

InputControl* InputDevice::FindControlByType(int32_t type) const
{
    int32_t index = 0;
    return FindNextControlByType(type, index);
}

InputControl* InputDevice::FindNextControlByType(int32_t type, int32_t& index) const
{
    // The search includes the index itself, so a caller continuing after a hit must add one first:
    // a hit at 10 stores 10, and passing 10 again finds the same control.
    for (auto it = mControlMap.lower_bound(index); it != mControlMap.end(); ++it)
    {
        if (it->second->GetType() == type)
        {
            index = it->first;
            return it->second;
        }
    }
    index = mControlCount;
    return nullptr;
}

InputControl* InputDevice::FindControl(const BLString& serialName) const
{
    // Compares without regard to case; of several matches the lowest index wins.
    for (const auto& [index, control] : mControlMap)
    {
        if (control->GetSerialName().EqualsNoCase(serialName))
            return control;
    }
    return nullptr;
}

InputControl* InputDevice::FindControlByShortName(const BLString& shortName) const
{
    for (const auto& [index, control] : mControlMap)
    {
        if (control->GetShortName().EqualsNoCase(shortName))
            return control;
    }
    return nullptr;
}

void InputDevice::SetInvertedByName(const BLString& context, const BLString& shortName, bool inverted)
{
    InputManager* manager = InputManager::GetInstance();
    InputControl* control = FindControlByShortName(shortName);
    if (manager != nullptr && control != nullptr)
        manager->SetInverted(control, context, inverted);
}

void InputDevice::ToggleInvertedByName(const BLString& context, const BLString& shortName)
{
    InputManager* manager = InputManager::GetInstance();
    InputControl* control = FindControlByShortName(shortName);
    if (manager != nullptr && control != nullptr)
        manager->ToggleInverted(control, context);
}

void InputDevice::ListControls() const
{
    for (const auto& [index, control] : mControlMap)
        ConsolePrint("%s:\t\"%s\"\n", DeviceText(control->GetShortName()),
                     DeviceText(control->GetSerialName()));
}

// ---------------------------------------------------------------------------
// KeyboardDevice

KeyboardDevice::KeyboardDevice() : InputDevice(kKeyboardKind) {}

bool KeyboardDevice::Init()
{
    if (!InputDevice::Init())
        return false;
    // The table order becomes the index order that Update walks, and QueueEvents depends on it for
    // the Shift state.
    for (const kit::KeyName& key : kit::GetKeyNames())
    {
        // the display name widens the key name's bytes (Latin-1)
        const BLWString display = BLWString::Formatted(u"ID_INPUTCODE_KEY_%S", key.name);
        CreateControl(InputControl::kKey, BLString::Formatted("Keyboard0.%s", key.name), display, key.code);
    }
    return true;
}

uint8_t KeyboardDevice::IsKeyDown(int32_t code) const
{
    if (code < 0 || code >= kKeyCodes)
        return 0;
    return mKeyDown[code];
}

KeyboardEvent KeyboardDevice::PeekEvent() const
{
    // The empty event is a key event with code -1; queued key events carry codes from 0 to 255, so
    // the two can be told apart.
    return mEvents.empty() ? KeyboardEvent() : mEvents.front();
}

KeyboardEvent KeyboardDevice::PopEvent()
{
    if (mEvents.empty())
        return KeyboardEvent();
    const KeyboardEvent event = mEvents.front();
    mEvents.pop_front();
    return event;
}

char16_t KeyboardDevice::CharacterOf(int32_t code, bool shift)
{
    // Letters and digits are found by their offset in a run of codes: 129 is two past 127 and
    // gives 'c', or 'C' with Shift; 112 gives '2', or the double quote with Shift.
    if (code >= kCodeLetterA && code <= kCodeLetterZ)
        return static_cast<char16_t>((shift ? u'A' : u'a') + (code - kCodeLetterA));
    if (code >= kCodeDigit0 && code <= kCodeDigit9)
        return shift ? kShiftedDigits[code - kCodeDigit0]
                     : static_cast<char16_t>(u'0' + (code - kCodeDigit0));
    // Keypad digits ignore Shift: 161 gives '2' either way.
    if (code >= kCodePad0 && code <= kCodePad9)
        return static_cast<char16_t>(u'0' + (code - kCodePad0));
    switch (code)
    {
    case kCodeUUmlaut:
        return shift ? u'\u00DC' : u'\u00FC';
    case kCodeOUmlaut:
        return shift ? u'\u00D6' : u'\u00F6';
    case kCodeAUmlaut:
        return shift ? u'\u00C4' : u'\u00E4';
    case kCodeSharpS:
        return shift ? u'?' : u'\u00DF';
    case kCodeLess:
        return shift ? u'>' : u'<';
    case kCodeMinus:
        return shift ? u'_' : u'-';
    case kCodeComma:
        return shift ? u';' : u',';
    case kCodePeriod:
        return shift ? u':' : u'.';
    case kCodeSpace:
        return u' ';
    case kCodePadPeriod:
        return u'.';
    case kCodeEquals:
        return u'=';
    case kCodePadMinus:
        return u'-';
    case kCodePadPlus:
        return u'+';
    default:
        // Zero tells QueueEvents to queue no character event for this key.
        return 0;
    }
}

void KeyboardDevice::QueueEvents(int32_t code, bool down)
{
    // the Shift bytes as they stand: both Shift keys come before the keys
    // that type characters, so this frame's state
    const bool shift = mKeyDown[kLeftShiftCode] != 0 || mKeyDown[kRightShiftCode] != 0;
    // Worked out anew for each event: if Shift goes up before the letter, the press queues 'A' and
    // the release 'a'.
    const char16_t ch = CharacterOf(code, shift);
    // A full queue keeps its old events and drops the new ones. Each push checks the limit itself,
    // so with 15 events waiting a letter's key event fits and its character is lost. Releases
    // queue a character too, so readers must look at mDown.
    if (static_cast<int32_t>(mEvents.size()) < kMaxEvents)
        mEvents.push_back(KeyboardEvent{KeyboardEvent::kKeyEvent, code, 0, down});
    if (ch != 0 && static_cast<int32_t>(mEvents.size()) < kMaxEvents)
        mEvents.push_back(KeyboardEvent{KeyboardEvent::kCharEvent, -1, ch, down});
}

bool KeyboardDevice::Update()
{
    const kit::Keyboard& keys = kit::GetInputDeviceManager().GetKeyboard();
    const float dt = InputFrameTime();
    // Read once, so an action that changes the mode during this pass does not change how the keys
    // after it are handled.
    const int32_t mode = GetMode();
    for (int32_t index = 0; index < GetControlCount(); ++index)
    {
        const InputControl* control = GetControl(index);
        if (control == nullptr)
            continue;
        const int32_t code = control->GetCode();
        // The code indexes mKeyDown, which has 256 entries.
        if (code < 0 || code >= kKeyCodes)
            continue;
        const bool down = keys.IsKeyDown(code);
        if (down && mKeyDown[code] == 0)
        {
            // The value tells the phases apart: 1.0 for a press, 0.5 for a repeat, -1.0 for a
            // release.
            if (mode != 1)
                control->Dispatch(1.0f);
            control->CallFixedCallback(1.0f);
            // a press whose action handed the keyboard to a text field (the
            // chat key opening its line) is not that field's first letter
            const bool tookKeyboard = mode != 1 && GetMode() == 1;
            if (mode != 0 && !tookKeyboard)
                QueueEvents(code, true);
            // The latest press takes over the repeat. Holding one key and then pressing a second
            // stops the first from repeating, and it does not resume when the second goes up.
            mRepeatKey = code;
            mRepeatTimer = kFirstRepeatSeconds;
        }
        else if (down && code == mRepeatKey)
        {
            mRepeatTimer -= dt;
            if (mRepeatTimer < 0.0f)
            {
                // The timer restarts from the full interval and drops any overshoot, so a key
                // repeats at most once per update. With frames of 0.15 s it runs 0.4, 0.25, 0.1,
                // -0.05, and the third update after the press fires.
                mRepeatTimer = kRepeatSeconds;
                if (mode != 1)
                    control->Dispatch(0.5f);
                control->CallFixedCallback(0.5f);
                if (mode != 0)
                    QueueEvents(code, true);
            }
        }
        else if (!down && mKeyDown[code] != 0)
        {
            if (mode != 1)
                control->Dispatch(-1.0f);
            control->CallFixedCallback(-1.0f);
            if (mode != 0)
                QueueEvents(code, false);
            // Releasing some other held key leaves the running repeat alone.
            if (code == mRepeatKey)
                mRepeatKey = -1;
        }
        // Stored last, so during the callbacks above IsKeyDown still gives this key's previous
        // state.
        mKeyDown[code] = down ? 1 : 0;
    }
    return true;
}

void KeyboardDevice::ReleaseAll()
{
    const int32_t mode = GetMode();
    for (int32_t index = 0; index < GetControlCount(); ++index)
    {
        const InputControl* control = GetControl(index);
        if (control == nullptr)
            continue;
        const int32_t code = control->GetCode();
        if (code < 0 || code >= kKeyCodes || mKeyDown[code] == 0)
            continue;
        if (mode != 1)
            control->Dispatch(-1.0f);
        control->CallFixedCallback(-1.0f);
        // With the byte cleared, a key that is still physically held counts as a new press at the
        // next Update. Events already queued stay; FlushEvents removes those.
        mKeyDown[code] = 0;
    }
    mRepeatKey = -1;
    mRepeatTimer = 0.0f;
}
