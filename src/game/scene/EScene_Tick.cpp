// The scene's world tick: the step of the frame that advances the generic
// objects, keeps the clients' clock in step, runs the environment, the spots,
// traffic lights and drone effects, and draws the editor's display
// filters, labels and helpers and the debug read-outs.

#include "game/controller/Game.h"
#include "game/events/MPSceneEvents.h"
#include "game/map/EStartEntryPoint.h"
#include "game/map/ETrigger.h"
#include "game/map/EVirtualObject.h"
#include "game/map/EWaitingPoint.h"
#include "game/objects/EObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/scene/EVoiceGrid.h"
#include "game/scene/EditorHooks.h"
#include "game/scene/SceneAppHooks.h"
#include "game/sound/EAmbientSoundManager.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/DataChecksum.h"
#include "game/world/EBridgeInstallPoint.h"
#include "game/world/EDecal.h"
#include "game/world/EDetailPolygon.h"
#include "game/world/EDroneScanEffect.h"
#include "game/world/EFireObject.h"
#include "game/world/EFirehose.h"
#include "game/world/ESceneCamera.h"
#include "ge_baselib/BLColor.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFormat.h"
#include "ge_baselib/BLWorldQuery.h"
#include "ge_baselib/ConsoleVar.h"
#include "ge_baselib/ConsoleVarHandle.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitInput.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitTimer.h"
#include "render/CoreTime.h"
#include "render/ParticleManager.h"
#include "render/Terrain.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

extern ConsoleVar k7_showmousepos;
extern ConsoleVar k7_showobjnames;
extern ConsoleVar k7_autosave_filepath;
extern ConsoleVar k7_ambientsound;
extern ConsoleVar k7_doocclusion;

namespace
{

// Display filter bits of the editor (a set bit hides or stops).
constexpr uint32_t kFilterUpperParts = 1u << 0;
constexpr uint32_t kFilterFireObjects = 1u << 1;
constexpr uint32_t kFilterPersons = 1u << 4;
constexpr uint32_t kFilterVehicles = 1u << 5;
constexpr uint32_t kFilterHouses = 1u << 6;
constexpr uint32_t kFilterObjects = 1u << 7;
constexpr uint32_t kFilterDetailPolygons = 1u << 8;
constexpr uint32_t kFilterVirtualObjects = 1u << 9;
constexpr uint32_t kFilterTriggers = 1u << 10;
constexpr uint32_t kFilterWaitingPoints = 1u << 11;
constexpr uint32_t kFilterNoParticleRestart = 1u << 12;
constexpr uint32_t kFilterS1Names = 1u << 20;
constexpr uint32_t kFilterOverlayModel = 1u << 24;
constexpr uint32_t kFilterPauseAnimations = 1u << 25;
constexpr uint32_t kFilterParticleRestart = 1u << 27;
constexpr uint32_t kFilterFireUpdate = 1u << 29;
constexpr uint32_t kFilterLabels = 1u << 30;
constexpr uint32_t kFilterS2Names = 1u << 31;

// Editor modes in which the ground overlays show.
constexpr int32_t kModeDetailPolygons = 0x10000;
constexpr int32_t kModeDecals = 0x800;

constexpr float kAutosaveInterval = 600.0f;
// Trigger tests look for objects, vehicles and persons.
constexpr int32_t kTriggerTestMask = kActorObject | kActorVehicle | kActorPerson;

uint32_t Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    return BLColor(r, g, b, a).ToRGBA();
}

const uint32_t kTextColor = Rgba(255, 255, 255, 255);
const uint32_t kLabelColor = Rgba(0, 0, 255, 255);
const uint32_t kSelectionColor = Rgba(0, 255, 0, 255);
const uint32_t kTriggerColor = Rgba(100, 255, 255, 255);
const uint32_t kCompassColor = Rgba(255, 255, 255, 255);

std::string Format(const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    const int n = BLVsnprintf(buffer, sizeof(buffer) - 1, format, args);
    va_end(args);
    buffer[n < 0 ? sizeof(buffer) - 1 : static_cast<size_t>(n)] = '\0';
    return buffer;
}

