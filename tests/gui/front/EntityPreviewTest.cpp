// The entity preview: copies of a model invisible to the world, the orbit
// presets by kind, name and children, the turning and the still angle, the
// look-at camera, the same entity kept, and what the view draws.

#include "../GuiTestFixture.h"

#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "ge_baselib/BLWorldQuery.h"
#include "gui/front/EntityPreview.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitFile.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitModel.h"
#include "platform/kit/KitRenderer.h"
#include "platform/kit/KitShader.h"
#include "render/BitmapManager.h"
#include "render/GameEntities.h"
#include "support/GltfTestBuffer.h"

#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <sstream>

namespace guitest
{
namespace
{

// A box model of the half extents, centred on the origin.
std::string BoxModel(float hx, float hy, float hz)
{
    vxtest::GltfBuffer b;
    std::vector<float> corners;
    // The three low bits of i choose the signs: corner 5, binary 101, is at +hx, -hy, +hz.
    for (int i = 0; i < 8; ++i)
        vxtest::GltfBuffer::PushAxes(corners, (i & 1) ? hx : -hx, (i & 2) ? hy : -hy, (i & 4) ? hz : -hz);
    const int pos = b.Floats(corners, "VEC3", true);
    // Six triangles cover three faces: bottom, top and the -hy side. That is enough for a test,
    // since the eight corners already span the whole box.
    const int idx = b.Indices({0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7, 0, 4, 1, 1, 4, 5});
    std::ostringstream o;
    // pos and idx are the accessor numbers the buffer gave out, so both arrays have to be added
    // before this text is put together.
    o << "{\"asset\":{\"version\":\"2.0\"},\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":" << pos
      << "},\"indices\":" << idx << "}]}],\"nodes\":[{\"mesh\":0}],\"scenes\":[{\"nodes\":[0]}],\"scene\":0,"
      << b.Tail() << "}";
    return o.str();
}

void ExpectVector(const kit::Vector& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-4f);
    EXPECT_NEAR(v.y, y, 1e-4f);
    EXPECT_NEAR(v.z, z, 1e-4f);
}

// Runs a preview without model files on disk: a replaced file reader makes up a box for any model
// name, and the preview is loaded from a one-line layout. Tests put entities into the world with
// WorldEntity and look at the drawn result with RenderPass.
class EntityPreviewTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(GameEntityClassesRegistered());
        BitmapManager::Create();
        // every model a box; "big" ones 100 x 40 x 20
        kit::SetFileReader(
            [](const std::string& name, std::vector<uint8_t>& bytes)
            {
                // Works on a lower-case copy, so that the backdrop's "plane.MODEL" is recognised
                // as a model too.
                std::string lower = name;
                for (char& c : lower)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                // The length is tested first because size() - 6 would wrap around for a shorter
                // name and substr would throw. Files of other kinds are reported as not found.
                if (lower.size() < 6 || lower.substr(lower.size() - 6) != ".model")
                    return false;
                const std::string text =
                    lower.find("big") != std::string::npos ? BoxModel(50, 20, 10) : BoxModel(5, 5, 5);
                bytes.assign(text.begin(), text.end());
                return true;
            });
        kit::GetShaderLibraryManager().LoadShaderLibrary("shaders/gui.shaderlib");
        mPreview = std::make_unique<UIEntityPreview>();
        ASSERT_TRUE(mPreview->LoadFromElement(Parse("<EntityPreview id='p' width='128' height='96'/>")))
            << ConsoleText();
    }
    void TearDown() override
    {
        // The preview goes first, while the world, the shaders and the bitmap manager it was built
        // on still stand. The rest follows, and the base teardown, which shuts down the GUI, comes
        // last.
        mPreview.reset();
        for (kit::Entity* e : mOwn)
            kit::GetGame().RemoveEntity(e);
        kit::GetGame().FreeRemovedEntities();
        kit::GetShaderLibraryManager().Clear();
        kit::SetFileReader(nullptr);
        BitmapManager::Destroy();
        GuiTest::TearDown();
    }

    // An entity of the world with the model.
    kit::Entity* WorldEntity(const char* model)
    {
        // Placed away from the origin on purpose: a copy found at 0, 0, 0 then shows that the
        // preview does not take over the entity's position.
        kit::Entity* e = CreateGameEntity(kBLEntityBaseGame, kit::Vector(300, 0, 0), model, nullptr, nullptr);
        EXPECT_NE(e, nullptr) << model;
        mOwn.push_back(e);
        return e;
    }
    // The preview's render pass: what its context drew.
    kit::ContextDraw RenderPass()
    {
        kit::Renderer& renderer = kit::GetRenderer();
        // The frame may already hold contexts from an earlier pass, so the search starts behind
        // those and finds what this call added.
        const size_t before = renderer.GetCurrentFrame().contexts.size();
        // The bounds take in every finite float, so no context is left out by its value.
        renderer.RenderContexts(-std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
        const auto& contexts = renderer.GetCurrentFrame().contexts;
        for (size_t i = before; i < contexts.size(); ++i)
            if (contexts[i].name == "UIRenderView")
                return contexts[i];
        // Records a failure without ending the test; the caller goes on with an empty result.
        ADD_FAILURE() << "the preview was not rendered";
        return {};
    }

    std::unique_ptr<UIEntityPreview> mPreview;
    // Entities made by WorldEntity; the preview does not remove them, TearDown does.
    std::vector<kit::Entity*> mOwn;
};

