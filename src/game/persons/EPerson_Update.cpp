// The person's per-frame update on the server and in single player and on a
// network client, the dying countdown and death with its statistics, the
// atomic spread from the dead, the aim marker, healing, the patient and
// damaged-vehicle searches, the house from the position, the in-water flag,
// the ragdoll start, force fields, the move speed, the editor icon, the
// small queries of the world and the two push helpers.

#include "game/persons/EPerson.h"

#include "game/actions/EActionDisappear.h"
#include "game/actions/EActionInterruptAnim.h"
#include "game/actions/EActionPrepareAim.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionStandUp.h"
#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/freeplay/EFreeplay.h"
#include "game/map/EPolygon.h"
#include "game/missions/EMission.h"
#include "game/objects/EOpenHouse.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "game/scene/SceneRegistries.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/ECrosshair.h"
#include "game/world/EForceField.h"
#include "game/world/SceneGrid.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/CommandManager.h"
#include "ge_baselib/ConsoleVar.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitInput.h"
#include "platform/kit/KitProfiling.h"

#include "ge_baselib/BLRandom.h"
#include <algorithm>

#include <strings.h>
#include <vector>

namespace
{

// Runs a person's tick: Update does the full simulation, while UpdateClient only refreshes
// transforms, water, the aim marker and role effects. Update works in a fixed order: base object,
// collapse, death, the dying countdown, then injury, contamination, behaviour and dangers, and the
// dead or dying leave it early. The searches query the scene's shared grid, copy the identifiers
// and look each actor up again, so an actor that is gone is skipped. The remaining methods react
// to water, physics, force fields and house changes, or answer queries.
float Distance3(const kit::Vector& a, const kit::Vector& b)
{
    return (a - b).Length();
}

// The identifiers of the grid's last query: the caller may change the world
// (or query the grid again) while it goes through them.
std::vector<int32_t> ResultIds(const SceneGrid& grid)
{
    std::vector<int32_t> ids;
    ids.reserve(grid.GetResults().size());
    for (const EActor* actor : grid.GetResults())
        ids.push_back(actor->GetId());
    return ids;
}

constexpr uint32_t kExcludedOrBlocked = kObjectFlagBlocked | kObjectFlagExcluded;

// Update lets these persons keep running their role behaviour in states other than healthy, where
// it stops for others.
bool IsZombie(const EPerson& person)
{
    const PersonRoleInfo* role = person.GetRole();
    return role != nullptr && role->mType == kPersonRoleCivilian && role->GetBehaviour() == 7;
}

const BLWString& EmptyText()
{
    // Being static, the text outlives the call, so GetRandomMessage can return a reference to it.
    static const BLWString empty;
    return empty;
}

// Every person of the scene with upgrade level 0 gets level 1.
bool CheatRun(const BLString& args)
{
    (void)args;
    EScene* scene = EScene::GetInstance();
    const EScene::ActorMap* persons = scene != nullptr ? scene->GetMapOfKind(kActorPerson) : nullptr;
    if (persons == nullptr)
        return true;
    for (const EScene::ActorMap::Node* node = persons->First(); node != nullptr; node = persons->Next(node))
    {
        EPerson* person = EActor::AsPerson(node->mValue);
        if (person != nullptr && person->mUpgradeLevel == 0)
            person->SetUpgradeLevel(1);
    }
    return true;
}

ConsoleCommand g_cheat_run("cheat_run", CheatRun);

} // namespace