const char16_t* Text(const BLWString& text)
{
    return text.GetText() != nullptr ? text.GetText() : u"";
}

const char* Text(const BLString& text)
{
    return text.GetText() != nullptr ? text.GetText() : "";
}

// The engine's message print at a screen position.
void PrintAt(float x, float y, const std::string& text)
{
    kit::GetRenderer().DrawText2D(x, y, text, kTextColor);
}

// A 2-D screen line as two triangles of the given width.
void DrawLine2D(float x1, float y1, float x2, float y2, uint32_t color, float width)
{
    float dx = x2 - x1;
    float dy = y2 - y1;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0.0f)
        return;
    const float nx = -dy / length * width * 0.5f;
    const float ny = dx / length * width * 0.5f;
    kit::Renderer& renderer = kit::GetRenderer();
    renderer.Draw2DTriangle(
        kit::Triangle2D{{x1 + nx, x2 + nx, x2 - nx}, {y1 + ny, y2 + ny, y2 - ny}, color, {}});
    renderer.Draw2DTriangle(
        kit::Triangle2D{{x1 + nx, x2 - nx, x1 - nx}, {y1 + ny, y2 - ny, y1 - ny}, color, {}});
}

bool DebugDrawingOn()
{
    static ConsoleVarHandle setting("r_debug");
    const ConsoleVar* var = setting.Get();
    return var != nullptr && var->GetBool();
}

// The first two characters of the wide name are the prefix.
bool NameBeginsWith(const EActor* actor, const char16_t* prefix)
{
    return actor->GetName().Left(2) == prefix;
}

// Hides the object when its kind's filter bit is set, or when its name
// falls under the s2 or s1 filter; shows it otherwise.
void ApplyKindFilter(EGenericObject* object, uint32_t flags, uint32_t kindBit)
{
    const bool hidden = (flags & kindBit) != 0 ||
                        ((flags & kFilterS2Names) != 0 && NameBeginsWith(object, u"s2")) ||
                        ((flags & kFilterS1Names) != 0 && NameBeginsWith(object, u"s1"));
    if (hidden)
        object->Hide();
    else
        object->Show();
}

// Walks the map under its iteration lock, so that a call may remove actors
// (the removed ones are not visited any more).
template <typename Fn>
void WalkMap(EScene::ActorMap& map, Fn fn)
{
    EScene::ActorMap::ScopedIterationLock lock(map);
    for (EScene::ActorMap::Node* node = map.First(); node != nullptr; node = map.Next(node))
        fn(node->mValue);
}

} // namespace

