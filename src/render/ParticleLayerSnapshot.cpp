// The particle effect snapshot: a running effect's whole state (layers with
// their descriptions, pools, attached effects, timers and flags) as one flat
// block, kept by save games. The block has no version: the reader checks
// every count, length and text against the bytes left before it allocates
// or copies, and a damaged block leaves the effect without layers.

#include "render/ParticleLayerSnapshot.h"

#include "render/ParticleEffect.h"
#include "render/ParticleLayer.h"
#include "render/ParticleManager.h"

#include <algorithm>

namespace
{

// The exact size of what PutParticle writes, used to bound a particle count by the bytes left. It
// adds up as four padded vectors of 16 bytes (64), 15 floats (60), three integers (12) less the
// colour's and two flag groups' own 4 bytes each, giving 64 + 56 + 12 + 12. A field added to
// PutParticle must change this number too.
constexpr int32_t kParticleRecordBytes = 144;
// An attached effect holds no attached effects of its own.
constexpr int32_t kMaxDepth = 1;

void PutColor(SnapshotWriter& out, const ParticleColor& c)
{
    // Four bytes in the order r, g, b, a. GetColor reads each channel in its own statement, which
    // fixes that order.
    out.U8(c.r);
    out.U8(c.g);
    out.U8(c.b);
    out.U8(c.a);
}

ParticleColor GetColor(SnapshotReader& in)
{
    ParticleColor c;
    c.r = in.U8();
    c.g = in.U8();
    c.b = in.U8();
    c.a = in.U8();
    return c;
}

void PutBox(SnapshotWriter& out, const kit::BoundingBox& box)
{
    // The maximum corner comes first in the block; GetBox must keep the same order.
    out.Vec3(box.max);
    out.Vec3(box.min);
}

kit::BoundingBox GetBox(SnapshotReader& in)
{
    kit::BoundingBox box;
    box.max = in.Vec3();
    box.min = in.Vec3();
    return box;
}

// The order of these calls is the format: nothing in the block names a field, so one added,
// dropped or moved here needs the same change in GetDescription, and older blocks would then be
// misread. The two reserved fields are included, though the XML file lacks them. Texts and curves
// vary in length, so a description has no fixed size.
void PutDescription(SnapshotWriter& out, const ParticleLayerDesc& d)
{
    out.Float(d.mBirthRate);
    out.Vec3(d.mRadius);
    out.Byte(d.mEnabled);
    out.Int(d.mPriority);
    out.Float(d.mStartSpeed);
    out.Float(d.mEndSpeed);
    out.Float(d.mSpeedVariation);
    out.Byte(d.mWorldSpace);
    out.Vec3(d.mDirection);
    out.Vec3(d.mDirectionVariation);
    out.Vec3(d.mGravity);
    out.Byte(d.mRotation);
    out.Float(d.mRotationStartSpeed);
    out.Float(d.mRotationStartVariation);
    out.Float(d.mRotationEndSpeed);
    out.Float(d.mRotationEndVariation);
    out.Byte(d.mDistort);
    out.Vec3(d.mDistortionStart);
    out.Vec3(d.mDistortionEnd);
    out.Vec3(d.mReservedVector);
    out.Float(d.mStartSize);
    out.Float(d.mStartSizeVariation);
    out.Float(d.mEndSize);
    out.Float(d.mEndSizeVariation);
    out.Float(d.mSizeVariation);
    out.Float(d.mLifetime);
    out.Float(d.mLifetimeVariation);
    out.Float(d.mDelay);
    out.Float(d.mReservedTime);
    PutColor(out, d.mStartColor);
    PutColor(out, d.mEndColor);
    out.Int(d.mType);
    out.Int(d.mBlending);
    out.Text(d.mTextureName);
    out.Int(d.mMaxParticles);
    out.Int(d.mShape);
    out.Int(d.mCollision);
    // This flag takes four bytes, the value and three zeros, where the other flags go through
    // Byte.
    const uint8_t shader[4] = {static_cast<uint8_t>(d.mHasShader ? 1 : 0), 0, 0, 0};
    out.Bytes(shader, 4);
    out.Text(d.mShaderName);
    out.Byte(d.mRestart);
    out.Float(d.mRestartDelay);
    out.Float(d.mRestartDelayVariation);
    out.Byte(d.mFullInit);
    out.Byte(d.mComputeAlways);
    out.Float(d.mStayAlive);
    out.Vec3(d.mCenter);
    out.Byte(d.mHasEmitter);
    out.Text(d.mEmitterName);
    out.Curve(d.mColorRed);
    out.Curve(d.mColorGreen);
    out.Curve(d.mColorBlue);
    out.Curve(d.mColorAlpha);
    out.Int(d.mAlignment);
    out.Byte(d.mRotationRandomStart);
    out.Curve(d.mNewSize);
    out.Curve(d.mNewSpeed);
    out.Byte(d.mFlipU);
    out.Byte(d.mFlipV);
    out.Byte(d.mRandomFlipU);
    out.Byte(d.mRandomFlipV);
    out.Int(d.mDetail);
    out.Byte(d.mHaze);
    out.Int(d.mSubdivisionU);
    out.Int(d.mSubdivisionV);
    out.Int(d.mFrameCount);
    out.Byte(d.mRandomStartFrame);
    out.Int(d.mAnimationMode);
    out.Float(d.mAnimationTime);
    out.Float(d.mAnimationTimeVariation);
    out.Int(d.mLightType);
    // The lighting mode sits between the light type and its colour, and the colour goes red,
    // green, blue, not in the order the record declares them.
    out.Int(d.mLighting);
    out.U8(d.mLightRed);
    out.U8(d.mLightGreen);
    out.U8(d.mLightBlue);
}

// Mirrors PutDescription call for call. It returns no result and does not check ranges, so the
// caller must ask in.Ok() before it uses the record and must bound the numbers it allocates from.
void GetDescription(SnapshotReader& in, ParticleLayerDesc& d)
{
    d.mBirthRate = in.Float();
    d.mRadius = in.Vec3();
    d.mEnabled = in.Byte();
    d.mPriority = in.Int();
    d.mStartSpeed = in.Float();
    d.mEndSpeed = in.Float();
    d.mSpeedVariation = in.Float();
    d.mWorldSpace = in.Byte();
    d.mDirection = in.Vec3();
    d.mDirectionVariation = in.Vec3();
    d.mGravity = in.Vec3();
    d.mRotation = in.Byte();
    d.mRotationStartSpeed = in.Float();
    d.mRotationStartVariation = in.Float();
    d.mRotationEndSpeed = in.Float();
    d.mRotationEndVariation = in.Float();
    d.mDistort = in.Byte();
    d.mDistortionStart = in.Vec3();
    d.mDistortionEnd = in.Vec3();
    d.mReservedVector = in.Vec3();
    d.mStartSize = in.Float();
    d.mStartSizeVariation = in.Float();
    d.mEndSize = in.Float();
    d.mEndSizeVariation = in.Float();
    d.mSizeVariation = in.Float();
    d.mLifetime = in.Float();
    d.mLifetimeVariation = in.Float();
    d.mDelay = in.Float();
    d.mReservedTime = in.Float();
    d.mStartColor = GetColor(in);
    d.mEndColor = GetColor(in);
    d.mType = in.Int();
    d.mBlending = in.Int();
    d.mTextureName = in.Text();
    d.mMaxParticles = in.Int();
    d.mShape = in.Int();
    d.mCollision = in.Int();
    uint8_t shader[4] = {};
    in.Bytes(shader, 4);
    // Only the first of the four bytes matters; the three after it are read to keep the position
    // right and then ignored.
    d.mHasShader = shader[0] != 0;
    d.mShaderName = in.Text();
    d.mRestart = in.Byte();
    d.mRestartDelay = in.Float();
    d.mRestartDelayVariation = in.Float();
    d.mFullInit = in.Byte();
    d.mComputeAlways = in.Byte();
    d.mStayAlive = in.Float();
    d.mCenter = in.Vec3();
    d.mHasEmitter = in.Byte();
    d.mEmitterName = in.Text();
    in.Curve(d.mColorRed);
    in.Curve(d.mColorGreen);
    in.Curve(d.mColorBlue);
    in.Curve(d.mColorAlpha);
    d.mAlignment = in.Int();
    d.mRotationRandomStart = in.Byte();
    in.Curve(d.mNewSize);
    in.Curve(d.mNewSpeed);
    d.mFlipU = in.Byte();
    d.mFlipV = in.Byte();
    d.mRandomFlipU = in.Byte();
    d.mRandomFlipV = in.Byte();
    d.mDetail = in.Int();
    d.mHaze = in.Byte();
    d.mSubdivisionU = in.Int();
    d.mSubdivisionV = in.Int();
    d.mFrameCount = in.Int();
    d.mRandomStartFrame = in.Byte();
    d.mAnimationMode = in.Int();
    d.mAnimationTime = in.Float();
    d.mAnimationTimeVariation = in.Float();
    d.mLightType = in.Int();
    d.mLighting = in.Int();
    d.mLightRed = in.U8();
    d.mLightGreen = in.U8();
    d.mLightBlue = in.U8();
}

void PutVec4(SnapshotWriter& out, const kit::Vector& v)
{
    out.Vec3(v);
    // A constant fourth component fills the vector to 16 bytes. It carries no information, and
    // GetVec4 discards it.
    out.Float(1.0f);
}

kit::Vector GetVec4(SnapshotReader& in)
{
    const kit::Vector v = in.Vec3();
    // Read for its side effect of moving past the padding; leaving it out would shift all that
    // follows by four bytes.
    in.Float();
    return v;
}

// Writes a fixed 144 bytes whatever the particle's state, dead ones included. ReadSnapshot on the
// layer relies on that size, through kParticleRecordBytes, to reject a count the block cannot
// hold.
void PutParticle(SnapshotWriter& out, const Particle& p)
{
    // Two flags and two zero bytes make a group of four; the flips further down are packed the
    // same way.
    const uint8_t head[4] = {static_cast<uint8_t>(p.alive ? 1 : 0), static_cast<uint8_t>(p.expired ? 1 : 0),
                             0, 0};
    out.Bytes(head, 4);
    PutVec4(out, p.position);
    out.Int(p.distortCopy);
    PutVec4(out, p.stretch);
    out.Float(p.rotationStartSpeed);
    out.Float(p.rotationEndSpeed);
    out.Float(p.rotationAngle);
    PutVec4(out, p.stretchComplement);
    out.Float(p.size);
    PutColor(out, p.color);
    out.Float(p.age);
    out.Float(p.startSizeOffset);
    out.Float(p.endSizeOffset);
    out.Float(p.speedOffset);
    out.Float(p.lifetime);
    PutVec4(out, p.direction);
    out.Int(p.frame);
    out.Int(p.framesLeft);
    const uint8_t flips[4] = {static_cast<uint8_t>(p.flipU ? 1 : 0), static_cast<uint8_t>(p.flipV ? 1 : 0), 0,
                              0};
    out.Bytes(flips, 4);
    out.Float(p.u0);
    out.Float(p.u1);
    out.Float(p.v0);
    out.Float(p.v1);
    out.Float(p.frameTimer);
}

void GetParticle(SnapshotReader& in, Particle& p)
{
    // Starts as zeros, so the flags have a defined value even if the read fails and leaves the
    // array alone.
    uint8_t head[4] = {};
    in.Bytes(head, 4);
    p.alive = head[0] != 0;
    p.expired = head[1] != 0;
    p.position = GetVec4(in);
    p.distortCopy = in.Int();
    p.stretch = GetVec4(in);
    p.rotationStartSpeed = in.Float();
    p.rotationEndSpeed = in.Float();
    p.rotationAngle = in.Float();
    p.stretchComplement = GetVec4(in);
    p.size = in.Float();
    p.color = GetColor(in);
    p.age = in.Float();
    p.startSizeOffset = in.Float();
    p.endSizeOffset = in.Float();
    p.speedOffset = in.Float();
    p.lifetime = in.Float();
    p.direction = GetVec4(in);
    p.frame = in.Int();
    p.framesLeft = in.Int();
    uint8_t flips[4] = {};
    in.Bytes(flips, 4);
    p.flipU = flips[0] != 0;
    p.flipV = flips[1] != 0;
    p.u0 = in.Float();
    p.u1 = in.Float();
    p.v0 = in.Float();
    p.v1 = in.Float();
    p.frameTimer = in.Float();
}

} // namespace

