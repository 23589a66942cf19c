// The person's equipment and weapon models in its hands, carrying and
// leading, the stretcher team's split, the person's own placement and its
// teardown.

#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/map/EWaterJet.h"
#include "game/missions/EMission.h"
#include "game/objects/EOpenHouse.h"
#include "game/objects/ObjectHooks.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/sound/EVoiceTable.h"
#include "game/world/EFireObject.h"
#include "game/world/EScreenMask.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/BLSplitPath.h"
#include "ge_baselib/BLWorldQuery.h"
#include "ge_baselib/ConfigManager.h"
#include "platform/kit/KitAnimation.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitModel.h"
#include "platform/kit/KitSkeleton.h"
#include "render/CoreTime.h"
#include "render/GameEntities.h"
#include "render/ParticleManager.h"

#include <string>
#include <vector>

namespace
{

constexpr const char* kEquipmentFolder = "mod:/Models/Objects/Equipment/";
constexpr const char* kWeaponFolder = "mod:/Models/Objects/";
constexpr const char16_t* kStretcherPrototype = u"mod:Prototypes/Objects/Equipment/stretcher.k7p";
// The hand point lies this far along the hand bone's first axis.
constexpr float kHandReach = 10.0f;

// One row of the equipment table. A value whose model file is null gets no
// model and nothing after it; the empty file (0x200000) gets no model but
// the info bar and the placement still follow.
struct EquipmentEntry
{
    // The value is compared as a whole, although each one is a single bit, so a combination such
    // as 0x3 matches no row.
    int32_t value;
    const char* file;
    EPerson::EquipmentHold hold;
};

// Zero has no row, which makes an empty-handed person count as unlisted. Values must stay unique,
// since the search stops at the first match; files may repeat, as tvcamera.MODEL does.
const EquipmentEntry kEquipment[] = {
    {0x1, "fireextinguisher.MODEL", EPerson::kHoldBothHands},
    {0x2, "jawsoflife.MODEL", EPerson::kHoldBothHands},
    {0x4, "chainsaw.MODEL", EPerson::kHoldBothHands},
    {0x8, "jumppad01.MODEL", EPerson::kHoldRightHand},
    {0x10, "roadblock.MODEL", EPerson::kHoldRightHand},
    {0x20, "flashgrenade.MODEL", EPerson::kHoldRightHand},
    {0x40, "gun.MODEL", EPerson::kHoldRightHand},
    {0x80, "rifle.MODEL", EPerson::kHoldBothHands},
    {0x100, "firehose01.MODEL", EPerson::kHoldRightHandTurned},
    {0x200, "fireaxe.MODEL", EPerson::kHoldBothHands},
    {0x400, "vxcase.MODEL", EPerson::kHoldRightHandTurned},
    {0x800, "starterflag.MODEL", EPerson::kHoldRightHandTurned},
    {0x1000, "scoop.MODEL", EPerson::kHoldRightHand},
    {0x2000, "thwbag.MODEL", EPerson::kHoldRightHandTurned},
    {0x4000, "megaphone.MODEL", EPerson::kHoldRightHand},
    {0x8000, "jackhammer.MODEL", EPerson::kHoldBothHands},
    {0x10000, "bottle.MODEL", EPerson::kHoldRightHandTurned},
    {0x20000, "scoutlaptop01.MODEL", EPerson::kHoldRightHandTurned},
    {0x40000, "dealerbag.MODEL", EPerson::kHoldRightHandTurnedTwice},
    {0x80000, "tvcamera.MODEL", EPerson::kHoldRightHand},
    {0x100000, nullptr, EPerson::kHoldBothHands},
    {0x200000, "", EPerson::kHoldPositionOnly},
    {0x400000, "tvcamera.MODEL", EPerson::kHoldRightHand},
    {0x800000, nullptr, EPerson::kHoldPositionOnly},
    {0x1000000, "barriertape_01.MODEL", EPerson::kHoldPositionOnly},
};

const EquipmentEntry* FindEquipment(int32_t value)
{
    for (const EquipmentEntry& entry : kEquipment)
    {
        if (entry.value == value)
            return &entry;
    }
    return nullptr;
}

// A model in the person's hands: a plain game entity at the origin that
// names the person as its owner.
kit::Entity* CreateHeldEntity(EPerson* person, const std::string& modelFile)
{
    kit::Entity* entity = CreateGameEntity(kBLEntityBaseGame, kit::Vector(0.0f, 0.0f, 0.0f),
                                           modelFile.c_str(), nullptr, nullptr);
    if (entity == nullptr)
        return nullptr;
    // The entity now holds a raw pointer to the person. It has to be cleared before the person
    // dies, which ReleaseHeldEntity does for the destructor.
    entity->SetUserData(person);
    if (BaseGameEntity* game = AsGameEntity(entity))
        game->SetOwnerType(person->GetType());
    if (NoVisTest())
        entity->SetExcludeFromVisTest(true);
    return entity;
}

// Takes the entity out of the engine.
void RemoveHeldEntity(kit::Entity*& entity)
{
    if (entity == nullptr)
        return;
    kit::GetGame().RemoveEntity(entity);
    // The parameter is a reference to the caller's pointer, so the member itself becomes null and
    // a second call does nothing.
    entity = nullptr;
}

std::string Narrow(const BLWString& text)
{
    const BLString narrow = text.ToNarrow();
    // Building a std::string from a null pointer is undefined, so a missing text becomes an empty
    // string.
    return narrow.GetText() != nullptr ? std::string(narrow.GetText()) : std::string();
}

// The frame whose first axis points from the right hand to the left hand,
// its third axis near the vertical. False when the hands coincide: there is
// no direction to turn to.
bool HandsFrame(const kit::Vector& left, const kit::Vector& right, kit::Matrix3& frame)
{
    kit::Vector d = left - right;
    // This check has to come before the normalisation, which would otherwise divide by a length of
    // nearly zero.
    if (d.Length() < 1e-4f)
        return false;
    d = d.Normalized();
    const kit::Vector up = d.x == 0.0f && d.y == 0.0f && d.z == 1.0f ? kit::Vector(0.0f, 1.0f, 0.0f)
                                                                     : kit::Vector(0.0f, 0.0f, 1.0f);
    // The order of the cross products fixes the handedness. With d = (1, 0, 0) and up = (0, 0, 1),
    // s becomes (0, 1, 0) and t becomes (0, 0, 1), so a level grip keeps the third axis exactly
    // vertical.
    const kit::Vector s = up.Cross(d).Normalized();
    const kit::Vector t = d.Cross(s).Normalized();
    frame = kit::Matrix3::FromColumns(d, s, t);
    return true;
}

} // namespace

