// The open house towards the units around and inside it: the occupant
// lists, the interior view (upper part hidden, entrance open), the escape
// onto a jump pad, the target points it offers, its light dummies and its
// per-frame update.

#include "game/objects/EOpenHouse.h"

#include "game/actions/EActionPush.h"
#include "game/controller/GameQueries.h"
#include "game/objects/EHouse.h"
#include "game/persons/EPerson.h"
#include "game/scene/EOpenHousePrototype.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "ge_baselib/BLConsole.h"
#include "platform/kit/KitCollision.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitProfiling.h"
#include "render/GameEntities.h"
#include "render/ParticleManager.h"

#include <algorithm>

namespace
{

// The target kinds the open house answers itself.
constexpr int32_t kTargetEntrance = 14;
constexpr int32_t kTargetWindowParking = 18;
constexpr int32_t kTargetBasket = 22;

// The Accessible flag of the object flag word.
constexpr uint32_t kFlagAccessible = 64;

// Window parking: the candidates stand this far ahead of the window, this
// far apart sideways, ten of them.
constexpr float kParkingAhead = 450.0f;
constexpr float kParkingStep = 128.0f;
// Ten candidates give sideways steps from -4 to 4, so with 128 per step the search covers 512 to
// either side of the window.
constexpr int32_t kParkingCandidates = 10;
// The acting object's radius when there is none.
constexpr float kDefaultUnitRadius = 50.0f;

// Above the entrance door's height: children above this show with the upper
// part, lights above the second.
constexpr float kUpperChildMargin = 125.0f;
constexpr float kUpperLightMargin = 375.0f;

// A point raised by this much is set down onto the ground.
constexpr float kGroundProbeLift = 100.0f;
constexpr float kHouseLightLift = 100.0f;

// Indexed by light mode minus one: mode 1, held in mHouseLight1, loads houselight2, and mode 2,
// held in mHouseLight2, loads houselight.
constexpr const char16_t* kHouseLightFiles[2] = {u"mod:Prototypes/Objects/Dummy/houselight2.k7p",
                                                 u"mod:Prototypes/Objects/Dummy/houselight.k7p"};

void AppendOnce(std::vector<int32_t>& list, int32_t id)
{
    if (std::find(list.begin(), list.end(), id) == list.end())
        list.push_back(id);
}

void Erase(std::vector<int32_t>& list, int32_t id)
{
    // Takes out every equal entry, not just the first, and leaves the rest in order; an absent id
    // changes nothing.
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
}

EPerson* FindPerson(int32_t id)
{
    EScene* scene = EScene::GetInstance();
    return scene != nullptr ? scene->GetPerson(id) : nullptr;
}

// Raised, then set to the ground height there.
kit::Vector OnGround(kit::Vector point)
{
    point.z += kGroundProbeLift;
    if (EScene* scene = EScene::GetInstance())
        point.z = scene->GetGrid().GetGroundHeight(point);
    // Set outright, so callers get a proper point whatever the arithmetic before left in w.
    point.w = 1.0f;
    return point;
}

// From the acting object's centre (the origin without one) to the point,
// unit length.
kit::Vector DirectionTo(const EActor* unit, const kit::Vector& point)
{
    const kit::Vector from = unit != nullptr ? unit->GetCenter() : kit::Vector(0.0f, 0.0f, 0.0f);
    kit::Vector direction = (point - from).Normalized();
    direction.w = 1.0f;
    return direction;
}

// A part model shown (visible to every context, traced by its triangles,
// an emitter's effect on) or hidden.
void ShowPart(ChildModelState& part, bool show)
{
    // Recorded before the entity check, so a part that has no entity at the moment still carries
    // the wanted state.
    part.mVisible = show;
    if (part.mEntity == nullptr)
        return;
    part.mEntity->SetVisibleBitmask(show ? 1u : 0u);
    // Accuracy goes along with visibility: a hidden part is set to 0, so that a ceiling the player
    // looks through is not traced by its triangles.
    part.mEntity->SetTraceAccuracy(show ? kit::kTracePolygons : 0);
    if (part.mEmitter)
    {
        const Emitter* emitter = AsEmitter(part.mEntity);
        if (ParticleEffect* effect = emitter != nullptr ? emitter->GetParticleEffect() : nullptr)
            effect->SetEnabled(show);
    }
}

} // namespace

