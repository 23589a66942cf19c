#pragma once
// ConsoleVar: a named, typed setting that any part of the program declares as
// a static object. The value is kept in every form at once (float, integer,
// boolean, narrow text, wide text) so readers take the form they need without
// converting. Each variable registers itself by name with ConfigManager,
// through which the console changes it and the settings file saves it.
//
// Change callbacks. The narrow callback is asked before a change
// (kPhaseAsk) with the new value as text and may refuse it by answering
// false; after the change it is told (kPhaseDone) and its answer is ignored.
// The wide callback, which only the wide-text constructor installs, is only
// told. A constructor applies its default before it installs the callback, so
// a callback never sees the default.
//
// A forced override imposes a value for a while: it keeps the user's value
// aside for the settings file and makes every ordinary setter refuse until it
// is restored.
//
// The setters do not check kFlagReadOnly; that flag is the console's to
// honour. Main thread only: nothing here is locked.

#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>

class ConsoleVar
{
public:
    enum Flags : uint32_t
    {
        kFlagReadOnly = 0x1,   // the console's "set" refuses it
        kFlagPersistent = 0x2, // saved to and accepted from the settings file
        kFlagOwned = 0x8000,   // clearing the registry deletes the variable
        kFlagForced = 0x10000, // a forced override is active
    };

    enum Phase : int
    {
        kPhaseDone = 0,
        kPhaseAsk = 1,
    };

    // Type letters.
    static constexpr char kTypeFloat = 'f';
    static constexpr char kTypeInt = 'i';
    static constexpr char kTypeBool = 'b';
    static constexpr char kTypeText = 's';
    static constexpr char kTypeNone = '?';

    // Asked with kPhaseAsk (false refuses) and told with kPhaseDone.
    using Callback = bool (*)(ConsoleVar* var, int phase, const BLString& text);
    // Only told, with kPhaseDone and the new wide text.
    using WideCallback = void (*)(ConsoleVar* var, int phase, const BLWString& text);

    struct UntypedTag
    {
    };
    static constexpr UntypedTag kUntyped{};

    // An empty variable of type '?' that is not registered.
    ConsoleVar();
    // The name is not copied: it must live as long as the variable (a literal).
    ConsoleVar(const char* name, float value, uint32_t flags = 0, Callback callback = nullptr);
    ConsoleVar(const char* name, double value, uint32_t flags = 0, Callback callback = nullptr)
        : ConsoleVar(name, static_cast<float>(value), flags, callback)
    {
    }
    ConsoleVar(const char* name, int32_t value, uint32_t flags = 0, Callback callback = nullptr);
    ConsoleVar(const char* name, bool value, uint32_t flags = 0, Callback callback = nullptr);
    ConsoleVar(const char* name, const char* value, uint32_t flags = 0, Callback callback = nullptr);
    ConsoleVar(const char* name, const char16_t* value, uint32_t flags = 0, WideCallback callback = nullptr);
    // Type '?', value 0.
    ConsoleVar(const char* name, UntypedTag, uint32_t flags = 0, Callback callback = nullptr);

    ConsoleVar(const ConsoleVar&) = delete;
    // Takes the other variable's narrow text through SetText.
    ConsoleVar& operator=(const ConsoleVar& other);
    // Leaves the registry when it still holds this variable, so that no
    // dangling entry survives a variable with a shorter life than the
    // registry.
    virtual ~ConsoleVar();

    // The setters answer false, changing nothing, while an override is active
    // or when the callback refuses.
    bool SetFloat(float value);
    bool SetInt(int32_t value);
    bool SetBool(bool value);
    // A boolean variable stores "1" for "on", "enabled", "yes" or "1" in any
    // case and "0" for anything else; the wide text keeps the word as given.
    bool SetText(const char* text);
    bool SetText(const BLString& text) { return SetText(text.GetText()); }
    // The same with the normalisation on the wide side.
    bool SetWideText(const char16_t* text);
    bool SetWideText(const BLWString& text) { return SetWideText(text.GetText()); }
    // Whether a stored text (from the settings file) is a value the
    // variable can hold: null when it is, else why not ("is not a number",
    // "is not finite", "is out of the range of an integer" or "... of a
    // float"). A number variable takes a text that begins with a decimal
    // number (after blanks; what follows is passed over, as the setters'
    // conversion does) whose value is finite and fits the type; text and
    // boolean variables take every text.
    const char* CheckStoredText(const char16_t* text) const;

