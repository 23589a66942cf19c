/*
 * Holds one setting as narrow text, wide text, float, int and bool at once. The setters share one
 * path: refuse while an override is active, ask the callback with the new text, store the five
 * forms, then tell the callbacks and the registry's listeners. The constructors with a name set
 * the starting value before they register and store a callback. Forcing saves both texts and locks
 * the setters until a restore puts a saved text back through the same path.
 */
#include "ge_baselib/ConsoleVar.h"

#include "ge_baselib/BLCharCase.h"
#include "ge_baselib/ConfigManager.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace
{

// The shortest text that reads back as the same float: a settings file
// shows 0.0004, not the double expansion of the nearest float.
BLString FloatText(float value)
{
    char digits[64];
    const std::to_chars_result r =
        std::to_chars(digits, digits + sizeof digits - 1, value, std::chars_format::general);
    *r.ptr = '\0';
    return BLString(digits);
}

// The words a boolean variable takes as true; every other text is false.
bool IsTrueWord(const char* text)
{
    return BLStricmp(text, "on") == 0 || BLStricmp(text, "enabled") == 0 || BLStricmp(text, "yes") == 0 ||
           BLStricmp(text, "1") == 0;
}

bool IsTrueWord(const char16_t* text)
{
    return BLWcsicmp(text, u"on") == 0 || BLWcsicmp(text, u"enabled") == 0 || BLWcsicmp(text, u"yes") == 0 ||
           BLWcsicmp(text, u"1") == 0;
}

// Truncation toward zero as the processor does it: a value without an int
// form (out of range, NaN) gives INT32_MIN instead of undefined behaviour.
int32_t TruncateToInt(float value)
{
    // -2147483904 is the next float below INT32_MIN, so INT32_MIN itself still converts, while
    // 2147483648 is the first float past INT32_MAX. NaN fails both comparisons, which is why the
    // test is written negated.
    if (!(value > -2147483904.0f && value < 2147483648.0f))
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

// The decimal number the text begins with (after blanks), in the syntax the
// setters' conversion reads; false when it begins with none.
bool LeadingNumber(const char16_t* text, double& value)
{
    // The number is gathered by hand so that other forms strtod takes stay out: "inf" has no
    // digits and is refused, "0x10" gives 0.
    const char16_t* p = text != nullptr ? text : u"";
    while (*p == u' ' || *p == u'\t' || *p == u'\n' || *p == u'\r' || *p == u'\v' || *p == u'\f')
        ++p;
    std::string number;
    if (*p == u'+' || *p == u'-')
        number.push_back(static_cast<char>(*p++));
    size_t digits = 0;
    for (; *p >= u'0' && *p <= u'9'; ++p, ++digits)
        number.push_back(static_cast<char>(*p));
    if (*p == u'.')
    {
        number.push_back('.');
        for (++p; *p >= u'0' && *p <= u'9'; ++p, ++digits)
            number.push_back(static_cast<char>(*p));
    }
    if (digits == 0)
        return false;
    if (*p == u'e' || *p == u'E')
    {
        // The exponent is read ahead and joined only if it has a digit: "2e3" gives 2000, "2em"
        // gives 2.
        const char16_t* e = p + 1;
        std::string exponent = "e";
        if (*e == u'+' || *e == u'-')
            exponent.push_back(static_cast<char>(*e++));
        if (*e >= u'0' && *e <= u'9')
        {
            for (; *e >= u'0' && *e <= u'9'; ++e)
                exponent.push_back(static_cast<char>(*e));
            number += exponent;
        }
    }
    // overflow gives infinity, which the caller refuses
    value = std::strtod(number.c_str(), nullptr);
    return true;
}

BLString IntText(int32_t value)
{
    char digits[34];
    return BLString(BLItoa(value, digits, 10));
}

} // namespace

ConsoleVar::ConsoleVar() = default;

ConsoleVar::ConsoleVar(const char* name, float value, uint32_t flags, Callback callback) : mName(name)
{
    // The callback is not stored yet, so it is neither asked nor told about the starting value;
    // listeners of an existing registry are told.
    SetFloat(value);
    Register(flags, callback, kTypeFloat);
}

ConsoleVar::ConsoleVar(const char* name, int32_t value, uint32_t flags, Callback callback) : mName(name)
{
    SetInt(value);
    Register(flags, callback, kTypeInt);
}

ConsoleVar::ConsoleVar(const char* name, bool value, uint32_t flags, Callback callback) : mName(name)
{
    SetBool(value);
    Register(flags, callback, kTypeBool);
}

ConsoleVar::ConsoleVar(const char* name, const char* value, uint32_t flags, Callback callback) : mName(name)
{
    SetText(value);
    Register(flags, callback, kTypeText);
}

ConsoleVar::ConsoleVar(const char* name, const char16_t* value, uint32_t flags, WideCallback callback)
    : mName(name)
{
    SetWideText(value);
    Register(flags, nullptr, kTypeText);
    // Ask consults only mCallback, so a wide callback hears of changes but cannot refuse them.
    mWideCallback = callback;
}

ConsoleVar::ConsoleVar(const char* name, UntypedTag, uint32_t flags, Callback callback) : mName(name)
{
    SetInt(0);
    Register(flags, callback, kTypeNone);
}

ConsoleVar::~ConsoleVar()
{
    if (ConfigManager* manager = ConfigManager::GetExisting())
        manager->Unregister(this);
}

ConsoleVar& ConsoleVar::operator=(const ConsoleVar& other)
{
    // Takes over the text alone, through the setter: name, flags, type and callbacks stay, and an
    // active override or the callback can keep the old value.
    if (this != &other)
        SetText(other.mText);
    return *this;
}

void ConsoleVar::Register(uint32_t flags, Callback callback, char type)
{
    mFlags = flags;
    // The answer is not looked at: with a name already taken the variable still works when used
    // directly, but FindVar answers the earlier one.
    ConfigManager::GetInstance()->Register(this);
    mCallback = callback;
    mType = type;
}

bool ConsoleVar::Ask(const BLString& text)
{
    return mCallback == nullptr || mCallback(this, kPhaseAsk, text);
}

void ConsoleVar::Tell()
{
    if (mCallback != nullptr)
        mCallback(this, kPhaseDone, mText);
    if (mWideCallback != nullptr)
        mWideCallback(this, kPhaseDone, mWideText);
    if (ConfigManager* manager = ConfigManager::GetExisting())
        manager->NotifyChanged(this);
}

bool ConsoleVar::SetFloat(float value)
{
    if (IsForced())
        return false;
    const BLString text = FloatText(value);
    const int32_t truncated = TruncateToInt(value);
    // On a float variable 0.5 is stored as float 0.5 but int 0 and bool false, as SetText does
    // with "0.5".
    return SetNumber(text, value, truncated, truncated != 0);
}

bool ConsoleVar::SetInt(int32_t value)
{
    if (IsForced())
        return false;
    return SetNumber(IntText(value), static_cast<float>(value), value, value != 0);
}

bool ConsoleVar::SetBool(bool value)
{
    if (IsForced())
        return false;
    const int32_t number = value ? 1 : 0;
    return SetNumber(IntText(number), static_cast<float>(number), number, value);
}

bool ConsoleVar::SetNumber(const BLString& text, float asFloat, int32_t asInt, bool asBool)
{
    if (!Ask(text))
        return false;
    mFloat = asFloat;
    mInt = asInt;
    mBool = asBool;
    mText = text;
    mWideText = BLWString(text);
    Tell();
    return true;
}

bool ConsoleVar::SetText(const char* text)
{
    if (IsForced())
        return false;
    if (text == nullptr)
        text = "";
    BLString asked(text);
    if (!Ask(asked))
        return false;
    // only the text of this width is normalised; the wide text keeps the word
    if (mType == kTypeBool)
        mText = IsTrueWord(text) ? "1" : "0";
    else
        mText = asked;
    // On a boolean, "on" has become "1" by now and gives 1; on other types "2.7" gives int 2 and
    // float 2.7.
    mInt = BLAtoi(mText.GetText());
    mFloat = static_cast<float>(BLAtof(mText.GetText()));
    mBool = mInt != 0;
    mWideText = BLWString(asked);
    Tell();
    return true;
}

bool ConsoleVar::SetWideText(const char16_t* text)
{
    if (IsForced())
        return false;
    if (text == nullptr)
        text = u"";
    BLWString given(text);
    BLString asked = given.ToNarrow();
    if (!Ask(asked))
        return false;
    if (mType == kTypeBool)
        mWideText = IsTrueWord(text) ? u"1" : u"0";
    else
        mWideText = given;
    mInt = BLWtoi(mWideText.GetText());
    mFloat = static_cast<float>(BLWtof(mWideText.GetText()));
    mBool = mInt != 0;
    // Mirrors SetText: here the narrow text keeps the word, so "yes" on a boolean leaves mWideText
    // "1" and mText "yes".
    mText = asked;
    Tell();
    return true;
}

const char* ConsoleVar::CheckStoredText(const char16_t* text) const
{
    // Null means accepted; otherwise the answer is the end of a sentence for LoadConfig's log
    // line. Types other than float and int take any text.
    if (mType != kTypeFloat && mType != kTypeInt)
        return nullptr;
    double value = 0.0;
    if (!LeadingNumber(text, value))
        return "is not a number";
    if (!std::isfinite(value))
        return "is not finite";
    // Compared as double, before any narrowing: 1e39 is finite here but above the largest float,
    // about 3.4e38.
    if (mType == kTypeFloat && std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        return "is out of the range of a float";
    // an integer takes the whole part, as the conversion does
    if (mType == kTypeInt && (std::trunc(value) < static_cast<double>(INT32_MIN) ||
                              std::trunc(value) > static_cast<double>(INT32_MAX)))
        return "is out of the range of an integer";
    return nullptr;
}

void ConsoleVar::OpenForForce()
{
    if (IsForced())
        mFlags &= ~kFlagForced; // the first saved value stays saved
    else
    {
        mSavedText = mText;
        mSavedWideText = mWideText;
    }
}

bool ConsoleVar::ForceValue(const char* text)
{
    OpenForForce();
    const bool taken = SetText(text);
    // Set only now, since SetText refuses while it is on. It is set even when the callback
    // refused, and the current value is then the one held.
    mFlags |= kFlagForced;
    return taken;
}

bool ConsoleVar::ForceWideValue(const char16_t* text)
{
    OpenForForce();
    const bool taken = SetWideText(text);
    mFlags |= kFlagForced;
    return taken;
}

bool ConsoleVar::RestoreValue()
{
    if (!IsForced())
        return false;
    // Has to go before SetText, which would refuse otherwise; the callback is asked again and may
    // turn the saved text down.
    mFlags &= ~kFlagForced;
    return SetText(mSavedText);
}

bool ConsoleVar::RestoreWideValue()
{
    if (!IsForced())
        return false;
    mFlags &= ~kFlagForced;
    return SetWideText(mSavedWideText);
}

bool ConsoleVar::operator==(const char* text) const
{
    return BLStricmp(mText.GetText(), text) == 0;
}

bool ConsoleVar::operator==(const char16_t* text) const
{
    return BLWcsicmp(mWideText.GetText(), text) == 0;
}

bool ConsoleVar::operator==(const ConsoleVar& other) const
{
    // Names, types and numbers play no part: the texts "1" and "1.0" are unequal.
    return BLStricmp(mText.GetText(), other.mText.GetText()) == 0;
}
