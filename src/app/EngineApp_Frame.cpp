#include "app/EngineApp.h"

#include "audio/AManager.h"
#include "input/InputManager.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitLight.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitTimer.h"
#include "platform/system/SysProcess.h"
#include "render/GameClock.h"
#include "render/ParticleManager.h"
#include "render/PhysicsManager.h"
#include "ui/UIManager.h"

#include <limits>
#include <vector>

namespace
{

constexpr float kLowest = std::numeric_limits<float>::lowest();
constexpr float kHighest = std::numeric_limits<float>::max();

// false when the output was closed: the running flag goes
bool PumpMessages()
{
    if (!kit::GetRenderer().PumpEvents())
    {
        RequestQuit();
        return false;
    }
    return true;
}

bool UpdateInput()
{
    InputManager* input = InputManager::GetInstance();
    return input == nullptr || input->Update();
}

bool UpdateGui()
{
    UIManager* gui = UIManager::GetInstance();
    return gui == nullptr || gui->Update();
}

bool UpdateAudio()
{
    AManager* audio = AManager::GetInstance();
    return audio == nullptr || audio->Update();
}

} // namespace

void EngineApp_cl::SetWorldShown(bool shown)
{
    mWorldShown = shown;
    // the frame that switches the world is not drawn
    mSkipRenderOnce = true;
}

bool EngineApp_cl::Run()
{
    OnUpdateScene();

    kit::Renderer& renderer = kit::GetRenderer();
    if (mSkipRenderOnce)
    {
        if (mPhysicsThreaded)
        {
            if (PhysicsManager* physics = PhysicsManager::GetInstance())
                physics->WaitForSimulation();
        }
        mSkipRenderOnce = false;
        return true;
    }

    if (renderer.CheckLostDevice())
    {
        renderer.BeginRendering();
        renderer.RenderContexts(kLowest, kPriorityMainSplit);
        if (mWorldShown && mNode)
        {
            renderer.RenderContexts(kLowest, kHighest, kit::Renderer::kNodeList);
            OnRenderHook(kHookNodeOcclusion, &mNode->context);
        }
        renderer.RenderContexts(kPriorityMainSplit, kHighest);
        OnRenderHook(kHookPresent, &kit::GetMainRenderContext());
        OnRenderHook(kHookOverlay, &kit::GetMainRenderContext());
        renderer.EndRendering();
    }
    OnFinishScene();
    renderer.UpdateScreen();
    return !renderer.WantsToQuit();
}

void EngineApp_cl::OnUpdateScene()
{
    // 1.
    sys::SleepMs(1);

    // 2.-4.
    mFrameTimes.Measure(mCoreTimer.GetTime());
    mSnapshotTaken = false;

    // 5.
    PhysicsManager* physics = PhysicsManager::GetInstance();
    mPhysicsThreaded = physics != nullptr && physics->IsThreaded();

    // 6.
    kit::GetTimer().Update();
    GameClock::Instance()->Advance();

    // 7.-8.
    kit::Game& game = kit::GetGame();
    if (mWorldShown)
        game.IncFrameCounter();
    game.FreeRemovedEntities();

    // 9.-13.
    bool ok = PumpMessages();
    BetweenStepsHook();
    if (ok)
        ok = UpdateInput();
    BetweenStepsHook();
    if (ok)
        ok = UpdateGui();
    BetweenStepsHook();
    if (ok)
        ok = UpdateAudio();
    BetweenStepsHook();
    if (ok)
        ok = GameTick();

    // 14.
    BetweenStepsHook();
    ParticleManager* particles = ParticleManager::GetInstance();
    if (mWorldShown && particles != nullptr)
        particles->Update(mFrameTimes.frameDelta);
    BetweenStepsHook();
    if (mWorldShown && mNode && mNode->hasSunLight)
        UpdateSunLight();

    // 15.
    BetweenStepsHook();
    if (!ok || !IsRunning())
    {
        RequestQuit();
        kit::GetRenderer().Quit();
    }

    // 16.
    BetweenStepsHook();
    if (mWorldShown && mAnimationSpeed > 0.001f)
    {
        std::vector<kit::Entity*> animated;
        game.GetAnimatedEntities(animated);
        const kit::RenderContext& main = kit::GetMainRenderContext();
        for (kit::Entity* entity : animated)
        {
            if (entity->GetAnimateAlways() || main.IsEntityVisible(*entity))
                entity->HandleAnimations(mAnimationSpeed * mFrameTimes.frameDelta);
        }
    }

    // 17.
    BetweenStepsHook();
    if (mWorldShown)
    {
        if (physics != nullptr && !mPhysicsThreaded)
        {
            physics->Step(&mFrameTimes.physicsTime);
            physics->WaitForSimulation();
        }
        kit::HandleAllLightSources(mFrameTimes.frameDelta);
        game.RunThinkFunctions();
        if (physics != nullptr && mPhysicsThreaded)
            physics->Step(&mFrameTimes.physicsTime);
        mFrameTimes.physicsTime = 0.0f;
    }

    // 18.
    BetweenStepsHook();
    if (mWorldShown)
    {
        if (particles != nullptr)
            particles->PostUpdate();
        PreRenderHook();
    }
}

void EngineApp_cl::OnFinishScene()
{
    if (mPhysicsThreaded)
    {
        if (PhysicsManager* physics = PhysicsManager::GetInstance())
            physics->WaitForSimulation();
    }
    mSnapshotTaken = false;
}

void EngineApp_cl::UpdateOverlayOnlyFrame()
{
    kit::GetTimer().Update();
    GameClock::Instance()->Advance();
    kit::GetGame().FreeRemovedEntities();
    if (PumpMessages() && UpdateInput() && UpdateGui())
        UpdateAudio();
    kit::GetGame().RunThinkFunctions();
    kit::Renderer& renderer = kit::GetRenderer();
    if (renderer.CheckLostDevice())
    {
        renderer.BeginRendering();
        DrawOverlay();
        renderer.EndRendering();
        renderer.UpdateScreen();
    }
    mSkipRenderOnce = true;
}
