#include "game/world/EDetailPolygon.h"

#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLSystemUtils.h"
#include "ge_baselib/ConsoleVar.h"
#include "ge_baselib/ConsoleVarHandle.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitShader.h"
#include "platform/kit/KitTexture.h"
#include "render/TerrainSectors.h"

#include <cstring>

using namespace maprecord;

namespace
{

kit::VertexLayout DetailLayout()
{
    kit::VertexLayout layout;
    layout.stride = static_cast<int32_t>(sizeof(DetailVertex));
    layout.positionOffset = 0;
    layout.colorOffset = 12;
    layout.texCoordOffset = 16;
    layout.texCoord2Offset = 16;
    layout.normalOffset = 24;
    return layout;
}

// The vertex as the records store it, little-endian.
void PutVertex(const DetailVertex& vertex, uint8_t* out)
{
    const float values[8] = {vertex.x, vertex.y,  vertex.z,  vertex.u,
                             vertex.v, vertex.nx, vertex.ny, vertex.nz};
    const int32_t offsets[8] = {0, 4, 8, 16, 20, 24, 28, 32};
    for (int32_t i = 0; i < 8; ++i)
        PutFloat(out + offsets[i], values[i]);
    BLPutLE32(out + 12, vertex.color);
}

DetailVertex GetVertex(const uint8_t* in)
{
    float values[8];
    const int32_t offsets[8] = {0, 4, 8, 16, 20, 24, 28, 32};
    for (int32_t i = 0; i < 8; ++i)
        values[i] = GetFloat(in + offsets[i]);
    return DetailVertex{values[0], values[1], values[2], BLGetLE32(in + 12), values[3],
                        values[4], values[5], values[6], values[7]};
}

constexpr int32_t kVertexBytes = static_cast<int32_t>(sizeof(DetailVertex));
constexpr int32_t kTriangleBytes = 3 * kVertexBytes;

} // namespace

int32_t EDetailPolygon::GetDetailLevel()
{
    static ConsoleVarHandle setting("k7_detaillevel");
    const ConsoleVar* level = setting.Get();
    return level != nullptr ? level->GetInt() : 2;
}

EDetailPolygon::EDetailPolygon() : EActor(kActorDetailPolygon)
{
    mMeshBuffer = std::make_shared<kit::MeshBuffer>();
    mMeshBuffer->AllocateVertices(DetailLayout(), 0);
    mMeshBuffer->SetPrimitiveType(kit::PrimitiveType::TriangleList);
    mMeshBuffer->SetPrimitiveCount(-1);
    mMeshObject = kit::MeshBufferObject::Create(mMeshBuffer);
    ApplyOrder(0);
    mMeshObject->SetVisibleBitmask(0);
    mOutline.SetClosed(true);
    SetTexture("detail.tga");
    RefreshEditorTechnique();
}

EDetailPolygon::~EDetailPolygon()
{
    MarkTerrain();
    if (EScene* scene = EScene::GetInstance())
        scene->GetGrid().RemoveActor(this, true);
    mImages.Release();
}

void EDetailPolygon::ApplyOrder(int32_t extra)
{
    mMeshObject->SetOrder(kRenderStage, kSortKeyBase - mOrder - extra);
}

void EDetailPolygon::SetTexture(const BLString& name)
{
    if (mMeshBuffer == nullptr)
        return;
    mTextureName = name;
    // the folder holds no "_c.tga" or "_c.dds", so only the name decides
    BLString diffuse;
    BLString normal;
    GroundTextureFiles(BLString(kTextureFolder) + name, diffuse, normal);
    mDiffuseTexture = kit::GetTextureManager().Load2DTexture(diffuse.GetText());
    mImages.Acquire(diffuse, normal);
    mMeshBuffer->SetChannelTexture(0, mDiffuseTexture);
    mMeshBuffer->SetChannelTexture(1, kit::GetTextureManager().GetNeutralNormalMap());
}

void EDetailPolygon::RefreshEditorTechnique()
{
    if (!IsEditorMode())
        return;
    BLString parameters;
    parameters.Format("gParams=%.4f,0,0,0;", mTextureScale);
    mEditorTechnique =
        kit::GetShaderLibraryManager().CreateTechnique("editor_detailpoly", parameters.GetText());
    mMeshBuffer->SetDefaultTechnique(mEditorTechnique);
}

void EDetailPolygon::Rebuild()
{
    if (IsEditorMode() || GetDetailLevel() >= 2)
    {
        if (mMode == kModeArea)
            BuildAreaMesh();
        else if (mMode == kModePath)
            BuildPathMesh();
        RefreshEditorTechnique();
        return;
    }
    mVisible = 0;
    mMeshObject->SetVisibleBitmask(0);
}

