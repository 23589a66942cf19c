// The liquid's map record and save record.

#include "game/map/ELiquid.h"

#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "game/world/MapRecordIO.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLSystemUtils.h"

#include <cctype>
#include <string>

namespace
{

// The text the map record carries from version 262; readers pass over it.
const char* const kPropertySet = "propset";

// These replace texts of the save record that fail the checks below. ReadMapData uses none of
// them: it keeps the liquid's present name instead.
const char* const kDefaultBaseTexture = "liquid6.dds";
const char* const kDefaultNormalMap = "water_normal1.dds";
const char* const kDefaultCubeMap = "___japan_sky.dds";
const char* const kDefaultBaseTextureDir = "base:textures/water/base/";
const char* const kDefaultNormalMapDir = "base:textures/water/normal/";
const char* const kDefaultCubeMapDir = "base:textures/skyboxes/";

// Building a std::string from a null pointer is undefined, so a BLString without text becomes an
// empty string here, which both checks below refuse.
std::string TextOf(const BLString& text)
{
    return text.GetText() != nullptr ? std::string(text.GetText()) : std::string();
}

// Only the text is lowered, so the prefix must be given in lower case: "BASE:x" matches "base:",
// while a prefix "Base:" would match nothing. A text shorter than the prefix fails at its end
// instead of being read past it.
bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    for (size_t i = 0; prefix[i] != '\0'; ++i)
    {
        if (i >= text.size() ||
            std::tolower(static_cast<unsigned char>(text[i])) != static_cast<unsigned char>(prefix[i]))
            return false;
    }
    return true;
}

// A texture file name stands inside its folder: no folder parts, no
// device, not "." or "..".
bool IsPlainName(const BLString& name)
{
    const std::string text = TextOf(name);
    if (text.empty() || text == "." || text == "..")
        return false;
    // Both slashes and the colon are refused, so "liquid6.dds" passes while "sub/liquid6.dds" and
    // "base:liquid6.dds" do not.
    return text.find_first_of("/\\:") == std::string::npos;
}

// A texture folder on the "base:" or "mod:" device that never climbs out
// of it.
bool IsDeviceFolder(const BLString& folder)
{
    const std::string text = TextOf(folder);
    if (!StartsWithNoCase(text, "base:") && !StartsWithNoCase(text, "mod:"))
        return false;
    // The parts are checked from behind the device's colon. "base:textures/../x" has the parts
    // "textures", ".." and "x" and is refused at the second; "base:textures/..x" passes, as only a
    // part that is exactly ".." counts.
    size_t start = text.find(':') + 1;
    // start may equal the text's length: a folder ending in a slash, or a bare "base:", yields one
    // last empty part. substr accepts that position and throws only beyond it.
    while (start <= text.size())
    {
        const size_t end = text.find_first_of("/\\", start);
        const std::string part =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..")
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}

BLString NameOrDefault(const BLString& name, const char* fallback)
{
    return IsPlainName(name) ? name : BLString(fallback);
}

BLString FolderOrDefault(const BLString& folder, const char* fallback)
{
    return IsDeviceFolder(folder) ? folder : BLString(fallback);
}

// The negated comparison also catches NaN, which compares false with everything: it becomes 0 like
// a negative level, where a plain "level < 0" would let it through.
float ClampLevel(float level)
{
    if (!(level >= 0.0f))
        return 0.0f;
    return level > 1.0f ? 1.0f : level;
}

} // namespace

// The order of the writes is the record format, and ReadMapData reads in the same sequence, so a
// new field belongs at the end together with a higher version. The && chain runs left to right and
// stops at the first failed write. The three texture folders and mReservedFloat are not in this
// record; the save record carries them.
bool ELiquid::WriteMapData(BLFile* file)
{
    using namespace maprecord;
    if (!EActor::WriteMapData(file))
        return false;
    return WriteInt(file, kLiquidMapVersion) && mPolygon.WriteMapData(file) && WriteFloat(file, mWidth) &&
           WriteFloat(file, mBorderWidth) && WriteInt(file, mKind) && WriteStringToFile(file, mEffectName) &&
           WriteByte(file, mActive ? 1 : 0) && WriteInt(file, mReserved) &&
           WriteByte(file, mUpdateHeight ? 1 : 0) && WriteStringToFile(file, BLString(kPropertySet)) &&
           WriteFloat(file, mFlowSpeed) && WriteFloat(file, mTextureScale) &&
           WriteFloat(file, mReflectionIntensity) && WriteStringToFile(file, mBaseTexture) &&
           WriteStringToFile(file, mNormalMap) && WriteStringToFile(file, mCubeMap) &&
           WriteFloat(file, mLevel) && WriteInt(file, mPaintOrder) && WriteFloat(file, mFlowDirX) &&
           WriteFloat(file, mFlowDirY) && WriteByte(file, mFullbright ? 1 : 0);
}

