#include "game/events/MPDisconnectionReasonEvent.h"

#include "ge_baselib/EMemoryArchive.h"
#include "platform/kit/KitMemory.h"

bool MPDisconnectionReasonEvent::Write(EMemoryArchive* archive)
{
    return archive->WriteText(mReason.GetText() != nullptr ? mReason.GetText() : "") > 0;
}

bool MPDisconnectionReasonEvent::Read(EMemoryArchive* archive)
{
    // an empty reason is a reason too: the text read decides, not its size
    char* text = nullptr;
    if (archive->ReadText(&text) < 0 || text == nullptr)
        return false;
    mReason = BLString(text);
    kit::HeapFree(text);
    return true;
}
