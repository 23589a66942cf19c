#include "render/ParticleLayer.h"

#include "ge_baselib/BLRandom.h"
#include "render/ParticleManager.h"

#include <algorithm>

namespace
{

// -1 to 1
float RandomSigned()
{
    return static_cast<float>(BLRand()) / 16383.5f - 1.0f;
}

} // namespace

void ParticleLayer::Init(const ParticleLayerDesc& description)
{
    mDesc = description;
    mDesc.mMaxParticles = std::max(mDesc.mMaxParticles, 1);
    mElapsed = 0.0f;
    mInvisibleTime = 0.0f;
    mRestartCountdown = 0.0f;
    mCulling = true;
    if (mDesc.mRestart)
        mRestartCountdown = BLRand01() * mDesc.mRestartDelayVariation + mDesc.mRestartDelay;
    mLive = false;
    mActiveCount = 0;
    mNeedsStart = true;
}

void ParticleLayer::Start()
{
    mStopped = false;
    mPaused = false;
    mAccumulator = 0.0f;
    mDesc.mReservedTime = 0.0f;
    mEmitting = true;
    Show();
}

void ParticleLayer::Respawn()
{
    mLive = false;
    mActiveCount = 0;
}

void ParticleLayer::Pause()
{
    // a pause before the first update must not be undone by the start that
    // update would make
    if (mNeedsStart)
    {
        Respawn();
        mNeedsStart = false;
    }
    mPaused = true;
}

void ParticleLayer::Hide()
{
    mVisible = false;
    mActiveCount = 0;
}

void ParticleLayer::SetPosition(const kit::Vector& position)
{
    if (IsPlaced() && mBox.IsValid())
    {
        const kit::Vector shift = position - mPosition;
        mBox.min += shift;
        mBox.max += shift;
    }
    mPosition = kit::Vector(position.x, position.y, position.z);
}

void ParticleLayer::SetRotationMatrix(const kit::Matrix3& rotation, const kit::Vector& eulerAngles)
{
    mRotation = rotation;
    mEulerAngles = eulerAngles;
}

void ParticleLayer::SetRunState(bool emitting, bool live)
{
    mEmitting = emitting;
    mLive = live;
}

void ParticleLayer::DrawRestartCountdown()
{
    mRestartCountdown = RandomSigned() * mDesc.mRestartDelayVariation + mDesc.mRestartDelay;
}

void ParticleLayer::RefreshBox()
{
    mBox.Reset();
    if (!IsPlaced())
        return;
    const kit::Vector one(1.0f, 1.0f, 1.0f);
    mBox = kit::BoundingBox(mPosition - one, mPosition + one);
}

bool ParticleLayer::Update(float timeStep)
{
    mDrawn = false;
    // the render order is refreshed every frame, which shows the layer
    // again
    mVisible = true;
    if (mStopped)
    {
        Hide();
        return true;
    }
    if (mNeedsStart)
    {
        Respawn();
        Start();
        mNeedsStart = false;
    }
    mElapsed += timeStep;
    if (mElapsed < mDesc.mDelay)
        return false;
    if (mDesc.mType == 0 && mDesc.mRestart && !mPaused)
    {
        const ParticleManager* manager = ParticleManager::GetInstance();
        mRestartCountdown -= manager != nullptr ? manager->GetTime() : timeStep;
        if (mRestartCountdown < 0.0f)
        {
            DrawRestartCountdown();
            mStopped = false;
            mPaused = false;
            mAccumulator = 0.0f;
            mEmitting = true;
            Show();
        }
    }
    if (!mDesc.mEnabled)
    {
        Hide();
        return true;
    }
    if (!mPaused)
        mAccumulator += mDesc.mBirthRate * timeStep;
    mInvisibleTime = 0.0f;
    mAccumulator = std::min(mAccumulator, 1.0f);
    if (!mPaused || mLive)
    {
        // a one-shot layer whose particles are all spent ends
        if (mDesc.mType == 0 && !mDesc.mRestart && !mEmitting && !mLive)
        {
            Stop();
            Hide();
        }
        RefreshBox();
        mDrawn = true;
        return false;
    }
    mActiveCount = 0;
    Stop();
    Hide();
    return true;
}