void EScene::Tick()
{
    mTicks += 1;
    // 1. the multiplayer data checksum reads its next slice
    if (DataChecksum* checksum = DataChecksum::GetInstance())
        checksum->Step();

    const bool editor = IsEditorMode();
    const EditorHooks& hooks = GetEditorHooks();
    // 2. the editor's camera
    if (editor && mCamera)
        mCamera->Update();

    // 3. the world stands while the game is not running; the editor's
    // world always runs
    QOR::Game* game = QOR::Game::GetInstance();
    if (game != nullptr && !editor && !IsSimulatingGameType(game->GetGameType()))
        return;

    // 4. terrain
    if (Terrain* terrain = Terrain::GetInstance())
        terrain->ActivateMeshes();
    // 5. the grid's debug view
    if (DebugDrawingOn())
        mGrid.DrawDebug();
    // 6. the mouse read-out
    if (k7_showmousepos.GetBool())
        DrawMouseReadout();

    const uint32_t flags = editor && hooks.displayFlags ? hooks.displayFlags() : 0;
    if (editor)
    {
        // 7. the simple actors' editor display, 8. autosave
        UpdateEditorDisplay(flags);
        UpdateAutosave();
    }

    // 9. weather
    const ICoreTime* clock = GetCoreTimeSource();
    const float frameStep = clock != nullptr ? clock->GetFrameDelta() : 0.0f;
    mRain->Update(frameStep);
    mHail->Update(frameStep);
    mMeteor->Update(frameStep);
    mSnow->Update(frameStep);
    mFlash->Update();
    mStorm->Update(frameStep, *mWind);
    mFog->Update();

    // 10. the sun takes the time of day once; the editor's time fields too
    // (its display filter and settings page decide there)
    if (mSunRefreshPending)
    {
        mTimeTransition = false;
        mSecondFraction = 0.0f;
        ApplyTimeOfDay();
        mSunRefreshPending = false;
    }

    // 11. the objects, while a mission or freeplay runs
    if (game != nullptr && game->GetMission() != nullptr)
        UpdateObjects(game);

    // 12. the editor's generic objects
    if (editor)
        UpdateEditorObjects(flags);

    // 13. fire hoses (a hose's update may not remove hoses)
    for (FirehoseMap::Node* node = mFireHoses.First(); node != nullptr; node = mFireHoses.Next(node))
        node->mValue->Update();

    // 14. the visible area
    UpdateVisibleArea();

    // 15. ambient sounds
    if (mAmbientSounds)
    {
        if (k7_ambientsound.GetBool())
            mAmbientSounds->Update();
        else
            mAmbientSounds->StopAll();
    }

    // 16. ground spots
    UpdateSpots();
    // 17. traffic lights
    UpdateTrafficLights();
    // 18. liquids: their per-frame step fills the water list with the other
    // render lists (CollectRenderLists), which runs every frame after the
    // tick, also while the world stands
    // 19. drone scan effects
    for (EDroneScanEffect* effect : mDroneScanEffects)
    {
        effect->Update();
        effect->UpdateSound();
    }

    // 20. occlusion and the selection feedback
    if (game != nullptr)
    {
        if (k7_doocclusion.GetBool())
            UpdateOcclusion();
        UpdateSelectionFeedback(game);
    }

    // 21. the editor's triggers, voice grid and compass
    if (editor)
    {
        UpdateEditorTriggers();
        if (hooks.voiceGridEnabled && hooks.voiceGridEnabled())
        {
            mVoiceGrid->SetVisible(true);
        }
        const SceneAppHooks& app = GetSceneAppHooks();
        if (!(app.overlaysHidden && app.overlaysHidden()))
            DrawCompass();
    }
}

void EScene::DrawMouseReadout()
{
    float mouseX = 0.0f;
    float mouseY = 0.0f;
    const EditorHooks& hooks = GetEditorHooks();
    if (IsEditorMode())
    {
        if (!hooks.mousePosition || !hooks.mousePosition(mouseX, mouseY))
            return;
    }
    else
    {
        const kit::Mouse& mouse = kit::GetInputDeviceManager().GetMouse();
        mouseX = mouse.GetX();
        mouseY = mouse.GetY();
    }

    kit::Vector point;
    if (hooks.pickWorldPosition && hooks.pickWorldPosition(mouseX, mouseY, point))
        PrintAt(400.0f, 20.0f,
                Format("%i %i %i", static_cast<int32_t>(point.x), static_cast<int32_t>(point.y),
                       static_cast<int32_t>(point.z)));

    const auto& ray = GetWorldHooks().screenToWorldRay;
    if (!ray)
        return;
    kit::Vector start;
    kit::Vector end;
    ray(mouseX, mouseY, start, end);
    BLTraceHit hit;
    if (!TraceWorldLine(start, end, 1, &hit, -1, nullptr) || hit.entity == nullptr)
        return;
    EGenericObject* object = FindGenericObjectByEntity(hit.entity);
    if (object == nullptr)
        return;
    const BLWString file =
        object->GetPrototype() != nullptr ? object->GetPrototype()->GetFileName() : BLWString();
    if (object->IsNamed())
        PrintAt(400.0f, 40.0f, Format("%i %S(%S)", object->GetId(), Text(object->GetName()), Text(file)));
    else
        PrintAt(400.0f, 40.0f, Format("%i (%S)", object->GetId(), Text(file)));
    const kit::Vector& p = object->GetPosition();
    const bool atRest = !object->IsMoving() && object->IsPlaced();
    PrintAt(400.0f, 60.0f,
            Format(atRest ? "%i %i %i" : "%i %i %i (moving)", static_cast<int32_t>(p.x),
                   static_cast<int32_t>(p.y), static_cast<int32_t>(p.z)));
}

