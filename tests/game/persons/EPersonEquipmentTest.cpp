// The person's equipment and weapon models in its hands, the hand points,
// carrying and leading, the stretcher team's split, the person's placement,
// and the samples the program ships for them (equipment models, the
// stretcher, a stretcher team with its single bearer).
//
// To regenerate the samples after an intended change of the format:
//   VX_WRITE_SAMPLES=1 build/test/tests/game_tests --gtest_filter='PersonEquipment*Samples*'

#include "../scene/PrototypeTestFixture.h"
#include "../scene/PrototypeTestModels.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/controller/Game.h"
#include "game/map/EWaterJet.h"
#include "game/missions/EMission.h"
#include "game/objects/ObjectHooks.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPersonPrototype.h"
#include "game/sound/EVoiceTable.h"
#include "ge_baselib/ConsoleCapture.h"
#include "platform/kit/KitAnimation.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitModel.h"
#include "platform/kit/KitSkeleton.h"
#include "render/CoreTime.h"
#include "render/GameEntities.h"
#include "render/PhysicsManager.h"
#include "render/VxPhysXEntity.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Where "mod:" finds a sample below the data folder, and where it lies in
// the repository.
const char* const kEquipmentModels[] = {
    "fireextinguisher", "jawsoflife", "chainsaw",       "jumppad01",     "roadblock",
    "flashgrenade",     "gun",        "rifle",          "firehose01",    "firehose02",
    "fireaxe",          "vxcase",     "starterflag",    "scoop",         "thwbag",
    "megaphone",        "jackhammer", "bottle",         "scoutlaptop01", "dealerbag",
    "tvcamera",         "stretcher",  "barriertape_01", "defib"};

const SampleFile kPrototypeSamples[] = {
    {"Prototypes/Objects/Equipment/stretcher.k7p", "data/data/prototypes/objects/equipment/stretcher.k7p"},
    {"Prototypes/Persons/Ambulance/stretcherteaminjured.k7p",
     "data/data/prototypes/persons/ambulance/stretcherteaminjured.k7p"},
    {"Prototypes/Persons/Ambulance/stretcherteam_single.k7p",
     "data/data/prototypes/persons/ambulance/stretcherteam_single.k7p"},
};

std::vector<SampleFile> AllSamples()
{
    std::vector<SampleFile> all(std::begin(kPrototypeSamples), std::end(kPrototypeSamples));
    for (const char* model : kEquipmentModels)
    {
        all.push_back({std::string("Models/Objects/Equipment/") + model + ".MODEL",
                       std::string("data/data/models/objects/equipment/") + model + ".MODEL"});
    }
    return all;
}

class NamedCommand : public ECommand
{
public:
    using ECommand::ECommand;
};

class StretcherMission : public EMission
{
public:
    void OnPersonPutDown(EGenericObject* stretcher) override { mStretchers.push_back(stretcher); }
    std::vector<EGenericObject*> mStretchers;
};

// A water jet that counts its time steps.
class CountingJet : public EWaterJet
{
public:
    CountingJet() : EWaterJet(nullptr) {}
    void UpdateShaderTime() override
    {
        ++mSteps;
        EWaterJet::UpdateShaderTime();
    }
    int32_t mSteps = 0;
};

class FixedFrameTime : public ICoreTime
{
public:
    double GetCoreTime() const override { return 10.0; }
    float GetFrameDelta() const override { return 0.25f; }
};