TEST_F(EntityPreviewTest, OrbitPresetsByKindNameAndChildren)
{
    struct Case
    {
        const char* model;
        bool rotate;
        int32_t kind;
        bool prototype; // with children, through a prototype
        float distance, targetHeight, cameraHeight;
    };
    // The third to fifth rows pin down the name rule: a file name that begins with "paramedic", in
    // either case, gets its own preset, but not one that has the word further on, nor a folder of
    // that name. The last two rows show a prototype with children, where the distance starts from
    // the 100 length of the "big" box: 100 + 180 = 280, and 50 less, 230, for the "FLB_" name.
    const Case cases[] = {
        {"models/medal.model", true, 0, false, 200, 45, 45},
        {"models/medal2.model", false, 0, false, 135, 60, 200},
        {"models/units/Paramedic01.model", false, 0, false, 315, 40, 200},
        {"models/units/my_paramedic.model", false, 0, false, 135, 60, 200},
        {"models/paramedic/unit.model", false, 0, false, 135, 60, 200},
        {"models/k1.model", false, 1, false, 150, -20, -20},
        {"models/k8.model", true, 8, false, 200, 0, 0},
        {"models/k256.model", false, 256, false, 200, -20, -20},
        {"models/k5.model", false, 5, false, 150, 0, 0},
        {"models/big_truck.model", false, 0, true, 100 + 180, 40, 450},
        {"models/FLB_big_boat.model", false, 0, true, 100 + 180 - 50, 10, 1120},
    };
    for (const Case& c : cases)
    {
        // Declared outside the branch so that the prototype lives through the checks;
        // ClearEntities empties the preview before it is destroyed at the end of the pass.
        std::unique_ptr<EPrototype> prototype;
        if (c.prototype)
        {
            prototype = std::make_unique<EPrototype>(0, BLWString(u""), BLWString(u"p"), BLWString(u"p.xml"));
            prototype->mModelName = BLWString(c.model);
            mPreview->SetPrototype(prototype.get(), c.rotate, true);
        }
        else
            mPreview->SetEntity(WorldEntity(c.model), c.rotate, c.kind);
        ASSERT_EQ(mPreview->GetEntities().size(), 1u) << c.model;
        float d = 0, a = 0, b = 0;
        mPreview->GetOrbit(d, a, b);
        // The orbit values are small whole numbers, which a float holds exactly, so plain equality
        // works.
        EXPECT_EQ(d, c.distance) << c.model;
        EXPECT_EQ(a, c.targetHeight) << c.model;
        EXPECT_EQ(b, c.cameraHeight) << c.model;
        mPreview->ClearEntities();
    }
}