void EDetailPolygon::HideAndFree()
{
    mVisible = 0;
    mMeshObject->SetVisibleBitmask(0);
    AllocateMeshVertices(0);
}

bool EDetailPolygon::AllocateMeshVertices(int32_t count)
{
    return mMeshBuffer->AllocateVertices(DetailLayout(), count);
}

template <typename T>
void EDetailPolygon::SetAndRebuild(T& field, T value)
{
    field = value;
    Rebuild();
}

void EDetailPolygon::SetMode(int32_t mode)
{
    mMode = mode;
    if (mode == kModeArea)
        mOutline.SetClosed(true);
    else if (mode == kModePath)
        mOutline.SetClosed(false);
    Rebuild();
}

void EDetailPolygon::SetHalfWidth(float halfWidth)
{
    SetAndRebuild(mHalfWidth, halfWidth);
}

void EDetailPolygon::SetBorderWidth(float borderWidth)
{
    SetAndRebuild(mBorderWidth, borderWidth);
}

void EDetailPolygon::SetTextureScale(float scale)
{
    SetAndRebuild(mTextureScale, scale);
}

void EDetailPolygon::SetTextureOffset1(float offset)
{
    SetAndRebuild(mTextureOffset1, offset);
}

void EDetailPolygon::SetTextureOffset2(float offset)
{
    SetAndRebuild(mTextureOffset2, offset);
}

void EDetailPolygon::SetTextureRotation(float degrees)
{
    SetAndRebuild(mTextureRotation, degrees);
}

void EDetailPolygon::SetWorldAnchored(bool anchored)
{
    SetAndRebuild(mWorldAnchored, static_cast<uint8_t>(anchored ? 1 : 0));
}

void EDetailPolygon::SetNotPainted(bool notPainted)
{
    SetAndRebuild(mNotPainted, static_cast<uint8_t>(notPainted ? 1 : 0));
}

void EDetailPolygon::SetPainterOption(bool option)
{
    SetAndRebuild(mPainterOption, static_cast<uint8_t>(option ? 1 : 0));
}

void EDetailPolygon::SetBlendMode(int32_t blendMode)
{
    mBlendMode = blendMode;
    SetTexture(BLString(mTextureName));
}

void EDetailPolygon::RaiseOrder()
{
    if (mOrder < kMaxOrder)
        ++mOrder;
    ApplyOrder(0);
}

void EDetailPolygon::LowerOrder()
{
    if (mOrder > kMinOrder)
        --mOrder;
    ApplyOrder(0);
}

void EDetailPolygon::SetVisible(bool visible)
{
    const uint8_t on = visible ? 1 : 0;
    if (mVisible == on)
        return;
    mVisible = on;
    if (on)
    {
        const int32_t needed = mOutline.IsClosed() ? 3 : 2;
        if (mOutline.GetPointCount() < needed || mMeshBuffer->GetVertexCount() == 0)
            return;
    }
    mMeshObject->SetVisibleBitmask(on && GetDetailLevel() >= 2 ? 0xFFFFFFFFu : 0u);
}

kit::BoundingBox EDetailPolygon::GetPaintedBox() const
{
    const float grow = mBorderWidth + (mMode == kModePath ? mHalfWidth : 0.0f);
    kit::Vector min = mOutline.GetBoundsMin();
    kit::Vector max = mOutline.GetBoundsMax();
    min.x -= grow;
    min.y -= grow;
    max.x += grow;
    max.y += grow;
    return kit::BoundingBox(min, max);
}

void EDetailPolygon::MarkTerrain() const
{
    MarkTerrainSectorsDirty(GetPaintedBox());
}

// --- map record ---

bool EDetailPolygon::WriteMapData(BLFile* file)
{
    if (!EActor::WriteMapData(file))
        return false;
    bool ok = WriteInt(file, kDetailPolygonMapVersion) && mOutline.WriteMapData(file) &&
              WriteInt(file, mOrder) && WriteFloat(file, mHalfWidth) && WriteFloat(file, mBorderWidth) &&
              WriteInt(file, mMode) && WriteInt(file, mBlendMode) && WriteStringToFile(file, mTextureName) &&
              WriteFloat(file, mHeightOffset) && WriteByte(file, mNotPainted) &&
              WriteByte(file, mPainterOption) && WriteFloat(file, mTextureScale) &&
              WriteFloat(file, mTextureOffset1) && WriteFloat(file, mTextureOffset2) &&
              WriteFloat(file, mTextureRotation) && WriteByte(file, mWorldAnchored) &&
              WriteInt(file, GetTriangleCount());
    uint8_t bytes[kVertexBytes];
    for (size_t i = 0; ok && i < static_cast<size_t>(GetTriangleCount()) * 3; ++i)
    {
        PutVertex(mTriangles[i], bytes);
        ok = file->Write(bytes, kVertexBytes) == kVertexBytes;
    }
    return ok;
}

