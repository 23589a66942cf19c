// Handing persons over at a base: the carried and the led person leave the
// world, the carrier lets go and puts the stretcher away, a person whose
// head action may not be interrupted is spared, and only persons run it.

#include "EnterCarFixture.h"
#include "game/actions/EActionDeleteOwner.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionPutInBase.h"
#include "game/objects/EObject.h"
#include "game/objects/ObjectHooks.h"

#include <string>
#include <vector>

namespace
{

using entercartest::EnterCarTest;
using kit::Vector;

constexpr const char* kTeamFile = "mod:Prototypes/Persons/Ambulance/paramedicsinjured.k7p";
constexpr const char* kEmptyStretcherFile = "mod:Prototypes/Persons/Ambulance/paramedics.k7p";

// A head action that may not be interrupted.
class Unstoppable : public EAction
{
public:
    Unstoppable() { SetInterruptible(false); }
    uint8_t GetTypeId() const override { return 0; }
    const char* GetClassName() const override { return "EActionUnstoppableForTest"; }
    int32_t Update() override { return kActionRunning; }
};

using PutInBaseTest = EnterCarTest;

TEST_F(PutInBaseTest, TheCarriedAndTheLedPersonLeaveTheWorld)
{
    EPersonPrototype* team =
        PersonPrototype(kTeamFile, u"paramedicsinjured", kPersonRoleSquad, {"paramedicget"});
    PersonPrototype(kEmptyStretcherFile, u"paramedics", kPersonRoleSquad, {"paramedicget"});
    EPerson* owner = Person(Vector(0, 0, 0), {}, team);
    EPerson* patient = Person(Vector(0, 0, 0));
    EPerson* prisoner = Person(Vector(0, 50, 0));
    prisoner->SetRole(kPersonRoleGangster);
    Carry(*owner, *patient);
    Lead(*owner, *prisoner);
    std::vector<EGenericObject*> refreshed;
    GetObjectHooks().getInfoObject = [owner] { return owner; };
    GetObjectHooks().setInfoObject = [&refreshed](EGenericObject* object, bool)
    { refreshed.push_back(object); };
    ASSERT_NE(owner->PushAction<EActionPutInBase>(0), nullptr);
    EXPECT_EQ(Step(*owner), kActionDone);
    GetObjectHooks() = ObjectHooks();
    for (EPerson* person : {patient, prisoner})
        EXPECT_EQ(Classes(*person), std::vector<std::string>{"EActionDeleteOwner"});
    EXPECT_EQ(owner->mCarriedPersonId, -1);
    EXPECT_EQ(owner->mLinkedPersonId, -1);
    EXPECT_EQ(patient->GetCarrierId(), -1);
    EXPECT_EQ(prisoner->mCarried, 0);
    EXPECT_EQ(owner->GetPrototypeFileA(), BLString(kEmptyStretcherFile));
    EXPECT_EQ(refreshed, std::vector<EGenericObject*>{owner});
    // their lists run: both leave the world
    EXPECT_EQ(Step(*patient), kActionDoneRemoveOwner);
    EXPECT_EQ(Step(*prisoner), kActionDoneRemoveOwner);
}

TEST_F(PutInBaseTest, APersonBusyWithAnUninterruptibleActionIsReleasedButStays)
{
    EPerson* owner = Person(Vector(0, 0, 0));
    EPerson* prisoner = Person(Vector(0, 50, 0));
    Lead(*owner, *prisoner);
    auto* busy = new Unstoppable();
    prisoner->GetActionList().Insert(0, busy);
    busy->Init(prisoner);
    ASSERT_NE(owner->PushAction<EActionPutInBase>(0), nullptr);
    EXPECT_EQ(Step(*owner), kActionDone);
    EXPECT_EQ(Classes(*prisoner), std::vector<std::string>{"EActionUnstoppableForTest"});
    EXPECT_EQ(owner->mLinkedPersonId, -1);
    EXPECT_EQ(prisoner->mCarried, 0);
}

TEST_F(PutInBaseTest, OnlyPersonsHandOver)
{
    auto* object = static_cast<EObject*>(mScene->AddActor(new EObject(), false));
    EXPECT_EQ(object->PushAction<EActionPutInBase>(0), nullptr);
    EXPECT_FALSE(object->HasActions());
    // a person with nobody to hand over is done at once
    EPerson* alone = Person(Vector(0, 0, 0));
    ASSERT_NE(alone->PushAction<EActionPutInBase>(0), nullptr);
    EXPECT_EQ(Step(*alone), kActionDone);
}

} // namespace
