/*
 * Places a model in the world, answers questions about its boxes and bones, and holds the class
 * system entities are created through. Type descriptions form a chain through their base pointers,
 * and variable lookups walk that chain before an entity's own values are read or written. Values
 * are stored as text under folded names, so a name's case does not matter. The class registry maps
 * folded names to factories, and creation runs the factory and then stamps the class name on the
 * result.
 */
#include "platform/kit/KitEntity.h"

#include "platform/kit/KitAnimation.h"
#include "platform/kit/KitModel.h"
#include "platform/kit/KitShader.h"
#include "platform/system/SysCharCase.h"

#include <cerrno>
#include <cstdlib>
#include <map>

namespace kit
{

Entity::Entity() = default;

Entity::~Entity() = default;

// Scales along the model's axes first, then rotates, then moves. With scale 2, no rotation and
// position (5, 0, 0), the point (1, 0, 0) lands at (7, 0, 0).
Vector Entity::ToWorld(const Vector& p) const
{
    return mRotation * Vector(p.x * mScale.x, p.y * mScale.y, p.z * mScale.z) + mPosition;
}

void Entity::SetModel(std::shared_ptr<Model> model)
{
    // The comparison must come before the move below. Setting the same model again keeps its
    // running animation; another model drops it, as the old configuration belongs to the old
    // skeleton.
    if (model != mModel)
        mAnimConfig.reset();
    mModel = std::move(model);
    mTraceSphere.state = TraceSphere::kUnknown;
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
    // An empty set is stored as null, so GetShaderSet falls through to the model's and
    // HasOwnShaderSet answers false.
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
    // Both scaled corners go through Inflate because a negative scale swaps them: x from -1 to 3
    // scaled by -2 gives 2 and -6, and the box must still run from -6 to 2.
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
    // A configuration made for another model is ignored in favour of the rest pose, since index
    // comes from this model's skeleton and has to fit the bone list.
    if (mAnimConfig && mAnimConfig->GetModel() == mModel)
        mAnimConfig->GetCurrentObjectSpaceResult(bones);
    else
        bones = mModel->GetSkeleton()->ToObjectSpace(mModel->GetSkeleton()->GetRestPose());
    const BonePose& b = bones[static_cast<size_t>(index)];
    position = ToWorld(b.translation);
    // The entity's scale moves the bone's position only; the rotation stays free of it.
    rotation = mRotation * b.rotation.ToMatrix();
    return true;
}

// ---- Classes and variables

bool EntityType::IsDerivedFrom(const EntityType& other) const
{
    for (const EntityType* type = this; type != nullptr; type = type->base)
    {
        // Types are compared by address, so a class has to answer the same instance every time; a
        // copy with the same name would not match.
        if (type == &other)
            return true;
    }
    return false;
}

const EntityVariable* EntityType::FindVariable(const std::string& name) const
{
    // The search starts at the most derived class, so a variable declared again there hides the
    // base's one of the same name.
    for (const EntityType* type = this; type != nullptr; type = type->base)
    {
        for (const EntityVariable& variable : type->variables)
        {
            if (sys::EqualsNoCase(variable.name.c_str(), name.c_str()))
                return &variable;
        }
    }
    return nullptr;
}

std::vector<const EntityVariable*> EntityType::ListVariables() const
{
    std::vector<const EntityType*> chain;
    for (const EntityType* type = this; type != nullptr; type = type->base)
        chain.push_back(type);
    std::vector<const EntityVariable*> all;
    // The chain was gathered from derived to base, so walking it backwards puts the bases first.
    // The pointers refer into the types' own vectors and hold only while those stay unchanged.
    for (auto type = chain.rbegin(); type != chain.rend(); ++type)
    {
        for (const EntityVariable& variable : (*type)->variables)
            all.push_back(&variable);
    }
    return all;
}

const EntityType& Entity::GetClassTypeId()
{
    static const EntityType type{"Entity", nullptr, {}};
    return type;
}

namespace
{

bool AcceptsValue(EntityVariableKind kind, const std::string& value)
{
    const char* text = value.c_str();
    char* end = nullptr;
    // strtol and strtof set errno on a range error but never clear it, so an older error would
    // otherwise reject a good number.
    errno = 0;
    switch (kind)
    {
    case EntityVariableKind::Int:
        std::strtol(text, &end, 10);
        // The whole text must be consumed: "12" passes, "12a" stops at the a and fails. Empty text
        // needs its own test, because there end already points at the terminator.
        return !value.empty() && *end == '\0' && errno == 0;
    case EntityVariableKind::Float:
        std::strtof(text, &end);
        return !value.empty() && *end == '\0' && errno == 0;
    case EntityVariableKind::Bool:
        return value == "0" || value == "1" || sys::EqualsNoCase(text, "true") ||
               sys::EqualsNoCase(text, "false");
    case EntityVariableKind::String:
        return true;
    }
    return false;
}

} // namespace

bool Entity::SetVariable(const std::string& name, const std::string& value)
{
    const EntityVariable* variable = GetTypeId()->FindVariable(name);
    if (variable == nullptr || !AcceptsValue(variable->kind, value))
        return false;
    // The key comes from the declared name, so every spelling a caller uses reaches the same
    // entry, and setting it again overwrites the value.
    const std::string key = sys::FoldedLower(variable->name.c_str());
    for (auto& entry : mVariables)
    {
        if (entry.first == key)
        {
            entry.second = value;
            return true;
        }
    }
    mVariables.emplace_back(key, value);
    return true;
}

std::string Entity::GetVariable(const std::string& name) const
{
    const EntityVariable* variable = GetTypeId()->FindVariable(name);
    if (variable == nullptr)
        return std::string();
    const std::string key = sys::FoldedLower(variable->name.c_str());
    for (const auto& entry : mVariables)
    {
        if (entry.first == key)
            return entry.second;
    }
    return variable->defaultValue;
}

// Scans once from left to right. The text A=1 B="x y" C D= gives (A, 1), (B, x y) and (D, empty),
// with C skipped. Blanks around '=' are not allowed for: "A = 1" yields no pair.
std::vector<std::pair<std::string, std::string>> ParseEntityParameters(const std::string& text)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    size_t at = 0;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (at < text.size())
    {
        while (at < text.size() && blank(text[at]))
            ++at;
        if (at >= text.size())
            break;
        const size_t start = at;
        while (at < text.size() && !blank(text[at]) && text[at] != '=')
            ++at;
        if (at >= text.size() || text[at] != '=')
        {
            // a word without a value
            while (at < text.size() && !blank(text[at]))
                ++at;
            continue;
        }
        std::string name = text.substr(start, at - start);
        ++at;
        std::string value;
        if (at < text.size() && text[at] == '"')
        {
            const size_t close = text.find('"', at + 1);
            // Without a closing quote the value runs to the end of the text.
            const size_t end = close == std::string::npos ? text.size() : close;
            value = text.substr(at + 1, end - at - 1);
            at = close == std::string::npos ? text.size() : close + 1;
        }
        else
        {
            const size_t begin = at;
            while (at < text.size() && !blank(text[at]))
                ++at;
            value = text.substr(begin, at - begin);
        }
        // A value with no name before its '=' is still read, so that scanning resumes after it,
        // but the pair is dropped.
        if (!name.empty())
            pairs.emplace_back(std::move(name), std::move(value));
    }
    return pairs;
}

namespace
{

std::string Key(const char* name)
{
    return sys::FoldedLower(name);
}

std::map<std::string, EntityClassRegistry::Factory>& Classes()
{
    // A static inside the function is built on first call, so registrations made while other
    // files' static objects are constructed find the map ready.
    static std::map<std::string, EntityClassRegistry::Factory> classes;
    return classes;
}

} // namespace

bool EntityClassRegistry::Register(const char* name, Factory factory)
{
    if (name == nullptr || *name == '\0' || factory == nullptr)
        return false;
    // emplace leaves an existing entry alone and reports false.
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
    // The entity carries the name as this caller spelled it, which may differ in case from the
    // registered one. A factory's null result is passed on.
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
