// Mission 5's world script: what the harbour does by itself each tick and on
// path, movement and fire events. The ship sinks with its persons, who jump
// into the water and drift into the whirlpool; the whirlpool pulls boats and
// divers down; the colliding ship rams a boat that explodes and sinks; the
// persons of the high-rise houses are hurt and die as the upper parts burn;
// the rain fades.

#include "game/missions/EMission05.h"

#include "game/actions/EAction.h"
#include "game/actions/EActionDisappear.h"
#include "game/actions/EActionJump.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionTurnTo.h"
#include "game/actions/EScriptActions.h"
#include "game/commands/interface/ScriptGameState.h"
#include "game/controller/GameQueries.h"
#include "game/map/EPath.h"
#include "game/map/EVirtualObject.h"
#include "game/map/EWeatherLayers.h"
#include "game/missions/CampaignScriptNames.h"
#include "game/objects/ObjectFlags.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "game/world/EFireObject.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/BLWorldQuery.h"
#include "platform/kit/KitMath.h"
#include "render/ParticleEffect.h"
#include "render/ParticleManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace m05names = scriptnames::m05;
using scriptnames::NameIs;

namespace
{

// The paths' places in the mission's list.
constexpr int32_t kPathDrowning07 = 6;
// The places 0 to 10 before this one are the paths that lead into the whirlpool. OnPathEndReached
// loops up to this value, so a path inserted ahead of it is treated as one of them.
constexpr int32_t kPathWhirlpool = 11;
constexpr int32_t kPathWhirlpoolBoat = 12;
constexpr int32_t kPathCollision = 13;
constexpr int32_t kTimerRamming = 10;

// Lower than kShipEffectsHeight, so the ship's effects are stopped on the way down, before the
// ship counts as sunk.
constexpr float kShipSunkHeight = -1250.0f;
constexpr float kShipEffectsHeight = -1100.0f;
constexpr float kStandingReach = 10.0f;
constexpr float kBoatSunkHeight = -1150.0f;
constexpr float kFireBoatSunkHeight = -1350.0f;
constexpr float kFireBoatSinkingSpeed = 15.0f;
constexpr float kBoatSinkingSpeed = 10.0f;
constexpr float kRammedPitchSpeed = 1.7f;
constexpr float kLowestPitch = -90.0f;
constexpr float kJumpRadius = 100.0f;
constexpr float kJumpMargin = 0.5f;
constexpr float kJumpTurnSpeed = 0.5f;
constexpr float kDisappearSeconds = 5.0f;
constexpr float kSteerDistance = 20.0f;
constexpr float kSteerAngle = 2.0f;
// The waits before the ship's persons jump, by their number.
constexpr float kJumpWaits[3] = {0.0f, 2.5f, 1.0f};

EScene* Scene()
{
    return EScene::GetInstance();
}

EPerson* AsPerson05(EGenericObject* object)
{
    return object != nullptr && object->GetType() == kActorPerson ? static_cast<EPerson*>(object) : nullptr;
}

const EVehicle* AsVehicle05(const EActor* actor)
{
    return actor != nullptr && actor->GetType() == kActorVehicle ? static_cast<const EVehicle*>(actor)
                                                                 : nullptr;
}

bool IsAlreadyInjured(const EPerson& person)
{
    // An ordered comparison: each state from kPersonInjured upwards counts, so nobody in such a
    // state is counted as newly injured again.
    return person.mLifeState >= kPersonInjured;
}

// A sinking object stands free (placement 0): its height is its height
// offset, which the placement turns into the position's z.
float HeightOf(const EGenericObject& object)
{
    return object.GetPlacement() == EGenericObject::kPlacementFree ? object.GetHeightOffset()
                                                                   : object.GetPosition().z;
}

// The engine answers angles from 0 to 360; the script steps signed ones, so
// that a small negative angle is read as such and not as nearly 360.
float Signed(float degrees)
{
    // Example: 350 becomes -10, while 180 stays 180.
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}

kit::Vector SignedEuler(const kit::Matrix3& rotation)
{
    const kit::Vector angles = kit::MatrixToEuler(rotation);
    return kit::Vector(Signed(angles.x), Signed(angles.y), Signed(angles.z));
}

kit::Vector TowardsBy(const kit::Vector& from, const kit::Vector& to, float distance)
{
    kit::Vector step = to - from;
    const float length = step.Length();
    if (length <= 0.0f)
        return from;
    // The smaller of the two lengths is taken, so the step never overshoots: with 5 to go and a
    // target 2 away, the factor is 1 and the result is the target. The test above keeps a zero
    // length out of the division.
    step = step * (std::min(distance, length) / length);
    kit::Vector at = from + step;
    // The sum may have changed w, so the starting point's value is put back.
    at.w = from.w;
    return at;
}

// The role's counters of a person the script takes out of the world.
// The whirlpool's own end counts only civilians, drowning persons and the
// squad.
void CountLoss(EMission& mission, int32_t role, bool wasInjured, bool allRoles)
{
    // wasInjured keeps an injury from being counted twice. An unhurt squad member adds one to four
    // counters, an injured one only to the two for deaths.
    const auto add = [&mission](const char* name) { mission.AddToCounter(name, 1); };
    switch (role)
    {
    case kPersonRoleSquad:
        if (!wasInjured)
        {
            add("Squad injuries");
            add("Person injuries");
        }
        add("Squad deaths");
        add("Person deaths");
        break;
    case kPersonRoleGangster:
        if (!allRoles)
            break;
        if (!wasInjured)
        {
            add("Gangster injuries");
            add("Person injuries");
        }
        add("Gangster deaths");
        add("Person deaths");
        break;
    case kPersonRoleAnimal:
        if (!allRoles)
            break;
        // Animals have counters of their own and leave the person counters alone.
        if (!wasInjured)
            add("Animal injuries");
        add("Animal deaths");
        break;
    case kPersonRoleCivilian:
    case kPersonRoleDrowning:
        // A drowning person is counted as a civilian, so such a loss brings the limit of civil
        // deaths in GetResult nearer.
        if (!wasInjured)
        {
            add("Civil injuries");
            add("Person injuries");
        }
        add("Civil deaths");
        add("Person deaths");
        break;
    default:
        break;
    }
}

// The splash of a sinking boat: made on first use, started again once it
// has run out, and kept at the boat.
void KeepSplashAt(ParticleEffect*& splash, ParticleEffect* live, const kit::Vector& at,
                  ParticleEffect* (*make)(const kit::Vector&))
{
    // splash is the stored pointer, live is what LiveEffect answered for it. Only live is used,
    // and null there means that a new effect has to be made and stored.
    if (live == nullptr)
    {
        splash = make(at);
        return;
    }
    if (live->IsFinished())
        live->Restart();
    live->SetPosition(at);
}

} // namespace

