// The generic object's look beyond its model: the render techniques of its
// entities (translucency, the highlights, the charred look), the hand-over
// of translucent objects to the renderer, the selection marker's quad, the
// command-target icon, and the footprints and skid marks on marked ground.

#include "game/controller/Game.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/scene/SceneAppHooks.h"
#include "game/world/EFireObject.h"
#include "game/world/EGroundSpots.h"
#include "game/world/SceneGrid.h"
#include "game/world/WorldSettings.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitModel.h"
#include "platform/kit/KitShader.h"
#include "platform/kit/KitTexture.h"
#include "render/GameEntities.h"

#include <cstdio>
#include <cstring>
#include <memory>

// Decides which techniques an object is drawn with and puts them on its entities. The highlight
// and effect setters store their state and then run BuildRenderEffect, which has BuildTechniques
// collect a list, choose the visible mask and apply both. The translucency found there is kept in
// the object, and CollectForRender reads it later to hand the entity over. While visibility is
// held the mask stays untouched, and the mouse-over and tutorial setters put off the rebuild. The
// selection marker's mesh, the target icon and the track marks are separate from this path.
extern ConsoleVar k7_tutorialhl_r;
extern ConsoleVar k7_tutorialhl_g;
extern ConsoleVar k7_tutorialhl_b;
extern ConsoleVar k7_tutorialhl_a;

namespace
{

// Visible masks: translucent objects draw only in the translucent pass;
// bit 31 is the shadow pass.
constexpr uint32_t kMaskTranslucent = 0x20000000u;
// Bit 0 is the plain pass and bit 31 the shadow pass, so a shadow caster draws in both.
constexpr uint32_t kMaskShadowed = 0x80000001u;
constexpr uint32_t kMaskPlain = 1u;
// Techniques made with this flag blend over what is drawn.
constexpr int32_t kBlendedTechnique = 2;

constexpr const char* kDarkenTexture = "base:textures/fullburned.dds";

// The selection marker: a quad of four vertices of 24 bytes (position,
// texture coordinates, colour as blue, green, red, alpha).
constexpr int32_t kMarkerVertexBytes = 24;
// Three position floats end at byte 12, two texture floats at byte 20, and four colour bytes fill
// the vertex to 24.
constexpr int32_t kMarkerTexCoordOffset = 12;
constexpr int32_t kMarkerColourOffset = 20;
constexpr float kMarkerHalfSizePerson = 64.0f;
constexpr float kMarkerHalfSize = 128.0f;
constexpr float kMarkerColour[4] = {0.5f, 0.9f, 0.9f, 0.8f};
constexpr const char* kMarkerTexture = "base:Textures/selector.dds";

// The icon's atlas cell when none is asked for.
constexpr int32_t kDefaultTargetIcon = 35;

// Track marks are laid this far apart; a footprint is twice this long.
constexpr float kTrackSpacing = 128.0f;
constexpr float kFootprintHalfLength = 64.0f;

std::shared_ptr<kit::Technique> MakeTechnique(const char* name, const char* parameters, int32_t flags)
{
    return kit::GetShaderLibraryManager().CreateTechnique(name, parameters, flags);
}

// A technique that could not be created is dropped here, so the lists built with this function
// hold no null entries.
void Append(EGenericObject::TechniqueList& list, std::shared_ptr<kit::Technique> technique)
{
    if (technique != nullptr)
        list.push_back(std::move(technique));
}

// The model's techniques with the list in them: the first technique takes
// each surface's place (or joins it as a further pass), every further one
// joins. An empty list gives the model's own techniques back.
void ApplyToEntity(kit::Entity* entity, const EGenericObject::TechniqueList& list, bool additionalPasses)
{
    if (entity == nullptr)
        return;
    if (list.empty())
    {
        entity->SetShaderSet(nullptr);
        return;
    }
    kit::Model* model = entity->GetModel();
    if (model == nullptr)
        return;
    // The set is cloned from the model, not from the entity's current set. The model's own set
    // stays unchanged, and techniques do not pile up when this runs again.
    std::shared_ptr<kit::ShaderSet> set = model->GetShaderSet()->Clone();
    const int32_t surfaces = set->GetCount();
    for (int32_t surface = 0; surface < surfaces; ++surface)
    {
        // With three surfaces and two techniques, additional passes lead to six Add calls.
        // Otherwise there are three replacements and three Add calls.
        if (additionalPasses)
            set->Add(list.front());
        else
            set->SetAt(surface, list.front());
        for (size_t k = 1; k < list.size(); ++k)
            set->Add(list[k]);
    }
    entity->SetShaderSet(set);
}

// An entity that is not a game entity has no shadow setting and counts as casting none.
bool CastsShadows(const kit::Entity* entity)
{
    const BaseGameEntity* game = AsGameEntity(const_cast<kit::Entity*>(entity));
    return game != nullptr && game->GetCastShadows();
}

void SetShadows(kit::Entity* entity, bool on)
{
    if (BaseGameEntity* game = AsGameEntity(entity))
        game->SetCastShadows(on);
}

// An unset hook counts as a renderer without translucent techniques.
bool RendererHasTranslucentTechniques()
{
    const auto& hook = GetSceneAppHooks().translucentModelTechniques;
    return hook && hook();
}

// The role is checked for null before its behaviour is read. Only an animal role with behaviour 7,
// 8 or 9 counts, and LayTrackMark leaves no prints for it.
bool IsFlyingAnimal(const EGenericObject& object)
{
    if (object.GetType() != kActorPerson)
        return false;
    const auto& person = static_cast<const EPerson&>(object);
    if (person.GetRoleType() != kPersonRoleAnimal || person.GetRole() == nullptr)
        return false;
    const int32_t behaviour = person.GetRole()->GetBehaviour();
    return behaviour >= 7 && behaviour <= 9;
}

} // namespace

