// The effect snapshot save games keep: its layout, a write and read that
// keep every particle, timer and flag, and damaged or cut blocks refused
// without harm.

#include "ParticleTestFiles.h"

#include "render/ParticleRandom.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace
{

using particletest::ParticleFiles;

// Turns particle effects into byte blocks and back, and checks the bytes as well as the restored
// state. Templates become effects through Manager(), a few updates fill their pools, and Write
// returns the block trimmed to its length. Tests then look at computed offsets, hand the block to
// ReadSnapshot of an empty effect, or first cut it or overwrite one count. The offsets build on
// each other from the front, and on the tail sizes from the back, so a change of the layout moves
// several of them together.
const kit::Vector kInView(500.0f, 0.0f, 0.0f);

// The texture, shader and emitter name lengths of the first layer of an
// effect block, by the layout: count (4), the layer's box (24), then the
// description's fields before each text.
constexpr size_t kDescription = 4 + 24;
// These three offsets, 204, 224 and 256, hold for a first layer whose earlier names are empty. A
// name's bytes follow its length, so a texture name of three characters moves the shader length to
// 227.
constexpr size_t kTextureLength = kDescription + 176;
constexpr size_t kShaderLength = kDescription + 196;
constexpr size_t kEmitterLength = kDescription + 228;

// Copies the bytes because an offset need not be a multiple of four once names have shifted the
// fields. The caller keeps at + 4 within the block.
int32_t IntAt(const std::vector<uint8_t>& bytes, size_t at)
{
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// Counterpart of IntAt, with the same precondition; it changes four bytes in place and leaves the
// block's length alone.
void PutIntAt(std::vector<uint8_t>& bytes, size_t at, int32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

// Seeds the particle generator before each test, so that emissions repeat from run to run, and
// holds the two helpers that produce blocks and a well-filled effect.
class ParticleSnapshotTest : public ParticleFiles
{
protected:
    void SetUp() override
    {
        ParticleFiles::SetUp();
        ParticleSRand(11);
    }

    static std::vector<uint8_t> Write(const ParticleEffect& effect)
    {
        // Room for the largest block written here: 16384 records of 144 bytes are 2359296 bytes,
        // plus under a kilobyte around them.
        std::vector<uint8_t> bytes(4000000);
        const int32_t n = effect.WriteSnapshot(bytes.data(), static_cast<int32_t>(bytes.size()));
        EXPECT_GT(n, 0);
        // A failed write returns -1, which as a size_t would ask for an enormous vector; it
        // becomes an empty block instead, after the expectation has recorded the failure.
        bytes.resize(static_cast<size_t>(std::max(n, 0)));
        return bytes;
    }

    // Two layers with most features on, run for a while.
    ParticleEffect* Busy()
    {
        ParticleEffectTemplate effectTemplate("busy");
        ParticleLayerDesc* fire = effectTemplate.AddLayer();
        fire->mMaxParticles = 6;
        // 20 a second over frames of 0.1 s is two particles a frame, so the pool of six has filled
        // by the third of the four updates below.
        fire->mBirthRate = 20.0f;
        fire->mRotation = true;
        fire->mRotationStartSpeed = 2.0f;
        fire->mDistort = true;
        fire->mDistortionEnd = kit::Vector(1.0f, 2.0f, 3.0f);
        fire->mAnimationMode = 1;
        fire->mFrameCount = 4;
        fire->mSubdivisionU = 2;
        fire->mSubdivisionV = 2;
        fire->mRandomFlipU = true;
        fire->mRestart = true;
        fire->mType = 0;
        fire->mRestartDelay = 5.0f;
        fire->mTextureName = "fire_c.dds";
        fire->mLightType = 2;
        ParticleLayerDesc* smoke = effectTemplate.AddLayer();
        smoke->mMaxParticles = 4;
        smoke->mBirthRate = 10.0f;
        smoke->mGravity = kit::Vector(0.0f, 0.0f, 5.0f);
        smoke->mShaderName = "smoke";
        smoke->mDetail = 3;
        ParticleEffect* effect = Manager().CreateEffectFromTemplate(effectTemplate);
        // Placed before the camera, because a layer out of view may stop updating and would leave
        // its pool empty.
        effect->SetPosition(kInView);
        effect->SetEulerAngles(kit::Vector(30.0f, 0.0f, 0.0f));
        effect->SetPriority(50.0f, 7);
        for (int32_t frame = 0; frame < 4; ++frame)
            effect->Update(0.1f);
        return effect;
    }
};

TEST_F(ParticleSnapshotTest, AnEffectWithoutLayersWritesItsCountAndTail)
{
    ParticleEffect effect;
    std::vector<uint8_t> bytes(400);
    // 4 bytes of layer count plus the tail of 163. The buffer is larger, which shows that the
    // length written is returned and not the room given.
    EXPECT_EQ(effect.WriteSnapshot(bytes.data(), 400), 167);
    EXPECT_EQ(IntAt(bytes, 0), 0);
    EXPECT_EQ(ParticleEffect::kSnapshotTailBytes, 163);
}

TEST_F(ParticleSnapshotTest, EmptyNamesAreZeroLengths)
{
    ParticleEffectTemplate effectTemplate("plain");
    ParticleLayerDesc* layer = effectTemplate.AddLayer();
    // Cleared so that the fixed offsets apply; a default name would shift the two lengths after
    // it.
    layer->mTextureName.clear();
    ParticleEffect* effect = Manager().CreateEffectFromTemplate(effectTemplate);
    const std::vector<uint8_t> bytes = Write(*effect);
    EXPECT_EQ(IntAt(bytes, kTextureLength), 0);
    EXPECT_EQ(IntAt(bytes, kShaderLength), 0);
    EXPECT_EQ(IntAt(bytes, kEmitterLength), 0);

    // names shift what follows by their lengths
    layer->mTextureName = "abc";
    layer->mShaderName = "de";
    layer->mHasEmitter = true;
    layer->mEmitterName = "f";
    // The edited template needs a new effect, as the first block was already taken from the
    // earlier one.
    ParticleEffect* named = Manager().CreateEffectFromTemplate(effectTemplate);
    const std::vector<uint8_t> more = Write(*named);
    EXPECT_EQ(IntAt(more, kTextureLength), 3);
    EXPECT_EQ(std::string(more.begin() + kTextureLength + 4, more.begin() + kTextureLength + 7), "abc");
    // Each length is displaced by the names before it: the shader's by 3 for "abc", the emitter's
    // by 3 + 2 = 5.
    EXPECT_EQ(IntAt(more, kShaderLength + 3), 2);
    EXPECT_EQ(IntAt(more, kEmitterLength + 5), 1);
}

TEST_F(ParticleSnapshotTest, ParticleRecordsAreLaidOutByTheTable)
{
    ParticleEffectTemplate effectTemplate("one");
    ParticleLayerDesc* layer = effectTemplate.AddLayer();
    layer->mTextureName.clear();
    layer->mMaxParticles = 1;
    layer->mBirthRate = 10.0f;
    // Three different values, so that swapped axes would show in the record.
    layer->mDistortionStart = kit::Vector(0.25f, 0.5f, 0.75f);
    ParticleEffect* effect = Manager().CreateEffectFromTemplate(effectTemplate);
    effect->SetPosition(kInView);
    // 10 a second over 0.1 s emits the single particle in the first update; the second moves and
    // ages it, giving the record an age and position worth comparing.
    effect->Update(0.1f);
    effect->Update(0.1f);
    const Particle& p = effect->GetLayer(0)->GetParticles()[0];
    ASSERT_TRUE(p.alive);
    const std::vector<uint8_t> bytes = Write(*effect);
    // after the emitter name: the colour curves (red, green and blue of 2
    // values, alpha of 3: count, scale, values), alignment, random start,
    // size and speed curves (2 values each), flips, detail, haze,
    // subdivisions and frames, random frame, animation mode and times,
    // light type, lighting and colour; then the accumulator and n
    const size_t curves = 16 + 16 + 16 + 20;
    const size_t rest = curves + 4 + 1 + 16 + 16 + 4 + 4 + 1 + 12 + 1 + 4 + 8 + 8 + 3;
    // Skips the emitter's own length field, the 150 bytes of rest and the accumulator: 256 + 4 +
    // 150 + 4 = 414.
    const size_t pool = kEmitterLength + 4 + rest + 4;
    // Must hold before the record is looked at, since a wrong pool offset would make each later
    // comparison meaningless.
    ASSERT_EQ(IntAt(bytes, pool), 1);
    const size_t r = pool + 4;
    // Offsets are relative to the record's start, r, not to the block's.
    auto floatAt = [&](size_t at)
    {
        float value = 0.0f;
        std::memcpy(&value, bytes.data() + r + at, 4);
        return value;
    };
    EXPECT_EQ(bytes[r], 1);
    EXPECT_EQ(bytes[r + 1], 0);
    EXPECT_FLOAT_EQ(floatAt(4), p.position.x);
    EXPECT_FLOAT_EQ(floatAt(16), 1.0f);
    EXPECT_FLOAT_EQ(floatAt(24), 0.25f);
    EXPECT_FLOAT_EQ(floatAt(36), 1.0f);
    EXPECT_FLOAT_EQ(floatAt(52), 0.75f);
    EXPECT_FLOAT_EQ(floatAt(64), 1.0f);
    EXPECT_FLOAT_EQ(floatAt(68), p.size);
    EXPECT_EQ(bytes[r + 72], p.color.r);
    EXPECT_FLOAT_EQ(floatAt(76), p.age);
    EXPECT_FLOAT_EQ(floatAt(92), p.lifetime);
    EXPECT_FLOAT_EQ(floatAt(96), p.direction.x);
    EXPECT_FLOAT_EQ(floatAt(108), 1.0f);
    EXPECT_FLOAT_EQ(floatAt(128), p.u1);
    EXPECT_FLOAT_EQ(floatAt(140), p.frameTimer);
    // then the slot count of a plain layer: 0
    EXPECT_EQ(IntAt(bytes, r + 144), 0);
}

TEST_F(ParticleSnapshotTest, WriteAndReadKeepEveryParticleTimerAndFlag)
{
    ParticleEffect* effect = Busy();
    // Paused before writing, so that the flag carried over differs from that of a running effect.
    effect->Pause();
    // a count set from outside travels in the first layer
    effect->SetParticleCount(17);
    const int32_t active = effect->GetActiveParticleCount();
    const std::vector<uint8_t> bytes = Write(*effect);

    ParticleEffect* copy = Manager().CreateEmptyEffect();
    ASSERT_EQ(copy->ReadSnapshot(bytes.data(), static_cast<int32_t>(bytes.size())),
              static_cast<int32_t>(bytes.size()));
    ASSERT_EQ(copy->GetLayerCount(), 2);
    // written again, the block is the same byte for byte
    EXPECT_EQ(Write(*copy), bytes);
    EXPECT_GT(effect->GetLayer(0)->GetLiveCount(), 0);
    for (int32_t i = 0; i < 2; ++i)
    {
        const ParticleLayer& a = *effect->GetLayer(i);
        const ParticleLayer& b = *copy->GetLayer(i);
        // The live count is not restored: the pool has its particles back, but the live list stays
        // empty until the layer updates again.
        EXPECT_EQ(b.GetLiveCount(), 0) << i;
        EXPECT_TRUE(b.GetDesc() == a.GetDesc()) << i;
        EXPECT_EQ(b.IsPaused(), a.IsPaused()) << i;
        EXPECT_EQ(b.GetBoundingBox().min.x, a.GetBoundingBox().min.x) << i;
        EXPECT_EQ(b.GetOwner(), copy);
    }
    EXPECT_TRUE(copy->IsPaused());
    EXPECT_EQ(copy->GetActiveParticleCount(), active);
    EXPECT_EQ(copy->GetPriorityOffset(), 7);
    EXPECT_TRUE(copy->GetPosition().IsNear(kInView, 0.0f));
    // the lit layer has its light again
    EXPECT_NE(copy->GetLayer(0)->GetLight(), nullptr);
    EXPECT_TRUE(copy->GetLayer(0)->IsShown());

    // both run on alike
    copy->Resume();
    effect->Resume();
    // Seeded before each of the two updates. With one seeding the copy would continue the sequence
    // where the original stopped, and their emissions would differ.
    ParticleSRand(3);
    effect->Update(0.1f);
    ParticleSRand(3);
    copy->Update(0.1f);
    const Particle& x = effect->GetLayer(0)->GetParticles()[0];
    const Particle& y = copy->GetLayer(0)->GetParticles()[0];
    EXPECT_TRUE(x.position.IsNear(y.position, 0.0f));
    EXPECT_EQ(x.age, y.age);
}

TEST_F(ParticleSnapshotTest, AnAttachedEffectIsWrittenInsideItsSlot)
{
    WriteEffect("spark", Layer("<birthrate value=\"10\"/><maxparticles count=\"3\"/>"));
    WriteEffect("shower",
                Layer("<birthrate value=\"20\"/><maxparticles count=\"4\"/><emitter name=\"spark\"/>"));
    ParticleEffect* effect = Manager().CreateEffect("shower");
    effect->SetPosition(kInView);
    for (int32_t frame = 0; frame < 3; ++frame)
        Manager().Update(0.1f);
    const std::vector<uint8_t> bytes = Write(*effect);
    ParticleEffect* copy = Manager().CreateEmptyEffect();
    ASSERT_EQ(copy->ReadSnapshot(bytes.data(), static_cast<int32_t>(bytes.size())),
              static_cast<int32_t>(bytes.size()));
    int32_t present = 0;
    for (const std::unique_ptr<ParticleEffect>& child : copy->GetLayer(0)->GetAttachedEffects())
    {
        // Slots without an attached effect are null and stay so through the block.
        if (!child)
            continue;
        ++present;
        EXPECT_TRUE(child->IsAttachedEffect());
        EXPECT_EQ(child->GetLayerCount(), 1);
    }
    EXPECT_GT(present, 0);
    EXPECT_EQ(Write(*copy), bytes);
}

TEST_F(ParticleSnapshotTest, ACutBlockIsRefusedAndLeavesNoLayers)
{
    ParticleEffect* effect = Busy();
    const std::vector<uint8_t> bytes = Write(*effect);
    ParticleEffect* copy = Manager().CreateEmptyEffect();
    // Every length from 0 to one byte short is tried on the same effect, so a refusal must also
    // leave it fit for the next read.
    for (size_t size = 0; size < bytes.size(); ++size)
    {
        // a copy of exactly that length, so that reading past it is caught
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        ASSERT_EQ(copy->ReadSnapshot(cut.data(), static_cast<int32_t>(cut.size())), -1) << size;
        ASSERT_EQ(copy->GetLayerCount(), 0) << size;
    }
}

TEST_F(ParticleSnapshotTest, AWriterShortOfRoomFailsWithoutOverrunning)
{
    ParticleEffect* effect = Busy();
    const std::vector<uint8_t> bytes = Write(*effect);
    // Steps of 7 keep the run short and, being odd, end at varying places within the four-byte
    // fields.
    for (size_t size = 0; size < bytes.size(); size += 7)
    {
        std::vector<uint8_t> room(size);
        ASSERT_EQ(effect->WriteSnapshot(room.data(), static_cast<int32_t>(room.size())), -1) << size;
    }
    EXPECT_EQ(effect->SaveState(nullptr, 100), -1);
}

TEST_F(ParticleSnapshotTest, HugeOrDamagedCountsAreRefused)
{
    ParticleEffectTemplate effectTemplate("plain");
    ParticleLayerDesc* layer = effectTemplate.AddLayer();
    layer->mTextureName.clear();
    layer->mMaxParticles = 2;
    ParticleEffect* effect = Manager().CreateEffectFromTemplate(effectTemplate);
    const std::vector<uint8_t> bytes = Write(*effect);
    // red curve count after the emitter name
    const size_t redCount = kEmitterLength + 4;
    struct Case
    {
        const char* what;
        size_t at;
        int32_t value;
    };
    const Case cases[] = {
        {"layer count", 0, 0x7FFFFFFF},
        {"negative layer count", 0, -1},
        {"texture length", kTextureLength, 0x40000000},
        {"negative texture length", kTextureLength, -5},
        {"shader length", kShaderLength, 1000000},
        {"emitter length", kEmitterLength, 0x7FFFFFF0},
        {"curve count above ten", redCount, 11},
        {"negative curve count", redCount, -1},
    };
    ParticleEffect* copy = Manager().CreateEmptyEffect();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh copy per case, so that just one field is wrong and the refusal can be put down
        // to it.
        std::vector<uint8_t> damaged = bytes;
        PutIntAt(damaged, c.at, c.value);
        EXPECT_EQ(copy->ReadSnapshot(damaged.data(), static_cast<int32_t>(damaged.size())), -1);
        EXPECT_EQ(copy->GetLayerCount(), 0);
    }
    // the pool and slot counts, found from the end: the slot count, then
    // 80 bytes of layer tail and 163 of effect tail
    const size_t slots = bytes.size() - 163 - 80 - 4;
    ASSERT_EQ(IntAt(bytes, slots), 0);
    // Two records of 144 bytes and the pool count lie before the slot count. The assertions on
    // both values confirm the offsets before they are damaged.
    const size_t pool = slots - 2 * 144 - 4;
    ASSERT_EQ(IntAt(bytes, pool), 2);
    // Four records would need 576 bytes, but only 288 + 247 = 535 follow the pool count. Likewise
    // 243 bytes follow the slot count, fewer than 300 slots.
    for (const Case& c : {Case{"pool beyond the block", pool, 4}, Case{"huge pool", pool, 0x7FFFFFFF},
                          Case{"negative pool", pool, -2}, Case{"huge slot count", slots, 0x10000000},
                          Case{"slots beyond the block", slots, 300}})
    {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> damaged = bytes;
        PutIntAt(damaged, c.at, c.value);
        EXPECT_EQ(copy->ReadSnapshot(damaged.data(), static_cast<int32_t>(damaged.size())), -1);
        EXPECT_EQ(copy->GetLayerCount(), 0);
    }
    // the undamaged block reads
    EXPECT_EQ(copy->ReadSnapshot(bytes.data(), static_cast<int32_t>(bytes.size())),
              static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(copy->GetLayerCount(), 1);
}

TEST_F(ParticleSnapshotTest, ManyLayersOfMaximalPoolsAreRefusedBeforeTheyExhaustMemory)
{
    // one layer block of 16384 particles without records, repeated: each
    // would make a full pool and mesh
    ParticleEffectTemplate effectTemplate("wide");
    ParticleLayerDesc* layer = effectTemplate.AddLayer();
    layer->mTextureName.clear();
    layer->mMaxParticles = kMaxLayerParticles;
    ParticleEffect* effect = Manager().CreateEffectFromTemplate(effectTemplate);
    std::vector<uint8_t> one = Write(*effect);
    // keep the layer block, drop the particle records
    const size_t slots = one.size() - 163 - 80 - 4;
    const size_t pool = slots - static_cast<size_t>(kMaxLayerParticles) * 144 - 4;
    // Starts after the effect's layer count and stops before the pool count, so that a count of 0
    // can take its place.
    std::vector<uint8_t> block(one.begin() + 4, one.begin() + static_cast<std::ptrdiff_t>(pool));
    // The slot count and the layer tail, 84 bytes, without the effect's tail.
    const std::vector<uint8_t> rest(one.begin() + static_cast<std::ptrdiff_t>(slots), one.end() - 163);
    std::vector<uint8_t> many(4);
    // Each layer takes 410 + 4 + 84 = 498 bytes, so the block stays near half a megabyte while its
    // descriptions ask for 1000 * 16384, over 16 million, particles.
    const int32_t count = 1000;
    PutIntAt(many, 0, count);
    for (int32_t i = 0; i < count; ++i)
    {
        many.insert(many.end(), block.begin(), block.end());
        const uint8_t noParticles[4] = {0, 0, 0, 0};
        many.insert(many.end(), noParticles, noParticles + 4);
        many.insert(many.end(), rest.begin(), rest.end());
    }
    // The effect tail belongs once at the end; with it the block is complete, and the refusal
    // cannot come from missing bytes.
    many.insert(many.end(), one.end() - 163, one.end());
    ParticleEffect* copy = Manager().CreateEmptyEffect();
    EXPECT_EQ(copy->ReadSnapshot(many.data(), static_cast<int32_t>(many.size())), -1);
    EXPECT_EQ(copy->GetLayerCount(), 0);
}

} // namespace
