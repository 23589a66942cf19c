/*
 * Sets one transported person down at a point by one of two separate tracks that share a single
 * state number: states 1 to 5 use the stretcher, 6 to 11 the second rope. State 1 picks the track,
 * Update polls door, rope and animations, and the private helpers carry out the steps that move
 * the person. A helper that leaves the state unchanged is simply called again on the next Update.
 * Both tracks finish through End, while Stop cleans up whatever stage was reached.
 */
#include "game/actions/EActionLetDownOnRope.h"

#include "game/actions/HelicopterRopeSteps.h"
#include "game/controller/GameQueries.h"
#include "game/missions/EMission.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFHelicopter.h"
#include "game/vehicles/EVFRescueHelicopter.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/SaveRecordIO.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/EArchive.h"

namespace
{

// Offsets relative to the helicopter, with 0 as fourth component; they are turned into world
// points before use.
const kit::Vector kSeat(10.0f, 45.0f, 0.0f, 0.0f);
const kit::Vector kRopePoint(-10.0f, 80.0f, 35.0f, 0.0f);
const kit::Vector kOnRope(-15.0f, -10.0f, 0.0f, 0.0f);

EPerson* PersonById(int32_t id)
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && id != -1 && id != 0 ? scene->GetPerson(id) : nullptr;
}

// Asks for the ground from kGroundProbe above the point rather than from the point itself. Without
// a scene it returns the point's own height, so callers get a usable number either way.
float GroundUnder(const kit::Vector& point)
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return point.z;
    return scene->GetGrid().GetGroundHeight(
        kit::Vector(point.x, point.y, point.z + helirope::kGroundProbe, 1.0f));
}

} // namespace

EActionLetDownOnRope::~EActionLetDownOnRope()
{
    // Ends the sample even when the action is destroyed without a Stop.
    helirope::StopWinch(mSoundHandle);
}

bool EActionLetDownOnRope::Init(EGenericObject* owner, float x, float y, float z)
{
    if (!EAction::Init(owner))
        return false;
    mTimer = 0.0f;
    mState = 1;
    mPoint = kit::Vector(x, y, z, 1.0f);
    // Only a default: state 1 switches it off when it chooses the rope.
    mByStretcher = true;
    mPerson = -1;
    return true;
}

int32_t EActionLetDownOnRope::Update()
{
    mTimer += TickSeconds();
    EVehicle* helicopter = EActor::AsVehicle(mOwner);
    if (helicopter == nullptr)
        return kActionFailed;
    const kit::Vector& at = helicopter->GetPosition();
    const float dx = at.x - mPoint.x;
    const float dy = at.y - mPoint.y;
    // Compares squares, which saves the root, and ignores height. An offset of 60 and 80 gives
    // 3600 + 6400 = 10000 and still passes; 61 and 80 gives 10121 and fails the action. Being
    // tested on every Update, it also catches a helicopter that drifts off later.
    if (dx * dx + dy * dy > kPointReach * kPointReach)
        return kActionFailed;
    const int32_t type = helicopter->GetFunctionType();
    EVFHelicopter* rope = helirope::HelicopterOf(mOwner, type);
    if (rope == nullptr ||
        (type != EVFHelicopter::kTypeRescue && type != EVFHelicopter::kTypeTechnicalRescue))
        return kActionFailed;
    // May be null; the states that use the second rope test it before each use.
    auto* rescue = dynamic_cast<EVFRescueHelicopter*>(rope);

    switch (mState)
    {
    case 1:
        // Type 22 takes the stretcher without asking whether anybody lies on it; an empty one is
        // noticed only in state 3. Type 102 comes this way only with a person on it.
        if (type == EVFHelicopter::kTypeRescue || rope->HasRopePerson())
        {
            rope->LowerRope(mPoint);
            helicopter->SetCommandable(false, 0);
            mTimer = 0.0f;
            helirope::RestartWinch(mSoundHandle, *helicopter);
            mState = 2;
            break;
        }
        // The rope brings down a single person, so none or several transported people are refused.
        // The helicopter still has its orders at this point, and the state is still 1, so Stop has
        // nothing to give back.
        if (rescue == nullptr || helicopter->GetNumTransported() != 1)
            return kActionFailed;
        mByStretcher = false;
        mState = 6;
        break;
    case 2:
        if (rope->IsRopeAtTarget())
        {
            helirope::StopWinch(mSoundHandle);
            mState = 3;
        }
        break;
    // The person is taken off one Update after the stretcher has arrived, when the winch is
    // already silent.
    case 3:
        return StretcherOff(*helicopter, *rope);
    case 4:
        if (rope->IsRopeAtTarget())
        {
            helirope::StopWinch(mSoundHandle);
            mState = 5;
        }
        break;
    case 5:
        rope->HideRope();
        return End();
    case 6:
        // The timer restarts with the door, so state 7 measures the pause from here.
        helicopter->PlayAnimOpenDoor(helirope::kDoorType, helirope::kDoorSpeed, nullptr);
        mTimer = 0.0f;
        mState = 7;
        helicopter->SetCommandable(false, 1);
        break;
    case 7:
        if (mTimer >= helirope::kDoorPause)
            return SeatAtDoor(*helicopter, *rope);
        break;
    case 8:
    {
        EPerson* person = PersonById(mPerson);
        // Goes straight to the closing states, as there is nobody whose animation could be waited
        // for.
        if (person == nullptr)
        {
            // he vanished: the rope has nobody to bring down
            if (rescue != nullptr)
                rescue->RaiseRope2(nullptr, nullptr);
            mState = 10;
            break;
        }
        if (person->IsAnimationFinished() && helirope::OperatorDone(*rope))
            SlideDown(*helicopter, *rope, person);
        break;
    }
    case 9:
        Land(*helicopter, *rope, PersonById(mPerson));
        break;
    // Without a second rope there is nothing to wait for, so the door closes at once. The
    // operator's return and the door run side by side here, and the pause in state 11 covers both.
    case 10:
        if (rescue == nullptr || rescue->IsRope2AtTarget())
        {
            if (rescue != nullptr)
                rescue->HideRope2();
            helirope::PlayOperator(*rope, "in");
            helicopter->PlayAnimCloseDoor(helirope::kDoorType, helirope::kDoorSpeed, nullptr);
            mTimer = 0.0f;
            helirope::StopWinch(mSoundHandle);
            mState = 11;
        }
        break;
    case 11:
        if (mTimer >= helirope::kDoorPause)
            return End();
        break;
    default:
        break;
    }
    return kActionRunning;
}

