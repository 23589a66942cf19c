/*
 * Checks the path, tube mesh, particle effects and timing of a water jet while the tests control
 * clock, frame time and collision. Jet() builds an active jet, Advance() lets game time pass, and
 * Update() recomputes the path, from which mesh, splash and sprays follow. Reach depends on the
 * time since activation, so tests that need the full length advance the clock before they update.
 * InstallWalls() replaces the collision query and counts its calls in mTraces, starting from zero
 * each time. A fully grown jet recomputes only after a relevant input has changed, which is why
 * many tests alter the elevation slightly.
 */
#include "game/map/EWaterJet.h"

#include "game/controller/Game.h"
#include "game/objects/EGenericObject.h"
#include "game/router/ERouteFinder.h"
#include "game/world/EActorTypes.h"
#include "ge_baselib/BLBaseSettings.h"
#include "net/NetBitStream.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitShader.h"
#include "render/CoreTime.h"
#include "render/ParticleManager.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{

// Stands in for the real frame clock: tests set the frame delta directly, and the core time stays
// at zero.
class FrameTime : public ICoreTime
{
public:
    double GetCoreTime() const override { return 0.0; }
    float GetFrameDelta() const override { return delta; }
    float delta = 0.0f;
};

// A wall across the x axis at x = `at` that belongs to an actor.
struct Wall
{
    float at;
    // Null stands for a collision volume that belongs to no object.
    EActor* actor;
};

// Tangent of the 10 degrees that Jet() sets as elevation, used to work out expected heights.
constexpr float kTan10 = 0.17632698f;

class WaterJetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        NetInstallBitStreamFactory();
        SetCoreTimeSource(&mTime);
        // Saved before it is overwritten, so that TearDown can give the setting back to other
        // tests.
        mTicks = k7_tickspersecond.GetInt();
        k7_tickspersecond.SetInt(20);
        k7_gamespeed.SetFloat(1.0f);
        ParticleManager::Create();
        ERouteFinder::Create();
        mGame = QOR::Game::Create();
        mGame->GetClock().Reset();
        // Distinct ids, because a held object is tied to its carrier by id.
        mOwner.SetId(7);
        mStranger.SetId(9);
        mHeld.SetId(11);
        mPart.SetId(12);
    }

    void TearDown() override
    {
        ERouteFinder::Destroy();
        QOR::Game::Destroy();
        ParticleManager::Destroy();
        // The source points at a member of this fixture and must not remain installed once the
        // fixture is gone.
        SetCoreTimeSource(nullptr);
        k7_tickspersecond.SetInt(mTicks);
        k7_gamespeed.SetFloat(1.0f);
        s_debug.SetBool(false);
    }

    // Game time runs in ticks of 1/20 s.
    void Advance(int32_t ticks)
    {
        for (int32_t k = 0; k < ticks; ++k)
            mGame->GetClock().Tick();
    }

    // The collision double: the nearest wall the segment crosses going
    // towards +x (a hit at the wall's x, interpolated along the segment).
    void InstallWalls(std::vector<Wall> walls)
    {
        mTraces = 0;
        // The trace gets a pointer to the counter and its own copy of the walls, so callers may
        // pass temporary lists.
        int32_t* traces = &mTraces;
        ERouteFinder::GetInstance()->SetHitTrace(
            [traces, walls](const kit::Vector& from, const kit::Vector& to, int32_t column, int32_t mask,
                            const EActor*, const EActor*, EActor*& actor, kit::Vector& point)
            {
                ++*traces;
                // Each query of the jet has to use this same column and mask.
                EXPECT_EQ(column, 16);
                EXPECT_EQ(mask, 0x201e);
                const Wall* nearest = nullptr;
                for (const Wall& wall : walls)
                {
                    // A wall exactly at the end of a step belongs to that step and not to the next
                    // one, so it is met once. Steps that do not advance in x hit nothing.
                    if (from.x < wall.at && to.x >= wall.at && (nearest == nullptr || wall.at < nearest->at))
                        nearest = &wall;
                }
                if (nearest == nullptr)
                    return false;
                // The condition above guarantees to.x > from.x, so there is no division by zero.
                // For a step from 300 to 350 and a wall at 320, f is 20 / 50 = 0.4.
                const float f = (nearest->at - from.x) / (to.x - from.x);
                point = from + (to - from) * f;
                actor = nearest->actor;
                return true;
            });
    }

    // A jet along +x from (0, 0, 100) to a target `distance` away at the
    // given height, at 10 degrees.
    std::unique_ptr<EWaterJet> Jet(float distance, float targetZ = 100.0f, EGenericObject* owner = nullptr)
    {
        auto jet = std::make_unique<EWaterJet>(owner != nullptr ? owner : &mOwner);
        jet->SetStart(kit::Vector(0.0f, 0.0f, 100.0f));
        jet->SetTarget(kit::Vector(distance, 0.0f, targetZ));
        jet->SetElevation(10.0f);
        // Growth counts from the activation, so ticks passed with Advance() after this call age
        // the jet.
        jet->SetActive(true);
        return jet;
    }

    // Ground distance of the last point from the origin. This equals the jet's length on the
    // ground only for a nozzle at x = y = 0, as Jet() places it, and needs a path with at least
    // one point.
    static float GroundReach(const EWaterJet& jet)
    {
        const kit::Vector& end = jet.GetPoint(jet.GetPointCount() - 1);
        return std::hypot(end.x, end.y);
    }

    // Copies the points, so that they can be compared after a later Update has replaced the path.
    static std::vector<kit::Vector> Points(const EWaterJet& jet)
    {
        std::vector<kit::Vector> points;
        for (int32_t k = 0; k < jet.GetPointCount(); ++k)
            points.push_back(jet.GetPoint(k));
        return points;
    }

    FrameTime mTime;
    int32_t mTicks = 20;
    QOR::Game* mGame = nullptr;
    int32_t mTraces = 0;
    // The actors are members, so they outlive the jets that the tests create as locals.
    EGenericObject mOwner{kActorVehicle};
    EGenericObject mStranger{kActorObject};
    EGenericObject mHeld{kActorObject};
    EGenericObject mPart{kActorObject};
};

