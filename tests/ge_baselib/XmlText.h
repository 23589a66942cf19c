#pragma once
// Readable inputs and expectations for the XML tests: Latin-1 text widened or
// as UTF-16LE bytes, wide text as narrow bytes and a node printed compactly.

#include "ge_baselib/BLXmlDocument.h"

#include <string>

namespace vxtest
{

// Latin-1 text widened unit for unit.
inline std::u16string W(const std::string& text)
{
    std::u16string out;
    for (unsigned char c : text)
        out += static_cast<char16_t>(c);
    return out;
}

// Latin-1 text as UTF-16LE bytes.
inline std::string Utf16Le(const std::string& text)
{
    std::string out;
    for (char16_t c : W(text))
    {
        out += static_cast<char>(c);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

// Wide text as narrow bytes (units above 255 as '?').
inline std::string N(const char16_t* text)
{
    std::string out;
    for (; text != nullptr && *text != 0; ++text)
        out += *text <= 0xFF ? static_cast<char>(*text) : '?';
    return out;
}

// The node as WriteToString prints it, narrowed.
inline std::string Compact(const BLXmlNode& node)
{
    BLXmlString out;
    node.WriteToString(out);
    return N(out.GetText());
}

} // namespace vxtest