bool ELiquid::ReadMapData(BLFile* file)
{
    using namespace maprecord;
    // Taken before the base class reads, so that the actor's fields can be put back when a later
    // part of the record fails.
    const MapRecordFields before = GetMapRecordFields();
    if (!EActor::ReadMapData(file))
        return false;

    // Everything is read into locals that start from the liquid's present values. A field the
    // record's version lacks therefore keeps its present value, and a failed read leaves no liquid
    // member half changed. A version 264 record, for instance, ends with the level: paint order,
    // flow direction and fullbright stay as they are. The effect name is the exception, as it
    // starts empty.
    int32_t version = 0;
    EPolygon outline;
    float width = mWidth;
    float borderWidth = mBorderWidth;
    int32_t kind = mKind;
    // older maps have no effect name
    BLString effect;
    uint8_t active = mActive ? 1 : 0;
    int32_t reserved = mReserved;
    uint8_t updateHeight = mUpdateHeight ? 1 : 0;
    BLString propertySet;
    float flow[3] = {mFlowSpeed, mTextureScale, mReflectionIntensity};
    BLString baseTexture = mBaseTexture;
    BLString normalMap = mNormalMap;
    BLString cubeMap = mCubeMap;
    float level = mLevel;
    int32_t paintOrder = mPaintOrder;
    float flowDirX = mFlowDirX;
    float flowDirY = mFlowDirY;
    uint8_t fullbright = mFullbright ? 1 : 0;

    // a damaged record fails the map, the liquid as it was
    const bool ok = ReadInt(file, version) && outline.ReadMapData(file) &&
                    (version < kLiquidMapFirstWithShape ||
                     (ReadFloat(file, width) && ReadFloat(file, borderWidth) && ReadInt(file, kind))) &&
                    (version < kLiquidMapFirstWithEffect || ReadStringFromFile(file, effect)) &&
                    (version < kLiquidMapFirstWithActive || ReadByte(file, active)) &&
                    (version < kLiquidMapFirstWithReserved || ReadInt(file, reserved)) &&
                    (version < kLiquidMapFirstWithUpdateHeight || ReadByte(file, updateHeight)) &&
                    (version < kLiquidMapFirstWithPropertySet || ReadStringFromFile(file, propertySet)) &&
                    (version < kLiquidMapFirstWithMaterial ||
                     (ReadFloat(file, flow[0]) && ReadFloat(file, flow[1]) && ReadFloat(file, flow[2]) &&
                      ReadStringFromFile(file, baseTexture) && ReadStringFromFile(file, normalMap) &&
                      ReadStringFromFile(file, cubeMap))) &&
                    (version < kLiquidMapFirstWithLevel || ReadFloat(file, level)) &&
                    (version < kLiquidMapFirstWithPaintOrder || ReadInt(file, paintOrder)) &&
                    (version < kLiquidMapFirstWithFlowDirection ||
                     (ReadFloat(file, flowDirX) && ReadFloat(file, flowDirY))) &&
                    (version < kLiquidMapFirstWithFullbright || ReadByte(file, fullbright));
    if (!ok)
    {
        RestoreMapRecordFields(before);
        return false;
    }

    mWidth = width;
    mBorderWidth = borderWidth;
    mKind = kind;
    mEffectName = effect;
    mActive = active != 0;
    mReserved = reserved;
    mUpdateHeight = updateHeight != 0;
    mFlowSpeed = flow[0];
    mTextureScale = flow[1];
    mReflectionIntensity = flow[2];
    // texture names stay inside their folders
    mBaseTexture = IsPlainName(baseTexture) ? baseTexture : mBaseTexture;
    // A refused name leaves the present one in place, unlike in SerializeFrom, which falls back to
    // a default.
    mNormalMap = IsPlainName(normalMap) ? normalMap : mNormalMap;
    mCubeMap = IsPlainName(cubeMap) ? cubeMap : mCubeMap;
    mLevel = ClampLevel(level);
    mPaintOrder = paintOrder;
    mFlowDirX = flowDirX;
    mFlowDirY = flowDirY;
    mFullbright = fullbright != 0;
    mPolygon.CopyFrom(outline);
    // This has to follow CopyFrom, so that the kind and not the outline that was read decides
    // whether the line is closed. A kind other than these two keeps the outline as copied.
    if (mKind == kKindArea)
        mPolygon.SetClosed(true);
    else if (mKind == kKindRiver)
        mPolygon.SetClosed(false);

    if (mActive)
        Rebuild();
    UpdateRenderState();
    if (IsEditorMode() && GetEditorHooks().onMapElementRead)
        GetEditorHooks().onMapElementRead(this);
    return true;
}