// A hidden or invisible object returns false at once, with the list, the masks and the entities
// untouched. A translucent look shuts out the highlights and the charred look, while an opaque one
// stacks them as further passes in a fixed order.
bool EGenericObject::BuildTechniques(TechniqueList& list, const char* technique)
{
    if (mHidden || (mFlags & kObjectFlagInvisible) != 0)
        return false;
    mTranslucent = false;

    if (technique != nullptr && technique[0] != '\0')
    {
        // Translucency is read from the technique's name, and the match is case-sensitive:
        // "model_alphablend" contains "alpha" and is therefore made with the blended flag.
        mTranslucent =
            std::strstr(technique, "fade") != nullptr || std::strstr(technique, "alpha") != nullptr;
        Append(list, MakeTechnique(technique, "", mTranslucent ? kBlendedTechnique : 0));
    }
    else if (!mEffectFile.IsEmpty() && RendererHasTranslucentTechniques())
    {
        // any other effect text draws the entity with its own techniques
        // among the translucent ones
        if (mEffectFile.EqualsNoCase("fade2cam"))
            Append(list, MakeTechnique("model_fade2cam", "", 0));
        else if (mEffectFile.EqualsNoCase("alphablend"))
            Append(list, MakeTechnique("model_alphablend", "", 0));
        // This is set for unknown effect texts too. The list is then empty, so the entity goes
        // back to the model's own techniques but still gets the translucent mask.
        mTranslucent = true;
    }

    bool additionalPasses = false;
    if (!mTranslucent)
    {
        if (mMouseOverHighlight)
        {
            Append(list, MakeTechnique("highlite_mouseover", "", 0));
            additionalPasses = true;
        }
        if (mDroneHighlight)
        {
            // Each build makes a new technique, so mSurfaceShader has to be moved on to it;
            // otherwise the glow would be set on one that is no longer drawn.
            mDroneHighlightTechnique =
                MakeTechnique("highlite_fwdrone", "GlowColor=1.0,1.0,1.0,1.0", kBlendedTechnique);
            // the drone scan sets the glow of this technique
            if (mDroneHighlightTechnique != nullptr)
                mSurfaceShader = mDroneHighlightTechnique;
            Append(list, mDroneHighlightTechnique);
            additionalPasses = true;
        }
        if (mTutorialHighlight)
        {
            char parameters[96];
            // The settings are taken on a scale of 0 to 255, so 128 is written as 0.50.
            std::snprintf(parameters, sizeof(parameters), "glowcolor=%0.2f,%0.2f,%0.2f,%0.2f",
                          static_cast<float>(k7_tutorialhl_r.GetInt()) / 255.0f,
                          static_cast<float>(k7_tutorialhl_g.GetInt()) / 255.0f,
                          static_cast<float>(k7_tutorialhl_b.GetInt()) / 255.0f,
                          static_cast<float>(k7_tutorialhl_a.GetInt()) / 255.0f);
            Append(list, MakeTechnique("highlite_tutorial", parameters, 0));
            additionalPasses = true;
        }
        if (mCharAmount > 0.0f)
        {
            char parameters[48];
            // Two decimals are kept: an amount of 0.456 is written as 0.46.
            std::snprintf(parameters, sizeof(parameters), "darken=%0.2f", mCharAmount);
            std::shared_ptr<kit::Technique> darken = MakeTechnique("model_darken", parameters, 0);
            if (darken != nullptr)
                darken->SetTexture(0, kit::GetTextureManager().Load2DTexture(kDarkenTexture));
            Append(list, darken);
            additionalPasses = true;
        }
    }

    // Held visibility protects only the mask; the techniques below are applied all the same.
    if (!mVisibilityHeld && mEntity != nullptr)
    {
        uint32_t mask = kMaskPlain;
        if (mTranslucent)
            mask = kMaskTranslucent;
        else if (CastsShadows(mEntity))
            mask = kMaskShadowed;
        mEntity->SetVisibleBitmask(mask);
    }
    // A translucent list goes on the main entity alone. The opaque list also reaches the child
    // models through ApplyTechniques.
    if (mTranslucent)
        ApplyToEntity(mEntity, list, false);
    else
        ApplyTechniques(list, additionalPasses);

    if (mEntity != nullptr && !mEntity->IsInvisible())
        SetShadows(mEntity, PrototypeCastsShadow());
    // Emitters and invisible children keep their shadow setting; the other child entities follow
    // the prototype like the main entity.
    for (auto& [id, state] : mChildModels)
    {
        (void)id;
        if (state.mEntity != nullptr && !state.mEmitter && !state.mEntity->IsInvisible())
            SetShadows(state.mEntity, PrototypeCastsShadow());
    }
    return true;
}