// The hold is the result and the model file an optional extra, so a caller that only places the
// model passes null. A held hose changes the file of the nozzle but never its hold, which is why
// such a caller can pass false for holdingHose as well.
EPerson::EquipmentHold EPerson::LookUpEquipment(int32_t value, bool holdingHose, const char** modelFile)
{
    const EquipmentEntry* entry = FindEquipment(value);
    if (modelFile != nullptr)
        *modelFile = entry != nullptr ? entry->file : nullptr;
    if (entry == nullptr)
        return kHoldUnlisted;
    if (value == kEquipmentHoseNozzle && holdingHose && modelFile != nullptr)
        *modelFile = "firehose02.MODEL";
    return entry->hold;
}

// Swaps the model in the hands for that of the new value. The same value again returns at once and
// keeps the present model. Whether a hose is held is read only during this call, to pick the
// nozzle's file.
void EPerson::SetEquipment(int32_t equipment)
{
    if (equipment == mEquipment)
        return;
    // The value is stored before the removal check, so a person about to be removed still reports
    // the new equipment while its old model stays until the destructor releases it.
    mEquipment = equipment;
    if (IsPendingRemoval())
        return;
    // The old model goes before the lookup, so a value without a model leaves the hands empty
    // instead of showing the previous item.
    RemoveHeldEntity(mEquipmentEntity);

    const char* file = nullptr;
    // Setting zero ends here, because it is unlisted: the model is gone, but the info bar is not
    // refreshed. RemoveEquipment is the way that also refreshes it.
    if (LookUpEquipment(equipment, GetFirehoseId() != -1, &file) == kHoldUnlisted || file == nullptr)
        return;
    if (*file != '\0')
    {
        mEquipmentEntity = CreateHeldEntity(this, std::string(kEquipmentFolder) + file);
        if (mEquipmentEntity != nullptr)
            kit::StartVertexAnimation(mEquipmentEntity, equipment == kEquipmentCase ? "closed" : "default");
    }

    // the info bar shows the person again when it is the one selected unit
    const EScene* scene = EScene::GetInstance();
    const ObjectHooks& hooks = GetObjectHooks();
    if (IsSelected() && scene != nullptr && scene->GetSelection().size() == 1 &&
        scene->GetSelection().front() == this && hooks.setInfoObject)
        hooks.setInfoObject(this, true);
    // A new model is created at the origin, so it is moved to the hand now and does not wait for
    // the next update. Without a model the call returns at once.
    UpdateEquipmentTransform();
}

