// What the helicopter shows and answers beside its flight: the searchlight
// spot that glides ahead of it or onto the object it follows, the landing
// and set-down tests at a spot, and the camera-under-helicopter icon at the
// top edge of the screen.

#include "game/vehicles/EVFHelicopter.h"

#include "game/actions/EAction.h"
#include "game/controller/GameQueries.h"
#include "game/map/ELightSource.h"
#include "game/missions/EMission.h"
#include "game/router/ECollisionObject.h"
#include "game/router/ERouteFinder.h"
#include "game/router/RouterGeometry.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/vehicles/OverheadIconHooks.h"
#include "game/world/ESceneCamera.h"
#include "ge_baselib/BLMath.h"
#include "platform/kit/KitCamera.h"

#include <cmath>
#include <vector>

namespace
{

constexpr const char* kFollowAction = "EActionHeliFollow";
// The landing orientations tried, in order.
constexpr float kLandingAngles[] = {0.0f, 45.0f, 90.0f, 135.0f};

// Height is left out, so a helicopter high above a point still counts as near it.
float HorizontalDistance(const kit::Vector& a, const kit::Vector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The object a head action of the follow kind follows: the first object
// identifier of its info record.
int32_t FollowedObjectId(const EAction& action)
{
    EActionInfo info;
    action.GetInfo(&info);
    for (const EActionInfoWord& word : info.mWords)
    {
        if (word.mKind == EActionInfoKind::kObjectId)
            return word.mInt;
    }
    // No object word was found. The caller uses the result only if the scene finds an object for
    // it.
    return -1;
}

} // namespace

// ---- Searchlight ----

void EVFHelicopter::UpdateSearchlight()
{
    const kit::Vector& position = mVehicle->GetPosition();
    if (!mVehicle->IsSearchlightOn())
    {
        // Resting both points at the vehicle makes the spot start there when the light comes on.
        // With the vehicle level and still, it reaches the aim 500 ahead in seven updates: six of
        // 75, then the last 50.
        mSpotPosition = position;
        mSpotTarget = position;
        return;
    }
    // The vehicle's own x axis points forward, and the full rotation is applied, so pitch raises
    // or lowers the aim too.
    kit::Vector target = position + mVehicle->GetRotation() * kit::Vector(kSpotAhead, 0.0f, 0.0f);
    EScene* scene = EScene::GetInstance();
    EAction* head = mVehicle->GetCurrentAction();
    if (head != nullptr && scene != nullptr && mVehicle->IsCurrentAction(kFollowAction))
    {
        if (const EGenericObject* followed = scene->GetGenericObject(FollowedObjectId(*head)))
        {
            // on the ground plane: near enough and no more than 20 degrees
            // off the heading
            const kit::Vector& at = followed->GetPosition();
            const kit::Vector toObject(at.x - position.x, at.y - position.y, 0.0f);
            const float off =
                AngleDifference(HeadingFromMatrix(mVehicle->GetRotation()), HeadingFromVector(toObject));
            // Both limits must hold: an object 700 away and 10 degrees off the heading takes the
            // aim, while one 800 away leaves it straight ahead.
            if (HorizontalDistance(at, position) < kFollowRange && off < kFollowAngle * kit::kDegToRad)
                target = at;
        }
    }
    mSpotTarget = kit::Vector(target.x, target.y, target.z, 1.0f);
    MoveSearchlightSpot();
}

void EVFHelicopter::FollowSearchlightSpot()
{
    if (!mVehicle->IsSearchlightOn())
    {
        mSpotPosition = mVehicle->GetPosition();
        mSpotTarget = mVehicle->GetPosition();
        return;
    }
    // No aim is worked out here; mSpotTarget is used as it stands and must have been set
    // beforehand.
    MoveSearchlightSpot();
}

void EVFHelicopter::MoveSearchlightSpot()
{
    kit::Vector spot = mSpotPosition;
    const kit::Vector towards = mSpotTarget - spot;
    const float distance = towards.Length();
    // a fixed glide per update, not per second
    if (distance > kSpotGlide)
        spot = spot + towards * (kSpotGlide / distance);
    else
        spot = mSpotTarget;
    const kit::Vector& position = mVehicle->GetPosition();
    const float d = HorizontalDistance(mSpotTarget, position);
    float ground = 0.0f;
    if (EScene* scene = EScene::GetInstance())
        ground = scene->GetGrid().GetGroundHeight(spot);
    // With the ground at 0 and the vehicle at height 400 the offset is -300, which puts the glow
    // 100 above the ground. Without a scene the ground counts as 0.
    const float h = ground - position.z + kGlowRise;
    const auto& lights = mVehicle->GetLights();
    if (!lights.empty() && lights.front() != nullptr)
        lights.front()->SetGlowOffset(kit::Vector(d, 0.0f, h));
    mSpotPosition = kit::Vector(spot.x, spot.y, spot.z, 1.0f);
}

// ---- Spot tests ----

float EVFHelicopter::FindLandingAngle(EGenericObject* surface, const kit::Vector& position) const
{
    const ERouteFinder* finder = ERouteFinder::GetInstance();
    // A surface object answers for itself and the route finder is asked only for open ground. With
    // neither, the factor stays 1 and the spot counts as passable.
    float factor = 1.0f;
    if (surface != nullptr)
        factor = surface->GetTerrainValue(kClassLanding);
    else if (finder != nullptr)
        factor = finder->GetSpeedFactor(kClassLanding, position);
    if (factor <= 0.0f)
        return -1.0f;
    // A footprint symmetric about its centre covers the same ground after half a turn, so angles
    // from 180 on would repeat these four.
    for (float angle : kLandingAngles)
    {
        const kit::Matrix3 rotation =
            angle == 0.0f
                ? kit::Matrix3()
                : kit::Matrix3::FromAxisAngle(kit::Vector(0.0f, 0.0f, 1.0f), angle * kit::kDegToRad);
        if (finder == nullptr ||
            !finder->HasCollisionForClass(mVehicle, position, rotation, 0, kLandingMargin, kClassLanding))
            return angle;
    }
    return -1.0f;
}

bool EVFHelicopter::CanPlaceAt(EGenericObject* surface, EGenericObject* object,
                               const kit::Vector& position) const
{
    if (object == nullptr)
        return false;
    const ERouteFinder* finder = ERouteFinder::GetInstance();
    if (finder == nullptr)
        return true;
    // The ground's passability matters only without a surface object. This comes before the volume
    // test, so even an object without volumes is refused on impassable ground.
    if (surface == nullptr && finder->GetSpeedFactor(kClassPerson, position) <= 0.0f)
        return false;
    std::vector<ECollisionObject*> volumes;
    finder->GetCollisionVolumes(object, volumes);
    if (volumes.empty())
        return true;
    // A copy is snapped to the ground, so the collision test runs at ground height. The object is
    // tested in its present rotation only, unlike the four tries of FindLandingAngle.
    kit::Vector ground = position;
    SnapToGround(ground, kGroundSnapRise);
    return !finder->HasCollisionForClass(object, ground, object->GetRotation(), 0, kPlaceMargin,
                                         kClassPerson);
}

bool EVFHelicopter::CanLetDownRopePersonAt(EGenericObject* surface, const kit::Vector& position) const
{
    const EScene* scene = EScene::GetInstance();
    EGenericObject* person = scene != nullptr ? scene->GetGenericObject(mRopePersonId) : nullptr;
    return person != nullptr && CanPlaceAt(surface, person, position);
}

// ---- The camera-under-helicopter icon ----

bool EVFHelicopter::IsOverheadOutOfView(const EVehicle* vehicle)
{
    if (vehicle == nullptr || !vehicle->IsHelicopter())
        return false;
    // A helicopter without equipment cannot report that it has landed and is treated as airborne.
    if (const EVehicleFunction* equipment = vehicle->GetEquipment();
        equipment != nullptr && equipment->IsLanded())
        return false;
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr || scene->GetCamera() == nullptr)
        return false;
    const kit::Vector& at = vehicle->GetPosition();
    if (HorizontalDistance(scene->GetCamera()->GetPosition(), at) > kIconRange)
        return false;
    // the ground column below it on screen, the helicopter itself not
    const kit::Frustum frustum = kit::GetMainRenderContext().GetViewFrustum();
    const kit::BoundingBox column(kit::Vector(at.x - 1.0f, at.y - 1.0f, at.z - 3001.0f),
                                  kit::Vector(at.x + 1.0f, at.y + 1.0f, at.z + 1.0f));
    // This box is 2 units wide around the vehicle's position, not the size of the model. A
    // helicopter whose edge still shows can therefore count as out of view.
    const kit::BoundingBox own(kit::Vector(at.x - 1.0f, at.y - 1.0f, at.z - 1.0f),
                               kit::Vector(at.x + 1.0f, at.y + 1.0f, at.z + 1.0f));
    return frustum.TouchesBox(column) && !frustum.TouchesBox(own);
}

