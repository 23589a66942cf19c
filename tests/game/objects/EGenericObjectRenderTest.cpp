// The generic object's render techniques, selection marker, target icon and
// track marks.

#include "../SceneTestFixture.h"

#include "game/map/EHighlightMarker.h"
#include "game/map/EVirtualObject.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPrototype.h"
#include "game/scene/SceneAppHooks.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/EMemoryArchive.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitInput.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitModel.h"
#include "platform/kit/KitShader.h"
#include "render/GameEntities.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

// A model of two surfaces with a collision box 20 units deep along y.
std::shared_ptr<kit::Model> TwoSurfaceModel()
{
    auto model = std::make_shared<kit::Model>();
    // Two surfaces give a shader set two slots of the model's own, and an added pass takes one
    // more per surface. The slot counts in the tests below rest on this: 2 with no pass added, 4
    // with one, 8 with three.
    std::vector<kit::Surface> surfaces(2);
    surfaces[0].name = "body";
    surfaces[1].name = "glass";
    EXPECT_TRUE(model->SetGeometry("box", {kit::Vector(0, 0, 0), kit::Vector(1, 0, 0), kit::Vector(0, 1, 0)},
                                   {0, 1, 2}, surfaces));
    model->SetCollisionBoundingBox(kit::BoundingBox(kit::Vector(-30, -10, 0), kit::Vector(30, 10, 40)));
    return model;
}

// Reduces a technique list to its effect names in list order, so that one comparison checks which
// passes were built and in what order they come.
std::vector<std::string> EffectNames(const EGenericObject::TechniqueList& list)
{
    std::vector<std::string> names;
    for (const auto& technique : list)
        names.push_back(technique->GetEffectName());
    return names;
}

} // namespace

// Fixture for objects that live in the test scene. A test usually makes the object, gives it an
// entity through WithEntity, adds it to the scene through Add, then changes highlight or effect
// fields and looks at the entity's shader set and visible mask.
class GenericObjectRenderTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // NewEntity creates its entity by class name, so the game's entity classes have to be
        // registered before a test body runs.
        ASSERT_TRUE(GameEntityClassesRegistered());
        // The techniques are expected by effect name, so the shader library is loaded for each
        // test here and emptied again in TearDown.
        kit::GetShaderLibraryManager().LoadShaderLibrary("shaders/vx_base");
    }
    void TearDown() override
    {
        // the objects go before the prototypes they point at
        mScene->Clear();
        // The shader library, the hooks and the footprint setting outlive the fixture. They are
        // reset here rather than at the end of a test, because a failed ASSERT leaves the test
        // body early.
        kit::GetShaderLibraryManager().Clear();
        GetSceneAppHooks() = SceneAppHooks();
        k7_footprints.SetBool(true);
        SceneTest::TearDown();
    }

    template <typename T>
    T* Add(T* object)
    {
        // The object is handed to the scene and no test deletes it; TearDown's Clear ends its time
        // there. The return value is checked because the scene hands back the actor it took.
        EXPECT_EQ(mScene->AddActor(object, false), object);
        return object;
    }
    // A game entity with the two-surface model.
    static kit::Entity* NewEntity()
    {
        kit::Entity* entity = kit::GetGame().CreateEntity("BaseGameEntity_cl", kit::Vector(), nullptr, "");
        // EXPECT and not ASSERT: the ASSERT macros return without a value and so can't be used in
        // a function that returns one.
        EXPECT_NE(entity, nullptr);
        entity->SetModel(TwoSurfaceModel());
        return entity;
    }
    template <typename T>
    T* WithEntity(T* object)
    {
        // In Add(WithEntity(...)) this runs first, so the object already has its entity when it
        // joins the scene.
        object->SetEntity(NewEntity());
        return object;
    }
    // An enabled child model with an entity of its own.
    static kit::Entity* AddChild(EGenericObject& object, int32_t id, bool emitter)
    {
        // The subscript makes the entry when the id is new. The record is then filled by hand,
        // past SetChildEnabledById, so the entry's own id has to repeat the key.
        ChildModelState& state = object.GetChildModels()[id];
        state.mId = id;
        state.mEnabled = true;
        state.mEmitter = emitter;
        state.mEntity = NewEntity();
        return state.mEntity;
    }
    static void AllowTranslucentTechniques()
    {
        // With the default hooks an effect text doesn't make an object translucent, so tests of
        // the translucent pass call this first. TearDown puts the default hooks back.
        GetSceneAppHooks().translucentModelTechniques = [] { return true; };
    }

    // Only the shadow test passes this prototype to an object; the other objects here have none,
    // and that changes which shadow bit they end up with.
    EPrototype mPrototype{0, BLWString(), BLWString(u"crate.k7p"), EPrototype::LoadMode::kNoLoad};
};

