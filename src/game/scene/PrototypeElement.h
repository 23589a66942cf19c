#pragma once
// One element of a prototype file in either of its two forms: the wide XML
// document (every attribute is text) or the BinaryXML tree (typed
// attributes). The prototype readers and writers are written once against
// this view and branch on IsBinary() where the two forms differ.
//
// Reading: the getters answer true and fill out only when the attribute is
// there in the form's shape: in XML any attribute of that name (integers and
// decimals are parsed from its text, 0 when no number starts it); in
// BinaryXML only an attribute of the matching type. Absent attributes leave
// out as it was.

#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>

class BLXmlElement;
class BinaryXMLElement;

class PrototypeElement
{
public:
    PrototypeElement() = default;
    explicit PrototypeElement(BLXmlElement* xml) : mXml(xml) {}
    explicit PrototypeElement(BinaryXMLElement* binary) : mBinary(binary) {}

    bool IsBinary() const { return mBinary != nullptr; }
    bool IsNull() const { return mXml == nullptr && mBinary == nullptr; }
    explicit operator bool() const { return !IsNull(); }
    BLXmlElement* Xml() const { return mXml; }
    BinaryXMLElement* Binary() const { return mBinary; }

    // Child elements of a name (ignoring case); null views at the end.
    PrototypeElement FirstChild(const char* name) const;
    PrototypeElement NextSibling(const char* name) const;
    // Any child element, in document order.
    PrototypeElement FirstChild() const;
    PrototypeElement NextSibling() const;
    bool NameIs(const char* name) const;
    // Appends a new empty child element of the same form and returns it.
    PrototypeElement AddChild(const char* name) const;

    // Writers. Int: decimal text / int. Bool: "0" or "1" / int 0 or 1.
    // Float: text in the XML format given / float. Text: text in both.
    void SetInt(const char* name, int32_t value) const;
    void SetBool(const char* name, bool value) const;
    void SetFloat(const char* name, float value, const char* xmlFormat) const;
    void SetText(const char* name, const BLWString& value) const;
    void SetText(const char* name, const BLString& value) const;
    // Text made from a format with one float, in both forms.
    void SetFloatText(const char* name, float value, const char* format) const;

    // Readers (see above). GetFloat reads a decimal text in XML and a float
    // in BinaryXML; GetFloatText a decimal text in both.
    bool Has(const char* name) const;
    bool GetInt(const char* name, int32_t& out) const;
    bool GetBool(const char* name, bool& out) const;
    bool GetFloat(const char* name, float& out) const;
    bool GetText(const char* name, BLWString& out) const;
    bool GetText(const char* name, BLString& out) const;
    bool GetFloatText(const char* name, float& out) const;
    // The raw XML text, or the BinaryXML wide text; null when absent.
    const char16_t* Text(const char* name) const;

    // An absent int counts as 0; an absent flag as false.
    int32_t IntOr(const char* name, int32_t fallback) const
    {
        int32_t value = fallback;
        GetInt(name, value);
        return value;
    }
    float FloatOr(const char* name, float fallback) const
    {
        float value = fallback;
        GetFloat(name, value);
        return value;
    }

private:
    BLXmlElement* mXml = nullptr;
    BinaryXMLElement* mBinary = nullptr;
};

// Decimal text of a float as the C run time reads it; 0 when no number
// starts the text.
float ParsePrototypeFloat(const char16_t* text);
