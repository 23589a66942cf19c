/*
 * Loads small glTF documents through the model and sequence set managers and checks what comes
 * out: geometry, surfaces, skeletons, sequences, normals and colours. The fixture's `files` map
 * stands in for the file system, so a test first stores a document under a name and then loads
 * that name. The later tests damage or cut documents, or point their buffers elsewhere, and expect
 * an empty result instead of a partly filled model.
 */
#include "KitTestModels.h"

#include "platform/kit/KitModel.h"
#include "support/GltfTestBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using kit::Vector;
using kittest::KitFixture;

using KitModel = KitFixture;

TEST_F(KitModel, BoxReadsTrianglesBoxAndSurface)
{
    files["base:models/box.model"] = kittest::BoxGltf(Vector(1, 2, 3));
    auto model = kit::GetModelManager().LoadModel("base:models/box.model");
    ASSERT_TRUE(model);
    EXPECT_EQ(model->GetNumOfVertices(), 8);
    // Six faces of two triangles each, over eight shared corners.
    EXPECT_EQ(model->GetTriangleCount(), 12);
    // BoxGltf takes half sizes, so (1, 2, 3) spans -1 to 1, -2 to 2 and -3 to 3.
    EXPECT_TRUE(model->GetBoundingBox().min.IsNear(Vector(-1, -2, -3), 1e-6f));
    EXPECT_TRUE(model->GetCollisionBoundingBox().max.IsNear(Vector(1, 2, 3), 1e-6f));
    ASSERT_EQ(model->GetSurfaceCount(), 1);
    EXPECT_EQ(model->GetSurfaceByIndex(0)->name, "paint");
    EXPECT_FLOAT_EQ(model->GetSurfaceByIndex(0)->materialValues[0], 0.25f);
    EXPECT_FALSE(model->GetSkeleton());
    EXPECT_EQ(model->GetSequenceSetCount(), 0);
    Vector a, b, c;
    EXPECT_TRUE(model->GetTriangle(11, a, b, c));
    // Valid indices run from 0 to 11; one past the end is refused through the return value.
    EXPECT_FALSE(model->GetTriangle(12, a, b, c));
}

TEST_F(KitModel, ManagerSharesOneModelPerNameAndPurgesUnused)
{
    files["box.model"] = kittest::BoxGltf(Vector(1, 1, 1));
    auto first = kit::GetModelManager().LoadModel("box.model");
    auto again = kit::GetModelManager().LoadModel("BOX.model");
    EXPECT_EQ(first, again);
    // Names are matched without regard to letter case, so the second load is answered from the
    // first and nothing is read again.
    EXPECT_EQ(reads, 1);
    // A purge drops only models that nobody outside the manager holds. Here two pointers still do;
    // once both are reset the same call frees one model.
    EXPECT_EQ(kit::GetModelManager().PurgeUnusedResources(), 0);
    first.reset();
    again.reset();
    EXPECT_EQ(kit::GetModelManager().PurgeUnusedResources(), 1);
    EXPECT_FALSE(kit::GetModelManager().LoadModel("missing.model"));
    EXPECT_FALSE(kit::GetModelManager().LoadModel(""));
}

