// The fire object's heat model, its effects and its smut mark.

#include "game/controller/Game.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/scene/EMaterial.h"
#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/CircleBillboard.h"
#include "game/world/EFireObject.h"
#include "game/world/SceneGrid.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLScratchList.h"
#include "ge_baselib/BLWorldQuery.h"
#include "render/DebugLines.h"
#include "render/ParticleManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

EScene* Scene()
{
    return EScene::GetInstance();
}

EMission* RuleObject()
{
    // Null when there is no game or the game has no mission. Simulate() takes null as no rules at
    // all, so nothing then stands against a fire starting or going out.
    QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr ? game->GetMission() : nullptr;
}

// HeatsNeighbour() asks this to pick the vehicles for which the landed flag decides whether heat
// reaches them.
bool IsHelicopterFunction(int32_t function)
{
    return function == 16 || function == 22 || function == 29 || function == 102 || function == 301;
}

// The building an object stands in; -1 for none.
int32_t BuildingOf(const EGenericObject* object)
{
    return object != nullptr ? object->mHouseId : -1;
}

} // namespace

// Seconds covered by one heat step: with 5 fire steps at 25 ticks per second it is 0.2. A tick
// rate of zero or less gives 0, which stops the rates that scale with time instead of dividing by
// zero.
float EFireObject::GetStepSeconds()
{
    const int32_t ticks = k7_tickspersecond.GetInt();
    return ticks > 0 ? static_cast<float>(k7_firesteps.GetInt()) / static_cast<float>(ticks) : 0.0f;
}

// ---------------------------------------------------------------- heat in

void EFireObject::AddHeat(float amount, float factor, EFireObject* source)
{
    if (!mRegistered)
        Register();
    // A burning fire takes no more heat, as its temperature follows the material's charge time.
    // Negative amounts still pass, since cooling is how a burning fire is put out.
    if (mFireBurning && amount > 0.0f)
        return;
    // The culprit travels with the heat from fire to fire. The first one known stays, so a later
    // source does not replace it.
    if (source != nullptr && mCulpritId < 0 && source->mCulpritId >= 0)
        mCulpritId = source->mCulpritId;
    if (mHeatReceiver != nullptr && mHeatReceiver->GetType() == kActorPerson)
    {
        // A person takes the heat at once, already scaled. This fire's own input stays unchanged,
        // so Simulate() does not count the same heat again.
        mHeatReceiver->AddHeat(1, amount * factor, source);
        return;
    }
    // Heat from several sources adds up here until the next Simulate() uses it.
    mHeatInput += amount * factor;
}

// Lights the fire directly, without the heat having to pass the material's combustion point. The
// mission has the say where there is one, and the editor always agrees. With neither, the burning
// flag stays as it was.
void EFireObject::Ignite()
{
    if (!mRegistered)
        Register();
    QOR::Game* game = QOR::Game::GetInstance();
    if (game != nullptr && game->GetMission() != nullptr)
        SetFireBurning(game->GetMission()->CanIgnite(mOwner, this));
    else if (IsEditorMode())
        SetFireBurning(true);
    if (mFireBurning)
    {
        OwnerRecomputes();
        // Burning starts from zero, so the temperature climbs by the charge time and heat left
        // from before does not count.
        mTemperature = 0.0f;
        mHeatInput = 0.0f;
        StartSmallFireEffects();
    }
}

void EFireObject::Extinguish()
{
    // Far below zero the object resists being lit again. Simulate() brings it back by 10 per
    // second, so without any heat it takes 300 seconds to reach 0.
    mTemperature = -3000.0f;
    SetFireBurning(false);
    mHeatInput = 0.0f;
    FadeBoth();
    if (mHeatReceiver != nullptr)
        mHeatReceiver->AddHeat(1, -5000.0f, this);
    OwnerRecomputes();
}

void EFireObject::OwnerRecomputes()
{
    if (mOwner != nullptr)
        mOwner->UpdateBurning();
}

void EFireObject::FadeBoth()
{
    FadeSmallFireEffects();
    FadeLargeFireEffects();
}

