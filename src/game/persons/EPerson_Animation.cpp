// The person's animations: the run choice.

#include "game/persons/EPerson.h"
#include "game/scene/EPrototype.h"

bool EPerson::CanRun() const
{
    if (IsSquad())
    {
        bool runs = false;
        if (mPrototype != nullptr)
        {
            for (const BLString& command : mPrototype->GetCommands())
                runs = runs || command.EqualsNoCase("run");
        }
        if (mCarriedPersonId != -1 && !PrototypeHasAnimation(BLString("paramedicget")))
            return false;
        if (mLinkedPersonId != -1 && !HasCommand(BLString("SendDog")))
            return false;
        return runs;
    }
    return (mRole != nullptr && mRole->mEscapeMode != 0) || mFleeMode == 2 || mFollowedPersonId >= 0;
}