// ---- Tick ----

void EMission05::Tick()
{
    EMission::Tick();
    if (mShipSinking)
        UpdateSinkingShip();
    UpdateWhirlVehicles();
    UpdateWhirlDivers();
    UpdateSinkingBoats();
    // ExplodeRammedBoat sets the flag, and the id goes back to -1 once the boat has sunk, so this
    // runs only in between.
    if (mRammingTimerDone && mRammedBoatId != -1)
        UpdateRammedVehicle();
    UpdateRain();
}

void EMission05::UpdateRain()
{
    if (mRainFadeDone)
        return;
    mRainElapsed += TickSeconds();
    // a duration of 0 gives no share of the rain left: the rain stays as it
    // is and the fade never ends
    if (mRainDuration == 0.0f)
        return;
    const float remaining = std::max(0.0f, mRainDuration - mRainElapsed);
    // Example: with a start of 0.8 and a duration of 60, after 45 there are 15 left, which is 25
    // percent, so the intensity is 0.2.
    mRainIntensity = mRainStartIntensity * (remaining * 100.0f / mRainDuration) / 100.0f;
    EScene* scene = Scene();
    if (mRainIntensity >= 0.0f && scene != nullptr)
        scene->GetRain().SetIntensity(mRainIntensity);
    // Tested after the value has been handed to the scene, so a rain that fades out is set to
    // exactly 0 before the updates stop.
    if (mRainIntensity <= 0.0f)
        mRainFadeDone = true;
}

// ---- The sinking ship ----

bool EMission05::IsStandingOn(int32_t personId, int32_t objectId) const
{
    const EScene* scene = Scene();
    const EPerson* person = scene != nullptr ? scene->GetPerson(personId) : nullptr;
    if (person == nullptr || objectId == -1)
        return false;
    // The line runs from 10 above the person's position to 10 below it and leaves out the person's
    // own entity, which it would otherwise meet first.
    const kit::Vector& at = person->GetPosition();
    BLTraceHit hit;
    if (!TraceWorldLine(kit::Vector(at.x, at.y, at.z + kStandingReach),
                        kit::Vector(at.x, at.y, at.z - kStandingReach), kBLTraceEngine, &hit,
                        kActorObject | kActorHouse | kActorOpenHouse, person->GetEntity()) ||
        hit.entity == nullptr)
        return false;
    // The nearest thing hit decides. Someone standing on another object that lies on the ship is
    // not standing on the ship by this test.
    const EGenericObject* owner = scene->FindGenericObjectByEntity(hit.entity);
    return owner != nullptr && owner->GetId() == objectId;
}