TEST_F(KitModel, RigHasBonesAndSequences)
{
    files["rig.model"] = kittest::RigGltf();
    auto model = kit::GetModelManager().LoadModel("rig.model");
    ASSERT_TRUE(model);
    ASSERT_TRUE(model->GetSkeleton());
    const kit::Skeleton& sk = *model->GetSkeleton();
    ASSERT_EQ(sk.GetBoneCount(), 2);
    EXPECT_EQ(sk.GetBoneIndexByName("arm"), 1);
    EXPECT_EQ(sk.GetBoneIndexByName("nope"), -1);
    EXPECT_EQ(sk.GetBone(1).parent, 0);
    // The rest pose is relative to each bone's parent. ToObjectSpace chains the parents, so the
    // arm's place includes that of bone 0.
    const auto rest = sk.ToObjectSpace(sk.GetRestPose());
    EXPECT_TRUE(rest[1].translation.IsNear(Vector(0, 0, 10), 1e-5f));

    ASSERT_EQ(model->GetSequenceSetCount(), 1);
    const kit::AnimSequenceSet* set = model->GetSequenceSet(0);
    // Type 1 goes with skeletal sequences; the morph model below gives 2 for vertex sequences.
    EXPECT_EQ(set->GetType(), 1);
    ASSERT_EQ(set->GetSequenceCount(), 2);
    const kit::AnimSequence* wave = set->GetSequence("WAVE");
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->GetKind(), kit::AnimKind::Skeletal);
    EXPECT_FLOAT_EQ(wave->GetLength(), 2.0f);
    EXPECT_FLOAT_EQ(set->GetSequence(1)->GetLength(), 4.0f);
    // The model's search by name returns the set's own sequence object, not a copy: the pointers
    // are equal.
    EXPECT_EQ(model->FindSequence("lift"), set->GetSequence(1));
}

TEST_F(KitModel, MorphModelHasVertexSequencesAndTargets)
{
    files["quad.model"] = kittest::MorphGltf();
    auto model = kit::GetModelManager().LoadModel("quad.model");
    ASSERT_TRUE(model);
    ASSERT_EQ(model->GetMorphTargetCount(), 1);
    // A delta is an offset to a vertex, not its new position: vertex 3 moves by 5 along z.
    EXPECT_TRUE(model->GetMorphTarget(0).deltas[3].IsNear(Vector(0, 0, 5), 1e-6f));
    const kit::AnimSequenceSet* set = model->GetSequenceSet(0);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetType(), 2);
    EXPECT_EQ(set->GetSequence("grow")->GetKind(), kit::AnimKind::Vertex);
    EXPECT_FLOAT_EQ(set->GetSequence("grow")->GetLength(), 1.0f);
    // A sequence can have length zero, so code that divides a time by the length has to handle
    // that.
    EXPECT_FLOAT_EQ(set->GetSequence("pose")->GetLength(), 0.0f);
}

TEST_F(KitModel, SequenceSetFilesLoadOnceAndJoinAModel)
{
    files["rig.model"] = kittest::RigGltf();
    files["mod:Models/Persons/adult_anim.anim"] = kittest::RigSequencesGltf(false);
    // The argument true gives a skeleton built differently from the rig's, for the mismatch
    // checked below.
    files["other.anim"] = kittest::RigSequencesGltf(true);
    auto& mgr = kit::GetAnimSequenceSetManager();
    auto set = mgr.LoadAnimSequenceSet("mod:Models/Persons/adult_anim.anim");
    ASSERT_TRUE(set);
    // The manager returns the very same set for a name that differs only in case, its prefix
    // included.
    EXPECT_EQ(set, mgr.LoadAnimSequenceSet("MOD:models/persons/ADULT_ANIM.anim"));
    EXPECT_EQ(set->GetType(), 1);
    auto model = kit::GetModelManager().LoadModel("rig.model");
    // Compared by structure because the set and the model were loaded from separate documents and
    // each has its own skeleton.
    EXPECT_TRUE(set->GetSkeleton()->HasSameStructure(*model->GetSkeleton()));
    EXPECT_FALSE(
        mgr.LoadAnimSequenceSet("other.anim")->GetSkeleton()->HasSameStructure(*model->GetSkeleton()));
    EXPECT_TRUE(model->AddSequenceSet(set));
    // Adding a set the model already has is refused and leaves the count alone: the rig's own set
    // plus this one make 2.
    EXPECT_FALSE(model->AddSequenceSet(set));
    EXPECT_EQ(model->GetSequenceSetCount(), 2);
    // A box has no sequences, so it is no sequence set.
    files["box.anim"] = kittest::BoxGltf(Vector(1, 1, 1));
    EXPECT_FALSE(mgr.LoadAnimSequenceSet("box.anim"));
}

