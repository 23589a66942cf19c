/*
 * Packs arrays of numbers into one byte string and describes each with a piece of glTF JSON. Each
 * adding method appends its bytes, then one buffer view and one accessor, so an array has the same
 * index in both lists, and that index is what the caller puts into its meshes or skins. Tail()
 * prints the state reached so far, so it is called after the last array is added; its text has no
 * outer braces and goes inside the caller's JSON object.
 */
#include "support/GltfTestBuffer.h"

#include <cstring>
#include <sstream>

namespace vxtest
{

// Turns each three bytes into four characters of six bits, with '=' for the bytes the last group
// lacks: the single byte "M" (0x4D) gives "TQ==". Empty input gives an empty string.
std::string Base64(const std::string& bytes)
{
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3)
    {
        // The step through uint8_t matters: where char is signed, a byte from 0x80 up would
        // otherwise extend its sign over the other bits.
        uint32_t n = static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << 16;
        if (i + 1 < bytes.size())
            n |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size())
            n |= static_cast<uint8_t>(bytes[i + 2]);
        out += table[(n >> 18) & 63];
        out += table[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? table[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? table[n & 63] : '=';
    }
    return out;
}

int GltfBuffer::Floats(const std::vector<float>& f, const char* type, bool minMax)
{
    // Any type other than SCALAR and VEC3 counts as four components.
    const int comps = std::strcmp(type, "SCALAR") == 0 ? 1 : std::strcmp(type, "VEC3") == 0 ? 3 : 4;
    const size_t offset = Append(f.data(), f.size() * sizeof(float));
    std::ostringstream a;
    a << "{\"bufferView\":" << View(offset, f.size() * sizeof(float))
      << ",\"componentType\":5126,\"count\":" << f.size() / static_cast<size_t>(comps) << ",\"type\":\""
      << type << "\"";
    // Without elements there is no first value to start a bound from, so min and max are left out.
    if (minMax && !f.empty())
    {
        // Each component's lowest (or highest) value over the elements.
        const auto bound = [&](const char* key, bool highest)
        {
            a << ",\"" << key << "\":[";
            for (int c = 0; c < comps; ++c)
            {
                // Starts from the first element and steps by whole elements: for the VEC3 values
                // 1,5,2 and 3,4,9 min is [1,4,2] and max [3,5,9].
                float m = f[static_cast<size_t>(c)];
                for (size_t i = static_cast<size_t>(c); i < f.size(); i += static_cast<size_t>(comps))
                    m = (highest ? f[i] > m : f[i] < m) ? f[i] : m;
                a << (c ? "," : "") << m;
            }
            a << "]";
        };
        bound("min", false);
        bound("max", true);
    }
    a << "}";
    mAccessors.push_back(a.str());
    return static_cast<int>(mAccessors.size()) - 1;
}

int GltfBuffer::Indices(const std::vector<uint16_t>& idx)
{
    const size_t offset = Append(idx.data(), idx.size() * sizeof(uint16_t));
    std::ostringstream a;
    a << "{\"bufferView\":" << View(offset, idx.size() * sizeof(uint16_t))
      << ",\"componentType\":5123,\"count\":" << idx.size() << ",\"type\":\"SCALAR\"}";
    mAccessors.push_back(a.str());
    return static_cast<int>(mAccessors.size()) - 1;
}

int GltfBuffer::Joints(const std::vector<uint8_t>& j)
{
    const size_t offset = Append(j.data(), j.size());
    std::ostringstream a;
    a << "{\"bufferView\":" << View(offset, j.size()) << ",\"componentType\":5121,\"count\":" << j.size() / 4
      << ",\"type\":\"VEC4\"}";
    mAccessors.push_back(a.str());
    return static_cast<int>(mAccessors.size()) - 1;
}

std::string GltfBuffer::Tail() const
{
    std::ostringstream o;
    o << "\"buffers\":[{\"byteLength\":" << mBytes.size()
      << ",\"uri\":\"data:application/octet-stream;base64," << Base64(mBytes) << "\"}],\"bufferViews\":[";
    for (size_t i = 0; i < mViews.size(); ++i)
        o << (i ? "," : "") << mViews[i];
    o << "],\"accessors\":[";
    for (size_t i = 0; i < mAccessors.size(); ++i)
        o << (i ? "," : "") << mAccessors[i];
    o << "]";
    return o.str();
}

void GltfBuffer::PushAxes(std::vector<float>& f, float x, float y, float z)
{
    f.push_back(y);
    f.push_back(z);
    f.push_back(x);
}

size_t GltfBuffer::Append(const void* data, size_t size)
{
    // glTF wants accessor data aligned to its component size, and 4 suits every type used here.
    // After three 16-bit indices (6 bytes) two zeros follow, and the next array starts at 8; the
    // padding belongs to no view.
    while (mBytes.size() % 4)
        mBytes.push_back('\0');
    const size_t offset = mBytes.size();
    mBytes.append(static_cast<const char*>(data), size);
    return offset;
}

int GltfBuffer::View(size_t offset, size_t length)
{
    std::ostringstream v;
    v << "{\"buffer\":0,\"byteOffset\":" << offset << ",\"byteLength\":" << length << "}";
    mViews.push_back(v.str());
    return static_cast<int>(mViews.size()) - 1;
}

} // namespace vxtest
