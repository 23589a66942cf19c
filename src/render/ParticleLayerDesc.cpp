/*
 * Converts a particle layer record to and from the child elements of one XML element. ReadElement
 * pulls values through small typed readers, builds curves the file lacks from start and end values
 * read earlier, bounds the texture grid and last adjusts the lighting for the game. WriteElement
 * appends children under the same names, so that its output reads back through ReadElement. Some
 * flags travel as the mere presence of an element, so the two methods must agree on which elements
 * may be left out. No state is kept between calls; everything lives in the record.
 */
#include "render/ParticleLayerDesc.h"

#include "ge_baselib/BLCharCase.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/BLXmlDocument.h"

#include <algorithm>
#include <cstring>

namespace
{

// ---- reading ----
// A missing attribute leaves its field as it was; the "...OrZero" forms set
// 0 instead.

void ReadFloat(const BLXmlElement& element, const char* name, float& field)
{
    if (const char16_t* text = element.Attribute(name))
        field = static_cast<float>(BLWtof(text));
}

void ReadInt(const BLXmlElement& element, const char* name, int32_t& field)
{
    // The number lands in a local first, so field keeps its old value when the attribute is
    // missing, whatever the lookup does with its output argument.
    int32_t value = 0;
    if (element.Attribute(name, &value) != nullptr)
        field = value;
}

void ReadIntOrZero(const BLXmlElement& element, const char* name, int32_t& field)
{
    // Zeroed before the lookup, so a missing attribute ends as 0 and an earlier or default value
    // does not survive.
    field = 0;
    element.Attribute(name, &field);
}

void ReadBool(const BLXmlElement& element, const char* name, bool& field)
{
    // Any nonzero integer counts as true, so "2" and "-1" both set the flag.
    int32_t value = 0;
    if (element.Attribute(name, &value) != nullptr)
        field = value != 0;
}

void ReadBoolOrZero(const BLXmlElement& element, const char* name, bool& field)
{
    int32_t value = 0;
    element.Attribute(name, &value);
    field = value != 0;
}

// the low 8 bits of the integer
void ReadByte(const BLXmlElement& element, const char* name, uint8_t& field)
{
    // Out-of-range numbers wrap instead of saturating: 300 is stored as 44 and -1 as 255.
    int32_t value = 0;
    if (element.Attribute(name, &value) != nullptr)
        field = static_cast<uint8_t>(value & 0xff);
}

void ReadByteOrZero(const BLXmlElement& element, const char* name, uint8_t& field)
{
    int32_t value = 0;
    element.Attribute(name, &value);
    field = static_cast<uint8_t>(value & 0xff);
}

std::string ReadText(const BLXmlElement& element, const char* name)
{
    // A missing attribute gives an empty string, not the field's old value. Callers that want a
    // default must test for the element themselves, as ReadElement does for the texture.
    const char16_t* text = element.Attribute(name);
    return text != nullptr ? std::string(BLWString(text).ToNarrow().GetText()) : std::string();
}

void ReadVector(const BLXmlElement& element, const char* x, const char* y, const char* z, kit::Vector& field)
{
    // The components are independent: an element that has just "y" changes y and leaves x and z at
    // what the record held.
    ReadFloat(element, x, field.x);
    ReadFloat(element, y, field.y);
    ReadFloat(element, z, field.z);
}

void ReadColor(const BLXmlElement& element, ParticleColor& color)
{
    // A channel left out becomes 0, so a colour element without "a" ends with alpha 0 even though
    // the record's default start colour is opaque.
    ReadByteOrZero(element, "r", color.r);
    ReadByteOrZero(element, "g", color.g);
    ReadByteOrZero(element, "b", color.b);
    ReadByteOrZero(element, "a", color.a);
}

// False when the element is missing (the caller's fallback applies).
bool ReadCurve(const BLXmlElement& layer, const char* name, ParticleCurve& curve)
{
    const BLXmlElement* element = layer.FirstChildElement(name);
    if (element == nullptr)
        return false;
    // Without "numValues" the count is 0 and no value is read, but the function still returns
    // true: an empty curve element suppresses the fallback.
    ReadIntOrZero(*element, "numValues", curve.mCount);
    // more values than the curve holds: the first ten are kept
    curve.mCount = std::clamp(curve.mCount, 0, ParticleCurve::kMaxValues);
    // "scale" and the single values keep what the curve already held when their attributes are
    // missing. The names run v0, v1 and so on up to the clamped count, which keeps the index
    // inside mValues.
    ReadFloat(*element, "scale", curve.mScale);
    for (int32_t i = 0; i < curve.mCount; ++i)
        ReadFloat(*element, BLString::Formatted("v%d", i).GetText(), curve.mValues[i]);
    return true;
}

// Start and end as a two-value curve under the larger of them; both 0 give
// scale 0 and values 0.
ParticleCurve FallbackCurve(float start, float end)
{
    // Dividing by the larger value puts it at 1: start 50 and end 100 give scale 100 with values
    // 0.5 and 1. Equal ends of 100 give scale 100 and values 1 and 1, which multiply out the same
    // as the record's default of 200 with 0.5 and 0.5.
    const float scale = std::max(start, end);
    // Leaves before the divisions below, which would otherwise produce NaN for two zeros.
    if (scale == 0.0f)
        return ParticleCurve(0.0f, 0.0f, 0.0f);
    return ParticleCurve(scale, start / scale, end / scale);
}

ParticleCurve ColorFallback(uint8_t start, uint8_t end)
{
    // The scale is fixed at 255 and not taken from the larger end, so black needs no special case.
    // A start of 51 and an end of 255 become 0.2 and 1.
    return ParticleCurve(255.0f, static_cast<float>(start) / 255.0f, static_cast<float>(end) / 255.0f);
}

// ---- writing ----

void WriteFloat(BLXmlElement& element, const char* name, float value)
{
    // "%f" keeps six decimals, so a fraction finer than a millionth is lost and a record read back
    // need not compare equal to the one written.
    element.SetAttribute(name, BLString::Formatted("%f", static_cast<double>(value)).GetText());
}

void WriteInt(BLXmlElement& element, const char* name, int32_t value)
{
    element.SetAttribute(name, BLString::Formatted("%i", value).GetText());
}

void WriteVector(BLXmlElement& element, const char* x, const char* y, const char* z, const kit::Vector& v)
{
    WriteFloat(element, x, v.x);
    WriteFloat(element, y, v.y);
    WriteFloat(element, z, v.z);
}

BLXmlElement& AddChild(BLXmlElement& layer, const char* name)
{
    // The local dies on return, so the reference has to be to the node InsertEndChild hands back.
    // Callers therefore add the element first and set its attributes through that reference.
    BLXmlElement child(name);
    return *layer.InsertEndChild(child)->ToElement();
}

void WriteColor(BLXmlElement& layer, const char* name, const ParticleColor& color)
{
    BLXmlElement& element = AddChild(layer, name);
    // The channels widen to int32_t and are written as decimal numbers, not as characters.
    WriteInt(element, "r", color.r);
    WriteInt(element, "g", color.g);
    WriteInt(element, "b", color.b);
    WriteInt(element, "a", color.a);
}

void WriteCurve(BLXmlElement& layer, const char* name, const ParticleCurve& curve)
{
    BLXmlElement& element = AddChild(layer, name);
    // The same clamped count goes into "numValues" and bounds the loop, so the announced number
    // matches the v attributes written and mValues is not overrun.
    const int32_t count = std::clamp(curve.mCount, 0, ParticleCurve::kMaxValues);
    WriteInt(element, "numValues", count);
    WriteFloat(element, "scale", curve.mScale);
    for (int32_t i = 0; i < count; ++i)
        WriteFloat(element, BLString::Formatted("v%d", i).GetText(), curve.mValues[i]);
}

} // namespace

