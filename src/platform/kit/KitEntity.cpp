#include "platform/kit/KitEntity.h"

#include "platform/kit/KitAnimation.h"
#include "platform/kit/KitModel.h"
#include "platform/kit/KitShader.h"
#include "platform/system/SysCharCase.h"

#include <map>

namespace kit
{

Entity::Entity() = default;

Entity::~Entity() = default;

Vector Entity::ToWorld(const Vector& p) const
{
    return mRotation * Vector(p.x * mScale.x, p.y * mScale.y, p.z * mScale.z) + mPosition;
}

void Entity::SetModel(std::shared_ptr<Model> model)
{
    if (model != mModel)
        mAnimConfig.reset();
    mModel = std::move(model);
}

bool Entity::SetModelFile(const std::string& fileName)
{
    std::shared_ptr<Model> model = GetModelManager().LoadModel(fileName);
    if (!model)
        return false;
    SetModel(std::move(model));
    return true;
}

int32_t Entity::GetModelVertexCount() const
{
    return mModel != nullptr ? mModel->GetNumOfVertices() : 0;
}

void Entity::SetShaderSet(std::shared_ptr<ShaderSet> set)
{
    if (set != nullptr && set->IsEmpty())
        set.reset();
    mShaderSet = std::move(set);
}

std::shared_ptr<ShaderSet> Entity::GetShaderSet() const
{
    if (mShaderSet != nullptr)
        return mShaderSet;
    return mModel != nullptr ? mModel->GetShaderSet() : nullptr;
}

bool Entity::GetCustomTraceBBox(BoundingBox& box) const
{
    if (!mCustomTraceBox.IsValid())
        return false;
    box = mCustomTraceBox;
    return true;
}

bool Entity::GetPhysicsBoundingBox(BoundingBox& box) const
{
    if (!mModel || !mModel->GetCollisionBoundingBox().IsValid())
        return false;
    const BoundingBox& local = mModel->GetCollisionBoundingBox();
    BoundingBox scaled;
    scaled.Inflate(Vector(local.min.x * mScale.x, local.min.y * mScale.y, local.min.z * mScale.z));
    scaled.Inflate(Vector(local.max.x * mScale.x, local.max.y * mScale.y, local.max.z * mScale.z));
    box = scaled;
    return true;
}

BoundingBox Entity::GetWorldBoundingBox() const
{
    if (!mModel)
        return BoundingBox();
    BoundingBox local = mModel->GetCollisionBoundingBox();
    if (!local.IsValid())
        return BoundingBox();
    local.min = Vector(local.min.x * mScale.x, local.min.y * mScale.y, local.min.z * mScale.z);
    local.max = Vector(local.max.x * mScale.x, local.max.y * mScale.y, local.max.z * mScale.z);
    BoundingBox ordered;
    ordered.Inflate(local.min);
    ordered.Inflate(local.max);
    return ordered.Transformed(mRotation, mPosition);
}

void Entity::HandleAnimations(float step)
{
    if (mAnimConfig)
        mAnimConfig->Advance(step);
}

bool Entity::GetBoneWorldTransform(const char* bone, Vector& position, Matrix3& rotation) const
{
    if (!mModel || !mModel->GetSkeleton())
        return false;
    const int32_t index = mModel->GetSkeleton()->GetBoneIndexByName(bone);
    if (index < 0)
        return false;
    std::vector<BonePose> bones;
    if (mAnimConfig && mAnimConfig->GetModel() == mModel)
        mAnimConfig->GetCurrentObjectSpaceResult(bones);
    else
        bones = mModel->GetSkeleton()->ToObjectSpace(mModel->GetSkeleton()->GetRestPose());
    const BonePose& b = bones[static_cast<size_t>(index)];
    position = ToWorld(b.translation);
    rotation = mRotation * b.rotation.ToMatrix();
    return true;
}

namespace
{

std::string Key(const char* name)
{
    return sys::FoldedLower(name);
}

std::map<std::string, EntityClassRegistry::Factory>& Classes()
{
    static std::map<std::string, EntityClassRegistry::Factory> classes;
    return classes;
}

} // namespace

bool EntityClassRegistry::Register(const char* name, Factory factory)
{
    if (name == nullptr || *name == '\0' || factory == nullptr)
        return false;
    return Classes().emplace(Key(name), factory).second;
}

bool EntityClassRegistry::IsRegistered(const char* name)
{
    return name != nullptr && Classes().count(Key(name)) != 0;
}

std::unique_ptr<Entity> EntityClassRegistry::Create(const char* name)
{
    if (name == nullptr)
        return nullptr;
    const auto found = Classes().find(Key(name));
    if (found == Classes().end())
        return nullptr;
    std::unique_ptr<Entity> e = found->second();
    if (e)
        e->mClassName = name;
    return e;
}

void EntityClassRegistry::Unregister(const char* name)
{
    if (name != nullptr)
        Classes().erase(Key(name));
}

} // namespace kit
