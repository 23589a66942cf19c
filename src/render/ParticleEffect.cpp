#include "render/ParticleEffect.h"

#include "render/ParticleEffectTemplate.h"
#include "render/ParticleManager.h"

#include <cstring>

ParticleEffect::~ParticleEffect()
{
    if (mNetworkId > 0)
    {
        if (ParticleManager* manager = ParticleManager::GetInstance())
            manager->UnregisterId(this);
    }
}

std::unique_ptr<ParticleLayer> ParticleEffect::MakeLayer(const ParticleLayerDesc& description)
{
    auto layer = std::make_unique<ParticleLayer>(this);
    layer->SetPosition(mPosition);
    layer->SetCulling(mVisibilityCulling);
    // initialisation turns culling on
    layer->Init(description);
    return layer;
}

void ParticleEffect::BuildFromTemplate(const ParticleEffectTemplate& effectTemplate)
{
    mName = effectTemplate.GetName();
    mSoft = effectTemplate.IsSoft();
    mLayers.clear();
    for (int32_t i = 0; i < effectTemplate.GetLayerCount(); ++i)
        mLayers.push_back(MakeLayer(*effectTemplate.GetLayerDesc(i)));
}

void ParticleEffect::RebuildFromTemplate(const ParticleEffectTemplate& effectTemplate)
{
    if (mLayers.empty())
    {
        BuildFromTemplate(effectTemplate);
        return;
    }
    const size_t wanted = static_cast<size_t>(effectTemplate.GetLayerCount());
    if (mLayers.size() >= wanted)
        mLayers.erase(mLayers.begin(),
                      mLayers.begin() + static_cast<std::ptrdiff_t>(mLayers.size() - wanted));
    for (size_t i = 0; i < wanted; ++i)
    {
        const ParticleLayerDesc& description = *effectTemplate.GetLayerDesc(static_cast<int32_t>(i));
        if (i < mLayers.size())
            mLayers[i]->Init(description);
        else
            mLayers.push_back(MakeLayer(description));
    }
    mSoft = effectTemplate.IsSoft();
}

ParticleLayer* ParticleEffect::AddLayer(const ParticleLayerDesc& description)
{
    mLayers.push_back(MakeLayer(description));
    return mLayers.back().get();
}

void ParticleEffect::RemoveLayer(ParticleLayer* layer)
{
    for (auto it = mLayers.begin(); it != mLayers.end(); ++it)
    {
        if (it->get() == layer)
        {
            mLayers.erase(it);
            return;
        }
    }
}

bool ParticleEffect::ReplaceLayer(int32_t index, const ParticleLayerDesc& description)
{
    if (index < 0 || index >= GetLayerCount())
        return false;
    std::unique_ptr<ParticleLayer> layer = MakeLayer(description);
    layer->Respawn();
    layer->Start();
    mLayers[static_cast<size_t>(index)] = std::move(layer);
    return true;
}

ParticleLayer* ParticleEffect::GetLayer(int32_t index)
{
    return index >= 0 && index < GetLayerCount() ? mLayers[static_cast<size_t>(index)].get() : nullptr;
}

const ParticleLayer* ParticleEffect::GetLayer(int32_t index) const
{
    return index >= 0 && index < GetLayerCount() ? mLayers[static_cast<size_t>(index)].get() : nullptr;
}

void ParticleEffect::SetPosition(const kit::Vector& position)
{
    mPosition = kit::Vector(position.x, position.y, position.z);
    for (const std::unique_ptr<ParticleLayer>& layer : mLayers)
        layer->SetPosition(mPosition);
}

void ParticleEffect::SetRotation(const kit::Matrix3& rotation)
{
    mRotation = rotation;
    mEulerAngles = kit::MatrixToEuler(rotation);
    for (const std::unique_ptr<ParticleLayer>& layer : mLayers)
        layer->SetRotationMatrix(mRotation, mEulerAngles);
}

void ParticleEffect::SetEulerAngles(const kit::Vector& angles)
{
    mEulerAngles = kit::Vector(angles.x, angles.y, angles.z);
    mRotation = kit::EulerToMatrix(mEulerAngles);
    for (const std::unique_ptr<ParticleLayer>& layer : mLayers)
        layer->SetRotationMatrix(mRotation, mEulerAngles);
}

void ParticleEffect::Start()
{
    for (const std::unique_ptr<ParticleLayer>& layer : mLayers)
        layer->Start();
    mFinished = false;
    mStopped = false;
    mStarts += 1;
}

void ParticleEffect::Restart()
{
    for (const std::unique_ptr<ParticleLayer>& layer : mLayers)
    {
        layer->Respawn();
        layer->Start();
    }
    mFinished = false;
    mStopped = false;
    mRestarts += 1;
}

void ParticleEffect::RespawnAll()
{
    for (const std::unique_ptr<ParticleLayer>& layer : mLayers)
        layer->Respawn();
}

void ParticleEffect::Stop()
{
    for (const std::unique_ptr<ParticleLayer>& layer : mLayers)
        layer->Stop();
    mStopped = true;
}