TEST_F(WaterJetTest, GrowsFrom150ToFullReachWithinAFractionOfASecond)
{
    const auto jet = Jet(1000.0f);
    // No tick has passed since the activation, so the jet has its starting reach of 150.
    jet->Update();
    // 50, 100, 150 and the step to 200 pulled back onto 150
    ASSERT_EQ(jet->GetPointCount(), 4);
    EXPECT_NEAR(GroundReach(*jet), 150.0f, 1e-3f);
    // still growing: the path stays marked for the next frame
    EXPECT_TRUE(jet->IsDirty());

    // Three ticks, 0.15 s, bring the whole 1000; the splash test finds 750 after two.
    Advance(3);
    jet->Update();
    // Twenty steps of 50 reach 1000, and one more is pulled back onto the end, just as at 150
    // above.
    ASSERT_EQ(jet->GetPointCount(), 21);
    EXPECT_NEAR(GroundReach(*jet), 1000.0f, 1e-2f);
    EXPECT_FALSE(jet->IsDirty());
    // every step 50 apart on the ground, along the target's direction
    for (int32_t k = 0; k < 20; ++k)
    {
        EXPECT_NEAR(jet->GetPoint(k).x, 50.0f * static_cast<float>(k + 1), 1e-2f);
        EXPECT_NEAR(jet->GetPoint(k).y, 0.0f, 1e-4f);
    }
}

