#pragma once
// Readable expectations for the XML tests: wide text as narrow bytes and a
// node printed compactly.

#include "ge_baselib/BLXmlDocument.h"

#include <string>

namespace vxtest
{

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