    ConsoleVar& operator=(int32_t value)
    {
        SetInt(value);
        return *this;
    }
    ConsoleVar& operator=(float value)
    {
        SetFloat(value);
        return *this;
    }
    ConsoleVar& operator=(double value)
    {
        SetFloat(static_cast<float>(value));
        return *this;
    }
    ConsoleVar& operator=(bool value)
    {
        SetBool(value);
        return *this;
    }
    ConsoleVar& operator=(const char* text)
    {
        SetText(text);
        return *this;
    }
    ConsoleVar& operator=(const char16_t* text)
    {
        SetWideText(text);
        return *this;
    }

    // Sets the value and holds it until RestoreValue. The first override of a
    // series keeps the current texts as the saved value; a second override
    // replaces the forced value and keeps that first saved value. The answer
    // is the setter's; the override is active afterwards either way.
    bool ForceValue(const char* text);
    bool ForceWideValue(const char16_t* text);
    // Ends the override and sets the saved value again; false when no
    // override was active or the callback refused.
    bool RestoreValue();
    bool RestoreWideValue();

    // Raw setters: they store the field and do nothing else.
    void SetFlags(uint32_t flags) { mFlags = flags; }
    void SetCallback(Callback callback) { mCallback = callback; }
    void SetWideCallback(WideCallback callback) { mWideCallback = callback; }
    void SetName(const char* name) { mName = name; }
    void SetFloatRaw(float value) { mFloat = value; }
    void SetIntRaw(int32_t value) { mInt = value; }
    void SetBoolRaw(bool value) { mBool = value; }

    const char* GetName() const { return mName; }
    uint32_t GetFlags() const { return mFlags; }
    bool HasFlags(uint32_t flags) const { return (mFlags & flags) == flags; }
    bool IsForced() const { return (mFlags & kFlagForced) != 0; }
    Callback GetCallback() const { return mCallback; }
    WideCallback GetWideCallback() const { return mWideCallback; }
    float GetFloat() const { return mFloat; }
    int32_t GetInt() const { return mInt; }
    bool GetBool() const { return mBool; }
    const BLString& GetText() const { return mText; }
    const BLWString& GetWideText() const { return mWideText; }
    char GetType() const { return mType; }
    // The user's value: the saved text while an override is active, else the
    // current text. This is what the settings file receives.
    const BLString& GetPersistedText() const { return IsForced() ? mSavedText : mText; }
    const BLWString& GetPersistedWideText() const { return IsForced() ? mSavedWideText : mWideText; }

    // Text comparisons ignore case.
    bool operator==(int32_t value) const { return mInt == value; }
    bool operator==(float value) const { return mFloat == value; }
    bool operator==(double value) const { return mFloat == static_cast<float>(value); }
    bool operator==(bool value) const { return mBool == value; }
    bool operator==(const char* text) const;
    bool operator==(const char16_t* text) const;
    bool operator==(const ConsoleVar& other) const;
    bool operator!=(int32_t value) const { return !(*this == value); }
    bool operator!=(float value) const { return !(*this == value); }
    bool operator!=(double value) const { return !(*this == value); }
    bool operator!=(bool value) const { return !(*this == value); }
    bool operator!=(const char* text) const { return !(*this == text); }
    bool operator!=(const char16_t* text) const { return !(*this == text); }
    bool operator!=(const ConsoleVar& other) const { return !(*this == other); }

private:
    // Step 3 of every setter: false when the narrow callback refuses.
    bool Ask(const BLString& text);
    // Steps 5 and 6: tells the callbacks and the registry's listeners.
    void Tell();
    // The constructors' last step: flags, the registry, then the callback
    // (so that setting the first value asked and told nobody) and the type.
    void Register(uint32_t flags, Callback callback, char type);
    // Steps 3 to 6 of the number setters.
    bool SetNumber(const BLString& text, float asFloat, int32_t asInt, bool asBool);
    // Before an override: keeps the user's value (the first one only) and
    // lifts the lock for the override's own setter.
    void OpenForForce();

    uint32_t mFlags = 0;
    Callback mCallback = nullptr;
    WideCallback mWideCallback = nullptr;
    const char* mName = nullptr;
    float mFloat = 0.0f;
    int32_t mInt = 0;
    bool mBool = false;
    char mType = kTypeNone;
    BLString mText;
    BLWString mWideText;
    // the user's value while an override is active
    BLString mSavedText;
    BLWString mSavedWideText;
};
