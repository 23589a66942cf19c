// The system utilities' file readers: strings, wide strings, vectors and
// matrices in their fixed layout, and the TGA image reader, on the same bytes.

#include "FuzzSupport.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLSystemUtils.h"
#include "platform/kit/KitMath.h"
#include "platform/kit/KitMemory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vxfuzz::Start();
    const BLWString url = vxfuzz::PutFile("fuzz.dat", data, size);
    BLFileSystem* fs = BLFileSystem::GetInstance();
    if (BLFile* file = fs->Open(url, BLFM_READ, false, 0))
    {
        BLString narrow;
        BLWString wide;
        kit::Vector v;
        kit::Matrix3 m;
        for (int i = 0; i < 8; ++i)
        {
            bool any = ReadStringFromFile(file, narrow);
            any = ReadWStringFromFile(file, wide) || any;
            any = ReadVectorFromFile(file, v) || any;
            any = ReadMatrixFromFile(file, m) || any;
            if (!any)
                break;
        }
        fs->Close(file);
    }
    int32_t width = 0, height = 0, bits = 0;
    kit::HeapFree(LoadTgaImage(url, width, height, bits));
    return 0;
}
