/*
 * Runs a four-step sequence that moves equipment from a person's hands to the ground, with mStep
 * choosing the work of an update and the ends of animations moving it on. The kind is noted in
 * step 0 and kept in mKind, because the steps after the removal still need it to pick the object
 * and the second animation. A table ties a kind to the object left behind; LeaveObject builds that
 * object, places it in the scene and queues its own deletion. Step and kind are both saved, so a
 * loaded action goes on in the middle of the sequence.
 */
#include "game/actions/EActionRemoveEquipment.h"

#include "game/actions/EActionDeleteOwner.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionThrow.h"
#include "game/actions/EScriptActions.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/world/EActor.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitEntity.h"

#include <iterator>

namespace
{

// Kinds are single bits, but FindEntry compares them for equality: 64 finds the gun, while a mix
// such as 65 finds nothing and leaves no object.
const EActionRemoveEquipment::Entry kEntries[] = {
    {1, u"fireextinguisher", u"fireextinguisher.k7p", "putobj", "putobj_b"},
    {2, u"jawsoflife", u"jawsoflife.k7p", "putobj", "putobj_b"},
    {4, u"chainsaw", u"chainsaw.k7p", "putobj", "putobj_b"},
    {8, u"jumppad", u"jumppad01.k7p", "putobj2", "putobj2_b"},
    {16, u"roadblock", u"roadblock.k7p", "putobj2", "putobj2_b"},
    {32, u"flashgrenade", u"flashgrenade.k7p", "putobj", "putobj_b"},
    {64, u"gun", u"gun.k7p", "putobj", "putobj_b"},
    {128, u"rifle", u"rifle.k7p", "putobj2", "putobj2_b"},
    {256, u"firehose01", u"firehose01.k7p", "putobj", "putobj_b"},
    {512, u"fireaxe", u"fireaxe.k7p", "putobj2", "putobj2_b"},
    {1024, u"vxcase", u"vxcase.k7p", "putobj", "putobj_b"},
    {8192, u"thwbag", u"thwbag.k7p", "putobj", "putobj_b"},
    {0x1000000, u"barriertape", u"barrier_tape2.k7p", "putobj", "putobj2_b"},
};

constexpr const char16_t* kEquipmentFolder = u"mod:Prototypes/Objects/Equipment/";

} // namespace

const EActionRemoveEquipment::Entry* EActionRemoveEquipment::FindEntry(int32_t kind)
{
    for (const Entry& entry : kEntries)
    {
        if (entry.mKind == kind)
            return &entry;
    }
    return nullptr;
}

// Answers for kinds outside the table too, such as 0 for empty hands. It tests the kinds itself,
// so a kind added to kEntries with "putobj2" has to be added here as well.
const char* EActionRemoveEquipment::PutDownAnimation(int32_t kind)
{
    return kind == 8 || kind == 16 || kind == 128 || kind == 512 ? "putobj2" : "putobj";
}

// The second animation need not pair with the first: kind 0x1000000 starts with "putobj" and ends
// with "putobj2_b". Kinds outside the table get "putobj_b".
const char* EActionRemoveEquipment::AfterAnimation(int32_t kind)
{
    const Entry* entry = FindEntry(kind);
    return entry != nullptr ? entry->mAfter : "putobj_b";
}

void EActionRemoveEquipment::EquipmentPose(const EPerson& person, kit::Vector& position,
                                           kit::Matrix3& rotation)
{
    if (const kit::Entity* model = person.GetEquipmentEntity())
    {
        position = model->GetPosition();
        rotation = model->GetRotationMatrix();
        return;
    }
    person.GetRightHandTransform(&position, &rotation);
}

