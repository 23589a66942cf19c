#pragma once
// Entities: placed instances of a model with a transform, a visibility
// bitmask, think switches, user data, trace settings and an animation
// configuration. Entity classes are registered by name; the game creates
// entities by class name, position and model file (KitGame.h) and owns them
// until they are removed and freed.

#include "platform/kit/KitMath.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kit
{

class AnimConfig;
class Model;
class ShaderSet;

// Trace accuracies: how traces see an entity.
inline constexpr int32_t kTraceIgnore = 0;    // traces pass through
inline constexpr int32_t kTraceBox = 1;       // the model's collision box
inline constexpr int32_t kTraceCustomBox = 2; // the custom trace box (else the collision box)
inline constexpr int32_t kTracePolygons = 7;  // the model's triangles (any value above 2)

// A variable an entity class declares: set from the parameter text given at
// creation ("Name=value", pairs apart by blanks, a value in double quotes
// may hold blanks) and by name. Unset variables answer their default.
enum class EntityVariableKind
{
    Int,
    Float,
    Bool,
    String,
};

struct EntityVariable
{
    std::string name;
    EntityVariableKind kind = EntityVariableKind::String;
    std::string defaultValue;
};

// An entity class's identity: its name, its base class and its own
// variables. Classes keep one static instance and answer it from GetTypeId.
struct EntityType
{
    std::string name;
    const EntityType* base = nullptr;
    std::vector<EntityVariable> variables;

    // This class or one derived from the other.
    bool IsDerivedFrom(const EntityType& other) const;
    // The variable of this class or its bases (names without regard to
    // case); null when none has it.
    const EntityVariable* FindVariable(const std::string& name) const;
    // Every variable, the bases' first.
    std::vector<const EntityVariable*> ListVariables() const;
};

class Entity
{
public:
    Entity();
    virtual ~Entity();
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    // The name the class was registered and created under.
    const char* GetClassName() const { return mClassName.c_str(); }
    // The parameter text given at creation.
    const std::string& GetParameters() const { return mParameters; }

    // The kit's own entity class (no variables) and the class of this entity.
    static const EntityType& GetClassTypeId();
    virtual const EntityType* GetTypeId() const { return &GetClassTypeId(); }

    // Sets a variable of the class by name: false (nothing set) for a name
    // the class does not declare or a value its kind does not accept.
    bool SetVariable(const std::string& name, const std::string& value);
    // The value set, else the default; empty for an unknown name.
    std::string GetVariable(const std::string& name) const;

    // Called once after creation (class, position, model and parameters are
    // set) and once on removal.
    virtual void InitFunction() {}
    virtual void DeInitFunction() {}
    // Called each frame while switched on (pre-think first for all entities).
    virtual void PreThinkFunction() {}
    virtual void ThinkFunction() {}
    // A message sent to the entity (Game::SendMsg): its id and two
    // parameters whose meaning the id gives. Classes override it.
    virtual void MessageFunction(int32_t id, const void* p1, const void* p2)
    {
        (void)id;
        (void)p1;
        (void)p2;
    }

    // Transform. The position and rotation setters are virtual so that a
    // class can follow its own moves.
    virtual void SetPosition(const Vector& position)
    {
        mPosition = Vector(position.x, position.y, position.z);
        mTraceSphere.state = TraceSphere::kUnknown;
    }
    const Vector& GetPosition() const { return mPosition; }
    virtual void SetRotationMatrix(const Matrix3& rotation)
    {
        mRotation = rotation;
        mTraceSphere.state = TraceSphere::kUnknown;
    }
    // The same moves that no class follows: for a class that reads its pose
    // back from elsewhere and must not feed it in again.
    void SetBasePosition(const Vector& position) { Entity::SetPosition(position); }
    void SetBaseRotationMatrix(const Matrix3& rotation) { Entity::SetRotationMatrix(rotation); }
    const Matrix3& GetRotationMatrix() const { return mRotation; }
    // Euler angles in the kit's convention (KitMath.h).
    void SetOrientation(const Vector& eulerDegrees) { SetRotationMatrix(EulerToMatrix(eulerDegrees)); }
    Vector GetOrientation() const { return MatrixToEuler(mRotation); }
    void SetUseEulerAngles(bool on) { mUseEulerAngles = on; }
    bool GetUseEulerAngles() const { return mUseEulerAngles; }
    // The facing axis: the rotation's first column.
    Vector GetDirection() const { return mRotation.Column(0); }
    void SetScaling(const Vector& scale)
    {
        mScale = Vector(scale.x, scale.y, scale.z);
        mTraceSphere.state = TraceSphere::kUnknown;
    }
    const Vector& GetScaling() const { return mScale; }
    // A point of the model's space in the world.
    Vector ToWorld(const Vector& modelPoint) const;

    // Model.
    Model* GetModel() const { return mModel.get(); }
    const std::shared_ptr<Model>& GetModelShared() const { return mModel; }
    // Drops the animation configuration of the old model.
    void SetModel(std::shared_ptr<Model> model);
    // Loads through the model manager; false (and the model unchanged) when
    // the file cannot be read.
    bool SetModelFile(const std::string& fileName);
    // The model's vertex count; 0 without a model (one that did not load).
    int32_t GetModelVertexCount() const;

    // The techniques the entity draws with: its own set, else its model's
    // (null without a model). A null or empty set gives the model's back.
    void SetShaderSet(std::shared_ptr<ShaderSet> set);
    std::shared_ptr<ShaderSet> GetShaderSet() const;
    bool HasOwnShaderSet() const { return mShaderSet != nullptr; }

    // Visibility: 0 hides the entity from every render context.
    void SetVisibleBitmask(uint32_t mask) { mVisibleBitmask = mask; }
    uint32_t GetVisibleBitmask() const { return mVisibleBitmask; }
    bool IsInvisible() const { return mVisibleBitmask == 0; }
    void SetExcludeFromVisTest(bool on) { mExcludeFromVisTest = on; }
    bool GetExcludeFromVisTest() const { return mExcludeFromVisTest; }
    void SetAlwaysInForeGround(bool on) { mAlwaysInForeground = on; }
    bool GetAlwaysInForeGround() const { return mAlwaysInForeground; }
    void SetAmbientColor(uint32_t rgba) { mAmbientColor = rgba; }
    uint32_t GetAmbientColor() const { return mAmbientColor; }

    // Think switches.
    void SetThinkFunctionStatus(bool on) { mThink = on; }
    bool GetThinkFunctionStatus() const { return mThink; }
    void SetPreThinkFunctionStatus(bool on) { mPreThink = on; }
    bool GetPreThinkFunctionStatus() const { return mPreThink; }

    // The owner's pointer; the entity never touches it.
    void SetUserData(void* data) { mUserData = data; }
    void* GetUserData() const { return mUserData; }

    // Traces.
    void SetTraceAccuracy(int32_t accuracy) { mTraceAccuracy = accuracy; }
    int32_t GetTraceAccuracy() const { return mTraceAccuracy; }
    // Traces with a filter see the entity when filter & bitmask is not 0.
    void SetTraceBitmask(uint32_t mask) { mTraceBitmask = mask; }
    uint32_t GetTraceBitmask() const { return mTraceBitmask; }
    // In model space.
    void SetCustomTraceBBox(const BoundingBox& box) { mCustomTraceBox = box; }
    // False (and box untouched) when none was set.
    bool GetCustomTraceBBox(BoundingBox& box) const;
    // The collision box of the model moved into the world; empty without a
    // model.
    BoundingBox GetWorldBoundingBox() const;
    // The physics bounding box: the model's collision box in the entity's
    // frame (scaled); false (box untouched) without a model or such a box.
    bool GetPhysicsBoundingBox(BoundingBox& box) const;

    // Animation.
    void SetAnimConfig(std::shared_ptr<AnimConfig> config) { mAnimConfig = std::move(config); }
    AnimConfig* GetAnimConfig() const { return mAnimConfig.get(); }
    const std::shared_ptr<AnimConfig>& GetAnimConfigShared() const { return mAnimConfig; }
    // Advances the configuration by a step of engine time.
    void HandleAnimations(float step);
    void SetAnimateAlways(bool on) { mAnimateAlways = on; }
    bool GetAnimateAlways() const { return mAnimateAlways; }
    void SetUpdateOnAnimation(bool on) { mUpdateOnAnimation = on; }
    bool GetUpdateOnAnimation() const { return mUpdateOnAnimation; }
    // A bone's place in the world for the current animation state (the rest
    // pose without a configuration); false without such a bone.
    bool GetBoneWorldTransform(const char* bone, Vector& position, Matrix3& rotation) const;

    // Owners that move an entity directly report it here.
    void UpdateEntityChangedStatus() { ++mChangeCount; }
    int32_t GetChangeCount() const { return mChangeCount; }

    bool IsRemoved() const { return mRemoved; }

private:
    friend class Game;
    friend class EntityClassRegistry;
    friend class CollisionToolkit;

    // What the triangle trace worked out of the pose, the scaling and the
    // model's collision box: the sphere around that box in the world, kept
    // until one of them changes (Model::GetCollisionBoxChanges tells the
    // boxes' changes), so that a trace passes a far entity without reading
    // its model.
    struct TraceSphere
    {
        enum State : uint8_t
        {
            kUnknown,
            kNoModel, // no model: nothing to trace
            kNoBox,   // a model without a valid collision box
            kSphere,  // middle and radius hold
        };
        Vector middle;
        float radius = 0.0f;
        State state = kUnknown;
        uint64_t boxChanges = 0;
    };

    std::string mClassName;
    std::string mParameters;
    Vector mPosition{0.0f, 0.0f, 0.0f};
    Matrix3 mRotation;
    Vector mScale{1.0f, 1.0f, 1.0f};
    bool mUseEulerAngles = false;
    std::shared_ptr<Model> mModel;
    std::shared_ptr<ShaderSet> mShaderSet;
    uint32_t mVisibleBitmask = 0xFFFFFFFFu;
    bool mExcludeFromVisTest = false;
    bool mAlwaysInForeground = false;
    uint32_t mAmbientColor = 0xFFFFFFFFu;
    bool mThink = true;
    bool mPreThink = true;
    void* mUserData = nullptr;
    int32_t mTraceAccuracy = kTracePolygons;
    uint32_t mTraceBitmask = 0xFFFFFFFFu;
    mutable TraceSphere mTraceSphere;
    BoundingBox mCustomTraceBox;
    std::shared_ptr<AnimConfig> mAnimConfig;
    bool mAnimateAlways = false;
    bool mUpdateOnAnimation = false;
    int32_t mChangeCount = 0;
    bool mRemoved = false;
    // the entity's place in the game's live list (kept by the game)
    size_t mGameSlot = 0;
    // variables set, by folded name
    std::vector<std::pair<std::string, std::string>> mVariables;
};

// The pairs of a creation parameter text, in order: "Name=value" apart by
// blanks, a value in double quotes may hold blanks (the quotes removed); a
// word without '=' is skipped.
std::vector<std::pair<std::string, std::string>> ParseEntityParameters(const std::string& text);

// Entity classes by name (case-insensitive).
class EntityClassRegistry
{
public:
    using Factory = std::unique_ptr<Entity> (*)();

    // False when the name is taken (the first registration stays) or the
    // arguments are empty.
    static bool Register(const char* name, Factory factory);
    static bool IsRegistered(const char* name);
    // Null for an unknown name.
    static std::unique_ptr<Entity> Create(const char* name);
    static void Unregister(const char* name);
};

// Registers a class while static objects are constructed:
// static kit::EntityClassRegistration s_reg("MyEntity", [] { ... });
struct EntityClassRegistration
{
    EntityClassRegistration(const char* name, EntityClassRegistry::Factory factory)
    {
        EntityClassRegistry::Register(name, factory);
    }
};

} // namespace kit