bool EPerson::Update()
{
    // The flag is shared by all persons, so the two profiling elements are added once and not per
    // person.
    static bool registered = false;
    if (!registered)
    {
        registered = true;
        kit::GetProfiling().AddElement("Person update");
        kit::GetProfiling().AddElement("Person role update");
    }

    const float dt = TickSeconds();
    mSoundTimer += dt;
    // The value -1 means that the timer is not running, so it must not be advanced.
    if (mCryDelay != -1.0f)
        mCryDelay += dt;
    // Cleared up front so that a tick that ends early leaves no old aim behind; UpdateAimMarker
    // sets it again at the end.
    mAiming = 0;

    if (EGenericObject::Update())
        return true;

    UpdateEquipmentTransform();
    UpdateWeaponTransform();
    if (mClassified == 0)
        mClassified = cheat_alwaysclassified.GetBool() ? 1 : 0;

    if (mCollapsing != 0)
    {
        // Once physics drives the body, the collapse is dropped without the injured animation or
        // the trace box change.
        if (mPhysicsDriven)
        {
            mCollapsing = 0;
        }
        else if (IsAnimationFinished())
        {
            mCollapsing = 0;
            PlayInjuredAnimation();
            SetLyingTraceBox(false);
        }
    }

    if (mLifeState == kPersonDead)
    {
        // The test for the name keeps "dead" from being restarted each tick, since it passes only
        // while "die" is the current animation.
        if (IsAnimal() && GetCurrentAnimationName().EqualsNoCase("die") && IsAnimationFinished())
            PlayAnimation(BLString("dead"), 1, 0, 0);
        SpreadAtomicContamination();
        return false;
    }

    QOR::Game* game = RunningGame();
    // The stun ends by game time, so without a running game it stays.
    if (mStunned != 0 && game != nullptr && game->GetClock().GetGameTime() > mStunnedUntil)
        mStunned = 0;
    UpdateDying();
    // UpdateDying may just have turned the person dead, so the state is tested again before
    // anything meant for the living runs.
    if (mLifeState == kPersonDying || mLifeState == kPersonDead)
        return false;

    const int32_t voiceSet = GetVoiceSet();
    UpdateCarriedVoice(voiceSet);
    UpdateInjury(voiceSet);
    UpdateContamination(voiceSet);
    if ((mLifeState == kPersonHealthy || IsZombie(*this)) && !IsHidden() && !mPhysicsDriven &&
        mRole != nullptr)
        mRole->UpdateBehaviour();
    // The response has to read the dangers before the list is cleared below, otherwise a full
    // round of heat would be lost.
    UpdateDangerResponse();
    // the fire objects' heat refills the list over the next k7_firesteps
    // ticks
    if (game != nullptr && game->GetFireUpdatePhase() == 0)
        mDangers.clear();
    UpdateWaterEffect();
    UpdateIdle();
    UpdateAimMarker();
    return false;
}

// Life, injuries and contamination are not advanced here.
bool EPerson::UpdateClient()
{
    if (EGenericObject::UpdateClient())
        return true;
    UpdateEquipmentTransform();
    UpdateWeaponTransform();
    UpdateWaterEffect();
    UpdateAimMarker();
    if (mLifeState == kPersonHealthy && !IsHidden() && !mPhysicsDriven && mRole != nullptr)
        mRole->UpdateEffects();
    return false;
}

// Counts mLife down by one per second and turns the person dead at -30.
void EPerson::UpdateDying()
{
    if (mLifeState != kPersonDying)
        return;
    QOR::Game* game = RunningGame();
    EScene* scene = EScene::GetInstance();
    if (game != nullptr && game->IsFreeplay() && !IsHidden() && scene != nullptr)
    {
        const EPolygon& bounds = scene->GetEffectiveBounds();
        // In freeplay the countdown stands still while a visible person lies outside the scene's
        // bounds. Hidden persons and scenes without bounds are not held back.
        if (bounds.GetPointCount() > 0 && !bounds.IsPointInside(mPosition.x, mPosition.y))
            return;
    }

    const float step = 1.0f / TicksPerSecond();
    // At 20 ticks per second the step is 0.05 and the limit -29.975: from 0, tick 599 stands near
    // -29.95 and goes on, tick 600 near -30 and ends it.
    mLife -= step;
    // half a step of slack: the summed float steps drift above -30 and
    // would cost one tick more than the 30 seconds
    if (mLife > -30.0f + step * 0.5f)
        return;

    mEscapeIcon.reset();
    mLifeState = kPersonDead;
    // Sets the exact end value, so that the rounding drift does not stay in the life value.
    mLife = -30.0f;
    // Atomic contamination is kept on purpose of the tick that follows: SpreadAtomicContamination
    // still needs it on the dead. Animals keep the other two kinds as well.
    if (!IsAnimal())
    {
        Decontaminate(kContaminationChemical);
        Decontaminate(kContaminationBiological);
    }

    EMission* mission = game != nullptr ? game->GetMission() : nullptr;
    if (mission != nullptr && mRole != nullptr)
    {
        CountDeath(*mission);
        if (!IsRescueDog() && IsAnimal() && game->IsFreeplay())
            TakeAwayDeadAnimal();
    }
    // The mission is told last, when the state and the counters already include this death, and
    // also when the person has no role.
    if (mission != nullptr)
        mission->OnPersonDied(this);
}

