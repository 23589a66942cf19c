// The prototype file in both forms: round trips, absent attributes, older
// forms, children and fire children, lights, the smut patch file and
// damaged files.

#include "PrototypeTestFixture.h"
#include "game/objects/OrientedBox.h"
#include "game/scene/EPrototypeChild.h"
#include "game/world/EPrototypeFireChild.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/BinaryXMLDocument.h"
#include "ge_baselib/DeflatedBytes.h"
#include "support/AllocationMeter.h"

#include <cstring>

namespace
{

// The test parameter. It selects the setting under which files are saved and loaded, and the way a
// test builds a file by hand.
enum class Form
{
    kXml,
    kBinary,
};

// Runs each of its tests once per form, so a rule stated without asking Binary() holds for both;
// where the forms differ, the expectation branches on it.
class PrototypeFormTest : public PrototypeTest, public ::testing::WithParamInterface<Form>
{
protected:
    void SetUp() override
    {
        PrototypeTest::SetUp();
        // 2 selects BinaryXML, 0 plain XML. It has to be set before a prototype is saved or
        // loaded, since both follow the setting.
        k7_loadbinary.SetInt(Binary() ? 2 : 0);
    }
    static bool Binary() { return GetParam() == Form::kBinary; }
};

// Makes points that can be told apart: position[0] counts up from base and u in steps of 0.25.
// Patch(4, 7.0f) has 7, 8, 9 and 10 in position[0], which the smut file test relies on.
std::vector<SmutPatchPoint> Patch(int32_t count, float base)
{
    std::vector<SmutPatchPoint> points(static_cast<size_t>(count));
    for (int32_t k = 0; k < count; ++k)
    {
        points[static_cast<size_t>(k)].position[0] = base + static_cast<float>(k);
        points[static_cast<size_t>(k)].u = 0.25f * static_cast<float>(k);
    }
    return points;
}

// A prototype with something in every section.
void Fill(EPrototype& p)
{
    // The values are mostly chosen away from the defaults, so that a field lost on the way through
    // a file or a copy shows up. A new field in the prototype needs a line here and one in the
    // round trip test.
    p.SetName(BLWString(u"Crate"));
    p.mModelName = BLWString(u"mod:Models/Objects/crate.model");
    p.mHalfBurnedModelName = BLWString(u"mod:Models/Objects/crate_hb.model");
    p.mFullBurnedModelName = BLWString(u"mod:Models/Objects/crate_fb.model");
    p.mPlacement = 2;
    p.mCastShadow = false;
    p.mReceiveShadow = false;
    p.mLit = false;
    p.mAmbient = true;
    p.mPureAmbient = true;
    p.mCollision = true;
    p.mShadowCull = 4;
    // The top bit is set on purpose: a reader that stopped at the largest signed number would lose
    // it.
    p.mFlags = 0x80000290u;
    p.mEditingNotes = 5;
    p.SetTerrainClass(3);
    // Lower case on purpose; the round trip expects the terrain table's "Street".
    p.SetTerrainType(0, BLString("street"));
    p.SetTerrainType(1, BLString("Water"));
    p.SetTerrainType(2, BLString("Barricade"));
    p.mFakeShadow = false;
    p.mReflection = true;
    p.mDirtSpot = true;
    p.mAlphaReflection = true;
    // More digits than a file keeps: 12.34567 comes back as 12.3457.
    p.mSpecularExponent = 12.34567f;
    p.mSpecularMultiplier = 0.5f;
    p.mUseCustomThreshold = true;
    p.mCustomThreshold = 0.33333f;
    p.mDirtSpotTexture = BLWString(u"dirt.tga");
    p.mSpecialShader = BLString("glass");
    p.mExplosionEmitter = BLWString(u"base:Emitters/boom.xml");

    // The prototype owns the child; the pointer is just for filling it in.
    EPrototypeChild* child = p.AddChild(nullptr);
    child->mFileName = BLWString(u"mod:Prototypes/Objects/lid.k7p");
    child->mName = BLWString(u"Lid");
    child->SetPosition(kit::Vector(1.25f, -2.5f, 3.0f));
    child->SetRotation(kit::EulerToMatrix(90.0f, 0.0f, 0.0f));
    child->mInstantiate = true;
    child->mWithCollisionBox = true;
    child->mBurnStatus = 3;

    // The fire child draws its id when it is constructed, and the reader has to bring back that
    // same id.
    auto fire = std::make_unique<EPrototypeFireChild>(BLWString(u"Top"), kit::Vector(1.5f, 2.25f, 3.0f),
                                                      20.0f, 60.0f, BLString("Wood"));
    fire->mInHouse = true;
    fire->mUnlink = true;
    // Six points for a patch 3 wide and 2 high: the number of points has to be the product of the
    // two sizes.
    fire->SetSmutPatch(Patch(6, 1.0f), 3, 2);
    fire->mSmutCenter = kit::Vector(1.0f, 2.0f, 3.0f);
    fire->mSmutTarget = kit::Vector(0.0f, 0.0f, -1.0f);
    fire->mRayRadius = 25.5f;
    fire->mSmutTexture = BLString("soot.tga");
    fire->AddSmallFireEffect(BLString("smallfire"), kit::Vector(1, 2, 3), kit::Vector(0, 90, 0));
    fire->AddSmallFireEffect(BLString("smoke"), kit::Vector(0, 0, 5), kit::Vector(0, 0, 0));
    fire->AddLargeFireEffect(BLString("bigfire"), kit::Vector(-1, 0, 0), kit::Vector(45, 0, 0));
    p.AddFireChild(std::move(fire));
    // A second fire child without a smut patch checks that the points in the file go to the right
    // child and that this one stays without any.
    p.AddFireChild(std::make_unique<EPrototypeFireChild>(BLWString(u"Side"), kit::Vector(0, 0, 0), 5.0f,
                                                         10.0f, BLString("Metal")));

    PrototypeAnimation open;
    open.mName = BLString("open");
    open.mMode = 2;
    open.mSpeed = 1.5f;
    open.mAnimateAlways = true;
    p.InsertAnimation(open);
    p.SetDefaultAnimation(BLString("open"));
    p.AddCommand(BLString("Extinguish"));
    p.AddCommand(BLString("Cut"));

    // Lights are numbered by the prototype from 1, so this one gets 1, the second 2, and the next
    // free number is 3.
    PrototypeLight* light = p.AddLight(nullptr);
    light->mRadiate = false;
    light->mFlashFrequency = 2.5f;
    light->mFlashOffset = 0.25f;
    light->mCoronaSize = 64.0f;
    light->mColor = 0xFF00FF00u;
    light->mOffset = kit::Vector(12.7f, -3.5f, 100.0f);
    // Only the first point is changed; the round trip also looks at the third, which must come
    // back with its default of (100, 100, 0).
    light->mPoints[0] = kit::Vector(12.7f, -100.0f, 0.5f);
    light->mLightMap = BLString("lightmap1.tga");
    light->mCoronaTexture = BLString("corona2.tga");
    light->mCapIntensity = true;
    light->mIntensityLimit = 0.75f;
    light->mLightType = 2;
    light->mLightVisibility = 1;
    light->mPolygon = true;
    auto polygon = std::make_unique<PrototypeLitPolygon>();
    polygon->mPoints = {kit::Vector(0, 0, 0), kit::Vector(10.5f, 0, 0), kit::Vector(0, 10, 0)};
    polygon->mTextured = true;
    polygon->mColor = 0x80FF0000u;
    polygon->mTexture = BLString("spot.tga");
    light->mLitPolygons.push_back(std::move(polygon));
    light->mBurnStatus = 1;
    light->mBrightLight = true;
    light->mVisionLight = true;
    light->mVisionLightIntensity = 900.0f;
    light->mVisionLightZOffset = 50.0f;
    // Left at its defaults: it is there for the numbering and the count.
    p.AddLight(nullptr);

    OrientedBox box;
    box.Init(kit::Vector(10.25f, 20.0f, 5.0f), kit::Vector(1.0f, 2.0f, 3.0f),
             kit::EulerToMatrix(45.0f, 0, 0));
    p.SetCollisionBox(&box);

    // The body is a reference into the prototype's own description, so what is set below goes
    // straight into it.
    PhysicsRigidBody& body = p.mPhysics.AddRigidBody();
    body.mName = BLWString(u"hull");
    PhysicsGeom geom;
    geom.mSize[0] = 10.0f;
    geom.mMass = 12.0f;
    body.mGeoms.push_back(geom);
    // Comes after the geom is added, because the total is taken from the geoms: one of mass 12
    // gives 12.
    body.RecomputeMass();
    p.mPhysics.mEnabled = true;
    // Body 0, geom 0. Switched off because pairs without an entry collide, so only a false can
    // show that the table was stored.
    p.mPhysics.SetCollision(0, 0, false);
}

void ExpectMatrixNear(const kit::Matrix3& a, const kit::Matrix3& b, float tolerance)
{
    // The tolerance is per element: a rotation that went through a file's rounded numbers comes
    // back close to the original, not equal.
    for (int32_t k = 0; k < 9; ++k)
        EXPECT_NEAR(a.m[k], b.m[k], tolerance) << k;
}

} // namespace

