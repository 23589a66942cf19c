// The particle manager's templates: a name whose file is missing, when the
// "missing" effect is not there either, is looked for once (every fire
// object asks for its effects, and a failed look-up walks the folders); it
// stays missing until DestroyAll, after which a file that appeared
// meanwhile is loaded.

#include "PrototypeTestFixture.h"

namespace
{

class ParticleTemplateCacheTest : public PrototypeTest
{
};

TEST_F(ParticleTemplateCacheTest, AMissingTemplateIsRememberedUntilDestroyAll)
{
    RemoveShippedEmitters();
    ParticleManager* particles = ParticleManager::GetInstance();
    ASSERT_NE(particles, nullptr);
    ParticleEffectTemplate* missing = particles->LoadParticleEffect("flame02");
    EXPECT_EQ(missing->GetName(), "flame02");
    EXPECT_FALSE(missing->IsLoaded());
    EXPECT_EQ(missing->GetLayerCount(), 0);

    // the file appears: the miss is remembered, whatever the case
    WriteFile("game/media/Emitters/flame02.xml", Utf16("<effect><layer/></effect>"));
    EXPECT_EQ(particles->LoadParticleEffect("FLAME02"), missing);
    EXPECT_EQ(particles->GetTemplateCount(), 0);
    // an effect of that name still runs, without layers
    ParticleEffect* effect = particles->CreateEffect("flame02");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetLayerCount(), 0);

    // DestroyAll forgets the templates and the misses alike
    particles->DestroyAll();
    ParticleEffectTemplate* loaded = particles->LoadParticleEffect("flame02");
    EXPECT_TRUE(loaded->IsLoaded());
    EXPECT_EQ(loaded->GetLayerCount(), 1);
    EXPECT_EQ(particles->GetTemplateCount(), 1);
    EXPECT_EQ(particles->LoadParticleEffect("Flame02"), loaded);
    // an empty name has no file
    EXPECT_FALSE(particles->LoadParticleEffect("")->IsLoaded());
}

} // namespace