void EPerson::CountDeath(EMission& mission) const
{
    // A rescue dog counts as an animal whatever its role type, and not as a person.
    if (IsRescueDog())
    {
        mission.AddToCounter("Animal deaths", 1);
        return;
    }
    // Indexed by role type; types 1 and 4 share a counter. Type 3 adds one to "Gangster deaths"
    // and, unless it is an animal, one to "Person deaths". The range test below keeps the null
    // entry at 0 from being used.
    static const char* const kCounters[] = {nullptr,           "Civil deaths", "Squad deaths",
                                            "Gangster deaths", "Civil deaths", "Animal deaths"};
    const int32_t type = GetRoleType();
    if (type >= 1 && type <= 5)
        mission.AddToCounter(kCounters[type], 1);
    if (!IsAnimal())
        mission.AddToCounter("Person deaths", 1);
}

void EPerson::TakeAwayDeadAnimal()
{
    const EFreeplay* freeplay = EFreeplay::GetController();
    // The animal that belongs to the current cadaver incident stays where it is. A negative
    // mCulpritId does not count as a match.
    if (mCulpritId >= 0 && freeplay != nullptr && mCulpritId == freeplay->GetAnimalCadaverIncidentId())
        return;
    // mode 4: abort all, clear, append; refused behind a head that cannot be
    // interrupted; a failed set-up takes the action out again
    PushAction<EActionDisappear>(4, 25.0f, 0.0f, true);
}

void EPerson::SpreadAtomicContamination()
{
    if (mContaminated[kContaminationAtomic] == 0)
        return;
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    SceneGrid& grid = scene->GetGrid();
    grid.CollectActorsNearActor(this, 125.0f, kActorPerson);
    for (const int32_t id : ResultIds(grid))
    {
        EPerson* other = scene->GetPerson(id);
        if (other == nullptr || other == this || other->mContaminated[kContaminationAtomic] != 0)
            continue;
        // Contamination passes only between persons in the same house or both outdoors, where the
        // house identifier is -1.
        if (other->mHouseId != mHouseId)
            continue;
        // The distance is measured again here, and a person at exactly 125 is left out.
        if (Distance3(other->GetPosition(), mPosition) >= 125.0f)
            continue;
        other->TryContaminate(kContaminationAtomic, -1);
    }
}

void EPerson::UpdateAimMarker()
{
    // In a replica game mAiming is not derived from the action queue; the value already held is
    // used.
    if (!InReplicaGame())
    {
        mAiming = 0;
        const EAction* head = GetCurrentAction();
        // The type comparison is what makes the static_cast valid.
        if (head != nullptr && head->GetTypeId() == EActionPrepareAim::StaticTypeId())
            mAiming = static_cast<const EActionPrepareAim*>(head)->IsAiming() ? 1 : 0;
    }
    if (mAiming == 0 || !IsSelected())
        return;
    const QOR::Game* game = RunningGame();
    // In a network game the crosshair appears only for the player who owns the person.
    if (InNetworkGame() && game != nullptr && mOwner != game->GetActingPlayerIndex())
        return;
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    const kit::Mouse& mouse = kit::GetInputDeviceManager().GetMouse();
    ECrosshair* marker = scene->GetCrosshair();
    marker->SetShown(1);
    marker->SetCentre(kit::Vector(mouse.GetX(), mouse.GetY(), 0.0f, 1.0f));
}