EOpenHouse::~EOpenHouse()
{
    DestroyPartEntities();
    // The part entities and light dummies go before the scene is asked for, so they are released
    // even when no scene exists any more.
    mHouseLight1.reset();
    mHouseLight2.reset();
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    for (const std::vector<int32_t>* list : {&mSquadOccupants, &mOtherOccupants})
    {
        for (int32_t id : *list)
        {
            // An id may no longer resolve, or its person may by now name another house; that
            // person's link must stay untouched. The loop walks the member lists directly, so
            // ForgetHouse must not change them, unlike SetHouse in EvictAllOccupants.
            EPerson* person = scene->GetPerson(id);
            if (person != nullptr && person->GetHouseRef() == GetId())
                person->ForgetHouse();
        }
    }
}

// ---- Occupants ----

void EOpenHouse::EvictAllOccupants()
{
    for (std::vector<int32_t>* list : {&mSquadOccupants, &mOtherOccupants})
    {
        // The front is read afresh on each pass and no iterator is kept across SetHouse, which may
        // itself take the person out of the list. Each pass gets rid of at least the id it read,
        // so the loop ends even when SetHouse leaves the list alone.
        while (!list->empty())
        {
            const int32_t id = list->front();
            EPerson* person = FindPerson(id);
            if (person != nullptr && person->GetHouseRef() == GetId())
                person->SetHouse(nullptr);
            // a person that is gone, that names another house or that left
            // the other list is only dropped from this one
            if (!list->empty() && list->front() == id)
                list->erase(list->begin());
        }
    }
}

void EOpenHouse::AddSquadOccupant(const EPerson* person)
{
    if (person != nullptr)
        AppendOnce(mSquadOccupants, person->GetId());
}

void EOpenHouse::AddOtherOccupant(const EPerson* person)
{
    if (person != nullptr)
        AppendOnce(mOtherOccupants, person->GetId());
}

void EOpenHouse::RemoveSquadOccupant(const EPerson* person)
{
    if (person != nullptr)
        Erase(mSquadOccupants, person->GetId());
}

void EOpenHouse::RemoveOtherOccupant(const EPerson* person)
{
    if (person != nullptr)
        Erase(mOtherOccupants, person->GetId());
}

void EOpenHouse::RemoveOccupant(int32_t id)
{
    // AddObjectId appends without looking for duplicates, but one removal clears all copies:
    // taking 3 out of 3, 5, 3 leaves just 5.
    Erase(mOccupantIds, id);
}

// Only the persons of the other list are sent to the pad; squad occupants stay where they are. A
// person that is blocked, driven by physics or busy with an action that cannot be interrupted is
// passed over, and nothing here tries that person again, so a later call is needed.
void EOpenHouse::EvacuateByJumpPad(EGenericObject* jumpPad)
{
    // the pushes may change the list (a person that leaves); walk a copy
    const std::vector<int32_t> others = mOtherOccupants;
    for (int32_t id : others)
    {
        EPerson* person = FindPerson(id);
        if (person == nullptr || (person->GetFlags() & kObjectFlagBlocked) != 0 || person->IsPhysicsDriven())
            continue;
        const EAction* head = person->GetCurrentAction();
        // A person without a current action passes this test and is sent out as well.
        if (head != nullptr && !head->IsInterruptible())
            continue;
        ActionPush::PushByName(*person, 4, "EActionLeaveHouseByJumppad",
                               [this, jumpPad](EAction& action, EGenericObject* owner)
                               { return action.InitLeaveByJumpPad(owner, this, jumpPad); });
    }
}

// ---- Prototype and jump-pad target ----

const EOpenHousePrototype* EOpenHouse::GetHousePrototype() const
{
    // The type is checked before the static_cast because the constructor accepts any EPrototype;
    // callers must therefore expect null and have an answer of their own for it.
    const EPrototype* prototype = GetPrototype();
    if (prototype == nullptr || prototype->GetType() != EPrototype::kTypeOpenHouse)
        return nullptr;
    return static_cast<const EOpenHousePrototype*>(prototype);
}

bool EOpenHouse::HasJumpPadTarget() const
{
    const EOpenHousePrototype* prototype = GetHousePrototype();
    return prototype != nullptr && prototype->mJumppadUsed;
}

