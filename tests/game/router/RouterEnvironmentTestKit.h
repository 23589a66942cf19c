/*
 * Builds small game scenes for the router tests and records what the router draws. EnvironmentTest
 * loads a fresh terrain table and creates an ERouterEnvironment on top of the scene from
 * SceneTest. Its helpers turn Shape descriptions into prototypes, wrap them in objects and add
 * those to mScene. The scene takes over the placed actors, while the fixture keeps the prototypes
 * they were made from. RecordingDraw stands in for the debug drawing interface, so a test can
 * count or inspect the lines afterwards.
 */
#pragma once
// What the collision environment and box merging tests share: a scene with
// a terrain table, prototypes made of box shapes, objects placed in the
// scene and a drawer that records the debug lines.

#include "../SceneTestFixture.h"
#include "game/map/EVirtualObject.h"
#include "game/objects/EObject.h"
#include "game/router/ECollisionObject.h"
#include "game/router/ERouterEnvironment.h"
#include "game/router/RouterDebugDraw.h"
#include "game/scene/EPrototype.h"
#include "game/scene/ETerrainTable.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace envtest
{

using kit::Matrix3;
using kit::Vector;

inline Matrix3 TurnZ(float radians)
{
    return Matrix3::FromAxisAngle(Vector(0.0f, 0.0f, 1.0f), radians);
}

// One shape of a prototype: class 1 box (size), 2 sphere, 3 cylinder,
// 4 capsule (radius, length), in the group at the offset.
struct Shape
{
    int32_t kind = 1;
    Vector size{10.0f, 10.0f, 10.0f};
    Vector position{0.0f, 0.0f, 0.0f};
    float radius = 0.0f;
    float length = 0.0f;
    // Index of the rigid body that receives the shape; shapes with the same number end up in one
    // body.
    int32_t group = 0;
    Matrix3 rotation;
};

// Every line drawn, with its colour.
class RecordingDraw : public IRouterDebugDraw
{
public:
    struct Line
    {
        Vector a;
        Vector b;
        uint32_t color;
    };
    void DrawLine(const Vector& start, const Vector& end, uint32_t color, float width) override
    {
        (void)width;
        // The width is dropped, so lines that differ only in width are recorded as equal. Nothing
        // here empties the list, so a test that draws twice has to clear it between the passes.
        lines.push_back({start, end, color});
    }
    void DrawText3D(const Vector&, const std::string&, uint32_t) override {}
    bool Project2D(const Vector& world, float& x, float& y) const override
    {
        // World x and y pass straight through as screen coordinates and the result is true for
        // every point, so nothing is skipped as off screen.
        x = world.x;
        y = world.y;
        return true;
    }
    Vector GetCameraPosition() const override { return Vector(0, 0, 1000); }
    void GetScreenSize(int32_t& width, int32_t& height) const override
    {
        width = 800;
        height = 600;
    }
    // Compares the full 32-bit value, so two colours that differ in a single bit are counted
    // apart.
    int32_t CountColor(uint32_t color) const
    {
        int32_t n = 0;
        for (const Line& line : lines)
            n += line.color == color ? 1 : 0;
        return n;
    }
    std::vector<Line> lines;
};

class EnvironmentTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // The identifier counter is static and outlives the test. It is saved before the
        // environment exists so that TearDown can put it back.
        mSavedCounter = ECollisionObject::GetIdCounter();
        LoadTerrains();
        mEnv = std::make_unique<ERouterEnvironment>();
    }
    // Undoes SetUp in reverse order: environment, terrain table, counter, scene. The environment
    // goes while the table and the actors still exist.
    void TearDown() override
    {
        // the scene deletes its actors
        mEnv.reset();
        ETerrainTable::Destroy();
        ECollisionObject::ResetIdCounter(mSavedCounter);
        SceneTest::TearDown();
    }
    // A registered area over the square of the given corner and side, 100
    // high from z 0.
    EVirtualObject* MakeArea(float x, float y, float side, const char* terrain)
    {
        auto* area = new EVirtualObject();
        EPolygon& polygon = area->GetOutline();
        // The corners run counter-clockwise for a positive side: x 10, y 20, side 5 gives (10,
        // 20), (15, 20), (15, 25), (10, 25).
        polygon.AddPoint(x, y, 0.0f, false);
        polygon.AddPoint(x + side, y, 0.0f, false);
        polygon.AddPoint(x + side, y + side, 0.0f, false);
        polygon.AddPoint(x, y + side, 0.0f, false);
        polygon.SetClosed(true);
        // The bounds depend on the points, so they are recalculated once the outline is complete
        // and before the scene receives the area.
        polygon.RecalcBounds();
        area->SetTerrainType(BLString(terrain));
        area->SetHeight(100.0f);
        EXPECT_EQ(mScene->AddActor(area, false), area);
        return area;
    }

    // "Stone" blocks cars, "Grass" does not; "Wall" lets nothing through;
    // "SeeWall" lets shots through.
    void LoadTerrains()
    {
        const std::string xml =
            "<terrains>\n"
            "  <terrain name=\"Stone\"><civilian value=\"0.5\"/></terrain>\n"
            "  <terrain name=\"Grass\"><car value=\"0.8\"/><civilian value=\"1\"/></terrain>\n"
            "  <terrain name=\"Wall\"></terrain>\n"
            "  <terrain name=\"SeeWall\"><shootable value=\"1\"/></terrain>\n"
            "  <terrain name=\"Open\"></terrain>\n"
            "  <terrain name=\"Slow\"><car value=\"0.25\"/><boat value=\"0.5\"/></terrain>\n"
            "</terrains>\n";
        mDir.Write("terrain.xml", xml);
        ETerrainTable* table = ETerrainTable::Create();
        // ASSERT macros leave the enclosing function with a plain return, which is why this method
        // has to return void.
        ASSERT_NE(table, nullptr);
        ASSERT_TRUE(table->Load(PathOf("terrain.xml").ToNarrow().GetText()));
        // every column of "Open" at 1 (column 11 is never read from files)
        ETerrainType* open = table->GetTerrainType("Open");
        ASSERT_NE(open, nullptr);
        for (float& value : open->mValues)
            value = 1.0f;
    }

    EPrototype* MakePrototype(const std::vector<Shape>& shapes, const char* terrain = "Stone",
                              int32_t type = EPrototype::kTypeObject)
    {
        auto prototype = std::make_unique<EPrototype>(type, BLWString(u"mod:Prototypes"), BLWString(u"Thing"),
                                                      BLWString(u"mod:Prototypes/thing.k7p"));
        for (const Shape& shape : shapes)
        {
            // Adds bodies until the group's index exists. A first shape in group 2 creates bodies
            // 0, 1 and 2, and the first two stay empty unless other shapes fill them.
            while (static_cast<int32_t>(prototype->mPhysics.mBodies.size()) <= shape.group)
                prototype->mPhysics.AddRigidBody();
            PhysicsGeom geom;
            geom.mClass = shape.kind;
            geom.mSize[0] = shape.size.x;
            geom.mSize[1] = shape.size.y;
            geom.mSize[2] = shape.size.z;
            geom.mPosition[0] = shape.position.x;
            geom.mPosition[1] = shape.position.y;
            geom.mPosition[2] = shape.position.z;
            geom.mRadius = shape.radius;
            geom.mLength = shape.length;
            std::copy(shape.rotation.m, shape.rotation.m + 9, geom.mRotation);
            prototype->mPhysics.mBodies[static_cast<size_t>(shape.group)].mGeoms.push_back(geom);
        }
        // Each burn stage gets the same terrain, so the stage an object is in does not change its
        // terrain name.
        for (int32_t stage = 0; stage < EPrototype::kBurnStageCount; ++stage)
            prototype->SetTerrainTypeName(stage, BLString(terrain));
        // The fixture keeps ownership and hands out a raw pointer. The pointer stays valid when
        // the vector grows, because only the unique_ptr moves.
        mPrototypes.push_back(std::move(prototype));
        return mPrototypes.back().get();
    }

    // The actor in the scene (which gives it an identifier), placed.
    template <typename T>
    T* Place(T* object, const Vector& position, const Matrix3& rotation = Matrix3())
    {
        EXPECT_EQ(mScene->AddActor(object, false), object);
        object->SetPosition(position);
        object->SetRotation(rotation);
        return object;
    }

    EObject* PlaceBox(const Vector& position, const Vector& size, const char* terrain = "Stone")
    {
        Shape shape;
        shape.size = size;
        return Place(new EObject(MakePrototype({shape}, terrain)), position);
    }

    // The cast is unchecked: the caller must know that the volume is a box.
    static const ECollisionBox& BoxOf(const ECollisionObject* volume)
    {
        return *static_cast<const ECollisionBox*>(volume);
    }

    static void ExpectNear(const Vector& got, const Vector& want, const std::string& what, float eps = 1e-3f)
    {
        EXPECT_NEAR(got.x, want.x, eps) << what;
        EXPECT_NEAR(got.y, want.y, eps) << what;
        EXPECT_NEAR(got.z, want.z, eps) << what;
    }

    std::unique_ptr<ERouterEnvironment> mEnv;
    // Destroyed with the fixture itself, after TearDown has run, so the prototypes outlive the
    // objects in the scene that use them.
    std::vector<std::unique_ptr<EPrototype>> mPrototypes;
    int32_t mSavedCounter = 0;
};

} // namespace envtest