// Returns true while there is more to heal, so false means either finished or refused. The injured
// and dying regain life; squad members and the biologically contaminated regain energy.
bool EPerson::Heal(float amount)
{
    if (mLifeState == kPersonDead)
        return false;
    // Anyone but a civilian who is under treatment and still has actions is refused.
    if (mUnderTreatment != 0 && HasActions() && !IsCivilian())
        return false;
    if (mLifeState == kPersonInjured || mLifeState == kPersonDying)
    {
        mLife = std::min(mLife + amount, mMaxLife);
        // The dying become injured only above both 0 and the loss rate. With a rate of 2, life -5
        // plus 10 gives 5 and recovers, while -5 plus 3 gives -2 and stays dying.
        if (mLifeState == kPersonDying && mLife > 0.0f && mLife > mLifeLossRate)
        {
            mLifeState = kPersonInjured;
            PlayInjuredAnimation();
            ShowEscapeIcon(false);
        }
        return mLife < mMaxLife;
    }
    if (mContaminated[kContaminationBiological] != 0 || IsSquad())
    {
        mEnergy = std::min(mEnergy + amount, mMaxEnergy);
        return mEnergy < mMaxEnergy;
    }
    return false;
}

// Unclassified patients go before classified ones at any distance; within the same group the
// nearer one wins. With strict set, persons marked mTreated2 are skipped too.
EPerson* EPerson::FindNearestPatient(bool strict)
{
    const EMission* mission = RunningMission();
    // The mission counters spare the grid query when nobody is injured or contaminated.
    if (mission == nullptr ||
        (mission->GetCounter("Injured Persons") == 0 && mission->GetCounter("Contaminated Persons") == 0))
        return nullptr;
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return nullptr;
    SceneGrid& grid = scene->GetGrid();
    grid.CollectActorsNearPoint(mPosition.x, mPosition.y, mPosition.z, mPatientSearchRadius, kActorPerson);

    const bool inHouse = mHouseId != -1;
    EPerson* best = nullptr;
    float bestDistance = 0.0f;
    for (const int32_t id : ResultIds(grid))
    {
        EPerson* p = scene->GetPerson(id);
        if (p == nullptr || p == this)
            continue;
        if (p->mLifeState <= kPersonHealthy && p->mContaminated[kContaminationBiological] == 0)
            continue;
        // The dead remain candidates until they are classified.
        if ((p->mLifeState == kPersonDead && p->mClassified != 0) || p->IsDrowning())
            continue;
        if (p->mUnderTreatment != 0 || p->mTreated != 0 || (strict && p->mTreated2 != 0))
            continue;
        if (p->IsAnimal() || p->IsRescueDog() || p->mCarrierId != -1 ||
            (p->GetFlags() & kExcludedOrBlocked) != 0)
            continue;
        // Only being indoors or outdoors is compared, so a patient in another house can still be
        // chosen.
        if ((p->mHouseId != -1) != inHouse || p->mCarried != 0 || p->IsInVehicle() ||
            (p->GetFlags() & kObjectFlagInvisible) != 0)
            continue;

        const float distance = Distance3(p->GetPosition(), mPosition);
        bool better = best == nullptr;
        if (!better)
        {
            const bool classified = p->mClassified != 0;
            const bool bestClassified = best->mClassified != 0;
            // An unclassified patient at 400 replaces a classified one at 50, and the reverse does
            // not happen.
            better =
                (!classified && bestClassified) || (classified == bestClassified && distance < bestDistance);
        }
        // Heat is looked up only for a candidate that would win; one in a hot place leaves the
        // previous choice standing.
        if (better && GetHeatAt(p->GetPosition()) <= 0.0f)
        {
            best = p;
            bestDistance = distance;
        }
    }
    if (best != nullptr && bestDistance > mPatientSearchRadius)
        return nullptr;
    return best;
}

