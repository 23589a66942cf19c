/*
 * Cuts a path into four parts by position, with one template serving both string types. A part
 * that is not found is not assigned, so it stays as the member was constructed.
 */
#include "ge_baselib/BLSplitPath.h"

namespace
{

template <class S>
void Split(const S& path, S& device, S& directory, S& name, S& extension)
{
    using C = typename S::CharType;
    const int32_t length = path.Length();

    int32_t directoryStart = 0;
    const int32_t colon = path.Find(C(':'));
    if (colon >= 0)
    {
        device = path.Left(colon + 1);
        directoryStart = colon + 1;
    }

    int32_t nameStart = 0;
    int32_t slash = path.FindLast(C('/'));
    if (slash < 0)
        slash = path.FindLast(C('\\'));
    if (slash >= 0)
    {
        directory = path.Mid(directoryStart, slash + 1 - directoryStart);
        nameStart = slash + 1;
    }

    // A dot inside the directory ("mod:a.b/file") is not an extension.
    int32_t extensionLength = 0;
    const int32_t dot = path.FindLast(C('.'));
    if (dot >= nameStart)
    {
        extension = path.Mid(dot, length - dot);
        extensionLength = length - dot;
    }

    // For "mod:Specs/a.xml" the name starts at 10 and the dot is at 11, so 15 - 10 - 4 leaves one
    // character, "a".
    name = path.Mid(nameStart, length - nameStart - extensionLength);
}

} // namespace

BLSplitPath::BLSplitPath(const BLString& path)
{
    Split(path, mDevice, mDirectory, mName, mExtension);
}

BLWSplitPath::BLWSplitPath(const BLWString& path)
{
    Split(path, mDevice, mDirectory, mName, mExtension);
}