class PersonEquipmentTest : public PrototypeTest
{
protected:
    void SetUp() override
    {
        PrototypeTest::SetUp();
        PhysicsManager::SetWorldMaker(phys::MakeRecordingWorld);
        ASSERT_NE(PhysicsManager::Create(), nullptr);
        ERouteFinder::Create();
        EVoiceTable::Create();
        mGame = QOR::Game::Create();
        mGame->SetGameType(0);
        mMission = new StretcherMission();
        mGame->SetMission(mMission);
        // the civilian's model serves the stretcher team
        WriteData("Models/Persons/civilian.model",
                  vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/models/persons/civilian.model"));
        GetObjectHooks().setInfoObject = [this](EGenericObject* object, bool refresh)
        {
            if (refresh)
                mInfoBarShown.push_back(object);
        };
    }

    void TearDown() override
    {
        GetObjectHooks() = ObjectHooks();
        SetCoreTimeSource(nullptr);
        mScene->Clear();
        QOR::Game::Destroy();
        EVoiceTable::Destroy();
        ERouteFinder::Destroy();
        PhysicsManager::Destroy();
        PhysicsManager::SetWorldMaker(nullptr);
        mOwned.clear();
        PrototypeTest::TearDown();
    }

    // The committed samples in the test's data folder.
    void CopySamples() const { CopyCommittedSamples(AllSamples()); }

    EPerson* AddPerson(const kit::Vector& at = kit::Vector(0.0f, 0.0f, 0.0f))
    {
        auto* person = new EPerson();
        person->SetPosition(at);
        EXPECT_EQ(mScene->AddActor(person, false), person);
        return person;
    }

    // A model whose skeleton has the two hand bones: "hand_r" at
    // (10, -20, 100) turned a quarter about the vertical, "hand_l" at
    // (40, 20, 100) unturned.
    static std::shared_ptr<kit::Model> HandsModel()
    {
        auto model = std::make_shared<kit::Model>();
        model->SetGeometry(
            "hands",
            {kit::Vector(0.0f, 0.0f, 0.0f), kit::Vector(1.0f, 0.0f, 0.0f), kit::Vector(0.0f, 1.0f, 0.0f)},
            {0, 1, 2}, {kit::Surface{}});
        std::vector<kit::Bone> bones(3);
        bones[0].name = "root";
        bones[1].name = "hand_r";
        bones[1].parent = 0;
        bones[1].rest.translation = kit::Vector(10.0f, -20.0f, 100.0f);
        bones[1].rest.rotation = kit::Quaternion::FromMatrix(kit::EulerToMatrix(90.0f, 0.0f, 0.0f));
        bones[2].name = "hand_l";
        bones[2].parent = 0;
        bones[2].rest.translation = kit::Vector(40.0f, 20.0f, 100.0f);
        model->SetSkeleton(std::make_shared<kit::Skeleton>(bones));
        return model;
    }

    // Gives the person an entity with the hands model and its animation
    // result, at (1000, 500, 0) facing +y.
    kit::Entity* GiveHands(EPerson* person, bool animated = true)
    {
        const std::shared_ptr<kit::Model> model = HandsModel();
        kit::GetModelManager().AddModel("mod:Models/Persons/hands.model", model);
        kit::Entity* entity = CreateGameEntity(kBLEntityBaseGame, kit::Vector(1000.0f, 500.0f, 0.0f),
                                               "mod:Models/Persons/hands.model", nullptr, nullptr);
        EXPECT_NE(entity, nullptr);
        if (animated)
            entity->SetAnimConfig(kit::AnimConfig::CreateSkeletal(model));
        person->SetEntity(entity);
        person->SetTransformRaw(kit::Vector(1000.0f, 500.0f, 0.0f), kit::EulerToMatrix(90.0f, 0.0f, 0.0f));
        return entity;
    }

    static std::string ModelOf(const kit::Entity* entity)
    {
        return entity != nullptr && entity->GetModel() != nullptr ? entity->GetModel()->GetFileName() : "";
    }

    static void ExpectNear(const kit::Vector& a, const kit::Vector& b)
    {
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_NEAR(a.y, b.y, 1e-3f);
        EXPECT_NEAR(a.z, b.z, 1e-3f);
    }

    // Samples made by the program's own writers.
    void WriteSamples()
    {
        for (const char* model : kEquipmentModels)
        {
            const bool stretcher = std::string(model) == "stretcher";
            WriteData(std::string("Models/Objects/Equipment/") + model + ".MODEL",
                      stretcher ? prototest::BoxGltf(90.0f, 30.0f, 10.0f)
                                : prototest::BoxGltf(8.0f, 3.0f, 3.0f));
        }
        for (const char* folder : {"Prototypes/Objects/Equipment", "Prototypes/Persons/Ambulance"})
            std::filesystem::create_directories(Path(std::string("game/data/") + folder));
        const BLWString none(u"");
        auto stretcher = std::make_unique<EPrototype>(0, none, BLWString(u"Stretcher"),
                                                      Mod("Prototypes/Objects/Equipment/stretcher.k7p"));
        stretcher->mModelName = BLWString(u"mod:Models/Objects/Equipment/stretcher.MODEL");
        stretcher->mCollision = true;
        PhysicsRigidBody& body = stretcher->mPhysics.AddRigidBody();
        PhysicsGeom geom;
        geom.mSize[0] = 180.0f;
        geom.mSize[1] = 60.0f;
        geom.mSize[2] = 20.0f;
        body.mGeoms.push_back(geom);
        body.RecomputeMass();
        stretcher->mPhysics.mEnabled = true;
        stretcher->mPhysics.mStatic = false;
        ASSERT_TRUE(stretcher->Save());
        mOwned.push_back(std::move(stretcher));

        const struct
        {
            const char16_t* name;
            const char* file;
            bool team;
        } persons[] = {
            {u"Stretcher team", "Prototypes/Persons/Ambulance/stretcherteaminjured.k7p", true},
            {u"Stretcher bearer", "Prototypes/Persons/Ambulance/stretcherteam_single.k7p", false},
        };
        for (const auto& row : persons)
        {
            auto person = std::make_unique<EPersonPrototype>(none, BLWString(row.name), Mod(row.file));
            person->mModelName = BLWString(u"mod:Models/Persons/civilian.model");
            person->mMaterial = BLString("Standard");
            person->mRole = kPersonRoleSquad;
            person->SetDefaultAnimation(BLString("idle"));
            if (row.team)
                person->AddCommand(BLString("paramedicput"));
            ASSERT_TRUE(person->Save());
            mOwned.push_back(std::move(person));
        }
    }

    QOR::Game* mGame = nullptr;
    StretcherMission* mMission = nullptr;
    std::vector<EGenericObject*> mInfoBarShown;
    std::vector<std::unique_ptr<EPrototype>> mOwned;
};

TEST_F(PersonEquipmentTest, TheWriterMakesTheCommittedSamples)
{
    WriteSamples();
    CheckCommittedSamples(AllSamples());
}

TEST_F(PersonEquipmentTest, EquipmentValuesMakeTheirModels)
{
    CopySamples();
    EPerson* person = AddPerson();
    ASSERT_TRUE(mScene->AddToSelection(person, false));
    ASSERT_EQ(mScene->GetSelection().size(), 1u);

    // every listed value with a model, by file; the entity names the person
    const struct
    {
        int32_t value;
        const char* file;
    } listed[] = {{0x1, "fireextinguisher"}, {0x80, "rifle"},        {0x400, "vxcase"},
                  {0x40000, "dealerbag"},    {0x400000, "tvcamera"}, {0x1000000, "barriertape_01"}};
    for (const auto& row : listed)
    {
        SCOPED_TRACE(row.file);
        mInfoBarShown.clear();
        person->SetEquipment(row.value);
        EXPECT_EQ(person->GetEquipment(), row.value);
        kit::Entity* entity = person->GetEquipmentEntity();
        ASSERT_NE(entity, nullptr);
        EXPECT_EQ(ModelOf(entity), std::string("mod:/Models/Objects/Equipment/") + row.file + ".MODEL");
        EXPECT_EQ(entity->GetUserData(), person);
        EXPECT_EQ(AsGameEntity(entity)->GetOwnerType(), kActorPerson);
        EXPECT_EQ(mInfoBarShown, std::vector<EGenericObject*>{person});
    }

    // the same value again keeps the model it has
    kit::Entity* held = person->GetEquipmentEntity();
    const int32_t entities = kit::GetGame().GetEntityCount();
    mInfoBarShown.clear();
    person->SetEquipment(0x1000000);
    EXPECT_EQ(person->GetEquipmentEntity(), held);
    EXPECT_EQ(kit::GetGame().GetEntityCount(), entities);
    EXPECT_TRUE(mInfoBarShown.empty());

    // values without a model: 0x200000 still shows the info bar, the others
    // (0 and the unlisted values included) stop after the value
    const struct
    {
        int32_t value;
        bool refresh;
    } modelless[] = {{0x200000, true}, {0, false}, {0x100000, false}, {0x800000, false}, {0x4000000, false}};
    for (const auto& row : modelless)
    {
        SCOPED_TRACE(row.value);
        person->SetEquipment(0x1);
        ASSERT_NE(person->GetEquipmentEntity(), nullptr);
        mInfoBarShown.clear();
        person->SetEquipment(row.value);
        EXPECT_EQ(person->GetEquipment(), row.value);
        EXPECT_EQ(person->GetEquipmentEntity(), nullptr);
        EXPECT_EQ(mInfoBarShown.size(), row.refresh ? 1u : 0u);
    }

    // not the only selected unit: no refresh
    EPerson* other = AddPerson();
    ASSERT_TRUE(mScene->AddToSelection(other, false));
    mInfoBarShown.clear();
    person->SetEquipment(0x2);
    EXPECT_NE(person->GetEquipmentEntity(), nullptr);
    EXPECT_TRUE(mInfoBarShown.empty());
}

TEST_F(PersonEquipmentTest, TheNozzleIsChosenByTheHoseWhenTheValueIsSet)
{
    CopySamples();
    EPerson* person = AddPerson();
    person->SetEquipment(EPerson::kEquipmentHoseNozzle);
    EXPECT_EQ(ModelOf(person->GetEquipmentEntity()), "mod:/Models/Objects/Equipment/firehose01.MODEL");
    person->RemoveEquipment();
    EXPECT_EQ(person->GetEquipment(), 0);
    EXPECT_EQ(person->GetEquipmentEntity(), nullptr);

    person->SetFirehoseId(4);
    person->SetEquipment(EPerson::kEquipmentHoseNozzle);
    EXPECT_EQ(ModelOf(person->GetEquipmentEntity()), "mod:/Models/Objects/Equipment/firehose02.MODEL");
    // letting go of the hose changes nothing until the value is set again
    person->SetFirehoseId(-1);
    person->SetEquipment(EPerson::kEquipmentHoseNozzle);
    EXPECT_EQ(ModelOf(person->GetEquipmentEntity()), "mod:/Models/Objects/Equipment/firehose02.MODEL");
    person->RemoveEquipment();
    person->SetEquipment(EPerson::kEquipmentHoseNozzle);
    EXPECT_EQ(ModelOf(person->GetEquipmentEntity()), "mod:/Models/Objects/Equipment/firehose01.MODEL");
}

TEST_F(PersonEquipmentTest, TheCasePlaysClosedAndTheOthersDefault)
{
    // models with both vertex sequences on one morph target: "closed" weighs
    // it 0.25, "default" 0.75
    const auto withSequences = [](const char* file)
    {
        auto model = std::make_shared<kit::Model>();
        model->AddMorphTarget(kit::MorphTarget{"lid", 0, {}});
        auto set = std::make_shared<kit::AnimSequenceSet>();
        for (const auto& [name, weight] : {std::pair{"closed", 0.25f}, std::pair{"default", 0.75f}})
        {
            auto sequence = std::make_shared<kit::AnimSequence>();
            sequence->mName = name;
            sequence->mKind = kit::AnimKind::Vertex;
            sequence->mLength = 1.0f;
            sequence->mWeights.targetCount = 1;
            sequence->mWeights.times = {0.0f, 1.0f};
            sequence->mWeights.weights = {weight, weight};
            set->mSequences.push_back(sequence);
        }
        model->AddSequenceSet(set);
        kit::GetModelManager().AddModel(file, model);
    };
    withSequences("mod:/Models/Objects/Equipment/vxcase.MODEL");
    withSequences("mod:/Models/Objects/Equipment/bottle.MODEL");
    EPerson* person = AddPerson();
    const auto weight = [person]
    {
        const kit::AnimConfig* config = person->GetEquipmentEntity()->GetAnimConfig();
        if (config == nullptr)
            return -1.0f;
        const std::vector<float> weights = config->GetCurrentMorphWeights();
        return weights.size() == 1 ? weights[0] : -1.0f;
    };
    person->SetEquipment(EPerson::kEquipmentCase);
    ASSERT_NE(person->GetEquipmentEntity(), nullptr);
    EXPECT_EQ(weight(), 0.25f);
    person->SetEquipment(0x10000);
    ASSERT_NE(person->GetEquipmentEntity(), nullptr);
    EXPECT_EQ(weight(), 0.75f);
}

TEST_F(PersonEquipmentTest, AMarkedPersonOnlyStoresTheValue)
{
    CopySamples();
    EPerson* person = AddPerson();
    person->SetEquipment(0x1);
    kit::Entity* held = person->GetEquipmentEntity();
    ASSERT_NE(held, nullptr);
    person->SetPendingRemoval(true);
    person->SetEquipment(0x2);
    EXPECT_EQ(person->GetEquipment(), 0x2);
    EXPECT_EQ(person->GetEquipmentEntity(), held);
    person->SetPendingRemoval(false);
}

TEST_F(PersonEquipmentTest, HandPointsFromTheBoneOrTheFallbacks)
{
    EPerson* person = AddPerson(kit::Vector(7.0f, 8.0f, 9.0f));
    kit::Vector position;
    kit::Matrix3 rotation;
    // no entity: the person's own transform
    person->GetRightHandTransform(&position, &rotation);
    ExpectNear(position, kit::Vector(7.0f, 8.0f, 9.0f));
    EXPECT_TRUE(rotation.IsNear(person->GetRotation(), 1e-5f));

    // the bone: its point 10 along its first axis ((0, 1, 0) for the turned
    // right hand), turned by the person's rotation (a quarter) and moved
    kit::Entity* entity = GiveHands(person);
    person->GetRightHandTransform(&position, &rotation);
    ExpectNear(position, kit::Vector(1010.0f, 510.0f, 100.0f));
    EXPECT_TRUE(rotation.IsNear(kit::EulerToMatrix(180.0f, 0.0f, 0.0f), 1e-4f));
    person->GetLeftHandTransform(&position, nullptr);
    ExpectNear(position, kit::Vector(980.0f, 550.0f, 100.0f));
    // either output may be left out
    person->GetRightHandTransform(nullptr, nullptr);

    // the entity without an animation result: the entity's transform
    entity->SetAnimConfig(nullptr);
    entity->SetPosition(kit::Vector(3.0f, 4.0f, 5.0f));
    person->GetRightHandTransform(&position, &rotation);
    ExpectNear(position, kit::Vector(3.0f, 4.0f, 5.0f));
    EXPECT_TRUE(rotation.IsNear(entity->GetRotationMatrix(), 1e-5f));

    // a model without the bone: the same
    EPerson* plain = AddPerson();
    kit::Entity* box =
        CreateGameEntity(kBLEntityBaseGame, kit::Vector(20.0f, 30.0f, 40.0f), nullptr, nullptr, nullptr);
    ASSERT_NE(box, nullptr);
    plain->SetEntity(box);
    plain->GetRightHandTransform(&position, nullptr);
    ExpectNear(position, kit::Vector(20.0f, 30.0f, 40.0f));
}

TEST_F(PersonEquipmentTest, HoldKindsTurnTheModelInTheHands)
{
    CopySamples();
    EPerson* person = AddPerson();
    GiveHands(person);
    const kit::Vector right(1010.0f, 510.0f, 100.0f);
    const kit::Matrix3 hand = kit::EulerToMatrix(180.0f, 0.0f, 0.0f);
    // both hands: from the right hand (1010, 510) to the left (980, 550)
    const kit::Vector d(-0.6f, 0.8f, 0.0f);
    const kit::Matrix3 both =
        kit::Matrix3::FromColumns(d, kit::Vector(-0.8f, -0.6f, 0.0f), kit::Vector(0, 0, 1));
    const struct
    {
        int32_t value;
        kit::Matrix3 rotation;
    } holds[] = {
        {0x1, both},
        {0x40, hand},
        {0x100, hand * kit::EulerToMatrix(0.0f, -90.0f, 0.0f)},
        {0x40000, hand * (kit::EulerToMatrix(0.0f, 0.0f, 90.0f) * kit::EulerToMatrix(0.0f, -90.0f, 0.0f))},
        {0x1000000, kit::Matrix3()},
    };
    for (const auto& row : holds)
    {
        SCOPED_TRACE(row.value);
        person->SetEquipment(row.value);
        kit::Entity* entity = person->GetEquipmentEntity();
        ASSERT_NE(entity, nullptr);
        ExpectNear(entity->GetPosition(), right);
        EXPECT_TRUE(entity->GetRotationMatrix().IsNear(row.rotation, 1e-4f));
        person->RemoveEquipment();
    }

    // the hands follow the person each tick
    person->SetEquipment(0x40);
    person->SetTransformRaw(kit::Vector(0.0f, 0.0f, 0.0f), kit::EulerToMatrix(90.0f, 0.0f, 0.0f));
    person->UpdateEquipmentTransform();
    ExpectNear(person->GetEquipmentEntity()->GetPosition(), kit::Vector(10.0f, 10.0f, 100.0f));

    // both hands at one point (no bones): the right hand's turn, not a
    // collapsed frame
    EPerson* plain = AddPerson();
    kit::Entity* box =
        CreateGameEntity(kBLEntityBaseGame, kit::Vector(20.0f, 30.0f, 40.0f), nullptr, nullptr, nullptr);
    box->SetOrientation(kit::Vector(45.0f, 0.0f, 0.0f));
    plain->SetEntity(box);
    plain->SetEquipment(0x1);
    ASSERT_NE(plain->GetEquipmentEntity(), nullptr);
    EXPECT_TRUE(plain->GetEquipmentEntity()->GetRotationMatrix().IsNear(box->GetRotationMatrix(), 1e-5f));
}

TEST_F(PersonEquipmentTest, WeaponsLoadBelowTheObjectsFolderAndPointBackwards)
{
    CopySamples();
    EPerson* person = AddPerson();
    GiveHands(person);
    person->SetWeapon(BLWString(u"Equipment/rifle.MODEL"));
    kit::Entity* weapon = person->mWeaponEntity;
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(ModelOf(weapon), "mod:/Models/Objects/Equipment/rifle.MODEL");
    EXPECT_TRUE(person->mWeaponModelName.EqualsNoCase(u"Equipment/rifle.MODEL"));
    EXPECT_EQ(weapon->GetUserData(), person);
    ExpectNear(weapon->GetPosition(), kit::Vector(1010.0f, 510.0f, 100.0f));
    // the hands' frame turned half about the vertical
    ExpectNear(weapon->GetRotationMatrix().Column(0), kit::Vector(0.6f, -0.8f, 0.0f));
    ExpectNear(weapon->GetRotationMatrix().Column(2), kit::Vector(0.0f, 0.0f, 1.0f));

    // a file that does not load: no weapon, no name, the old one gone
    person->SetWeapon(BLWString(u"nothing.MODEL"));
    EXPECT_EQ(person->mWeaponEntity, nullptr);
    EXPECT_TRUE(person->mWeaponModelName.IsEmpty());
    EXPECT_TRUE(weapon->IsRemoved());
}

TEST_F(PersonEquipmentTest, CarryingAndLeadingLinks)
{
    EPerson* carrier = AddPerson();
    EPerson* other = AddPerson();
    EPerson* person = AddPerson();
    person->SetRole(kPersonRoleSquad);
    person->SetCommandable(true, 0);

    person->SetCarried(true, carrier);
    EXPECT_EQ(person->mCarried, 1);
    EXPECT_EQ(person->mCarrierPersonId, carrier->GetId());
    EXPECT_FALSE(person->IsCommandable());
    EXPECT_FALSE(person->IsFree());
    // already carried: not even the carrier changes
    person->SetCarried(true, other);
    EXPECT_EQ(person->mCarrierPersonId, carrier->GetId());
    // released: commandable again
    person->SetCarried(false, nullptr);
    EXPECT_EQ(person->mCarried, 0);
    EXPECT_EQ(person->mCarrierPersonId, -1);
    EXPECT_TRUE(person->IsCommandable());

    // leading: the leader lets go and the led person is free again
    person->SetCarried(true, carrier);
    carrier->SetLinkedPerson(person->GetId());
    carrier->ReleaseLedPerson();
    EXPECT_EQ(carrier->mLinkedPersonId, -1);
    EXPECT_EQ(person->mCarried, 0);
    EXPECT_EQ(person->mCarrierPersonId, -1);
    EXPECT_TRUE(person->IsCommandable());
    // nobody led, or a led person that is gone: only the link goes
    carrier->ReleaseLedPerson();
    EXPECT_EQ(carrier->mLinkedPersonId, -1);
    carrier->SetLinkedPerson(4711);
    carrier->ReleaseLedPerson();
    EXPECT_EQ(carrier->mLinkedPersonId, -1);
}

TEST_F(PersonEquipmentTest, ACarriedPersonCriesNowAndThen)
{
    EPerson* person = AddPerson();
    EVoiceTable* voices = EVoiceTable::GetInstance();
    person->mSoundTimer = 50.0f;
    person->mSoundInterval = 10.0f;
    // not carried: silent
    person->UpdateCarriedVoice(2);
    EXPECT_EQ(voices->GetRequestCount(), 0);

    person->mCarrierId = 77;
    person->UpdateCarriedVoice(2);
    EXPECT_EQ(voices->GetRequestCount(), 1);
    EXPECT_EQ(person->mSoundTimer, 0.0f);
    EXPECT_GE(person->mSoundInterval, 10.0f);
    EXPECT_LE(person->mSoundInterval, 30.0f);
    // not again before the new interval has passed
    person->mSoundTimer = person->mSoundInterval;
    person->UpdateCarriedVoice(2);
    EXPECT_EQ(voices->GetRequestCount(), 1);
    person->mSoundTimer = person->mSoundInterval + 0.1f;
    person->UpdateCarriedVoice(2);
    EXPECT_EQ(voices->GetRequestCount(), 2);
    person->mCarrierId = -1;
}

TEST_F(PersonEquipmentTest, TheSingleBearerFileOfATeamFile)
{
    const struct
    {
        const char16_t* team;
        const char16_t* single;
    } rows[] = {
        {u"mod:Prototypes/Persons/Ambulance/stretcherteaminjured.k7p",
         u"mod:Prototypes/Persons/Ambulance/stretcherteam_single.k7p"},
        {u"mod:Prototypes/Persons/Ambulance/stretcherteam.k7p",
         u"mod:Prototypes/Persons/Ambulance/stretcherteam_single.k7p"},
        {u"mod:Prototypes/Persons/Team.Two/TeamINJURED.k7p",
         u"mod:Prototypes/Persons/Team.Two/Team_single.k7p"},
        {u"save:teaminjured.k7p", u"save:team_single.k7p"},
        {u"injured.k7p", u"_single.k7p"},
        {u"mod:a/b/njured.k7p", u"mod:a/b/njured_single.k7p"},
        {u"mod:a/teaminjured", u"mod:a/team_single.k7p"},
    };
    for (const auto& row : rows)
    {
        const BLWString single = EPerson::SingleBearerFile(BLWString(row.team));
        EXPECT_TRUE(single.EqualsNoCase(row.single)) << single.ToNarrow().GetText();
    }
}

TEST_F(PersonEquipmentTest, AStretcherTeamSplitsInTheTestFolder)
{
    CopySamples();
    EPrototypeManager::GetInstance()->ScanPrototypes();
    struct Search
    {
        float radius;
        float margin;
    };
    std::vector<Search> searches;
    ERouteFinder::GetInstance()->SetFreePositionSearch(
        [&searches](EActor*, kit::Vector& position, float radius, float margin, int32_t, const EActor*)
        {
            searches.push_back({radius, margin});
            position.x += 1.0f;
            return true;
        });
    EPrototype* teamPrototype = EPrototypeManager::GetInstance()->GetPrototype(
        Mod("Prototypes/Persons/Ambulance/stretcherteaminjured.k7p"));
    ASSERT_NE(teamPrototype, nullptr);
    EPerson* team = EActor::AsPerson(mScene->CreateObject(teamPrototype, -1));
    ASSERT_NE(team, nullptr);
    const kit::Matrix3 facingY = kit::EulerToMatrix(90.0f, 0.0f, 0.0f);
    team->SetTransformRaw(kit::Vector(1000.0f, 0.0f, 0.0f), facingY);
    team->SetHeightOffset(12.0f);

    EPerson* second = nullptr;
    const kit::Vector push(0.0f, 0.0f, 5000.0f);
    ASSERT_TRUE(team->SplitStretcherTeam(&second, &push));

    // the team steps 75 forward
    ExpectNear(team->GetPosition(), kit::Vector(1000.0f, 75.0f, 0.0f));
    // the stretcher: physics, pushed, 50 above the old place at a free spot
    ASSERT_EQ(mMission->mStretchers.size(), 1u);
    EGenericObject* stretcher = mMission->mStretchers[0];
    EXPECT_TRUE(stretcher->GetPrototype()->GetFileName().EqualsNoCase(
        u"mod:Prototypes/Objects/Equipment/stretcher.k7p"));
    EXPECT_EQ(stretcher->GetPlacement(), 0);
    EXPECT_TRUE(stretcher->mPhysicsDriven);
    ExpectNear(stretcher->GetPosition(), kit::Vector(1001.0f, 0.0f, 50.0f));
    EXPECT_TRUE(stretcher->GetRotation().IsNear(facingY, 1e-5f));
    EXPECT_EQ(stretcher->GetHeightOffset(), 12.0f);
    bool pushed = false;
    for (const phys::Record& record : PhysicsManager::GetInstance()->GetWorld()->GetRecords())
        pushed = pushed || record.mKind == phys::Record::kForce;
    EXPECT_TRUE(pushed);
    // the second bearer from the single-bearer file, 65 behind the old place
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->GetPrototype()->GetFileName().EqualsNoCase(
        u"mod:Prototypes/Persons/Ambulance/stretcherteam_single.k7p"));
    ExpectNear(second->GetPosition(), kit::Vector(1001.0f, -65.0f, 0.0f));
    EXPECT_TRUE(second->GetRotation().IsNear(facingY, 1e-5f));
    ASSERT_EQ(searches.size(), 2u);
    for (const Search& search : searches)
    {
        EXPECT_EQ(search.radius, 100.0f);
        EXPECT_EQ(search.margin, 0.5f);
    }
}

