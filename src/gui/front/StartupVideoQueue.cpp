/*
 * Swaps the resolution ending of a startup video's name for the variant the machine gets and
 * appends the result to the play order.
 */
#include "gui/front/StartupVideoQueue.h"

namespace
{

// Replaces `from` at the end of the name by `to`; false when it is not there.
bool ReplaceEnding(BLWString& name, const char16_t* from, const char16_t* to)
{
    const BLWString ending(from);
    const int32_t length = name.Length();
    const int32_t endLength = ending.Length();
    // The length test must come first: for a shorter name, length - endLength would be negative
    // and point before the text.
    if (length < endLength || !BLWString(name.GetText() + (length - endLength)).EqualsNoCase(ending))
        return false;
    BLWString replaced = name.Left(length - endLength);
    replaced += to;
    name = replaced;
    return true;
}

} // namespace

BLWString ChooseVideoVariant(const BLWString& fileName, bool multiProcessor)
{
    BLWString name = fileName;
    if (multiProcessor)
    {
        // The second swap runs only if the first found nothing. Case is ignored, so
        // "intro_480P.OGG" becomes "intro_720p.ogg".
        if (!ReplaceEnding(name, u"_480p.ogg", u"_720p.ogg"))
            ReplaceEnding(name, u"_480p.ogv", u"_720p.ogv");
    }
    else
    {
        if (!ReplaceEnding(name, u"_720p.ogg", u"_480p.ogg"))
            ReplaceEnding(name, u"_720p.ogv", u"_480p.ogv");
    }
    return name;
}

void StartupVideoQueue::Queue(const BLWString& fileName, bool multiProcessor)
{
    if (fileName.Length() == 0)
        return;
    mVideos.PushBack(ChooseVideoVariant(fileName, multiProcessor));
}