EGenericObject* EScene::FindGenericObjectByEntity(const kit::Entity* entity) const
{
    if (entity == nullptr)
        return nullptr;
    for (const ActorMap::Node* node = mGenericObjects.First(); node != nullptr;
         node = mGenericObjects.Next(node))
    {
        auto* object = static_cast<EGenericObject*>(node->mValue);
        if (object->GetEntity() == entity)
            return object;
    }
    return nullptr;
}

void EScene::UpdateEditorDisplay(uint32_t flags)
{
    const EditorHooks& hooks = GetEditorHooks();
    const int32_t mode = hooks.mode ? hooks.mode() : 0;
    const bool groundMode = mode == kModeDetailPolygons || mode == kModeDecals;
    WalkMap(mFireObjects, [flags](EActor* actor)
            { static_cast<EFireObject*>(actor)->SetEditorMarkerVisible((flags & kFilterFireObjects) == 0); });
    WalkMap(mDetailPolygons,
            [groundMode, flags](EActor* actor) {
                static_cast<EDetailPolygon*>(actor)->SetVisible(groundMode &&
                                                                (flags & kFilterDetailPolygons) == 0);
            });
    WalkMap(mDecals, [groundMode](EActor* actor) { static_cast<EDecal*>(actor)->SetVisible(groundMode); });
    WalkMap(mVirtualObjects, [flags](EActor* actor)
            { static_cast<EVirtualObject*>(actor)->SetActive((flags & kFilterVirtualObjects) == 0); });
    WalkMap(mTriggers, [flags](EActor* actor)
            { static_cast<ETrigger*>(actor)->SetMeshVisible((flags & kFilterTriggers) == 0); });
    WalkMap(mWaitingPoints, [flags](EActor* actor)
            { static_cast<EWaitingPoint*>(actor)->SetShowInEditor((flags & kFilterWaitingPoints) == 0); });
    WalkMap(mStartEntryPoints,
            [](EActor* actor) { static_cast<EStartEntryPoint*>(actor)->SetShowInEditor(true); });
}

void EScene::UpdateAutosave()
{
    const EditorHooks& hooks = GetEditorHooks();
    const float now = static_cast<float>(kit::GetTimer().GetTickCount());
    if (!mAutosaveStarted)
    {
        mAutosaveStarted = true;
        mLastAutosave = now;
    }
    if (!hooks.autosaveEnabled || !hooks.autosaveEnabled())
    {
        mLastAutosave = now;
        return;
    }
    if (now - mLastAutosave <= kAutosaveInterval)
        return;
    const BLWString path = k7_autosave_filepath.GetWideText();
    if (hooks.saveMap)
        hooks.saveMap(path);
    mLastAutosave = now;
    ConsolePrintf("Autosave map to %S done! (%.0f)", Text(path), static_cast<double>(now));
}

