/*
 * Clears the carried and the led person out of the world in a single Update, in two independent
 * blocks that share RemoveFromWorld. Each block looks its person up by the identifier stored on
 * the owner, so a person who is not there is simply skipped. The info display is refreshed last,
 * once both blocks have run.
 */
#include "game/actions/EActionPutInBase.h"

#include "game/actions/EActionDeleteOwner.h"
#include "game/actions/EActionEnterCar.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionPutInCar.h"
#include "game/objects/ObjectHooks.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"

namespace
{

constexpr int32_t kAbortAllAndAppend = 4;

EPerson* PersonById(int32_t id)
{
    const EScene* scene = EScene::GetInstance();
    // An identifier of -1 means nobody.
    return id != -1 && scene != nullptr ? scene->GetPerson(id) : nullptr;
}

} // namespace

bool EActionPutInBase::Init(EGenericObject* owner)
{
    EAction::Init(owner);
    return EActor::AsPerson(owner) != nullptr;
}

void EActionPutInBase::RemoveFromWorld(EPerson& person)
{
    const EAction* head = person.GetCurrentAction();
    // A person with no head action passes; one whose head may not be interrupted gets nothing
    // pushed, though Update still detaches it.
    if (head == nullptr || head->IsInterruptible())
        person.PushAction<EActionDeleteOwner>(kAbortAllAndAppend);
}

int32_t EActionPutInBase::Update()
{
    EPerson* owner = EActor::AsPerson(mOwner);
    if (owner == nullptr)
        return kActionDone;
    if (EPerson* carried = PersonById(owner->mCarriedPersonId))
    {
        RemoveFromWorld(*carried);
        owner->RemoveContained(carried);
        owner->PlayIdleAnimation();
        if (EActionPutInCar::PrototypeOffers(*owner, "paramedicget"))
            EActionEnterCar::SwitchToPrototypeWithoutPatient(*owner);
        carried->SetCarrier(nullptr, false);
    }
    if (EPerson* led = PersonById(owner->mLinkedPersonId))
    {
        RemoveFromWorld(*led);
        owner->mLinkedPersonId = -1;
        owner->PlayIdleAnimation();
        led->SetCarried(false, nullptr);
    }
    const ObjectHooks& hooks = GetObjectHooks();
    if (hooks.getInfoObject && hooks.setInfoObject && hooks.getInfoObject() == owner)
        hooks.setInfoObject(owner, false);
    return kActionDone;
}
