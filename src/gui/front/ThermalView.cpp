/*
 * Decides when the drone picture opens and renders, and draws it in a chain of passes. Update lets
 * one update in mRenderInterval render and opens the window for a launched drone. RenderContent
 * then places the camera, steps the fade, draws noise or warm things into the colour target and
 * runs the post passes over it. The two share mSuppressAutoOpen, which Hide sets, and the fade and
 * timers, which Show resets. OnLoaded has to create the techniques before there is something to
 * draw with.
 */
#include "gui/front/ThermalView.h"

#include "game/controller/Game.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFPoliceDrone.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "game/world/EFireObject.h"
#include "ge_baselib/BLRandom.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorSlidingDialog.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitShader.h"
#include "platform/kit/KitTexture.h"
#include "render/CoreTime.h"
#include "render/ParticleEffect.h"
#include "render/ParticleLayer.h"
#include "render/ScratchTexturePool.h"
#include "ui/UIContainer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

float Distance(const kit::Vector& a, const kit::Vector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float Random01()
{
    return static_cast<float>(BLRand()) / 32767.0f;
}

// Drawn by the thermal camera: a live entity seen by the world's cameras
// (bit 0 of its visible mask).
bool IsShownEntity(const kit::Entity* entity)
{
    return entity != nullptr && !entity->IsRemoved() && (entity->GetVisibleBitmask() & 1u) != 0;
}

void AddChildEntities(const EGenericObject::ChildModelMap& parts, std::vector<const kit::Entity*>& out)
{
    for (const auto& [id, state] : parts)
        if (state.mEntity != nullptr)
            out.push_back(state.mEntity);
}

// Keys of the two pooled targets the passes borrow.
constexpr int32_t kFirstScratchKey = 0x7e40;
// RenderContent asks the pool for both targets with the same size and format, so the key is the
// one argument that tells them apart. The two keys must stay different.
constexpr int32_t kSecondScratchKey = 0x7e41;

} // namespace

UIThermalView::UIThermalView() = default;

UIThermalView::~UIThermalView() = default;

bool UIThermalView::OnLoaded()
{
    if (!UIRenderView::OnLoaded())
        return false;
    // the names in the order of TechniqueIndex
    static constexpr const char* kNames[kTechniqueCount] = {"thermalview",       "thermalview_alpha",
                                                            "thermalview_noise", "thermalview_pp1",
                                                            "thermalview_pp2",   "thermalview_pp3"};
    kit::ShaderLibraryManager& shaders = kit::GetShaderLibraryManager();
    // The index serves as enum value and as position in kNames, so a new technique needs its entry
    // at the same place in both.
    for (int32_t i = 0; i < kTechniqueCount; ++i)
        mTechniques[static_cast<size_t>(i)] = shaders.CreateTechnique(kNames[i], "");
    kit::TextureManager& textures = kit::GetTextureManager();
    mPerlinNoise = textures.Load2DTexture(kPerlinNoise);
    mAlphaNoise = textures.Load2DTexture(kAlphaNoise);
    if (kit::Technique* post3 = mTechniques[kPost3].get())
    {
        // Bound once here, because RenderContent later changes only this pass's constants; the
        // picture it reads is handed over with each RenderScreenPass call.
        post3->SetTexture(0, mPerlinNoise);
        post3->SetFilterMode(2);
    }
    return true;
}

CQorSlidingDialog* UIThermalView::Dialog() const
{
    // the window holding the view, else the HUD's
    for (UIContainer* parent = GetParent(); parent != nullptr; parent = parent->GetParent())
        if (auto* dialog = dynamic_cast<CQorSlidingDialog*>(parent))
            return dialog;
    return dynamic_cast<CQorSlidingDialog*>(QORInterface::GetIngameDialog(QorIngame::kThermalView));
}

EVFPoliceDrone* UIThermalView::DroneFunction(const EVehicle* drone)
{
    // A null vehicle, one without equipment and equipment of another type give null, so callers
    // may pass a lookup result in unchecked. The type test is what makes the static_cast valid.
    EVehicleFunction* function = drone != nullptr ? drone->GetEquipment() : nullptr;
    return function != nullptr && function->GetType() == EVFPoliceDrone::kType
               ? static_cast<EVFPoliceDrone*>(function)
               : nullptr;
}