EVehicle* EPerson::FindNearestDamagedVehicle()
{
    if (mHouseId != -1 || IsInVehicle())
        return nullptr;
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return nullptr;
    constexpr float kRange = 1000.0f;
    SceneGrid& grid = scene->GetGrid();
    grid.CollectActorsNearPoint(mPosition.x, mPosition.y, mPosition.z, kRange, kActorVehicle);

    EVehicle* best = nullptr;
    float bestDistance = 0.0f;
    for (const int32_t id : ResultIds(grid))
    {
        EVehicle* v = EActor::AsVehicle(scene->GetActor(id));
        if (v == nullptr || v->IsHidden() ||
            (v->GetFlags() & (kObjectFlagInvisible | kExcludedOrBlocked)) != 0)
            continue;
        if (v->mDestroyed != 0 || v->mRepairing != 0 || v->IsCivilVehicle())
            continue;
        // The energy must lie strictly between a tenth of the maximum and the maximum: with 200,
        // above 20 and below 200. Vehicles at or below the tenth are not offered.
        if (!(v->mEnergy < v->mMaxEnergy) || !(v->mEnergy > 0.1f * v->mMaxEnergy))
            continue;
        const float distance = Distance3(v->GetPosition(), mPosition);
        if ((best == nullptr || distance < bestDistance) && GetHeatAt(v->GetPosition()) <= 0.0f)
        {
            best = v;
            bestDistance = distance;
        }
    }
    if (best != nullptr && bestDistance > kRange)
        return nullptr;
    return best;
}

// Finds the house at the person's position and passes it on to the linked person, the carried
// person and the pulled object, so that the whole group changes house together.
EOpenHouse* EPerson::UpdateHouseFromPosition()
{
    EScene* scene = EScene::GetInstance();
    EOpenHouse* house = FindOpenHouseAt(mPosition, false, GetEntity());
    SetHouse(house);
    if (scene == nullptr)
        return house;
    if (EPerson* linked = scene->GetPerson(mLinkedPersonId))
        linked->SetHouse(house);
    if (EPerson* carried = scene->GetPerson(mCarriedPersonId))
        carried->SetHouse(house);
    if (EGenericObject* pulled = scene->GetGenericObject(mPulledObjectId))
    {
        if (house == nullptr)
        {
            // The old house is looked up through the identifier, so the object must leave its list
            // before the identifier is reset.
            if (EOpenHouse* old = scene->GetOpenHouse(pulled->mHouseId))
                old->RemoveOccupant(pulled->GetId());
            pulled->mHouseId = -1;
            return nullptr;
        }
        pulled->mHouseId = house->GetId();
        // This can run repeatedly within the same house, so the object is added only if it is not
        // listed yet.
        if (std::find(house->mOccupantIds.begin(), house->mOccupantIds.end(), pulled->GetId()) ==
            house->mOccupantIds.end())
            house->mOccupantIds.push_back(pulled->GetId());
    }
    return house;
}

void EPerson::ResolveHouse()
{
    const int32_t id = mMapHouseId;
    // The stored identifier is used up by the first call, even if the house is not found, so a
    // second call does nothing.
    mMapHouseId = -1;
    if (id < 0)
        return;
    EScene* scene = EScene::GetInstance();
    EOpenHouse* house = scene != nullptr ? scene->GetOpenHouse(id) : nullptr;
    if (house != nullptr)
        SetHouse(house);
}

void EPerson::SetInWater(bool inWater)
{
    if (inWater)
    {
        // Entering water is ignored while the person crosses a bridge; leaving it is still
        // accepted. A replica game compares the action's type id, other games its name.
        const bool crossing = InReplicaGame() ? IsCurrentActionKind(ActionTypeIdOf("EActionCrossBridge"))
                                              : IsCurrentAction("EActionCrossBridge");
        if (crossing)
            return;
    }
    // Taken before the assignment, so that setting the same state again does not restart an
    // animation.
    const bool changed = mInWater != inWater;
    mInWater = inWater;
    if (!changed)
        return;
    if (RunningGame() == nullptr)
    {
        PlayIdleAnimation();
        return;
    }
    // A person with actions, or one that is carried, keeps the current animation here.
    if (mKinematic || !mPhysicsSettled)
        UpdateMoveAnimation(true, false);
    else if (!HasActions() && mCarrierId == -1)
        PlayIdleAnimation();
}

