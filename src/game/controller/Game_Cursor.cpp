// The cursor, once per simulation tick: its image by what lies under it,
// the hover highlight, and the highlighting icons over the objects that the
// selected units' commands can act on.

#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/controller/ClickHooks.h"
#include "game/controller/Game.h"
#include "game/controller/GameHooks.h"
#include "game/objects/CommandBarHooks.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/ESceneCamera.h"
#include "ge_baselib/BLWorldQuery.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitInput.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

// Picks the cursor by a fixed order of cases, the first that applies ending the work: locked
// input, pending aircraft orders, a HUD capture, a large drag frame, an armed command, an offered
// command, a hovered unit, then the default. The first two return before the hover highlight and
// the icon timing are updated. UpdateHighlightIcons moves the delay, fade and refresh count on,
// and RebuildHighlightIcons redoes the icons from the selected units' commands. Lit objects are
// remembered by id and looked up again, since they may be gone by the next tick.
constexpr const char* kCursorLocked = "base:gui/icons/cursor/cursor_default01.dds";
constexpr const char* kCursorSendTo = "base:gui/icons/cursor/cur_sendto.dds";
constexpr const char* kCursorSendToTooltip = "ID_TOOLTIP_SEND_TARGET";
constexpr const char* kCursorGroup = "base:gui/Icons/cursor/cursor_selectiongroup01.dds";
constexpr const char* kCursorSingle = "base:gui/Icons/cursor/cursor_selectionsingle01.dds";

// The icons wait this long after a selection, then fade in at this rate.
constexpr float kHighlightDelay = 1.5f;
// Per game second, in and out alike: a full fade takes a third of a second.
constexpr float kHighlightFadeRate = 3.0f;
// The icons are rebuilt every this many ticks.
constexpr int32_t kHighlightRefreshTicks = 5;
// Half the side of the square round the camera's look-at point.
constexpr float kHighlightRange = 3000.0f;
// What the cursor's hit test sees.
constexpr int32_t kCursorPickKinds =
    kActorObject | kActorHouse | kActorOpenHouse | kActorVehicle | kActorPerson;

// Icons that refine themselves by the object.
constexpr int32_t kIconSkipsFunctionType7A = 10;
constexpr int32_t kIconSkipsFunctionType7B = 11;
constexpr int32_t kIconPersonCare = 24;
constexpr int32_t kVehicleFunctionType7 = 7;
constexpr int32_t kPersonDead = 3;

void Call(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

// An unset hook counts as no; calling an empty std::function would throw.
bool HookSays(const std::function<bool()>& hook)
{
    return hook && hook();
}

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

bool IsExcludedName(const ECommand* command)
{
    return command->GetName().EqualsNoCase("MoveTo") || command->GetName().EqualsNoCase("FlyTo");
}

// The icon the command shows over the object; -1 when it shows none there.
int32_t IconFor(const ECommand* command, const EGenericObject& object)
{
    // The marker is the icon unless the object rules it out: marker 10 or 11 over a vehicle of
    // function type 7 gives -1, and so does 24 over a person whose life state is 3. The type test
    // comes first because each static cast is valid only after it.
    const int32_t icon = command->GetTargetMarker();
    if ((icon == kIconSkipsFunctionType7A || icon == kIconSkipsFunctionType7B) &&
        object.GetType() == kActorVehicle &&
        static_cast<const EVehicle&>(object).GetFunctionType() == kVehicleFunctionType7)
        return -1;
    if (icon == kIconPersonCare && object.GetType() == kActorPerson &&
        static_cast<const EPerson&>(object).mLifeState == kPersonDead)
        return -1;
    return icon;
}

bool PassesSelectionCheck(ECommand* command, EGenericObject* target, int32_t childId)
{
    const auto& check = GetCommandBarHooks().canIssueToSelection;
    return !check || check(command, target, childId);
}

} // namespace