bool EDetailPolygon::ReadMapData(BLFile* file)
{
    if (file == nullptr)
        return false;
    // the base's fields come back when the polygon's own part is damaged
    const MapRecordFields old = GetMapRecordFields();
    auto fail = [&]
    {
        RestoreMapRecordFields(old);
        return false;
    };
    if (!EActor::ReadMapData(file))
        return false;

    int32_t version = 0;
    if (!ReadInt(file, version))
        return fail();
    EPolygon outline;
    outline.SetRecordUndo(false);
    if (!outline.ReadMapData(file))
        return fail();
    int32_t order = mOrder;
    if (version >= kDetailPolygonMapFirstWithOrder && !ReadInt(file, order))
        return fail();
    float halfWidth = 0.0f;
    float borderWidth = 0.0f;
    int32_t mode = 0;
    int32_t blendMode = 0;
    if (!ReadFloat(file, halfWidth) || !ReadFloat(file, borderWidth) || !ReadInt(file, mode) ||
        !ReadInt(file, blendMode))
        return fail();
    int32_t ignoredInt = 0;
    if (version <= kDetailPolygonMapLastWithIgnoredFields && !ReadInt(file, ignoredInt))
        return fail();
    BLString textureName;
    if (!ReadStringFromFile(file, textureName))
        return fail();
    float heightOffset = mHeightOffset;
    uint8_t ignoredByte = 0;
    if (version >= kDetailPolygonMapFirstWithHeightOffset)
    {
        if (!ReadFloat(file, heightOffset))
            return fail();
        if (version <= kDetailPolygonMapLastWithIgnoredFields && !ReadByte(file, ignoredByte))
            return fail();
    }
    uint8_t notPainted = mNotPainted;
    uint8_t painterOption = mPainterOption;
    if (version >= kDetailPolygonMapFirstWithNotPainted && !ReadByte(file, notPainted))
        return fail();
    if (version >= kDetailPolygonMapFirstWithPainterOption && !ReadByte(file, painterOption))
        return fail();
    float placement[4] = {mTextureScale, mTextureOffset1, mTextureOffset2, mTextureRotation};
    if (version >= kDetailPolygonMapFirstWithPlacement)
    {
        for (float& value : placement)
            if (!ReadFloat(file, value))
                return fail();
    }
    uint8_t worldAnchored = 0;
    if (version >= kDetailPolygonMapFirstWithWorldAnchor && !ReadByte(file, worldAnchored))
        return fail();
    std::vector<DetailVertex> triangles;
    if (version >= kDetailPolygonMapFirstWithTriangles)
    {
        int32_t count = 0;
        if (!ReadInt(file, count))
            return fail();
        // checked against the bytes left before anything is allocated
        if (count < 0 || static_cast<int64_t>(count) * kTriangleBytes > BytesLeft(file))
            return fail();
        std::vector<uint8_t> raw;
        if (!ReadBytes(file, static_cast<int64_t>(count) * kTriangleBytes, raw))
            return fail();
        triangles.resize(static_cast<size_t>(count) * 3);
        for (size_t i = 0; i < triangles.size(); ++i)
            triangles[i] = GetVertex(raw.data() + i * kVertexBytes);
    }

    // all read: the polygon takes the record
    mOutline.CopyFrom(outline);
    mOutline.SetClosed(mode != kModePath);
    mOrder = order;
    mHalfWidth = halfWidth;
    mBorderWidth = borderWidth;
    mMode = mode;
    mBlendMode = blendMode;
    mTextureName = textureName;
    mHeightOffset = heightOffset;
    mNotPainted = notPainted;
    mPainterOption = painterOption;
    mTextureScale = placement[0];
    mTextureOffset1 = placement[1];
    mTextureOffset2 = placement[2];
    mTextureRotation = placement[3];
    mWorldAnchored = worldAnchored;
    if (version < kDetailPolygonMapFirstWithTriangles)
        Rebuild();
    else
    {
        mTriangles.swap(triangles);
        UploadMesh();
    }
    SetTexture(BLString(mTextureName));
    return true;
}

// --- save game ---