void EMission05::UpdateSinkingShip()
{
    EScene* scene = Scene();
    EGenericObject* ship = scene != nullptr ? scene->GetGenericObject(mSinkingShipId) : nullptr;
    if (ship == nullptr)
        return;
    // Ends the sinking for good. mShipSunk makes GetResult skip objective 05, which is removed
    // here, both in its counts and in the victory test.
    if (HeightOf(*ship) <= kShipSunkHeight)
    {
        mShipSinking = false;
        mShipSunk = true;
        GetObjectives().Remove(BLString("M05_OBJECTIVE_05"));
        return;
    }
    // One step serves the ship and the persons on it, so they sink by the same amount and keep
    // touching the deck that IsStandingOn looks for.
    const float step = TickSeconds() * mShipSinkingSpeed;
    ship->SetHeightOffset(HeightOf(*ship) - step);
    if (!mShipEffectsStopped && HeightOf(*ship) < kShipEffectsHeight)
    {
        mShipEffectsStopped = true;
        for (int32_t id : mShipEffects)
        {
            if (EGenericObject* effect = scene->GetGenericObject(id))
                effect->StopParticleEffect();
        }
    }
    if (mShipPersonsJumping)
    {
        // who still stands on the deck goes down with it
        for (const ShipPerson& entry : mShipPersons)
        {
            EPerson* person = scene->GetPerson(entry.mId);
            // Passed over are the person on the rope, those who have jumped and taken the drowning
            // role, and those who no longer stand on the deck.
            if (person == nullptr || entry.mId == mLiftedPersonId ||
                person->GetRoleType() == kPersonRoleDrowning || !IsStandingOn(entry.mId, mSinkingShipId))
                continue;
            // The placement has to come first: from here on HeightOf answers the height offset,
            // which is the value the next line lowers.
            person->SetPlacement(EGenericObject::kPlacementFree);
            person->SetHeightOffset(HeightOf(*person) - step);
        }
        return;
    }
    // The first tick of sinking hands out the jumps, and the flag sends later ticks into the
    // branch above, so nobody is told to jump twice.
    mShipPersonsJumping = true;
    for (const ShipPerson& entry : mShipPersons)
    {
        EPerson* person = scene->GetPerson(entry.mId);
        if (person == nullptr || entry.mId == mLiftedPersonId || !IsStandingOn(entry.mId, mSinkingShipId))
            continue;
        // The number is the person's place among the first three names, and it picks the wait: the
        // second name waits 2.5, the third 1. Other persons on the list get no jump.
        int32_t number = -1;
        for (int32_t n = 0; n < 3; ++n)
        {
            if (NameIs(entry.mName, m05names::kPersons[n]))
                number = n;
        }
        if (number == -1)
            continue;
        // a head that cannot be interrupted refuses the wait: the jump
        // then comes right after it. Neither the wait nor the jump's tag
        // may be taken over by the person's own stops and flights while it
        // waits its turn on the sinking deck.
        if (EAction* wait = person->PushAction<EActionWait>(4, kJumpWaits[number]))
            wait->SetInterruptible(false);
        // The tag stands behind the wait and comes back to OnTag as "jumpIntoWater" when its turn
        // comes, where the jump itself is prepared.
        if (EAction* jump = person->PushAction<EActionTag>(0, "jumpIntoWater"))
            jump->SetInterruptible(false);
    }
}

// ---- Tags ----