// --- technique lists ---

TEST_F(GenericObjectRenderTest, AHiddenObjectKeepsNoTechniques)
{
    // Two separate states hide an object: the flag bit and Hide(). Both have to stop the build, so
    // the whole check runs once for each.
    for (const bool byFlag : {false, true})
    {
        EObject* object = Add(WithEntity(new EObject()));
        // The highlight gives the entity a shader set of its own. Without it the comparison below
        // would only see the model's shared set and couldn't tell whether the build had touched
        // the entity.
        object->SetMouseOverHighlight(true);
        ASSERT_TRUE(object->GetEntity()->HasOwnShaderSet());
        const auto before = object->GetEntity()->GetShaderSet();
        if (byFlag)
            object->mFlags |= kObjectFlagInvisible;
        else
            object->Hide();
        // An arbitrary mask, set after the hiding so that it isn't overwritten by it. If it is
        // still there after BuildTechniques, the refused build wrote no mask.
        object->GetEntity()->SetVisibleBitmask(0x1234u);

        EGenericObject::TechniqueList list;
        // The name given would yield a translucent technique on a visible object, so the false
        // result and the empty list come from the hidden state alone.
        EXPECT_FALSE(object->BuildTechniques(list, "model_alphablend")) << byFlag;
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(object->GetEntity()->GetShaderSet(), before);
        EXPECT_EQ(object->GetEntity()->GetVisibleBitmask(), 0x1234u);
        EXPECT_EQ(object->BuildRenderEffect(), nullptr);
    }
}

TEST_F(GenericObjectRenderTest, ANamedTranslucentTechniqueAloneReplacesTheModelsTechniques)
{
    struct Case
    {
        const char* name;
        bool translucent;
    };
    // The technique's name decides: the first two names come out translucent with flag value 2,
    // the third one opaque with 0.
    const Case cases[] = {{"model_alpha_x", true}, {"fade_out", true}, {"model_glow", false}};
    for (const Case& c : cases)
    {
        EObject* object = Add(WithEntity(new EObject()));
        kit::Entity* child = AddChild(*object, 1, false);
        // The fields are written directly because the setters rebuild the techniques themselves;
        // this way the one build under test is the call below.
        object->mMouseOverHighlight = true;
        object->mTutorialHighlight = true;

        EGenericObject::TechniqueList list;
        ASSERT_TRUE(object->BuildTechniques(list, c.name)) << c.name;
        EXPECT_EQ(object->IsTranslucent(), c.translucent) << c.name;
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(list.front()->GetEffectName(), c.name);
        EXPECT_EQ(list.front()->GetFlags(), c.translucent ? 2 : 0);
        const auto set = object->GetEntity()->GetShaderSet();
        if (c.translucent)
        {
            // the highlights stay out, each surface draws the named technique
            // and only the main entity takes it
            EXPECT_EQ(list.size(), 1u);
            ASSERT_EQ(set->GetCount(), 2);
            EXPECT_EQ(set->GetAt(0), list.front());
            EXPECT_EQ(set->GetAt(1), list.front());
            EXPECT_FALSE(child->HasOwnShaderSet());
            // the translucent pass alone, and the shadow pass that the
            // prototype-less object casts into
            EXPECT_EQ(object->GetEntity()->GetVisibleBitmask(), 0x20000000u | 0x80000000u);
        }
        else
        {
            // the highlights follow as further passes; the child takes the
            // same
            EXPECT_EQ(EffectNames(list),
                      (std::vector<std::string>{c.name, "highlite_mouseover", "highlite_tutorial"}));
            // per surface: the first one added, then the two others
            EXPECT_EQ(set->GetCount(), 2 + 2 * 3);
            // The model's own two slots come first and are null, since TwoSurfaceModel names no
            // techniques. The added passes start at slot 2, and 2 surfaces with 3 passes each
            // bring the count to 2 + 6 = 8.
            EXPECT_EQ(set->GetAt(0), nullptr);
            EXPECT_EQ(set->GetAt(2), list[0]);
            EXPECT_EQ(set->GetAt(3), list[1]);
            EXPECT_EQ(set->GetAt(4), list[2]);
            EXPECT_TRUE(child->HasOwnShaderSet());
        }
    }
}

