/*
 * Runs one aircraft order as a state machine whose current step is held in mState and advanced
 * once per Update. Init only stores the order and a formation slot; the first update fixes the
 * destination in PrepareTarget, asks for a route in StartSearch, and UpdateSearching collects the
 * answer into mPath. InitAlongPath bypasses the search, because Update builds mPath from the map
 * path and goes straight to the rotor start or the flight. When the flight step hands over to a
 * landing, the check, turn and descent states follow, and a blocked descent leads to the climb-out
 * instead. The search stays with the route finder between frames, keyed by the owner, so Stop has
 * to cancel it.
 */
#include "game/actions/EActionFlyTo.h"

#include "game/actions/ActionSettings.h"
#include "game/controller/Game.h"
#include "game/map/EPath.h"
#include "game/missions/EMission.h"
#include "game/objects/EGenericObject.h"
#include "game/router/ERouteFinder.h"
#include "game/router/ERouteTarget.h"
#include "game/router/ERouterSearch.h"
#include "game/router/RouterSettings.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFHelicopter.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "game/world/SaveRecordIO.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/EArchive.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float kTwoPi = 2.0f * kit::kPi;
// Landing formations keep this much beside twice the owner's radius.
constexpr float kLandingGap = 8.0f;
// The landing headings tried at a formation point, in degrees, and the
// margin of that test.
constexpr float kLandingAngles[] = {0.0f, 45.0f, 90.0f, 135.0f};
constexpr float kLandingTestMargin = 8.0f;
// The descent slows down below this height outside network games, never
// below the minimum step; the rotor dust starts when passing 200.
constexpr float kSlowDescentHeight = 500.0f;
constexpr float kMinDescentStep = 5.0f;
constexpr float kDustHeight = 200.0f;
// The vehicle kind that uses the "Thwrotor" sounds, the kinds that never
// land outside cutscenes and the two aircraft kinds without rotor states.
constexpr int32_t kHeavyHeliKind = 102;
constexpr int32_t kSpecialHeliKind = 301;
constexpr int32_t kExtinguishPlaneKind = 9;
constexpr int32_t kTransEvacKind = 400;

// A rotation about z alone: the result carries the heading and no pitch or roll.
kit::Matrix3 Upright(float heading)
{
    kit::Matrix3 rotation;
    MakeRotationZ(heading, rotation);
    return rotation;
}

// Here z is an absolute height that replaces the position's own, not an amount added to it.
kit::Vector Raised(const kit::Vector& position, float z)
{
    return kit::Vector(position.x, position.y, z, 1.0f);
}

// Null without a scene; the two height helpers below then answer 0.
SceneGrid* Grid()
{
    EScene* scene = EScene::GetInstance();
    return scene != nullptr ? &scene->GetGrid() : nullptr;
}

float GroundHeight(const kit::Vector& at)
{
    SceneGrid* grid = Grid();
    return grid != nullptr ? grid->GetGroundHeight(at) : 0.0f;
}

float SurfaceHeight(const kit::Vector& at)
{
    SceneGrid* grid = Grid();
    return grid != nullptr ? grid->GetSurfaceHeight(at) : 0.0f;
}

int32_t GameTick()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr ? game->GetTick() : 0;
}

EMission* CurrentMission()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr ? game->GetMission() : nullptr;
}

// The cast relies on the IsHelicopter test before it. The result is also null when the helicopter
// has no equipment, so callers test it before use.
EVFHelicopter* HelicopterOf(EVehicle* vehicle)
{
    if (vehicle == nullptr || !vehicle->IsHelicopter())
        return nullptr;
    return static_cast<EVFHelicopter*>(vehicle->GetEquipment());
}

// Tests the pose with the landing movement class and the k7_rf_hsd setting. Without a route finder
// nothing counts as blocked, so a landing goes ahead.
bool HasCollisionForLanding(EGenericObject* owner, const kit::Vector& position, const kit::Matrix3& rotation)
{
    const ERouteFinder* router = ERouteFinder::GetInstance();
    return router != nullptr &&
           router->HasCollisionForClass(owner, position, rotation, 0, k7_rf_hsd.GetFloat(),
                                        EActionFlyTo::kHeliLandingClass);
}

// The general test, without the landing class. The same setting is cut to a whole number here, so
// 7.9 acts as 7, while the landing test takes it as a float.
bool HasCollisionInAir(EGenericObject* owner, const kit::Vector& position, const kit::Matrix3& rotation)
{
    const ERouteFinder* router = ERouteFinder::GetInstance();
    return router != nullptr &&
           router->HasCollision(owner, position, rotation, 0, static_cast<int32_t>(k7_rf_hsd.GetFloat()));
}

} // namespace

// One shared instance, created at the first call with both functions empty, so searches go to the
// route finder until a function is installed.
FlyToSearchHooks& GetFlyToSearchHooks()
{
    static FlyToSearchHooks hooks;
    return hooks;
}

// Both are defined here and not in the header, because the header only forward-declares
// ERouteTarget and the unique_ptr member needs the complete type to delete it.
EActionFlyTo::EActionFlyTo() = default;
EActionFlyTo::~EActionFlyTo() = default;

