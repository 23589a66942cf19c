#pragma once
// Input devices: the common base that creates and owns a device's named
// controls, and the keyboard with its 95 keys, auto-repeat and the queue of
// key and character events that text fields read.
//
// Modes: 0 the controls drive bound actions only, 1 the keyboard queues
// text events only (mouse buttons still drive actions), 2 both. Fixed
// callbacks hear every change in every mode.

#include "input/InputManager.h"

#include <cstdint>
#include <deque>
#include <map>

class InputDevice
{
public:
    enum Kind : int32_t
    {
        kGeneric = 0,
        kKeyboardKind = 1,
        kMouseKind = 2,
    };

    explicit InputDevice(int32_t kind);
    // Destroys the device's controls.
    virtual ~InputDevice();
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;

    // Devices call the base first and create their controls after it.
    virtual bool Init() { return true; }
    virtual void SetMode(int32_t mode) { mMode = mode; }
    // Nothing to reset or clear on the devices of this program.
    virtual bool Reset() { return false; }
    virtual void Clear() {}
    virtual void ReleaseAll() {}
    virtual bool Update() { return true; }
    virtual void Hook() {}

    int32_t GetId() const { return mId; }
    void SetId(int32_t id) { mId = id; }
    const BLString& GetName() const { return mName; }
    int32_t GetKind() const { return mKind; }
    int32_t GetMode() const { return mMode; }
    int32_t GetControlCount() const { return mControlCount; }

    // The control at the index; null when none.
    InputControl* GetControl(int32_t index) const;
    // The control of that type with the lowest index; null when none.
    InputControl* FindControlByType(int32_t type) const;
    // Continues from the index (inclusive) and stores the found control's
    // index; null, leaving the index past the end, when none follows.
    InputControl* FindNextControlByType(int32_t type, int32_t& index) const;
    InputControl* FindControl(const BLString& serialName) const;
    // Forward to the manager for the first control of that short name.
    void SetInvertedByName(const BLString& context, const BLString& shortName, bool inverted);
    void ToggleInvertedByName(const BLString& context, const BLString& shortName);
    // Console text "<short name>:\t"<serial name>"\n" per control.
    void ListControls() const;

protected:
    // Makes the control, files it under the next index and registers it with
    // the manager; null when its memory cannot be had.
    InputControl* CreateControl(int32_t type, const BLString& serialName, const BLWString& displayName,
                                int32_t code);

private:
    InputControl* FindControlByShortName(const BLString& shortName) const;

    int32_t mId = -1;
    BLString mName;
    int32_t mKind;
    int32_t mMode = 0;
    int32_t mControlCount = 0;
    std::map<int32_t, InputControl*> mControlMap;
};

struct KeyboardEvent
{
    enum Type : int32_t
    {
        kKeyEvent = 0,
        kCharEvent = 1,
    };
    int32_t mType = kKeyEvent;
    // The key code of a key event; -1 for a character event.
    int32_t mCode = -1;
    // The character of a character event; 0 for a key event.
    char16_t mChar = 0;
    // Down or repeated: true; up: false.
    bool mDown = false;

    bool operator==(const KeyboardEvent&) const = default;
};

class KeyboardDevice : public InputDevice
{
public:
    static constexpr int32_t kKeyCodes = 256;
    static constexpr int32_t kMaxEvents = 16;
    static constexpr float kFirstRepeatSeconds = 0.4f;
    static constexpr float kRepeatSeconds = 0.1f;
    static constexpr int32_t kLeftShiftCode = 64;
    static constexpr int32_t kRightShiftCode = 65;

    KeyboardDevice();

    // Creates the 95 key controls in the kit's table order.
    bool Init() override;
    // Compares every key with the last update: presses, the repeat of the
    // most recent key and releases.
    bool Update() override;
    // Every held key goes up (-1.0); no events; the repeat stops.
    void ReleaseAll() override;

    // 1 while the key was down at the last update; 0 for codes outside
    // 0 ... 255.
    uint8_t IsKeyDown(int32_t code) const;

    int32_t GetEventCount() const { return static_cast<int32_t>(mEvents.size()); }
    // Callers check the count first; an empty queue gives an empty event.
    KeyboardEvent PeekEvent() const;
    KeyboardEvent PopEvent();
    void FlushEvents() { mEvents.clear(); }

    int32_t GetRepeatKey() const { return mRepeatKey; }

    // The character a key types (Latin-1 for the umlauts); 0 for keys that
    // type none.
    static char16_t CharacterOf(int32_t code, bool shift);

private:
    void QueueEvents(int32_t code, bool down);

    uint8_t mKeyDown[kKeyCodes] = {};
    int32_t mRepeatKey = -1;
    float mRepeatTimer = 0.0f;
    std::deque<KeyboardEvent> mEvents;
};