TEST_F(GenericObjectRenderTest, AnEmptyListGivesTheModelsOwnLookBack)
{
    EObject* object = Add(WithEntity(new EObject()));
    kit::Entity* child = AddChild(*object, 1, false);
    // An emitter child has an entity and is enabled like the other one, but highlights must pass
    // it by.
    kit::Entity* emitter = AddChild(*object, 2, true);
    kit::Entity* model = object->GetEntity();

    object->SetMouseOverHighlight(true);
    ASSERT_TRUE(model->HasOwnShaderSet());
    EXPECT_TRUE(child->HasOwnShaderSet());
    EXPECT_FALSE(emitter->HasOwnShaderSet());
    // highlights add passes: the surfaces keep their own techniques first
    EXPECT_EQ(model->GetShaderSet()->GetCount(), 4);
    EXPECT_EQ(model->GetShaderSet()->GetAt(2)->GetEffectName(), "highlite_mouseover");

    // With the last highlight gone the built list is empty. The entity then has to drop its own
    // set, not keep an empty one, or the surfaces would lose the model's look.
    object->SetMouseOverHighlight(false);
    EXPECT_FALSE(model->HasOwnShaderSet());
    EXPECT_FALSE(child->HasOwnShaderSet());
    // An entity without a set of its own answers with its model's set, so the two pointers are
    // equal.
    EXPECT_EQ(model->GetShaderSet(), model->GetModel()->GetShaderSet());
}

TEST_F(GenericObjectRenderTest, HighlightTextsAndTheDroneTechnique)
{
    EObject* object = Add(WithEntity(new EObject()));
    // The colour text expected below is each byte divided by 255 with two decimals: 131 gives
    // 0.51, 255 gives 1.00, 192 gives 0.75 and 100 gives 0.39.
    object->SetTutorialHighlight(true);
    // A value above zero adds the darkening pass, and the amount goes into its parameter text with
    // two decimals, here 0.40.
    object->mCharAmount = 0.4f;
    object->SetDroneHighlight(true);

    EGenericObject::TechniqueList list;
    // A null name asks for no named technique, so the list holds nothing but what the highlights
    // and the darkening add.
    ASSERT_TRUE(object->BuildTechniques(list, nullptr));
    // The order is that of the build and not of the setter calls: the tutorial highlight was
    // switched on first, yet the drone technique leads the list.
    ASSERT_EQ(EffectNames(list),
              (std::vector<std::string>{"highlite_fwdrone", "highlite_tutorial", "model_darken"}));
    // the default tutorial colour 131, 255, 192, 100
    EXPECT_EQ(list[1]->GetParameterText(), "glowcolor=0.51,1.00,0.75,0.39");
    EXPECT_EQ(list[2]->GetParameterText(), "darken=0.40");
    EXPECT_EQ(list[0]->GetParameterText(), "GlowColor=1.0,1.0,1.0,1.0");
    EXPECT_EQ(list[0]->GetFlags(), 2);
    // the drone technique is kept, and the drone scan's glow reaches it
    EXPECT_EQ(object->GetDroneTechniquePass(0), list[0]);
    // One drone technique was built, so the slot after the first stays empty.
    EXPECT_EQ(object->GetDroneTechniquePass(1), nullptr);
    EXPECT_EQ(object->mSurfaceShader, list[0]);

    object->SetDroneHighlight(false);
    // Switching off has to clear both places that hold the technique, the kept pass and
    // mSurfaceShader; otherwise the object would go on holding a technique that is no longer in
    // its list.
    EXPECT_EQ(object->GetDroneTechniquePass(0), nullptr);
    EXPECT_EQ(object->mSurfaceShader, nullptr);
    EXPECT_FALSE(object->HasDroneHighlight());
}