// ---- Set-up ----

bool EActionFlyTo::Init(EGenericObject* owner, float x, float y, float z, bool land, float headingDegrees)
{
    // The base set-up comes first because GetVehicle and SetUpFormation below read mOwner.
    if (!EAction::Init(owner))
        return false;
    mTarget = kit::Vector(x, y, z, 1.0f);
    // Degrees become radians without wrapping: 90 gives about 1.571, and 450 would give about
    // 7.854.
    mLandHeading = headingDegrees * kTwoPi / 360.0f;
    mLand = land;
    mTurnHeading = 0.0f;
    mState = kStateStart;
    EVehicle* vehicle = GetVehicle();
    // By now the target and the state are already overwritten, so an action whose Init returned
    // false must not be run on its earlier order.
    if (vehicle == nullptr)
        return false;
    mMaxSpeed = mSpeedLimit = vehicle->GetMaxSpeed();
    mTravelled = 0.0f;
    mWaiting = false;
    mIgnoreObstacles = false;
    mFormationDone = false;
    mLocalFallback = false;
    const int32_t kind = vehicle->GetFunctionType();
    // These two kinds still fly to the point but lose the landing; the cutscene rule that follows
    // can give it back, so the order of the two tests matters.
    if (kind == kHeavyHeliKind || kind == kSpecialHeliKind)
        mLand = false;
    // in a cutscene every aircraft lands, these two included
    if (const EMission* mission = CurrentMission(); mission != nullptr && mission->IsCutsceneMode())
        mLand = true;
    // Has to follow both landing rules, since the spacing of the group depends on the final mLand.
    SetUpFormation(mLand);
    return true;
}

bool EActionFlyTo::InitFlyTo(EGenericObject* owner, const kit::Vector& target, bool land, float heading)
{
    // Init expects degrees, so the radians are converted here and converted back there: pi goes in
    // as 180.
    return Init(owner, target.x, target.y, target.z, land, heading * 360.0f / kTwoPi);
}

bool EActionFlyTo::InitAlongPath(EGenericObject* owner, EActor* path, bool direction)
{
    EPath* actor = EActor::AsPath(path);
    if (actor == nullptr || !EAction::Init(owner))
        return false;
    // Only the identifier is kept. Update looks the actor up again, so a path removed in the
    // meantime fails the action instead of leaving a dangling pointer, and the identifier can be
    // saved.
    mPathActorId = actor->GetId();
    mPathReverse = direction;
    mMaxSpeed = mSpeedLimit = actor->mSpeed;
    mLocalFallback = false;
    if (GetVehicle() == nullptr)
        return false;
    // The route is not built yet. The first Update builds it from wherever the owner stands at
    // that moment.
    mPathActorPending = true;
    mWaiting = false;
    return true;
}

void EActionFlyTo::SetUpFormation(bool land)
{
    mInFormation = false;
    const EScene* scene = EScene::GetInstance();
    // An owner with more than one action gets no formation, nor does one outside the selection or
    // selected alone. In these cases the offsets and the centre keep their values.
    if (scene == nullptr || mOwner->GetActionCount() > 1)
        return;
    const EScene::Selection& selection = scene->GetSelection();
    if (selection.size() <= 1 || std::find(selection.begin(), selection.end(), mOwner) == selection.end())
        return;
    mInFormation = true;

    // Gathers the average position of the selected helicopters and the owner's place among them.
    // Other selected objects are skipped and take no slot.
    kit::Vector sum(0.0f, 0.0f, 0.0f, 1.0f);
    int32_t index = 0;
    int32_t count = 0;
    for (EGenericObject* member : selection)
    {
        const EVehicle* vehicle = EActor::AsVehicle(member);
        if (vehicle == nullptr || !vehicle->IsHelicopter())
            continue;
        if (member == mOwner)
            index = count;
        sum = sum + member->GetPosition();
        ++count;
    }
    if (count > 0)
        mFormationCentre = kit::Vector(sum.x / count, sum.y / count, sum.z / count, 1.0f);

    float rowSpacing = k7_rf_hof.GetFloat();
    float sideSpacing = k7_rf_hos.GetFloat();
    // The owner's own radius sets the landing spacing: a radius of 100 puts the slots 208 apart in
    // both directions, whatever the two settings say.
    if (land)
        rowSpacing = sideSpacing = 2.0f * mOwner->GetRadius2D() + kLandingGap;
    // Slots go by threes in selection order. With five helicopters, indices 0 to 2 form row 0 and
    // indices 3 and 4 form row 1.
    const int32_t row = index / 3;
    const int32_t column = index % 3;
    // the last row may hold fewer than three
    const int32_t lastRow = count > 0 ? (count - 1) / 3 : 0;
    // With five helicopters the last row holds 5 % 3 = 2. With six the remainder is 0, which means
    // a full row of 3 and not an empty one.
    const int32_t inRow = row == lastRow && count % 3 != 0 ? count % 3 : 3;
    mFormationBack = static_cast<float>(row) * rowSpacing;
    // Column 0 sits on the axis, the next on the positive side and the third on the negative. In a
    // row of three, columns 0, 1, 2 give 0, +1 and -1 times the spacing; in a row of two they give
    // 0 and +1.
    mFormationSide = column <= inRow / 2 ? static_cast<float>(column) * sideSpacing
                                         : -static_cast<float>(inRow - column) * sideSpacing;
}