TEST_F(KitModel, DamagedFilesAreRefused)
{
    const std::string good = kittest::BoxGltf(Vector(1, 1, 1));
    std::vector<std::string> bad = {
        "",
        "not json at all",
        good.substr(0, good.size() / 2),
        "glTF\x02\0\0\0\xff\xff\xff\x7f",
    };
    // An accessor that claims more elements than its view holds.
    std::string overrun = good;
    const size_t at = overrun.find("\"count\":8");
    ASSERT_NE(at, std::string::npos);
    // The text "count":8 is nine characters long, which is the length replaced. The accessor then
    // claims 800 elements over data for 8.
    overrun.replace(at, 9, "\"count\":800");
    bad.push_back(overrun);
    // Indices past the vertices: the positions cut to 4.
    std::string index = good;
    // `at` was found in another copy of the same text, so it still fits this one. The triangles go
    // on naming corners 4 to 7, which no longer exist.
    bad.push_back(index.replace(at, 9, "\"count\":4"));
    for (size_t i = 0; i < bad.size(); ++i)
    {
        files["bad.model"] = bad[i];
        // The manager shares models by name and each round uses the same one, so it is emptied
        // first to make sure the new bytes are read.
        kit::GetModelManager().Clear();
        EXPECT_FALSE(kit::GetModelManager().LoadModel("bad.model")) << i;
    }
    // A model that failed to load leaves an existing model as it was.
    kit::Model m;
    files["x"] = good;
    std::vector<uint8_t> bytes(good.begin(), good.end());
    ASSERT_TRUE(m.LoadFromBytes(bytes, "x"));
    // Valid JSON, but with no glTF content in it.
    std::vector<uint8_t> junk = {'{', '}'};
    EXPECT_FALSE(m.LoadFromBytes(junk, "y"));
    // The 12 triangles of the first load are still there. A loader therefore has to finish and
    // check the new data before it replaces the old.
    EXPECT_EQ(m.GetTriangleCount(), 12);
}

TEST_F(KitModel, ExternalBuffersOnlyFromTheModelsFolder)
{
    // The box with its buffer moved into a file beside it.
    std::string doc = kittest::BoxGltf(Vector(1, 1, 1));
    const size_t uri = doc.find("data:application/octet-stream;base64,");
    const size_t end = doc.find('"', uri);
    ASSERT_NE(uri, std::string::npos);
    // Decode the buffer back into bytes by loading the embedded form once.
    files["embedded.model"] = doc;
    ASSERT_TRUE(kit::GetModelManager().LoadModel("embedded.model"));
    // 37 is the length of the "data:application/octet-stream;base64," prefix, so only the encoded
    // characters are left, up to the closing quote.
    std::string b64 = doc.substr(uri + 37, end - uri - 37);
    std::string raw;
    {
        // Gives the six-bit value of a base64 character: A is 0, a is 26, 0 is 52, + is 62.
        // Whatever is left counts as 63, so the padding sign must be caught by the caller.
        auto val = [](char c) -> int
        {
            if (c >= 'A' && c <= 'Z')
                return c - 'A';
            if (c >= 'a' && c <= 'z')
                return c - 'a' + 26;
            if (c >= '0' && c <= '9')
                return c - '0' + 52;
            return c == '+' ? 62 : 63;
        };
        for (size_t i = 0; i + 3 < b64.size(); i += 4)
        {
            // Four characters make 24 bits, which are three bytes. "TWFu" has the values 19, 22, 5
            // and 46 and gives 77, 97 and 110, the text "Man". Padding adds zero bits.
            const int n = (val(b64[i]) << 18) | (val(b64[i + 1]) << 12) |
                          (b64[i + 2] == '=' ? 0 : val(b64[i + 2]) << 6) |
                          (b64[i + 3] == '=' ? 0 : val(b64[i + 3]));
            raw += static_cast<char>((n >> 16) & 255);
            // One padding sign means the group holds two bytes, two signs mean one byte; writing
            // the zero bits out would make the buffer too long.
            if (b64[i + 2] != '=')
                raw += static_cast<char>((n >> 8) & 255);
            if (b64[i + 3] != '=')
                raw += static_cast<char>(n & 255);
        }
    }
    auto withUri = [&](const std::string& ref)
    {
        // Works on a copy, because uri and end are offsets into the unchanged document.
        std::string d = doc;
        d.replace(uri, end - uri, ref);
        return d;
    };
    files["models/box.bin"] = raw;
    files["secret.bin"] = raw;
    // The reference is resolved against the model's own folder, so "box.bin" reaches
    // models/box.bin.
    files["models/ok.model"] = withUri("box.bin");
    files["models/up.model"] = withUri("../secret.bin");
    files["models/abs.model"] = withUri("/etc/secret.bin");
    files["models/dev.model"] = withUri("save:secret.bin");
    EXPECT_TRUE(kit::GetModelManager().LoadModel("models/ok.model"));
    EXPECT_FALSE(kit::GetModelManager().LoadModel("models/up.model"));
    EXPECT_FALSE(kit::GetModelManager().LoadModel("models/abs.model"));
    EXPECT_FALSE(kit::GetModelManager().LoadModel("models/dev.model"));
}

