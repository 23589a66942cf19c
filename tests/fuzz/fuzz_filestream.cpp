// Typed values read straight through a file's device: BLFileStream.

#include "FuzzSupport.h"
#include "ge_baselib/BLFileStream.h"
#include "ge_baselib/BLString.h"

// Puts the input into a file and reads it back through one stream as six kinds of value in turn,
// for at most sixteen rounds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vxfuzz::Start();
    const BLWString url = vxfuzz::PutFile("fuzz.stream", data, size);
    BLFileStream stream;
    if (!stream.OpenRead(url, false, 0))
        return 0;
    for (int i = 0; i < 16; ++i)
    {
        int32_t n = 0;
        uint16_t u = 0;
        float f = 0;
        char c = 0;
        BLString narrow;
        BLWString wide;
        bool any = stream.ReadInt(&n);
        // The read stands left of || so that it still runs after an earlier one succeeded.
        any = stream.ReadString(&narrow) || any;
        any = stream.ReadString(&wide) || any;
        any = stream.ReadUShort(&u) || any;
        any = stream.ReadFloat(&f) || any;
        any = stream.ReadChar(&c) || any;
        // One success among the six reads is enough for another round.
        if (!any)
            break;
    }
    return 0;
}
