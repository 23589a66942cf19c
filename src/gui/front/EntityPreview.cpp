/*
 * Shows private copies of game models in a dialog view. SetEntity and SetPrototype replace the
 * copies, Update puts the view's camera on its orbit and steps the animations, and RenderContent
 * hands the renderer just these copies, with the backdrop plane for a still view. The first entry
 * of mEntities is the main model: GetOrbit reads its name and box, and the camera circles its
 * position. The view owns the copies and the plane and must remove them from the game itself.
 */
#include "gui/front/EntityPreview.h"

#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/PrototypeAnimation.h"
#include "ge_baselib/BLWorldQuery.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitModel.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitShader.h"
#include "render/CoreTime.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{

std::string Narrow(const BLWString& text)
{
    // The narrow string is kept in a local so that its text pointer stays valid while the result
    // is built. A null text gives an empty result, since std::string must not be built from null.
    const BLString narrow = text.ToNarrow();
    return narrow.GetText() != nullptr ? narrow.GetText() : "";
}

// The file name after the last "/" or "\".
std::string BaseName(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    // Only the text is lowered, and only A to Z, so the prefix must be given in lower case:
    // "FLB_x" matches "flb", but no text ever matches "FLB".
    for (size_t i = 0; prefix[i] != '\0'; ++i)
    {
        if (i >= text.size())
            return false;
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

std::string ModelFile(const kit::Entity* entity)
{
    // A null entity or one without a model gives an empty name, which then matches none of the
    // name prefixes in GetOrbit.
    const kit::Model* model = entity != nullptr ? entity->GetModel() : nullptr;
    return model != nullptr ? model->GetFileName() : std::string();
}

} // namespace

UIEntityPreview::UIEntityPreview()
{
    mFov = kFov;
}

UIEntityPreview::~UIEntityPreview()
{
    ClearEntities();
    if (mPlane != nullptr)
        kit::GetGame().RemoveEntity(mPlane);
    mPlane = nullptr;
    mTechnique.reset();
}

bool UIEntityPreview::OnLoaded()
{
    if (!UIRenderView::OnLoaded())
        return false;
    mTechnique = kit::GetShaderLibraryManager().CreateTechnique("PositionTexture", "");
    mAngle = 0.0f;
    // A second load keeps the plane already made, so the view has one plane at most for its
    // destructor to remove.
    if (mPlane == nullptr)
        mPlane =
            CreateGameEntity(kBLEntityBaseGame, kit::Vector(0.0f, 0.0f, 0.0f), kPlaneModel, nullptr, nullptr);
    if (mPlane != nullptr)
        mPlane->SetVisibleBitmask(0);
    return true;
}

kit::Entity* UIEntityPreview::CreateCopy(const char* modelFile, const kit::Vector& position)
{
    kit::Entity* entity = CreateGameEntity(kBLEntityBaseGame, position, modelFile, nullptr, nullptr);
    if (entity != nullptr)
        entity->SetVisibleBitmask(0);
    return entity;
}

void UIEntityPreview::ClearEntities()
{
    // the player never outlives the entity it drives
    mAnimation.Reset();
    for (kit::Entity* entity : mEntities)
        kit::GetGame().RemoveEntity(entity);
    mEntities.clear();
}

void UIEntityPreview::SetEntity(kit::Entity* entity, bool rotate, int32_t kind)
{
    // The comparison is by pointer alone: the same entity with another rotate flag or kind changes
    // nothing.
    if (entity == mSourceEntity)
        return;
    mPreviewKind = kind;
    mSourceEntity = entity;
    mRotate = rotate;
    ClearEntities();
    if (entity == nullptr)
        return;
    std::string file = ModelFile(entity);
    // One leading separator is cut: "/models/a.MODEL" becomes "models/a.MODEL".
    if (!file.empty() && (file[0] == '/' || file[0] == '\\'))
        file.erase(0, 1);
    if (kit::Entity* copy = CreateCopy(file.c_str(), kit::Vector(0.0f, 0.0f, 0.0f)))
        mEntities.push_back(copy);
}

void UIEntityPreview::SetPrototype(EPrototype* prototype, bool rotate, bool withChildren)
{
    if (prototype == nullptr)
        return;
    mRotate = rotate;
    mWithChildren = withChildren;
    mPreviewKind = 0;
    ClearEntities();
    mSourceEntity = nullptr;

    const kit::Vector origin(0.0f, 0.0f, 0.0f);
    kit::Entity* main = CreateCopy(Narrow(prototype->mModelName).c_str(), origin);
    if (main == nullptr)
        return;
    mEntities.push_back(main);
    // The source is the view's own copy here, not null. With null, a later SetEntity(nullptr)
    // would count as no change and leave the copies on show.
    mSourceEntity = main;
    if (!withChildren)
    {
        prototype->CreateAnimations(main, false);
        if (prototype->HasAnimationKind(EAnimationPlayer::kKindSkeletal))
        {
            // Only a prototype with a skeletal animation starts the player; without an "idle"
            // entry the player is set up but nothing is played.
            mAnimation.Init(main, prototype->HasAnimationKind(EAnimationPlayer::kKindVertex), true);
            if (const PrototypeAnimation* idle = prototype->GetAnimations().FindValue(BLString("idle")))
                mAnimation.Play(idle, false, 0.0f);
        }
        return;
    }
    for (const std::unique_ptr<EPrototypeChild>& child : prototype->GetChildren())
    {
        const EPrototype* part = child != nullptr ? child->GetPrototype() : nullptr;
        // A child without a prototype or model name is passed over, as is one whose copy fails
        // below, and the other parts still show.
        if (part == nullptr || part->mModelName.IsEmpty())
            continue;
        kit::Entity* entity =
            CreateCopy(Narrow(part->mModelName).c_str(), main->GetPosition() + child->mPosition);
        if (entity == nullptr)
            continue;
        // The child's offset and rotation are used as they stand, which fits because the main copy
        // lies at the origin and is given no rotation here.
        entity->SetRotationMatrix(child->mRotation);
        mEntities.push_back(entity);
    }
}

void UIEntityPreview::GetOrbit(float& distance, float& targetHeight, float& cameraHeight) const
{
    const kit::Entity* main = mEntities.empty() ? nullptr : mEntities.front();
    const std::string name = BaseName(ModelFile(main));
    if (mWithChildren)
    {
        float edge = 0.0f;
        if (const kit::Model* model = main != nullptr ? main->GetModel() : nullptr)
        {
            const kit::BoundingBox& box = model->GetBoundingBox();
            // Without a valid box the edge stays 0 and the distance is 180. A box of 300 by 120 by
            // 100 gives 480, or 430 when the name starts with "flb".
            if (box.IsValid())
                edge = std::max({box.max.x - box.min.x, box.max.y - box.min.y, box.max.z - box.min.z});
        }
        distance = edge + 180.0f;
        cameraHeight = 450.0f;
        targetHeight = 40.0f;
        if (StartsWithNoCase(name, "flb"))
        {
            cameraHeight = 1120.0f;
            targetHeight = 10.0f;
            distance -= 50.0f;
        }
        return;
    }
    switch (mPreviewKind)
    {
    case 0:
        // SetPrototype always uses this kind. Equal heights give a level view; the still one looks
        // down, from 200 to 60.
        if (mRotate)
        {
            distance = 200.0f;
            targetHeight = 45.0f;
            cameraHeight = 45.0f;
        }
        else
        {
            distance = 135.0f;
            targetHeight = 60.0f;
            cameraHeight = 200.0f;
            if (StartsWithNoCase(name, "paramedic"))
            {
                distance = 315.0f;
                targetHeight = 40.0f;
            }
        }
        return;
    case 1:
        distance = 150.0f;
        targetHeight = -20.0f;
        cameraHeight = -20.0f;
        return;
    case 8:
        distance = 200.0f;
        targetHeight = 0.0f;
        cameraHeight = 0.0f;
        return;
    case 256:
        distance = 200.0f;
        targetHeight = -20.0f;
        cameraHeight = -20.0f;
        return;
    default:
        distance = 150.0f;
        targetHeight = 0.0f;
        cameraHeight = 0.0f;
        return;
    }
}

void UIEntityPreview::Update()
{
    UIRenderView::Update();
    if (mEntities.empty())
        return;
    const kit::Vector center = mEntities.front()->GetPosition();
    float distance = 0.0f, targetHeight = 0.0f, cameraHeight = 0.0f;
    GetOrbit(distance, targetHeight, cameraHeight);

    const ICoreTime* time = GetCoreTimeSource();
    float angle = kStillAngle;
    if (mRotate)
    {
        // The mean frame time smooths the turn: at 1/60 second a frame adds about 0.00785 radians.
        // Without a time source the angle stands still.
        mAngle += (time != nullptr ? time->GetMeanFrameDelta() : 0.0f) * kTurnRate;
        angle = mAngle;
    }
    // Angle 0 puts the camera on the +y side. The still angle at distance 135 puts it about 120
    // along x and 61 along y from the centre.
    const kit::Vector position(center.x + std::sin(angle) * distance, center.y + std::cos(angle) * distance,
                               center.z + cameraHeight);
    const kit::Vector target(center.x, center.y, center.z + targetHeight);
    if (kit::Camera* camera = GetCamera())
    {
        camera->SetRotationMatrix(kit::MatrixLookAt(position, target));
        camera->SetPosition(position);
    }
    // The animations advance by the real frame time, not the mean used for the turn; the plane is
    // not among the entities stepped.
    const float step = time != nullptr ? time->GetFrameDelta() : 0.0f;
    for (kit::Entity* entity : mEntities)
        entity->HandleAnimations(step);
}

void UIEntityPreview::RenderContent()
{
    if (mEntities.empty())
        return;
    std::vector<const kit::Entity*> drawn;
    if (!mRotate && mPlane != nullptr)
        drawn.push_back(mPlane);
    drawn.insert(drawn.end(), mEntities.begin(), mEntities.end());
    kit::GetRenderer().RenderEntities(drawn, mTechnique.get());
}
