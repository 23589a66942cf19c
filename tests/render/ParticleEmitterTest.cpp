// Emitter primitives and definitions (start points, XML attributes, the
// list's pick) and the emitter entity that starts its effect.

#include "ParticleTestFiles.h"

#include "ge_baselib/BLXmlDocument.h"
#include "platform/kit/KitGame.h"
#include "render/GameEntities.h"
#include "render/ParticleEmitter.h"
#include "render/ParticleRandom.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using particletest::ParticleFiles;

// Cuts each UTF-16 unit down to a char, which is right for ASCII only and enough for the
// attributes compared here. Null gives an empty string, so a missing attribute fails a comparison
// instead of crashing the test.
std::string Narrow(const char16_t* text)
{
    std::string out;
    for (; text != nullptr && *text != 0; ++text)
        out.push_back(static_cast<char>(*text));
    return out;
}

// Adds a fixed random seed and the clean-up of game entities to the base fixture.
class ParticleEmitterTest : public ParticleFiles
{
protected:
    void SetUp() override
    {
        ParticleFiles::SetUp();
        // Seeded anew before each test, so that the counts of drawn points do not depend on which
        // tests ran earlier.
        ParticleSRand(5);
    }
    void TearDown() override
    {
        // Undone in reverse order of set-up: entities are removed and freed while the base fixture
        // is still up, because an emitter entity holds an effect of the particle manager.
        kit::GetGame().Clear();
        kit::GetGame().FreeRemovedEntities();
        ParticleFiles::TearDown();
    }
};

// The three sizes differ, so the half sizes 5, 10 and 20 tell the axes apart, and the offset
// position shows that points are placed relative to the box.
TEST_F(ParticleEmitterTest, AHollowBoxYieldsPointsOnItsFacesOnly)
{
    EmitterBox box;
    box.mSize = kit::Vector(10.0f, 20.0f, 40.0f);
    box.mPosition = kit::Vector(100.0f, 0.0f, 0.0f);
    int32_t faces[6] = {};
    for (int32_t i = 0; i < 600; ++i)
    {
        kit::Vector p;
        box.GetRandomPoint(p);
        const kit::Vector local = p - box.mPosition;
        ASSERT_LE(std::fabs(local.x), 5.0f + 1e-4f);
        ASSERT_LE(std::fabs(local.y), 10.0f + 1e-4f);
        ASSERT_LE(std::fabs(local.z), 20.0f + 1e-4f);
        // A coordinate counts as on a face when its absolute value equals the half size within the
        // tolerance, so one test covers both opposite faces.
        const bool onX = std::fabs(std::fabs(local.x) - 5.0f) < 1e-4f;
        const bool onY = std::fabs(std::fabs(local.y) - 10.0f) < 1e-4f;
        const bool onZ = std::fabs(std::fabs(local.z) - 20.0f) < 1e-4f;
        ASSERT_TRUE(onX || onY || onZ) << i;
        // Even slots take the positive face and odd ones the negative, in the order x, y, z. A
        // point at (5, 3, -7) counts in slot 0 and one at (1, -10, 4) in slot 3. A point on an
        // edge goes to the first axis that matches, so each point is counted once.
        faces[onX   ? (local.x > 0.0f ? 0 : 1)
              : onY ? (local.y > 0.0f ? 2 : 3)
                    : (local.z > 0.0f ? 4 : 5)] += 1;
    }
    // An equal choice among the six faces gives about 100 points each. Weighted by area, a z face
    // would get only about 43 of the 600, as it has 200 of the total 2800.
    for (int32_t face : faces)
        EXPECT_GT(face, 50);
    // filled, most points lie inside
    box.mHollow = false;
    int32_t inside = 0;
    for (int32_t i = 0; i < 200; ++i)
    {
        kit::Vector p;
        box.GetRandomPoint(p);
        const kit::Vector local = p - box.mPosition;
        // Adds 1 for a point more than 0.1 away from every face. An even spread would put about
        // 193 of 200 points there, so the bound of 180 leaves room for chance.
        inside += std::fabs(local.x) < 4.9f && std::fabs(local.y) < 9.9f && std::fabs(local.z) < 19.9f;
    }
    EXPECT_GT(inside, 180);
}

