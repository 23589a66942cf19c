#pragma once
// The result line that a freeplay game hands to the online high-score
// service: a comma-separated line of the result, its own checksum appended,
// scrambled into letters 'a' to 'p'. The data checksum of the game's
// parameter files and a few gameplay settings travels in it, taken once at
// the start of the game. The constants below are the service's contract:
// whatever reads a line must use the same ones.

#include "ge_baselib/BLString.h"

#include <cstdint>

namespace resultline
{

// The checksum's multipliers, one per state word, and the value each
// character starts from.
constexpr uint32_t kChecksumMultipliers[16] = {
    0x9E3779B1u, 0x85EBCA77u, 0xC2B2AE3Du, 0x27D4EB2Fu, 0x165667B1u, 0xD3A2646Bu, 0xFD7046C5u, 0xB55A4F09u,
    0x6C8E9CF5u, 0x7FEB352Du, 0x846CA68Bu, 0x94D049BBu, 0xBF58476Du, 0x2545F491u, 0x4F1BBCDDu, 0x68E31DA5u};
constexpr uint32_t kChecksumStart = 0x4100F00Du;
// The scramble's per-character multipliers (by position modulo 16) and
// its start sum.
constexpr uint32_t kScrambleTable[16] = {
    0x0019660Du, 0x41C64E6Du, 0x000343FDu, 0x5851F42Du, 0x2C9277B5u, 0xAC564B05u, 0x01010101u, 0x08088405u,
    0x6C078965u, 0x9E3779B9u, 0x00010DCDu, 0x000F4243u, 0x3C6EF35Fu, 0x0019A80Bu, 0x7F4A7C15u, 0x5DEECE6Du};
constexpr uint32_t kScrambleStart = 0x00A5C3E1u;

// One step of the scramble's state: the mixing byte of the character at
// index, given the state before it.
inline uint32_t StepScramble(uint32_t state, uint32_t sum, int32_t index)
{
    return state * kScrambleTable[index & 15] + sum;
}
inline uint8_t MixingByte(uint32_t state)
{
    return static_cast<uint8_t>(state >> 16);
}

// The line's checksum: four ints written "%d,%d,%d,%d".
BLString ResultLineChecksum(const BLString& text);
// Four key letters, then two letters per character, low nibble first.
BLString ScrambleResultLine(const BLString& text);
// The result line (see the .cpp for the fields), checksummed and
// scrambled. rankTitle is used by the multiplayer form only.
BLString BuildResultLine(int32_t modeValue, int32_t players, const BLString& playerName, int32_t points,
                         int32_t value, int32_t dataChecksum);
// The mode code of the line: the freeplay map index + 15 in network games
// and freeplay, else the value itself, + 5 above 15.
int32_t ResultModeCode(int32_t modeValue);

} // namespace resultline

// The checksum of "*.xml" directly in "mod:Specs/" and "unit.xml" directly
// in "mod:Units/", mixed with the bit patterns of six gameplay settings.
int32_t ComputeDataChecksum();