int32_t EMission05::OnTag(EGenericObject* owner, const char* tag)
{
    EPerson* person = AsPerson05(owner);
    if (tag == nullptr || person == nullptr)
        return 1;
    const BLString text(tag);
    if (text == "jumpIntoWater")
    {
        EScene* scene = Scene();
        const EVirtualObject* jump = nullptr;
        for (int32_t n = 0; n < 3; ++n)
        {
            // The jump places follow the same order as the names, so both lists have to be kept in
            // step. A person with another name, or without a place in the scene, does not jump.
            if (NameIs(person->GetName(), m05names::kPersons[n]) && scene != nullptr)
                jump = scene->GetVirtualObject(mJumpIds[n]);
        }
        if (jump == nullptr)
            return 1;
        if (!mHint07Done)
        {
            mHint07Done = true;
            Hint(u"HINT_M05_07");
        }
        // The place's centre is where the search for a free position begins. Without a route
        // finder it serves as the jump's target unchanged.
        kit::Vector spot = jump->GetCenter();
        if (const ERouteFinder* router = ERouteFinder::GetInstance())
            router->FindFreePosition(person, spot, kJumpRadius, kJumpMargin, 0, nullptr);
        person->SetPlacement(EGenericObject::kPlacementCustom);
        // UpdateSinkingShip passes over drowning persons, so the new role keeps later ticks from
        // dragging the jumper down with the ship. It also makes OnTrigger take notice of them.
        person->SetRole(kPersonRoleDrowning);
        // When this path ends, OnPathEndReached sends the person on into the whirlpool, so a
        // jumper who is not rescued is lost there.
        person->SetPathByWideName(m05names::kPaths[kPathDrowning07], true, mDrowningPathSpeed);
        // the running tag gives way to the turn and the jump
        if (EAction* head = person->GetActionList().GetHead(); head != nullptr && head->IsClass("EActionTag"))
            head->SetInterruptible(true);
        if (person->CanTakeOrders())
            person->PushAction<EActionTurnTo>(4, spot.x, spot.y, spot.z, kJumpTurnSpeed);
        person->PushAction<EActionJump>(0, spot.x, spot.y, spot.z, true);
        // Raises the target of objective 06, which GetResult works out afresh from this number on
        // each evaluation.
        ++mDrowningTotal;
    }
    else if (text == "becomeInjured")
    {
        // The wait before this tag can last several seconds, so the person may have been hurt in
        // the meantime and must not be injured or corrected for again.
        if (IsAlreadyInjured(*person))
            return 1;
        AddCorrection();
        person->Injure(0, true, -1);
    }
    else if (text == "becomeDead")
    {
        // Checked before anything is counted, so a second tag on a dead person adds no second
        // death.
        if (person->mLifeState == kPersonDead)
            return 1;
        person->InjureBy(0, nullptr);
        // When the disappearing below has finished, OnActionFinished strikes the high-rise person
        // from the list and books the correction.
        person->SetFlags(kObjectFlagBlocked);
        // refused behind a head that cannot be interrupted, or removed again
        // when it cannot start: the death counts all the same
        person->PushAction<EActionDisappear>(4, kDisappearSeconds, 0.0f, true);
        AddToCounter("Person deaths", 1);
    }
    return 1;
}

// ---- Path ends ----

int32_t EMission05::OnPathEndReached(EActor* path, EGenericObject* object)
{
    if (path == nullptr || object == nullptr)
        return 0;
    const BLWString& name = path->GetName();
    const auto pathIs = [&name](int32_t index) { return NameIs(name, m05names::kPaths[index]); };
    for (int32_t n = 0; n < kPathWhirlpool; ++n)
    {
        // "ertrunkener01" to "07" and "gut01" to "04" all lead into the
        // whirlpool
        if (!pathIs(n))
            continue;
        object->SetFlags(kObjectFlagBlocked);
        object->SetPathByWideName(m05names::kPaths[kPathWhirlpool], true, 0.0f);
        // Set after the path, which was assigned with a speed of 0.
        object->SetSpeed(mWhirlPathSpeed, mWhirlPathAcceleration);
        return 0;
    }
    if (pathIs(kPathWhirlpool))
    {
        EPerson* person = AsPerson05(object);
        if (person == nullptr)
            return 0;
        const int32_t id = person->GetId();
        // The id is dropped so that UpdateWhirlDivers no longer looks for this diver. For anyone
        // who is not on the list nothing changes.
        mDivers.erase(std::remove(mDivers.begin(), mDivers.end(), id), mDivers.end());
        // Has to be read before InjureBy changes the life state; afterwards everyone would seem to
        // have been injured before, and the injury would go uncounted.
        const bool wasInjured = IsAlreadyInjured(*person);
        person->InjureBy(0, nullptr);
        OnPersonDied(person);
        CountLoss(*this, person->GetRoleType(), wasInjured, false);
        // The two numbers lead to different places: both lower the total of objective 04, but only
        // mLostInWater lowers the target of objective 06. Either one above 0 ends the wait for the
        // achievement.
        if (person->CanDive())
        {
            ++mDiversLostInWhirl;
        }
        else
        {
            AddCorrection();
            ++mLostInWater;
        }
        if (GetCounter("Drowning") > 0)
            Hint(u"HINT_M05_09");
        return 1;
    }
    if (pathIs(kPathWhirlpoolBoat))
    {
        const int32_t id = object->GetId();
        const auto exposed = std::find(mWhirlExposed.begin(), mWhirlExposed.end(), id);
        if (object->GetType() != kActorVehicle || exposed == mWhirlExposed.end())
            return 0;
        // The boat changes lists: UpdateWhirlVehicles stops pulling it and UpdateSinkingBoats
        // takes it down from the next call on. Only boats that were exposed get this far.
        mWhirlExposed.erase(exposed);
        mSinkingBoats.push_back(id);
        return 3;
    }
    if (pathIs(kPathCollision))
    {
        EScene* scene = Scene();
        // The ship's arrival sets one fire on the ship itself and one on the house part it runs
        // into. IgniteObject accepts null, so a missing scene or object is skipped.
        IgniteObject(scene != nullptr ? scene->GetGenericObject(mCollidingShipId) : nullptr);
        IgniteObject(scene != nullptr ? scene->GetGenericObject(mHouseB2Id) : nullptr);
    }
    return 0;
}