namespace QOR
{

void Game::SetCursorImage(const char* image, int32_t argument)
{
    // the camera's rotation cursor stays while the camera is being turned
    if (mRotateCursorShown)
        return;
    if (const auto& hook = GetClickHooks().setCursorImage)
        hook(image, argument);
}

void Game::UpdateCursor()
{
    NoteStep("cursor");
    const ClickHooks& hooks = GetClickHooks();
    EScene* scene = EScene::GetInstance();

    if (IsMatchRunningGameType(mGameType) || HookSays(hooks.missionWantsCursorAnimation))
    {
        if (hooks.setCursorAnimated)
            hooks.setCursorAnimated(true);
    }
    if (mInputLocked)
    {
        // This branch returns before the refresh countdown, so the icons are rebuilt on each
        // locked tick, while the fade stays where it was.
        RebuildHighlightIcons();
        SetCursorImage(kCursorLocked, -1);
        return;
    }

    float x = 0.0f;
    float y = 0.0f;
    CursorPosition(x, y);
    if (mPendingAircraftOrders)
    {
        SetCursorImage(kCursorSendTo, -1);
        if (hooks.setCursorAnimated)
            hooks.setCursorAnimated(true);
        if (!mRotateCursorShown && hooks.setCursorTooltip)
            hooks.setCursorTooltip(kCursorSendToTooltip);
        Call(GetGameHooks().closeInfoBar);
        // With no mission nothing can refuse the position, so the cursor stays allowed. Otherwise
        // the mission judges the traced point, or the point filled in by the ray call when the
        // trace hits nothing.
        bool allowed = true;
        if (mMission != nullptr)
        {
            BLTraceHit hit;
            kit::Vector point;
            if (TraceFromScreen(x, y, kBLTraceEngine | kBLTracePhysics, &hit, -1, nullptr))
                point = kit::Vector(hit.point.x, hit.point.y, hit.point.z, 1.0f);
            else
            {
                kit::Vector start;
                ScreenToWorldRay(x, y, start, point);
            }
            allowed = mMission->CanSendToPosition(point);
        }
        if (hooks.setCursorNotAllowed)
            hooks.setCursorNotAllowed(!allowed);
        return;
    }

    // hover: the object under the cursor, when selectable
    if (mHoverId != -1)
    {
        // The last highlight goes before a new one is set, so the hover does not leave a trail of
        // lit units. The object is found by id because it may have left the scene since.
        if (EGenericObject* hovered = scene != nullptr ? scene->GetGenericObject(mHoverId) : nullptr)
            hovered->SetMouseOverHighlight(false);
        mHoverId = -1;
    }
    std::array<EGenericObject*, 16> hits{};
    kit::Vector rayStart;
    const int32_t hitCount = TraceObjectsAt(x, y, kCursorPickKinds, hits, rayStart);
    // Only the first hit counts: when it is not a selectable person or vehicle there is no hover,
    // whatever the later hits are.
    EGenericObject* under = hitCount > 0 ? hits[0] : nullptr;
    const bool underIsUnit = under != nullptr && under->mSelectable &&
                             (under->GetType() == kActorPerson || under->GetType() == kActorVehicle);
    if (underIsUnit)
    {
        under->SetMouseOverHighlight(true);
        mHoverId = under->GetId();
    }

    // the game time of one tick, as the clock counts it
    UpdateHighlightIcons(1.0f / static_cast<float>(std::max(1, k7_tickspersecond.GetInt())));

    if (HookSays(hooks.hudCapturesCursor))
    {
        Call(hooks.updateCapturedCursor);
        return;
    }
    if (mDragActive && DragFrameIsLarge())
    {
        SetCursorImage(kCursorGroup, -1);
        return;
    }

    // the command cursor
    const CommandBarHooks& bar = GetCommandBarHooks();
    ECommand* armed = bar.armedCommand ? bar.armedCommand() : nullptr;
    EGenericObject* target = nullptr;
    int32_t childId = -1;
    // Both outputs keep their defaults when the hook is unset, and the checks below then get a
    // null target and child -1.
    const bool validTarget = bar.objectUnderCursor && bar.objectUnderCursor(x, y, &target, &childId);
    // An armed ground move, an armed command without a cursor image or an invalid target falls
    // through to the offers below.
    if (armed != nullptr && !ECommandManager::IsGroundMoveCommand(armed) && validTarget &&
        !armed->GetCursorPath().IsEmpty())
    {
        // The temporary string dies at the end of this statement, so the image hook has to use or
        // copy the text before it returns.
        SetCursorImage(BLString(armed->GetCursorPath().GetText()).GetText(), -1);
        if (hooks.showCommandTooltip)
            hooks.showCommandTooltip(armed);
        return;
    }
    const std::vector<CommandBarHooks::Offer> offers =
        bar.offeredCommands ? bar.offeredCommands(x, y) : std::vector<CommandBarHooks::Offer>();
    ECommand* offered = nullptr;
    if (offers.size() == 1)
    {
        if (offers.front().mCommand != nullptr &&
            PassesSelectionCheck(offers.front().mCommand, target, childId))
            offered = offers.front().mCommand;
    }
    else
    {
        const CommandBarHooks::Offer* best = nullptr;
        for (const CommandBarHooks::Offer& offer : offers)
        {
            if (offer.mCommand == nullptr ||
                (armed != nullptr && !PassesSelectionCheck(offer.mCommand, target, childId)))
                continue;
            // The comparison is strict, so the first of equal priorities wins: 2, 5, 5 picks the
            // second offer. An empty list leaves best null and falls through to the unit cursor.
            if (best == nullptr || offer.mPriority > best->mPriority)
                best = &offer;
        }
        if (best != nullptr)
            offered = best->mCommand;
    }
    if (offered != nullptr && !offered->GetCursorPath().IsEmpty())
    {
        SetCursorImage(BLString(offered->GetCursorPath().GetText()).GetText(), -1);
        return;
    }

    // an unselected unit under the cursor
    if (underIsUnit && !under->IsSelected())
    {
        const bool wreck =
            under->GetType() == kActorVehicle && static_cast<EVehicle*>(under)->mDestroyed != 0;
        if (!wreck)
        {
            SetCursorImage(kCursorSingle, under->GetId());
            return;
        }
    }
    if (!mRotateCursorShown)
        Call(hooks.showDefaultCursor);
}

// While units are selected the timer runs up to the delay; then the fade rises and the timer is
// held at zero for the next round. At 10 ticks per second the timer passes 1.5 s after about 15
// ticks, and the fade goes 0.3, 0.6, 0.9, 1 over four ticks, the first being the tick that turned
// the icons on.
void Game::UpdateHighlightIcons(float tickLength)
{
    EScene* scene = EScene::GetInstance();
    const bool anySelected = scene != nullptr && !scene->GetSelection().empty();
    if (!mHighlightIconsOn && anySelected)
    {
        mHighlightTimer += tickLength;
        if (mHighlightTimer > kHighlightDelay)
        {
            mHighlightIconsOn = true;
            mHighlightDirty = true;
        }
    }
    if (mHighlightIconsOn)
    {
        mHighlightTimer = 0.0f;
        mHighlightFade = std::min(1.0f, mHighlightFade + kHighlightFadeRate * tickLength);
    }
    else if (mHighlightFade > 0.0f)
    {
        mHighlightFade = std::max(0.0f, mHighlightFade - kHighlightFadeRate * tickLength);
        // The flag forces the rebuild below in this same call, and with the fade at 0 that rebuild
        // takes the icons off.
        if (mHighlightFade <= 0.0f)
            mHighlightDirty = true;
    }
    --mHighlightRefresh;
    // Set to 5, the count reaches 0 on the fifth tick and triggers again. The upper test brings a
    // value beyond 5 back into range instead of letting it delay the rebuild.
    if (mHighlightRefresh < 1 || mHighlightRefresh > kHighlightRefreshTicks || mHighlightDirty)
    {
        mHighlightRefresh = kHighlightRefreshTicks;
        RebuildHighlightIcons();
    }
}

void Game::RebuildHighlightIcons()
{
    mHighlightDirty = false;
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
    {
        mHighlightedIds.clear();
        return;
    }
    for (int32_t id : mHighlightedIds)
    {
        if (EGenericObject* object = scene->GetGenericObject(id))
            object->ClearTargetHighlight();
    }
    mHighlightedIds.clear();
    // The old icons have been cleared by this point, so turning the setting off or a fade of 0
    // leaves none of them behind.
    if (!k7_highlightingicons.GetBool() || mHighlightFade <= 0.0f)
        return;

    std::vector<ECommand*> commands;
    for (EGenericObject* unit : scene->GetSelection())
    {
        if (!unit->IsCommandable() || !unit->CanTakeOrders())
            continue;
        const EGenericObject::CommandTable& table = unit->GetCommands();
        for (auto* group = table.First(); group != nullptr; group = table.Next(group))
        {
            for (auto* node = group->mValue.GetHead(); node != nullptr; node = node->mNext)
            {
                ECommand* command = node->mItem.mCommand;
                // A negative marker means no icon; the move, fly, fetch and redirect commands are
                // left out whatever their marker.
                if (command == nullptr || IsExcludedName(command) ||
                    command->GetGroup() == ECommand::kKindFetchEquipment ||
                    command->GetGroup() == ECommand::kKindRedirect || command->GetTargetMarker() < 0)
                    continue;
                // Several units may offer the same command object; keeping it once saves a second
                // walk over the scene's objects.
                if (std::find(commands.begin(), commands.end(), command) == commands.end())
                    commands.push_back(command);
            }
        }
    }
    if (commands.empty())
        return;

    kit::Vector centre = kit::GetMainCamera().GetPosition();
    // The look-at point is preferred; the main camera's own position serves only when the scene
    // has no camera.
    if (const ESceneCamera* camera = scene->GetCamera())
        centre = camera->GetLookAtPoint();
    const EScene::ActorMap& objects = scene->GetGenericObjects();
    for (ECommand* command : commands)
    {
        std::vector<EGenericObject*> near;
        {
            for (auto* node = objects.First(); node != nullptr; node = objects.Next(node))
            {
                EGenericObject* object = EActor::AsGenericObject(node->mValue);
                if (object == nullptr || (object->GetType() & command->GetTargetKinds()) == 0)
                    continue;
                const kit::Vector position = object->GetWorldPosition();
                // Height is ignored and the edge is included: with the centre at x 1000, an object
                // at 4000 stays and one at 4001 goes.
                if (std::fabs(position.x - centre.x) > kHighlightRange ||
                    std::fabs(position.y - centre.y) > kHighlightRange)
                    continue;
                near.push_back(object);
            }
        }
        for (EGenericObject* object : near)
        {
            if ((object->mFlags & kObjectFlagExcluded) != 0)
                continue;
            const int32_t icon = IconFor(command, *object);
            if (icon < 0 || object->GetTargetHighlight() == icon ||
                !PassesSelectionCheck(command, object, -1))
                continue;
            // Commands are applied in order, so the last one that passes sets the icon: markers 4
            // then 6 leave 6. The id is listed once, and the next rebuild needs it there to clear
            // the icon.
            object->SetTargetHighlight(icon);
            if (std::find(mHighlightedIds.begin(), mHighlightedIds.end(), object->GetId()) ==
                mHighlightedIds.end())
                mHighlightedIds.push_back(object->GetId());
        }
    }
}

} // namespace QOR