int32_t EActionLetDownOnRope::StretcherOff(EVehicle& helicopter, EVFHelicopter& rope)
{
    EPerson* person = PersonById(rope.mRopePersonId);
    if (person == nullptr)
        return kActionFailed;
    // He has to leave the transport list and be visible again before he is placed in the world.
    helicopter.RemoveTransported(person);
    person->Show();
    person->SetHeightOffset(0.0f);
    person->SetPlacement(EGenericObject::kPlacementCustom);
    person->SetTransformAndPlace(mPoint, helicopter.GetRotation());
    person->SetRotation(helicopter.GetRotation());
    // He already stands at the point itself; this only improves on it. If there is no route finder
    // or no free spot within the radius, he stays where he was put.
    kit::Vector place = mPoint;
    if (const ERouteFinder* finder = ERouteFinder::GetInstance();
        finder != nullptr && finder->FindFreePosition(person, place, kFreeRadius, kFreeMargin, 0, nullptr))
        person->SetPosition(place);
    // Detached before the stretcher rises, or it would still count him as its load.
    rope.AttachRopePerson(nullptr);
    rope.RaiseRope();
    helirope::RestartWinch(mSoundHandle, helicopter);
    mState = 4;
    return kActionRunning;
}

int32_t EActionLetDownOnRope::SeatAtDoor(EVehicle& helicopter, EVFHelicopter& rope)
{
    // An empty list is treated like an empty first place: the state stays 7 and the next Update
    // looks again.
    const int32_t id = helicopter.mTransportPlaces.empty() ? 0 : helicopter.mTransportPlaces.front();
    if (id == 0 || id == -1)
        return kActionRunning;
    EPerson* person = PersonById(id);
    if (person == nullptr)
    {
        // nobody left to let down: the door closes again
        mState = 10;
        return kActionRunning;
    }
    // Must be set before state 8, because SlideDown, Land and Stop reach him only through this id.
    mPerson = id;
    helicopter.RemoveTransported(person);
    helirope::SeatPerson(*person, helirope::VehiclePoint(helicopter, kSeat),
                         helirope::TurnedRotation(helicopter.GetRotation(), kSeatTurn));
    helirope::PlayOperator(rope, "out");
    mState = 8;
    return kActionRunning;
}

