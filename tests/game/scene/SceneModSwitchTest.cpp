// A modification switch with objects in the scene: the scene is emptied
// before the prototypes and materials the objects use are deleted.

#include "PrototypeTestFixture.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EModManager.h"

namespace
{

using SceneModSwitchTest = PrototypeTest;

TEST_F(SceneModSwitchTest, ReloadWithObjectsPresentEmptiesTheSceneFirst)
{
    EPrototype prototype(0, BLWString(u""), BLWString(u"Crate"), Mod("Prototypes/Objects/Misc/crate.k7p"));
    std::filesystem::create_directories(Path("game/data/Prototypes/Objects/Misc"));
    ASSERT_TRUE(prototype.Save());
    EPrototypeManager& manager = *EPrototypeManager::GetInstance();
    manager.ScanPrototypes();
    EPrototype* crate = manager.GetPrototype(Mod("Prototypes/Objects/Misc/crate.k7p"));
    ASSERT_NE(crate, nullptr);
    for (int32_t id : {3, 4})
        ASSERT_NE(mScene->CreateObject(crate, id), nullptr);
    ASSERT_NE(mScene->CreateDecal(), nullptr);

    EModManager* mods = EModManager::Create();
    mods->ReloadModData();
    // the objects went with the old prototypes; under the sanitizers any
    // later use of them would be reported
    EXPECT_EQ(mScene->GetActors().GetCount(), 0);
    EXPECT_EQ(mScene->GetGenericObjects().GetCount(), 0);
    EPrototype* reloaded = manager.GetPrototype(Mod("Prototypes/Objects/Misc/crate.k7p"));
    ASSERT_NE(reloaded, nullptr);
    EXPECT_NE(mScene->CreateObject(reloaded, 5), nullptr);
    mScene->Clear();
    EModManager::Destroy();
}

} // namespace