// Differs from setting zero in that the info bar of a single selected person is refreshed. The
// value is cleared before the hook runs, so the hook already sees empty hands.
void EPerson::RemoveEquipment()
{
    if (mEquipment == 0)
        return;
    RemoveHeldEntity(mEquipmentEntity);
    mEquipment = 0;
    const EScene* scene = EScene::GetInstance();
    const ObjectHooks& hooks = GetObjectHooks();
    if (IsSelected() && scene != nullptr && scene->GetSelection().size() == 1 &&
        scene->GetSelection().front() == this && hooks.setInfoObject)
        hooks.setInfoObject(this, true);
}

// Replaces the weapon model even when the name is unchanged. The name is kept only if the entity
// could be created, so a stored name goes together with an existing weapon entity.
void EPerson::SetWeapon(const BLWString& modelName)
{
    RemoveHeldEntity(mWeaponEntity);
    mWeaponModelName = BLWString();
    mWeaponModelName = modelName;
    mWeaponEntity = CreateHeldEntity(this, std::string(kWeaponFolder) + Narrow(modelName));
    if (mWeaponEntity != nullptr)
        UpdateWeaponTransform();
    else
        mWeaponModelName = BLWString();
}

namespace
{

// The hand point of the bone: its translation plus kHandReach along its
// first axis, turned and moved by the person's transform; the person's
// rotation times the bone's. The entity's transform without the bone or an
// animation result; the person's own without an entity.
void HandTransform(const kit::Entity* entity, const kit::Vector& personPosition,
                   const kit::Matrix3& personRotation, const char* bone, kit::Vector* position,
                   kit::Matrix3* rotation)
{
    if (entity == nullptr)
    {
        if (position != nullptr)
            *position = personPosition;
        if (rotation != nullptr)
            *rotation = personRotation;
        return;
    }
    const kit::Model* model = entity->GetModel();
    const kit::Skeleton* skeleton = model != nullptr ? model->GetSkeleton().get() : nullptr;
    // The index stays -1 when the entity has no model, the model no skeleton or the skeleton no
    // such bone, and each of these cases ends in the fallback at the bottom.
    const int32_t index = skeleton != nullptr ? skeleton->GetBoneIndexByName(bone) : -1;
    std::vector<kit::BonePose> bones;
    const kit::AnimConfig* config = entity->GetAnimConfig();
    // The index comes from this model's skeleton, so it fits the pose list only if the animation
    // runs on the same model. The size test guards against a pose list shorter than the skeleton.
    if (index >= 0 && config != nullptr && config->GetModel().get() == model &&
        config->GetCurrentObjectSpaceResult(bones) && index < static_cast<int32_t>(bones.size()))
    {
        const kit::BonePose& pose = bones[static_cast<size_t>(index)];
        const kit::Matrix3 boneRotation = pose.rotation.ToMatrix();
        // The axis is normalised so that the reach is always 10 units. A bone at (0, 0, 100) whose
        // first axis is (1, 0, 0) gives the point (10, 0, 100), still in the person's own space.
        const kit::Vector point = pose.translation + boneRotation.Column(0).Normalized() * kHandReach;
        if (position != nullptr)
            *position = personRotation * point + personPosition;
        // The bone's rotation is relative to the person, so it stands on the right and is applied
        // first. Swapping the factors would turn the hand about the world's axes.
        if (rotation != nullptr)
            *rotation = personRotation * boneRotation;
        return;
    }
    if (position != nullptr)
        *position = entity->GetPosition();
    if (rotation != nullptr)
        *rotation = entity->GetRotationMatrix();
}

} // namespace

void EPerson::GetRightHandTransform(kit::Vector* position, kit::Matrix3* rotation) const
{
    HandTransform(mEntity, mPosition, mRotation, "hand_r", position, rotation);
}

void EPerson::GetLeftHandTransform(kit::Vector* position, kit::Matrix3* rotation) const
{
    HandTransform(mEntity, mPosition, mRotation, "hand_l", position, rotation);
}