// The generator names the runs "Xml" and "Binary" instead of 0 and 1, so a failure tells at once
// which form it concerns.
INSTANTIATE_TEST_SUITE_P(Forms, PrototypeFormTest, ::testing::Values(Form::kXml, Form::kBinary),
                         [](const auto& info) { return info.param == Form::kBinary ? "Binary" : "Xml"; });

// Saves a filled prototype, loads the file into a new one and compares them. Texts, flags and
// whole numbers must be equal; decimal numbers may differ by the rounding of the form.
TEST_P(PrototypeFormTest, RoundTripKeepsEveryFieldUpToTheTextRounding)
{
    // This constructor takes a name and a path and reads nothing; the file does not exist until
    // Save.
    EPrototype written(0, BLWString(u""), BLWString(u""), Mod("Prototypes/Objects/crate.k7p"));
    Fill(written);
    ASSERT_TRUE(written.Save());
    // the form the setting selects, and only that one
    EXPECT_EQ(DataThere("Prototypes/Objects/crate.k7p"), true);
    const std::string bytes = ReadData("Prototypes/Objects/crate.k7p");
    // The XML form is UTF-16 and opens with the byte order mark FF FE; the BinaryXML form must not
    // start that way, which tells the two apart without parsing.
    EXPECT_EQ(bytes.compare(0, 2, "\xFF\xFE") == 0, !Binary());

    EPrototype read(0, BLWString(u""), Mod("Prototypes/Objects/crate.k7p"), EPrototype::LoadMode::kLoad);
    EXPECT_EQ(std::u16string(read.GetName().GetText()), u"Crate");
    EXPECT_EQ(std::u16string(read.mModelName.GetText()), u"mod:Models/Objects/crate.model");
    EXPECT_EQ(std::u16string(read.mFullBurnedModelName.GetText()), u"mod:Models/Objects/crate_fb.model");
    EXPECT_EQ(read.mPlacement, 2);
    EXPECT_FALSE(read.mCastShadow);
    EXPECT_FALSE(read.mReceiveShadow);
    EXPECT_FALSE(read.mLit);
    EXPECT_TRUE(read.mAmbient);
    EXPECT_TRUE(read.mPureAmbient);
    EXPECT_TRUE(read.mCollision);
    EXPECT_EQ(read.mShadowCull, 4);
    EXPECT_EQ(read.mFlags, 0x80000290u);
    EXPECT_EQ(read.mEditingNotes, 5);
    EXPECT_EQ(read.GetTerrainClass(), 3);
    // the table's spelling
    EXPECT_STREQ(read.GetTerrainTypeName(0).GetText(), "Street");
    EXPECT_EQ(read.GetTerrainType(1), ETerrainTable::GetInstance()->GetTerrainType("Water"));
    EXPECT_FALSE(read.mFakeShadow);
    EXPECT_TRUE(read.mReflection);
    EXPECT_TRUE(read.mDirtSpot);
    EXPECT_TRUE(read.mAlphaReflection);
    // Both forms give back the rounded number: six significant digits are left here, and four
    // decimals of 0.33333 in the threshold below.
    EXPECT_FLOAT_EQ(read.mSpecularExponent, 12.3457f);
    EXPECT_FLOAT_EQ(read.mSpecularMultiplier, 0.5f);
    EXPECT_TRUE(read.mUseCustomThreshold);
    EXPECT_FLOAT_EQ(read.mCustomThreshold, 0.3333f);
    EXPECT_EQ(std::u16string(read.mDirtSpotTexture.GetText()), u"dirt.tga");
    EXPECT_STREQ(read.mSpecialShader.GetText(), "glass");
    EXPECT_EQ(std::u16string(read.mExplosionEmitter.GetText()), u"base:Emitters/boom.xml");
    // The emitter's name is its path without folder and extension: "base:Emitters/boom.xml" gives
    // "boom".
    EXPECT_EQ(std::u16string(read.GetExplosionEmitterName().GetText()), u"boom");

    ASSERT_EQ(read.GetChildren().size(), 1u);
    const EPrototypeChild& child = *read.GetChildren()[0];
    const EPrototypeChild& original = *written.GetChildren()[0];
    EXPECT_EQ(child.mId, original.mId);
    EXPECT_EQ(std::u16string(child.mFileName.GetText()), u"mod:Prototypes/Objects/lid.k7p");
    EXPECT_EQ(std::u16string(child.mName.GetText()), u"Lid");
    // The wider limit for XML fits a coordinate kept to one decimal: 1.25 may then come back 0.05
    // off, just inside 0.06. The box extents below are treated alike for 10.25.
    EXPECT_TRUE(child.mPosition.IsNear(kit::Vector(1.25f, -2.5f, 3.0f), Binary() ? 1e-4f : 0.06f));
    ExpectMatrixNear(child.mRotation, original.mRotation, 5e-4f);
    EXPECT_TRUE(child.mInstantiate);
    EXPECT_TRUE(child.mWithCollisionBox);
    EXPECT_EQ(child.mBurnStatus, 3);

    ASSERT_EQ(read.GetFireChildren().size(), 2u);
    const EPrototypeFireChild& fire = *read.GetFireChildren()[0];
    EXPECT_EQ(std::u16string(fire.mName.GetText()), u"Top");
    EXPECT_EQ(fire.mId, written.GetFireChildren()[0]->mId);
    EXPECT_TRUE(fire.mPosition.IsNear(kit::Vector(1.5f, 2.25f, 3.0f), 1e-4f));
    EXPECT_FLOAT_EQ(fire.mInnerRadius, 20.0f);
    EXPECT_FLOAT_EQ(fire.mOuterRadius, 60.0f);
    EXPECT_STREQ(fire.mMaterial.GetText(), "Wood");
    EXPECT_TRUE(fire.mInHouse);
    EXPECT_TRUE(fire.mUnlink);
    ASSERT_EQ(fire.mSmutWidth, 3);
    ASSERT_EQ(fire.mSmutHeight, 2);
    ASSERT_EQ(fire.mSmutPoints.size(), 6u);
    // The points are compared byte for byte, six of 40 bytes each, because they travel as raw data
    // and not as rounded text.
    EXPECT_EQ(std::memcmp(fire.mSmutPoints.data(), written.GetFireChildren()[0]->mSmutPoints.data(), 6 * 40),
              0);
    EXPECT_TRUE(fire.mSmutTarget.IsNear(kit::Vector(0, 0, -1), 1e-4f));
    EXPECT_FLOAT_EQ(fire.mRayRadius, 25.5f);
    EXPECT_STREQ(fire.mSmutTexture.GetText(), "soot.tga");
    ASSERT_EQ(fire.mSmallFires.size(), 2u);
    ASSERT_EQ(fire.mLargeFires.size(), 1u);
    EXPECT_STREQ(fire.mSmallFires[1]->mName.GetText(), "smoke");
    EXPECT_TRUE(fire.mSmallFires[0]->mRotation.IsNear(kit::Vector(0, 90, 0), 1e-4f));
    EXPECT_TRUE(fire.mLargeFires[0]->mOffset.IsNear(kit::Vector(-1, 0, 0), 1e-4f));
    EXPECT_FALSE(read.GetFireChildren()[1]->HasSmutData());

    ASSERT_EQ(read.GetAnimationCount(), 1);
    // Animation names are found without regard to case: stored as "open", asked for as "OPEN".
    const PrototypeAnimation* open = read.GetAnimations().FindValue(BLString("OPEN"));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->mMode, 2);
    EXPECT_FLOAT_EQ(open->mSpeed, 1.5f);
    EXPECT_TRUE(open->mAnimateAlways);
    EXPECT_FALSE(open->mForceUnique);
    EXPECT_STREQ(read.GetDefaultAnimation().GetText(), "open");
    ASSERT_EQ(read.GetCommands().size(), 2u);
    EXPECT_STREQ(read.GetCommands()[1].GetText(), "Cut");

    ASSERT_EQ(read.GetLights().size(), 2u);
    const PrototypeLight& light = *read.GetLights()[0];
    EXPECT_EQ(light.mId, 1);
    EXPECT_EQ(read.GetLights()[1]->mId, 2);
    // The counter goes on after the highest id read, so a light added later does not repeat one
    // from the file.
    EXPECT_EQ(read.GetNextLightId(), 3);
    EXPECT_FALSE(light.mRadiate);
    EXPECT_FLOAT_EQ(light.mFlashFrequency, 2.5f);
    EXPECT_FLOAT_EQ(light.mCoronaSize, 64.0f);
    EXPECT_EQ(light.mColor, 0xFF00FF00u);
    // decimals in both forms now: nothing is cut to whole numbers
    EXPECT_TRUE(light.mOffset.IsNear(kit::Vector(12.7f, -3.5f, 100.0f), 1e-4f));
    EXPECT_TRUE(light.mPoints[0].IsNear(kit::Vector(12.7f, -100.0f, 0.5f), 1e-4f));
    // A point that Fill never touched has to keep its default through the file as well.
    EXPECT_TRUE(light.mPoints[2].IsNear(kit::Vector(100.0f, 100.0f, 0.0f), 1e-4f));
    EXPECT_STREQ(light.mLightMap.GetText(), "lightmap1.tga");
    EXPECT_STREQ(light.mCoronaTexture.GetText(), "corona2.tga");
    EXPECT_TRUE(light.mCapIntensity);
    EXPECT_FLOAT_EQ(light.mIntensityLimit, 0.75f);
    EXPECT_EQ(light.mLightType, 2);
    EXPECT_EQ(light.mBurnStatus, 1);
    EXPECT_TRUE(light.mBrightLight);
    EXPECT_FALSE(light.mDarkLight);
    // the XML form carries the vision light under the same names
    EXPECT_TRUE(light.mVisionLight);
    EXPECT_FLOAT_EQ(light.mVisionLightIntensity, 900.0f);
    EXPECT_FLOAT_EQ(light.mVisionLightZOffset, 50.0f);
    EXPECT_TRUE(light.mPolygon);
    ASSERT_EQ(light.mLitPolygons.size(), 1u);
    EXPECT_EQ(light.mLitPolygons[0]->mColor, 0x80FF0000u);
    EXPECT_TRUE(light.mLitPolygons[0]->mTextured);
    EXPECT_STREQ(light.mLitPolygons[0]->mTexture.GetText(), "spot.tga");
    ASSERT_EQ(light.mLitPolygons[0]->mPoints.size(), 3u);
    EXPECT_TRUE(light.mLitPolygons[0]->mPoints[1].IsNear(kit::Vector(10.5f, 0, 0), 1e-4f));

    ASSERT_TRUE(read.HasContainerVolume());
    const OrientedBox& box = *read.GetCollisionBox();
    EXPECT_TRUE(box.GetExtents().IsNear(kit::Vector(10.25f, 20.0f, 5.0f), Binary() ? 1e-4f : 0.06f));
    EXPECT_TRUE(box.GetCenter().IsNear(kit::Vector(1.0f, 2.0f, 3.0f), 1e-4f));
    ExpectMatrixNear(box.GetRotation(), kit::EulerToMatrix(45.0f, 0, 0), 5e-4f);

    EXPECT_TRUE(read.mPhysics.mLoaded);
    if (Binary())
    {
        // An ASSERT, because the lines below reach into the first body.
        ASSERT_EQ(read.mPhysics.mBodies.size(), 1u);
        EXPECT_EQ(std::u16string(read.mPhysics.mBodies[0].mName.GetText()), u"hull");
        EXPECT_FLOAT_EQ(read.mPhysics.mBodies[0].mTotalMass, 12.0f);
        EXPECT_TRUE(read.mPhysics.mEnabled);
        EXPECT_FALSE(read.mPhysics.GetCollision(0, 0));
        EXPECT_TRUE(read.HasPhysicsGeometry());
    }
    else
    {
        // the XML form carries no physics description
        EXPECT_TRUE(read.mPhysics.mBodies.empty());
        // The consequence of a save in XML: a prototype that had bodies has none after it is
        // loaded again, although the description counts as loaded.
        EXPECT_FALSE(read.HasPhysicsGeometry());
    }
}

