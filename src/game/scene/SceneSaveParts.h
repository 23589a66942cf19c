#pragma once
// The save-game body's parts that the game layer writes itself: the scene's
// sun and its ambient sound emitters, and the radar's record kept in a
// DefaultRadar while no in-game radar exists (tools, benchmarks, headless
// runs). The running program installs the first two at start-up; its radar
// part is the in-game radar's.

class DefaultRadar;

// The sun's and the ambient emitters' parts, written and read through the
// running scene's own objects.
void InstallSunAndAmbientParts();
// The radar's part kept in the given record, which must outlive the part.
void InstallDefaultRadarPart(DefaultRadar& radar);