void EActionFlyTo::PrepareTarget()
{
    // The flag is set before any condition is tested and is part of the saved state, so neither a
    // later start nor a loaded game shifts the target a second time.
    if (!mFormationDone)
    {
        mFormationDone = true;
        const EScene* scene = EScene::GetInstance();
        const ERouteFinder* router = ERouteFinder::GetInstance();
        const EScene::Selection* selection = scene != nullptr ? &scene->GetSelection() : nullptr;
        if (router != nullptr && selection != nullptr && selection->size() > 1 &&
            std::find(selection->begin(), selection->end(), mOwner) != selection->end())
        {
            // The group's flight direction on the map, from its centre to the target. If the two
            // coincide, d stays zero, the offsets vanish and the point equals the target.
            kit::Vector d(mTarget.x - mFormationCentre.x, mTarget.y - mFormationCentre.y, 0.0f, 1.0f);
            const float length = std::sqrt(d.x * d.x + d.y * d.y);
            if (length > 0.0f)
                d = kit::Vector(d.x / length, d.y / length, 0.0f, 1.0f);
            // Back runs against d, and side runs along d turned by a quarter, (-d.y, d.x). With d
            // = (1, 0), back 100 and side 50, the point is the target shifted by (-100, +50).
            const kit::Vector point(mTarget.x - d.x * mFormationBack - d.y * mFormationSide,
                                    mTarget.y - d.y * mFormationBack + d.x * mFormationSide, mTarget.z, 1.0f);
            // A slot that falls in another containment than the target is dropped, and this member
            // then flies to the target itself.
            if (router->FindContainmentAt(point) == router->FindContainmentAt(mTarget))
            {
                // Where the landing class can move at the slot, the first heading without a
                // collision replaces the ordered one. If all four collide, the ordered heading
                // stays.
                if (mLand && router->GetSpeedFactor(kHeliLandingClass, point) > 0.0f)
                {
                    for (float angle : kLandingAngles)
                    {
                        const float radians = angle * kit::kDegToRad;
                        if (!router->HasCollisionForClass(mOwner, point, Upright(radians), 0,
                                                          kLandingTestMargin, kHeliLandingClass))
                        {
                            mLandHeading = radians;
                            break;
                        }
                    }
                }
                mTarget = point;
                // Dropped so that a new route target is made below from the shifted point; an old
                // one would still lead to the unshifted target.
                mRouteTarget.reset();
            }
        }
    }
    if (mRouteTarget == nullptr)
        mRouteTarget = std::make_unique<EPositionTarget>(mTarget);
}

// ---- Helpers ----

EVehicle* EActionFlyTo::GetVehicle() const
{
    return EActor::AsVehicle(mOwner);
}

bool EActionFlyTo::IsFixedWingKind() const
{
    const EVehicle* vehicle = GetVehicle();
    if (vehicle == nullptr)
        return false;
    const int32_t kind = vehicle->GetFunctionType();
    return kind == kExtinguishPlaneKind || kind == kTransEvacKind;
}

// Gives 0 without a game, so callers that divide by it must test for 0 first, as the speed
// calculations here do.
float EActionFlyTo::FrameTime()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr ? game->GetClock().GetTickLength() : 0.0f;
}

bool EActionFlyTo::InNetworkGame()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr && IsNetworkGameType(game->GetGameType());
}

void EActionFlyTo::Play(const char* animation)
{
    mOwner->PlayAnimation(BLString(animation), 0, 0, 0);
}

// The height offset gets the same absolute z as the position. StartSearch relies on this when it
// subtracts the surface height from the offset.
void EActionFlyTo::Pose(const kit::Vector& position, const kit::Matrix3& rotation)
{
    mOwner->SetHeightOffset(position.z);
    mOwner->MoveTo(position, rotation, true);
}

// Only x and y are taken; the height of the approach point stays as it was. An empty route leaves
// the whole point unchanged.
void EActionFlyTo::TakeRouteEnd()
{
    const int32_t count = mPath.GetNodeCount();
    if (count <= 0)
        return;
    const kit::Vector& end = mPath.GetNode(count - 1).mPosition;
    mApproachPoint.x = end.x;
    mApproachPoint.y = end.y;
}