TEST_F(GenericObjectRenderTest, VisibleMasksAndShadowCasting)
{
    // (casts shadow, effect text, visibility held) -> mask
    struct Case
    {
        bool shadow;
        const char* effect;
        bool held;
        uint32_t mask;
    };
    // The check in the loop adds bit 31 to each row, because these objects have no prototype. The
    // rows are therefore seen as 0x80000001, 0x80000001, 0xa0000000 and 0x80000007.
    const Case cases[] = {
        {true, "", false, 0x80000001u},
        {false, "", false, 1u},
        {true, "fade2cam", false, 0x20000000u},
        {true, "", true, 0x7u},
    };
    for (const Case& c : cases)
    {
        AllowTranslucentTechniques();
        EObject* object = Add(WithEntity(new EObject()));
        static_cast<BaseGameEntity*>(object->GetEntity())->SetCastShadows(c.shadow);
        // Effect and held state are set as fields, so no setter rebuilds in between and the mask
        // comes from the BuildRenderEffect call below.
        object->mEffectFile = c.effect;
        object->mVisibilityHeld = c.held;
        // A starting mask that differs from the built ones: the held row must keep these three
        // bits, the other rows must replace them.
        object->GetEntity()->SetVisibleBitmask(0x7u);
        object->BuildRenderEffect();
        // without a prototype the entity casts shadows afterwards, which
        // sets bit 31
        EXPECT_EQ(object->GetEntity()->GetVisibleBitmask(), c.mask | 0x80000000u) << c.effect << c.shadow;
    }

    // the prototype's "CastShadow" off clears the bit of the entity and of
    // its visible children
    mPrototype.mCastShadow = false;
    EObject* object = Add(new EObject(&mPrototype));
    object->SetEntity(NewEntity());
    kit::Entity* child = AddChild(*object, 1, false);
    // The child starts with the shadow bit and with casting switched on, so the plain 1 expected
    // below shows that the refresh took the bit away.
    child->SetVisibleBitmask(0x80000001u);
    static_cast<BaseGameEntity*>(child)->SetCastShadows(true);
    static_cast<BaseGameEntity*>(object->GetEntity())->SetCastShadows(true);
    object->RefreshRenderEffect();
    EXPECT_EQ(object->GetEntity()->GetVisibleBitmask(), 1u);
    EXPECT_FALSE(static_cast<BaseGameEntity*>(object->GetEntity())->GetCastShadows());
    EXPECT_EQ(child->GetVisibleBitmask(), 1u);

    // an invisible entity stays invisible: no shadow bit comes back
    object->MakeInvisible();
    // The prototype allows shadows again, so only the invisible state can be what keeps the mask
    // at zero.
    mPrototype.mCastShadow = true;
    object->RefreshRenderEffect();
    EXPECT_EQ(object->GetEntity()->GetVisibleBitmask(), 0u);
}

TEST_F(GenericObjectRenderTest, EffectTextsAskForTranslucencyOnlyWhenTheRendererAllowsIt)
{
    struct Case
    {
        const char* effect;
        bool allowed;
        bool translucent;
        const char* technique;
    };
    // Upper case in the first row gives the same lower-case technique name, so effect texts are
    // compared without regard to case. An unknown text still makes the object translucent, but
    // brings no technique.
    const Case cases[] = {
        {"FADE2CAM", true, true, "model_fade2cam"},
        {"alphablend", true, true, "model_alphablend"},
        {"fade2cam", false, false, nullptr},
        {"sparkle", true, true, nullptr},
        {"", true, false, nullptr},
    };
    for (const Case& c : cases)
    {
        // The hooks start afresh in each round; otherwise the permission from the first two rows
        // would still hold in the row that tests its absence.
        GetSceneAppHooks() = SceneAppHooks();
        if (c.allowed)
            AllowTranslucentTechniques();
        EObject* object = Add(WithEntity(new EObject()));
        // The highlight tells the cases apart. An opaque object returns it as its first technique,
        // while a translucent one leaves it out and returns the named technique or null.
        object->mMouseOverHighlight = true;
        object->SetSpecialShader(c.effect);
        EXPECT_EQ(object->IsTranslucent(), c.translucent) << c.effect;
        const auto first = object->BuildRenderEffect();
        if (c.technique != nullptr)
        {
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->GetEffectName(), c.technique);
        }
        else if (c.translucent)
        {
            // another effect text: the entity draws its own techniques
            // among the translucent ones
            EXPECT_EQ(first, nullptr) << c.effect;
            EXPECT_FALSE(object->GetEntity()->HasOwnShaderSet());
        }
        else
        {
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->GetEffectName(), "highlite_mouseover");
        }
    }
}

TEST_F(GenericObjectRenderTest, HighlightSettersRebuildOnlyOnAChangeAndNotWhileTheVisibilityIsHeld)
{
    EObject* object = Add(WithEntity(new EObject()));
    // MakeInvisible holds the visibility and sets the mask to zero. While it is held, the
    // mouse-over and tutorial setters store their state but leave the entity's shader set alone.
    object->MakeInvisible();
    object->SetMouseOverHighlight(true);
    EXPECT_TRUE(object->HasMouseOverHighlight());
    EXPECT_FALSE(object->GetEntity()->HasOwnShaderSet());
    object->SetTutorialHighlight(true);
    EXPECT_FALSE(object->GetEntity()->HasOwnShaderSet());
    // the drone highlight always rebuilds; the held mask stays
    object->SetDroneHighlight(true);
    EXPECT_TRUE(object->GetEntity()->HasOwnShaderSet());
    EXPECT_EQ(object->GetEntity()->GetVisibleBitmask(), 0u);
}