// ---------------------------------------------------------------- the step

void EFireObject::Update()
{
    // A client replica runs no heat model. It only shows the effects that fit its active and
    // burning flags.
    QOR::Game* game = QOR::Game::GetInstance();
    if (game != nullptr && IsClientReplicaGameType(game->GetGameType()))
        UpdateClient();
    else
        Simulate();
}

void EFireObject::UpdateClient()
{
    if (QOR::Game::GetInstance() == nullptr)
        return;
    if (!mActive)
        ReleaseWhenIdle();
    else if (mFireBurning)
        UpdateEffects();
    else
        FadeBoth();
}

// Gives up an idle fire over several calls. The effects are stopped only when their last particle
// is gone, so smoke fades out instead of vanishing, and a later call takes the fire off the
// scene's list. True means it is off the list.
bool EFireObject::ReleaseWhenIdle()
{
    if (mEffectsReleased)
    {
        if (mRegistered)
        {
            if (EScene* scene = Scene())
                scene->FireListRemove(this);
        }
        mRegistered = false;
        return true;
    }
    if (GetParticleCount() == 0)
    {
        StopLargeFireEffects();
        StopSmallFireEffects();
        mEffectsReleased = true;
    }
    return false;
}

void EFireObject::Simulate()
{
    QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr)
    {
        // Without a game there is no simulation, only the editor's optional view of which fires
        // reach each other.
        const EditorHooks& hooks = GetEditorHooks();
        if (IsEditorMode() && hooks.showFireChains && hooks.showFireChains())
            DrawFireChains();
        return;
    }
    if (game->IsHost())
    {
        if (mFireBurning)
            MarkActive();
        else
            MarkIdle();
    }
    if (!mActive)
    {
        ReleaseWhenIdle();
        return;
    }
    if (mMaterial == nullptr)
    {
        // Possible after the editor removed "Standard": nothing to burn by.
        if (!mMissingMaterialReported)
            ConsolePrintf("!mMaterial missing in EFireObject::Simulate()");
        mMissingMaterialReported = true;
        return;
    }
    const EMaterial& material = *mMaterial;
    EMission* rules = RuleObject();
    const float dt = GetStepSeconds();

    // Burnt out: the fire leaves the grid, so its neighbours no longer find it. From the next step
    // on it takes the inactive path above, unless it is marked active again.
    if (mFuel <= 0.0f)
    {
        mActive = false;
        if (EScene* scene = Scene())
            scene->GetGrid().RemoveActor(this, true);
        OwnerRecomputes();
        mTemperature = 0.0f;
        FadeBoth();
        return;
    }
    // Recovery from cooling stops at 0. Only incoming heat can raise a fire that is not burning
    // above that.
    if (mTemperature < 0.0f)
        mTemperature = std::min(0.0f, mTemperature + 10.0f * dt);

    if (mHeatInput > 0.0f)
    {
        // The material swallows part of the heat before it counts. With an input of 50, a
        // resistance of 100 and a step of 0.2 s, 20 is lost and 30 goes into the temperature.
        // Input below the resistance has no effect.
        mHeatInput = std::max(0.0f, mHeatInput - material.mHeatResistance * dt);
        mTemperature += mHeatInput;
        // The receiver gets heat only once this fire is above 0, so a cooled object has to be
        // warmed through first. The receiver then decides what the heat does, and the ignition
        // test below is skipped.
        if (mHeatReceiver != nullptr && mTemperature > 0.0f)
        {
            mHeatReceiver->AddHeat(1, mHeatInput, this);
            mHeatInput = 0.0f;
            return;
        }
        if (mTemperature > material.mCombustion)
        {
            bool restart = false;
            if (material.mExplodes && !mExploded)
            {
                // Set before the call and taken back on a refusal, so that the explosion is tried
                // again in a later step.
                mExploded = true;
                if (mOwner != nullptr && !mOwner->Explode())
                {
                    // Refused: the heat input stays for the next step.
                    mExploded = false;
                    return;
                }
                // The explosion stops the running effects, so they have to be started again if the
                // object goes on burning: at burn stage 4, or when there is no owner to ask.
                restart = mOwner != nullptr ? mOwner->GetBurnStage() == 4 : true;
                StopSmallFireEffects();
                StopLargeFireEffects();
            }
            // Only the excess is kept: at 130 with a combustion point of 100, burning starts from
            // 30.
            mTemperature -= material.mCombustion;
            if (rules == nullptr)
                SetFireBurning(true);
            else if (!mFireBurning)
                SetFireBurning(rules->CanIgnite(mOwner, this));
            else
                SetFireBurning(false);
            if (mFireBurning)
            {
                OwnerRecomputes();
                if (restart)
                    StartSmallFireEffects();
            }
        }
    }
    else if (mHeatInput < 0.0f)
    {
        // Cooling acts in full, without the resistance or the step length, but not below the
        // configured minimum.
        mTemperature = std::max(mTemperature + mHeatInput, k7_minfiretemp.GetFloat());
        if (mHeatReceiver != nullptr)
        {
            mHeatReceiver->AddHeat(1, mHeatInput, this);
            mHeatInput = 0.0f;
            return;
        }
        if (mTemperature < 0.0f && mFireBurning)
        {
            // The mission may forbid this fire to go out. It then burns on from 0 instead of
            // gathering cold that would put it out later.
            if (rules != nullptr && !rules->CanExtinguish(mOwner))
                mTemperature = 0.0f;
            else
            {
                SetFireBurning(false);
                OwnerRecomputes();
                FadeBoth();
                // Dropping to the minimum means that new heat must first make up the whole
                // distance before the object can burn again.
                mTemperature = k7_minfiretemp.GetFloat();
            }
        }
    }
    // The input is used up by this step. The early returns above either clear it themselves or
    // leave it on purpose.
    mHeatInput = 0.0f;

    if (mFireBurning)
    {
        // Reached by fires that did not come through the heat branch, such as those lit by
        // Ignite(). The flag keeps the explosion to one.
        if (material.mExplodes && !mExploded)
        {
            mExploded = true;
            if (mOwner != nullptr)
                mOwner->Explode();
        }
        const float maxTemp = material.mMaxTemperature;
        // With a maximum of 1000, a charge time of 5 s and a step of 0.2 s, the temperature rises
        // by 40 a step and is full after 25 steps. A charge time of zero gives full heat at once.
        if (material.mChargeTime > 0.0f)
            mTemperature = std::min(maxTemp, mTemperature + maxTemp / material.mChargeTime * dt);
        else
            mTemperature = maxTemp;
        UpdateEffects();
        // Fuel burns in proportion to the temperature. At full heat, a burn time of 60 s and a
        // step of 0.2 s use 1/300, so one unit of fuel lasts 60 s; at half heat it lasts twice as
        // long. Without a burn time or maximum, all fuel goes in this step.
        const float share = material.mBurnTime > 0.0f && maxTemp != 0.0f
                                ? dt / material.mBurnTime * mTemperature / maxTemp
                                : mFuel;
        mFuel -= share;
        // The mark grows with the fuel used, so one whole unit of fuel asks for 3 more intensity
        // however fast it burns.
        SetIntensity(mRequestedSmutIntensity + 3.0f * share);
        // Comes before the fuel test, so the step that uses the last fuel still warms the
        // neighbours.
        SpreadHeat(dt);
        if (mFuel > 0.0f)
            return;
        SetFireBurning(false);
        OwnerRecomputes();
        // May light the fire again with fuel from another fire of the same owner, so the burning
        // flag has to be read afresh afterwards.
        ShareFuel();
        if (!mFireBurning && rules != nullptr && !rules->CanExtinguish(mOwner))
            SetFireBurning(true);
        if (!mFireBurning)
            FadeBoth();
        return;
    }
    // Heat taken in above also cools in the same step, so weak heat raises the temperature only if
    // it outweighs the material's cooling.
    if (mTemperature > 0.0f)
        mTemperature = std::max({0.0f, mTemperature - material.mCooling * dt, k7_minfiretemp.GetFloat()});
    FadeBoth();
}

