// The version service's answers: a collected HTTP reply evaluated for its
// "NACK:" or "ACK:" line, the endpoint list file split into its entries and
// an answer split into the entries that would be saved.

#include "net/EVersionCheck.h"
#include "net/GVerDaxLayer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // the reply buffer never holds more than this
    const int32_t length = static_cast<int32_t>(size < 1024 ? size : 1024);
    BLString reply;
    const GVerDaxLayer::Answer answer = GVerDaxLayer::EvaluateReply(data, length, reply);
    const std::string text = reply.GetText() != nullptr ? reply.GetText() : "";
    if (static_cast<int32_t>(text.size()) > length || text.find("\r\n") != std::string::npos ||
        (answer == GVerDaxLayer::Answer::kNone && !text.empty()))
        __builtin_trap();

    const std::vector<std::string> saved = EVersionCheck::SplitListAnswer(text);
    for (const std::string& entry : saved)
    {
        for (const char c : entry)
        {
            if (static_cast<unsigned char>(c) < 32 || c == 127)
                __builtin_trap();
        }
    }

    const std::vector<uint8_t> file(data, data + size);
    const std::vector<std::string> entries = EVersionCheck::SplitListFile(file);
    size_t feeds = 0;
    for (const uint8_t byte : file)
        feeds += byte == '\n';
    if (entries.size() != (size == 0 ? 0 : feeds + 1))
        __builtin_trap();
    return 0;
}
