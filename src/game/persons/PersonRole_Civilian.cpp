// What civilians do by themselves, and the waiting-point stop every role
// shares: strollers stop at waiting points, onlookers gather at gazer
// points, taxi customers and bus passengers wait at their stops, delivery
// persons walk their round, callers for help wave, zombies chase and bite
// other civilians and skaters go round the ice rink. A behaviour only pushes
// actions, gives movement orders and registers the person with waiting
// points; a push that the action list refuses is skipped and the rest of the
// sequence goes on. Main thread only.

#include "game/actions/EActionCheckSeat.h"
#include "game/actions/EActionDeleteOwner.h"
#include "game/actions/EActionDisappear.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"
#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/freeplay/EFreeplay.h"
#include "game/map/EPath.h"
#include "game/map/EStoppingPoint.h"
#include "game/map/EWaitingPoint.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/sound/EVoiceTable.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLRandom.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{

// Waiting-point kinds.
constexpr int32_t kKindGazerLocation = 1;
constexpr int32_t kKindTaxiStation = 2;
constexpr int32_t kKindBusStop = 3;
// Persons spread out inside a gazer location and look along its direction, while at a gazer target
// they stand on a ring around the point and look at the point itself.
constexpr int32_t kKindGazerTarget = 4;
constexpr int32_t kKindSeating = 8;
constexpr int32_t kKindObjectOnlookers = 9;

// A stop counts again only this far from the last one.
constexpr float kStopSpacing = 50.0f;
// The band around an onlooker point's radius in which one stands in place.
constexpr float kGazerBand = 50.0f;
// Onlookers stand this far above the ground height the grid answers.
constexpr float kGazerHeight = 150.0f;
// The zombie's reach for victims and for the chase.
constexpr float kZombieReach = 2500.0f;
// The zombie's approaches: the find-path's and the walk's.
constexpr int32_t kZombieFindPathKind = 25;
constexpr int32_t kZombieFindPathArgs[3] = {0, 25, 250};
constexpr int32_t kZombieWalkKind = 36;
// Shared by the zombie's walk to its victim and the delivery person's walk to the vehicle; a
// change here alters both.
constexpr int32_t kApproachArgs[3] = {0, 50, 200};
// The delivery person's walk back to its vehicle.
constexpr int32_t kDeliveryApproachKind = 4;
// Object flags that keep a person from being a zombie's victim.
constexpr uint32_t kVictimExcludedFlags = 0x2000u | 0x80000000u;
// The gender index of children.
constexpr int32_t kGenderKid = 2;
// Below this distance to a path's lane a skater takes the path.
constexpr float kSkaterLaneDistance = 500.0f;
// The lane kind that the skater measures against.
constexpr int32_t kLaneBackward = 2;

float RandomUnit()
{
    return BLRand01();
}

float Distance3(const kit::Vector& a, const kit::Vector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// A zero vector comes back as zero instead of being divided by its length, so an offset along it
// stays at the starting point. For example (3, 4, 0) has length 5 and becomes (0.6, 0.8, 0).
kit::Vector Normalised(kit::Vector v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length > 0.0f)
    {
        v.x /= length;
        v.y /= length;
        v.z /= length;
    }
    v.w = 1.0f;
    return v;
}

// The length is a true distance only if the direction has length 1, because the direction is
// scaled as it stands. Height moves along with x and y.
kit::Vector Offset(const kit::Vector& from, const kit::Vector& direction, float length)
{
    return kit::Vector(from.x + direction.x * length, from.y + direction.y * length,
                       from.z + direction.z * length, 1.0f);
}

void PushWait(EGenericObject& object, int32_t mode, float seconds)
{
    object.PushAction<EActionWait>(mode, seconds);
}

void PushSwitchAnim(EGenericObject& object, int32_t mode, const char* animation)
{
    object.PushAction<EActionSwitchAnim>(mode, BLString(animation), false);
}

// A turn towards the point at once.
void PushTurnTo(EGenericObject& object, int32_t mode, const kit::Vector& point)
{
    // The initialiser holds the point by reference and callers pass temporaries, so it may only be
    // used while this call runs and must not be stored.
    ActionPush::PushByName(object, mode, "EActionTurnTo",
                           [&point](EAction& action, EGenericObject* owner)
                           { return action.InitToPoint(owner, point.x, point.y, point.z, 0.0f); });
}