void EMission05::IgniteObject(EGenericObject* object)
{
    if (object == nullptr)
        return;
    EFireObject* last = nullptr;
    for (EActor* actor : object->mFireObjects)
    {
        EFireObject* fire = EActor::AsFireObject(actor);
        // Each match replaces the one before, so a single fire is lit, the last that can burn and
        // does not yet. With three usable fires of which the third burns, the second is lit; with
        // none left nothing happens.
        if (fire != nullptr && fire->GetOuterRadius() > 0.0f && !fire->IsFireBurning())
            last = fire;
    }
    if (last != nullptr)
        last->Ignite();
}

// ---- The whirlpool ----

void EMission05::UpdateWhirlVehicles()
{
    EScene* scene = Scene();
    const EVirtualObject* whirlpool = scene != nullptr ? scene->GetVirtualObject(mWhirlpoolId) : nullptr;
    if (mWhirlExposed.empty() || whirlpool == nullptr)
        return;
    const kit::Vector centre = whirlpool->GetCenter();
    const float frame = TickSeconds();
    // A copy is walked because the calls on a vehicle may lead back to code that changes
    // mWhirlExposed, which would break the loop's iterators.
    const std::vector<int32_t> exposed = mWhirlExposed;
    for (int32_t id : exposed)
    {
        EVehicle* vehicle = scene->GetVehicle(id);
        if (vehicle == nullptr)
            continue;
        const kit::Vector at = vehicle->GetPosition();
        const float d = (centre - at).Length();
        // The free placement marks a boat that is already caught, so the steps below are taken
        // once and do not restart the path on every tick.
        if (d < mInnerRadius && vehicle->GetPlacement() != EGenericObject::kPlacementFree)
        {
            if (!mHint11Done)
            {
                mHint11Done = true;
                Hint(u"HINT_M05_11");
            }
            vehicle->ClearActions();
            vehicle->SetPlacement(EGenericObject::kPlacementFree);
            vehicle->SetCommandable(false, 0);
            // The end of this path is where OnPathEndReached moves the boat to the sinking list.
            vehicle->SetPathByWideName(m05names::kPaths[kPathWhirlpoolBoat], true, 0.0f);
            vehicle->SetSpeed(mBoatWhirlSpeed, mBoatWhirlAcceleration);
        }
        else if (d < mOuterRadius && vehicle->HasNoActions())
        {
            // In the outer ring only a boat without actions drifts. One that is carrying out an
            // action is left to it.
            if (!mHint10Done)
            {
                mHint10Done = true;
                Hint(u"HINT_M05_10");
            }
            kit::Matrix3 rotation = vehicle->GetRotation();
            const float e = std::max(d - mInnerRadius, 1.0f);
            // Close to the inner ring the boat is no longer turned. The other two tests keep zero
            // out of the divisions below.
            if (e > kSteerDistance && mDriftSpeed > 0.0f && frame > 0.0f)
            {
                // u is the number of ticks until the inner ring is reached, so the turn is spread
                // over the way there. With e at 300, a drift of 50 and a frame of 0.05, u is 120,
                // and an angle of 60 is taken in steps of 0.5.
                const float u = std::max((e / mDriftSpeed) / frame, 1.0f);
                kit::Vector toCentre = centre - at;
                kit::Vector heading = vehicle->GetDirection();
                const float lengths = toCentre.Length() * heading.Length();
                // Rounding can push the quotient just past 1, where acos answers NaN, so it is
                // clamped. A zero length counts as facing the centre and gives no turn.
                const float cosine =
                    lengths > 0.0f ? std::clamp(toCentre.Dot(heading) / lengths, -1.0f, 1.0f) : 1.0f;
                const float a = std::acos(cosine) * kit::kRadToDeg;
                if (a >= kSteerAngle)
                {
                    kit::Vector angles = SignedEuler(rotation);
                    angles.x -= a / u;
                    rotation = kit::EulerToMatrix(angles);
                }
            }
            // The drift is a speed, so it is multiplied by the frame, and TowardsBy stops it at
            // the centre.
            vehicle->MoveTo(TowardsBy(at, centre, mDriftSpeed * frame), rotation, true);
        }
    }
}