void EActionFlyTo::StartRotorOrFly()
{
    EVehicle* vehicle = GetVehicle();
    EVehicleFunction* equipment = vehicle != nullptr ? vehicle->GetEquipment() : nullptr;
    // Only landed equipment goes through the start animation. A vehicle without equipment, or one
    // already airborne, is put into flight at once. Sound and dust need a helicopter, the
    // animation does not.
    if (equipment != nullptr && equipment->IsLanded())
    {
        if (EVFHelicopter* heli = HelicopterOf(vehicle))
        {
            heli->PlayRotorSound(BLString(vehicle->GetFunctionType() == kHeavyHeliKind
                                              ? "mod:Audio/FX/Vehicles/Thwrotor02.wav"
                                              : "mod:Audio/FX/Vehicles/Rotor02.wav"),
                                 false);
            heli->StartRotorDust(kit::Vector(0.0f, 0.0f, 0.0f, 1.0f));
        }
        Play("start");
        mState = kStateRotorStart;
        return;
    }
    Play("fly");
    mState = kStateFlying;
}

// Every new route starts here, including the retry after a climb, so the travelled distance is
// reset and belongs to the coming route. mRouteTarget must be set before the call.
void EActionFlyTo::StartSearch()
{
    mSearchTick = GameTick();
    mOwner->SetKinematic(true);
    mOwner->mReversing = false;
    // Aircraft of kinds 9 and 400 ignore obstacles from their first search. Others do so only once
    // mIgnoreObstacles has been set by a failed attempt.
    int32_t flags = 0;
    if (IsFixedWingKind())
        flags = kSearchHighCruise | kSearchIgnoreObstacles;
    else if (mIgnoreObstacles)
        flags = kSearchIgnoreObstacles;
    RequestHeliSearch(flags);
    mTravelled = 0.0f;
    // The height above the surface at the moment of the request, not above zero: an offset of 1200
    // over a surface of 300 gives 900.
    mFlightHeight = mOwner->GetHeightOffset() - SurfaceHeight(mOwner->GetPosition());
    mState = kStateSearching;
}

// The route target is passed as a raw pointer while the action keeps ownership. Nothing is
// returned: UpdateSearching polls for the result under the same owner.
void EActionFlyTo::RequestHeliSearch(int32_t flags)
{
    const FlyToSearchHooks& hooks = GetFlyToSearchHooks();
    if (hooks.startHeliSearch)
        hooks.startHeliSearch(mOwner, mOwner->GetPosition(), mOwner->GetRotation(), mRouteTarget.get(), flags,
                              -1.0f);
    else if (ERouteFinder* router = ERouteFinder::GetInstance())
        router->StartHeliSearch(mOwner, mOwner->GetPosition(), mOwner->GetRotation(), mRouteTarget.get(),
                                flags, -1.0f);
}

// Leaves mState alone, so the caller remains in the searching state and the answer arrives through
// the same poll as the helicopter search.
void EActionFlyTo::StartGroundSearch()
{
    const FlyToSearchHooks& hooks = GetFlyToSearchHooks();
    if (hooks.startLocalSearch)
        hooks.startLocalSearch(mOwner, mOwner->GetPosition(), mOwner->GetRotation(), mRouteTarget.get(), 0);
    else if (ERouteFinder* router = ERouteFinder::GetInstance())
        router->StartLocalSearch(mOwner, mOwner->GetPosition(), mOwner->GetRotation(), mRouteTarget.get(), 0);
}

void EActionFlyTo::EndFlight(bool level, bool release)
{
    // Makes repeated calls harmless: touchdown ends the flight, the rotor stop ends it again, and
    // Stop may follow. Once the owner is no longer kinematic and its physics has settled, nothing
    // is touched.
    if (!mOwner->mKinematic && mOwner->IsPhysicsSettled())
        return;
    if (release)
        mOwner->SetKinematic(false);
    mOwner->mReversing = false;
    EVehicle* vehicle = GetVehicle();
    EVFHelicopter* heli = HelicopterOf(vehicle);
    const kit::Vector position = mOwner->GetPosition();
    if (heli != nullptr && heli->IsLanded() && k7_smoothmovement.GetBool())
    {
        Pose(position, mOwner->GetRotation());
    }
    else if (level)
    {
        // Rebuilds the rotation from the heading alone, which removes the tilt left over from the
        // flight.
        Pose(position, Upright(HeadingFromMatrix(mOwner->GetRotation())));
    }
    mOwner->mReplicatedSpeed = 0.0f;
}

// ---- The state machine ----

void EActionFlyTo::Stop(bool aborted)
{
    (void)aborted;
    // An action whose owner was never set has nothing to end, and everything below dereferences
    // the owner.
    if (mOwner == nullptr)
        return;
    // Only the searching state has a request open for the owner. The search has to be withdrawn,
    // or it would outlive the action that wanted its result.
    if (mState == kStateSearching)
    {
        if (ERouteFinder* router = ERouteFinder::GetInstance())
            router->CancelSearch(mOwner);
    }
    EndFlight(true, true);
}