void EScene::UpdateObjects(QOR::Game* game)
{
    const int32_t now = GetCoreTimeMs();
    if (!mUpdateTimeStarted)
    {
        mUpdateTimeStarted = true;
        mLastUpdateMs = now;
    }
    const int32_t elapsed = now - mLastUpdateMs;

    // a serving host keeps its clients' clock in step, a minute at a time
    if (IsServingGameType(game->GetGameType()))
    {
        if (TimeDifference(mTimeOfDay, mLastTimeSent) >= 60)
        {
            game->QueueEventToClients(
                new MPUpdateSceneTimeEvent(mTimeOfDay.hours, mTimeOfDay.minutes, mTimeOfDay.seconds));
            mLastTimeSent = mTimeOfDay;
        }
    }

    if (elapsed <= 0)
        return;
    mLastUpdateMs = now;
    // the step is capped at one game tick at the current speed (no cap while
    // the speed is 0)
    const float ticksPerSecond = k7_gamespeed.GetFloat() * k7_tickspersecond.GetFloat();
    float dt = static_cast<float>(elapsed) / 1000.0f;
    if (ticksPerSecond > 0.0f)
        dt = std::min(dt, 1.0f / ticksPerSecond);

    // The walk runs over a copy of the table up to its first empty slot: an
    // update may remove actors, itself or others, and the table's removal
    // moves its last entry forward. A removed object's entry in the copy is
    // cleared (ForgetInUpdateWalk), so it is not touched again, and no
    // object is reached twice.
    mUpdateWalk.clear();
    for (int32_t i = 0; i < ESceneActorTable::kCapacity; ++i)
    {
        EActor* actor = mUpdateTable.GetAt(i);
        if (actor == nullptr)
            break;
        mUpdateWalk.push_back(static_cast<EGenericObject*>(actor));
    }
    mUpdateWalking = true;
    for (size_t i = 0; i < mUpdateWalk.size(); ++i)
    {
        EGenericObject* object = mUpdateWalk[i];
        if (object == nullptr)
            continue;
        object->InterpolateTransform(dt);
        if (mUpdateWalk[i] == nullptr)
            continue;
        object->FrameHook();
        if (mUpdateWalk[i] == nullptr)
            continue;
        object->UpdateDisplay(dt);
    }
    mUpdateWalking = false;
    mUpdateWalk.clear();
}

void EScene::ForgetInUpdateWalk(const EActor* actor)
{
    if (!mUpdateWalking)
        return;
    for (EGenericObject*& entry : mUpdateWalk)
    {
        if (entry == actor)
            entry = nullptr;
    }
}

void EScene::UpdateEditorObjects(uint32_t flags)
{
    // 12.1 fire objects
    if ((flags & kFilterFireUpdate) == 0)
        WalkMap(mFireObjects, [](EActor* actor) { static_cast<EFireObject*>(actor)->Update(); });

    // 12.2 every generic object; a call may remove actors, the object itself
    // included, so the object is checked after each group of calls
    const EditorHooks& hooks = GetEditorHooks();
    const bool showNames = k7_showobjnames.GetBool();
    WalkMap(mGenericObjects,
            [this, flags, &hooks, showNames](EActor* actor)
            {
                auto* object = static_cast<EGenericObject*>(actor);
                const int32_t id = object->GetId();
                auto stillThere = [this, id, object] { return mGenericObjects.FindValue(id) == object; };
                const int32_t type = object->GetType();
                EPrototype* prototype = object->GetPrototype();
                const bool particle = prototype != nullptr && prototype->IsParticle();

                if (!object->IsHidden())
                {
                    object->SyncFromPhysics();
                    object->UpdateLights(false);
                    if (!stillThere())
                        return;
                    if (showNames && object->GetName().NotEqualsNoCase(u"Unnamed"))
                        kit::GetRenderer().DrawText3D(object->GetPosition(), Text(object->GetNameA()),
                                                      kTextColor);
                    if (!object->IsPlaced() && type != kActorVehicle && type != kActorPerson)
                        object->InterpolateTransform(0.0f);
                    if (prototype != nullptr && prototype->GetType() == EPrototype::kTypeOpenHouse)
                    {
                        if (EOpenHouse* house = EActor::AsOpenHouse(object))
                            house->ShowUpperPart((flags & kFilterUpperParts) == 0);
                    }
                    if ((flags & kFilterPauseAnimations) != 0)
                        object->PauseAnimations();
                    else
                        object->ResumeAnimations();
                    if (!stillThere())
                        return;
                }

                // visibility by kind
                switch (type)
                {
                case kActorPerson:
                    ApplyKindFilter(object, flags, kFilterPersons);
                    break;
                case kActorVehicle:
                    ApplyKindFilter(object, flags, kFilterVehicles);
                    break;
                case kActorHouse:
                case kActorOpenHouse:
                    ApplyKindFilter(object, flags, kFilterHouses);
                    break;
                case kActorObject:
                    if (!particle)
                        ApplyKindFilter(object, flags, kFilterObjects);
                    else if ((flags & kFilterParticleRestart) != 0 &&
                             (flags & kFilterNoParticleRestart) == 0 && object->mParticleEffect != nullptr &&
                             object->mParticleEffect->IsFinished())
                        object->mParticleEffect->Restart();
                    break;
                default:
                    break;
                }
                if (!stillThere())
                    return;

                // labels
                if ((flags & kFilterLabels) == 0)
                    DrawEditorLabel(object, flags, particle);

                // the editor's overlay model of persons
                if (EPerson* person = EActor::AsPerson(object))
                {
                    if ((flags & kFilterOverlayModel) != 0)
                        person->CreateOverlayEntity(hooks.overlayModel ? hooks.overlayModel() : nullptr);
                    else
                        person->RemoveEntity();
                    if (stillThere())
                        person->PlaceOverlayEntity();
                }
            });

    // 12.3 the boxes of player slot 0's selection
    for (const EGenericObject* object : GetSelectionOf(0))
    {
        if (object != nullptr && !object->IsBoxEmpty())
            kit::GetRenderer().DrawBoundingBox(kit::BoundingBox(object->GetBoxMin(), object->GetBoxMax()),
                                               kSelectionColor, 1.0f);
    }
}