// An object without a prototype casts a shadow.
bool EGenericObject::PrototypeCastsShadow() const
{
    return mPrototype == nullptr || mPrototype->mCastShadow;
}

void EGenericObject::ApplyTechniquesToEntity(kit::Entity* entity, const TechniqueList& list,
                                             bool additionalPasses)
{
    ApplyToEntity(entity, list, additionalPasses);
}

void EGenericObject::ApplyTechniques(const TechniqueList& list, bool additionalPasses)
{
    ApplyToEntity(mEntity, list, additionalPasses);
    for (auto& [id, state] : mChildModels)
    {
        (void)id;
        // Disabled children and emitters keep their own look. An emitter is recognised either by
        // the state's flag or by the entity's type.
        if (state.mEnabled && state.mEntity != nullptr && !state.mEmitter &&
            AsEmitter(state.mEntity) == nullptr)
            ApplyToEntity(state.mEntity, list, additionalPasses);
    }
}

std::shared_ptr<kit::Technique> EGenericObject::BuildRenderEffect()
{
    // building the list applies it; the caller may keep the first one
    TechniqueList list;
    BuildTechniques(list, nullptr);
    // A hidden object and one without extra techniques both give null here.
    return list.empty() ? nullptr : list.front();
}

void EGenericObject::RefreshRenderEffect()
{
    // The foreground setting needs an occlusion counter of at least 4; at 3 the entity is still
    // drawn in its normal depth.
    if (mEntity != nullptr)
    {
        // a unit hidden behind scenery draws over it, so that the player
        // keeps seeing his own units
        mEntity->SetAlwaysInForeGround(mOcclusionCounter > 3);
        // an invisible entity casts no shadow either
        if (!mEntity->IsInvisible())
            SetShadows(mEntity, PrototypeCastsShadow());
    }
    // This comes after the shadow setting above because BuildTechniques reads it to choose between
    // the plain and the shadowed mask.
    BuildRenderEffect();
}

void EGenericObject::SetSpecialShader(const BLString& effect)
{
    mEffectFile = effect;
    BuildRenderEffect();
}

void EGenericObject::SetMouseOverHighlight(bool on)
{
    if (mMouseOverHighlight == on)
        return;
    mMouseOverHighlight = on;
    // While visibility is held only the flag is stored; it takes effect with the next build.
    if (!mVisibilityHeld)
        BuildRenderEffect();
}

