// The animation table: built from the model's sequences and the scene's
// adult set, merged with the file's entries, written back with only what
// differs from the scene's defaults; the persistent entity.

#include "PrototypeTestFixture.h"
#include "PrototypeTestModels.h"
#include "ge_baselib/BLXmlDocument.h"
#include "platform/kit/KitEntity.h"

namespace
{

// Works with a person whose model brings the sequence "wave" and whose scene adds an adult set
// with "walk", "run" and "idle". A test writes the person file, loads it, and compares the table
// and the saved text.
class PrototypeAnimationTest : public PrototypeTest
{
protected:
    void SetUp() override
    {
        PrototypeTest::SetUp();
        WriteData("Models/Persons/civilian.model", prototest::PersonGltf());
        // The set's bone name has to fit the person model, or the set is not added; the test with
        // "Hand" shows that case.
        WriteData("Models/Persons/adult_anim.anim", prototest::AdultSetGltf("Arm"));
        WriteData("Models/Objects/Misc/empty.MODEL", prototest::BoxGltf(0.5f, 0.5f, 0.5f));
        WriteData("Models/Objects/crate.model", prototest::BoxGltf(10.0f, 10.0f, 10.0f));
        // With 0 the XML form is read and written, so the saved file can be searched as text.
        k7_loadbinary.SetInt(0);
    }

    // A person file with the model and the animation elements given.
    void WritePerson(const std::string& model, const std::string& animations) const
    {
        // The same path is written each time, so a test has one person file and SavedAnimations
        // knows where to look.
        WriteData("Prototypes/Persons/civ.k7p",
                  Utf16("<Prototype Name=\"Civ\" ModelName=\"" + model + "\"><animations>" + animations +
                        "</animations></Prototype>"));
    }

    static const PrototypeAnimation* Entry(const EPrototype& p, const char* name)
    {
        // Gives a pointer into the prototype's table, null when no entry has the name; it must not
        // be used after the prototype is gone.
        return p.GetAnimations().FindValue(BLString(name));
    }

    // The animation names the XML file holds after a save.
    std::string SavedAnimations() const
    {
        const std::string text = Narrow(ReadData("Prototypes/Persons/civ.k7p"));
        const size_t from = text.find("<animations");
        const size_t to = text.find("</animations>");
        // An element without a closing tag yields just its first 20 characters, and a file without
        // the element yields an empty text. A search for an absent name would succeed on both, so
        // the tests also look for a name that must be there.
        return from == std::string::npos ? "" : text.substr(from, to == std::string::npos ? 20 : to - from);
    }
};

} // namespace