// The two values go to the action unchanged, and their meaning depends on the action: leaving a
// car is pushed with -1 and -1, entering one with 0 and 0.
void PushWithObject(EGenericObject& object, int32_t mode, const char* className, EGenericObject* target,
                    int32_t value1, int32_t value2)
{
    ActionPush::PushByName(object, mode, className,
                           [target, value1, value2](EAction& action, EGenericObject* owner)
                           { return action.InitWithObject(owner, target, value1, value2); });
}

// The seat check and the zombie bite; neither is pushed while the person's
// physics drives it.
EAction* PushCheckSeat(EPerson& person, int32_t mode, EWaitingPoint* point)
{
    // A null result means that nothing was pushed. The seating sequence ignores it, so the turn
    // and the sitting down are still pushed after a refused check.
    if (person.IsPhysicsDriven() || point == nullptr)
        return nullptr;
    return person.PushAction<EActionCheckSeat>(mode, point);
}

EAction* PushZombieBite(EPerson& person, int32_t mode, EPerson* victim)
{
    if (person.IsPhysicsDriven() || victim == nullptr)
        return nullptr;
    return ActionPush::PushByName(person, mode, "EActionZombieBite",
                                  [victim](EAction& action, EGenericObject* owner)
                                  { return action.InitWithObject(owner, victim, 0, 0); });
}

void StopFollowingPath(EGenericObject& object)
{
    object.AssignPath(nullptr, 1, 0.0f, 0);
}

// Neither hurt, carried, seated, fleeing nor driven by physics.
bool IsFreeToAct(const EPerson& person)
{
    return person.mLifeState < kPersonInjured && person.mCarried == 0 && person.GetCarrierId() == -1 &&
           !person.IsInVehicle() && person.mFleeMode == 0 && !person.IsPhysicsDriven();
}

// The waiting points whose cells overlap the person's box, copied out of the
// grid's shared result.
std::vector<EWaitingPoint*> WaitingPointsAround(EPerson& person)
{
    std::vector<EWaitingPoint*> points;
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return points;
    SceneGrid& grid = scene->GetGrid();
    // With a margin of 0 only the cells under the person's own box count. Sharing a cell is
    // coarser than being within a radius, so callers still measure the distance to each point.
    if (!grid.CollectActorsNearActor(&person, 0.0f, kActorWaitingPoint))
        return points;
    for (EActor* actor : grid.GetResults())
    {
        if (EWaitingPoint* point = EActor::AsWaitingPoint(actor))
            points.push_back(point);
    }
    return points;
}

int32_t GenderIndex(const EPerson& person)
{
    const EPersonPrototype* prototype = AsPersonPrototype(person.GetPrototype());
    // Without a person prototype the answer is -1, which equals no gender index, so such a person
    // does not count as a child in the zombie's choice.
    return prototype != nullptr ? prototype->mGender : -1;
}

// Whether a zombie may pick the person.
bool IsZombieVictim(const EPerson& victim)
{
    const PersonRoleInfo* role = victim.GetRole();
    // Zombies are civilians too, so they have to be ruled out by themselves or they would hunt
    // each other.
    if (role == nullptr || role->mType != kPersonRoleCivilian || role->IsZombie())
        return false;
    if (victim.mLifeState >= kPersonInjured || victim.IsHidden() ||
        (victim.GetFlags() & kVictimExcludedFlags) != 0)
        return false;
    // Someone in a house without a ground entrance is out of reach. If the house reference leads
    // to no house, the person stays a possible victim.
    if (victim.GetHouseRef() != -1)
    {
        const EOpenHouse* house = victim.GetHouse();
        if (house != nullptr && !house->HasGroundEntrance())
            return false;
    }
    if (victim.mCarried != 0 || victim.GetCarrierId() != -1)
        return false;
    return GenderIndex(victim) != kGenderKid;
}

// The path named like the text nearest to the person, when the person is
// close enough to its backward lane.
EPath* SkaterPathInReach(const EPerson& person, const char* name)
{
    // Only the nearest path of that name is measured. If its backward lane is 500 or more away the
    // answer is null, even if another path of the same name exists, and the skater tries again on
    // a later update.
    EPath* path = EPath::FindNearestPath(name, person.GetPosition(), true);
    if (path == nullptr)
        return nullptr;
    return path->GetDistanceToLane(person.GetPosition(), kLaneBackward, nullptr, nullptr) <
                   kSkaterLaneDistance
               ? path
               : nullptr;
}

} // namespace

// ---- The waiting-point stop

