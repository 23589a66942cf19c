#pragma once
// The binary buffer of a small glTF document written by the tests, with its
// buffer views and accessors, embedded as a base64 data URI.

#include <cstdint>
#include <string>
#include <vector>

namespace vxtest
{

class GltfBuffer
{
public:
    // Float elements of the type "SCALAR", "VEC3" or "VEC4"; with minMax
    // the accessor carries each component's lowest and highest value.
    // Answers the accessor's index.
    int Floats(const std::vector<float>& f, const char* type, bool minMax);
    int Indices(const std::vector<uint16_t>& idx);
    // Four joint indices a vertex, one byte each.
    int Joints(const std::vector<uint8_t>& j);

    // The document's buffer, views and accessors members.
    std::string Tail() const;

    // The kit's x, y, z axes are glTF's z, x, y: appends y, z, x.
    static void PushAxes(std::vector<float>& f, float x, float y, float z);

private:
    size_t Append(const void* data, size_t size);
    int View(size_t offset, size_t length);

    std::string mBytes;
    std::vector<std::string> mViews;
    std::vector<std::string> mAccessors;
};

std::string Base64(const std::string& bytes);

} // namespace vxtest