// Keeps an object burning as a whole: a fire that ran dry takes half the fuel of the owner's
// fullest active fire. From 0.8 both go on with 0.4. Siblings at 0.05 or less are left out, which
// ends the halving.
void EFireObject::ShareFuel()
{
    if (mOwner == nullptr)
        return;
    EFireObject* fullest = nullptr;
    for (EActor* actor : mOwner->mFireObjects)
    {
        EFireObject* sibling = EActor::AsFireObject(actor);
        if (sibling == nullptr || sibling == this || !sibling->mActive || sibling->mFuel <= 0.05f)
            continue;
        if (fullest == nullptr || sibling->mFuel > fullest->mFuel)
            fullest = sibling;
    }
    if (fullest == nullptr)
        return;
    mFuel += fullest->mFuel * 0.5f;
    fullest->mFuel *= 0.5f;
    SetFireBurning(true);
    OwnerRecomputes();
}

void EFireObject::SpreadHeat(float dt)
{
    EScene* scene = Scene();
    // a fire without an outer radius reaches no neighbour
    if (scene == nullptr || !(mOuterRadius > 0.0f))
        return;
    SceneGrid& grid = scene->GetGrid();
    if (!grid.CollectActorsNearActor(this, mOuterRadius - mInnerRadius, kActorFireObject) ||
        grid.GetResultCount() == 0)
        return;
    // AddHeat may register fire objects and the grid's results are shared.
    BLScratchList<EActor*> near;
    near.CopyFrom(grid.GetResults());
    for (EActor* actor : near)
    {
        EFireObject* other = EActor::AsFireObject(actor);
        // Tested per neighbour inside the loop, as heating one may change the state of those still
        // to come.
        if (other == nullptr || other == this || other->mFireBurning || other->mFuel <= 0.0f ||
            !other->mActive)
            continue;
        if (!HeatsNeighbour(*other))
            continue;
        const kit::Vector d = other->mPosition - mPosition;
        // Heat falls with the square of the closeness. With an outer radius of 200, a neighbour's
        // inner radius of 50 and a distance of 150, c is 0.5 and a quarter of the temperature is
        // passed on. Inside the neighbour's inner radius c is held at 1.
        float c = 1.0f - (d.Length() - other->mInnerRadius) / mOuterRadius;
        if (c >= 1.0f)
            c = 1.0f;
        if (!(c > 0.0f))
            continue;
        other->AddHeat(mTemperature * c * c, dt, this);
    }
}

