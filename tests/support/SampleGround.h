#pragma once
// The terrain height the sample maps' writers lay under their objects,
// which stand at z 0: the program's physics ground lies at
// (h - 32768) x 0.0012820513 m over the height field's base of 0.729 m,
// which for this h is z 0 within 0.02 units at 50 units a metre (the drawn
// terrain, h x 0.064 - 2062, lies 1.3 units lower). A map left at the
// default height of 20000 has its ground 782 units below its objects.

#include <cstdint>

namespace vxtest
{

inline constexpr uint16_t kSampleGroundHeight = 32199;

} // namespace vxtest