// Defaulted, so a field added to the record joins the comparison without a change here. Floats
// compare exactly, and a NaN in a compared field makes a record unequal even to itself.
bool ParticleLayerDesc::operator==(const ParticleLayerDesc& other) const = default;

// Meant for a record that already holds its defaults, since many fields stay untouched when their
// element is missing. The order of steps matters: colours, sizes and speeds come before the curves
// derived from them, and the texture name and haze flag before the closing fire test. That test
// overrides the file's "lighting" value and matches "fire" anywhere in the path, in lower case.
void ParticleLayerDesc::ReadElement(const BLXmlElement& layer, bool gameMode)
{
    if (const BLXmlElement* e = layer.FirstChildElement("birthrate"))
        ReadFloat(*e, "value", mBirthRate);
    // The writer stores the priority as a float with decimals, yet it is read as an integer; the
    // digits after the point are dropped.
    if (const BLXmlElement* e = layer.FirstChildElement("priority"))
        ReadInt(*e, "value", mPriority); // "-1.000000" reads -1
    if (const BLXmlElement* e = layer.FirstChildElement("radius"))
        ReadVector(*e, "x", "y", "z", mRadius);
    if (const BLXmlElement* e = layer.FirstChildElement("speed"))
    {
        ReadFloat(*e, "start", mStartSpeed);
        ReadFloat(*e, "end", mEndSpeed);
        ReadFloat(*e, "variation", mSpeedVariation);
    }
    if (const BLXmlElement* e = layer.FirstChildElement("direction"))
    {
        // An element that has no "worldspace" turns the flag off, while missing vector components
        // keep their values.
        ReadBoolOrZero(*e, "worldspace", mWorldSpace);
        ReadVector(*e, "x", "y", "z", mDirection);
        ReadVector(*e, "vx", "vy", "vz", mDirectionVariation);
    }
    const BLXmlElement* rotation = layer.FirstChildElement("rotation");
    // The element's presence is the flag; it has no attribute for on or off. Without it the flag
    // goes false and the speeds stay as they were.
    mRotation = rotation != nullptr;
    if (rotation != nullptr)
    {
        ReadFloat(*rotation, "startspeed", mRotationStartSpeed);
        ReadFloat(*rotation, "startvar", mRotationStartVariation);
        ReadFloat(*rotation, "endspeed", mRotationEndSpeed);
        ReadFloat(*rotation, "endvar", mRotationEndVariation);
        ReadBool(*rotation, "randomStart", mRotationRandomStart);
    }
    if (const BLXmlElement* e = layer.FirstChildElement("gravity"))
        ReadVector(*e, "x", "y", "z", mGravity);
    if (const BLXmlElement* e = layer.FirstChildElement("distort"))
        ReadBoolOrZero(*e, "value", mDistort);
    // Separate from "distort" above: that element switches the effect, this one carries the two
    // vectors, and either may appear alone.
    if (const BLXmlElement* e = layer.FirstChildElement("distortion"))
    {
        ReadVector(*e, "sx", "sy", "sz", mDistortionStart);
        ReadVector(*e, "ex", "ey", "ez", mDistortionEnd);
    }
    if (const BLXmlElement* e = layer.FirstChildElement("size"))
    {
        ReadFloat(*e, "start", mStartSize);
        ReadFloat(*e, "startvariation", mStartSizeVariation);
        ReadFloat(*e, "end", mEndSize);
        ReadFloat(*e, "endvariation", mEndSizeVariation);
        ReadFloat(*e, "variation", mSizeVariation);
    }
    if (const BLXmlElement* e = layer.FirstChildElement("lifetime"))
    {
        ReadFloat(*e, "time", mLifetime);
        ReadFloat(*e, "variation", mLifetimeVariation);
    }
    if (const BLXmlElement* e = layer.FirstChildElement("startcolor"))
        ReadColor(*e, mStartColor);
    if (const BLXmlElement* e = layer.FirstChildElement("endcolor"))
        ReadColor(*e, mEndColor);
    // "terminate" is accepted and means nothing
    if (const BLXmlElement* e = layer.FirstChildElement("maxparticles"))
        ReadIntOrZero(*e, "count", mMaxParticles);
    if (const BLXmlElement* e = layer.FirstChildElement("blending"))
        ReadIntOrZero(*e, "mode", mBlending);
    if (const BLXmlElement* e = layer.FirstChildElement("Shape"))
        ReadIntOrZero(*e, "Shape", mShape);
    if (const BLXmlElement* e = layer.FirstChildElement("Collision"))
        ReadIntOrZero(*e, "Collision", mCollision);
    if (const BLXmlElement* e = layer.FirstChildElement("Type"))
        ReadIntOrZero(*e, "Type", mType);
    if (const BLXmlElement* e = layer.FirstChildElement("Enabled"))
        ReadBoolOrZero(*e, "Enabled", mEnabled);
    const BLXmlElement* texture = layer.FirstChildElement("TexName");
    // The default texture stands in for a missing element. An element that is there but lacks its
    // attribute gives an empty name instead.
    mTextureName = texture != nullptr ? ReadText(*texture, "TexName") : std::string(kDefaultTexture);
    const BLXmlElement* shader = layer.FirstChildElement("shader");
    mHasShader = shader != nullptr;
    mShaderName = shader != nullptr ? ReadText(*shader, "name") : std::string();
    const BLXmlElement* restart = layer.FirstChildElement("restart");
    mRestart = restart != nullptr;
    // Cleared ahead of the test, so a record used before does not carry old delays into a layer
    // that has no "restart" or leaves out one of its attributes.
    mRestartDelay = 0.0f;
    mRestartDelayVariation = 0.0f;
    if (restart != nullptr)
    {
        ReadFloat(*restart, "delay", mRestartDelay);
        ReadFloat(*restart, "delayvar", mRestartDelayVariation);
    }
    if (const BLXmlElement* e = layer.FirstChildElement("delay"))
        ReadFloat(*e, "time", mDelay);
    if (const BLXmlElement* e = layer.FirstChildElement("invisible"))
    {
        ReadBool(*e, "computealways", mComputeAlways);
        // Reset because the writer leaves "stayalive" out when computealways is off; without the
        // reset a reused record would keep a stale time. If the whole element is missing, both
        // fields stay.
        mStayAlive = 0.0f;
        ReadFloat(*e, "stayalive", mStayAlive);
    }
    // Any "fullinit" element sets this, whatever attributes it has, and its absence clears it.
    mFullInit = layer.FirstChildElement("fullinit") != nullptr;
    if (const BLXmlElement* e = layer.FirstChildElement("center"))
        ReadVector(*e, "x", "y", "z", mCenter);
    const BLXmlElement* emitter = layer.FirstChildElement("emitter");
    mHasEmitter = emitter != nullptr;
    mEmitterName = emitter != nullptr ? ReadText(*emitter, "name") : std::string();

    // When a curve element is missing, the fallback replaces the curve outright, so the record's
    // default curves do not survive a read. The default alpha, for example, has three values but
    // becomes a two-value curve from the start and end alpha.
    if (!ReadCurve(layer, "colorRed", mColorRed))
        mColorRed = ColorFallback(mStartColor.r, mEndColor.r);
    if (!ReadCurve(layer, "colorGreen", mColorGreen))
        mColorGreen = ColorFallback(mStartColor.g, mEndColor.g);
    if (!ReadCurve(layer, "colorBlue", mColorBlue))
        mColorBlue = ColorFallback(mStartColor.b, mEndColor.b);
    if (!ReadCurve(layer, "colorAlpha", mColorAlpha))
        mColorAlpha = ColorFallback(mStartColor.a, mEndColor.a);
    if (const BLXmlElement* e = layer.FirstChildElement("alignment"))
        ReadIntOrZero(*e, "type", mAlignment);
    // Uses mStartSize and mEndSize as they stand now, from the file or from the defaults. A curve
    // in the file wins and leaves those two without influence on mNewSize.
    if (!ReadCurve(layer, "newsize", mNewSize))
        mNewSize = FallbackCurve(mStartSize, mEndSize);
    if (!ReadCurve(layer, "newspeed", mNewSpeed))
        mNewSpeed = FallbackCurve(mStartSpeed, mEndSpeed);
    if (const BLXmlElement* e = layer.FirstChildElement("flipTex"))
    {
        ReadBool(*e, "u", mFlipU);
        ReadBool(*e, "v", mFlipV);
        ReadBool(*e, "urand", mRandomFlipU);
        ReadBool(*e, "vrand", mRandomFlipV);
    }
    if (const BLXmlElement* e = layer.FirstChildElement("detail"))
        ReadInt(*e, "value", mDetail);
    if (const BLXmlElement* e = layer.FirstChildElement("haze"))
        ReadBool(*e, "enabled", mHaze);
    if (const BLXmlElement* e = layer.FirstChildElement("textureAnimation"))
    {
        ReadInt(*e, "subdivisionU", mSubdivisionU);
        ReadInt(*e, "subdivisionV", mSubdivisionV);
        ReadInt(*e, "numFrames", mFrameCount);
        ReadBool(*e, "startWithRandomFrame", mRandomStartFrame);
        ReadInt(*e, "animMode", mAnimationMode);
        ReadFloat(*e, "animTime", mAnimationTime);
        ReadFloat(*e, "animTimeVariation", mAnimationTimeVariation);
    }
    // Both divisions are raised to at least 1, which makes the cell count below at least 1 and
    // gives the frame count a valid range.
    mSubdivisionU = std::max(mSubdivisionU, 1);
    mSubdivisionV = std::max(mSubdivisionV, 1);
    // the product in 64 bits: two large subdivisions must not wrap
    const int64_t cells = static_cast<int64_t>(mSubdivisionU) * mSubdivisionV;
    // Limits the frames to 1 through the number of cells: a 4 by 4 grid has 16, so 20 becomes 16
    // and 0 becomes 1. The cast back cannot overflow, since the minimum is no larger than
    // mFrameCount itself.
    mFrameCount = static_cast<int32_t>(std::max<int64_t>(std::min<int64_t>(mFrameCount, cells), 1));
    if (const BLXmlElement* e = layer.FirstChildElement("luminance"))
    {
        ReadInt(*e, "type", mLightType);
        // Channels missing here keep their values, unlike those of "startcolor" and "endcolor",
        // which drop to 0.
        ReadByte(*e, "red", mLightRed);
        ReadByte(*e, "green", mLightGreen);
        ReadByte(*e, "blue", mLightBlue);
    }
    if (const BLXmlElement* e = layer.FirstChildElement("lighting"))
        ReadInt(*e, "type", mLighting);

    // the game lights fire through the renderer's particle lighting; the
    // editor shows layers as their files say
    if (gameMode && !mHaze && mTextureName.find("fire") != std::string::npos)
        mLighting = 2;
}