// Takes the rotation from the hold of the current equipment and the position always from the right
// hand. Both hand points are read from the current pose, so the result is valid only for that pose
// and the call has to be repeated when the person moves.
void EPerson::UpdateEquipmentTransform()
{
    if (mEntity == nullptr || mEquipmentEntity == nullptr)
        return;
    kit::Vector left;
    kit::Vector right;
    kit::Matrix3 hand;
    GetLeftHandTransform(&left, nullptr);
    GetRightHandTransform(&right, &hand);

    kit::Matrix3 frame;
    switch (LookUpEquipment(mEquipment, false, nullptr))
    {
    case kHoldBothHands:
        // hands that coincide give no direction: the right hand's turn
        mEquipmentEntity->SetRotationMatrix(HandsFrame(left, right, frame) ? frame : hand);
        break;
    case kHoldRightHand:
        mEquipmentEntity->SetRotationMatrix(hand);
        break;
    case kHoldRightHandTurned:
        // The extra turn stands to the right of the hand's matrix, so it acts in the model's own
        // axes and follows the hand in every pose.
        mEquipmentEntity->SetRotationMatrix(hand * kit::EulerToMatrix(0.0f, -90.0f, 0.0f));
        break;
    case kHoldRightHandTurnedTwice:
        // The rightmost factor acts first: the model gets the same -90 turn as in the case above,
        // then the 90 turn about another axis, then the hand's rotation. The two turns do not
        // commute, so their order matters.
        mEquipmentEntity->SetRotationMatrix(
            hand * (kit::EulerToMatrix(0.0f, 0.0f, 90.0f) * kit::EulerToMatrix(0.0f, -90.0f, 0.0f)));
        break;
    // Models with kHoldPositionOnly keep the rotation they have and are only moved to the hand.
    default:
        break;
    }
    mEquipmentEntity->SetPosition(right);
}

// Weapons have no table of holds: each is laid along the line between the hands, with the right
// hand's rotation as the fallback when the hands coincide.
void EPerson::UpdateWeaponTransform()
{
    if (mWeaponEntity == nullptr || mEntity == nullptr)
        return;
    kit::Vector left;
    kit::Vector right;
    kit::Matrix3 hand;
    GetLeftHandTransform(&left, nullptr);
    GetRightHandTransform(&right, &hand);
    kit::Matrix3 frame;
    if (!HandsFrame(left, right, frame))
        frame = hand;
    // the weapon models point backwards: half a turn about the vertical
    mWeaponEntity->SetRotationMatrix(frame *
                                     kit::Matrix3::FromAxisAngle(kit::Vector(0.0f, 0.0f, 1.0f), kit::kPi));
    mWeaponEntity->SetPosition(right);
}

void EPerson::SetCarried(bool carried, EGenericObject* carrier)
{
    // A second pick-up is ignored, so the first carrier's identifier stays. A release is not
    // filtered and runs in full even for a person who was not carried.
    if (mCarried != 0 && carried)
        return;
    mCarried = carried ? 1 : 0;
    if (carried)
    {
        // The carrier is kept as an identifier, with -1 for none, so no pointer is left behind
        // when the carrier is destroyed.
        mCarrierPersonId = carrier != nullptr ? carrier->GetId() : -1;
        ClearActions();
        SetCommandable(false, 0);
        return;
    }
    mCarrierPersonId = -1;
    // The carried state is already cleared when CanBeCommanded is asked, so the answer is for the
    // freed person. One who cannot be commanded for another reason stays that way.
    if (CanBeCommanded())
        SetCommandable(true, 0);
    PlayIdleAnimation();
}

// Frees the led person with the same steps as SetCarried(false), applied from the leader's side,
// and then drops the leader's own link.
void EPerson::ReleaseLedPerson()
{
    if (mLinkedPersonId == -1)
        return;
    const EScene* scene = EScene::GetInstance();
    if (EPerson* led = scene != nullptr ? scene->GetPerson(mLinkedPersonId) : nullptr)
    {
        led->mCarried = 0;
        led->mCarrierPersonId = -1;
        if (led->CanBeCommanded())
            led->SetCommandable(true, 0);
        led->PlayIdleAnimation();
    }
    // The link is cleared even when the identifier no longer resolves to a person; otherwise the
    // leader would stay tied to somebody who is gone.
    SetLinkedPerson(-1);
}

