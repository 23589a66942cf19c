// Packing: a finished archive file rewritten as a compressed file.

#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitMemory.h"

bool EArchive::Pack()
{
    // Only an archive this object created can be packed.
    if (!mCreated)
        return false;
    // The archive's own file is committed first: until it is closed, the
    // written data is not at the path.
    if (!CloseFile())
    {
        ConsolePrintf("Could not write File");
        return false;
    }
    BLFileSystem* fs = BLFileSystem::GetInstance();
    BLFile* in = fs != nullptr ? fs->Open(mPath, BLFM_READ, true, 0) : nullptr;
    if (in == nullptr)
    {
        ConsolePrintf("Could not open File");
        return false;
    }
    if (in->IsCompressed())
    {
        ConsolePrintf("The File is already packed");
        fs->Close(in);
        return true;
    }

    const int32_t size = in->GetSize();
    void* buffer = kit::HeapAlloc(size > 0 ? static_cast<size_t>(size) : 1);
    const int32_t got = buffer != nullptr && size > 0 ? in->Read(buffer, size) : 0;
    const bool readOk = buffer != nullptr && got == (size > 0 ? size : 0) && !in->HasError();
    fs->Close(in);
    if (!readOk)
    {
        ConsolePrintf("Could not read File");
        kit::HeapFree(buffer);
        return false;
    }

    BLFile* out = fs->Open(mPath, BLFM_WRITE, false, BLFF_COMPRESSED);
    if (out == nullptr)
    {
        ConsolePrintf("Could not write File");
        kit::HeapFree(buffer);
        return false;
    }
    const int32_t written = size > 0 ? out->Write(buffer, size) : 0;
    const bool writeOk = written == (size > 0 ? size : 0) && !out->HasError();
    // A file that failed is not committed: the unpacked archive stays.
    const bool closed = fs->Close(out);
    kit::HeapFree(buffer);
    if (!writeOk || !closed)
    {
        ConsolePrintf("Could not write File");
        return false;
    }
    return true;
}