int32_t EActionFlyTo::Update()
{
    if (mOwner == nullptr)
        return kActionFailed;
    // Runs once for a map path flight. Without this branch such an action would enter RunState in
    // the start state and search for a route to a target it was never given.
    if (mPathActorId != -1 && mPathActorPending)
    {
        mOwner->SetPlacement(EGenericObject::kPlacementFree);
        const EScene* scene = EScene::GetInstance();
        EPath* path = scene != nullptr ? EActor::AsPath(scene->GetActor(mPathActorId)) : nullptr;
        // A vanished path, or one that yields no route from here, is a real failure, unlike an
        // unsuccessful search, which ends as done.
        if (path == nullptr || !path->BuildRouteFromPosition(mPath, mOwner->GetPosition(), mPathReverse))
            return kActionFailed;
        // Cleared only after the route was built. StartRotorOrFly then sets the state, so RunState
        // already continues with it in this same frame.
        mPathActorPending = false;
        mTravelled = 0.0f;
        TakeRouteEnd();
        StartRotorOrFly();
    }
    return RunState();
}

int32_t EActionFlyTo::RunState()
{
    switch (mState)
    {
    case kStateStart:
    {
        mOwner->SetPlacement(EGenericObject::kPlacementFree);
        const EVehicle* vehicle = GetVehicle();
        // Init accepts any vehicle; the aircraft test comes here, at the first update, and fails
        // the action for the rest.
        if (vehicle == nullptr || (!vehicle->IsHelicopter() && !IsFixedWingKind()))
            return kActionFailed;
        // Must precede the search, which hands mRouteTarget to the route finder.
        PrepareTarget();
        StartSearch();
        return kActionRunning;
    }
    case kStateSearching:
        return UpdateSearching();
    case kStateClimbing:
        return UpdateClimbing();
    // The owner stays in place until the "start" animation has ended; movement along the route
    // begins with the next update.
    case kStateRotorStart:
        if (mOwner->IsAnimationFinished())
        {
            Play("fly");
            mState = kStateFlying;
        }
        return kActionRunning;
    case kStateFlying:
        if (k7_rf_debug.GetInt() != 0)
            mPath.DebugDraw(255, 0, 255, false, false, false, false, false);
        return FlightStep();
    case kStateLandingCheck:
        return UpdateLandingCheck();
    case kStateTurning:
        return UpdateTurning();
    case kStateDescending:
        return UpdateDescending();
    case kStateRotorStop:
        if (!mOwner->IsAnimationFinished())
            return kActionRunning;
        Play("stand");
        EndFlight(true, true);
        return kActionDone;
    case kStateAbortedLanding:
        return UpdateAbortedLanding();
    // Covers the idle state, in which the action stays alive and does nothing.
    default:
        return kActionRunning;
    }
}

int32_t EActionFlyTo::UpdateSearching()
{
    ERouteFinder* router = ERouteFinder::GetInstance();
    const int32_t status = router != nullptr ? router->GetSearchResult(mOwner, mPath) : 0;
    // The first failure prepares a retry from higher up: at z 500 the climb goal is 800. A failure
    // while obstacles were already ignored, or after the ground search, gives up.
    if (status == ERouterSearch::kStatusNoPath)
    {
        if (mIgnoreObstacles || mLocalFallback)
            return kActionDone;
        mIgnoreObstacles = true;
        mClimbHeight = mOwner->GetPosition().z + kRetryClimb;
        mState = kStateClimbing;
        return kActionRunning;
    }
    // Any other status means there is no answer yet, so the poll repeats next frame.
    if (status != ERouterSearch::kStatusFound && status != ERouterSearch::kStatusNoFlightZone)
        return kActionRunning;

    bool far = false;
    if (status == ERouterSearch::kStatusFound && mRouteTarget != nullptr)
    {
        const int32_t count = mPath.GetNodeCount();
        kit::Vector end = count > 0 ? mPath.GetNode(count - 1).mPosition : mOwner->GetPosition();
        // The end is lifted to the target's own height before measuring, so a route that ends
        // above or below the target is judged by its place on the map. An empty route is measured
        // from the owner.
        end.z = mRouteTarget->GetPosition(0) != nullptr ? mRouteTarget->GetPosition(0)->z : end.z;
        far = mRouteTarget->GetHeuristic(end) > kFarEnd;
    }
    // A far end is handed to the ground search only once; mLocalFallback records that it has been
    // tried. The state remains searching.
    if (status == ERouterSearch::kStatusNoFlightZone || (far && !mLocalFallback))
    {
        mSearchTick = GameTick();
        StartGroundSearch();
        mLocalFallback = true;
        return kActionRunning;
    }
    if (far)
    {
        // The ground search also ended far away. Clearing the flag lets the search after the climb
        // fall back to the ground search again if it needs to.
        mLocalFallback = false;
        mIgnoreObstacles = true;
        mClimbHeight = mOwner->GetPosition().z + kRetryClimb;
        mState = kStateClimbing;
        return kActionRunning;
    }
    // A usable route ends the exception, so a later new search respects obstacles again.
    mIgnoreObstacles = false;
    TakeRouteEnd();
    // These aircraft have no rotor start, so the state changes without an animation, a sound or
    // dust.
    if (IsFixedWingKind())
        mState = kStateFlying;
    else
        StartRotorOrFly();
    return kActionRunning;
}