// An owner that is not a person ends the action as done rather than failed. With kind 0 all steps
// still run: "putobj", no object, then "putobj_b".
int32_t EActionRemoveEquipment::Update()
{
    EPerson* person = EActor::AsPerson(mOwner);
    if (person == nullptr)
        return kActionDone;
    switch (mStep)
    {
    case 0:
        // Read once, here, while the person still holds the equipment; the later steps rely on
        // mKind alone.
        mKind = person->GetEquipment();
        person->PlayAnimation(BLString(PutDownAnimation(mKind)), 1, 0, 0);
        mStep = 1;
        return kActionRunning;
    case 1:
        if (person->IsAnimationFinished())
            mStep = 2;
        return kActionRunning;
    case 2:
    {
        kit::Vector position;
        kit::Matrix3 rotation;
        // The pose has to be taken before RemoveEquipment, while the model is still in the hands;
        // it tells where the loose object goes.
        EquipmentPose(*person, position, rotation);
        person->RemoveEquipment();
        if (const Entry* entry = FindEntry(mKind))
            LeaveObject(*entry, position, rotation);
        person->PlayAnimation(BLString(AfterAnimation(mKind)), 1, 0, 0);
        mStep = 3;
        return kActionRunning;
    }
    case 3:
        // The action ends with the second animation, not with the drop, so the person finishes the
        // movement first.
        return person->IsAnimationFinished() ? kActionDone : kActionRunning;
    default:
        return kActionRunning;
    }
}

// Creates the object, adds it to the scene, then gives it its pose and its lifetime. The hands are
// already empty at this point, so without a scene or a prototype the equipment goes away and
// nothing is left on the ground.
void EActionRemoveEquipment::LeaveObject(const Entry& entry, const kit::Vector& position,
                                         const kit::Matrix3& rotation) const
{
    EPrototypeManager* prototypes = EPrototypeManager::GetInstance();
    EScene* scene = EScene::GetInstance();
    // The path is the folder followed by the entry's file name, for example
    // "mod:Prototypes/Objects/Equipment/gun.k7p" for kind 64.
    EPrototype* prototype =
        prototypes != nullptr
            ? prototypes->GetPrototype(BLWString(kEquipmentFolder) + BLWString(entry.mPrototype))
            : nullptr;
    if (prototype == nullptr || scene == nullptr)
        return;
    auto* object = new EObject(prototype);
    object->InitInstance();
    object->SetName(BLWString(entry.mObjectName));
    scene->AddActor(object, false);
    // The jump pad alone is taken out of the route finder, so routes are not planned around it;
    // this happens after AddActor, once the object is in the scene.
    if (entry.mKind == kJumpPad)
    {
        object->SetPlacement(EGenericObject::kPlacementFree);
        if (ERouteFinder* router = ERouteFinder::GetInstance())
            router->RemoveObject(object);
    }
    object->SetPlacement(EGenericObject::kPlacementFree);
    object->SetTransform(position, rotation);
    object->SetHeightOffset(position.z);
    EGenericObject* loose = object;
    // The wait is set up with the new object as its owner, not the person, so the lifetime runs on
    // even when the person's action has ended or been stopped.
    EActionThrow::PutOnThrownObject(
        *loose, 4, new EActionWait(),
        [loose](EAction& action)
        { return static_cast<EActionWait&>(action).Init(loose, kLooseObjectSeconds); });
    // Works together with the wait above: the object stays for kLooseObjectSeconds and then
    // removes itself, so nobody has to keep a pointer to it.
    loose->PushAction<EActionDeleteOwner>(0);
}

void EActionRemoveEquipment::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetInt(0, mKind);
    info->SetInt(1, mStep);
}

bool EActionRemoveEquipment::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mStep);
    // The kind is written as an unsigned count and cast back on loading, which keeps its bits. It
    // must be saved because after step 2 it can no longer be read from the person.
    archive->WriteCount(static_cast<uint32_t>(mKind));
    return true;
}

bool EActionRemoveEquipment::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    // Step and kind are taken over together or not at all, since a step without its matching kind
    // would drop the wrong object.
    saverecord::Reader in(archive);
    int32_t step = 0;
    uint32_t kind = 0;
    in.Int(step);
    in.Count(kind);
    if (!in.Ok())
        return false;
    mStep = step;
    mKind = static_cast<int32_t>(kind);
    return true;
}
