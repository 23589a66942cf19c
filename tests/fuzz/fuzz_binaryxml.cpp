// BinaryXML documents: BinaryXMLDocument::Load on any bytes.

#include "FuzzSupport.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/BinaryXMLDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vxfuzz::Start();
    const BLWString url = vxfuzz::PutFile("fuzz.bxml", data, size);
    BinaryXMLDocument document;
    if (document.Load(url.GetText()))
    {
        // What loaded has a size and converts to text.
        (void)document.GetSize();
        BLXmlDocument text;
        document.ToXml(&text);
    }
    return 0;
}