EVehicle* UIThermalView::FindDrone()
{
    const EScene* scene = EScene::GetInstance();
    const EScene::ActorMap* vehicles = scene != nullptr ? scene->GetMapOfKind(kActorVehicle) : nullptr;
    if (vehicles == nullptr)
        return nullptr;
    EVehicle* best = nullptr;
    float bestPriority = 0.0f;
    for (const auto* node = vehicles->First(); node != nullptr; node = vehicles->Next(node))
    {
        EVehicle* vehicle = EActor::AsVehicle(node->mValue);
        const EVFPoliceDrone* drone = DroneFunction(vehicle);
        if (drone == nullptr)
            continue;
        // The first drone found is taken whatever its priority, so a lone drone with priority -1
        // still counts. The strict comparison keeps the earlier one on a tie: priorities 2, 5, 5
        // choose the second.
        if (best == nullptr || drone->mThermalViewPriority > bestPriority)
        {
            best = vehicle;
            bestPriority = drone->mThermalViewPriority;
        }
    }
    return best;
}

void UIThermalView::FollowDrone(const EVehicle& drone)
{
    const kit::Vector& position = drone.GetPosition();
    mCameraPosition = kit::Vector(position.x, position.y, position.z + kCameraHeight, 1.0f);
    // Matrix products do not commute, so the fixed turn has to stay on the right of the drone's
    // rotation.
    mCameraRotation = drone.GetRotation() * kit::EulerToMatrix(0.0f, 90.0f, 0.0f);
}

void UIThermalView::FlyCameraToDrone()
{
    const EVehicle* drone = FindDrone();
    if (drone == nullptr)
        return;
    const kit::Vector& position = drone->GetPosition();
    // Both axes must be within 10 units to count as parked: x = -65495 with y = 65400 is 100 off
    // in y and passes on.
    if (std::fabs(position.x - kParkingX) <= 10.0f && std::fabs(position.y - kParkingY) <= 10.0f)
        return;
    const kit::Camera& camera = kit::GetMainCamera();
    const kit::Vector euler = camera.GetOrientation();
    // The camera keeps its present direction; the flight's target point lies 2000 units back from
    // the drone along the first axis of that orientation.
    const kit::Vector ahead = kit::EulerToMatrix(euler).Column(0);
    const kit::Vector point = position - ahead * 2000.0f;
    // Within 50 units of the point no flight is started, so repeated calls do not keep restarting
    // a tiny move.
    if (Distance(camera.GetPosition(), point) <= 50.0f)
        return;
    const QOR::Game* game = QOR::Game::GetInstance();
    EScene* scene = EScene::GetInstance();
    if (game == nullptr || scene == nullptr)
        return;
    kit::Vector posePosition;
    kit::Vector poseRotation;
    game->ComputeCameraPose(point, euler, 2000.0f, posePosition, poseRotation);
    scene->ClearCameraFlights();
    scene->AddCameraFlight(point, poseRotation, 0.5f, false, false);
}

// A triangle around 1: timer 0.5 gives (1 - 0.5) * 0.04 = 0.02, and 1.5 gives the same. As
// RenderContent counts down, the strength rises from 2 to 1 and falls from 1 to 0.
float UIThermalView::Flicker(float timer)
{
    return timer > 0.0f && timer < 2.0f ? (1.0f - std::fabs(timer - 1.0f)) * 0.04f : 0.0f;
}

// The flag stops Update from reopening the window on the next frame while the same drone is still
// launched. Update clears it once the chosen drone is no longer launched.
void UIThermalView::Hide()
{
    UIRenderView::Hide();
    SetRenderingEnabled(false);
    mSuppressAutoOpen = true;
}

// A counter of 0 makes the next awake Update render at once, and a fade of 0 starts the picture as
// noise. The flicker timer gets its first random value after the first render with a positive time
// step.
void UIThermalView::Show()
{
    UIRenderView::Show();
    mFrameCounter = 0;
    mFade = 0.0f;
    mFlickerTimer = 0.0f;
    mOffTime = 0.0f;
}

void UIThermalView::Update()
{
    UIRenderView::Update();
    if (!IsSleeping())
    {
        bool rendered = false;
        // With an interval of 3 the counter is left at 2, 1 and 0 by three updates in turn, so
        // updates 1, 4 and 7 render. It stands still while the view sleeps.
        if (mFrameCounter <= 0)
        {
            mFrameCounter = mRenderInterval;
            rendered = true;
        }
        --mFrameCounter;
        SetRenderingEnabled(rendered);
    }

    CQorSlidingDialog* dialog = Dialog();
    const EVehicle* drone = FindDrone();
    const EVFPoliceDrone* function = DroneFunction(drone);
    const bool active = function != nullptr && function->mLaunched;
    // A window that is open or moving needs no opening, and a hidden one stays closed. Only the
    // drone picked by priority decides; a launched one of lower priority has no effect here.
    if ((dialog != nullptr && (dialog->IsOpen() || dialog->IsSliding())) || mSuppressAutoOpen)
    {
        if (!active)
            mSuppressAutoOpen = false;
    }
    else if (active)
    {
        Show();
        if (dialog != nullptr)
        {
            dialog->Show();
            dialog->SlideIn(0.0f);
        }
    }
}