bool PersonRoleInfo::StopAtWaitingPoint(int32_t key)
{
    // The result tells whether the points were looked over, not whether the person stopped: it is
    // true even if no point was near. False means that the person was not free to stop. An
    // escaping person is turned away only for key 0.
    EPerson* person = mPerson;
    if (person == nullptr || !IsFreeToAct(*person) || (key == 0 && mEscapeMode != 0) ||
        person->mKeepPosition != 0)
        return false;

    const std::vector<EWaitingPoint*> points = WaitingPointsAround(*person);
    // Kept from before the loop, because the loop overwrites the member as soon as it considers
    // another point.
    const int32_t previous = mWaitingPointId;
    const kit::Vector position = person->GetPosition();
    for (EWaitingPoint* point : points)
    {
        if (!point->IsActive())
            continue;
        const int32_t kind = point->mKind;
        // With key 0, which strollers use, only kind 0, seats and object onlooker points get
        // through. With any other key this test holds back no kind.
        if (kind != key && key == 0 && kind != kKindSeating && kind != kKindObjectOnlookers)
            continue;
        // Without this distance a person whose stop has just ended would be stopped again on the
        // same spot, for instance by a second point that overlaps the first.
        const bool awayFromLastStop = Distance3(position, mLastStopPosition) > kStopSpacing;
        if (Distance3(point->GetPosition(), position) <= point->GetRadius() && awayFromLastStop)
        {
            // The point considered last is passed over, so its chance is drawn once per visit and
            // not again on every update while the person crosses its radius.
            if (point->GetId() == previous)
                continue;
            if ((mType == kPersonRoleGangster || mType == kPersonRoleAnimal) &&
                (kind == kKindGazerLocation || kind == kKindGazerTarget || kind == kKindSeating ||
                 kind == kKindObjectOnlookers))
                continue;
            // considered, whether or not the chance holds
            mWaitingPointId = point->GetId();
            // A probability of 0 never stops anyone, whatever the draw. With 0.3, a draw of 0.25
            // stops the person and a draw of 0.6 moves on to the next point.
            const float draw = RandomUnit();
            if (!(point->mProbability > 0.0f && point->mProbability >= draw))
                continue;

            mLastStopPosition = position;
            kit::Vector look = Offset(point->GetPosition(), point->mDirection, 1000.0f);
            if (kind == kKindGazerTarget || kind == kKindObjectOnlookers)
                look = point->GetPosition();
            if (kind == kKindSeating)
            {
                // A missing or occupied seat ends the search without any order, so the person
                // carries on. The stop position is already stored by now, so no other point can
                // stop the person until it is more than 50 away from here.
                if (!point->HasSeat() || point->GetWaitingCount() > 0)
                    break;
                look = Offset(point->GetPosition(), point->mDirection, 500.0f);
                const kit::Vector seat =
                    Offset(point->GetPosition(), point->mDirection, person->GetRadius2D() * 0.5f);
                // The person registers before walking over, so that the occupied test above
                // already turns others away while the seat is still being approached.
                point->AddWaiting(person);
                person->GoToGroundPoint(4, seat, false);
                PushCheckSeat(*person, 0, point);
                PushTurnTo(*person, 0, look);
                PushSwitchAnim(*person, 0, "sit");
                // The variance only lengthens the stay: a duration of 10, a variance of 5 and a
                // draw of 0.4 give 12 seconds.
                PushWait(*person, 0, point->mDuration + RandomUnit() * point->mDurationVariance);
                PushSwitchAnim(*person, 0, "standup2");
                PushWait(*person, 0, RandomUnit() + 0.2f);
            }
            else
            {
                PushTurnTo(*person, 4, look);
                PushWait(*person, 0, point->mDuration + RandomUnit() * point->mDurationVariance);
            }
            break;
        }
        // Reached for the previous point when the person has left its radius but still shares a
        // grid cell with it. The person is then signed off and the point forgotten, so a later
        // visit draws a new chance. If another point was considered earlier in this pass, the
        // member has changed and nothing is signed off here.
        if (mWaitingPointId == previous && point->GetId() == previous && awayFromLastStop)
        {
            const EScene* scene = EScene::GetInstance();
            if (EWaitingPoint* left = scene != nullptr ? scene->GetWaitingPoint(previous) : nullptr)
                left->RemoveWaiting(person);
            mWaitingPointId = -1;
        }
    }
    return true;
}

// ---- Civilian dispatch