kit::Vector EOpenHouse::GetJumpPadTargetPosition() const
{
    const EOpenHousePrototype* prototype = GetHousePrototype();
    if (prototype == nullptr)
        return kit::Vector{0.0f, 0.0f, 0.0f, 1.0f};
    const float* local = prototype->mJumppadPosition;
    // The prototype stores the pad position relative to the house, so it is turned by the house's
    // rotation and then moved by its position. The ground height is taken last, at the final world
    // x and y.
    return OnGround(mRotation * kit::Vector(local[0], local[1], local[2]) + mPosition);
}

kit::Matrix3 EOpenHouse::GetJumpPadTargetRotation() const
{
    const EOpenHousePrototype* prototype = GetHousePrototype();
    if (prototype == nullptr)
        return kit::Matrix3{};
    kit::Matrix3 target;
    std::copy(std::begin(prototype->mJumppadOrientation), std::end(prototype->mJumppadOrientation),
              std::begin(target.m));
    return target * mRotation;
}

// ---- Target points ----

kit::Vector EOpenHouse::GetCommandTargetPosition(const EActor* unit, int32_t kind,
                                                 kit::Vector* directionOut) const
{
    // A case that finds its point returns at once, and whatever breaks out of the switch gets the
    // generic answer. For the basket kind directionOut is not written, so a caller must not count
    // on it being filled.
    switch (kind)
    {
    case kTargetEntrance:
    {
        const kit::Vector point =
            OnGround(GetDoorPosition(GetEntranceDoorId(), kit::Vector(0.0f, 0.0f, 0.0f)));
        if (directionOut != nullptr)
            *directionOut = DirectionTo(unit, point);
        return point;
    }
    case kTargetWindowParking:
        return GetWindowParkingPoint(unit, directionOut);
    case kTargetBasket:
        return GetEntrancePosition(true);
    case EHouse::kCannonAimKind:
    {
        kit::Vector point;
        // A failed search is not an error: the cannon kind then drops to the generic answer below,
        // just like an unknown kind.
        if (EHouse::FindCannonAimPoint(*this, unit, point))
            return point;
        break;
    }
    default:
        break;
    }
    return EGenericObject::GetCommandTargetPosition(unit, kind, directionOut);
}

kit::Vector EOpenHouse::GetWindowParkingPoint(const EActor* unit, kit::Vector* directionOut) const
{
    const EOpenHousePrototype* prototype = GetHousePrototype();
    const EPrototypeDoor* door = prototype != nullptr ? prototype->FindEntranceDoor() : nullptr;
    // Without an entrance door there is no window to park at. The caller gets the house's own
    // position and directionOut keeps its old value.
    if (door == nullptr)
    {
        ConsolePrintf("?door not found for ETP_ENTRY_WINDOW_PARKING");
        return mPosition;
    }
    const float radius = unit != nullptr ? unit->GetRadius2D() : kDefaultUnitRadius;
    // The sight line ends one unit radius in front of the door, not in the doorway itself, so a
    // larger vehicle is tested against a point further out.
    const kit::Vector window = GetDoorPosition(door->mId, kit::Vector(radius, 0.0f, 0.0f));

    // sideways steps 0, 0, -1, 1, ... -4, 4: the first candidate that sees
    // the window, else the last
    kit::Vector candidate;
    for (int32_t i = 0; i < kParkingCandidates; ++i)
    {
        // Integer division pairs the steps, and odd i goes to the positive side: i = 4 gives k =
        // -2 and 256 to one side, i = 5 gives k = 2 and 256 to the other.
        const int32_t k = (i % 2 != 0) ? i / 2 : -(i / 2);
        const kit::Vector local(kParkingAhead, kParkingStep * static_cast<float>(k), 0.0f);
        // The offset is first turned and moved by the door within the house, then by the house
        // within the world; swapping the two would put the candidates in the wrong place for a
        // rotated house.
        candidate = mRotation * (door->mRotation * local + door->mPosition) + mPosition;
        if (kit::GetCollisionToolkit().TraceLine(candidate, window, -1, nullptr, nullptr, nullptr) != 0)
            break;
    }
    // The direction is taken to the candidate at the height used for the sight test, while the
    // returned point is set down on the ground.
    if (directionOut != nullptr)
        *directionOut = DirectionTo(unit, candidate);
    return OnGround(candidate);
}

