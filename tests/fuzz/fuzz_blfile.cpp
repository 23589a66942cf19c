// Compressed and scrambled files: BLFile's reads, line and text reads, seeks
// back and forth and the whole-file copy, on any bytes behind any header.

#include "FuzzSupport.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLFileSystem.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vxfuzz::Start();
    const BLWString url = vxfuzz::PutFile("fuzz.bin", data, size);
    BLFileSystem* fs = BLFileSystem::GetInstance();
    BLFile* file = fs->Open(url, BLFM_READ, false, 0);
    if (file == nullptr)
        return 0;
    char line[64];
    char16_t wide[32];
    file->ReadLine(line, sizeof line);
    file->ReadLineW(wide, 32);
    file->ReadTextZW(wide, 32);
    BLWString text(u"0123456789");
    file->ReadStringZ(text);
    std::vector<uint8_t> bytes;
    file->ReadExactly(static_cast<int32_t>(file->GetBytesLeft() < 4096 ? file->GetBytesLeft() : 4096), bytes);
    file->Seek(3, 0);
    file->Seek(-2, 2);
    file->Seek(1, 1);
    file->Read(line, sizeof line);
    file->LoadToMemory();
    file->Seek(0, 0);
    file->Read(line, sizeof line);
    fs->Close(file);
    return 0;
}