void PersonRoleCivilian::UpdateBehaviour()
{
    // While a wait is the current action no behaviour runs at all. Pauses are therefore never cut
    // short from here, and time spent in them does not count towards a skater's elapsed time.
    if (mPerson == nullptr || mPerson->IsCurrentAction("EActionWait"))
        return;
    switch (mBehaviour)
    {
    case 0:
        StopAtWaitingPoint(0);
        break;
    case 1:
        UpdateGazer();
        break;
    case 3:
        UpdateTaxiCustomer();
        break;
    case 4:
        UpdateBusPassenger();
        break;
    case 5:
        UpdateDelivery();
        break;
    case 6:
        UpdateWaveHelp();
        break;
    case 7:
        UpdateZombie();
        break;
    case 8:
        UpdateIceSkater();
        break;
    // A behaviour number without a case, such as 2, leaves the person to whatever actions it
    // already has.
    default:
        break;
    }
}

// ---- Onlookers

void PersonRoleCivilian::ReleaseWaitingPoint()
{
    // The point has to be looked up and signed off before the ids are cleared, or the person would
    // stay on its list of waiting persons.
    if (EWaitingPoint* point = GetWaitingPoint(); point != nullptr && mPerson != nullptr)
        point->RemoveWaiting(mPerson);
    mArrived = 0;
    mWaitingPointId = -1;
    mWaitingPointRef = -1;
}

// Works in two phases. Without a point it searches for one and otherwise falls back to the
// stroller's stop. With a point it gives it up when the person can no longer stand there, notes
// the arrival, and then keeps the person in place with one wait after another.
void PersonRoleCivilian::UpdateGazer()
{
    EPerson* person = mPerson;
    EWaitingPoint* point = GetWaitingPoint();
    if (point == nullptr)
    {
        // a point gone from the scene is only forgotten
        mWaitingPointRef = -1;
        if (!FindGazerPoint())
            StopAtWaitingPoint(0);
        return;
    }
    if (person->mLifeState >= kPersonInjured || person->mCarried != 0 || person->IsInVehicle() ||
        person->mFleeMode != 0 || person->IsPhysicsDriven())
    {
        ReleaseWaitingPoint();
        return;
    }
    if (mArrived == 0)
    {
        const float distance = person->GetDistanceToPoint(point->GetPosition());
        // A location is reached anywhere inside its radius, a target only near its ring: with a
        // radius of 300, distances from 250 to 350 count. Once set, the arrival is not tested
        // again until the point is released.
        if (point->mKind == kKindGazerLocation)
            mArrived = distance < point->GetRadius() ? 1 : 0;
        else if (point->mKind == kKindGazerTarget)
            mArrived = std::fabs(distance - point->GetRadius()) <= kGazerBand ? 1 : 0;
    }
    // A path given to the person while it holds a point is dropped together with the point, and
    // the next update starts a fresh search.
    if (person->mCurrentPath != nullptr)
    {
        StopFollowingPath(*person);
        ReleaseWaitingPoint();
    }
    else if (!person->HasActions() && mArrived != 0)
    {
        PushWait(*person, 4, 5.0f + RandomUnit() * 5.0f);
    }
}