// Checks how filled shapes spread their points, then that hollow ones keep to their surface.
TEST_F(ParticleEmitterTest, RadiiAreDrawnLinearly)
{
    EmitterCylinder cylinder;
    cylinder.mHollow = false;
    cylinder.mRadius = 50.0f;
    cylinder.mLength = 200.0f;
    int32_t withinHalf = 0;
    // With 2000 draws the share has a standard deviation of about 0.011, so the margin of 0.05
    // allows more than four of them and still rules out a quarter.
    const int32_t n = 2000;
    for (int32_t i = 0; i < n; ++i)
    {
        kit::Vector p;
        cylinder.GetRandomPoint(p);
        // The cylinder's axis is z and its length is centred on the position: the radius comes
        // from x and y, and z stays within half of 200.
        const float r = std::sqrt(p.x * p.x + p.y * p.y);
        ASSERT_LE(r, 50.0f + 1e-3f);
        ASSERT_LE(std::fabs(p.z), 100.0f + 1e-3f);
        withinHalf += r <= 25.0f;
    }
    // linear in the radius: about half (an even spread over the disc would
    // give a quarter)
    EXPECT_NEAR(static_cast<float>(withinHalf) / n, 0.5f, 0.05f);

    struct Case
    {
        std::unique_ptr<EmitterPrimitive> primitive;
        float radius; // every point at this distance from the axis or centre
        bool axis;
    };
    // Left at its defaults, so the case also pins that a new cylinder is hollow with a radius of
    // 50. Its points all lie on the curved side, none on the end caps, where the radius could be
    // smaller.
    auto hollowCylinder = std::make_unique<EmitterCylinder>();
    auto sphere = std::make_unique<EmitterSphere>();
    sphere->mRadius = 30.0f;
    Case cases[2];
    cases[0] = Case{std::move(hollowCylinder), 50.0f, true};
    cases[1] = Case{std::move(sphere), 30.0f, false};
    // Taken by reference because the unique_ptr makes a Case impossible to copy.
    for (const Case& c : cases)
    {
        for (int32_t i = 0; i < 100; ++i)
        {
            kit::Vector p;
            c.primitive->GetRandomPoint(p);
            const float r = c.axis ? std::sqrt(p.x * p.x + p.y * p.y) : p.Length();
            ASSERT_NEAR(r, c.radius, 1e-2f);
        }
    }
}

TEST_F(ParticleEmitterTest, AttributesAreWrittenAndReadBack)
{
    EmitterBox box;
    box.mPosition = kit::Vector(1.5f, -2.25f, 3.0f);
    box.mRotation = kit::EulerToMatrix(90.0f, 0.0f, 0.0f);
    box.mSize = kit::Vector(7.0f, 8.0f, 9.126f);
    box.mHollow = false;
    BLXmlElement element("primitive");
    box.Write(element);
    EXPECT_EQ(Narrow(element.Attribute("type")), "0");
    EXPECT_EQ(Narrow(element.Attribute("PosY")), "-2.25");
    EXPECT_EQ(Narrow(element.Attribute("RotX")), "90.00");
    EXPECT_EQ(Narrow(element.Attribute("SizeZ")), "9.13");
    EXPECT_EQ(Narrow(element.Attribute("Hollow")), "no");
    EmitterBox read;
    read.Read(element);
    EXPECT_TRUE(read.mPosition.IsNear(box.mPosition, 1e-4f));
    EXPECT_TRUE(read.mRotation.IsNear(box.mRotation, 1e-4f));
    EXPECT_FALSE(read.mHollow);
    EXPECT_NEAR(read.mSize.z, 9.13f, 1e-4f);

    struct Case
    {
        const char16_t* hollow;
        bool read;
    };
    // Only the word "yes", in upper or lower case, reads as true; "1" does not.
    for (const Case c : {Case{u"yes", true}, Case{u"YES", true}, Case{u"Yes", true}, Case{u"1", false},
                         Case{u"no", false}, Case{u"", false}})
    {
        BLXmlElement e("primitive");
        e.SetAttribute("Hollow", c.hollow);
        // A new sphere for each value, so nothing read earlier can remain. Its own defaults must
        // be overwritten as well: the radius ends at 0 because the element has no attribute for
        // it.
        EmitterSphere sphere;
        sphere.Read(e);
        EXPECT_EQ(sphere.mHollow, c.read) << Narrow(c.hollow);
        // missing attributes read as 0
        EXPECT_EQ(sphere.mRadius, 0.0f);
        EXPECT_TRUE(sphere.mPosition.IsNear(kit::Vector(0.0f, 0.0f, 0.0f), 0.0f));
    }
}

