#pragma once
// The glTF models of the sample prototypes, written by the tests (and, with
// VX_WRITE_SAMPLES=1, into data/): a box, a rigged person with a sequence of
// its own, and the adult sequence set of the same two bones. Coordinates in
// the kit's axes, written in glTF's.

#include <string>
#include <vector>

namespace prototest
{

// A box of 12 triangles from -half to +half on each axis.
std::string BoxGltf(float halfX, float halfY, float halfZ);
// A bar 20 high skinned to the bones "Root" and "Arm" (10 up), with one
// sequence of the name, or with each of the sequences (2 s long).
std::string PersonGltf(const char* sequence = "wave");
std::string PersonGltf(const std::vector<const char*>& sequences);
// Only the two bones (the second named armBone) and the sequences "idle",
// "walk" and "run".
std::string AdultSetGltf(const char* armBone);

} // namespace prototest