void SnapshotWriter::Curve(const ParticleCurve& curve)
{
    // Stores just the values in use, as raw floats: a two-value curve takes 4 bytes of count, 4 of
    // scale and 8 of values, 16 in all.
    const int32_t count = std::clamp(curve.mCount, 0, ParticleCurve::kMaxValues);
    Int(count);
    Float(curve.mScale);
    Bytes(curve.mValues, static_cast<size_t>(count) * sizeof(float));
}

void SnapshotReader::Curve(ParticleCurve& curve)
{
    const int32_t count = Int();
    const float scale = Float();
    // A bad count is refused, not clamped as in the writer, because it also sets how many bytes
    // follow; a clamped one would leave the reader at the wrong place. The curve passed in is
    // unchanged in that case.
    if (!mOk || count < 0 || count > ParticleCurve::kMaxValues)
    {
        mOk = false;
        return;
    }
    // Reset first, so values past the count are those of a new curve and not leftovers.
    curve = ParticleCurve();
    curve.mCount = count;
    curve.mScale = scale;
    Bytes(curve.mValues, static_cast<size_t>(count) * sizeof(float));
}

// Writes box, description, pool, attached effects and then the running state, the order in which
// ReadSnapshot takes them back. False means the block did not fit or an attached effect failed;
// what was written up to then stays in the buffer.
bool ParticleLayer::WriteSnapshot(SnapshotWriter& out) const
{
    PutBox(out, mBox);
    PutDescription(out, mDesc);
    out.Float(mAccumulator);
    out.Int(static_cast<int32_t>(mPool.size()));
    for (const Particle& p : mPool)
    {
        PutParticle(out, p);
        // Checked per particle so that a full buffer ends the loop early instead of running
        // through the rest of the pool.
        if (!out.Ok())
            return false;
    }
    out.Int(static_cast<int32_t>(mAttached.size()));
    for (const std::unique_ptr<ParticleEffect>& effect : mAttached)
    {
        // An empty slot is stored as a false flag and not skipped, so the effects after it keep
        // their index.
        out.Byte(effect != nullptr);
        if (effect && !effect->WriteSnapshot(out))
            return false;
    }
    out.Byte(mStopped);
    out.Byte(mPaused);
    out.Byte(mCulling);
    out.Byte(mNeedsStart);
    out.Float(mInvisibleTime);
    out.Float(mElapsed);
    out.Float(mRestartCountdown);
    // Must stay followed by exactly 15 floats: 3 of position, 3 of angles and 9 of rotation.
    // ParticleEffect::WriteSnapshot steps back over them to change this count in the finished
    // block.
    out.Int(mActiveCount);
    out.Vec3(mPosition);
    out.Vec3(mEulerAngles);
    out.Matrix(mRotation);
    return out.Ok();
}

