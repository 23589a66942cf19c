#pragma once
// What the street network tests share: a scene with the data set's terrain
// table, streets laid in it, and a recording debug drawer.

#include "game/SceneTestFixture.h"
#include "game/map/EStreet.h"
#include "game/router/EStreetNetwork.h"
#include "game/router/RouterDebugDraw.h"
#include "game/scene/ETerrainTable.h"
#include "game/world/WorldTestGround.h"

#include <string>
#include <vector>

class StreetNetworkTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        ETerrainTable* table = ETerrainTable::Create();
        const std::string file = (vxtest::SourceDir() / "data/data/specs/terrain.xml").string();
        ASSERT_TRUE(table->Load(FSDevice::FromOsPath(file).ToNarrow().GetText()));
        ASSERT_NE(table->GetTerrainType("Freely accessible"), nullptr);
    }
    void TearDown() override
    {
        GetWorldHooks().physicsRaycast = nullptr;
        ETerrainTable::Destroy();
        SceneTest::TearDown();
    }

    // A street of the scene through the points, every segment of the width.
    EStreet* Lay(const std::vector<kit::Vector>& points, float width = 200.0f,
                 const char* terrain = EStreet::kDefaultTerrain, int32_t type = EStreet::kCarStreet)
    {
        auto* street = static_cast<EStreet*>(mScene->CreateStreet());
        street->SetStreetType(type);
        street->SetTerrainType(BLString(terrain));
        for (const kit::Vector& p : points)
            street->GetCentreLine().AddPoint(p, false);
        int32_t index = 0;
        for (const EPolygonPoint* point : street->GetCentreLine().GetPoints())
        {
            if (++index < static_cast<int32_t>(points.size()))
                street->SetWidth(point, width, false);
        }
        return street;
    }

    // The number of edges of the node (each leaves it).
    static int32_t Degree(const EStreetNetwork& network, int32_t node)
    {
        const EStreetNode* at = network.GetNode(node);
        return at != nullptr ? at->GetEdgeCount() : -1;
    }

    static int32_t CountEdges(const EStreetNetwork& network)
    {
        int32_t n = 0;
        for (int32_t i = 0; i < network.GetNodeCount(); ++i)
            n += Degree(network, i);
        return n;
    }
};

// Records what the debug view draws; a screen of 800 x 600 where a point
// projects to its own x and y, unless it has z below -1000 (behind the
// camera).
class StreetRecordingDraw : public IRouterDebugDraw
{
public:
    struct Line
    {
        kit::Vector a;
        kit::Vector b;
        uint32_t color;
        float width;
    };

    void DrawLine(const kit::Vector& start, const kit::Vector& end, uint32_t color, float width) override
    {
        lines.push_back({start, end, color, width});
    }
    void DrawText3D(const kit::Vector& position, const std::string& text, uint32_t color) override
    {
        (void)position;
        (void)color;
        texts.push_back(text);
    }
    bool Project2D(const kit::Vector& world, float& x, float& y) const override
    {
        if (world.z < -1000.0f)
            return false;
        x = world.x;
        y = world.y;
        return true;
    }
    kit::Vector GetCameraPosition() const override { return kit::Vector(0, 0, 1000); }
    void GetScreenSize(int32_t& width, int32_t& height) const override
    {
        width = 800;
        height = 600;
    }

    std::vector<Line> lines;
    std::vector<std::string> texts;
};