// Persons and vehicles share one technique and its single lightness constant, so the constant is
// set right before each batch and the batches cannot be merged. FollowDrone must have set the
// camera position and rotation for this render, since both are used here.
void UIThermalView::DrawWarmThings()
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    kit::Renderer& renderer = kit::GetRenderer();
    std::vector<const kit::Entity*> drawn;

    // persons
    if (kit::Technique* thermal = mTechniques[kThermal].get())
        thermal->SetConstant("lightness", 0.7f, 0.0f, 0.0f, 0.0f);
    if (const EScene::ActorMap* persons = scene->GetMapOfKind(kActorPerson))
    {
        for (const auto* node = persons->First(); node != nullptr; node = persons->Next(node))
        {
            const EPerson* person = EActor::AsPerson(node->mValue);
            // The distance includes height, and the camera hangs 500 above the drone. A person
            // level with the drone is therefore in range only up to sqrt(1000² - 500²), about 866
            // units sideways.
            if (person != nullptr && Distance(person->GetPosition(), mCameraPosition) <= kRange &&
                IsShownEntity(person->GetEntity()))
                drawn.push_back(person->GetEntity());
        }
    }
    renderer.RenderEntities(drawn, mTechniques[kThermal].get());

    // vehicles with their parts, the followed drone left out
    drawn.clear();
    if (kit::Technique* thermal = mTechniques[kThermal].get())
        thermal->SetConstant("lightness", 0.4f, 0.0f, 0.0f, 0.0f);
    if (const EScene::ActorMap* vehicles = scene->GetMapOfKind(kActorVehicle))
    {
        for (const auto* node = vehicles->First(); node != nullptr; node = vehicles->Next(node))
        {
            const EVehicle* vehicle = EActor::AsVehicle(node->mValue);
            if (vehicle == nullptr || vehicle == mDrone ||
                Distance(vehicle->GetPosition(), mCameraPosition) > kRange ||
                !IsShownEntity(vehicle->GetEntity()))
                continue;
            drawn.push_back(vehicle->GetEntity());
            AddChildEntities(vehicle->mDoorParts, drawn);
            AddChildEntities(vehicle->mWheelParts, drawn);
            AddChildEntities(vehicle->mSuperstructureParts, drawn);
        }
    }
    renderer.RenderEntities(drawn, mTechniques[kThermal].get());

    // the flames of burning fire objects
    std::vector<kit::MeshBufferObject*> flames;
    // Holds each layer that was turned, including those beyond the kMaxMeshObjects limit that are
    // not drawn, so that the last loop restores exactly the layers touched.
    std::vector<ParticleLayer*> turned;
    if (const EScene::ActorMap* objects = scene->GetMapOfKind(kActorObject))
    {
        for (const auto* node = objects->First(); node != nullptr; node = objects->Next(node))
        {
            const EGenericObject* object = EActor::AsGenericObject(node->mValue);
            if (object == nullptr || Distance(object->GetPosition(), mCameraPosition) > kRange)
                continue;
            for (EActor* actor : object->mFireObjects)
            {
                const EFireObject* fire = dynamic_cast<const EFireObject*>(actor);
                if (fire == nullptr || !fire->IsFireBurning())
                    continue;
                for (const auto* list : {&fire->GetSmallFireEffects(), &fire->GetLargeFireEffects()})
                {
                    for (const std::unique_ptr<FireEffectSlot>& slot : *list)
                    {
                        ParticleEffect* effect = slot != nullptr ? slot->mInstance : nullptr;
                        if (effect == nullptr)
                            continue;
                        for (int32_t i = 0; i < effect->GetLayerCount(); ++i)
                        {
                            // the flames face the thermal camera while drawn
                            ParticleLayer* layer = effect->GetLayer(i);
                            if (layer == nullptr)
                                continue;
                            // The override and Refresh come before the mesh is taken. The batch
                            // holds pointers, not copies, so the layers must stay turned until
                            // RenderMeshBufferObjects has been called.
                            layer->SetOrientationOverride(&mCameraRotation);
                            layer->Refresh();
                            turned.push_back(layer);
                            kit::MeshBufferObject* mesh = layer->GetMeshObject().get();
                            if (mesh != nullptr && static_cast<int32_t>(flames.size()) < kMaxMeshObjects)
                                flames.push_back(mesh);
                        }
                    }
                }
            }
        }
    }
    if (!flames.empty())
    {
        if (kit::Technique* alpha = mTechniques[kThermalAlpha].get())
            alpha->SetConstant("lightness", 1.0f, 0.0f, 0.0f, 0.0f);
        renderer.RenderMeshBufferObjects(flames, 0xFFFFFFFFu, mTechniques[kThermalAlpha].get());
    }
    // and the main camera's again
    for (ParticleLayer* layer : turned)
    {
        layer->SetOrientationOverride(nullptr);
        layer->Refresh();
    }
}