void ParticleEffect::Pause()
{
    for (const std::unique_ptr<ParticleLayer>& layer : mLayers)
        layer->Pause();
    mPaused = true;
}

void ParticleEffect::Resume()
{
    for (const std::unique_ptr<ParticleLayer>& layer : mLayers)
        layer->Resume();
    mFinished = false;
    mPaused = false;
}

void ParticleEffect::SetEnabled(bool enabled)
{
    mEnabled = enabled;
    for (const std::unique_ptr<ParticleLayer>& layer : mLayers)
    {
        if (!enabled)
            layer->Hide();
        else if (IsWithinDetail(*layer))
            layer->Show();
    }
}

void ParticleEffect::SetVisibilityCulling(bool culling)
{
    mVisibilityCulling = culling;
    for (const std::unique_ptr<ParticleLayer>& layer : mLayers)
        layer->SetCulling(culling);
}

void ParticleEffect::SetDetailLevel(int32_t level)
{
    if (level == mDetailLevel)
        return;
    mDetailLevel = level;
    for (const std::unique_ptr<ParticleLayer>& layer : mLayers)
    {
        if (!IsWithinDetail(*layer))
            layer->Hide();
        else if (!layer->IsStopped() && !layer->IsPaused())
            layer->Show();
    }
}

void ParticleEffect::SetSizeScale(float scale)
{
    for (const std::unique_ptr<ParticleLayer>& layer : mLayers)
        layer->SetSizeScale(scale);
}

bool ParticleEffect::IsFinished() const
{
    if (mFinished || mLayers.empty())
        return true;
    for (const std::unique_ptr<ParticleLayer>& layer : mLayers)
    {
        if (!IsWithinDetail(*layer))
            continue;
        const ParticleLayerDesc& description = layer->GetDesc();
        if (!layer->IsStopped() || description.mType == 1 || description.mRestart)
            return false;
    }
    return true;
}

void ParticleEffect::Update(float timeStep)
{
    if (mFinished)
        return;
    mBox = kit::BoundingBox(mPosition, mPosition);
    bool allFinished = true;
    for (const std::unique_ptr<ParticleLayer>& layer : mLayers)
    {
        if (!IsWithinDetail(*layer))
            continue;
        if (!layer->Update(timeStep))
            allFinished = false;
        mBox.Inflate(layer->GetBoundingBox());
    }
    if (allFinished)
        mFinished = true;
}

int32_t ParticleEffect::GetActiveParticleCount() const
{
    int32_t count = mParticles;
    for (const std::unique_ptr<ParticleLayer>& layer : mLayers)
        count += layer->GetActiveParticleCount();
    return count;
}

void ParticleEffect::SetLayerState(int32_t index, bool emitting, bool live)
{
    if (ParticleLayer* layer = GetLayer(index))
        layer->SetRunState(emitting, live);
}

bool ParticleEffect::IsLayerEmitting(int32_t index) const
{
    const ParticleLayer* layer = GetLayer(index);
    return layer != nullptr && layer->IsEmitting();
}

bool ParticleEffect::HasLiveParticles(int32_t index) const
{
    const ParticleLayer* layer = GetLayer(index);
    return layer != nullptr && layer->HasLiveParticles();
}

void ParticleEffect::SetNetworkId(int32_t id)
{
    ParticleManager* manager = ParticleManager::GetInstance();
    if (mNetworkId > 0 && manager != nullptr)
        manager->UnregisterId(this);
    mNetworkId = id;
    if (mNetworkId > 0 && manager != nullptr)
        manager->RegisterId(this);
}

int32_t ParticleEffect::SaveState(void* buffer, int32_t capacity)
{
    if (buffer == nullptr || capacity < kStateBytes)
        return -1;
    float values[16] = {mPosition.x, mPosition.y, mPosition.z, mPosition.w};
    std::memcpy(values + 4, mRotation.m, sizeof(mRotation.m));
    const int32_t flags = (mPaused ? 1 : 0) | (mEnabled ? 2 : 0);
    const int32_t particles = GetActiveParticleCount();
    auto* out = static_cast<uint8_t*>(buffer);
    std::memcpy(out, &flags, 4);
    std::memcpy(out + 4, &particles, 4);
    std::memcpy(out + 8, values, 64);
    return kStateBytes;
}

int32_t ParticleEffect::LoadState(const void* data, int32_t size)
{
    if (data == nullptr || size < kStateBytes)
        return -1;
    const auto* in = static_cast<const uint8_t*>(data);
    int32_t flags = 0;
    int32_t particles = 0;
    float values[16];
    std::memcpy(&flags, in, 4);
    std::memcpy(&particles, in + 4, 4);
    std::memcpy(values, in + 8, 64);
    if (particles < 0)
        return -1;
    mPaused = (flags & 1) != 0;
    mEnabled = (flags & 2) != 0;
    mParticles = particles;
    mPosition = kit::Vector(values[0], values[1], values[2], values[3]);
    std::memcpy(mRotation.m, values + 4, sizeof(mRotation.m));
    return kStateBytes;
}