// Follows five file entries through the merge: a changed "walk", a nearly equal "run", a "talk"
// that no sequence backs, a repeated "walk" and one without a name.
TEST_F(PrototypeAnimationTest, FileSettingsWinOverTheScenesAndOnlyDifferencesAreWritten)
{
    WritePerson("mod:Models/Persons/civilian.model",
                "<animation name=\"walk\" mode=\"1\" speed=\"1.2\" animatealways=\"0\" forceunique=\"0\"/>"
                "<animation name=\"run\" mode=\"1\" speed=\"1.53\" animatealways=\"0\" forceunique=\"0\"/>"
                "<animation name=\"talk\" mode=\"0\" speed=\"1.0\"/>"
                "<animation name=\"walk\" mode=\"3\"/><animation/>");
    EPrototype p(1, BLWString(u""), Mod("Prototypes/Persons/civ.k7p"), EPrototype::LoadMode::kLoad);
    ASSERT_NE(p.GetPersistentEntity(), nullptr);
    // The entity only carries the model for the prototype: it is not drawn, does not think, and
    // its user data leads back to the prototype.
    EXPECT_TRUE(p.GetPersistentEntity()->IsInvisible());
    EXPECT_FALSE(p.GetPersistentEntity()->GetThinkFunctionStatus());
    EXPECT_FALSE(p.GetPersistentEntity()->GetPreThinkFunctionStatus());
    EXPECT_EQ(p.GetPersistentEntity()->GetUserData(), &p);
    EXPECT_STREQ(p.GetPersistentEntity()->GetClassName(), "VxPhysXEntity");
    EXPECT_TRUE(p.AreAnimationsBuilt());

    // the model's own sequence, then the adult set's
    const PrototypeAnimation* wave = Entry(p, "wave");
    ASSERT_NE(wave, nullptr);
    // Set 0 is the model's own sequences; the adult set, added after it, is set 1.
    EXPECT_EQ(wave->mSetIndex, 0);
    EXPECT_EQ(wave->mSequenceIndex, 0);
    EXPECT_EQ(wave->mMode, 1);
    EXPECT_TRUE(wave->mAnimateAlways);
    EXPECT_FALSE(wave->mFromSceneTable);
    const PrototypeAnimation* walk = Entry(p, "walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->mSetIndex, 1);
    EXPECT_EQ(walk->mSequenceIndex, 1);
    // The kind of "walk" is what HasAnimationKind(2) finds further down; no entry has kind 1.
    EXPECT_EQ(walk->mKind, 2);
    // the file's first "walk" wins over the scene's 1.0, the second is ignored
    EXPECT_FLOAT_EQ(walk->mSpeed, 1.2f);
    EXPECT_EQ(walk->mMode, 1);
    EXPECT_TRUE(walk->mFromSceneTable);
    const PrototypeAnimation* idle = Entry(p, "idle");
    ASSERT_NE(idle, nullptr);
    EXPECT_TRUE(idle->mFromSceneTable);
    EXPECT_FALSE(idle->mAnimateAlways);
    // The model is there, so a name without a sequence is known to be stale and is dropped with a
    // line on the console.
    EXPECT_EQ(Entry(p, "talk"), nullptr);
    EXPECT_TRUE(mConsole->Has("!Animation talk is no longer valid"));
    EXPECT_TRUE(p.HasAnimationKind(2));
    EXPECT_FALSE(p.HasAnimationKind(1));

    ASSERT_TRUE(p.Save());
    const std::string saved = SavedAnimations();
    EXPECT_NE(saved.find("name=\"walk\" mode=\"1\" speed=\"1.2\""), std::string::npos) << saved;
    // "wave" is written although the file never named it: it does not come from the scene's table,
    // so no default could restore it.
    EXPECT_NE(saved.find("name=\"wave\""), std::string::npos) << saved;
    // within 0.05 of the scene's 1.5 and otherwise equal: left out
    EXPECT_EQ(saved.find("\"run\""), std::string::npos) << saved;
    EXPECT_EQ(saved.find("\"idle\""), std::string::npos) << saved;
    // 1.53 against 1.5 is a difference of 0.03, below the 0.05 allowed; "walk" with 1.2 against
    // 1.0 is 0.2 off and has to be saved.
    EXPECT_FALSE(p.AnimationDiffersFromDefault(*Entry(p, "run")));
    EXPECT_TRUE(p.AnimationDiffersFromDefault(*walk));
}

// Without the model no name can be checked against a sequence. Dropping the entries would lose the
// file's settings at the next save, so they stay and no line calls them invalid.
TEST_F(PrototypeAnimationTest, EntriesOfAMissingModelAreKeptPointingAtNothingAndSavedAgain)
{
    WritePerson("mod:Models/Persons/gone.model",
                "<animation name=\"walk\" mode=\"2\" speed=\"1.2\"/><animation name=\"dance\" mode=\"1\"/>");
    EPrototype p(1, BLWString(u""), Mod("Prototypes/Persons/civ.k7p"), EPrototype::LoadMode::kLoad);
    EXPECT_TRUE(mConsole->Has("!Model not found: mod:Models/Persons/gone.model"));
    // the placeholder keeps the prototype usable
    ASSERT_NE(p.GetPersistentEntity(), nullptr);
    ASSERT_NE(p.GetPersistentEntity()->GetModel(), nullptr);
    EXPECT_FALSE(mConsole->Has("no longer valid"));
    ASSERT_EQ(p.GetAnimationCount(), 2);
    for (const char* name : {"walk", "dance"})
    {
        const PrototypeAnimation* entry = Entry(p, name);
        ASSERT_NE(entry, nullptr) << name;
        // -1 in both indices marks an entry without a sequence; code that plays an animation has
        // to expect it.
        EXPECT_EQ(entry->mSetIndex, -1);
        EXPECT_EQ(entry->mSequenceIndex, -1);
    }
    ASSERT_TRUE(p.Save());
    const std::string saved = SavedAnimations();
    EXPECT_NE(saved.find("name=\"walk\" mode=\"2\" speed=\"1.2\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("name=\"dance\""), std::string::npos) << saved;
}

TEST_F(PrototypeAnimationTest, IncompatibleBonesKeepOnlyTheModelsOwnSequences)
{
    // Replaces the set from SetUp by one with another bone name; it has to happen before the
    // prototype is built, since loading merges the set.
    WriteData("Models/Persons/adult_anim.anim", prototest::AdultSetGltf("Hand"));
    WritePerson("mod:Models/Persons/civilian.model", "<animation name=\"walk\" mode=\"1\" speed=\"1.2\"/>");
    EPrototype p(1, BLWString(u""), Mod("Prototypes/Persons/civ.k7p"), EPrototype::LoadMode::kLoad);
    EXPECT_TRUE(mConsole->Has("?Cannot add default animation set to Civ: incompatible bone structure?"));
    EXPECT_NE(Entry(p, "wave"), nullptr);
    // "walk" exists only in the refused set, so the file's entry for it goes the way of any
    // unknown name.
    EXPECT_EQ(Entry(p, "walk"), nullptr);
    EXPECT_TRUE(mConsole->Has("!Animation walk is no longer valid"));
}

TEST_F(PrototypeAnimationTest, AccessorsAndTheNoneName)
{
    EPrototype p(0, BLWString(u""), BLWString(u"A"), Mod("Prototypes/a.k7p"));
    PrototypeAnimation open;
    open.mName = BLString("Open");
    open.mMode = 2;
    open.mSpeed = 0.5f;
    p.InsertAnimation(open);
    // "none" has fixed answers without a table entry, in either case. It differs from an unknown
    // name in the always-animate flag: true here, false there.
    for (const char* none : {"none", "NONE"})
    {
        EXPECT_EQ(p.GetAnimationMode(BLString(none)), 0);
        EXPECT_FLOAT_EQ(p.GetAnimationSpeed(BLString(none)), 1.0f);
        EXPECT_TRUE(p.GetAnimateAlways(BLString(none)));
        EXPECT_TRUE(p.GetForceUnique(BLString(none)));
    }
    EXPECT_EQ(p.GetAnimationMode(BLString("unknown")), 0);
    EXPECT_FLOAT_EQ(p.GetAnimationSpeed(BLString("unknown")), 1.0f);
    EXPECT_FALSE(p.GetAnimateAlways(BLString("unknown")));
    p.SetAnimationSpeed(BLString("OPEN"), 2.0f);
    p.SetAnimateAlways(BLString("open"), true);
    // A value set for "none" must not land on another entry: "Open" keeps mode 2.
    p.SetAnimationMode(BLString("none"), 5);
    EXPECT_FLOAT_EQ(p.GetAnimationSpeed(BLString("open")), 2.0f);
    EXPECT_TRUE(p.GetAnimateAlways(BLString("open")));
    EXPECT_EQ(p.GetAnimationMode(BLString("open")), 2);
}

TEST_F(PrototypeAnimationTest, ObjectsGetAPersistentEntityParticlesAndTheEditorDoNot)
{
    // The template count below is expected to be 1, which holds only if the emitters shipped with
    // the fixture are out of the way.
    RemoveShippedEmitters();
    WriteData(
        "Prototypes/Objects/crate.k7p",
        Utf16("<Prototype ModelName=\"mod:Models/Objects/crate.model\" SpecExp=\"20.0\" SpecMul=\"0.5\" "
              "UseCustomThreshold=\"1\" CustomThreshold=\"0.25\"/>"));
    EPrototype crate(0, BLWString(u""), Mod("Prototypes/Objects/crate.k7p"), EPrototype::LoadMode::kLoad);
    kit::Entity* entity = crate.GetPersistentEntity();
    ASSERT_NE(entity, nullptr);
    // The entity is parked far from the origin.
    EXPECT_TRUE(entity->GetPosition().IsNear(kit::Vector(-65500.0f, 65500.0f, -65500.0f), 1e-3f));
    // the prototype's surface settings reached the model
    const kit::Surface* surface = entity->GetModel()->GetSurfaceByIndex(0);
    EXPECT_FLOAT_EQ(surface->materialValues[0], 20.0f);
    EXPECT_EQ(surface->blendMode, 4);
    EXPECT_FLOAT_EQ(surface->alphaThreshold, 0.25f);
    // objects build no table on loading
    EXPECT_FALSE(crate.AreAnimationsBuilt());
    // A copy makes an entity of its own and its destructor removes it, so the count rises by one
    // and returns. With a shared entity the first prototype destroyed would take it from the
    // other.
    const int32_t before = kit::GetGame().GetEntityCount();
    {
        EPrototype copy(crate);
        EXPECT_NE(copy.GetPersistentEntity(), nullptr);
        EXPECT_NE(copy.GetPersistentEntity(), entity);
        EXPECT_EQ(kit::GetGame().GetEntityCount(), before + 1);
    }
    EXPECT_EQ(kit::GetGame().GetEntityCount(), before);

    WriteData("Prototypes/Objects/smoke.k7p", Utf16("<Prototype isparticle=\"1\" ModelName=\"smoke01\"/>"));
    WriteFile("game/media/Emitters/smoke01.xml", Utf16("<effect/>"));
    // For a particle prototype ModelName names an effect, not a model file: loading it fetches the
    // template and makes no entity.
    EPrototype smoke(0, BLWString(u""), Mod("Prototypes/Objects/smoke.k7p"), EPrototype::LoadMode::kLoad);
    EXPECT_EQ(smoke.GetPersistentEntity(), nullptr);
    EXPECT_FALSE(smoke.AreAnimationsBuilt());
    EXPECT_EQ(ParticleManager::GetInstance()->GetTemplateCount(), 1);
    EXPECT_TRUE(ParticleManager::GetInstance()->LoadParticleEffect("SMOKE01")->IsLoaded());
    // A missing effect gives a template that is not loaded, not a null pointer.
    EXPECT_FALSE(ParticleManager::GetInstance()->LoadParticleEffect("nothere")->IsLoaded());

    // From here on loading makes no entity; the editor has to ask for it with
    // CreatePersistentModel.
    EnterEditor();
    EPrototype edited(0, BLWString(u""), Mod("Prototypes/Objects/crate.k7p"), EPrototype::LoadMode::kLoad);
    EXPECT_EQ(edited.GetPersistentEntity(), nullptr);
    edited.CreatePersistentModel();
    ASSERT_NE(edited.GetPersistentEntity(), nullptr);
    // Taken before the change, so that the rise can be put down to SetSpecularExponent, which
    // updates the surface and rebuilds the shaders at once.
    const int32_t rebuilds = edited.GetPersistentEntity()->GetModel()->GetShaderRebuildCount();
    edited.SetSpecularExponent(30.0f);
    EXPECT_FLOAT_EQ(edited.GetPersistentEntity()->GetModel()->GetSurfaceByIndex(0)->materialValues[0], 30.0f);
    EXPECT_GT(edited.GetPersistentEntity()->GetModel()->GetShaderRebuildCount(), rebuilds);
}
