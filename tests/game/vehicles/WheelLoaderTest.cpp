// The wheel loader: the bucket after Init, the thud effect, commands after
// each order, the scooped-up persons on destruction, the room ahead, the
// save record, and the sample wheel loader under data/.
//
// To regenerate the sample after an intended change of the format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='WheelLoaderSamples*'

#include "BoatTestFixture.h"
#include "EquipmentTruckSamples.h"

#include "game/actions/EActionList.h"
#include "game/persons/EPerson.h"
#include "game/vehicles/EVFWheelLoader.h"
#include "render/ParticleManager.h"

#include <filesystem>
#include <vector>

using boattest::BoatTest;
using boattest::Cut;
using boattest::Readable;

namespace
{

// SetUp registers a box under this name and AddLoader gives it to each prototype, so the two must
// use the same string.
constexpr const char* kLoaderModel = "mod:Models/Vehicles/Test/wheelloader.model";

// Gives each test loaders that are built from their own prototypes and share one box model. The
// route finder's search hook belongs to a single test and is taken off again afterwards.
class WheelLoaderTest : public BoatTest
{
protected:
    void SetUp() override
    {
        // The box added next is 600 long, 240 wide and 280 high, centred on the origin in x and y
        // and standing on z = 0.
        BoatTest::SetUp();
        AddBoxModel(kLoaderModel, kit::Vector(-300.0f, -120.0f, 0.0f), kit::Vector(300.0f, 120.0f, 280.0f));
    }
    void TearDown() override
    {
        // HasRoomAheadSearchesAgainWithinTwiceTheObjectsRadius installs a lambda that captures its
        // locals by reference. Those are gone once the test body returns, so the hook has to be
        // dropped before the rest of the teardown can start a search.
        if (ERouteFinder* finder = ERouteFinder::GetInstance())
            finder->SetFreePositionSearch(nullptr);
        BoatTest::TearDown();
    }

    // Registers a fresh prototype, lets the scene create the vehicle from it and places it. A
    // result that is no vehicle records a failure and comes back as null, so callers assert on it
    // before going on.
    EVehicle* AddLoader(const kit::Vector& position)
    {
        // The number of prototypes held so far makes the path unique within a test: with none held
        // the loader gets rl0.k7p, the next one rl1.k7p.
        const std::string path =
            "mod:Prototypes/Vehicles/Test/rl" + std::to_string(mPrototypes.size()) + ".k7p";
        auto prototype = std::make_unique<EVehiclePrototype>(BLWString(u""), BLWString(u"FGrR RL"),
                                                             BLWString(path.c_str()));
        prototype->mModelName = BLWString(kLoaderModel);
        prototype->mTaskType = EVFWheelLoader::kFunctionType;
        // The raw pointer stays good after the move below, since moving the unique_ptr does not
        // move the prototype. mPrototypes keeps it alive while the vehicle uses it.
        EVehiclePrototype* raw = prototype.get();
        Know(path, raw);
        mPrototypes.push_back(std::move(prototype));
        EVehicle* loader = EActor::AsVehicle(mScene->CreateObject(raw, -1));
        EXPECT_NE(loader, nullptr);
        if (loader != nullptr)
            loader->SetPosition(position);
        return loader;
    }

    // Needs a vehicle that is not null and whose equipment is a wheel loader, because the result
    // is a reference and cannot express "none".
    static EVFWheelLoader& Loader(EVehicle* vehicle)
    {
        auto* loader = dynamic_cast<EVFWheelLoader*>(vehicle->GetEquipment());
        EXPECT_NE(loader, nullptr);
        return *loader;
    }

    // The person goes into the scene at once, so a test can ask the scene for it by id later and
    // see whether it still exists.
    EPerson* AddPerson()
    {
        auto* person = static_cast<EPerson*>(mScene->AddActor(new EPerson(), false));
        person->SetPosition(kit::Vector(0.0f, 0.0f, 0.0f));
        return person;
    }
};

} // namespace