// Decides whether walls, flight or death keep the heat away, whatever the distance. The
// neighbour's receiver is judged first; without one, the two owners are compared.
bool EFireObject::HeatsNeighbour(const EFireObject& other) const
{
    const EGenericObject* receiver = other.mHeatReceiver;
    const EGenericObject* owner = mOwner;
    if (receiver != nullptr && receiver->GetType() == kActorVehicle)
    {
        const auto* vehicle = static_cast<const EVehicle*>(receiver);
        // Fires inside a house do not reach vehicles, and a wreck takes no more heat.
        if (mInHouse || vehicle->mDestroyed)
            return false;
        return !(IsHelicopterFunction(vehicle->GetFunctionType()) && !vehicle->mLanded);
    }
    if (receiver != nullptr && receiver->GetType() == kActorPerson)
    {
        const auto* person = static_cast<const EPerson*>(receiver);
        if (person->mLifeState >= 1)
            return false;
        const EActor* house = person->GetHouse();
        // A person outdoors is heated only by a fire outdoors: neither flagged as in a house nor
        // owned by an object standing in one.
        if (house == nullptr)
            return !(mInHouse || (owner != nullptr && BuildingOf(owner) != -1));
        // If the house itself owns this fire, only its inside fires reach the people in it.
        if (house == owner)
            return mInHouse;
        if (owner != nullptr)
            return house->GetId() == BuildingOf(owner);
        return true;
    }
    if (receiver != nullptr)
        return true;
    const EGenericObject* otherOwner = other.mOwner;
    if (otherOwner == nullptr || owner == nullptr)
        return true;
    const int32_t building = BuildingOf(owner);
    // A fire on an object in building 7 reaches building 7 itself and whatever else stands in 7,
    // nothing outside. The test below is the same rule seen from the other side.
    if (building != -1)
        return otherOwner->GetId() == building || BuildingOf(otherOwner) == building;
    if (BuildingOf(otherOwner) != -1)
        return BuildingOf(otherOwner) == owner->GetId();
    if (otherOwner == owner)
        return true;
    // Two different owners, neither standing in a building, pass heat only between fires on their
    // outside.
    return !mInHouse && !other.mInHouse;
}

