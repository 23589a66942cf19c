#pragma once
// What the save-game body's writer and reader share (the prototype list
// also serves the map file's writer).

#include "game/scene/EScene.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "platform/kit/KitMath.h"

#include <vector>

class EArchive;

namespace savebody
{

// The first archive version whose body holds the game clock's record, the
// first with 40 free vehicle slot lists (38 before), and the last without
// the radar's part.
constexpr int32_t kFirstWithClock = 272;
constexpr int32_t kFirstWithFortySlotLists = 289;
constexpr int32_t kLastWithoutRadar = 256;
constexpr int32_t kOldFreeSlotLists = 38;

// Starts the game without a map when no game controller exists.
void EnsureGame();
// The active modification's folder name, as the body stores it.
BLString ActiveModName();
// Vectors as three floats; read ones get w 1.
bool WriteVector(EArchive* archive, const kit::Vector& value);
bool ReadVector(EArchive* archive, kit::Vector& value);
// Texts read into a fresh string (an empty text would leave the target as
// it was).
bool ReadName(EArchive* archive, BLString& value);
bool ReadName(EArchive* archive, BLWString& value);
// The prototype files that the objects use: each first-met prototype in
// identifier order, followed by its children's files.
std::vector<BLWString> CollectPrototypesInUse(const EScene::ActorMap& objects);
// The body's order of the scoring values, by index into the scene's table.
extern const int32_t kScoringOrder[EScene::kScoringValues];

} // namespace savebody