TEST_F(EntityPreviewTest, CopiesAreInvisibleToTheWorldAndTheSameEntityIsKept)
{
    kit::Entity* medal = WorldEntity("/models/medal.model");
    // Sets the frame time alone. The clock's time stands still in this test, so the turning must
    // come from the frame time.
    mClock.meanDelta = 0.1f;
    mPreview->SetEntity(medal, true, 0);
    ASSERT_EQ(mPreview->GetEntities().size(), 1u);
    kit::Entity* copy = mPreview->GetEntities()[0];
    EXPECT_NE(copy, medal);
    // An empty mask keeps the copy out of the views of the world.
    EXPECT_EQ(copy->GetVisibleBitmask(), 0u);
    // the model of the entity, without the leading separator
    EXPECT_EQ(copy->GetModel()->GetFileName(), "models/medal.model");
    ExpectVector(copy->GetPosition(), 0, 0, 0);

    for (int i = 0; i < 5; ++i)
        mPreview->Update();
    const float angle = mPreview->GetAngle();
    // Five frames of 0.1 s at 27 degrees a second make 13.5 degrees, about 0.236 radians.
    EXPECT_NEAR(angle, 5 * 0.1 * 27.0 * std::numbers::pi / 180.0, 1e-5);
    // the same entity again: the copy and the angle stay
    mPreview->SetEntity(medal, false, 3);
    EXPECT_EQ(mPreview->GetEntities()[0], copy);
    EXPECT_EQ(mPreview->GetAngle(), angle);
    // The call above passed kind 3 and no rotation. The kind is still 0, so for a known entity the
    // new arguments are not taken over.
    EXPECT_EQ(mPreview->GetPreviewKind(), 0);

    // another one replaces the copy; null empties the preview
    mPreview->SetEntity(WorldEntity("models/other.model"), true, 0);
    ASSERT_EQ(mPreview->GetEntities().size(), 1u);
    // The old copy is gone by now: its address may be looked up, but not followed.
    EXPECT_FALSE(kit::GetGame().IsLive(copy));
    kit::Entity* second = mPreview->GetEntities()[0];
    mPreview->SetEntity(nullptr, true, 0);
    EXPECT_TRUE(mPreview->GetEntities().empty());
    EXPECT_FALSE(kit::GetGame().IsLive(second));
}

TEST_F(EntityPreviewTest, TheCameraCirclesInAbout13SecondsOrLooksFrom63Degrees)
{
    mClock.meanDelta = 0.1f;
    mPreview->SetEntity(WorldEntity("models/medal.model"), true, 0);
    const double fullTurn = 2.0 * std::numbers::pi;
    int frames = 0;
    // Ends when the angle reaches a full turn, so an update must be able to leave it at or above
    // that value before any wrapping. The limit of 1000 stops the loop if the preview does not
    // turn.
    while (mPreview->GetAngle() < fullTurn && frames < 1000)
    {
        mPreview->Update();
        ++frames;
    }
    // A frame turns 2.7 degrees: 133 frames reach 359.1 and the 134th passes 360.
    EXPECT_EQ(frames, 134); // 13.4 s of 0.1 s frames: 13.33 s a circle

    // the still preview: fixed angle, camera 135 away and 200 up, looking
    // at 60 above the model; the orbit angle waits
    const float turned = mPreview->GetAngle();
    mPreview->SetEntity(WorldEntity("models/still.model"), false, 0);
    // Two updates would add 5.4 degrees if the still preview went on turning; the last check of
    // this test shows that they do not.
    mPreview->Update();
    mPreview->Update();
    const kit::Camera& camera = *mPreview->GetCamera();
    const double a = 63.0 * std::numbers::pi / 180.0;
    // The angle runs from the y axis towards the x axis, hence sine for x and cosine for y: about
    // 120.3 and 61.3.
    EXPECT_NEAR(camera.GetPosition().x, std::sin(a) * 135.0, 1e-3);
    EXPECT_NEAR(camera.GetPosition().y, std::cos(a) * 135.0, 1e-3);
    EXPECT_NEAR(camera.GetPosition().z, 200.0, 1e-3);
    const kit::Vector ahead = camera.GetDirection();
    kit::Vector toTarget = kit::Vector(0, 0, 60) - camera.GetPosition();
    // Scales the vector to length 1 so that it compares with the camera's direction. Before that
    // it is about (-120.3, -61.3, -140), roughly 194.5 long.
    toTarget *= 1.0f / std::sqrt(toTarget.x * toTarget.x + toTarget.y * toTarget.y + toTarget.z * toTarget.z);
    EXPECT_NEAR(ahead.x, toTarget.x, 1e-4);
    EXPECT_NEAR(ahead.y, toTarget.y, 1e-4);
    EXPECT_NEAR(ahead.z, toTarget.z, 1e-4);
    EXPECT_EQ(mPreview->GetAngle(), turned);
}