// Draws the reach SpreadHeat() would use, but without its tests for fuel, activity or walls, so
// links appear that may pass no heat.
void EFireObject::DrawFireChains()
{
    EScene* scene = Scene();
    if (scene == nullptr || !(mOuterRadius > 0.0f))
        return;
    SceneGrid& grid = scene->GetGrid();
    if (!grid.CollectActorsNearActor(this, mOuterRadius - mInnerRadius, kActorFireObject))
        return;
    for (EActor* actor : grid.GetResults())
    {
        const EFireObject* other = EActor::AsFireObject(actor);
        if (other == nullptr)
            continue;
        const float c = 1.0f - ((other->mPosition - mPosition).Length() - other->mInnerRadius) / mOuterRadius;
        if (!(c > 0.0f))
            continue;
        DrawLine3D(mPosition, other->mPosition, 0, 0, 255, 255, 1.0f);
        // The thicker half starts at this fire, which shows the direction of a link.
        DrawLine3D(mPosition, (mPosition + other->mPosition) * 0.5f, 0, 255, 255, 255, 3.0f);
    }
}

void EFireObject::DrawMarker() const
{
    const float ground = GetGroundHeightAt(mPosition);
    const kit::Vector foot(mPosition.x, mPosition.y, ground);
    DrawCross(foot, 255, 255, 0);
    DrawRing(mInnerRadius);
    DrawRing(mOuterRadius);
}

void EFireObject::DrawDebug() const
{
    DrawMarker();
    DrawCross(mPosition, 255, 255, 255);
    if (mRings == nullptr)
        return;
    const auto& vertices = mRings->GetVertices();
    const auto& indices = mRings->GetIndices();
    auto at = [&](size_t k)
    {
        const CircleBillboard::Vertex& v = vertices[indices[k]];
        return kit::Vector(v.x, v.y, v.z);
    };
    // Each three indices form a triangle, drawn as its three edges. An index outside the vertices
    // ends the drawing before it is used.
    for (size_t k = 0; k + 2 < indices.size(); k += 3)
    {
        if (indices[k] >= vertices.size() || indices[k + 1] >= vertices.size() ||
            indices[k + 2] >= vertices.size())
            break;
        DrawLine3D(at(k), at(k + 1), 255, 255, 255, 255, 1.0f);
        DrawLine3D(at(k + 1), at(k + 2), 255, 255, 255, 255, 1.0f);
        DrawLine3D(at(k + 2), at(k), 255, 255, 255, 255, 1.0f);
    }
}

void EFireObject::DrawCross(const kit::Vector& at, uint8_t r, uint8_t g, uint8_t b)
{
    DrawCross3D(at, 30.0f, r, g, b);
}

void EFireObject::DrawRing(float radius) const
{
    constexpr int32_t kSegments = 20;
    constexpr float kTwoPi = 6.28318530718f;
    // Twenty chords of 18 degrees each; the last one ends at a full turn and closes the ring.
    for (int32_t k = 0; k < kSegments; ++k)
    {
        const float a0 = kTwoPi * static_cast<float>(k) / kSegments;
        const float a1 = kTwoPi * static_cast<float>(k + 1) / kSegments;
        DrawLine3D(mPosition + kit::Vector(std::cos(a0) * radius, std::sin(a0) * radius, 0.0f),
                   mPosition + kit::Vector(std::cos(a1) * radius, std::sin(a1) * radius, 0.0f), 255, 255, 0,
                   255, 1.0f);
    }
}