void EScene::DrawEditorLabel(EGenericObject* object, uint32_t flags, bool particle)
{
    kit::Vector position = object->GetPosition();
    if (!particle)
        position.z += object->GetBoxMax().z - object->GetBoxMin().z;
    const bool named = object->GetName().NotEqualsNoCase(u"Unnamed");
    kit::Renderer& renderer = kit::GetRenderer();
    const int32_t type = object->GetType();

    if (type == kActorPerson || type == kActorVehicle)
    {
        const BLWString* texts = type == kActorPerson ? EActor::AsPerson(object)->mTargetTexts
                                                      : EActor::AsVehicle(object)->mTargetTexts;
        const bool hasTarget = !texts[0].IsEmpty() || !texts[1].IsEmpty();
        if (!named && !hasTarget)
            return;
        const std::string text = hasTarget ? Format("\"%s\" ->\"%S\" !->\"%S\"", Text(object->GetNameA()),
                                                    Text(texts[0]), Text(texts[1]))
                                           : std::string(Text(object->GetNameA()));
        renderer.DrawText3D(position, text, kLabelColor);
        return;
    }
    if (!named)
        return;
    // objects are labelled only while objects show
    if (type == kActorObject && (flags & kFilterObjects) != 0)
        return;
    renderer.DrawText3D(position, Text(object->GetNameA()), kLabelColor);
}