// Rebuilds the layer through Init and then lays the stored state over it. False leaves the layer
// half filled, so the caller has to discard it, as ParticleEffect::ReadSnapshot does. depth is the
// level of the effect that owns this layer, 0 for the outermost.
bool ParticleLayer::ReadSnapshot(SnapshotReader& in, int32_t depth)
{
    const kit::BoundingBox box = GetBox(in);
    ParticleLayerDesc description;
    GetDescription(in, description);
    if (!in.Ok())
        return false;
    // the pool and mesh Init makes are paid from the reader's budget
    if (!in.TakeSlots(std::clamp(description.mMaxParticles, 1, kMaxLayerParticles)))
        return false;
    // Has to come before the rest of the state: the box, pool and counters assigned below would
    // otherwise be exposed to whatever Init sets up.
    Init(description);
    mBox = box;
    mAccumulator = in.Float();
    const int32_t n = in.Int();
    // The tests run left to right: the sign is checked before the cast to size_t, and dividing the
    // bytes left avoids a product that could overflow. With 1000 bytes left at most 6 particles
    // pass, since 1000 / 144 is 6. TakeSlots comes last, so a count already refused is not
    // charged.
    if (!in.Ok() || n < 0 || n > kMaxLayerParticles ||
        static_cast<size_t>(n) > in.Left() / static_cast<size_t>(kParticleRecordBytes) || !in.TakeSlots(n))
    {
        in.Fail();
        return false;
    }
    // Emptied before the pool below is replaced, so it holds no entries from the old one. This
    // container is not the flag mLive, which is set near the end.
    mLive_.clear();
    mPool.assign(static_cast<size_t>(n), Particle{});
    for (Particle& p : mPool)
        GetParticle(in, p);
    const int32_t m = in.Int();
    // each slot takes at least its presence byte
    if (!in.Ok() || m < 0 || m > kMaxLayerParticles || static_cast<size_t>(m) > in.Left() || !in.TakeSlots(m))
    {
        in.Fail();
        return false;
    }
    // Grows but does not shrink: slots beyond m stay as they were, and effects already in the
    // first m are reused.
    if (mAttached.size() < static_cast<size_t>(m))
        mAttached.resize(static_cast<size_t>(m));
    for (int32_t i = 0; i < m; ++i)
    {
        std::unique_ptr<ParticleEffect>& slot = mAttached[static_cast<size_t>(i)];
        if (!in.Byte())
        {
            slot.reset();
            continue;
        }
        // Reached for occupied slots alone, so a layer inside an attached effect may still list
        // empty ones. At depth 1 an occupied slot fails the read, which also bounds the recursion.
        if (depth >= kMaxDepth)
        {
            in.Fail();
            return false;
        }
        if (!slot)
        {
            slot = std::make_unique<ParticleEffect>();
            // Marked as attached before it is read, so the mark is in place while its layers are
            // built.
            slot->SetAttachedEffect(true);
        }
        if (!slot->ReadSnapshot(in, depth + 1))
            return false;
        // The current detail level replaces the one from the block; without a manager the stored
        // level remains.
        if (ParticleManager* manager = ParticleManager::GetInstance())
            slot->SetDetailLevel(manager->GetDetailLevel());
    }
    mStopped = in.Byte();
    mPaused = in.Byte();
    mCulling = in.Byte();
    mNeedsStart = in.Byte();
    mInvisibleTime = in.Float();
    mElapsed = in.Float();
    mRestartCountdown = in.Float();
    mActiveCount = in.Int();
    mPosition = in.Vec3();
    mEulerAngles = in.Vec3();
    in.Matrix(mRotation);
    // Neither flag is in the block; both follow from values just read. The active count is taken
    // as stored and not recounted from the pool, because in the first layer it may include
    // particles counted from outside.
    mLive = mActiveCount > 0;
    mEmitting = !mStopped;
    return in.Ok();
}