TEST_F(GenericObjectRenderTest, TranslucentObjectsJoinTheCollectionWhenInView)
{
    AllowTranslucentTechniques();
    // the main camera looks along +x at the object; what earlier tests left
    // of it comes back afterwards
    kit::Camera& camera = kit::GetMainCamera();
    const kit::Vector oldPosition = camera.GetPosition();
    const kit::Matrix3 oldRotation = camera.GetRotationMatrix();
    camera.SetPosition(kit::Vector(-200.0f, 0.0f, 5.0f));
    camera.SetRotationMatrix(kit::Matrix3::Identity());
    EObject* object = Add(WithEntity(new EObject()));
    // A box around the origin, about 200 units ahead of the camera, puts the object into view.
    object->ExtendBoundingBox(kit::Vector(-10, -10, 0), kit::Vector(10, 10, 10));
    EntityCollection collection;
    object->CollectForRender(collection);
    // An opaque object adds nothing to the collection, even when it is in view.
    EXPECT_EQ(collection.GetCount(), 0);
    object->SetSpecialShader("alphablend");
    object->CollectForRender(collection);
    EXPECT_TRUE(collection.Contains(object->GetEntity()));
    object->SetSpecialShader("");
    // The entity from the call before is still in the collection, so without this the count of
    // zero below couldn't be reached.
    collection.Clear();
    object->CollectForRender(collection);
    EXPECT_EQ(collection.GetCount(), 0);
    // The main camera is shared with other tests. The checks above are EXPECTs, so a failing one
    // doesn't skip this.
    camera.SetPosition(oldPosition);
    camera.SetRotationMatrix(oldRotation);
}

// --- selection marker ---

TEST_F(GenericObjectRenderTest, TheSelectionMarkerIsAQuadOfFourVerticesMadeOnceInAGame)
{
    EPerson* idle = Add(new EPerson());
    // No game is running yet, so the call must leave the mesh null.
    idle->CreateSelectionMarker();
    EXPECT_EQ(idle->mSelectionMarkerMesh, nullptr);

    StartGame(0);
    for (const bool person : {true, false})
    {
        EGenericObject* object = person ? static_cast<EGenericObject*>(Add(new EPerson()))
                                        : static_cast<EGenericObject*>(Add(new EVehicle()));
        object->CreateSelectionMarker();
        const std::shared_ptr<kit::MeshBuffer> mesh = object->mSelectionMarkerMesh;
        ASSERT_NE(mesh, nullptr);
        // The second call must keep the mesh. Comparing the pointers shows it wasn't built anew
        // with the same content.
        object->CreateSelectionMarker();
        EXPECT_EQ(object->mSelectionMarkerMesh, mesh);

        ASSERT_EQ(mesh->GetVertexCount(), 4);
        // Three position floats take 12 bytes, two texture floats 8 and the colour 4, which gives
        // the stride of 24 and the offsets 12 and 20.
        EXPECT_EQ(mesh->GetLayout().stride, 24);
        EXPECT_EQ(mesh->GetLayout().texCoordOffset, 12);
        EXPECT_EQ(mesh->GetLayout().colorOffset, 20);
        ASSERT_NE(mesh->GetDefaultTechnique(), nullptr);
        EXPECT_EQ(mesh->GetDefaultTechnique()->GetEffectName(), "selector");
        int32_t width = 0, height = 0;
        kit::GetMainRenderContext().GetSize(width, height);
        EXPECT_EQ(mesh->GetDefaultTechnique()->GetParameterText(),
                  "gScreenResolution=" + std::to_string(width) + "," + std::to_string(height) + ";");

        // Half the side of the quad: a person's marker is 128 units wide, a vehicle's 256.
        const float s = person ? 64.0f : 128.0f;
        const float corners[4][2] = {{-s, -s}, {s, -s}, {-s, s}, {s, s}};
        // The texture runs against the position on both axes: the corner at (-s, -s) takes (1, 1),
        // the one at (s, s) takes (0, 0).
        const float uvs[4][2] = {{1, 1}, {0, 1}, {1, 0}, {0, 0}};
        for (int32_t k = 0; k < 4; ++k)
        {
            const uint8_t* vertex = mesh->GetVertexData() + k * 24;
            float position[3];
            float uv[2];
            // The floats are copied out because the vertex data is a plain byte buffer, which
            // gives no promise of float alignment.
            std::memcpy(position, vertex, sizeof(position));
            std::memcpy(uv, vertex + 12, sizeof(uv));
            EXPECT_FLOAT_EQ(position[0], corners[k][0]) << k;
            EXPECT_FLOAT_EQ(position[1], corners[k][1]) << k;
            EXPECT_FLOAT_EQ(position[2], 0.0f);
            EXPECT_FLOAT_EQ(uv[0], uvs[k][0]);
            EXPECT_FLOAT_EQ(uv[1], uvs[k][1]);
            // blue, green, red, alpha of (0.5, 0.9, 0.9, 0.8)
            EXPECT_EQ(vertex[20], 229);
            // The colour is cut down, not rounded: 0.5 * 255 = 127.5 is stored as 127, and 0.8 *
            // 255 as 204.
            EXPECT_EQ(vertex[21], 229);
            EXPECT_EQ(vertex[22], 127);
            EXPECT_EQ(vertex[23], 204);
        }
    }
}