int32_t EVFHelicopter::FindOverheadHelicopter()
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return -1;
    const kit::Vector camera = kit::GetMainCamera().GetPosition();
    int32_t found = -1;
    // the actors by identifier: the order of the vehicle map
    const EScene::ActorMap& actors = scene->GetActors();
    for (const EScene::ActorMap::Node* node = actors.First(); node != nullptr; node = actors.Next(node))
    {
        const EVehicle* vehicle = EActor::AsVehicle(node->mValue);
        if (vehicle == nullptr || !IsOverheadOutOfView(vehicle))
            continue;
        // The loop runs on after a match, so a later one replaces it: with identifiers 7 and 12
        // both matching, 12 is returned.
        if ((vehicle->GetPosition() - camera).Length() < kIconCameraRange)
            found = vehicle->GetId();
    }
    return found;
}

void EVFHelicopter::UpdateOverheadIcon()
{
    OverheadIconHooks& icon = GetOverheadIconHooks();
    // Each hook may be unset and is tested before its call; without isShown the icon counts as not
    // shown.
    const bool shown = icon.isShown && icon.isShown();
    const bool hiding = icon.isHiding && icon.isHiding();
    mOverheadIconShown = shown;
    const auto hide = [&]
    {
        // An icon already on its way out is left alone, so repeated updates do not start the
        // hiding again.
        if (shown && !hiding && icon.hide)
            icon.hide();
    };

    const EMission* mission = RunningMission();
    const EScene* scene = EScene::GetInstance();
    if ((mission != nullptr && mission->IsCutsceneMode()) || (scene != nullptr && scene->IsCameraLocked()))
    {
        hide();
        return;
    }
    const int32_t id = FindOverheadHelicopter();
    if (id == -1)
    {
        hide();
        if (icon.setHelicopterId)
            icon.setHelicopterId(-1);
        return;
    }

    // over the helicopter's horizontal place on the screen
    const kit::Camera& camera = kit::GetMainCamera();
    // The transposed rotation is the inverse, which turns the world offset into camera space, with
    // x forward and y to the left.
    const kit::Vector d =
        camera.GetRotationMatrix().Transposed() * (mVehicle->GetPosition() - camera.GetPosition());
    const kit::RenderContext& context = kit::GetMainRenderContext();
    float fovX = 0.0f;
    float fovY = 0.0f;
    context.GetFinalFOV(fovX, fovY);
    int32_t width = 0;
    int32_t height = 0;
    context.GetSize(width, height);
    const float halfTan = std::tan(fovX * 0.5f * kit::kDegToRad);
    // Either zero would end in a division by zero below; the icon then keeps its last position.
    if (d.x != 0.0f && halfTan != 0.0f && icon.setPosition)
    {
        // At a field of view of 90 degrees halfTan is 1. On a screen 1000 wide, a sideways ratio
        // of 0.5 gives 0.25 x 1000 - 24 = 226; straight ahead gives 476, which centres an icon 48
        // wide.
        const float left = (0.5f - 0.5f * (d.y / d.x) / halfTan) * static_cast<float>(width) - kIconHalfWidth;
        icon.setPosition(left, 0.0f);
    }

    if (!shown)
    {
        if (icon.slideIn)
            icon.slideIn();
        if (icon.setHelicopterId)
            icon.setHelicopterId(id);
    }
    else if (hiding)
    {
        if (icon.show)
            icon.show();
        if (icon.bringToFront)
            icon.bringToFront();
        if (icon.setHelicopterId)
            icon.setHelicopterId(id);
    }
}
