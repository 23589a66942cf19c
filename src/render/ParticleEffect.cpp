/*
 * Runs a set of particle layers as one unit: position, rotation, play commands and visibility set
 * on the effect are passed on to the layers it owns. Layers come from descriptions through
 * MakeLayer, singly or for a whole template. Update drives the layers within the detail level,
 * gathers their boxes and sets mFinished once all of them report their end; after that it does
 * nothing until the flag is cleared, as Start, Restart and Resume do. An effect with a network id
 * also keeps itself registered with the ParticleManager.
 */
#include "render/ParticleEffect.h"

#include "render/ParticleEffectTemplate.h"
#include "render/ParticleManager.h"

ParticleEffect::~ParticleEffect()
{
    // An effect with an id above 0 was registered with the manager, so it signs off before its
    // memory goes. GetInstance can give null, hence the check.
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
    // Example: with 5 layers and 3 descriptions, layers 0 and 1 are deleted and the old layers 2,
    // 3 and 4 are initialised from descriptions 0, 1 and 2. Pointers to the deleted layers are
    // dead after this.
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
    // The old layer lives until its successor is started and is destroyed by this assignment, so
    // pointers to it from GetLayer or AddLayer go stale.
    mLayers[static_cast<size_t>(index)] = std::move(layer);
    return true;
}

ParticleLayer* ParticleEffect::GetLayer(int32_t index)
{
    // The vector holds pointers, so the result stays valid while layers are added; it ends when
    // this layer is removed or replaced.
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
    // The matrix is derived from the angles here, and the angles from the matrix in SetRotation,
    // so whichever call comes last decides both.
    mRotation = kit::EulerToMatrix(mEulerAngles);
    for (const std::unique_ptr<ParticleLayer>& layer : mLayers)
        layer->SetRotationMatrix(mRotation, mEulerAngles);
}

void ParticleEffect::Start()
{
    for (const std::unique_ptr<ParticleLayer>& layer : mLayers)
        layer->Start();
    // Without this, Update would return at once for an effect that had ended. mPaused is left as
    // it is.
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
    // The flags stay untouched, so a finished effect remains finished and Update still skips it.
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
        // Example: at level 1, layers with mDetail 0 or 1 are within the level and one with 2 is
        // hidden. Raising the level does not show stopped or paused layers.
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
        // Layers above the detail level do not hold the effect back; if all lie above it, the
        // answer is true.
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
    // Rebuilt each time, so an effect whose layers are all skipped has a box of no size at its
    // position.
    mBox = kit::BoundingBox(mPosition, mPosition);
    bool allFinished = true;
    for (const std::unique_ptr<ParticleLayer>& layer : mLayers)
    {
        if (!IsWithinDetail(*layer))
            continue;
        // No early exit at the first unfinished layer, as the others within the level must still
        // advance and add their boxes.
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
    // The call passes just the effect, so it has to come while mNetworkId still holds the old id.
    // A new id of 0 or below leaves the effect unregistered.
    if (mNetworkId > 0 && manager != nullptr)
        manager->UnregisterId(this);
    mNetworkId = id;
    if (mNetworkId > 0 && manager != nullptr)
        manager->RegisterId(this);
}

void ParticleEffect::HideLayers()
{
    for (const std::unique_ptr<ParticleLayer>& layer : mLayers)
        layer->Hide();
}

void ParticleEffect::ShowLayers()
{
    // Leaves mEnabled alone, unlike SetEnabled.
    for (const std::unique_ptr<ParticleLayer>& layer : mLayers)
    {
        if (IsWithinDetail(*layer))
            layer->Show();
    }
}

void ParticleEffect::SetEmitterPrimitives(EmitterPrimitiveList* primitives)
{
    // The effect does not keep the list, so layers made later have to be given it by another call.
    for (const std::unique_ptr<ParticleLayer>& layer : mLayers)
        layer->SetEmitterPrimitives(primitives);
}