// --- target highlight ---

TEST_F(GenericObjectRenderTest, TheTargetIconIsMadeShownAndDestroyed)
{
    EObject* object = Add(new EObject());
    // The value -1 asks for the default icon. The marker then shows frame 35, while
    // GetTargetHighlight goes on reporting -1.
    object->SetTargetHighlight(-1);
    ASSERT_NE(object->mTargetHighlight, nullptr);
    EHighlightMarker* marker = object->mTargetHighlight.get();
    EXPECT_EQ(marker->mFrame, 35);
    EXPECT_TRUE(marker->mKeep);
    EXPECT_EQ(object->GetTargetHighlight(), -1);
    // The renderer groups its icons by texture, so the marker must be the one item in the group of
    // its own texture.
    const EIconRenderer::Group* group = mScene->GetIconRenderer()->FindGroup(marker->mTexture);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->items, std::vector<EIconItem*>{marker});

    // a second icon reuses the marker
    object->SetTargetHighlight(7);
    EXPECT_EQ(object->mTargetHighlight.get(), marker);
    EXPECT_EQ(marker->mFrame, 7);
    EXPECT_EQ(object->GetTargetHighlight(), 7);

    object->ClearTargetHighlight();
    EXPECT_EQ(object->mTargetHighlight, nullptr);
    // The value -1 stands both for the default icon and for none at all, so the marker pointer is
    // checked as well.
    EXPECT_EQ(object->GetTargetHighlight(), -1);
    // The marker has to leave its group when it is destroyed, or the renderer would keep a pointer
    // to an icon that is gone. The raw marker pointer above is no longer valid here.
    EXPECT_TRUE(group->items.empty());
}

TEST_F(GenericObjectRenderTest, TheHighlightIconCutsItsCellAndFadesUnderTheCursor)
{
    EHighlightMarker marker;
    marker.mFrame = 35;
    marker.mAlpha = 1.0f;
    marker.mShown = true;
    marker.mScreenX = 500.0f;
    marker.mScreenY = 300.0f;
    kit::Mouse& mouse = kit::GetInputDeviceManager().GetMouse();

    struct Case
    {
        float cursorX;
        // The colour byte is the opacity times 255, cut down: 0.70 gives 178, 0.25 gives 63 and 1
        // gives 255.
        uint8_t alpha;
    };
    // 60 pixels away: 0.25 + 0.45; right under it a quarter; far: all of it
    for (const Case& c : {Case{560.0f, 178}, Case{500.0f, 63}, Case{900.0f, 255}})
    {
        mouse.SetPosition(c.cursorX, 300.0f);
        EIconVertexWriter out(marker.GetVertexDescriptor().stride);
        int32_t triangles = 0;
        // Six vertices make the quad's two triangles. In each 24-byte vertex the colour is at 12,
        // with alpha as its fourth byte, and the texture position at 16.
        ASSERT_EQ(marker.FillVertices(out, 0, -1, &triangles), 6);
        ASSERT_EQ(out.GetCount(), 6);
        const uint8_t* vertices = out.GetData();
        EXPECT_EQ(triangles, 2);
        EXPECT_EQ(vertices[12 + 3], c.alpha) << c.cursorX;
        float uv[2];
        // the first corner (0, 0) and the last (1, 1): column 3, row 2
        std::memcpy(uv, vertices + 16, sizeof(uv));
        // Frame 35 is 2 * 16 + 3. One column is 1/16 wide and one row 1/4 high, so the cell runs
        // from 3/16 to 4/16 across and from 2/4 to 3/4 down.
        EXPECT_FLOAT_EQ(uv[0], 0.1875f);
        EXPECT_FLOAT_EQ(uv[1], 0.5f);
        std::memcpy(uv, vertices + 5 * 24 + 16, sizeof(uv));
        EXPECT_FLOAT_EQ(uv[0], 0.25f);
        EXPECT_FLOAT_EQ(uv[1], 0.75f);
    }
    mouse.SetPosition(0.0f, 0.0f);

    marker.mScreenX = -31.0f;
    // The centre may lie somewhat off the screen while part of the icon still shows: 31 pixels
    // past the left edge is visible, 33 is not.
    EXPECT_TRUE(marker.IsVisible());
    marker.mScreenX = -33.0f;
    EXPECT_FALSE(marker.IsVisible());
    // Back on the screen, so that the next false can only come from Hide.
    marker.mScreenX = 500.0f;
    marker.Hide();
    EXPECT_FALSE(marker.IsVisible());
    marker.Show();
    // shown again it starts transparent
    EXPECT_FALSE(marker.IsVisible());
}

