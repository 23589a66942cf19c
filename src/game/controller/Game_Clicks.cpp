// The mouse in the world: the two buttons under both click systems, the
// click that selects or orders, picking the object under the cursor, the
// drag selection with its frame, and the selection changes that a serving
// game mirrors to its clients.

#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/controller/ClickHooks.h"
#include "game/controller/Game.h"
#include "game/controller/GameHooks.h"
#include "game/events/MPSelectionEvents.h"
#include "game/objects/CommandBarHooks.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLWorldQuery.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitCollision.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitInput.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitModel.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace
{

constexpr const char* kClickSound = "mod:Audio/FX/misc/Buttonklick01.wav";
constexpr const char* kErrorSound = "mod:Audio/FX/misc/error.wav";
// A drag frame up to this many pixels wide and high is a click.
constexpr float kClickPixels = 2.0f;
// What the ray pick traces: houses, objects and vehicles (persons are
// picked by their screen boxes first).
constexpr int32_t kRayPickKinds = kActorObject | kActorHouse | kActorOpenHouse | kActorVehicle;
constexpr float kFrameDepth = -0.95f;

bool KeyDown(const char* name)
{
    // A name without a key code gives a negative number; it counts as not pressed and never
    // reaches the keyboard query.
    const int32_t code = kit::FindKeyCode(name);
    return code >= 0 && kit::GetInputDeviceManager().GetKeyboard().IsKeyDown(code);
}

bool CtrlDown()
{
    return KeyDown("LCtrl") || KeyDown("RCtrl");
}

bool ShiftDown()
{
    return KeyDown("LShift") || KeyDown("RShift");
}

// An unset hook counts as "no". The test also matters because calling an empty std::function
// throws.
bool HookSays(const std::function<bool()>& hook)
{
    return hook && hook();
}

void Call(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

void ShowInInfoBar(EGenericObject* object)
{
    if (const auto& hook = GetClickHooks().showInInfoBar)
        hook(object);
}

// Null means either that no hook is installed or that the hook reports no armed command; callers
// treat both alike.
ECommand* Armed()
{
    const auto& hook = GetCommandBarHooks().armedCommand;
    return hook ? hook() : nullptr;
}

void Disarm()
{
    if (const auto& hook = GetCommandBarHooks().setArmedCommand)
        hook(nullptr);
}

void PlayLocal(const char* sample)
{
    if (EGameSound* sound = EGameSound::GetInstance())
        sound->PlaySample2DLocal(BLWString(sample), false);
}

// An installed hook replaces the mouse device entirely, so both buttons and the drag start read
// the same cursor source.
void CursorPosition(float& x, float& y)
{
    if (const auto& hook = GetClickHooks().cursorPosition)
    {
        hook(&x, &y);
        return;
    }
    const kit::Mouse& mouse = kit::GetInputDeviceManager().GetMouse();
    x = mouse.GetX();
    y = mouse.GetY();
}

// The world point under the screen point: the first thing the view ray
// meets, else the ray's far end.
kit::Vector WorldPointAt(float x, float y)
{
    BLTraceHit hit;
    if (TraceFromScreen(x, y, kBLTraceEngine | kBLTracePhysics, &hit, -1, nullptr))
        return kit::Vector(hit.point.x, hit.point.y, hit.point.z, 1.0f);
    kit::Vector start;
    kit::Vector end;
    ScreenToWorldRay(x, y, start, end);
    return kit::Vector(end.x, end.y, end.z, 1.0f);
}

// The entity test at the end is a promise to the picking code: it dereferences GetEntity() without
// checking again once this returned true.
bool IsShown(const EGenericObject& object)
{
    return !object.IsHidden() && (object.mFlags & kObjectFlagInvisible) == 0 && object.GetEntity() != nullptr;
}

// A person or vehicle that a click may select.
bool IsSelectableUnit(const EGenericObject* object)
{
    return object != nullptr && object->mSelectable &&
           (object->GetType() == kActorPerson || object->GetType() == kActorVehicle);
}

// The identifier of the object that carries this one; -1 none.
int32_t CarrierIdOf(const EGenericObject& object)
{
    // The general carrier id wins; a person's own mCarrierId is read only when the general one is
    // -1. The cast is valid because the type was tested first.
    if (object.GetCarrierId() != -1)
        return object.GetCarrierId();
    if (object.GetType() == kActorPerson)
        return static_cast<const EPerson&>(object).mCarrierId;
    return -1;
}

// Goes up one level only. An id whose object is no longer in the scene falls back to the object
// itself, so the result is not null as long as the argument is not null.
EGenericObject* CarrierOrSelf(const EScene& scene, EGenericObject* object)
{
    const int32_t carrierId = CarrierIdOf(*object);
    if (carrierId == -1)
        return object;
    EGenericObject* carrier = scene.GetGenericObject(carrierId);
    return carrier != nullptr ? carrier : object;
}

// The screen rectangle round the 8 corners of the entity's collision box;
// false when the box is missing or a corner lies behind the camera.
bool ScreenBoxOf(const kit::Entity& entity, float& left, float& top, float& right, float& bottom)
{
    const kit::Model* model = entity.GetModel();
    if (model == nullptr)
        return false;
    const kit::BoundingBox& box = model->GetCollisionBoundingBox();
    if (!box.IsValid())
        return false;
    const kit::Camera& camera = kit::GetMainCamera();
    const kit::Vector forward = camera.GetRotationMatrix().Column(0);
    for (int32_t corner = 0; corner < 8; ++corner)
    {
        // The three low bits of the index choose min or max per axis: corner 5 is binary 101 and
        // takes max x, min y and max z.
        const kit::Vector local((corner & 1) != 0 ? box.max.x : box.min.x,
                                (corner & 2) != 0 ? box.max.y : box.min.y,
                                (corner & 4) != 0 ? box.max.z : box.min.z);
        const kit::Vector world = entity.GetRotationMatrix() * local + entity.GetPosition();
        // The dot product is the depth along the view direction. A point at or behind the camera
        // has no usable screen position, so one such corner rejects the whole box. The outputs may
        // be partly written by then, so callers must not read them after false.
        if ((world - camera.GetPosition()).Dot(forward) <= 0.0f)
            return false;
        float x = 0.0f;
        float y = 0.0f;
        if (!ProjectToScreen(world, x, y))
            return false;
        // The first corner seeds all four edges; otherwise the caller's starting values, such as
        // 0, would be mixed into the minimum and maximum.
        if (corner == 0)
        {
            left = right = x;
            top = bottom = y;
            continue;
        }
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    return true;
}

// The stem of a group member's name: without its last 5 characters.
BLWString NameStem(const BLWString& name)
{
    // "Guard_0012" has 10 characters and gives "Guard". A name of 5 characters or fewer gives an
    // empty stem, which IsLookAlike takes as no stem at all.
    const int32_t length = name.Length();
    return length > 5 ? name.Left(length - 5) : BLWString();
}

// The clicked object must be a person or a vehicle, since whatever is not a vehicle is cast to
// EPerson below. Comparing the types first makes the casts of the second object valid too.
bool IsLookAlike(const EGenericObject& clicked, const EGenericObject& other)
{
    if (&clicked == &other || other.GetType() != clicked.GetType() || !other.mSelectable ||
        (other.mFlags & kObjectFlagExcluded) != 0 || !other.IsOnVisibleCell())
        return false;
    if (clicked.GetType() == kActorVehicle)
        return static_cast<const EVehicle&>(other).GetFunctionType() ==
               static_cast<const EVehicle&>(clicked).GetFunctionType();
    const auto& person = static_cast<const EPerson&>(clicked);
    const auto& candidate = static_cast<const EPerson&>(other);
    if (candidate.GetRoleType() != person.GetRoleType())
        return false;
    // Equal names match before stems are compared, so names too short to have a stem can still
    // match each other.
    if (candidate.GetName() == person.GetName())
        return true;
    const BLWString stem = NameStem(person.GetName());
    // Without the empty test, two different short names would match through their equal empty
    // stems.
    return !stem.IsEmpty() && NameStem(candidate.GetName()) == stem;
}

} // namespace

namespace QOR
{

// A positive value is the press and a negative one the release. The press can only begin a drag;
// the release does the work through OnLeftClick, which then decides between a frame and a plain
// click. The tests run from video to pending orders to HUD to world, and the first that applies
// uses up the event.
void Game::OnLeftButton(float value)
{
    const ClickHooks& hooks = GetClickHooks();
    if (value > 0.0f)
        PlayLocal(kClickSound);
    // Only the release stops the video and ends here; the press goes on to the checks below.
    if (HookSays(hooks.fullscreenVideoPlaying) && value < 0.0f)
    {
        Call(hooks.stopFullscreenVideo);
        return;
    }
    if (mMission == nullptr || mInputLocked)
        return;
    const bool leftClickSystem = k7_leftclicksystem.GetBool();
    const bool overHud = HookSays(hooks.cursorOverHud);
    // In the right click system, a left release in the world drops the pending orders. Over the
    // HUD they stay pending. In the left click system this branch is skipped, because there
    // OnLeftClick places them.
    if (!leftClickSystem && mPendingAircraftOrders && !overHud && value < 0.0f)
    {
        if (HookSays(hooks.pendingOrdersBlocked))
            return;
        // Difficulty below 2, outside freeplay, network games and cutscenes. It only silences the
        // error sound; the orders are cancelled either way.
        const bool beginnerHelp = k7_difficulty.GetInt() < 2 && !mIsFreeplay &&
                                  !IsNetworkGameType(mGameType) &&
                                  !mMission->GetCutsceneController().IsCutsceneRunning();
        if (!beginnerHelp)
            PlayLocal(kErrorSound);
        CancelPendingOrders();
        return;
    }
    // A release over the HUD never reaches OnLeftClick, so the drag has to be ended here, or
    // mDragActive and the frame would outlive the button.
    if (overHud)
    {
        Call(hooks.closePopupIfOutside);
        EndDrag();
        return;
    }
    if (value < 0.0f)
    {
        float x = 0.0f;
        float y = 0.0f;
        CursorPosition(x, y);
        OnLeftClick(x, y);
        return;
    }
    if (value > 0.0f && mDragAllowed)
    {
        // An armed command other than a ground move needs the click for its target, so no frame is
        // started for it.
        ECommand* armed = Armed();
        if (armed == nullptr || ECommandManager::IsGroundMoveCommand(armed))
            BeginDragSelection();
    }
}

// Called for the left release, and also by OnRightClick when the left click system had nothing
// selected. Pending orders come first, then a drag frame, then a command, and selection only if
// none of these used the click.
void Game::OnLeftClick(float x, float y)
{
    EScene* scene = EScene::GetInstance();
    const bool leftClickSystem = k7_leftclicksystem.GetBool();
    // Placing the orders uses up the click, so the selection stays as it was.
    if (leftClickSystem && mPendingAircraftOrders)
    {
        HandPendingOrdersTo(WorldPointAt(x, y));
        mOrderStack.CancelPending();
        EndDrag();
        Call(GetGameHooks().endOrderPlacement);
        return;
    }
    if (mDragAllowed)
    {
        // A frame of 2 pixels or less in both directions is not finished as a drag; it is ended
        // below and the release goes on as a click.
        if (mDragActive && DragFrameIsLarge())
        {
            FinishDragSelection();
            return;
        }
        EndDrag();
        if (leftClickSystem)
        {
            // A command that was issued uses the click: it is disarmed and the selection stays
            // untouched. Only a false result lets the click go on to select.
            if (IssueCommandAtCursor(x, y, true))
            {
                Disarm();
                return;
            }
        }
        else
        {
            Call(GetGameHooks().closeInfoBar);
        }
    }
    if (scene == nullptr)
        return;

    EGenericObject* object = PickObjectAt(x, y);
    // PickObjectAt returns a person found by its screen box without looking for a carrier, so this
    // step is needed to select the carrier instead of the person inside.
    if (object != nullptr)
        object = CarrierOrSelf(*scene, object);
    if (!IsSelectableUnit(object))
    {
        // Clicking empty ground deselects only in the right click system; in the left click system
        // the right button does that.
        if (!leftClickSystem)
        {
            scene->ClearSelection(false);
            Call(GetGameHooks().closeInfoBar);
        }
        return;
    }

    // Ctrl toggles the one unit and leaves the rest of the selection alone.
    if (CtrlDown())
    {
        const size_t before = scene->GetSelection().size();
        if (object->IsSelected())
            scene->RemoveFromSelection(object);
        else
            scene->AddToSelection(object, true);
        // The info bar follows only when the count has just become one, as from two to one or from
        // none to one. If it was one before and still is, nothing is shown anew.
        if (scene->GetSelection().size() == 1 && before != 1)
            ShowInInfoBar(scene->GetSelection().front());
        return;
    }
    scene->ClearSelection(false);
    // Shift replaces the selection with the clicked unit and its look-alikes. A person that is not
    // commandable is selected alone.
    if (ShiftDown() && !HookSays(GetClickHooks().cameraSpecialMode))
    {
        scene->AddToSelection(object, true);
        const bool byKind = object->GetType() == kActorVehicle || object->IsCommandable();
        if (!byKind)
            return;
        // The matches are collected first and added afterwards, so that no selection code runs
        // while the actor map is being walked.
        std::vector<EGenericObject*> alike;
        {
            const EScene::ActorMap& objects = scene->GetGenericObjects();
            for (auto* node = objects.First(); node != nullptr; node = objects.Next(node))
            {
                EGenericObject* other = EActor::AsGenericObject(node->mValue);
                if (other != nullptr && !other->IsHidden() && IsLookAlike(*object, *other))
                    alike.push_back(other);
            }
        }
        for (EGenericObject* other : alike)
            scene->AddToSelection(other, false);
        return;
    }
    scene->AddToSelection(object, true);
    if (scene->GetSelection().size() == 1)
        ShowInInfoBar(scene->GetSelection().front());
}

// Unlike the left button, this one acts on the press; apart from pending orders in the left click
// system, a release does nothing.
void Game::OnRightButton(float value)
{
    const ClickHooks& hooks = GetClickHooks();
    if (value > 0.0f)
        PlayLocal(kClickSound);
    if (mMission == nullptr)
        return;
    if (k7_leftclicksystem.GetBool() && mPendingAircraftOrders)
    {
        Call(GetGameHooks().endOrderPlacement);
        Call(GetGameHooks().refreshUnitLists);
        // The press clears the flag, so its own release does not enter this branch again unless
        // new orders became pending meanwhile.
        if (value > 0.0f)
        {
            mPendingAircraftOrders = false;
            mOrderStack.CancelPending();
        }
        return;
    }
    if (value > 0.0f && !HookSays(hooks.hudCapturesCursor))
    {
        Call(hooks.closePopupUnlessPinned);
        float x = 0.0f;
        float y = 0.0f;
        CursorPosition(x, y);
        OnRightClick(x, y);
    }
}

void Game::OnRightClick(float x, float y)
{
    EScene* scene = EScene::GetInstance();
    const bool leftClickSystem = k7_leftclicksystem.GetBool();
    // Must be read before the selection is cleared below, because the last step of the left click
    // system depends on it.
    const bool hadSelection = scene != nullptr && !scene->GetSelection().empty();
    if (leftClickSystem)
    {
        if (scene != nullptr)
            scene->ClearSelection(false);
        Call(GetGameHooks().closeInfoBar);
        ECommand* armed = Armed();
        // An armed command that needs a target ends the click here, whatever IssueCommandAtCursor
        // returns, and it is not disarmed.
        if (armed != nullptr && !ECommandManager::IsGroundMoveCommand(armed))
        {
            IssueCommandAtCursor(x, y, false);
            return;
        }
    }
    else if (IssueCommandAtCursor(x, y, true))
    {
        Disarm();
        return;
    }
    // For clicks from OnRightButton this serves the right click system only, since pending orders
    // of the left click system were dealt with there.
    if (mPendingAircraftOrders)
    {
        PlaceOrdersAt(WorldPointAt(x, y));
        return;
    }
    if (leftClickSystem)
    {
        // the selection as it was before this click decides
        if (!hadSelection)
        {
            OnLeftClick(x, y);
            EndDrag();
        }
        else if (mDragAllowed)
        {
            if (scene != nullptr)
                scene->ClearSelection(false);
            Call(GetGameHooks().closeInfoBar);
        }
        return;
    }
    // The second attempt of the right click system, now with false. It is reached only when the
    // first one returned false and no orders were pending.
    IssueCommandAtCursor(x, y, false);
}

// Fills hits with at most 16 objects, nearest first, and returns how many; the remaining slots are
// null. The argument kinds is a bit mask of actor types. mTraceInfo gets the entity of each hit at
// the same index.
int32_t Game::TraceObjectsAt(float x, float y, int32_t kinds, std::array<EGenericObject*, 16>& hits,
                             kit::Vector& rayStart)
{
    mTraceInfo.fill(nullptr);
    hits.fill(nullptr);
    EScene* scene = EScene::GetInstance();
    kit::Vector rayEnd;
    // Computed before the scene test, so the caller gets a ray start even when the result is 0.
    ScreenToWorldRay(x, y, rayStart, rayEnd);
    if (scene == nullptr)
        return 0;
    std::vector<std::pair<float, EGenericObject*>> found;
    const EScene::ActorMap& objects = scene->GetGenericObjects();
    for (auto* node = objects.First(); node != nullptr; node = objects.Next(node))
    {
        EGenericObject* object = EActor::AsGenericObject(node->mValue);
        if (object == nullptr || (object->GetType() & kinds) == 0 || !IsShown(*object))
            continue;
        kit::TraceHit hit;
        if (kit::CollisionToolkit::TraceEntity(*object->GetEntity(), rayStart, rayEnd, hit))
            found.emplace_back(hit.distance, object);
    }
    // Compares distances only, and the stable sort keeps objects at equal distance in map order.
    // Distances 12, 5 and 9 come out as 5, 9 and 12.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Cutting after the sort keeps the nearest ones: of 20 hits, the 4 farthest are dropped.
    const size_t count = std::min(found.size(), hits.size());
    for (size_t i = 0; i < count; ++i)
    {
        hits[i] = found[i].second;
        mTraceInfo[i] = found[i].second->GetEntity();
    }
    return static_cast<int32_t>(count);
}

// Works in two stages. A person wins only if the cursor lies in exactly one screen box; with none
// or several, the ray decides among the kinds in kRayPickKinds. Null means no hit or no scene.
EGenericObject* Game::PickObjectAt(float x, float y)
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return nullptr;

    // persons are small: their screen boxes come first
    EGenericObject* boxed = nullptr;
    int32_t boxes = 0;
    {
        const EScene::ActorMap& objects = scene->GetGenericObjects();
        for (auto* node = objects.First(); node != nullptr; node = objects.Next(node))
        {
            EGenericObject* object = EActor::AsGenericObject(node->mValue);
            if (object == nullptr || object->GetType() != kActorPerson || !IsShown(*object) ||
                (object->mFlags & kObjectFlagExcluded) != 0)
                continue;
            float left = 0.0f;
            float top = 0.0f;
            float right = 0.0f;
            float bottom = 0.0f;
            if (!ScreenBoxOf(*object->GetEntity(), left, top, right, bottom))
                continue;
            if (x >= left && x <= right && y >= top && y <= bottom)
            {
                boxed = object;
                ++boxes;
            }
        }
    }
    if (boxes == 1)
        return boxed;

    std::array<EGenericObject*, 16> hits{};
    kit::Vector rayStart;
    const int32_t count = TraceObjectsAt(x, y, kRayPickKinds, hits, rayStart);
    if (count == 0)
        return nullptr;
    // The nearest hit is the default. Among several, the farthest one with mMouseOverState above 3
    // replaces it: distances 5, 9 and 14 with states 0, 4 and 5 choose the one at 14.
    EGenericObject* chosen = hits[0];
    if (count >= 2)
    {
        float farthest = -1.0f;
        for (int32_t i = 0; i < count; ++i)
        {
            EGenericObject* hit = hits[static_cast<size_t>(i)];
            if (hit->GetEntity() == nullptr || hit->mMouseOverState <= 3)
                continue;
            // Measured to the object's position, not to the point where the ray met it, so this
            // order can differ from the order of the hits.
            const float distance = (hit->GetWorldPosition() - rayStart).Length();
            if (distance > farthest)
            {
                farthest = distance;
                chosen = hit;
            }
        }
    }
    return CarrierOrSelf(*scene, chosen);
}

void Game::BeginDragSelection()
{
    if (!mDragAllowed)
        return;
    float x = 0.0f;
    float y = 0.0f;
    CursorPosition(x, y);
    // Both ends are kept as world points and projected again at each use, so the frame follows the
    // scene if the camera moves. Equal ends mean a frame of size zero at first.
    mDragStart = WorldPointAt(x, y);
    mDragEnd = mDragStart;
    // If drag selection is switched off, mDragActive is not set here, and the release is handled
    // as a plain click.
    if (mDragSelectEnabled)
        mDragActive = true;
}

bool Game::DragFrameIsLarge() const
{
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
    ProjectToScreen(mDragStart, x1, y1);
    ProjectToScreen(mDragEnd, x2, y2);
    // One direction is enough: 5 pixels wide and 0 high is a drag, while exactly 2 by 2 is still a
    // click.
    return std::fabs(x2 - x1) > kClickPixels || std::fabs(y2 - y1) > kClickPixels;
}

bool Game::IsDragFrameShown() const
{
    return mSelectRectObject != nullptr && mSelectRectObject->GetVisibleBitmask() != 0;
}

void Game::SetDeselectEnabled(bool enabled)
{
    // Switching off ends a running drag at once, so no frame stays on screen. While it is off,
    // OnLeftClick skips both the drag and the command step.
    mDragAllowed = enabled;
    if (!enabled)
        EndDrag();
}

// Clears the flag and hides the frame but leaves mDragStart and mDragEnd alone;
// FinishDragSelection reads them after calling this.
void Game::EndDrag()
{
    mDragActive = false;
    if (mSelectRectObject != nullptr)
        mSelectRectObject->SetVisibleBitmask(0);
}

void Game::FinishDragSelection()
{
    if (!mDragActive || !mDragAllowed)
        return;
    EndDrag();
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
    ProjectToScreen(mDragStart, x1, y1);
    ProjectToScreen(mDragEnd, x2, y2);
    // A copy, not a reference: the next call changes the scene's selection, and the comparison
    // needs the old state.
    const EScene::Selection before = scene->GetSelection();
    const bool hitSelected = scene->SelectInRectangle(x1, y1, x2, y2);
    const bool changed = scene->GetSelection() != before;
    // The first call shows whether the frame caught anything. If so and Ctrl is up, the old
    // selection is cleared and the frame applied again, so that only its contents remain. With
    // Ctrl the first result stands, and a frame that caught nothing leaves the selection as it
    // was.
    if ((changed || hitSelected) && !CtrlDown())
    {
        scene->ClearSelection(false);
        scene->SelectInRectangle(x1, y1, x2, y2);
    }
    if (scene->GetSelection().size() > 1 && !IsEditorMode())
        Call(GetClickHooks().orderSelection);
    if (scene->GetSelection().size() == 1)
        ShowInInfoBar(scene->GetSelection().front());
    else if (!k7_leftclicksystem.GetBool())
        Call(GetGameHooks().closeInfoBar);
}

void Game::DrawDragFrame()
{
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
    ProjectToScreen(mDragStart, x1, y1);
    ProjectToScreen(mDragEnd, x2, y2);
    if (std::fabs(x2 - x1) < kClickPixels && std::fabs(y2 - y1) < kClickPixels)
        return;
    int32_t width = 0;
    int32_t height = 0;
    kit::GetMainRenderContext().GetSize(width, height);
    if (width <= 0 || height <= 0)
        return;
    // Maps pixels to -1..1. At a width of 800, pixel 0 gives -1, 400 gives 0 and 800 gives 1. The
    // y axis is flipped: the top row gives 1 and the bottom edge -1.
    const auto toX = [width](float px) { return px / static_cast<float>(width) * 2.0f - 1.0f; };
    const auto toY = [height](float py) { return 1.0f - py / static_cast<float>(height) * 2.0f; };
    // The drag may run in any direction; sorting the edges keeps the corner order and the inward
    // offsets below valid.
    const float left = std::min(x1, x2);
    const float right = std::max(x1, x2);
    const float top = std::min(y1, y2);
    const float bottom = std::max(y1, y2);
    // a frame one pixel wide: outer and inner corner by turns round the
    // rectangle and back to the start
    const float corners[5][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
    const float inner[5][2] = {{left + 1.0f, top + 1.0f},
                               {right - 1.0f, top + 1.0f},
                               {right - 1.0f, bottom - 1.0f},
                               {left + 1.0f, bottom - 1.0f},
                               {left + 1.0f, top + 1.0f}};
    for (size_t i = 0; i < 5; ++i)
    {
        // Outer corners take the even slots and inner ones the odd slots, so i = 2 fills 4 and 5
        // with the bottom right pair. The fifth pair repeats the first to close the ring; the
        // array must hold at least 10 vertices.
        SelectRectVertex& outer = mSelectRectVertices[i * 2];
        outer.x = toX(corners[i][0]);
        outer.y = toY(corners[i][1]);
        outer.z = kFrameDepth;
        SelectRectVertex& in = mSelectRectVertices[i * 2 + 1];
        in.x = toX(inner[i][0]);
        in.y = toY(inner[i][1]);
        in.z = kFrameDepth;
    }
    if (mSelectRectMesh != nullptr)
    {
        const auto count = static_cast<int32_t>(mSelectRectVertices.size());
        // A failed lock returns null; then nothing is copied and there is nothing to unlock.
        if (uint8_t* data = mSelectRectMesh->LockVertices(0, count))
        {
            std::copy_n(reinterpret_cast<const uint8_t*>(mSelectRectVertices.data()),
                        sizeof(SelectRectVertex) * mSelectRectVertices.size(), data);
            mSelectRectMesh->UnlockVertices();
        }
    }
    // Made visible only after the new vertices are written, so that the frame does not appear with
    // its previous shape.
    if (mSelectRectObject != nullptr)
        mSelectRectObject->SetVisibleBitmask(0xffffffffu);
}

void Game::RemoveFromSelection(EGenericObject* object)
{
    if (object == nullptr)
        return;
    // The clients are told by object id before the local removal, and also when there is no scene
    // here.
    if (IsServingGameType(mGameType))
        QueueEventToClients(new MPRemoveFromSelectionEvent(object->GetId()));
    if (EScene* scene = EScene::GetInstance())
        scene->RemoveFromSelection(object);
}

void Game::SelectWithHint(EGenericObject* object, EGenericObject* other)
{
    if (object == nullptr)
        return;
    // Sent before the local selection is tested, so clients get the hint even if this side then
    // adds nothing. An id of -1 stands for no other object.
    if (IsServingGameType(mGameType))
        QueueEventToClients(
            new MPAddToSelectionHintEvent(object->GetId(), other != nullptr ? other->GetId() : -1));
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    const EScene::Selection& selection = scene->GetSelection();
    // The object is added only if the selection is exactly what the caller expects: just the other
    // object, or nothing when other is null. If the player has selected something else meanwhile,
    // that choice is kept.
    if (other != nullptr ? (selection.size() != 1 || selection.front() != other) : !selection.empty())
        return;
    scene->AddToSelection(object, true);
    Call(GetClickHooks().resetCommandBar);
}

} // namespace QOR