// Layers come first, then the effect's own state. Attached effects pass through here too, called
// from their layer with the same writer, so a nested effect lies inside its layer's part of the
// block.
bool ParticleEffect::WriteSnapshot(SnapshotWriter& out) const
{
    out.Int(GetLayerCount());
    for (const std::unique_ptr<ParticleLayer>& layer : mLayers)
    {
        // The adjustment below must follow this call directly, while the first layer's tail is the
        // last thing written. It reaches back 4 + 60 = 64 bytes: with 12 active in the layer and 5
        // from outside, the stored count becomes 17.
        if (!layer->WriteSnapshot(out))
            return false;
        // a count set from outside travels as the first layer's active
        // count (the layer tail's int32 before its 15 floats)
        if (layer == mLayers.front())
            out.AddToIntBefore(4 + 15 * 4, mParticles);
    }
    out.Vec3(mPosition);
    out.Vec3(mEulerAngles);
    out.Matrix(mRotation);
    // Maximum before minimum, as in PutBox.
    out.Vec3(mBox.max);
    out.Vec3(mBox.min);
    out.Byte(mVisibilityCulling);
    out.Byte(mPaused);
    out.Byte(mFinished);
    const ParticleState& s = mAsParticle;
    out.Float(s.age);
    out.Float(s.lifetime);
    out.Float(s.speedOffset);
    out.Vec3(s.direction);
    out.Vec3(s.angles);
    out.Vec3(s.spinStart);
    out.Vec3(s.spinEnd);
    out.Byte(s.expired);
    out.Byte(s.alive);
    out.Float(mPriorityScale);
    out.Int(mPriorityOffset);
    out.Byte(mUpdateSkipped);
    out.Int(mDetailLevel);
    out.Byte(mDestroyWhenFinished);
    return out.Ok();
}

