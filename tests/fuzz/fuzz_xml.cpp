// XML documents and the settings file: BLXmlDocument::LoadFile on any bytes,
// plain or behind a flag header (compressed, scrambled).

#include "FuzzSupport.h"
#include "ge_baselib/BLXmlDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vxfuzz::Start();
    const BLWString url = vxfuzz::PutFile("fuzz.xml", data, size);
    BLXmlDocument document;
    if (document.LoadFile(url.GetText()))
    {
        // A document that loaded prints and walks without trouble.
        BLXmlString text;
        document.Print(text, 0);
    }
    return 0;
}