int32_t EActionFlyTo::UpdateClimbing()
{
    const kit::Matrix3 rotation = mOwner->GetRotation();
    const kit::Vector pose = Raised(mOwner->GetPosition(), mOwner->GetPosition().z + kClimbStep);
    Pose(pose, rotation);
    const float frame = FrameTime();
    // The step is scaled by frame time: 30 units in a frame of 0.02 s give 30, in one of 0.04 s
    // they give 15. A frame time of 0 gives 0 instead of a division by zero.
    mOwner->mReplicatedSpeed = frame > 0.0f ? kClimbStep / (frame * 50.0f) : 0.0f;
    // The owner has already moved when the test is made, and it keeps rising while it collides.
    // From z 500 with a goal of 800, ten steps reach exactly 800, which is not enough; the
    // eleventh, at 830, starts the search if the air there is clear.
    if (!HasCollisionInAir(mOwner, pose, rotation) && pose.z > mClimbHeight)
        StartSearch();
    return kActionRunning;
}

int32_t EActionFlyTo::UpdateLandingCheck()
{
    const float heading = HeadingFromMatrix(mOwner->GetRotation());
    const kit::Matrix3 upright = Upright(heading);
    // Levels the aircraft before testing, so the tests and the descent use the same upright pose.
    mOwner->SetRotation(upright);
    const kit::Vector& position = mOwner->GetPosition();
    const kit::Vector ground = Raised(position, GroundHeight(position));
    // Tests the spot on the ground beneath, not the current height. If it is free, the present
    // heading is kept and the ordered one is not used.
    if (!HasCollisionForLanding(mOwner, ground, upright))
    {
        mState = kStateDescending;
        return kActionRunning;
    }
    float wanted = mLandHeading;
    const float apart = std::fabs(wanted - heading);
    // Between a quarter and three quarters of a turn apart, the reversed heading lies closer and
    // lines the aircraft up on the same axis. With heading 3.0 and wanted 6.0, the opposite is
    // about 2.86, a turn of 0.14 instead of 3.0. It is taken only if it is free of collisions.
    if (apart >= 0.5f * kit::kPi && apart <= 1.5f * kit::kPi)
    {
        const float opposite = wanted > kit::kPi ? wanted - kit::kPi : wanted + kit::kPi;
        if (!HasCollisionForLanding(mOwner, ground, Upright(opposite)))
            wanted = opposite;
    }
    // Lets the turn run upwards through zero. With heading 6.0 and wanted 0.5 the goal becomes
    // about 6.78, a turn of 0.78 instead of 5.5 backwards. mLandHeading may therefore exceed a
    // full turn from here on.
    if (wanted < heading - kit::kPi)
        wanted += kTwoPi;
    mLandHeading = wanted;
    mTurnHeading = heading;
    mState = kStateTurning;
    return kActionRunning;
}

int32_t EActionFlyTo::UpdateTurning()
{
    // The last step is clamped to the goal, so the turn cannot swing back and forth around it. A
    // turn of 0.78 takes steps of 0.3, 0.3 and 0.18. Equal headings take the other branch and
    // finish in one frame.
    if (mTurnHeading < mLandHeading)
    {
        mTurnHeading += kTurnStep;
        if (mTurnHeading >= mLandHeading)
        {
            mTurnHeading = mLandHeading;
            mState = kStateDescending;
        }
    }
    else
    {
        mTurnHeading -= kTurnStep;
        if (mTurnHeading <= mLandHeading)
        {
            mTurnHeading = mLandHeading;
            mState = kStateDescending;
        }
    }
    // Brings a goal above a full turn back into range for the rotation only; mTurnHeading itself
    // stays unwrapped, as the comparison above needs it.
    mOwner->SetRotation(Upright(mTurnHeading >= kTwoPi ? mTurnHeading - kTwoPi : mTurnHeading));
    return kActionRunning;
}

int32_t EActionFlyTo::UpdateDescending()
{
    const kit::Matrix3 rotation = mOwner->GetRotation();
    const kit::Vector position = mOwner->GetPosition();
    const float ground = GroundHeight(position);
    // Repeated every frame, because something may move onto the spot during the descent.
    if (HasCollisionForLanding(mOwner, Raised(position, ground), rotation))
    {
        mState = kStateAbortedLanding;
        return kActionRunning;
    }
    const float above = position.z - ground;
    float step = kClimbStep;
    // The step shrinks with the height: 250 above the ground gives 15, and from about 83 downwards
    // the minimum of 5 holds. Without that minimum the steps would shrink towards zero and the
    // ground would never be reached. Network games descend at the full 30 throughout.
    if (!InNetworkGame() && above < kSlowDescentHeight)
        step = std::max(above / kSlowDescentHeight * kClimbStep, kMinDescentStep);
    const bool touchDown = above - step < 0.0f;
    float z = position.z - step;
    if (touchDown)
    {
        // Lands exactly on the ground and shortens the step to the distance really covered, so the
        // reported speed matches it.
        z = ground;
        step = above;
    }
    else if (above > kDustHeight && above - step <= kDustHeight)
    {
        if (EVFHelicopter* heli = HelicopterOf(GetVehicle()))
            heli->StartRotorDust(kit::Vector(0.0f, 0.0f, -above, 1.0f));
    }
    const kit::Vector pose = Raised(position, z);
    // The first test covered the ground; this one covers the pose about to be taken. It comes
    // before Pose, so a blocked step is not carried out.
    if (HasCollisionForLanding(mOwner, pose, rotation))
    {
        mState = kStateAbortedLanding;
        return kActionRunning;
    }
    Pose(pose, rotation);
    const float frame = FrameTime();
    mOwner->mReplicatedSpeed = frame > 0.0f ? step / (frame * 50.0f) : 0.0f;
    if (!touchDown)
        return kActionRunning;

    // Follows the final Pose, because it ends the kinematic movement. The action itself goes on
    // until the "stop" animation has played.
    EndFlight(true, true);
    EVehicle* vehicle = GetVehicle();
    if (EVFHelicopter* heli = HelicopterOf(vehicle))
    {
        heli->PlayRotorSound(BLString(vehicle->GetFunctionType() == kHeavyHeliKind
                                          ? "mod:Audio/FX/Vehicles/Thwrotor03.wav"
                                          : "mod:Audio/FX/Vehicles/Rotor03.wav"),
                             false);
    }
    Play("stop");
    mState = kStateRotorStop;
    return kActionRunning;
}