void EPerson::UpdateCarriedVoice(int32_t voiceSet)
{
    if (mCarrierId == -1 || mSoundTimer <= mSoundInterval)
        return;
    if (EVoiceTable* voices = EVoiceTable::GetInstance())
        voices->PlayVoice3D("carried", mGender, voiceSet, mPosition);
    // Timer and interval start anew even if there was no voice table, so the next attempt waits a
    // full interval.
    mSoundTimer = 0.0f;
    // With a random number from 0 to 1 the next wait lies between 10 and 30; 0.5 gives 20. Drawing
    // it anew each time keeps several carried persons from calling in step.
    mSoundInterval = 10.0f + 20.0f * BLRand01();
}

BLWString EPerson::SingleBearerFile(const BLWString& teamFile)
{
    const BLWSplitPath parts(teamFile);
    BLWString name = parts.mName;
    const int32_t length = name.Length();
    if (length >= 7 && name.Right(7).EqualsNoCase(u"injured"))
        name = name.Left(length - 7);
    // what stands before the name: the device and the directory (a path
    // without a directory keeps its device in the name)
    const int32_t prefixLength = teamFile.Length() - parts.mName.Length() - parts.mExtension.Length();
    BLWString file = prefixLength > 0 ? teamFile.Left(prefixLength) : BLWString();
    file += name;
    file += u"_single.k7p";
    return file;
}

// Turns this person into the front bearer and creates a stretcher and a second bearer behind it.
// False means that nothing was changed. True means only that this person was converted: the
// stretcher or the second bearer may still be missing, so the caller has to test second for null.
bool EPerson::SplitStretcherTeam(EPerson** second, const kit::Vector* push)
{
    if (second != nullptr)
        *second = nullptr;
    const EPrototype* prototype = GetPrototype();
    if (!PrototypeListsCommand(prototype, "paramedicput"))
        return false;
    // The name is derived before ChangePrototype replaces the prototype it is read from, and it is
    // used again below for the second bearer.
    const BLWString singleFile = SingleBearerFile(prototype->GetFileName());

    // All three places are measured from the team's old position, so it is saved before this
    // person moves. Along the person's first axis the front bearer stands at 75, the stretcher at
    // 0 and the second bearer at -65.
    const kit::Vector oldPosition = mPosition;
    const kit::Matrix3 rotation = mRotation;
    SetPosition(oldPosition + rotation * kit::Vector(75.0f, 0.0f, 0.0f));
    ChangePrototype(singleFile);

    EScene* scene = EScene::GetInstance();
    EPrototypeManager* prototypes = EPrototypeManager::GetInstance();
    ERouteFinder* router = ERouteFinder::GetInstance();
    // This person is already a single bearer by now, so the split counts as done even though
    // nothing else can be created.
    if (scene == nullptr || prototypes == nullptr)
        return true;

    EPrototype* stretcherPrototype = prototypes->GetPrototype(BLWString(kStretcherPrototype));
    EGenericObject* stretcher = stretcherPrototype != nullptr
                                    ? EActor::AsGenericObject(scene->CreateObject(stretcherPrototype, -1))
                                    : nullptr;
    if (stretcher != nullptr)
    {
        if (router != nullptr)
            router->AddObject(stretcher);
        stretcher->SetPlacement(0);
        stretcher->EnablePhysics();
        if (push != nullptr)
            stretcher->ApplyForceToAllBodies(*push);
        // The stretcher starts 50 units above the old position along the third axis. Without a
        // router this point is used as it is.
        kit::Vector place = oldPosition + rotation * kit::Vector(0.0f, 0.0f, 50.0f);
        if (router != nullptr)
            router->FindFreePosition(stretcher, place, 100.0f, 0.5f, 0, nullptr);
        stretcher->SetPosition(place);
        stretcher->SetRotation(rotation);
        stretcher->SetHeightOffset(mHeightOffset);
        // The mission is told last, when the stretcher already has its final position, rotation
        // and height offset.
        if (EMission* mission = RunningMission())
            mission->OnPersonPutDown(stretcher);
    }

    EPrototype* bearerPrototype = prototypes->GetPrototype(singleFile);
    EPerson* bearer =
        bearerPrototype != nullptr ? EActor::AsPerson(scene->CreateObject(bearerPrototype, -1)) : nullptr;
    if (bearer != nullptr)
    {
        if (router != nullptr)
            router->AddObject(bearer);
        bearer->SetRotation(rotation);
        kit::Vector place = oldPosition + rotation * kit::Vector(-65.0f, 0.0f, 0.0f);
        if (router != nullptr)
            router->FindFreePosition(bearer, place, 100.0f, 0.5f, 0, nullptr);
        bearer->SetPosition(place);
        if (second != nullptr)
            *second = bearer;
    }
    return true;
}

