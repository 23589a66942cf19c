// The prototype's "Children" element (children and fire children) and its
// "lights" element, in both file forms.

#include "game/controller/LoadTimeProfiler.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/world/EPrototypeFireChild.h"
#include "ge_baselib/BLString.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace
{

// The format goes to SetFloat with each component, so the caller picks the decimals: four for
// effect poses, two for positions, one for polygon points.
void SetVector(const PrototypeElement& e, const char* x, const char* y, const char* z, const kit::Vector& v,
               const char* xmlFormat)
{
    e.SetFloat(x, v.x, xmlFormat);
    e.SetFloat(y, v.y, xmlFormat);
    e.SetFloat(z, v.z, xmlFormat);
}

// Each component falls back by itself. With a fallback of (1, 2, 3) and just the x attribute
// present as 9, the result is (9, 2, 3).
kit::Vector GetVector(const PrototypeElement& e, const char* x, const char* y, const char* z,
                      const kit::Vector& fallback)
{
    return kit::Vector(e.FloatOr(x, fallback.x), e.FloatOr(y, fallback.y), e.FloatOr(z, fallback.z));
}

const kit::Vector kZero(0.0f, 0.0f, 0.0f);

void WriteEffect(const PrototypeElement& parent, const char* name, const PrototypeFireEffect& effect)
{
    PrototypeElement e = parent.AddChild(name);
    e.SetText("Effect", effect.mName);
    SetVector(e, "PosX", "PosY", "PosZ", effect.mOffset, "%.4f");
    SetVector(e, "RotX", "RotY", "RotZ", effect.mRotation, "%.4f");
}

// The attribute and element names here are the ones ReadFireChild asks for, so a rename must
// happen in both. The text formats also bound what survives a save: a radius of 12.34 written with
// one decimal returns as 12.3.
void WriteFireChild(const PrototypeElement& parent, const EPrototypeFireChild& fire)
{
    PrototypeElement e = parent.AddChild("FireChild");
    e.SetText("Name", fire.mName);
    SetVector(e, "PosX", "PosY", "PosZ", fire.mPosition, "%.2f");
    e.SetFloat("InnerRadius", fire.mInnerRadius, "%.1f");
    e.SetFloat("OuterRadius", fire.mOuterRadius, "%.1f");
    e.SetText("Material", fire.mMaterial);
    // Without smut data the element is left out altogether. ReadFireChild takes its absence as a
    // patch of 0 by 0 with a ray radius of 10.
    if (fire.HasSmutData())
    {
        PrototypeElement smut = e.AddChild("Smutpatch");
        smut.SetInt("width", fire.mSmutWidth);
        smut.SetInt("height", fire.mSmutHeight);
        SetVector(smut, "centerX", "centerY", "centerZ", fire.mSmutCenter, "%.2f");
        smut.SetFloat("rayradius", fire.mRayRadius, "%.2f");
        smut.SetText("smuttex", fire.mSmutTexture);
        SetVector(smut, "targetX", "targetY", "targetZ", fire.mSmutTarget, "%.2f");
    }
    // Effects go out as child elements, one per effect, which lets a fire child hold several of
    // one size. ReadFireChild adds them in element order, so the order within each size is kept.
    for (const auto& effect : fire.mSmallFires)
        WriteEffect(e, "SmallFire", *effect);
    for (const auto& effect : fire.mLargeFires)
        WriteEffect(e, "LargeFire", *effect);
    e.SetInt("ID", fire.mId);
    e.SetBool("Inhouse", fire.mInHouse);
    e.SetBool("Unlink", fire.mUnlink);
}

// Builds the fire child from its name, position, radii and material, then adds the effects, the
// flags and id, and last the smut patch. The caller owns the result. Missing attributes get
// fallbacks, so an incomplete element still yields an object.
std::unique_ptr<EPrototypeFireChild> ReadFireChild(const PrototypeElement& e)
{
    // Lives until the function returns, so the whole read runs inside it, under a label that tells
    // the binary form from the text form.
    const LoadTimeScope scope(e.IsBinary() ? "PrototypeFireChildBinaryXML" : "PrototypeFireChild");
    BLWString name;
    e.GetText("Name", name);
    const kit::Vector position = GetVector(e, "PosX", "PosY", "PosZ", kZero);
    BLString material;
    e.GetText("Material", material);
    auto fire = std::make_unique<EPrototypeFireChild>(name, position, e.FloatOr("InnerRadius", 0.0f),
                                                      e.FloatOr("OuterRadius", 0.0f), material);
    const PrototypeElement smut = e.FirstChild("Smutpatch");
    int32_t width = 0, height = 0;
    // Fallbacks for a Smutpatch that lacks these attributes: the centre is the fire child's own
    // position and the ray radius its inner radius. The values wait in locals until the patch is
    // set near the end.
    kit::Vector center = position, target = kZero;
    float rayRadius = fire->mInnerRadius;
    BLString texture;
    if (smut)
    {
        width = smut.IntOr("width", 0);
        height = smut.IntOr("height", 0);
        center = GetVector(smut, "centerX", "centerY", "centerZ", position);
        rayRadius = smut.FloatOr("rayradius", rayRadius);
        smut.GetText("smuttex", texture);
        target = GetVector(smut, "targetX", "targetY", "targetZ", kZero);
    }
    // SmallFire on the element itself selects the older form, and the child elements are then not
    // searched for effects. LargeFire as an attribute is looked at in this branch alone.
    if (e.Has("SmallFire"))
    {
        // the older form: one effect of each size as attributes
        BLString small;
        e.GetText("SmallFire", small);
        // An empty effect name counts as no effect in the binary form, but in the text form it
        // still adds one. The large effect follows the same rule and must also be present.
        if (!e.IsBinary() || !small.IsEmpty())
            fire->AddSmallFireEffect(small, GetVector(e, "SPosX", "SPosY", "SPosZ", kZero),
                                     GetVector(e, "SRotX", "SRotY", "SRotZ", kZero));
        BLString large;
        if (e.GetText("LargeFire", large) && (!e.IsBinary() || !large.IsEmpty()))
            fire->AddLargeFireEffect(large, GetVector(e, "LPosX", "LPosY", "LPosZ", kZero),
                                     GetVector(e, "LRotX", "LRotY", "LRotZ", kZero));
    }
    else
    {
        // Walks every child rather than one name, because small and large effects may be mixed.
        // Other elements, such as Smutpatch, are passed over.
        for (PrototypeElement effect = e.FirstChild(); effect; effect = effect.NextSibling())
        {
            const bool small = effect.NameIs("SmallFire");
            if (!small && !effect.NameIs("LargeFire"))
                continue;
            BLString effectName;
            effect.GetText("Effect", effectName);
            const kit::Vector offset = GetVector(effect, "PosX", "PosY", "PosZ", kZero);
            const kit::Vector rotation = GetVector(effect, "RotX", "RotY", "RotZ", kZero);
            if (small)
                fire->AddSmallFireEffect(effectName, offset, rotation);
            else
                fire->AddLargeFireEffect(effectName, offset, rotation);
        }
    }
    // Flags are written with SetBool but read as integers: nonzero is true, and a missing one is
    // false.
    fire->mInHouse = e.IntOr("Inhouse", 0) != 0;
    // A stored id of -1 is treated exactly like a missing one.
    const int32_t id = e.IntOr("ID", -1);
    // without an id the fire child keeps the one it took when built
    if (id != -1)
        fire->mId = id;
    fire->mUnlink = e.IntOr("Unlink", 0) != 0;
    if (smut)
    {
        // The size is set first and the fields are assigned after it, so the file's values are the
        // ones that stand.
        fire->SetSmutPatch({}, width, height);
        fire->mSmutCenter = center;
        fire->mSmutTarget = target;
        fire->mSmutTexture = texture;
        // The ray radius never ends below 10. A patch without rayradius and an inner radius of 4
        // gets 10; with an inner radius of 25 it gets 25.
        fire->mRayRadius = rayRadius > 10.0f ? rayRadius : 10.0f;
    }
    else
    {
        fire->SetSmutPatch({}, 0, 0);
        fire->mRayRadius = 10.0f;
    }
    // Must come after the id is settled, as it passes on the final one, whether read from the file
    // or taken when the object was built.
    EPrototypeFireChild::RaiseNextId(fire->mId);
    return fire;
}

// "%08x" text and back.
BLString FormatColor(uint32_t color)
{
    // Pads to eight digits, so 0xff8040 becomes "00ff8040"; ReadColor parses that back as base 16.
    return BLString::Formatted("%08x", color);
}

// Answers false and leaves the colour untouched when the attribute is missing. The callers here
// ignore the answer, so the value the object was constructed with stays.
bool ReadColor(const PrototypeElement& e, const char* name, uint32_t& color)
{
    if (e.IsBinary())
    {
        int32_t value = 0;
        if (!e.GetInt(name, value))
            return false;
        // Undoes the writers' cast to a signed integer: 0xff000000 is stored as -16777216 and
        // returns with the same bits.
        color = static_cast<uint32_t>(value);
        return true;
    }
    BLString text;
    if (!e.GetText(name, text))
        return false;
    // Parsing stops at the first character that is not a hex digit, and text without a leading hex
    // number gives 0, not the previous colour.
    color = static_cast<uint32_t>(std::strtoul(text.GetText(), nullptr, 16));
    return true;
}

// Appends without clearing, so the caller must pass an empty list to get just the file's points. A
// missing coordinate becomes 0.
void ReadPoints(const PrototypeElement& parent, std::vector<kit::Vector>& points)
{
    for (PrototypeElement p = parent.FirstChild("point"); p; p = p.NextSibling("point"))
        points.push_back(GetVector(p, "x", "y", "z", kZero));
}

void WritePoint(const PrototypeElement& parent, const kit::Vector& point)
{
    SetVector(parent.AddChild("point"), "x", "y", "z", point, "%.1f");
}

// One lit polygon: colour, textured, texture and the points.
std::unique_ptr<PrototypeLitPolygon> ReadLitPolygon(const PrototypeElement& e)
{
    auto polygon = std::make_unique<PrototypeLitPolygon>();
    ReadColor(e, "litpolycolor", polygon->mColor);
    polygon->mTextured = e.IntOr("textured", 0) != 0;
    // The text form replaces the constructed texture before the read; the binary form starts from
    // what the constructor gave.
    if (!e.IsBinary())
        polygon->mTexture = BLString("");
    e.GetText("texture", polygon->mTexture);
    ReadPoints(e, polygon->mPoints);
    return polygon;
}

} // namespace