// True means that the person is taken care of, either already in place or on its way, so the
// caller does not try the ordinary stop as well.
bool PersonRoleCivilian::FindGazerPoint()
{
    EPerson* person = mPerson;
    if (person == nullptr || !IsFreeToAct(*person) || person->IsCurrentAction("EActionWait"))
        return false;

    const std::vector<EWaitingPoint*> points = WaitingPointsAround(*person);
    EWaitingPoint* best = nullptr;
    float bestDistance = 1e30f;
    for (EWaitingPoint* point : points)
    {
        if (!point->IsActive() || (point->mKind != kKindGazerLocation && point->mKind != kKindGazerTarget))
            continue;
        const float distance = person->GetDistanceToPoint(point->GetPosition());
        // The catchment radius decides from how far a point attracts people; the plain radius only
        // decides where they stand. The nearest point wins, and on equal distance the one
        // collected first.
        if (distance <= point->GetCatchmentRadius() && distance < bestDistance)
        {
            best = point;
            bestDistance = distance;
        }
    }
    if (best == nullptr)
        return false;

    mWaitingPointId = -1;
    const float radius = best->GetRadius();
    const bool ring = best->mKind == kKindGazerTarget || best->mKind == kKindObjectOnlookers;
    // With a radius of 300 a ring accepts distances above 250 and up to 350. A location accepts
    // everything up to 350, its middle included.
    const bool inPlace = ring ? bestDistance > radius - kGazerBand && bestDistance <= radius + kGazerBand
                              : bestDistance <= radius + kGazerBand;
    const kit::Vector look =
        ring ? best->GetPosition() : Offset(best->GetPosition(), best->mDirection, radius * 2.0f);
    if (inPlace)
    {
        // Someone already in place is neither registered nor given a reference to the point, so
        // the search runs again after the short wait. Persons who still have actions are left to
        // finish them.
        if (person->HasActions())
            return true;
        PushTurnTo(*person, 0, look);
        PushWait(*person, 0, 3.0f);
        return true;
    }

    person->ClearActions();
    StopFollowingPath(*person);
    kit::Vector destination;
    if (ring)
    {
        const kit::Vector& centre = best->GetPosition();
        const kit::Vector& at = person->GetPosition();
        // Going outward from the centre keeps each onlooker on the side it came from. With the
        // centre at (0, 0), the person at (600, 0) and a radius of 200, the destination is (200,
        // 0). A person exactly on the centre gets a zero direction and so the centre itself.
        const kit::Vector outward = Normalised(kit::Vector(at.x - centre.x, at.y - centre.y, 0.0f));
        destination = Offset(centre, outward, radius);
    }
    else
    {
        // Direction and distance are both drawn, so onlookers spread over the circle instead of
        // meeting on one spot. The zero z keeps the spread level.
        const kit::Vector spread = Normalised(kit::Vector(RandomUnit() - 0.5f, RandomUnit() - 0.5f, 0.0f));
        destination = Offset(best->GetPosition(), spread, radius * RandomUnit());
    }
    // Replaces whatever height the point had: ground at 20 gives 170. Without a scene the height
    // taken from the point stays.
    if (EScene* scene = EScene::GetInstance())
        destination.z = scene->GetGrid().GetGroundHeight(destination) + kGazerHeight;
    // The random delay staggers people attracted at the same moment, so they do not set off in
    // step.
    PushWait(*person, 4, RandomUnit() * 4.0f);
    person->GoToGroundPoint(0, destination, false);
    PushTurnTo(*person, 0, look);
    PushWait(*person, 0, 15.0f + RandomUnit() * 10.0f);

    // The old point must be signed off before the ids below change, because afterwards the lookup
    // would answer with the new point.
    if (EWaitingPoint* previous = GetWaitingPoint())
        previous->RemoveWaiting(person);
    mWaitingPointRef = best->GetId();
    mWaitingPointId = best->GetId();
    best->AddWaiting(person);
    return true;
}

// ---- Taxi customers and bus passengers

