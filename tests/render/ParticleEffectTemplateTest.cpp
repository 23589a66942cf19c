// Particle effect files: the curves, the reader's element table with its
// defaults and fallbacks, the writer and the round trip between them, and
// the nesting check.

#include "ParticleTestFiles.h"

#include "render/ParticleCurve.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace
{

using particletest::ParticleFiles;

// The count is taken from the list even when it is longer than the ten places of the curve, while
// at most ten values are copied. Places without a value keep what a new curve holds.
ParticleCurve Curve(float scale, std::vector<float> values)
{
    ParticleCurve curve;
    curve.mScale = scale;
    curve.mCount = static_cast<int32_t>(values.size());
    for (size_t i = 0; i < values.size() && i < 10; ++i)
        curve.mValues[i] = values[i];
    return curve;
}

TEST(ParticleCurve, EvaluatesByItsFourRules)
{
    const std::vector<float> ten = {0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f};
    struct Case
    {
        const char* what;
        ParticleCurve curve;
        float t;
        float expected;
    };
    // The position between values is t times the count less one, and the blended value is then
    // multiplied by the scale. Three values at 0.75 give position 1.5, halfway between 10 and 20,
    // so 15. Ten values at 0.5 give position 4.5, and 4.5 times the scale of 0.5 is 2.25.
    const Case cases[] = {
        {"before birth is the first value", Curve(2.0f, {3.0f, 5.0f, 7.0f}), -0.5f, 6.0f},
        {"at birth", Curve(2.0f, {3.0f, 5.0f, 7.0f}), 0.0f, 6.0f},
        {"at death is the last value", Curve(2.0f, {3.0f, 5.0f, 7.0f}), 1.0f, 14.0f},
        {"past death", Curve(2.0f, {3.0f, 5.0f, 7.0f}), 3.0f, 14.0f},
        {"two values blend linearly", Curve(10.0f, {1.0f, 3.0f}), 0.25f, 15.0f},
        {"three values: the second half", Curve(1.0f, {0.0f, 10.0f, 20.0f}), 0.75f, 15.0f},
        {"three values: exactly the middle one", Curve(1.0f, {0.0f, 10.0f, 4.0f}), 0.5f, 10.0f},
        {"ten values between the 4th and 5th", Curve(0.5f, ten), 0.5f, 2.25f},
        {"ten values just before death", Curve(1.0f, ten), 0.999f, 8.991f},
        {"one value is constant", Curve(4.0f, {2.0f}), 0.6f, 8.0f},
        {"no values: the first value everywhere", Curve(4.0f, {}), 0.6f, 0.0f},
        {"no values at death: never index -1", Curve(4.0f, {}), 1.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-4f);
    }
    // not a number reads as birth
    EXPECT_FLOAT_EQ(Curve(2.0f, {3.0f, 5.0f}).Evaluate(std::nanf("")), 6.0f);
}

class ParticleTemplateTest : public ParticleFiles
{
protected:
    // The layer as a "layer" element without children reads.
    static ParticleLayerDesc ChildlessLayer()
    {
        // Starts from a new layer and replaces the curves that the reader derives when their own
        // elements are absent.
        ParticleLayerDesc layer(0);
        // The arguments are the scale, the first value and the last value. Colours run from full
        // to 0 on a scale of 255, while size and speed stay constant at 100.
        layer.mColorRed = ParticleCurve(255.0f, 1.0f, 0.0f);
        layer.mColorGreen = ParticleCurve(255.0f, 1.0f, 0.0f);
        layer.mColorBlue = ParticleCurve(255.0f, 1.0f, 0.0f);
        layer.mColorAlpha = ParticleCurve(255.0f, 1.0f, 0.0f);
        layer.mNewSize = ParticleCurve(100.0f, 1.0f, 1.0f);
        layer.mNewSpeed = ParticleCurve(100.0f, 1.0f, 1.0f);
        return layer;
    }

    // Writes the given layer as an effect of its own and reads it back through the real loader. If
    // the layer count is wrong, a default layer is returned, so the caller fails on the comparison
    // instead of following a null pointer.
    ParticleLayerDesc ReadOne(const std::string& layerText, bool gameMode = false)
    {
        // The mode has to be set before the load, because the lighting of fire layers is decided
        // while the file is read.
        Manager().SetGameMode(gameMode);
        WriteEffect("one", layerText);
        ParticleEffectTemplate effect("one");
        EXPECT_TRUE(effect.Load("base:Emitters/one.xml"));
        EXPECT_EQ(effect.GetLayerCount(), 1);
        return effect.GetLayerCount() == 1 ? *effect.GetLayerDesc(0) : ParticleLayerDesc();
    }
};

TEST_F(ParticleTemplateTest, MissingElementsAndAttributesReadAsTheTableSays)
{
    struct Case
    {
        const char* what;
        const char* children;
        bool gameMode;
        // Changes a childless layer into what the row should give, so a row states just the fields
        // that its elements affect.
        std::function<void(ParticleLayerDesc&)> expect;
    };
    const Case cases[] = {
        {"no children: new-layer values with derived curves", "", false, [](ParticleLayerDesc&) {}},
        {"maxparticles without count is 0", "<maxparticles/>", false,
         [](ParticleLayerDesc& l) { l.mMaxParticles = 0; }},
        {"blending, Shape, Collision, Type, Enabled without attributes are 0",
         "<blending/><Shape/><Collision/><Type/><Enabled/>", false,
         [](ParticleLayerDesc& l)
         {
             // Blending, shape and collision are already 0 in a new layer, so type and enabled are
             // the two fields that change.
             l.mType = 0;
             l.mEnabled = false;
         }},
        {"speeds 50 and 200 without newspeed", "<speed start=\"50\" end=\"200\"/>", false,
         [](ParticleLayerDesc& l)
         {
             l.mStartSpeed = 50.0f;
             l.mEndSpeed = 200.0f;
             // The scale is the larger of the two speeds, and the values are shares of it: 50 /
             // 200 = 0.25 and 200 / 200 = 1.
             l.mNewSpeed = ParticleCurve(200.0f, 0.25f, 1.0f);
         }},
        {"sizes both 0 give a zero curve", "<size start=\"0\" end=\"0\"/>", false,
         [](ParticleLayerDesc& l)
         {
             l.mStartSize = 0.0f;
             l.mEndSize = 0.0f;
             // With both sizes 0 there is no larger one to divide by, so the scale and both values
             // must be 0.
             l.mNewSize = ParticleCurve(0.0f, 0.0f, 0.0f);
         }},
        {"a partial speed keeps the rest", "<speed end=\"300\"/>", false,
         [](ParticleLayerDesc& l)
         {
             l.mEndSpeed = 300.0f;
             // The start speed that was not given stays at 100, which makes its share 100 / 300.
             l.mNewSpeed = ParticleCurve(300.0f, 100.0f / 300.0f, 1.0f);
         }},
        {"atlas 4 x 2 holds 8 frames",
         "<textureAnimation subdivisionU=\"4\" subdivisionV=\"2\" numFrames=\"20\"/>", false,
         [](ParticleLayerDesc& l)
         {
             l.mSubdivisionU = 4;
             l.mSubdivisionV = 2;
             // The 20 frames asked for are cut to the 4 x 2 = 8 cells of the atlas.
             l.mFrameCount = 8;
         }},
        {"0 frames is 1, a subdivision below 1 is 1",
         "<textureAnimation subdivisionU=\"0\" subdivisionV=\"-3\" numFrames=\"0\"/>", false,
         [](ParticleLayerDesc&) {}},
        {"huge subdivisions do not wrap the frame limit",
         "<textureAnimation subdivisionU=\"2000000000\" subdivisionV=\"2000000000\" numFrames=\"7\"/>", false,
         [](ParticleLayerDesc& l)
         {
             // The product is 4 x 10^18, far beyond 32 bits. Had it wrapped around, the 7 frames
             // could have been cut to a wrong limit.
             l.mSubdivisionU = 2000000000;
             l.mSubdivisionV = 2000000000;
             l.mFrameCount = 7;
         }},
        {"an emitter without name", "<emitter/>", false, [](ParticleLayerDesc& l) { l.mHasEmitter = true; }},
        {"startcolor keeps the low 8 bits, missing channels are 0", "<startcolor r=\"300\"/>", false,
         [](ParticleLayerDesc& l)
         {
             // 300 less 256 is 44. The element is present, so the three missing channels read as 0
             // instead of keeping their new-layer values, alpha included. The derived curves below
             // start from these numbers.
             l.mStartColor = ParticleColor{44, 0, 0, 0};
             l.mColorRed = ParticleCurve(255.0f, 44.0f / 255.0f, 0.0f);
             l.mColorGreen = ParticleCurve(255.0f, 0.0f, 0.0f);
             l.mColorBlue = ParticleCurve(255.0f, 0.0f, 0.0f);
             l.mColorAlpha = ParticleCurve(255.0f, 0.0f, 0.0f);
         }},
        {"direction without worldspace turns it off, missing axes stay",
         "<direction worldspace=\"1\"/><direction x=\"1\" vy=\"0.5\"/>", false,
         [](ParticleLayerDesc& l)
         {
             // only the first element of a name counts
             l.mWorldSpace = true;
         }},
        {"direction x only", "<direction x=\"1\" vy=\"0.5\"/>", false,
         [](ParticleLayerDesc& l)
         {
             // The y and z of the direction and the x and z of the variation were not given and
             // keep their new-layer values, unlike the channels of a start colour.
             l.mDirection = kit::Vector(1.0f, 0.0f, 1.0f);
             l.mDirectionVariation = kit::Vector(0.2f, 0.5f, 0.2f);
         }},
        {"TexName without attribute is empty", "<TexName/>", false,
         [](ParticleLayerDesc& l) { l.mTextureName = ""; }},
        {"a written priority reads back as an integer", "<priority value=\"-1.000000\"/>", false,
         [](ParticleLayerDesc& l) { l.mPriority = -1; }},
        {"a curve of 12 values keeps 10",
         "<newsize numValues=\"12\" scale=\"2\" v0=\"1\" v9=\"9\" v10=\"10\" v11=\"11\"/>", false,
         [](ParticleLayerDesc& l)
         {
             // v1 to v8 are missing and keep the new-layer values
             l.mNewSize = Curve(2.0f, {1, 0.5f, 0, 0, 0, 0, 0, 0, 0, 9});
         }},
        {"a curve without numValues has none and keeps its scale", "<colorRed v0=\"4\"/>", false,
         [](ParticleLayerDesc& l)
         {
             // The scale stays at the 255 that the derived curve had, but without values the curve
             // evaluates as the test of the four rules shows for a count of 0.
             l.mColorRed.mCount = 0;
             l.mColorRed.mScale = 255.0f;
         }},
        {"rotation present without attributes", "<rotation/>", false,
         [](ParticleLayerDesc& l) { l.mRotation = true; }},
        {"restart present", "<restart delay=\"2\"/>", false,
         [](ParticleLayerDesc& l)
         {
             l.mRestart = true;
             l.mRestartDelay = 2.0f;
         }},
        {"invisible without stayalive", "<invisible computealways=\"0\"/>", false,
         [](ParticleLayerDesc& l) { l.mComputeAlways = false; }},
        {"luminance colours keep the low 8 bits", "<luminance type=\"2\" red=\"511\" blue=\"3\"/>", false,
         [](ParticleLayerDesc& l)
         {
             l.mLightType = 2;
             // 511 is 0x1FF, and its low eight bits are 255.
             l.mLightRed = 255;
             l.mLightBlue = 3;
         }},
        {"the game lights fire layers", "<TexName TexName=\"base:/textures/particles/fire01.dds\"/>", true,
         [](ParticleLayerDesc& l)
         {
             l.mTextureName = "base:/textures/particles/fire01.dds";
             // Three things must come together: game mode, "fire" in the texture name and no haze.
             // The two rows after this one each take one of them away and expect the lighting to
             // stay unchanged.
             l.mLighting = 2;
         }},
        {"the editor does not", "<TexName TexName=\"base:/textures/particles/fire01.dds\"/>", false,
         [](ParticleLayerDesc& l) { l.mTextureName = "base:/textures/particles/fire01.dds"; }},
        {"nor does the game light haze", "<TexName TexName=\"fire.dds\"/><haze enabled=\"1\"/>", true,
         [](ParticleLayerDesc& l)
         {
             l.mTextureName = "fire.dds";
             l.mHaze = true;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Built anew for each row, so the changes made for one row do not reach the next.
        ParticleLayerDesc expected = ChildlessLayer();
        c.expect(expected);
        EXPECT_TRUE(ReadOne(ParticleFiles::Layer(c.children), c.gameMode) == expected);
    }
}

TEST_F(ParticleTemplateTest, LayersTakeTheirListPositionAsPriority)
{
    // The middle layer has a birth rate of 7, which serves as its mark when the list is changed
    // further down.
    WriteEffect("three", Layer() + Layer("<birthrate value=\"7\"/>") + Layer(), " soft=\"1\"");
    ParticleEffectTemplate effect("three");
    ASSERT_TRUE(effect.Load("base:Emitters/three.xml"));
    ASSERT_EQ(effect.GetLayerCount(), 3);
    EXPECT_TRUE(effect.IsSoft());
    EXPECT_EQ(effect.GetLayerDesc(0)->mPriority, 0);
    // The priority is the list position with its sign turned, so later layers get smaller numbers:
    // 0, -1, -2.
    EXPECT_EQ(effect.GetLayerDesc(1)->mPriority, -1);
    EXPECT_FLOAT_EQ(effect.GetLayerDesc(1)->mBirthRate, 7.0f);
    EXPECT_EQ(effect.GetLayerDesc(2)->mPriority, -2);

    // the list operations
    ParticleLayerDesc copy(9);
    EXPECT_TRUE(effect.CopyLayerDesc(1, copy));
    EXPECT_FLOAT_EQ(copy.mBirthRate, 7.0f);
    // With three layers the last index is 2, so index 3 is refused.
    EXPECT_FALSE(effect.CopyLayerDesc(3, copy));
    effect.RemoveLayer(0);
    EXPECT_EQ(effect.GetLayerCount(), 2);
    // The marked layer has moved from index 1 to index 0, so indices held across a removal no
    // longer fit.
    EXPECT_FLOAT_EQ(effect.GetLayerDesc(0)->mBirthRate, 7.0f);
    // Two layers are left at this point, so the new one takes position 2 and with it priority -2.
    EXPECT_EQ(effect.AddLayer()->mPriority, -2);
    // Index 3 is one past the last of the three layers and gives null instead of reading beyond
    // the list.
    EXPECT_EQ(effect.GetLayerDesc(3), nullptr);
}

TEST_F(ParticleTemplateTest, BrokenFilesFailAndLeaveNoLayers)
{
    struct Case
    {
        const char* what;
        const char* text; // null: no file
        bool message;
    };
    // The row without a file has to come first, because the later rows write bad.xml and it would
    // then be found.
    const Case cases[] = {
        {"no file", nullptr, false},
        {"not XML", "<effect><layer>", false},
        {"another root", "<?xml version=\"1.0\"?><emitter><layer/></emitter>", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Drops the console lines of the row before, so the count below belongs to this row alone.
        mConsole->Forget();
        if (c.text != nullptr)
            WriteFile("game/media/Emitters/bad.xml", c.text);
        ParticleEffectTemplate effect("bad");
        // Gives the effect a layer before the load, to show that a failed load also removes what
        // was there.
        effect.AddLayer();
        EXPECT_FALSE(effect.Load("base:Emitters/bad.xml"));
        EXPECT_EQ(effect.GetLayerCount(), 0);
        EXPECT_EQ(effect.GetFileName(), "base:Emitters/bad.xml");
        // The message appears when the XML can be parsed but its root is not the expected one. A
        // missing file and broken XML fail without it.
        EXPECT_EQ(ConsoleLinesWith(
                      "?ParticleEffectTemplate::Load(\"base:Emitters/bad.xml\"): invalid emitter file"),
                  c.message ? 1u : 0u);
    }
}

// A layer with every field away from its new-layer value.
ParticleLayerDesc EveryFieldSet()
{
    // The numbers here are exact in binary and fit into the six decimals of the file, so a saved
    // and reloaded layer can be compared with plain equality. A new field needs a value of the
    // same kind, or the round trip could miss it or fail by rounding.
    ParticleLayerDesc l(0);
    l.mBirthRate = 12.5f;
    l.mRadius = kit::Vector(1.5f, 2.5f, -3.5f);
    l.mEnabled = false;
    // Differs from what a list position would give, so the test can tell a stored priority from a
    // derived one.
    l.mPriority = -7;
    l.mStartSpeed = 40.0f;
    l.mEndSpeed = 80.0f;
    l.mSpeedVariation = 5.25f;
    l.mWorldSpace = true;
    l.mDirection = kit::Vector(0.5f, -0.5f, 0.25f);
    l.mDirectionVariation = kit::Vector(0.125f, 0.375f, 0.625f);
    l.mGravity = kit::Vector(0.0f, 1.0f, -9.75f);
    l.mRotation = true;
    l.mRotationStartSpeed = 1.25f;
    l.mRotationStartVariation = 0.5f;
    l.mRotationEndSpeed = -2.0f;
    l.mRotationEndVariation = 0.75f;
    l.mDistort = true;
    l.mDistortionStart = kit::Vector(1.0f, 0.0f, 0.5f);
    l.mDistortionEnd = kit::Vector(0.0f, 2.0f, 0.25f);
    l.mStartSize = 33.0f;
    l.mStartSizeVariation = 3.0f;
    l.mEndSize = 66.0f;
    l.mEndSizeVariation = 6.0f;
    l.mSizeVariation = 1.5f;
    l.mLifetime = 4.5f;
    l.mLifetimeVariation = 0.5f;
    l.mDelay = 0.75f;
    l.mStartColor = ParticleColor{10, 20, 30, 40};
    l.mEndColor = ParticleColor{200, 210, 220, 230};
    l.mType = 0;
    l.mBlending = 1;
    l.mTextureName = "base:/textures/particles/smoke02.dds";
    l.mMaxParticles = 77;
    l.mShape = 2;
    l.mCollision = 3;
    l.mHasShader = true;
    l.mShaderName = "ripple";
    l.mRestart = true;
    l.mRestartDelay = 1.5f;
    l.mRestartDelayVariation = 0.25f;
    l.mFullInit = true;
    l.mComputeAlways = true;
    l.mStayAlive = 3.5f;
    l.mCenter = kit::Vector(4.0f, 5.0f, 6.0f);
    l.mHasEmitter = true;
    l.mEmitterName = "spark01";
    // The curves are set explicitly and do not match the start and end colours, so a reader that
    // derived them again would be noticed.
    l.mColorRed = Curve(128.0f, {0.5f, 1.0f, 0.25f});
    l.mColorGreen = Curve(64.0f, {0.125f});
    l.mColorBlue = Curve(32.0f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    l.mColorAlpha = Curve(16.0f, {0.75f, 0.5f});
    l.mAlignment = 3;
    l.mRotationRandomStart = false;
    l.mNewSize = Curve(150.0f, {0.25f, 0.5f, 0.75f, 1.0f});
    l.mNewSpeed = Curve(90.0f, {1.0f, 0.0f});
    l.mFlipU = true;
    l.mFlipV = true;
    l.mRandomFlipU = true;
    l.mRandomFlipV = true;
    l.mDetail = 3;
    l.mHaze = true;
    l.mSubdivisionU = 4;
    l.mSubdivisionV = 3;
    // Stays below the 4 x 3 = 12 cells, so the limit on frames does not change it.
    l.mFrameCount = 11;
    l.mRandomStartFrame = true;
    l.mAnimationMode = 2;
    l.mAnimationTime = 12.5f;
    l.mAnimationTimeVariation = 2.5f;
    l.mLightType = 3;
    l.mLightBlue = 1;
    l.mLightGreen = 2;
    l.mLightRed = 3;
    l.mLighting = 1;
    return l;
}

TEST_F(ParticleTemplateTest, SaveAndLoadKeepEveryField)
{
    ParticleEffectTemplate written("full");
    written.SetSoft(true);
    *written.AddLayer() = EveryFieldSet();
    ParticleLayerDesc second = EveryFieldSet();
    // 5 is positive, which a list position cannot give, so it must have come from the file.
    second.mPriority = 5;
    // the reserved fields are not in the file
    second.mReservedVector = kit::Vector(9.0f, 9.0f, 9.0f);
    second.mReservedTime = 9.0f;
    *written.AddLayer() = second;
    ASSERT_TRUE(written.Save("base:Emitters/full.xml"));
    // Puts the reserved fields back to what a new layer holds, since the reader never sees the 9s
    // and leaves them at that.
    second.mReservedVector = ParticleLayerDesc().mReservedVector;
    second.mReservedTime = 0.0f;

    ParticleEffectTemplate read("full");
    ASSERT_TRUE(read.Load("base:Emitters/full.xml"));
    EXPECT_TRUE(read.IsSoft());
    ASSERT_EQ(read.GetLayerCount(), 2);
    // Compares whole layers, so a field forgotten by the writer or by the reader shows up here
    // without a check of its own.
    EXPECT_TRUE(*read.GetLayerDesc(0) == EveryFieldSet());
    EXPECT_TRUE(*read.GetLayerDesc(1) == second);

    // the writer's forms: the priority as a float, switches as integers
    const std::string text = ReadWrittenText("game/media/Emitters/full.xml");
    // The searched pieces stop before the end of most elements, so attributes that follow them do
    // not matter.
    EXPECT_NE(text.find("<effect version=\"0.1\" soft=\"1\">"), std::string::npos);
    EXPECT_NE(text.find("<priority value=\"-7.000000\""), std::string::npos);
    EXPECT_NE(text.find("<direction worldspace=\"1\" x=\"0.500000\""), std::string::npos);
    EXPECT_NE(text.find("<distort value=\"1\""), std::string::npos);
    EXPECT_NE(text.find("stayalive=\"3.500000\""), std::string::npos);
    EXPECT_NE(text.find("<fullinit"), std::string::npos);
}

TEST_F(ParticleTemplateTest, SwitchedOffElementsAreNotWritten)
{
    ParticleEffectTemplate written("plain");
    ParticleLayerDesc* layer = written.AddLayer();
    // The stay-alive time belongs to an invisible layer that is not always computed. It is set
    // here to show in which case the writer leaves it out.
    layer->mComputeAlways = false;
    layer->mStayAlive = 3.0f;
    ParticleLayerDesc* nameless = written.AddLayer();
    // The emitter switch is on but the name is empty. The element must still be written, or the
    // switch would be lost on reading.
    nameless->mHasEmitter = true;
    nameless->mComputeAlways = false;
    ASSERT_TRUE(written.Save("base:Emitters/plain.xml"));

    const std::string text = ReadWrittenText("game/media/Emitters/plain.xml");
    // "stayalive" has no bracket because it is an attribute and not an element.
    for (const char* absent : {"<rotation", "<shader", "<restart", "<fullinit", "stayalive", "soft=\"1\""})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    EXPECT_NE(text.find("<emitter name=\"\""), std::string::npos);

    ParticleEffectTemplate read("plain");
    ASSERT_TRUE(read.Load("base:Emitters/plain.xml"));
    ASSERT_EQ(read.GetLayerCount(), 2);
    EXPECT_FALSE(read.GetLayerDesc(0)->mComputeAlways);
    // The 3 set above was never written, so the reloaded layer has 0. This value does not survive
    // a round trip when computing always is off.
    EXPECT_FLOAT_EQ(read.GetLayerDesc(0)->mStayAlive, 0.0f);
    EXPECT_TRUE(read.GetLayerDesc(1)->mHasEmitter);
    EXPECT_EQ(read.GetLayerDesc(1)->mEmitterName, "");
}

TEST_F(ParticleTemplateTest, SavingReloadsTheEffectForRunningCode)
{
    WriteEffect("edited", Layer());
    ParticleEffectTemplate* held = Manager().LoadParticleEffect("edited");
    ASSERT_EQ(held->GetLayerCount(), 1);
    // Changes the cached template itself and then saves it under the file name it was loaded from.
    held->AddLayer()->mBirthRate = 3.0f;
    ASSERT_TRUE(held->Save("base:Emitters/edited.xml"));

    // The lookup ignores case. Saving has made the manager load the file anew, so the result is
    // another object, and its second layer comes from the disk.
    ParticleEffectTemplate* reloaded = Manager().LoadParticleEffect("EDITED");
    EXPECT_NE(reloaded, held);
    ASSERT_EQ(reloaded->GetLayerCount(), 2);
    EXPECT_FLOAT_EQ(reloaded->GetLayerDesc(1)->mBirthRate, 3.0f);
    // the editor's copy is still there
    EXPECT_EQ(held->GetLayerCount(), 2);
}

TEST_F(ParticleTemplateTest, NestingOneLevelIsAllowed)
{
    WriteEffect("spark", Layer());
    WriteEffect("sparks", Layer("<emitter name=\"spark\"/>"));
    WriteEffect("showers", Layer("<emitter name=\"sparks\"/>"));
    // "sparks" names "spark", which names nothing, and that single level passes. "showers" adds a
    // second level above it and is refused.
    EXPECT_TRUE(Manager().LoadParticleEffect("sparks")->CheckNesting());
    EXPECT_FALSE(Manager().LoadParticleEffect("showers")->CheckNesting());
}

TEST_F(ParticleTemplateTest, AnEffectThatNamesItselfLoadsOnceAndIsNested)
{
    // directly, and through another effect
    WriteEffect("loop", Layer() + Layer("<emitter name=\"LOOP\"/>"));
    WriteEffect("ping", Layer("<emitter name=\"pong\"/>"));
    WriteEffect("pong", Layer("<emitter name=\"ping\"/>"));

    ParticleEffectTemplate* loop = Manager().LoadParticleEffect("loop");
    // Reaching this line already shows that the load came to an end. Both layers must be there,
    // although the effect was asked for again while it was being read.
    ASSERT_EQ(loop->GetLayerCount(), 2);
    EXPECT_FALSE(loop->CheckNesting());
    // A second request returns the same object and not a new copy.
    EXPECT_EQ(Manager().LoadParticleEffect("loop"), loop);

    ParticleEffectTemplate* ping = Manager().LoadParticleEffect("ping");
    EXPECT_EQ(ping->GetLayerCount(), 1);
    EXPECT_FALSE(ping->CheckNesting());
    // The three are loop, ping and pong. Loading ping brought in pong, and pong's reference back
    // to ping did not create a second template.
    EXPECT_EQ(Manager().GetTemplateCount(), 3);
    // An effect that is still being loaded counts as found, so the circle must not be reported as
    // a missing effect.
    EXPECT_EQ(ConsoleLinesWith("can't find effect"), 0u);
}

} // namespace