void EPerson::EnablePhysics()
{
    const bool network = InNetworkGame();
    if ((network && k7_mp_nophysics.GetBool()) || IsAnimal())
        return;
    // Rescue dogs get no ragdoll and are hidden instead.
    if (IsRescueDog())
    {
        Hide();
        return;
    }
    if (network && k7_mp_noragdolls.GetBool())
        return;
    // Without a running game, or on a client, only the base object's physics starts; the stretcher
    // and injury steps below are left out.
    if (RunningGame() == nullptr || InClientGame())
    {
        EGenericObject::EnablePhysics();
        return;
    }

    EPerson* dropped = nullptr;
    // The team is split and everything held is released before physics takes over the body.
    const bool split = SplitStretcherTeam(&dropped, nullptr);
    ReleaseOnInjury();
    if (split)
    {
        PlayAnimation(BLString("idle"), 1, 0, 0);
        mIdlePlaying = 1;
    }
    EGenericObject::EnablePhysics();
    if (split)
    {
        // The injury follows the switch to physics, and the dropped person then goes through the
        // same order with its own call.
        Injure(kDamageBlow, true, -1);
        if (dropped != nullptr)
        {
            dropped->PlayAnimation(BLString("idle"), 1, 0, 0);
            dropped->mIdlePlaying = 1;
            dropped->EnablePhysics();
            dropped->Injure(kDamageBlow, true, -1);
        }
    }
    PauseAnimations();
}

// Forces below 1000 do nothing, and larger ones are capped at 2000. A force of 4000 is halved to
// 2000 and deals 0.3 * 2000 = 600 damage.
void EPerson::PushByForceField(const EForceField& field)
{
    if (IsAnimal())
        return;
    kit::Vector force = field.ComputeForceAt(mPosition);
    // Cleared so that w cannot enter the length; it is set back to 1 after the scaling.
    force.w = 0.0f;
    float magnitude = force.Length();
    if (magnitude < 1000.0f)
        return;
    if (!mPhysicsDriven)
        EnablePhysics();
    if (magnitude > 2000.0f)
    {
        force = force * (2000.0f / magnitude);
        magnitude = 2000.0f;
    }
    force.w = 1.0f;
    ApplyForceToAllBodies(force);
    ApplyDamage(kDamageBlow, 0.3f * magnitude, -1, true);
}

void EPerson::SetKinematic(bool on)
{
    if (on == mKinematic)
        return;
    EGenericObject::SetKinematic(on);
    // Done only on a real change, since the return above catches repeated calls.
    SetStandingTraceBox();
}

bool EPerson::LoadModel(const char* modelFile)
{
    if (!EGenericObject::LoadModel(modelFile))
        return false;
    if (IsEditorMode() && mEquipment != 0)
    {
        // the equipment model is made anew for the new model
        const int32_t equipment = mEquipment;
        // Cleared first, so that SetEquipment does not start from the value it is about to set.
        mEquipment = 0;
        SetEquipment(equipment);
    }
    // Run again with the same value to apply the setting after the model change.
    if (mLeavesBloodSpots)
        SetLeavesBloodSpots(true);
    return true;
}

void EPerson::StartDefaultAnimation()
{
    // Compares only the first four letters and ignores case, so "Idle_b" counts as idle too. It is
    // read before the base call starts the animation.
    const bool idle = mStartAnimation.Length() >= 4 && strncasecmp(mStartAnimation.GetText(), "idle", 4) == 0;
    EGenericObject::StartDefaultAnimation();
    if (idle)
        mIdlePlaying = 1;
    // A random start position keeps persons with the same animation from moving in step.
    if (mAnimationPlayer.GetCurrentAnimation() != nullptr)
        mAnimationPlayer.SetPosition(BLRand01());
}

// A role's speed replaces the values below, so equipment and pulling are not applied here for
// persons with a role. Without one, a runner with equipment 2 who pulls an object gets 3 * 0.5 =
// 1.5, times the current's factor for a diver in water.
float EPerson::GetMoveSpeed() const
{
    float factor = 1.0f;
    if (CanDive() && mInWater)
    {
        if (const EScene* scene = EScene::GetInstance())
            factor = scene->GetCurrentFactor(GetDirection());
    }
    if (mRole != nullptr)
        return factor * mRole->GetSpeed();
    float speed = 4.0f;
    if (!CanRun())
        speed = 2.0f;
    else if (mEquipment == 2 || mEquipment == 4)
        speed = 3.0f;
    if (mPulledObjectId != -1)
        speed *= 0.5f;
    return factor * speed;
}