void EGenericObject::SetTutorialHighlight(bool on)
{
    if (mTutorialHighlight == on)
        return;
    mTutorialHighlight = on;
    if (!mVisibilityHeld)
        BuildRenderEffect();
}

void EGenericObject::SetDroneHighlight(bool on)
{
    mDroneHighlight = on;
    // mSurfaceShader is cleared only if it still is the drone technique, so a shader put there by
    // someone else survives. If the highlight is on, the rebuild below fills both members again.
    if (mDroneHighlightTechnique != nullptr && mSurfaceShader == mDroneHighlightTechnique)
        mSurfaceShader.reset();
    mDroneHighlightTechnique.reset();
    BuildRenderEffect();
}

// The highlight has a single pass, so any index but 0 gives null, as does index 0 while no drone
// technique is held.
std::shared_ptr<kit::Technique> EGenericObject::GetDroneTechniquePass(int32_t index) const
{
    return index == 0 ? mDroneHighlightTechnique : nullptr;
}

void EGenericObject::CollectForRender(EntityCollection& translucent)
{
    // Only translucent entities need this hand-over. An empty box is refused before the frustum
    // test, as it says nothing about where the object is.
    if (mTranslucent && mEntity != nullptr && !mBoxEmpty &&
        kit::GetMainRenderContext().GetViewFrustum().TouchesBox(kit::BoundingBox(mBoxMin, mBoxMax)))
        translucent.Add(mEntity);
    // The fire objects are asked whether or not the object itself is translucent or in view.
    for (EActor* actor : mFireObjects)
    {
        if (EFireObject* fire = EActor::AsFireObject(actor))
            fire->CollectSmut();
    }
}

