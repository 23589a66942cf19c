// The map start: once the game controller has read a map, the persons start
// the paths the editor gave them, in identifier order; a client of a network
// game leaves that to the server.

#include "../objects/KindTestFixture.h"
#include "game/actions/EScriptActions.h"
#include "game/controller/Game.h"
#include "game/map/EPath.h"
#include "game/persons/EPerson.h"
#include "game/world/Conditions.h"
#include "ge_baselib/BLRandom.h"

#include <vector>

namespace
{

constexpr const char16_t* kMapPath = u"mod:Maps/start.k7m";
constexpr const char16_t* kCivilian = u"mod:Prototypes/Persons/Samples/civilian.k7p";

// The committed person prototype and what it uses.
const SampleFile kUsed[] = {
    {"Prototypes/Persons/Samples/civilian.k7p", "data/data/prototypes/persons/samples/civilian.k7p"},
    {"Models/Persons/civilian.model", "data/data/models/persons/civilian.model"},
    {"Models/Persons/adult_anim.anim", "data/data/models/persons/adult_anim.anim"},
    {"Models/Objects/Misc/empty.MODEL", "data/data/models/objects/misc/empty.MODEL"},
};

class MapStartTest : public KindTest
{
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        std::filesystem::create_directories(Path("game/data/Maps"));
        ScanCommittedSamples(kUsed);
    }

    void TearDown() override
    {
        Conditions::Destroy();
        QOR::Game::Destroy();
        KindTest::TearDown();
    }

    // A map with a person for each identifier, in the given order; those
    // marked walk were given the path "walk" in the editor.
    struct Placed
    {
        int32_t id;
        bool walk;
    };
    void MakeMap(const std::vector<Placed>& persons)
    {
        EPrototype* civilian = EPrototypeManager::GetInstance()->GetPrototype(BLWString(kCivilian));
        ASSERT_NE(civilian, nullptr);
        for (const Placed& p : persons)
        {
            EPerson* person = EActor::AsPerson(mScene->CreateObject(civilian, p.id));
            ASSERT_NE(person, nullptr);
            person->SetPosition(kit::Vector(1000.0f + 10.0f * static_cast<float>(p.id), 1000.0f, 0.0f));
            if (p.walk)
                person->mPathName = BLWString(u"walk");
        }
        ASSERT_TRUE(WriteSceneAsMap("Maps/start.k7m"));
    }

    // A map path "walk" with both lanes, added to the loaded scene.
    EPath* AddPath()
    {
        auto* path = new EPath();
        EXPECT_EQ(mScene->AddActor(path, false), path);
        path->SetName(BLWString(u"walk"));
        path->GetLane().AddPoint(kit::Vector(0.0f, 0.0f, 0.0f), false);
        path->GetOppositeLane().AddPoint(kit::Vector(0.0f, 10.0f, 0.0f), false);
        return path;
    }

    QOR::Game* LoadAs(int32_t gameType)
    {
        QOR::Game* game = QOR::Game::GetInstance();
        if (game == nullptr)
            game = QOR::Game::Create();
        game->SetGameType(gameType);
        EXPECT_TRUE(game->LoadMap(BLWString(kMapPath)));
        return game;
    }

    // The wait that the person's path start pushed; null when none.
    EPerson* Person(int32_t id) const { return mScene->GetPerson(id); }
    static const EActionWait* Wait(const EPerson* person)
    {
        return person != nullptr ? dynamic_cast<const EActionWait*>(person->GetCurrentAction()) : nullptr;
    }
};

TEST_F(MapStartTest, AfterTheMapIsReadThePersonsStartTheirEditorPaths)
{
    MakeMap({{10, true}, {20, false}});
    struct Case
    {
        int32_t gameType;
        bool starts;
    };
    // a client receives the running state from the server
    const Case cases[] = {{0, true}, {3, true}, {4, false}, {6, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.gameType);
        LoadAs(c.gameType);
        EPerson* walker = Person(10);
        EPerson* idle = Person(20);
        ASSERT_NE(walker, nullptr);
        ASSERT_NE(idle, nullptr);
        EXPECT_EQ(U(walker->mPathName), "walk");
        // a moment's wait before the path; a client's person waits for the
        // server
        EXPECT_EQ(Wait(walker) != nullptr, c.starts);
        EXPECT_EQ(walker->HasActions(), c.starts);
        // a person given no path stays where it is
        EXPECT_EQ(idle->mCurrentPath, nullptr);
        EXPECT_FALSE(idle->HasActions());
    }
}

TEST_F(MapStartTest, ThePersonsStartInIdentifierOrder)
{
    // made in another order than their identifiers
    MakeMap({{30, true}, {10, true}, {20, true}});
    LoadAs(0);
    EPath* path = AddPath();

    // each start draws its wait from the generator: the draws go to the
    // persons by rising identifier
    BLSRand(11);
    std::vector<float> draws;
    for (int k = 0; k < 3; ++k)
        draws.push_back(4.0f * static_cast<float>(BLRand()) / 32767.0f);
    ASSERT_NE(draws[0], draws[1]);
    ASSERT_NE(draws[1], draws[2]);
    for (int32_t id : {10, 20, 30})
        Person(id)->ClearActions();
    BLSRand(11);
    mScene->StartPathMovement();
    const int32_t ids[] = {10, 20, 30};
    for (int k = 0; k < 3; ++k)
    {
        SCOPED_TRACE(ids[k]);
        const EActionWait* wait = Wait(Person(ids[k]));
        ASSERT_NE(wait, nullptr);
        EXPECT_FLOAT_EQ(wait->GetDuration(), draws[static_cast<size_t>(k)]);
        EXPECT_EQ(Person(ids[k])->mCurrentPath, path);
    }
}

} // namespace