void EMission05::UpdateWhirlDivers()
{
    EScene* scene = Scene();
    const EVirtualObject* whirlpool = scene != nullptr ? scene->GetVirtualObject(mWhirlpoolId) : nullptr;
    if (mDivers.empty() || whirlpool == nullptr)
        return;
    const kit::Vector centre = whirlpool->GetCenter();
    const std::vector<int32_t> divers = mDivers;
    for (int32_t id : divers)
    {
        EPerson* diver = scene->GetPerson(id);
        // a diver aboard a boat goes where the boat goes
        if (diver == nullptr || !diver->HasNoActions() || diver->IsInVehicle())
            continue;
        const kit::Vector at = diver->GetPosition();
        const float d = (centre - at).Length();
        // As with the boats, the free placement marks a diver who is already caught, so the path
        // is given once.
        if (d < mInnerRadius && diver->GetPlacement() != EGenericObject::kPlacementFree)
        {
            diver->ClearActions();
            diver->SetPlacement(EGenericObject::kPlacementFree);
            diver->SetCommandable(false, 0);
            diver->SetFlags(kObjectFlagBlocked);
            // Persons take the path whose end kills them in OnPathEndReached, not the boats' path,
            // which leads to the sinking list.
            diver->SetPathByWideName(m05names::kPaths[kPathWhirlpool], true, 0.0f);
            diver->SetSpeed(mWhirlPathSpeed, mWhirlPathAcceleration);
        }
        else if (d < mOuterRadius)
        {
            // divers drift by a distance per tick
            diver->MoveTo(TowardsBy(at, centre, mDriftSpeed), diver->GetRotation(), true);
        }
    }
}

void EMission05::UpdateSinkingBoats()
{
    EScene* scene = Scene();
    if (scene == nullptr)
        return;
    const float frame = TickSeconds();
    const auto stepAngle = [this, frame](float angle)
    {
        // truncated toward zero, then taken modulo 360 with the sum's sign
        return std::fmod(std::trunc(angle + mBoatRotationSpeed * frame), 360.0f);
    };
    for (auto it = mSinkingBoats.begin(); it != mSinkingBoats.end(); ++it)
    {
        EVehicle* boat = scene->GetVehicle(*it);
        if (boat == nullptr)
            continue;
        if (HeightOf(*boat) > kBoatSunkHeight)
        {
            boat->SetHeightOffset(HeightOf(*boat) - mBoatSinkingSpeed * frame);
            kit::Vector angles = SignedEuler(boat->GetRotation());
            // The bow drops until the boat stands upright at -90 and is held there, while the
            // other two angles go on turning.
            angles.y = std::max(angles.y - mBoatPitchSpeed * frame, kLowestPitch);
            angles.x = stepAngle(angles.x);
            angles.z = stepAngle(angles.z);
            boat->SetRotation(kit::EulerToMatrix(angles));
            // The sinking boats share this one effect, which is moved to each of them in turn.
            KeepSplashAt(mWhirlSplash, LiveEffect(mWhirlSplash), boat->GetPosition(), &MakeSplash);
            continue;
        }
        // one boat reaches the bottom per tick; those behind it wait
        if (ParticleEffect* splash = LiveEffect(mWhirlSplash))
            splash->Stop();
        // The persons go first, while the boat's seats can still be read. OnVehicleDestroyed comes
        // before RemoveActor for the same reason, as it asks the boat for its kind.
        RemovePersonsAboard(boat);
        // Erasing makes the loop's iterator invalid, so the method has to return before the next
        // round.
        mSinkingBoats.erase(it);
        OnVehicleDestroyed(boat);
        AddToCounter("Burnt Vehicles", 1);
        scene->RemoveActor(boat);
        return;
    }
}