void EActionLetDownOnRope::SlideDown(EVehicle& helicopter, EVFHelicopter& rope, EPerson* person)
{
    person->PlayAnimation(BLString("engineer_roping"), 1, 0, 0);
    const kit::Vector ropePoint = helirope::VehiclePoint(helicopter, kRopePoint);
    // The shift is turned with the helicopter so he keeps his side of the rope at any heading;
    // unrotated, he hangs 15 lower in x and 10 lower in y than the rope point.
    const kit::Vector offset = helicopter.GetRotation() * kOnRope;
    person->SetTransform(
        kit::Vector(ropePoint.x + offset.x, ropePoint.y + offset.y, ropePoint.z + offset.z, 1.0f),
        helicopter.GetRotation());
    helirope::RestartWinch(mSoundHandle, helicopter);
    kit::Vector target = ropePoint;
    // The rope ends a little above the ground, not on it, directly below the rope point.
    target.z = GroundUnder(ropePoint) + helirope::kRopeAboveGround;
    if (auto* rescue = dynamic_cast<EVFRescueHelicopter*>(&rope))
        rescue->SetRope2Target(target, person);
    mState = 9;
}

void EActionLetDownOnRope::Land(EVehicle& helicopter, EVFHelicopter& rope, EPerson* person)
{
    auto* rescue = dynamic_cast<EVFRescueHelicopter*>(&rope);
    // Checked before the rope is asked, so a person who is gone or 250 or more away is not waited
    // for and the rope goes up at once. At 249 he is still set down normally.
    if (person != nullptr && person->GetDistance(&helicopter) < kSetDownReach)
    {
        // Leaves the state at 9, so this method runs again until the rope has arrived.
        if (rescue != nullptr && !rescue->IsRope2AtTarget())
            return;
        helirope::StopWinch(mSoundHandle);
        person->PlayIdleAnimation();
        person->SetPlacement(EGenericObject::kPlacementCustom);
        helirope::LowerRopeCount(*person);
        // Uses the spot below his present position, not mPoint, since he hangs beside the rope and
        // the helicopter may have moved within its reach.
        kit::Vector ground = person->GetPosition();
        ground.z = GroundUnder(ground);
        person->SetHeightOffset(0.0f);
        person->SetPosition(ground);
        person->ClearFlags(kRopeFlag);
        // Told last, when his position and flags are final, so the mission sees him as standing on
        // the ground.
        if (EMission* mission = RunningMission())
            mission->OnLetDownOnRope(person);
    }
    if (rescue != nullptr)
        rescue->RaiseRope2(nullptr, nullptr);
    mState = 10;
}

int32_t EActionLetDownOnRope::End()
{
    if (mOwner != nullptr)
        mOwner->SetCommandable(true, 0);
    // State 0 matches none of the conditions in Stop, so a Stop after the normal end neither moves
    // anybody nor hands out the orders a second time.
    mState = 0;
    return kActionDone;
}

void EActionLetDownOnRope::Stop(bool aborted)
{
    (void)aborted;
    helirope::StopWinch(mSoundHandle);
    if (mOwner == nullptr)
        return;
    // taken from his place and not yet down: he would stay hanging
    if (mState == 8 || mState == 9)
    {
        if (EPerson* person = PersonById(mPerson))
            helirope::SetDownBelow(*person);
        if (auto* rescue = dynamic_cast<EVFRescueHelicopter*>(
                helirope::HelicopterOf(mOwner, EVFHelicopter::kTypeTechnicalRescue)))
        {
            rescue->mRope2PersonAId = -1;
            rescue->mRope2PersonBId = -1;
            rescue->HideRope2();
        }
        // Forgotten so that another Stop in the same state cannot move him again.
        mPerson = -1;
    }
    if (mState > 1)
        mOwner->SetCommandable(true, 0);
}

bool EActionLetDownOnRope::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mState);
    archive->WriteFloat(mTimer);
    // Only three components are stored; the fourth is not part of the record.
    const float point[3] = {mPoint.x, mPoint.y, mPoint.z};
    archive->WriteVector(point);
    archive->WriteInt(mSoundHandle);
    archive->WriteBool(mByStretcher);
    archive->WriteInt(mPerson);
    return true;
}

bool EActionLetDownOnRope::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    int32_t state = 0;
    float timer = 0.0f;
    kit::Vector point;
    int32_t sound = 0;
    bool byStretcher = true;
    int32_t person = -1;
    in.Int(state);
    in.Float(timer);
    in.Vector(point);
    in.Int(sound);
    in.Bool(byStretcher);
    in.Int(person);
    // Checked once after all reads. Up to here only locals were filled, so a damaged record leaves
    // the action's own fields alone.
    if (!in.Ok())
        return false;
    mState = state;
    mTimer = timer;
    mPoint = point;
    mByStretcher = byStretcher;
    mPerson = person;
    // Any sample still playing is ended before its handle is replaced. The saved number only tells
    // that the winch was running: the new sample gets a handle of its own.
    helirope::StopWinch(mSoundHandle);
    if (sound != 0 && mOwner != nullptr)
        mSoundHandle = helirope::StartWinch(*mOwner);
    return true;
}
