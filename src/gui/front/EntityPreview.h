#pragma once
// A 3-D model shown in a dialog (the medal of the medal reward, a unit in
// the help window): private copies of the model, invisible to the world's
// cameras, seen through the view's own camera on an orbit around them. A
// rotating preview turns 27 degrees a second; a still one looks from a
// fixed angle over a backdrop plane, from a distance and height chosen by
// its kind and the model's name. The models' animations run on.

#include "game/world/EAnimationPlayer.h"
#include "platform/kit/KitMath.h"
#include "ui/UIRenderView.h"

#include <memory>
#include <vector>

class EPrototype;
namespace kit
{
class Entity;
class Technique;
} // namespace kit

class UIEntityPreview : public UIRenderView
{
public:
    static constexpr float kFov = 30.0f;
    // 27 degrees a second, and the still preview's 63 degrees, in radians.
    static constexpr float kTurnRate = 0.471238911151886f;
    static constexpr float kStillAngle = 1.0995574f;
    static constexpr const char* kPlaneModel = "base:models/misc/plane.MODEL";

    UIEntityPreview();
    ~UIEntityPreview() override;

    // UIBase
    bool OnLoaded() override;
    const char* GetClassName() const override { return "UIEntityPreview"; }
    void Update() override;

    // A copy of the entity's model (nothing for the entity shown already;
    // null empties the preview).
    void SetEntity(kit::Entity* entity, bool rotate, int32_t kind);
    // The model of the prototype, with the models of its child parts when
    // asked; its "idle" animation plays.
    void SetPrototype(EPrototype* prototype, bool rotate, bool withChildren);
    void ClearEntities();

    // The camera's orbit for the shown model: distance, target height and
    // camera height (D, A, B).
    void GetOrbit(float& distance, float& targetHeight, float& cameraHeight) const;

    const std::vector<kit::Entity*>& GetEntities() const { return mEntities; }
    kit::Entity* GetPlane() const { return mPlane; }
    const kit::Entity* GetSourceEntity() const { return mSourceEntity; }
    const EAnimationPlayer& GetAnimationPlayer() const { return mAnimation; }
    float GetAngle() const { return mAngle; }
    int32_t GetPreviewKind() const { return mPreviewKind; }

protected:
    void RenderContent() override;

private:
    // A private copy of a model at the point, invisible to the world's
    // cameras; null when the model cannot be made.
    kit::Entity* CreateCopy(const char* modelFile, const kit::Vector& position);

    EAnimationPlayer mAnimation;
    std::vector<kit::Entity*> mEntities;
    kit::Entity* mPlane = nullptr;
    // compared only: an entity passed in stays its owner's
    const kit::Entity* mSourceEntity = nullptr;
    int32_t mPreviewKind = 0;
    bool mRotate = false;
    bool mWithChildren = false;
    float mAngle = 0.0f;
    std::shared_ptr<kit::Technique> mTechnique;
};
