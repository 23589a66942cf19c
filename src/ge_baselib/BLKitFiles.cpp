#include "ge_baselib/BLKitFiles.h"

#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLWString.h"
#include "platform/kit/KitFile.h"

#include <string>
#include <vector>

namespace
{

bool ReadThroughDevices(const std::string& name, std::vector<uint8_t>& bytes)
{
    BLFileSystem* files = BLFileSystem::GetInstance();
    if (files == nullptr)
        return false;
    BLFile* file = files->Open(BLWString(name.c_str()), BLFM_READ, true, 0);
    if (file == nullptr)
        return false;
    const int32_t size = file->GetSize();
    bool read = size >= 0 && static_cast<uint64_t>(size) <= kit::kMaxKitFileSize;
    if (read)
    {
        bytes.resize(static_cast<size_t>(size));
        read = size == 0 || file->Read(bytes.data(), size) == size;
    }
    files->Close(file);
    if (!read)
        bytes.clear();
    return read;
}

} // namespace

void InstallKitFileReader()
{
    kit::SetFileReader(ReadThroughDevices);
}
