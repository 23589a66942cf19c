// Sound files: the WAVE and the Ogg Vorbis decoder on any bytes, read to
// the end in pieces of several sizes, reset and read again.

#include "FuzzSupport.h"
#include "audio/ADecoder.h"

#include <vector>

namespace
{

void Drain(ADecoder& decoder, int32_t piece)
{
    std::vector<uint8_t> buffer(static_cast<size_t>(piece));
    // a WAVE stream ends at its data chunk; the bound keeps a long Ogg
    // stream from taking all day
    for (int i = 0; i < 4096; ++i)
        if (decoder.Read(piece, buffer.data()) <= 0)
            break;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vxfuzz::Start();
    for (const char* name : {"fuzz.wav", "fuzz.ogg"})
    {
        const BLWString url = vxfuzz::PutFile(name, data, size);
        std::unique_ptr<ADecoder> decoder = ADecoder::CreateFromURL(url, false);
        if (decoder == nullptr || !decoder->OpenStream(url))
            continue;
        (void)decoder->GetSize();
        (void)decoder->GetDuration();
        Drain(*decoder, 4096);
        decoder->StreamReset();
        Drain(*decoder, 1000);
        decoder->SetTime(0.5f);
        Drain(*decoder, 44100);
        decoder->CloseStream();
    }
    return 0;
}