TEST_F(ParticleEmitterTest, TheListSkipsUnknownTypesAndPicksEvenly)
{
    BLXmlElement element("emitter");
    // 7 is no known type, so its child is dropped and the later ones move up, leaving sphere,
    // cylinder, box.
    for (const char* type : {"2", "7", "1", "0"})
    {
        BLXmlElement child("primitive");
        child.SetAttribute("type", type);
        // Reuses the type as the x position, which gives the primitives 2, 1 and 0 as marks for
        // the order check after the round trip.
        child.SetAttribute("PosX", type);
        element.InsertEndChild(child);
    }
    EmitterPrimitiveList list;
    list.Read(element);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.Get(0)->GetType(), EmitterPrimitive::kSphere);
    EXPECT_EQ(list.Get(1)->GetType(), EmitterPrimitive::kCylinder);
    EXPECT_EQ(list.Get(2)->GetType(), EmitterPrimitive::kBox);

    // each primitive is a single point far from the others: its position
    EmitterPrimitiveList points;
    for (float x : {0.0f, 1000.0f, 2000.0f})
    {
        auto sphere = std::make_unique<EmitterSphere>();
        // A radius of 0 shrinks the sphere to its centre, so each drawn point tells which
        // primitive was picked.
        sphere->mRadius = 0.0f;
        sphere->mPosition = kit::Vector(x, 0.0f, 0.0f);
        points.Add(std::move(sphere));
    }
    int32_t picks[3] = {};
    const int32_t n = 3000;
    for (int32_t i = 0; i < n; ++i)
    {
        kit::Vector p;
        points.GetRandomPoint(p);
        // Turns the x position back into an index: 2000 / 1000 rounds to 2, the third sphere.
        picks[static_cast<int32_t>(std::lround(p.x / 1000.0f))] += 1;
    }
    for (int32_t count : picks)
        EXPECT_NEAR(static_cast<float>(count) / n, 1.0f / 3.0f, 0.04f);
    // one left: always that one
    points.Remove(points.Get(0));
    // The list closed up after the first removal, so Get(0) is now the former second sphere, and
    // the one at x = 2000 remains.
    points.Remove(points.Get(0));
    ASSERT_EQ(points.GetCount(), 1);
    for (int32_t i = 0; i < 20; ++i)
    {
        kit::Vector p;
        points.GetRandomPoint(p);
        EXPECT_FLOAT_EQ(p.x, 2000.0f);
    }

    // written and read again, the list keeps kinds and order
    BLXmlElement written("emitter");
    list.Write(written);
    EmitterPrimitiveList again;
    again.Read(written);
    ASSERT_EQ(again.GetCount(), 3);
    for (int32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(again.Get(i)->GetType(), list.Get(i)->GetType()) << i;
        EXPECT_FLOAT_EQ(again.Get(i)->mPosition.x, list.Get(i)->mPosition.x) << i;
    }
    // A deep copy: the kinds match, but the primitives are separate objects, so changing the clone
    // leaves the list alone.
    const std::unique_ptr<EmitterPrimitiveList> clone = list.Clone();
    ASSERT_EQ(clone->GetCount(), 3);
    EXPECT_NE(clone->Get(0), list.Get(0));
    EXPECT_EQ(clone->Get(1)->GetType(), EmitterPrimitive::kCylinder);
}

