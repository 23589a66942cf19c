// The generic object's screen overlays and small services: the heat bar over
// a heated object, the command-target highlight kept at its object on the
// screen, the head-action queries, the contamination-source setters and the
// detaching and stopping of attached sounds.

#include "game/actions/EActionTypeRegistry.h"
#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/events/MPObjectEffectEvents.h"
#include "game/missions/EMission.h"
#include "game/objects/EGenericObject.h"
#include "game/router/RouterGeometry.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/world/EScreenMask.h"
#include "ge_baselib/ConsoleVar.h"
#include "ge_baselib/ConsoleVarHandle.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitEntity.h"

#include <deque>

namespace
{

// The bar's anchor: the centre raised by this much, then set to the ground
// below.
constexpr float kHeatBarLift = 150.0f;
// The back is 42 x 10 pixels around the anchor; the fill starts 1 pixel in
// and is 40 pixels long at the maximum temperature.
constexpr float kHeatBarBackHalfWidth = 21.0f;
constexpr float kHeatBarBackHalfHeight = 5.0f;
constexpr float kHeatBarFillStart = 20.0f;
constexpr float kHeatBarFillHalfHeight = 4.0f;
constexpr float kHeatBarFillLength = 40.0f;
constexpr uint32_t kHeatBarRenderHook = 0x200000u;
constexpr int32_t kHeatBarOrder = -1;

bool CutsceneRunning()
{
    const EMission* mission = RunningMission();
    return mission != nullptr && mission->GetCutsceneController().IsCutsceneRunning();
}

// The conditions that also hide the selection marker.
bool OverlaysSuppressed()
{
    if (CutsceneRunning())
        return true;
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && scene->GetCurrentCameraFlight() != nullptr;
}

// "e_extinguish_bars" belongs to the application; where it is not
// registered its default (on) holds.
bool ExtinguishBarsOn()
{
    static ConsoleVarHandle setting("e_extinguish_bars");
    const ConsoleVar* bars = setting.Get();
    return bars == nullptr || bars->GetBool();
}

void HideMask(EScreenMask* mask)
{
    if (mask != nullptr)
        mask->Hide();
}

} // namespace

void EGenericObject::UpdateDisplay(float dt)
{
    (void)dt;
    UpdateHeatBar();
}

void EGenericObject::DropExtinguishBars()
{
    mHeatBar.reset();
    mHeatBarBack.reset();
}

void EGenericObject::UpdateHeatBar()
{
    UpdateTargetHighlight();

    // the fill's length divides by the maximum: without one there is no bar
    if (OverlaysSuppressed() || mHeatBarTime == 0 || mAverageFireTemperature < 1.0f ||
        mAverageMaxTemperature <= 0.0f)
    {
        HideMask(mHeatBar.get());
        HideMask(mHeatBarBack.get());
        return;
    }

    if ((mHeatBar == nullptr || mHeatBarBack == nullptr) && ExtinguishBarsOn())
    {
        // the back first: masks draw in the order they were made
        if (mHeatBarBack == nullptr)
            mHeatBarBack = std::make_unique<EScreenMask>(true, kHeatBarRenderHook, kHeatBarOrder);
        if (mHeatBar == nullptr)
            mHeatBar = std::make_unique<EScreenMask>(false, kHeatBarRenderHook, kHeatBarOrder);
    }
    if (mHeatBar == nullptr || mHeatBarBack == nullptr)
        return;

    kit::Vector anchor = GetCenter();
    SnapToGround(anchor, kHeatBarLift);
    float x = 0.0f;
    float y = 0.0f;
    if (!kit::GetMainRenderContext().Project2D(anchor, x, y))
    {
        mHeatBar->Hide();
        mHeatBarBack->Hide();
        return;
    }
    mHeatBarBack->SetRect(x - kHeatBarBackHalfWidth, y - kHeatBarBackHalfHeight, x + kHeatBarBackHalfWidth,
                          y + kHeatBarBackHalfHeight, 255, 201, 205, 255);
    const float length = mAverageFireTemperature * kHeatBarFillLength / mAverageMaxTemperature;
    mHeatBar->SetRect(x - kHeatBarFillStart, y - kHeatBarFillHalfHeight, x - kHeatBarFillStart + length,
                      y + kHeatBarFillHalfHeight, 255, 0, 0, 255);
    mHeatBarBack->Show();
    mHeatBar->Show();
}

void EGenericObject::UpdateTargetHighlight()
{
    const QOR::Game* game = RunningGame();
    if (game == nullptr || mTargetHighlight == nullptr || CutsceneRunning())
        return;

    kit::Vector anchor = GetCenter();
    if (mEntity != nullptr)
    {
        const float height = anchor.z;
        anchor = mEntity->GetPosition();
        anchor.z = height;
        anchor.w = 1.0f;
    }

    const float iconTime = game->GetHighlightFade();
    EHighlightMarker& marker = *mTargetHighlight;
    float x = 0.0f;
    float y = 0.0f;
    if (!IsHidden() && iconTime > 0.0f && kit::GetMainRenderContext().Project2D(anchor, x, y))
    {
        marker.Show();
        marker.mScreenX = x;
        marker.mScreenY = y;
        marker.mAlpha = iconTime;
        marker.mKeep = true;
    }
    else
    {
        // switched off; what is left of the icon time is its display time
        marker.Hide();
        marker.mKeep = false;
        marker.mAlpha = iconTime > 0.0f ? iconTime : 0.0f;
    }
    // gone with its icon number, so that the next highlight makes a new one
    if (!marker.mKeep && marker.mAlpha <= 0.0f)
        ClearTargetHighlight();
}

bool EGenericObject::IsCurrentActionKindNamed(const char* className) const
{
    const EActionTypeRegistry* registry = EActionTypeRegistry::GetInstance();
    const uint8_t kind = registry != nullptr && className != nullptr ? registry->FindByName(className) : 0;
    return kind == mCurrentActionKind;
}

bool EGenericObject::HasNoActions() const
{
    if (InReplicaGame())
        return mCurrentActionKind == 0;
    return mActionList.IsEmpty();
}

void EGenericObject::SetContaminationSource(int32_t kind, float radius, int32_t culpritId)
{
    mContaminationKind = kind;
    mContaminationSource = true;
    mContaminationRadius = radius;
    if (culpritId >= 0)
        mCulpritId = culpritId;
}

void EGenericObject::StopAttachedSounds()
{
    // the ring is taken first: a stop may not come back into it
    std::deque<int32_t> sounds;
    sounds.swap(mSounds);
    if (EGameSound* sound = EGameSound::GetInstance())
    {
        for (const int32_t handle : sounds)
            sound->StopSample(handle);
    }
}

void EGenericObject::DetachSound(int32_t handle)
{
    for (auto it = mSounds.begin(); it != mSounds.end(); ++it)
    {
        if (*it == handle)
        {
            mSounds.erase(it);
            break;
        }
    }
    if (EGameSound::IsNetworkHandle(handle))
        QueueToClients(new MPUnattachSoundEvent(GetId(), handle));
}