TEST_F(PersonEquipmentTest, OnlyATeamSplitsAndAMissingBearerIsNone)
{
    CopySamples();
    // a team whose single-bearer file does not exist
    auto lonely = std::make_unique<EPersonPrototype>(BLWString(u""), BLWString(u"Lonely"),
                                                     Mod("Prototypes/Persons/Ambulance/lonelyinjured.k7p"));
    lonely->mModelName = BLWString(u"mod:Models/Persons/civilian.model");
    lonely->AddCommand(BLString("paramedicput"));
    ASSERT_TRUE(lonely->Save());
    lonely.reset();
    EPrototypeManager::GetInstance()->ScanPrototypes();

    EPerson* plain = AddPerson(kit::Vector(5.0f, 5.0f, 0.0f));
    EPerson* second = plain;
    const int32_t actors = mScene->GetActors().GetCount();
    EXPECT_FALSE(plain->SplitStretcherTeam(&second, nullptr));
    EXPECT_EQ(second, nullptr);
    ExpectNear(plain->GetPosition(), kit::Vector(5.0f, 5.0f, 0.0f));
    EXPECT_EQ(mScene->GetActors().GetCount(), actors);
    EXPECT_TRUE(mMission->mStretchers.empty());

    EPerson* team = EActor::AsPerson(mScene->CreateObject(
        EPrototypeManager::GetInstance()->GetPrototype(Mod("Prototypes/Persons/Ambulance/lonelyinjured.k7p")),
        -1));
    ASSERT_NE(team, nullptr);
    mConsole->Forget();
    EXPECT_TRUE(team->SplitStretcherTeam(&second, nullptr));
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(mMission->mStretchers.size(), 1u);
    EXPECT_TRUE(mConsole->Has("Prototype not found"));
}