namespace
{

// What differs between waiting for a taxi and waiting for a bus, so that both can share the search
// and the arrival logic below.
struct StopRule
{
    int32_t kind;
    bool fromCentre;
    bool addOwnRadius;
    // Distance from the stop, along the person's random direction, of the point it turns to.
    float lookDistance;
};

constexpr StopRule kTaxiRule{kKindTaxiStation, false, false, 1000.0f};
constexpr StopRule kBusRule{kKindBusStop, true, true, 800.0f};

bool IsInsideStop(const EPerson& person, const EWaitingPoint& point, const StopRule& rule)
{
    const kit::Vector from = rule.fromCentre ? person.GetCenter() : person.GetPosition();
    // With a stop radius of 200 and an own radius of 30, a bus passenger is inside below 230,
    // measured from its centre; a taxi customer must be below 200, measured from its position.
    const float limit = point.GetRadius() + (rule.addOwnRadius ? person.GetRadius2D() : 0.0f);
    return Distance3(from, point.GetPosition()) < limit;
}

// The stop search; false when the person may not wait or no stop exists.
bool FindStop(PersonRoleCivilian& role, const StopRule& rule)
{
    // The caller has to make sure that the role has a person. Actions without a path mean that the
    // person is busy, while actions that belong to following a path do not prevent the search.
    EPerson* person = role.mPerson;
    if (person->mLifeState >= kPersonInjured || person->mCarried != 0 || person->GetCarrierId() != -1 ||
        person->IsInVehicle() || person->IsPhysicsDriven() ||
        (person->HasActions() && person->mCurrentPath == nullptr))
        return false;
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return false;
    EWaitingPoint* best = nullptr;
    float bestDistance = 0.0f;
    const kit::Vector position = person->GetPosition();
    // If the scene has no separate map for waiting points, all actors are scanned and the cast in
    // the loop sorts out the rest.
    const EScene::ActorMap* map = scene->GetMapOfKind(kActorWaitingPoint);
    const EScene::ActorMap& actors = map != nullptr ? *map : scene->GetActors();
    for (const auto* node = actors.First(); node != nullptr; node = actors.Next(node))
    {
        EWaitingPoint* point = EActor::AsWaitingPoint(node->mValue);
        if (point == nullptr || !point->IsActive() || point->mKind != rule.kind)
            continue;
        // The whole scene is searched with no upper limit, so even a distant stop is chosen if it
        // is the nearest active one of the right kind.
        const float distance = Distance3(point->GetPosition(), position);
        if (best == nullptr || distance < bestDistance)
        {
            best = point;
            bestDistance = distance;
        }
    }
    if (best == nullptr)
        return false;

    // Practically on the stop already: the person only pauses, and no stop is stored by this
    // branch.
    if (bestDistance < 10.0f)
    {
        if (!person->HasActions())
            PushWait(*person, 0, 2.0f);
    }
    else if (person->mCurrentPath != nullptr)
    {
        // A person on a path is not redirected. The stop is only remembered, and the caller takes
        // the person off the path once that path leads into the stop. The choice is made anew on
        // each update, so it follows the person along the way.
        role.mWaitingPointRef = best->GetId();
        role.mWaitingPointId = best->GetId();
    }
    else
    {
        person->ClearActions();
        person->mCurrentPath = nullptr;
        // The same direction serves for the place and for the look: the person stands between the
        // centre and the point it turns to, and so faces outward as long as the look distance
        // exceeds the stop's radius.
        const kit::Vector spread =
            Normalised(kit::Vector(RandomUnit() - 0.5f, RandomUnit() - 0.5f, RandomUnit() - 0.5f));
        const kit::Vector destination = Offset(best->GetPosition(), spread, best->GetRadius() * RandomUnit());
        PushWait(*person, 4, 3.0f + RandomUnit() * 4.0f);
        person->GoToGroundPoint(0, destination, false);
        PushTurnTo(*person, 0, Offset(best->GetPosition(), spread, rule.lookDistance));
        role.mWaitingPointRef = best->GetId();
        role.mWaitingPointId = best->GetId();
    }
    return true;
}

// One update for both kinds of waiting. Riders lose their stop, persons without a path who have a
// stop or are busy are only checked for arrival, and everyone else goes through the search.
void UpdateStopWaiter(PersonRoleCivilian& role, const StopRule& rule)
{
    EPerson* person = role.mPerson;
    if (person == nullptr)
        return;
    if (EVehicle* vehicle = person->GetVehicle())
    {
        // a burned-out vehicle lets its passengers out as strollers
        if (vehicle->GetBurnStage() == 4)
        {
            PushWithObject(*person, 4, "EActionLeaveCar", vehicle, -1, -1);
            role.mBehaviour = 0;
        }
        // Cleared on every update while riding, so that after getting out the person looks for a
        // stop afresh and registers there again.
        role.mWaitingPointRef = -1;
        role.mWaitingPointId = -1;
        role.mArrived = 0;
    }
    EWaitingPoint* point = role.GetWaitingPoint();
    if (point == nullptr)
        role.mWaitingPointRef = -1;
    if (person->mCurrentPath == nullptr && (point != nullptr || person->HasActions()))
    {
        // The arrival flag makes the person register only once, however many updates it then
        // spends inside the stop.
        if (role.mArrived != 0 || point == nullptr)
            return;
        if (IsInsideStop(*person, *point, rule))
        {
            role.mArrived = 1;
            point->AddWaiting(person);
        }
        return;
    }
    if (!FindStop(role, rule))
        return;
    point = role.GetWaitingPoint();
    if (person->mCurrentPath != nullptr && point != nullptr && IsInsideStop(*person, *point, rule))
    {
        // Path and actions are both dropped so that the person stands still. It is not registered
        // here: on the next update it has a stop and no path, and the arrival check above does
        // that.
        StopFollowingPath(*person);
        person->mPathName = BLWString();
        person->ClearActions();
    }
}

} // namespace

void PersonRoleCivilian::UpdateTaxiCustomer()
{
    UpdateStopWaiter(*this, kTaxiRule);
}

void PersonRoleCivilian::UpdateBusPassenger()
{
    UpdateStopWaiter(*this, kBusRule);
}

// ---- Delivery