TEST_F(ParticleEmitterTest, ADefinitionsPrimitivesPlaceItsEffectsParticles)
{
    WriteEffect("boxed", Layer("<Shape Shape=\"3\"/><birthrate value=\"100\"/>"));
    EmitterDefinition definition;
    auto box = std::make_unique<EmitterBox>();
    // A box without extent yields its own position every time, which makes the particle's start
    // predictable.
    box->mSize = kit::Vector(0.0f, 0.0f, 0.0f);
    box->mPosition = kit::Vector(0.0f, 0.0f, 300.0f);
    definition.GetList().Add(std::move(box));
    definition.SetEffectName("boxed");
    // Setting the name only stores it; SetEffect with null then makes the effect of that name.
    EXPECT_EQ(definition.GetEffect(), nullptr);
    definition.SetEffect(nullptr);
    ParticleEffect* effect = definition.GetEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetName(), "boxed");
    // Set after the effect exists, so the move has to reach the running effect. The definition's
    // 500 in x and the box's 300 in z add up to the start point checked below.
    definition.SetPosition(kit::Vector(500.0f, 0.0f, 0.0f));
    effect->Update(0.1f);
    const Particle& p = effect->GetLayer(0)->GetParticles()[0];
    ASSERT_TRUE(p.alive);
    // born at the box's point, then nothing moved yet
    EXPECT_TRUE(p.position.IsNear(kit::Vector(500.0f, 0.0f, 300.0f), 1e-3f));

    BLXmlElement element("emitter");
    definition.Write(element);
    EXPECT_EQ(Narrow(element.Attribute("EffectName")), "boxed");
    EmitterDefinition read;
    read.Read(element);
    EXPECT_EQ(read.GetEffectName(), "boxed");
    EXPECT_EQ(read.GetList().GetCount(), 1);
    // a new name makes the running effect again
    definition.SetEffectName("boxed");
    // Still one effect, so the old one was replaced and not kept beside the new; the pointer taken
    // earlier must not be used from here on. It also shows that reading the second definition made
    // no effect.
    EXPECT_EQ(Manager().GetEffectCount(), 1);
}

// Each row creates an entity from a parameter string and checks which effect it starts. Without a
// file name the entity uses "default", and both Active=FALSE and Active=0 keep it from starting
// one.
TEST_F(ParticleEmitterTest, TheEmitterEntityStartsItsEffectWhenActive)
{
    WriteEffect("default", Layer());
    WriteEffect("campfire", Layer());
    WriteEffect("missing", Layer());
    struct Case
    {
        const char* parameters;
        const char* effect; // null: none
    };
    const Case cases[] = {
        {"", "default"},
        {"EmitterFile=\"campfire\"", "campfire"},
        {"EmitterFile=\"campfire\" Active=FALSE", nullptr},
        {"EmitterFile=\"campfire\" Active=0", nullptr},
        {"EmitterFile=\"nowhere\"", "nowhere"},
        {"EmitterFile=\"\"", nullptr},
    };
    const kit::Vector at(10.0f, 20.0f, 30.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.parameters);
        // Counts are compared with this value, so a row depends only on what it creates itself.
        const int32_t before = Manager().GetEffectCount();
        kit::Entity* entity = kit::GetGame().CreateEntity("Emitter_cl", at, nullptr, c.parameters);
        Emitter* emitter = AsEmitter(entity);
        ASSERT_NE(emitter, nullptr);
        ParticleEffect* effect = emitter->GetParticleEffect();
        if (c.effect == nullptr)
        {
            EXPECT_EQ(effect, nullptr);
            EXPECT_EQ(Manager().GetEffectCount(), before);
        }
        else
        {
            ASSERT_NE(effect, nullptr);
            // an unknown name is reported and gets the "missing" effect,
            // cached under the name asked for
            EXPECT_EQ(effect->GetName(), c.effect);
            // The message must appear for the unknown name and for no other. The loop does not
            // clear the console between rows, so rows with another effect belong before that one.
            EXPECT_EQ(ConsoleLinesWith("nowhere") > 0, std::string(c.effect) == "nowhere");
            EXPECT_EQ(effect->GetLayerCount(), 1);
            EXPECT_TRUE(effect->GetPosition().IsNear(at, 0.0f));
            EXPECT_EQ(Manager().GetEffectCount(), before + 1);
        }
        // Both calls are needed before the count is checked: removal takes the entity out of the
        // game, and freeing the removed entities completes it. The effect must be gone along with
        // its entity.
        kit::GetGame().RemoveEntity(entity);
        kit::GetGame().FreeRemovedEntities();
        EXPECT_EQ(Manager().GetEffectCount(), before);
    }
}

} // namespace