TEST_F(PersonEquipmentTest, TheNozzleHolderAdvancesHisJet)
{
    ECommandManager::Create();
    new NamedCommand("Extinguish");
    FixedFrameTime frame;
    SetCoreTimeSource(&frame);
    auto prototype = std::make_unique<EPersonPrototype>(BLWString(u""), BLWString(u"Fire fighter"),
                                                        Mod("Prototypes/Persons/Fire/firefighter.k7p"));
    prototype->mRole = kPersonRoleSquad;
    prototype->AddCommand(BLString("Extinguish"));
    auto* person = new EPerson(prototype.get());
    ASSERT_EQ(mScene->AddActor(person, false), person);
    ASSERT_TRUE(person->IsFireFighter());
    auto* squad = static_cast<PersonRoleSquad*>(person->GetRole());
    CountingJet jet;
    jet.SetActive(true);
    squad->mJet = &jet;

    person->mEquipment = 0x1;
    person->UpdateRenderEffects();
    EXPECT_EQ(jet.mSteps, 0);
    person->mEquipment = EPerson::kEquipmentHoseNozzle;
    person->UpdateRenderEffects();
    EXPECT_EQ(jet.mSteps, 1);
    EXPECT_FLOAT_EQ(jet.GetShaderTime(), 0.25f);
    squad->mJet = nullptr;
    person->mEquipment = 0;
    mScene->DestroyActor(person);
    mOwned.push_back(std::move(prototype));
    ECommandManager::Destroy();
}

TEST_F(PersonEquipmentTest, PersonsStandOnTheGroundAndFlyingAnimalsAboveTheTerrain)
{
    EPerson* person = AddPerson();
    kit::Vector position(10.0f, 10.0f, 333.0f);
    kit::Matrix3 rotation;
    // placement 0 and physics leave the point alone
    person->SetPlacement(0);
    person->PlaceCustom(position, rotation);
    EXPECT_EQ(position.z, 333.0f);
    person->SetPlacement(6);
    person->mPhysicsDriven = true;
    person->PlaceCustom(position, rotation);
    EXPECT_EQ(position.z, 333.0f);
    person->mPhysicsDriven = false;

    SceneGrid& grid = mScene->GetGrid();
    person->PlaceCustom(position, rotation);
    EXPECT_EQ(position.z, grid.GetGroundHeight(kit::Vector(10.0f, 10.0f, 483.0f)));
    person->SetRole(kPersonRoleAnimal);
    ASSERT_TRUE(person->SetBehaviour(8));
    person->PlaceCustom(position, rotation);
    EXPECT_EQ(position.z, grid.GetTerrainHeight(10.0f, 10.0f) + 800.0f);
}

} // namespace