void PersonRoleCivilian::UpdateDelivery()
{
    // The round runs through the states: 0 pauses at the vehicle's stop, 1 waits for the pause to
    // end, 2 starts the stop's path, 3 goes back and gets in, then 0 again. It stands still while
    // the vehicle is missing or destroyed.
    EPerson* person = mPerson;
    const EScene* scene = EScene::GetInstance();
    EVehicle* vehicle = mVehicleId >= 0 && scene != nullptr ? scene->GetVehicle(mVehicleId) : nullptr;
    // A vehicle can only have been found through a scene, so the states below use the scene
    // without testing it again.
    if (person == nullptr || person->mLifeState >= kPersonInjured || vehicle == nullptr ||
        vehicle->mDestroyed != 0 || person->IsPhysicsDriven())
        return;
    switch (mCivState)
    {
    case 0:
    {
        const EVehicleFunction* function = vehicle->GetEquipment();
        const EStoppingPoint* stop = function != nullptr ? function->GetCurrentStoppingPoint() : nullptr;
        if (person->IsInVehicle() || person->HasActions() || stop == nullptr)
            return;
        // Noted now because the path is needed only after the pause, when the vehicle's current
        // stop is no longer asked for.
        mPathId = stop->mPathId;
        PushWait(*person, 0, 30.0f);
        mCivState = 1;
        break;
    }
    case 1:
        if (!person->HasActions())
            mCivState = 2;
        break;
    case 2:
        person->AssignPath(scene->GetPath(mPathId), 0, 0.0f, 0);
        mCivState = 3;
        break;
    case 3:
        // The way back starts only after the path has been walked to its end.
        if (person->HasActions())
            return;
        person->GoToObject(0, vehicle, kDeliveryApproachKind, kApproachArgs[0], kApproachArgs[1],
                           kApproachArgs[2]);
        PushWithObject(*person, 0, "EActionEnterCar", vehicle, 0, 0);
        // The walk and the entering are still queued at this point. State 0 does not begin a new
        // round before they are done and the person is out of the vehicle again.
        mCivState = 0;
        break;
    case 4:
        if (person->IsInVehicle())
            mCivState = 0;
        break;
    default:
        break;
    }
}

// ---- Calling for help

void PersonRoleCivilian::UpdateWaveHelp()
{
    EPerson* person = mPerson;
    if (person == nullptr)
        return;
    const bool moving = person->IsCurrentAction("EActionMove");
    const bool busy =
        person->IsCurrentAction("EActionWait") || moving || person->IsCurrentAction("EActionSwitchAnim");
    if (person->HasActions() && busy)
    {
        // Waits and animations are left to finish. A move is replaced only if the person is not
        // kinematic and its physics has settled; otherwise it goes on undisturbed.
        if (!moving || person->mKinematic || !person->IsPhysicsSettled())
            return;
    }
    kit::Vector target = person->GetPosition();
    // The offset runs from -250 to 249 in x and y: a draw of 730 leaves 230 and gives -20.
    target.x += static_cast<float>(BLRand() % 500 - 250);
    target.y += static_cast<float>(BLRand() % 500 - 250);
    const ERouteFinder* finder = ERouteFinder::GetInstance();
    // Without a free spot there is no walk on this update, but the person may still wave below.
    if (finder != nullptr && finder->FindFreeSpot(person, target, 50.0f, 0))
        person->GoToGroundPoint(4, target, true);
    // Draws of 0 and 1 out of 20 pass, so about one update in ten that gets this far adds a wave
    // behind the walk.
    if (BLRand() % 20 < 2)
    {
        PushSwitchAnim(*person, 0, "wavehelp");
        PushWait(*person, 0, 2.0f);
    }
}

// ---- Zombies

