#include "app/EngineApp.h"

#include "app/GameVisibilityCollector.h"
#include "app/QuitSignals.h"
#include "app/Screenshot.h"

#include "audio/AudioInit.h"
#include "input/InputManager.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitLight.h"
#include "platform/kit/KitProfiling.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitTimer.h"
#include "platform/system/SysProcess.h"
#include "render/GameClock.h"
#include "render/ParticleManager.h"
#include "render/PhysicsManager.h"
#include "ui/GuiFrame.h"

#include <limits>
#include <vector>

namespace
{

constexpr float kLowest = std::numeric_limits<float>::lowest();
constexpr float kHighest = std::numeric_limits<float>::max();

// false when the output was closed or a quit signal arrived: the running
// flag goes
bool PumpMessages()
{
    if (!kit::GetRenderer().PumpEvents() || IsQuitSignalled())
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
                physics->WaitAndDiscard();
        }
        mSkipRenderOnce = false;
        return true;
    }

    if (renderer.CheckLostDevice())
    {
        renderer.BeginRendering();
        if (mCollector)
            mCollector->Collect(mWorldShown);
        CollectCrosshair();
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
    // A screenshot asked for before the first frame was shown is taken now.
    OnScreenPresented();
    return !renderer.WantsToQuit();
}

void EngineApp_cl::OnUpdateScene()
{
    // every frame begins by giving up the processor for 1 ms: without vsync
    // (and headless) the loop would otherwise keep one core busy, and the
    // transport and terrain-baking threads get their turn
    sys::SleepMs(1);

    mFrameTimes.Measure(mCoreTimer.GetTime());
    mSnapshotTaken = false;
    PhysicsManager* physics = PhysicsManager::GetInstance();
    mPhysicsThreaded = physics != nullptr && physics->IsThreaded();
    AdvanceClocks();

    const bool ok = RunFrameSteps();
    UpdateParticlesAndSun();

    // a failed step or a quit request ends the loop after this frame's
    // rendering
    BetweenStepsHook();
    if (!ok || !IsRunning())
    {
        RequestQuit();
        kit::GetRenderer().Quit();
    }

    AnimateEntities();
    SimulateWorld(physics);
    PrepareRender();
    kit::GetProfiling().Update(kit::GetTimer().GetTickCount());
}

void EngineApp_cl::AdvanceClocks()
{
    kit::GetTimer().Update();
    GameClock::Instance()->Advance();
    kit::Game& game = kit::GetGame();
    if (mWorldShown)
        game.IncFrameCounter();
    game.FreeRemovedEntities();
}

bool EngineApp_cl::RunFrameSteps()
{
    // each step runs only while the ones before it succeeded; the hook runs
    // between them either way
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
    return ok;
}

void EngineApp_cl::UpdateParticlesAndSun()
{
    BetweenStepsHook();
    ParticleManager* particles = ParticleManager::GetInstance();
    if (mWorldShown && particles != nullptr)
        particles->Update(mFrameTimes.frameDelta);
    BetweenStepsHook();
    if (mWorldShown && mNode && mNode->hasSunLight)
        UpdateSunLight();
}

void EngineApp_cl::AnimateEntities()
{
    // an entity animates when it always does or the scene's visibility
    // collector saw it in the last drawn frame; an animation speed of 0.001
    // or less freezes them all
    BetweenStepsHook();
    if (!mWorldShown || mAnimationSpeed <= 0.001f)
        return;
    kit::Game& game = kit::GetGame();
    for (int32_t i = 0; i < game.GetEntityCount(); ++i)
    {
        kit::Entity* entity = game.GetEntity(i);
        if (entity == nullptr || entity->GetAnimConfig() == nullptr)
            continue;
        if (entity->GetAnimateAlways() || (mCollector && mCollector->IsEntityVisible(i)))
            entity->HandleAnimations(mAnimationSpeed * mFrameTimes.frameDelta);
    }
}

void EngineApp_cl::SimulateWorld(PhysicsManager* physics)
{
    // physics on the calling thread runs before the lights and the think
    // functions; on a task it starts after them and overlaps rendering
    // (OnFinishScene waits for it)
    BetweenStepsHook();
    if (!mWorldShown)
        return;
    if (physics != nullptr && !mPhysicsThreaded)
    {
        physics->Schedule(&mFrameTimes.physicsTime);
        physics->Wait();
    }
    kit::HandleAllLightSources(mFrameTimes.frameDelta);
    kit::GetGame().RunThinkFunctions();
    if (physics != nullptr && mPhysicsThreaded)
        physics->Schedule(&mFrameTimes.physicsTime);
    mFrameTimes.physicsTime = 0.0f;
}

void EngineApp_cl::PrepareRender()
{
    BetweenStepsHook();
    if (!mWorldShown)
        return;
    if (ParticleManager* particles = ParticleManager::GetInstance())
        particles->PostUpdate();
    PreRenderHook();
}

void EngineApp_cl::OnFinishScene()
{
    if (mPhysicsThreaded)
    {
        if (PhysicsManager* physics = PhysicsManager::GetInstance())
            physics->Wait();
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
    kit::GetProfiling().Update(kit::GetTimer().GetTickCount());
    kit::Renderer& renderer = kit::GetRenderer();
    if (renderer.CheckLostDevice())
    {
        renderer.BeginRendering();
        DrawOverlay();
        renderer.EndRendering();
        renderer.UpdateScreen();
        OnScreenPresented();
    }
    mSkipRenderOnce = true;
}
