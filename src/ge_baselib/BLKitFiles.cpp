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
    // A compressed file's size is only its header's claim: the buffer grows
    // with the bytes that really arrive.
    const int32_t size = file->GetSize();
    const bool read =
        size >= 0 && static_cast<uint64_t>(size) <= kit::kMaxKitFileSize && file->ReadExactly(size, bytes);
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