bool PersonRoleCivilian::UpdateZombie()
{
    // True only when a new victim has been chosen and the chase pushed; a chase that simply
    // continues answers false.
    EPerson* person = mPerson;
    if (person == nullptr)
        return false;
    if (person->mLifeState == kPersonInjured || person->mLifeState == kPersonDying)
    {
        person->InjureBy(0, nullptr);
        PushWait(*person, 4, 2.0f);
        person->PushAction<EActionDisappear>(0, 5.0f, 1.0f, true);
        return false;
    }
    if (person->mCarried != 0 || person->IsInVehicle() || person->mLifeState > kPersonHealthy ||
        person->mFleeMode != 0 || person->IsPhysicsDriven())
        return false;

    const int32_t period = static_cast<int32_t>(TicksPerSecond() * 18.0f);
    // One draw decides both sounds, so they never start on the same update. At 20 ticks a second
    // the period is 360, and each sound has a chance of 1 in 360 per update. A period of 0 gives
    // 0, which plays nothing and avoids the division.
    const int32_t sound = period > 0 ? BLRand() % period : 0;
    if (sound == 4)
    {
        if (EVoiceTable* voices = EVoiceTable::GetInstance())
            voices->PlayVoice3D("zombie", person->mGender, person->GetVoiceSet(), person->GetPosition());
    }
    else if (sound == 8)
    {
        if (EGameSound* sounds = EGameSound::GetInstance())
        {
            const kit::Vector& at = person->GetPosition();
            sounds->PlaySample3D(BLWString(u"mod:Audio/FX/misc/zombie_walking.wav"), at.x, at.y, at.z, false);
        }
    }

    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return false;
    if (person->HasActions())
    {
        // For a zombie this member holds the victim's id, not a step number as it does for
        // delivery persons and skaters. The chase goes on while the victim is within reach; once
        // it is gone or too far away, a new one is sought even though actions remain.
        const EPerson* victim = scene->GetPerson(mCivState);
        if (victim != nullptr && person->GetDistance(victim) <= kZombieReach)
            return false;
    }

    SceneGrid& grid = scene->GetGrid();
    if (!grid.CollectActorsNearActor(person, kZombieReach, kActorPerson))
        return false;
    const std::vector<EActor*> candidates = grid.GetResults();
    EPerson* victim = nullptr;
    for (EActor* actor : candidates)
    {
        EPerson* candidate = EActor::AsPerson(actor);
        if (candidate != nullptr && candidate != person && IsZombieVictim(*candidate))
        {
            // The first suitable person in the grid's order is taken, which need not be the
            // nearest.
            victim = candidate;
            break;
        }
    }
    if (victim == nullptr)
        return false;

    EOrderLeg leg;
    leg.mForm = EOrderLeg::kObject;
    leg.mObject = victim;
    leg.mCommandKind = kZombieFindPathKind;
    for (int32_t k = 0; k < 3; ++k)
        leg.mArgs[k] = kZombieFindPathArgs[k];
    ActionPush::PushByName(*person, 4, "EActionFindPath",
                           [&leg](EAction& action, EGenericObject* owner)
                           { return action.InitOrderLeg(owner, leg); });
    // The walk and the bite follow the find-path. If the bite is refused, the zombie still goes to
    // its victim.
    person->GoToObject(0, victim, kZombieWalkKind, kApproachArgs[0], kApproachArgs[1], kApproachArgs[2]);
    PushZombieBite(*person, 0, victim);
    mCivState = victim->GetId();
    return true;
}

// ---- Ice skaters

void PersonRoleCivilian::UpdateIceSkater()
{
    // The states lead from the way to the rink (0) through entering it (1) and skating (2) to the
    // way out (3), after which the person is deleted. A state whose path is not in reach stays as
    // it is and tries again on the next update.
    EPerson* person = mPerson;
    if (person == nullptr)
        return;
    const QOR::Game* game = RunningGame();
    if (game != nullptr && game->IsFreeplay() && mLimitNeedsRandom != 0)
    {
        const EFreeplay* freeplay = EFreeplay::GetController();
        const float skatingTime = freeplay != nullptr ? freeplay->GetSkatingTime() : mLimit;
        // Spreads the skating time between 80 and 119 percent so that skaters do not all leave
        // together: 60 seconds and a remainder of 10 give 54. Clearing the flag keeps this to one
        // draw per skater.
        mLimit = skatingTime * static_cast<float>(80 + BLRand() % 40) / 100.0f;
        mLimitNeedsRandom = 0;
    }
    // Skating has to be updated while the path is still being followed, or its time would not run.
    // The other states wait until the person has finished its actions.
    if (mCivState != 2 && person->HasActions())
        return;
    switch (mCivState)
    {
    case 0:
        if (EPath* path = SkaterPathInReach(*person, "toIceRink"))
        {
            person->AssignPath(path, 1, 0.0f, 0);
            mCivState = 1;
        }
        break;
    case 1:
        if (EPath* path = SkaterPathInReach(*person, "IceRink"))
        {
            person->AssignPath(path, 1, 0.0f, 0);
            mCivState = 2;
        }
        break;
    case 2:
        mElapsed += TickSeconds();
        if (mElapsed > mLimit)
        {
            // When the time is up the skater leaves only from a spot near the exit path, so it may
            // skate past its limit until its round brings it close enough.
            if (EPath* path = SkaterPathInReach(*person, "toIceRink"))
            {
                // The same path name as on the way in, but assigned with 0 instead of 1 as the
                // second value.
                person->AssignPath(path, 0, 0.0f, 0);
                mCivState = 3;
            }
        }
        break;
    case 3:
        // Runs only when no actions are left, so the way out is finished before the person is
        // removed.
        person->PushAction<EActionDeleteOwner>(4);
        mCivState = 0;
        break;
    default:
        break;
    }
}