void EMission05::RemovePersonsAboard(EVehicle* boat)
{
    EScene* scene = Scene();
    if (boat == nullptr || scene == nullptr)
        return;
    // The ids are collected first, because taking a person out below may change the very lists
    // that are being read.
    std::vector<int32_t> aboard;
    for (const std::vector<int32_t>* places : {&boat->mSeats, &boat->mTransportPlaces})
    {
        for (int32_t id : *places)
        {
            // An id of 0 stands for an empty place.
            if (id != 0)
                aboard.push_back(id);
        }
    }
    for (int32_t id : aboard)
    {
        EPerson* person = scene->GetPerson(id);
        if (person == nullptr)
            continue;
        // Read before the hooks and counters run. Only someone unhurt until now is also reported
        // as injured, so a diver hurt earlier does not lower mDiversUninjured a second time.
        const bool wasInjured = IsAlreadyInjured(*person);
        OnPersonDied(person);
        if (!wasInjured)
            OnPersonInjured(person);
        CountLoss(*this, person->GetRoleType(), wasInjured, true);
        // The person may sit in either list, so the transport places are tried when the seats do
        // not know them. This comes before the removal from the scene, so the boat is not left
        // with the id of someone gone.
        if (!boat->RemovePassenger(person))
            boat->RemoveTransported(person);
        scene->RemoveActor(person);
        AddCorrection();
        // Divers are counted here too, unlike at the whirlpool's end, where they have a number of
        // their own.
        ++mLostInWater;
    }
}

// ---- Ramming ----

int32_t EMission05::GetPathMode(EGenericObject* mover, EActor* met, int32_t step)
{
    (void)step;
    // The test for -1 keeps an unset ship id from matching an object that has no id either.
    const bool isShip = mover != nullptr && mCollidingShipId != -1 && mover->GetId() == mCollidingShipId;
    const EVehicle* obstacle = AsVehicle05(met);
    const int32_t kind = obstacle != nullptr ? obstacle->GetFunctionType() : -1;
    // Only the first fire boat or rescue boat in the ship's way is recorded. Example: for a rescue
    // boat the timer runs for 1, the ship gets 1 until it fires, and 4 once ExplodeRammedBoat has
    // run.
    if (!mRammingRecorded && isShip && (kind == kFireBoat || kind == kRescueBoat))
    {
        mRammingRecorded = true;
        mRammedBoatId = obstacle->GetId();
        StartTimer(m05names::kTimers[kTimerRamming], kind == kFireBoat ? 3.0f : 1.0f);
        return 1;
    }
    // Before a ramming is recorded, any other vehicle in the way gives 0, for the ship as for
    // other movers. Afterwards the ship's answer no longer depends on what it meets.
    if (!mRammingRecorded && obstacle != nullptr)
        return 0;
    if (mRammingTimerDone && isShip)
        return 4;
    return isShip ? 1 : 0;
}

void EMission05::ExplodeRammedBoat()
{
    EScene* scene = Scene();
    EVehicle* ship = scene != nullptr ? scene->GetVehicle(mCollidingShipId) : nullptr;
    EVehicle* boat = scene != nullptr ? scene->GetVehicle(mRammedBoatId) : nullptr;
    // If either is gone by the time the timer fires, nothing explodes and mRammingTimerDone stays
    // unset, so Tick sinks no boat.
    if (ship == nullptr || boat == nullptr)
        return;
    boat->Explode();
    // Keeps the ship's later trigger from setting off the other explosion.
    mExplosionDone = true;
    mRammingTimerDone = true;
    const int32_t kind = boat->GetFunctionType();
    if (kind != kFireBoat && kind != kRescueBoat)
        ship->AssignPath(nullptr, 1, 0.0f, 0);
    boat->SetBurnStage(4, 1);
    boat->SetAutoCannon(false);
    boat->mSelectable = false;
    boat->SetCommandable(false, 0);
    // The free placement makes the height offset the boat's height, which UpdateRammedVehicle
    // lowers from the next tick on.
    boat->SetPlacement(EGenericObject::kPlacementFree);
    IgniteObject(ship);
    IgniteObject(boat);
}