int32_t EActionFlyTo::UpdateAbortedLanding()
{
    const kit::Matrix3 rotation = mOwner->GetRotation();
    const kit::Vector position = mOwner->GetPosition();
    const float cap = SurfaceHeight(position) + kCruiseHeight;
    float z = position.z + kClimbStep;
    // At the limit the height is clamped, so with a surface at 100 the climb ends at exactly 1100.
    const bool capped = z >= cap;
    if (capped)
        z = cap;
    const kit::Vector pose = Raised(position, z);
    // A free pose is taken and the climb goes on until the limit. A blocked one is not taken, and
    // the action ends where the aircraft is. Both ends count as done, not as failed.
    if (!HasCollisionInAir(mOwner, pose, rotation))
    {
        Pose(pose, rotation);
        const float frame = FrameTime();
        mOwner->mReplicatedSpeed = frame > 0.0f ? kClimbStep / (frame * 50.0f) : 0.0f;
        if (!capped)
            return kActionRunning;
    }
    EndFlight(true, true);
    return kActionDone;
}

void EActionFlyTo::GetInfo(EActionInfo* info) const
{
    if (info != nullptr)
        info->mOwner = mOwner;
}

// ---- Saved state ----

bool EActionFlyTo::WriteFlyTo(EArchive* archive)
{
    // The order of these writes is the save format, and ReadFlyTo must read the same fields in the
    // same sequence. A new field needs a line here, in ReadFlyTo and in AdoptFlyTo.
    archive->WriteBool(mFormationDone);
    archive->WriteBool(mLocalFallback);
    archive->WriteInt(mSearchTick);
    saverecord::WriteVector(archive, mTarget);
    // The kind goes ahead of the target's own data so that the reader can create the right type; 0
    // means no target and no data after it.
    archive->WriteCount(mRouteTarget != nullptr ? static_cast<uint32_t>(mRouteTarget->GetType()) : 0u);
    if (mRouteTarget != nullptr && !mRouteTarget->SerializeTo(archive))
        return false;
    archive->WriteBool(mLand);
    archive->WriteFloat(mLandHeading);
    archive->WriteFloat(mTurnHeading);
    archive->WriteFloat(mMaxSpeed);
    archive->WriteFloat(mSpeedLimit);
    archive->WriteInt(mState);
    if (!mPath.SerializeTo(archive))
        return false;
    archive->WriteFloat(mTravelled);
    archive->WriteFloat(mFlightHeight);
    archive->WriteBool(mIgnoreObstacles);
    archive->WriteFloat(mClimbHeight);
    archive->WriteBool(mWaiting);
    archive->WriteFloat(mWaitTime);
    archive->WriteInt(mPathActorId);
    archive->WriteBool(mPathReverse);
    archive->WriteBool(mPathActorPending);
    saverecord::WriteVector(archive, mApproachPoint);
    archive->WriteFloat(mApproachDistance);
    archive->WriteBool(mInFormation);
    archive->WriteFloat(mFormationSide);
    archive->WriteFloat(mFormationBack);
    saverecord::WriteVector(archive, mFormationCentre);
    return true;
}