TEST(KitFile, ReferencesMustStayInTheirFolder)
{
    EXPECT_TRUE(kit::IsContainedReference("a.bin"));
    EXPECT_TRUE(kit::IsContainedReference("sub/a.bin"));
    // Two dots inside a name are harmless; only a whole ".." part climbs to the parent.
    EXPECT_TRUE(kit::IsContainedReference("a..b.bin"));
    EXPECT_FALSE(kit::IsContainedReference(""));
    EXPECT_FALSE(kit::IsContainedReference("../a.bin"));
    // Backslashes separate folders too. This path enters one folder and climbs two, so it ends up
    // outside.
    EXPECT_FALSE(kit::IsContainedReference("sub\\..\\..\\a.bin"));
    EXPECT_FALSE(kit::IsContainedReference("/a.bin"));
    // A colon would make the start a drive or device name, like "save:" above.
    EXPECT_FALSE(kit::IsContainedReference("c:a.bin"));
    EXPECT_EQ(kit::FolderOf("base:models/x.model"), "base:models/");
    // The folder keeps its last separator, so a file name can be appended directly. Without a
    // slash the colon ends it, and with neither it is empty.
    EXPECT_EQ(kit::FolderOf("base:x.model"), "base:");
    EXPECT_EQ(kit::FolderOf("x.model"), "");
}

namespace
{

// The same document in the binary container: header, then one JSON chunk.
std::string Glb(std::string json)
{
    // Chunks in the container must end on a multiple of four bytes. Spaces are used because JSON
    // ignores them: 10 characters become 12.
    while (json.size() % 4)
        json += ' ';
    auto u32 = [](uint32_t v)
    {
        std::string s(4, '\0');
        // Lowest byte first, as the container demands on every platform: 12 becomes 0C 00 00 00.
        for (int i = 0; i < 4; ++i)
            s[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 255);
        return s;
    };
    // 12 bytes of file header (magic, version, total length) and 8 of chunk header (length, type):
    // 100 bytes of JSON make 120.
    const uint32_t total = 12 + 8 + static_cast<uint32_t>(json.size());
    return "glTF" + u32(2) + u32(total) + u32(static_cast<uint32_t>(json.size())) + "JSON" + json;
}

} // namespace

TEST_F(KitModel, BinaryContainerLoadsAndCutsAreRefused)
{
    const std::string text = kittest::RigGltf();
    const std::string glb = Glb(text);
    files["rig.glb"] = glb;
    auto model = kit::GetModelManager().LoadModel("rig.glb");
    ASSERT_TRUE(model);
    EXPECT_EQ(model->GetSkeleton()->GetBoneCount(), 2);

    // Every cut of either form is refused without harm.
    for (const std::string* doc : {&text, &glb})
    {
        // The step grows with the document so that at most 97 cuts are tried, from nothing up to
        // just short of the whole. At 1000 bytes the step is 11 and the last cut is 990.
        for (size_t cut = 0; cut < doc->size(); cut += doc->size() / 97 + 1)
        {
            std::vector<uint8_t> bytes(doc->begin(), doc->begin() + static_cast<std::ptrdiff_t>(cut));
            kit::Model m;
            EXPECT_FALSE(m.LoadFromBytes(bytes, "cut")) << cut;
        }
    }
}