// Old layers go first, so a failed read leaves the effect with none instead of a mix of old and
// new. Other members may already have been overwritten by then.
bool ParticleEffect::ReadSnapshot(SnapshotReader& in, int32_t depth)
{
    mLayers.clear();
    const int32_t count = in.Int();
    // A layer takes more than one byte, so a count above the bytes left cannot be genuine. Nothing
    // is reserved from it; layers are made one at a time as their data proves readable.
    if (!in.Ok() || count < 0 || static_cast<size_t>(count) > in.Left())
    {
        in.Fail();
        return false;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        auto layer = std::make_unique<ParticleLayer>(this);
        // The depth is passed on unchanged, as a layer belongs to its effect's level; it rises
        // when the layer reads an attached effect.
        if (!layer->ReadSnapshot(in, depth))
        {
            mLayers.clear();
            return false;
        }
        mLayers.push_back(std::move(layer));
    }
    mPosition = in.Vec3();
    mEulerAngles = in.Vec3();
    in.Matrix(mRotation);
    mBox.max = in.Vec3();
    mBox.min = in.Vec3();
    mVisibilityCulling = in.Byte();
    mPaused = in.Byte();
    mFinished = in.Byte();
    ParticleState& s = mAsParticle;
    s.age = in.Float();
    s.lifetime = in.Float();
    s.speedOffset = in.Float();
    s.direction = in.Vec3();
    s.angles = in.Vec3();
    s.spinStart = in.Vec3();
    s.spinEnd = in.Vec3();
    s.expired = in.Byte();
    s.alive = in.Byte();
    mPriorityScale = in.Float();
    mPriorityOffset = in.Int();
    mUpdateSkipped = in.Byte();
    mDetailLevel = in.Int();
    mDestroyWhenFinished = in.Byte();
    // One check covers the whole tail, which relies on a failure staying set in the reader.
    if (!in.Ok())
    {
        mLayers.clear();
        return false;
    }
    // the count set from outside came back in the first layer
    mParticles = 0;
    for (const std::unique_ptr<ParticleLayer>& layer : mLayers)
    {
        // Comes after the detail level and the final check, so none of this effect's own layers is
        // shown from a block whose tail could not be read.
        if (IsWithinDetail(*layer))
            layer->Show();
    }
    return true;
}

// Returns the number of bytes used, or -1 for a null buffer, a negative capacity or a snapshot
// that does not fit. After -1 the buffer may hold part of a snapshot and must not be kept.
int32_t ParticleEffect::WriteSnapshot(void* buffer, int32_t capacity) const
{
    if (buffer == nullptr || capacity < 0)
        return -1;
    SnapshotWriter out(static_cast<uint8_t*>(buffer), static_cast<size_t>(capacity));
    if (!WriteSnapshot(out))
        return -1;
    return static_cast<int32_t>(out.Written());
}

// Returns the bytes consumed, which may be fewer than size: data after the snapshot is not an
// error, so a caller can go on from there. On -1 the effect has no layers, for null data just as
// for a damaged block.
int32_t ParticleEffect::ReadSnapshot(const void* data, int32_t size)
{
    if (data == nullptr || size < 0)
    {
        mLayers.clear();
        return -1;
    }
    SnapshotReader in(static_cast<const uint8_t*>(data), static_cast<size_t>(size));
    // Starts at depth 0, which allows one level of attached effects below this one.
    if (!ReadSnapshot(in, 0))
        return -1;
    return static_cast<int32_t>(in.Read());
}