// Loads a file that holds nothing but one named animation. The XML version also has an unexpected
// root name, which is accepted, and an animation without a name, which is dropped.
TEST_P(PrototypeFormTest, AbsentAttributesFollowTheReaders)
{
    const std::string path = "Prototypes/Objects/bare.k7p";
    if (Binary())
    {
        BinaryXMLDocument document(Mod(path));
        auto* root = new BinaryXMLElement("Prototype");
        auto* animations = new BinaryXMLElement("animations");
        auto* animation = new BinaryXMLElement("animation");
        animation->SetAttribute("name", u"spin");
        animations->LinkEndChild(animation);
        root->LinkEndChild(animations);
        document.LinkEndChild(root);
        ASSERT_TRUE(document.Save());
    }
    else
        WriteData(path,
                  Utf16("<Thing><animations><animation name=\"spin\"/><animation/></animations></Thing>"));

    // The types matter because BinaryXML picks the defaults of the animation flags by type;
    // everything else expected here is the same for all four.
    for (int32_t type : {0, 1, 3, 4})
    {
        SCOPED_TRACE(type);
        EPrototype p(type, BLWString(u""), Mod(path), EPrototype::LoadMode::kLoad);
        // not the constructor's values: the readers' own
        EXPECT_FALSE(p.mCollision);
        // A prototype that read no file has placement 3, terrain class 1 and collision on. Once a
        // file is read, a missing attribute means 0, 0 and off instead.
        EXPECT_EQ(p.mPlacement, 0);
        EXPECT_EQ(p.GetTerrainClass(), 0);
        EXPECT_TRUE(p.mCastShadow);
        EXPECT_TRUE(p.mReceiveShadow);
        EXPECT_TRUE(p.mLit);
        EXPECT_TRUE(p.mFakeShadow);
        EXPECT_FALSE(p.mIsParticle);
        EXPECT_FLOAT_EQ(p.mSpecularExponent, 10.0f);
        EXPECT_FLOAT_EQ(p.mSpecularMultiplier, 1.0f);
        EXPECT_STREQ(p.GetDefaultAnimation().GetText(), "none");
        // XML keeps "Barricade"; BinaryXML always looks the slots up
        EXPECT_STREQ(p.GetTerrainTypeName(0).GetText(), Binary() ? "" : "Barricade");
        // BinaryXML looks up an empty name and finds no terrain, so the pointer is null; XML
        // leaves the default in place and the pointer stays valid.
        EXPECT_EQ(p.GetTerrainType(2) == nullptr, Binary());
        ASSERT_EQ(p.GetAnimationCount(), 1);
        const PrototypeAnimation* spin = p.GetAnimations().FindValue(BLString("spin"));
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->mMode, 0);
        EXPECT_FLOAT_EQ(spin->mSpeed, 1.0f);
        // In BinaryXML an absent flag is true for types 1, 3 and 4 and false for type 0; in XML it
        // is false for each of them.
        const bool flags = Binary() && (type == 1 || type == 3 || type == 4);
        EXPECT_EQ(spin->mAnimateAlways, flags);
        EXPECT_EQ(spin->mForceUnique, flags);
    }
}