TEST_F(GenericObjectRenderTest, TheHighlightIconKeepsItsShownByteAndRefusesAnEmptyRecord)
{
    EHighlightMarker shown;
    shown.mShown = true;
    EMemoryArchive out;
    ASSERT_TRUE(shown.SerializeTo(&out));
    EMemoryArchive in(*out.GetStream());
    EHighlightMarker copy;
    ASSERT_TRUE(copy.SerializeFrom(&in));
    EXPECT_TRUE(copy.mShown);

    // nothing left to read: refused, the marker as it was
    EMemoryArchive empty;
    EMemoryArchive nothing(*empty.GetStream());
    EXPECT_FALSE(copy.SerializeFrom(&nothing));
    // A refused read must not fall back to a default; the byte read before is still true.
    EXPECT_TRUE(copy.mShown);
}

// --- track marks ---

class TrackMarkTest : public GenericObjectRenderTest
{
protected:
    void SetUp() override
    {
        GenericObjectRenderTest::SetUp();
        // ground that takes tracks from x -2000 to 2000
        auto* area = static_cast<EVirtualObject*>(mScene->CreateVirtualObject());
        EPolygon& polygon = area->GetOutline();
        polygon.AddPoint(-2000.0f, -500.0f, 0.0f, false);
        polygon.AddPoint(2000.0f, -500.0f, 0.0f, false);
        polygon.AddPoint(2000.0f, 500.0f, 0.0f, false);
        polygon.AddPoint(-2000.0f, 500.0f, 0.0f, false);
        area->ExtendBoundingBox(-2000.0f, -500.0f, -100.0f);
        area->ExtendBoundingBox(2000.0f, 500.0f, 100.0f);
        area->mFootprints = true;
        // The area goes into the grid last, when its outline, its box and its footprint flag are
        // all in place.
        mScene->GetGrid().InsertActor(area);
    }

    // Walks along +x in steps of 32 from x0 to x1, laying marks.
    static void Walk(EGenericObject& object, float x0, float x1)
    {
        // Steps of 32 add up exactly in a float, so positions can be compared by value. A walk
        // from 0 to 1000 takes 32 steps and ends at 992.
        for (float x = x0; x <= x1; x += 32.0f)
        {
            const kit::Vector position(x, 0.0f, 0.0f, 1.0f);
            object.SetPosition(position);
            object.LayTrackMark(kit::Vector(1.0f, 0.0f, 0.0f), position);
        }
    }
    std::vector<ETrackPrint*> Prints()
    {
        std::vector<ETrackPrint*> prints;
        for (auto& print : mScene->GetTrackPrints())
            prints.push_back(print.get());
        return prints;
    }
};

TEST_F(TrackMarkTest, AWalkingPersonLaysOneFootprintEvery128UnitsWithAlternatingFeet)
{
    EPerson* person = Add(WithEntity(new EPerson()));
    // the first step lays a mark at once, then one every 128: 0, 128, ...,
    // 896
    Walk(*person, 0.0f, 1000.0f);
    const std::vector<ETrackPrint*> prints = Prints();
    ASSERT_EQ(prints.size(), 8u);
    for (size_t k = 0; k < prints.size(); ++k)
    {
        const float x = 128.0f * static_cast<float>(k);
        // A footprint is a strip of 128 centred on the walker: the fourth one, at x = 384, runs
        // from 320 to 448.
        EXPECT_FLOAT_EQ(prints[k]->mStartPoint.x, x - 64.0f) << k;
        EXPECT_FLOAT_EQ(prints[k]->mEndPoint.x, x + 64.0f) << k;
        EXPECT_FLOAT_EQ(prints[k]->mHalfWidth, 10.0f);
        EXPECT_EQ(prints[k]->mTexture, BLString("footsteps.dds"));
        EXPECT_FLOAT_EQ(prints[k]->mLifetime, 10.0f);
        EXPECT_EQ(prints[k]->mAlternate, k % 2 == 0) << k;
    }
    // The walk ended at 992, but on marked ground the position moves only when a mark is laid, so
    // it stays at the eighth mark.
    EXPECT_FLOAT_EQ(person->mLastTrackPosition.x, 896.0f);

    // off the marked ground the last track position follows the walker, so
    // that stepping back on lays the next mark only 128 further
    Walk(*person, 1900.0f, 2200.0f);
    // marks at 1900 and 2028; from 2048 on the ground takes none
    ASSERT_EQ(Prints().size(), 10u);
    EXPECT_FLOAT_EQ(Prints().back()->mStartPoint.x, 2028.0f - 64.0f);
    // The feet go on alternating across the two walks: the tenth print has index 9, which is odd.
    EXPECT_FALSE(Prints().back()->mAlternate);
    // The second walk ends at 1900 + 9 * 32 = 2188. No mark was laid there, yet the position has
    // followed.
    EXPECT_FLOAT_EQ(person->mLastTrackPosition.x, 2188.0f);
}

