#pragma once
// What the writer and the reader of the scene's map chunk share: the
// versions that introduced fields and small value rules.

#include "ge_baselib/BLWString.h"

#include <cstdint>

namespace mapchunk
{

constexpr int32_t kFirstWithFlagByte = 292;
constexpr int32_t kFirstWithSpecular = 295;
constexpr int32_t kFirstWithToneMapping = 296;
constexpr int32_t kFirstWithBloom = 297;
constexpr int32_t kFirstWithOuterBounds = 263;
constexpr int32_t kFirstWithInnerBounds = 285;
constexpr int32_t kFirstWithPrototypeList = 279;
constexpr int32_t kFirstWithWidePrototypeList = 290;
constexpr int32_t kFirstWithTypeBits = 264;
constexpr int32_t kFirstWithSizedLists = 294;

constexpr int32_t kTerrainSize = 513;
constexpr int32_t kHeightBytes = kTerrainSize * kTerrainSize * 2;
// Actor chunks begin with a version word: a count of records needs at
// least these bytes per record.
constexpr int64_t kMinActorChunkBytes = 4;

// A prototype name of the list under the k7_loadbinary rule: with the
// setting at 2, the three characters after the first '.' are removed and
// "k7p" is appended.
BLWString MapPrototypeName(const BLWString& name);

// NaN goes to the lower bound.
float Clamp(float value, float low, float high);
// Into 0 to 360; NaN and infinities become 0.
float WrapDegrees(float value);

} // namespace mapchunk