// ---- Interior view ----

bool EOpenHouse::ShouldShowInterior(int32_t player) const
{
    // Forcing and a docked basket come before every other rule, so they show the interior even
    // when the Accessible flag is clear.
    if (mInteriorForced != 0 || mBasketAtHouse != 0)
        return true;
    const bool network = InNetworkGame();
    if (network || MultiplayerRulesApply())
    {
        // Under multiplayer rules a house that is not accessible stays closed, whoever is inside.
        if ((mFlags & kFlagAccessible) == 0)
            return false;
        if (!mSquadOccupants.empty())
            return true;
        for (int32_t id : mOtherOccupants)
        {
            // Persons of the other list open the view only here, and only from the injured state
            // upwards; unhurt ones do not reveal the inside.
            const EPerson* person = FindPerson(id);
            if (person != nullptr && person->mLifeState >= kPersonInjured)
                return true;
        }
        if (IsBurning() && mExtinguishView > 0)
            return true;
    }
    for (int32_t id : mSquadOccupants)
    {
        const EPerson* person = FindPerson(id);
        if (person != nullptr && person->mLifeState == kPersonHealthy &&
            (!network || person->GetOwner() == player))
            return true;
    }
    return false;
}

bool EOpenHouse::IsInteriorShown() const
{
    const QOR::Game* game = RunningGame();
    // mInteriorShown describes the view on this machine. While a command of a remote player runs,
    // the rule is worked out for that player instead, so the answer does not depend on what is
    // shown locally.
    if (game != nullptr && game->IsRemoteCommandActive())
        return ShouldShowInterior(game->GetActingPlayerIndex());
    return mInteriorShown != 0;
}

void EOpenHouse::UpdateEntrance()
{
    const QOR::Game* game = RunningGame();
    const int32_t player = InNetworkGame() && game != nullptr ? game->GetLocalPlayerIndex() : 0;
    if (!ShouldShowInterior(player))
    {
        // Harmless to repeat in each frame: CloseEntrance returns at once when the interior is
        // already closed or is forced open.
        CloseEntrance(true);
        return;
    }
    // Already shown, so the upper part is not hidden again and the door is not asked to open a
    // second time.
    if (mInteriorShown != 0)
        return;
    mInteriorShown = 1;
    ShowUpperPart(false);
    OpenDoor(GetEntranceDoorId());
}

void EOpenHouse::OpenInterior(bool openEntrance)
{
    if (mInteriorShown != 0)
        return;
    mInteriorShown = 1;
    ShowUpperPart(false);
    if (openEntrance)
        OpenDoor(GetEntranceDoorId());
}

void EOpenHouse::CloseEntrance(bool closeEntrance)
{
    // A forced interior cannot be closed from here; the force has to be taken off first.
    if (mInteriorShown == 0 || mInteriorForced != 0)
        return;
    mInteriorShown = 0;
    ShowUpperPart(true);
    // ShowUpperPart does not touch the wall models, so they are made visible again separately.
    for (auto& [id, wall] : mWallModels)
    {
        (void)id;
        if (wall.mEntity != nullptr)
            ShowPart(wall, true);
    }
    if (closeEntrance)
        CloseDoor(GetEntranceDoorId());
    // ShowPart has just made the walls visible again, so a house that is being held invisible must
    // be hidden once more after them.
    if (mVisibilityHeld)
        MakeInvisible();
}

void EOpenHouse::SetInteriorForced(bool forced, bool door, bool closeOtherwise)
{
    // The flag must change before the calls below: CloseEntrance refuses while it is set. When the
    // force is lifted without closeOtherwise, the view stays as it is until the next update
    // applies the rule.
    mInteriorForced = forced ? 1 : 0;
    if (forced)
        OpenInterior(door);
    else if (closeOtherwise)
        CloseEntrance(door);
}

