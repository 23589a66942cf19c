/*
 * Lets prototype code read and write text XML and binary XML elements through one handle. Each
 * handle works on mXml if it is set, otherwise on mBinary; with neither, navigation returns an
 * empty handle, reads report failure and writes do nothing. Text XML holds every value as text
 * that is parsed on reading, while the binary side is also given integers and floats directly. The
 * methods are const because they change the wrapped element, not the handle.
 */
#include "game/scene/PrototypeElement.h"

#include "ge_baselib/BLCharCase.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/BinaryXMLDocument.h"

float ParsePrototypeFloat(const char16_t* text)
{
    return static_cast<float>(BLWtof(text));
}

// An empty handle answers with another empty handle, so lookups can be chained without a test
// after each step. To visit the children of one name, go on with NextSibling and the same name.
PrototypeElement PrototypeElement::FirstChild(const char* name) const
{
    if (mXml != nullptr)
        return PrototypeElement(mXml->FirstChildElement(name));
    if (mBinary != nullptr)
        return PrototypeElement(mBinary->FirstChildElement(name));
    return {};
}

PrototypeElement PrototypeElement::NextSibling(const char* name) const
{
    if (mXml != nullptr)
        return PrototypeElement(mXml->NextSiblingElement(name));
    if (mBinary != nullptr)
        return PrototypeElement(mBinary->NextSiblingElement(name));
    return {};
}

PrototypeElement PrototypeElement::FirstChild() const
{
    if (mXml != nullptr)
        return PrototypeElement(mXml->FirstChildElement());
    if (mBinary != nullptr)
        return PrototypeElement(mBinary->FirstChildElement());
    return {};
}

PrototypeElement PrototypeElement::NextSibling() const
{
    if (mXml != nullptr)
        return PrototypeElement(mXml->NextSiblingElement());
    if (mBinary != nullptr)
        return PrototypeElement(mBinary->NextSiblingElement());
    return {};
}

bool PrototypeElement::NameIs(const char* name) const
{
    // The name is widened once because both kinds of element are compared as wide text, ignoring
    // case.
    const BLWString wide(name);
    if (mXml != nullptr)
        return wide.EqualsNoCase(mXml->Value());
    if (mBinary != nullptr)
        return wide.EqualsNoCase(mBinary->GetName());
    return false;
}

PrototypeElement PrototypeElement::AddChild(const char* name) const
{
    if (mXml != nullptr)
    {
        // The new element is linked under this one before it is returned, so the caller sets its
        // attributes while it is already in the tree. The returned handle refers to that same
        // element, not to a copy.
        auto* child = new BLXmlElement(name);
        mXml->AppendChild(child);
        return PrototypeElement(child);
    }
    if (mBinary != nullptr)
    {
        auto* child = new BinaryXMLElement(name);
        mBinary->LinkEndChild(child);
        return PrototypeElement(child);
    }
    return {};
}

void PrototypeElement::SetInt(const char* name, int32_t value) const
{
    if (mXml != nullptr)
        mXml->SetAttribute(name, value);
    else if (mBinary != nullptr)
        mBinary->SetAttribute(name, value);
}

// Text XML gets "1" or "0" and the binary form the integer 1 or 0; GetBool reads both back through
// GetInt.
void PrototypeElement::SetBool(const char* name, bool value) const
{
    if (mXml != nullptr)
        mXml->SetAttribute(name, value ? "1" : "0");
    else if (mBinary != nullptr)
        mBinary->SetAttribute(name, value ? 1 : 0);
}

void PrototypeElement::SetFloat(const char* name, float value, const char* xmlFormat) const
{
    if (mXml != nullptr)
        mXml->SetAttribute(name, BLString::Formatted(xmlFormat, static_cast<double>(value)).GetText());
    else if (mBinary != nullptr)
        mBinary->SetAttribute(name, value);
}

void PrototypeElement::SetText(const char* name, const BLWString& value) const
{
    // Null text is written as empty text, so the attribute is set even for a string that holds
    // nothing.
    const char16_t* text = value.GetText() != nullptr ? value.GetText() : u"";
    if (mXml != nullptr)
        mXml->SetAttribute(name, text);
    else if (mBinary != nullptr)
        mBinary->SetAttribute(name, text);
}

void PrototypeElement::SetText(const char* name, const BLString& value) const
{
    SetText(name, BLWString(value.GetText() != nullptr ? value.GetText() : ""));
}

// Stores the number as text in both kinds of document, so the format applies to the binary one
// too. Read it back with GetFloatText, which looks for text there, rather than with GetFloat.
void PrototypeElement::SetFloatText(const char* name, float value, const char* format) const
{
    SetText(name, BLString::Formatted(format, static_cast<double>(value)));
}

// Null means that no text was found; a binary text attribute that holds a null pointer comes back
// as empty text instead. The result points into the element's own data, so copy it before changing
// or deleting the element.
const char16_t* PrototypeElement::Text(const char* name) const
{
    if (mXml != nullptr)
        return mXml->Attribute(name);
    if (mBinary != nullptr)
    {
        for (const BinaryXMLAttribute* a = mBinary->FirstAttribute(); a != nullptr; a = a->Next())
        {
            // A binary attribute of another type is passed over even if its name matches, so Has
            // can be true where Text returns null.
            if (a->GetType() == BinaryXMLAttribute::kText && a->GetName().EqualsNoCase(BLWString(name)))
                return a->GetText().GetText() != nullptr ? a->GetText().GetText() : u"";
        }
    }
    return nullptr;
}

bool PrototypeElement::Has(const char* name) const
{
    if (mXml != nullptr)
        return mXml->Attribute(name) != nullptr;
    if (mBinary != nullptr)
        return mBinary->GetAttributes().Find(BLWString(name)) != nullptr;
    return false;
}

// For text XML a missing attribute leaves out as it was, so a caller can put its default there
// first. One that is present gives true whatever its text says.
bool PrototypeElement::GetInt(const char* name, int32_t& out) const
{
    if (mXml != nullptr)
    {
        const char16_t* text = mXml->Attribute(name);
        if (text == nullptr)
            return false;
        out = BLWtoi(text);
        return true;
    }
    return mBinary != nullptr && mBinary->GetAttribute(name, out);
}

bool PrototypeElement::GetBool(const char* name, bool& out) const
{
    // The local value keeps out unchanged when the read fails. Any number other than 0 counts as
    // true, so "2" reads as true.
    int32_t value = 0;
    if (!GetInt(name, value))
        return false;
    out = value != 0;
    return true;
}

bool PrototypeElement::GetFloat(const char* name, float& out) const
{
    // Text XML has no float type, so the value takes the same path as in GetFloatText.
    if (mXml != nullptr)
        return GetFloatText(name, out);
    return mBinary != nullptr && mBinary->GetAttribute(name, out);
}

bool PrototypeElement::GetText(const char* name, BLWString& out) const
{
    if (mXml != nullptr)
    {
        const char16_t* text = mXml->Attribute(name);
        if (text == nullptr)
            return false;
        out = BLWString(text);
        return true;
    }
    return mBinary != nullptr && mBinary->GetAttribute(name, out);
}

bool PrototypeElement::GetText(const char* name, BLString& out) const
{
    // The wide overload does the reading, and out is assigned only after it succeeds.
    BLWString wide;
    if (!GetText(name, wide))
        return false;
    out = wide.ToNarrow();
    return true;
}

bool PrototypeElement::GetFloatText(const char* name, float& out) const
{
    const char16_t* text = Text(name);
    if (text == nullptr)
        return false;
    out = ParsePrototypeFloat(text);
    return true;
}