TEST_F(WheelLoaderTest, ANewWheelLoaderHasItsBucketUpAndAStoppedThudEffect)
{
    // Counted before the loader exists, so effects that were already there do not matter. The
    // later checks expect exactly one more, then the old number again.
    const int32_t effects = ParticleManager::GetInstance()->GetEffectCount();
    EVehicle* vehicle = AddLoader(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(vehicle, nullptr);
    EVFWheelLoader& loader = Loader(vehicle);
    EXPECT_TRUE(loader.IsBucketUp());
    EXPECT_FALSE(loader.IsBucketMoving());
    ASSERT_NE(loader.GetThudEffect(), nullptr);
    EXPECT_EQ(loader.GetThudEffect()->GetName(), "thud03");
    EXPECT_TRUE(loader.GetThudEffect()->IsStopped());
    EXPECT_EQ(ParticleManager::GetInstance()->GetEffectCount(), effects + 1);
    // Init sets the bucket again
    loader.SetBucketUp(false);
    // Both flags now hold the opposite of what Init must leave, so an Init that skipped either of
    // them would show.
    loader.SetBucketMoving(true);
    EXPECT_TRUE(loader.Init());
    EXPECT_TRUE(loader.IsBucketUp());
    EXPECT_FALSE(loader.IsBucketMoving());
    // a mission's own effect takes the place of the thud
    loader.PlayEffect("m04_thud04");
    EXPECT_EQ(loader.GetThudEffect()->GetName(), "m04_thud04");
    EXPECT_TRUE(loader.GetThudEffect()->IsStopped());
    // Still one more than at the start: the replaced thud has left the manager and does not linger
    // beside the new effect.
    EXPECT_EQ(ParticleManager::GetInstance()->GetEffectCount(), effects + 1);
    // the effect goes with the equipment
    vehicle->SetFunctionType(0);
    vehicle->SetFunctionType(1);
    EXPECT_EQ(ParticleManager::GetInstance()->GetEffectCount(), effects);
}

TEST_F(WheelLoaderTest, AnEmptyActionListMakesTheWheelLoaderCommandableEveryFrame)
{
    EVehicle* vehicle = AddLoader(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(vehicle, nullptr);
    EVFWheelLoader& loader = Loader(vehicle);
    vehicle->SetCommandable(false, 3);
    // The wait keeps the action list from being empty, so the Update that follows must leave the
    // vehicle not commandable.
    ASSERT_NE(vehicle->PushWait(0, 20.0f), nullptr);
    loader.Update();
    EXPECT_EQ(vehicle->GetCommandable(), 0);
    vehicle->ClearActions();
    loader.Update();
    EXPECT_EQ(vehicle->GetCommandable(), 1);
    // again the next frame, whatever switched it off
    vehicle->SetCommandable(false, 5);
    loader.Update();
    EXPECT_EQ(vehicle->GetCommandable(), 1);
    // not a wreck
    vehicle->SetCommandable(false, 5);
    // Set directly, so the action list stays empty and the wreck state alone can keep Update from
    // switching the vehicle back on.
    vehicle->mDestroyed = 1;
    loader.Update();
    EXPECT_EQ(vehicle->GetCommandable(), 0);
}

TEST_F(WheelLoaderTest, DestructionDeletesOnlyThePersonsItScoopedUp)
{
    EVehicle* vehicle = AddLoader(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(vehicle, nullptr);
    // Two places are for the persons added below, the third for an id without a person.
    vehicle->SetNumTransportPlaces(3, true);
    EPerson* scooped = AddPerson();
    EPerson* passenger = AddPerson();
    // The flag is the one difference between the two persons, so OnDestroyed has to tell them
    // apart by it.
    scooped->mReservedFlag = 1;
    ASSERT_TRUE(vehicle->AddTransported(scooped));
    ASSERT_TRUE(vehicle->AddTransported(passenger));
    // The ids are copied now because the scooped-up person is deleted by OnDestroyed, after which
    // its pointer may not be followed.
    const int32_t scoopedId = scooped->GetId();
    const int32_t passengerId = passenger->GetId();
    // a place naming a person the scene no longer knows is skipped
    vehicle->mTransportPlaces[2] = 9999;
    Loader(vehicle).OnDestroyed();
    EXPECT_EQ(mScene->GetPerson(scoopedId), nullptr);
    EXPECT_EQ(mScene->GetPerson(passengerId), passenger);
    const std::vector<int32_t>& places = vehicle->mTransportPlaces;
    EXPECT_EQ(std::count(places.begin(), places.end(), scoopedId), 0);
    EXPECT_EQ(std::count(places.begin(), places.end(), passengerId), 1);
    // The unknown id keeps its place: only the place of the deleted person is cleared.
    EXPECT_EQ(std::count(places.begin(), places.end(), 9999), 1);
}

TEST_F(WheelLoaderTest, HasRoomAheadSearchesAgainWithinTwiceTheObjectsRadius)
{
    // Away from the origin, so a search position that forgot to add the loader's own position
    // would be noticed.
    EVehicle* vehicle = AddLoader(kit::Vector(1000.0f, 0.0f, 0.0f));
    ASSERT_NE(vehicle, nullptr);
    EObject* load = dynamic_cast<EObject*>(mScene->CreateObject(mPontoon, -1));
    ASSERT_NE(load, nullptr);
    const float r = load->GetRadius2D();
    // With a radius of 0 the two searches could not be told apart, and the stub below would read
    // the limit as "no room".
    ASSERT_GT(r, 0.0f);
    struct Query
    {
        kit::Vector position;
        float radius;
        float margin;
        int32_t flags;
    };
    std::vector<Query> queries;
    float fitsFrom = 0.0f;
    // Stands in for the real search: it records what it was asked and finds room once the radius
    // reaches fitsFrom. Reading fitsFrom by reference lets the test change the answer between
    // calls.
    ERouteFinder::GetInstance()->SetFreePositionSearch(
        [&](EActor* object, kit::Vector& position, float radius, float margin, int32_t flags, const EActor*)
        {
            EXPECT_EQ(object, load);
            queries.push_back({position, radius, margin, flags});
            // The first half makes 0 mean that nothing fits; without it, any radius would pass the
            // comparison with 0.
            return fitsFrom > 0.0f && radius >= fitsFrom;
        });
    EVFWheelLoader& loader = Loader(vehicle);
    // room only within twice the radius
    fitsFrom = 2.0f * r;
    EXPECT_TRUE(loader.HasRoomAhead(load));
    // The search with r fails, as r is below 2r, and the one with 2r succeeds, which makes two
    // queries.
    ASSERT_EQ(queries.size(), 2u);
    // Distance from the loader's centre to the searched spot: both radii plus a gap of 50. With
    // radii of 200 and 300 that would be 550, so x = 1550. The wider second search keeps the same
    // spot.
    const float ahead = r + vehicle->GetRadius2D() + 50.0f;
    for (const Query& q : queries)
    {
        EXPECT_NEAR(q.position.x, 1000.0f + ahead, 0.01f);
        EXPECT_NEAR(q.position.y, 0.0f, 0.01f);
        EXPECT_FLOAT_EQ(q.margin, 8.0f);
        EXPECT_EQ(q.flags, 0);
    }
    EXPECT_FLOAT_EQ(queries[0].radius, r);
    EXPECT_FLOAT_EQ(queries[1].radius, 2.0f * r);
    // room within the radius: one search
    queries.clear();
    fitsFrom = r;
    EXPECT_TRUE(loader.HasRoomAhead(load));
    // The first search already succeeds, since r reaches the limit r, so the wider one is not
    // made.
    EXPECT_EQ(queries.size(), 1u);
    // no room at all
    queries.clear();
    fitsFrom = 0.0f;
    EXPECT_FALSE(loader.HasRoomAhead(load));
    EXPECT_EQ(queries.size(), 2u);
    EXPECT_FALSE(loader.HasRoomAhead(nullptr));
}

TEST_F(WheelLoaderTest, TheRecordRoundTripsAndATruncatedOneChangesNothing)
{
    EVehicle* vehicle = AddLoader(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(vehicle, nullptr);
    Loader(vehicle).mReserved = true;
    EMemoryArchive written;
    ASSERT_TRUE(vehicle->SerializeEquipmentTo(&written));
    // the type, the flag and the animation time (a memory archive carries
    // no effect state)
    EXPECT_EQ(written.GetSize(), 32 + 1 + 32);
    EVehicle* other = AddLoader(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(other, nullptr);
    // Sizes count in bits here. Of the 65 written, 40 remain: the type, the flag and 7 bits of the
    // animation time. The flag can thus be read, yet must not reach the loader because the time
    // behind it is incomplete.
    auto cut = Cut(written, 40);
    int32_t type = 0;
    // SerializeFrom is called on the equipment itself and expects the type to be consumed already.
    // The full read further down goes through the vehicle, which deals with the type.
    ASSERT_EQ(cut->ReadInt(&type), 32);
    EXPECT_FALSE(Loader(other).SerializeFrom(cut.get()));
    EXPECT_FALSE(Loader(other).mReserved);
    auto readable = Readable(written);
    ASSERT_TRUE(other->SerializeEquipmentFrom(readable.get()));
    EXPECT_TRUE(Loader(other).mReserved);
    // no network state
    EMemoryArchive probe;
    EXPECT_EQ(Loader(other).WriteNetworkState(&probe, 1), 0);
    EXPECT_EQ(probe.GetSize(), 0);
}

TEST_F(WheelLoaderTest, AFileRecordCarriesTheThudEffectsState)
{
    EVehicle* vehicle = AddLoader(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(vehicle, nullptr);
    Loader(vehicle).mReserved = true;
    const auto osPath = [this](const char* name) { return FSDevice::FromOsPath(Path(name).string()); };
    {
        // The block ends the archive's life before the file is read back as bytes.
        EArchive archive;
        ASSERT_TRUE(archive.Create(osPath("loader.vsg").GetText(), nullptr, 0, 1));
        archive.SetVersion(EScene::kSaveBodyVersion);
        ASSERT_TRUE(vehicle->SerializeEquipmentTo(&archive));
    }
    const std::string bytes = ReadFile("loader.vsg");
    EVehicle* other = AddLoader(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(other, nullptr);
    // Writes the content to a file and reads it into the second loader. If the file cannot be
    // opened, the count of bytes left stays untouched.
    const auto load = [&](const std::string& content, int64_t* left)
    {
        WriteFile("read.vsg", content);
        EArchive archive;
        if (!archive.Open(osPath("read.vsg").GetText(), nullptr, nullptr, 0, false))
            return false;
        archive.SetVersion(EScene::kSaveBodyVersion);
        const bool ok = other->SerializeEquipmentFrom(&archive);
        if (left != nullptr)
            *left = archive.GetBytesLeft();
        return ok;
    };
    // Two missing bytes at the end are enough to refuse the record, and the flag read earlier must
    // not stick.
    EXPECT_FALSE(load(bytes.substr(0, bytes.size() - 2), nullptr));
    EXPECT_FALSE(Loader(other).mReserved);
    // Starts at -1 so that the 0 below can only come from the load. Anything left over would mean
    // that reader and writer disagree on the record's length.
    int64_t left = -1;
    ASSERT_TRUE(load(bytes, &left));
    EXPECT_EQ(left, 0);
    EXPECT_TRUE(Loader(other).mReserved);
    ASSERT_NE(Loader(other).GetThudEffect(), nullptr);
    EXPECT_TRUE(Loader(other).GetThudEffect()->IsStopped());
}

// ---- The sample ----

namespace
{

// First the path below the mod's data, by which the prototype is looked up, then the committed
// copy in the source tree.
const SampleFile kLoaderSample = {"Prototypes/Vehicles/Tec/fgrr_rl.k7p",
                                  "data/data/prototypes/vehicles/tec/fgrr_rl.k7p"};

class WheelLoaderSamplesTest : public PrototypeTest
{
protected:
    void SetUp() override
    {
        PrototypeTest::SetUp();
        ERouteFinder::Create();
        QOR::Game::Create()->SetGameType(0);
        std::filesystem::create_directories(Path("game/data/Prototypes/Vehicles/Tec"));
        WriteData("Models/Vehicles/wheelloader.model",
                  vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/models/vehicles/wheelloader.model"));
    }
    void TearDown() override
    {
        // Actors go first, while the game and the route finder still exist; those two are then
        // destroyed in the reverse order of SetUp.
        mScene->Clear();
        QOR::Game::Destroy();
        ERouteFinder::Destroy();
        PrototypeTest::TearDown();
    }
};

} // namespace

// Builds the sample in code and compares it with the committed file, so a change to the written
// format shows up here until the sample is regenerated.
TEST_F(WheelLoaderSamplesTest, TheWriterMakesTheCommittedFile)
{
    // "TEC FGrR RL"
    equipmentsamples::Write(
        {kLoaderSample},
        {u"FGrR RL", u"mod:Models/Vehicles/wheelloader.model", EVFWheelLoader::kFunctionType}, {});
    // Pointer and length present the single sample as a range of one.
    CheckCommittedSamples({&kLoaderSample, 1});
}

TEST_F(WheelLoaderSamplesTest, TheSampleGetsAWheelLoaderWithItsBucketUp)
{
    CopyCommittedSample(kLoaderSample.mod, kLoaderSample.repo);
    EPrototypeManager* manager = EPrototypeManager::GetInstance();
    // The scan has to follow the copy, or the manager would not know the file when asked for the
    // prototype.
    manager->ScanPrototypes();
    EPrototype* prototype = manager->GetPrototype(Mod(kLoaderSample.mod));
    ASSERT_NE(prototype, nullptr);
    EVehicle* vehicle = EActor::AsVehicle(mScene->CreateObject(prototype, -1));
    ASSERT_NE(vehicle, nullptr);
    // The cast holds only if the function type stored in the sample leads to wheel loader
    // equipment.
    auto* loader = dynamic_cast<EVFWheelLoader*>(vehicle->GetEquipment());
    ASSERT_NE(loader, nullptr);
    EXPECT_TRUE(loader->IsBucketUp());
}