// Two parts: one with normals and a red material under a node turned a
// quarter about the vertical, one with neither. The normals come in the
// kit's axes, turned with their node; the part without gets zero normals
// (its faces' own hold) and white.
TEST_F(KitModel, PartsCarryTheirNormalsAndMaterialColours)
{
    vxtest::GltfBuffer b;
    std::vector<float> tri;
    for (const kit::Vector& p : {Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0)})
        vxtest::GltfBuffer::PushAxes(tri, p.x, p.y, p.z);
    const int pos = b.Floats(tri, "VEC3", true);
    std::vector<float> up;
    for (int i = 0; i < 3; ++i)
        vxtest::GltfBuffer::PushAxes(up, 1.0f, 0.0f, 0.0f); // ahead, in the kit's axes
    // Floats returns the accessor index that the attributes below refer to.
    const int nrm = b.Floats(up, "VEC3", false);
    // a quarter turn about glTF's y, the kit's z: the kit's x goes to its y
    const float h = std::sqrt(0.5f);
    std::ostringstream o;
    // The part without normals comes first, so it fills vertices 0 to 2 and the red part fills 3
    // to 5. A quaternion holds sine and cosine of half the angle, hence h twice for 90 degrees.
    // Tail() is called after both Floats calls so that it covers their data.
    o << "{\"asset\":{\"version\":\"2.0\"},\"materials\":[{\"name\":\"red\",\"pbrMetallicRoughness\":"
      << "{\"baseColorFactor\":[1.0,0.0,0.2,0.5]}}],\"meshes\":[{\"primitives\":["
      << "{\"attributes\":{\"POSITION\":" << pos << "}},"
      << "{\"attributes\":{\"POSITION\":" << pos << ",\"NORMAL\":" << nrm << "},\"material\":0}]}],"
      << "\"nodes\":[{\"mesh\":0,\"rotation\":[0," << h << ",0," << h << "]}],\"scenes\":[{\"nodes\":[0]}],"
      << "\"scene\":0," << b.Tail() << "}";
    files["parts.model"] = o.str();
    auto model = kit::GetModelManager().LoadModel("parts.model");
    ASSERT_TRUE(model);
    ASSERT_EQ(model->GetNumOfVertices(), 6);
    ASSERT_EQ(model->GetNormals().size(), 6u);
    ASSERT_EQ(model->GetColors().size(), 6u);
    // Colour channels are scaled to 255 and rounded: 0.2 gives 51 (0x33), and 0.5 gives 127.5,
    // which becomes 128 (0x80).
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(model->GetNormals()[static_cast<size_t>(i)].IsNear(Vector(0, 0, 0), 1e-6f));
        EXPECT_EQ(model->GetColors()[static_cast<size_t>(i)], 0xFFFFFFFFu);
        EXPECT_TRUE(model->GetNormals()[static_cast<size_t>(i + 3)].IsNear(Vector(0, 1, 0), 1e-5f));
        // red 255, green 0, blue 51, alpha 128 from the lowest byte up
        EXPECT_EQ(model->GetColors()[static_cast<size_t>(i + 3)], 0x803300FFu);
    }

    // a box without materials or normals keeps neither
    files["plain.model"] = kittest::BoxGltf(Vector(1, 1, 1));
    auto plain = kit::GetModelManager().LoadModel("plain.model");
    ASSERT_TRUE(plain);
    // Zero normals are filled in only when another part has some; with none at all the array stays
    // empty, so check its size before indexing.
    EXPECT_TRUE(plain->GetNormals().empty());
    EXPECT_EQ(plain->GetColors().size(), 8u); // its material names no colour: white
}