// Appends to layer without removing what is there, so it expects an element with no such children
// yet; the reader takes the first match and would ignore a second set. A record read with gameMode
// on may carry the fire lighting, and that value is what gets written.
void ParticleLayerDesc::WriteElement(BLXmlElement& layer) const
{
    WriteFloat(AddChild(layer, "birthrate"), "value", mBirthRate);
    // Goes out as a float, so priority -1 becomes "-1.000000", the form ReadElement accepts.
    WriteFloat(AddChild(layer, "priority"), "value", static_cast<float>(mPriority));
    WriteVector(AddChild(layer, "radius"), "x", "y", "z", mRadius);
    {
        BLXmlElement& e = AddChild(layer, "speed");
        WriteFloat(e, "start", mStartSpeed);
        WriteFloat(e, "end", mEndSpeed);
        WriteFloat(e, "variation", mSpeedVariation);
    }
    {
        BLXmlElement& e = AddChild(layer, "direction");
        WriteInt(e, "worldspace", mWorldSpace ? 1 : 0);
        WriteVector(e, "x", "y", "z", mDirection);
        WriteVector(e, "vx", "vy", "vz", mDirectionVariation);
    }
    WriteVector(AddChild(layer, "gravity"), "x", "y", "z", mGravity);
    // Left out when the flag is off, because the reader takes presence as true. The speeds of a
    // layer that does not rotate are therefore not stored.
    if (mRotation)
    {
        BLXmlElement& e = AddChild(layer, "rotation");
        WriteFloat(e, "startspeed", mRotationStartSpeed);
        WriteFloat(e, "startvar", mRotationStartVariation);
        WriteFloat(e, "endspeed", mRotationEndSpeed);
        WriteFloat(e, "endvar", mRotationEndVariation);
        WriteInt(e, "randomStart", mRotationRandomStart ? 1 : 0);
    }
    WriteInt(AddChild(layer, "distort"), "value", mDistort ? 1 : 0);
    {
        BLXmlElement& e = AddChild(layer, "distortion");
        WriteVector(e, "sx", "sy", "sz", mDistortionStart);
        WriteVector(e, "ex", "ey", "ez", mDistortionEnd);
    }
    {
        BLXmlElement& e = AddChild(layer, "size");
        WriteFloat(e, "start", mStartSize);
        WriteFloat(e, "startvariation", mStartSizeVariation);
        WriteFloat(e, "end", mEndSize);
        WriteFloat(e, "endvariation", mEndSizeVariation);
        WriteFloat(e, "variation", mSizeVariation);
    }
    {
        BLXmlElement& e = AddChild(layer, "lifetime");
        WriteFloat(e, "time", mLifetime);
        WriteFloat(e, "variation", mLifetimeVariation);
    }
    WriteColor(layer, "startcolor", mStartColor);
    WriteColor(layer, "endcolor", mEndColor);
    WriteInt(AddChild(layer, "maxparticles"), "count", mMaxParticles);
    WriteInt(AddChild(layer, "blending"), "mode", mBlending);
    WriteInt(AddChild(layer, "Shape"), "Shape", mShape);
    WriteInt(AddChild(layer, "Collision"), "Collision", mCollision);
    AddChild(layer, "TexName").SetAttribute("TexName", mTextureName.c_str());
    WriteInt(AddChild(layer, "Type"), "Type", mType);
    WriteInt(AddChild(layer, "Enabled"), "Enabled", mEnabled ? 1 : 0);
    // The flag decides, not the name: a set flag with an empty name still writes the element, and
    // it reads back as set.
    if (mHasShader)
        AddChild(layer, "shader").SetAttribute("name", mShaderName.c_str());
    if (mRestart)
    {
        BLXmlElement& e = AddChild(layer, "restart");
        WriteFloat(e, "delay", mRestartDelay);
        WriteFloat(e, "delayvar", mRestartDelayVariation);
    }
    WriteFloat(AddChild(layer, "delay"), "time", mDelay);
    {
        BLXmlElement& e = AddChild(layer, "invisible");
        WriteInt(e, "computealways", mComputeAlways ? 1 : 0);
        // A stay-alive time held while computealways is off is not stored and reads back as 0.
        if (mComputeAlways)
            WriteFloat(e, "stayalive", mStayAlive);
    }
    // An element without attributes is enough, as its presence is all the reader looks at.
    if (mFullInit)
        AddChild(layer, "fullinit");
    WriteVector(AddChild(layer, "center"), "x", "y", "z", mCenter);
    if (mHasEmitter)
        AddChild(layer, "emitter").SetAttribute("name", mEmitterName.c_str());
    // Curves are written even when they came from a fallback, so on the next read they are taken
    // as they are and later edits to the start and end colours no longer affect them.
    WriteCurve(layer, "colorRed", mColorRed);
    WriteCurve(layer, "colorGreen", mColorGreen);
    WriteCurve(layer, "colorBlue", mColorBlue);
    WriteCurve(layer, "colorAlpha", mColorAlpha);
    WriteInt(AddChild(layer, "alignment"), "type", mAlignment);
    WriteCurve(layer, "newsize", mNewSize);
    WriteCurve(layer, "newspeed", mNewSpeed);
    {
        BLXmlElement& e = AddChild(layer, "flipTex");
        WriteInt(e, "u", mFlipU ? 1 : 0);
        WriteInt(e, "v", mFlipV ? 1 : 0);
        WriteInt(e, "urand", mRandomFlipU ? 1 : 0);
        WriteInt(e, "vrand", mRandomFlipV ? 1 : 0);
    }
    WriteInt(AddChild(layer, "detail"), "value", mDetail);
    WriteInt(AddChild(layer, "haze"), "enabled", mHaze ? 1 : 0);
    {
        BLXmlElement& e = AddChild(layer, "textureAnimation");
        WriteInt(e, "subdivisionU", mSubdivisionU);
        WriteInt(e, "subdivisionV", mSubdivisionV);
        WriteInt(e, "numFrames", mFrameCount);
        WriteInt(e, "startWithRandomFrame", mRandomStartFrame ? 1 : 0);
        WriteInt(e, "animMode", mAnimationMode);
        WriteFloat(e, "animTime", mAnimationTime);
        WriteFloat(e, "animTimeVariation", mAnimationTimeVariation);
    }
    {
        BLXmlElement& e = AddChild(layer, "luminance");
        WriteInt(e, "type", mLightType);
        WriteInt(e, "red", mLightRed);
        WriteInt(e, "green", mLightGreen);
        WriteInt(e, "blue", mLightBlue);
    }
    WriteInt(AddChild(layer, "lighting"), "type", mLighting);
}
