/*
 * Controls the listener of the mixer's sound device: where it is, how it moves and which way it
 * faces. Initialize fetches the listener and gives it defaults, so the mixer and RenderUtil must
 * exist before it. The setters translate game axes to device axes and either apply at once or
 * leave the value deferred, and Update, called regularly, commits what was deferred. Until
 * Initialize succeeds, and again after Release, mListener is null and setters and getters answer
 * false.
 */
#include "audio/AEnvironment.h"

#include "audio/AMixer.h"
#include "ge_baselib/BLConsole.h"
#include "platform/sound/SoundDevice.h"
#include "render/GameClock.h"
#include "render/RenderUtil.h"

#include <memory>

namespace
{

BLSingletonExitHolder<AEnvironment> g_environmentHolder;

// Game axes (z up) to device axes (y up) and back: the same exchange.
snd::Vec3 Swap(float x, float y, float z)
{
    // Game (1, 2, 3) becomes device (1, 3, 2), and a second exchange restores it. The getters
    // below undo it by hand, reading y from z and z from y.
    return {x, z, y};
}

uint32_t ApplyOf(bool immediate)
{
    return immediate ? snd::kApplyImmediate : snd::kApplyDeferred;
}

} // namespace

AEnvironment::AEnvironment() = default;

AEnvironment::~AEnvironment() = default;

// The result starts as kErrNoDevice, so a missing mixer or device takes the same path as a failed
// buffer: one message and false.
bool AEnvironment::Initialize()
{
    AMixer* mixer = AMixer::GetInstance();
    snd::Device* device = mixer != nullptr ? mixer->GetDevice() : nullptr;
    std::unique_ptr<snd::Buffer> primary;
    snd::Result result = snd::kErrNoDevice;
    if (device != nullptr)
    {
        snd::BufferDesc desc;
        desc.mCaps = snd::kCaps3D | snd::kCapsPrimary;
        result = device->CreateBuffer(desc, primary);
    }
    if (snd::Failed(result))
    {
        ConsolePrintf("?AEnvironment::Initialize(): CreateSoundBuffer failed [0x%08X]",
                      static_cast<uint32_t>(result));
        return false;
    }
    // The primary buffer is created only to reach the listener and is released again straight
    // after.
    snd::Listener* listener = nullptr;
    result = primary->QueryListener(listener);
    if (snd::Failed(result))
    {
        ConsolePrintf("?AEnvironment::Initialize(): failed to query listener interface [0x%08X]",
                      static_cast<uint32_t>(result));
        return false;
    }
    primary.reset();
    // Has to be set before the defaults, which return without doing anything while it is null. The
    // pointer is not owned here; Release just forgets it.
    mListener = listener;
    SetupListenerDefaults();
    mCommitPending = false;
    return true;
}

// These vectors are already in device axes and skip Swap: the front (0, 0, 1) is the game's +y and
// the top (0, 1, 0) its +z. A failure is only printed, and Initialize still succeeds.
void AEnvironment::SetupListenerDefaults()
{
    if (mListener == nullptr)
        return;
    snd::ListenerParams params;
    params.mPosition = {0.0f, 0.0f, 0.0f};
    params.mVelocity = {0.0f, 0.0f, 0.0f};
    params.mFront = {0.0f, 0.0f, 1.0f};
    params.mTop = {0.0f, 1.0f, 0.0f};
    // Tells the device how many metres one world unit is, so positions can be passed in world
    // units.
    params.mDistanceFactor = RenderUtil::GetInstance()->WorldUnitsToMeters(1.0f);
    params.mRolloffFactor = 5.0f;
    params.mDopplerFactor = 1.0f;
    const snd::Result result = mListener->SetAllParameters(params, snd::kApplyImmediate);
    if (snd::Failed(result))
        ConsolePrintf("!AEnvironment::SetupListenerDefaults(): failed so set all parameters [0x%08X]",
                      static_cast<uint32_t>(result));
}

// False means either no listener or a refusal by the device. Without immediate, the value waits
// for the next commit.
bool AEnvironment::SetPosition(float x, float y, float z, bool immediate)
{
    return mListener != nullptr && !snd::Failed(mListener->SetPosition(Swap(x, y, z), ApplyOf(immediate)));
}

// On failure x, y and z are left untouched, so the caller must check the result before using them.
bool AEnvironment::GetPosition(float& x, float& y, float& z) const
{
    snd::ListenerParams params;
    if (mListener == nullptr || snd::Failed(mListener->GetAllParameters(params)))
        return false;
    x = params.mPosition.x;
    y = params.mPosition.z;
    z = params.mPosition.y;
    return true;
}

bool AEnvironment::SetVelocity(float x, float y, float z, bool immediate)
{
    return mListener != nullptr && !snd::Failed(mListener->SetVelocity(Swap(x, y, z), ApplyOf(immediate)));
}

bool AEnvironment::GetVelocity(float& x, float& y, float& z) const
{
    snd::ListenerParams params;
    if (mListener == nullptr || snd::Failed(mListener->GetAllParameters(params)))
        return false;
    x = params.mVelocity.x;
    y = params.mVelocity.z;
    z = params.mVelocity.y;
    return true;
}

// Front and top go through the same exchange, so the angle between them is preserved.
bool AEnvironment::SetOrientation(float frontX, float frontY, float frontZ, float topX, float topY,
                                  float topZ, bool immediate)
{
    return mListener != nullptr &&
           !snd::Failed(mListener->SetOrientation(Swap(frontX, frontY, frontZ), Swap(topX, topY, topZ),
                                                  ApplyOf(immediate)));
}

bool AEnvironment::GetOrientation(float& frontX, float& frontY, float& frontZ, float& topX, float& topY,
                                  float& topZ) const
{
    snd::ListenerParams params;
    if (mListener == nullptr || snd::Failed(mListener->GetAllParameters(params)))
        return false;
    frontX = params.mFront.x;
    frontY = params.mFront.z;
    frontZ = params.mFront.y;
    topX = params.mTop.x;
    topY = params.mTop.z;
    topZ = params.mTop.y;
    return true;
}

bool AEnvironment::CommitDeferredSettings()
{
    return mListener != nullptr && !snd::Failed(mListener->CommitDeferredSettings());
}

// Commits once more than kCommitInterval has passed since the last commit, so all values deferred
// in between take effect together. Setting mCommitPending elsewhere forces the commit at the next
// call, whatever the time. The time is noted even if the commit fails, so the next try waits a
// full interval.
void AEnvironment::Update()
{
    const double now = GameClock::GetInstance()->GetTime();
    if (now - mLastCommit > kCommitInterval)
        mCommitPending = true;
    if (mCommitPending)
    {
        mCommitPending = false;
        mLastCommit = now;
        CommitDeferredSettings();
    }
}

void AEnvironment::Release()
{
    mListener = nullptr;
}