TEST_F(EntityPreviewTest, DrawsTheBackdropOnlyWhenStillAndNothingWhenEmpty)
{
    // empty: the clear only, not even the backdrop
    kit::ContextDraw empty = RenderPass();
    EXPECT_EQ(empty.clears, 1);
    EXPECT_TRUE(empty.loopEntities.empty());
    EXPECT_EQ(empty.view.fovY, 30.0f);

    mPreview->SetEntity(WorldEntity("models/still.model"), false, 0);
    kit::ContextDraw still = RenderPass();
    // The backdrop is drawn before the model, so the order of the two entries matters here.
    ASSERT_EQ(still.loopEntities.size(), 2u);
    EXPECT_EQ(still.loopEntities[0].model, "base:models/misc/plane.MODEL");
    EXPECT_EQ(still.loopEntities[1].model, "models/still.model");
    EXPECT_EQ(still.loopEntities[1].technique, "PositionTexture");
    // The preview draws the plane itself; the empty mask hides it from other views, as with the
    // copies.
    EXPECT_EQ(mPreview->GetPlane()->GetVisibleBitmask(), 0u);

    // The same preview goes from still to turning, so the backdrop drawn a moment ago has to drop
    // out again.
    mPreview->SetEntity(WorldEntity("models/turning.model"), true, 0);
    kit::ContextDraw turning = RenderPass();
    ASSERT_EQ(turning.loopEntities.size(), 1u);
    EXPECT_EQ(turning.loopEntities[0].model, "models/turning.model");
}

TEST_F(EntityPreviewTest, PrototypesWithTheirChildParts)
{
    EPrototype main(0, BLWString(u""), BLWString(u"main"), BLWString(u"main.xml"));
    main.mModelName = BLWString(u"models/big_truck.model");
    EPrototype ladder(0, BLWString(u""), BLWString(u"ladder"), BLWString(u"ladder.xml"));
    ladder.mModelName = BLWString(u"models/ladder.model");
    // Has no model name, so as a child it must be skipped without disturbing the part before it.
    EPrototype nothing(0, BLWString(u""), BLWString(u"none"), BLWString(u"none.xml"));
    EPrototypeChild* part = main.AddChild(&ladder);
    part->mPosition = kit::Vector(10, -20, 30);
    part->mRotation = kit::EulerToMatrix(90, 0, 0);
    main.AddChild(&nothing);

    mPreview->SetPrototype(&main, false, false);
    ASSERT_EQ(mPreview->GetEntities().size(), 1u);
    // A prototype has no entity in the world to stand for it, so the preview's first copy serves
    // as the source.
    EXPECT_EQ(mPreview->GetSourceEntity(), mPreview->GetEntities()[0]);
    EXPECT_FALSE(mPreview->GetAnimationPlayer().HasEntity()); // no skeletal animations

    // The same prototype again, now with its children: unlike a repeated SetEntity, this call
    // builds the copies anew.
    mPreview->SetPrototype(&main, false, true);
    ASSERT_EQ(mPreview->GetEntities().size(), 2u); // the part without a model has no copy
    const kit::Entity* child = mPreview->GetEntities()[1];
    ExpectVector(child->GetPosition(), 10, -20, 30);
    // The first column is the turned x axis. Comparing it with the part's own matrix shows that
    // the child's rotation was passed on, without fixing the sign rules of EulerToMatrix here.
    const kit::Vector turned = part->mRotation.Column(0);
    ExpectVector(child->GetRotationMatrix().Column(0), turned.x, turned.y, turned.z);
    EXPECT_EQ(child->GetVisibleBitmask(), 0u);

    // Null is ignored here, whereas SetEntity with null empties the preview.
    mPreview->SetPrototype(nullptr, true, true); // nothing changes
    EXPECT_EQ(mPreview->GetEntities().size(), 2u);
}

} // namespace
} // namespace guitest