void EPerson::UpdateRenderEffects()
{
    if (!IsFireFighter() || mEquipment != kEquipmentHoseNozzle || !IsSquad())
        return;
    // The cast has no check of its own and relies on the IsSquad test above, which must stay ahead
    // of it.
    const auto* squad = static_cast<const PersonRoleSquad*>(mRole.get());
    if (squad->mJet != nullptr)
        squad->mJet->UpdateShaderTime();
}

// Only the height is changed; x, y and the rotation stay as passed in. Persons driven by physics
// or with placement 0 keep their height too.
void EPerson::PlaceCustom(kit::Vector& position, kit::Matrix3& rotation)
{
    (void)rotation;
    if (mPhysicsDriven || GetPlacement() == 0)
        return;
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    SceneGrid& grid = scene->GetGrid();
    // A person without a role gets -1, which lies outside the range tested below, and so is set on
    // the ground.
    const int32_t behaviour = mRole != nullptr ? mRole->GetBehaviour() : -1;
    // Animals with behaviour 7, 8 or 9 are held 800 units above the terrain: a terrain height of
    // 120 gives z = 920. Everyone else takes the ground height, queried from a point 150 above the
    // given position.
    if (IsAnimal() && behaviour >= 7 && behaviour <= 9)
        position.z = grid.GetTerrainHeight(position.x, position.y) + 800.0f;
    else
        position.z = grid.GetGroundHeight(position + kit::Vector(0.0f, 0.0f, 150.0f));
}

// Cuts each link that leads back to this person before the object behind it is released, so
// nothing reached during the teardown can call into a half-destroyed person. Shadow copies skip
// the house and never destroy the fire object.
EPerson::~EPerson()
{
    EScene* scene = EScene::GetInstance();
    // the house's list holds identifiers: leave it while it still resolves
    if (EOpenHouse* house = !IsNetCopy() ? GetHouse() : nullptr)
    {
        // Which of the two lists holds the person is not known here, so it is taken out of both.
        house->RemoveSquadOccupant(this);
        house->RemoveOtherOccupant(this);
    }
    if (mFireObject != nullptr)
    {
        // the fire object must not reach back into this person, also when
        // it stays (a shadow copy never destroys one)
        EFireObject* fire = mFireObject;
        mFireObject = nullptr;
        // a shadow copy may name the person's fire object without owning it
        if (fire->GetOwner() == this)
            fire->SetOwner(nullptr);
        if (fire->GetHeatReceiver() == this)
            fire->SetHeatReceiver(nullptr);
        // Destroyed only after its links to this person are cut, since the destruction could
        // otherwise come back through them.
        if (scene != nullptr && !IsNetCopy())
            scene->DestroyActor(fire);
    }
    mRole.reset();
    ReleaseHeldEntity(mEquipmentEntity);
    ReleaseHeldEntity(mWeaponEntity);
    mContaminationIcon.reset();
    mEscapeIcon.reset();
    mSpecialContaminationIcon.reset();
    mLifeBarBack.reset();
    mLifeBar.reset();
    if (mWaterEffect != nullptr)
    {
        // The particle manager may already be gone at this point; the pointer is dropped in either
        // case.
        if (ParticleManager* particles = ParticleManager::GetInstance())
            particles->DestroyEffect(mWaterEffect);
        mWaterEffect = nullptr;
    }
    mDangers.clear();
}

// Undoes what CreateHeldEntity set up: the pointers back to the person are cleared before the
// entity leaves the engine, so they cannot dangle if it is looked at once more. A plain swap of
// equipment uses RemoveHeldEntity directly, because the person lives on.
void EPerson::ReleaseHeldEntity(kit::Entity*& entity)
{
    if (entity == nullptr)
        return;
    entity->SetUserData(nullptr);
    if (BaseGameEntity* game = AsGameEntity(entity))
        game->SetOwnerEntity(nullptr);
    RemoveHeldEntity(entity);
}