TEST_P(PrototypeFormTest, FileInNeitherFormLeavesTheDefaultsAndLoadFails)
{
    // Built without loading, so that the result of Load can be seen and the constructor's values
    // are known to be untouched beforehand.
    EPrototype p(3, BLWString(u""), Mod("Prototypes/none.k7p"), EPrototype::LoadMode::kNoLoad);
    EXPECT_FALSE(p.Load(Mod("Prototypes/none.k7p")));
    EXPECT_TRUE(p.mCollision);
    EXPECT_EQ(p.mPlacement, 3);
    EXPECT_EQ(p.GetTerrainClass(), 1);
    EXPECT_STREQ(p.GetTerrainTypeName(1).GetText(), "Barricade");
    // A failed load makes no entity either; a caller has to check for null.
    EXPECT_EQ(p.GetPersistentEntity(), nullptr);
}

// Starts from a valid file and spoils it in three ways. A refused file must not leave a half-read
// prototype, so the name and the lists are checked after the failure.
TEST_P(PrototypeFormTest, DamagedFilesAreRefusedAndLeaveTheDefaults)
{
    EPrototype full(0, BLWString(u""), BLWString(u""), Mod("Prototypes/full.k7p"));
    Fill(full);
    ASSERT_TRUE(full.Save());
    const std::string bytes = ReadData("Prototypes/full.k7p");
    // cut in the middle, and with a count that runs past the end
    std::string huge = bytes;
    // In BinaryXML the first four bytes become 0x7FFFFFFF, the largest signed 32-bit number in
    // little-endian order; the XML version breaks off inside a child's tag.
    if (Binary())
        std::memcpy(huge.data(), "\xFF\xFF\xFF\x7F", 4);
    else
        huge = Utf16("<Prototype Name=\"x\"><Children><Child Type=\"0\"</Prototype>");
    // Half the file, the spoiled one, and a file with no bytes at all.
    for (const std::string& damaged : {bytes.substr(0, bytes.size() / 2), huge, std::string()})
    {
        WriteData("Prototypes/damaged.k7p", damaged);
        EPrototype p(0, BLWString(u""), Mod("Prototypes/damaged.k7p"), EPrototype::LoadMode::kNoLoad);
        EXPECT_FALSE(p.Load(Mod("Prototypes/damaged.k7p")));
        EXPECT_TRUE(p.GetName().IsEmpty());
        EXPECT_TRUE(p.GetChildren().empty());
        EXPECT_TRUE(p.GetFireChildren().empty());
        // 3 is the constructor's value. A reader that had begun to apply the file would have left
        // the 2 from Fill, or 0 for an absent attribute.
        EXPECT_EQ(p.mPlacement, 3);
    }
}

// Three children of types 7, 1 and 2 go in and two come out, in their order: an unknown type costs
// that child, not the whole file.
TEST_P(PrototypeFormTest, UnknownChildTypesAreSkippedWithALineAndTypeOneReadsAsADoor)
{
    const std::string path = "Prototypes/Objects/odd.k7p";
    EPrototype p(0, BLWString(u""), BLWString(u"Odd"), Mod(path));
    ASSERT_TRUE(p.Save());
    // rewrite the children by hand in the form under test
    if (Binary())
    {
        BinaryXMLDocument document(Mod(path));
        ASSERT_TRUE(document.Load());
        // Used without a null check: it relies on Save writing the "Children" element even for a
        // prototype that has none.
        BinaryXMLElement* children = document.RootElement()->FirstChildElement("Children");
        for (int32_t type : {7, 1, 2})
        {
            auto* child = new BinaryXMLElement("Child");
            child->SetAttribute("Type", type);
            child->SetAttribute("Filename", u"mod:door.k7p");
            children->LinkEndChild(child);
        }
        ASSERT_TRUE(document.Save());
    }
    else
        WriteData(path, Utf16("<Prototype><Children><Child Type=\"7\" Filename=\"a\"/><Child Type=\"1\" "
                              "Filename=\"mod:door.k7p\"/><Child Type=\"2\"/></Children></Prototype>"));
    // Drops what saving and loading have printed so far, so the lines checked below stem from the
    // next load.
    mConsole->Forget();
    EPrototype read(0, BLWString(u""), Mod(path), EPrototype::LoadMode::kLoad);
    ASSERT_EQ(read.GetChildren().size(), 2u);
    // The obsolete number stays in mType although the object is a door, so code that looks for
    // doors has to ask AsDoor() and not compare the type.
    EXPECT_EQ(read.GetChildren()[0]->mType, 1);
    EXPECT_NE(read.GetChildren()[0]->AsDoor(), nullptr);
    EXPECT_EQ(read.GetChildren()[1]->mType, 2);
    EXPECT_TRUE(mConsole->Has("?prototype mod:door.k7p with obsolete type 1"));
    EXPECT_TRUE(mConsole->Has("child of unknown type 7 skipped"));
    // The message also names the prototype file, so the odd child can be found.
    EXPECT_TRUE(mConsole->Has("odd.k7p"));
}

// Writes a door, a wheel and a nearly empty child under one parent element and reads them back in
// that order, without a file in between.
TEST_P(PrototypeFormTest, DoorsWheelsAndAxesSurviveTheForm)
{
    EPrototype p(0, BLWString(u""), BLWString(u"Gate"), Mod("Prototypes/gate.k7p"));
    p.AddChild(nullptr);
    ASSERT_TRUE(p.Save());
    // build the parts through the writers of both classes
    BinaryXMLElement binaryParent("Parts");
    BLXmlElement xmlParent("Parts");
    // PrototypeElement wraps an element of either form, so the same writer and reader code serves
    // both. The wrapped parents live in this function and must outlast it.
    const PrototypeElement parent = Binary() ? PrototypeElement(&binaryParent) : PrototypeElement(&xmlParent);
    EPrototypeDoor door;
    door.mAxis = kit::Vector(0.7f, 0.0f, 0.714f);
    door.mOpenAngle = 95.5f;
    door.mDoorType = 2;
    door.mActionType = 1;
    door.mOpenSound = BLString("creak");
    door.mGroupId = 4;
    door.mEntrance = true;
    door.Write(parent);
    EPrototypeVehicleWheel wheel;
    wheel.mSteering = true;
    wheel.Write(parent);
    // With nothing but its type, this child shows what a reader takes for absent attributes.
    PrototypeElement bare = parent.AddChild("Child");
    bare.SetInt("Type", 2);

    PrototypeElement e = parent.FirstChild("Child");
    // The class of the new child follows from its "Type" attribute; the caller owns the result.
    std::unique_ptr<EPrototypeChild> readDoor = CreateChildFromElement(e, BLWString(u"x"));
    ASSERT_NE(readDoor->AsDoor(), nullptr);
    // the axis keeps its decimals in XML too
    EXPECT_TRUE(readDoor->AsDoor()->mAxis.IsNear(kit::Vector(0.7f, 0.0f, 0.714f), 1e-4f));
    EXPECT_FLOAT_EQ(readDoor->AsDoor()->mOpenAngle, 95.5f);
    EXPECT_EQ(readDoor->AsDoor()->mDoorType, 2);
    EXPECT_EQ(readDoor->AsDoor()->mActionType, 1);
    EXPECT_STREQ(readDoor->AsDoor()->mOpenSound.GetText(), "creak");
    // The close sound was never set: it must come back empty and not pick up the open sound.
    EXPECT_TRUE(readDoor->AsDoor()->mCloseSound.IsEmpty());
    EXPECT_EQ(readDoor->AsDoor()->mGroupId, 4);
    EXPECT_TRUE(readDoor->AsDoor()->mEntrance);
    e = e.NextSibling("Child");
    std::unique_ptr<EPrototypeChild> readWheel = CreateChildFromElement(e, BLWString(u"x"));
    // The cast is not checked at run time; it holds because type 2 is read as a wheel.
    EXPECT_TRUE(static_cast<EPrototypeVehicleWheel&>(*readWheel).mSteering);
    e = e.NextSibling("Child");
    std::unique_ptr<EPrototypeChild> bareWheel = CreateChildFromElement(e, BLWString(u"x"));
    EXPECT_FALSE(static_cast<EPrototypeVehicleWheel&>(*bareWheel).mSteering);
    // 7 is the value for a missing burn status in both forms, whereas a missing id is -1 in
    // BinaryXML and 0 in XML.
    EXPECT_EQ(bareWheel->mBurnStatus, 7);
    EXPECT_EQ(bareWheel->mId, Binary() ? -1 : 0);
}