// The fields go out in the order in which SerializeFrom reads them. A write counts as done when it
// returns more than 0, and after the first failure ok keeps the rest from being written.
bool ELiquid::SerializeTo(EArchive* archive)
{
    if (!EActor::SerializeTo(archive) || !mPolygon.SerializeTo(archive))
        return false;
    bool ok = archive->WriteFloat(mWidth) > 0 && archive->WriteFloat(mBorderWidth) > 0 &&
              archive->WriteInt(mKind) > 0 && archive->WriteString(mEffectName) > 0 &&
              archive->WriteBool(mActive) > 0 && archive->WriteInt(mReserved) > 0 &&
              archive->WriteBool(mUpdateHeight) > 0;
    // The order of this list is that of values[0] to values[6] in SerializeFrom; change both
    // together.
    for (float value :
         {mLevel, mFlowSpeed, mFlowDirX, mFlowDirY, mTextureScale, mReflectionIntensity, mReservedFloat})
        ok = ok && archive->WriteFloat(value) > 0;
    ok = ok && archive->WriteInt(mPaintOrder) > 0 && archive->WriteBool(mFullbright) > 0;
    for (const BLString* text :
         {&mBaseTexture, &mNormalMap, &mCubeMap, &mBaseTextureDir, &mNormalMapDir, &mCubeMapDir})
        ok = ok && archive->WriteString(*text) > 0;
    return ok;
}

bool ELiquid::SerializeFrom(EArchive* archive)
{
    if (!EActor::SerializeFrom(archive))
        return false;
    EPolygon outline;
    if (!outline.SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    float width = mWidth;
    float borderWidth = mBorderWidth;
    int32_t kind = mKind;
    BLString effect;
    bool active = mActive;
    int32_t reserved = mReserved;
    bool updateHeight = mUpdateHeight;
    float values[7] = {mLevel,        mFlowSpeed,           mFlowDirX,     mFlowDirY,
                       mTextureScale, mReflectionIntensity, mReservedFloat};
    int32_t paintOrder = mPaintOrder;
    // An archive older than version 289 holds no fullbright flag. The liquid then loads with it
    // off, not with its present value.
    bool fullbright = false;
    BLString texts[6];
    in.Float(width);
    in.Float(borderWidth);
    in.Int(kind);
    in.Text(effect);
    in.Bool(active);
    in.Int(reserved);
    in.Bool(updateHeight);
    for (float& value : values)
        in.Float(value);
    in.Int(paintOrder);
    if (archive->GetVersion() >= kLiquidSaveFirstWithFullbright)
        in.Bool(fullbright);
    for (BLString& text : texts)
        in.Text(text);
    // The reader is asked once, after all the fields. Up to here only locals have been filled, so
    // a failed read changes none of the liquid's own members.
    if (!in.Ok())
        return false;

    mPolygon.CopyFrom(outline);
    mWidth = width;
    mBorderWidth = borderWidth;
    mKind = kind;
    mEffectName = effect;
    mActive = active;
    mReserved = reserved;
    mUpdateHeight = updateHeight;
    mLevel = ClampLevel(values[0]);
    mFlowSpeed = values[1];
    mFlowDirX = values[2];
    mFlowDirY = values[3];
    mTextureScale = values[4];
    mReflectionIntensity = values[5];
    mReservedFloat = values[6];
    mPaintOrder = paintOrder;
    mFullbright = fullbright;
    // only plain names inside folders of the game's own devices
    mBaseTexture = NameOrDefault(texts[0], kDefaultBaseTexture);
    mNormalMap = NameOrDefault(texts[1], kDefaultNormalMap);
    mCubeMap = NameOrDefault(texts[2], kDefaultCubeMap);
    mBaseTextureDir = FolderOrDefault(texts[3], kDefaultBaseTextureDir);
    mNormalMapDir = FolderOrDefault(texts[4], kDefaultNormalMapDir);
    mCubeMapDir = FolderOrDefault(texts[5], kDefaultCubeMapDir);
    if (mKind == kKindArea)
        mPolygon.SetClosed(true);
    else if (mKind == kKindRiver)
        mPolygon.SetClosed(false);
    mTime = 0.0f;

    const EScene* scene = EScene::GetInstance();
    // While the scene builds a network copy, neither the surface nor the material is made.
    // Otherwise Rebuild makes the material as well, but it does nothing for an inactive liquid, so
    // that case calls UpdateMaterial itself.
    if (scene == nullptr || !scene->IsBuildingNetworkCopy())
    {
        if (mActive)
            Rebuild();
        else
            UpdateMaterial();
    }
    UpdateRenderState();
    return true;
}