// Plain children come first, then fire children. ReadChildren sorts them by element name into two
// lists, so each list keeps its own order.
void EPrototype::WriteChildren(const PrototypeElement& root) const
{
    PrototypeElement children = root.AddChild("Children");
    for (const auto& child : mChildren)
        child->Write(children);
    for (const auto& fire : mFireChildren)
        WriteFireChild(children, *fire);
}

void EPrototype::ReadChildren(const PrototypeElement& root)
{
    const PrototypeElement list = root.FirstChild("Children");
    // Without the wrapping element the children are looked for directly under the root. Elements
    // of other names there are skipped by the loop.
    const PrototypeElement parent = list ? list : root;
    for (PrototypeElement e = parent.FirstChild(); e; e = e.NextSibling())
    {
        if (e.NameIs("Child"))
        {
            // A null result means no child could be made from the element; it is dropped and the
            // loop goes on.
            if (std::unique_ptr<EPrototypeChild> child = CreateChildFromElement(e, mPath))
                mChildren.push_back(std::move(child));
        }
        else if (e.NameIs("FireChild"))
            mFireChildren.push_back(ReadFireChild(e));
    }
    // Runs once after the loop, when the fire children and their patch sizes are in place.
    ReadSmutPatches();
}

void EPrototype::WriteLights(const PrototypeElement& root) const
{
    PrototypeElement lights = root.AddChild("lights");
    for (const auto& light : mLights)
    {
        PrototypeElement e = lights.AddChild("light");
        e.SetInt("id", light->mId);
        e.SetBool("radiate", light->mRadiate);
        e.SetBool("corona", light->mCorona);
        e.SetBool("billboard", light->mBillboard);
        // both forms carry the vision light
        e.SetBool("visionlight", light->mVisionLight);
        e.SetFloat("visionlightintens", light->mVisionLightIntensity, "%.2f");
        e.SetFloat("visionlightzoffset", light->mVisionLightZOffset, "%.2f");
        // One text attribute holds the three numbers: (1.5, -2, 0) becomes "1.5, -2.0, 0.0", which
        // ReadLights scans back.
        e.SetText("offset", BLString::Formatted("%.1f, %.1f, %.1f", static_cast<double>(light->mOffset.x),
                                                static_cast<double>(light->mOffset.y),
                                                static_cast<double>(light->mOffset.z)));
        e.SetFloat("flashfreq", light->mFlashFrequency, "%.2f");
        e.SetFloat("flashoffs", light->mFlashOffset, "%.2f");
        e.SetFloat("coronasize", light->mCoronaSize, "%.2f");
        // Must match ReadColor, which expects an integer in the binary form and hex text
        // otherwise.
        if (e.IsBinary())
            e.SetInt("color", static_cast<int32_t>(light->mColor));
        else
            e.SetText("color", FormatColor(light->mColor));
        e.SetText("lightmap", light->mLightMap);
        e.SetText("coronatex", light->mCoronaTexture);
        e.SetBool("capintensity", light->mCapIntensity);
        e.SetFloat("ilimit", light->mIntensityLimit, "%.2f");
        e.SetInt("lighttype", light->mLightType);
        e.SetInt("lightvis", light->mLightVisibility);
        e.SetInt("burnstatus", light->mBurnStatus);
        e.SetBool("brightlight", light->mBrightLight);
        e.SetBool("darklight", light->mDarkLight);
        PrototypeElement points = e.AddChild("points");
        for (const kit::Vector& point : light->mPoints)
            WritePoint(points, point);
        // Written even for a light without lit polygons, because its presence tells ReadLights
        // that this is the newer form.
        PrototypeElement polydata = e.AddChild("polydata");
        polydata.SetBool("polygon", light->mPolygon);
        for (const auto& polygon : light->mLitPolygons)
        {
            PrototypeElement p = polydata.AddChild("litpolygon");
            if (p.IsBinary())
                p.SetInt("litpolycolor", static_cast<int32_t>(polygon->mColor));
            else
                p.SetText("litpolycolor", FormatColor(polygon->mColor));
            p.SetBool("textured", polygon->mTextured);
            p.SetText("texture", polygon->mTexture);
            for (const kit::Vector& point : polygon->mPoints)
                WritePoint(p, point);
        }
    }
}