void EMission05::UpdateRammedVehicle()
{
    EScene* scene = Scene();
    EVehicle* boat = scene != nullptr ? scene->GetVehicle(mRammedBoatId) : nullptr;
    if (boat == nullptr)
        return;
    const bool fireBoat = boat->GetFunctionType() == kFireBoat;
    // A fire boat goes deeper and faster than a rescue boat: down to -1350 at 15, against -1150 at
    // 10.
    const float depth = fireBoat ? kFireBoatSunkHeight : kBoatSunkHeight;
    const float speed = fireBoat ? kFireBoatSinkingSpeed : kBoatSinkingSpeed;
    if (HeightOf(*boat) > depth)
    {
        const float frame = TickSeconds();
        boat->SetHeightOffset(HeightOf(*boat) - frame * speed);
        kit::Vector angles = SignedEuler(boat->GetRotation());
        angles.y = std::max(angles.y - kRammedPitchSpeed * frame, kLowestPitch);
        boat->SetRotation(kit::EulerToMatrix(angles));
        KeepSplashAt(mRammedSplash, LiveEffect(mRammedSplash), boat->GetPosition(), &MakeSplash);
        return;
    }
    if (ParticleEffect* splash = LiveEffect(mRammedSplash))
        splash->Stop();
    // The same order as for the whirlpool's boats: persons, then the hook, then the removal. The
    // id is cleared in between, so Tick does not come back for a boat that is gone.
    RemovePersonsAboard(boat);
    mRammedBoatId = -1;
    OnVehicleDestroyed(boat);
    scene->RemoveActor(boat);
}

// ---- The high-rise houses ----

bool EMission05::CanIgnite(EGenericObject* owner, EFireObject* fire)
{
    (void)fire;
    if (owner == nullptr)
        return false;
    const int32_t id = owner->GetId();
    // Used as the signal that an upper part catches fire; the fire itself is allowed for any
    // owner. The flags let the injuries be handed out once per house, however many of its fires
    // ask, and -1 keeps an unset id from matching.
    if (id == mHouseB3Id && mHouseB3Id != -1 && !mHighriseBCaughtFire)
    {
        mHighriseBCaughtFire = true;
        ScheduleInjuries(id);
    }
    else if (id == mHouseA3Id && mHouseA3Id != -1 && !mHighriseACaughtFire)
    {
        mHighriseACaughtFire = true;
        ScheduleInjuries(id);
    }
    return true;
}

void EMission05::ScheduleInjuries(int32_t housePart)
{
    EScene* scene = Scene();
    if (scene == nullptr)
        return;
    // Pushing actions may lead to code that erases from mHighrisePersons, so a copy is walked.
    const std::vector<HighrisePerson> pairs = mHighrisePersons;
    for (const HighrisePerson& pair : pairs)
    {
        EPerson* person = pair.mHouse == housePart ? scene->GetPerson(pair.mPerson) : nullptr;
        if (person == nullptr || pair.mPerson == mEvacuatingHighriseId)
            continue;
        // Gives 0 to 6, so the persons of a house are not all hurt at the same moment. The tag
        // behind the wait reaches OnTag, which looks at the person's state again.
        const int32_t seconds = BLRand() % 7;
        person->PushAction<EActionWait>(4, static_cast<float>(seconds));
        person->PushAction<EActionTag>(0, "becomeInjured");
    }
}

void EMission05::OnObjectBurnedDown(EGenericObject* object)
{
    if (object == nullptr)
        return;
    const int32_t id = object->GetId();
    // Only the upper parts hold the listed persons. Other objects that burn down change neither
    // the lists nor the music.
    if (id == -1 || (id != mHouseB3Id && id != mHouseA3Id))
        return;
    ScheduleDeaths(id);
    script::SetMusicLevel(0.1f);
}

void EMission05::ScheduleDeaths(int32_t housePart)
{
    EScene* scene = Scene();
    if (scene == nullptr)
        return;
    const std::vector<HighrisePerson> pairs = mHighrisePersons;
    for (const HighrisePerson& pair : pairs)
    {
        EPerson* person = pair.mHouse == housePart ? scene->GetPerson(pair.mPerson) : nullptr;
        if (person == nullptr || pair.mPerson == mEvacuatingHighriseId)
            continue;
        // Gives 0 to 2, a shorter spread than for the injuries.
        const int32_t seconds = BLRand() % 3;
        person->PushAction<EActionWait>(4, static_cast<float>(seconds));
        person->PushAction<EActionTag>(0, "becomeDead");
        // Inside the loop, so the hint comes only if someone was still in the house, and only for
        // the first of them.
        if (!mHint15Done)
        {
            mHint15Done = true;
            Hint(u"HINT_M05_15");
        }
    }
    // OnObjectBurnedDown lets through the two upper parts only, so whatever is not A3 is B3.
    if (housePart == mHouseA3Id)
        mHighriseABurntDown = true;
    else
        mHighriseBBurntDown = true;
    // One burnt house leaves the objective standing for the other. When both are gone it is
    // removed, unless it has been fulfilled already and stays as done.
    if (mHighriseABurntDown && mHighriseBBurntDown && !IsObjectiveDone("M05_OBJECTIVE_07"))
        GetObjectives().Remove(BLString("M05_OBJECTIVE_07"));
}