namespace
{

// The visible area last handed to the grid: the scene, the screen corners'
// rays (start, direction) and the grid's visible cells it gave. Four traces
// through the height field a frame are a fifth of a headless frame, so a
// still view keeps its area; a grid whose cells were set since (emptied for
// another map, or set by hand) is traced for again.
struct VisibleAreaKept
{
    const EScene* scene = nullptr;
    kit::Vector rays[8];
    int32_t rect[4] = {0, 0, 0, 0};
};
VisibleAreaKept gVisibleArea;

bool SameVector(const kit::Vector& a, const kit::Vector& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

} // namespace

void EScene::UpdateVisibleArea()
{
    const kit::RenderContext& context = kit::GetMainRenderContext();
    int32_t width = 0;
    int32_t height = 0;
    context.GetSize(width, height);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float corners[4][2] = {{1.0f, 1.0f}, {w - 1.0f, 0.0f}, {w - 1.0f, h - 1.0f}, {1.0f, h - 1.0f}};
    kit::Vector rays[8];
    for (int32_t i = 0; i < 4; ++i)
        context.GetTraceDirFromScreenPos(corners[i][0], corners[i][1], rays[2 * i], rays[2 * i + 1]);
    int32_t rect[4];
    mGrid.GetVisibleRect(rect[0], rect[1], rect[2], rect[3]);
    // in the editor the ground itself changes under a still camera
    const bool kept = gVisibleArea.scene == this && !IsEditorMode() &&
                      std::equal(std::begin(rect), std::end(rect), std::begin(gVisibleArea.rect)) &&
                      std::equal(std::begin(rays), std::end(rays), std::begin(gVisibleArea.rays), SameVector);
    if (kept)
        return;
    gVisibleArea.scene = nullptr;
    kit::Vector points[4];
    for (int32_t i = 0; i < 4; ++i)
    {
        BLTraceHit hit;
        const kit::Vector& start = rays[2 * i];
        if (!TraceWorldLine(start, start + rays[2 * i + 1] * 100000.0f, kBLTraceEngine | kBLTracePhysics,
                            &hit, -1, nullptr))
            return;
        points[i] = hit.point;
    }
    mGrid.UpdateVisibleArea(points[0], points[1], points[2], points[3]);
    mGrid.GetVisibleRect(rect[0], rect[1], rect[2], rect[3]);
    // an empty rectangle is also what an emptied grid shows: not kept
    if (std::any_of(std::begin(rect), std::end(rect), [](int32_t v) { return v != 0; }))
    {
        gVisibleArea.scene = this;
        std::copy(std::begin(rays), std::end(rays), std::begin(gVisibleArea.rays));
        std::copy(std::begin(rect), std::end(rect), std::begin(gVisibleArea.rect));
    }
}

void EScene::UpdateSpots()
{
    auto purge = [](auto& list)
    {
        for (auto it = list.begin(); it != list.end();)
        {
            if ((*it)->Update())
                ++it;
            else
                it = list.erase(it);
        }
    };
    purge(mTrackPrints);
    purge(mBloodSpots);
    purge(mBurnedSpots);
}

void EScene::UpdateTrafficLights()
{
    for (TrafficLightGroupMap::Node* node = mTrafficLightGroups.First(); node != nullptr;
         node = mTrafficLightGroups.Next(node))
    {
        TrafficLightGroup& group = node->mValue;
        EObject* light = group.mLights.FindValue(group.mCurrentLight);
        if (light == nullptr)
            continue;
        if (light->mTrafficState != 3)
        {
            light->UpdateTrafficLight();
            continue;
        }
        for (auto* each = group.mLights.First(); each != nullptr; each = group.mLights.Next(each))
        {
            if (each->mValue != nullptr)
                each->mValue->UpdateTrafficLight();
        }
    }
}

void EScene::UpdateSelectionFeedback(QOR::Game* game)
{
    const Selection& selection = GetSelectionOf(game->GetActingPlayerIndex());
    // 1. more than one object selected
    const bool multiple = selection.size() > 1;

    // 2. what the selection can do
    bool pontoonReady = false;
    bool ladder = false;
    bool fireBoat = false;
    bool transporterReady = false;
    bool rescuer = false;
    const EVehicle* ladderVehicle = nullptr;
    for (EGenericObject* object : selection)
    {
        if (EVehicle* vehicle = EActor::AsVehicle(object))
        {
            switch (vehicle->GetFunctionType())
            {
            case 2:
                if (vehicle->mPontoonState[0] == 0 && vehicle->mPontoonState[1] == 0)
                    pontoonReady = true;
                break;
            case 6:
                ladder = true;
                ladderVehicle = vehicle;
                break;
            case 12:
                fireBoat = true;
                break;
            case 13:
                if (vehicle->IsReadyToLoad())
                    transporterReady = true;
                break;
            default:
                break;
            }
        }
        else if (EPerson* person = EActor::AsPerson(object); person != nullptr && person->GetRoleType() == 8)
            rescuer = true;
    }

    const SceneAppHooks& app = GetSceneAppHooks();
    auto radarMarker = [&app](const EActor* actor, bool shown)
    {
        if (app.setRadarMarker)
            app.setRadarMarker(actor->GetCenter(), shown);
    };

    // 3. bridge install points
    WalkMap(mBridgeInstallPoints,
            [pontoonReady, &radarMarker](EActor* actor)
            {
                auto* point = static_cast<EBridgeInstallPoint*>(actor);
                const bool show = pontoonReady && !point->IsInstalled() && !point->AreBarricadesActive();
                point->SetHighlight(show, show);
                radarMarker(point, show);
            });

    // 4. open houses with their entrance up a floor switch their light off,
    // except a house the selected ladder stands at, an accessible house
    // without a ladder while a ladder is selected, and a house without a
    // jump pad while a rescuer is selected
    if (!multiple)
    {
        WalkMap(mOpenHouses,
                [ladder, ladderVehicle, rescuer](EActor* actor)
                {
                    auto* house = static_cast<EOpenHouse*>(actor);
                    if (house->HasGroundEntrance())
                        return;
                    if (ladder)
                    {
                        const bool aimedAt =
                            ladderVehicle != nullptr && ladderVehicle->mLadderTargetId == house->GetId();
                        if (house->mLadderInstalled != 0 && aimedAt)
                            return;
                        if (house->mLadderInstalled == 0 && (house->mFlags & (1u << 6)) != 0)
                            return;
                    }
                    if (!(rescuer && house->mJumpPadState == 0))
                        house->SetHouseLightMode(0);
                });
    }

    // 5. waiting points of the boats
    WalkMap(mWaitingPoints,
            [fireBoat, transporterReady, &radarMarker](EActor* actor)
            {
                auto* point = static_cast<EWaitingPoint*>(actor);
                if (point->mKind != 6 && point->mKind != 7)
                    return;
                const bool show =
                    point->IsActive() && ((point->mKind == 7 && fireBoat) ||
                                          (point->mKind == 6 && (fireBoat != transporterReady)));
                point->ShowLandingMarker(show, show && transporterReady);
                radarMarker(point, show);
            });

    // 6. the voice grid's overlay goes
    mVoiceGrid->SetVisible(false);
}

void EScene::UpdateEditorTriggers()
{
    WalkMap(mTriggers,
            [](EActor* actor)
            {
                auto* trigger = static_cast<ETrigger*>(actor);
                if (!trigger->IsMeshVisible())
                    return;
                trigger->Test(kTriggerTestMask);
                for (EActor* found : trigger->GetInside())
                {
                    if (!trigger->PassesFilter(EActor::AsGenericObject(found)))
                        continue;
                    if (!trigger->IsBoxEmpty())
                        kit::GetRenderer().DrawBoundingBox(
                            kit::BoundingBox(trigger->GetBoxMin(), trigger->GetBoxMax()), kTriggerColor,
                            4.0f);
                    break;
                }
            });
}

void EScene::DrawCompass()
{
    const kit::Matrix3 rotation =
        mCamera ? mCamera->GetRotationMatrix() : kit::GetMainCamera().GetRotationMatrix();
    const kit::Vector a = kit::Vector(rotation(0, 0), rotation(1, 0), 0.0f).Normalized();
    const kit::Vector b = kit::Vector(rotation(0, 1), rotation(1, 1), 0.0f).Normalized();
    int32_t width = 0;
    int32_t height = 0;
    kit::GetMainRenderContext().GetSize(width, height);
    const float cx = static_cast<float>(width) - 100.0f;
    const float cy = static_cast<float>(height) - 100.0f;
    DrawLine2D(cx + 50.0f * a.x, cy + 50.0f * a.y, cx - 50.0f * a.x, cy - 50.0f * a.y, kCompassColor, 1.0f);
    DrawLine2D(cx + 50.0f * b.x, cy + 50.0f * b.y, cx - 50.0f * b.x, cy - 50.0f * b.y, kCompassColor, 1.0f);
    PrintAt(cx - 50.0f * a.x, cy - 50.0f * a.y, "N");
    PrintAt(cx + 50.0f * a.x, cy + 50.0f * a.y, "S");
    PrintAt(cx + 50.0f * b.x, cy + 50.0f * b.y, "W");
    PrintAt(cx - 50.0f * b.x, cy - 50.0f * b.y, "E");
}