void UIThermalView::RenderContent()
{
    const ICoreTime* time = GetCoreTimeSource();
    // One render stands for mRenderInterval updates, so the step covers that many mean frames: at
    // 0.02 seconds a frame dt is 0.06, and a full fade takes 17 renders. Without a time source dt
    // is 0 and the fade and timers stand still.
    const float dt =
        static_cast<float>(mRenderInterval) * (time != nullptr ? time->GetMeanFrameDelta() : 0.0f);

    // 1. the drone and the fade
    const EVehicle* drone = FindDrone();
    const EVFPoliceDrone* function = DroneFunction(drone);
    if (drone != nullptr)
    {
        FollowDrone(*drone);
        mDrone = drone;
    }
    // The clamps make the fade reach exactly 0, which the test for the switched-off picture below
    // depends on.
    if (function != nullptr && function->mSearching)
        mFade = std::min(mFade + dt, 1.0f);
    else
        mFade = std::max(mFade - dt, 0.0f);

    // 2. the camera
    if (kit::Camera* camera = GetCamera())
    {
        camera->SetRotationMatrix(mCameraRotation);
        camera->SetPosition(mCameraPosition);
    }
    if (kit::RenderContext* context = GetContext())
        context->SetFOV(kHorizontalFov, 0.0f);

    kit::Renderer& renderer = kit::GetRenderer();
    const std::shared_ptr<kit::Texture>& target = GetColorTarget();
    if (mFade <= 0.0f)
    {
        // 3. the picture is off: noise, and the window closes after a while
        const bool active = function != nullptr && function->mLaunched;
        // A launched drone resets the count, so one that is not searching leaves the window open
        // on noise instead of closing it.
        mOffTime = active ? 0.0f : mOffTime + dt;
        CQorSlidingDialog* dialog = Dialog();
        if (dialog != nullptr && dialog->IsOpen() && !dialog->IsSliding() && mOffTime >= kCloseAfter)
        {
            dialog->SlideOut();
            Hide();
            // Hide has just set the flag. This closing did not come from the player, so the flag
            // is cleared and the next launched drone can open the window.
            mSuppressAutoOpen = false;
        }
        else if (kit::Technique* noise = mTechniques[kNoise].get())
        {
            const float r1 = Random01();
            const float r2 = Random01();
            noise->SetConstant("offset", r1, r2, 0.0f, 0.0f);
            renderer.RenderScreenPass(noise, mAlphaNoise, target);
        }
    }
    else
    {
        // 4. the warm things
        mOffTime = 0.0f;
        DrawWarmThings();
    }

    // 5. post-processing: view -> first -> second -> view
    ScratchTexturePool& pool = ScratchTexturePool::Instance();
    // A pass should not read the texture it draws into, so the passes alternate between two
    // scratch targets and the third one ends in the view's own target.
    std::shared_ptr<kit::Texture> first =
        pool.Get(GetTargetWidth(), GetTargetHeight(), kit::TextureFormat::Rgba8, kFirstScratchKey);
    std::shared_ptr<kit::Texture> second =
        pool.Get(GetTargetWidth(), GetTargetHeight(), kit::TextureFormat::Rgba8, kSecondScratchKey);
    if (kit::Technique* post3 = mTechniques[kPost3].get())
    {
        const double running = time != nullptr ? time->GetRunningTime() : 0.0;
        const float r1 = Random01();
        const float r2 = Random01();
        // The scroll value is computed in double and narrowed last: a running time of 12 gives
        // -1.2. It drifts steadily, while r1 and r2 jump on each render.
        post3->SetConstant("offset", 0.0f, static_cast<float>(-0.1 * running), r1, r2);
        post3->SetConstant("visibility", mFade, Flicker(mFlickerTimer), 0.0f, 0.0f);
    }
    renderer.RenderScreenPass(mTechniques[kPost1].get(), target, first);
    renderer.RenderScreenPass(mTechniques[kPost2].get(), first, second);
    renderer.RenderScreenPass(mTechniques[kPost3].get(), second, target);

    // 6. the borrowed targets go back; the flicker timer runs
    first.reset();
    second.reset();
    mFlickerTimer -= dt;
    // The new value lies between 3 and 13, and Flicker gives 0 from 2 upwards. A value of 5 thus
    // means 3 quiet seconds, then 2 seconds of flicker.
    if (mFlickerTimer < 0.0f)
        mFlickerTimer = Random01() * 10.0f + 3.0f;
}