bool EDetailPolygon::SerializeTo(EArchive* archive)
{
    if (!EActor::SerializeTo(archive) || !mOutline.SerializeTo(archive) ||
        !mSecondOutline.SerializeTo(archive))
        return false;
    archive->WriteFloat(mHalfWidth);
    archive->WriteFloat(mBorderWidth);
    archive->WriteInt(mMode);
    archive->WriteInt(mBlendMode);
    archive->WriteString(mTextureName);
    archive->WriteFloat(mHeightOffset);
    archive->WriteInt(mOrder);
    archive->WriteUChar(mNotPainted);
    archive->WriteUChar(mPainterOption);
    archive->WriteFloat(mTextureScale);
    archive->WriteFloat(mTextureOffset1);
    archive->WriteFloat(mTextureOffset2);
    archive->WriteFloat(mTextureRotation);
    archive->WriteUChar(mWorldAnchored);
    archive->WriteInt(GetTriangleCount());
    uint8_t bytes[kVertexBytes];
    for (size_t i = 0; i < static_cast<size_t>(GetTriangleCount()) * 3; ++i)
    {
        PutVertex(mTriangles[i], bytes);
        archive->WriteBlock(bytes, kVertexBytes);
    }
    return true;
}

bool EDetailPolygon::SerializeFrom(EArchive* archive)
{
    if (!EActor::SerializeFrom(archive))
        return false;
    EPolygon outline;
    EPolygon secondOutline;
    outline.SetRecordUndo(false);
    secondOutline.SetRecordUndo(false);
    if (!outline.SerializeFrom(archive) || !secondOutline.SerializeFrom(archive))
        return false;
    float halfWidth = mHalfWidth;
    float borderWidth = mBorderWidth;
    int32_t mode = mMode;
    int32_t blendMode = mBlendMode;
    BLString textureName = mTextureName;
    float heightOffset = mHeightOffset;
    int32_t order = mOrder;
    uint8_t notPainted = mNotPainted;
    uint8_t painterOption = mPainterOption;
    float placement[4] = {mTextureScale, mTextureOffset1, mTextureOffset2, mTextureRotation};
    uint8_t worldAnchored = mWorldAnchored;
    int32_t count = 0;
    archive->ReadFloat(&halfWidth);
    archive->ReadFloat(&borderWidth);
    archive->ReadInt(&mode);
    archive->ReadInt(&blendMode);
    archive->ReadString(&textureName);
    archive->ReadFloat(&heightOffset);
    archive->ReadInt(&order);
    archive->ReadUChar(&notPainted);
    archive->ReadUChar(&painterOption);
    for (float& value : placement)
        archive->ReadFloat(&value);
    archive->ReadUChar(&worldAnchored);
    archive->ReadInt(&count);
    // Each vertex is its own block of 36 bytes; the triangles grow only with
    // blocks that arrived, so a damaged count allocates nothing.
    std::vector<DetailVertex> triangles;
    for (int64_t i = 0; i < static_cast<int64_t>(count) * 3; ++i)
    {
        std::vector<uint8_t> bytes;
        if (!ReadArchiveBlock(archive, kVertexBytes, bytes))
            return false;
        triangles.push_back(GetVertex(bytes.data()));
    }
    mOutline.CopyFrom(outline);
    mSecondOutline.CopyFrom(secondOutline);
    mHalfWidth = halfWidth;
    mBorderWidth = borderWidth;
    mMode = mode;
    mBlendMode = blendMode;
    mTextureName = textureName;
    mHeightOffset = heightOffset;
    mOrder = order;
    mNotPainted = notPainted;
    mPainterOption = painterOption;
    mTextureScale = placement[0];
    mTextureOffset1 = placement[1];
    mTextureOffset2 = placement[2];
    mTextureRotation = placement[3];
    mWorldAnchored = worldAnchored;
    mTriangles.swap(triangles);
    UploadMesh();
    SetTexture(BLString(mTextureName));
    return true;
}

// --- the scene's detail polygons ---

bool EDetailPolygon::DoubleScalingCommand(const BLString&)
{
    EScene* scene = EScene::GetInstance();
    const EScene::ActorMap* polygons = scene != nullptr ? scene->GetMapOfKind(kActorDetailPolygon) : nullptr;
    if (polygons == nullptr)
        return true;
    for (auto* node = polygons->First(); node != nullptr; node = polygons->Next(node))
    {
        EDetailPolygon* polygon = EActor::AsDetailPolygon(node->mValue);
        if (polygon == nullptr)
            continue;
        polygon->mTextureScale *= 2.0f;
        polygon->Rebuild();
    }
    return true;
}

void EDetailPolygon::RebuildAllInScene()
{
    EScene* scene = EScene::GetInstance();
    const EScene::ActorMap* polygons = scene != nullptr ? scene->GetMapOfKind(kActorDetailPolygon) : nullptr;
    if (polygons == nullptr)
        return;
    for (auto* node = polygons->First(); node != nullptr; node = polygons->Next(node))
        if (EDetailPolygon* polygon = EActor::AsDetailPolygon(node->mValue))
            polygon->Rebuild();
}
