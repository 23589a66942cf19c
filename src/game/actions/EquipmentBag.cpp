/*
 * Keeps at most one bag object alive through a single pointer and moves the bag between the
 * person's equipment and the ground. SetDown and TakeUp both start with Destroy, so repeated calls
 * never leave a second bag behind.
 */
#include "game/actions/EquipmentBag.h"

#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLWString.h"

namespace
{

constexpr uint32_t kHeldFlag = 0x80000000u;

} // namespace

void EquipmentBag::SetDown(EPerson& person)
{
    Destroy();
    // The equipment is taken before the lookups, so a return below leaves the person without it
    // and IsDown() false.
    person.RemoveEquipment();
    EScene* scene = EScene::GetInstance();
    EPrototypeManager* prototypes = EPrototypeManager::GetInstance();
    if (scene == nullptr || prototypes == nullptr)
        return;
    EPrototype* prototype = prototypes->GetPrototype(BLWString(kPrototype));
    mObject = scene->CreateObjectFromPrototype(prototype, -1);
    if (mObject == nullptr)
        return;
    mObject->InitInstance();
    mObject->SetFlags(kHeldFlag);
    const kit::Matrix3& rotation = person.GetRotation();
    kit::Vector at = person.GetPosition() + rotation * kit::Vector(8.0f, -30.0f, 35.0f);
    // SetTransform gets a point, so w is forced to 1 whatever the addition left there.
    at.w = 1.0f;
    mObject->SetTransform(at, rotation);
}

void EquipmentBag::TakeUp(EPerson* person)
{
    Destroy();
    if (person != nullptr)
        person->SetEquipment(kEquipment);
}

void EquipmentBag::Destroy()
{
    if (mObject == nullptr)
        return;
    if (EScene* scene = EScene::GetInstance())
        scene->GetGrid().RemoveActor(mObject, true);
    delete mObject;
    mObject = nullptr;
}