// The same arc is checked in several directions to show that the height depends only on the ground
// distance walked.
TEST_F(WaterJetTest, ArcLeavesAtTheElevationAndMeetsTheTargetHeightAtFullReach)
{
    struct Case
    {
        const char* what;
        kit::Vector target;
    };
    // Each target is 1000 away on the ground (600 and 800 give 1000 as well) and 80 below the
    // nozzle, so one drop value fits all of them.
    const Case cases[] = {
        {"along +x", kit::Vector(1000.0f, 0.0f, 20.0f)},
        {"towards -x -y", kit::Vector(-600.0f, -800.0f, 20.0f)},
        {"along -y", kit::Vector(0.0f, -1000.0f, 20.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EWaterJet jet(&mOwner);
        jet.SetStart(kit::Vector(0.0f, 0.0f, 100.0f));
        jet.SetTarget(c.target);
        jet.SetElevation(10.0f);
        jet.SetActive(true);
        Advance(4);
        jet.Update();
        ASSERT_EQ(jet.GetPointCount(), 21);
        EXPECT_FALSE(jet.IsOutOfReach());
        // H = 1000 tan 10 + 100 - 20; z(d) = 100 + d tan e - H (d / 1000)^2
        const float drop = 1000.0f * kTan10 + 80.0f;
        // Dividing by the ground distance gives a unit direction in x and y; its z is not used.
        const kit::Vector direction = c.target * (1.0f / 1000.0f);
        for (int32_t k = 0; k < 20; ++k)
        {
            const float d = 50.0f * static_cast<float>(k + 1);
            const float ratio = d / 1000.0f;
            // Halfway, at d = 500: 100 + 88.16 - 256.33 * 0.25 = 124.08, higher than both nozzle
            // and target.
            EXPECT_NEAR(jet.GetPoint(k).z, 100.0f + d * kTan10 - drop * ratio * ratio, 1e-2f) << k;
            EXPECT_NEAR(jet.GetPoint(k).x, direction.x * d, 1e-2f) << k;
            EXPECT_NEAR(jet.GetPoint(k).y, direction.y * d, 1e-2f) << k;
        }
        // At d = 1000 the terms give 100 + 176.33 - 256.33 = 20, the height of the target.
        EXPECT_NEAR(jet.GetPoint(19).z, 20.0f, 1e-2f);
    }
}

TEST_F(WaterJetTest, TargetStraightAboveGivesOnePointAboveTheNozzle)
{
    // One target above the nozzle at 100 and one below it; neither has any ground distance to
    // walk.
    for (const float height : {500.0f, -300.0f})
    {
        SCOPED_TRACE(height);
        EWaterJet jet(&mOwner);
        jet.SetStart(kit::Vector(40.0f, 60.0f, 100.0f));
        jet.SetTarget(kit::Vector(40.0f, 60.0f, height));
        jet.SetElevation(10.0f);
        jet.SetActive(true);
        jet.Update();
        ASSERT_EQ(jet.GetPointCount(), 1);
        EXPECT_NEAR(jet.GetPoint(0).x, 40.0f, 1e-3f);
        EXPECT_NEAR(jet.GetPoint(0).y, 60.0f, 1e-3f);
        // The point rises as after one step of 50 at the elevation, to about 108.8, but does not
        // move sideways.
        EXPECT_NEAR(jet.GetPoint(0).z, 100.0f + 50.0f * kTan10, 1e-3f);
        // only a target above the nozzle is above the line of the elevation
        EXPECT_EQ(jet.IsOutOfReach(), height > 100.0f);
        // A single point already makes a segment, since the tube starts at the nozzle.
        EXPECT_EQ(jet.GetMesh()->GetVertexCount(), EWaterJet::kVerticesPerSegment);
    }
}

TEST_F(WaterJetTest, TargetAboveTheElevationLineIsOutOfReachAndTheJetRunsStraight)
{
    // At 1000 units the line of the elevation has climbed to only 100 + 176.33 = 276.33, far below
    // 5000.
    const auto jet = Jet(1000.0f, 5000.0f);
    Advance(4);
    jet->Update();
    EXPECT_TRUE(jet->IsOutOfReach());
    ASSERT_EQ(jet->GetPointCount(), 21);
    // Out of reach, the drop term is missing and the heights follow the elevation alone.
    for (int32_t k = 0; k < 20; ++k)
        EXPECT_NEAR(jet->GetPoint(k).z, 100.0f + 50.0f * static_cast<float>(k + 1) * kTan10, 1e-2f) << k;

    // back in reach: the flag clears with the next recomputation
    jet->SetTarget(kit::Vector(1000.0f, 0.0f, 0.0f));
    jet->Update();
    EXPECT_FALSE(jet->IsOutOfReach());
}

TEST_F(WaterJetTest, ElevationOfZeroOrBelowCountsAsATenthOfADegree)
{
    std::vector<kit::Vector> reference;
    // The first value, 0.1, supplies the reference path that the other two must match.
    for (const float elevation : {0.1f, 0.0f, -20.0f})
    {
        SCOPED_TRACE(elevation);
        // The target lies 100 below the nozzle, so that even an almost level jet can reach it.
        const auto jet = Jet(1000.0f, 0.0f);
        jet->SetElevation(elevation);
        Advance(4);
        jet->Update();
        ASSERT_EQ(jet->GetPointCount(), 21);
        EXPECT_FALSE(jet->IsOutOfReach());
        const std::vector<kit::Vector> points = Points(*jet);
        if (reference.empty())
            reference = points;
        for (size_t k = 0; k < points.size(); ++k)
            EXPECT_TRUE(points[k].IsNear(reference[k], 1e-4f)) << k;
        // the arc leaves the nozzle at 0.1 degrees: z(50) = 100 + 50 t - H / 400
        const float t = std::tan(0.1f * 0.017453292f);
        // t is about 0.001745, which gives 100 + 0.087 - 101.745 / 400 = 99.833. The 400 comes
        // from (1000 / 50) squared.
        EXPECT_NEAR(points[0].z, 100.0f + 50.0f * t - (1000.0f * t + 100.0f) / 400.0f, 1e-3f);
    }
}

TEST_F(WaterJetTest, OwnerHeldObjectsAndTheOwnersPartsNeverStopThePath)
{
    kit::Entity partEntity;
    // A part counts as the owner's when the entity it is drawn with names the owner in its user
    // data; a held object counts through its carrier id.
    partEntity.SetUserData(&mOwner);
    mPart.SetEntity(&partEntity);
    mHeld.mCarrierId = mOwner.GetId();

    struct Case
    {
        const char* what;
        std::vector<Wall> walls;
        EGenericObject* hit;
        int32_t points;
        float end;
    };
    // Ignored walls leave the full 21 points. A wall at 320 ends the path after six whole steps,
    // with the hit as seventh point; one at 610 after twelve, with the hit as thirteenth. The last
    // case also shows that passing ignored things does not end the search.
    const Case cases[] = {
        {"the owner", {{320.0f, &mOwner}}, nullptr, 21, 1000.0f},
        {"a held object", {{320.0f, &mHeld}}, nullptr, 21, 1000.0f},
        {"a part drawn with the owner's entity", {{320.0f, &mPart}}, nullptr, 21, 1000.0f},
        {"a volume without an object", {{320.0f, nullptr}}, nullptr, 21, 1000.0f},
        {"a stranger", {{320.0f, &mStranger}}, &mStranger, 7, 320.0f},
        {"a stranger behind the owner's things",
         {{120.0f, &mOwner}, {220.0f, &mHeld}, {420.0f, &mPart}, {610.0f, &mStranger}},
         &mStranger,
         13,
         610.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        InstallWalls(c.walls);
        const auto jet = Jet(1000.0f);
        Advance(4);
        jet->Update();
        EXPECT_EQ(jet->GetHitObject(), c.hit);
        ASSERT_EQ(jet->GetPointCount(), c.points);
        EXPECT_NEAR(GroundReach(*jet), c.end, 1e-2f);
    }
    // The entity is a local of this test while mPart lives on in the fixture, so the link must be
    // cut before the entity is destroyed.
    mPart.SetEntity(nullptr);
}

TEST_F(WaterJetTest, HitOnTheFirstStepLeavesTheHitPointAlone)
{
    // The wall stands inside the first step of 50, so no whole step comes before the hit.
    InstallWalls({{10.0f, &mStranger}});
    const auto jet = Jet(1000.0f);
    jet->Update();
    ASSERT_EQ(jet->GetPointCount(), 1);
    EXPECT_EQ(jet->GetHitObject(), &mStranger);
    EXPECT_NEAR(jet->GetPoint(0).x, 10.0f, 1e-4f);
    EXPECT_EQ(jet->GetMesh()->GetVertexCount(), EWaterJet::kVerticesPerSegment);
}

TEST_F(WaterJetTest, WithoutTraceOrInstalledCollisionNothingIsHit)
{
    // no collision environment installed: the trace hits nothing
    const auto jet = Jet(1000.0f);
    Advance(4);
    jet->Update();
    EXPECT_EQ(jet->GetHitObject(), nullptr);
    EXPECT_EQ(jet->GetPointCount(), 21);

    // switched off, the trace is never asked
    InstallWalls({{320.0f, &mStranger}});
    // A wall now stands in the way, so the full path below can only come from the trace being off.
    jet->SetTraceEnabled(false);
    jet->SetTarget(kit::Vector(1000.0f, 0.0f, 90.0f));
    jet->Update();
    EXPECT_EQ(mTraces, 0);
    EXPECT_EQ(jet->GetHitObject(), nullptr);
    EXPECT_EQ(jet->GetPointCount(), 21);

    // Both outputs start with recognisable values: a trace without collision must clear the actor
    // but leave the point untouched.
    EActor* actor = &mStranger;
    kit::Vector point(1.0f, 2.0f, 3.0f);
    ERouteFinder::GetInstance()->SetHitTrace(nullptr);
    EXPECT_FALSE(ERouteFinder::GetInstance()->TraceLine(kit::Vector(), kit::Vector(500.0f, 0.0f, 0.0f), 16,
                                                        0x201e, actor, point));
    EXPECT_EQ(actor, nullptr);
    EXPECT_TRUE(point.IsNear(kit::Vector(1.0f, 2.0f, 3.0f), 0.0f));
}

TEST_F(WaterJetTest, PathStopsAtAHundredPoints)
{
    InstallWalls({});
    // The target would take 400 steps of 50, far more than the path may hold.
    const auto jet = Jet(20000.0f, 0.0f);
    Advance(4);
    jet->Update();
    ASSERT_EQ(jet->GetPointCount(), EWaterJet::kMaxPoints);
    // 100 points of 50 each. Four ticks carry the jet at least this far, so the limit and not the
    // growth ends the path.
    EXPECT_NEAR(GroundReach(*jet), 5000.0f, 1e-1f);
    // nothing is traced beyond the points drawn
    EXPECT_EQ(mTraces, EWaterJet::kMaxPoints);
    EXPECT_EQ(jet->GetMesh()->GetVertexCount(), EWaterJet::kMaxPoints * EWaterJet::kVerticesPerSegment);
}

TEST_F(WaterJetTest, FarOrBrokenTargetsEndTheWalk)
{
    struct Case
    {
        float x;
        int32_t points;
    };
    // At 1e18 a step of 50 is lost in float rounding, so a walk that waits to arrive would not
    // end; the limit on points has to stop it. Infinite and undefined distances give no path at
    // all.
    for (const Case& c : {Case{1.0e18f, EWaterJet::kMaxPoints}, Case{INFINITY, 0}, Case{NAN, 0}})
    {
        SCOPED_TRACE(c.x);
        InstallWalls({});
        const auto jet = Jet(c.x);
        Advance(4);
        jet->Update();
        EXPECT_EQ(jet->GetPointCount(), c.points);
        EXPECT_LE(mTraces, EWaterJet::kMaxPoints);
        // Even with the huge distance in the formula the heights must stay finite.
        for (int32_t k = 0; k < jet->GetPointCount(); ++k)
            EXPECT_TRUE(std::isfinite(jet->GetPoint(k).z)) << k;
    }
}

TEST_F(WaterJetTest, FullGrownJetWithUnchangedInputsKeepsItsPath)
{
    InstallWalls({});
    const auto jet = Jet(1000.0f);
    Advance(4);
    jet->Update();
    const std::vector<kit::Vector> grown = Points(*jet);
    // The revision of the mesh reveals a rebuild even if the new content were the same.
    const uint64_t revision = jet->GetMesh()->GetRevision();
    ASSERT_EQ(mTraces, 21);

    // a wall appears, but nothing asks for the path again
    InstallWalls({{320.0f, &mStranger}});
    // A new rotation alone does not ask for a new path; the three setters after it repeat the
    // values already set.
    jet->SetRotation(kit::EulerToMatrix(45.0f, 0.0f, 0.0f));
    jet->SetStart(kit::Vector(0.0f, 0.0f, 100.0f));
    jet->SetTarget(kit::Vector(1000.0f, 0.0f, 100.0f));
    jet->SetElevation(10.0f);
    jet->Update();
    // InstallWalls has reset the counter, so zero means that this Update traced nothing.
    EXPECT_EQ(mTraces, 0);
    EXPECT_EQ(jet->GetHitObject(), nullptr);
    EXPECT_EQ(Points(*jet).size(), grown.size());
    EXPECT_EQ(jet->GetMesh()->GetRevision(), revision);

    // a changed input recomputes at once
    jet->SetElevation(12.0f);
    jet->Update();
    // The wall installed earlier is noticed only now, with the first recomputation since.
    EXPECT_EQ(jet->GetHitObject(), &mStranger);
    EXPECT_EQ(jet->GetPointCount(), 7);

    // so does switching the trace, but not setting it as it is
    jet->SetTraceEnabled(true);
    // Setting the value that already holds does not mark the path, while changing it does.
    EXPECT_FALSE(jet->IsDirty());
    jet->SetTraceEnabled(false);
    EXPECT_TRUE(jet->IsDirty());
    jet->Update();
    EXPECT_EQ(jet->GetHitObject(), nullptr);
    EXPECT_GT(jet->GetPointCount(), 7);
}

// The splash waits until the jet covers 0.9 of the distance to the target, so it does not play at
// the tip of a jet that is still growing.
TEST_F(WaterJetTest, SplashStartsOnlyOnceTheJetNearlyReachesFullLength)
{
    const auto jet = Jet(1000.0f);
    ParticleEffect* splash = jet->GetSplash();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->GetName(), "splash");
    EXPECT_TRUE(splash->IsStopped());

    // 150 and 750 units: below 0.9 of the distance
    jet->Update();
    EXPECT_TRUE(splash->IsStopped());
    // Two ticks bring the jet to 750, which is 0.75 of the distance and still too short.
    Advance(2);
    jet->Update();
    EXPECT_TRUE(splash->IsStopped());
    EXPECT_EQ(splash->GetRestartCount(), 0);
    // The effect follows the end of the jet even while it is stopped.
    EXPECT_NEAR(splash->GetPosition().x, 750.0f, 1e-2f);

    // 1000 units: the splash runs at the end of the jet
    Advance(1);
    jet->Update();
    EXPECT_FALSE(splash->IsStopped());
    // Exactly one start: the earlier updates did not trigger any.
    EXPECT_EQ(splash->GetRestartCount(), 1);
    EXPECT_TRUE(splash->GetPosition().IsNear(jet->GetPoint(jet->GetPointCount() - 1), 1e-3f));

    // a short-lived jet switched off before then never splashes
    const auto brief = Jet(1000.0f);
    brief->Update();
    Advance(1);
    brief->Update();
    brief->SetActive(false);
    brief->Update();
    // Enough time for the full length had the jet stayed on, so the missing start is due to the
    // deactivation.
    Advance(5);
    brief->Update();
    EXPECT_EQ(brief->GetSplash()->GetRestartCount(), 0);
    EXPECT_TRUE(brief->GetSplash()->IsStopped());
}

TEST_F(WaterJetTest, SpraysSitAtEveryThirdPointAndLaterOnesStop)
{
    const auto jet = Jet(1000.0f);
    Advance(4);
    jet->Update();
    // 21 points: ceil(21 * 0.33) = 7 entries, points 0, 3 ... 18
    const std::vector<ParticleEffect*>& sprays = jet->GetSprays();
    // 21 * 0.33 is 6.93, rounded up to 7.
    ASSERT_EQ(sprays.size(), 7u);
    for (size_t j = 0; j < sprays.size(); ++j)
    {
        ASSERT_NE(sprays[j], nullptr);
        EXPECT_EQ(sprays[j]->GetName(), "waterjet01");
        EXPECT_FALSE(sprays[j]->IsStopped());
        const kit::Vector& from = jet->GetPoint(static_cast<int32_t>(3 * j));
        EXPECT_TRUE(sprays[j]->GetPosition().IsNear(from, 1e-3f));
        // facing along the jet
        const kit::Vector toward = (jet->GetPoint(static_cast<int32_t>(3 * j + 1)) - from).Normalized();
        // Column 0 is the effect's own x axis, expected to point at the next point of the path.
        // The highest index used is 3 * 6 + 1 = 19, within the 21 points.
        EXPECT_TRUE(sprays[j]->GetRotation().Column(0).IsNear(toward, 1e-3f));
    }
    // A copy, because `sprays` refers to the jet's own list, which the next Update works on.
    const std::vector<ParticleEffect*> made = sprays;

    // a shorter jet reuses the first effects and stops the rest
    InstallWalls({{320.0f, &mStranger}});
    // A wall alone does not mark the path; the changed elevation makes Update recompute it.
    jet->SetElevation(11.0f);
    jet->Update();
    ASSERT_EQ(jet->GetPointCount(), 7);
    ASSERT_EQ(sprays.size(), 7u);
    for (size_t j = 0; j < sprays.size(); ++j)
    {
        EXPECT_EQ(sprays[j], made[j]);
        // With seven points the sprays at points 0 and 3 keep running. Point 6 is the end of the
        // jet, and entries from 2 on are stopped but stay in the list for reuse.
        EXPECT_EQ(sprays[j]->IsStopped(), j >= 2) << j;
    }
}

// Each segment consists of eight groups of six vertices. Within a group, 0, 3 and 5 lie on the
// centre line and 1, 2 and 4 on the outer edge.
TEST_F(WaterJetTest, TubeHasFortyEightVerticesPerSegmentFadingAtEdgesAndTip)
{
    const auto jet = Jet(1000.0f);
    jet->SetWidths(0.0f, 200.0f);
    Advance(4);
    jet->Update();
    const int32_t n = jet->GetPointCount();
    kit::MeshBuffer* mesh = jet->GetMesh();
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->GetVertexCount(), n * 48);
    const kit::VertexLayout& layout = mesh->GetLayout();
    // The offsets must be valid before the helper below adds them to a raw address.
    ASSERT_GE(layout.colorOffset, 0);
    ASSERT_GE(layout.texCoordOffset, 0);

    // Reads one vertex from the raw buffer at index * stride. The fields are copied with memcpy,
    // which makes no demand on their alignment.
    auto vertex = [&](int32_t index)
    {
        struct
        {
            kit::Vector position;
            uint8_t colour[4];
            float u, v;
        } out;
        const uint8_t* at = mesh->GetVertexData() + static_cast<size_t>(index) * layout.stride;
        out.position = mesh->GetVertexPosition(index);
        std::memcpy(out.colour, at + layout.colorOffset, 4);
        std::memcpy(&out.u, at + layout.texCoordOffset, 4);
        std::memcpy(&out.v, at + layout.texCoordOffset + 4, 4);
        return out;
    };
    for (int32_t i = 0; i < n; ++i)
    {
        // The last segment fades out along the jet: its far centre vertex is transparent instead
        // of opaque.
        const uint8_t tip = i == n - 1 ? 0 : 255;
        const uint8_t alphas[6] = {255, 0, 0, 255, 0, tip};
        for (int32_t k = 0; k < 48; ++k)
        {
            const auto v = vertex(i * 48 + k);
            EXPECT_EQ(v.colour[0], 255);
            EXPECT_EQ(v.colour[1], 255);
            EXPECT_EQ(v.colour[2], 255);
            ASSERT_EQ(v.colour[3], alphas[k % 6]) << i << " " << k;
            // These three vertices sit at the far end of the segment, so their u is (i + 1) / n,
            // while the others have i / n.
            const bool atB = k % 6 == 2 || k % 6 == 4 || k % 6 == 5;
            EXPECT_FLOAT_EQ(v.u, static_cast<float>(atB ? i + 1 : i) / static_cast<float>(n));
            // Centre vertices have v = 0.5. Vertex 5 is named separately because at the tip its
            // alpha is 0 although it is on the centre line.
            if (alphas[k % 6] == 255 || k % 6 == 5)
                EXPECT_FLOAT_EQ(v.v, 0.5f);
            else
                EXPECT_TRUE(v.v == 0.0f || v.v == 1.0f);
        }
        // the first blade points up from the centre line
        const kit::Vector a = i == 0 ? kit::Vector(0.0f, 0.0f, 100.0f) : jet->GetPoint(i - 1);
        // The width grows from 0 towards 200 but never falls below 7.5. With 21 points, segment 0
        // gets 7.5, segment 1 gets 9.52 and segment 10 gets 95.2.
        const float wa = std::max(200.0f * static_cast<float>(i) / static_cast<float>(n), 7.5f);
        EXPECT_TRUE(vertex(i * 48).position.IsNear(a, 1e-3f));
        EXPECT_TRUE(vertex(i * 48 + 1).position.IsNear(a + kit::Vector(0.0f, 0.0f, wa), 1e-3f)) << i;
        EXPECT_TRUE(vertex(i * 48 + 5).position.IsNear(jet->GetPoint(i), 1e-3f));
    }

    // the sideways blade follows the nozzle's second axis
    const kit::Matrix3 turned = kit::EulerToMatrix(90.0f, 0.0f, 0.0f);
    jet->SetRotation(turned);
    // Needed because the rotation by itself does not trigger a rebuild.
    jet->SetElevation(10.5f);
    jet->Update();
    const kit::Vector side = turned * kit::Vector(0.0f, 1.0f, 0.0f);
    // Vertex 1 of the third group in segment 0; subtracting the nozzle position leaves its offset
    // from the centre line.
    const kit::Vector edge = vertex(2 * 6 + 1).position - kit::Vector(0.0f, 0.0f, 100.0f);
    EXPECT_TRUE(edge.IsNear(kit::Vector(side.x, side.y, 0.0f) * 7.5f, 1e-3f));
    EXPECT_TRUE(jet->GetSplash()->GetRotation().IsNear(turned, 1e-6f));

    const std::shared_ptr<kit::Technique> technique = mesh->GetDefaultTechnique();
    ASSERT_NE(technique, nullptr);
    EXPECT_EQ(technique->GetEffectName(), "waterstream");
    const kit::VideoConfig& video = kit::GetRenderer().GetVideoConfig();
    char expected[96];
    // Built from the current video settings, so the check holds at whatever resolution the
    // renderer reports.
    std::snprintf(expected, sizeof(expected), "GlobalAmbientMultiplier=0;gScreenResolution=%d,%d;",
                  video.width, video.height);
    EXPECT_EQ(technique->GetParameterText(), expected);
}

TEST_F(WaterJetTest, SwitchingOffHidesTheTubeAndStopsEveryEffect)
{
    const auto jet = Jet(1000.0f);
    Advance(4);
    jet->Update();
    ASSERT_NE(jet->GetMeshObject(), nullptr);
    EXPECT_EQ(jet->GetMeshObject()->GetVisibleBitmask(), 0xFFFFFFFFu);
    ASSERT_FALSE(jet->GetSplash()->IsStopped());
    const std::vector<kit::Vector> path = Points(*jet);

    // The checks that follow come before any Update: hiding the tube and stopping the effects
    // happens in the call itself.
    jet->SetActive(false);
    EXPECT_EQ(jet->GetMeshObject()->GetVisibleBitmask(), 0u);
    EXPECT_TRUE(jet->GetSplash()->IsStopped());
    for (ParticleEffect* spray : jet->GetSprays())
        EXPECT_TRUE(spray->IsStopped());
    // the path stays as it was; updates while off change nothing
    jet->SetTarget(kit::Vector(500.0f, 0.0f, 100.0f));
    jet->Update();
    // The new target at 500 would give a shorter path, so an equal count shows that the update was
    // ignored.
    EXPECT_EQ(Points(*jet).size(), path.size());
    EXPECT_TRUE(jet->GetSplash()->IsStopped());

    // on again: shown, and the growth starts over from 150
    jet->SetActive(true);
    EXPECT_EQ(jet->GetMeshObject()->GetVisibleBitmask(), 0xFFFFFFFFu);
    EXPECT_EQ(jet->GetShaderTime(), 0.0f);
    jet->Update();
    // No tick has passed since the second activation, hence 150 again and not the earlier 1000.
    EXPECT_NEAR(GroundReach(*jet), 150.0f, 1e-3f);
}

TEST_F(WaterJetTest, ShaderTimeAdvancesByFrameTimeTimesGameSpeedWhileActive)
{
    const auto jet = Jet(1000.0f);
    // The technique read below belongs to the mesh, so a path is computed first.
    jet->Update();
    mTime.delta = 0.25f;
    k7_gamespeed.SetFloat(2.0f);
    jet->UpdateShaderTime();
    // 0.25 s of frame time at double speed gives 0.5.
    EXPECT_FLOAT_EQ(jet->GetShaderTime(), 0.5f);
    std::array<float, 4> gTime{};
    ASSERT_TRUE(jet->GetMesh()->GetDefaultTechnique()->GetConstant("gTime", gTime));
    EXPECT_FLOAT_EQ(gTime[0], 0.5f);

    jet->SetActive(false);
    jet->UpdateShaderTime();
    // The frame delta is still 0.25, so the value stands still because the jet is off.
    EXPECT_FLOAT_EQ(jet->GetShaderTime(), 0.5f);
}

TEST_F(WaterJetTest, DebugSettingDrawsEachTracedStepInBlue)
{
    kit::Renderer& renderer = kit::GetRenderer();
    const auto jet = Jet(1000.0f);
    Advance(4);
    size_t before = renderer.GetCurrentFrame().lines.size();
    jet->Update();
    EXPECT_EQ(renderer.GetCurrentFrame().lines.size(), before);

    s_debug.SetBool(true);
    jet->SetElevation(11.0f);
    // Read again just before the second Update, so that the difference counts only the lines that
    // this call draws.
    before = renderer.GetCurrentFrame().lines.size();
    jet->Update();
    const std::vector<kit::Line3D>& lines = renderer.GetCurrentFrame().lines;
    // One line for each of the 21 steps, the first running from the nozzle to point 0.
    ASSERT_EQ(lines.size(), before + 21);
    const kit::Line3D& first = lines[before];
    EXPECT_TRUE(first.start.IsNear(kit::Vector(0.0f, 0.0f, 100.0f), 1e-4f));
    EXPECT_TRUE(first.end.IsNear(jet->GetPoint(0), 1e-4f));
    EXPECT_EQ(first.color, 0xFFFF0000u);
    EXPECT_EQ(first.width, 2.0f);
}

TEST_F(WaterJetTest, EffectsTheManagerDroppedAreMadeAgain)
{
    const auto jet = Jet(1000.0f);
    Advance(4);
    jet->Update();
    // The jet still holds pointers to the effects destroyed here, so it has to ask the manager
    // whether they are live before using them again.
    ParticleManager::GetInstance()->DestroyAll();
    jet->SetElevation(11.0f);
    jet->Update();
    ASSERT_FALSE(jet->GetSprays().empty());
    for (ParticleEffect* spray : jet->GetSprays())
        EXPECT_TRUE(ParticleManager::GetInstance()->IsLive(spray));
}

} // namespace