void EGenericObject::CreateSelectionMarker()
{
    // The marker is built once. The member is assigned at the very end, so a failed allocation or
    // lock leaves it null and a later call tries again.
    if (mSelectionMarkerMesh != nullptr || QOR::Game::GetInstance() == nullptr)
        return;
    auto mesh = std::make_shared<kit::MeshBuffer>();
    kit::VertexLayout layout;
    layout.stride = kMarkerVertexBytes;
    layout.positionOffset = 0;
    layout.texCoordOffset = kMarkerTexCoordOffset;
    layout.colorOffset = kMarkerColourOffset;
    if (!mesh->AllocateVertices(layout, 4))
        return;
    mesh->SetPrimitiveType(kit::PrimitiveType::TriangleStrip);
    mesh->SetBaseTexture(kMarkerTexture);

    int32_t width = 0, height = 0;
    kit::GetMainRenderContext().GetSize(width, height);
    char parameters[64];
    // The screen size is written into the technique's parameters at the moment the marker is
    // created.
    std::snprintf(parameters, sizeof(parameters), "gScreenResolution=%d,%d;", width, height);
    if (std::shared_ptr<kit::Technique> technique = MakeTechnique("selector", parameters, 0))
    {
        const auto& sceneTexture = GetSceneAppHooks().sceneRenderTargetTexture;
        if (sceneTexture)
            technique->SetTexture(1, sceneTexture());
        mesh->SetDefaultTechnique(technique);
    }

    // This is half the edge, so a person's marker is 128 wide and any other object's 256.
    const float s = mType == kActorPerson ? kMarkerHalfSizePerson : kMarkerHalfSize;
    // The order suits a triangle strip: vertices 0, 1, 2 and then 1, 2, 3 form two triangles that
    // share the diagonal from 1 to 2.
    const float corners[4][2] = {{-s, -s}, {s, -s}, {-s, s}, {s, s}};
    const float uvs[4][2] = {{1.0f, 1.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
    // The constant is indexed 2, 1, 0, 3 to reach the vertex's byte order. The casts cut off
    // fractions, so 0.9 * 255 = 229.5 becomes 229, and the four bytes are 229, 229, 127 and 204.
    const uint8_t colour[4] = {
        static_cast<uint8_t>(static_cast<int32_t>(kMarkerColour[2] * 255.0f)),
        static_cast<uint8_t>(static_cast<int32_t>(kMarkerColour[1] * 255.0f)),
        static_cast<uint8_t>(static_cast<int32_t>(kMarkerColour[0] * 255.0f)),
        static_cast<uint8_t>(static_cast<int32_t>(kMarkerColour[3] * 255.0f)),
    };
    uint8_t* vertices = mesh->LockVertices(0, 4);
    if (vertices == nullptr)
        return;
    for (int32_t k = 0; k < 4; ++k)
    {
        uint8_t* vertex = vertices + static_cast<size_t>(k) * kMarkerVertexBytes;
        const float position[3] = {corners[k][0], corners[k][1], 0.0f};
        std::memcpy(vertex, position, sizeof(position));
        std::memcpy(vertex + kMarkerTexCoordOffset, uvs[k], sizeof(uvs[k]));
        std::memcpy(vertex + kMarkerColourOffset, colour, sizeof(colour));
    }
    mesh->UnlockVertices();
    mSelectionMarkerMesh = mesh;
}

void EGenericObject::SetTargetHighlight(int32_t icon)
{
    // The member keeps the -1 as asked for, while the marker's frame below turns it into cell 35.
    mTargetHighlightIcon = icon;
    if (mTargetHighlight == nullptr)
        mTargetHighlight = std::make_unique<EHighlightMarker>();
    mTargetHighlight->mKeep = true;
    mTargetHighlight->mFrame = icon == -1 ? kDefaultTargetIcon : icon;
}

void EGenericObject::ClearTargetHighlight()
{
    mTargetHighlightIcon = -1;
    mTargetHighlight.reset();
}

// Lays at most one mark per call, and only for persons and vehicles on marked ground. The checks
// that refuse a mark further down leave mLastTrackPosition alone, so the distance goes on adding
// up until a mark is laid.
void EGenericObject::LayTrackMark(const kit::Vector& direction, const kit::Vector& position)
{
    if (!k7_footprints.GetBool() || (mType != kActorPerson && mType != kActorVehicle))
        return;
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    // Off the marked ground the last position follows the object, so the spacing is measured from
    // where it enters such ground and not from an old mark.
    if ((scene->GetGrid().GetCornerFlags(position.x, position.y) & SceneGrid::kCornerMarker1) == 0)
    {
        mLastTrackPosition = position;
        return;
    }
    if (mInWater)
        return;
    // The distance is measured from the object's own position, while the mark is laid at the
    // position passed in.
    const kit::Vector moved = mPosition - mLastTrackPosition;
    const float distance = kit::Vector(moved.x, moved.y, moved.z).Length();
    if (distance < kTrackSpacing)
        return;
    if (IsFlyingAnimal(*this))
        return;
    // the mark is as wide as the model; without one there is nothing to
    // measure it by
    const kit::Model* model = mEntity != nullptr ? mEntity->GetModel() : nullptr;
    if (model == nullptr)
        return;
    const kit::BoundingBox& box = model->GetCollisionBoundingBox();
    // The width comes from the model's extent along y: a box from -40 to 40 gives a half width of
    // 40.
    const float halfWidth = (box.max.y - box.min.y) * 0.5f;
    mLastTrackPosition = position;

    const kit::Vector at(position.x, position.y, position.z, 1.0f);
    const kit::Vector along(direction.x, direction.y, direction.z, 0.0f);
    auto print = std::make_unique<ETrackPrint>();
    const float lifetime = k7_footprinttime.GetFloat();
    if (mType == kActorPerson)
    {
        // The foot changes with each print laid, not with each call, so refused marks do not
        // disturb the left and right sequence.
        mTrackFoot = !mTrackFoot;
        kit::Vector start = at - along * kFootprintHalfLength;
        kit::Vector end = at + along * kFootprintHalfLength;
        // The arithmetic above also runs over w, so both ends are set back to points with w of 1.
        start.w = end.w = 1.0f;
        print->Place(start, end, halfWidth, BLString("footsteps.dds"), lifetime, mTrackFoot);
    }
    else
    {
        // A skid mark is as long as the way covered since the last one: with a direction of unit
        // length and a distance of 150 it reaches 75 to either side, so marks on a straight run
        // join up.
        const float half = distance * 0.5f;
        kit::Vector start = at - along * half;
        kit::Vector end = at + along * half;
        start.w = end.w = 1.0f;
        print->Place(start, end, halfWidth, BLString("skidmarks.dds"), lifetime, true);
    }
    // The scene's list takes over ownership of the print, and the object keeps no reference to it.
    scene->GetTrackPrints().push_back(std::move(print));
}
