// Looking for a tag among the queued actions.

#include "game/actions/EAction.h"
#include "game/actions/EActionList.h"
#include "game/objects/EGenericObject.h"

// The whole queue is searched, so a tag still waiting behind other actions counts too. Only
// EActionTag entries can match, and case is ignored.
bool EGenericObject::HasTagAction(const char* tag) const
{
    if (tag == nullptr)
        return false;
    for (int32_t i = 0; i < mActionList.GetCount(); ++i)
    {
        const EAction* action = mActionList.GetAt(i);
        if (action != nullptr && action->IsClass("EActionTag") && action->GetName().EqualsNoCase(tag))
            return true;
    }
    return false;
}
