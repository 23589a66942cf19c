// The particle manager's templates: a name whose file is missing is looked
// for once (every fire object asks for its effects, and a failed look-up
// walks the folders); it stays missing until DestroyAll, after which a file
// that appeared meanwhile is loaded.

#include "PrototypeTestFixture.h"

namespace
{

class ParticleTemplateCacheTest : public PrototypeTest
{
};

TEST_F(ParticleTemplateCacheTest, AMissingTemplateIsRememberedUntilDestroyAll)
{
    ParticleManager* particles = ParticleManager::GetInstance();
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->LoadParticleEffect("flame02")->mName, "missing");
    EXPECT_FALSE(particles->LoadParticleEffect("flame02")->mLoaded);

    // the file appears: the miss is remembered, whatever the case
    WriteFile("game/media/Emitters/flame02.xml", Utf16("<Emitter/>"));
    EXPECT_EQ(particles->LoadParticleEffect("FLAME02")->mName, "missing");
    EXPECT_EQ(particles->GetTemplateCount(), 0);
    // an effect of that name still runs (without a template)
    EXPECT_NE(particles->CreateEffect("flame02"), nullptr);

    // DestroyAll forgets the templates and the misses alike
    particles->DestroyAll();
    ParticleEffectTemplate* loaded = particles->LoadParticleEffect("flame02");
    EXPECT_TRUE(loaded->mLoaded);
    EXPECT_EQ(particles->GetTemplateCount(), 1);
    EXPECT_EQ(particles->LoadParticleEffect("Flame02"), loaded);
    // an empty name is missing without a look-up
    EXPECT_EQ(particles->LoadParticleEffect("")->mName, "missing");
}

} // namespace