// One file gathers the older spellings: the .v3o model, single flag attributes, angles for a
// rotation, a fire effect as attributes, an offset in one text and a polygon texture on the light.
// It is loaded once, then saved in both forms.
TEST_F(PrototypeTest, OlderXmlFormsStillRead)
{
    WriteData(
        "Prototypes/Objects/old.j6p",
        Utf16("<Prototype Name=\"Old\" ModelName=\"mod:Models/box.v3o\" isparticle=\"yes\" Coolable=\"1\" "
              "Cutable=\"1\" Transportable=\"1\" Shootable=\"0\" Flags=\"1\">"
              "<Child Type=\"0\" ID=\"3\" RotX=\"90\" RotY=\"0\" RotZ=\"0\" BurnStatus=\"0\"/>"
              "<FireChild Name=\"F\" SmallFire=\"flame\" SPosX=\"1\" InnerRadius=\"4\" OuterRadius=\"8\"/>"
              "<command name=\"Cut\"/><command name=\"cut\"/>"
              "<light id=\"5\" offset=\"3, -4, 5\" color=\"ff00ff00\"><litpolygon polygon=\"0\"/></light>"
              "<light id=\"2\" polylightmap=\"beam.tga\"><litpolygon polygon=\"1\"><point x=\"1\"/>"
              "</litpolygon></light><light/>"
              "</Prototype>"));
    // BinaryXML is preferred here although only an XML file exists, so the load has to go through
    // its fallback.
    k7_loadbinary.SetInt(2);
    EPrototype p(0, BLWString(u""), Mod("Prototypes/Objects/old.j6p"), EPrototype::LoadMode::kNoLoad);
    // the BinaryXML form is looked for under .k7p, then the XML file read
    EXPECT_TRUE(p.Load(Mod("Prototypes/Objects/old.j6p")));
    EXPECT_EQ(std::u16string(p.mModelName.GetText()), u"mod:Models/box.MODEL");
    EXPECT_TRUE(mConsole->Has("Warning! trying to load V3O (mod:Models/box.v3o), replacing extension."));
    EXPECT_TRUE(p.mIsParticle);
    // "Flags" gives 0x1, and the three older attributes set to 1 add 0x80, 0x200 and 0x10.
    // Shootable is 0 and adds nothing, so the sum is 0x291.
    EXPECT_EQ(p.mFlags, 0x1u | 0x80u | 0x200u | 0x10u);
    ASSERT_EQ(p.GetChildren().size(), 1u);
    ExpectMatrixNear(p.GetChildren()[0]->mRotation, kit::EulerToMatrix(90.0f, 0, 0), 1e-5f);
    // The file says 0, yet 7 is read: a burn status of 0 is treated like a missing one.
    EXPECT_EQ(p.GetChildren()[0]->mBurnStatus, 7);
    ASSERT_EQ(p.GetFireChildren().size(), 1u);
    const EPrototypeFireChild& fire = *p.GetFireChildren()[0];
    ASSERT_EQ(fire.mSmallFires.size(), 1u);
    EXPECT_STREQ(fire.mSmallFires[0]->mName.GetText(), "flame");
    EXPECT_TRUE(fire.mSmallFires[0]->mOffset.IsNear(kit::Vector(1, 0, 0), 1e-6f));
    // The older attributes name a small fire only, and no large one may be made up from them.
    EXPECT_TRUE(fire.mLargeFires.empty());
    EXPECT_FLOAT_EQ(fire.mRayRadius, 10.0f);
    // "Cut" and "cut" count as one command.
    EXPECT_EQ(p.GetCommands().size(), 1u);
    ASSERT_EQ(p.GetLights().size(), 3u);
    EXPECT_TRUE(p.GetLights()[0]->mOffset.IsNear(kit::Vector(3, -4, 5), 1e-6f));
    EXPECT_EQ(p.GetLights()[0]->mColor, 0xFF00FF00u);
    // A lit polygon marked polygon="0" is left out; the second light's, marked 1, is kept.
    EXPECT_TRUE(p.GetLights()[0]->mLitPolygons.empty());
    ASSERT_EQ(p.GetLights()[1]->mLitPolygons.size(), 1u);
    // "polylightmap" belongs to the polygon: it becomes its texture and leaves the light map
    // empty.
    EXPECT_STREQ(p.GetLights()[1]->mLitPolygons[0]->mTexture.GetText(), "beam.tga");
    EXPECT_TRUE(p.GetLights()[1]->mLightMap.IsEmpty());
    // ids 5 and 2 read: the light without one takes 6, a new one 7
    EXPECT_EQ(p.GetLights()[2]->mId, 6);
    // The highest id decides, not the last one read: after 5 and 2 the counter stands at 6.
    EXPECT_EQ(p.AddLight(nullptr)->mId, 7);

    // saved: the BinaryXML file lands beside it as .k7p, with "Flags" and
    // none of the older attributes
    ASSERT_TRUE(p.Save());
    BinaryXMLDocument saved(Mod("Prototypes/Objects/old.k7p"));
    ASSERT_TRUE(saved.Load());
    int32_t flags = 0;
    EXPECT_TRUE(saved.RootElement()->GetAttribute("Flags", flags));
    // The flags that came from single attributes are now merged into the one number, so nothing is
    // lost when the older attributes are not written.
    EXPECT_EQ(flags, 0x291);
    int32_t old = 0;
    EXPECT_FALSE(saved.RootElement()->GetAttribute("Transportable", old));
    // with another setting the older file itself is rewritten as XML
    k7_loadbinary.SetInt(0);
    ASSERT_TRUE(p.Save());
    const std::string text = Narrow(ReadData("Prototypes/Objects/old.j6p"));
    // 657 is 0x291 in decimal.
    EXPECT_NE(text.find("Flags=\"657\""), std::string::npos);
    EXPECT_EQ(text.find("Coolable"), std::string::npos);
}

