#include "game/events/MPLeaveCarEvent.h"

#include "game/actions/EActionLeaveCar.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"
#include "game/controller/Game.h"
#include "game/events/MPEventIds.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EMemoryArchive.h"

namespace
{

// Abort what can be aborted and append: the head must allow it.
constexpr int32_t kAbortAllAndAppend = 4;
constexpr int32_t kAppend = 0;

} // namespace

MPLeaveCarEvent::MPLeaveCarEvent(int32_t personId, float waitSeconds)
    : MPClientEvent(kMPLeaveCarEvent), mPersonId(personId), mWaitSeconds(waitSeconds)
{
}

void MPLeaveCarEvent::Execute()
{
    QOR::Game* game = QOR::Game::GetInstance();
    EScene* scene = EScene::GetInstance();
    if (game == nullptr || scene == nullptr || !game->IsServing())
        return;
    LeaveCarForPlayer(scene->GetPerson(mPersonId), mWaitSeconds, GetSender());
}

bool MPLeaveCarEvent::Write(EMemoryArchive* archive)
{
    return archive->WriteInt(mPersonId) > 0 && archive->WriteFloat(mWaitSeconds) > 0;
}

bool MPLeaveCarEvent::Read(EMemoryArchive* archive)
{
    return archive->ReadInt(&mPersonId) > 0 && archive->ReadFloat(&mWaitSeconds) > 0;
}

bool RequestLeaveCar(const EPerson* person, float waitSeconds)
{
    QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr || (game->GetGameType() != 6 && game->GetGameType() != 11))
        return false;
    if (person != nullptr)
        game->QueueEventToServer(new MPLeaveCarEvent(person->GetId(), waitSeconds));
    return true;
}

bool LeaveCarForPlayer(EPerson* person, float waitSeconds, int32_t player)
{
    if (person == nullptr)
        return false;
    // only the owner may make its person leave
    if (person->GetOwner() != player)
    {
        ConsolePrintf("?MPLeaveCarEvent: person %d is not player %d's", person->GetId(), player);
        return false;
    }
    EVehicle* vehicle = person->GetVehicle();
    if (vehicle == nullptr)
        return false;
    bool left = false;
    const EAction* head = person->GetCurrentAction();
    // free to act: neither carried nor held in a container (the person's
    // own answer counts its seat as not free, which every leaver has)
    if (person->EGenericObject::IsFree() && (head == nullptr || head->IsInterruptible()))
    {
        // the push inserts, sets up (taking the action out again when that
        // fails) and records the action while the person's actions are
        // recorded
        left = person->PushAction<EActionLeaveCar>(kAbortAllAndAppend,
                                                   static_cast<EGenericObject*>(vehicle)) != nullptr;
    }
    if (waitSeconds > 0.0f)
        person->PushAction<EActionWait>(kAppend, waitSeconds);
    return left;
}