void EPerson::UpdateEditorIcon()
{
    if (!IsEditorMode() || mContaminationIcon == nullptr)
        return;
    // Hidden first, so that the icon stays away when the centre does not project.
    mContaminationIcon->Hide();
    kit::RenderContext& context = kit::GetMainRenderContext();
    float x = 0.0f;
    float y = 0.0f;
    if (!context.Project2D(GetCenter(), x, y))
        return;
    if (!IsBoxEmpty())
    {
        // the four top corners of the box, at the person
        const kit::Vector& lo = GetBoxMin();
        const kit::Vector& hi = GetBoxMax();
        const float xs[2] = {lo.x, hi.x};
        const float ys[2] = {lo.y, hi.y};
        for (const float cx : xs)
            for (const float cy : ys)
            {
                float sx = 0.0f;
                float sy = 0.0f;
                if (context.Project2D(kit::Vector(cx, cy, hi.z, 1.0f), sx, sy))
                    y = std::min(y, sy);
            }
    }
    mContaminationIcon->SetRect(x - 8.0f, y - 20.0f, x + 8.0f, y - 4.0f, 255, 255, 255, 255);
    mContaminationIcon->Show();
}

bool EPerson::CanBePushedAside() const
{
    if (!IsCivilian() && !IsAnimal())
        return false;
    // The role is read only for civilians, so an animal without a role causes no null access here.
    const bool behaviour2 = IsCivilian() && mRole->GetBehaviour() == 2;
    return mLifeState == kPersonHealthy && mCarried == 0 && !behaviour2 && !mPhysicsDriven && !IsDrowning() &&
           mAirborneCount == 0 && (mAvoidanceFlags & 1) == 0;
}

EPerson* EPerson::GetGangsterPartner() const
{
    if (!IsGangster())
        return nullptr;
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr ? EActor::AsPerson(scene->GetActor(mLinkedPersonId)) : nullptr;
}

const BLWString& EPerson::GetRandomMessage() const
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return EmptyText();
    const BLString& name = mUseDefaultMessagePool != 0 ? scene->GetDefaultMessagePool() : mMessagePool;
    const MessagePool* pool = scene->GetMessagePool(name);
    if (pool == nullptr || pool->mMessages.GetCount() <= 0)
        return EmptyText();
    // The count was tested above, so the remainder cannot divide by zero. With 3 messages, a
    // random 7 gives index 1, the second message.
    int32_t index = BLRand() % pool->mMessages.GetCount();
    for (const BLWString& message : pool->mMessages)
    {
        if (index-- == 0)
            return message;
    }
    return EmptyText();
}

bool EPerson::HasDangerOfKind(int32_t type) const
{
    return std::any_of(mDangers.begin(), mDangers.end(),
                       [type](const PersonDanger& d) { return d.mType == type; });
}

// An index out of range leaves out unchanged, so the caller has to fill it with defaults
// beforehand.
void EPerson::GetDanger(int32_t index, PersonDanger& out) const
{
    if (index < 0 || index >= static_cast<int32_t>(mDangers.size()))
        return;
    const PersonDanger& danger = mDangers[static_cast<size_t>(index)];
    out.mStrength = danger.mStrength;
    out.mDirection = danger.mDirection;
    out.mType = danger.mType;
    out.mSourceId = danger.mSourceId;
}

EAction* EPerson::PushStandUpAction(int32_t mode, float seconds)
{
    return PushAction<EActionStandUp>(mode, seconds);
}

EAction* EPerson::PushInterruptAnimAction(int32_t mode, const BLString& animation, bool flag)
{
    // A body driven by physics gets no action, so callers have to expect null.
    if (mPhysicsDriven)
        return nullptr;
    return PushAction<EActionInterruptAnim>(mode, animation, flag);
}

int32_t EPerson::GetVoiceSet() const
{
    // The type test comes before the cast; persons without a matching prototype get -1, which
    // Update passes on to its voice, injury and contamination steps.
    if (mPrototype == nullptr || mPrototype->GetType() != 1)
        return -1;
    return static_cast<const EPersonPrototype*>(mPrototype)->mVoice;
}