// Pins the exact results, because files already written are found again by these names; a change
// to the cutting rule would look for them elsewhere.
TEST_F(PrototypeTest, BinaryAndSmutPathsCutAtTheFirstDotOfTheWholePath)
{
    // The binary path drops the three characters after the first dot and appends "k7p"; the smut
    // path drops four from the dot on and appends ".smu". In "mod:v1.2/crate.k7p" that takes away
    // "2/c" or ".2/c". Without a dot nothing is dropped.
    const struct
    {
        const char16_t* path;
        const char16_t* binary;
        const char16_t* smut;
    } cases[] = {
        {u"mod:Prototypes/crate.k7p", u"mod:Prototypes/crate.k7p", u"mod:Prototypes/crate.smu"},
        {u"mod:Prototypes/truck.j6p", u"mod:Prototypes/truck.k7p", u"mod:Prototypes/truck.smu"},
        // a dot in a folder name counts
        {u"mod:v1.2/crate.k7p", u"mod:v1.rate.k7pk7p", u"mod:v1rate.k7p.smu"},
        {u"mod:noext", u"mod:noextk7p", u"mod:noext.smu"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(std::u16string(EPrototype::BinaryPathOf(BLWString(c.path)).GetText()), c.binary);
        EXPECT_EQ(std::u16string(EPrototype::SmutPathOf(BLWString(c.path)).GetText()), c.smut);
    }
}

// Ids are drawn from counters shared by all prototypes. After a file is read they must stand above
// its ids, or a child added later would get one that is already taken.
TEST_F(PrototypeTest, IdCountersRiseAboveWhatWasRead)
{
    // The counter keeps running through the whole test program, so the ids below are reckoned from
    // its present value and not written as fixed numbers.
    const int32_t before = EPrototypeChild::GetNextId();
    EPrototypeChild first(nullptr);
    EPrototypeChild second(nullptr);
    EXPECT_EQ(first.mId, before);
    EXPECT_EQ(second.mId, before + 1);
    // The distances of 57 and 500 lie well above what the counters hand out in this test, so a
    // counter that was not raised would be noticed.
    WriteData("Prototypes/ids.k7p", Utf16("<Prototype><Child ID=\"" + std::to_string(before + 57) +
                                          "\"/><FireChild Name=\"a\" ID=\"" + std::to_string(before + 500) +
                                          "\"/><FireChild Name=\"b\"/></Prototype>"));
    k7_loadbinary.SetInt(0);
    EPrototype p(0, BLWString(u""), Mod("Prototypes/ids.k7p"), EPrototype::LoadMode::kLoad);
    // At least, not exactly: reading may draw further ids of its own.
    EXPECT_GE(EPrototypeChild::GetNextId(), before + 58);
    EXPECT_GE(p.AddChild(nullptr)->mId, before + 58);
    ASSERT_EQ(p.GetFireChildren().size(), 2u);
    EXPECT_EQ(p.GetFireChildren()[0]->mId, before + 500);
    // a fire child without an id has one of its own, below the raised
    // counter
    const int32_t fresh = p.GetFireChildren()[1]->mId;
    EXPECT_NE(fresh, before + 500);
    EXPECT_GT(EPrototypeFireChild::GetNextId(), std::max(fresh, before + 500));
    EPrototypeFireChild next(BLWString(u"n"), kit::Vector(), 1.0f, 2.0f, BLString(""));
    EXPECT_GT(next.mId, before + 500);
    // A copy keeps the id of its original and draws no new one, so an id is unique within a
    // prototype but not across copies.
    EPrototypeFireChild copy(next);
    EXPECT_EQ(copy.mId, next.mId);
    EXPECT_EQ(p.FindFireChildById(before + 500), p.GetFireChildren()[0].get());
}

// Follows the .smu file beside a prototype: written with points, removed without them, made empty
// when there was none, and read back whole, cut short and empty.
TEST_F(PrototypeTest, SmutFileIsWrittenReadDeletedAndEmptied)
{
    const std::string path = "Prototypes/Objects/barrel.k7p";
    // a plain path: the file can be deleted
    EPrototype p(0, BLWString(u""), BLWString(u"Barrel"), W(Path("game/data/" + path).string()));
    // The returned pointer is used further on to change the patch; the prototype goes on owning
    // the fire child.
    auto* fire = p.AddFireChild(std::make_unique<EPrototypeFireChild>(BLWString(u"a"), kit::Vector(), 10.0f,
                                                                      20.0f, BLString("Wood")));
    p.AddFireChild(std::make_unique<EPrototypeFireChild>(BLWString(u"b"), kit::Vector(), 10.0f, 20.0f,
                                                         BLString("Wood")));
    fire->SetSmutPatch(Patch(4, 7.0f), 2, 2);
    ASSERT_TRUE(p.Save());
    // Four points of 40 bytes, without a header: the width and height are in the prototype file.
    EXPECT_EQ(ReadData("Prototypes/Objects/barrel.smu").size(), 4u * 40u);

    // no smut data: an existing file is deleted
    fire->ClearSmutPatch();
    ASSERT_TRUE(p.Save());
    EXPECT_FALSE(DataThere("Prototypes/Objects/barrel.smu"));
    // and without a file an empty one is made
    ASSERT_TRUE(p.Save());
    // So two saves in a row without smut data give different results: the first removes the file,
    // the second creates an empty one.
    EXPECT_TRUE(DataThere("Prototypes/Objects/barrel.smu"));
    EXPECT_EQ(ReadData("Prototypes/Objects/barrel.smu").size(), 0u);
    // "mod:" never deletes the base data's files: the file is emptied instead
    WriteData("Prototypes/Objects/barrel.smu", std::string(40, 'x'));
    {
        // The same file under its "mod:" path, with a copy of the fire child whose patch has just
        // been cleared.
        EPrototype modCopy(0, BLWString(u""), BLWString(u"Barrel"), Mod(path));
        modCopy.AddFireChild(std::make_unique<EPrototypeFireChild>(*fire));
        ASSERT_TRUE(modCopy.Save());
    }
    EXPECT_TRUE(DataThere("Prototypes/Objects/barrel.smu"));
    EXPECT_EQ(ReadData("Prototypes/Objects/barrel.smu").size(), 0u);

    // sizes from the prototype, bytes from the .smu file
    fire->SetSmutPatch(Patch(4, 7.0f), 2, 2);
    // Needed before the cases: the save through modCopy has overwritten the prototype file, and
    // this brings back the sizes of 2 by 2.
    ASSERT_TRUE(p.Save());
    const std::string smut = ReadData("Prototypes/Objects/barrel.smu");
    struct Case
    {
        const char* what;
        std::string bytes;
        bool kept;
    };
    // "short" holds 120 of the 160 bytes: three whole points are not enough, and none of them is
    // kept.
    const Case cases[] = {
        {"whole", smut, true},
        {"short", smut.substr(0, 3 * 40), false},
        {"empty", "", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        WriteData("Prototypes/Objects/barrel.smu", c.bytes);
        EPrototype read(0, BLWString(u""), Mod(path), EPrototype::LoadMode::kLoad);
        ASSERT_EQ(read.GetFireChildren().size(), 2u);
        const EPrototypeFireChild& a = *read.GetFireChildren()[0];
        EXPECT_EQ(a.HasSmutData(), c.kept);
        EXPECT_EQ(a.mSmutPoints.size(), c.kept ? 4u : 0u);
        if (c.kept)
        {
            // The last of the four points, 7 + 3, shows that the points were read in order and to
            // the end.
            EXPECT_FLOAT_EQ(a.mSmutPoints[3].position[0], 10.0f);
        }
        EXPECT_FALSE(read.GetFireChildren()[1]->HasSmutData());
    }
    // the file is optional: its absence is not reported as a missing file,
    // even while the file system reports the files it cannot open
    std::filesystem::remove(Path("game/data/Prototypes/Objects/barrel.smu"));
    // At this level the file system prints the files it cannot open; without it the missing line
    // would prove nothing.
    s_debuglevel.SetInt(1);
    mConsole->Forget();
    EPrototype missing(0, BLWString(u""), Mod(path), EPrototype::LoadMode::kLoad);
    EXPECT_FALSE(missing.GetFireChildren()[0]->HasSmutData());
    EXPECT_FALSE(mConsole->Has("barrel.smu"));
    EXPECT_FALSE(mConsole->Has("Could not open"));
}

// Sizes come from a file and may be anything. Each must be positive and their product must fit the
// points that are there, and this has to be checked before memory is requested.
TEST_F(PrototypeTest, SmutSizesFromTheFileAreCheckedBeforeAnythingIsAllocated)
{
    // Ten points of 40 bytes, shared by all cases.
    WriteData("Prototypes/Objects/smut.smu", std::string(10 * 40, '\x01'));
    // -2 times -5 is 10 and would pass a check of the product alone. 65536 squared is 2^32, which
    // is 0 in 32 bits, and 2147483647 times 3 overflows them too. 11 is one point more than the
    // file holds; 4 is fewer and is accepted.
    const struct
    {
        const char* size;
        bool kept;
    } cases[] = {
        {"width=\"2\" height=\"5\"", true},
        {"width=\"-2\" height=\"-5\"", false},
        {"width=\"65536\" height=\"65536\"", false},
        {"width=\"2147483647\" height=\"3\"", false},
        {"width=\"11\" height=\"1\"", false},
        // one row: kept with the prototype, never a mesh
        {"width=\"4\" height=\"1\"", true},
    };
    k7_loadbinary.SetInt(0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.size);
        WriteData(
            "Prototypes/Objects/smut.k7p",
            Utf16(std::string("<Prototype><FireChild Name=\"a\"><Smutpatch ") + c.size +
                  " rayradius=\"4\"/></FireChild><FireChild Name=\"b\"><Smutpatch width=\"0\"/></FireChild>"
                  "</Prototype>"));
        mConsole->Forget();
        EPrototype p(0, BLWString(u""), Mod("Prototypes/Objects/smut.k7p"), EPrototype::LoadMode::kLoad);
        ASSERT_EQ(p.GetFireChildren().size(), 2u);
        const EPrototypeFireChild& a = *p.GetFireChildren()[0];
        EXPECT_EQ(a.HasSmutData(), c.kept);
        // The second fire child has a width of 0 in every case; the kept cases show that this
        // counts as having no patch and prints no line.
        EXPECT_EQ(mConsole->Has("does not fit its file"), !c.kept);
        EXPECT_EQ(a.mSmutPoints.size(),
                  c.kept ? static_cast<size_t>(a.mSmutWidth) * static_cast<size_t>(a.mSmutHeight) : 0u);
        // A mesh needs at least two rows of points, so a patch of height 1 may be stored but must
        // not be reported as buildable.
        EXPECT_FALSE(a.HasBuildableSmutPatch() && a.mSmutHeight < 2);
        // The file says 4 and 10 is read, whether or not the patch was kept.
        EXPECT_FLOAT_EQ(a.mRayRadius, 10.0f);
    }
}

// A compressed smut file's size is its header's claim: a patch is kept only
// when all its points arrive, and the claim is never allocated.
TEST_F(PrototypeTest, SmutPatchIsLeftOutUnlessAllItsPointsArrive)
{
    // a compressed file of fileBytes that holds `points` points and claims
    // the most deflate could make of it
    const auto compressed = [](size_t points, int64_t fileBytes)
    { return vxtest::ClaimingFile(std::string(points * 40, '\x01'), fileBytes); };
    // Sets both the size of the largest file and the memory limit below.
    constexpr int64_t kFileBytes = 200000;
    // 2048 by 2048 points need about 168 million bytes. Deflate can expand data roughly 1032
    // times, so a file of 200000 bytes may claim some 206 million: the size check passes, and only
    // the reading shows that three points are there.
    const struct
    {
        const char* what;
        const char* size;
        std::string smut;
        bool kept;
    } cases[] = {
        {"every point there", "width=\"2\" height=\"5\"", compressed(10, 4096), true},
        {"three of ten points", "width=\"2\" height=\"5\"", compressed(3, 4096), false},
        {"a patch of 4 M points claimed", "width=\"2048\" height=\"2048\"", compressed(3, kFileBytes), false},
    };
    k7_loadbinary.SetInt(0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        WriteData("Prototypes/Objects/smut.smu", c.smut);
        WriteData("Prototypes/Objects/smut.k7p",
                  Utf16(std::string("<Prototype><FireChild Name=\"a\"><Smutpatch ") + c.size +
                        "/></FireChild></Prototype>"));
        mConsole->Forget();
        // Made after the files are written, so that it measures the load and not the preparation.
        vxtest::AllocationMeter meter;
        EPrototype p(0, BLWString(u""), Mod("Prototypes/Objects/smut.k7p"), EPrototype::LoadMode::kLoad);
        if (vxtest::AllocationMeter::Available())
        {
            // 64 times 200000 plus 1 MiB is about 13.8 million bytes, far below the 168 million
            // that the third case asks for. Allocating by the claim would break this limit.
            EXPECT_LE(meter.Peak(), 64 * kFileBytes + (1 << 20));
        }
        ASSERT_EQ(p.GetFireChildren().size(), 1u);
        const EPrototypeFireChild& a = *p.GetFireChildren()[0];
        EXPECT_EQ(a.HasSmutData(), c.kept);
        EXPECT_EQ(mConsole->Has("ends early in its file"), !c.kept);
        // All or nothing: the three points that did arrive are thrown away again.
        ASSERT_EQ(a.mSmutPoints.size(), c.kept ? 10u : 0u);
        if (c.kept)
        {
            const SmutPatchPoint& last = a.mSmutPoints.back();
            // The last point is the one to check: its 40 bytes come from the end of the unpacked
            // data.
            EXPECT_EQ(std::memcmp(&last, std::string(40, '\x01').data(), 40), 0);
        }
    }
}

// Copies a filled prototype and looks at each list for its size, then at the rules for children
// and for assigning a prototype to itself.
TEST_F(PrototypeTest, AssignCopiesEveryPartAndChildrenArrivePlain)
{
    EPrototype source(0, BLWString(u""), BLWString(u""), Mod("Prototypes/a.k7p"));
    Fill(source);
    EPrototype copy(source);
    EXPECT_EQ(std::u16string(copy.GetName().GetText()), u"Crate");
    EXPECT_EQ(copy.GetChildren().size(), 1u);
    EXPECT_EQ(copy.GetFireChildren().size(), 2u);
    EXPECT_EQ(copy.GetFireChildren()[0]->mSmutPoints.size(), 6u);
    EXPECT_EQ(copy.GetLights().size(), 2u);
    EXPECT_EQ(copy.GetLights()[0]->mLitPolygons.size(), 1u);
    // The counter is copied too; otherwise the next light added to the copy could repeat an id.
    EXPECT_EQ(copy.GetNextLightId(), source.GetNextLightId());
    EXPECT_EQ(copy.GetAnimationCount(), 1);
    EXPECT_EQ(copy.mPhysics.mBodies.size(), 1u);
    EXPECT_STREQ(copy.GetTerrainTypeName(1).GetText(), "Water");
    ASSERT_TRUE(copy.HasContainerVolume());
    // Each prototype has a box of its own, so that changing or destroying one does not touch the
    // other's.
    EXPECT_NE(copy.GetCollisionBox(), source.GetCollisionBox());
    EXPECT_EQ(copy.mFlags, source.mFlags);
    // a door in the base list is copied as a plain child of type 3
    EPrototype withDoor(0, BLWString(u""), BLWString(u""), Mod("Prototypes/b.k7p"));
    EPrototypeDoor door;
    withDoor.AddChild(nullptr)->mType = 3;
    // Assigning to itself must leave the child in place; clearing the target first would empty the
    // source as well.
    withDoor.Assign(withDoor);
    EXPECT_EQ(withDoor.GetChildren().size(), 1u);
    EPrototype plain(withDoor);
    // The number survives while the class does not, so the type alone does not tell whether a
    // child may be used as a door.
    EXPECT_EQ(plain.GetChildren()[0]->mType, 3);
    EXPECT_EQ(plain.GetChildren()[0]->AsDoor(), nullptr);
}

// A name the terrain table does not know has no terrain behind it but is still kept as text, so
// loading and saving a prototype does not wipe it.
TEST_F(PrototypeTest, UnknownTerrainNamesAreKeptAndWrittenBack)
{
    WriteData("Prototypes/t.k7p", Utf16("<Prototype TerrainNameN=\"Swamp\" TerrainNameFB=\"water\"/>"));
    k7_loadbinary.SetInt(0);
    EPrototype p(0, BLWString(u""), Mod("Prototypes/t.k7p"), EPrototype::LoadMode::kLoad);
    EXPECT_EQ(p.GetTerrainType(0), nullptr);
    EXPECT_STREQ(p.GetTerrainTypeName(0).GetText(), "Swamp");
    // The attribute for slot 1 is absent, so the default stays; "water" in slot 2 takes the
    // table's spelling.
    EXPECT_STREQ(p.GetTerrainTypeName(1).GetText(), "Barricade");
    EXPECT_STREQ(p.GetTerrainTypeName(2).GetText(), "Water");
    ASSERT_TRUE(p.Save());
    const std::string text = Narrow(ReadData("Prototypes/t.k7p"));
    EXPECT_NE(text.find("TerrainNameN=\"Swamp\""), std::string::npos);
}

// The particle flag is judged by its text: "0" and a missing attribute mean false, and "1" and
// even "x" mean true.
TEST_F(PrototypeTest, XmlParticleFlagAndCommandsFollowTheirRules)
{
    const struct
    {
        const char* attribute;
        bool particle;
    } cases[] = {
        {"isparticle=\"0\"", false}, {"isparticle=\"1\"", true}, {"isparticle=\"x\"", true}, {"", false}};
    k7_loadbinary.SetInt(0);
    for (const auto& c : cases)
    {
        WriteData("Prototypes/p.k7p", Utf16(std::string("<Prototype ") + c.attribute + "/>"));
        EPrototype p(0, BLWString(u""), Mod("Prototypes/p.k7p"), EPrototype::LoadMode::kNoLoad);
        EXPECT_TRUE(p.Load(Mod("Prototypes/p.k7p")));
        EXPECT_EQ(p.mIsParticle, c.particle) << c.attribute;
        // Cleared before saving, since the attribute must be left out when the flag is false;
        // writing it carelessly could turn the object into a particle at the next load.
        p.mIsParticle = false;
        ASSERT_TRUE(p.Save());
        EXPECT_EQ(Narrow(ReadData("Prototypes/p.k7p")).find("isparticle"), std::string::npos);
    }
    EPrototype p(0, BLWString(u""), BLWString(u""), Mod("Prototypes/c.k7p"));
    p.AddCommand(BLString("Move"));
    // The same command in another case is not added twice, and one removal in a third spelling
    // takes it away, so the second removal finds nothing.
    p.AddCommand(BLString("MOVE"));
    EXPECT_EQ(p.GetCommands().size(), 1u);
    EXPECT_TRUE(p.RemoveCommand(BLString("move")));
    EXPECT_FALSE(p.RemoveCommand(BLString("move")));
}

// First reads bodies written directly in the prototype, then two prototypes that name a shared
// physics file, and finally saves one of those to see that it still only refers to it.
TEST_F(PrototypeTest, PhysicsDescriptionReadsThePlainFormAndFileReferences)
{
    // The file that is referred to stays in XML while the referring ones are BinaryXML, so its
    // load goes through the fallback too.
    WriteData("Prototypes/Physics/person.k7p",
              Utf16("<Prototype><PhysicsObject name=\"ref\"><RigidBody name=\"torso\">"
                    "<Geom class=\"2\" mass=\"5\" radius=\"3\"/></RigidBody></PhysicsObject></Prototype>"));
    WriteData("Prototypes/plain.k7p",
              Utf16("<Prototype><PhysicsObject Enabled=\"1\"><RigidBody><Geom class=\"1\" mass=\"10\" "
                    "width=\"4\"/><Geom mass=\"3\"/></RigidBody></PhysicsObject>"
                    "<RouterCollisions><Collision body=\"0\" geom=\"0\" collision=\"0\"/>"
                    "<Collision body=\"0\" geom=\"5\" collision=\"0\"/></RouterCollisions></Prototype>"));
    k7_loadbinary.SetInt(0);
    EPrototype plain(0, BLWString(u""), Mod("Prototypes/plain.k7p"), EPrototype::LoadMode::kLoad);
    const PhysicsObject& physics = plain.mPhysics;
    EXPECT_TRUE(physics.mEnabled);
    ASSERT_EQ(physics.mBodies.size(), 1u);
    // a geom without a class is dropped; without friction it takes twice
    // its mass
    ASSERT_EQ(physics.mBodies[0].mGeoms.size(), 1u);
    // Twice the mass of 10.
    EXPECT_FLOAT_EQ(physics.mBodies[0].mGeoms[0].mFriction, 20.0f);
    EXPECT_FLOAT_EQ(physics.mBodies[0].mRollFriction, 10.0f / 40.0f);
    EXPECT_FALSE(physics.GetCollision(0, 0));
    // The body has no geom 5, so its entry is not taken over and the pair is answered with true; a
    // negative body index gives false.
    EXPECT_TRUE(physics.GetCollision(0, 5));
    EXPECT_FALSE(physics.GetCollision(-1, 0));

    // BinaryXML files that refer to another file: the second is served from
    // the cache
    k7_loadbinary.SetInt(2);
    for (const char* name : {"a", "b"})
    {
        BinaryXMLDocument document(Mod(std::string("Prototypes/") + name + ".k7p"));
        auto* root = new BinaryXMLElement("Prototype");
        auto* element = new BinaryXMLElement("PhysicsObject");
        element->SetAttribute("FileRef", u"mod:Prototypes/Physics/person.k7p");
        element->SetAttribute("Enabled", 1);
        // the referencing element's own bodies are not read; its router
        // collisions are
        auto* own = new BinaryXMLElement("RigidBody");
        own->SetAttribute("name", u"own");
        own->LinkEndChild(new BinaryXMLElement("Geom"));
        element->LinkEndChild(own);
        root->LinkEndChild(element);
        auto* collisions = new BinaryXMLElement("RouterCollisions");
        auto* entry = new BinaryXMLElement("Collision");
        // Stated by the referring prototype itself; the check below shows that it applies to the
        // bodies brought in from the other file.
        entry->SetAttribute("body", 0);
        entry->SetAttribute("geom", 0);
        entry->SetAttribute("collision", false);
        collisions->LinkEndChild(entry);
        root->LinkEndChild(collisions);
        document.LinkEndChild(root);
        ASSERT_TRUE(document.Save());
    }
    EPrototype first(1, BLWString(u""), Mod("Prototypes/a.k7p"), EPrototype::LoadMode::kLoad);
    // The order counts: the first load has read the file, and only its removal before the second
    // proves that the bodies come from memory.
    std::filesystem::remove(Path("game/data/Prototypes/Physics/person.k7p"));
    EPrototype second(1, BLWString(u""), Mod("Prototypes/b.k7p"), EPrototype::LoadMode::kLoad);
    for (const EPrototype* p : {&first, &second})
    {
        ASSERT_EQ(p->mPhysics.mBodies.size(), 1u);
        EXPECT_EQ(std::u16string(p->mPhysics.mBodies[0].mName.GetText()), u"torso");
        EXPECT_FLOAT_EQ(p->mPhysics.mBodies[0].mGeoms[0].mRadius, 3.0f);
        // Enabled comes from the referring element, as the shared file does not state it.
        EXPECT_TRUE(p->mPhysics.mEnabled);
        EXPECT_FALSE(p->mPhysics.GetCollision(0, 0));
        EXPECT_EQ(std::u16string(p->mPhysics.mFileRef.GetText()), u"mod:Prototypes/Physics/person.k7p");
    }
    // written back as the reference only
    ASSERT_TRUE(second.SaveBinary());
    BinaryXMLDocument saved(Mod("Prototypes/b.k7p"));
    ASSERT_TRUE(saved.Load());
    const BinaryXMLElement* element = saved.RootElement()->FirstChildElement("PhysicsObject");
    ASSERT_NE(element, nullptr);
    // Writing the bodies here as well would give the prototype its own copy, which would no longer
    // follow the shared file.
    EXPECT_EQ(element->FirstChildElement("RigidBody"), nullptr);
    // The collision entries are written out, since they belong to this prototype and the shared
    // file does not have them.
    EXPECT_NE(saved.RootElement()->FirstChildElement("RouterCollisions")->FirstChildElement("Collision"),
              nullptr);
}