TEST_F(TrackMarkTest, NoMarksInWaterOnUnmarkedGroundForFlyingAnimalsOrWithTheSettingOff)
{
    EPerson* swimmer = Add(WithEntity(new EPerson()));
    // The swimmer walks over the marked ground, so being in water is the only reason left for the
    // lack of marks.
    swimmer->mInWater = true;
    Walk(*swimmer, 0.0f, 1000.0f);
    EXPECT_TRUE(mScene->GetTrackPrints().empty());

    EPerson* outside = Add(WithEntity(new EPerson()));
    // This walk lies past the area from its first step and ends at 2100 + 28 * 32 = 2996.
    Walk(*outside, 2100.0f, 3000.0f);
    EXPECT_TRUE(mScene->GetTrackPrints().empty());
    // on unmarked ground the last track position follows the walker
    EXPECT_FLOAT_EQ(outside->mLastTrackPosition.x, 2996.0f);

    EPerson* bird = Add(WithEntity(new EPerson()));
    // The cast below depends on this role: role 5 gives the person an animal role object, which
    // has the behaviour field.
    bird->SetRole(5);
    static_cast<PersonRoleAnimal*>(bird->GetRole())->mBehaviour = 8;
    Walk(*bird, 0.0f, 1000.0f);
    EXPECT_TRUE(mScene->GetTrackPrints().empty());

    EObject* crate = Add(WithEntity(new EObject()));
    Walk(*crate, 0.0f, 1000.0f);
    EXPECT_TRUE(mScene->GetTrackPrints().empty());

    k7_footprints.SetBool(false);
    EPerson* walker = Add(WithEntity(new EPerson()));
    Walk(*walker, 0.0f, 1000.0f);
    EXPECT_TRUE(mScene->GetTrackPrints().empty());
    // The same walker on the same ground lays marks once the setting is on, so the setting alone
    // had held them back.
    k7_footprints.SetBool(true);
    Walk(*walker, 0.0f, 1000.0f);
    EXPECT_FALSE(mScene->GetTrackPrints().empty());
}

TEST_F(TrackMarkTest, VehiclesLaySkidMarksAsLongAsTheDistanceMoved)
{
    EVehicle* car = Add(WithEntity(new EVehicle()));
    car->SetPosition(kit::Vector(0.0f, 0.0f, 0.0f, 1.0f));
    // The first mark is laid at once, before the car has moved.
    car->LayTrackMark(kit::Vector(1.0f, 0.0f, 0.0f), car->GetPosition());
    ASSERT_EQ(Prints().size(), 1u);
    // 200 further on: a strip of 200 centred on the new position
    car->SetPosition(kit::Vector(200.0f, 0.0f, 0.0f, 1.0f));
    car->LayTrackMark(kit::Vector(1.0f, 0.0f, 0.0f), car->GetPosition());
    const std::vector<ETrackPrint*> prints = Prints();
    ASSERT_EQ(prints.size(), 2u);
    EXPECT_FLOAT_EQ(prints[1]->mStartPoint.x, 100.0f);
    EXPECT_FLOAT_EQ(prints[1]->mEndPoint.x, 300.0f);
    EXPECT_EQ(prints[1]->mTexture, BLString("skidmarks.dds"));
    EXPECT_TRUE(prints[1]->mAlternate);
    // Skid marks don't alternate as footprints do: both carry the same value.
    EXPECT_TRUE(prints[0]->mAlternate);
    // 100 more is not enough
    car->SetPosition(kit::Vector(300.0f, 0.0f, 0.0f, 1.0f));
    car->LayTrackMark(kit::Vector(1.0f, 0.0f, 0.0f), car->GetPosition());
    // The distance a vehicle needs for its next mark is therefore more than 100 and at most 200.
    EXPECT_EQ(Prints().size(), 2u);
}