// Appends to the lights already held and raises the id counter as it goes.
void EPrototype::ReadLights(const PrototypeElement& root)
{
    const PrototypeElement list = root.FirstChild("lights");
    const PrototypeElement parent = list ? list : root;
    for (PrototypeElement e = parent.FirstChild("light"); e; e = e.NextSibling("light"))
    {
        auto light = std::make_unique<PrototypeLight>();
        // An id of 0 means none, and the light takes the counter's value. With the counter at 5, a
        // light with id 9 moves it to 10, and a following light without an id becomes 10.
        const int32_t id = e.IntOr("id", 0);
        if (id != 0)
        {
            light->mId = id;
            // Keeps id + 1 from overflowing; the largest id is accepted but leaves the counter
            // alone.
            if (id < INT32_MAX)
                mNextLightId = std::max(mNextLightId, id + 1);
        }
        else
            light->mId = mNextLightId++;
        light->mRadiate = e.IntOr("radiate", 0) != 0;
        light->mCorona = e.IntOr("corona", 0) != 0;
        light->mBillboard = e.IntOr("billboard", 0) != 0;
        light->mCapIntensity = e.IntOr("capintensity", 0) != 0;
        light->mBrightLight = e.IntOr("brightlight", 0) != 0;
        light->mDarkLight = e.IntOr("darklight", 0) != 0;
        light->mVisionLight = e.IntOr("visionlight", 0) != 0;
        e.GetFloat("flashfreq", light->mFlashFrequency);
        e.GetFloat("flashoffs", light->mFlashOffset);
        e.GetFloat("coronasize", light->mCoronaSize);
        e.GetFloat("ilimit", light->mIntensityLimit);
        e.GetFloat("visionlightintens", light->mVisionLightIntensity);
        e.GetFloat("visionlightzoffset", light->mVisionLightZOffset);
        ReadColor(e, "color", light->mColor);
        BLString offset;
        if (e.GetText("offset", offset))
        {
            // "x, y, z": older files hold whole numbers, newer ones decimals
            float v[3] = {};
            // Blanks around the commas are optional. Components that are not matched stay 0, so
            // "10, 20" gives (10, 20, 0).
            std::sscanf(offset.GetText(), "%f , %f , %f", &v[0], &v[1], &v[2]);
            light->mOffset = kit::Vector(v[0], v[1], v[2]);
        }
        light->mLightType = e.IntOr("lighttype", 0);
        light->mLightVisibility = e.IntOr("lightvis", 0);
        light->mBurnStatus = e.IntOr("burnstatus", 3);
        if (!e.IsBinary())
        {
            light->mLightMap = BLString("");
            light->mCoronaTexture = BLString("");
        }
        e.GetText("lightmap", light->mLightMap);
        e.GetText("coronatex", light->mCoronaTexture);
        if (const PrototypeElement points = e.FirstChild("points"))
        {
            // At most four points are taken and further ones are ignored. Missing points or
            // coordinates keep the light's constructed values, unlike polygon points, which fall
            // back to 0.
            int32_t k = 0;
            for (PrototypeElement p = points.FirstChild("point"); p && k < 4; p = p.NextSibling("point"), ++k)
                light->mPoints[k] = GetVector(p, "x", "y", "z", light->mPoints[k]);
        }
        // Leaves the list to the file alone: a light with neither polydata nor litpolygon ends
        // with no lit polygons.
        light->mLitPolygons.clear();
        if (const PrototypeElement polydata = e.FirstChild("polydata"))
        {
            light->mPolygon = polydata.IntOr("polygon", 0) != 0;
            for (PrototypeElement p = polydata.FirstChild("litpolygon"); p; p = p.NextSibling("litpolygon"))
                light->mLitPolygons.push_back(ReadLitPolygon(p));
        }
        else if (const PrototypeElement old = e.FirstChild("litpolygon"))
        {
            // the older form: one lit polygon directly in the light
            std::unique_ptr<PrototypeLitPolygon> polygon = ReadLitPolygon(old);
            // In the older form the light's own polylightmap, when present, wins over the texture
            // read from the litpolygon element.
            BLString texture;
            if (e.GetText("polylightmap", texture))
                polygon->mTexture = texture;
            // Here the flag sits on the litpolygon element itself. When it is 0 or missing, the
            // polygon just read is discarded.
            light->mPolygon = old.IntOr("polygon", 0) != 0;
            if (light->mPolygon)
                light->mLitPolygons.push_back(std::move(polygon));
        }
        mLights.push_back(std::move(light));
    }
}