void EOpenHouse::ShowUpperPart(bool show)
{
    if (IsEditorMode())
    {
        // In the editor a repeated value stops here; in the game each call goes through and
        // applies the state to the parts again.
        if ((show ? 1 : 0) == mLastUpperPartShown)
            return;
        mLastUpperPartShown = show ? 1 : 0;
    }
    ShowPart(mCeilingModel, show);

    const EOpenHousePrototype* prototype = GetHousePrototype();
    const EPrototypeDoor* entrance = prototype != nullptr ? prototype->FindEntranceDoor() : nullptr;
    if (entrance != nullptr)
    {
        // Heights are compared within the prototype, so where the house stands does not matter.
        // With the entrance at 50, children above 175 and lights above 425 belong to the upper
        // part; one exactly at the limit does not.
        const float height = entrance->mPosition.z;
        for (const auto& child : prototype->GetChildren())
        {
            if (child == nullptr || child->mPosition.z <= height + kUpperChildMargin)
                continue;
            const auto model = mChildModels.find(child->mId);
            if (model != mChildModels.end())
                ShowPart(model->second, show);
        }
        for (const auto& light : mLights)
        {
            const PrototypeLight* definition = light != nullptr ? light->GetDefinition() : nullptr;
            if (definition == nullptr || definition->mOffset.z <= height + kUpperLightMargin)
                continue;
            bool on = false;
            if (show)
            {
                // A light comes back on only if it was on before: a remembered 0 keeps it off, and
                // a light with no remembered state is switched on.
                const auto remembered = mLightStates.find(light->GetLightId());
                on = remembered == mLightStates.end() || remembered->second != 0;
            }
            light->SetEnabled(on);
        }
    }
    if (mVisibilityHeld)
        MakeInvisible();
}

// ---- House lights ----

void EOpenHouse::SetHouseLightMode(int32_t mode)
{
    // Done even when the mode stays the same, so a caller that repeats its mode keeps the lights
    // of the visible dummy updated.
    if (mode == 1 && mHouseLight1 != nullptr)
        mHouseLight1->UpdateLights(false);
    else if (mode == 2 && mHouseLight2 != nullptr)
        mHouseLight2->UpdateLights(false);
    if (mode == mHouseLightMode)
        return;
    mHouseLightMode = mode;

    if (mode == 0)
    {
        for (const std::unique_ptr<EObject>* light : {&mHouseLight1, &mHouseLight2})
        {
            if (*light != nullptr)
                (*light)->Hide();
        }
        return;
    }
    // Keeps the file index below at 0 or 1, as the table has just two entries.
    if (mode != 1 && mode != 2)
        return;
    std::unique_ptr<EObject>& shown = mode == 1 ? mHouseLight1 : mHouseLight2;
    std::unique_ptr<EObject>& other = mode == 1 ? mHouseLight2 : mHouseLight1;
    if (shown == nullptr)
    {
        EPrototypeManager* manager = EPrototypeManager::GetInstance();
        EPrototype* prototype =
            manager != nullptr ? manager->GetPrototype(BLWString(kHouseLightFiles[mode - 1])) : nullptr;
        if (prototype == nullptr)
            return;
        // A dummy is built on first use and then kept; later mode changes only hide or show it,
        // until the house is destroyed.
        shown = std::make_unique<EObject>(prototype);
        shown->InitInstance();
        shown->SwitchAllLightsOn();
    }
    if (other != nullptr)
        other->Hide();
    shown->Show();
    // The basket point depends on no acting unit, so null is enough here.
    kit::Vector position = GetCommandTargetPosition(nullptr, kTargetBasket, nullptr);
    position.z += kHouseLightLift;
    shown->SetPosition(position);
    shown->UpdateLights(true);
}

// ---- Per-frame update ----

bool EOpenHouse::Update()
{
    // Shared by all open houses, so the profiling element is added once and not for each house.
    static bool registered = false;
    if (!registered)
    {
        registered = true;
        kit::GetProfiling().AddElement("Openhouse update");
    }
    // Counted down ahead of the generic update, whose early return would otherwise hold the
    // extinguishing view open.
    if (mExtinguishView > 0)
        --mExtinguishView;
    // When the generic update returns true the frame ends here for the house, and neither the
    // doors nor the entrance are touched.
    if (EGenericObject::Update())
        return true;
    UpdateDoorSwings();
    // a shown interior closes as soon as its rule fails
    if (IsInteriorShown())
        UpdateEntrance();
    return false;
}

bool EOpenHouse::UpdateClient()
{
    if (EGenericObject::UpdateClient())
        return true;
    // A client moves the doors itself in each frame, again only when the generic update has not
    // ended the frame.
    UpdateDoorSwings();
    if (IsInteriorShown())
        UpdateEntrance();
    return false;
}