// Reads everything into locals and assigns the members only after the last check, so a record that
// breaks off halfway leaves the flight's fields untouched.
bool EActionFlyTo::ReadFlyTo(EArchive* archive)
{
    saverecord::Reader in(archive);
    bool formationDone = false;
    bool localFallback = false;
    int32_t searchTick = 0;
    kit::Vector target(0.0f, 0.0f, 0.0f, 1.0f);
    uint32_t targetKind = 0;
    in.Bool(formationDone);
    in.Bool(localFallback);
    in.Int(searchTick);
    in.Vector(target);
    in.Count(targetKind);
    // The range is tested on the unsigned value before it is cast, so a huge number cannot turn
    // into a negative kind.
    if (!in.Ok() || targetKind > static_cast<uint32_t>(ERouteTarget::kTypeSightObject))
        return false;
    std::unique_ptr<ERouteTarget> routeTarget;
    if (targetKind != 0)
    {
        routeTarget = CreateRouteTarget(static_cast<int32_t>(targetKind));
        if (routeTarget == nullptr || !routeTarget->SerializeFrom(archive))
            return false;
    }
    bool land = false;
    float landHeading = 0.0f;
    float turnHeading = 0.0f;
    float maxSpeed = 0.0f;
    float speedLimit = 0.0f;
    int32_t state = 0;
    in.Bool(land);
    in.Float(landHeading);
    in.Float(turnHeading);
    in.Float(maxSpeed);
    in.Float(speedLimit);
    in.Int(state);
    ERouterPath path;
    // The reader's state is tested first, because the path reads from the archive directly and
    // would otherwise start after a failed field.
    if (!in.Ok() || !path.SerializeFrom(archive))
        return false;
    float travelled = 0.0f;
    float flightHeight = 0.0f;
    bool ignoreObstacles = false;
    float climbHeight = 0.0f;
    bool waiting = false;
    float waitTime = 0.0f;
    int32_t pathActorId = -1;
    bool pathReverse = false;
    bool pathActorPending = false;
    kit::Vector approachPoint(0.0f, 0.0f, 0.0f, 1.0f);
    float approachDistance = 0.0f;
    bool inFormation = false;
    float formationSide = 0.0f;
    float formationBack = 0.0f;
    kit::Vector formationCentre(0.0f, 0.0f, 0.0f, 1.0f);
    in.Float(travelled);
    in.Float(flightHeight);
    in.Bool(ignoreObstacles);
    in.Float(climbHeight);
    in.Bool(waiting);
    in.Float(waitTime);
    in.Int(pathActorId);
    in.Bool(pathReverse);
    in.Bool(pathActorPending);
    in.Vector(approachPoint);
    in.Float(approachDistance);
    in.Bool(inFormation);
    in.Float(formationSide);
    in.Float(formationBack);
    in.Vector(formationCentre);
    if (!in.Ok())
        return false;

    // Nothing below can fail, so the fields change together.
    mFormationDone = formationDone;
    mLocalFallback = localFallback;
    mSearchTick = searchTick;
    mTarget = target;
    mRouteTarget = std::move(routeTarget);
    mLand = land;
    mLandHeading = landHeading;
    mTurnHeading = turnHeading;
    mMaxSpeed = maxSpeed;
    mSpeedLimit = speedLimit;
    mState = state;
    mPath = path;
    mTravelled = travelled;
    mFlightHeight = flightHeight;
    mIgnoreObstacles = ignoreObstacles;
    mClimbHeight = climbHeight;
    mWaiting = waiting;
    mWaitTime = waitTime;
    mPathActorId = pathActorId;
    mPathReverse = pathReverse;
    mPathActorPending = pathActorPending;
    mApproachPoint = approachPoint;
    mApproachDistance = approachDistance;
    mInFormation = inFormation;
    mFormationSide = formationSide;
    mFormationBack = formationBack;
    mFormationCentre = formationCentre;
    return true;
}

// Empties the other's route target, since there can be only one owner of it; the remaining fields
// are copied. The owner is not taken over, so this action keeps its own.
void EActionFlyTo::AdoptFlyTo(EActionFlyTo& other)
{
    mTarget = other.mTarget;
    mRouteTarget = std::move(other.mRouteTarget);
    mIgnoreObstacles = other.mIgnoreObstacles;
    mClimbHeight = other.mClimbHeight;
    mLand = other.mLand;
    mLandHeading = other.mLandHeading;
    mTurnHeading = other.mTurnHeading;
    mMaxSpeed = other.mMaxSpeed;
    mSpeedLimit = other.mSpeedLimit;
    mFormationDone = other.mFormationDone;
    mInFormation = other.mInFormation;
    mFormationSide = other.mFormationSide;
    mFormationBack = other.mFormationBack;
    mFormationCentre = other.mFormationCentre;
    mApproachPoint = other.mApproachPoint;
    mApproachDistance = other.mApproachDistance;
    mState = other.mState;
    mPath = other.mPath;
    mTravelled = other.mTravelled;
    mFlightHeight = other.mFlightHeight;
    mWaiting = other.mWaiting;
    mWaitTime = other.mWaitTime;
    mSearchTick = other.mSearchTick;
    mPathActorPending = other.mPathActorPending;
    mPathActorId = other.mPathActorId;
    mPathReverse = other.mPathReverse;
    mLocalFallback = other.mLocalFallback;
}

// The base part is written first and must be read first as well. If it fails, the flight's part is
// not written.
bool EActionFlyTo::SerializeTo(EArchive* archive)
{
    return EAction::SerializeTo(archive) && WriteFlyTo(archive);
}

bool EActionFlyTo::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive) || !ReadFlyTo(archive))
    {
        ConsolePrintf("?EActionFlyTo::SerializeFrom failed");
        return false;
    }
    return true;
}
